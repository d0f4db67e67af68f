#include "base/ui/rotella_caselle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QWheelEvent>
#include <QWidget>

namespace base::ui {

namespace {

bool casellaARotella(const QObject* o)
{
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o);
}

/// Hands the wheel to the box's parents, as Qt hands on a wheel its receiver ignores; the
/// event is then accepted, so Qt does not hand it on a second time.
void passaAiGenitori(QWidget* casella, QWheelEvent* e)
{
    QPointF posizione = e->position() + casella->pos();
    for (QWidget* w = casella->isWindow() ? nullptr : casella->parentWidget(); w;
         w = w->parentWidget()) {
        QWheelEvent copia(posizione, e->globalPosition(), e->pixelDelta(), e->angleDelta(),
                          e->buttons(), e->modifiers(), e->phase(), e->inverted(), e->source());
        copia.setTimestamp(e->timestamp());
        if (QCoreApplication::sendEvent(w, &copia) && copia.isAccepted())
            break;
        if (w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation))
            break;
        posizione += w->pos();
    }
    e->accept();
}

class GuardiaRotella : public QObject {
public:
    explicit GuardiaRotella(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Polish && casellaARotella(o)) {
            // Qt would give the box the focus on the wheel itself, before the guard sees it.
            auto* w = static_cast<QWidget*>(o);
            if (w->focusPolicy() == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
        } else if (e->type() == QEvent::Wheel && casellaARotella(o)) {
            auto* w = static_cast<QWidget*>(o);
            if (!w->hasFocus()) {
                passaAiGenitori(w, static_cast<QWheelEvent*>(e));
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

void installaGuardiaRotella()
{
    static constexpr auto nome = u"GuardiaRotella";
    if (!qApp || qApp->findChild<QObject*>(QString::fromUtf16(nome), Qt::FindDirectChildrenOnly))
        return;
    auto* guardia = new GuardiaRotella(qApp);
    guardia->setObjectName(QString::fromUtf16(nome));
    qApp->installEventFilter(guardia);
}

}  // namespace base::ui
