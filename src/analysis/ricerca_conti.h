#pragma once

// The search's engine: the movements of a period over a list of accounts that pass the
// search's filter, as values, each account's in date order with the running balance.

#include "analysis/periodo_conti.h"
#include "cashbook/conto.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace analysis {

/// The filter values held during a search.
struct FiltroRicerca {
    bool codice = false;       ///< the code test is active
    QString pattern;           ///< 5 characters, "*" for any
    bool descrizione = false;  ///< the description test is active
    QString frase;             ///< description phrase, upper case
    bool annotazione = false;  ///< the annotation test is active
    QString fraseAnnotazione;  ///< upper case
    bool numero = false;
    int valoreNumero = 0;
    bool diversi = false;
};

/// Whether one movement passes the filter; descrizione is its code's description in the
/// main account's code list (empty when missing).
bool MovimentoInFiltro(const FiltroRicerca& f, const QString& codice, const QString& descrizione,
                       const QString& annotazione, int progressivo);

/// One movement the search found.
struct RigaTrovata {
    int giorno = 0;
    int mese = 0;
    int anno = 0;
    QString codice;
    QString annotazione;
    double importo = 0;
    bool entrata = false;  ///< its code is an income code: the amount raises the balance
    int progressivo = 0;
    int conto = 0;     ///< index of its account in the accounts searched
    double saldo = 0;  ///< the running balance after it, carried from one account to the next
};

/// The movements found: the first account's first, each account's sorted by date key and
/// progressive number (a single sheet's in file order).
struct RisultatoRicerca {
    std::vector<RigaTrovata> righe;
};

/// Takes the rows of a search while it reads, month file by month file.
class RicevitoreRicerca {
public:
    virtual ~RicevitoreRicerca() = default;
    /// Before the reading: the count of month files the rows come in.
    virtual void inizia(std::size_t file) { (void)file; }
    /// On a reading thread, once for each file: its rows in order, their balance not yet
    /// set. Files are prepared in any order, several at a time.
    virtual void prepara(std::size_t file, const std::vector<RigaTrovata>& righe)
    {
        (void)file;
        (void)righe;
    }
    /// On the calling thread, file after file: the rows with their running balance.
    virtual void ricevi(std::size_t file, const std::vector<RigaTrovata>& righe) = 0;
};

/// Searches the period of periodo over conti (main account first, access already granted)
/// with filtro, handing the rows to ricevitore; the main account's codes give the code
/// descriptions. Month files are read on threads threads. A month file read only in part
/// is shown after the reading, and its movements before the bad line count. The cash
/// book's code list is lent for the work.
void ricercaNeiConti(const std::vector<cashbook::Conto>& conti, const PeriodoConti& periodo,
                     const FiltroRicerca& filtro, int threads, RicevitoreRicerca& ricevitore);
/// The same search, its rows collected.
RisultatoRicerca ricercaNeiConti(const std::vector<cashbook::Conto>& conti,
                                 const PeriodoConti& periodo, const FiltroRicerca& filtro,
                                 int threads);

}  // namespace analysis
