/*
 * Loads print layouts and draws a document's pages with them onto a drawing target: preview,
 * printer or PDF. CercaLayout finds and loads a layout file, and caches it while a
 * MemoriaLayoutRun is alive. PreparaDocumentoLayout adjusts the document's rows before drawing.
 * MotoreLayout, through its Impl, sets the scale, draws each page's fixed parts, then the detail
 * rows with page breaks, columns and split descriptions, and last the final page's totals. Layout
 * units become pixels through XPix/YPix, using the scale and margin kept in the shared
 * StatoStampaLayout, which also carries page counts and barcode errors between calls.
 * StampaCopieLayout runs one engine per copy and can wrap the target so all copies form one job.
 */
#include "docprint/print_layout.h"

#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "docprint/editor_layout.h"
#include "docprint/file_layout.h"
#include "docprint/tag_layout.h"
#include "docprint/valori_layout.h"
#include "docstore/scarico_magazzino.h"
#include "docstore/tipi_documento.h"
#include "docstore/totali_doc.h"
#include "docstore/uscita_doc.h"
#include "platform/paths.h"
#include "platform/state_reset.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace docprint {

StatoStampaLayout& statoStampaLayout()
{
    // One shared print state, with a registered reset that assigns it its defaults so no page
    // count, scale or error outlives the run.
    static const platform::StateReset reset{[] { statoStampaLayout() = {}; }};
    static StatoStampaLayout s;
    return s;
}

// Rounds to the nearest integer in the current rounding mode, where ties go to even by default
// (2.5 gives 2). NaN or infinity gives 0, and the result is clamped to ±1e9 so the int conversion
// cannot overflow: 1e12 gives 1000000000.
int ArrotondaPix(double x)
{
    if (!std::isfinite(x))
        return 0;
    const double r = std::nearbyint(x);
    return r > 1e9 ? 1000000000 : r < -1e9 ? -1000000000 : int(r);
}

// A layout is usable only when the sheet width, both detail limits and the row step are all
// positive; a file that fails this counts as not found in the lookups below.
bool FoglioValido(const LayoutPdp& layout)
{
    return layout.LarghezzaFoglio > 0 && layout.YInizioDettaglio > 0 && layout.YFineDettaglio > 0 &&
           layout.PassoRighe > 0;
}

namespace {

// Joins folder and name with a single slash: "mod" + "a.pdp" and "mod/" + "a.pdp" both give
// "mod/a.pdp"; an empty folder leaves the name as it is.
QString unisci(const QString& cartella, const QString& nome)
{
    if (cartella.isEmpty())
        return nome;
    return cartella.endsWith(u'/') ? cartella + nome : cartella + u'/' + nome;
}

// The name of a file, without folder (either separator) and extension.
QString baseNome(const QString& nome)
{
    QString n = nome;
    const qsizetype barra = std::max(n.lastIndexOf(u'/'), n.lastIndexOf(u'\\'));
    n = n.mid(barra + 1);
    const qsizetype punto = n.lastIndexOf(u'.');
    // Only a dot after the first character cuts an extension: "dir\mod.Pdp" gives "mod", while
    // ".Pdp" is kept whole.
    return punto > 0 ? n.left(punto) : n;
}

// One cached lookup: the file found on disk and the layout read from it, held behind a shared
// pointer so each hit copies from one loaded instance.
struct LayoutTrovato {
    QString file;
    std::shared_ptr<const LayoutPdp> layout;
};

// livello counts the live MemoriaLayoutRun scopes; trovati, keyed by folder, name and PDF flag, is
// consulted only while livello is above zero.
struct MemoriaLayout {
    int livello = 0;
    std::map<std::tuple<QString, QString, bool>, LayoutTrovato> trovati;
};

MemoriaLayout& memoriaLayout()
{
    // Registers a reset that empties the cache together with its level.
    static const platform::StateReset reset{[] { memoriaLayout() = {}; }};
    static MemoriaLayout m;
    return m;
}

/// The layout named file, found whatever the case of its name; file becomes the one on disk.
bool caricaValido(QString& file, LayoutPdp& layout, bool& senzaAvvisi)
{
    senzaAvvisi = false;
    file = platform::findExistingPath(file);
    if (!QFileInfo::exists(file))
        return false;
    // The layout is read even when it then fails FoglioValido, so the caller's layout may hold a
    // rejected file's values. senzaAvvisi records whether the load showed no message, and that
    // decides caching.
    senzaAvvisi = LoadLayoutFileSenzaAvvisi(file, layout);
    return FoglioValido(layout);
}

// For a PDF, two variants built from the bare name are tried in the folder first: "a/ordine.pdp"
// tries "ordine_PDF.Pdp", then "ordinePDF.Pdp", then the name itself. The first file that loads
// and passes FoglioValido wins; if none does, the result is an empty text.
QString cercaSulDisco(const QString& cartella, const QString& nome, bool pdf, LayoutPdp& layout,
                      bool& senzaAvvisi)
{
    if (pdf) {
        const QString base = baseNome(nome);
        for (const QString& candidato : {base + u"_PDF.Pdp"_s, base + u"PDF.Pdp"_s}) {
            QString file = unisci(cartella, candidato);
            if (caricaValido(file, layout, senzaAvvisi))
                return file;
        }
    }
    // A name holding a separator is a path of its own, with backslashes turned into slashes; only
    // a bare name is looked for in the folder.
    const bool assoluto = nome.contains(u'/') || nome.contains(u'\\');
    QString file = assoluto ? QString(nome).replace(u'\\', u'/') : unisci(cartella, nome);
    return caricaValido(file, layout, senzaAvvisi) ? file : QString();
}

// An AltezzaFoglio below 2 means the height follows the width at the A4 ratio 297/210: width 210
// gives 297, and width 200 gives 282.86, rounded to 283.
int altezzaPagina(const LayoutPdp& l)
{
    return l.AltezzaFoglio < 2 ? ArrotondaPix(l.LarghezzaFoglio * 297.0 / 210.0) : l.AltezzaFoglio;
}

// A negative colour is drawn as 0.
quint32 coloreValido(int colore)
{
    return colore < 0 ? 0u : quint32(colore);
}

// Rows go side by side only with the switch on, more than one column and a column width above 1.
// Row fitting, photo placement and the row loop all use this one test, so they agree.
bool colonneAttive(const LayoutPdp& l)
{
    return l.DettaglioColonneOk && l.NumColonne > 1 && l.LarghezzaColonna > 1;
}

bool haMarca(const QString& t, const char16_t* tag)
{
    return t.contains(QString::fromUtf16(tag), Qt::CaseInsensitive);
}

}  // namespace

// With no live MemoriaLayoutRun, each call reads the disk. Inside one, a hit copies the cached
// layout into the caller's and returns its file without touching the disk, and a miss is stored
// only when it loaded without messages. An empty result means no valid layout was found.
QString CercaLayout(const QString& cartella, const QString& nome, bool pdf, LayoutPdp& layout)
{
    MemoriaLayout& m = memoriaLayout();
    if (m.livello == 0) {
        bool senzaAvvisi = false;
        return cercaSulDisco(cartella, nome, pdf, layout, senzaAvvisi);
    }
    const auto chiave = std::make_tuple(cartella, nome, pdf);
    if (const auto t = m.trovati.find(chiave); t != m.trovati.end()) {
        layout = *t->second.layout;
        return t->second.file;
    }
    bool senzaAvvisi = false;
    const QString file = cercaSulDisco(cartella, nome, pdf, layout, senzaAvvisi);
    // A layout that showed a message is read, and shown, again for every document.
    if (!file.isEmpty() && senzaAvvisi)
        m.trovati[chiave] = {file, std::make_shared<const LayoutPdp>(layout)};
    return file;
}

// Each scope raises the nesting level, so nested runs share one cache until the outermost scope
// ends.
MemoriaLayoutRun::MemoriaLayoutRun()
{
    ++memoriaLayout().livello;
}

// When the last scope ends, or the count drops below zero, cache and level are cleared and later
// lookups read the disk again.
MemoriaLayoutRun::~MemoriaLayoutRun()
{
    MemoriaLayout& m = memoriaLayout();
    if (--m.livello <= 0)
        m = {};
}

// The sheet is landscape for orientation 1, for two copies side by side, or for a height below the
// width; each new page of the document is opened with this test.
bool IsLayoutLandscape(const LayoutPdp& l)
{
    // A layout of automatic height is a portrait sheet here as in the scale and the preview.
    const int altezza = altezzaPagina(l);
    return l.Orientamento == 1 || l.StampaDoppiaOrizOk || altezza < l.LarghezzaFoglio;
}

// The preview box: the screen width is capped at 1024, and 92% of it stands for 210 layout units.
// A 1280-pixel screen and width 210 give b = 942; an automatic height uses 297/210, giving 1332;
// both then grow by 2%, to 961 x 1359. A height that rounds to 0 falls back to the width.
QSize DimensioniAnteprima(const LayoutPdp& l, int larghezzaSchermo)
{
    const int schermo = std::min(larghezzaSchermo, 1024);
    const int b = ArrotondaPix(schermo * 0.92 * l.LarghezzaFoglio / 210.0);
    const double rapporto = l.AltezzaFoglio < 2 || l.LarghezzaFoglio <= 0
                                ? 297.0 / 210.0
                                : double(l.AltezzaFoglio) / l.LarghezzaFoglio;
    const int h = ArrotondaPix(b * rapporto);
    return {ArrotondaPix(b * 1.02), ArrotondaPix((h == 0 ? b : h) * 1.02)};
}

QString TitoloAnteprima()
{
    // A title is given only when the preview estimated two or more pages; otherwise the result is
    // a null text.
    const int n = statoStampaLayout().TotPagineAnteprima;
    return n >= 2 ? u"Anteprima di Stampa (Totale Pagine "_s + QString::number(n) + u')'
                  : QString();
}

// Memo of the last encoded code matrix. DisegnaBloccoCodice encodes again only when the payload or
// the symbology changes, or when the stored matrix is not valid.
MemoriaCodice& MemoriaGeneratoreCodici()
{
    static const platform::StateReset reset{[] { MemoriaGeneratoreCodici() = {}; }};
    static MemoriaCodice m;
    return m;
}

