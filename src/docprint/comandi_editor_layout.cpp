/*
 * Implements the layout editor's commands over a LayoutPdp. Range tests pick the items of the
 * chosen item grids and, separately, the drawings; the move, shrink, clear and font-size commands
 * then change only those, rounding positions to hundredths of a mm and counting what they touched
 * in an EsitoComando. The rest converts between the editor's cells and the layout's numbers: style
 * bits, alignment codes, clipboard rows with their header line, the next free row, and the page
 * tab widths.
 */
#include "docprint/comandi_editor_layout.h"

#include "docprint/editor_layout.h"
#include "docprint/valori_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

// The first line of the program's own clipboard rows.
const QString IntestazioneVoci = u"[Righe modulo di stampa]"_s;
// Both headers are written by TestoRigheAppunti and recognised by RigheDaTesto, so a change here
// must keep the two in step.
const QString IntestazioneDisegni = u"[Righe disegni modulo di stampa]"_s;

// A command works only with the whole millimetre and its hundredths the grids show.
double centesimi(double v)
{
    // With the default rounding mode, 10.456 gives 1045.6, then 1046, then 10.46.
    return std::nearbyint(v * 100) / 100;
}

bool dentro(double v, double da, double a)
{
    // The bounds may come in either order and the edges count: from 50 to 20 takes 20..50.
    return v >= std::min(da, a) && v <= std::max(da, a);
}

bool puntoNellIntervallo(double x, double y, const IntervalloPosizioni& r, bool conY)
{
    // An axis not switched on lets any value pass; conY false ignores Y as well.
    return (!r.asseX || dentro(x, r.daX, r.aX)) && (!conY || !r.asseY || dentro(y, r.daY, r.aY));
}

bool grigliaScelta(const IntervalloPosizioni& r, int tipo)
{
    // tabella 0 takes every grid kind.
    return r.tabella == 0 || r.tabella == tipo;
}

// Nearer the range's start by percento.
double riduci(double v, double inizio, double percento)
{
    // With inizio 20, v 60 and percento 25 the result is 20 + 40 * 75 / 100 = 50; a point at the
    // start never moves.
    return centesimi(inizio + (v - inizio) * (100 - percento) / 100);
}

// Only the positions the item prints (width above 0) and its barcode (height above 0) change. A
// row grid keeps its Y offsets. Azzera clears x, y and width whatever axes are on, and also zeroes
// the barcode height.
void trasformaVoce(RecParDoc2& v, bool relativa, const IntervalloPosizioni& r,
                   const Trasformazione& t)
{
    // The range's start is its lower bound, whatever order the edges were given in.
    const double inizioX = std::min(r.daX, r.aX);
    const double inizioY = std::min(r.daY, r.aY);
    auto posizione = [&](double& x, double& y, double* larghezza) {
        switch (t.modo) {
            case ModoTrasforma::Trasla:
                if (r.asseX)
                    x = centesimi(x + t.dx);
                if (r.asseY && !relativa)
                    y = centesimi(y + t.dy);
                break;
            case ModoTrasforma::Riduci:
                if (r.asseX) {
                    x = riduci(x, inizioX, t.percento);
                    if (larghezza)
                        *larghezza = centesimi(*larghezza * (100 - t.percento) / 100);
                }
                if (r.asseY && !relativa)
                    y = riduci(y, inizioY, t.percento);
                break;
            case ModoTrasforma::Azzera:
                x = 0;
                y = 0;
                if (larghezza)
                    *larghezza = 0;
                break;
        }
    };
    if (v.Lung1 > 0)
        posizione(v.x1, v.y1, &v.Lung1);
    if (v.Lung2 > 0)
        posizione(v.x2, v.y2, &v.Lung2);
    if (v.hCodBar > 0) {
        // A barcode has no width to narrow, so nullptr skips that step.
        posizione(v.xCodBar, v.yCodBar, nullptr);
        if (t.modo == ModoTrasforma::Azzera)
            v.hCodBar = 0;
    }
}

void trasformaDisegno(RecDisegnoPdp& d, const IntervalloPosizioni& r, const Trasformazione& t)
{
    switch (t.modo) {
        case ModoTrasforma::Trasla:
            if (r.asseX) {
                d.X1 = centesimi(d.X1 + t.dx);
                d.X2 = centesimi(d.X2 + t.dx);
            }
            if (r.asseY) {
                d.Y1 = centesimi(d.Y1 + t.dy);
                d.Y2 = centesimi(d.Y2 + t.dy);
            }
            break;
        case ModoTrasforma::Riduci: {
            const double inizioX = std::min(r.daX, r.aX);
            const double inizioY = std::min(r.daY, r.aY);
            if (r.asseX) {
                d.X1 = riduci(d.X1, inizioX, t.percento);
                d.X2 = riduci(d.X2, inizioX, t.percento);
            }
            if (r.asseY) {
                d.Y1 = riduci(d.Y1, inizioY, t.percento);
                d.Y2 = riduci(d.Y2, inizioY, t.percento);
            }
            break;
        }
        case ModoTrasforma::Azzera:
            // Azzera resets the whole drawing record to its defaults, kind included, rather than
            // its corners alone.
            d = RecDisegnoPdp{};
            break;
    }
}

}  // namespace

