// A backup run over a data root of many small archive files (twin copies included): the
// first full copy, and the run that finds every copy up to date. Run by hand:
// ./build/bench/bench_salvataggio

#include "base/cartelle.h"
#include "base/presenter.h"
#include "shell/salvataggio.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The fixture builds a temporary data root holding `files` archive files of 4,096 bytes each. It
// also sets backup parameters with a single enabled destination, and both benchmarks share it.
struct Fixture {
    QTemporaryDir dir;
    shell::ParametriSalvataggio p;

    explicit Fixture(int files)
    {
        const QString dati = dir.path() + u"/Dati/"_s;
        QDir().mkpath(dati + u"Archivi"_s);
        QDir().mkpath(dati + u"Sys"_s);
        // The global data folder is set as well as the parameters, so both point at the same root.
        base::cartelle().CartellaDati = dati;
        const QByteArray bytes(4096, 'x');
        for (int i = 0; i < files; ++i) {
            // The index is padded to five digits, so i = 42 gives A00042.dat. A file that fails to
            // open is left out without any error.
            QFile f(dati + u"Archivi/A%1.dat"_s.arg(i, 5, 10, QChar(u'0')));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        }
        p.CartellaDati = dati;
        p.CartellaDatiSys = dati + u"Sys/"_s;
        p.cartellaArchivi = dati + u"Archivi/"_s;
        // The prima nota folder is the archives folder.
        p.cartellaPrimaNota = p.cartellaArchivi;
        // There are three destination slots; only the first, ".Salva1", is enabled, and each has 0
        // days.
        p.CartellaSalvataggio = {u".Salva1"_s, QString(), QString()};
        p.SalvaCartellaOk = {true, false, false};
        p.GiorniSalvataggio = {0, 0, 0};
        p.GiornoLavoro = 15;
        p.MeseLavoro = 3;
        p.AnnoLavoro = 2024;
    }
};

void BM_FullCopy(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    base::RecordingPresenter presenter;
    base::ScopedPresenter guard(&presenter);
    // With this off, each iteration copies every file again.
    f.p.SoloModificatiOk = false;
    for (auto _ : state) {
        const shell::EsitoSalvataggio e = shell::EseguiSalvataggio(f.p, true);
        benchmark::DoNotOptimize(e.copiati);
    }
    // Items counted are files per run.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullCopy)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_UnchangedFilesSkipped(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    base::RecordingPresenter presenter;
    base::ScopedPresenter guard(&presenter);
    // A first run before the loop makes every copy, so the timed runs only find copies that are up
    // to date.
    f.p.SoloModificatiOk = true;
    (void)shell::EseguiSalvataggio(f.p, true);
    for (auto _ : state) {
        const shell::EsitoSalvataggio e = shell::EseguiSalvataggio(f.p, true);
        benchmark::DoNotOptimize(e.copiati);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnchangedFilesSkipped)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