// The engine's working state for one document: references to the layout, the document, the
// options, the target and the shared print state, plus a value context c that the value functions
// read. codici refers to the layout's own code blocks rather than a copy, so sizes filled in while
// drawing stay in the layout. spazioSinistro starts from the layout's left space and moves to a
// column's x while a row is drawn in column mode.
struct MotoreLayout::Impl {
    Impl(LayoutPdp& layout, DocumentoLayout& documento, const OpzioniLayout& opzioni, TelaLayout& t)
        : L(layout),
          doc(documento),
          opt(opzioni),
          tela(t),
          s(statoStampaLayout()),
          codici(layout.Codici),
          spazioSinistro(layout.SpazioSinistro)
    {
        // The context points into the document and the layout rather than holding copies;
        // disegnaDocumento later swaps c.righe for the split rows while it draws them.
        c.TipoDocCorrente = doc.tipo;
        c.serie = doc.serie;
        c.Testata = &doc.testata;
        c.righe = &doc.righe;
        c.layout = &L;
        c.parametri = &doc.parametri;
        c.servizi = opt.servizi;
        c.tagCH = &TagCHCorrenti();
        c.VisualizzaDimensioneDati = opt.VisualizzaDimensioneDati;
        c.SenzaPrezziOk = opt.SenzaPrezziOk;
        c.SenzaTotaliOk = opt.SenzaTotaliOk;
        c.SenzaPesoOk = opt.SenzaPesoOk;
        ImpostaArrotondamentiValori(c, opt.arrotondamenti);
    }

    const LayoutPdp& L;
    DocumentoLayout& doc;
    const OpzioniLayout& opt;
    TelaLayout& tela;
    StatoStampaLayout& s;
    ContestoValori c;
    std::array<CodicePdp, NumCodici>& codici;
    double spazioSinistro;

    // Font cache: a property is sent to the target only when it changed.
    QString fontNome;
    int fontDimensione = 0;
    // A colour or style of -1 never equals a clamped value, and fontInviato false forces the first
    // font to be sent.
    int fontColore = -1;
    int fontStile = -1;
    bool fontInviato = false;
    // Pixel height of the last text DrawItemText drew; DisegnaRigaItem zeroes it first, so a row
    // item that drew nothing adds no text height.
    int altezzaTesto = 0;

    // Row state.
    double YRiga = 0;
    // Layout y of the last row photo; in photo-step mode a later photo keeps at least FotoPasso
    // below it.
    double YUltimaFoto = 0;
    // Added to the row step after each row; it is negative when the row took a reduced advance.
    double ExtraRiga = 0;
    // Tallest content of the current row (text, photo or EAN) in layout units, measured from the
    // row's y.
    double AltezzaContenuto = 0;
    // y of a separator held back by a reduced advance; it is drawn along with the next full-step
    // separator below it; 0 means none.
    double YSepSospeso = 0;
    // Rows drawn so far in the whole document, all pages included; it picks the column and drives
    // the preview's page estimate.
    int RigheStampate = 0;
    double XColonna = 0;
    bool fotoDisegnata = false;
    // Set when the page-size question was declined; render then reports success without having
    // drawn anything.
    bool rifiutata = false;
    /// Pictures 3 and 4 taken from the document; null when they come from the layout.
    std::array<QString, 2> immaginiDocumento;

    [[nodiscard]] bool anteprima() const { return tela.tipo() == TargetLayout::Anteprima; }
    [[nodiscard]] bool pdf() const { return tela.tipo() == TargetLayout::Pdf; }
    [[nodiscard]] bool stampante() const { return tela.tipo() == TargetLayout::Stampante; }

    int XPix(double x) const
    {
        // Layout units to pixels: (spazioSinistro + x) times the X scale, plus the margin. With
        // ScalaX 3.733, margin 3 and spazioSinistro 10, x = 50 gives 60 × 3.733 = 224, plus 3 =
        // 227.
        return ArrotondaPix((spazioSinistro + x) * s.ScalaX) + s.MargineDisp;
    }
    int YPix(double y) const
    {
        return ArrotondaPix((L.SpazioIniziale + y) * s.ScalaY) + s.MargineDisp;
    }
    // Lengths from the sheet's corner, without the left or initial space; here only the preview
    // border uses them.
    int LPixX(double d) const { return ArrotondaPix(d * s.ScalaX) + s.MargineDisp; }
    int LPixY(double d) const { return ArrotondaPix(d * s.ScalaY) + s.MargineDisp; }

    // Font-size change for the target: the layout's own value for printer and PDF, none for the
    // preview.
    int variazione() const
    {
        return stampante() ? L.VariazioneCarStampa : pdf() ? L.VariazioneCarPdf : 0;
    }

    void azzeraFont()
    {
        fontNome.clear();
        fontDimensione = 0;
        fontColore = -1;
        fontStile = -1;
        fontInviato = false;
    }

    // A blank name becomes Arial, a negative colour 0, and the style is clamped to 0..15. The font
    // reaches the target only when one of these or the size differs from what was last sent. The
    // size sent includes the target's variation: size 10 with variation -1 is sent as 9.
    void impostaFont(const QString& nome, int dimensione, int colore, int stile)
    {
        const QString n = nome.trimmed().isEmpty() ? u"Arial"_s : nome.trimmed();
        const int col = colore < 0 ? 0 : colore;
        const int st = std::clamp(stile, 0, 15);
        if (fontInviato && n == fontNome && dimensione == fontDimensione && col == fontColore &&
            st == fontStile)
            return;
        fontNome = n;
        fontDimensione = dimensione;
        fontColore = col;
        fontStile = st;
        fontInviato = true;
        tela.carattere(n, dimensione + variazione(), st, quint32(col));
    }

    int larghezzaTesto(const QString& t)
    {
        const int w = tela.misuraTesto(t).width();
        // On PDF measured widths count 8% more (100 pixels count as 108), and shrinking and
        // alignment use that wider figure.
        return pdf() ? ArrotondaPix(w * 1.08) : w;
    }

    void penna(int colore, int spessore)
    {
        // A pen is at least 1 pixel wide; a thumbnail that is not showing data sizes thickens
        // every line by 2 pixels.
        int w = std::max(spessore, 1);
        if (opt.miniatura && !opt.VisualizzaDimensioneDati)
            w += 2;
        tela.penna(coloreValido(colore), w);
    }

    void cornice(const QRect& r)
    {
        // A thin black outline with an empty brush, used to show a field's box when data sizes are
        // shown.
        penna(0, 1);
        tela.pennello(0xFFFFFF, false);
        tela.rettangolo(r);
    }

    bool SetupLayoutScale()
    {
        // Pixels per layout unit. Preview: 98% of the page width over the sheet width, the same
        // scale vertically, and a margin of 3; an 800-pixel page with a 210 sheet gives 3.733.
        // Printer: width, and a fixed height, are scaled separately. PDF: both are scaled up by
        // FattoreScalaPdf, which is taken as 1.332 when below 0.01. A zero sheet size gives scale
        // 0 instead of a division by zero.
        const QSize pagina = tela.pagina();
        const double larghezza = L.LarghezzaFoglio;
        auto dividi = [](double a, double b) { return b == 0 ? 0.0 : a / b; };
        if (anteprima()) {
            s.ScalaX = dividi(pagina.width() * 0.98, larghezza);
            s.ScalaY = s.ScalaX;
            s.MargineDisp = 3;
        } else if (stampante()) {
            s.ScalaX = dividi(pagina.width(), larghezza);
            s.ScalaY = L.AltezzaFoglio > 1 ? dividi(pagina.height(), L.AltezzaFoglio) : s.ScalaX;
            s.MargineDisp = 0;
            // With RilevaFoglioOk the printer's page size is shown, and answering no returns
            // false, so the caller gives up this copy.
            if (s.RilevaFoglioOk &&
                !base::Domanda(u"L x H pagina di stampa "_s + QString::number(pagina.width()) +
                               u" x "_s + QString::number(pagina.height()) +
                               u" Effettuo la stampa"_s))
                return false;
        } else {
            const double fattore = opt.FattoreScalaPdf < 0.01 ? 1.332 : opt.FattoreScalaPdf;
            s.ScalaX = dividi(pagina.width() * fattore, larghezza);
            s.ScalaY =
                L.AltezzaFoglio > 1 ? dividi(pagina.height() * fattore, L.AltezzaFoglio) : s.ScalaX;
            s.MargineDisp = 0;
        }
        // The half height and half width are the offsets where the second copy of a double print
        // starts.
        s.AltezzaPagina = altezzaPagina(L);
        s.MetaAltezza = s.AltezzaPagina / 2;
        s.MetaLarghezza = L.LarghezzaFoglio / 2;
        return true;
    }

    void DrawItemText(const QString& testo, int allineamento, const QString& font, int colore,
                      int dimensione, int stile, double larghezza, double y, double x)
    {
        // The text is drawn in a box larghezza units wide whose middle line is at y. A blank text
        // shows "..." only while data sizes are shown, and a text with no width or with y below 1
        // is not drawn. A size of 0 or less takes the table font.
        QString t = testo.trimmed();
        if (t.isEmpty() && opt.VisualizzaDimensioneDati)
            t = u"..."_s;
        if (t.isEmpty() || larghezza < 1 || y < 1)
            return;
        int punti = dimensione > 0 ? dimensione : opt.CarattereTabelle;
        impostaFont(font, punti, colore, stile);
        const int left = XPix(x);
        const int centro = YPix(y);
        const int w = ArrotondaPix(larghezza * s.ScalaX);
        const int right = left + w;
        int tw = larghezzaTesto(t);
        // Shrinking goes down one point at a time until the text fits or reaches CarattereMinimo,
        // which render sets so the size sent never falls under 3; at that size the text may still
        // overflow.
        if (L.RiduciCaratteriOk && tw > w) {
            do {
                --punti;
                impostaFont(font, punti, colore, stile);
                tw = larghezzaTesto(t);
            } while (tw > w && punti > s.CarattereMinimo);
        }
        const int th = tela.misuraTesto(t).height();
        altezzaTesto = th;
        const int top = centro - th / 2;
        const int spare = w - tw;
        // Alignment 1 puts the text at the right with up to 3 pixels of padding, 2 centres it, and
        // anything else is left with up to 2. In a 100-pixel box a 60-pixel text starts at +37,
        // +20 or +2; a text wider than the box starts at its left edge.
        int xs;
        if (tw < w && allineamento == 1)
            xs = right - tw - std::min(3, spare);
        else if (tw < w && allineamento == 2)
            xs = left + spare / 2;
        else
            xs = std::max(left, left + std::min(2, spare));
        // The box clips the text; its top is the centre minus half the measured height.
        const QRect box(left, top, w, th);
        tela.testo(xs, top, box, t);
        if (opt.VisualizzaDimensioneDati) {
            impostaFont(font, punti, 0, stile);
            cornice(box);
        }
    }

