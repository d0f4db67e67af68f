// The search of registrations over 10 accounts x 20 years (960,000 movements, the
// cash-book benchmark's size): a text looked for in every annotation, without and with
// "Diversi", 10,000 hits written into the window's grid; on one thread and on four.
// VVO_BENCH_DATA names a folder of month files to use instead (then the hits are
// whatever the data gives).
#include "analysis/ricerca.h"
#include "analysis/ui/griglia_ricerca.h"
#include "base/cartelle.h"
#include "base/presenter.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "main_offscreen.h"
#include "movimenti_generati.h"
#include "report/griglia.h"
#include "report/ui/griglia_widget.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>
#include <random>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

using benchdati::kAccounts;
using benchdati::kFirstYear;
using benchdati::kPerMonth;
using benchdati::kYears;
// The shared months repeat ten texts, each in a tenth of the movements; these months mark
// every other annotation "(ord.)" and put a rarer text in one of them in 96.
constexpr int kEvery = 96;  // one movement in 96 carries the searched text: 10,000 hits
constexpr int kHits = kAccounts * kYears * 12 * kPerMonth / kEvery;

QByteArray generatedMonth(std::mt19937& rng, int mese, int anno, int& contatore)
{
    static const char* const kNotes[] = {
        "Affitto ufficio (ord.)",
        "Spese cancelleria (ord.)",
        "Incasso fattura n. 1234 (ord.)",
        "Pagamento fornitore Rossi (ord.)",
        "Carburante (ord.)",
        "Bollette luce e gas (ord.)",
        "Versamento contanti (ord.)",
        "Stipendi (ord.)",
        "Commissioni bancarie (ord.)",
        "Caff\xe8 e ristorante (ord.)",
    };
    std::uniform_int_distribution<int> day(1, 28);
    std::uniform_int_distribution<int> cents(-50000, 250000);
    std::uniform_int_distribution<int> note(0, 9);
    std::uniform_int_distribution<int> codeNo(1, 40);
    QByteArray out;
    out.reserve(kPerMonth * 80);
    for (int i = 0; i < kPerMonth; ++i) {
        const int n = codeNo(rng);
        const char letter = n <= 15 ? 'E' : n <= 37 ? 'U' : 'X';
        const QString code =
            QString(QChar::fromLatin1(letter)) + QString::number(n).rightJustified(4, u'0');
        const QString testo = ++contatore % kEvery == 0 ? u"Riferimento pratica speciale"_s
                                                        : QString::fromLatin1(kNotes[note(rng)]);
        out += cashbook::formatMovement(day(rng) + 35 * mese + 500 * anno, cents(rng) / 100.0,
                                        testo, code, contatore);
    }
    return out;
}

using Dataset = benchdati::CartellaMovimenti;

Dataset& dataset()
{
    static Dataset ds;
    static const bool pronto = [] {
        benchdati::preparaCartella(ds, [contatore = 0](std::mt19937& rng, int m, int y) mutable {
            return generatedMonth(rng, m, y, contatore);
        });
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

/// Page faults of the process so far: fresh memory costs one each 4 KB, however loaded the
/// machine, and a loaded machine hides that cost in its timings.
long paginePrese()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

/// Threads put to sleep so far: each wake-up is a system call and a switch, dearer still
/// on a loaded machine.
long attesePrese()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nvcsw;
}

/// CPU time of every thread of the process so far, in ms: on a shared machine the wall time
/// of a search says little, what all its threads spent says more.
double cpuProcessoMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

/// Args: threads, "Diversi", window grid (1) or plain grid (0), the same window searching
/// again (1) or a new one for each search (0).
void BM_Ricerca(benchmark::State& state)
{
    const Dataset& ds = dataset();
    analysis::ParametriRicerca p;
    benchdati::tuttoIlPeriodo(p, ds);
    p.annotazione = true;
    p.diversi = state.range(1) != 0;
    p.testoAnnotazione = p.diversi ? u"(ord.)"_s : u"speciale"_s;
    p.threads = int(state.range(0));
    const bool finestra = state.range(2) != 0;
    const bool stessaFinestra = state.range(3) != 0;
    int n = 0;
    analysis::EtichetteRicerca e;
    // A window's grid, new for each search unless stessaFinestra (then the window searches
    // again over its last result); a new grid is made and the old one freed untimed.
    std::unique_ptr<QTableWidget> tabella;
    std::unique_ptr<analysis::ui::GrigliaRicerca> widget;
    std::unique_ptr<report::GrigliaTesti> testi;
    const auto nuovaGriglia = [&]() -> report::Griglia& {
        if (!finestra) {
            testi = std::make_unique<report::GrigliaTesti>(analysis::ColonneRicerca, 30, 1, 0);
            return *testi;
        }
        widget.reset();
        tabella = std::make_unique<QTableWidget>(30, analysis::ColonneRicerca);
        report::ui::impostaParteFissa(tabella.get(), 1, 0);
        widget = std::make_unique<analysis::ui::GrigliaRicerca>(tabella.get());
        return *widget;
    };
    report::Griglia* griglia = &nuovaGriglia();
    long pagine = 0;
    long attese = 0;
    double cpu = 0;
    for (auto _ : state) {
        if (!stessaFinestra) {
            state.PauseTiming();
            griglia = &nuovaGriglia();
            // What the old grid freed is not this search's work.
            malloc_trim(0);
            state.ResumeTiming();
        }
        const long prima = paginePrese();
        const long primaAttese = attesePrese();
        const double primaCpu = cpuProcessoMs();
        if (!analysis::EseguiRicerca(p, *griglia, n, e))
            state.SkipWithError("access refused");
        pagine += paginePrese() - prima;
        attese += attesePrese() - primaAttese;
        cpu += cpuProcessoMs() - primaCpu;
        benchmark::DoNotOptimize(n);
    }
    // Generated months give the same hits either way; a folder of real months, what it holds.
    if (qEnvironmentVariableIsEmpty("VVO_BENCH_DATA") && n != kHits)
        state.SkipWithError("the search did not find the expected hits");
    state.counters["hits"] = n;
    state.counters["faults"] =
        benchmark::Counter(double(pagine), benchmark::Counter::kAvgIterations);
    state.counters["waits"] =
        benchmark::Counter(double(attese), benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["peakRSS_MB"] = peakRssMb();
    state.SetLabel(e.trovate.toStdString());
}
BENCHMARK(BM_Ricerca)
    ->Args({1, 0, 1, 0})
    ->Args({4, 0, 1, 0})
    ->Args({1, 1, 1, 0})
    ->Args({4, 1, 1, 0})
    ->Args({1, 0, 1, 1})
    ->Args({4, 0, 1, 1})
    ->Args({1, 0, 0, 0})
    ->Args({4, 0, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

VVO_BENCHMARK_MAIN_OFFSCREEN()
