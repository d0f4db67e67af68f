/*
 * A dialog picks the month, year and, when asked, the account of a monthly sheet, and three free
 * functions put that choice to use. ScegliScheda runs the dialog and, on OK, writes the month and
 * year into the active-account state, plus the account and the two quick-key account numbers when
 * the account is shown. ScegliSchedaDestinazione wraps that chooser for transfers: it starts on
 * the last target, keeps the chosen account in a TSaveContoAttivo, and puts the active account
 * back when it returns. TrasferisciSuSchedaScelta then moves or copies the rows and stores the
 * target in statoScheda().copiaScheda. The month panel is hidden for accounts of type N, R or S,
 * which show "Scheda Unica" instead.
 */
#include "cashbook/ui/form_pscsche.h"

#include "base/date.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "cashbook/conto.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/scheda.h"
#include "cashbook/trasferimenti_scheda.h"
#include "cashbook/ui/combo_conti.h"
#include "cashbook/ui/form_psccont.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

// The checked button's id in m_mesi is the month itself, so mese() and impostaMese() need no
// lookup. The initial month, year and account come from statoContoAttivo().
TFormpScSche::TFormpScSche(const QString& titolo, bool conConto, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormpScSche"_s);
    new shell::ui::ContrattoFinestra(this, u"FormpScSche"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa,
                                     u"prima_nota\\apri_scheda.html"_s);
    auto* etichettaConto = new QLabel(u"Conto Attivo:"_s, this);
    m_conti = new QComboBox(this);
    m_conti->setObjectName(u"ComboBox1"_s);
    m_schedaUnica = new QLabel(u"Scheda Unica"_s, this);
    m_schedaUnica->setObjectName(u"LabelSchedaUnica"_s);

    m_pannelloMese = new QWidget(this);
    auto* gruppoMesi = new QGroupBox(u" Mese ... "_s, m_pannelloMese);
    gruppoMesi->setObjectName(u"RadioGroup1"_s);
    auto* griglia = new QGridLayout(gruppoMesi);
    m_mesi = new QButtonGroup(this);
    for (int m = 1; m <= 12; ++m) {
        auto* r = new QRadioButton(base::NomeMese(m), gruppoMesi);
        r->setObjectName(u"RadioMese%1"_s.arg(m));
        m_mesi->addButton(r, m);
        // The months fill two columns of six: month m goes to row (m-1)%6 and column (m-1)/6, so
        // July (7) lands at row 0, column 1, beside January.
        griglia->addWidget(r, (m - 1) % 6, (m - 1) / 6);
    }
    m_anno = new base::ui::CasellaIntero(m_pannelloMese);
    m_anno->setObjectName(u"SpinEdit1"_s);
    // Any year from 0 to 9999 is accepted here; BitBtn1Click only warns about years before 1980.
    m_anno->setRange(0, 9999);
    auto* precedente = new QPushButton(u"Mese Precedente"_s, m_pannelloMese);
    precedente->setObjectName(u"JvXPButton1"_s);
    precedente->setToolTip(u"Seleziona il mese precedente a quello attivo"_s);
    auto* successivo = new QPushButton(u"Mese Successivo"_s, m_pannelloMese);
    successivo->setObjectName(u"JvXPButton2"_s);
    successivo->setToolTip(u"Seleziona il mese successivo a quello attivo"_s);
    auto* pm = new QGridLayout(m_pannelloMese);
    pm->addWidget(gruppoMesi, 0, 0, 3, 1);
    pm->addWidget(new QLabel(u"Anno"_s, m_pannelloMese), 0, 1);
    pm->addWidget(m_anno, 0, 2);
    pm->addWidget(precedente, 1, 1, 1, 2);
    pm->addWidget(successivo, 2, 1, 1, 2);
    connect(precedente, &QPushButton::clicked, this, &TFormpScSche::JvXPButton1Click);
    connect(successivo, &QPushButton::clicked, this, &TFormpScSche::JvXPButton2Click);

    auto* gruppo = new QGroupBox(u" Tasti di scelta rapidi "_s, this);
    m_rapidi = new TastiRapidi(this, m_conti, gruppo);
    const base::ui::OkCancelButtons okAnnulla = base::ui::makeOkCancel(
        this, {.okName = u"BitBtn1"_s, .cancelName = u"BitBtn2"_s, .translated = false});
    auto* ok = okAnnulla.ok;
    auto* annulla = okAnnulla.cancel;
    connect(ok, &QPushButton::clicked, this, &TFormpScSche::BitBtn1Click);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    // Help opens the window's topic; disabled while there is no help viewer.
    auto* aiuto = shell::ui::helpButton(this, u"BitBtn3"_s);
    // A quick key confirms the choice just as OK does.
    connect(m_rapidi, &TastiRapidi::scelto, this, &TFormpScSche::BitBtn1Click);
    connect(m_conti, &QComboBox::currentIndexChanged, this, &TFormpScSche::ComboBox1Change);

    auto* basso = new QHBoxLayout;
    basso->addStretch();
    basso->addWidget(ok);
    basso->addWidget(annulla);
    basso->addWidget(aiuto);
    auto* v = new QVBoxLayout(this);
    v->addWidget(etichettaConto);
    v->addWidget(m_conti);
    v->addWidget(m_schedaUnica);
    v->addWidget(m_pannelloMese);
    v->addWidget(gruppo);
    v->addLayout(basso);

    // The combo is filled before the account is selected by its description. ComboBox1Change is
    // called at the end because the panel must match the starting account even when no index
    // change was signalled.
    CaricaContiCombo(m_conti, false);
    setWindowTitle(base::statoRoutineVarie().PrefissoTitoli +
                   (titolo.isEmpty() ? u"Visualizza scheda del"_s : titolo));
    const StatoContoAttivo& c = statoContoAttivo();
    impostaMese(c.MeseAttivo);
    m_anno->setValue(c.AnnoAttivo);
    // Without conConto the account widgets are hidden, but the combo is still filled and
    // ComboBox1Change still reads its current text.
    etichettaConto->setVisible(conConto);
    m_conti->setVisible(conConto);
    gruppo->setVisible(conConto);
    if (conConto) {
        SelezionaTestoCombo(c.DesContoAttivo, m_conti);
        m_rapidi->carica();
    }
    ComboBox1Change();
}