bool GrigliaRelativa(int tipo)
{
    // Grids 3, 8 and 9 keep Y as an offset within a detail row.
    return tipo == 3 || tipo == 8 || tipo == 9;
}

bool VoceNellIntervallo(const LayoutPdp& layout, int tipo, const RecParDoc2& v,
                        const IntervalloPosizioni& r)
{
    const bool relativa = GrigliaRelativa(tipo);
    // A row grid's Y is tested at the middle of the first detail row: YInizioDettaglio 100 and
    // PassoRighe 6 give 103.
    const double rigaY = layout.YInizioDettaglio + layout.PassoRighe / 2;
    bool qualcuna = false;
    auto prova = [&](double x, double y) {
        qualcuna = true;
        return puntoNellIntervallo(x, relativa ? rigaY : y, r, true);
    };
    if (v.Lung1 > 0 && !prova(v.x1, v.y1))
        return false;
    if (v.Lung2 > 0 && !prova(v.x2, v.y2))
        return false;
    if (v.hCodBar > 0 && !prova(v.xCodBar, v.yCodBar))
        return false;
    // qualcuna stays false when the item prints no position and no barcode, so such an item never
    // matches.
    return qualcuna;
}

namespace {

// Every item of the chosen grids that lies in the range.
void perOgniVoce(LayoutPdp& layout, const IntervalloPosizioni& r,
                 const std::function<void(RecParDoc2&, int tipo)>& fai)
{
    // The drawing grid holds drawings, not items, so it is skipped here and TrasformaPosizioni
    // walks layout.Disegni itself.
    for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo) {
        if (tipo == GrigliaSchema || !grigliaScelta(r, tipo))
            continue;
        for (RecParDoc2& v : TabellaGriglia(layout, tipo)) {
            if (VoceNellIntervallo(layout, tipo, v, r))
                fai(v, tipo);
        }
    }
}

}  // namespace

bool DisegnoNellIntervallo(const RecDisegnoPdp& d, const IntervalloPosizioni& r)
{
    return d.TipoDis > 0 && puntoNellIntervallo(d.X1, d.Y1, r, true) &&
           puntoNellIntervallo(d.X2, d.Y2, r, true);
}

EsitoComando TrasformaPosizioni(LayoutPdp& layout, const IntervalloPosizioni& r,
                                const Trasformazione& t)
{
    EsitoComando esito;
    perOgniVoce(layout, r, [&](RecParDoc2& v, int tipo) {
        trasformaVoce(v, GrigliaRelativa(tipo), r, t);
        ++esito.voci;
    });
    // Drawings change only when the range takes every grid or the drawing grid.
    if (grigliaScelta(r, GrigliaSchema)) {
        for (RecDisegnoPdp& d : layout.Disegni) {
            if (!DisegnoNellIntervallo(d, r))
                continue;
            trasformaDisegno(d, r, t);
            ++esito.disegni;
        }
    }
    return esito;
}

int DimensioneVariata(int punti, double percento, bool aumenta)
{
    // 0, the default size, and negative values come back unchanged.
    if (punti <= 0)
        return punti;
    const double fattore = aumenta ? (100 + percento) / 100 : (100 - percento) / 100;
    // 10 points at 20% become 12 when increased and 8 when reduced. A size of 2 reduced by 90%
    // gives 0.2, which rounds to 0 and is raised to 1.
    return std::max(1, int(std::nearbyint(punti * fattore)));
}

EsitoComando CambiaDimensioneCaratteri(LayoutPdp& layout, const IntervalloPosizioni& r,
                                       double percento, bool aumenta)
{
    EsitoComando esito;
    perOgniVoce(layout, r, [&](RecParDoc2& v, int) {
        const RecParDoc2 prima = v;
        v.Size1 = DimensioneVariata(v.Size1, percento, aumenta);
        v.Size2 = DimensioneVariata(v.Size2, percento, aumenta);
        // Only items whose record really changed are counted, so an item with both sizes at 0 adds
        // nothing.
        if (!(v == prima))
            ++esito.voci;
    });
    return esito;
}

