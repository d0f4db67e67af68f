/*
 * Builds the layout engine's options from the program's settings and stores, and drives one
 * printing run. PrintLayoutDocument loads the layout, prepares a copy of the document and sets the
 * run's flags in statoStampaLayout. It then draws into one of three targets: the preview bitmap, a
 * PDF made in memory and written whole, or a printer, where a PDF print-to-file goes through a
 * temporary file. Every target draws through a TelaQt, and the wait cursor covers only the
 * drawing. Barcode errors are reported after each run, whether it succeeded or not.
 */
#include "docprint/ui/stampa_layout.h"

#include "archive/archivio.h"
#include "archive/foto.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/routine_varie.h"
#include "base/ui/immagini.h"
#include "docprint/cliente_fe.h"
#include "docprint/parametri_documento.h"
#include "docprint/servizi_documento.h"
#include "docprint/ui/tela_qt.h"
#include "docprint/valori_layout.h"
#include "docstore/campi_doc.h"
#include "docstore/file_documento.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/uscita_doc.h"
#include "platform/heap_keep.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"

#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>

#include <memory>

using namespace Qt::StringLiterals;

namespace docprint::ui {

QImage& AnteprimaBitmap()
{
    // The reset object is made on the first call, before the bitmap, and holds the routine that
    // gives the bitmap back its null state.
    static const platform::StateReset reset{[] { AnteprimaBitmap() = QImage(); }};
    static QImage bitmap;
    return bitmap;
}

ArrotondamentiValori ArrotondamentiProgramma()
{
    const base::Impostazioni& imp = base::impostazioni();
    return {imp.TipoArrImporti, imp.TipoArrQuantita, imp.TipoArrPercPiu, imp.TipoArrMoneta2,
            imp.TipoArrColAgg};
}

ArrotondamentiVuoti ArrotondamentiVuotiProgramma(int tipoDoc)
{
    const base::Impostazioni& imp = base::impostazioni();
    // Purchase documents take the purchase price picture; every other type takes the sales one.
    return {imp.TipoArrQuantita,
            docstore::DocAcquisto(tipoDoc) ? imp.TipoArrPrezziAcquisto : imp.TipoArrPrezziVendita,
            imp.TipoArrImportiDoc};
}

OpzioniLayout OpzioniProgramma()
{
    OpzioniLayout o;
    // Stored as the settings hold it (".Archivi/"): never relative to the working folder.
    o.CartellaParametri = base::CartellaODati(base::cartelle().CartellaParametri);
    base::Impostazioni& imp = base::impostazioni();
    // A scale under 0.01 is taken as unset, and the settings themselves get 1.332, so later runs
    // read that value back.
    if (imp.FattoreScalaPdf < 0.01)
        imp.FattoreScalaPdf = 1.332;
    o.FattoreScalaPdf = imp.FattoreScalaPdf;
    // Zero or a negative value leaves OpzioniLayout's own font.
    if (imp.CarattereTabelle > 0)
        o.CarattereTabelle = imp.CarattereTabelle;
    o.PiedeStampa = base::PiedeStampa();
    o.larghezzaSchermo = base::LarghezzaSchermo1024();
    o.servizi = &serviziDocumento();
    o.SuffissoCodiceAttivo = base::SuffissoCodiceAttivo();
    const docstore::StatoDocumenti& documenti = docstore::stato();
    o.GestioneVuotiOk = documenti.impostazioni.GestioneVuotiOk;
    o.arrotondamentiVuoti = ArrotondamentiVuotiProgramma(documenti.TipoDocCorrente);
    o.arrotondamenti = ArrotondamentiProgramma();
    // The firm's bank as the electronic invoice's payment rows take it.
    const auto testi = TestiDefaultFE(parametriCorrenti());
    // TestiDefaultFE's list is counted from 1 here: the 10th text goes to the IBAN, the 11th to
    // the BIC.
    o.IbanDitta = testi[10 - 1];
    o.BicDitta = testi[11 - 1];
    // fonte picks the picture. 1 is attachment 1 as jpg of the store's current document number
    // (LetNumDoc, not doc's). 2 is the image of doc's number. 3 is the photo of the registry
    // element named in doc's header. Any other value, or a null archive or element, gives an empty
    // name.
    o.immagineDocumento = [](int fonte, const DocumentoLayout& doc) {
        switch (fonte) {
            case 1:
                return docstore::NomeFileAllegato(docstore::ArchivioCorrente(),
                                                  docstore::stato().LetNumDoc, 1, u"jpg"_s);
            case 2:
                return docstore::NomeFileImmagineDoc(docstore::ArchivioCorrente(),
                                                     doc.testata.NumDoc);
            case 3: {
                const archive::RecArchivio* arc = ArchivioAnagraficaRun(doc.tipo);
                const archive::ELEM* e = ElementoAnagraficaDoc(doc.tipo, doc.testata.NOMECLIFATT);
                return arc && e ? archive::NomeFileFoto(*arc, e, false) : QString();
            }
            default:
                return QString();
        }
    };
    // seconda asks for the article's second photo; a row without an article or a null articles
    // archive gives an empty name.
    o.fotoArticolo = [](const docstore::ARTC& riga, bool seconda) {
        const archive::RecArchivio* articoli = archive::statoArchivi().ArchArticoli.get();
        const archive::ELEM* e = docstore::ArticoloDiRiga(riga);
        if (!articoli || !e)
            return QString();
        // The archive names the photo an article would have: only a file on disk is one.
        const QString file = archive::NomeFileFoto(*articoli, e, seconda);
        return QFileInfo::exists(file) ? file : QString();
    };
    return o;
}

OpzioniLayout OpzioniProgramma(const OpzioniStampaDocumenti& dialogo)
{
    // Starts from the program's options, so only these four fields differ.
    OpzioniLayout o = OpzioniProgramma();
    o.SenzaPrezziOk = dialogo.nonPrezzi;
    o.SenzaTotaliOk = dialogo.nonTotali;
    o.SenzaPesoOk = dialogo.nonPeso;
    o.VisualizzaDimensioneDati = dialogo.mostraDimensioneMax;
    return o;
}

namespace {

// Shows the wait cursor for its lifetime and does nothing without a QGuiApplication; copying is
// barred so each set cursor gets exactly one restore.
class CursoreAttesa {
public:
    CursoreAttesa()
    {
        if (qGuiApp)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~CursoreAttesa()
    {
        if (qGuiApp)
            QGuiApplication::restoreOverrideCursor();
    }
    CursoreAttesa(const CursoreAttesa&) = delete;
    CursoreAttesa& operator=(const CursoreAttesa&) = delete;
};

/// Why a file could not be written, in the user's words: the system's own text is English.
QString motivoScrittura(const QString& file)
{
    // Checked in this order: a missing folder, then a folder that can't be written; anything else
    // is reported as a full or unavailable disk.
    const QFileInfo f(file);
    if (!f.absoluteDir().exists())
        return u"la cartella non esiste"_s;
    if (!QFileInfo(f.absolutePath()).isWritable())
        return u"accesso negato"_s;
    return u"disco pieno o non disponibile"_s;
}

bool disegnaPdf(LayoutPdp& layout, DocumentoLayout& doc, const OpzioniLayout& opzioni)
{
    StatoStampaLayout& s = statoStampaLayout();
    // The writer takes and frees buffers of megabytes for every stream of the file.
    const platform::HeapKeep memoria;
    // The whole PDF is built in memory, so a failed drawing leaves any old file untouched.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool ok = false;
    {
        // The inner scope destroys the tela first, ending its painter, then the writer, so the PDF
        // is complete in the buffer before its data is read.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        TelaQt tela(writer, IsLayoutLandscape(layout));
        ok = MotoreLayout(layout, doc, opzioni, tela).RenderLayoutDocument();
    }
    // With PdfNonSalvareOk the document is drawn but nothing is written, and the result is false.
    if (!ok || s.PdfNonSalvareOk)
        return false;
    // The buffer goes out as the whole file in one call; a failure is reported with the reason in
    // Italian.
    const platform::Result esito = platform::writeWholeFile(s.PercorsoPdfStampa, buffer.data());
    if (!esito) {
        base::ErroreTrPiu(
            u"Impossibile scrivere il file "_s,
            s.PercorsoPdfStampa + u" ("_s + motivoScrittura(s.PercorsoPdfStampa) + u')');
        return false;
    }
    return true;
}

// A printer writing to a file gets every copy in one file, which replaces the old one only
// when every copy was drawn; a real printer gets one job per copy.
bool stampaCopie(LayoutPdp& layout, const DocumentoLayout& doc, const OpzioniLayout& opzioni,
                 QPrinter& stampante)
{
    // For a file printer, a.pdf is drawn into a.pdf.tmp, read back and written as a.pdf; the
    // temporary file is removed whether or not the drawing succeeded.
    const int copie = statoStampaLayout().NumCopieStampa;
    const QString file = stampante.outputFileName();
    if (stampante.outputFormat() != QPrinter::PdfFormat || file.isEmpty()) {
        TelaQt tela(stampante, layout.Orientamento);
        return StampaCopieLayout(layout, doc, opzioni, tela, copie, false);
    }
    const QString provvisorio = file + u".tmp"_s;
    stampante.setOutputFileName(provvisorio);
    bool ok = false;
    {
        // The tela is destroyed before the name is restored, which ends the painter so the
        // temporary file is complete.
        TelaQt tela(stampante, layout.Orientamento);
        ok = StampaCopieLayout(layout, doc, opzioni, tela, copie, true);
    }
    // The printer gets its own file name back even when drawing failed.
    stampante.setOutputFileName(file);
    QByteArray dati;
    if (ok) {
        QFile f(provvisorio);
        // A temporary file that cannot be opened counts as a failed run.
        ok = f.open(QIODevice::ReadOnly);
        dati = f.readAll();
    }
    QFile::remove(provvisorio);
    if (!ok)
        return false;
    const platform::Result esito = platform::writeWholeFile(file, dati);
    if (!esito) {
        base::ErroreTrPiu(u"Impossibile scrivere il file "_s,
                          file + u" ("_s + motivoScrittura(file) + u')');
        return false;
    }
    return true;
}

}  // namespace

bool PrintLayoutDocument(const QString& nomeLayout, bool anteprima, bool pdf, bool mostraErrori,
                         bool raggruppa, const DocumentoLayout& documento,
                         const OpzioniLayout& opzioni, QPrinter* stampante)
{
    StatoStampaLayout& s = statoStampaLayout();
    // The layout lives on the heap and is freed on every return.
    const auto layout = std::make_unique<LayoutPdp>();
    // A PDF run without preview is told so when loading; a failed load returns before any state
    // flag changes.
    if (!CaricaLayoutStampa(nomeLayout, pdf && !anteprima, mostraErrori, opzioni.CartellaParametri,
                            *layout))
        return false;
    // The caller's document stays unchanged: preparation and grouping work on this copy.
    DocumentoLayout doc = documento;
    PreparaDocumentoLayout(doc, *layout, opzioni, raggruppa);
    // The flags describe this run; when pdf is also set, anteprima wins.
    s.AnteprimaOk = anteprima;
    s.StampanteOk = !anteprima && !pdf;
    bool ok = false;
    {
        // The wait cursor covers only the drawing and is restored before barcode errors are shown.
        const CursoreAttesa cursore;
        if (anteprima) {
            QImage& bitmap = AnteprimaBitmap();
            // The bitmap is remade on every preview, at the size DimensioniAnteprima gives for the
            // screen width.
            bitmap = QImage(DimensioniAnteprima(*layout, opzioni.larghezzaSchermo),
                            QImage::Format_RGB32);
            TelaQt tela(bitmap);
            ok = MotoreLayout(*layout, doc, opzioni, tela).RenderLayoutDocument();
        } else if (pdf) {
            ok = disegnaPdf(*layout, doc, opzioni);
        } else {
            // A default high-resolution printer is made only when none was given; predefinita
            // keeps it alive until the copies are printed.
            std::unique_ptr<QPrinter> predefinita;
            if (!stampante) {
                predefinita = std::make_unique<QPrinter>(QPrinter::HighResolution);
                stampante = predefinita.get();
            }
            ok = stampaCopie(*layout, doc, opzioni, *stampante);
        }
    }
    // Runs after every target, including a failed one.
    SegnalaErroriCodBar();
    return ok;
}

}  // namespace docprint::ui
