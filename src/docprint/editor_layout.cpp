/*
 * Backs the layout editor. It maps grid types to the layout's item tables, turns items and
 * drawings into grid cell texts and parses them back, finds what lies under a point, measures how
 * far the printed content reaches, and writes auxiliary text files. Grid types 1..6 and 8..10 are
 * tables of RecParDoc2, while GrigliaSchema shows the drawings. CellaVoce pairs with VoceDaRiga
 * and CellaDisegno with DisegnoDaRiga: measures are formatted and parsed with the same code, and
 * bad text is reported through datiErrati. The editor's state lives in the shared
 * statoEditorLayout.
 */
#include "docprint/editor_layout.h"

#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "docprint/print_layout.h"
#include "docprint/valori_layout.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

// Lengths and positions are shown with two decimals at most.
constexpr int CodiceMisure = 11;

// Zero is shown as an empty cell.
QString intero(std::int32_t n)
{
    return n == 0 ? QString() : QString::number(n);
}

QString misura(double x)
{
    return base::FormattaNumero(CodiceMisure, false, x);
}

// Boolean columns show "S" or a blank.
QString sn(bool b)
{
    return b ? u"S"_s : u" "_s;
}

// The drawing's rectangle, corners in any order.
struct Rettangolo {
    double x1, y1, x2, y2;
};

// Normalises the corners so that x1 <= x2 and y1 <= y2 whatever order they were entered in.
Rettangolo rettangolo(const RecDisegnoPdp& d)
{
    return {std::min(d.X1, d.X2), std::min(d.Y1, d.Y2), std::max(d.X1, d.X2), std::max(d.Y1, d.Y2)};
}

bool dentro(double v, double da, double a)
{
    return v >= da && v <= a;
}

bool disegnoNelPunto(const RecDisegnoPdp& d, double x, double y)
{
    // A drawing whose kind is not chosen yet is a row of the grid like the others; a slot
    // never used, its corners all 0, is none.
    if (d.X1 == 0 && d.X2 == 0 && d.Y1 == 0 && d.Y2 == 0)
        return false;
    // A point within 1 unit of the rectangle counts as on it.
    constexpr double tolleranza = 1.0;
    const Rettangolo r = rettangolo(d);
    const bool nelRiquadro = dentro(x, r.x1 - tolleranza, r.x2 + tolleranza) &&
                             dentro(y, r.y1 - tolleranza, r.y2 + tolleranza);
    // Kind 2 matches anywhere inside; other kinds match only near an edge. Example: a rectangle
    // from 10,10 to 50,50 with the point 30,30 hits kind 2 only, while 10.5,30 hits both.
    if (d.TipoDis == 2)
        return nelRiquadro;
    if (!nelRiquadro)
        return false;
    return std::abs(x - r.x1) <= tolleranza || std::abs(x - r.x2) <= tolleranza ||
           std::abs(y - r.y1) <= tolleranza || std::abs(y - r.y2) <= tolleranza;
}

}  // namespace

StatoEditorLayout& statoEditorLayout()
{
    static const platform::StateReset reset{[] { statoEditorLayout() = {}; }};
    static StatoEditorLayout s;
    return s;
}

// Page captions of the editor grids; type 5 depends on whether the layout is for sales.
QString PaginaGriglia(int tipo, bool vendita)
{
    switch (tipo) {
        case 1:
            return u"Testata"_s;
        case 2:
            return u"Dati Aggiuntivi"_s;
        case 3:
            return u"Dettaglio"_s;
        case 4:
            return u"Totali "_s;
        case 5:
            return vendita ? u"Clienti "_s : u"Fornitori"_s;
        case 6:
            return u"Costanti "_s;
        case 7:
            return u" Schema "_s;
        case 8:
            return u"Nomi "_s;
        case 9:
            return u"Articoli "_s;
        case 10:
            return u"Elettronico"_s;
        default:
            return {};
    }
}

