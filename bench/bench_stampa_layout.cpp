// A 20-page document (40 rows a page, a logo, a QR code) drawn through a layout to PDF in
// memory and written whole, as the printing dialog's PDF does.

#include "base/presenter.h"
#include "docprint/file_layout.h"
#include "docprint/ui/stampa_layout.h"
#include "docprint/ui/tela_qt.h"
#include "platform/save_file.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// Sets only the font, size, Alln1, position and length of a RecParDoc2, leaving every other field
// at its default; size defaults to 8 and Alln1 to 1, and the quantity column passes 3.
RecParDoc2 item(double x, double y, double lung, int size = 8, int alln = 1)
{
    RecParDoc2 i;
    i.Cart1 = u"Arial"_s;
    i.Size1 = size;
    i.Alln1 = alln;
    i.x1 = x;
    i.y1 = y;
    i.Lung1 = lung;
    return i;
}

// Writes the layout file and its logo into a temporary folder, builds 800 detail rows and points
// the options there; dir is declared first, so it exists before the constructor writes into it and
// is destroyed after the other members.
struct Fixture {
    QTemporaryDir dir;
    DocumentoLayout doc;
    OpzioniLayout opzioni;
    ServiziDocumento servizi;

    Fixture()
    {
        auto l = std::make_unique<LayoutPdp>();
        ClearLayout(*l);
        l->LarghezzaFoglio = 210;
        l->AltezzaFoglio = 297;
        l->YInizioDettaglio = 60;
        l->YFineDettaglio = 263;  // 40 rows of 5 mm from 63
        l->PassoRighe = 5;
        l->ParDettaglio[0] = item(10, 0, 25);         // code
        l->ParDettaglio[1] = item(37, 0, 90);         // description
        l->ParDettaglio[2] = item(130, 0, 20, 8, 3);  // quantity
        l->ParTestata[13] = item(80, 268, 60);        // "SEGUE"
        l->ParTestata[34] = item(185, 285, 15);       // page count
        l->ParCostanti[0] = item(80, 15, 100, 16);
        l->TestiCostanti[0] = u"FATTURA"_s;
        l->Disegni[0] = {1, 0, 0, 1, 8, 202, 55, 265};
        l->Disegni[1] = {2, 0, 0, 1, 8, 202, 60, 60};
        // The logo goes into the same folder as the layout, which names it without a folder;
        // opzioni.CartellaParametri below points at that same folder.
        QImage logo(300, 120, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        logo.save(dir.filePath(u"logo.png"_s));
        l->Immagini[0].Inserire = true;
        l->Immagini[0].NomeFile = u"logo.png"_s;
        l->Immagini[0].X1 = 10;
        l->Immagini[0].Y1 = 10;
        l->Codici[0].Inserire = true;
        l->Codici[0].X = 170;
        l->Codici[0].Y = 10;
        l->Codici[0].H = 25;
        l->Codici[0].Testo = u"https://example.org/documenti/fattura/2025/42<i>"_s;
        // A failed write aborts the whole run, since both benchmarks read this file.
        if (!platform::writeWholeFile(dir.filePath(u"Fattura.Pdp"_s), ScriviLayout(*l)))
            std::abort();
        // 800 rows at 40 a page make the 20 pages (800 / 40 = 20); QTA1 cycles through 1 to 7.
        for (int i = 1; i <= 800; ++i) {
            docstore::ARTC r;
            r.REC.CodArt = u"ART"_s + QString::number(i);
            r.REC.DSCR = u"Articolo di prova numero "_s + QString::number(i);
            r.REC.QTA1 = i % 7 + 1;
            doc.righe.push_back(r);
        }
        opzioni.CartellaParametri = dir.path();
        opzioni.servizi = &servizi;
        // The output path is kept in the global layout-printing state, not in opzioni.
        statoStampaLayout().PercorsoPdfStampa = dir.filePath(u"doc.pdf"_s);
    }
};

// Reads the page count left in the global state by the last iteration; the rate counter multiplies
// it by the iterations and divides by elapsed time, e.g. 20 pages x 10 iterations in 2 s gives 100
// pages/s.
void contaPagine(benchmark::State& state)
{
    const int pagine = statoStampaLayout().NumPagina;
    state.counters["pagine"] = pagine;
    state.counters["pagine/s"] = benchmark::Counter(double(pagine) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

// The drawing: layout loaded once, the document drawn into a PDF in memory.
void BM_DocumentoDisegnatoInPdf(benchmark::State& state)
{
    Fixture f;
    // The layout is loaded once, outside the loop, so reading the file is not timed here.
    auto layout = std::make_unique<LayoutPdp>();
    LoadLayoutFile(f.dir.filePath(u"Fattura.Pdp"_s), *layout);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        ui::TelaQt tela(writer, false);
        // Each iteration draws from its own copy of the rows, so the copy is timed as well.
        DocumentoLayout doc = f.doc;
        if (!MotoreLayout(*layout, doc, f.opzioni, tela).RenderLayoutDocument())
            state.SkipWithError("PDF non disegnato");
        // Using the buffer size keeps the written PDF from being treated as unused.
        benchmark::DoNotOptimize(buffer.data().size());
    }
    contaPagine(state);
}
BENCHMARK(BM_DocumentoDisegnatoInPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole run of the printing dialog's PDF: layout search, drawing and the durable write.
void BM_DocumentoInPdf(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        // Only the layout's file name is passed, so finding and loading the layout is timed in
        // every iteration, unlike the benchmark above.
        if (!ui::PrintLayoutDocument(u"Fattura.Pdp"_s, false, true, false, false, f.doc, f.opzioni))
            state.SkipWithError("PDF non creato");
    }
    contaPagine(state);
}
BENCHMARK(BM_DocumentoInPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // The platform must be chosen before QApplication is built; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    // Messages from the printing code go to a recording presenter, which is unset before it goes
    // out of scope.
    base::RecordingPresenter presenter;
    base::setPresenter(&presenter);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    base::setPresenter(nullptr);
    return 0;
}
