/*
 * A single rich-text letter editor: a lazily created dialog with a menu, toolbar, ruler, text area
 * and status bar, whose actions are all made and later found by name through AzioniTesto.
 * ApriEditorLettere fills the shared StatoLettere, then prepara shows or hides the commands for
 * the mode, sequenzaApertura loads a model, a blank page or a chosen file, and the dialog runs.
 * Closing stores the plain and RTF text back into StatoLettere through conservaTesto. Saving goes
 * through chiediSalvataggio, SalvaClick and salvaCome, which take the extension from
 * StatoLettere.EstensioneDefault. prepara must come before sequenzaApertura, because it sets the
 * m_soloDocumenti that apriConDialogo reads.
 */
#include "mail/ui/form_editor_lettere.h"

#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/entry_point.h"
#include "base/ui/testo_rtf.h"
#include "mail/chiavi_lettere.h"
#include "mail/domande_lettere.h"
#include "mail/ui/azioni_testo.h"
#include "mail/ui/form_email.h"
#include "mail/ui/form_wri_domande.h"
#include "mail/ui/pdf_lettere.h"
#include "mail/ui/righello_testo.h"
#include "platform/paths.h"
#include "platform/rtf.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "report/scelta_file.h"
#include "shell/avvio_programma.h"
#include "shell/note.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_str.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

// The name of a document with no file. SalvaClick, chiediSalvataggio and scegliFile compare
// m_nomeFile with it, and while they match, saving always goes through the file chooser.
const QString SenzaNome = u"SenzaNome"_s;

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

using RigheEditor = RigheDocumentoTesto;

// Freed by LiberaEditorLettere or when the application quits, never by a static destructor
// (the application object is gone by then).
QPointer<TEditorMainForm>& istanza()
{
    // Built on the first call only; its reset step is LiberaEditorLettere, so a reset deletes the
    // window the same way quitting does.
    static const platform::StateReset reset{[] { LiberaEditorLettere(); }};
    // The QPointer becomes null if the window is deleted anywhere, so editorLettere builds a new
    // window instead of using a dangling one.
    static QPointer<TEditorMainForm> finestra;
    return finestra;
}

}  // namespace

ServiziEditorLettere& serviziEditorLettere()
{
    // A reset puts back a default-constructed set of services; StampaClick then finds no
    // dialogoStampa and falls back to QPrintDialog.
    static const platform::StateReset reset{[] { serviziEditorLettere() = {}; }};
    static ServiziEditorLettere s;
    return s;
}

TEditorMainForm::TEditorMainForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"EditorMainForm"_s);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setAcceptDrops(true);

    m_editor = new QTextEdit(this);
    m_editor->setObjectName(u"Editor"_s);
    m_editor->setAcceptRichText(true);
    m_editor->setTabChangesFocus(false);
    m_stato = new QStatusBar(this);
    m_stato->setObjectName(u"StatusBar"_s);
    m_stato->setSizeGripEnabled(true);
    m_posizione = new QLabel(m_stato);
    m_posizione->setObjectName(u"StatusLine"_s);
    m_modificato = new QLabel(m_stato);
    m_modificato->setObjectName(u"StatusModified"_s);
    m_suggerimento = new QLabel(m_stato);
    m_suggerimento->setObjectName(u"StatusHint"_s);
    m_stato->addWidget(m_posizione);
    m_stato->addWidget(m_modificato);
    m_stato->addWidget(m_suggerimento, 1);
    // Created after m_editor, which it is given, and before creaMenu and creaBarra, since every
    // action there is made and looked up through it.
    m_testo = std::make_unique<AzioniTesto>(this, m_editor);
    // A file dragged onto the text is loaded only after unsaved edits are asked about; a Cancel
    // keeps the current letter.
    m_testo->fileTrascinato([this](const QString& file) {
        if (chiediSalvataggio())
            (void)caricaFile(file);
    });

    creaMenu();
    creaBarra();
    auto* tutto = new QVBoxLayout(this);
    tutto->setContentsMargins(0, 0, 0, 0);
    tutto->setSpacing(0);
    tutto->setMenuBar(m_menuBar);
    tutto->addWidget(m_barra);
    tutto->addWidget(new RighelloTesto(m_editor, this));
    tutto->addWidget(m_editor, 1);
    tutto->addWidget(m_stato);

    m_contratto = new shell::ui::ContrattoFinestra(
        this, u"EditorMainForm"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
        u"anagrafica\\lettere_documenti.html"_s);
    m_contratto->conservaTimbroLingua();

    connect(m_editor, &QTextEdit::cursorPositionChanged, this, [this] { aggiornaStato(); });
    connect(m_editor->document(), &QTextDocument::modificationChanged, this,
            [this] { aggiornaStato(); });
    // "Salva Selezionato" is enabled only while the editor has a selection; creaMenu starts it
    // disabled, and copyAvailable toggles it.
    connect(m_editor, &QTextEdit::copyAvailable, this,
            [this](bool si) { azione(u"SalvaSelezionato1"_s)->setEnabled(si); });
    resize(800, 600);
    // Starting as SenzaNome makes the first Salva open the chooser, and also sets the first window
    // title.
    impostaNome(SenzaNome);
}

