/*
 * Builds the "Salvataggi Dati" dialog and runs a manual backup from it. ApriSalvataggioDati checks
 * module access, reloads settings with LeggiSys, then calls imposta, exec and alChiudere in that
 * order. The mode group (backups or data exchange) and the periodic-folders box drive
 * AggiornaModoSavPer, which shows or hides folder rows and chooses what the first folder field
 * holds; AggiornaPulsantiSavPer keeps "Salva" enabled and a browse button visible only for the
 * chosen row. "Salva" turns the rows and the new-folder choice into ParametriSalvataggio, runs
 * EseguiSalvataggio with the company number set to 0, may update a periodic slot's last-backup
 * date, reports and closes.
 */
#include "shell/ui/form_salva_dati.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/impostazioni_sistema.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

// Module code whose access ApriSalvataggioDati checks before opening the dialog.
constexpr int kModuloSalvataggi = 17;

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

const QString descrizioneCopie =
    u"Consente di effettuare delle copie di salvataggio (backup) dei dati del programma"_s;
const QString descrizioneScambio =
    u"Consente di effettuare lo scambio dei dati fra programmi attraverso un’opportuna cartella"_s;

/// Puts an int back when the scope ends, whatever happens in between.
class RipristinaIntero {
public:
    // Saves the current value and writes the temporary one; the destructor writes the saved value
    // back, also when an exception leaves the scope. The referenced int must outlive the guard,
    // and copying is deleted so the restore happens exactly once.
    RipristinaIntero(int& valore, int temporaneo) : m_valore(valore), m_vecchio(valore)
    {
        m_valore = temporaneo;
    }
    ~RipristinaIntero() { m_valore = m_vecchio; }
    RipristinaIntero(const RipristinaIntero&) = delete;
    RipristinaIntero& operator=(const RipristinaIntero&) = delete;

private:
    int& m_valore;
    int m_vecchio;
};

}  // namespace

