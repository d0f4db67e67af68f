/*
 * Times a full table print to PDF of 10,000 rows in 8 columns. preparaTabella fills the global
 * grid-print state with a row of column numbers, a row of titles and the data rows. pagineTabella
 * then runs the table layout once, untimed, only to count the pages. BM_TabellaInPdf points the
 * exchange folder and the output file at a temporary folder and prints again in each iteration. It
 * reports the pages, the pages per second and the size of the written file.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "main_offscreen.h"
#include "platform/state_reset.h"
#include "report/layout_stampa.h"
#include "report/scelta_file.h"
#include "report/stampa_griglia.h"
#include "report/ui/stampa_tabella.h"
#include "report/ui/superficie_stampa.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// A table print of righe movements in 8 columns, as a cash-book listing hands it over.
void preparaTabella(int righe)
{
    report::StatoStampaGriglia& s = report::statoStampaGriglia();
    // The whole state is reset so nothing from an earlier run carries in.
    s = {};
    report::GrigliaTesti& g = s.finestra.grigliaLavoro;
    // righe + 2 rows leave room for the two header rows; data row r goes to row r + 1.
    g = report::GrigliaTesti(8, righe + 2, 2, 1);
    g.setRow(0, {u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s});
    g.setRow(1, {u"Data"_s, u"Codice"_s, u"Descrizione"_s, u"Conto"_s, u"Entrate"_s, u"Uscite"_s,
                 u"Saldo"_s, u"Prog."_s});
    // For r = 5: date 06/01/2024, code E0005, income 35,00, balance 65,50.
    for (int r = 1; r <= righe; ++r)
        g.setRow(r + 1, {u"%1/01/2024"_s.arg(r % 28 + 1, 2, 10, QChar(u'0')),
                         u"E%1"_s.arg(r % 9999, 4, 10, QChar(u'0')),
                         u"Movimento numero %1 del conto di cassa principale"_s.arg(r), u"Cassa"_s,
                         u"%1,00"_s.arg(r * 7 % 100000), QString(), u"%1,50"_s.arg(r * 13),
                         QString::number(r)});
    s.finestra.larghezzeColonne = std::vector<int>(8, 80);
    s.finestra.titolo = u"Movimenti di cassa"_s;
    s.finestra.interlineaTesto = u"1,5"_s;
    s.finestra.colonneStampate = u"SSSSSSSS"_s;
    s.finestra.stampaGriglia = true;
    s.chiamata.ultimaRiga = righe;
    s.chiamata.sinistra = {0, 1, 2, 3};
}

int pagineTabella()
{
    report::StatoStampaGriglia& s = report::statoStampaGriglia();
    (void)report::ParametriDaFinestra(s.finestra, s.impostazioni, s.chiamata);
    report::GrigliaStampa g = report::PreparaGrigliaStampa(s);
    report::ui::SuperficieStampa conta(report::ui::LarghezzaAnteprima(0));
    report::PagineStampa pagine;
    (void)report::LayoutTabella(s, g, conta, pagine).DisegnaTabella();
    return pagine.pagina;
}

void BM_TabellaInPdf(benchmark::State& state)
{
    platform::resetAllState();
    QTemporaryDir cartella;
    base::cartelle().CartellaScambio = cartella.path() + u'/';
    preparaTabella(int(state.range(0)));
    // Pages are counted once, outside the timed loop.
    const int pagine = pagineTabella();
    report::statoSceltaFile().FileCreato = cartella.path() + u"/Tabella.pdf"_s;
    for (auto _ : state) {
        // The request is cleared so each iteration starts a new print of the same prepared grid.
        report::statoStampaGriglia().richiesta = {};
        if (!report::ui::EseguiStampaTabella()) {
            state.SkipWithError("PDF non creato");
            // Stops at the first failure instead of timing further failing runs.
            break;
        }
    }
    state.counters["pagine"] = pagine;
    state.counters["pagine/s"] = benchmark::Counter(double(pagine) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    // Size of the file written by the last iteration.
    state.counters["byte"] = double(QFile(report::statoSceltaFile().FileCreato).size());
}
BENCHMARK(BM_TabellaInPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

VVO_BENCHMARK_MAIN_OFFSCREEN()
