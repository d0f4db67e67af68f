#pragma once

#include "report/configurazioni.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace report::ui {

/// "Gestione configurazioni": lists the configurations of one kind; in save mode a name is
/// typed, in select mode one is picked. Also the program's own file chooser. It reads and
/// leaves the module state (statoConfigurazioni()); the chooser applies the outcome.
class TFormScNfil : public QDialog {
    Q_OBJECT
public:
    explicit TFormScNfil(const RichiestaConfigurazioni& richiesta, QWidget* parent = nullptr);

    /// Refills the list from the folder (ElencoConfigurazioni).
    void ElencoConfigurazioni();
    void AggiornaComandi();
    void DimensionaFormConfigurazioni();

    QTabWidget* PageControl1;
    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QToolButton* Button_Ultm;
    QListWidget* ListBox1;
    QCheckBox* CheckBox1;  // "chiedere conferma ad ogni cancellazione"
    QCheckBox* CheckBox2;  // "Cancellare la riga evidenziata e tutte le righe precedenti"
    QCheckBox* CheckBox3;  // "Trasformare i nomi in minuscolo tranne le iniziali"
    QLabel* Label1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QPushButton* BitBtn1;
    QPushButton* Button_canc;
    QPushButton* Button_Load;
    QLineEdit* Edit2;
    QToolButton* Button_Azz;
    QPushButton* BitBtn3;

private:
    void chiudi(int esito);
    void selezionaNome(int indice);
    void Button_cancClick();
    void impostaCarattere(int dimensione);

    int m_carattere = 10;
};

/// Installs the window as the configurations chooser (report::finestraConfigurazioni()).
void installaFinestraConfigurazioni();

}  // namespace report::ui
