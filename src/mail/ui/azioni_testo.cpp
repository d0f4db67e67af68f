/*
 * Builds and drives the letters editor's Modifica and Formato menus, its font toolbar and its find
 * and replace dialogs over one QTextEdit. Each action is made by nuova, kept by object name in
 * m_azioni and looked up by that name to refresh its text, checked state or enabled state. Undo
 * names come from m_operazione: iniziaOperazione records a name and the undo depth, the
 * undoCommandAdded handler stamps the new commands with it in m_annulla, and aggiornaAnnulla shows
 * those names in the menu. Actions marked with the "modifica" property are the ones
 * impostaSolaLettura turns off; text marked protected refuses cuts, pastes and replacements.
 */
#include "mail/ui/azioni_testo.h"

#include "base/messaggi.h"
#include "base/percorsi_condivisi.h"
#include "base/presenter.h"
#include "base/traduzione.h"
#include "base/ui/entry_point.h"
#include "base/ui/testo_rtf.h"
#include "mail/formati_testo.h"
#include "mail/ui/aspetto_testo.h"
#include "mail/ui/filtro_editor_testo.h"
#include "mail/ui/immagine_metafile.h"
#include "mail/ui/righello_testo.h"
#include "platform/paths.h"
#include "platform/rtf.h"
#include "report/scelta_file.h"
#include "report/ui/controlli_ui.h"
#include "shell/ui/form_paragrafo.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFontComboBox>
#include <QFontDialog>
#include <QImage>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QUrl>

#include <array>
#include <tuple>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

}  // namespace

AzioniTesto::AzioniTesto(QWidget* finestra, QTextEdit* editor)
    : m_finestra(finestra), m_editor(editor)
{
    QObject::connect(m_editor, &QTextEdit::currentCharFormatChanged, m_finestra,
                     [this](const QTextCharFormat& f) { seguiFormato(f); });
    QTextDocument* doc = m_editor->document();
    QObject::connect(doc, &QTextDocument::undoCommandAdded, m_finestra, [this, doc] {
        // A name for each of the document's undo commands, whoever undoes them; a named
        // operation names every command it added.
        const std::size_t n = std::size_t(doc->availableUndoSteps());
        // With no undo steps there is nothing to name.
        if (n == 0)
            return;
        // Without a named operation only the newest command, at index n-1, is stamped; with one,
        // every command from the depth recorded by iniziaOperazione onward, e.g. m_prima 3 and n 5
        // stamps indices 3 and 4. The min keeps the start inside the vector when the depth has
        // since dropped.
        const std::size_t da = m_operazione.isEmpty() ? n - 1 : std::min(m_prima, n - 1);
        // Resizing to the stack's depth drops the names of commands no longer on it, so index i
        // always names undo step i + 1.
        m_annulla.resize(n);
        for (std::size_t i = da; i < n; ++i)
            m_annulla[i] = m_operazione;
        m_operazione.clear();
        aggiornaAnnulla();
    });
    // Undo and redo availability and every content change refresh the menu texts and states.
    for (auto segnale : {&QTextDocument::undoAvailable, &QTextDocument::redoAvailable})
        QObject::connect(doc, segnale, m_finestra, [this] { aggiornaAnnulla(); });
    QObject::connect(doc, &QTextDocument::contentsChanged, m_finestra,
                     [this] { aggiornaAnnulla(); });
    // A QTextEdit receives drops on its viewport, so both the editor and the viewport accept them.
    m_editor->setAcceptDrops(true);
    m_editor->viewport()->setAcceptDrops(true);
    // The filter is built on this object, the window and the editor, and lives as long as this
    // object.
    m_filtro = std::make_unique<FiltroEditor>(*this, m_finestra, m_editor);
    // The highlighter is given the document as its parent, which owns and deletes it.
    new AspettoTesto(doc);
    // The paste entries follow the clipboard as its contents change.
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, m_finestra,
                     [this] { aggiornaIncolla(); });
}

void AzioniTesto::aggiornaIncolla()
{
    // Each entry is looked up and skipped when absent, so this can run before creaModifica has
    // made them.
    const auto incolla = m_azioni.find(u"Incolla1"_s);
    if (incolla != m_azioni.end())
        incolla->second->setEnabled(!m_editor->isReadOnly() && m_editor->canPaste());
    const auto speciale = m_azioni.find(u"IncollaSpeciale1"_s);
    // Incolla Speciale is enabled only when formatiIncolla finds at least one form on the
    // clipboard.
    if (speciale != m_azioni.end())
        speciale->second->setEnabled(
            !m_editor->isReadOnly() &&
            !mail::formatiIncolla(QApplication::clipboard()->mimeData()).empty());
}

