#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace testreport {

/// Drives modal windows: each step waits until the active modal window has the given
/// object name, then acts on it (clicking a button that opens the next window is fine).
class CopioneModale {
public:
    struct Passo {
        QString finestra;
        std::function<void(QWidget*)> azione;
    };

    explicit CopioneModale(std::vector<Passo> passi) : m_passi(std::move(passi))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { passo(); });
        m_timer.start();
        m_tempo.start();
    }

    bool finito() const { return m_indice >= m_passi.size(); }
    std::size_t eseguiti() const { return m_indice; }

private:
    void passo()
    {
        if (finito())
            return;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != m_passi[m_indice].finestra) {
            // A step that never comes must not hang the test: close what is open.
            if (w && m_tempo.elapsed() > 20000)
                w->close();
            return;
        }
        auto azione = m_passi[m_indice].azione;
        ++m_indice;
        m_tempo.restart();
        azione(w);
    }

    std::vector<Passo> m_passi;
    std::size_t m_indice = 0;
    QTimer m_timer;
    QElapsedTimer m_tempo;
};

}  // namespace testreport
