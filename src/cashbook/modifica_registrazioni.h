#pragma once

// Bulk change and deletion of an account's registrations over a period, and the code
// conversion table "Tab_pModDaa.tmp".

#include "cashbook/conto.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace cashbook {

enum class OperazioneModifica {
    CambioCodice,  ///< one code becomes another
    Tabella,       ///< the conversion table, row by row
    Cancella,      ///< every registration of the period
    ConvertiLire,  ///< amounts from euro to lire
};

inline constexpr int ColonneTabModDaa = 5;
/// "dal cod.", "al cod.", "N.Utilizzato", "Annotazione", "Descrizione codice".
using RigaTabModDaa = std::array<QString, ColonneTabModDaa>;
/// Row 0 holds the headings.
using TabModDaa = std::vector<RigaTabModDaa>;

/// The headings and 100 empty rows.
TabModDaa tabModDaaVuota();
void intestaTabModDaa(TabModDaa& tab);
/// The last row from 1 whose "dal cod." is not empty; 0 when none.
int ultimaRigaTabModDaa(const TabModDaa& tab);

/// Layout, CR LF lines in Windows-1252:
///   1       last row in use, decimal
///   2       columns per row, decimal (5)
///   3..22   empty
///   23      "Vx9Ukj"
///   24 on   rows 0..last, one line per cell, trimmed and without control characters.
QByteArray formatTabModDaa(const TabModDaa& tab);
/// Reads the file into tab (last + 100 rows, emptied first); a row count or column count
/// that is not a number reads as 0 and sets numeroErrato. A file cut short gives empty
/// cells. The headings are written again.
void parseTabModDaa(QByteArrayView bytes, TabModDaa& tab, bool& numeroErrato);
/// "Tab_pModDaa.tmp" in CartellaTmp.
QString percorsoTabModDaa();
/// A file that cannot be opened leaves the table as it is (headings written again); a bad
/// number shows "Dati numerici errati" with the path. False when the file is there but was not
/// read whole (not opened, or a count that is not a number): its rows may be missing.
bool LeggiTabModDaa(TabModDaa& tab);
[[nodiscard]] platform::Result ScriviTabModDaa(const TabModDaa& tab);

/// Unit state, kept for the run of the program.
struct StatoModificaRapida {
    QString CodiceModificaRapida;
    QDate DataDaModificaRapida;  ///< invalid until the window first opens
    QDate DataAModificaRapida;
    QString CodiceDa;
    QString CodiceA;
    int ContatoreModificaRapida = 0;
};

StatoModificaRapida& statoModificaRapida();

/// Applies the operation to the account's registrations from the first date to the
/// second, month file by month file, each under its archive lock (a refused lock skips the
/// month), and writes each changed month together with its recomputed totals
/// (updateMonthWithTotals). A single sheet is one file without totals. Bare day keys are
/// completed with the file's own month and year. Returns the registrations changed in the
/// files written; a month that could not be written counts nothing and keeps its totals,
/// which are those of the movements written. Uses CodiceDa and CodiceA.
int ModificaRegistrazioniPeriodo(const Conto& conto, OperazioneModifica op, const TabModDaa& tab,
                                 int giorno1, int mese1, int anno1, int giorno2, int mese2,
                                 int anno2);
/// Counts the codes used in the account's period into the table (read only, no locks); nuovi
/// gets the codes added. soloVecchi: only codes missing from the code list loaded.
int CercaCodiciUsati(const Conto& conto, TabModDaa& tab, bool soloVecchi, int giorno1, int mese1,
                     int anno1, int giorno2, int mese2, int anno2, int& nuovi);

/// The command "Modifica" / "Cancella" (didascalia: the button's caption): checks the
/// period and codes, runs the pass on the account and returns the result line
/// ("Modificate 12 reg."), also logged; empty when it stopped before the pass.
QString EseguiModificaRapida(const Conto& conto, OperazioneModifica op, const TabModDaa& tab,
                             const QDate& dal, const QDate& al, const QString& codice1,
                             const QString& codice2, const QString& didascalia);
/// EseguiModificaRapida on the active account.
QString EseguiModificaRapida(OperazioneModifica op, const TabModDaa& tab, const QDate& dal,
                             const QDate& al, const QString& codice1, const QString& codice2,
                             const QString& didascalia);
/// The command "Ricerca Codici utilizzati" on the account; returns the result line.
QString RicercaCodiciUsati(const Conto& conto, TabModDaa& tab, bool soloVecchi, const QDate& dal,
                           const QDate& al);
/// RicercaCodiciUsati on the active account.
QString RicercaCodiciUsati(TabModDaa& tab, bool soloVecchi, const QDate& dal, const QDate& al);
/// "Descrizione codice" of every row with a code, from the account's code list.
void DecodificaCodiciTabella(const Conto& conto, TabModDaa& tab);
/// DecodificaCodiciTabella with the active account's code list.
void DecodificaCodiciTabella(TabModDaa& tab);

}  // namespace cashbook
