#pragma once

// The message list: a window beside the work that long jobs fill line by line.

#include <QDialog>

#include <memory>

class QTextEdit;

namespace shell::ui {

class TFormMesInMemo : public QDialog {
    Q_OBJECT
public:
    explicit TFormMesInMemo(QWidget* parent = nullptr);

    /// The lines now in the list.
    int righe() const;
    void svuota();
    void aggiungi(const QString& testo);

public slots:
    /// Esc and the close box close the list as a click on it does.
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QTextEdit* m_memo1;
};

/// The message list's unit state; the window is kept from its first use until
/// LiberaMessaggiMemo.
struct StatoMessaggiMemo {
    bool MessaggiMemoCreatoOk = false;
    bool MessaggiMemoApertoOk = false;
    bool cursoreAttesa = false;
    std::unique_ptr<TFormMesInMemo> finestra;
};

StatoMessaggiMemo& statoMessaggiMemo();

/// Shows the list empty, captioned with the title when one is given, and the hourglass.
void ApriMessaggiMemo(const QString& titolo = QString());
/// Adds a line (the list is emptied first when it holds more than 300). While the list is
/// hidden it is shown empty instead and the text is lost.
void AggiungiMessaggioMemo(const QString& testo);
/// Hides the list and gives the normal cursor back.
void ChiudiMessaggiMemo();
/// Frees the window.
void LiberaMessaggiMemo();

}  // namespace shell::ui
