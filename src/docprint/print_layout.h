#pragma once

// The layout print engine: a document drawn through a layout onto a TelaLayout, page by
// page, with its drawings, pictures, detail rows, totals and barcodes.

#include "docprint/barcode.h"
#include "docprint/contesto_valori.h"
#include "docprint/layout.h"
#include "docprint/tela_layout.h"
#include "docstore/documento.h"
#include "docstore/parametri_tipo.h"

#include <QString>

#include <functional>
#include <memory>

namespace docprint {

/// The document a run prints: header, rows and its type's parameters. The run works on its
/// own copy of the rows (grouping, hidden rows, split descriptions).
struct DocumentoLayout {
    int tipo = 1;
    int serie = 0;
    docstore::Rec_TestFatt2v testata;
    docstore::RigheDoc righe;
    docstore::DocTypeParams parametri = docstore::ParametriDefault(1);
};

/// What a run takes from the rest of the program.
struct OpzioniLayout {
    /// Folder of the layouts and of their pictures.
    QString CartellaParametri;
    int CarattereTabelle = 8;
    /// Below 0.01 it becomes 1.332.
    double FattoreScalaPdf = 1.332;
    /// The footer line; empty: none.
    QString PiedeStampa;
    /// Width of the screen used for the preview bitmap, at most 1024.
    int larghezzaSchermo = 1024;
    /// A thumbnail of the layout list: lines are 2 pixels thicker.
    bool miniatura = false;
    bool VisualizzaDimensioneDati = false;
    bool SenzaPrezziOk = false;
    bool SenzaTotaliOk = false;
    bool SenzaPesoOk = false;
    /// Article-code suffix handling: row texts with bill-of-materials tags print only with it.
    bool SuffissoCodiceAttivo = false;
    /// The file of picture source 1 (the document's first JPG attachment), 2 (its signature
    /// picture) or 3 (the photo of its customer or supplier); empty: none.
    std::function<QString(int fonte, const DocumentoLayout& documento)> immagineDocumento;
    /// Photo file (the second on request) of a row's article; empty: none.
    std::function<QString(const docstore::ARTC& riga, bool seconda)> fotoArticolo;
    /// The store's routines the values call.
    const ServiziDocumento* servizi = nullptr;
    /// The firm's bank for the SEPA code of a document that names none.
    QString IbanDitta;
    QString BicDitta;
    /// Returnable containers are managed: a type whose parameters ask for their table has
    /// its custom tags rebuilt from the header before the run.
    bool GestioneVuotiOk = false;
    ArrotondamentiVuoti arrotondamentiVuoti;
    /// The settings' picture codes of the printed numbers.
    ArrotondamentiValori arrotondamenti;
};

/// The code generator's memory, kept between runs: the last payload and symbology encoded
/// and their symbol.
struct MemoriaCodice {
    QByteArray dati;
    int simbologia = -1;
    MatriceCodice matrice;
};
MemoriaCodice& MemoriaGeneratoreCodici();

/// The state of one run, read by every primitive.
struct StatoStampaLayout {
    bool AnteprimaOk = false;
    bool StampanteOk = false;
    bool MostraErroriOk = false;
    double ScalaX = 0;
    double ScalaY = 0;
    int MargineDisp = 0;
    int AltezzaPagina = 0;
    int MetaAltezza = 0;
    int MetaLarghezza = 0;
    int NumPagina = 1;
    int TotPagineAnteprima = 0;
    int CarattereMinimo = 3;
    bool PdfNonSalvareOk = false;
    ErroriCode128 erroriCodBar;
    /// Copies the printer prints; below 1: one.
    int NumCopieStampa = 1;
    /// The PDF file a PDF run writes.
    QString PercorsoPdfStampa;
    /// Ask before printing, with the printer's page size; set by the layout editor.
    bool RilevaFoglioOk = false;
};

StatoStampaLayout& statoStampaLayout();

/// Width, detail start, detail end and row step above 0.
[[nodiscard]] bool FoglioValido(const LayoutPdp& layout);
/// Finds and loads the layout of a run: for PDF "<name>_PDF.Pdp", then "<name>PDF.Pdp", then
/// the name; otherwise the name. Gives the file loaded, empty when none has valid sheet
/// parameters (layout then holds the last one read).
[[nodiscard]] QString CercaLayout(const QString& cartella, const QString& nome, bool pdf,
                                  LayoutPdp& layout);
/// While alive, CercaLayout answers each folder, name and PDF flag it already found from
/// memory: a run of many documents reads its layout once. Only layouts read whole with no
/// message are kept, and all are forgotten when the outermost one ends, so the next run
/// reads the files again.
class MemoriaLayoutRun {
public:
    MemoriaLayoutRun();
    ~MemoriaLayoutRun();
    MemoriaLayoutRun(const MemoriaLayoutRun&) = delete;
    MemoriaLayoutRun& operator=(const MemoriaLayoutRun&) = delete;
};
/// Clears the barcode errors, then loads the run's layout (CercaLayout). False with
/// "File parametri documento non definito" or "Parametri foglio non definiti (name)" shown when
/// mostraErrori.
bool CaricaLayoutStampa(const QString& nome, bool pdf, bool mostraErrori, const QString& cartella,
                        LayoutPdp& layout);
/// Rebuilds the custom tags (TagCHCorrenti) from the header's containers when they are managed
/// and the type's parameters ask for their table, merges equal articles on request (prices
/// equal, descriptions not compared) and appends the free-goods notes when the type's
/// parameters ask for them.
void PreparaDocumentoLayout(DocumentoLayout& doc, const LayoutPdp& layout,
                            const OpzioniLayout& opzioni, bool raggruppa);
/// Renders the document copie times (below 1: once) on tela, stopping at the first copy that
/// fails ("Durante la stampa" shown); a copy whose page-size question is declined is skipped
/// alone. With unLavoro the copies make one job, each after the first on a new sheet, ended
/// after the last copy and aborted whole at a failure or when every copy was declined;
/// otherwise each copy is a job of its own. True when no copy failed and at least one was
/// drawn.
bool StampaCopieLayout(LayoutPdp& layout, const DocumentoLayout& documento,
                       const OpzioniLayout& opzioni, TelaLayout& tela, int copie, bool unLavoro);
/// Shows the Code 128 errors of the last run, whatever the show-errors flag.
void SegnalaErroriCodBar();
/// Landscape by Orientamento 1, two copies side by side, or a sheet wider than high.
[[nodiscard]] bool IsLayoutLandscape(const LayoutPdp& layout);
/// Width and height of the preview bitmap for the layout.
[[nodiscard]] QSize DimensioniAnteprima(const LayoutPdp& layout, int larghezzaSchermo);
/// "Anteprima di Stampa (Totale Pagine n)" when the preview estimated 2 or more pages.
[[nodiscard]] QString TitoloAnteprima();

/// Round half to even, as every conversion of the engine.
[[nodiscard]] int ArrotondaPix(double x);

/// One run of the engine over a document. The size corrections of the code blocks drawn are
/// stored into the layout, as the later copies and runs of it find them.
class MotoreLayout {
public:
    MotoreLayout(LayoutPdp& layout, DocumentoLayout& documento, const OpzioniLayout& opzioni,
                 TelaLayout& tela);
    ~MotoreLayout();
    MotoreLayout(const MotoreLayout&) = delete;
    MotoreLayout& operator=(const MotoreLayout&) = delete;

    /// Draws the document once; false when drawing failed ("Durante la stampa" shown).
    bool RenderLayoutDocument();
    /// The user declined the page-size question of the last render: nothing was printed.
    [[nodiscard]] bool StampaRifiutata() const;

    // Primitives, public for the tests.
    [[nodiscard]] int XPix(double x) const;
    [[nodiscard]] int YPix(double y) const;
    [[nodiscard]] int LPixX(double d) const;
    [[nodiscard]] int LPixY(double d) const;
    bool SetupLayoutScale();
    void DrawItemText(const QString& testo, int allineamento, const QString& font, int colore,
                      int dimensione, int stile, double larghezza, double y, double x);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace docprint
