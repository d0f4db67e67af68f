#pragma once

// The data analysis engine: movements of one or more accounts summed into up to 1800 slots
// by period, code or account, then tidied and listed with percentages of the total; the
// result grid's rows and their hand-over to the chart data file.

#include "analysis/dati_grafico.h"
#include "cashbook/conto.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace report {
class Griglia;
}

namespace analysis {

inline constexpr int MaxSlotAnalisi = 1800;

/// Items of " Raggruppati per ".
enum RaggruppamentoAnalisi : int {
    PerTotaliMese = 0,
    PerGiorniSettimana = 1,
    PerQuindicina = 2,
    PerMese = 3,
    PerTrimestre = 4,
    PerSemestre = 5,
    PerAnno = 6,
    PerCodici = 7,
    PerConti = 8,
    PerGiorno = 9,
};

/// Items of " Utilizzare ".
enum UtilizzoAnalisi : int { UsaEntrate = 0, UsaUscite = 1, UsaSaldo = 2, UsaSaldoTot = 3 };

/// One movement read (TMovAnalisi); the code is kept as its bytes so reading decodes nothing.
struct TMovAnalisi {
    double importo = 0;
    int giorno = 0;
    int mese = 0;
    int anno = 0;
    int conto = 0;  ///< index into StatoAnalisi::contiLetti
    std::array<char, 5> codice{};
    quint8 lunghezzaCodice = 0;
    bool entrata = false;  ///< the code starts with "E"

