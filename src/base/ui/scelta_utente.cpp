#include "base/ui/scelta_utente.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

namespace base::ui {

namespace {

/// Knows whether the view is handling the user's key or mouse event right now, and acts on
/// a click or Enter that leaves the current index where it was.
class SceltaUtente : public QObject {
public:
    SceltaUtente(QAbstractItemView* vista, std::function<void(const QModelIndex&)> azione)
        : QObject(vista), m_vista(vista), m_azione(std::move(azione))
    {
        vista->installEventFilter(this);
        vista->viewport()->installEventFilter(this);
        connect(vista->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& corrente) {
                    m_correnteCambiata = true;
                    if (m_inInput && corrente.isValid())
                        m_azione(corrente);
                });
        // Emitted once the press has made its index current: when it already was, the
        // click is the user's choice all the same.
        connect(vista, &QAbstractItemView::pressed, this, [this](const QModelIndex& indice) {
            if (m_premutoSinistro && !m_correnteCambiata && indice.isValid() &&
                indice == m_vista->currentIndex())
                m_azione(indice);
        });
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        switch (evento->type()) {
            case QEvent::KeyPress: {
                segna();
                const int tasto = static_cast<QKeyEvent*>(evento)->key();
                // An open editor takes Enter itself; on the view the choice comes before
                // whatever else Enter does there (a default button, a move).
                if (oggetto == m_vista && (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) &&
                    m_vista->currentIndex().isValid())
                    m_azione(m_vista->currentIndex());
                break;
            }
            case QEvent::MouseButtonPress:
                segna();
                m_correnteCambiata = false;
                m_premutoSinistro = static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton;
                break;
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

    QAbstractItemView* m_vista;
    std::function<void(const QModelIndex&)> m_azione;
    bool m_inInput = false;
    bool m_correnteCambiata = false;
    bool m_premutoSinistro = false;
};

}  // namespace

void SeguiSceltaUtente(QAbstractItemView* vista, std::function<void(const QModelIndex&)> azione)
{
    new SceltaUtente(vista, std::move(azione));
}

void MostraVoceConDato(QAbstractItemView* vista, int ruolo, const QVariant& valore)
{
    const QAbstractItemModel* modello = vista->model();
    const QModelIndexList trovate =
        modello->match(modello->index(0, 0), ruolo, valore, 1, Qt::MatchRecursive);
    if (!trovate.isEmpty())
        vista->setCurrentIndex(trovate.first());
}

}  // namespace base::ui
