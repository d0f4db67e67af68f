#pragma once

// The search of registrations: the movements of a period and of one or more accounts that
// match criteria on code, code description, annotation and progressive number, listed in a
// grid with a running balance, totals and the rows' tools.

#include "analysis/periodo_conti.h"
#include "analysis/ricerca_conti.h"
#include "cashbook/conto.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace report {
class Griglia;
}

namespace analysis {

/// Grid columns of the result.
enum ColonnaRicerca : int {
    ColData = 0,
    ColCodice = 1,
    ColAnnotazione = 2,
    ColEntrate = 3,
    ColUscite = 4,
    ColSaldo = 5,
    ColProgressivo = 6,
    ColOrdine = 7,
    ColConto = 8,
    ColSegni = 9,
};
inline constexpr int ColonneRicerca = 10;

/// The texts of one result row, column by column.
using RigaRicerca = std::array<QString, ColonneRicerca>;

/// What a grid made ready for a block of result rows before writing them.
class BloccoPreparato {
public:
    virtual ~BloccoPreparato() = default;
};

/// A grid that takes the result rows in blocks: one that redraws or reindexes on every cell
/// written offers this, and the search uses it instead of writing cell by cell.
class ScritturaRisultati {
public:
    virtual ~ScritturaRisultati() = default;
    /// Empties every row from 1 on.
    virtual void iniziaRisultati() = 0;
    /// On a reading thread, several blocks at a time: makes ready what writing these rows
    /// will need, but for the Saldo and N.Ord. columns, whose texts come later. Nothing when
    /// there is nothing to make ready.
    virtual std::unique_ptr<BloccoPreparato> preparaRisultati(
        const std::vector<RigaRicerca>& righe) const
    {
        (void)righe;
        return nullptr;
    }
    /// Makes the grid righe rows long and writes risultato into rows primaRiga onwards;
    /// preparato is what preparaRisultati made of these rows, or nothing.
    virtual void aggiungiRisultati(int righe, int primaRiga,
                                   const std::vector<RigaRicerca>& risultato,
                                   BloccoPreparato* preparato) = 0;
    /// Every row is written.
    virtual void fineRisultati() = 0;
};

/// What the search window searches with.
struct ParametriRicerca : PeriodoConti {
    bool codice = false;  ///< "Codice"
    QString testoCodice;
    bool descrizione = false;  ///< "Descrizione codice"
    QString testoDescrizione;
    bool annotazione = false;  ///< "Annotazione"
    QString testoAnnotazione;
    bool numero = false;  ///< "N.Prog."
    QString testoNumero;
    bool diversi = false;   ///< "Diversi"
    bool commentiX = true;  ///< "Ricerca anche i commenti X..."
    int threads = 1;        ///< month files are read on this many threads
};

/// The filter of the parameters; a bad progressive number shows "Valore numerico errato ("
/// and reads 0.
FiltroRicerca FiltroDaParametri(const ParametriRicerca& p);

/// The 10-year question and "Intervallo errato". False: do not search.
bool ControllaPeriodoRicerca(const ParametriRicerca& p);

/// PrefissoTitoli + "Ricerca dal ... al ... sul conto ...".
QString TitoloRicerca(const ParametriRicerca& p);

/// The labels a search leaves: the count and the average balance with its hint.
struct EtichetteRicerca {
    QString trovate;       ///< Label4
    QString media;         ///< Label2
    QString suggerimento;  ///< Label2's hint
};

/// The header row of the result grid.
QStringList IntestazioneRicerca();

/// The column widths of the result grid in a view larghezza pixels wide; numProgr widens the
/// progressive number's column (ColonnaNumProgrOk).
std::array<int, ColonneRicerca> LarghezzeColonneRicerca(int larghezza, bool numProgr);

/// The period "dal ..." proposes for a year of 1900 to 2400: 1 January to 31 December, or to
/// the working date (statoDate) in the working date's year.
std::optional<std::pair<QDate, QDate>> PeriodoDaAnnoRicerca(int anno);

/// A result row's date text and the key the average reads back from it.
struct DataRiga {
    QString testo;
    int chiave = 0;
};
/// DataInTesto and TestoDataInChiave on its text. A search writes thousands of dates: with
/// the usual settings (four-digit years, day first) a valid date is written directly.
DataRiga dataRigaRicerca(int giorno, int mese, int anno);

/// Writes a search's rows into the grid (10 columns) as they come: their texts (written on
/// the reading threads), the running balance and the row numbers; the rows after them are
/// emptied at the end.
class ScritturaRicerca final : public RicevitoreRicerca {
public:
    ScritturaRicerca(report::Griglia& griglia, const std::vector<cashbook::Conto>& conti);
    ~ScritturaRicerca() override;