void AzioniTesto::incollaSpeciale()
{
    const std::vector<FormatoIncolla> formati =
        mail::formatiIncolla(QApplication::clipboard()->mimeData());
    // No usable form on the clipboard: a beep and nothing pasted.
    if (formati.empty()) {
        QApplication::beep();
        return;
    }
    QStringList voci;
    for (const FormatoIncolla f : formati)
        voci.append(mail::nomeFormatoIncolla(f));
    QInputDialog scelta(m_finestra);
    scelta.setObjectName(u"FormIncollaSpeciale"_s);
    scelta.setWindowTitle(traduci(u"Incolla Speciale"_s));
    scelta.setLabelText(traduci(u"Incolla come:"_s));
    scelta.setOption(QInputDialog::UseListViewForComboBoxItems);
    scelta.setComboBoxItems(voci);
    // The first form is chosen, so Enter pastes it as a plain "Incolla" would.
    scelta.setTextValue(voci.first());
    scelta.resize(320, 200);
    scelta.setOkButtonText(traduci(u"OK"_s));
    scelta.setCancelButtonText(traduci(u"Annulla"_s));
    if (scelta.exec() != QDialog::Accepted)
        return;
    // The chosen name is mapped back to its index; voci was built in the order of formati, so the
    // index picks the format.
    const qsizetype i = voci.indexOf(scelta.textValue());
    if (i >= 0)
        incollaCome(formati[std::size_t(i)]);
}

void AzioniTesto::incollaCome(FormatoIncolla formato)
{
    const QMimeData* dati = QApplication::clipboard()->mimeData();
    if (!dati)
        return;
    QTextCursor cursore = m_editor->textCursor();
    switch (formato) {
        // Only the clipboard's plain text, in the caret's current format.
        case FormatoIncolla::Semplice:
            cursore.insertText(dati->text());
            return;
        case FormatoIncolla::Formattato: {
            const QByteArray rtf = dati->data(u"text/rtf"_s);
            platform::RtfDocument letto;
            // RTF is preferred: it is read into a platform document, filled into a scratch
            // QTextDocument and inserted as a fragment; with no RTF, or RTF that fails to read,
            // the clipboard's HTML is inserted instead.
            if (!rtf.isEmpty() && platform::readRtf(rtf, letto).ok) {
                QTextDocument frammento;
                base::ui::fillTextDocument(letto, frammento);
                cursore.insertFragment(QTextDocumentFragment(&frammento));
            } else {
                cursore.insertHtml(dati->html());
            }
            return;
        }
        case FormatoIncolla::Immagine: {
            const QImage immagine = qvariant_cast<QImage>(dati->imageData());
            QByteArray png;
            QBuffer b(&png);
            // The picture is kept as PNG bytes; a null image, a buffer that will not open or a
            // failed encode pastes nothing.
            if (immagine.isNull() || !b.open(QIODevice::WriteOnly) || !immagine.save(&b, "PNG"))
                return;
            QTextImageFormat img;
            // The image format refers to the stored picture by the name addPicture returns and
            // shows it at its pixel size.
            img.setName(base::ui::addPicture(*m_editor->document(), png));
            img.setWidth(immagine.width());
            img.setHeight(immagine.height());
            cursore.insertImage(img);
            return;
        }
    }
}

void AzioniTesto::impostaSolaLettura(bool si)
{
    // Going read-only turns off every action marked "modifica", the actions in m_modificano and
    // the two font boxes; leaving it turns them back on.
    m_editor->setReadOnly(si);
    for (const auto& [nome, a] : m_azioni) {
        if (a->property("modifica").toBool())
            a->setEnabled(!si);
    }
    for (QAction* a : m_modificano)
        a->setEnabled(!si);
    // Either box is null until creaDimensione has run.
    for (QWidget* w : std::initializer_list<QWidget*>{m_carattere, m_dimensione}) {
        if (w)
            w->setEnabled(!si);
    }
    // Undo and paste states depend on isReadOnly too, so they are recomputed.
    aggiornaAnnulla();
    aggiornaIncolla();
}

AzioniTesto::~AzioniTesto() = default;

QString AzioniTesto::operazioneAnnulla() const
{
    const int n = m_editor->document()->availableUndoSteps();
    // The next undo is step n, named at index n - 1: with 3 undo steps the name is m_annulla[2]. A
    // depth beyond the names kept gives an empty name.
    return n > 0 && std::size_t(n) <= m_annulla.size() ? m_annulla[std::size_t(n - 1)] : QString();
}

QString AzioniTesto::operazioneRipristina() const
{
    const QTextDocument* doc = m_editor->document();
    const int n = doc->availableUndoSteps();
    // The next redo is the step just above the undo depth, index n: with 3 undo steps and a redo
    // available the name is m_annulla[3], kept from when that command was added.
    return doc->isRedoAvailable() && std::size_t(n) < m_annulla.size() ? m_annulla[std::size_t(n)]
                                                                       : QString();
}