// One row more than the slots, for the title row 0. Types without a table give 0.
int RigheGriglia(int tipo)
{
    if (tipo == GrigliaSchema)
        return NumDisegni + 1;
    switch (tipo) {
        case 1:
            return NumSlotTestata + 1;
        case 2:
            return NumSlotDatiAgg + 1;
        case 3:
            return NumSlotDettaglio + 1;
        case 4:
            return NumSlotTotali + 1;
        case 5:
            return NumSlotAnagrafica + 1;
        case 6:
            return NumSlotCostanti + 1;
        case 8:
            return NumSlotNomi + 1;
        case 9:
            return NumSlotArticoli + 1;
        case 10:
            return NumSlotElettronico + 1;
        default:
            return 0;
    }
}

// Types 7 and unknown ones give an empty span, so loops over them do nothing.
std::span<RecParDoc2> TabellaGriglia(LayoutPdp& layout, int tipo)
{
    switch (tipo) {
        case 1:
            return layout.ParTestata;
        case 2:
            return layout.ParDatiAgg;
        case 3:
            return layout.ParDettaglio;
        case 4:
            return layout.ParTotali;
        case 5:
            return layout.ParAnagrafica;
        case 6:
            return layout.ParCostanti;
        case 8:
            return layout.ParNomi;
        case 9:
            return layout.ParArticoli;
        case 10:
            return layout.ParElettronico;
        default:
            return {};
    }
}

// Reuses the mutable overload through const_cast; that overload only picks a span and writes
// nothing.
std::span<const RecParDoc2> TabellaGriglia(const LayoutPdp& layout, int tipo)
{
    return TabellaGriglia(const_cast<LayoutPdp&>(layout), tipo);
}

// Only constants and names rows have a separate text. Rows are 1-based and anything else gives
// null.
QString* TestoRigaGriglia(LayoutPdp& layout, int tipo, int riga)
{
    if (tipo == 6 && riga >= 1 && riga <= NumSlotCostanti)
        return &layout.TestiCostanti[std::size_t(riga - 1)];
    if (tipo == 8 && riga >= 1 && riga <= NumSlotNomi)
        return &layout.TestiNomi[std::size_t(riga - 1)];
    return nullptr;
}

QStringList RigaTitoliGriglia(int tipo)
{
    if (tipo == GrigliaSchema)
        return {u"N."_s, u"Note"_s, u"Disegno"_s,   u"X1"_s,       u"Y1"_s,
                u"X2"_s, u"Y2"_s,   u"Col.Linee"_s, u"Spessore"_s, u"Col.Sfondo."_s};
    // Detail, names and articles grids title their vertical columns "S" instead of "Y".
    const bool s = tipo == 3 || tipo == 8 || tipo == 9;
    const QString y = s ? u"S"_s : u"Y"_s;
    return {u"N."_s,          u"Campo"_s,   u"L1"_s,       u"X1"_s,        y + u"1"_s,
            u"Carattere-1"_s, u"Stile-1"_s, u"Dim-1"_s,    u"Colore-1"_s,  u"Allinea-1"_s,
            u"Disattiva"_s,   u"L2"_s,      u"X2"_s,       y + u"2"_s,     u"Carattere-2"_s,
            u"Stile-2"_s,     u"Dim-2"_s,   u"Colore-2"_s, u"Allinea-2"_s, u"H cb"_s,
            u"X cb"_s,        u"Y cb"_s,    u"S cb"_s,     u"Dis cb"_s,    u"Prefisso"_s,
            u"Suffisso"_s};
}

