/*
 * Lists the letter models of one of four binders, filtered by a search text, with "<< Nuovo
 * Modello >>" always first. It opens the letter editor on the chosen model for the current record
 * or for each selected one. Row r of the list stands for m_modelli[r - 1], so every command reads
 * the current row before acting, and row 0 means a model still to be written. The binder and the
 * search text are read from shared state when the window opens and written back in done(). The
 * free functions set up the archive's current element and selection, open the window, and put them
 * back afterwards.
 */
#include "mail/ui/form_write_doc.h"

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/caricamento.h"
#include "archive/elementi.h"
#include "archive/ui/form_ricer.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/campo_data.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "mail/chiavi_lettere.h"
#include "mail/ui/form_editor_lettere.h"
#include "mail/ui/form_email.h"
#include "shell/accessi.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// The list's first row, so row r stands for m_modelli[r - 1] and row 0 for a new model.
const QString NuovoModello = u"<< Nuovo Modello >>"_s;

}  // namespace

TFormWriteDoc::TFormWriteDoc(archive::RecArchivio* arc, const OpzioniLettere& opzioni,
                             QWidget* parent)
    : QDialog(parent), m_arc(arc), m_opzioni(opzioni)
{
    setObjectName(u"FormWriteDoc"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Lettere/Documenti"_s)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_gruppoModelli = new QGroupBox(this);
    m_gruppoModelli->setObjectName(u"GroupBox1"_s);
    m_lista = new QListWidget(m_gruppoModelli);
    m_lista->setObjectName(u"ListBox1"_s);
    shell::ui::impostaRuoloColore(m_lista, shell::ui::RuoloColore::Elenco);
    auto* lm = new QVBoxLayout(m_gruppoModelli);
    lm->addWidget(m_lista);

    m_raccoglitore = new shell::ui::GruppoRadio(traduci(u" Raccoglitore "_s), this);
    m_raccoglitore->setObjectName(u"RadioGroup_Racc"_s);
    // Binders A to D are indices 0 to 3, and riempiLista turns the index into the models' file
    // extension.
    m_raccoglitore->setVoci({u"A"_s, u"B"_s, u"C"_s, u"D"_s});
    m_raccoglitore->setColonne(4);

    m_cerca = new QLineEdit(this);
    m_cerca->setObjectName(u"Edit_Cerca"_s);
    m_cerca->setToolTip(traduci(u"Inserire la parte di testo che si vuole ricercare"_s));
    m_cerca->setClearButtonEnabled(false);
    m_svuotaCerca = base::ui::makeButton(this, u"SpeedButton_Canc"_s, u"X"_s);
    m_svuotaCerca->setToolTip(traduci(u"Cancella la casella Cerca ..."_s));
    m_ripetiCerca = base::ui::makeButton(this, u"SpeedButton_Rip"_s, u">>"_s);
    m_ripetiCerca->setToolTip(traduci(u"Consente di continuare la ricerca"_s));
    auto* etichettaCerca = new QLabel(traduci(u"Cerca ..."_s), this);
    etichettaCerca->setBuddy(m_cerca);

    m_data = new base::ui::CampoData(this);
    m_data->setObjectName(u"DateTimePicker1"_s);
    auto* etichettaData = new QLabel(traduci(u"Data"_s), this);
    etichettaData->setObjectName(u"Label_Data"_s);
    etichettaData->setBuddy(m_data);
    m_progressivo = base::ui::makeSpinBox(this, u"SpinEdit_Progr"_s, 0, 999999999);
    auto* etichettaProgr = new QLabel(traduci(u"Progressivo"_s), this);
    etichettaProgr->setBuddy(m_progressivo);

    m_anteprimaDi = new shell::ui::GruppoRadio(traduci(u" Anteprima di "_s), this);
    m_anteprimaDi->setObjectName(u"RadioGroup_Ant"_s);
    m_conferma =
        base::ui::makeCheckBox(this, u"CheckBox_Conferma"_s, traduci(u"Chiedi conferma"_s));
    // The box only decides whether "Cancella Modello" asks before deleting.
    m_conferma->setChecked(true);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    m_modifica =
        base::ui::makeButton(pannello, u"BitBtn_Modifica"_s, traduci(u"Modifica Modello"_s));
    m_anteprima =
        base::ui::makeButton(pannello, u"BitBtn_Anteprima"_s, traduci(u"Anteprima di Stampa"_s));
    m_anteprima->setDefault(true);
    m_email = base::ui::makeButton(pannello, u"BitBtn_Email"_s, traduci(u"Scegli testo x email"_s));
    m_email->setToolTip(traduci(u"Seleziona il modello e passa il testo all'email"_s));
    m_cancella =
        base::ui::makeButton(pannello, u"BitBtn_Cancella"_s, traduci(u"Cancella Modello"_s));
    m_cancella->setToolTip(traduci(u"Cancella il modello attivo"_s));
    QPushButton* help = shell::ui::helpButton(this, u"BitBtn_Help"_s);
    auto* chiudi = base::ui::makeButton(pannello, u"BitBtn_Chiudi"_s, traduci(u"Chiudi"_s));
    help->setParent(pannello);
    for (QPushButton* b : {m_modifica, m_anteprima, m_email, m_cancella, help, chiudi})
        pannello->righe()->addWidget(b);

    auto* destra = new QGridLayout;
    destra->addWidget(m_raccoglitore, 0, 0, 1, 3);
    destra->addWidget(etichettaCerca, 1, 0);
    destra->addWidget(m_cerca, 1, 1);
    auto* tastiCerca = new QHBoxLayout;
    tastiCerca->addWidget(m_svuotaCerca);
    tastiCerca->addWidget(m_ripetiCerca);
    destra->addLayout(tastiCerca, 1, 2);
    destra->addWidget(etichettaData, 2, 0);
    destra->addWidget(m_data, 2, 1, 1, 2);
    destra->addWidget(etichettaProgr, 3, 0);
    destra->addWidget(m_progressivo, 3, 1, 1, 2);
    destra->addWidget(m_anteprimaDi, 4, 0, 1, 3);
    destra->addWidget(m_conferma, 5, 0, 1, 3);
    destra->setRowStretch(6, 1);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(m_gruppoModelli, 3);
    corpo->addLayout(destra, 2);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(corpo, 1);
    tutto->addWidget(pannello);

    // The help page shown depends on marcaturaCE.
    m_contratto = new shell::ui::ContrattoFinestra(
        this, u"FormWriteDoc"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
        opzioni.marcaturaCE ? u"magazzino\\marcatura_ce.html"_s
                            : u"anagrafica\\lettere_documenti.html"_s);

    // Wraps a member command in a slot that runs it inside base::ui::entryPoint, as the list's
    // double click does by hand.
    auto comando = [this](void (TFormWriteDoc::*f)()) {
        return [this, f] { base::ui::entryPoint([this, f] { (this->*f)(); }); };
    };
    connect(m_anteprima, &QPushButton::clicked, this, comando(&TFormWriteDoc::AnteprimaClick));
    connect(m_modifica, &QPushButton::clicked, this, comando(&TFormWriteDoc::ModificaClick));
    connect(m_email, &QPushButton::clicked, this, comando(&TFormWriteDoc::SceltaEmailClick));
    connect(m_cancella, &QPushButton::clicked, this, comando(&TFormWriteDoc::CancellaClick));
    connect(chiudi, &QPushButton::clicked, this, &QDialog::close);
    // A double click writes with whatever item it is on, "<< Nuovo Modello >>" included.
    connect(m_lista, &QListWidget::itemDoubleClicked, this,
            [this] { base::ui::entryPoint([this] { scrivi(false, false); }); });
    connect(m_lista, &QListWidget::currentRowChanged, this, [this] { aggiornaPulsanti(); });
    connect(m_raccoglitore, &shell::ui::GruppoRadio::indiceCambiato, this, [this] {
        riempiLista();
        m_cerca->setFocus();
    });
    // textEdited fires only on typing, not on setText, so the list is refilled at each keystroke
    // but not when the constructor puts back the last search.
    connect(m_cerca, &QLineEdit::textEdited, this, [this] { riempiLista(); });
    connect(m_cerca, &QLineEdit::returnPressed, this, [this] { riempiLista(); });
    // ">>" refills the list with the same text, so models written since the last listing appear.
    connect(m_ripetiCerca, &QPushButton::clicked, this, [this] { riempiLista(); });
    // "X" forgets the stored search too, so the next window opens with an empty field.
    connect(m_svuotaCerca, &QPushButton::clicked, this, [this] {
        m_cerca->clear();
        statoModelliLettere().ultimaRicerca.clear();
        riempiLista();
        m_cerca->setFocus();
    });

    m_email->setVisible(opzioni.email);
    m_cerca->setText(statoModelliLettere().ultimaRicerca);
    {
        // Blocked so that putting back the saved binder does not fill the list before
        // impostaAnteprima; the list is filled once, just below.
        const QSignalBlocker blocco(m_raccoglitore);
        m_raccoglitore->setIndice(RaccoglitoreLettere());
    }
    impostaAnteprima();
    riempiLista();
    resize(640, 420);
    m_cerca->setFocus();
}

void TFormWriteDoc::riempiLista(const QString& daScegliere)
{
    // The extension depends on both the binder and whether the archive holds articles, as
    // EstensioneRaccoglitore decides.
    const bool articoli = m_arc && m_arc->DAT.TipoArchArticoliOk;
    // No chosen binder (-1) counts as binder A.
    const int b = std::max(0, m_raccoglitore->indice());
    StatoLettere& s = statoLettere();
    // The extension goes into the shared statoLettere() as well as into the listing below.
    s.EstensioneModelli = EstensioneRaccoglitore(b, articoli);
    m_gruppoModelli->setTitle(traduci(u" Modelli raccoglitore "_s) + LetteraRaccoglitore(b) + u' ');
    const QString cerca = m_cerca->text().trimmed().toUpper();
    // The two buttons test different texts: a field of only spaces shows ">>" but not "X", since
    // only the trimmed, upper-cased text is searched.
    m_svuotaCerca->setVisible(!cerca.isEmpty());
    m_ripetiCerca->setVisible(!m_cerca->text().isEmpty());
    // The folder may be stored relative to the data folder (".Archivi").
    m_modelli = ElencoModelli(base::CartellaODati(base::cartelle().CartellaArchivi),
                              s.EstensioneModelli, cerca);
    // With a duplicate title the last match wins, and with no match or an empty daScegliere row 0
    // is chosen; "fattura" matching the third model's "Fattura" gives row 3.
    int scelta = 0;
    {
        // Blocked so that clearing and refilling do not run aggiornaPulsanti for every row.
        // aggiornaPulsanti is still called after setCurrentRow, because no signal fires when the
        // row stays the same.
        const QSignalBlocker blocco(m_lista);
        m_lista->clear();
        m_lista->addItem(NuovoModello);
        for (const ModelloLettera& m : m_modelli) {
            m_lista->addItem(m.titolo);
            if (!daScegliere.isEmpty() && m.titolo.compare(daScegliere, Qt::CaseInsensitive) == 0)
                scelta = m_lista->count() - 1;
        }
    }
    m_lista->setCurrentRow(scelta);
    aggiornaPulsanti();
}

void TFormWriteDoc::impostaAnteprima()
{
    const bool anteprima = m_opzioni.anteprima;
    m_anteprima->setVisible(anteprima);
    m_data->setVisible(anteprima);
    // The label is found by the object name the constructor gave it, and is hidden along with the
    // date.
    findChild<QLabel*>(u"Label_Data"_s)->setVisible(anteprima);
    if (anteprima) {
        // The working date of the run, which the clock may have left behind.
        const base::StatoDate& d = base::statoDate();
        const QDate lavoro(d.AnnoLavoro, d.MeseLavoro, d.GiornoLavoro);
        // An invalid working date, such as one with month 13, falls back to base::dataOrologio().
        m_data->setDate(lavoro.isValid() ? lavoro : base::dataOrologio());
    }
    // Suppose five records are selected and singolo is off: the group then offers "un solo" and
    // the five-record choice, preselects the second and is shown. With one record, no archive or
    // no preview, the group keeps only the first choice and stays hidden.
    const int n = m_opzioni.singolo || !m_arc ? 1 : archive::ContaSelezionati(m_arc->PElemtr);
    if (anteprima && n > 1) {
        m_anteprimaDi->setVoci({traduci(u"un solo "_s) + archive::NomeElementoArchivio(m_arc),
                                TestoAnteprimaDi(n, archive::NomeElementiArchivio(m_arc))});
        m_anteprimaDi->setIndice(1);
        m_anteprimaDi->setVisible(true);
    } else {
        m_anteprimaDi->setVoci({traduci(u"un solo "_s) + archive::NomeElementoArchivio(m_arc)});
        m_anteprimaDi->setIndice(0);
        m_anteprimaDi->setVisible(false);
    }
}

void TFormWriteDoc::aggiornaPulsanti()
{
    // Row 0 and no row (-1) both count as no model. Preview, e-mail and delete are then disabled,
    // and the edit button offers a new model.
    const bool modello = m_lista->currentRow() > 0;
    m_anteprima->setEnabled(modello);
    m_email->setEnabled(modello);
    m_cancella->setEnabled(modello);
    m_modifica->setText(modello ? traduci(u"Modifica Modello"_s) : traduci(u"Nuovo Modello"_s));
}

QString TFormWriteDoc::modelloSelezionato() const
{
    const int r = m_lista->currentRow();
    // Rows outside 1..m_modelli.size() give an empty path, which scrivi treats as a new model.
    if (r < 1 || r > int(m_modelli.size()))
        return {};
    return m_modelli[std::size_t(r - 1)].percorso;
}

void TFormWriteDoc::scrivi(bool modifica, bool email)
{
    // Editing a model needs no recipients, so only writing checks them.
    if (!modifica && !destinatariDisponibili())
        return;
    // Editing always writes for the current record alone, as do the first " Anteprima di " choice
    // and no choice (-1).
    const bool soloCorrente = modifica || m_anteprimaDi->indice() <= 0;
    std::vector<archive::ELEM*> elementi = ElementiDaScrivere(m_arc, soloCorrente);
    if (elementi.empty())
        elementi.push_back(nullptr);  // a model can be written without a record
    // Mode 0 when the window was not opened for e-mail; otherwise 2 from "Scegli testo x email"
    // and 1 for any other writing.
    const int modalita = !m_opzioni.email ? 0 : (email ? 2 : 1);
    const QString modello = modelloSelezionato();
    const bool nuovo = modello.isEmpty();
    const bool articoli = m_arc && m_arc->DAT.TipoArchArticoliOk;
    StatoLettere& s = statoLettere();
    // Cleared before the loop; an editor run that leaves it set stops the remaining records.
    s.InterrompiOk = false;
    for (archive::ELEM* e : elementi) {
        const QDate data = m_data->date();
        // The system's short date, two-digit year included when the settings ask for it.
        PreparaChiaviElemento(
            m_arc, e,
            {base::DataInTesto(data.day(), data.month(), data.year()), m_progressivo->value()});
        ApriEditorLettere(modello, s.EmailDestinatario, !articoli, nuovo, modifica, !soloCorrente,
                          false, modalita);
        // After an existing model the spin box takes the editor's ProgressivoLettere, so the next
        // record continues from it; a new model leaves the value as typed.
        if (!nuovo)
            m_progressivo->setValue(s.ProgressivoLettere);
        if (s.InterrompiOk)
            break;
    }
}

// The archive is checked only when archivioAssente is set; otherwise the answer is true at once.
bool TFormWriteDoc::destinatariDisponibili() const
{
    // Says "Archivio ... non trovato" itself; tried again, as the archive may have come since.
    return !m_opzioni.archivioAssente || archive::ArchivioDisponibile(m_arc->TipoArc7);
}

void TFormWriteDoc::AnteprimaClick()
{
    // Unlike a double click, the preview button does nothing on "<< Nuovo Modello >>".
    if (m_lista->currentRow() < 1)
        return;
    scrivi(false, false);
}

void TFormWriteDoc::ModificaClick()
{
    // The model edited stays chosen, when it is still there.
    const int r = m_lista->currentRow();
    const QString titolo = r > 0 ? m_lista->item(r)->text() : QString();
    scrivi(true, false);
    // When the editor renamed or removed the model, no title matches and row 0 is chosen.
    riempiLista(titolo);
}

void TFormWriteDoc::SceltaEmailClick()
{
    if (m_lista->currentRow() < 1)
        return;
    // The text is taken for the current record alone, whatever " Anteprima di " showed.
    m_anteprimaDi->setIndice(0);
    scrivi(false, true);
    // Set whether or not the editor filled a text, which is why TestoModelloPerEmail also checks
    // testoCompilatoOk.
    m_testoScelto = true;
    close();
}

void TFormWriteDoc::CancellaClick()
{
    const int r = m_lista->currentRow();
    if (r < 1)
        return;
    const QString titolo = m_lista->item(r)->text();
    // Without "Chiedi conferma" the model is deleted straight away.
    if (m_conferma->isChecked() && !base::Domanda(DomandaCancellaModello(titolo)))
        return;
    const platform::Result esito = CancellaModello(modelloSelezionato());
    // A failure is reported with the model's title and the result's message. The list is refilled
    // either way and goes back to row 0.
    if (!esito)
        base::ErroreTrPiu(u"Cancellazione modello "_s, titolo + u": "_s + esito.message);
    riempiLista();
}

void TFormWriteDoc::done(int risultato)
{
    // Stores the binder (-1 saved as A) and the search text as typed, untrimmed.
    ImpostaRaccoglitoreLettere(std::max(0, m_raccoglitore->indice()));
    statoModelliLettere().ultimaRicerca = m_cerca->text();
    QDialog::done(risultato);
}

namespace {

bool apriLettere(archive::RecArchivio* arc, const OpzioniLettere& opzioni)
{
    return base::ui::entryPoint(
        [&] {
            if (!arc)
                return false;
            archive::ELEM* corrente = arc->PElemtr;
            // The guard puts the archive's current element back on every return, early ones
            // included.
            const auto ripristina = qScopeGuard([arc, corrente] { arc->PElemtr = corrente; });
            if (!shell::AccessoModulo(shell::ModuloArchivio(arc->TipoArc7), false, true))
                return false;
            if (opzioni.controllaArchivio && !archive::ArchivioDisponibile(arc->TipoArc7))
                return false;
            // The search for records to print comes first only when both cercaPrima and anteprima
            // are set; when it returns false no window opens.
            if (opzioni.cercaPrima && opzioni.anteprima &&
                !archive::ui::RicercaElemento(
                    arc, archive::NomeElementiArchivio(arc) + u" da stampare"_s, false, false,
                    false, false, false, true))
                return false;
            TFormWriteDoc finestra(arc, opzioni, QApplication::activeWindow());
            finestra.exec();
            // The result says whether "Scegli testo x email" was used, not how the dialog closed.
            return finestra.testoScelto();
        },
        false);
}

}  // namespace

bool ApriLettereDocumenti(archive::RecArchivio* arc, bool anteprima, bool cercaPrima, bool singolo,
                          bool marcaturaCE, bool email, bool controllaArchivio)
{
    // Fields in declaration order: anteprima, cercaPrima, singolo, marcaturaCE, email,
    // controllaArchivio, with archivioAssente false.
    return apriLettere(
        arc, {anteprima, cercaPrima, singolo, marcaturaCE, email, controllaArchivio, false});
}

void ApriLettereElemento(archive::RecArchivio* arc, archive::ELEM* elemento)
{
    if (!arc || !elemento)
        return;
    // The element is made current for the single-record list, and the previous one is put back
    // after.
    archive::ELEM* corrente = arc->PElemtr;
    arc->PElemtr = elemento;
    (void)ApriLettereDocumenti(arc, true, false, true, false, false, false);
    arc->PElemtr = corrente;
}

void ApriEmailElemento(archive::RecArchivio* arc, archive::ELEM* elemento)
{
    if (!arc || !elemento)
        return;
    archive::REC_254 testo;
    archive::TestoElemento(elemento, testo);
    ArgomentiEmail argomenti;
    // The addressee is the trimmed content of the element's e-mail field, found at
    // arc->DAT.iNcEmail in its text.
    argomenti.a = archive::TestoCampoPosTrim(arc, testo.s, arc->DAT.iNcEmail);
    argomenti.archivio = arc;
    argomenti.elemento = elemento;
    (void)ApriPostaElettronica(argomenti);
}

void ApriLettereClienti()
{
    archive::RecArchivio* arc = archive::statoArchivi().ArchClienti.get();
    if (!arc) {
        base::ErroreTr(u"Archivio clienti non disponibile"_s);
        return;
    }
    // No customer to choose from yet: the shipped models are still there to see and edit.
    const bool assente = archive::CaricaArchivi(archive::AClienti7, false);
    (void)apriLettere(arc, {true, !assente, false, false, false, !assente, assente});
}

bool TestoModelloPerEmail(archive::RecArchivio* arc, archive::ELEM* destinatario, QString& testo)
{
    if (!arc || !destinatario)
        return false;
    // The guard saves the selection and puts it back on every return. Meanwhile only the addressee
    // is selected and current, so the single-record e-mail run writes for it alone.
    archive::SalvaSelezione(arc->PE);
    const auto ripristina = qScopeGuard([arc] { archive::RipristinaSelezione(arc->PE); });
    archive::ImpostaSelezioneTutti(arc->PE, false);
    arc->PElemtr = destinatario;
    destinatario->ValidoSel = true;
    StatoLettere& s = statoLettere();
    // Cleared first, so a text filled by an earlier run cannot count as this one's.
    s.testoCompilatoOk = false;
    if (!ApriLettereDocumenti(arc, true, false, true, false, true, false) || !s.testoCompilatoOk)
        return false;
    // The RTF text is returned when it is not empty; otherwise the plain compiled text.
    testo = s.testoCompilatoRtf.isEmpty() ? s.testoCompilato : s.testoCompilatoRtf;
    return true;
}

}  // namespace mail::ui