void AzioniTesto::aggiornaAnnulla()
{
    const auto a = m_azioni.find(u"Annulla1"_s);
    const auto r = m_azioni.find(u"Ripristina1"_s);
    // Both entries must exist, which they do only after creaModifica.
    if (a == m_azioni.end() || r == m_azioni.end())
        return;
    const QTextDocument* doc = m_editor->document();
    // The text is the translated verb plus the operation's name, e.g. "&Annulla " followed by
    // "incolla"; an unnamed step leaves the bare verb.
    a->second->setText(traduci(u"&Annulla "_s) + operazioneAnnulla());
    a->second->setEnabled(doc->isUndoAvailable() && !m_editor->isReadOnly());
    r->second->setText(traduci(u"&Ripristina "_s) + operazioneRipristina());
    r->second->setEnabled(doc->isRedoAvailable() && !m_editor->isReadOnly());
}

void AzioniTesto::iniziaOperazione(const QString& nome)
{
    m_operazione = nome;
    // The depth before the operation is where the undoCommandAdded handler starts stamping its
    // name.
    m_prima = std::size_t(m_editor->document()->availableUndoSteps());
}

void AzioniTesto::conOperazione(const QString& nome, const std::function<void()>& fai)
{
    // A protected caret or selection gets a beep and no change.
    if (protetto(m_editor->textCursor())) {
        QApplication::beep();
        return;
    }
    iniziaOperazione(nome);
    fai();
    // Clearing the name after fai keeps later, unrelated commands from taking it.
    m_operazione.clear();
}

bool AzioniTesto::protetto(const QTextCursor& c) const
{
    // Without a selection the caret's format, that of the character before it, decides.
    if (!c.hasSelection())
        return c.charFormat().boolProperty(base::ui::kProtectedProperty);
    QTextCursor p(c.document());
    // A cursor at pos reports the format of the character at pos - 1, so starting at
    // selectionStart + 1 and ending at selectionEnd checks each selected character: a selection
    // from 10 to 13 checks characters 10, 11 and 12.
    for (int pos = c.selectionStart() + 1; pos <= c.selectionEnd(); ++pos) {
        p.setPosition(pos);
        if (p.charFormat().boolProperty(base::ui::kProtectedProperty))
            return true;
    }
    return false;
}

void AzioniTesto::apriCollegamento(const QString& indirizzo) const
{
    // fromUserInput turns an address typed without a scheme into a full URL; the file services'
    // opener is used when one is set, otherwise the desktop's default handler.
    const QUrl url = QUrl::fromUserInput(indirizzo);
    if (const auto& apri = report::serviziFile().apriUrl)
        (void)apri(url);
    else
        QDesktopServices::openUrl(url);
}

void AzioniTesto::apriFile(const QString& file) const
{
    // Nothing happens unless an opener for files has been set.
    if (m_apriFile)
        base::ui::entryPoint([this, &file] { m_apriFile(file); });
}

bool AzioniTesto::inserisciImmagine(const QString& file)
{
    // The file is looked up through findExistingPath; a file that cannot be opened gives empty
    // bytes, which later fail as an image.
    QFile f(platform::findExistingPath(file));
    QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    QImage immagine = QImage::fromData(bytes);
    QSize mostrata = immagine.size();
    // Bytes Qt cannot decode are treated as a metafile: PngDaMetafile returns PNG bytes and the
    // drawing's size, and the picture is shown at that size divided by 15, e.g. 1500 by 750 is
    // shown at 100 by 50.
    if (immagine.isNull()) {
        // A metafile is drawn at its own size and kept as PNG.
        int larghezza = 0, altezza = 0;
        bytes = PngDaMetafile(bytes, larghezza, altezza);
        immagine = QImage::fromData(bytes);
        mostrata = QSize(larghezza / 15, altezza / 15);
    }
    QTextDocument* doc = m_editor->document();
    const QString nome = immagine.isNull() ? QString() : base::ui::addPicture(*doc, bytes);
    // A picture still undecodable, or one addPicture gives no name, reports the reading error with
    // the file name and inserts nothing.
    if (nome.isEmpty()) {
        base::ErroreTrPiu(u"Lettura file "_s, file);
        return false;
    }
    QTextImageFormat img;
    img.setName(nome);
    img.setWidth(mostrata.width());
    img.setHeight(mostrata.height());
    // Inserted at the caret at the size worked out above.
    m_editor->textCursor().insertImage(img);
    return true;
}

void AzioniTesto::immagine()
{
    // The picture is inserted only when the file chooser returned a choice, which is read from
    // statoSceltaFile.
    if (report::ScegliFileApri(traduci(u"Immagine"_s), QString(), base::CartellaServerEspansa(),
                               u"*"_s, filtroImmaginiTesto()))
        (void)inserisciImmagine(report::statoSceltaFile().FileScelto);
}

