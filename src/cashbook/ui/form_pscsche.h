#pragma once

// "Visualizza scheda del": the month, year and account of the monthly sheet to open.

#include "base/ui/casella_intero.h"
#include "cashbook/conto.h"
#include "cashbook/conto_attivo.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QWidget;

namespace cashbook::ui {

class TastiRapidi;

/// "Visualizza scheda del": month, year and, when asked, account of the sheet to open.
class TFormpScSche : public QDialog {
    Q_OBJECT
public:
    TFormpScSche(const QString& titolo, bool conConto, QWidget* parent = nullptr);

    QComboBox* conti() const { return m_conti; }
    base::ui::CasellaIntero* anno() const { return m_anno; }
    int mese() const;  ///< 1..12
    void impostaMese(int mese);
    TastiRapidi* rapidi() const { return m_rapidi; }
    bool confermato() const { return m_ok; }
    bool schedaUnicaVisibile() const;

    void BitBtn1Click();
    void JvXPButton1Click();  // "Mese Precedente"
    void JvXPButton2Click();  // "Mese Successivo"
    void ComboBox1Change();

private:
    QComboBox* m_conti;
    base::ui::CasellaIntero* m_anno;
    QButtonGroup* m_mesi;
    QWidget* m_pannelloMese;
    QLabel* m_schedaUnica;
    TastiRapidi* m_rapidi;
    bool m_ok = false;
};

/// Chooses the month and year of the sheet (and the account with conConto); on OK they
/// become active. True when confirmed.
bool ScegliScheda(const QString& titolo, bool conConto);
/// The sheet to copy (or, with sposta, move) rows to, chosen with its account: the chooser
/// starts on ultima (the last target) and scelta holds the one chosen, for the caller to
/// remember once it is a target; the active account is left as it was. Nothing when the
/// chooser is cancelled.
std::optional<MeseConto> ScegliSchedaDestinazione(bool sposta, const TSaveContoAttivo& ultima,
                                                  TSaveContoAttivo& scelta);
/// Copies (or, with sposta, moves) the sheet's current row (soloRiga) or rows to a sheet the
/// user chooses, starting on the sheet's last target, which it then remembers.
void TrasferisciSuSchedaScelta(bool sposta, bool soloRiga, int riga);

}  // namespace cashbook::ui