    QString codiceTesto() const;
};

struct SlotAnalisi {
    QString etichetta;
    double valore = 0;
    int conteggio = 0;
    /// A movement reached the slot: a blank code's slot is used and has no label.
    bool usato = false;
};

/// What the analysis window hands to a run.
struct ParametriAnalisi {
    int d1 = 1, m1 = 1, y1 = 2000;    ///< "dal"
    int d2 = 31, m2 = 12, y2 = 2000;  ///< "al"
    int utilizzo = UsaSaldo;          ///< index of " Utilizzare "
    int raggruppamento = PerMese;     ///< index of " Raggruppati per "
    bool anno4Cifre = false;
    bool periodoAnnuale = false;  ///< "Analizzare, per ogni anno, il periodo dal"
    int giornoDal = 1, meseDal = 1, giornoAl = 31, meseAl = 12;
    bool filtro = false;  ///< "utilizza filtro"
    QString codice;       ///< the code field as typed
    bool diversi = false;
    bool sommaPrecedenti = false;
    bool togliVuote = false;
    bool raggruppa = false;  ///< "Ragguppa"
    std::array<bool, 5> posizioni{};
    bool dividi = false;
    double divisore = 0;
    bool media = false;
    bool usaCodici = false;  ///< " Utilizzare nei grafici " is "i codici"
    int modoConti = 0;       ///< 0 "attivo", 1 "tutti", 2 "selezionati"
    QStringList conti;       ///< descriptions of the accounts list
    std::vector<bool> spuntati;
    bool ordinaSuccessive = false;  ///< "ordinare le successive analisi"
    int ordine = 3;                 ///< index of " Ordinare per ... ", 3 "nessuno"
    bool crescente = false;
    bool escludiSuccessive = false;  ///< "anche nelle successive analisi"
    QString soglia;                  ///< the threshold field
    bool sogliaPercentuale = true;   ///< "%" rather than "Importi"
    bool sogliaMax = false;
    /// Month files are read on this many threads.
    int threads = 1;
};

/// The program-wide table and what a run reads into.
struct StatoAnalisi {
    /// The slots as shown: emptied rows dropped, codes merged, values divided, labels
    /// described, averages and running balances taken.
    std::vector<SlotAnalisi> tabella = std::vector<SlotAnalisi>(MaxSlotAnalisi);
    /// Each slot's key, sum and count of movements as the runs added them, which a run with
    /// "Somma ai dati precedenti" adds to; tabella is made again from it at every run.
    std::vector<SlotAnalisi> grezza = std::vector<SlotAnalisi>(MaxSlotAnalisi);
    /// The accounts the table's runs read, whose codes describe its labels.
    std::vector<cashbook::Conto> contiTabella;
    int raggruppamento = PerMese;
    /// The start date of the run that began the table: a period's slot is counted from it.
    int giornoTabella = 1, meseTabella = 1, annoTabella = 2000;
    bool erroreArmato = true;
    int MovimentiAnalizzati = 0;
    std::vector<TMovAnalisi> movimenti;
    QStringList contiLetti;  ///< account numbers of the movements
};

StatoAnalisi& statoAnalisi();

/// The grouping's name in the grid header; "Totali x Mese" for the first.
QString NomeRaggruppamento(int raggruppamento);
/// The grouping's item text; an index outside 0 to 9 counts as "Mese".
QString VoceRaggruppamento(int raggruppamento);
/// "Entrate", "Uscite" or "Saldo".
QString NomeUtilizzo(int utilizzo);

/// The 30-year question, "Intervallo errato" and "data errata". False: do not run.
bool ControllaPeriodoAnalisi(const ParametriAnalisi& p);
/// A run of p that adds to a table whose slots count periods from its start must start there
/// too, or its figures would land under other periods' labels: false, with the message, when
/// it does not.
bool ControllaSommaAnalisi(const ParametriAnalisi& p);
/// "dal dd/mm/yyyy al dd/mm/yyyy".
QString TestoPeriodoAnalisi(const ParametriAnalisi& p);
/// The grouping a run of p fills: the table's when p adds to a table a run filled, else p's.
int RaggruppamentoDellaCorsa(const ParametriAnalisi& p);
/// Names the grouping a run of p fills (RaggruppamentoDellaCorsa).
QString TitoloAutomatico(const ParametriAnalisi& p);

/// The slot of a movement under a period grouping (1-based, may be outside the table).
int IndicePeriodo(const TMovAnalisi& m, int raggruppamento, int d1, int m1, int y1);
QString EtichettaPeriodo(const TMovAnalisi& m, int raggruppamento, bool anno4Cifre);
/// filtro is the pattern of FiltroCodiceBilancio, empty for none.
bool MovimentoConta(const TMovAnalisi& m, int utilizzo, const QString& filtro, bool diversi);

/// Appends an account's movements between two dates to the movement list.
void LeggiMovimentiPeriodo(const ParametriAnalisi& p, const cashbook::Conto& conto, int d1, int m1,
                           int y1, int d2, int m2, int y2);
/// Rebuilds the movement list from the accounts of a run.
void RaccogliMovimenti(const ParametriAnalisi& p, const std::vector<cashbook::Conto>& conti);

/// The accounts a run reads: the active one for "attivo", else the list's ticked ones or
/// every one (the active one among them when the list holds it).
std::vector<cashbook::Conto> contiAnalisi(const ParametriAnalisi& p, const cashbook::Conto& attivo);

/// The last slot of the shown table with a label or a movement, 1 when none.
int UltimoSlotAnalisi();

/// One row of the result: a slot's label, value and count of movements.
struct RigaAnalisi {
    QString etichetta;
    double valore = 0;
    int conteggio = 0;
};

/// The result of a run as values.
struct RisultatoAnalisi {
    QString intestazione;  ///< the grouping's name in the grid header
    int utilizzo = UsaSaldo;
    std::vector<RigaAnalisi> righe;  ///< slots 1 to the last used one
    double totale = 0;               ///< the values' sum (for "Saldo tot." the running one)
};

/// A run over conti without its checks: the table reset unless p adds to it, the movements
/// read, summed into the table and tidied, labels described, averages taken. The table is
/// left for a later run to add to; the rows come from slots 1 to the last used one, with
/// the running balance for "Saldo tot.". The cash book's code list is lent for the codes'
/// descriptions.
RisultatoAnalisi analisiDeiConti(const ParametriAnalisi& p,
                                 const std::vector<cashbook::Conto>& conti);

/// The whole run over conti into the grid (5 columns), sorted and marked when p asks for
/// it. False when the checks (period, then what it adds to) stopped it, and then nothing
/// changed.
bool EseguiAnalisi(const ParametriAnalisi& p, const std::vector<cashbook::Conto>& conti,
                   report::Griglia& griglia);

/// Fills the grid from a run's rows: rows, the total row, at least 21 rows.
void RiempiGrigliaAnalisi(report::Griglia& griglia, const RisultatoAnalisi& r);

/// The headings of the result grid before any run.
void IntestaGrigliaAnalisi(report::Griglia& griglia);
/// The data rows above the total row; 0 before any run.
int RigheDatiAnalisi(const report::Griglia& griglia);
/// No label and no value below the headings.
bool GrigliaAnalisiVuota(const report::Griglia& griglia);
/// Turns a row's "Grafico" from "Si" to "No" and back; an empty cell stays empty.
void CambiaGraficoRiga(report::Griglia& griglia, int riga);

/// What ScriviGraficoAnalisi did.
struct EsitoGraficoAnalisi {
    bool ok = false;     ///< the file holds at least one point
    int puntiSerie = 0;  ///< points per series for the multi-series windows, 0 otherwise
};
/// Writes the chart data file at percorso from the result grid's rows; "Impossibile scrivere il
/// file " is shown when it cannot be written. usoGrafici is " Utilizzare nei grafici  " as it
/// stood at the last run: 2 cuts code and account labels to lunghezza. Reads the last run's
/// grouping.
EsitoGraficoAnalisi ScriviGraficoAnalisi(const report::Griglia& griglia, const QString& percorso,
                                         const QString& titolo, const ImpostazioniGrafico& imp,
                                         bool multi, int usoGrafici, int lunghezza);

}  // namespace analysis