void AzioniTesto::paragrafo()
{
    (void)shell::ui::FormatoParagrafo(m_editor, kPixelPerPunto);
}

void AzioniTesto::togliProprieta(int proprieta)
{
    QTextCursor c = m_editor->textCursor();
    // Without a selection only the format used for the next typed text loses the property.
    if (!c.hasSelection()) {
        QTextCharFormat f = m_editor->currentCharFormat();
        f.clearProperty(proprieta);
        m_editor->setCurrentCharFormat(f);
        return;
    }
    // The edit block makes the whole clearing one undo step.
    c.beginEditBlock();
    const int fine = c.selectionEnd();
    QTextCursor p(m_editor->document());
    // Each character is visited alone and rewritten only when it has the property, so its other
    // formats survive; a merge could not remove a property, hence setCharFormat.
    for (int pos = c.selectionStart(); pos < fine; ++pos) {
        p.setPosition(pos);
        p.setPosition(pos + 1, QTextCursor::KeepAnchor);
        QTextCharFormat f = p.charFormat();
        if (!f.hasProperty(proprieta))
            continue;
        f.clearProperty(proprieta);
        p.setCharFormat(f);
    }
    c.endEditBlock();
}

QAction* AzioniTesto::nuova(QMenu* menu, const QString& nome, const QString& testo,
                            const std::function<void()>& comando, const QKeySequence& scorciatoia)
{
    // The action belongs to the window and is added to it as well as to the menu, so its shortcut
    // works in the window even when it sits in no menu.
    auto* a = new QAction(traduci(testo), m_finestra);
    a->setObjectName(nome);
    if (!scorciatoia.isEmpty())
        a->setShortcut(scorciatoia);
    if (comando)
        QObject::connect(a, &QAction::triggered, m_finestra, [this, comando] {
            // Any operation name left over is cleared before the command runs, so only
            // conOperazione names undo steps.
            m_operazione.clear();
            base::ui::entryPoint([&comando] { comando(); });
        });
    // The status tip is the menu text without its & mark and end spaces, e.g. "&Annulla " gives
    // "Annulla".
    a->setStatusTip(QString(a->text()).remove(u'&').trimmed());
    if (menu)
        menu->addAction(a);
    m_finestra->addAction(a);
    // Actions are keyed by name; a second action with the same name replaces the first in the map.
    m_azioni[nome] = a;
    return a;
}

QAction* AzioniTesto::azione(const QString& nome) const
{
    const auto it = m_azioni.find(nome);
    // Only for names nuova has registered; Q_ASSERT checks this in debug builds.
    Q_ASSERT(it != m_azioni.end());
    return it->second;
}

void AzioniTesto::formatoCarattere(const std::function<void(QTextCharFormat&)>& imposta)
{
    // The format holds only what imposta sets, and merging it into the selection or the typing
    // format leaves every other property as it was.
    QTextCharFormat cf;
    imposta(cf);
    m_editor->mergeCurrentCharFormat(cf);
}

void AzioniTesto::seguiFormato(const QTextCharFormat& f)
{
    // A format with no point size of its own shows the document's default size, and one with no
    // family the default family.
    const int punti = int(f.fontPointSize() > 0 ? f.fontPointSize()
                                                : m_editor->document()->defaultFont().pointSize());
    if (m_dimensione)
        m_dimensione->setCurrentText(QString::number(punti));
    if (m_carattere) {
        const QStringList famiglie = f.fontFamilies().toStringList();
        m_carattere->setCurrentFont(QFont(
            famiglie.isEmpty() ? m_editor->document()->defaultFont().family() : famiglie.first()));
    }
    // Bold is shown for any weight from QFont::Bold up.
    azione(u"Grassetto1"_s)->setChecked(f.fontWeight() >= QFont::Bold);
    azione(u"Corsivo1"_s)->setChecked(f.fontItalic());
    azione(u"Sottolineato1"_s)->setChecked(f.fontUnderline());
    azione(u"Apice1"_s)->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    azione(u"Pedice1"_s)->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSubScript);
    azione(u"Protetto1"_s)->setChecked(f.boolProperty(base::ui::kProtectedProperty));
    azione(u"Disabled1"_s)->setChecked(f.boolProperty(base::ui::kDisabledProperty));
    azione(u"Nascosto1"_s)->setChecked(f.boolProperty(base::ui::kHiddenProperty));
    // The list state comes from the caret's block, not from the format passed in.
    const QTextList* elenco = m_editor->textCursor().currentList();
    azione(u"Elenco1"_s)->setChecked(elenco != nullptr);
}

