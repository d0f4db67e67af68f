#pragma once

// The twelve amount-column definitions of the monthly summary sheet and "NomiPn.dat".

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>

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

/// The 36 texts in file order: Descrizione, SottoDescrizione, Conti of column 1, then 2 ...
QStringList testiColonne(const ColonneRiepilogoSet& colonne);
/// The reverse of testiColonne; a list shorter than 36 leaves the later texts empty.
ColonneRiepilogoSet colonneDaTesti(const QStringList& testi);

/// The built-in values: Cassa, Banca 1 and Banca 2 income columns, each followed by its
/// expense column.
ColonneRiepilogoSet colonneIniziali();
void NomiPnIniziali();
/// "NomiPn.dat" in CartellaContiPN.
QString percorsoNomiPn();
/// The initial values, then the file's lines in file order (a short file empties the rest).
/// A missing file leaves the initial values, without a message.
void LeggiNomiPn();
/// Rewrites "NomiPn.dat" (36 lines, CR LF, Windows-1252); shows "Nel salvataggio dati"
/// when it cannot be written.
[[nodiscard]] platform::Result ScriviNomiPn();

}  // namespace cashbook
