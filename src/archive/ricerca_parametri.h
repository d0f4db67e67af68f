#pragma once

// The search dialog's parameter files: remembered searches ("Ric_"), locked parameters
// ("RicBlocca_") and the default parameters of an archive kind ("Default.~12" to "~15").

#include "archive/archivio.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace archive {

inline constexpr int NumCondizioniRicerca = 22;
inline constexpr int NumScelteGiacenza = 2;
inline constexpr int RigheParametriRicerca = 40;

/// 40 lines, Windows-1252, CR LF; flags "1" or empty, integers empty for 0, texts cleaned:
///   1 duplicates show the first holder     2 condition of row 2    3 choose one only
///   4 stock choice                         5 condition of row 1    6 field of row 1
///   7 value of row 1                       8 condition of row 3    9 value of row 2
///  10 active-state choice                 11 field of row 2       12 field of row 3
///  13 value of row 3                      14 row 2 shown          15 row 3 shown
///  16 letters and digits only             17 start the action     18 action chosen
///  19 current column of the table         20..39 empty            40 "ScNfilVx9Ukj"
/// A field is the text of its box item.
struct ParametriRicerca {
    bool duplicatiPrimo = false;
    int condizione2 = 1;
    bool unSolo = false;
    int giacenza = 0;
    int condizione1 = 0;
    QString campo1;
    QString valore1;
    int condizione3 = 1;
    QString valore2;
    int attivi = 2;
    QString campo2;
    QString campo3;
    QString valore3;
    bool riga2 = false;
    bool riga3 = false;
    bool soloLettereNumeri = false;
    bool avvia = false;
    int azione = 0;
    int colonna = 0;

    bool operator==(const ParametriRicerca&) const = default;
};

[[nodiscard]] QByteArray formatParametriRicerca(const ParametriRicerca& p);
/// Lines 1 to 19 (missing ones are empty; the end line is not looked for). Condition indexes
/// and the stock choice are limited to their boxes; any other bad number reads 0 and sets
/// errore.
[[nodiscard]] ParametriRicerca parseParametriRicerca(QByteArrayView bytes, bool& errore);

/// Writes the whole file; a failure is logged under "SalvaIn" and the old file kept.
void SalvaParametriRicerca(const QString& file, const ParametriRicerca& p);
/// False, p unchanged, when the file cannot be read ("CaricaDa >>> " + file); a bad number
/// is reported naming the file after reading. An empty file (0 bytes) is said to be empty
/// and counts as not read.
[[nodiscard]] bool CaricaParametriRicerca(const QString& file, ParametriRicerca& p);

/// "Ric_" + mask + "_" + SlotBloccoArchivio + ".tmp" in the temporary folder.
[[nodiscard]] QString FileRicercaMemorizzata(const RecArchivio& arc, int maschera);
/// "RicBlocca_" + slot + ".tmp" in the temporary folder.
[[nodiscard]] QString FileBloccoRicerca(int slot);
/// "Default." + "~12" customers, "~13" suppliers, "~15" personal, "~14" any other kind, in
/// the user's system folder.
[[nodiscard]] QString FileDefaultRicerca(const RecArchivio& arc);

}  // namespace archive
