// The search-and-select engine over a customers archive in memory: a field search, the
// whole-record search and the duplicate search. Run by hand:
// ./build/bench/bench_ricerca_archivio

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/ricerca.h"
#include "base/cartelle.h"
#include "base/log_io.h"

#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

/// The number in the name of customer i: one in ten repeats an earlier one.
int numeroNome(int i)
{
    // Every tenth customer takes half its own number. For example, i = 30 gives 15, the same
    // number as customer 15, and i = 10 gives 5.
    return i % 10 == 0 ? i / 2 : i;
}

/// n customers: code, name (one in ten repeats an earlier one), province.
std::unique_ptr<archive::RecArchivio> archivio(const QTemporaryDir& dir, int n)
{
    // Both the temporary and the system folders point into the test directory, so nothing is
    // written outside it.
    base::cartelle().CartellaTmp = dir.path() + u"/"_s;
    base::cartelle().CartellaDatiSys = dir.path() + u"/"_s;
    base::statoLogIO().StartLogOk = false;
    auto arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    archive::AzzeraTabellaCampi(arc->DatiCampi);
    // The widths 8, 40 and 3 give fields starting at 1, 9 and 49. They total 51, the length of
    // each blank record below.
    const int lunghezze[] = {8, 40, 3};
    int inizio = 1;
    for (int p = 1; p <= 3; ++p) {
        archive::INF_CAMPI& f = arc->DatiCampi[std::size_t(p)];
        f.NomeCampo = QStringList{u"Codice"_s, u"Nome"_s, u"Prov"_s}[p - 1];
        f.InizioCampo = inizio;
        f.LunghCampo = lunghezze[p - 1];
        inizio += f.LunghCampo;
    }
    arc->Arita = 3;
    arc->DAT.NumElemRicerca = n + 1;
    archive::RicalcolaCampiAttivi(*arc);
    const QStringList province{u"MI"_s, u"TO"_s, u"RM"_s, u"NA"_s, u"BO"_s};
    // Each new element is linked after the previous one, and the first after nullptr, so the chain
    // keeps the order 1 to n.
    archive::ELEM* prima = nullptr;
    for (int i = 1; i <= n; ++i) {
        archive::ELEM* e = archive::newElement(*arc);
        archive::REC_254 rec;
        rec.s = QByteArray(51, ' ');
        const int nome = numeroNome(i);
        archive::ScriviCampoPos(arc.get(), rec, u"C"_s + QString::number(i), 1);
        archive::ScriviCampoPos(arc.get(), rec, u"Cliente numero "_s + QString::number(nome), 2);
        archive::ScriviCampoPos(arc.get(), rec, province[i % province.size()], 3);
        archive::ImpostaTestoElemento(e, rec);
        archive::linkAfter(*arc, prima, e);
        prima = e;
    }
    return arc;
}

/// Customers whose name contains "numero 7": those whose number starts with 7.
int conSette(int n)
{
    // This count is computed apart from the engine, from numeroNome alone, and it is the figure
    // the search must match.
    int trovati = 0;
    for (int i = 1; i <= n; ++i)
        trovati += QString::number(numeroNome(i)).startsWith(u'7');
    return trovati;
}

/// Customers whose name no other customer has.
int nomiUnici(int n)
{
    // This maps each name number to how many customers carry it. Only numbers seen exactly once
    // count as unique.
    QHash<int, int> volte;
    for (int i = 1; i <= n; ++i)
        ++volte[numeroNome(i)];
    int unici = 0;
    for (int v : std::as_const(volte))
        unici += v == 1;
    return unici;
}

// The archive is built before the loop, so building it is not timed. The global search state is
// pointed at it for the whole run.
void cerca(benchmark::State& state, int condizione, const QString& campo, const QString& valore,
           int attesi)
{
    QTemporaryDir dir;
    auto arc = archivio(dir, int(state.range(0)));
    archive::StatoRicerca& s = archive::statoRicerca();
    s.ArchivioRicerca = arc.get();
    archive::PreparaRicerca(true, true);
    s.parametri.condizione1 = condizione;
    s.parametri.campo1 = campo;
    s.parametri.valore1 = valore;
    for (auto _ : state) {
        // Each iteration makes two calls that differ only in the third argument. TrovatiRicerca
        // after the second call is the figure checked below.
        archive::EseguiRicercaArchivio(true, true, true, false);
        archive::EseguiRicercaArchivio(true, true, false, false);
        benchmark::DoNotOptimize(s.TrovatiRicerca);
    }
    if (s.TrovatiRicerca != attesi)
        state.SkipWithError("the search did not find the expected elements");
    state.counters["trovati"] = s.TrovatiRicerca;
    // This clears the global search state, which still points at arc. arc is destroyed when cerca
    // returns.
    s = {};
    // Items counted are archive records scanned per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RicercaCampoContiene(benchmark::State& state)
{
    cerca(state, 1, u"Nome"_s, u"numero 7"_s, conSette(int(state.range(0))));
}
BENCHMARK(BM_RicercaCampoContiene)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RicercaTuttiICampi(benchmark::State& state)
{
    // The expected count is the same as for the name field alone, because codes ("C" plus a
    // number) and province letters cannot contain "numero 7".
    cerca(state, 1, archive::TuttiICampi(), u"numero 7"_s, conSette(int(state.range(0))));
}
BENCHMARK(BM_RicercaTuttiICampi)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RicercaNonDuplicati(benchmark::State& state)
{
    // Condition 12 with an empty value is checked against nomiUnici, the customers whose name no
    // one else has.
    cerca(state, 12, u"Nome"_s, {}, nomiUnici(int(state.range(0))));
}
BENCHMARK(BM_RicercaNonDuplicati)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