TEditorMainForm::~TEditorMainForm() = default;

// Every name passed here must already be registered with m_testo, either by nuovaAzione or
// registra in this file, or by AzioniTesto's own menus for names such as "Taglia1" or
// "Grassetto1".
QAction* TEditorMainForm::azione(const QString& nome) const
{
    return m_testo->azione(nome);
}

QAction* TEditorMainForm::nuovaAzione(QMenu* menu, const QString& nome, const QString& testo,
                                      const std::function<void()>& comando,
                                      const QKeySequence& scorciatoia)
{
    return m_testo->nuova(menu, nome, testo, comando, scorciatoia);
}

// Key actions use number codes: 201–299 for the anagraphic fields, 301 upward for the extra
// questions, 401–406 and 411–413 for dates, counters and signatures, and 801–808 for the company
// header. aggiornaChiavi relies on these ranges.
void TEditorMainForm::creaMenu()
{
    auto* barra = new QMenuBar(this);
    barra->setObjectName(u"MainMenu"_s);
    m_menuBar = barra;
    QMenu* file = barra->addMenu(traduci(u"&File"_s));
    nuovaAzione(file, u"Nuovo1"_s, u"&Nuovo"_s, [this] {
        // Unsaved edits are asked about first, as before opening another file.
        if (chiediSalvataggio())
            NuovoClick();
    });
    nuovaAzione(file, u"Apri1"_s, u"&Apri..."_s, [this] { (void)ApriClick(); });
    nuovaAzione(
        file, u"ApriModello1"_s, u"Apri come Modello"_s, [this] { (void)ApriModelloClick(); },
        QKeySequence(Qt::Key_F4));
    file->addSeparator();
    nuovaAzione(file, u"Salva1"_s, u"&Salva"_s, [this] { (void)SalvaClick(); });
    nuovaAzione(file, u"SalvaConNome1"_s, u"Salva &con Nome..."_s,
                [this] { (void)SalvaConNomeClick(); });
    // It stays disabled until the constructor's copyAvailable connection sees a selection.
    nuovaAzione(file, u"SalvaSelezionato1"_s, u"Salva Selezionato..."_s, [this] {
        (void)SalvaSelezionatoClick();
    })->setEnabled(false);
    nuovaAzione(file, u"SalvaModello1"_s, u"Salva come Modello"_s,
                [this] { (void)SalvaModelloClick(); });
    file->addSeparator();
    nuovaAzione(file, u"Stampa1"_s, u"Stampa"_s, [this] { (void)StampaClick(); });
    nuovaAzione(file, u"Pdf1"_s, u"Salva in Pdf..."_s, [this] { (void)PdfClick(); });
    // Registered under a name so that prepara can hide this separator together with the email
    // item.
    m_testo->registra(u"SepEmail1"_s, file->addSeparator());
    nuovaAzione(
        file, u"InviaEmail1"_s, u"Invia per Email"_s, [this] { InviaEmailClick(); },
        QKeySequence(Qt::Key_F6));
    file->addSeparator();
    // prepara renames this item to "Successivo" when several records are being processed in turn.
    nuovaAzione(
        file, u"Chiudi1"_s, u"Chiudi"_s, [this] { close(); }, QKeySequence(Qt::ALT | Qt::Key_X));
    // Visible only with piuRecord. It raises InterrompiOk before closing, and the flag stays
    // raised even if chiediSalvataggio then keeps the window open.
    nuovaAzione(file, u"Esci1"_s, u"Esci"_s, [this] { EsciClick(); });

    m_testo->creaModifica(barra, [this] { SelezionaTuttoCopiaClick(); });
    m_testo->creaFormato(barra);

    m_menuChiavi = barra->addMenu(traduci(u"&Chiavi"_s));
    m_menuChiavi->setObjectName(u"Chiavi1"_s);
    nuovaAzione(m_menuChiavi, u"InserisciDati1"_s, u"I&nserisci Dati"_s,
                [this] { InserisciDatiClick(); });
    m_testo->modifica(nuovaAzione(m_menuChiavi, u"SostituisciChiavi1"_s, u"Sostituisci Chiavi"_s,
                                  [this] { (void)SostituisciChiaviClick(); }));
    nuovaAzione(m_menuChiavi, u"VisualDomande1"_s, u"Visual. Domande"_s,
                [this] { VisualDomandeClick(); });
    m_menuChiavi->addSeparator();
    // Each key action carries its code as data and is stored in m_chiavi under that code, so
    // aggiornaChiavi can rename it later. Adding a code a second time replaces the earlier map
    // entry.
    auto chiave = [this](QMenu* menu, int codice, const QString& nome, const QString& testo) {
        QAction* a = nuovaAzione(menu, nome, testo, [this, codice] { ChiaveClick(codice); });
        a->setData(codice);
        m_testo->modifica(a);
        m_chiavi[codice] = a;
    };
    // Five submenus of up to 20 fields each: 1–20, 21–40, 41–60, 61–80 and 81–99.
    for (int gruppo = 0; gruppo < 5; ++gruppo) {
        const int da = gruppo * 20 + 1;
        // std::min caps the last group at 99: for da = 81, da + 19 = 100 becomes 99, so that
        // submenu holds 19 fields.
        const int a = std::min(da + 19, 99);
        // Only the first group's number is padded.
        QMenu* campi = m_menuChiavi->addMenu(traduci(u"Anagr. campi "_s +
                                                     (da == 1 ? u"  1"_s : QString::number(da)) +
                                                     u'-' + QString::number(a)));
        campi->setObjectName(u"AnagrCampi"_s + QString::number(gruppo + 1));
        for (int n = da; n <= a; ++n)
            chiave(campi, 200 + n, u"d"_s + QString::number(300 + n), QString::number(n));
    }
    QMenu* domande = m_menuChiavi->addMenu(traduci(u"Domande Aggiuntive"_s));
    domande->setObjectName(u"DomandeAggiuntive1"_s);
    for (int n = 1; n <= NumeroDomande; ++n)
        chiave(domande, 300 + n, u"d"_s + QString::number(n), u"Domanda "_s + QString::number(n));
    chiave(m_menuChiavi, 401, u"DataOdierna1"_s, u"Data Odierna"_s);
    chiave(m_menuChiavi, 402, u"NumeroProgressivo1"_s, u"Numero Progressivo"_s);
    chiave(m_menuChiavi, 403, u"Data1"_s, u"Data"_s);
    chiave(m_menuChiavi, 404, u"UtenteFirma11"_s, u"Utente Firma 1"_s);
    chiave(m_menuChiavi, 405, u"UtenteFirma21"_s, u"Utente Firma 2"_s);
    chiave(m_menuChiavi, 406, u"UtenteFirma31"_s, u"Utente Firma 3"_s);
    chiave(m_menuChiavi, 411, u"OraCorrente1"_s, u"Ora corrente"_s);
    chiave(m_menuChiavi, 412, u"AnnoCorrente41"_s, u"Anno corrente aaaa"_s);
    chiave(m_menuChiavi, 413, u"AnnoCorrente21"_s, u"Anno corrente aa"_s);
    QMenu* azienda = m_menuChiavi->addMenu(traduci(u"Dati Azienda"_s));
    azienda->setObjectName(u"DatiAzienda1"_s);
    chiave(azienda, 801, u"Nome1"_s, u"&Nome"_s);
    for (int r = 2; r <= 8; ++r)
        chiave(azienda, 800 + r, u"Riga"_s + QString::number(r), u"riga &"_s + QString::number(r));

    m_menuEmail = barra->addMenu(traduci(u"Email"_s));
    m_menuEmail->setObjectName(u"MenuEmail1"_s);
    nuovaAzione(m_menuEmail, u"Email1"_s, u"Email"_s, [this] { InviaEmailClick(); });

    QMenu* aiuto = barra->addMenu(traduci(u"&Help"_s));
    nuovaAzione(aiuto, u"Manuale1"_s, u"&Manuale"_s, [] {
        // The manual opens only when the shell supplies ApriManuale; otherwise the item does
        // nothing.
        if (const auto& apri = shell::serviziPrincipale().ApriManuale)
            apri();
    });
}