void AzioniTesto::creaModifica(QMenuBar* barra, const std::function<void()>& selezionaCopia)
{
    QMenu* modifica = barra->addMenu(traduci(u"&Modifica"_s));
    // Undo and redo go to the editor directly; their texts are filled in later by aggiornaAnnulla.
    nuova(
        modifica, u"Annulla1"_s, u"&Annulla "_s, [this] { m_editor->undo(); }, QKeySequence::Undo);
    nuova(
        modifica, u"Ripristina1"_s, u"&Ripristina "_s, [this] { m_editor->redo(); },
        QKeySequence::Redo);
    modifica->addSeparator();
    // Cut and both pastes go through conOperazione, so they refuse protected text and name their
    // undo steps "taglia" or "incolla"; copy, select and find leave the text as it is.
    nuova(
        modifica, u"Taglia1"_s, u"Taglia"_s,
        [this] { conOperazione(u"taglia"_s, [this] { m_editor->cut(); }); }, QKeySequence::Cut);
    nuova(
        modifica, u"Copia1"_s, u"&Copia"_s, [this] { m_editor->copy(); }, QKeySequence::Copy);
    nuova(
        modifica, u"Incolla1"_s, u"&Incolla"_s,
        [this] { conOperazione(u"incolla"_s, [this] { m_editor->paste(); }); },
        QKeySequence::Paste);
    nuova(modifica, u"IncollaSpeciale1"_s, u"Incolla &Speciale..."_s,
          [this] { conOperazione(u"incolla"_s, [this] { incollaSpeciale(); }); }, {});
    nuova(
        modifica, u"SelezionaTutto1"_s, u"Seleziona tutto"_s, [this] { m_editor->selectAll(); },
        QKeySequence::SelectAll);
    // The caller's command is used as given; nuova connects it only when it is set.
    nuova(modifica, u"SelezionaCopia1"_s, u"Seleziona tutto e copia"_s, selezionaCopia,
          QKeySequence(Qt::Key_F5));
    modifica->addSeparator();
    // Only these five are turned off in read-only mode; copying, selecting and searching stay
    // available.
    for (const QString& n :
         {u"Taglia1"_s, u"Incolla1"_s, u"IncollaSpeciale1"_s, u"Annulla1"_s, u"Ripristina1"_s})
        azione(n)->setProperty("modifica", true);
    // The paste entries exist only from here, so their state is set now and then kept by the
    // clipboard signal.
    aggiornaIncolla();
    nuova(
        modifica, u"Trova1"_s, u"&Trova..."_s, [this] { trovaConDialogo(); }, QKeySequence::Find);
    nuova(
        modifica, u"TrovaSuccessivo1"_s, u"Trova Successivo"_s, [this] { trovaSuccessivo(); },
        QKeySequence(Qt::Key_F3));
    // Replace changes the text, so it is marked as well.
    nuova(
        modifica, u"Sostituisci1"_s, u"Sostituisci"_s, [this] { sostituisciConDialogo(); },
        QKeySequence::Replace)
        ->setProperty("modifica", true);
}