// checkedId() is -1 when no month is checked, and that reads as January.
int TFormpScSche::mese() const
{
    const int m = m_mesi->checkedId();
    return m >= 1 ? m : 1;
}

// A month outside 1..12, such as 0 from an unset state, checks January.
void TFormpScSche::impostaMese(int mese)
{
    if (QAbstractButton* b = m_mesi->button(mese >= 1 && mese <= 12 ? mese : 1))
        b->setChecked(true);
}

bool TFormpScSche::schedaUnicaVisibile() const
{
    return !m_schedaUnica->isHidden();
}

// The account number is taken from the combo's description through its code. A text that does not
// parse as a number gives TipoContoN(0) and never counts as a single sheet, so the month panel
// stays visible.
void TFormpScSche::ComboBox1Change()
{
    bool ok = false;
    const int n = NumContoDaCodice(CodiceContoDaDescrizione(m_conti->currentText())).toInt(&ok);
    const QChar tipo = TipoContoN(ok ? n : 0);
    const bool unica = ok && (tipo == u'N' || tipo == u'R' || tipo == u'S');
    m_schedaUnica->setVisible(unica);
    m_pannelloMese->setVisible(!unica);
}

// January steps back to December of the year before: 1/2024 becomes 12/2023. Any other month only
// moves back by one.
void TFormpScSche::JvXPButton1Click()
{
    const int m = mese();
    if (m == 1) {
        impostaMese(12);
        m_anno->setValue(m_anno->value() - 1);
    } else {
        impostaMese(m - 1);
    }
}

// December steps on to January of the next year: 12/2024 becomes 1/2025.
void TFormpScSche::JvXPButton2Click()
{
    const int m = mese();
    if (m == 12) {
        impostaMese(1);
        m_anno->setValue(m_anno->value() + 1);
    } else {
        impostaMese(m + 1);
    }
}

void TFormpScSche::BitBtn1Click()
{
    // A year typed that does not read opens no sheet, not even the year shown before.
    if (!m_anno->prendiTesto())
        return;
    // A year before 1980 only raises a warning; the dialog still confirms.
    if (m_anno->value() < 1980)
        base::MostraMessaggio(u"Attenzione! Anno non corretto, precedente al 1980"_s);
    // m_ok is set before accept() because ScegliScheda reads confermato() only after exec()
    // returns.
    m_ok = true;
    accept();
}

// The active state changes only on a confirmed dialog; a cancel changes nothing and returns false.
// entryPoint's second argument, false, is the result it gives in place of the lambda's.
bool ScegliScheda(const QString& titolo, bool conConto)
{
    return base::ui::entryPoint(
        [&] {
            TFormpScSche finestra(titolo, conConto, QApplication::activeWindow());
            finestra.exec();
            if (!finestra.confermato())
                return false;
            StatoContoAttivo& c = statoContoAttivo();
            c.MeseAttivo = finestra.mese();
            c.AnnoAttivo = finestra.anno()->value();
            if (conConto) {
                // With the account shown, the account named by the combo becomes active and quick
                // keys 0 and 1 are written to ContoRapido1 and ContoRapido2; the result of
                // updateUltima is ignored.
                AttivaContoDaDescrizione(finestra.conti()->currentText());
                (void)base::updateUltima([&finestra](base::Ultima& u) {
                    u.ContoRapido1 = finestra.rapidi()->numero(0);
                    u.ContoRapido2 = finestra.rapidi()->numero(1);
                });
            }
            return true;
        },
        false);
}

std::optional<MeseConto> ScegliSchedaDestinazione(bool sposta, const TSaveContoAttivo& ultima,
                                                  TSaveContoAttivo& scelta)
{
    // The chooser works on the active account: it starts on the last target chosen, and the
    // active account is restored afterwards.
    const ContoAttivoScope propria;
    RipristinaContoAttivo(ultima);
    const QString verbo = sposta ? u"spostare"_s : u"copiare"_s;
    if (!ScegliScheda(u"Scheda su cui "_s + verbo + u" i dati"_s, true))
        return std::nullopt;
    // scelta and meseAttivo() are both read while the chosen account is still active, before
    // propria's scope ends. On a cancel, scelta is left untouched.
    SalvaContoAttivo(scelta);
    return meseAttivo();
}

void TrasferisciSuSchedaScelta(bool sposta, bool soloRiga, int riga)
{
    StatoScheda& s = statoScheda();
    TSaveContoAttivo scelta;
    const std::optional<MeseConto> destinazione =
        ScegliSchedaDestinazione(sposta, s.copiaScheda, scelta);
    // The sheet itself, refused, is no target: the next transfer starts on the last one.
    if (destinazione && trasferisciRigheScheda(*destinazione, sposta, soloRiga, riga) !=
                            EsitoTrasferimento::StessaScheda)
        s.copiaScheda = scelta;
}

}  // namespace cashbook::ui