void TEditorMainForm::creaBarra()
{
    m_barra = new QToolBar(this);
    m_barra->setObjectName(u"ToolBar"_s);
    // The toolbar reuses the menu's own actions, so enabling, hiding or renaming a menu item
    // changes its button too.
    for (const QString& n : {u"Nuovo1"_s, u"Apri1"_s, u"Salva1"_s, u"Stampa1"_s})
        m_barra->addAction(azione(n));
    m_barra->addSeparator();
    for (const QString& n : {u"Taglia1"_s, u"Copia1"_s, u"Incolla1"_s, u"Annulla1"_s})
        m_barra->addAction(azione(n));
    m_barra->addSeparator();
    m_testo->creaDimensione(m_barra);
    for (const QString& n : {u"Grassetto1"_s, u"Corsivo1"_s, u"Sottolineato1"_s})
        m_barra->addAction(azione(n));
    m_barra->addSeparator();
    for (const QString& n :
         {u"AllineaSinistra1"_s, u"Centra1"_s, u"AllineaDestra1"_s, u"Giustifica1"_s})
        m_barra->addAction(azione(n));
    m_barra->addSeparator();
    // A separate action rather than the menu's, so its text can lack the '&' mnemonic. It forwards
    // triggered to InserisciDati1 and is registered so that prepara and InserisciDatiClick can
    // find it by name.
    auto* insDati = m_barra->addAction(azione(u"InserisciDati1"_s)->text());
    insDati->setObjectName(u"InsDati"_s);
    connect(insDati, &QAction::triggered, azione(u"InserisciDati1"_s), &QAction::trigger);
    m_testo->registra(u"InsDati"_s, insDati);
}

