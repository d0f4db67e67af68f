#pragma once

// Payment-term codes: the instalment dates and amounts a code gives, and the instalment grid
// of a document.
//
// A code C with A = |C| reads, from the right: units and tens N0 (instalments, 0 one at the
// start date), hundreds D (0 the start day, 1 end of month, 2 the 15th), thousands K (interval
// of K + 2 half-months), ten-thousands T (intervals skipped), the rest G (extra days); a
// negative code moves every instalment one interval earlier. 300 is "no due dates" and not
// valid; 400 is valid and gives none.

#include <QString>

#include <vector>

namespace docstore {

inline constexpr int CodiceNessunaScadenza = 300;
inline constexpr int CodiceSenzaDate = 400;
inline constexpr int MassimoCodiceScadenze = 1599200;

/// The excluded periods and the fixed-day switch, read from the system settings.
struct RegoleScadenze {
    bool ScadenzeGiorniFissi = false;
    bool DicembreEscluso = false;
    int GiornoDaDicembre = 23;
    int GiornoGennaio = 10;
    bool AgostoEscluso = false;
    int GiornoDaAgosto = 10;
    int GiornoAAgosto = 31;
    int GiornoSpostaAgosto = 10;
    int AgostoInSettembre = 1;
    int TipoArrImporti = 12;
};

/// The rules as the system settings hold them now.
[[nodiscard]] RegoleScadenze regoleScadenze();

struct Scadenze {
    /// Due dates separated by single blanks; with the show-last flag the last amount in
    /// brackets before the last date.
    QString date;
    /// The instalment amount formatted; empty for a zero total.
    QString importoRata;
    int n = 0;
    /// The rounded instalment amount; 0 when none.
    double ImportoRataScad = 0;
};

[[nodiscard]] bool CodiceScadenzeValido(int codice);

/// Moves a date forward by h half-months; whole dates, so every year and leap day is right.
void SpostaMezziMesi(int& giorno, int& mese, int& anno, int h, const RegoleScadenze& r);
/// A due date inside an excluded period of December or August moves out of it.
void CorreggiMesiEsclusi(int& giorno, int& mese, int& anno, const RegoleScadenze& r);

[[nodiscard]] Scadenze CalcolaScadenze(int giorno, int mese, int anno, bool mostraUltima,
                                       double totale, int codice, const RegoleScadenze& r);
[[nodiscard]] Scadenze CalcolaScadenze(int giorno, int mese, int anno, bool mostraUltima,
                                       double totale, int codice);

/// "Euro " + amount + " - " + dates (dates only for a zero total), cut to massimo with " ...";
/// empty for an invalid code.
[[nodiscard]] QString TestoScadenzeCodice(int giorno, int mese, int anno, double totale,
                                          int massimo, int codice, const RegoleScadenze& r);
[[nodiscard]] QString TestoScadenzeCodice(int giorno, int mese, int anno, double totale,
                                          int massimo, int codice);

/// The code the builder's choices make: 300 without due dates.
struct SceltaCodiceScadenze {
    bool conScadenza = true;
    int rate = 1;
    int regolaGiorno = 0;  ///< 0 data fattura, 1 fine mese, 2 15 del mese
    int intervallo = 0;    ///< 0..8: 30, 45 ... 150 days
    int rateSaltate = 0;   ///< 0..7
    int giorniAggiunti = 0;
    bool anticipate = false;
};
[[nodiscard]] int CodiceDaScelte(const SceltaCodiceScadenze& s);

/// The instalment grid of a document: column 0 row number, 1 weekday, 2 date, 3 amount.
struct GrigliaRate {
    std::vector<std::vector<QString>> righe;  ///< rows from 1; each has 4 cells
    QString codice;                           ///< the payment-term box
    bool modoAccontoVisibile = false;
    int modoAcconto = 0;  ///< 0 none, 1 advance added to the first, 2 advance is the first
    double AccontoRate = 0;
    double TotaleRate = 0;
    int giorno = 0;  ///< the document date
    int mese = 0;
    int anno = 0;
    bool manuale = false;  ///< the hosting form's manual switches
};

/// Stores the total; a change recomputes the grid.
void AggiornaTotaleRate(GrigliaRate& g, double totale);
/// Fills weekdays, dates (with scriviDate) and amounts; false when not forced and under manual
/// control, or for code 400. Grows the grid to the instalments it needs.
bool CalcolaRateGriglia(GrigliaRate& g, bool scriviDate, bool forza);
/// "N|date|amount|..." over the rows with a date; empty when none.
[[nodiscard]] QString SerializzaRate(const GrigliaRate& g);

}  // namespace docstore