// Columns 0 and 1 are not produced here and come back empty. Columns 6..9 show 0 as blank, while
// 15..18 show it as "0".
QString CellaVoce(const RecParDoc2& v, int colonna)
{
    switch (colonna) {
        case 2:
            return misura(v.Lung1);
        case 3:
            return misura(v.x1);
        case 4:
            return misura(v.y1);
        case 5:
            return v.Cart1;
        case 6:
            return intero(v.Styl1t);
        case 7:
            return intero(v.Size1);
        case 8:
            return intero(v.Colr1);
        case 9:
            return intero(v.Alln1);
        case 10:
            return sn(v.DisParamOk);
        case 11:
            return misura(v.Lung2);
        case 12:
            return misura(v.x2);
        case 13:
            return misura(v.y2);
        case 14:
            return v.Cart2;
        // The second position's style, size, colour and alignment show 0 as "0".
        case 15:
            return QString::number(v.Styl2t);
        case 16:
            return QString::number(v.Size2);
        case 17:
            return QString::number(v.Colr2);
        case 18:
            return QString::number(v.Alln2);
        case 19:
            return misura(v.hCodBar);
        case 20:
            return misura(v.xCodBar);
        case 21:
            return misura(v.yCodBar);
        case 22:
            return misura(v.sCodBar);
        case 23:
            return sn(v.DisCodBarOk);
        case 24:
            return v.Prefisso;
        case 25:
            return v.Suffisso;
        default:
            return {};
    }
}

// The inverse of CellaVoce for columns 2..25; columns 0 and 1 are not read. Each numeric parse may
// set datiErrati, which is never cleared here, so the caller resets it before a batch.
void VoceDaRiga(RecParDoc2& v, std::span<const QString, ColonneGrigliaVoci> c, bool& datiErrati)
{
    auto num = [&](int i) { return base::TestoInNumeroErr(c[i], CodiceMisure, datiErrati); };
    auto numeroIntero = [&](int i) { return base::TestoInInteroErr(c[i], datiErrati); };
    v.Lung1 = num(2);
    v.x1 = num(3);
    v.y1 = num(4);
    v.Cart1 = c[5];
    v.Styl1t = numeroIntero(6);
    v.Size1 = numeroIntero(7);
    v.Colr1 = numeroIntero(8);
    v.Alln1 = numeroIntero(9);
    v.DisParamOk = base::SNBool(c[10]);
    v.Lung2 = num(11);
    v.x2 = num(12);
    v.y2 = num(13);
    v.Cart2 = c[14];
    v.Styl2t = numeroIntero(15);
    v.Size2 = numeroIntero(16);
    v.Colr2 = numeroIntero(17);
    v.Alln2 = numeroIntero(18);
    v.hCodBar = num(19);
    v.xCodBar = num(20);
    v.yCodBar = num(21);
    v.sCodBar = num(22);
    v.DisCodBarOk = base::SNBool(c[23]);
    v.Prefisso = c[24];
    v.Suffisso = c[25];
}

// Grid rows 1..NumDisegni map to array slots 0..NumDisegni-1; other rows give an empty string.
QString CellaDisegno(const LayoutPdp& layout, int riga, int colonna)
{
    if (riga < 1 || riga > NumDisegni)
        return {};
    const RecDisegnoPdp& d = layout.Disegni[std::size_t(riga - 1)];
    switch (colonna) {
        case 0:
            return QString::number(riga);
        case 1:
            return layout.NoteDisegni[std::size_t(riga - 1)];
        case 2:
            return NomeTipoDisegno(d.TipoDis);
        case 3:
            return misura(d.X1);
        case 4:
            return misura(d.Y1);
        case 5:
            return misura(d.X2);
        case 6:
            return misura(d.Y2);
        // A black line, a width of 0 and a black background are numbers too.
        case 7:
            return QString::number(d.ColLinea);
        case 8:
            return QString::number(d.Spessore);
        case 9:
            return QString::number(d.ColSfondo);
        default:
            return {};
    }
}

