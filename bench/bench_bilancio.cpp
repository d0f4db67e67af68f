// The balance by movement code over every code of 10 accounts x 20 years (the cash-book
// benchmark's data: 960,000 movements), on one thread and on four, with the window's grid
// filled; and the total balances of the same accounts. VVO_BENCH_DATA names a folder of
// month files to use instead.
#include "analysis/bilancio.h"
#include "analysis/saldi_conti.h"
#include "analysis/totali_codici.h"
#include "base/cartelle.h"
#include "base/presenter.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "main_offscreen.h"
#include "movimenti_generati.h"
#include "report/ui/griglia_widget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

using benchdati::generatedMonth;
using benchdati::kAccounts;
using benchdati::kFirstYear;
using benchdati::kPerMonth;
using benchdati::kYears;

using Dataset = benchdati::CartellaMovimenti;

Dataset& dataset()
{
    static Dataset ds;
    static const bool pronto = [] {
        benchdati::preparaCartella(ds, generatedMonth);
        return true;
    }();
    (void)pronto;
    return ds;
}

double peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

class SommaSink final : public cashbook::MovementSink {
public:
    void movement(const cashbook::RawMovement& m) override
    {
        if (codici)
            codici->aggiungi(m.code, m.amount);
        totale += m.amount;
    }
    double totale = 0;
    analysis::TotaliCodici* codici = nullptr;
};

/// The bare reader over the same files, for comparison; with 1, totals by code per file.
void BM_SoloLettura(benchmark::State& state)
{
    const Dataset& ds = dataset();
    QStringList files;
    for (int a = 1; a <= ds.accounts; ++a)
        for (int y = ds.firstYear; y <= ds.lastYear; ++y)
            for (int m = 1; m <= 12; ++m)
                files << cashbook::monthFilePath(base::cartelle().CartellaPrimaNota,
                                                 QString::number(a).rightJustified(2, u'0'), false,
                                                 m, y);
    for (auto _ : state) {
        SommaSink sink;
        std::vector<analysis::TotaliCodici> t(std::size_t(state.range(0) ? files.size() : 0));
        for (qsizetype i = 0; i < files.size(); ++i) {
            sink.codici = t.empty() ? nullptr : &t[std::size_t(i)];
            (void)cashbook::scanMonthFile(files[i], sink);
        }
        benchmark::DoNotOptimize(sink.totale);
    }
}

BENCHMARK(BM_SoloLettura)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// "Bilancio" of the first account and every other one over the whole period.
void BM_Bilancio(benchmark::State& state)
{
    const Dataset& ds = dataset();
    analysis::ParametriBilancio p;
    benchdati::tuttoIlPeriodo(p, ds);
    p.threads = int(state.range(0));
    QTableWidget tabella(100, 6);
    report::ui::impostaParteFissa(&tabella, 1, 0);
    report::ui::GrigliaWidget widget(&tabella);
    report::GrigliaTesti testi(6, 100, 1, 0);
    report::Griglia& griglia = state.range(1) ? static_cast<report::Griglia&>(widget) : testi;
    int righe = 0;
    for (auto _ : state) {
        if (!analysis::CalcolaBilancio(p, griglia))
            state.SkipWithError("access refused");
        righe = 0;
        while (righe + 1 < griglia.rowCount() && !griglia.cell(1, righe + 1).isEmpty())
            ++righe;
        benchmark::DoNotOptimize(righe);
    }
    state.counters["rows"] = righe;
    state.counters["peakRSS_MB"] = peakRssMb();
    state.SetLabel(griglia.cell(5, righe).trimmed().toStdString());
}
BENCHMARK(BM_Bilancio)
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

/// "Saldi Totali" of every account up to December of the last year, totals files in step.
void BM_SaldiTotali(benchmark::State& state)
{
    const Dataset& ds = dataset();
    QTableWidget tabella(100, 6);
    report::ui::impostaParteFissa(&tabella, 1, 1);
    report::ui::GrigliaWidget griglia(&tabella);
    const int threads = int(state.range(0));
    for (auto _ : state) {
        bool unica = false;
        const int n = analysis::ElencaContiSaldiTotali(griglia, unica);
        analysis::CalcolaSaldiTotali(griglia, n, 12, ds.lastYear, false, threads);
        const std::array<double, 7> gruppi = analysis::TotaliGruppiConti(griglia, n);
        benchmark::DoNotOptimize(gruppi);
    }
    state.counters["peakRSS_MB"] = peakRssMb();
    state.SetLabel(griglia.cell(4, 1).trimmed().toStdString());
}
BENCHMARK(BM_SaldiTotali)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// "Saldi Totali" over every year of the data, one computation per year.
void BM_SaldiTotaliOgniAnno(benchmark::State& state)
{
    const Dataset& ds = dataset();
    QTableWidget tabella(100, 6);
    report::ui::impostaParteFissa(&tabella, 1, 1);
    report::ui::GrigliaWidget griglia(&tabella);
    const int threads = int(state.range(0));
    for (auto _ : state) {
        for (int y = ds.firstYear; y <= ds.lastYear; ++y) {
            bool unica = false;
            const int n = analysis::ElencaContiSaldiTotali(griglia, unica);
            analysis::CalcolaSaldiTotali(griglia, n, 12, y, false, threads);
        }
    }
    state.counters["peakRSS_MB"] = peakRssMb();
}
BENCHMARK(BM_SaldiTotaliOgniAnno)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

VVO_BENCHMARK_MAIN_OFFSCREEN()
