/*
 * Lets the user pick an account from a combo of accounts or from two quick buttons, each
 * remembering one account. TastiRapidi owns the two buttons and their "<" buttons: a quick button
 * selects its account in the combo and emits scelto, which here confirms the dialog, while a "<"
 * button copies the combo's current text onto its quick button. ScegliContoAttivo checks access to
 * the module, runs the dialog and, only when it is confirmed, activates the chosen account and
 * stores the numbers of the two quick buttons as the remembered ones.
 */
#include "cashbook/ui/form_psccont.h"

#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/ui/combo_conti.h"
#include "shell/accessi.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

// The account number inside a description, or 0 when it is not an integer; 0 is what leaves a
// quick button disabled.
int numeroDaDescrizione(const QString& descrizione)
{
    bool ok = false;
    const int n = NumContoDaCodice(CodiceContoDaDescrizione(descrizione)).toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

TastiRapidi::TastiRapidi(QWidget* finestra, QComboBox* conti, QGroupBox* gruppo)
    : QObject(finestra), m_conti(conti)
{
    // Two rows, each with a quick button in column 0 and its update button in column 1.
    auto* g = new QGridLayout(gruppo);
    for (int i = 0; i < 2; ++i) {
        m_tasti[i] = new QPushButton(gruppo);
        m_tasti[i]->setObjectName(u"JvXPButton_t%1"_s.arg(i + 1));
        m_tasti[i]->setToolTip(u"Seleziona il conto indicato sul tasto"_s);
        m_aggiorna[i] = new QToolButton(gruppo);
        m_aggiorna[i]->setObjectName(u"JvXPButton_a%1"_s.arg(i + 1));
        m_aggiorna[i]->setText(u"<"_s);
        m_aggiorna[i]->setToolTip(u"Aggiorna il tasto rapido con il conto attivo"_s);
        g->addWidget(m_tasti[i], i, 0);
        g->addWidget(m_aggiorna[i], i, 1);
        connect(m_tasti[i], &QPushButton::clicked, this, [this, i] {
            // An account the combo does not offer (a hidden one) leaves the user's choice.
            const int voce = m_conti->findText(m_testi[i], Qt::MatchFixedString);
            if (voce >= 0)
                m_conti->setCurrentIndex(voce);
            // Emitted whether or not the account was found, so the dialog is then confirmed with
            // whatever the combo shows.
            emit scelto();
        });
        // The update button takes the combo's text as shown, so the quick button then holds that
        // account and its number.
        connect(m_aggiorna[i], &QToolButton::clicked, this,
                [this, i] { imposta(i, m_conti->currentText()); });
    }
}

void TastiRapidi::carica()
{
    // The remembered numbers become descriptions again; imposta derives each button's text, number
    // and enabled state from them.
    imposta(0, DescrizioneContoN(base::ultima().ContoRapido1));
    imposta(1, DescrizioneContoN(base::ultima().ContoRapido2));
}

void TastiRapidi::imposta(int i, const QString& testo)
{
    m_testi[i] = testo;
    // The button shows at most 15 characters with dots, while the full text is kept for the lookup
    // in the combo.
    m_tasti[i]->setText(base::TroncaConPuntini(testo, 15));
    m_numeri[i] = numeroDaDescrizione(testo);
    // A button whose text yields no positive account number stays disabled.
    m_tasti[i]->setEnabled(m_numeri[i] > 0);
}

TFormpScCont::TFormpScCont(bool titoloContoAttivo, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormpScCont"_s);
    new shell::ui::ContrattoFinestra(this, u"FormpScCont"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa,
                                     u"prima_nota\\scegli_conto.html"_s);
    m_conti = new QComboBox(this);
    m_conti->setObjectName(u"ComboBox1"_s);
    auto* gruppo = new QGroupBox(u" Tasti di scelta rapidi (es. Cassa e Banca) "_s, this);
    m_rapidi = new TastiRapidi(this, m_conti, gruppo);
    const base::ui::OkCancelButtons okAnnulla = base::ui::makeOkCancel(
        this, {.okName = u"BitBtn1"_s, .cancelName = u"BitBtn2"_s, .translated = false});
    auto* ok = okAnnulla.ok;
    auto* annulla = okAnnulla.cancel;
    connect(ok, &QPushButton::clicked, this, &TFormpScCont::BitBtn1Click);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    // Help opens the window's topic; disabled while there is no help viewer.
    auto* aiuto = shell::ui::helpButton(this, u"BitBtn3"_s);
    // A quick button confirms the dialog straight away, as OK does.
    connect(m_rapidi, &TastiRapidi::scelto, this, &TFormpScCont::BitBtn1Click);
    auto* basso = new QHBoxLayout;
    basso->addStretch();
    basso->addWidget(ok);
    basso->addWidget(annulla);
    basso->addWidget(aiuto);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_conti);
    v->addWidget(gruppo);
    v->addLayout(basso);

    // The selection of the active account can only find its entry once the combo has been filled.
    CaricaContiCombo(m_conti, false);
    setWindowTitle(base::statoRoutineVarie().PrefissoTitoli +
                   (titoloContoAttivo ? u"Scelta Conto Attivo"_s : u"Conto da movimentare"_s));
    SelezionaTestoCombo(statoContoAttivo().DesContoAttivo, m_conti);
    m_rapidi->carica();
}

void TFormpScCont::BitBtn1Click()
{
    m_ok = true;
    accept();
}

bool ScegliContoAttivo(bool titoloContoAttivo)
{
    return base::ui::entryPoint(
        [&] {
            // Access to module 13 is checked first; a refusal returns false without showing the
            // dialog.
            if (!shell::AccessoModulo(13, false, true))
                return false;
            TFormpScCont finestra(titoloContoAttivo, QApplication::activeWindow());
            finestra.exec();
            if (!finestra.confermato())
                return false;
            // The account is activated from the combo's text, which a quick button may just have
            // set.
            AttivaContoDaDescrizione(finestra.conti()->currentText());
            (void)base::updateUltima([&finestra](base::Ultima& u) {
                u.ContoRapido1 = finestra.rapidi()->numero(0);
                u.ContoRapido2 = finestra.rapidi()->numero(1);
            });
            return true;
        },
        false);
}

}  // namespace cashbook::ui