    void inizia(std::size_t file) override;
    void prepara(std::size_t file, const std::vector<RigaTrovata>& righe) override;
    void ricevi(std::size_t file, const std::vector<RigaTrovata>& righe) override;
    /// After the search: "X" rows dropped unless commentiX, then the totals; conteggio gets
    /// the count of result rows.
    EtichetteRicerca fine(bool commentiX, int& conteggio);

private:
    struct Stato;
    std::unique_ptr<Stato> m_stato;
};

/// Searches into the grid as the window does: the filter (a bad progressive number is
/// shown), the accounts of the search by description with their access checks (the main
/// account refused or not in the account list: false, nothing else done), the search over
/// them and its rows. The active account is not changed.
bool EseguiRicerca(const ParametriRicerca& p, report::Griglia& griglia, int& conteggio,
                   EtichetteRicerca& etichette);

/// Appends one result row; saldo is the running balance, carried across accounts.
void AggiungiRigaRicerca(report::Griglia& griglia, int& conteggio, double& saldo,
                         const QString& data, const QString& codice, const QString& annotazione,
                         double importo, int progressivo, const QString& conto);

/// Totals and balance rows after the result, count label and average balance.
EtichetteRicerca TotaliRicerca(report::Griglia& griglia, int conteggio);

/// Removes row r (> 0): the rows below move up; the count drops when r is a result row.
/// Balances already written are not recomputed.
void EliminaRigaRicerca(report::Griglia& griglia, int r, int& conteggio);
/// Removes the rows rimuovi chooses among rows 1..ultima, as removing them one by one from
/// the bottom would: the rows below move up, the grid's last rows are emptied and the
/// count drops by the result rows removed.
void eliminaRigheRicerca(report::Griglia& griglia, int ultima, int& conteggio,
                         const std::function<bool(int riga)>& rimuovi);
/// Removes every result row whose code begins with "X".
void EliminaCommentiX(report::Griglia& griglia, int& conteggio);
/// Removes every row whose code equals codice, then the totals.
EtichetteRicerca EliminaCodiceRicerca(report::Griglia& griglia, int& conteggio,
                                      const QString& codice);

/// Writes result rows (rows 1..conteggio, or only row riga) into the sheet's scratch file
/// "SchedaPn.tmp" as month-file movements: rewritten, or appended to (created when
/// missing). Rows with blank code and annotation are skipped; a current row that is no result
/// row (the "Totale" and "Saldo" rows, the empty rows below) writes nothing and leaves the
/// file as it is. A rewrite with no row deletes
/// the file; an append with no row leaves it as it was. Shows only "Nel salvataggio scheda"
/// when the file cannot be written; once it is, "data errata" for a date that is not one
/// (key 0) and unreadable amounts once. Returns the count of rows written.
int CopiaRigheInAppunti(const report::Griglia& griglia, int conteggio, bool accoda, bool soloRiga,
                        int riga);

/// Prints rows 1..the last result row (report 3), with the totals rows when totali.
void StampaRicerca(report::Griglia& griglia, int conteggio, bool totali, const QString& titolo);

}  // namespace analysis