// Rows out of range are ignored, and column 0, the row number, is not read.
void DisegnoDaRiga(LayoutPdp& layout, int riga, std::span<const QString, ColonneGrigliaDisegni> c,
                   bool& datiErrati)
{
    if (riga < 1 || riga > NumDisegni)
        return;
    RecDisegnoPdp& d = layout.Disegni[std::size_t(riga - 1)];
    layout.NoteDisegni[std::size_t(riga - 1)] = c[1];
    d.TipoDis = TipoDaCaption(c[2]);
    d.X1 = base::TestoInNumeroErr(c[3], CodiceMisure, datiErrati);
    d.Y1 = base::TestoInNumeroErr(c[4], CodiceMisure, datiErrati);
    d.X2 = base::TestoInNumeroErr(c[5], CodiceMisure, datiErrati);
    d.Y2 = base::TestoInNumeroErr(c[6], CodiceMisure, datiErrati);
    d.ColLinea = base::TestoInInteroErr(c[7], datiErrati);
    d.Spessore = base::TestoInInteroErr(c[8], datiErrati);
    d.ColSfondo = base::TestoInInteroErr(c[9], datiErrati);
}

QString NumeroRigaGriglia(int tipo, int riga)
{
    if (riga <= 0)
        return {};
    // Constants rows past 210 are marked, e.g. row 211 shows "*211".
    if (tipo == 6 && riga > 210)
        return u"*"_s + QString::number(riga);
    return QString::number(riga);
}

// Only rows 1..17 and 27..30 have names. Any other row gives an empty string, so
// EtichettaDatoAgg(18) is "18 - ".
QString NomeDatoAggDefault(int n)
{
    switch (n) {
        case 1:
            return u"Pagamento"_s;
        case 2:
            return u"Banca/Annotazioni"_s;
        case 3:
            return u"Annotazioni"_s;
        case 4:
            return u"Codice Agente"_s;
        case 5:
            return u"Codice Sub-Agente"_s;
        case 6:
            return u"Codice Punto Vendita GDO"_s;
        case 7:
            return u"Causale trasporto"_s;
        case 8:
            return u"Trasporto a mezzo"_s;
        case 9:
            return u"Inizio trasporto"_s;
        case 10:
            return u"Aspetto dei beni"_s;
        case 11:
            return u"Porto"_s;
        case 12:
            return u"N. colli"_s;
        case 13:
            return u"Vettore Nome"_s;
        case 14:
            return u"Vettore Indirizzo"_s;
        case 15:
            return u"Codice ABI"_s;
        case 16:
            return u"Codice CAB"_s;
        case 17:
            return u"Codice IBAN"_s;
        case 27:
            return u"Codice ..."_s;
        case 28:
            return u"Codice Fornitore GDO"_s;
        case 29:
            return u"Tracciato Record GDO"_s;
        case 30:
            return u"Modulo di stampa"_s;
        default:
            return {};
    }
}

QString EtichettaDatoAgg(int n)
{
    return QString::number(n) + u" - "_s + NomeDatoAggDefault(n);
}

EstensioniSchema CalcolaEstensioni(const LayoutPdp& layout)
{
    // The minima start at the sheet's width and height and the maxima at 0. Coordinates of 0 never
    // lower a minimum.
    EstensioniSchema e{double(layout.LarghezzaFoglio), 0, double(layout.AltezzaFoglio), 0};
    // Items of zero length are skipped. maxY takes the item's y, not y plus a height, while maxX
    // takes x plus length, e.g. x 20 and length 100 reach 120.
    auto estendi = [&e](double x, double y, double larghezza) {
        if (larghezza <= 0)
            return;
        if (x > 0)
            e.minX = std::min(e.minX, x);
        e.maxX = std::max(e.maxX, x + larghezza);
        if (y > 0)
            e.minY = std::min(e.minY, y);
        e.maxY = std::max(e.maxY, y);
    };
    for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo) {
        for (const RecParDoc2& v : TabellaGriglia(layout, tipo)) {
            // Items with DisParamOk set are skipped.
            if (v.DisParamOk)
                continue;
            estendi(v.x1, v.y1, v.Lung1);
            estendi(v.x2, v.y2, v.Lung2);
        }
    }
    // Drawings with a thickness of 0 or less are skipped. The rest use X1/Y1 as minima and X2/Y2
    // as maxima as stored.
    for (const RecDisegnoPdp& d : layout.Disegni) {
        if (d.Spessore <= 0)
            continue;
        if (d.X1 > 0)
            e.minX = std::min(e.minX, d.X1);
        e.maxX = std::max(e.maxX, d.X2);
        if (d.Y1 > 0)
            e.minY = std::min(e.minY, d.Y1);
        e.maxY = std::max(e.maxY, d.Y2);
    }
    return e;
}

