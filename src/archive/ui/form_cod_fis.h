#pragma once

// "Calcolo Codice Fiscale": a person's data, with the town's code from the municipalities
// table, worked into the fiscal code of the element in the record editor.

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace base::ui {
class CampoData;
}  // namespace base::ui

namespace archive::ui {

class TFormCodFis : public QDialog {
    Q_OBJECT
public:
    TFormCodFis(const QString& cognome, const QString& nome, QWidget* parent = nullptr);

    /// The code of the data typed; empty while one of them is missing.
    QString codice() const;

private:
    void cercaComune();
    void aggiorna();
    void riporta();

    QLineEdit* m_cognome;
    QLineEdit* m_nome;
    QRadioButton* m_maschio;
    QRadioButton* m_femmina;
    base::ui::CampoData* m_nascita;
    QLineEdit* m_comune;
    QLineEdit* m_codiceComune;
    QLabel* m_codice;
};

/// Opens the dialog on the element in the record editor; "Riporta" writes the code into the
/// fiscal-code field. True when written.
bool ApriCodiceFiscaleInser(QWidget* parent);

}  // namespace archive::ui
