// A chart window over 1,800 points: built, read, laid out and drawn offscreen; the two
// multi-series windows over 5 series of 372 points.

#include "analysis/ui/form_grafico.h"
#include "analysis/ui/form_grafico_multi.h"
#include "analysis/ui/grafico_qt.h"
#include "base/cartelle.h"
#include "base/percorsi_condivisi.h"
#include "main_offscreen.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int punti = 1800;

// CartellaTmp is set before PercorsoDGrafico is asked for the file path. Each point takes two
// lines: a day/month line and a value with ",50" decimals. For i = 40, that gives day 10, month 2
// and value (40·7919) % 5000 − 1000 = 760, written "760,50".
void scriviDati(const QTemporaryDir& dir)
{
    base::cartelle().CartellaTmp = dir.path() + u'/';
    QByteArray b = "Giorni\r\n";
    for (int i = 0; i < punti; ++i)
        b += QByteArray::number(i % 31 + 1) + '/' + QByteArray::number(i / 31 % 12 + 1) +
             "/2024\r\n" + QByteArray::number((i * 7919) % 5000 - 1000) + ",50\r\n";
    QFile f(base::PercorsoDGrafico());
    // A missing or short write stops the process through qFatal.
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
        qFatal("cannot write the chart data");
}

/// VVO_CHART_PICTURES names a folder that gets each window's picture to look at.
void conserva(const QImage& immagine, const QString& nome)
{
    const QString cartella = qEnvironmentVariable("VVO_CHART_PICTURES");
    if (!cartella.isEmpty())
        immagine.save(cartella + u'/' + nome + u".png"_s);
}

void BM_FinestraGrafico(benchmark::State& state)
{
    QTemporaryDir dir;
    scriviDati(dir);
    // DenseRange(0, 5) runs once for each shape value from 0 through 5.
    const auto forma = static_cast<analysis::ui::FormaGrafico>(state.range(0));
    QImage immagine;
    for (auto _ : state) {
        // The window is rebuilt in every iteration, so construction, preparation, showing and
        // taking the picture are all timed.
        analysis::ui::TFormGrafico f(forma);
        f.prepara();
        f.show();
        immagine = f.grafico()->immagine();
        benchmark::DoNotOptimize(immagine);
    }
    // Only the picture from the last iteration is saved, after timing has ended.
    conserva(immagine, u"grafico_"_s + QString::number(state.range(0)));
}
BENCHMARK(BM_FinestraGrafico)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

/// Args: lines (1) or bars (0).
void BM_FinestraGraficoMulti(benchmark::State& state)
{
    QTemporaryDir dir;
    scriviDati(dir);
    QImage immagine;
    for (auto _ : state) {
        // A nonzero argument selects lines; zero selects bars.
        analysis::ui::TFormGraficoMulti f(state.range(0) != 0);
        f.prepara(372);
        f.show();
        immagine = f.grafico()->immagine();
        benchmark::DoNotOptimize(immagine);
    }
    conserva(immagine, u"multi_"_s + QString::number(state.range(0)));
}
BENCHMARK(BM_FinestraGraficoMulti)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

VVO_BENCHMARK_MAIN_OFFSCREEN()