    static int allineamentoTesto(int posizione)
    {
        // Positions are 1 left, 2 centre, 3 right; DrawItemText takes 0 left, 1 right, 2 centre.
        return posizione == 3 ? 1 : posizione == 2 ? 2 : 0;
    }

    // An item has two texts, each with its own font, size, colour, style, width and position, made
    // by TestiItem from the value and the caption. dx and dy move both. A double print repeats
    // them half a sheet down, or, without vertical doubling, half a sheet to the right.
    void DrawItemPair(const RecParDoc2& item, const QString& valore, const QString& didascalia,
                      int predefinito, double dx = 0, double dy = 0)
    {
        // Named copies: the lambda below cannot capture structured bindings on every compiler.
        const auto testi = TestiItem(c, item, valore, didascalia);
        const QString& t1 = testi.first;
        const QString& t2 = testi.second;
        const int a1 = allineamentoTesto(AllineamentoPosizione(item.Alln1, predefinito));
        const int a2 = allineamentoTesto(AllineamentoPosizione(item.Alln2, predefinito));
        auto disegna = [&](double ox, double oy) {
            DrawItemText(t1, a1, item.Cart1, item.Colr1, item.Size1, item.Styl1t, item.Lung1,
                         item.y1 + dy + oy, item.x1 + dx + ox);
            DrawItemText(t2, a2, item.Cart2, item.Colr2, item.Size2, item.Styl2t, item.Lung2,
                         item.y2 + dy + oy, item.x2 + dx + ox);
        };
        disegna(0, 0);
        if (L.StampaDoppiaVertOk)
            disegna(0, s.MetaAltezza);
        else if (L.StampaDoppiaOrizOk)
            disegna(s.MetaLarghezza, 0);
    }

    void DrawItem(const RecParDoc2& item, const QString& valore, const QString& didascalia,
                  int predefinito)
    {
        // The barcode is attempted even for an inactive item; DisegnaCodBarItem makes its own
        // checks.
        if (ItemActive(item))
            DrawItemPair(item, valore, didascalia, predefinito);
        DisegnaCodBarItem(item, valore);
    }

    // Barcodes.

    void barre(const QString& moduli, double x, double y, double altezza, double modulo,
               int riduzione, const std::vector<double>* fondi = nullptr)
    {
        // Draws a string of '0'/'1' modules from x. Each run of '1's is one filled rectangle,
        // narrowed on the right by riduzione percent of a module and by one pixel: modules "1101"
        // with module 0.5 and 20% fill x to x + 0.9 and x + 1.5 to x + 1.9. fondi, when given,
        // holds each module's bottom and is read at a run's first module.
        const int top = YPix(y);
        qsizetype i = 0;
        while (i < moduli.size()) {
            qsizetype k = i;
            while (k < moduli.size() && moduli[k] == moduli[i])
                ++k;
            if (moduli[i] == u'1') {
                const double o = double(i) * modulo;
                const int left = XPix(x + o);
                const int right =
                    XPix(x + o + double(k - i) * modulo - modulo * riduzione / 100.0) - 1;
                const double fondo = fondi ? (*fondi)[std::size_t(i)] : y + altezza;
                tela.riempi(QRect(QPoint(left, top), QPoint(std::max(left, right), YPix(fondo))),
                            0);
            }
            i = k;
        }
    }

    void DisegnaCode128(const QString& testo, int riduzione, double modulo, double altezza,
                        double y, double x)
    {
        // Nothing is drawn without a height, a module or a text. ModuliCode128 records its
        // encoding errors in the shared state, and SegnalaErroriCodBar reports them afterwards.
        if (altezza <= 0 || modulo <= 0 || testo.isEmpty())
            return;
        barre(ModuliCode128(testo, s.erroriCodBar), x, y, altezza, modulo, riduzione);
    }

    double moduloDefault(double modulo) const
    {
        // A module of 0.01 or less takes the layout's default, which may itself be 0; callers then
        // draw nothing.
        return modulo > 0.01 ? modulo : L.ModuloCodBarDefault;
    }

    void DisegnaCodBarItem(const RecParDoc2& item, const QString& valore)
    {
        // An item barcode is drawn unless it is disabled or has no height. Its value is expanded
        // like a text and cut to LungMaxCodBar characters, and the font cache is cleared
        // afterwards so the next text sends its font again.
        if (item.DisCodBarOk || item.hCodBar <= 0)
            return;
        const double modulo = moduloDefault(item.sCodBar);
        if (modulo <= 0)
            return;
        QString testo = EspandiTestoLayout(c, valore);
        if (L.LungMaxCodBar > 0)
            testo = testo.left(L.LungMaxCodBar);
        DisegnaCode128(testo, L.RiduzioneModuloPerc, modulo, item.hCodBar, item.yCodBar,
                       item.xCodBar);
        azzeraFont();
    }

    void DisegnaEan(const QString& cifre, bool conCifre, int riduzione, double modulo,
                    double altezza, double y, double x)
    {
        // An EAN built from digits. ModuliEan gives nothing for digits it cannot encode, and then
        // nothing is drawn. If CifreEan yields thirteen digits it is an EAN-13; any other count is
        // laid out as an EAN-8. The symbol's height counts in the row's content height.
        if (altezza <= 0 || modulo <= 0)
            return;
        const QString moduli = ModuliEan(cifre);
        if (moduli.isEmpty())
            return;
        AltezzaContenuto = std::max(AltezzaContenuto, altezza);
        const QString codice = CifreEan(cifre);
        const bool ean13 = codice.size() == 13;
        if (!conCifre) {
            barre(moduli, x, y, altezza, modulo, riduzione);
            return;
        }
        // With digits shown, Arial shrinks from 15 points until an "8" fits in five modules of
        // width and 40% of the bar height; if 3 points is still too big, 2 is used.
        int punti = 15;
        const double maxW = 5 * modulo * s.ScalaX;
        const double maxH = 0.4 * altezza * s.ScalaY;
        QSize otto;
        for (; punti >= 3; --punti) {
            impostaFont(u"Arial"_s, punti, 0, 0);
            otto = tela.misuraTesto(u"8"_s);
            if (otto.width() <= maxW && otto.height() <= maxH)
                break;
        }
        if (punti < 3) {
            punti = 2;
            impostaFont(u"Arial"_s, punti, 0, 0);
            otto = tela.misuraTesto(u"8"_s);
        }
        // h is the digit height in layout units. Ordinary bars stop h above the bottom to leave
        // room for the digits. Guard bars reach down to h/2 above it: modules 1–3, 46–50 and 93–95
        // of an EAN-13's 95, or 1–3, 32–36 and 65–67 of an EAN-8's 67. guardia counts modules from
        // 1.
        const double h = s.ScalaY > 0 ? otto.height() / s.ScalaY : 0;
        std::vector<double> fondi(std::size_t(moduli.size()), y + altezza - h);
        auto guardia = [&](int da, int a) {
            for (int m = da; m <= a && m <= int(fondi.size()); ++m)
                fondi[std::size_t(m - 1)] = y + altezza - h / 2;
        };
        guardia(1, 3);
        guardia(ean13 ? 46 : 32, ean13 ? 50 : 36);
        guardia(ean13 ? 93 : 65, ean13 ? 95 : 67);
        barre(moduli, x, y, altezza, modulo, riduzione, &fondi);
        const int top = YPix(y + altezza - h);
        // Each digit is centred in a cell seven modules wide starting at modulo0. In an EAN-13 the
        // first digit sits in the cell left of the bars (-7), digits 1–6 start at module 3 and
        // digits 7–12 at module 50, so digit 2 spans modules 10 to 17. An EAN-8 puts four digits
        // from module 3 and four from module 36.
        auto cifra = [&](int indice, int modulo0) {
            const QString t = codice.mid(indice, 1);
            const int left = XPix(x + modulo0 * modulo);
            const int right = XPix(x + (modulo0 + 7) * modulo);
            const int tw = tela.misuraTesto(t).width();
            tela.testo(left + (right - left - tw) / 2, top,
                       QRect(left, top, right - left, otto.height()), t);
        };
        if (ean13) {
            cifra(0, -7);
            for (int i = 1; i <= 6; ++i)
                cifra(i, 3 + 7 * (i - 1));
            for (int i = 7; i <= 12; ++i)
                cifra(i, 50 + 7 * (i - 7));
        } else {
            for (int i = 0; i < 4; ++i)
                cifra(i, 3 + 7 * i);
            for (int i = 4; i < 8; ++i)
                cifra(i, 36 + 7 * (i - 4));
        }
        azzeraFont();
    }

    /// The row has an article record: its own, or the link of a piece of a split description.
    bool haArticolo(const docstore::ARTC& riga) const
    {
        return opt.servizi && opt.servizi->ArticoloDiRiga && opt.servizi->ArticoloDiRiga(riga);
    }

    void DisegnaCodBarRiga(const docstore::ARTC& riga, double dx, double yRiga, double dy)
    {
        // The row's EAN comes from article field 2 and needs the switch, an article and the field
        // callback. It starts CodBarRigaSopra + 1 below the row's top and, with no set height,
        // fills the rest of the row step. A space above of less than 1 takes half a unit off the
        // top: step 5, space 0 and height 0 give y = row + 1.5 and height 4.5.
        if (!L.CodBarRigaOk || !haArticolo(riga) || !opt.servizi->CampoArticoloRiga)
            return;
        const QString cifre = opt.servizi->CampoArticoloRiga(riga, 2);
        double y = yRiga + L.CodBarRigaSopra + 1;
        double h = L.CodBarRigaAltezza > 0 ? L.CodBarRigaAltezza : L.PassoRighe - L.CodBarRigaSopra;
        if (L.CodBarRigaSopra < 1) {
            h -= 0.5;
            y += 0.5;
        }
        DisegnaEan(cifre, L.CodBarRigaCifreOk, L.RiduzioneModuloPerc,
                   moduloDefault(L.CodBarRigaModulo), h, y + dy, L.CodBarRigaX + dx);
    }

