/*
 * Shows report text in an editable preview dialog, where it can be opened from or saved to
 * rich-text or plain files, printed, laid out in pages, restyled, e-mailed, or sent back for new
 * parameters. Report code reaches the window only through callbacks that installaFinestraAnteprima
 * puts into the shared statoAnteprima() state. That state also carries the document name, lines,
 * label and title read here. CreaFormAnteprimaSt registers one form through a guarded pointer, and
 * that form unhooks the callbacks when destroyed. Buttons and menu commands run through esegui,
 * and the file, print and page dialogs are replaceable function members set in the constructor.
 */
#include "report/ui/form_anteprima_st.h"

#include "base/avvio.h"
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/testo_rtf.h"
#include "platform/rtf.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/anteprima.h"
#include "report/layout_stampa.h"
#include "report/scelta_file.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/form_an_st_parametri.h"
#include "report/ui/form_anteprima_st3.h"
#include "report/ui/pagine_testo.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

// Pairs of description and pattern separated by bars; the same filter serves both the open and the
// save dialog.
const QString filtroFile =
    u"Rich text files (*.rtf)|*.rtf|Files di testo (*.txt)|*.txt|Tutti i files|*.*"_s;

// The program's standard file dialog; empty when cancelled or when none is installed.
QString dialogoFile(const RichiestaFile& richiesta)
{
    // The service is a callable that may be unset, so it is tested before being called.
    const auto& dialogo = serviziFile().dialogoFile;
    return dialogo ? dialogo(richiesta) : QString();
}
// Marks a document never opened or saved; salva compares NomeDocumento with it to decide whether
// to ask for a name.
const QString senzaNome = u"SenzaNome"_s;

// A QPointer turns null when the form is destroyed, so FormAnteprimaSt never hands out a dangling
// pointer; the platform::StateReset lambda also sets it back to null.
QPointer<TFormAnteprimaSt>& formGlobale()
{
    static const platform::StateReset reset{[] { formGlobale() = nullptr; }};
    static QPointer<TFormAnteprimaSt> form;
    return form;
}

// Clears the three callbacks installaFinestraAnteprima sets, so report code cannot call into a
// destroyed window.
void scollegaRoutine()
{
    StatoAnteprima& stato = statoAnteprima();
    stato.mostraFinestra = nullptr;
    stato.parametriAnteprima = nullptr;
    stato.cursoreAttesa = nullptr;
}

// A file is read as rich text when it starts like one, whatever its extension: the preview
// saves rich text under any name, and a text file may still be opened.
bool testoSemplice(const QString& nomeFile)
{
    // Only the first five bytes are read: "{\rtf1…" is rich text, "ABC…" is plain. A file that
    // cannot be opened counts as rich text, so loadRtfFile reports the error.
    QFile f(nomeFile);
    return f.open(QIODevice::ReadOnly) && !f.read(5).startsWith("{\\rtf");
}

// An extension is looked for in the file-name part only.
QString conEstensioneRtf(const QString& nomeFile)
{
    // For example "rep" becomes "rep.rtf", "dir.v/rep" becomes "dir.v/rep.rtf" because the dot is
    // in the folder, and "rep.txt" stays as it is.
    return QFileInfo(nomeFile).suffix().isEmpty() ? nomeFile + u".rtf"_s : nomeFile;
}

// Sets the object name so the action can be found by name; an empty key sequence leaves the action
// with no shortcut.
QAction* voce(QMenu* menu, const QString& nome, const QString& testo,
              const QKeySequence& tasti = {})
{
    QAction* a = menu->addAction(testo);
    a->setObjectName(nome);
    if (!tasti.isEmpty())
        a->setShortcut(tasti);
    return a;
}

bool accessoEsporta()
{
    // Both save paths check this first; when it refuses they return false without asking or
    // writing.
    return base::accessoConsentito(26, false, true);
}

}  // namespace

QPrinter& stampanteAnteprima()
{
    // One printer serves every preview and every print, so choices made in the print and
    // page-setup dialogs carry over to later prints.
    static QPrinter stampante(QPrinter::HighResolution);
    return stampante;
}

