// Reading every month file of every account and totalling the amounts by account and
// code: 10 accounts x 20 years x 12 months x 400 movements generated once per run into a
// temporary folder, or the month files of the folder named by VVO_BENCH_DATA.
#include "base/cartelle.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "movimenti_generati.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using benchdati::generatedMonth;
using benchdati::kAccounts;
using benchdati::kFirstYear;
using benchdati::kPerMonth;
using benchdati::kYears;

struct MonthFile {
    int account;  // 0-based
    QString path;
};

/// Sums by code for one account: a small open-addressing table keyed by the code bytes.
class CodeTotals {
public:
    CodeTotals() : m_keys(kSlots, 0), m_sums(kSlots, 0.0) {}

    void add(QByteArrayView code, double amount)
    {
        quint64 key = 1;  // never 0, so an empty code has a slot too
        for (char c : code)
            key = (key << 8) | quint8(c);
        std::size_t i = std::size_t((key * 0x9E3779B97F4A7C15ull) >> 54) & (kSlots - 1);
        while (m_keys[i] != 0 && m_keys[i] != key)
            i = (i + 1) & (kSlots - 1);
        m_keys[i] = key;
        m_sums[i] += amount;
    }

    double total() const
    {
        double t = 0;
        for (double s : m_sums)
            t += s;
        return t;
    }
    int codes() const
    {
        int n = 0;
        for (quint64 k : m_keys)
            n += k != 0;
        return n;
    }

private:
    static constexpr std::size_t kSlots = 1024;
    std::vector<quint64> m_keys;
    std::vector<double> m_sums;
};

class TotalsSink final : public cashbook::MovementSink {
public:
    void movement(const cashbook::RawMovement& m) override { current->add(m.code, m.amount); }
    CodeTotals* current = nullptr;
};

struct Dataset {
    std::unique_ptr<QTemporaryDir> dir;
    std::vector<MonthFile> files;
    qint64 bytes = 0;
};

const Dataset& dataset()
{
    static Dataset d = [] {
        Dataset ds;
        base::Cartelle& c = base::cartelle();
        const QByteArray env = qgetenv("VVO_BENCH_DATA");
        if (!env.isEmpty()) {
            // Every month file and single sheet of an existing data folder.
            QDir dir(QString::fromLocal8Bit(env));
            const QStringList names = dir.entryList({u"M??000*.??"_s, u"Msc000*.Unc"_s},
                                                    QDir::Files, QDir::Name | QDir::IgnoreCase);
            for (const QString& n : names) {
                // "M" + month + "000" + account or "Msc000" + account: the account at 6.
                const int account = n.mid(6, 2).toInt();
                ds.files.push_back({account % 100, dir.filePath(n)});
                ds.bytes += QFileInfo(dir.filePath(n)).size();
            }
            return ds;
        }
        ds.dir = std::make_unique<QTemporaryDir>();
        c.CartellaPrimaNota = ds.dir->path() + u"/"_s;
        std::mt19937 rng(20240315);
        for (int a = 1; a <= kAccounts; ++a) {
            cashbook::ImpostaTipoConto(u'C');
            cashbook::statoContoAttivo().NumContoAttivo =
                QString::number(a).rightJustified(2, u'0');
            for (int y = kFirstYear; y < kFirstYear + kYears; ++y) {
                for (int m = 1; m <= 12; ++m) {
                    const QString path = cashbook::NomeFileMese(m, y);
                    QFile f(path);
                    if (!f.open(QIODevice::WriteOnly))
                        std::abort();
                    const QByteArray bytes = generatedMonth(rng, m, y);
                    f.write(bytes);
                    ds.bytes += bytes.size();
                    ds.files.push_back({a - 1, path});
                }
            }
        }
        return ds;
    }();
    return d;
}

double peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

/// The streaming reader: every month file, totals by account and code.
void BM_TotaliPerContoECodice(benchmark::State& state)
{
    const Dataset& ds = dataset();
    int accounts = 0;
    for (const MonthFile& f : ds.files)
        accounts = std::max(accounts, f.account + 1);
    qint64 movements = 0;
    double checksum = 0;
    int codes = 0;
    for (auto _ : state) {
        std::vector<CodeTotals> totals(static_cast<std::size_t>(accounts));
        TotalsSink sink;
        movements = 0;
        for (const MonthFile& f : ds.files) {
            sink.current = &totals[std::size_t(f.account)];
            const cashbook::ReadOutcome r = cashbook::scanMonthFile(f.path, sink);
            if (r.partial())
                state.SkipWithError("a month file could not be read whole");
            movements += r.count;
        }
        checksum = 0;
        codes = 0;
        for (const CodeTotals& t : totals) {
            checksum += t.total();
            codes += t.codes();
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["files"] = double(ds.files.size());
    state.counters["movements"] = double(movements);
    state.counters["MB"] = double(ds.bytes) / 1e6;
    state.counters["codes"] = codes;
    state.counters["peakRSS_MB"] = peakRssMb();
    state.SetBytesProcessed(state.iterations() * ds.bytes);
}
BENCHMARK(BM_TotaliPerContoECodice)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// The same files read into the movement list, as the windows read one month.
void BM_LeggiFileMeseTutti(benchmark::State& state)
{
    const Dataset& ds = dataset();
    qint64 movements = 0;
    for (auto _ : state) {
        movements = 0;
        for (const MonthFile& f : ds.files)
            movements += cashbook::LeggiFileMese(f.path, true).count;
        benchmark::DoNotOptimize(movements);
    }
    state.counters["movements"] = double(movements);
    state.counters["peakRSS_MB"] = peakRssMb();
}
BENCHMARK(BM_LeggiFileMeseTutti)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
