#pragma once

// The "Totali" page of the monthly sheet: the table of totals, the code combos, the sum box,
// the prefix and the position of the current row.

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace cashbook {
struct ElenchiCodici;
struct TotaliScheda;
}  // namespace cashbook

namespace cashbook::ui {

class PaginaTotaliScheda : public QWidget {
    Q_OBJECT
public:
    explicit PaginaTotaliScheda(QWidget* parent);

    /// The nine figures; a single sheet shows only "del mese".
    void mostraTotali(const TotaliScheda& t, bool schedaUnica);
    void mostraCodici(const ElenchiCodici& elenchi);
    /// The combo of the code's side shows its description, the other one nothing.
    void selezionaCodice(const QString& descrizione, bool entrata);
    /// The texts of both combos, one after the other.
    QString testoCodici() const;
    QString prefisso() const;
    void impostaPrefisso(const QString& prefisso);
    /// While "Somma importi riga attiva" is ticked, the row's amounts go into the sum box.
    void sommaRiga(int riga);
    void mostraPosizione(int riga, int righe);
    /// The group chooser "Codici", shown while groups of codes are active.
    void mostraGruppi(bool attivi);
    /// The combos follow modifica, the prefix buttons prefisso.
    void abilita(bool modifica, bool prefisso);

signals:
    /// The code of the description chosen in a combo; empty when there is none.
    void codiceScelto(const QString& codice);
    /// A click on the label "Codici entrate" or "Codici uscite".
    void sceltaCodici();
    /// A click on the group chooser "Codici".
    void sceltaGruppi();
    void inserisciPrefisso();
    void togliPrefisso();
    void prefissoCambiato();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    std::array<QLabel*, 9> m_totali{};
    std::array<QLabel*, 3> m_titoli{};
    QLabel* m_etichettaEntrate = nullptr;
    QLabel* m_etichettaUscite = nullptr;
    QComboBox* m_entrate = nullptr;  // ComboBox2
    QComboBox* m_uscite = nullptr;   // ComboBox1
    QCheckBox* m_sommaAttiva = nullptr;
    QLineEdit* m_somma = nullptr;
    QComboBox* m_prefisso = nullptr;
    QToolButton* m_insPrefisso = nullptr;
    QToolButton* m_delPrefisso = nullptr;
    QLabel* m_posizione = nullptr;
    QToolButton* m_gruppi = nullptr;  // Button_RicGpp
};

}  // namespace cashbook::ui