TestiTrasforma TestiComandoTrasforma(ModoTrasforma modo)
{
    switch (modo) {
        case ModoTrasforma::Azzera:
            return {u"Azzera"_s, {}, {}};
        case ModoTrasforma::Riduci:
            return {u"Riduci"_s, u"riduci in % di"_s, {}};
        case ModoTrasforma::Trasla:
            break;
    }
    // Trasla reaches this return, and so does any value outside the three listed.
    return {u"Trasla"_s, u"trasla la X di"_s, u"trasla la Y di"_s};
}

bool TrasformaAbilitata(ModoTrasforma modo, bool asseX, bool asseY, bool asseYVisibile)
{
    return modo == ModoTrasforma::Azzera || asseX || (asseY && asseYVisibile);
}

QString TestoComandoCaratteri(bool riduci)
{
    return riduci ? u"Riduci"_s : u"Aumenta"_s;
}

TestiImporta TestiComandoImporta(bool moduliPersonalizzati)
{
    if (moduliPersonalizzati)
        return {u"Importa P"_s,
                u"Copia i dati da un altro file parametri contenuto nella "
                u"cartella dei Moduli Personalizzati"_s};
    return {u"Importa"_s, u"Copia i dati da un altro file parametri"_s};
}

void ImportaVoci(LayoutPdp& layout, const LayoutPdp& s)
{
    layout.ParTestata = s.ParTestata;
    layout.ParDatiAgg = s.ParDatiAgg;
    layout.NomiDatiAgg = s.NomiDatiAgg;
    layout.ParDettaglio = s.ParDettaglio;
    layout.ParTotali = s.ParTotali;
    layout.ParNomi = s.ParNomi;
    layout.TestiNomi = s.TestiNomi;
    layout.ParArticoli = s.ParArticoli;
    layout.ParAnagrafica = s.ParAnagrafica;
    layout.ParCostanti = s.ParCostanti;
    layout.TestiCostanti = s.TestiCostanti;
    layout.ParElettronico = s.ParElettronico;
    layout.Disegni = s.Disegni;
    layout.NoteDisegni = s.NoteDisegni;
}

SceltaCella SceltaColonna(int tipo, int colonna)
{
    if (tipo == GrigliaSchema) {
        switch (colonna) {
            case 2:
                return SceltaCella::TipoDisegno;
            case 7:
            case 9:
                return SceltaCella::Colore;
            default:
                return SceltaCella::Nessuna;
        }
    }
    if (tipo < 1 || tipo > NumGriglieEditor)
        return SceltaCella::Nessuna;
    switch (colonna) {
        case 5:
        case 14:
            return SceltaCella::Carattere;
        case 6:
        case 15:
            return SceltaCella::Stile;
        case 8:
        case 17:
            return SceltaCella::Colore;
        case 9:
        case 18:
            return SceltaCella::Allineamento;
        default:
            return SceltaCella::Nessuna;
    }
}

int NumeroStile(const StileCarattere& s)
{
    return (s.grassetto ? 1 : 0) | (s.corsivo ? 2 : 0) | (s.sottolineato ? 4 : 0) |
           (s.barrato ? 8 : 0);
}

StileCarattere StileDaNumero(int n)
{
    return {(n & 1) != 0, (n & 2) != 0, (n & 4) != 0, (n & 8) != 0};
}

int NumeroAllineamento(const Allineamento& a)
{
    // verso is clamped to 0..3 before the caption flag adds 100: verso 2 with the caption gives
    // 102.
    return std::clamp(a.verso, 0, 3) + (a.didascalia ? 100 : 0);
}

Allineamento AllineamentoDaNumero(int n)
{
    // 102 gives verso 2 with the caption. A remainder outside 1..3, as from a negative n, falls
    // back to 0.
    const int verso = n % 100;
    return {verso >= 1 && verso <= 3 ? verso : 0, n >= 100};
}

ComandiGriglia ComandiAbilitati(int riga, int colonna, int tipo, bool spenta)
{
    ComandiGriglia c;
    const bool griglia = tipo >= 1 && tipo <= NumGriglieEditor;
    const bool voci = griglia && tipo != GrigliaSchema;
    // A header row (riga 0) or a tipo outside the grids enables nothing.
    if (!griglia || riga <= 0)
        return c;
    c.righe = true;
    c.attiva = voci;
    c.voceSpenta = voci && spenta;
    // Only grids 2, 6 and 8, and the drawing grid left of column 7, have rows that can be
    // duplicated.
    c.duplica = tipo == 2 || tipo == 6 || tipo == 8 || (tipo == GrigliaSchema && colonna < 7);
    c.scelta = SceltaColonna(tipo, colonna) != SceltaCella::Nessuna;
    return c;
}