std::array<QString, 3> TestiEstensioni(const LayoutPdp& layout, const EstensioniSchema& e)
{
    // Header item 14 prints the continuation text.
    const RecParDoc2& segue = layout.ParTestata[13];
    return {
        u"Dimensioni Schema: - Orizzontali Min "_s + misura(e.minX) + u"   Max "_s + misura(e.maxX),
        u"- Verticali Min "_s + misura(e.minY) + u"   Max "_s + misura(e.maxY),
        u"Posizione scritta \"Segue\" x1="_s + misura(segue.x1) + u"  y1="_s + misura(segue.y1)};
}

bool VoceNelPunto(const RecParDoc2& v, double x, double y)
{
    if (!ItemActive(v))
        return false;
    // The vertical tolerance is the size divided by 5 on each side, e.g. size 10 spans y-2..y+2.
    // The barcode box is a fixed 30 units wide and hCodBar tall from yCodBar.
    auto nelRiquadro = [x, y](double vx, double vy, double larghezza, int dimensione) {
        const double mezza = dimensione / 5.0;
        return dentro(x, vx, vx + larghezza) && dentro(y, vy - mezza, vy + mezza);
    };
    return nelRiquadro(v.x1, v.y1, v.Lung1, v.Size1) || nelRiquadro(v.x2, v.y2, v.Lung2, v.Size2) ||
           (dentro(x, v.xCodBar, v.xCodBar + 30) && dentro(y, v.yCodBar, v.yCodBar + v.hCodBar));
}

VoceTrovata TrovaVoceNelPunto(const LayoutPdp& layout, double x, double y)
{
    // A 0 coordinate finds nothing.
    if (x == 0 || y == 0)
        return {};
    // Item grids are searched in this order, then the drawings. The first match wins, and the
    // returned row is 1-based.
    constexpr std::array ordine{1, 2, 3, 4, 5, 6, 8, 9, 10};
    for (const int tipo : ordine) {
        const std::span<const RecParDoc2> tabella = TabellaGriglia(layout, tipo);
        for (std::size_t i = 0; i < tabella.size(); ++i) {
            // Works on a copy, so the detail override below leaves the layout untouched.
            RecParDoc2 v = tabella[i];
            if (tipo == 3) {
                // A detail column is looked for on the first row.
                v.y1 = v.y2 = layout.YInizioDettaglio + layout.PassoRighe / 2;
            }
            if (VoceNelPunto(v, x, y))
                return {tipo, int(i) + 1};
        }
    }
    for (std::size_t i = 0; i < layout.Disegni.size(); ++i) {
        if (disegnoNelPunto(layout.Disegni[i], x, y))
            return {GrigliaSchema, int(i) + 1};
    }
    return {};
}

// A name already ending in "_PDF", in any case, is its own twin; otherwise "Fatt" with "pdp" gets
// "Fatt_Pdf.pdp".
PercorsiEditor PercorsiLayoutEditor(const QString& cartella, const QString& nome,
                                    const QString& estensione)
{
    PercorsiEditor p;
    p.layout = cartella + nome + u"."_s + estensione;
    if (nome.toUpper().endsWith(u"_PDF"_s))
        p.gemelloPdf = p.layout;
    else
        p.gemelloPdf = cartella + nome + u"_Pdf."_s + estensione;
    return p;
}

// Emits alternating lines of tag and key: "a|b|" gives TagCH(1), "a", TagCH(2), "b".
QStringList RigheTabellaKey(const TagPersonalizzati& tag)
{
    QStringList righe;
    const QStringList chiavi = tag.NomiTagCH.split(u'|');
    // The list ends with "|": its last piece is no key.
    for (qsizetype n = 1; n < chiavi.size(); ++n) {
        righe << TagCH(int(n)) << chiavi[n - 1];
    }
    return righe;
}