// Clears earlier questions and answers, then labels the key commands by ChiaviOk. It hides model
// and key commands when soloDocumenti is set, shows email items only when ModalitaEmail is 0, and
// turns "Chiudi" into "Successivo" when piuRecord is set.
void TEditorMainForm::prepara(bool soloDocumenti, bool piuRecord)
{
    StatoLettere& s = statoLettere();
    m_soloDocumenti = soloDocumenti;
    SvuotaDomande();
    SvuotaRisposte();
    const QString inserisci =
        s.ChiaviOk ? traduci(u"I&nserisci Dati"_s) : traduci(u"I&nserisci Chiavi"_s);
    m_menuChiavi->setTitle(s.ChiaviOk ? traduci(u"&Chiavi"_s) : traduci(u"&Dati"_s));
    azione(u"InserisciDati1"_s)->setText(inserisci);
    azione(u"InsDati"_s)->setText(QString(inserisci).remove(u'&'));
    // Key names are refreshed only when the key menu will be shown.
    if (!soloDocumenti)
        aggiornaChiavi();
    for (const QString& n : {u"ApriModello1"_s, u"SalvaModello1"_s, u"InserisciDati1"_s,
                             u"SostituisciChiavi1"_s, u"VisualDomande1"_s, u"InsDati"_s})
        azione(n)->setVisible(!soloDocumenti);
    m_menuChiavi->menuAction()->setVisible(!soloDocumenti);
    const bool email = s.ModalitaEmail == 0;
    azione(u"InviaEmail1"_s)->setVisible(email);
    azione(u"SepEmail1"_s)->setVisible(email);
    m_menuEmail->menuAction()->setVisible(email);
    azione(u"Chiudi1"_s)->setText(piuRecord ? traduci(u"S&uccessivo"_s) : traduci(u"Chiudi"_s));
    azione(u"Esci1"_s)->setVisible(piuRecord);
    // The filter here is the one the chooser starts with until apriConDialogo or a model save
    // replaces it.
    m_filtro = FiltriLettere(soloDocumenti);
}

// Only codes 201–320 (the fields and the first twenty questions) and 403–406 take their text from
// ValoreChiave(codice, true, {}). An empty name hides the item, and every other code keeps the
// fixed text set in creaMenu.
void TEditorMainForm::aggiornaChiavi()
{
    AggiornaNomiCampiRicerca();
    for (auto& [codice, a] : m_chiavi) {
        const bool nominata = (codice >= 201 && codice <= 320) || (codice >= 403 && codice <= 406);
        if (!nominata)
            continue;
        const QString nome = ValoreChiave(codice, true, {});
        a->setText(nome);
        a->setVisible(!nome.isEmpty());
    }
}

void TEditorMainForm::impostaNome(const QString& nome)
{
    m_nomeFile = nome;
    aggiornaTitolo();
}

// Only the file's name is shown, without its folder: "C:/x/lettera.rtf" gives "lettera.rtf - "
// followed by the program title, and a document with no file shows "SenzaNome".
void TEditorMainForm::aggiornaTitolo()
{
    setWindowTitle(QFileInfo(m_nomeFile).fileName() + u" - "_s +
                   shell::statoProgramma().TitoloApplicazione);
}

void TEditorMainForm::aggiornaStato()
{
    const QTextCursor c = m_editor->textCursor();
    // Both numbers are 1-based and right-aligned in three places, so the very start of the text
    // reads "Line:   1  Col:   1".
    m_posizione->setText(
        u"Line: %1  Col: %2"_s.arg(c.blockNumber() + 1, 3).arg(c.positionInBlock() + 1, 3));
    m_modificato->setText(m_editor->document()->isModified() ? traduci(u"Modificato"_s)
                                                             : QString());
}

// Chooses one opening path: the model file if one is set, otherwise a blank page for a new model,
// otherwise the open-file chooser unless ModalitaEmail is 2. It ends by storing the resulting
// text.
void TEditorMainForm::sequenzaApertura()
{
    StatoLettere& s = statoLettere();
    m_testo->impostaSolaLettura(false);
    const QString modello = s.FileModelloLettera;
    s.testoCompilatoOk = false;
    if (!modello.isEmpty()) {
        // A model that cannot be opened shows an empty document, not the letter before.
        NuovoClick();
        // A model path that does not exist counts as read without loading anything, so the blank
        // page from NuovoClick takes the model's name.
        const bool letto =
            !platform::existsNoCase(modello) || caricaFile(platform::findExistingPath(modello));
        // A model there but not read whole keeps no name: "Salva" asks for one instead of
        // writing what was shown over it.
        if (letto)
            impostaNome(modello);
        // When the model is not being edited, its keys are filled in at once and the result sets
        // testoCompilatoOk. Dropping the name keeps the filled letter from ever being saved over
        // the model.
        if (!s.ModificaModelloOk) {
            s.testoCompilatoOk = SostituisciChiaviClick();
            impostaNome(SenzaNome);
        }
    } else if (s.NuovoModelloOk) {
        NuovoClick();
    } else if (s.ModalitaEmail != 2) {
        (void)apriConDialogo(false);
    }
    AggiornaNomiCampiRicerca();
    // Stored here so that StatoLettere holds the text even when the window is never shown, as with
    // ModalitaEmail 2.
    conservaTesto();
}