TFormSavPer::TFormSavPer(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormSavPer"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Salvataggi Dati"_s)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_radioGroup2 = new GruppoRadio(QString(), this);
    m_radioGroup2->setObjectName(u"RadioGroup2"_s);
    m_radioGroup2->setVoci(
        {traduci(u"Copie di salvataggio"_s), traduci(u"Scambio dati fra programmi"_s)});
    m_radioGroup2->setColonne(2);
    QFont grassetto = m_radioGroup2->font();
    grassetto.setBold(true);
    m_radioGroup2->setFont(grassetto);

    m_label1 = new QLabel(this);
    m_label1->setObjectName(u"Label1"_s);
    m_label1->setWordWrap(true);
    m_checkBox14 = base::ui::makeCheckBox(
        this, u"CheckBox14"_s, traduci(u"Ottimizzare controllando la data di archiviazione"_s));

    auto* gruppo =
        new QGroupBox(traduci(u" Selezionare una cartella o un percorso di salvataggio  "_s), this);
    gruppo->setObjectName(u"GroupBox2"_s);
    auto* griglia = new QGridLayout(gruppo);
    // The three folder radios share one exclusive group whose ids 0 to 2 are the slot indexes;
    // slotScelto reads them through checkedId, which is -1 when none is checked.
    m_slot = new QButtonGroup(this);
    const std::array<QString, 3> nomiCartelle{u"Cartella 1"_s, u"Cartella 2"_s, u"Cartella 3"_s};
    for (int i = 0; i < 3; ++i) {
        const std::size_t k = std::size_t(i);
        m_radioButton[k] = new QRadioButton(traduci(nomiCartelle[k]), gruppo);
        m_radioButton[k]->setObjectName(u"RadioButton"_s + QString::number(i + 1));
        m_slot->addButton(m_radioButton[k], i);
        m_edit[k] = new QLineEdit(gruppo);
        m_edit[k]->setObjectName(u"Edit1"_s + QString::number(i + 1));
        m_edit[k]->setMinimumWidth(380);
        m_sfoglia[k] = new QToolButton(gruppo);
        m_sfoglia[k]->setObjectName(u"BitBtn"_s + QString::number(i + 6));
        m_sfoglia[k]->setText(u"..."_s);
        m_sfoglia[k]->setToolTip(traduci(u"Sfoglia"_s));
        m_data[k] = new QLabel(gruppo);
        m_data[k]->setObjectName(u"Label2"_s + QString::number(i));
        m_data[k]->setMinimumWidth(80);
        // The first row holds the columns' width while the others come and go.
        if (i == 0) {
            for (QWidget* w :
                 {static_cast<QWidget*>(m_sfoglia[k]), static_cast<QWidget*>(m_data[k])}) {
                QSizePolicy politica = w->sizePolicy();
                politica.setRetainSizeWhenHidden(true);
                w->setSizePolicy(politica);
            }
        }
        griglia->addWidget(m_radioButton[k], i, 0);
        griglia->addWidget(m_edit[k], i, 1);
        griglia->addWidget(m_sfoglia[k], i, 2);
        griglia->addWidget(m_data[k], i, 3);
        // i is captured by value, so each browse button opens the chooser for its own row.
        connect(m_sfoglia[k], &QToolButton::clicked, this, [this, i] { scegliCartella(i); });
    }
    griglia->setColumnStretch(1, 1);

    m_checkBox1 = base::ui::makeCheckBox(
        this, u"CheckBox1"_s, traduci(u"Visualizzare le cartelle di salvataggio periodico"_s));
    m_radioGroup1 = new GruppoRadio(traduci(u" Creare una nuova cartella "_s), this);
    m_radioGroup1->setObjectName(u"RadioGroup1"_s);

    auto* pannello = new PannelloPulsanti(this);
    // No default button: Return in a folder edit must not start a backup.
    m_bitBtn1 = base::ui::makeButton(pannello, u"BitBtn1"_s, traduci(u"Salva"_s));
    // Panel order is help, stretch, "Salva", "Chiudi".
    m_bitBtn3 = helpButton(this, u"BitBtn3"_s);
    m_bitBtn2 = base::ui::makeButton(pannello, u"BitBtn2"_s, traduci(u"Chiudi"_s));
    pannello->righe()->addWidget(m_bitBtn3);
    pannello->righe()->addStretch(1);
    pannello->righe()->addWidget(m_bitBtn1);
    pannello->righe()->addWidget(m_bitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_radioGroup2);
    layout->addWidget(m_label1);
    layout->addWidget(m_checkBox14);
    layout->addWidget(gruppo);
    layout->addWidget(m_checkBox1);
    layout->addWidget(m_radioGroup1);
    layout->addWidget(pannello);
    // Fixed size makes the dialog shrink and grow with the rows that AggiornaModoSavPer hides and
    // shows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_contratto = new ContrattoFinestra(this, u"FormSavPer"_s, ContrattoFinestra::Tipo::Fissa,
                                        u"utilita\\salvataggio_dati.html"_s);

    // Default chooser; the member can be replaced, and note that ScegliCartella takes the start
    // folder first and the title second.
    chiediCartella = [](const QString& titolo, const QString& inizio) {
        return ScegliCartella(inizio, titolo);
    };

    // idClicked fires only on user clicks, so code that checks a radio by hand calls
    // AggiornaPulsantiSavPer itself, as AggiornaModoSavPer does.
    connect(m_slot, &QButtonGroup::idClicked, this, [this] { AggiornaPulsantiSavPer(); });
    connect(m_radioGroup2, &GruppoRadio::indiceCambiato, this, [this] { AggiornaModoSavPer(); });
    connect(m_checkBox1, &QCheckBox::clicked, this, [this] { AggiornaModoSavPer(); });
    connect(m_bitBtn1, &QPushButton::clicked, this, [this] { EseguiSalvataggioManuale(); });
    connect(m_bitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The optimisation box starts off every time. With periodic folders off the first field set here
// is replaced by AggiornaModoSavPer below, which also runs AggiornaPulsantiSavPer again after
// hiding rows.
void TFormSavPer::imposta()
{
    const base::Impostazioni& imp = base::impostazioni();
    const base::Ultima& u = base::ultima();
    m_checkBox14->setChecked(false);
    m_edit[0]->setText(imp.CartellaSalvataggio1);
    m_edit[1]->setText(imp.CartellaSalvataggio2);
    m_edit[2]->setText(imp.CartellaSalvataggio3);
    const std::array<int, 3> date{u.UltimoSalvataggio1, u.UltimoSalvataggio2, u.UltimoSalvataggio3};
    for (std::size_t k = 0; k < 3; ++k)
        m_data[k]->setText(base::ChiaveInTestoData(date[k]));

    m_nomeCartella = traduci(u"Salvataggio "_s) + NomeProgramma();
    // The dated name is the plain name plus a space and today's date code; both names feed the
    // new-folder choices and CartellaSalvataggioManuale.
    m_nomeCartellaData = m_nomeCartella + u' ' + base::CodiceDataOggi();
    const QString crea = traduci(u"Si, crea la cartella"_s);
    m_radioGroup1->setVoci({traduci(u"No"_s), crea + u" \""_s + m_nomeCartella + u'"',
                            crea + u" \""_s + m_nomeCartellaData + u'"'});
    m_radioGroup1->setIndice(0);

    m_radioGroup2->setIndice(0);
    const bool periodiche = imp.Cartella3Mensile == 2;
    m_checkBox1->setChecked(periodiche);
    // Periodic folders preselect the third slot, otherwise the first.
    m_radioButton[periodiche ? 2 : 0]->setChecked(true);
    AggiornaPulsantiSavPer();
    AggiornaModoSavPer();
    m_edit[0]->setFocus();
}

// Only in backup mode with periodic folders off does the first field show the manual folder, so
// only then is it remembered for the next opening; this runs however the dialog was closed.
void TFormSavPer::alChiudere()
{
    if (!modoScambio() && !m_checkBox1->isChecked())
        base::ultima().UltimaCartellaManuale = m_edit[0]->text();
}

bool TFormSavPer::modoScambio() const
{
    return m_radioGroup2->indice() == 1;
}

bool TFormSavPer::cartellePeriodiche() const
{
    // The box counts only where it is offered: exchange mode hides it.
    return !modoScambio() && m_checkBox1->isChecked();
}

int TFormSavPer::slotScelto() const
{
    return m_slot->checkedId();
}

// E.g. slot 1 checked: "Salva" enabled and only the second row's browse button visible; none
// checked: "Salva" disabled and every browse button hidden, the first row keeping its space.
void TFormSavPer::AggiornaPulsantiSavPer()
{
    const int scelto = slotScelto();
    m_bitBtn1->setEnabled(scelto >= 0);
    for (int i = 0; i < 3; ++i)
        m_sfoglia[std::size_t(i)]->setVisible(i == scelto);
}

// Exchange mode locks the new-folder choice and sets it to 1, so the exchange always goes into the
// plain program sub-folder; rows 2 and 3 and the date labels appear only with periodic folders.
void TFormSavPer::AggiornaModoSavPer()
{
    const bool scambio = modoScambio();
    m_radioGroup1->setEnabled(!scambio);
    m_checkBox1->setVisible(!scambio);
    const bool periodiche = cartellePeriodiche();
    for (std::size_t k = 0; k < 3; ++k) {
        if (k > 0) {
            m_radioButton[k]->setVisible(periodiche);
            m_edit[k]->setVisible(periodiche);
        }
        m_data[k]->setVisible(periodiche);
    }
    // A slot that is no longer shown cannot stay chosen behind the user's back.
    if (scambio || (!periodiche && slotScelto() > 0))
        m_radioButton[0]->setChecked(true);
    if (scambio) {
        m_label1->setText(traduci(descrizioneScambio));
        m_radioGroup1->setIndice(1);
    } else {
        m_label1->setText(traduci(descrizioneCopie));
    }
    // First field: periodic gives settings folder 1, exchange gives the exchange folder, otherwise
    // TestoOAltro picks between the last manual folder and the exchange folder.
    if (periodiche)
        m_edit[0]->setText(base::impostazioni().CartellaSalvataggio1);
    else if (scambio)
        m_edit[0]->setText(cartellaScambio());
    else
        m_edit[0]->setText(
            base::TestoOAltro(base::ultima().UltimaCartellaManuale, cartellaScambio()));
    AggiornaPulsantiSavPer();
}

// A fixed sub-path under the user's home folder, built with a trailing separator after the home
// path.
QString TFormSavPer::cartellaScambio()
{
    return base::ConBarraFinale(QDir::homePath()) + u"Tarvo/Scambio/"_s;
}

// E.g. "  D:/Backup " with choice 2 is trimmed, given a final separator and followed by the dated
// folder name; choice 0 returns the trimmed text as is.
QString TFormSavPer::CartellaSalvataggioManuale(const QString& testo) const
{
    const QString cartella = base::TogliSpazi(testo);
    // A blank folder stays blank: the new sub-folder alone would land in the working folder.
    if (cartella.isEmpty())
        return {};
    switch (m_radioGroup1->indice()) {
        case 1:
            return base::ConBarraFinale(cartella) + m_nomeCartella;
        case 2:
            return base::ConBarraFinale(cartella) + m_nomeCartellaData;
        default:
            return cartella;
    }
}

// Start at the field's expanded folder, or at the data folder when that is empty. Without a
// chooser installed nothing is picked; a result equal to the start folder counts as cancelled, and
// a real choice is stored in internal form with a final separator. Focus returns to the field
// either way.
void TFormSavPer::scegliCartella(int slot)
{
    static const std::array<QString, 3> titoli{u"Prima directory di salvataggio"_s,
                                               u"Seconda directory di salvataggio"_s,
                                               u"Terza directory di salvataggio"_s};
    QLineEdit* edit = m_edit[std::size_t(slot)];
    const QString espansa = base::EspandiCartellaDati(edit->text());
    const QString inizio = base::StringaVuota(espansa) ? base::cartelle().CartellaDati : espansa;
    // The program's chooser gives the start folder back when cancelled.
    const QString scelta =
        chiediCartella ? chiediCartella(traduci(titoli[std::size_t(slot)]), inizio) : QString();
    if (!scelta.isEmpty() && scelta != inizio)
        edit->setText(base::ConBarraFinale(platform::toInternalPath(scelta)));
    edit->setFocus();
}

void TFormSavPer::EseguiSalvataggioManuale()
{
    // "Salva" is disabled for the run so a second click cannot start another backup.
    m_bitBtn1->setEnabled(false);
    const int scelto = slotScelto();
    ParametriSalvataggio p = parametriSalvataggio();
    p.SalvataggioOk = true;
    p.ConfermaSalvataggioOk = false;
    p.SoloModificatiOk = m_checkBox14->isChecked();
    // All three folders are passed, but only the checked slot is marked to save; with none checked
    // no slot is marked.
    p.GiorniSalvataggio = {0, 0, 0};
    for (std::size_t k = 0; k < 3; ++k) {
        p.SalvaCartellaOk[k] = int(k) == scelto;
        p.CartellaSalvataggio[k] = CartellaSalvataggioManuale(m_edit[k]->text());
    }
    EsitoSalvataggio esito;
    {
        // Relative folders get no company suffix in a manual backup.
        RipristinaIntero azienda(base::impostazioni().NumAzienda, 0);
        // The braces end the guard here, so the company number is back before the dates are stored
        // and the messages shown.
        esito = EseguiSalvataggio(p, true);
    }
    // Only a backup into the periodic folder itself moves that folder's schedule.
    if (scelto >= 0 && cartellePeriodiche() && m_radioGroup1->indice() == 0) {
        base::Ultima& u = base::ultima();
        std::array<int*, 3> ultimo{&u.UltimoSalvataggio1, &u.UltimoSalvataggio2,
                                   &u.UltimoSalvataggio3};
        *ultimo[std::size_t(scelto)] = esito.UltimoSalvataggio[std::size_t(scelto)];
    }
    // A complete run gets the end message; nothing done without a folder error gets a warning; a
    // folder error gets no message here. The dialog closes in every case.
    if (esito.completo())
        base::MessaggioTr(u"Salvataggio Dati terminato"_s);
    else if (!esito.eseguito() && !esito.erroreCartella)
        base::AvvisoTr(u"Nessun salvataggio effettuato"_s);
    accept();
}

void ApriSalvataggioDati()
{
    // Access is checked before anything is built; a refusal returns without a dialog. LeggiSys
    // runs before imposta, which reads the settings it loads.
    base::ui::entryPoint([] {
        if (!AccessoModulo(kModuloSalvataggi, false, true))
            return;
        TFormSavPer dialogo(QApplication::activeWindow());
        base::LeggiSys();
        dialogo.imposta();
        dialogo.exec();
        dialogo.alChiudere();
    });
}

}  // namespace shell::ui