TFormAnteprimaSt::TFormAnteprimaSt(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"FormAnteprimaSt"_s);
    // A new window starts with an unnamed document, so its first save asks for a name.
    statoAnteprima().NomeDocumento = senzaNome;
    setWindowTitle(statoAnteprima().titoloFinestra);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    creaMenu(layout);

    // This hidden label only holds the fixed-pitch base font; mostraAnteprima copies it and
    // applies the report's point size.
    m_fontStampa = new QLabel(this);
    m_fontStampa->setObjectName(u"FontStampa"_s);
    QFont base(u"Courier New"_s, 8);
    base.setStyleHint(QFont::TypeWriter);
    base.setFixedPitch(true);
    m_fontStampa->setFont(base);
    m_fontStampa->hide();

    m_editor = new QTextEdit(this);
    m_editor->setObjectName(u"Editor"_s);
    // No wrapping and scroll bars always shown keep report columns aligned as whole fixed-width
    // lines.
    m_editor->setLineWrapMode(QTextEdit::NoWrap);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A custom menu replaces the editor's default one with the cut, copy and paste actions only.
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    m_editor->document()->setDefaultFont(base);
    layout->addWidget(m_editor, 1);

    m_label1 = new QLabel(this);
    m_label1->setObjectName(u"Label1"_s);
    m_label1->setTextFormat(Qt::PlainText);
    m_label1->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_label1);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    m_bitBtnStampa = base::ui::makeButton(pannello, u"BitBtnStampa"_s, u"Stampa"_s);
    m_bitBtn4 = base::ui::makeButton(pannello, u"BitBtn4"_s, u"Salva"_s);
    m_bitBtn3 = base::ui::makeButton(pannello, u"BitBtn3"_s, u"Parametri"_s);
    m_bitBtnVisPag = base::ui::makeButton(pannello, u"BitBtnVisPag"_s, u"Vis. Pag."_s);
    m_bitBtnEsci = base::ui::makeButton(pannello, u"BitBtnEsci"_s, u"Esci"_s);
    // Esci is added after the stretch, so it sits at the far end apart from the other buttons.
    for (QPushButton* b : {m_bitBtnStampa, m_bitBtn4, m_bitBtn3, m_bitBtnVisPag})
        pannello->righe()->addWidget(b);
    pannello->righe()->addStretch();
    pannello->righe()->addWidget(m_bitBtnEsci);
    layout->addWidget(pannello);

    connect(m_bitBtnStampa, &QPushButton::clicked, this, [this] { esegui([this] { stampa(); }); });
    // The window closes only after a save that succeeded; a refused, cancelled or failed save
    // leaves it open.
    connect(m_bitBtn4, &QPushButton::clicked, this, [this] {
        esegui([this] {
            if (salva())
                close();
        });
    });
    connect(m_bitBtn3, &QPushButton::clicked, this, [this] { esegui([this] { parametri(); }); });
    connect(m_bitBtnVisPag, &QPushButton::clicked, this,
            [this] { esegui([this] { visualizzaPagine(); }); });
    // For a dialog, close goes through reject, so leaving still asks whether to save changes.
    connect(m_bitBtnEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(m_editor, &QWidget::customContextMenuRequested, this, [this](const QPoint& punto) {
        // Refreshed just before the popup opens, so its enabled items match the current selection
        // and clipboard.
        aggiornaModifica();
        m_popupMenu1->popup(m_editor->viewport()->mapToGlobal(punto));
    });
    // The edit commands follow the selection and the clipboard as they change, so their keys
    // act whenever there is something to act on, not only after a menu was opened.
    connect(m_editor, &QTextEdit::selectionChanged, this, &TFormAnteprimaSt::aggiornaModifica);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &TFormAnteprimaSt::aggiornaModifica);
    // Sets the initial enabled state before any selection or clipboard change has been signalled.
    aggiornaModifica();

    // Opening starts in the exchange folder; saving splits the proposed path into a name and a
    // folder for the dialog.
    sceltaFileApri = [](const QString& cartella) {
        return dialogoFile({u"Apri"_s, QString(), cartella, filtroFile, false});
    };
    sceltaFileSalva = [](const QString& proposto) {
        return dialogoFile({u"Salva con nome"_s, base::NomeFileDaPercorso(proposto),
                            base::CartellaDiFile(proposto), filtroFile, true});
    };
    dialogoStampa = [this](QPrinter& stampante) {
        QPrintDialog dialogo(&stampante, this);
        // Lets the user send the print to a file instead of a device.
        dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
        return dialogo.exec() == QDialog::Accepted;
    };
    dialogoImpostaStampante = [this](QPrinter& stampante) {
        QPageSetupDialog dialogo(&stampante, this);
        return dialogo.exec() == QDialog::Accepted;
    };
    paginaAnteprima = [](const QString& file) { MostraPaginaAnteprima(file); };

    (new shell::ui::ContrattoFinestra(this, u"FormAnteprimaSt"_s,
                                      shell::ui::ContrattoFinestra::Tipo::Ridimensionabile))
        ->conservaTimbroLingua();
}