// Both forms of the current text go into StatoLettere: the plain one is what InviaEmailClick
// sends.
void TEditorMainForm::conservaTesto() const
{
    statoLettere().testoCompilato = m_editor->toPlainText();
    statoLettere().testoCompilatoRtf = RtfDaStampare(*m_editor->document());
}

void TEditorMainForm::NuovoClick()
{
    // The default character format of a model: its default font and size.
    platform::RtfDocument nuovo;
    // One empty paragraph gives the new document a first block to carry the default format.
    nuovo.paragraphs.emplace_back();
    m_testo->impostaSolaLettura(false);
    RiempiDocumentoLettera(nuovo, *m_editor->document());
    // Clearing undo keeps Undo from bringing back the previous letter, and clearing the modified
    // flag stops chiediSalvataggio from asking about a blank page.
    m_editor->document()->clearUndoRedoStacks();
    // Text typed into the blank page takes the first block's character format.
    m_editor->setCurrentCharFormat(m_editor->document()->begin().charFormat());
    m_editor->document()->setModified(false);
    impostaNome(SenzaNome);
}

// Bytes that begin with "{\rtf" are parsed as RTF; any other bytes become plain text. Read-only
// mode is switched off first, even if the open then fails and the editor keeps its old content. On
// success the cursor goes to the start and the document takes the path as its name, marked
// unmodified.
bool TEditorMainForm::caricaFile(const QString& percorso)
{
    platform::RtfDocument doc;
    QFile f(percorso);
    m_testo->impostaSolaLettura(false);
    if (!f.open(QIODevice::ReadOnly)) {
        base::ErroreTrPiu(u"Apertura file "_s, percorso);
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.startsWith("{\\rtf")) {
        const platform::Result r = platform::readRtf(bytes, doc);
        if (!r) {
            // What was read before the fault is shown, but never saved over the file.
            base::ErroreTrPiu(u"Lettura file "_s, percorso + u": "_s + r.message);
            RiempiDocumentoLettera(doc, *m_editor->document());
            m_editor->document()->setModified(false);
            impostaNome(SenzaNome);
            return false;
        }
        // Web addresses are linked only in RTF input, not in plain text.
        base::ui::linkWebAddresses(doc);
    } else {
        doc = platform::rtfFromPlainText(bytes);
    }
    RiempiDocumentoLettera(doc, *m_editor->document());
    m_editor->document()->setModified(false);
    m_editor->moveCursor(QTextCursor::Start);
    impostaNome(percorso);
    return true;
}

// Always writes RTF, whatever the extension. With soloSelezione, the selection is first copied
// into a scratch document, so the editor's own document is untouched.
bool TEditorMainForm::scriviFile(const QString& percorso, bool soloSelezione)
{
    QTextDocument selezione;
    const QTextDocument* sorgente = m_editor->document();
    if (soloSelezione) {
        QTextCursor(&selezione).insertFragment(m_editor->textCursor().selection());
        sorgente = &selezione;
    }
    const QByteArray bytes = platform::writeRtf(base::ui::rtfFromTextDocument(*sorgente));
    const platform::Result r = platform::writeWholeFile(percorso, bytes);
    if (!r) {
        base::ErroreTrPiu(u"Nel salvataggio dati "_s, percorso + u": "_s + r.message);
        return false;
    }
    return true;
}

QString TEditorMainForm::scegliFile(bool salva, const QString& filtro, bool* solaLettura)
{
    report::RichiestaFile richiesta;
    richiesta.solaLettura = solaLettura;
    richiesta.titolo = salva ? traduci(u"Salva con nome"_s) : traduci(u"Apri"_s);
    richiesta.cartella = base::CartellaServerEspansa();
    richiesta.salva = salva;
    // Qt form "A (*.x);;B (*.y)" into the chooser's "A (*.x)|*.x|B (*.y)|*.y".
    QStringList parti;
    for (const QString& f : filtro.split(u";;"_s)) {
        const qsizetype a = f.indexOf(u'(');
        parti << f << f.mid(a + 1, f.size() - a - 2);
    }
    // Only opening adds a text-file choice, which matches the plain-text path in caricaFile.
    if (!salva)
        parti << u"Files di Testo (*.TXT)"_s << u"*.TXT"_s;
    richiesta.filtro = parti.join(u'|');
    // The current file name is proposed only when the document has one.
    if (salva && m_nomeFile != SenzaNome)
        richiesta.nome = QFileInfo(m_nomeFile).fileName();
    const auto& dialogo = report::serviziFile().dialogoFile;
    // With no chooser service, the result is empty, and every caller treats that as a cancel.
    return dialogo ? dialogo(richiesta) : QString();
}