    void DisegnaBloccoCodice(double dx, double dy, int n)
    {
        // Draws code block n, counted from 1. b is the layout's own block, so the sizes filled in
        // here persist for later pages and copies: a missing side takes the other's, and type 0
        // becomes square at the height. An inactive block, an empty expanded text, or a block with
        // no size at all draws nothing.
        CodicePdp& b = codici[std::size_t(n - 1)];
        if (!b.Inserire)
            return;
        const QString testo = EspandiTestoLayout(c, b.Testo);
        if (testo.isEmpty() || (b.L <= 0 && b.H <= 0))
            return;
        if (b.L == 0)
            b.L = b.H;
        if (b.H == 0)
            b.H = b.L;
        if (b.TipoCodice == 0)
            b.L = b.H;
        QStringList righe = EspandiRighe(c, b.Testo);
        // The last block's lines are padded to five, so the lines examined below always exist; its
        // payload comes from CreaPayloadEpc, every other block's from PayloadBloccoCodice.
        if (n == NumCodici) {
            while (righe.size() < 5)
                righe.append(QString());
            // No IBAN of the document's bank: the firm's own bank, BIC included.
            if (righe[1].trimmed().isEmpty()) {
                righe[1] = opt.IbanDitta.trimmed();
                if (righe[2].trimmed().isEmpty())
                    righe[2] = opt.BicDitta.trimmed();
            }
            // A transfer code without an account to pay into is no code.
            if (righe[1].isEmpty())
                return;
        }
        const QByteArray dati = n == NumCodici ? CreaPayloadEpc(righe) : PayloadBloccoCodice(righe);
        const int simbologia = SimbologiaZint(b.TipoCodice);
        auto& memoria = MemoriaGeneratoreCodici();
        // The stored matrix is reused while payload and symbology match, so a code repeated on
        // many pages is encoded once.
        if (memoria.dati != dati || memoria.simbologia != simbologia || !memoria.matrice.valida()) {
            memoria.dati = dati;
            memoria.simbologia = simbologia;
            memoria.matrice = CodificaZint(simbologia, dati);
        }
        const MatriceCodice& m = memoria.matrice;
        if (!m.valida())
            return;
        const QRect area(QPoint(XPix(b.X + dx), YPix(b.Y + dy)),
                         QPoint(XPix(b.X + dx + b.L) - 1, YPix(b.Y + dy + b.H) - 1));
        // The target may draw the matrix by itself; when it does not, each matrix row's dark runs
        // are filled one rectangle at a time.
        if (tela.disegnaModuli(area, m)) {
            if (opt.VisualizzaDimensioneDati)
                cornice(QRect(QPoint(XPix(b.X + dx), YPix(b.Y + dy)),
                              QPoint(XPix(b.X + dx + b.L), YPix(b.Y + dy + b.H))));
            return;
        }
        // Matrix rows take heights in proportion to m.altezze across the block's height: with H 20
        // and heights 1, 1, 2, the rows are 5, 5 and 10 units. Columns share the width evenly.
        double totale = 0;
        for (const double a : m.altezze)
            totale += a;
        double yr = b.Y + dy;
        for (int r = 0; r < m.righe; ++r) {
            const double hr = b.H * m.altezze[std::size_t(r)] / totale;
            const int top = YPix(yr);
            const int bottom = YPix(yr + hr) - 1;
            int k = 0;
            while (k < m.colonne) {
                if (!m.scuro(r, k)) {
                    ++k;
                    continue;
                }
                int fine = k;
                while (fine < m.colonne && m.scuro(r, fine))
                    ++fine;
                const int left = XPix(b.X + dx + b.L * k / m.colonne);
                const int right = XPix(b.X + dx + b.L * fine / m.colonne) - 1;
                tela.riempi(
                    QRect(QPoint(left, top), QPoint(std::max(left, right), std::max(top, bottom))),
                    0);
                k = fine;
            }
            yr += hr;
        }
        if (opt.VisualizzaDimensioneDati)
            cornice(QRect(QPoint(XPix(b.X + dx), YPix(b.Y + dy)),
                          QPoint(XPix(b.X + dx + b.L), YPix(b.Y + dy + b.H))));
    }

    // Drawings and pictures.

    QRect ordinato(double x1, double y1, double x2, double y2, double dx, double dy) const
    {
        const int a = XPix(x1 + dx), b = XPix(x2 + dx);
        const int t = YPix(y1 + dy), u = YPix(y2 + dy);
        return QRect(QPoint(std::min(a, b), std::min(t, u)),
                     QPoint(std::max(a, b), std::max(t, u)));
    }

    void DisegnaDisegno(const RecDisegnoPdp& dis, double dx, double dy)
    {
        // Drawing types: 1 rectangle, 2 corner-to-corner line, 3 rounded rectangle, 4 ellipse, 5
        // and 6 the same filled with ColSfondo; others draw nothing. Fills restore the empty brush
        // afterwards. The corner is a quarter of the shorter side, so 80 x 40 pixels give 10. On
        // PDF rectangles grow 2 pixels right and down and the corner halves, to 5 here.
        QRect r = ordinato(dis.X1, dis.Y1, dis.X2, dis.Y2, dx, dy);
        const int angolo = std::min(ArrotondaPix(r.width() / 4.0), ArrotondaPix(r.height() / 4.0));
        QRect rPdf = r;
        if (pdf())
            rPdf.adjust(0, 0, 2, 2);
        switch (dis.TipoDis) {
            case 1:
                tela.pennello(0xFFFFFF, false);
                tela.rettangolo(rPdf);
                break;
            case 2:
                tela.linea(r.topLeft(), r.bottomRight());
                break;
            case 3:
                tela.pennello(0xFFFFFF, false);
                tela.rettangoloArrotondato(rPdf, pdf() ? angolo / 2 : angolo);
                break;
            case 4:
                tela.pennello(0xFFFFFF, false);
                tela.ellisse(r);
                break;
            case 5:
                tela.pennello(coloreValido(dis.ColSfondo), true);
                tela.rettangolo(rPdf);
                tela.pennello(0xFFFFFF, false);
                break;
            case 6:
                tela.pennello(coloreValido(dis.ColSfondo), true);
                tela.rettangoloArrotondato(rPdf, pdf() ? angolo / 2 : angolo);
                tela.pennello(0xFFFFFF, false);
                break;
            default:
                break;
        }
    }

    std::vector<std::pair<double, double>> copie() const
    {
        // The offsets each fixed part is drawn at: always the original, plus a second copy half a
        // sheet down or, failing that, half a sheet across.
        std::vector<std::pair<double, double>> o{{0.0, 0.0}};
        if (L.StampaDoppiaVertOk)
            o.emplace_back(0.0, double(s.MetaAltezza));
        else if (L.StampaDoppiaOrizOk)
            o.emplace_back(double(s.MetaLarghezza), 0.0);
        return o;
    }

    void DisegnaRigheScure()
    {
        // Stripes one row step high on every second row, starting from the detail's second row,
        // while a whole stripe fits before the detail end. Start 100, step 5 and end 130 give
        // stripes at 105.9 and 115.9; a third at 125.9 would end past 130.
        const quint32 colore = coloreValido(L.ColoreRigheScure);
        for (double cy = L.YInizioDettaglio + 0.9 + L.PassoRighe;
             cy + L.PassoRighe <= L.YFineDettaglio; cy += 2 * L.PassoRighe) {
            for (const auto& [dx, dy] : copie())
                tela.riempi(ordinato(L.RigheScureX1, cy, L.RigheScureX2, cy + L.PassoRighe, dx, dy),
                            colore);
        }
        tela.pennello(0xFFFFFF, false);
    }

    void DisegnaSchema()
    {
        // A drawing needs a type, a positive far corner and a thickness. Each drawing sets its own
        // pen, and the pen is left at black, width 1, afterwards.
        if (L.RigheChiareScureOk && L.PassoRighe > 0)
            DisegnaRigheScure();
        for (const RecDisegnoPdp& dis : L.Disegni) {
            if (dis.TipoDis <= 0 || dis.X2 <= 0 || dis.Y2 <= 0 || dis.Spessore <= 0)
                continue;
            penna(dis.ColLinea, dis.Spessore);
            for (const auto& [dx, dy] : copie())
                DisegnaDisegno(dis, dx, dy);
        }
        penna(0, 1);
    }

    // A layout names its picture in any case, as a folder copied from Windows may hold it.
    QString percorsoImmagine(const QString& nome) const
    {
        // A name with a folder is a path on its own; a bare name is looked for in
        // CartellaParametri.
        if (nome.contains(u'\\') || nome.contains(u'/'))
            return platform::findExistingPath(QString(nome).replace(u'\\', u'/'));
        return platform::findExistingPath(unisci(opt.CartellaParametri, nome));
    }

    // Fits a picture of size (iw, ih) into r keeping its proportions, centred as asked.
    static QRect adatta(const QRect& r, QSize img, bool centraX, bool centraY)
    {
        // Without centring, the picture is stretched to the box. Otherwise it is scaled to fit
        // whole: a 200 x 200 picture in a 100 x 50 box becomes 50 x 50, moved 25 to the right when
        // centred across.
        if ((!centraX && !centraY) || img.width() <= 0 || img.height() <= 0)
            return r;
        const double scala =
            std::min(double(r.width()) / img.width(), double(r.height()) / img.height());
        const int w = ArrotondaPix(img.width() * scala);
        const int h = ArrotondaPix(img.height() * scala);
        const int x = r.left() + (centraX ? (r.width() - w) / 2 : 0);
        const int y = r.top() + (centraY ? (r.height() - h) / 2 : 0);
        return QRect(x, y, w, h);
    }

    // The file of a picture whose source is the document; a null text for source 0.
    QString fileImmagineDocumento(int fonte) const
    {
        if (fonte == 0)
            return {};
        const QString file = opt.immagineDocumento ? opt.immagineDocumento(fonte, doc) : QString();
        const QString trovato = file.isEmpty() ? file : platform::findExistingPath(file);
        // A source that gives no existing file yields an empty but non-null text; DisegnaImmagine
        // puts it over the layout's name and so draws no picture.
        return !trovato.isEmpty() && QFileInfo::exists(trovato) ? trovato : u""_s;
    }

    QString nomeImmagine(int n) const
    {
        // Only pictures 3 and 4 can come from the document; for the others, and for 3 or 4 with
        // source 0, a null text keeps the layout's name.
        return n == 3 || n == 4 ? immaginiDocumento[std::size_t(n - 3)] : QString();
    }

