/*
 * Measures the report engine on a large text grid. grigliaGrande builds a heading row, N body rows
 * of movements and a totals row. BM_ImpaginaReport lays that grid out into the preview, with 0 or
 * 1 extra sub-lines per row, and clears the preview at the start of each pass. BM_OrdinaRighe
 * sorts the body rows of a fresh copy made with the timing paused. Sorting in place would leave
 * later iterations working on rows that are already ordered.
 */
#include "base/impostazioni.h"
#include "base/ultima.h"
#include "report/anteprima.h"
#include "report/griglia.h"
#include "report/ordina.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// 10,000 movements in 8 columns, headings in row 0, totals in the last row.
report::GrigliaTesti grigliaGrande(int righe)
{
    // The grid has righe + 2 rows. For 10,000 movements that is 10,002 rows: row 0, rows 1 to
    // 10,000, and row 10,001.
    report::GrigliaTesti g(8, righe + 2);
    g.setRow(0, {u"Data"_s, u"Codice"_s, u"Descrizione"_s, u"Conto"_s, u"Entrate"_s, u"Uscite"_s,
                 u"Saldo"_s, u"Prog."_s});
    for (int r = 1; r <= righe; ++r) {
        // The day is r % 28 + 1, padded to two digits, so r = 30 gives "03/01/2024". The code is r
        // % 9999 padded to four digits, so r = 10000 gives "E0001".
        g.setRow(r, {u"%1/01/2024"_s.arg(r % 28 + 1, 2, 10, QChar(u'0')),
                     u"E%1"_s.arg(r % 9999, 4, 10, QChar(u'0')),
                     u"Movimento numero %1 del conto di cassa principale"_s.arg(r), u"Cassa"_s,
                     u"%1,00"_s.arg(r * 7 % 100000), QString(), u"%1,50"_s.arg(r * 13),
                     QString::number(r)});
    }
    g.setRow(righe + 1, {QString(), QString(), u"Totali"_s, QString(), u"123 456,00"_s, u"0,00"_s,
                         QString(), QString()});
    return g;
}

void BM_ImpaginaReport(benchmark::State& state)
{
    // Both global settings are reset so earlier runs leave nothing behind. The second argument
    // then sets the extra sub-lines.
    base::ultima() = {};
    base::impostazioni() = {};
    base::ultima().RigheAggiuntive = int(state.range(1));
    const report::GrigliaTesti g = grigliaGrande(int(state.range(0)));
    const report::InsiemeColonne sinistra{0, 1, 2, 3};
    for (auto _ : state) {
        report::PulisciAnteprima();
        QString colonne;
        report::ScriviGrigliaTesto(g, 0, -1, 0, -1, g.rowCount() - 2, sinistra, {}, {}, false,
                                   colonne);
        benchmark::DoNotOptimize(report::statoAnteprima().righe.size());
    }
    // Items counted are body rows per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Rows, extra sub-lines (the table is too wide for the sheet: with 1 its long texts wrap).
BENCHMARK(BM_ImpaginaReport)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

void BM_OrdinaRighe(benchmark::State& state)
{
    const report::GrigliaTesti originale = grigliaGrande(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        report::GrigliaTesti g = originale;
        state.ResumeTiming();
        // g.rowCount() - 2 is the last body row, 1,000 for 1,000 movements, so the totals row
        // stays in place.
        report::OrdinaRigheGriglia(g, 4, 0, 1, g.rowCount() - 2, {}, nullptr);
    }
}
BENCHMARK(BM_OrdinaRighe)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
