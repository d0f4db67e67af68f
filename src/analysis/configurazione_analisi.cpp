/*
 * Reads and writes the data analysis settings file through one line table, and sorts, marks and
 * prints that window's result grid. BytesTabella writes through kTabella and LeggiBytes reads
 * through it, so an entry's place in the array is its line in the file. The grid helpers work on
 * rows from 1 and use fixed columns: 0 the description, 1 the value, 2 the percentage, 3 the chart
 * flag and 4 the key that restores the analysis order.
 */
#include "analysis/configurazione_analisi.h"

#include "analysis/file_configurazione.h"
#include "base/log_io.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "report/anteprima.h"
#include "report/griglia.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace analysis {

namespace {

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using C = ConfigurazioneAnalisi;

const base::RigaParametri kTabella[] = {
    riga(Uno, membro<&C::periodoAnnuale>()),  // 1
    riga(Uno, membro<&C::posizioni>()),
    riga(Uno, membro<&C::dividi>()),
    riga(Uno, membro<&C::crescente>()),
    riga(Uno, membro<&C::ordinaSuccessive>()),  // 5
    riga(Uno, membro<&C::sommaPrecedenti>()),
    riga(Uno, membro<&C::diff>()),
    riga(Uno, membro<&C::filtro>()),
    riga(Uno, membro<&C::diversi>()),
    daElemento(riga(Uno, membro<&C::posizioni>()), 1),  // 10
    riga(Uno, membro<&C::anno4Cifre>()),
    daElemento(riga(Uno, membro<&C::posizioni>(), 0, 3), 2),  // 12-14
    riga(Uno, membro<&C::raggruppa>()),
    riga(Uno, membro<&C::crea>()),
    riga(SpunteSN, membro<&C::spunte>()),
    riga(Reale, membro<&C::dal>()),
    riga(Reale, membro<&C::al>()),
    testo(membro<&C::codice>()),  // 20
    testo(membro<&C::titolo>()),
    testo(membro<&C::divisore>()),
    riga(Uno, membro<&C::attivo>()),
    riga(Uno, membro<&C::tutti>()),
    riga(Uno, membro<&C::selezionati>()),  // 25
    riga(Intero, membro<&C::utilizzo>()),
    riga(Intero, membro<&C::raggruppamento>()),
    riga(Intero, membro<&C::grafico>()),
    riga(Intero, membro<&C::utilizzoGrafici>()),
    riga(Intero, membro<&C::ordine>()),  // 30
    riga(Reale, membro<&C::giornoDal>()),
    riga(Reale, membro<&C::giornoAl>()),
    riga(Reale, membro<&C::meseDal>()),
    riga(Reale, membro<&C::meseAl>()),
    riga(Reale, membro<&C::lunghezza>()),  // 35
    riga(Reale, membro<&C::ultimiValori>()),
    riga(Uno, membro<&C::media>()),
    riga(Uno, membro<&C::togliVuote>()),
    fineDati(RigheConfigurazioneAnalisi - 39),  // 39-129
};

}  // namespace

std::span<const base::RigaParametri> tabellaConfigurazioneAnalisi()
{
    return kTabella;
}

QByteArray formatConfigurazioneAnalisi(const ConfigurazioneAnalisi& c)
{
    return base::BytesTabella(kTabella, c);
}

ConfigurazioneAnalisi parseConfigurazioneAnalisi(QByteArrayView bytes, bool& errore)
{
    ConfigurazioneAnalisi c;
    // errore is only ever set here, never cleared, so one flag can gather the faults of several
    // reads.
    if (base::LeggiBytes(kTabella, bytes, c))
        errore = true;
    return c;
}

namespace bvstatis {

void SalvaIn(const QString& file, const ConfigurazioneAnalisi& c)
{
    (void)SalvaFileConfigurazione(file, formatConfigurazioneAnalisi(c));
}

bool CaricaDa(const QString& file, ConfigurazioneAnalisi& c)
{
    return CaricaFileConfigurazione(file, c, parseConfigurazioneAnalisi);
}

}  // namespace bvstatis