    void DisegnaImmagine(double dx, double dy, int n, bool ammettiQuarta,
                         const QString& nomeDaDocumento = {})
    {
        // Works on a copy of the layout's picture n, counted from 1, so the sizes derived here are
        // not kept. Picture 4 is skipped unless allowed, and the fixed page allows it only when
        // there is no final page. A missing file is reported only when this run shows errors.
        ImmaginePdp im = L.Immagini[std::size_t(n - 1)];
        if (!nomeDaDocumento.isNull())
            im.NomeFile = nomeDaDocumento;
        if (!im.Inserire || im.NomeFile.trimmed().isEmpty() || (n == 4 && !ammettiQuarta))
            return;
        const QString file = percorsoImmagine(im.NomeFile.trimmed());
        if (!QFileInfo::exists(file)) {
            if (s.MostraErroriOk)
                base::MostraErrore(u"File immagine \""_s + file + u"\" non trovato"_s);
            return;
        }
        const QSize dim = tela.caricaImmagine(file);
        if (dim.isEmpty()) {
            // Unlike a missing file, a file that holds no picture is told in every run.
            base::MostraErrore(u"Attenzione immagine vuota"_s);
            return;
        }
        // With no far corner the picture is 15 units high, and a missing side follows the
        // picture's ratio: a 300 x 100 picture from X1 20, 15 high, ends at X2 65.
        if (im.X2 < 1 && im.Y2 < 1)
            im.Y2 = im.Y1 + 15;
        if (im.X2 < 1)
            im.X2 = im.X1 + ArrotondaPix(double(dim.width()) * (im.Y2 - im.Y1) / dim.height());
        if (im.Y2 < 1)
            im.Y2 = im.Y1 + ArrotondaPix(double(dim.height()) * (im.X2 - im.X1) / dim.width());
        const QRect box = ordinato(im.X1, im.Y1, im.X2, im.Y2, dx, dy);
        tela.disegnaImmagine(adatta(box, dim, im.CentraX, im.CentraY));
        if (opt.VisualizzaDimensioneDati)
            cornice(box);
    }

    /// The row article's photo file on disk, found in any case; empty when it has none.
    QString fileFotoArticolo(const docstore::ARTC& riga) const
    {
        if (!opt.fotoArticolo)
            return {};
        const QString nome = opt.fotoArticolo(riga, L.UsaFoto2Ok);
        if (nome.isEmpty())
            return {};
        const QString file = platform::findExistingPath(nome);
        return QFileInfo::exists(file) ? file : QString();
    }

    bool DisegnaFotoArticolo(const docstore::ARTC& riga, double dx, double dy, double y)
    {
        // The photo is FotoAltezza high, or one row step when that is below 1, and its top is
        // rounded to a whole unit below the space above. Without FotoX2 its width follows its
        // ratio: 400 x 200 at height 5 from x 10 ends at 20. With FotoX2 it is fitted and centred
        // in the box. YUltimaFoto keeps the row y for photo-step spacing.
        if (!L.FotoOk)
            return false;
        const QString file = fileFotoArticolo(riga);
        if (file.isEmpty())
            return false;
        const QSize dim = tela.caricaImmagine(file);
        if (dim.isEmpty())
            return false;
        const double h = L.FotoAltezza < 1 ? L.PassoRighe : L.FotoAltezza;
        AltezzaContenuto = std::max(AltezzaContenuto, h);
        YUltimaFoto = y;
        const double top = ArrotondaPix(y + L.FotoSpazioSopra);
        const double left = L.FotoX1;
        const double right =
            L.FotoX2 >= 1 ? L.FotoX2 : left + ArrotondaPix(double(dim.width()) * h / dim.height());
        const QRect box = ordinato(left, top, right, top + h, dx, dy);
        tela.disegnaImmagine(L.FotoX2 >= 1 ? adatta(box, dim, true, true) : box);
        if (opt.VisualizzaDimensioneDati)
            cornice(box);
        return true;
    }

    void DisegnaBordoAnteprima(int altezza, int larghezza)
    {
        // The sheet's outline in the preview, then a six-pixel shadow of six lines along its
        // bottom and right sides, just outside the outline.
        penna(8421504, 1);
        tela.pennello(0xFFFFFF, false);
        const QRect r(QPoint(LPixX(0), LPixY(0)), QPoint(LPixX(larghezza), LPixY(altezza)));
        tela.rettangolo(r);
        penna(0, 1);
        for (int i = 1; i <= 6; ++i) {
            tela.linea(QPoint(r.left() + 6, r.bottom() + i), QPoint(r.right() + i, r.bottom() + i));
            tela.linea(QPoint(r.right() + i, r.top() + 6), QPoint(r.right() + i, r.bottom() + i));
        }
    }

    void DisegnaPiede(double dx, double dy)
    {
        // Footer text in Arial 6, black. Its y is the lowest bottom among the drawings unless the
        // footer is placed by hand. If placed by hand, with no drawings, or with y past 97.5% of
        // the page, XPiede and YPiede are used; a y still out of range becomes 95/99 of the
        // height. 2/297 of the height is then added: a 297 page with nothing set gives 285 + 2 =
        // 287.
        if (L.EliminaPiedeOk || opt.PiedeStampa.trimmed().isEmpty())
            return;
        const double altezza = AltezzaPaginaStampa(L, s);
        // Two copies one under the other take the whole width, whatever the other switch.
        const double larghezza =
            L.StampaDoppiaVertOk ? L.LarghezzaFoglio : LarghezzaPaginaStampa(L, s);
        double x = 0, y = 0;
        if (!L.PiedeManualeOk) {
            for (const RecDisegnoPdp& dis : L.Disegni)
                if (dis.Spessore > 0)
                    y = std::max(y, dis.Y2);
        }
        if (L.PiedeManualeOk || y <= 0 || y > 0.975 * altezza) {
            x = L.XPiede;
            y = L.YPiede;
        }
        if (y <= 0 || y > 0.975 * altezza)
            y = altezza * 95 / 99;
        y += altezza * 2 / 297;
        double w;
        int allinea;
        // A given x aligns the footer left over the rest of the width, at least 60 units.
        // Otherwise it is centred over 18.6/21 of the width starting at x 1: 186 units on a width
        // of 210.
        if (x > 0) {
            w = std::clamp(ArrotondaPix(larghezza - x), 60, 99999);
            allinea = 0;
        } else {
            x = 1;
            allinea = 2;
            w = larghezza * 18.6 / 21;
        }
        DrawItemText(opt.PiedeStampa, allinea, u"Arial"_s, 0, 6, 0, w, y + dy, x + dx);
    }

    // Pages and rows.

    double DisegnaPaginaFissa()
    {
        // Everything a page carries regardless of its rows, in this order: pictures and code
        // blocks for each copy, the drawings over them, header fields not kept for the last page,
        // additional data, electronic-invoice data, constants 1 to 210 except the split-payment
        // one, registry data and the footer. The document's pictures are resolved again for every
        // page.
        IniziaPaginaValori(c);
        immaginiDocumento[0] = fileImmagineDocumento(L.FonteImmagine3);
        immaginiDocumento[1] = fileImmagineDocumento(L.FonteImmagine4);
        for (const auto& [dx, dy] : copie()) {
            for (int n = 1; n <= NumImmagini; ++n)
                DisegnaImmagine(dx, dy, n, !L.PaginaFinaleOk, nomeImmagine(n));
            for (int n = 1; n <= NumCodici; ++n)
                DisegnaBloccoCodice(dx, dy, n);
        }
        DisegnaSchema();
        for (int codice = 1; codice <= NumSlotTestata; ++codice) {
            const RecParDoc2& item = L.ParTestata[std::size_t(codice - 1)];
            if (!ItemPresent(item) || TestataFinale(codice))
                continue;
            const QString valore = ValoreTestata(c, codice);
            // The continuation mark and the page count print their text only at a break and
            // on the last page; their barcodes go on every page.
            if (ItemActive(item) && codice != 14 && codice != 35)
                DrawItemPair(item, valore, NomeTestata(c, codice), AllineaTestata(codice));
            DisegnaCodBarItem(item, valore);
        }
        for (int n = 1; n <= NumSlotDatiAgg; ++n) {
            const RecParDoc2& item = L.ParDatiAgg[std::size_t(n - 1)];
            if (ItemPresent(item))
                DrawItem(item, ValoreDatoAgg(c, n), NomeDatoAgg(c, n), 1);
        }
        // The electronic-data callback is asked to reload only for the first present item.
        if (AnyActive(L.ParElettronico) && opt.servizi && opt.servizi->DatoElettronico) {
            bool ricarica = true;
            for (int n = 1; n <= NumSlotElettronico; ++n) {
                const RecParDoc2& item = L.ParElettronico[std::size_t(n - 1)];
                if (!ItemPresent(item))
                    continue;
                DrawItem(item, opt.servizi->DatoElettronico(n, ricarica), NomeElettronico(n), 1);
                ricarica = false;
            }
        }
        // Constants from 211 on are printed only on the last page.
        for (int n = 1; n <= 210; ++n) {
            const RecParDoc2& item = L.ParCostanti[std::size_t(n - 1)];
            if (n != L.RigaCostSplitPayment && ItemPresent(item))
                DrawItem(item, EspandiTestoLayout(c, L.TestiCostanti[std::size_t(n - 1)]),
                         QString(), 1);
        }
        for (int n = 1; n <= NumSlotAnagrafica; ++n) {
            const RecParDoc2& item = L.ParAnagrafica[std::size_t(n - 1)];
            if (ItemPresent(item))
                DrawItem(item, ValoreAnagrafica(c, n), NomeAnagrafica(c, n), 1);
        }
        for (const auto& [dx, dy] : copie())
            DisegnaPiede(dx, dy);
        // Rows start 3 units below the detail start, and YUltimaFoto is set one photo step above
        // them, so the first row's photo is never pushed down.
        const double y = L.YInizioDettaglio + 3;
        YUltimaFoto = y - L.FotoPasso;
        return y;
    }

    bool RigaEntra(const docstore::ARTC& riga, double& y)
    {
        // A row fits while 90% of a row step still lies above the detail end.
        if (y + 0.9 * L.PassoRighe > L.YFineDettaglio)
            return false;
        // In photo-step mode, a row with a photo that is closer than FotoPasso to the last photo
        // moves to a row step past that distance, and y is changed in place. The row then fits
        // only if a photo step still fits: last photo at 100, step 20, row step 5 moves y 110 to
        // 125, which fails with the end at 140.
        if (L.FotoOk && L.FotoPassoDiversoOk && !colonneAttive(L) &&
            !fileFotoArticolo(riga).isEmpty()) {
            if (y < YUltimaFoto + L.FotoPasso)
                y = YUltimaFoto + L.FotoPasso + L.PassoRighe;
            return y + L.FotoPasso <= L.YFineDettaglio;
        }
        return true;
    }