// Asks only when the text is modified and the model is being edited; otherwise it returns true at
// once. Yes returns SalvaClick's result, No returns true, and any other answer returns false, so
// the caller stops.
bool TEditorMainForm::chiediSalvataggio()
{
    const StatoLettere& s = statoLettere();
    if (!m_editor->document()->isModified() || !s.ModificaModelloOk)
        return true;
    const QString testo = m_nomeFile == SenzaNome || s.NuovoModelloChiaviOk
                              ? traduci(u"Salvare le modifiche"_s)
                              : traduci(u"Salvare le modifiche di"_s) + u" "_s +
                                    QFileInfo(m_nomeFile).fileName() + u'?';
    switch (base::ChiediDomanda(QString(), testo, false, true)) {
        case base::RispostaSi:
            return SalvaClick();
        case base::RispostaNo:
            return true;
        default:
            return false;
    }
}

// Sets the filter and default extension, either the model extension or "rtf", before choosing.
// After a successful load it clears the answers and reads the questions again from the loaded
// text, so the key menu reflects the new file.
bool TEditorMainForm::apriConDialogo(bool modelli)
{
    m_filtro = modelli ? FiltriModelli(m_soloDocumenti) : FiltriLettere(m_soloDocumenti);
    statoLettere().EstensioneDefault = modelli ? statoLettere().EstensioneModelli : u"rtf"_s;
    bool solaLettura = false;
    const QString scelto = scegliFile(false, m_filtro, &solaLettura);
    if (scelto.isEmpty() || !caricaFile(scelto))
        return false;
    // Applied after caricaFile, because caricaFile always switches read-only mode off.
    m_testo->impostaSolaLettura(solaLettura);
    aggiornaStato();
    SvuotaRisposte();
    RigheEditor righe(*m_editor->document());
    (void)LeggiDomandeDaTesto(righe);
    aggiornaChiavi();
    return true;
}

bool TEditorMainForm::ApriClick()
{
    return chiediSalvataggio() && apriConDialogo(false);
}

bool TEditorMainForm::ApriModelloClick()
{
    return chiediSalvataggio() && apriConDialogo(true);
}

// Asks for confirmation only when a file with a model extension is written outside a model save
// (SalvaComeModelloOk) or new-model mode (NuovoModelloChiaviOk).
bool TEditorMainForm::controlloModello(const QString& percorso)
{
    const StatoLettere& s = statoLettere();
    if (s.SalvaComeModelloOk || s.NuovoModelloChiaviOk || !EstensioneModello(percorso))
        return true;
    return base::DomandaTr(u"Confermi scrittura Modello"_s);
}

bool TEditorMainForm::SalvaClick()
{
    StatoLettere& s = statoLettere();
    // With no file name, or in new-model mode, saving goes through the chooser; new-model mode
    // first switches the filter and extension to the model ones.
    if (m_nomeFile == SenzaNome || s.NuovoModelloChiaviOk) {
        if (s.NuovoModelloChiaviOk) {
            m_filtro = FiltriModelli(m_soloDocumenti);
            s.EstensioneDefault = s.EstensioneModelli;
        }
        return salvaCome();
    }
    QString percorso = m_nomeFile;
    if (QFileInfo(percorso).suffix().isEmpty())
        percorso += u'.' + s.EstensioneDefault;
    if (!controlloModello(percorso) || !scriviFile(percorso, false))
        return false;
    impostaNome(percorso);
    m_editor->document()->setModified(false);
    return true;
}

bool TEditorMainForm::salvaCome()
{
    StatoLettere& s = statoLettere();
    QString percorso = scegliFile(true, m_filtro);
    if (percorso.isEmpty())
        return false;
    const QFileInfo info(percorso);
    if (s.NuovoModelloChiaviOk)
        percorso = info.path() + u'/' + info.completeBaseName() + u'.' + s.EstensioneDefault;
    else if (info.suffix().isEmpty())
        percorso += u'.' + s.EstensioneDefault;
    // The checks run in order, overwrite then model confirmation, and the file is written only if
    // both pass.
    if (!base::ConfermaRiscrittura(percorso) || !controlloModello(percorso) ||
        !scriviFile(percorso, false))
        return false;
    impostaNome(percorso);
    m_editor->document()->setModified(false);
    return true;
}

bool TEditorMainForm::SalvaConNomeClick()
{
    return salvaCome();
}

