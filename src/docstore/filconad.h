#pragma once

// FILCONAD layouts: the layout model shared by the file, the editor and the writer, the
// field catalogue, the ".pfc" layout file, the "ListaNfPfc.dat" list and the layout types.

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace docstore {

inline constexpr int ColonneFilconad = 12;
/// Columns 0-2 (name and positions) are fixed in the editor.
inline constexpr int ColonneFisseFilconad = 3;
inline constexpr int RigheGrigliaFilconad = 31;  ///< header row + 30, a new grid
inline constexpr int PrimoTracciatoUtente = 101;
/// The most layouts the list offers, and the most rows a block of a layout file holds.
inline constexpr int MaxTracciatiFilconad = 1000;
/// The longest record a user layout writes: a field that would end past it is refused.
inline constexpr int MaxLunghezzaRecordFilconad = 9999;

enum ColonnaFilconad {
    ColNome = 0,
    ColInizio = 1,
    ColFine = 2,
    ColLunghezza = 3,
    ColTipo = 4,
    ColArrTrasf = 5,
    ColAllinea = 6,
    ColRiempi = 7,
    ColDefault = 8,
    ColPrefisso = 9,
    ColSuffisso = 10,
    ColNote = 11,
};

/// The header texts of the 12 columns.
[[nodiscard]] const std::array<QString, ColonneFilconad>& IntestazioniColonneFilconad();

using RigaFilconad = std::array<QString, ColonneFilconad>;
/// A record definition as the editor's grid holds it: row 0 the column headers, then the
/// field rows.
using GrigliaFilconad = std::vector<RigaFilconad>;

enum class RecordFilconad { Testata = 0, Dettaglio = 1, Totali = 2 };

/// The layout options, in the order of their lines in the file.
enum OpzioneFilconad {
    OpzTrasformaNumerici = 0,
    OpzUsaTestata = 1,
    OpzUsaDettaglio = 2,
    OpzUsaTotali = 3,
    OpzDdtAlfanumerico = 4,
    NumeroOpzioniFilconad = 5,
};

/// One line of the options part of a layout file: what reading, writing and the editor walk.
struct VoceOpzioneFilconad {
    int riga;         ///< 1-based line of the file
    bool indice;      ///< a number (empty line for 0); otherwise a flag ("1" or empty)
    QString nome;     ///< the editor's caption
    int predefinito;  ///< value of a new layout
};
[[nodiscard]] const std::array<VoceOpzioneFilconad, NumeroOpzioniFilconad>& VociOpzioniFilconad();

/// The texts of " Trasformare i campi Numerici " 0..3.
[[nodiscard]] const QStringList& ScelteTrasformaNumerici();

/// One loaded layout: three record grids and the five options.
struct TracciatoFilconad {
    std::array<GrigliaFilconad, 3> griglie;
    std::array<int, NumeroOpzioniFilconad> opzioni{3, 1, 1, 0, 0};
    /// A bad number was met (a width, a count).
    bool erroreLettura = false;

    [[nodiscard]] GrigliaFilconad& griglia(RecordFilconad r) { return griglie[int(r)]; }
    [[nodiscard]] const GrigliaFilconad& griglia(RecordFilconad r) const { return griglie[int(r)]; }
    [[nodiscard]] bool usa(RecordFilconad r) const { return opzioni[1 + int(r)] != 0; }
    bool operator==(const TracciatoFilconad&) const = default;
};

/// A grid of n rows: row 0 holds the column headers, the others are empty.
[[nodiscard]] GrigliaFilconad GrigliaVuotaFilconad(int n);
/// The code of a row: its name's first three characters as a number; -1 when they are not.
[[nodiscard]] int CodiceCampoFilconad(const QString& nome);
/// The number of the last row whose width is not empty (0 for none).
[[nodiscard]] int UltimaRigaFilconad(const GrigliaFilconad& g);
/// A width cell as a number of characters, 0 when blank. Text that is not a whole number
/// ("1x", "abc") or a width past MaxLunghezzaRecordFilconad sets erroreLettura and gives 0.
[[nodiscard]] int LarghezzaCampoFilconad(const QString& testo, bool& erroreLettura);
/// Start and end of every row with a positive width; bad widths, and a row that would end
/// past MaxLunghezzaRecordFilconad, set erroreLettura and get no positions.
void CalcolaPosizioniFilconad(GrigliaFilconad& g, bool& erroreLettura);

// Editor commands on a grid; each recomputes the positions.
/// Removes row r (from 1), moving the rows below up and emptying the last.
void EliminaRigaFilconad(GrigliaFilconad& g, int r);
/// Moves row r and those below down by one (the last row is lost) and empties row r.
void InserisciRigaFilconad(GrigliaFilconad& g, int r);
/// Empties columns 3-11 of row r.
void AzzeraRigaFilconad(GrigliaFilconad& g, int r);
/// The widths of the rows that have one, each preceded by "-" (e.g. "-2-5-6").
[[nodiscard]] QString LarghezzeFilconad(const GrigliaFilconad& g);
/// A typed width as the grid keeps it: an integer, blank for zero; other text unchanged.
[[nodiscard]] QString NormalizzaLarghezzaFilconad(const QString& testo);

/// The fields offered for a layout: names and their "|" definitions, parallel.
struct CampiFilconad {
    QStringList nomi;
    QStringList definizioni;
};
/// The field catalogue: header entries 300-396 at index code - 300, detail entries 0-55.
struct CatalogoCampiFilconad {
    CampiFilconad testata;
    CampiFilconad dettaglio;
    /// What the editor's combo box of a record offers.
    [[nodiscard]] CampiFilconad offerti(RecordFilconad r) const;
    /// The current name of a code; empty when the code is outside the lists.
    [[nodiscard]] QString nome(int codice) const;
};
/// titoli: the additional-data titles 1..33 (index 0 is datum 1) for codes 349-381.
[[nodiscard]] CatalogoCampiFilconad CreaCatalogoCampiFilconad(
    const std::array<QString, 33>& titoli);

/// Puts a catalogue entry on a row: the name always, the definition (columns 3-11, "P"
/// keeps a cell, a missing value empties it) unless soloNome.
void ApplicaCampoFilconad(RigaFilconad& riga, const QString& nome, const QString& definizione,
                          bool soloNome);

/// A new layout ("Inizializza"): 31 rows per grid, header rows 1-14 from 301-314, detail
/// rows 1-23 from 01-23, the totals empty, the default options.
[[nodiscard]] TracciatoFilconad TracciatoFilconadPredefinito(const CatalogoCampiFilconad& c);

// Layout file ".pfc" (Windows-1252 text, one value a line):
//   1       numeric transformation index (empty for 0)
//   2-5     flags header, detail, totals, alphanumeric delivery-note number ("1" or empty)
//   6-35    empty, then the marker line
//   then three blocks (header, detail, totals), each:
//     row count R (empty for 0), column count (12),
//     R times: the 12 cells, 6 empty lines, the marker line,
//     15 empty lines, the marker line.
inline constexpr char16_t MarcatoreFilconad[] = u"ScNfilVx9Ukj";

[[nodiscard]] QByteArray ScriviTracciatoFilconadBytes(const TracciatoFilconad& t);
/// Reads a layout file; names are refreshed from the catalogue, positions computed. Counts
/// are clamped to MaxTracciatiFilconad rows and columns; a file cut short fails naming the
/// line, with what was read kept in t.
[[nodiscard]] platform::Result LeggiTracciatoFilconadBytes(const QByteArray& dati,
                                                           const CatalogoCampiFilconad& c,
                                                           TracciatoFilconad& t);

/// Writes the layout file whole; a failed save leaves the old file and says why.
[[nodiscard]] platform::Result SalvaTracciatoFilconad(const QString& percorso,
                                                      const TracciatoFilconad& t);
/// Reads a layout file into t; a failed open is logged ("CaricaDa >>> " + name) and leaves
/// the grids empty.
[[nodiscard]] platform::Result CaricaTracciatoFilconad(const QString& percorso,
                                                       const CatalogoCampiFilconad& c,
                                                       TracciatoFilconad& t);

// Layout list "ListaNfPfc.dat": the version line, the count N (empty for 0), N names.
inline constexpr char16_t VersioneListaFilconad[] = u"Vrs_22-08-2017";

[[nodiscard]] QString NomeFileListaFilconad();  ///< CartellaParametri + "ListaNfPfc.dat"
[[nodiscard]] QByteArray ScriviListaTracciatiFilconadBytes(const QStringList& nomi);
/// Names in numbering order (position 1 is type 101); the count is clamped to
/// MaxTracciatiFilconad and to the lines there are. erroreLettura on a bad count.
[[nodiscard]] platform::Result LeggiListaTracciatiFilconadBytes(const QByteArray& dati,
                                                                QStringList& nomi,
                                                                bool& erroreLettura);
[[nodiscard]] platform::Result SalvaListaTracciatiFilconad(const QStringList& nomi);
[[nodiscard]] platform::Result CaricaListaTracciatiFilconad(QStringList& nomi);

/// The rows the list window shows when "ListaNfPfc.dat" cannot be read: "Default" (101). Only
/// the window offers them; the type choice and the layout files know no list then.
[[nodiscard]] QStringList ListaTracciatiPredefinita();
/// CartellaParametri + name + ".pfc" for a user type whose position holds a name; empty
/// otherwise (and when the list is missing or cannot be read).
[[nodiscard]] QString NomeFileTracciatoFilconad(int tipo);
/// The twelve fixed texts, then "number  name" for each listed layout (none when
/// "ListaNfPfc.dat" is missing).
void CaricaTipiTracciatoFilconad(QStringList& lista);
/// The fixed type texts 0..11.
[[nodiscard]] const QStringList& TipiTracciatoFissi();

}  // namespace docstore