namespace {

// A failed write is shown to the user and also returned to the caller.
platform::Result scriviRighe(const QString& percorso, const QStringList& righe)
{
    const platform::Result esito = platform::writeTextLines(percorso, righe);
    if (!esito)
        base::MostraErrore(u"Nella scrittura del file "_s + percorso + u": "_s + esito.message);
    return esito;
}

}  // namespace

platform::Result ScriviTabellaKey(const QString& percorso, const TagPersonalizzati& tag)
{
    return scriviRighe(percorso, RigheTabellaKey(tag));
}

// One line for each item of primo; a missing item of secondo gives an empty text through value().
QStringList RigheComboAusiliario(const QStringList& primo, const QStringList& secondo)
{
    QStringList righe;
    righe.reserve(primo.size());
    for (qsizetype i = 0; i < primo.size(); ++i)
        righe << primo[i] + u"  -  "_s + secondo.value(i);
    return righe;
}

platform::Result SalvaComboAusiliario(const QString& percorso, const QStringList& primo,
                                      const QStringList& secondo)
{
    return scriviRighe(percorso, RigheComboAusiliario(primo, secondo));
}

// Header codes whose name is empty or "-" are skipped, and the two lists stay paired by index.
void RiempiListeAusiliarie(const ContestoValori& c, StatoEditorLayout& s)
{
    s.primoAusiliario.clear();
    s.secondoAusiliario.clear();
    for (int codice = 1; codice <= NumSlotTestata; ++codice) {
        const QString nome = NomeTestata(c, codice);
        if (nome.isEmpty() || nome == u"-"_s)
            continue;
        s.primoAusiliario << u"[TS"_s + QString::number(codice) + u']';
        s.secondoAusiliario << nome;
    }
}

// Half the page height when the layout prints two copies stacked vertically.
int AltezzaPaginaStampa(const LayoutPdp& layout, const StatoStampaLayout& s)
{
    return layout.StampaDoppiaVertOk ? s.MetaAltezza : s.AltezzaPagina;
}

int LarghezzaPaginaStampa(const LayoutPdp& layout, const StatoStampaLayout& s)
{
    // The full width comes from the layout's sheet, not from the print state.
    return layout.StampaDoppiaOrizOk ? s.MetaLarghezza : layout.LarghezzaFoglio;
}

TestiAppunti TestiComandiAppunti(bool taglia)
{
    if (taglia)
        return {u"Taglia riga"_s,
                u"Taglia e copia i dati della riga attiva negli appunti cancellandone il "
                u"precedente contenuto"_s,
                u"Taglia e aggiungi riga"_s,
                u"Taglia e aggiunge i dati della riga attiva agli altri dati contenuti negli "
                u"appunti"_s};
    return {u"Copia riga in appunti"_s,
            u"Copia i dati della riga attiva negli appunti cancellandone il precedente "
            u"contenuto"_s,
            u"Aggiungi riga in appunti"_s,
            u"Aggiunge i dati della riga attiva agli altri dati contenuti negli appunti"_s};
}

// Source 3 gives a hint only with conFoto; unknown sources give an empty string.
QString SuggerimentoFonteImmagine(int fonte, const QString& elementoArchivio, bool conFoto)
{
    switch (fonte) {
        case 0:
            return u"Stampa il file immagine specificato in \"Nome\""_s;
        case 1:
            return u"Consente di stampare, se esiste, l'allegato al documento di tipo jpg"_s;
        case 2:
            return u"Consente di stampare la Firma grafica"_s;
        case 3:
            return conFoto ? u"Consente di stampare la foto associata all'anagrafica del "_s +
                                 elementoArchivio
                           : QString();
        default:
            return {};
    }
}

}  // namespace docprint