// Neither the document's name nor its modified flag changes, since only part of the text went to
// the file.
bool TEditorMainForm::SalvaSelezionatoClick()
{
    if (!m_editor->textCursor().hasSelection())
        return false;
    QString percorso = scegliFile(true, m_filtro);
    if (percorso.isEmpty())
        return false;
    if (QFileInfo(percorso).suffix().isEmpty())
        percorso += u'.' + statoLettere().EstensioneDefault;
    return base::ConfermaRiscrittura(percorso) && scriviFile(percorso, true);
}

// SalvaComeModelloOk is raised only for the length of salvaCome, so controlloModello skips its
// question. The old extension is restored only on failure, so after a successful save later saves
// keep the model extension.
bool TEditorMainForm::SalvaModelloClick()
{
    StatoLettere& s = statoLettere();
    s.SalvaComeModelloOk = true;
    m_filtro = FiltriModelli(m_soloDocumenti);
    const QString prima = s.EstensioneDefault;
    s.EstensioneDefault = s.EstensioneModelli;
    const bool ok = salvaCome();
    s.SalvaComeModelloOk = false;
    if (!ok)
        s.EstensioneDefault = prima;
    return ok;
}

void TEditorMainForm::stampaSu(QPrinter& stampante)
{
    stampante.setDocName(QFileInfo(m_nomeFile).fileName());
    ImpostaMarginiLettera(stampante);
    QPainter pittore(&stampante);
    // Printing draws a copy, so the editor's document is never changed by the page layout.
    const std::unique_ptr<QTextDocument> copia = CopiaDaStampare(*m_editor->document());
    DisegnaDocumentoPagine(*copia, stampante, pittore, true);
}

bool TEditorMainForm::StampaClick()
{
    QPrinter stampante(QPrinter::HighResolution);
    const auto& dialogo = serviziEditorLettere().dialogoStampa;
    if (dialogo) {
        if (!dialogo(stampante))
            return false;
    } else {
        QPrintDialog d(&stampante, this);
        if (d.exec() != QDialog::Accepted)
            return false;
    }
    stampaSu(stampante);
    // Set only after the user accepts the dialog and the pages are drawn.
    statoLettere().StampatoOk = true;
    return true;
}

bool TEditorMainForm::PdfClick()
{
    // The proposed PDF name is the document's base name; an empty answer means cancel.
    const QString nome = report::ChiediNomePdf(QFileInfo(m_nomeFile).completeBaseName());
    if (nome.isEmpty())
        return false;
    QByteArray pdf;
    PdfLettera(*m_editor->document(), QFileInfo(m_nomeFile).fileName(), pdf);
    const platform::Result r = platform::writeWholeFile(nome, pdf);
    if (!r) {
        base::ErroreTrPiu(u"Nel salvataggio dati "_s, nome + u": "_s + r.message);
        return false;
    }
    // The created file's path is recorded for other code to find.
    report::statoSceltaFile().FileCreato = nome;
    return true;
}

void TEditorMainForm::EsciClick()
{
    statoLettere().InterrompiOk = true;
    close();
}

void TEditorMainForm::InserisciDatiClick()
{
    StatoLettere& s = statoLettere();
    // Flips between inserting keys and inserting data, and relabels the same items that prepara
    // labels.
    s.ChiaviOk = !s.ChiaviOk;
    const QString inserisci =
        s.ChiaviOk ? traduci(u"I&nserisci Dati"_s) : traduci(u"I&nserisci Chiavi"_s);
    m_menuChiavi->setTitle(s.ChiaviOk ? traduci(u"&Chiavi"_s) : traduci(u"&Dati"_s));
    azione(u"InserisciDati1"_s)->setText(inserisci);
    azione(u"InsDati"_s)->setText(QString(inserisci).remove(u'&'));
}

bool TEditorMainForm::SostituisciChiaviClick()
{
    // A wait cursor covers the substitution. The callback removes it while the extra-questions
    // window is open and sets it again afterwards, so the final restore balances the first set.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RigheEditor righe(*m_editor->document());
    const bool fatto = SostituisciChiavi(righe, [] {
        QApplication::restoreOverrideCursor();
        const bool ok = ApriDomandeAggiuntive();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return ok;
    });
    StatoLettere& s = statoLettere();
    // After a successful fill of a model, whether known by its name or by the default extension,
    // the document loses its name and goes back to "rtf", so the filled letter cannot overwrite
    // the model.
    if (fatto && (EstensioneModello(m_nomeFile) || EstensioneModello(s.EstensioneDefault))) {
        impostaNome(SenzaNome);
        s.EstensioneDefault = u"rtf"_s;
    }
    QApplication::restoreOverrideCursor();
    return fatto;
}

void TEditorMainForm::VisualDomandeClick()
{
    RigheEditor righe(*m_editor->document());
    (void)LeggiDomandeDaTesto(righe);
    (void)ApriDomandeAggiuntive();
}

