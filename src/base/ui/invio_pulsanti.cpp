/*
 * Lets Return or keypad Enter click the focused push or tool button, through one application-wide
 * event filter. The filter looks only at key presses. Any other key, any modifier other than the
 * keypad one, or an object that is not a focused button passes through untouched. A named child of
 * the application guards against installing the filter twice.
 */
#include "base/ui/invio_pulsanti.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace base::ui {

namespace {

class InvioPulsanti : public QObject {
public:
    explicit InvioPulsanti(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return QObject::eventFilter(o, e);
        auto* pulsante = qobject_cast<QPushButton*>(o);
        auto* strumento = qobject_cast<QToolButton*>(o);
        // Only push and tool buttons qualify. Check boxes and radio buttons keep Qt's own handling
        // of Enter.
        QAbstractButton* b = pulsante ? static_cast<QAbstractButton*>(pulsante) : strumento;
        if (!b || !b->hasFocus())
            return QObject::eventFilter(o, e);
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool invio = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // The keypad modifier is masked out so keypad Enter counts. Ctrl+Enter and other
        // combinations go on to the dialog.
        if (!invio || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(o, e);
        // A key held down presses the button once.
        if (!k->isAutoRepeat() && b->isEnabled() && b->isVisible())
            b->click();
        // The key is consumed even when no click happens (auto-repeat, disabled or hidden button),
        // so it never reaches the dialog's default button.
        return true;
    }
};

}  // namespace

void installaInvioPulsanti()
{
    static constexpr auto nome = u"InvioPulsanti";
    // The filter's object name marks it as a direct child of qApp, so later calls find it and
    // return.
    if (!qApp || qApp->findChild<QObject*>(QString::fromUtf16(nome), Qt::FindDirectChildrenOnly))
        return;
    auto* filtro = new InvioPulsanti(qApp);
    filtro->setObjectName(QString::fromUtf16(nome));
    qApp->installEventFilter(filtro);
}

}  // namespace base::ui
