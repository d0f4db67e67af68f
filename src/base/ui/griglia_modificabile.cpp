#include "base/ui/griglia_modificabile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace base::ui {

namespace {

// Keeps the press of the click that took the focus from a refused value away from the control
// it went to: a close or a save must not go on past the value's message. The press arrives
// right after the focus moved; without it the release presses nothing.
class PressioneTrattenuta : public QObject {
public:
    explicit PressioneTrattenuta(QWidget* controllo) : QObject(controllo)
    {
        controllo->installEventFilter(this);
        QTimer::singleShot(0, this, &QObject::deleteLater);
    }

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() != QEvent::MouseButtonPress &&
            evento->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(oggetto, evento);
        oggetto->removeEventFilter(this);
        deleteLater();
        return true;
    }
};

}  // namespace

template <class Vista>
bool CelleModificabili<Vista>::modificabile() const
{
    return tastiInSolaLettura || this->editTriggers() != QAbstractItemView::NoEditTriggers;
}

template <class Vista>
bool CelleModificabili<Vista>::edit(const QModelIndex& index,
                                    QAbstractItemView::EditTrigger trigger, QEvent* event)
{
    if (!Vista::edit(index, trigger, event))
        return false;
    QWidget* editor = this->indexWidget(index);
    if (editor && editor != m_editor) {
        m_editor = editor;
        m_cella = index;
        m_testoPrima = index.data(Qt::EditRole);
        m_scritto = false;
        m_uscita = Qt::OtherFocusReason;
        m_fuocoA = nullptr;
        // After the delegate's own filter, so this one sees the editor's keys first.
        editor->installEventFilter(this);
    }
    return true;
}

template <class Vista>
void CelleModificabili<Vista>::keyPressEvent(QKeyEvent* event)
{
    const int k = event->key();
    const bool invio = k == Qt::Key_Return || k == Qt::Key_Enter;
    const bool tab = (k == Qt::Key_Tab || k == Qt::Key_Backtab) &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!(invio || tab) || !modificabile() || !this->currentIndex().isValid()) {
        Vista::keyPressEvent(event);
        return;
    }
    event->accept();
    const FineCella fine = invio ? FineCella::Invio
                           : k == Qt::Key_Backtab || event->modifiers() & Qt::ShiftModifier
                               ? FineCella::TabIndietro
                               : FineCella::Tab;
    if (m_editor) {
        (void)termina(fine, event->modifiers());
        return;
    }
    (void)lascia({this->currentIndex(), fine, false, false, event->modifiers()});
}

template <class Vista>
void CelleModificabili<Vista>::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex cella = this->indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && cella.isValid() && doppioClic && !m_editor) {
        this->setCurrentIndex(cella);
        if (doppioClic(cella)) {
            event->accept();
            return;
        }
    }
    Vista::mouseDoubleClickEvent(event);
}

template <class Vista>
bool CelleModificabili<Vista>::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_editor && evento->type() == QEvent::FocusOut) {
        m_uscita = static_cast<QFocusEvent*>(evento)->reason();
        m_fuocoA = QApplication::focusWidget();
    }
    if (oggetto == m_editor && evento->type() == QEvent::KeyPress) {
        auto* tasto = static_cast<QKeyEvent*>(evento);
        const bool altri = tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        switch (tasto->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                (void)termina(FineCella::Invio, tasto->modifiers());
                return true;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                if (altri)
                    break;
                (void)termina(
                    tasto->key() == Qt::Key_Backtab || tasto->modifiers() & Qt::ShiftModifier
                        ? FineCella::TabIndietro
                        : FineCella::Tab,
                    tasto->modifiers());
                return true;
            case Qt::Key_Escape:
                annulla();
                return true;
            default:
                break;
        }
    }
    return Vista::eventFilter(oggetto, evento);
}

template <class Vista>
void CelleModificabili<Vista>::commitData(QWidget* editor)
{
    // A message shown while the text is written takes the focus from the editor, and the
    // delegate then writes it again from inside this write: once is enough. Late writes of
    // an editor already closed are dropped.
    if (m_inScrittura || editor != m_editor)
        return;
    m_inScrittura = true;
    Vista::commitData(editor);
    m_inScrittura = false;
    m_scritto = true;
}

template <class Vista>
void CelleModificabili<Vista>::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Closed already, or asked from inside its own write: whoever writes closes it after.
    if (editor != m_editor || m_inScrittura)
        return;
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        chiudi(editor, hint);
        return;
    }
    const CellaLasciata c = lasciata(FineCella::Altrove, {});
    const QPersistentModelIndex cella = c.cella;
    const bool conUnClic = m_uscita == Qt::MouseFocusReason;
    chiudi(editor, QAbstractItemDelegate::NoHint);
    if (lascia({cella, c.fine, c.scritta, c.cambiata, c.modificatori}) || !conUnClic)
        return;
    // A click on a button (OK, Salva, Chiudi) left a value the rules refused: the button
    // is not pressed, as a close or a save stops at the refused value.
    auto* pulsante = qobject_cast<QAbstractButton*>(m_fuocoA.data());
    if (pulsante && pulsante->window() == this->window() && !this->isAncestorOf(pulsante))
        new PressioneTrattenuta(pulsante);
}

template <class Vista>
bool CelleModificabili<Vista>::confermaEditor()
{
    return !m_editor || termina(FineCella::Altrove);
}

