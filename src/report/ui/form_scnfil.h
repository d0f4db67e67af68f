#pragma once

// "Gestione configurazioni": the named-configuration chooser, also the program's file chooser.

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

    /// "Trasformare i nomi in minuscolo tranne le iniziali", as left by the user.
    bool nomiInizialiMaiuscole() const;
    /// The list's font size, as left by the "+" and "-" buttons.
    int carattereElenco() const;

private:
    void chiudi(int esito);
    void selezionaNome(int indice);
    /// The row the user selected, by mouse or keys; -1 when none.
    int rigaScelta() const;
    void Button_cancClick();
    void impostaCarattere(int dimensione);

    int m_carattere = 10;
    QTabWidget* m_pageControl1 = nullptr;
    QGroupBox* m_groupBox1 = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QToolButton* m_buttonUltm = nullptr;
    QListWidget* m_listBox1 = nullptr;
    QLabel* m_label1 = nullptr;
    QToolButton* m_speedButton1 = nullptr;
    QToolButton* m_speedButton2 = nullptr;
    QToolButton* m_speedButton3 = nullptr;
    QToolButton* m_speedButton4 = nullptr;
    QPushButton* m_bitBtn1 = nullptr;
    QPushButton* m_buttonCanc = nullptr;
    QPushButton* m_buttonLoad = nullptr;
    QLineEdit* m_edit2 = nullptr;
    QToolButton* m_buttonAzz = nullptr;
    QPushButton* m_bitBtn3 = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QCheckBox* m_checkBox2 = nullptr;
    QCheckBox* m_checkBox3 = nullptr;
};

/// Installs the window as the configurations chooser (report::finestraConfigurazioni()).
void installaFinestraConfigurazioni();

}  // namespace report::ui
