// Opening and saving a month of 5,000 movements: the grid the sheet's view shows is filled
// by CaricaScheda (the view's model reads it in place), and SalvaScheda writes it back.
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/scheda.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

struct Dati {
    QTemporaryDir dir;
    base::RecordingPresenter rec;
    base::ScopedPresenter guard{&rec};

    explicit Dati(int movimenti)
    {
        const QString root = dir.path() + u'/';
        for (const char* sub : {"Dati/Sys", "Conti", "PrimaNota", "Param"})
            QDir().mkpath(root + QString::fromLatin1(sub));
        base::Cartelle& c = base::cartelle();
        c.CartellaDati = root + u"Dati/"_s;
        c.CartellaDatiSys = root + u"Dati/Sys/"_s;
        c.CartellaContiPN = root + u"Conti/"_s;
        c.CartellaPrimaNota = root + u"PrimaNota/"_s;
        c.CartellaParametri = root + u"Param/"_s;
        base::statoDate().oggiFisso = QDate(2024, 3, 14);
        QFile conti(c.CartellaContiPN + u"Conti.Dat"_s);
        (void)conti.open(QIODevice::WriteOnly);
        conti.write("CS001\r\nCassa\r\n");
        conti.close();
        cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
        cashbook::statoContoAttivo().MeseAttivo = 3;
        cashbook::statoContoAttivo().AnnoAttivo = 2024;
        QByteArray mese;
        for (int i = 0; i < movimenti; ++i)
            mese += cashbook::formatMovement(1 + i % 28 + 35 * 3 + 500 * 2024, 10.5 + i,
                                             u"Movimento numero %1"_s.arg(i),
                                             i % 3 == 0 ? u"E0001"_s : u"U0002"_s, 1000 + i);
        QFile f(cashbook::NomeFileMese(3, 2024));
        (void)f.open(QIODevice::WriteOnly);
        f.write(mese);
    }
};

void BM_AperturaScheda(benchmark::State& state)
{
    Dati dati(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        cashbook::CaricaScheda(0);
        benchmark::DoNotOptimize(cashbook::statoScheda().griglia.data());
    }
}
BENCHMARK(BM_AperturaScheda)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SalvataggioScheda(benchmark::State& state)
{
    Dati dati(static_cast<int>(state.range(0)));
    cashbook::CaricaScheda(0);
    for (auto _ : state) {
        cashbook::statoScheda().modificata = true;
        benchmark::DoNotOptimize(cashbook::SalvaScheda(0).ok);
    }
}
BENCHMARK(BM_SalvataggioScheda)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
