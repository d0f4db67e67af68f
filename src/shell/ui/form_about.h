#pragma once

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

    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Comments;
    QLabel* Label4;
    QLabel* Label9;
    QLabel* Label8;
    QLabel* Label_acq;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QCheckBox* CheckBox1;
    QPushButton* ButtonManuale;
    QPushButton* OKButton;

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
};

/// Creates the box, fills it, shows it modally, keeps its check box in
/// MostraVersioneAvvioOk and frees it.
void ApriVersione();

}  // namespace shell::ui
