// The monthly sheet window over a month of 5,000 movements, offscreen: opening (window built,
// month loaded, grid shown and painted) and saving through its "Salva" button.
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/scheda.h"
#include "cashbook/ui/form_pscheda.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <memory>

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
        QFile codici(c.CartellaContiPN + u"CodCassa.cmv"_s);
        (void)codici.open(QIODevice::WriteOnly);
        codici.write("E0001\r\nIncassi\r\nU0002\r\nSpese\r\n");
        codici.close();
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

void BM_AperturaFinestraScheda(benchmark::State& state)
{
    Dati dati(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        cashbook::statoScheda() = {};
        auto f = std::make_unique<cashbook::ui::TFormpScheda>();
        f->prepara();
        f->show();
        QCoreApplication::processEvents();  // layout and first paint
        benchmark::DoNotOptimize(f->griglia()->model()->rowCount());
        state.PauseTiming();
        f.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AperturaFinestraScheda)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SalvataggioFinestraScheda(benchmark::State& state)
{
    Dati dati(static_cast<int>(state.range(0)));
    cashbook::statoScheda() = {};
    cashbook::ui::TFormpScheda f;
    f.prepara();
    f.show();
    QCoreApplication::processEvents();
    auto* salva = f.findChild<QToolButton*>(u"ToolButton4"_s);
    for (auto _ : state) {
        cashbook::statoScheda().modificata = true;
        salva->click();
        QCoreApplication::processEvents();  // the repaint after the save
        benchmark::DoNotOptimize(cashbook::statoScheda().modificata);
    }
}
BENCHMARK(BM_SalvataggioFinestraScheda)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
