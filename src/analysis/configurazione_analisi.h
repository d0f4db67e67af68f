#pragma once

// The data analysis window's settings file (kind "~06", 129 lines), the sort of its result
// grid and the marking of rows to chart by a threshold.

#include "base/tabella_parametri.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <span>

namespace report {
class Griglia;
}

namespace analysis {

/// One value per line; flags are "1" or an empty line, integers and reals empty for 0,
/// reals with a decimal comma and no thousands separator, dates days since 30/12/1899.
///   1 "Analizzare, per ogni anno, il periodo dal"   2 position box 1
///   3 "Dividere gli importi per il valore"           4 "ordinamento crescente"
///   5 "ordinare le successive analisi"               6 "Somma ai dati precedenti"
///   7 "Diff."       8 "utilizza filtro"      9 "diversi"     10 position box 2
///  11 "Anno a 4 cifre"      12..14 position boxes 3..5       15 "Ragguppa"
///  16 "crea "       17 "S"/"N" per account of the list      18 "dal"     19 "al"
///  20 code field    21 "Titolo"      22 divisor field        23..25 "attivo", "tutti",
///  "selezionati"    26..30 indexes of " Utilizzare ", " Raggruppati per ", " Grafico ",
///  " Utilizzare nei grafici  ", " Ordinare per ... "        31, 32 yearly window days
///  33, 34 yearly window months      35 length box   36 number of last values
///  37 "Media dei valori"    38 "Togli le righe vuote"      39..128 empty
/// 129 "ScNfilVx9Ukj"
struct ConfigurazioneAnalisi {
    bool periodoAnnuale = false;
    std::array<bool, 5> posizioni{};
    bool dividi = false;
    bool crescente = false;
    bool ordinaSuccessive = false;
    bool sommaPrecedenti = false;
    bool diff = false;
    bool filtro = false;
    bool diversi = false;
    bool anno4Cifre = false;
    bool raggruppa = false;
    bool crea = false;
    QString spunte;
    double dal = 0;
    double al = 0;
    QString codice;
    QString titolo;
    QString divisore;
    bool attivo = false;
    bool tutti = false;
    bool selezionati = false;
    int utilizzo = 0;
    int raggruppamento = 0;
    int grafico = 0;
    int utilizzoGrafici = 0;
    int ordine = 0;
    double giornoDal = 0;
    double giornoAl = 0;
    double meseDal = 0;
    double meseAl = 0;
    double lunghezza = 0;
    double ultimiValori = 0;
    bool media = false;
    bool togliVuote = false;
};

inline constexpr int RigheConfigurazioneAnalisi = 129;

/// The line table of the file.
std::span<const base::RigaParametri> tabellaConfigurazioneAnalisi();
/// Windows-1252, CR LF; texts trimmed and cleaned of control characters.
QByteArray formatConfigurazioneAnalisi(const ConfigurazioneAnalisi& c);
/// Reads lines 1 to 38 (missing ones are empty); errore is set when a number line is not a
/// number (that value reads 0) and the bad text is kept for SegnalaDatiErrati.
ConfigurazioneAnalisi parseConfigurazioneAnalisi(QByteArrayView bytes, bool& errore);

namespace bvstatis {
/// Writes the file; a failure is logged ("SalvaIn") and shown ("Nel salvataggio " + file),
/// and the old file stays. Nothing for an empty name.
void SalvaIn(const QString& file, const ConfigurazioneAnalisi& c);
/// Reads the file into c; false (c unchanged) when it cannot be read, which is logged.
/// A bad number is reported naming the file ("Dati numerici errati").
bool CaricaDa(const QString& file, ConfigurazioneAnalisi& c);
}  // namespace bvstatis

/// Items of " Ordinare per ... ".
enum OrdineAnalisi : int { OrdDescrizione = 0, OrdValore = 1, OrdPercentuale = 2, OrdNessuno = 3 };

/// Sorts rows 1 to n (the rows above the total row) by the kind; "nessuno" brings back the
/// analysis order. Stable; may ask before a long sort.
void OrdinaGrigliaAnalisi(report::Griglia& griglia, int n, int ordine, bool crescente);

/// Sets "Grafico" of rows 1 to n by the threshold on column 2 (percentuale) or column 1;
/// with max the rows below it are the ones kept. A text that is not a number reads 0 and
/// is reported with the caption.
void EscludiRighe(report::Griglia& griglia, int n, const QString& soglia, bool percentuale,
                  bool max, const QString& didascalia);

/// The caption of the exclusion group and the hints of its two controls.
struct TestiEsclusione {
    QString didascalia;
    QString suggerimentoSuccessive;
    QString suggerimentoEscludi;
};
/// valori names the values as the grid header does ("Entrate", "Uscite" or "Saldo").
TestiEsclusione AggiornaTestiEsclusione(bool percentuale, bool max, const QString& valori);

/// Prints the grid up to its total row through the report preview, titled with the working
/// date, "Analisi " and titolo. colonne: the printed columns, kept by the caller.
void StampaAnalisi(report::Griglia& griglia, const QString& titolo, QString& colonne);

}  // namespace analysis
