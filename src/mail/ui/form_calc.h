#pragma once

// The formula calculator window with its pad, memory and paper roll.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace shell::ui {
class ContrattoFinestra;
}

namespace mail::ui {

class TFormCalc : public QDialog {
    Q_OBJECT
public:
    /// riporta shows "Riporta" and starts from testo, evaluated at once.
    TFormCalc(const QString& testo, bool riporta, QWidget* parent = nullptr);

    /// The result box's text.
    QString risultato() const;
    /// Writes the roll when it changed since the opening and keeps the choices in the
    /// last-use state.
    void conclusione();

    void Calcola();
    void Riporta();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void valuta();
    void inserisciValore(const QString& valore);
    void aggiungiTesto(const QString& testo);
    void aggiornaMemoria();
    void aggiornaDecimali();
    void aggiornaScientifica();
    void riportaDaInteressi();
    int codice() const;
    QWidget* creaTastiera();
    QPushButton* tasto(const QString& testo, const QString& nome, QWidget* parent);

    shell::ui::ContrattoFinestra* m_contratto;
    QPlainTextEdit* m_rotolo;
    QLabel* m_cancellaRotolo;
    QComboBox* m_espressione;
    QLineEdit* m_risultato;
    QCheckBox* m_decimali;
    QComboBox* m_sceltaDecimali;
    QCheckBox* m_scientifica;
    QComboBox* m_funzioni;
    QPushButton* m_mc;
    QPushButton* m_rm;
    QPushButton* m_riporta;
    QList<QWidget*> m_tastiScientifici;
    QGridLayout* m_tastiera = nullptr;
    int m_righeRotolo = 0;
};

/// The calculator; in return mode the result box's text when the user handed it back,
/// otherwise the starting text unchanged.
QString ApriCalcolatrice(const QString& testo, bool riporta);

}  // namespace mail::ui