void OrdinaGrigliaAnalisi(report::Griglia& griglia, int n, int ordine, bool crescente)
{
    // With n < 1 there is nothing to sort, and RinunciaOrdinamento can stop a long sort before it
    // starts.
    if (n < 1 || base::RinunciaOrdinamento(n))
        return;
    int colonna = 4;
    bool numerico = true;
    switch (ordine) {
        case OrdDescrizione:
            colonna = 0;
            numerico = false;
            break;
        case OrdValore:
            colonna = 1;
            break;
        case OrdPercentuale:
            colonna = 2;
            break;
        // Any other kind, OrdNessuno among them, sorts column 4 as numbers ascending whatever
        // crescente says, which puts the rows back in the analysis order.
        default:
            crescente = true;
            break;
    }
    // A bubble sort from the bottom up: each pass swaps row f with f − 1 when ConfrontaOrdine puts
    // f first, and the row of the last swap becomes the next pass's top, because the rows above it
    // are already in place. A pass with no swap leaves e = n and ends the loop. E.g. values 3, 1,
    // 2 ascending: the first pass gives 1, 3, 2 with e = 2, the second 1, 2, 3 with e = 3.
    int e = 1;
    do {
        int ultimo = n;
        for (int f = n; f >= e + 1; --f) {
            if (base::ConfrontaOrdine(numerico, crescente, griglia.cell(colonna, f),
                                      griglia.cell(colonna, f - 1))) {
                griglia.swapRows(f, f - 1);
                ultimo = f;
            }
        }
        e = ultimo;
    } while (e < n);
}

void EscludiRighe(report::Griglia& griglia, int n, const QString& soglia, bool percentuale,
                  bool max, const QString& didascalia)
{
    bool errore = false;
    // One errore flag gathers the bad numbers of the threshold and of every row, each of which
    // reads 0, and it is reported once after the loop.
    const double x = base::TestoInNumeroErr(soglia, 17, errore);
    for (int r = 1; r <= n; ++r) {
        QString testo = griglia.cell(percentuale ? 2 : 1, r);
        if (percentuale)
            testo.remove(u'%');
        const double v = base::TestoInNumeroErr(testo, 17, errore);
        const bool sotto = v < x;
        // Without max a row below the threshold gets "No"; with max a row at or above it does.
        // E.g. threshold 10 and value 5 give "No" without max and "Si" with it; a value equal to
        // the threshold is not below it.
        griglia.setCell(3, r, sotto != max ? u"No"_s : u"Si"_s);
    }
    base::SegnalaDatiErrati(errore, didascalia);
}

TestiEsclusione AggiornaTestiEsclusione(bool percentuale, bool max, const QString& valori)
{
    const QString w = max ? u"maggiorinore"_s : u"minore"_s;
    // E.g. percentuale off, max off and valori "Uscite" give the caption ' Escludere i risultati
    // con "Uscite" minore di ... '.
    const QString parte = percentuale ? u"% "_s + w : u'"' + valori + u"\" "_s + w;
    return {u" Escludere i risultati con "_s + parte + u" di ... "_s,
            u"Esclude i risultati con "_s + parte + u" di … anche nele successive analisi"_s,
            u"Esclude i risultati con "_s + parte + u" di … dall'analisi attuale"_s};
}

void StampaAnalisi(report::Griglia& griglia, const QString& titolo, QString& colonne)
{
    int totale = 0;
    // The first row whose column 0 reads "-   Totale" ends the print; without one the last row
    // does, and at least row 1, so 10 rows give 9.
    for (int r = 1; r < griglia.rowCount() && totale == 0; ++r)
        if (griglia.cell(0, r) == u"-   Totale")
            totale = r;
    if (totale == 0)
        totale = std::max(1, griglia.rowCount() - 1);
    report::CopiaInGrigliaAnteprima(griglia);
    report::AnteprimaStampaGriglia(report::statoAnteprima().StringGrid_st, 15, 0, 4, 0, totale,
                                   totale - 1, {0}, {1, 2}, {3, 4}, false, colonne,
                                   base::PrefissoDataLavoro() + u"Analisi "_s + titolo, QString());
}

}  // namespace analysis