void TEditorMainForm::ChiaveClick(int codice)
{
    StatoLettere& s = statoLettere();
    AggiornaNomiCampiRicerca();
    // With ChiaviOk false, the text that ValoreChiave gives for the code with false is typed in
    // directly. With it true, TestoChiave's text for the code and its name is typed in instead.
    if (!s.ChiaviOk) {
        m_editor->textCursor().insertText(ValoreChiave(codice, false, {}));
        return;
    }
    bool chiesta = false;
    // The callback asks for a question's text; an empty answer returns false and leaves the
    // question as it was.
    const QString nome = ValoreChiave(codice, true, {}, [&](int n, QString& domanda) {
        QString testo;
        shell::ui::LeggiStringa(traduci(u"Richieste aggiuntive"_s),
                                traduci(u"Domanda "_s) + QString::number(n), domanda, false, testo);
        if (testo.isEmpty())
            return false;
        domanda = testo;
        chiesta = true;
        return true;
    });
    m_editor->textCursor().insertText(TestoChiave(codice, nome));
    // A newly set question is read back from the text, and the key names are refreshed, so it
    // shows up in the menu.
    if (chiesta) {
        RigheEditor righe(*m_editor->document());
        (void)LeggiDomandeDaTesto(righe);
        aggiornaChiavi();
    }
}

int TEditorMainForm::SostituisciTesto(const QString& cerca, const QString& con)
{
    return m_testo->sostituisci(cerca, con);
}

void TEditorMainForm::InviaEmailClick()
{
    // The text is stored first, so the email carries what is on screen now.
    conservaTesto();
    (void)InviaTestoEmail(statoLettere().EmailDestinatario, statoLettere().testoCompilato);
}

void TEditorMainForm::SelezionaTuttoCopiaClick()
{
    m_editor->selectAll();
    m_editor->copy();
}

void TEditorMainForm::closeEvent(QCloseEvent* event)
{
    // A Cancel on the save question keeps the window open; otherwise the text is stored before the
    // dialog closes.
    const bool chiudi = base::ui::entryPoint([this] { return chiediSalvataggio(); }, true);
    if (!chiudi) {
        event->ignore();
        return;
    }
    conservaTesto();
    QDialog::closeEvent(event);
}

void TEditorMainForm::keyPressEvent(QKeyEvent* event)
{
    // Enter belongs to the text, never to a default button; Esc closes nothing here, so a
    // filled letter is never dropped by a stray key.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TEditorMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TEditorMainForm::dropEvent(QDropEvent* event)
{
    // Only the first URL is used, and only when it names a local file.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    m_testo->apriFile(urls.first().toLocalFile());
}

bool TEditorMainForm::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // Status tips go to the editor's own hint label and are consumed here, leaving the status
        // bar's message area alone.
        m_suggerimento->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

TEditorMainForm& editorLettere()
{
    QPointer<TEditorMainForm>& f = istanza();
    if (!f) {
        // Built with no parent on first use. The quit connection is tied to the window, so it goes
        // away when the window is deleted.
        f = new TEditorMainForm(nullptr);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, f, [] { LiberaEditorLettere(); });
    }
    return *f;
}

void LiberaEditorLettere()
{
    // Deleting a null window does nothing, so calling this twice is harmless; the pointer is then
    // reset explicitly.
    delete istanza().data();
    istanza() = nullptr;
}

void ApriEditorLettere(const QString& fileModello, const QString& email, bool modelliClienti,
                       bool nuovoModello, bool modificaModello, bool piuRecord, bool soloDocumenti,
                       int modalitaEmail)
{
    // Every field of StatoLettere that the editor reads is set before the window is prepared. The
    // order prepara, sequenzaApertura, then exec is needed, and ModalitaEmail 2 runs the opening
    // path without showing the window.
    base::ui::entryPoint([&] {
        StatoLettere& s = statoLettere();
        s.FileModelloLettera = fileModello;
        s.EmailDestinatario = email;
        s.ModelliClientiOk = modelliClienti;
        s.NuovoModelloOk = nuovoModello;
        s.ModificaModelloOk = modificaModello;
        // Key insertion starts in key mode only when a model is being edited.
        s.ChiaviOk = modificaModello;
        s.ModalitaEmail = modalitaEmail;
        // New-model mode needs both flags: a new model that is also being edited.
        s.NuovoModelloChiaviOk = modificaModello && nuovoModello;
        s.StampatoOk = false;
        s.ProgressivoUsatoOk = false;
        s.InterrompiOk = false;
        s.EstensioneDefault = u"rtf"_s;
        s.IntestazioneAzienda = shell::statoNote().IntestazioneStudio;
        TEditorMainForm& editor = editorLettere();
        editor.prepara(soloDocumenti, piuRecord);
        editor.sequenzaApertura();
        if (modalitaEmail != 2)
            editor.exec();
    });
    (void)ConcludiAperturaLettera();
}

}  // namespace mail::ui
