#include "base/ui/scelta_utente.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>

namespace base::ui {

namespace {

/// Knows whether the view is handling the user's key or mouse event right now.
class SceltaUtente : public QObject {
public:
    explicit SceltaUtente(QAbstractItemView* vista) : QObject(vista)
    {
        vista->installEventFilter(this);
        vista->viewport()->installEventFilter(this);
    }

    bool dallUtente() const { return m_inInput; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        switch (evento->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                segna();
                break;
            case QEvent::MouseMove:
                if (static_cast<QMouseEvent*>(evento)->buttons() != Qt::NoButton)
                    segna();
                break;
            default:
                break;
        }
        return QObject::eventFilter(oggetto, evento);
    }

private:
    /// The flag holds while the event is handled, up to the next turn of the event loop.
    void segna()
    {
        if (m_inInput)
            return;
        m_inInput = true;
        QMetaObject::invokeMethod(
            this, [this] { m_inInput = false; }, Qt::QueuedConnection);
    }

    bool m_inInput = false;
};

}  // namespace

void SeguiSceltaUtente(QAbstractItemView* vista, std::function<void(const QModelIndex&)> azione)
{
    auto* scelta = new SceltaUtente(vista);
    QObject::connect(vista->selectionModel(), &QItemSelectionModel::currentChanged, scelta,
                     [scelta, azione = std::move(azione)](const QModelIndex& corrente) {
                         if (scelta->dallUtente() && corrente.isValid())
                             azione(corrente);
                     });
}

}  // namespace base::ui