void AzioniTesto::creaFormato(QMenuBar* barra)
{
    QMenu* formato = barra->addMenu(traduci(u"F&ormato"_s));
    nuova(formato, u"Caratteri1"_s, u"Caratteri..."_s,
          [this] {
              // An alias family and the style's name as the report windows' font dialog
              // takes them: the dialog opens on the font in use.
              const report::ui::FontDialogo perDialogo =
                  report::ui::FontPerDialogo(m_editor->currentFont());
              QFontDialog dialogo(perDialogo.iniziale, m_finestra);
              dialogo.setObjectName(u"FontDialog"_s);
              dialogo.setOption(QFontDialog::DontUseNativeDialog);
              if (dialogo.exec() != QDialog::Accepted)
                  return;
              // Only family, size, bold, italic and underline of the chosen font reach the merged
              // format; any other weight becomes Normal.
              const QFont f = report::ui::FontDalDialogo(perDialogo, dialogo.selectedFont());
              QTextCharFormat cf;
              cf.setFontFamilies({f.family()});
              cf.setFontPointSize(f.pointSizeF());
              cf.setFontWeight(f.bold() ? QFont::Bold : QFont::Normal);
              cf.setFontItalic(f.italic());
              cf.setFontUnderline(f.underline());
              m_editor->mergeCurrentCharFormat(cf);
          },
          {});
    struct Stile {
        const char16_t* nome;
        const char16_t* testo;
        QKeySequence::StandardKey tasto;
        void (*imposta)(QTextCharFormat&, bool);
    };
    // Each style is a checkable entry whose handler reads the state the click has just given it,
    // then sets the style or clears it to normal.
    for (const Stile& s : {Stile{u"Grassetto1", u"Grassetto", QKeySequence::Bold,
                                 [](QTextCharFormat&f, bool si) {
                                     f.setFontWeight(si ? QFont::Bold : QFont::Normal);
                                 }},
                           Stile{u"Corsivo1", u"Corsivo", QKeySequence::Italic,
                                 [](QTextCharFormat&f, bool si) { f.setFontItalic(si); }},
                           Stile{u"Sottolineato1", u"Sottolineato", QKeySequence::Underline,
                                 [](QTextCharFormat&f, bool si) { f.setFontUnderline(si); }}}) {
        const QString nome = QString::fromUtf16(s.nome);
        const auto imposta = s.imposta;
        nuova(
            formato, nome, QString::fromUtf16(s.testo),
            [this, nome, imposta] {
                const bool si = azione(nome)->isChecked();
                formatoCarattere([imposta, si](QTextCharFormat& f) { imposta(f, si); });
            },
            s.tasto)
            ->setCheckable(true);
    }
    formato->addSeparator();
    struct Allinea {
        const char16_t* nome;
        const char16_t* testo;
        Qt::Alignment a;
    };
    for (const Allinea& a : {Allinea{u"AllineaSinistra1", u"Allinea a sinistra", Qt::AlignLeft},
                             Allinea{u"Centra1", u"Centra", Qt::AlignHCenter},
                             Allinea{u"AllineaDestra1", u"Allinea a destra", Qt::AlignRight},
                             Allinea{u"Giustifica1", u"Giustifica", Qt::AlignJustify}}) {
        // The alignment is copied into the handler since the table entry is gone once the loop
        // ends.
        const Qt::Alignment al = a.a;
        nuova(formato, QString::fromUtf16(a.nome), QString::fromUtf16(a.testo),
              [this, al] { m_editor->setAlignment(al); }, {});
    }
    formato->addSeparator();
    // "Automatic" takes the colour away, so the text follows the window's (or the paper's).
    QMenu* colori = formato->addMenu(traduci(u"Colore testo"_s));
    colori->setObjectName(u"ColoreTesto1"_s);
    nuova(colori, u"Automatic"_s, u"Automatic"_s,
          [this] { togliProprieta(QTextFormat::ForegroundBrush); }, {});
    for (const ColoreTesto& c : coloriTesto()) {
        const QColor colore(c.colore);
        nuova(colori, QString::fromUtf16(c.nome), QString::fromUtf16(c.nome),
              [this, colore] {
                  formatoCarattere([colore](QTextCharFormat& f) { f.setForeground(colore); });
              },
              {});
    }
    QMenu* sfondi = formato->addMenu(traduci(u"Colore sfondo"_s));
    sfondi->setObjectName(u"ColoreSfondo1"_s);
    // Background entries are named with a "Sfondo" prefix so they do not replace the text colour
    // entries of the same colour in m_azioni.
    nuova(sfondi, u"SfondoAutomatic"_s, u"Automatic"_s,
          [this] { togliProprieta(QTextFormat::BackgroundBrush); }, {});
    for (const ColoreTesto& c : coloriTesto()) {
        const QColor colore(c.colore);
        nuova(sfondi, u"Sfondo"_s + QString::fromUtf16(c.nome), QString::fromUtf16(c.nome),
              [this, colore] {
                  formatoCarattere([colore](QTextCharFormat& f) { f.setBackground(colore); });
              },
              {});
    }
    formato->addSeparator();
    // Superscript and subscript share one vertical alignment, so checking one replaces the other,
    // and unchecking returns the text to normal.
    for (const auto& [nome, testo, allinea] :
         {std::tuple{u"Apice1"_s, u"Apice"_s, QTextCharFormat::AlignSuperScript},
          std::tuple{u"Pedice1"_s, u"Pedice"_s, QTextCharFormat::AlignSubScript}}) {
        const QString n = nome;
        const QTextCharFormat::VerticalAlignment va = allinea;
        nuova(formato, nome, testo,
              [this, n, va] {
                  const bool si = azione(n)->isChecked();
                  formatoCarattere([si, va](QTextCharFormat& f) {
                      f.setVerticalAlignment(si ? va : QTextCharFormat::AlignNormal);
                  });
              },
              {})
            ->setCheckable(true);
    }
    nuova(formato, u"Elenco1"_s, u"Elenco puntato"_s,
          [this] {
              QTextCursor c = m_editor->textCursor();
              // The edit block makes adding or removing the list one undo step.
              c.beginEditBlock();
              // When the caret is in a list, each block from the selection's first to its last is
              // taken out of its list; otherwise the blocks become a disc list.
              if (c.currentList()) {
                  const QTextDocument* doc = m_editor->document();
                  const QTextBlock ultimo = doc->findBlock(c.selectionEnd());
                  for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid();
                       b = b.next()) {
                      if (QTextList* elenco = b.textList())
                          elenco->remove(b);
                      // The loop stops after handling the selection's last block.
                      if (b == ultimo)
                          break;
                  }
              } else {
                  QTextListFormat lf;
                  lf.setStyle(QTextListFormat::ListDisc);
                  lf.setIndent(0);
                  // A bullet needs room on the left of the text.
                  QTextBlockFormat bf;
                  // The margin is only raised to 24; a wider one stays.
                  if (c.blockFormat().leftMargin() < 24)
                      bf.setLeftMargin(24);
                  c.mergeBlockFormat(bf);
                  c.createList(lf);
              }
              c.endEditBlock();
          },
          {})
        ->setCheckable(true);
    nuova(formato, u"Paragrafo1"_s, u"Paragrafo..."_s, [this] { paragrafo(); }, {});
    formato->addSeparator();
    nuova(formato, u"Immagine1"_s, u"&Immagine..."_s, [this] { immagine(); }, {});
    formato->addSeparator();
    for (const auto& [nome, testo, proprieta] :
         {std::tuple{u"Protetto1"_s, u"Pr&otetto"_s, base::ui::kProtectedProperty},
          std::tuple{u"Disabled1"_s, u"&Disabled"_s, base::ui::kDisabledProperty},
          std::tuple{u"Nascosto1"_s, u"Nascosto"_s, base::ui::kHiddenProperty}}) {
        const QString n = nome;
        const int p = proprieta;
        nuova(formato, nome, testo,
              [this, n, p] {
                  // Checking sets the property on the selection or typing format; unchecking
                  // removes it through togliProprieta instead of setting it to false.
                  if (azione(n)->isChecked())
                      formatoCarattere([p](QTextCharFormat& f) { f.setProperty(p, true); });
                  else
                      togliProprieta(p);
              },
              {})
            ->setCheckable(true);
    }
    // Every format command changes the text.
    const std::function<void(QMenu*)> segna = [&segna](QMenu* menu) {
        // Submenus such as the colour menus are walked too, so their entries are marked; the
        // submenu entries themselves are not.
        for (QAction* a : menu->actions()) {
            if (a->menu())
                segna(a->menu());
            else
                a->setProperty("modifica", true);
        }
    };
    // Only the Formato menu is marked, the font dialog entry included.
    segna(formato);
}

