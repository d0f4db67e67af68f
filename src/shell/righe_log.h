#pragma once

// The rows of the text and log viewers: "|" fields of a log file, the and/or filter over
// them, and the lines the text viewer writes back.

#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace shell {

/// A log grid's row count when it is created (row 0, the titles, included).
inline constexpr int RigheInizialiLog = 301;
/// Rows always kept free below the last loaded line.
inline constexpr int RigheScortaLog = 30;

/// The column titles of a log grid: "N." then the "|" fields of the opener's titles; two
/// columns when the titles hold no "|".
QStringList TitoliGrigliaLog(const QString& titoli);

/// One row per line that is not blank: cell 0 the row number with the thousands separator,
/// then the line's "|" fields (those beyond the last column dropped, missing ones empty).
/// colonne 0: as many columns as the line with most fields needs, at least 2.
std::vector<QStringList> RigheLog(const QStringList& righe, int colonne);
/// Reads a log file (Windows-1252); a file that cannot be read is a failure and no rows.
platform::Result CaricaRigheLog(const QString& percorso, int colonne,
                                std::vector<QStringList>& righe);

/// The grid's row count (titles included) after loading this many rows: 301, or 30 rows
/// more than those used.
int RigheGrigliaLog(int righeCaricate);

enum class ModoFiltroLog { And, Or };

/// Whether a row passes the search texts (upper-cased, not trimmed; empty ones ignored):
/// with And one cell must hold every text, with Or one cell one of them.
bool RigaLogTrovata(const QStringList& riga, const QStringList& testi, ModoFiltroLog modo);
/// The rows that pass, in order; every row with mostraTutto or when every text is empty.
std::vector<QStringList> FiltraRigheLog(const std::vector<QStringList>& righe,
                                        const QStringList& testi, ModoFiltroLog modo,
                                        bool mostraTutto);
/// The number (from 1) of the last row with text in column 0 or 1; 0 when none.
int UltimaRigaLog(const std::vector<QStringList>& righe);
/// The label of the count: "Tovati " and the number.
QString TestoTrovatiLog(int n);

/// The text viewer's lines as written back: each with its runs of blanks made one.
QStringList RigheTestoDaSalvare(const QStringList& righe);

}  // namespace shell
