#pragma once

// "Versione": the about box with the program's edition, memory use and the maker's links.

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace shell::ui {

/// The machine's memory as the about box shows it, in bytes.
struct StatoMemoria {
    quint64 totaleFisica = 0;
    quint64 disponibileFisica = 0;
    quint64 totaleVirtuale = 0;
    quint64 disponibileVirtuale = 0;
    int carico = 0;  ///< percent of physical memory in use
};

/// Read from the operating system; zeros when it cannot be read.
StatoMemoria leggiStatoMemoria();
/// The three memory lines (Label5, Label6, Label7); amounts in kb with the locale's
/// thousands separator.
std::array<QString, 3> TestiMemoria(const StatoMemoria& memoria);

/// "Versione": name, edition and date of the program, memory use, the maker's links and
/// whether the box shows at every start.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    /// Fills the controls from the program's globals.
    void riempi();
    /// The memory lines; with dettagli also the two hidden ones, made visible.
    void aggiornaMemoria(bool dettagli);
    /// The subject of the support e-mail.
    static QString OggettoEmail();

    void done(int esito) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void visualizzaManuale();
    QLabel* m_programIcon = nullptr;
    QLabel* m_productName = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_comments = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_label9 = nullptr;
    QLabel* m_label8 = nullptr;
    QLabel* m_labelAcq = nullptr;
    QLabel* m_label5 = nullptr;
    QLabel* m_label6 = nullptr;
    QLabel* m_label7 = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QPushButton* m_buttonManuale = nullptr;
    QPushButton* m_oKButton = nullptr;
};

/// Creates the box, fills it, shows it modally, keeps its check box in
/// MostraVersioneAvvioOk and frees it.
void ApriVersione();

}  // namespace shell::ui