    void DisegnaRigaItem(const RecParDoc2& item, QString testo, const QString& didascalia,
                         bool nonOmaggio, bool tagRiga, const docstore::ARTC& riga, double y,
                         int predefinito)
    {
        // The item's positions are moved down by the row's y. [DB and [DT tags are replaced only
        // where tagRiga allows; a [DB text is dropped while article-code suffix handling is off.
        // The row's content height grows to the item's own y plus the drawn text's height in
        // layout units.
        if (testo.trimmed().isEmpty() && opt.VisualizzaDimensioneDati)
            testo = u"..."_s;
        if (testo.trimmed().isEmpty())
            return;
        RecParDoc2 spostato = item;
        spostato.y1 += y;
        spostato.y2 += y;
        const double proprio = std::max(item.y1, item.y2);
        if (tagRiga) {
            // Bill-of-materials tags go with article-code suffix handling; without it the
            // text is not printed.
            if (haMarca(testo, u"[DB")) {
                if (!opt.SuffissoCodiceAttivo)
                    return;
                testo = SostituisciTag(c, ChiaveTag::DB, &riga, testo, nonOmaggio);
            }
            if (haMarca(testo, u"[DT"))
                testo = SostituisciTag(c, ChiaveTag::DT, &riga, testo, nonOmaggio);
            if (testo.isEmpty())
                return;
        }
        altezzaTesto = 0;
        DrawItem(spostato, testo, didascalia, predefinito);
        if (s.ScalaY > 0)
            AltezzaContenuto = std::max(AltezzaContenuto, proprio + altezzaTesto / s.ScalaY);
    }

    // The row's own amount, unrounded: a price below the printed decimals still makes one.
    static double importoRiga(const docstore::ARTC* riga)
    {
        if (!riga)
            return 0;
        const docstore::Rec_DettFatt2v& r = riga->REC;
        // Quantity times price times the discount factor; a missing row counts as 0.
        return r.QTA1 * r.PRZ * docstore::FattoreSconti(r.SC_3, r.SC2, r.SC1);
    }

    bool separatoreVoluto(docstore::RigheDoc::const_iterator it, const docstore::RigheDoc& righe)
    {
        // Whether a separator follows this row. In photo-step mode: only after a row that drew a
        // photo. With RigaSepVuoteOk: before an empty row (no code and no description) or after
        // the last row. Without RigaSepImportiOk: after every row. With RigaSepDopoOk: after a row
        // with an amount. Otherwise: before a row with an amount, or after the last row.
        if (!L.RigaSepOk)
            return false;
        if (L.FotoPassoDiversoOk)
            return fotoDisegnata;
        auto prossima = std::next(it);
        const docstore::ARTC* succ = prossima == righe.end() ? nullptr : &*prossima;
        if (L.RigaSepVuoteOk)
            return !succ ||
                   (succ->REC.CodArt.trimmed().isEmpty() && succ->REC.DSCR.trimmed().isEmpty());
        if (!L.RigaSepImportiOk)
            return true;
        if (L.RigaSepDopoOk)
            return importoRiga(&*it) != 0;
        return !succ || importoRiga(succ) != 0;
    }

    void lineaSeparatore(double y)
    {
        // A line from RigaSepX1 to RigaSepX2 at y for each copy, in the separator colour; the pen
        // goes back to black, width 1, afterwards.
        penna(L.RigaSepColore, 1);
        for (const auto& [dx, dy] : copie())
            tela.linea(QPoint(XPix(L.RigaSepX1 + dx), YPix(y + dy)),
                       QPoint(XPix(L.RigaSepX2 + dx), YPix(y + dy)));
        penna(0, 1);
    }

    void avanzamentoRidotto(double a, double y, bool separatore)
    {
        // The row advances by a instead of a whole step, since ExtraRiga becomes a minus the step:
        // step 6 and a 3 give -3. A wanted separator is held in YSepSospeso, below the shortened
        // row by the separator space plus half a unit, and waits for the next full-step separator.
        ExtraRiga = a - L.PassoRighe;
        if (separatore)
            YSepSospeso = a + (y - 3) + L.RigaSepSpazio + 0.5;
    }

    void StampaRiga(docstore::RigheDoc::const_iterator it, const docstore::RigheDoc& righe,
                    bool conArticoli, double y)
    {
        // nonOmaggio is false for a row the services call a free gift. A row with an E in its
        // sixth ColAgg2 text is highlighted, provided item 44 is active: item 44 then takes the
        // place of item 2.
        const docstore::ARTC& riga = *it;
        const bool nonOmaggio =
            !(opt.servizi && opt.servizi->RigaOmaggio && opt.servizi->RigaOmaggio(riga));
        const RecParDoc2& item44 = L.ParDettaglio[43];
        const bool evidenziata =
            ItemActive(item44) && riga.REC.ColAgg2[5].contains(u'E', Qt::CaseInsensitive);
        fotoDisegnata = false;
        // Annotation step: a row that is not highlighted, has ArtcRaggrOk unset, has no code and
        // no value in any active item from 3 on except 31, but does have a description, is an
        // annotation. Its description is drawn alone, with item 31 when that has a width, else
        // with item 2, and the row takes the annotation advance.
        if (!evidenziata && L.PassoAnnotazioniOk && !riga.ArtcRaggrOk) {
            // Only a look at the values: the running subtotals count the row when it prints.
            const auto subtotali = c.subtotali;
            QString raccolto = riga.REC.CodArt.trimmed();
            for (int codice = 3; codice <= NumSlotDettaglio && raccolto.isEmpty(); ++codice) {
                if (codice == 31 || !ItemActive(L.ParDettaglio[std::size_t(codice - 1)]))
                    continue;
                raccolto = ValoreDettaglio(c, codice, &riga, nonOmaggio).trimmed();
            }
            if (raccolto.isEmpty() && !riga.REC.DSCR.trimmed().isEmpty()) {
                const RecParDoc2& slot31 = L.ParDettaglio[30];
                if (slot31.Lung1 > 0 || slot31.Lung2 > 0) {
                    DisegnaRigaItem(slot31, ValoreDettaglio(c, 31, &riga, nonOmaggio), QString(),
                                    nonOmaggio, false, riga, y, AllineaDettaglio(31));
                } else {
                    // Item 2's own y is zeroed, so the annotation sits on the row's y.
                    RecParDoc2 slot2 = L.ParDettaglio[1];
                    slot2.y1 = 0;
                    slot2.y2 = 0;
                    DisegnaRigaItem(slot2, ValoreDettaglio(c, 2, &riga, nonOmaggio), QString(),
                                    nonOmaggio, false, riga, y, AllineaDettaglio(2));
                }
                avanzamentoRidotto(L.PassoAnnotazioni, y, separatoreVoluto(it, righe));
                return;
            }
            // A row that is not an annotation gets its subtotals back, so values computed just to
            // test it are not counted twice when the row prints.
            c.subtotali = subtotali;
        }
        // Items 31 and 44 are drawn only in the cases above; every other present item prints with
        // the row's value and caption.
        for (int codice = 1; codice <= NumSlotDettaglio; ++codice) {
            if (codice == 2 && evidenziata) {
                DisegnaRigaItem(item44, ValoreDettaglio(c, 44, &riga, nonOmaggio),
                                NomeDettaglio(c, 44), nonOmaggio, true, riga, y,
                                AllineaDettaglio(44));
                continue;
            }
            if (codice == 31 || codice == 44)
                continue;
            const RecParDoc2& item = L.ParDettaglio[std::size_t(codice - 1)];
            if (!ItemPresent(item))
                continue;
            DisegnaRigaItem(item, ValoreDettaglio(c, codice, &riga, nonOmaggio),
                            NomeDettaglio(c, codice), nonOmaggio, true, riga, y,
                            AllineaDettaglio(codice));
        }
        for (int n = 1; n <= NumSlotNomi; ++n) {
            const RecParDoc2& item = L.ParNomi[std::size_t(n - 1)];
            if (ItemPresent(item))
                DisegnaRigaItem(item, L.TestiNomi[std::size_t(n - 1)], QString(), nonOmaggio, true,
                                riga, y, 1);
        }
        if (conArticoli && haArticolo(riga) && opt.servizi->CampoArticoloRiga) {
            for (int j = 1; j <= NumSlotArticoli; ++j) {
                const RecParDoc2& item = L.ParArticoli[std::size_t(j - 1)];
                if (!ItemPresent(item))
                    continue;
                const QString v =
                    ValoreCampoArticolo(c, j, opt.servizi->CampoArticoloRiga(riga, j));
                DisegnaRigaItem(item, v, NomeCampoArticolo(j), nonOmaggio, false, riga, y, 1);
            }
        }
        // A photo goes at the row's top (y - 3). In photo-step mode without columns it also stays
        // at least a photo step below the last photo.
        if (L.FotoOk) {
            const double yf = L.FotoPassoDiversoOk && !colonneAttive(L)
                                  ? std::max(y - 3, YUltimaFoto + L.FotoPasso)
                                  : y - 3;
            for (const auto& [dx, dy] : copie())
                fotoDisegnata = DisegnaFotoArticolo(riga, dx, dy, yf) || fotoDisegnata;
        }
        if (L.CodBarRigaOk)
            for (const auto& [dx, dy] : copie())
                DisegnaCodBarRiga(riga, dx, ArrotondaPix(y - 3), dy);
        const bool separatore = separatoreVoluto(it, righe);
        // A row much shorter than its step takes a reduced advance: step 10, annotation step 4 and
        // content 3 advance 4, so ExtraRiga becomes -6.
        if (L.PassoAnnotazioniOk && L.PassoRighe >= 2 * L.PassoAnnotazioni &&
            L.PassoRighe >= 2 * AltezzaContenuto && ExtraRiga == 0) {
            avanzamentoRidotto(std::max(L.PassoAnnotazioni, AltezzaContenuto), y, separatore);
        } else if (separatore) {
            // Otherwise the separator goes one step below the row's top, or at the top itself for
            // a photo-step row that drew a photo, plus the separator space. A held separator lying
            // between the detail start and that line is drawn first and then cleared.
            double ys = (fotoDisegnata && L.FotoPassoDiversoOk ? y - 3 : y - 3 + L.PassoRighe) +
                        L.RigaSepSpazio;
            if (YSepSospeso > L.YInizioDettaglio && YSepSospeso < ys)
                lineaSeparatore(YSepSospeso);
            YSepSospeso = 0;
            lineaSeparatore(ys);
        }
    }

