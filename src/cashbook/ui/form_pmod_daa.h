#pragma once

// "Modifica / Cancel. rapida delle registrazioni": bulk change and deletion of the
// registrations of one account over a period.

#include "cashbook/modifica_registrazioni.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace cashbook::ui {

class TFormpModDaa : public QDialog {
    Q_OBJECT
public:
    /// modo: 0 change only, 2 delete only, otherwise both; sceltaConto shows the account
    /// combo.
    TFormpModDaa(int modo, bool sceltaConto, const QString& codice, QWidget* parent = nullptr);

    QTableWidget* tabella() const { return m_tabella; }
    OperazioneModifica operazione() const;
    /// The conversion table as the grid holds it (row 0 the headings).
    TabModDaa leggiTabella() const;
    void scriviTabella(const TabModDaa& tab);
    /// The table of the file, as the grid first shows it; a file not read whole is written
    /// back at closing only once the user has changed the table.
    void tabellaLetta(const TabModDaa& tab, bool intera);

    void AggiornaModificaRapida();
    void BitBtn1Click();         // "Modifica" / "Cancella"
    void BitBtn4Click();         // "Ricerca Codici utilizzati"
    void BitBtn7Click();         // "Decodifica Codici"
    void BitBtn6Click();         // "Ordina Tabella"
    void BitBtn5Click();         // "Azzera Tabella"
    void BitBtn_SelCodClick();   // code into "al cod." of the current row
    void Button_RicGpp1Click();  // code into Edit1
    void Button_RicGpp2Click();  // code into Edit2
    /// Keeps the dates for the next opening and the table when it was in use.
    void salvaStato();

protected:
    /// The table is kept however the window closes: a row still being typed goes with it.
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void attivaContoScelto();
    bool scegliCodice(bool ripiego, QString& codice);
    void larghezzeColonne();

    bool m_sceltaConto;
    bool m_gruppi;
    QComboBox* m_conti;
    QLabel* m_etichettaConto;
    QDateEdit* m_dal;
    QDateEdit* m_al;
    QLineEdit* m_edit1;
    QLineEdit* m_edit2;
    QLabel* m_alCodice;
    QPushButton* m_ricGpp1;
    QPushButton* m_ricGpp2;
    std::array<QRadioButton*, 4> m_radio{};
    QPushButton* m_esegui;
    QLabel* m_esito;
    QWidget* m_pannelloTab;
    QTableWidget* m_tabella;
    QCheckBox* m_soloVecchi;
    TabModDaa m_tabellaAperta;
    bool m_tabellaIntera = true;
};

/// Runs the window for the active account (or the one chosen in it, put back afterwards);
/// checks the module for modifying first. Returns the code given, or its new code when the
/// change replaced it.
void ApriModificaRapida(const QString& codice, bool sceltaConto, int modo, QString& risultato);

}  // namespace cashbook::ui
