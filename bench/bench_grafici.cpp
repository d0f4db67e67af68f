// A chart window over 1,800 points: built, read and laid out offscreen.

#include "analysis/ui/form_grafico.h"
#include "analysis/ui/form_grafico_multi.h"
#include "analysis/ui/grafico_qt.h"
#include "base/cartelle.h"
#include "base/percorsi_condivisi.h"
#include "main_offscreen.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int punti = 1800;

void scriviDati(const QTemporaryDir& dir)
{
    base::cartelle().CartellaTmp = dir.path() + u'/';
    QByteArray b = "Giorni\r\n";
    for (int i = 0; i < punti; ++i)
        b += QByteArray::number(i % 31 + 1) + '/' + QByteArray::number(i / 31 % 12 + 1) +
             "/2024\r\n" + QByteArray::number((i * 7919) % 5000 - 1000) + ",50\r\n";
    QFile f(base::PercorsoDGrafico());
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
        qFatal("cannot write the chart data");
}

void BM_FinestraGrafico(benchmark::State& state)
{
    QTemporaryDir dir;
    scriviDati(dir);
    const auto forma = static_cast<analysis::ui::FormaGrafico>(state.range(0));
    for (auto _ : state) {
        analysis::ui::TFormGrafico f(forma);
        f.prepara();
        f.show();
        benchmark::DoNotOptimize(f.grafico()->immagine());
    }
}
BENCHMARK(BM_FinestraGrafico)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_FinestraGraficoMultiBarre(benchmark::State& state)
{
    QTemporaryDir dir;
    scriviDati(dir);
    for (auto _ : state) {
        analysis::ui::TFormGraficoMulti f(false);
        f.prepara(372);
        f.show();
        benchmark::DoNotOptimize(f.grafico()->immagine());
    }
}
BENCHMARK(BM_FinestraGraficoMultiBarre)->Unit(benchmark::kMillisecond);

}  // namespace

VVO_BENCHMARK_MAIN_OFFSCREEN()
