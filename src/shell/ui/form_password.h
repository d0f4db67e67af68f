#pragma once

// "Controllo": the login dialog, its name and password typed in upper case.

#include <QDialog>
#include <QValidator>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell::ui {

/// Upper-case entry: every character typed or pasted is turned to upper case.
class ValidatoreMaiuscolo : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

/// The login dialog "Controllo": user name and password.
class TFormPassWord : public QDialog {
    Q_OBJECT
public:
    explicit TFormPassWord(QWidget* parent = nullptr);

    /// Fills the dialog for a proposed name (remembered for the administrator box rule).
    void prepara(const QString& proposto);
    /// The administrator box rule, also run on every click of the box.
    void CheckBox1Click();

    QString nome() const;
    QString password() const;
    /// "Ricordati" and the administrator box as left by the user.
    bool ricordati() const;
    bool amministratore() const;

private:
    QString m_proposto;
    QLabel* m_labelUt = nullptr;
    QLabel* m_labelAz = nullptr;
    QLabel* m_label1 = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QLabel* m_edit1Label = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QCheckBox* m_checkBox2 = nullptr;
    QLabel* m_edit2Label = nullptr;
    QLineEdit* m_edit2 = nullptr;
    QPushButton* m_bitBtn1 = nullptr;
    QPushButton* m_bitBtn2 = nullptr;
};

/// The login dialog: nome is the proposed name in and the typed one out, password the
/// typed one (both trimmed, upper case); false after "Annulla" or closing. Opening it
/// clears AmministratoreOk; confirming sets RicordatiOk and AmministratoreOk.
bool ChiediCredenziali(QString& nome, QString& password);

/// Installs the login dialog in the access layer (the access services of the start-up are
/// shell::installa()'s); shell::ui::installa() calls it.
void registraFinestreAccessi();

}  // namespace shell::ui