    // Long descriptions cut into rows that fit the description's box.
    docstore::RigheDoc dividiDescrizioni(const docstore::RigheDoc& righe,
                                         std::vector<bool>& seguenti)
    {
        // Descriptions are measured in item 2's first font against its width in pixels, and one
        // that fits keeps its row. A longer one is cut into the longest prefixes that fit, each
        // taken back to its last space or punctuation mark, with the mark kept in the piece. A
        // text of which not one character fits goes as a single piece. seguenti gets one flag per
        // new row: true for every piece after the first.
        const RecParDoc2& d = L.ParDettaglio[1];
        impostaFont(d.Cart1, d.Size1 > 0 ? d.Size1 : opt.CarattereTabelle, d.Colr1, d.Styl1t);
        const int limite = ArrotondaPix(d.Lung1 * s.ScalaX);
        const bool con44 = ItemActive(L.ParDettaglio[43]);
        docstore::RigheDoc nuove;
        for (const docstore::ARTC& r : righe) {
            docstore::ARTC copia = r;
            QString resto = r.REC.DSCR;
            if (larghezzaTesto(resto.trimmed()) <= limite) {
                nuove.push_back(copia);
                seguenti.push_back(false);
                continue;
            }
            bool prima = true;
            archive::ELEM* const articolo = opt.servizi && opt.servizi->ArticoloDiRiga
                                                ? opt.servizi->ArticoloDiRiga(r)
                                                : nullptr;
            resto = resto.trimmed();
            while (!resto.isEmpty()) {
                qsizetype n = resto.size();
                while (n > 0 && larghezzaTesto(resto.left(n)) > limite)
                    --n;
                QString pezzo;
                if (n == 0) {
                    pezzo = resto;
                } else {
                    // The last piece too ends at a break, even when the rest would fit.
                    pezzo = resto.left(n);
                    // With room for "Vite a te" out of "Vite a testa", the last break is the
                    // space, so the piece is "Vite a" and "testa" is left for the next piece.
                    qsizetype ultimo = -1;
                    for (qsizetype i = pezzo.size() - 1; i >= 0 && ultimo < 0; --i)
                        if (QStringView(u" !,-.:;?").contains(pezzo[i]))
                            ultimo = i;
                    if (ultimo >= 0)
                        pezzo = pezzo.left(ultimo + 1);
                }
                resto = resto.mid(pezzo.size()).trimmed();
                // The first piece keeps the whole row and is marked ArtcRaggrOk, which keeps it
                // out of StampaRiga's annotation path.
                if (prima) {
                    copia.REC.DSCR = pezzo.trimmed();
                    copia.ArtcRaggrOk = true;
                    nuove.push_back(copia);
                    seguenti.push_back(false);
                    prima = false;
                } else {
                    // Only the piece, the article and the highlight mark: the code, the VAT
                    // and the code counter belong to the first piece.
                    docstore::ARTC pezzoRiga;
                    pezzoRiga.REC.DSCR = pezzo.trimmed();
                    pezzoRiga.PArtc3 = articolo;
                    if (con44)
                        pezzoRiga.REC.ColAgg2[5] = r.REC.ColAgg2[5];
                    pezzoRiga.ArtcRaggrOk = true;
                    nuove.push_back(pezzoRiga);
                    seguenti.push_back(true);
                }
            }
        }
        return nuove;
    }

    void nuovaPaginaDocumento()
    {
        // A new page opens with the layout's orientation. It is counted in both the shared state
        // and the context, and the next text must resend its font.
        tela.nuovaPagina(IsLayoutLandscape(L));
        ++s.NumPagina;
        c.NumPagina = s.NumPagina;
        azzeraFont();
    }

    void DisegnaUltimaPagina()
    {
        // Only the last page carries these: constants from 211 on, the split-payment constant only
        // for a split-payment document, header fields kept for the end, then the totals drawn from
        // last to first. Last comes the page count in header item 35: the preview's estimate (at
        // least 1) or the current page number.
        for (int n = 211; n <= NumSlotCostanti; ++n) {
            const RecParDoc2& item = L.ParCostanti[std::size_t(n - 1)];
            if (n != L.RigaCostSplitPayment && ItemPresent(item))
                DrawItem(item, EspandiTestoLayout(c, L.TestiCostanti[std::size_t(n - 1)]),
                         QString(), 1);
        }
        const int split = L.RigaCostSplitPayment;
        if (split >= 1 && split <= NumSlotCostanti && doc.testata.SplitPaymentOk) {
            const RecParDoc2& item = L.ParCostanti[std::size_t(split - 1)];
            if (ItemPresent(item))
                DrawItem(item, EspandiTestoLayout(c, L.TestiCostanti[std::size_t(split - 1)]),
                         QString(), 1);
        }
        for (int codice = 1; codice <= NumSlotTestata; ++codice) {
            const RecParDoc2& item = L.ParTestata[std::size_t(codice - 1)];
            if (TestataFinale(codice) && ItemPresent(item))
                DrawItem(item, ValoreTestata(c, codice), NomeTestata(c, codice),
                         AllineaTestata(codice));
        }
        PreparaTotaliMoneta2(c);
        for (int codice = NumSlotTotali; codice >= 1; --codice) {
            const RecParDoc2& item = L.ParTotali[std::size_t(codice - 1)];
            if (ItemPresent(item))
                DrawItem(item, ValoreTotale(c, codice), NomeTotale(c, codice),
                         AllineaTotale(codice));
        }
        const int pagine = anteprima() ? std::max(s.TotPagineAnteprima, 1) : s.NumPagina;
        DrawItem(L.ParTestata[34], QString::number(pagine), QString(), AllineaTestata(35));
    }

    void disegnaDocumento()
    {
        // The fixed page first, then the rows; the last page's contents follow even when the
        // detail has no room (start not above end).
        YRiga = DisegnaPaginaFissa();
        if (L.YInizioDettaglio < L.YFineDettaglio) {
            IniziaValoriDettaglio(c);
            docstore::RigheDoc diviso;
            std::vector<bool> seguenti;
            // With DividiDescrizioniOk and item 2 active, long descriptions are split. During the
            // loop the context reads the split rows and their piece flags, and afterwards it gets
            // the document's rows back.
            const bool dividi = L.DividiDescrizioniOk && ItemActive(L.ParDettaglio[1]);
            if (dividi) {
                diviso = dividiDescrizioni(doc.righe, seguenti);
                c.righe = &diviso;
                c.pezziSeguenti = &seguenti;
            }
            const docstore::RigheDoc& righe = dividi ? diviso : doc.righe;
            const bool colonne = colonneAttive(L);
            const double margine = spazioSinistro;
            XColonna = margine;
            const bool conArticoli = AnyActive(L.ParArticoli);
            // In column mode rows go across before moving down: 3 columns of width 60 with margin
            // 10 put rows 1, 2 and 3 at x 10, 70 and 130, and row 4 one step lower at 10.
            for (auto it = righe.begin(); it != righe.end(); ++it) {
                // A row that does not fit prints the continuation mark in header item 14. The
                // preview stops there and estimates pages as rows over rows printed, plus one, in
                // integer division: 50 rows with 20 printed give 3. Otherwise a new page starts
                // with its fixed parts, and the row is fitted again so a photo row can still move
                // down.
                if (!RigaEntra(*it, YRiga)) {
                    DrawItem(L.ParTestata[13], u"* * * SEGUE * * *"_s, QString(),
                             AllineaTestata(14));
                    if (anteprima()) {
                        s.TotPagineAnteprima =
                            (RigheStampate > 0 ? int(righe.size()) / RigheStampate : 0) + 1;
                        break;
                    }
                    spazioSinistro = margine;
                    nuovaPaginaDocumento();
                    YRiga = DisegnaPaginaFissa();
                    XColonna = margine;
                    YUltimaFoto = YRiga - L.FotoPasso;
                    RigaEntra(*it, YRiga);
                }
                ExtraRiga = 0;
                AltezzaContenuto = 0;
                // In column mode the row's x is its column's, passed through spazioSinistro, which
                // XPix adds; after the row it goes back to the margin.
                if (colonne)
                    spazioSinistro = XColonna;
                StampaRiga(it, righe, conArticoli, YRiga);
                ++RigheStampate;
                if (colonne) {
                    spazioSinistro = margine;
                    const int resto = RigheStampate % L.NumColonne;
                    if (resto != 0) {
                        XColonna = ArrotondaPix(margine + resto * L.LarghezzaColonna);
                    } else {
                        YRiga += L.PassoRighe + ExtraRiga;
                        XColonna = margine;
                    }
                } else {
                    YRiga += L.PassoRighe + ExtraRiga;
                }
            }
            c.righe = &doc.righe;
            c.pezziSeguenti = nullptr;
        }
        // The preview too, after its first page: its totals and the estimated page count.
        DisegnaUltimaPagina();
    }

    bool render()
    {
        // Draws one whole document. It returns false only when an exception stops it, after
        // cancelling the target and showing an error. A declined page-size question sets
        // rifiutata, gives the target up and still returns true. CarattereMinimo is 3 minus the
        // variation, so a shrunk size is never sent below 3.
        s.NumPagina = 1;
        c.NumPagina = 1;
        s.TotPagineAnteprima = 0;
        s.CarattereMinimo = 3 - variazione();
        azzeraFont();
        try {
            // Hidden rows are taken out of the engine's own document before anything is measured
            // or drawn.
            docstore::TogliRigheNascoste(doc.righe, false, false, L.RigheDaStampare,
                                         docstore::LetteraTipoDoc(doc.tipo), false);
            tela.inizia(base::TitoloStampa(u"Documento"_s));
            if (!SetupLayoutScale()) {
                rifiutata = true;
                tela.rinuncia();
                return true;
            }
            impostaFont(u"Arial"_s, opt.CarattereTabelle, 0, 0);
            tela.pennello(0xFFFFFF, false);
            if (anteprima())
                DisegnaBordoAnteprima(s.AltezzaPagina, L.LarghezzaFoglio);
            penna(0, 1);
            disegnaDocumento();
            // A final page holds picture 4 alone. The document's picture 4 takes precedence over
            // the layout's, and the preview never draws it.
            const ImmaginePdp& quarta = L.Immagini[3];
            const QString nomeQuarta = nomeImmagine(4).isNull() ? quarta.NomeFile : nomeImmagine(4);
            if (L.PaginaFinaleOk && quarta.Inserire && !nomeQuarta.trimmed().isEmpty() &&
                !anteprima()) {
                nuovaPaginaDocumento();
                DisegnaImmagine(0, 0, 4, true, nomeImmagine(4));
            }
            tela.termina();
            // PdfNonSalvareOk is cleared after a finished PDF and set after a failed one.
            if (pdf())
                s.PdfNonSalvareOk = false;
            return true;
        } catch (const std::exception&) {
            tela.annulla();
            if (pdf())
                s.PdfNonSalvareOk = true;
            base::MostraErrore(u"Durante la stampa"_s);
            return false;
        }
    }
};

