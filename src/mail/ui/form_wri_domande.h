#pragma once

// "Richieste aggiuntive per la compilazione dei documenti": the answers to a letter
// model's extra questions.

#include <QDialog>

class QTableWidget;

namespace shell::ui {
class ContrattoFinestra;
}

namespace mail::ui {

class TFormWriDomande : public QDialog {
    Q_OBJECT
public:
    explicit TFormWriDomande(QWidget* parent = nullptr);

    void ButtonOkClick();
    void ButtonSvuotaClick();
    void ButtonDatiClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void riempiGriglia();
    void adattaColonne();

    QTableWidget* m_griglia;
    shell::ui::ContrattoFinestra* m_contratto;
};

/// Shows the window; true when confirmed with "OK" (the answers are then taken over).
bool ApriDomandeAggiuntive();

}  // namespace mail::ui
