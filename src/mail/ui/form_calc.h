#pragma once

// The formula calculator window with its pad, memory and paper roll.

#include <QDialog>
#include <QRect>
#include <QString>

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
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
    void changeEvent(QEvent* evento) override;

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
    /// Places the keys for the scientific choice at the window's font size.
    void disponiTastiera();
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
    /// A key of the pad: its row, first column (the fourth is the operators') and columns.
    struct PostoPad {
        QPushButton* tasto;
        int riga;
        int colonna;
        int colonne;
    };
    std::vector<PostoPad> m_postiPad;
    /// The scientific controls and where they go at the window's own font size.
    std::vector<std::pair<QWidget*, QRect>> m_postiScientifici;
    QWidget* m_tastiera = nullptr;
    double m_puntiCarattere = 0;
    int m_righeRotolo = 0;
};

/// The calculator; in return mode the result box's text when the user handed it back,
/// otherwise the starting text unchanged.
QString ApriCalcolatrice(const QString& testo, bool riporta);

}  // namespace mail::ui
