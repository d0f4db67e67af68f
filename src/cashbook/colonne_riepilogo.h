#pragma once

// The twelve amount-column definitions of the monthly summary sheet and "NomiPn.dat".

#include "base/tabella_parametri.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <span>

namespace cashbook {

inline constexpr int NumColonneRiepilogo = 12;

/// One amount column of the summary sheet.
struct TColonnaRiepilogo {
    QString Descrizione;       ///< first heading row
    QString SottoDescrizione;  ///< second heading row
    QString Conti;             ///< account numbers of two characters, blanks allowed between
    bool operator==(const TColonnaRiepilogo&) const = default;
};

/// Columns 1..12 at indexes 0..11.
using ColonneRiepilogoSet = std::array<TColonnaRiepilogo, NumColonneRiepilogo>;

/// Unit state of the column definitions, shared with the summary sheet.
struct StatoColonneRiepilogo {
    ColonneRiepilogoSet ColonneRiepilogo;
    ColonneRiepilogoSet ColonneRiepilogoCopia;
};

StatoColonneRiepilogo& statoColonneRiepilogo();

/// The 36 lines of the columns in file order, as a table over a ColonneRiepilogoSet; texts
/// are written as they stand.
std::span<const base::RigaParametri> RigheColonneRiepilogo();
/// "NomiPn.dat": the 36 lines; a file cut short empties the texts it lacks.
QByteArray formatNomiPn(const ColonneRiepilogoSet& colonne);
ColonneRiepilogoSet parseNomiPn(QByteArrayView bytes);

/// The built-in values: Cassa, Banca 1 and Banca 2 income columns, each followed by its
/// expense column.
ColonneRiepilogoSet colonneIniziali();
void NomiPnIniziali();
/// "NomiPn.dat" in CartellaContiPN.
QString percorsoNomiPn();
/// The initial values, then the file's lines in file order (a short file empties the rest).
/// A missing file leaves the initial values, without a message.
void LeggiNomiPn();
/// LeggiNomiPn telling a file that is there but could not be read ("Lettura file ...", the
/// initial values left); a missing file is no failure. Shows nothing.
[[nodiscard]] platform::Result LeggiFileNomiPn();
/// Rewrites "NomiPn.dat" (36 lines, CR LF, Windows-1252); shows "Nel salvataggio dati"
/// when it cannot be written.
[[nodiscard]] platform::Result ScriviNomiPn();

}  // namespace cashbook
