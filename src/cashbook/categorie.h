#pragma once
// The seven category lists of the archives, their file "CatAnalV.dat" and their lookups.

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace cashbook {

inline constexpr int NumeroListeCategorie = 7;
inline constexpr int MaxVociCategoria = 1000;

using VociCategoria = std::array<QString, MaxVociCategoria + 1>;  ///< entry 0 unused

/// Unit state of the category lists.
struct StatoCategorie {
    std::array<QString, NumeroListeCategorie> Titoli;  ///< empty: the default title
    std::array<VociCategoria, NumeroListeCategorie> Voci;
    int ListaAttiva = 0;
};

StatoCategorie& statoCategorie();

/// Parses "CatAnalV.dat": seven titles, then each list's entries up to its end line
/// "FineListaDatiPersonalizzati"; entries past 1000 are skipped, a file cut short leaves
/// the later lists empty. Windows-1252, CR LF or LF.
void LeggiCategorie(const QByteArray& bytes, StatoCategorie& s);
/// The file's bytes: each list up to its last non-blank entry, then its end line.
QByteArray ScriviCategorie(const StatoCategorie& s);
/// CartellaParametri + "CatAnalV.dat".
QString NomeFileCategorie();

/// Empties the lists, then reads the file when it can be opened (no message otherwise).
void CaricaCategorie();
/// CaricaCategorie telling a file that is there but could not be read ("Lettura file ...");
/// a missing file is no failure. Shows nothing.
[[nodiscard]] platform::Result LeggiFileCategorie();
/// Rewrites "CatAnalV.dat" (a failure is shown and the old file kept), then has the
/// archives bring the fields of the list up to date (ServiziCassa::AggiornaArchiviCategoria).
[[nodiscard]] platform::Result SalvaCategorie(int lista);

QString TitoloCategoria(int lista);
QString VoceCategoria(int lista, int voce, int tipoPrefisso);
QString TestoVoceCategoria(int lista, int voce, int tipo);
QString CifreVoceCategoria(const QString& testo);
int NumeroVoceCategoria(const QString& testo);
/// The lookup table of a list: pairs of lines, entry number then text, entries 1 to the
/// last non-blank one (at least 1).
QByteArray TabellaCategoria(int lista);
/// The entry with its first bracketed part replaced by " [" + the four characters after the
/// code's first letter + "]".
QString VoceConCodice(const QString& voce, const QString& codice);

/// Puts pasted lines into entries 1.. (the part before a TAB, trimmed, control characters
/// removed). More lines than a list holds are refused with a message; false then, and
/// voci is left as it was.
bool IncollaVociCategoria(const QStringList& righe, QStringList& voci);

}  // namespace cashbook
