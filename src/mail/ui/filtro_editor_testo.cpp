/*
 * Watches three objects for the editor: the window for its hiding, the text edit for key presses,
 * and its viewport, where mouse and drop events arrive. Before an edit reaches the text, the
 * filter gives AzioniTesto a name for the undo step it starts, or swallows the event when it would
 * touch protected text. A left click that presses and releases on the same link opens it. A
 * dropped local file is handed on to be opened instead of being inserted.
 */
#include "mail/ui/filtro_editor_testo.h"

#include "mail/ui/aspetto_testo.h"
#include "mail/ui/azioni_testo.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace mail::ui {

FiltroEditor::FiltroEditor(AzioniTesto& azioni, QWidget* finestra, QTextEdit* editor)
    : m_azioni(azioni), m_finestra(finestra), m_editor(editor)
{
    finestra->installEventFilter(this);
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
}

bool FiltroEditor::eventFilter(QObject* o, QEvent* e)
{
    // The find and replace dialogs go with the text they search.
    if (o == m_finestra) {
        if (e->type() == QEvent::Hide)
            m_azioni.chiudiRicerca();
        return false;
    }
    if (o == m_editor && e->type() == QEvent::KeyPress)
        return tasto(*static_cast<QKeyEvent*>(e));
    // Mouse and drop events of a QTextEdit arrive at its viewport, not at the edit itself.
    if (o != m_editor->viewport())
        return false;
    switch (e->type()) {
        case QEvent::MouseButtonPress: {
            const auto* m = static_cast<QMouseEvent*>(e);
            // The link under the press is kept so the release can tell a click from a drag that
            // ends on a link.
            m_collegamento = m->button() == Qt::LeftButton
                                 ? m_editor->anchorAt(m->position().toPoint())
                                 : QString();
            return false;
        }
        case QEvent::MouseButtonRelease: {
            const auto* m = static_cast<QMouseEvent*>(e);
            const QString a = m->button() == Qt::LeftButton
                                  ? m_editor->anchorAt(m->position().toPoint())
                                  : QString();
            // A selection at release means the press began selecting text, so the link stays
            // closed.
            if (!a.isEmpty() && a == m_collegamento && !m_editor->textCursor().hasSelection())
                m_azioni.apriCollegamento(a);
            m_collegamento.clear();
            return false;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            const QList<QUrl> urls = d->mimeData()->urls();
            // Only the first URL is looked at; the event is consumed so the editor does not insert
            // it as text.
            if (!urls.isEmpty() && urls.first().isLocalFile()) {
                d->acceptProposedAction();
                m_azioni.apriFile(urls.first().toLocalFile());
                return true;
            }
            if (m_azioni.protetto(m_editor->cursorForPosition(d->position().toPoint()))) {
                d->ignore();
                return true;
            }
            // Returning false lets the editor perform the drop itself, under this undo name.
            m_azioni.iniziaOperazione(u"drag and drop"_s);
            return false;
        }
        default:
            return false;
    }
}

bool FiltroEditor::tasto(const QKeyEvent& k)
{
    QTextCursor c = m_editor->textCursor();
    QString nome;
    if (k.matches(QKeySequence::Cut)) {
        nome = u"taglia"_s;
    } else if (k.matches(QKeySequence::Paste)) {
        nome = u"incolla"_s;
    } else if (k.key() == Qt::Key_Backspace || k.key() == Qt::Key_Delete ||
               k.matches(QKeySequence::DeleteStartOfWord) ||
               k.matches(QKeySequence::DeleteEndOfWord)) {
        nome = u"cancellazione"_s;
        // With no selection the cursor is stretched over the character the key would remove, so
        // the protection check below covers it: the one before for Backspace, the one after
        // otherwise.
        if (!c.hasSelection())
            c.movePosition(k.key() == Qt::Key_Backspace ? QTextCursor::PreviousCharacter
                                                        : QTextCursor::NextCharacter,
                           QTextCursor::KeepAnchor);
    } else if (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter ||
               (!k.text().isEmpty() && k.text().at(0).isPrint() &&
                !(k.modifiers() & Qt::ControlModifier))) {
        nome = u"digitazione"_s;
        // A web address ends where a blank or a new line is typed after it.
        if (!m_azioni.protetto(c) && (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter ||
                                      k.key() == Qt::Key_Space || k.key() == Qt::Key_Tab))
            (void)CollegaIndirizzoDigitato(m_editor);
    } else {
        return false;
    }
    // A read-only editor gets the key without a beep; returning true drops the key.
    if (!m_editor->isReadOnly() && m_azioni.protetto(c)) {
        QApplication::beep();
        return true;
    }
    // The name is set before the editor applies the edit, since returning false passes the key on.
    m_azioni.iniziaOperazione(nome);
    return false;
}

}  // namespace mail::ui
