#pragma once

// The standard registrations table of an account's movement codes ("Tab_<codes>.tab").

#include "cashbook/conto.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <vector>

namespace cashbook {

/// Columns of the table: the sheet's first five, then a comment the sheet never takes.
enum ColonnaTabella : int {
    TabGiorno = 0,
    TabCodice = 1,
    TabAnnotazione = 2,
    TabEntrate = 3,
    TabUscite = 4,
    TabCommento = 5,
};
inline constexpr int ColonneTabellaConto = 6;
inline constexpr int RigheTabellaIniziali = 301;  ///< heading row included

using RigaTabella = std::array<QString, ColonneTabellaConto>;

/// "Tab_" + the base name of the account's movement-code file + ".tab".
QString nomeFileTabellaConto(const Conto& conto);
/// nomeFileTabellaConto of the active account.
QString NomeFileTabellaConto();
/// The table file in CartellaArchivi, extension forced to "tab".
QString PercorsoTabellaConto(const QString& nomeFile);

/// Two lines per row: "annotation|day|code|income|expense|" and the comment, Windows-1252,
/// CR LF. A missing field reads empty; a row cut short has an empty comment.
std::vector<RigaTabella> parseTabellaConto(QByteArrayView bytes);
/// Rows whose code and annotation are blank are left out; no row gives no bytes.
QByteArray formatTabellaConto(const std::vector<RigaTabella>& righe);
/// A file that cannot be opened reads as an empty table.
std::vector<RigaTabella> LeggiTabellaConto(const QString& percorso);
/// LeggiTabellaConto telling why it gives no rows: "File ... non trovato" for a missing file,
/// "Lettura file ...: ..." for one that cannot be read; the file found is the location. Shows
/// nothing.
[[nodiscard]] platform::Result LeggiTabellaConto(const QString& percorso,
                                                 std::vector<RigaTabella>& righe);
/// Rewrites the whole file; an empty table leaves an empty file.
[[nodiscard]] platform::Result ScriviTabellaConto(const QString& percorso,
                                                  const std::vector<RigaTabella>& righe);
/// The grid's row count after loading n rows: 301, raised to keep 30 rows free.
int RigheGrigliaTabella(int n);

/// The row's value line: the form in which a row travels between the table and the sheet.
QString RigaTabellaConto(const RigaTabella& riga);
/// The sheet's row in the same form.
QString RigaTabellaScheda(int riga);

struct EsitoRigaTabella {
    bool cambiata = false;
    bool importo = false;  ///< an amount came with the row
};
/// A row text chosen in the table fills the sheet's row, unless it equals predefinito:
/// annotation, day (a blank one keeps the cell), code, amounts reformatted, a new progressive.
EsitoRigaTabella ApplicaRigaTabella(int riga, const QString& risultato, const QString& predefinito);

}  // namespace cashbook