bool CaricaLayoutStampa(const QString& nome, bool pdf, bool mostraErrori, const QString& cartella,
                        LayoutPdp& layout)
{
    // Clears the previous barcode errors and records whether this run shows errors. A blank name
    // or no valid layout returns false, with a message only when mostraErrori is set.
    StatoStampaLayout& s = statoStampaLayout();
    s.erroriCodBar = {};
    s.MostraErroriOk = mostraErrori;
    if (nome.trimmed().isEmpty()) {
        if (mostraErrori)
            base::MostraErrore(u"File parametri documento non definito"_s);
        return false;
    }
    if (CercaLayout(cartella, nome, pdf, layout).isEmpty()) {
        if (mostraErrori)
            base::MostraErrore(u"Parametri foglio non definiti ("_s + nome + u')');
        return false;
    }
    return true;
}

// Readies a document before drawing: rebuilds the empties tags, reloads charge names, groups rows
// when asked, and, with NoteScontoMerceOk, appends two description rows about fully discounted
// goods.
void PreparaDocumentoLayout(DocumentoLayout& doc, const LayoutPdp& layout,
                            const OpzioniLayout& opzioni, bool raggruppa)
{
    // A run that does not rebuild them prints the tags of the last rebuild.
    if (opzioni.GestioneVuotiOk && doc.parametri.StampaTabVuotiOk)
        BuildEmptiesTags(TagCHCorrenti(), doc.testata.sVuotiDoc, opzioni.arrotondamentiVuoti,
                         opzioni.servizi ? *opzioni.servizi : ServiziDocumento{});
    // Another workstation may have renamed a charge since the settings were read.
    if (opzioni.servizi && opzioni.servizi->CaricaNomiSpese)
        opzioni.servizi->CaricaNomiSpese();
    if (raggruppa)
        docstore::RaggruppaRigheDoc(doc.righe, 1, false, 0, 0);
    if (!doc.parametri.NoteScontoMerceOk)
        return;
    ContestoValori c;
    c.TipoDocCorrente = doc.tipo;
    c.serie = doc.serie;
    c.Testata = &doc.testata;
    c.righe = &doc.righe;
    c.layout = &layout;
    c.parametri = &doc.parametri;
    c.servizi = opzioni.servizi;
    ImpostaArrotondamentiValori(c, opzioni.arrotondamenti);
    // Only rows whose first discount is 100 count, each at its printed unit price times its
    // quantity; a sum of 0 adds no rows. The amount is formatted with the rounding code the
    // services give, or 12 without them.
    double somma = 0;
    for (const docstore::ARTC& r : doc.righe)
        if (r.REC.SC1 == 100)
            somma += PrezzoUnitarioStampa(c, &r) * r.REC.QTA1;
    if (somma == 0)
        return;
    const int codice = opzioni.servizi && opzioni.servizi->ArrotImportiDoc
                           ? opzioni.servizi->ArrotImportiDoc()
                           : 12;
    docstore::ARTC prima;
    prima.REC.DSCR = u"Sconto merce per un valore di Euro "_s +
                     base::FormattaNumero(codice, false, somma).trimmed();
    docstore::ARTC seconda;
    seconda.REC.DSCR = u"IVA esclusa art. 15 n. 2 D.P.R. 26/10/72 n. 633."_s;
    doc.righe.push_back(prima);
    doc.righe.push_back(seconda);
}

namespace {

// Every copy in one job: the copies after the first start on a new sheet, and the job ends
// only when the caller concludes it after the last copy. The new sheet is taken at the copy's
// first drawing, so a copy declined at its page-size question leaves no blank sheet behind.
class TelaLavoroUnico final : public TelaLayout {
public:
    explicit TelaLavoroUnico(TelaLayout& t) : m_t(t) {}
    [[nodiscard]] TargetLayout tipo() const override { return m_t.tipo(); }
    [[nodiscard]] QSize pagina() const override { return m_t.pagina(); }
    // The first copy opens the real job. A later copy only owes a new sheet, and only if something
    // has been drawn on the job already.
    void inizia(const QString& titolo) override
    {
        if (m_iniziato) {
            m_foglioDovuto = m_disegnato;
        } else {
            m_t.inizia(titolo);
            m_iniziato = true;
        }
    }
    void nuovaPagina(bool orizzontale) override
    {
        usa();
        m_t.nuovaPagina(orizzontale);
    }
    // The job is ended only once, by StampaCopieLayout, after the last copy.
    void termina() override {}
    void annulla() override { m_t.annulla(); }
    // A declined copy owes no sheet, so the next copy goes on as if it had not started.
    void rinuncia() override { m_foglioDovuto = false; }
    // Fonts, measures, pens and brushes pass straight through without taking the owed sheet; only
    // drawing calls take it.
    void carattere(const QString& nome, int punti, int stile, quint32 colore) override
    {
        m_t.carattere(nome, punti, stile, colore);
    }
    [[nodiscard]] QSize misuraTesto(const QString& testo) override
    {
        return m_t.misuraTesto(testo);
    }
    void testo(int x, int top, const QRect& ritaglio, const QString& testo) override
    {
        usa();
        m_t.testo(x, top, ritaglio, testo);
    }
    void penna(quint32 colore, int spessore) override { m_t.penna(colore, spessore); }
    void pennello(quint32 colore, bool pieno) override { m_t.pennello(colore, pieno); }
    void linea(QPoint da, QPoint a) override
    {
        usa();
        m_t.linea(da, a);
    }
    void rettangolo(const QRect& r) override
    {
        usa();
        m_t.rettangolo(r);
    }
    void rettangoloArrotondato(const QRect& r, int angolo) override
    {
        usa();
        m_t.rettangoloArrotondato(r, angolo);
    }
    void ellisse(const QRect& r) override
    {
        usa();
        m_t.ellisse(r);
    }
    void riempi(const QRect& r, quint32 colore) override
    {
        usa();
        m_t.riempi(r, colore);
    }
    [[nodiscard]] QSize caricaImmagine(const QString& percorso) override
    {
        return m_t.caricaImmagine(percorso);
    }
    void disegnaImmagine(const QRect& r) override
    {
        usa();
        m_t.disegnaImmagine(r);
    }
    /// Some copy drew on the job.
    [[nodiscard]] bool disegnato() const { return m_disegnato; }

private:
    void usa()
    {
        // Takes the owed sheet, in portrait, just before the copy's first drawing, and marks the
        // job as drawn on.
        if (m_foglioDovuto) {
            m_foglioDovuto = false;
            m_t.nuovaPagina(false);
        }
        m_disegnato = true;
    }

    TelaLayout& m_t;
    bool m_iniziato = false;
    bool m_foglioDovuto = false;
    bool m_disegnato = false;
};

}  // namespace

bool StampaCopieLayout(LayoutPdp& layout, const DocumentoLayout& documento,
                       const OpzioniLayout& opzioni, TelaLayout& tela, int copie, bool unLavoro)
{
    // With unLavoro the copies draw through the wrapper, so they share one job.
    TelaLavoroUnico unico(tela);
    TelaLayout& bersaglio = unLavoro ? static_cast<TelaLayout&>(unico) : tela;
    int stampate = 0;
    // At least one copy is made, each from its own copy of the document, because rendering removes
    // hidden rows from it. An exception in any copy returns false at once.
    for (int copia = 0; copia < std::max(copie, 1); ++copia) {
        DocumentoLayout copiaDoc = documento;
        MotoreLayout motore(layout, copiaDoc, opzioni, bersaglio);
        if (!motore.RenderLayoutDocument())
            return false;
        // A declined copy is skipped; the next ones are still asked for.
        if (!motore.StampaRifiutata())
            ++stampate;
    }
    // Separate jobs succeed when some copy was not declined. One job is cancelled when every copy
    // was declined or nothing was drawn; otherwise it is ended once, and an error while ending
    // cancels it and shows a message.
    if (!unLavoro)
        return stampate > 0;
    if (stampate == 0 || !unico.disegnato()) {
        tela.annulla();
        return false;
    }
    try {
        tela.termina();
        return true;
    } catch (const std::exception&) {
        tela.annulla();
        base::MostraErrore(u"Durante la stampa"_s);
        return false;
    }
}

void SegnalaErroriCodBar()
{
    // One message for the run's barcode errors; the numeric error is reported in preference to the
    // code error.
    const ErroriCode128& e = statoStampaLayout().erroriCodBar;
    if (e.num)
        base::MostraErrore(u"Nella stampa del codice a barre (num)"_s);
    else if (e.code)
        base::MostraErrore(u"Nella stampa del codice a barre (Code)"_s);
}

// The engine's state lives in Impl, which keeps references to everything passed here, so those
// objects must outlive the engine.
MotoreLayout::MotoreLayout(LayoutPdp& layout, DocumentoLayout& documento,
                           const OpzioniLayout& opzioni, TelaLayout& tela)
    : d(std::make_unique<Impl>(layout, documento, opzioni, tela))
{
}

MotoreLayout::~MotoreLayout() = default;

bool MotoreLayout::RenderLayoutDocument()
{
    // True also for a copy declined at the page-size question; StampaRifiutata tells the two
    // apart.
    return d->render();
}

bool MotoreLayout::StampaRifiutata() const
{
    return d->rifiutata;
}

int MotoreLayout::XPix(double x) const
{
    return d->XPix(x);
}

int MotoreLayout::YPix(double y) const
{
    return d->YPix(y);
}

int MotoreLayout::LPixX(double v) const
{
    return d->LPixX(v);
}

int MotoreLayout::LPixY(double v) const
{
    return d->LPixY(v);
}

bool MotoreLayout::SetupLayoutScale()
{
    return d->SetupLayoutScale();
}

void MotoreLayout::DrawItemText(const QString& testo, int allineamento, const QString& font,
                                int colore, int dimensione, int stile, double larghezza, double y,
                                double x)
{
    d->DrawItemText(testo, allineamento, font, colore, dimensione, stile, larghezza, y, x);
}

}  // namespace docprint