template <class Vista>
bool CelleModificabili<Vista>::termina(FineCella fine, Qt::KeyboardModifiers modificatori)
{
    QWidget* editor = m_editor;
    const QPersistentModelIndex cella = m_cella;
    commitData(editor);
    const CellaLasciata c = lasciata(fine, modificatori);
    if (m_editor == editor)
        chiudi(editor, QAbstractItemDelegate::NoHint);
    return lascia({cella, c.fine, c.scritta, c.cambiata, c.modificatori});
}

template <class Vista>
CellaLasciata CelleModificabili<Vista>::lasciata(FineCella fine,
                                                 Qt::KeyboardModifiers modificatori) const
{
    const QModelIndex cella = m_cella;
    const bool cambiata = m_scritto && cella.isValid() && cella.data(Qt::EditRole) != m_testoPrima;
    return {cella, fine, m_scritto, cambiata, modificatori};
}

template <class Vista>
void CelleModificabili<Vista>::annulla()
{
    if (QWidget* editor = m_editor)
        chiudi(editor, QAbstractItemDelegate::RevertModelCache);
}

template <class Vista>
void CelleModificabili<Vista>::chiudi(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    m_editor = nullptr;
    m_cella = QPersistentModelIndex();
    editor->removeEventFilter(this);
    // The focus comes back to the grid when it was in the editor, also while a message has
    // the window inactive; a control the user went to keeps it.
    QWidget* fuoco = this->window()->focusWidget();
    const bool fuocoNellEditor = fuoco && (fuoco == editor || editor->isAncestorOf(fuoco));
    Vista::closeEditor(editor, hint);
    if (fuocoNellEditor && !this->hasFocus())
        this->setFocus(Qt::OtherFocusReason);
}

template <class Vista>
bool CelleModificabili<Vista>::lascia(const CellaLasciata& c)
{
    if (!c.cella.isValid())
        return true;
    const QPersistentModelIndex cella = c.cella;
    if (regole && !regole(c)) {
        if (c.fine != FineCella::Altrove && cella.isValid() && this->currentIndex() != cella)
            this->setCurrentIndex(cella);
        return false;
    }
    if (c.fine == FineCella::Altrove || !cella.isValid())
        return true;
    const CellaLasciata ora{cella, c.fine, c.scritta, c.cambiata, c.modificatori};
    const QModelIndex dove = c.fine == FineCella::Invio && dopoInvio ? dopoInvio(cella)
                             : c.fine == FineCella::Tab && dopoTab   ? dopoTab(cella)
                                                                     : predefinita(ora);
    if (dove.isValid()) {
        if (dove != this->currentIndex())
            this->setCurrentIndex(dove);
    } else if (c.fine != FineCella::Invio && !this->tabKeyNavigation()) {
        this->focusNextPrevChild(c.fine == FineCella::Tab);
    }
    return true;
}

template <class Vista>
QModelIndex CelleModificabili<Vista>::predefinita(const CellaLasciata& c)
{
    if (c.fine == FineCella::Invio)
        return {};
    if (!this->tabKeyNavigation())
        return {};
    if (this->currentIndex() != c.cella)
        this->setCurrentIndex(c.cella);
    return this->moveCursor(
        c.fine == FineCella::Tab ? QAbstractItemView::MoveNext : QAbstractItemView::MovePrevious,
        Qt::NoModifier);
}

template <class Vista>
QModelIndex CelleModificabili<Vista>::moveCursor(QAbstractItemView::CursorAction azione,
                                                 Qt::KeyboardModifiers modificatori)
{
    const QModelIndex dove = Vista::moveCursor(azione, modificatori);
    const int fisse = colonneFisse();
    if (fisse <= 0 || !dove.isValid() || dove.column() >= fisse)
        return dove;
    // Back over the fixed columns goes to the end of the row above; any other move onto them
    // stops at the first free column of its row.
    const QModelIndex ora = this->currentIndex();
    if (azione == QAbstractItemView::MovePrevious)
        return ora.row() > 0 ? this->model()->index(ora.row() - 1, this->model()->columnCount() - 1)
                             : ora;
    return this->model()->index(dove.row(), fisse);
}

template <class Vista>
void CelleModificabili<Vista>::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex sotto = this->indexAt(event->position().toPoint());
    const int fisse = colonneFisse();
    if (fisse > 0 && sotto.isValid() && sotto.column() < fisse) {
        // A click on a fixed cell chooses its row.
        this->setCurrentIndex(this->model()->index(sotto.row(), fisse));
        event->accept();
        return;
    }
    Vista::mousePressEvent(event);
}

template class CelleModificabili<QTableWidget>;
template class CelleModificabili<QTableView>;

bool usaCelleModificabili(const QAbstractItemView* vista)
{
    return dynamic_cast<const CelleModificabili<QTableWidget>*>(vista) ||
           dynamic_cast<const CelleModificabili<QTableView>*>(vista);
}

bool confermaCelleAperte(QWidget* finestra)
{
    QWidget* w = finestra->window();
    const auto viste = w->findChildren<QAbstractItemView*>();
    for (QAbstractItemView* v : viste) {
        // A dialog the window owns has grids of its own.
        if (v->window() != w)
            continue;
        if (auto* g = dynamic_cast<CelleModificabili<QTableWidget>*>(v)) {
            if (!g->confermaEditor())
                return false;
        } else if (auto* t = dynamic_cast<CelleModificabili<QTableView>*>(v)) {
            if (!t->confermaEditor())
                return false;
        }
    }
    return true;
}

}  // namespace base::ui
