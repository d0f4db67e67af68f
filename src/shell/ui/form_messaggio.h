#pragma once

// The wait window of long jobs: message, progress bar and clock, one for the whole program.

#include <QDialog>
#include <QTime>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QTimer;

namespace shell::ui {

/// The wait window: a message, an optional progress bar and a clock; the hourglass
/// cursor stays while it is open. One exists for the whole program (see ApriAttesa).
class TFormMessaggio : public QDialog {
    Q_OBJECT
public:
    explicit TFormMessaggio(QWidget* parent = nullptr);

    /// The clock line, a repaint and the pending events.
    void AggiornaOrologioAttesa();
    void Timer_CronoTimer();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The wait window's routines drive the one window directly.
    friend void ApriAttesa(const QString& messaggio, bool barra);
    friend void AggiornaAttesa(const QString& messaggio, int passo, int totale);
    friend void AvanzaAttesa(int passo, int totale);

    QLabel* m_labelTitolo = nullptr;
    QLabel* m_labelMessaggio = nullptr;
    QProgressBar* m_progressBar1 = nullptr;
    QTimer* m_timerCrono = nullptr;
};

struct EliminaFinestraAttesa {
    void operator()(TFormMessaggio* f) const;
};

/// The wait window's module state.
struct StatoAttesa {
    std::unique_ptr<TFormMessaggio, EliminaFinestraAttesa> finestra;
    bool mostrata = false;
    QTime inizio;
    bool cursoreImpostato = false;  // the override cursor pushed by ApriAttesa
    /// The clock; tests install their own.
    std::function<QTime()> ora = [] { return QTime::currentTime(); };
};

StatoAttesa& statoAttesa();

void ApriAttesa(const QString& messaggio, bool barra);
void ApriAttesaTr(const QString& messaggio);
void ApriAttesaTrBarra(const QString& messaggio, bool barra);
void ApriAttesaTrPiu(const QString& messaggio, const QString& suffisso);
void ApriAttesaTrPiuBarra(const QString& messaggio, const QString& suffisso);
void AggiornaAttesa(const QString& messaggio, int passo, int totale);
/// Moves the bar forward only.
void AvanzaAttesa(int passo, int totale);
void TestoAttesa(const QString& messaggio);
void TestoAttesaTrPiu(const QString& messaggio, const QString& suffisso);
/// Hides the window and pops the hourglass cursor ApriAttesa pushed, if any.
void ChiudiAttesa();
void LiberaAttesa();

}  // namespace shell::ui