TFormAnteprimaSt::~TFormAnteprimaSt()
{
    // Only the registered form unhooks the callbacks; the temporary window made by mostraFinestra
    // leaves them in place when it is destroyed.
    if (formGlobale() == this)
        scollegaRoutine();
}

void TFormAnteprimaSt::creaMenu(QVBoxLayout* layout)
{
    auto* barra = new QMenuBar(this);
    barra->setObjectName(u"MainMenu1"_s);
    // setMenuBar places the bar above every other item of the layout.
    layout->setMenuBar(barra);

    QMenu* file = barra->addMenu(u"&File"_s);
    m_apri1 = voce(file, u"Apri1"_s, u"Apri"_s);
    m_salva1 = voce(file, u"Salva1"_s, u"Salva"_s);
    m_salvaConNome1 = voce(file, u"SalvaConNome1"_s, u"Salva con nome"_s);
    m_stampa1 = voce(file, u"Stampa1"_s, u"Stampa"_s);
    m_impostaStampante1 = voce(file, u"ImpostaStampante1"_s, u"Imposta stampante"_s);
    file->addSeparator();
    m_esci1 = voce(file, u"Esci1"_s, u"Esci"_s);

    m_menuModifica = barra->addMenu(u"Modifica"_s);
    m_menuModifica->setObjectName(u"MenuModifica"_s);
    m_taglia1 = voce(m_menuModifica, u"Taglia1"_s, u"Taglia"_s, QKeySequence(u"Ctrl+X"_s));
    m_copia1 = voce(m_menuModifica, u"Copia1"_s, u"Copia"_s, QKeySequence(u"Ctrl+C"_s));
    m_incolla1 = voce(m_menuModifica, u"Incolla1"_s, u"Incolla"_s, QKeySequence(u"Ctrl+V"_s));
    m_cancella1 = voce(m_menuModifica, u"Cancella1"_s, u"Cancella"_s, QKeySequence(u"Ctrl+D"_s));
    m_selezionaCopia1 =
        voce(m_menuModifica, u"SelezionaCopia1"_s, u"Seleziona e copia"_s, QKeySequence(u"F5"_s));
    m_selezionaTutto1 =
        voce(m_menuModifica, u"SelezionaTutto1"_s, u"Seleziona tutto"_s, QKeySequence(u"Ctrl+A"_s));
    // The keys work wherever the focus is in the window; the editor keeps its own copy, cut,
    // paste and select-all keys.
    for (QAction* a :
         {m_taglia1, m_copia1, m_incolla1, m_cancella1, m_selezionaCopia1, m_selezionaTutto1}) {
        // With this context, and the actions added to the dialog, the keys work from any child
        // widget of the window.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }

    QMenu* caratteri = barra->addMenu(u"&Caratteri"_s);
    m_font1 = voce(caratteri, u"Font1"_s, u"Font..."_s);

    QMenu* utilita = barra->addMenu(u"Utilità"_s);
    m_parametri1 = voce(utilita, u"Parametri1"_s, u"Parametri"_s);
    m_email1 = voce(utilita, u"Email1"_s, u"E-mail"_s);
    // Checked now and again each time the menu opens, so a mail service installed later is picked
    // up.
    m_email1->setEnabled(bool(serviziEmail().InviaTestoEmail));
    connect(utilita, &QMenu::aboutToShow, this,
            [this] { m_email1->setEnabled(bool(serviziEmail().InviaTestoEmail)); });
    connect(m_email1, &QAction::triggered, this, [this] {
        esegui([this] {
            if (const auto& invia = serviziEmail().InviaTestoEmail)
                (void)invia(QString(), m_editor->toPlainText());
        });
    });

    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(u"PopupMenu1"_s);
    // The popup shares the same action objects, so the states set by aggiornaModifica hold in both
    // menus.
    m_popupMenu1->addAction(m_taglia1);
    m_popupMenu1->addAction(m_copia1);
    m_popupMenu1->addAction(m_incolla1);

    connect(m_menuModifica, &QMenu::aboutToShow, this, &TFormAnteprimaSt::aggiornaModifica);
    connect(m_apri1, &QAction::triggered, this, [this] {
        esegui([this] {
            // An empty name means the dialog was cancelled, and nothing changes.
            const QString nome = sceltaFileApri(base::CartellaScambioEspansa());
            if (nome.isEmpty())
                return;
            const platform::Result r = Open(nome);
            if (!r)
                base::MostraErrore(r.message);
        });
    });
    connect(m_salva1, &QAction::triggered, this, [this] { esegui([this] { salva(); }); });
    connect(m_salvaConNome1, &QAction::triggered, this,
            [this] { esegui([this] { salvaConNome(); }); });
    connect(m_stampa1, &QAction::triggered, this, [this] { esegui([this] { stampa(); }); });
    connect(m_impostaStampante1, &QAction::triggered, this,
            [this] { esegui([this] { impostaStampante(); }); });
    connect(m_esci1, &QAction::triggered, this, &QWidget::close);
    connect(m_taglia1, &QAction::triggered, this, [this] { m_editor->cut(); });
    connect(m_copia1, &QAction::triggered, this, [this] { m_editor->copy(); });
    connect(m_incolla1, &QAction::triggered, this, [this] { m_editor->paste(); });
    connect(m_cancella1, &QAction::triggered, this,
            [this] { m_editor->textCursor().removeSelectedText(); });
    connect(m_selezionaCopia1, &QAction::triggered, this, [this] {
        m_editor->selectAll();
        m_editor->copy();
    });
    connect(m_selezionaTutto1, &QAction::triggered, this, [this] { m_editor->selectAll(); });
    connect(m_font1, &QAction::triggered, this, [this] { esegui([this] { scegliFont(); }); });
    connect(m_parametri1, &QAction::triggered, this, [this] { esegui([this] { parametri(); }); });
}

// Each command that can fail goes through the common base::ui::entryPoint wrapper rather than
// being called directly.
void TFormAnteprimaSt::esegui(const std::function<void()>& comando)
{
    base::ui::entryPoint(comando);
}

void TFormAnteprimaSt::mostraAnteprima()
{
    StatoAnteprima& stato = statoAnteprima();
    // Each report is a new document: "Salva" asks where, never writing over the file an
    // earlier report was saved or opened as.
    stato.NomeDocumento = senzaNome;
    QFont carattere = m_fontStampa->font();
    // A size of zero or less becomes 1 point, because setPointSize needs a positive value.
    carattere.setPointSize(std::max(stato.dimensioneCarattere, 1));
    m_editor->clear();
    m_editor->document()->setDefaultFont(carattere);
    m_editor->setCurrentFont(carattere);
    // Lines are joined with newlines; an empty list leaves the editor empty.
    m_editor->setPlainText(stato.righe.join(u'\n'));
    m_editor->moveCursor(QTextCursor::Start);

    m_label1->setText(stato.etichetta);
    QPalette p = m_label1->palette();
    p.setColor(QPalette::WindowText, stato.etichettaRossa ? Qt::red : Qt::blue);
    m_label1->setPalette(p);

    // During a report preview Parametri is shown and the Salva button hidden; saving stays
    // available from the File menu.
    m_bitBtn3->setVisible(true);
    m_parametri1->setVisible(true);
    m_bitBtn4->setVisible(false);
    setWindowTitle(stato.titoloFinestra);
    m_editor->setReadOnly(false);
    // Marked unmodified after loading, so closing without edits asks nothing.
    m_editor->document()->setModified(false);
    // Blocks until the dialog closes; done then clears the editor.
    exec();
}

platform::Result TFormAnteprimaSt::Open(const QString& nomeFile)
{
    // The extended path is read, but NomeDocumento keeps the name as given: opening "rep" reads
    // "rep.rtf", and salva adds the extension again.
    const QString percorso = conEstensioneRtf(nomeFile);
    QStringList righe;
    platform::RtfDocument documento;
    const bool testo = testoSemplice(percorso);
    const platform::Result esito = testo ? platform::readTextLines(percorso, righe)
                                         : base::ui::loadRtfFile(percorso, documento);
    // A file that cannot be read leaves the text, its name and its modified state as they
    // were: "Salva" must not write the old text over the file that failed.
    if (!esito)
        return esito;
    StatoAnteprima& stato = statoAnteprima();
    stato.NomeDocumento = nomeFile;
    setWindowTitle(stato.titoloFinestra + QFileInfo(nomeFile).fileName());
    if (testo)
        m_editor->setPlainText(righe.join(u'\n'));
    else
        base::ui::fillTextDocument(documento, *m_editor->document());
    m_editor->moveCursor(QTextCursor::Start);
    m_editor->document()->setModified(false);
    return esito;
}

platform::Result TFormAnteprimaSt::scriviFile(const QString& nomeFile)
{
    // Always written as rich text, whatever the extension; visualizzaPagine uses the same writer
    // for its temporary file.
    const platform::RtfDocument documento = base::ui::rtfFromTextDocument(*m_editor->document());
    return platform::writeWholeFile(nomeFile, platform::writeRtf(documento));
}

bool TFormAnteprimaSt::salva()
{
    if (!accessoEsporta())
        return false;
    const QString nome = statoAnteprima().NomeDocumento;
    // salvaConNome stores the chosen name and calls back here, and this time the name differs, so
    // the file is written.
    if (nome == senzaNome)
        return salvaConNome();
    const QString percorso = conEstensioneRtf(nome);
    const platform::Result esito = scriviFile(percorso);
    if (!esito) {
        // The message names the path only, not the reason carried in esito.
        base::MostraErrore(u"Nel salvataggio "_s + percorso);
        return false;
    }
    m_editor->document()->setModified(false);
    return true;
}

bool TFormAnteprimaSt::salvaConNome()
{
    if (!accessoEsporta())
        return false;
    StatoAnteprima& stato = statoAnteprima();
    QString proposto = stato.NomeDocumento;
    // A relative name such as the unnamed marker is joined to the exchange folder, so the dialog
    // opens there.
    if (QFileInfo(proposto).isRelative())
        proposto = base::UnisciPercorso(base::CartellaScambioEspansa(), proposto);
    const QString scelto = sceltaFileSalva(proposto);
    if (scelto.isEmpty())
        return false;
    // The name is stored before writing, so a write that fails still leaves the new name in place.
    stato.NomeDocumento = scelto;
    setWindowTitle(stato.titoloFinestra + QFileInfo(scelto).fileName());
    return salva();
}

bool TFormAnteprimaSt::stampaSu(QPrinter& stampante)
{
    bool riuscita = false;
    try {
        stampante.setDocName(statoAnteprima().NomeDocumento);
        // Laid out as the page view shows it: every line whole on the page.
        riuscita =
            StampaTesto(*m_editor->document(), stampante, stampante.fromPage(), stampante.toPage());
    } catch (const std::exception&) {
        riuscita = false;
    }
    if (!riuscita)
        base::MostraErrore(u"Stampa non riuscita: "_s + statoAnteprima().NomeDocumento);
    return riuscita;
}

void TFormAnteprimaSt::stampa()
{
    QPrinter& stampante = stampanteAnteprima();
    // A cancelled print dialog prints nothing.
    if (dialogoStampa(stampante))
        stampaSu(stampante);
}

void TFormAnteprimaSt::impostaStampante()
{
    dialogoImpostaStampante(stampanteAnteprima());
}

void TFormAnteprimaSt::visualizzaPagine()
{
    // The current text, unsaved edits included, goes to a temporary file that the page view then
    // opens.
    const QString file = base::PercorsoTmp(u"Anteprima.rtf"_s);
    const platform::Result esito = scriviFile(file);
    if (!esito) {
        base::MostraErrore(u"Nel salvataggio "_s + file);
        return;
    }
    paginaAnteprima(file);
}

void TFormAnteprimaSt::parametri()
{
    // A close refused with "Annulla" keeps the window open and drops the request: the
    // parameters must not open later, when the user only leaves.
    statoAnteprima().sceltiParametri = true;
    // Closing goes through reject, so close returns false when the user cancels the save question.
    if (!close())
        statoAnteprima().sceltiParametri = false;
}

void TFormAnteprimaSt::scegliFont()
{
    QFont scelto = m_editor->currentFont();
    // The colour is converted to the numeric form the choice function takes and back again with
    // coloreQt.
    quint32 colore = coloreWindows(m_editor->textColor());
    if (!SceltaCarattereColore(scelto, colore, this))
        return;
    QTextCharFormat formato;
    formato.setFont(scelto);
    formato.setForeground(base::ui::coloreQt(colore));
    // Merges into the selection, or into the format of the next typed text when nothing is
    // selected.
    m_editor->mergeCurrentCharFormat(formato);
}

void TFormAnteprimaSt::aggiornaModifica()
{
    const bool selezione = m_editor->textCursor().hasSelection();
    // Paste is enabled only while the clipboard holds text.
    m_incolla1->setEnabled(!QApplication::clipboard()->text().isEmpty());
    m_taglia1->setEnabled(selezione);
    m_copia1->setEnabled(selezione);
    m_cancella1->setEnabled(selezione);
}

void TFormAnteprimaSt::reject()
{
    // Only a modified document asks; an unchanged one closes at once.
    if (m_editor->document()->isModified()) {
        const QString domanda = u"Salvare le modifiche %1?"_s.arg(statoAnteprima().NomeDocumento);
        switch (base::ChiediDomanda(QString(), domanda, false, true)) {
            case base::RispostaSi:
                // Closing follows only a save that really happened.
                if (!salva())
                    return;
                break;
            case base::RispostaNo:
                break;
            // Any answer other than yes or no keeps the window open.
            default:
                return;
        }
    }
    QDialog::reject();
}

void TFormAnteprimaSt::done(int risultato)
{
    // Runs on every close, accepted or rejected; clearing afterwards leaves the editor empty and
    // unmodified for the next report.
    QDialog::done(risultato);
    m_editor->clear();
    m_editor->document()->setModified(false);
}

std::unique_ptr<TFormAnteprimaSt> CreaFormAnteprimaSt(QWidget* parent)
{
    auto form = std::make_unique<TFormAnteprimaSt>(parent);
    // The caller owns the form through the unique_ptr; the guarded pointer only observes it and
    // becomes null when the form is destroyed.
    formGlobale() = form.get();
    return form;
}

void installaFinestraAnteprima()
{
    StatoAnteprima& stato = statoAnteprima();
    // The registered form is preferred; without one, a temporary dialog on the stack shows the
    // report with the active window as parent.
    stato.mostraFinestra = [] {
        if (TFormAnteprimaSt* f = FormAnteprimaSt()) {
            f->mostraAnteprima();
            return;
        }
        // Before the program's window exists a report still shows, in one made for it.
        TFormAnteprimaSt finestra(QApplication::activeWindow());
        finestra.mostraAnteprima();
    };
    stato.parametriAnteprima = [](report::Griglia& griglia, int primaColonna, int ultimaColonna,
                                  QString& colonne, bool sceltaModo) {
        return ParametriAnteprima(griglia, primaColonna, ultimaColonna, colonne, sceltaModo);
    };
    // Qt stacks override cursors, so each call with true must be matched by one with false.
    stato.cursoreAttesa = [](bool attesa) {
        if (attesa)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
}

TFormAnteprimaSt* FormAnteprimaSt()
{
    // Null when no form is registered or the registered one has been destroyed.
    return formGlobale().data();
}

void CaricaInfoRichEdit(QTextEdit* pannello, int flags, const QString& nomeBase, int numero)
{
    // The preparation runs even for a null panel; only loading is skipped when there is no panel
    // or nothing to do.
    const AzioneInfo azione = preparaInfoRichEdit(flags, nomeBase, numero);
    if (!azione.esegui || !pannello)
        return;
    base::ui::CaricaPannelloInfo(pannello, azione.percorso, azione.caricaFile);
}

void CaricaInfoJvRichEdit(QTextEdit* pannello, int flags, const QString& nomeBase, int numero)
{
    // Forwards unchanged, so both names load the panel the same way.
    CaricaInfoRichEdit(pannello, flags, nomeBase, numero);
}

}  // namespace report::ui
