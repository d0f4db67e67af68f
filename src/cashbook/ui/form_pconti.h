#pragma once

// "Lista conti": the editor of the account list.

#include "base/ui/griglia_modificabile.h"
#include "cashbook/lista_conti.h"

#include <QDialog>
#include <QTableWidget>

#include <set>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace cashbook::ui {

/// "Lista conti": the accounts of "Conti.Dat".
class TFormpConti : public QDialog {
    Q_OBJECT
public:
    explicit TFormpConti(QWidget* parent = nullptr);

    QTableWidget* griglia() const { return m_griglia; }
    bool salvato() const { return m_salvato; }
    bool modificato() const { return m_modificato; }

    void CaricaGrigliaConti();
    bool SalvaGrigliaConti();
    void StringGrid1Click();  // controls from the current row
    /// Enter: the ditto shortcuts, the kind shown again, the rows numbered.
    void StringGrid1KeyDown(const base::ui::CellaLasciata& c);
    void RadioButton1Click();  // current row from the controls
    void SpeedButton1Click();  // "Cancella"
    void BitBtn1Click();       // "OK"
    void BitBtn3Click();       // "Stampa"
    void Button_TrovaClick();  // phrase search
    void Button_succClick();   // goes on with it

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool FormCloseQuery();
    /// Asks, naming its movements, before the account of riga leaves the list; true when it
    /// has none or the user confirms.
    bool confermaCancellazione(int riga, const QString& descrizione);
    void cercaFrase(bool chiedi);
    std::vector<RigaConti> leggi() const;
    QString cella(int col, int riga) const;
    void impostaCella(int col, int riga, const QString& testo);

    QTableWidget* m_griglia;
    std::array<QRadioButton*, 3> m_tipo{};
    QCheckBox* m_unica;
    QCheckBox* m_visibile;
    QLabel* m_avviso;
    QPushButton* m_succ = nullptr;
    bool m_salvato = false;
    bool m_modificato = false;
    bool m_guardia = false;
    bool m_nonLetto = false;  // "Conti.Dat" is there but was not read
    /// The list as loaded or last saved, and the rows whose removal the user confirmed.
    std::vector<RigaConti> m_salvata;
    std::set<int> m_confermate;
};

/// The account list editor; true when the list was written at least once.
bool ApriListaConti();

}  // namespace cashbook::ui