int CelleRigaAppunti(bool disegni)
{
    // One cell fewer than the grid's columns, since the rows are copied from column 1.
    return disegni ? ColonneGrigliaDisegni - 1 : ColonneGrigliaVoci - 1;
}

QString TestoRigheAppunti(const RigheAppunti& r)
{
    QStringList righe{r.disegni ? IntestazioneDisegni : IntestazioneVoci};
    for (const QStringList& celle : r.righe) {
        QStringList pulite;
        for (const QString& c : celle)
            pulite << QString(c).replace(u'\t', u' ').replace(u'\n', u' ').remove(u'\r');
        righe << pulite.join(u'\t');
    }
    // Rows end with CRLF, trailing line included; RigheDaTesto strips the CRs and the empty last
    // lines, so the text reads back as written.
    return righe.join(u"\r\n"_s) + u"\r\n"_s;
}

RigheAppunti RigheDaTesto(const QString& testo)
{
    RigheAppunti r;
    QStringList righe = QString(testo).remove(u'\r').split(u'\n');
    // Trailing empty lines, such as the one left by the final CRLF, are not rows.
    while (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    if (righe.isEmpty())
        return r;
    if (righe.first() == IntestazioneVoci || righe.first() == IntestazioneDisegni) {
        r.disegni = righe.takeFirst() == IntestazioneDisegni;
    } else {
        // Rows from another program: their number of cells tells their kind.
        r.disegni = righe.first().count(u'\t') + 1 == CelleRigaAppunti(true);
    }
    const int celle = CelleRigaAppunti(r.disegni);
    for (const QString& riga : righe) {
        QStringList c = riga.split(u'\t');
        // A single row with the wrong number of cells rejects the whole text: nothing pastes.
        if (c.size() != celle)
            return {};
        r.righe.push_back(std::move(c));
    }
    return r;
}

bool IncollaAmmesso(const RigheAppunti& r, int tipo)
{
    if (r.righe.empty() || tipo < 1 || tipo > NumGriglieEditor)
        return false;
    // Drawing rows paste only into the drawing grid, and item rows only into the others.
    return r.disegni == (tipo == GrigliaSchema);
}

bool TestoProprioRiga(int tipo)
{
    return tipo == 6 || tipo == 8 || tipo == GrigliaSchema;
}

int PrimaRigaLibera(const std::vector<QStringList>& righe, bool disegni, bool conTesto, int riga)
{
    auto libera = [&](const QStringList& c) {
        if (disegni)
            return TipoDaCaption(c.value(2)) == 0;
        auto zero = [&](int i) { return c.value(i).trimmed().isEmpty() || c.value(i) == u"0"_s; };
        // An item row is free when columns 2, 11 and 19 are empty or "0", and, with conTesto, its
        // column 1 text is empty too. A drawing row is free when its column 2 caption maps to kind
        // 0.
        return zero(2) && zero(11) && zero(19) && (!conTesto || c.value(1).trimmed().isEmpty());
    };
    const int n = int(righe.size());
    // The search starts after riga and wraps, testing n - 1 rows, so riga itself is never
    // returned: with 5 rows and riga 4, rows 5, 1, 2 and 3 are tried.
    for (int i = 1; i < n; ++i) {
        const int r = (riga - 1 + i) % n;
        if (libera(righe[std::size_t(r)]))
            return r + 1;
    }
    return 0;
}

std::vector<int> LarghezzeSchede(int larghezzaClient, int larghezza,
                                 const std::vector<int>& naturali, const std::vector<int>& testi)
{
    const int n = int(naturali.size());
    if (n == 0)
        return {};
    // A thirteenth of the window whatever the number of tabs: the bar scrolls when they run
    // past it. A caption wider than that keeps what it needs, so none is cut.
    const int quota = larghezzaClient / 13 - 1;
    // A client width of 1300 gives a quota of 99, so each tab is at least 99 pixels wide.
    if (quota > 75) {
        std::vector<int> l;
        for (int w : naturali)
            l.push_back(std::max(w, quota));
        return l;
    }
    const int somma = std::accumulate(naturali.begin(), naturali.end(), 0);
    if (somma <= larghezza)
        return naturali;
    // Too many for the bar: each tab is its caption and an even share of what is left.
    const int soloTesti = std::accumulate(testi.begin(), testi.end(), 0);
    constexpr int MargineMinimo = 8;
    // A bar of 600 with captions totalling 480 over 4 tabs leaves 30 for each. A share under 8
    // keeps the natural widths.
    const int margine = (larghezza - soloTesti) / n;
    if (margine < MargineMinimo)
        return naturali;
    std::vector<int> l;
    for (int t : testi)
        l.push_back(t + margine);
    return l;
}

}  // namespace docprint