void AzioniTesto::creaDimensione(QToolBar* barra)
{
    m_carattere = new QFontComboBox(barra);
    m_carattere->setObjectName(u"FontName"_s);
    barra->addWidget(m_carattere);
    // activated comes only from the user's choice, so setCurrentFont in seguiFormato does not
    // change the text; the family is merged and focus goes back to the editor.
    QObject::connect(m_carattere, &QFontComboBox::activated, m_editor, [this](int) {
        QTextCharFormat cf;
        cf.setFontFamilies({m_carattere->currentFont().family()});
        m_editor->mergeCurrentCharFormat(cf);
        m_editor->setFocus();
    });
    m_dimensione = new QComboBox(barra);
    m_dimensione->setObjectName(u"FontSize"_s);
    // The size list offers these fixed point sizes.
    for (int p : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_dimensione->addItem(QString::number(p));
    barra->addWidget(m_dimensione);
    QObject::connect(m_dimensione, &QComboBox::activated, m_editor, [this](int indice) {
        const double p = m_dimensione->itemText(indice).toDouble();
        // A text that is not a positive number changes nothing.
        if (p <= 0)
            return;
        QTextCharFormat cf;
        cf.setFontPointSize(p);
        m_editor->mergeCurrentCharFormat(cf);
        m_editor->setFocus();
    });
}

void AzioniTesto::trovaConDialogo()
{
    apriDialogoRicerca(TFormTrova::Tipo::Trova, m_dialogoTrova);
}

void AzioniTesto::sostituisciConDialogo()
{
    apriDialogoRicerca(TFormTrova::Tipo::Sostituisci, m_dialogoSostituisci);
}

void AzioniTesto::apriDialogoRicerca(TFormTrova::Tipo tipo, TFormTrova*& dialogo)
{
    // Each kind of dialog is made on first use, owned by the window, and kept for later openings.
    if (!dialogo)
        dialogo = new TFormTrova(
            tipo, [this](TFormTrova::Comando c, const OpzioniRicerca& o) { comandoRicerca(c, o); },
            m_finestra);
    // The dialog opens on the last options used.
    OpzioniRicerca o = m_ricerca;
    // A selection within one line is what the user wants to find.
    const QString scelto = m_editor->textCursor().selectedText();
    // selectedText marks paragraph breaks with QChar::ParagraphSeparator, so a selection spanning
    // paragraphs leaves the remembered text in place.
    if (!scelto.isEmpty() && !scelto.contains(QChar::ParagraphSeparator))
        o.testo = scelto;
    dialogo->mostra(o);
}

void AzioniTesto::chiudiRicerca()
{
    // The dialogs are hidden, not destroyed, and reopen with their state.
    for (TFormTrova* d : {m_dialogoTrova, m_dialogoSostituisci}) {
        if (d)
            d->hide();
    }
}

namespace {

QTextDocument::FindFlags modoRicerca(const OpzioniRicerca& o)
{
    QTextDocument::FindFlags f;
    if (o.paroleIntere)
        f |= QTextDocument::FindWholeWords;
    if (o.maiuscole)
        f |= QTextDocument::FindCaseSensitively;
    if (o.indietro)
        f |= QTextDocument::FindBackward;
    return f;
}

void testoNonTrovato(const QString& testo)
{
    base::MostraAvviso(u"Text \""_s + testo + u"\" not found."_s);
}

}  // namespace

bool AzioniTesto::trova(const OpzioniRicerca& o)
{
    // An empty text finds nothing and does not search.
    if (o.testo.isEmpty())
        return false;
    // The search starts at the caret; a match becomes the selection, so the next search starts
    // past it, or before it when searching backward.
    const QTextCursor trovato =
        m_editor->document()->find(o.testo, m_editor->textCursor(), modoRicerca(o));
    if (trovato.isNull())
        return false;
    m_editor->setTextCursor(trovato);
    return true;
}

void AzioniTesto::trovaSuccessivo()
{
    // With no remembered text the find dialog opens instead.
    if (m_ricerca.testo.isEmpty()) {
        trovaConDialogo();
        return;
    }
    // A failed repeat search only beeps, unlike the dialog's commands, which show a message.
    if (!trova(m_ricerca))
        base::presenter().beep();
}

bool AzioniTesto::sostituisciSelezione(const OpzioniRicerca& o)
{
    QTextCursor c = m_editor->textCursor();
    const QString scelto = c.selectedText();
    // The selection is replaced only when it equals the search text, with case as the options say:
    // "ABC" matches "abc" unless case matters.
    if (scelto.isEmpty() ||
        scelto.compare(o.testo, o.maiuscole ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
        return false;
    if (m_editor->isReadOnly() || protetto(c)) {
        base::presenter().beep();
        return false;
    }
    // The new text looks like the one it replaces.
    QTextCursor primo(m_editor->document());
    // The cursor at selectionStart + 1 reports the first selected character's format, which the
    // new text takes.
    primo.setPosition(c.selectionStart() + 1);
    c.insertText(o.sostituzione, primo.charFormat());
    return true;
}

void AzioniTesto::comandoRicerca(TFormTrova::Comando comando, const OpzioniRicerca& o)
{
    base::ui::entryPoint([&] {
        // The options are remembered for trovaSuccessivo.
        m_ricerca = o;
        m_operazione.clear();
        switch (comando) {
            case TFormTrova::Comando::TrovaSuccessivo:
                if (!trova(o))
                    testoNonTrovato(o.testo);
                break;
            // Replacing the current match and then finding the next lets repeated presses walk
            // through the text.
            case TFormTrova::Comando::Sostituisci:
                (void)sostituisciSelezione(o);
                if (!trova(o))
                    testoNonTrovato(o.testo);
                break;
            case TFormTrova::Comando::SostituisciTutto:
                if (sostituisciTutto(o) == 0)
                    testoNonTrovato(o.testo);
                break;
        }
    });
}

int AzioniTesto::sostituisci(const QString& cerca, const QString& con)
{
    OpzioniRicerca o;
    o.testo = cerca;
    o.sostituzione = con;
    // All occurrences are replaced with an otherwise default set of search options.
    return sostituisciTutto(o);
}

int AzioniTesto::sostituisciTutto(const OpzioniRicerca& o)
{
    // An empty text or a read-only editor replaces nothing and leaves the document untouched.
    if (o.testo.isEmpty() || m_editor->isReadOnly())
        return 0;
    QTextDocument* doc = m_editor->document();
    OpzioniRicerca avanti = o;
    // Replacing all always runs from the start forward, whatever direction the options ask for.
    avanti.indietro = false;
    QTextCursor modifica(doc);
    // The edit block makes all the replacements one undo step.
    modifica.beginEditBlock();
    int n = 0;
    QTextCursor trovato = doc->find(o.testo, 0, modoRicerca(avanti));
    while (!trovato.isNull()) {
        // Protected matches are skipped and not counted.
        if (!protetto(trovato)) {
            QTextCursor primo(doc);
            primo.setPosition(trovato.selectionStart() + 1);
            trovato.insertText(o.sostituzione, primo.charFormat());
            ++n;
        }
        // After a replacement the cursor sits at the end of the new text, and a skipped match's
        // selection makes the search start after it, so replacement text containing the search
        // text is never matched again.
        trovato = doc->find(o.testo, trovato, modoRicerca(avanti));
    }
    modifica.endEditBlock();
    // The count is what comandoRicerca checks: when every match was protected it reports the text
    // as not found.
    return n;
}

}  // namespace mail::ui
