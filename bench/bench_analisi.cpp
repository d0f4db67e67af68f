// The data analysis engine over every account of the cash-book benchmark's data (10 accounts
// x 20 years, 960,000 movements) under each of the ten groupings, reading included, on one
// thread.
#include "analysis/analisi_dati.h"
#include "base/cartelle.h"
#include "cashbook/conto.h"
#include "cashbook/file_mese.h"
#include "dati_scheda.h"
#include "movimenti_generati.h"
#include "report/griglia.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

// Aborts the whole process if the file cannot be opened or is written short, so no benchmark ever
// runs over partial data.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

benchdati::Dati& dati()
{
    static benchdati::Dati d(0);
    // The lambda runs only on the first call, because it initialises a function-local static, so
    // the files are written once per process and later calls just return d.
    static const bool scritti = [] {
        const base::Cartelle& c = base::cartelle();
        QByteArray conti;
        // Each account adds two CRLF lines: "CS" plus the number padded to three digits, then
        // "Conto " plus it padded to two, e.g. account 7 gives "CS007" and "Conto 07".
        for (int a = 1; a <= benchdati::kAccounts; ++a)
            conti += "CS" + QByteArray::number(a).rightJustified(3, '0') + "\r\nConto " +
                     QByteArray::number(a).rightJustified(2, '0') + "\r\n";
        write(c.CartellaContiPN + u"Conti.Dat"_s, conti);
        // A fixed seed and one generator drawn in account, year, month order give the same
        // movements on every run; changing the loop order changes the data.
        std::mt19937 rng(20240315);
        for (int a = 1; a <= benchdati::kAccounts; ++a)
            for (int y = benchdati::kFirstYear; y < benchdati::kFirstYear + benchdati::kYears; ++y)
                for (int m = 1; m <= 12; ++m)
                    write(cashbook::monthFilePath(c.CartellaPrimaNota,
                                                  QString::number(a).rightJustified(2, u'0'), false,
                                                  m, y),
                          benchdati::generatedMonth(rng, m, y));
        return true;
    }();
    (void)scritti;
    return d;
}

void BM_Analisi(benchmark::State& state)
{
    (void)dati();
    analysis::ParametriAnalisi p;
    p.d1 = 1;
    p.m1 = 1;
    p.y1 = benchdati::kFirstYear;
    p.d2 = 31;
    p.m2 = 12;
    // The period runs from 1 January of the first year to 31 December of the last, kFirstYear +
    // kYears - 1, so 20 years starting at Y end at Y + 19.
    p.y2 = benchdati::kFirstYear + benchdati::kYears - 1;
    p.utilizzo = analysis::UsaSaldo;
    p.raggruppamento = int(state.range(0));
    p.usaCodici = true;
    p.modoConti = 1;
    // Names padded to two digits, "Conto 01" to "Conto 10", the same descriptions written to
    // Conti.Dat.
    for (int a = 1; a <= benchdati::kAccounts; ++a)
        p.conti << u"Conto %1"_s.arg(a, 2, 10, QChar(u'0'));
    report::GrigliaTesti griglia(5, 31, 1, 0);
    for (auto _ : state) {
        // The account list is rebuilt inside the loop, so its cost is part of each timed run.
        if (!analysis::EseguiAnalisi(p, analysis::contiAnalisi(p, cashbook::contoAttivo()),
                                     griglia))
            state.SkipWithError("run refused");
        benchmark::DoNotOptimize(griglia.cell(1, 1));
    }
    // Both counters read state left by the last iteration's run.
    state.counters["movements"] = double(analysis::statoAnalisi().movimenti.size());
    state.counters["rows"] = analysis::UltimoSlotAnalisi();
    state.SetLabel(analysis::VoceRaggruppamento(p.raggruppamento).toStdString());
}
// DenseRange(0, 9) registers ten runs, groupings 0 to 9, each for at least one second.
BENCHMARK(BM_Analisi)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
