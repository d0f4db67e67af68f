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
#include "dati_scheda.h"
#include "main_offscreen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using benchdati::Dati;

void BM_AperturaFinestraScheda(benchmark::State& state)
{
    const int movimenti = static_cast<int>(state.range(0));
    Dati dati(movimenti);
    {
        // The program's first window loads the fonts and the style once; a sheet opens after.
        cashbook::statoScheda() = {};
        cashbook::ui::TFormpScheda primo;
        primo.prepara();
        primo.show();
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    bool mostrati = true;
    for (auto _ : state) {
        cashbook::statoScheda() = {};
        auto f = std::make_unique<cashbook::ui::TFormpScheda>();
        f->prepara();
        f->show();
        QCoreApplication::processEvents();  // layout and first paint
        benchmark::DoNotOptimize(f->griglia()->model()->rowCount());
        state.PauseTiming();
        // Every movement of the month in the window's grid.
        mostrati = mostrati && cashbook::UltimaRigaScheda() == movimenti &&
                   f->griglia()->model()->rowCount() > movimenti;
        f.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (!mostrati)
        state.SkipWithError("the window did not show every movement of the month");
}
BENCHMARK(BM_AperturaFinestraScheda)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SalvataggioFinestraScheda(benchmark::State& state)
{
    const int movimenti = static_cast<int>(state.range(0));
    Dati dati(movimenti);
    cashbook::statoScheda() = {};
    cashbook::ui::TFormpScheda f;
    f.prepara();
    f.show();
    QCoreApplication::processEvents();
    auto* salva = f.findChild<QToolButton*>(u"ToolButton4"_s);
    if (salva == nullptr) {
        state.SkipWithError("the window has no \"Salva\" button");
        return;
    }
    bool salvata = true;
    for (auto _ : state) {
        cashbook::statoScheda().modificata = true;
        salva->click();
        QCoreApplication::processEvents();  // the repaint after the save
        // A save that took clears the modified flag.
        salvata = salvata && !cashbook::statoScheda().modificata;
    }
    const cashbook::ReadOutcome riletto =
        cashbook::LeggiFileMese(cashbook::NomeFileMese(3, 2024), true);
    if (!salvata || riletto.partial() || riletto.count != movimenti)
        state.SkipWithError("the saved month does not read back with every movement");
}
BENCHMARK(BM_SalvataggioFinestraScheda)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

VVO_BENCHMARK_MAIN_OFFSCREEN()
