/*
 * Turns a grid of texts into a paged table drawn on a preview bitmap, a printer, a PDF, or a page
 * counter that draws nothing. PreparaGrigliaStampa first rebuilds the totals row in the working
 * grid and copies the printed columns, with their style tags, into a GrigliaStampa.
 * LayoutTabella::DisegnaTabella then opens the device, sets geometry and scale, and draws frame,
 * heading, table blocks that each fit the rest of a page, notes and footer, with AvanzaRiga
 * starting new pages. Positions are kept in millimetres inside the margins and converted to device
 * units only when drawn.
 */
#include "report/layout_stampa.h"

#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "report/anteprima.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace report {

namespace {

constexpr int coloreRosso = 0x0000FF;
constexpr int coloreBlu = 0xFF0000;
constexpr int coloreVerde = 0x008000;

// A '#' in column 0 marks the totals row; failing that, a row whose texts are the same multiset as
// those AggiungiRigaTotali saved also matches. Rows outside the grid never match.
bool rigaTotali(const GrigliaTesti& g, const ChiamataStampaGriglia& chiamata, int riga)
{
    if (riga < 0 || riga >= g.rowCount())
        return false;
    if (g.cell(0, riga).contains(u'#'))
        return true;
    // The row as the last run left it, its columns perhaps dragged into another order.
    const QStringList celle = g.rowTexts(riga);
    return !chiamata.rigaTotali.isEmpty() &&
           std::is_permutation(celle.cbegin(), celle.cend(), chiamata.rigaTotali.cbegin(),
                               chiamata.rigaTotali.cend());
}

}  // namespace

// Data starts at working row 2, the first row SommaColonna sums, and the totals row sits right
// below ultimaRiga: with ultimaRiga 6 this checks row 7 and returns 7 or -1.
int RigaTotaliLavoro(const FinestraStampaGriglia& finestra, const ChiamataStampaGriglia& chiamata)
{
    const int riga = chiamata.ultimaRiga + 1;
    return riga >= 2 && rigaTotali(finestra.grigliaLavoro, chiamata, riga) ? riga : -1;
}

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int ArrotondaUnita(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

// Undoes AggiungiRigaTotali. The saved texts are always dropped. A found row gets its row number
// back in column 0 and its other cells blanked, and ultimaRiga drops by one to undo the blank row
// that adding the totals left above them.
void TogliRigaTotali(FinestraStampaGriglia& finestra, ChiamataStampaGriglia& chiamata)
{
    GrigliaTesti& g = finestra.grigliaLavoro;
    const int riga = chiamata.ultimaRiga + 1;
    const bool trovata = rigaTotali(g, chiamata, riga);
    chiamata.rigaTotali.clear();
    if (!trovata)
        return;
    g.setCell(0, riga, QString::number(riga));
    for (int c = 1; c < g.colCount(); ++c)
        g.setCell(c, riga, QString());
    --chiamata.ultimaRiga;
}

// Rows from 2 up to, but excluding, rigaTotali are summed; each cell is stripped to its numeric
// characters before conversion.
double SommaColonna(const FinestraStampaGriglia& finestra, int colonna, int rigaTotali)
{
    double somma = 0;
    for (int r = 2; r < rigaTotali; ++r)
        somma += base::TestoInNumero(
            base::SoloCaratteriNumerici(finestra.grigliaLavoro.cell(colonna, r)), 17);
    return somma;
}

// Precedence for a column's rounding code: the window's choice, then the caller's, then one
// derived from the cells. Zero, or an index beyond a vector, counts as unset. With
// finestra.arrotondamenti {0, 2} and chiamata.arrotondamenti {3, 1}, column 0 gets 3 and column 1
// gets 2.
int CodiceTotale(const FinestraStampaGriglia& finestra, const ChiamataStampaGriglia& chiamata,
                 int colonna, int rigaTotali)
{
    const auto codiceDi = [colonna](const std::vector<int>& codici) {
        return colonna >= 0 && colonna < int(codici.size()) ? codici[std::size_t(colonna)] : 0;
    };
    if (const int scelto = codiceDi(finestra.arrotondamenti); scelto != 0)
        return scelto;
    if (const int chiamante = codiceDi(chiamata.arrotondamenti); chiamante != 0)
        return chiamante;
    return CodiceTotaleDaCelle(finestra.grigliaLavoro, colonna, 2, rigaTotali);
}

void AggiungiRigaTotali(FinestraStampaGriglia& finestra, ChiamataStampaGriglia& chiamata)
{
    if (!finestra.stampaTotali || chiamata.ultimaRiga <= 1)
        return;
    GrigliaTesti& g = finestra.grigliaLavoro;
    // Without an existing totals row, ultimaRiga grows by one, leaving a blank row, and the '#'
    // row goes below it in a grid lengthened to hold it. For example, ultimaRiga 5 becomes 6, and
    // the totals land in row 7, summed over rows 2 to 6. An existing row is refilled in place.
    if (!rigaTotali(g, chiamata, chiamata.ultimaRiga + 1)) {
        ++chiamata.ultimaRiga;
        if (g.rowCount() < chiamata.ultimaRiga + 2)
            g.setRowCount(chiamata.ultimaRiga + 2);
        g.setCell(0, chiamata.ultimaRiga + 1, u"#"_s);
    }
    const int riga = chiamata.ultimaRiga + 1;
    // The caption never goes in column 0, which carries the marker.
    if (finestra.colonnaDidascalia >= 1 && finestra.colonnaDidascalia <= g.colCount() - 1)
        g.setCell(finestra.colonnaDidascalia, riga, finestra.didascaliaTotali);
    for (int i = 0; i < g.colCount(); ++i) {
        if (!base::FlagSiInPosizione(finestra.colonneTotali, i))
            continue;
        g.setCell(i, riga,
                  base::FormattaNumero(CodiceTotale(finestra, chiamata, i, riga), true,
                                       SommaColonna(finestra, i, riga)));
    }
    // Saved so the next run can find this row by its content even if the '#' no longer sits in
    // column 0.
    chiamata.rigaTotali = g.rowTexts(riga);
}

// Builds prefix tags that LeggiTagTesto later strips. Red wins over blue, and the colour tag
// precedes bold, so a bold red column gives <ColRed><Bold>.
QString TagStileColonna(const ImpostazioniStampaGriglia& impostazioni, int colonna)
{
    QString tag;
    if (base::FlagSiInPosizione(impostazioni.colonneGrassetto, colonna))
        tag = u"<Bold>"_s;
    if (base::FlagSiInPosizione(impostazioni.colonneRosso, colonna))
        tag.prepend(u"<ColRed>"_s);
    else if (base::FlagSiInPosizione(impostazioni.colonneBlu, colonna))
        tag.prepend(u"<ColBlue>"_s);
    return tag;
}

GrigliaStampa PreparaGrigliaStampa(StatoStampaGriglia& stato)
{
    FinestraStampaGriglia& f = stato.finestra;
    ChiamataStampaGriglia& chiamata = stato.chiamata;
    // Removing and re-adding the totals recomputes them from the current data instead of stacking
    // them on an older totals row.
    TogliRigaTotali(f, chiamata);
    AggiungiRigaTotali(f, chiamata);

    const GrigliaTesti& lavoro = f.grigliaLavoro;
    std::vector<int> stampate;
    // A working column is printed when the caller's flag string is set at ColonnaSorgente(f, c),
    // not at c itself.
    for (int c = 0; c < lavoro.colCount(); ++c)
        if (base::FlagSiInPosizioneDef(chiamata.colonne, ColonnaSorgente(f, c)))
            stampate.push_back(c);

    GrigliaStampa g;
    g.carattere = f.carattereTabella;
    g.celle = GrigliaTesti(int(stampate.size()), lavoro.rowCount(), 1, 0);
    for (std::size_t k = 0; k < stampate.size(); ++k) {
        const int c = stampate[k];
        const int s = ColonnaSorgente(f, c);
        // Columns without a stored width get 64.
        g.larghezze.push_back(c < int(f.larghezzeColonne.size()) ? f.larghezzeColonne[c] : 64);
        const QString tag = TagStileColonna(stato.impostazioni, s);
        // Working row 0 is dropped, so working row 1 becomes print row 0, which StampaBloccoRighe
        // draws as the heading; every cell, blank or not, gets its column's tags.
        for (int r = 1; r < lavoro.rowCount(); ++r)
            g.celle.setCell(int(k), r - 1, tag + lavoro.cell(c, r));
        g.allineamenti.push_back(AllineamentoColonnaReport(
            chiamata.sinistra, chiamata.destra, chiamata.centrate, chiamata.allineamentoEsteso, s));
    }
    return g;
}

// Numeric means at least one non-blank cell from row 2 on, and only digits, space, comma, minus,
// dot and slash in every non-blank cell: 1.234,50 passes, 12 kg fails, and an all-blank column is
// not numeric.
bool ColonnaNumericaStampa(const GrigliaStampa& griglia, int colonna)
{
    static const QString ammessi = u" ,-./0123456789"_s;
    bool trovata = false;
    for (int r = 2; r < griglia.celle.rowCount(); ++r) {
        const QString t = base::TogliSpazi(griglia.celle.cell(colonna, r));
        if (t.isEmpty())
            continue;
        for (QChar ch : t)
            if (!ammessi.contains(ch))
                return false;
        trovata = true;
    }
    return trovata;
}

int MaxCarattereColonna(const FinestraStampaGriglia& finestra)
{
    // A limit below 1 means unset and falls back to 75 characters.
    return finestra.maxCarColonna < 1 ? 75 : finestra.maxCarColonna;
}

QString TestoCellaStampa(const GrigliaStampa& griglia, const FinestraStampaGriglia& finestra,
                         int colonna, int riga)
{
    const QString testo = griglia.celle.cell(colonna, riga);
    const int maxcar = MaxCarattereColonna(finestra);
    if (finestra.taglia && maxcar > 0)
        return base::TroncaConPuntini(testo, maxcar);
    return testo;
}

QString TestoPagina(bool numeroPagina, int pagina, int totale)
{
    if (!numeroPagina)
        return {};
    // Without a total, or with a single page, page 3 reads "   Pag. 3"; page 2 of 5 reads "   Pag.
    // 2/5".
    if (totale < 2)
        return u"   Pag. "_s + QString::number(pagina);
    return u"   Pag. "_s + QString::number(pagina) + u'/' + QString::number(totale);
}

QString TitoloSpaziato(const QString& titolo)
{
    const QString spaziato = base::SeparaCaratteri(titolo, u" "_s);
    // Falls back to the plain title when the spaced form would exceed 120 characters.
    return spaziato.size() > 120 ? titolo : spaziato;
}

QString ColonneDaEsportare(const FinestraStampaGriglia& finestra, const QString& colonneStampate)
{
    // With columns moved, the flag string is rebuilt position by position, each BoolSN character
    // taken from the flag at that position's source column.
    if (!finestra.colonneSpostate)
        return colonneStampate;
    QString esito;
    for (int i = 0; i < colonneStampate.size(); ++i)
        esito +=
            base::BoolSN(base::FlagSiInPosizioneDef(colonneStampate, ColonnaSorgente(finestra, i)));
    return esito;
}

QString NomePdfDiretto(const QString& nome, const QDateTime& adesso)
{
    // A non-empty name is kept; otherwise one is built from "Pdf-" and the current date and time,
    // passed through SoloCaratteriNome.
    if (!base::StringaVuota(nome))
        return nome;
    return base::SoloCaratteriNome(u"Pdf-"_s + adesso.toString(u"dd/MM/yyyy HH:mm:ss"_s));
}

ServiziEmail& serviziEmail()
{
    // The StateReset built on first use holds a lambda that assigns a default-constructed value;
    // it re-enters this function, which by then returns the existing instance.
    static const platform::StateReset reset{[] { serviziEmail() = {}; }};
    static ServiziEmail s;
    return s;
}

StatoEmail& statoEmail()
{
    static const platform::StateReset reset{[] { statoEmail() = {}; }};
    static StatoEmail s;
    return s;
}

// Returns n+1 column boundaries in millimetres: x[0] is 1, x[n] is w - 0.3, and wp = w - 1.3 is
// shared out between them. a holds each column's minimum width and b its summed cell widths, both
// in device units that unitaPerMm converts.
std::vector<double> ConfiniColonne(const std::vector<int>& a, std::vector<int> b,
                                   const std::vector<bool>& numeriche, double w, double unitaPerMm,
                                   int ultimaRiga, bool mediaAttiva)
{
    const std::size_t n = a.size();
    std::vector<double> x(n + 1, 0.0);
    x[0] = 1;
    const auto mm = [&](double unita) { return base::DividiReali(unita, unitaPerMm); };
    const double s = std::accumulate(a.begin(), a.end(), 0.0);
    const double wp = w - 1.3;
    if (n == 0)
        return x;
    // Content fits, or averaging is off: widths follow a. With a {100, 300} and w 101.3, wp is 100
    // and x becomes {1, 26, 101}.
    if (mm(s) <= wp || !mediaAttiva) {
        for (std::size_t i = 0; i + 1 < n; ++i)
            x[i + 1] = x[i] + base::DividiReali(a[i] * wp, s);
    } else {
        // b becomes each column's average width over ultimaRiga rows.
        for (int& v : b)
            v = base::DividiInteri(v, ultimaRiga);
        double sn = 0, st = 0, sb = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (numeriche[i]) {
                sn += a[i];
            } else {
                st += a[i];
                sb += b[i];
            }
        }
        // Numeric columns fit on their own: they keep their natural width, and text columns share
        // the rest, less one unit, in proportion to minimum plus average.
        if (mm(sn) <= wp) {
            const double resto = wp - mm(sn + 1);
            for (std::size_t i = 0; i + 1 < n; ++i)
                x[i + 1] =
                    x[i] +
                    (numeriche[i] ? mm(a[i]) : base::DividiReali(resto * (a[i] + b[i]), st + sb));
        } else {
            // Otherwise numeric columns count their minimum twice, text columns minimum plus
            // average, and all share wp in that proportion.
            for (std::size_t i = 0; i < n; ++i)
                if (numeriche[i])
                    b[i] = a[i];
            const double sb2 = std::accumulate(b.begin(), b.end(), 0.0);
            for (std::size_t i = 0; i + 1 < n; ++i)
                x[i + 1] = x[i] + base::DividiReali(wp * (a[i] + b[i]), s + sb2);
        }
    }
    // The last boundary is set rather than summed, so the last column absorbs any difference.
    x[n] = w - 0.3;
    return x;
}

// <Bold> sets the lowest style bit, <Size3> and <Size6> add 3 and 6 points (9 together), and
// <CarArial> switches to Arial. For "<ColRed><Bold>12" with style 0 and size 8, the result is "12"
// in style 1, size 8, coloreRosso.
TestoConTag LeggiTagTesto(const QString& testo, int stile, int dimensione, int colore,
                          const QString& nome)
{
    TestoConTag t{testo, stile, dimensione, colore, nome};
    if (t.testo.contains(u"<Bold>"_s)) {
        t.testo = base::SostituisciTutto(t.testo, u"<Bold>"_s, QString());
        if (t.stile % 2 == 0)
            t.stile += 1;
    }
    for (const auto& [tag, piu] : {std::pair{u"<Size3>"_s, 3}, std::pair{u"<Size6>"_s, 6}}) {
        if (t.testo.contains(tag)) {
            t.testo = base::SostituisciTutto(t.testo, tag, QString());
            t.dimensione += piu;
        }
    }
    // Only the first colour tag found, checked red, blue, green, is applied and removed.
    for (const auto& [tag, valore] :
         {std::pair{u"<ColRed>"_s, coloreRosso}, std::pair{u"<ColBlue>"_s, coloreBlu},
          std::pair{u"<ColGreen>"_s, coloreVerde}}) {
        if (t.testo.contains(tag)) {
            t.testo = base::SostituisciTutto(t.testo, tag, QString());
            t.colore = valore;
            break;
        }
    }
    if (t.testo.contains(u"<CarArial>"_s)) {
        t.testo = base::SostituisciTutto(t.testo, u"<CarArial>"_s, QString());
        t.nome = u"Arial"_s;
    }
    return t;
}

int DimensioneMinimaTesto(int dimensione)
{
    // Shrinking stops at half the size, rounded, but not below 3 points: 9 gives 4 and 5 gives 3.
    return base::LimitaIntero(ArrotondaUnita(dimensione * 0.5), 3, dimensione);
}

GeometriaStampa GeometriaDa(const ValoriStampaGriglia& v)
{
    GeometriaStampa g;
    // Orientation 1 uses a 297 by 210 mm sheet; any other value keeps GeometriaStampa's defaults.
    if (v.orientamento == 1) {
        g.pw = 297;
        g.ph = 210;
    }
    g.sinistro = v.margineSx;
    g.destro = v.margineDx;
    g.superiore = v.margineSup;
    g.inferiore = v.margineInf;
    // The printable area loses 1 mm of width and 10 mm of height besides the margins: 297 by 210
    // with 10 mm margins gives W 276 and H 180.
    g.W = g.pw - g.sinistro - g.destro - 1;
    g.H = g.ph - g.superiore - g.inferiore - 10;
    return g;
}

// The layout.

LayoutTabella::LayoutTabella(StatoStampaGriglia& stato, GrigliaStampa& griglia,
                             DispositivoTabella& d, PagineStampa& pagine)
    : m_stato(stato),
      m_griglia(griglia),
      m_d(d),
      m_pagine(pagine),
      m_f(stato.finestra),
      m_v(stato.impostazioni.valori)
{
}

bool LayoutTabella::disegnaSu() const
{
    // The page counter runs the same layout, so page breaks still advance pagine.pagina, but
    // nothing is drawn on it.
    return m_d.tipo() != DispositivoTabella::Tipo::ContaPagine;
}

int LayoutTabella::variazione() const
{
    // The user's size change applies only on printer and PDF; preview and counter use nominal
    // sizes.
    const auto t = m_d.tipo();
    return t == DispositivoTabella::Tipo::Stampante || t == DispositivoTabella::Tipo::Pdf
               ? m_v.variazioneCarattere
               : 0;
}

int LayoutTabella::PosizioneX(double x) const
{
    // Millimetres from the printable area's left edge become device units: sinistro 10, x 5 and 4
    // units per mm give 60.
    return ArrotondaUnita((m_geo.sinistro + x) * m_sx);
}

int LayoutTabella::PosizioneY(double y) const
{
    // The preview stacks every page in one bitmap, so its y includes the current page's offset.
    const int offset = m_d.tipo() == DispositivoTabella::Tipo::Anteprima ? m_pagine.offset : 0;
    return ArrotondaUnita((m_geo.superiore + y + offset) * m_sy);
}

double LayoutTabella::UnitaInMm(double unita) const
{
    return base::DividiReali(unita, m_sx);
}

double LayoutTabella::AltezzaTestoMm(const QString& testo)
{
    // Empty text is measured through a sample with capitals and descenders, giving a full line
    // height.
    return base::DividiReali(m_d.altezzaTesto(testo.isEmpty() ? u"QWjgp"_s : testo), m_sy);
}

int LayoutTabella::LarghezzaTesto(const QString& testo)
{
    return m_d.larghezzaTesto(testo);
}

void LayoutTabella::ImpostaPagina()
{
    // Must run before ImpostaScala, which divides the device size found here by the page size.
    m_geo = GeometriaDa(m_v);
    const QSize dev = m_d.dimensioni(m_geo.pw, m_geo.ph);
    m_devW = dev.width();
    m_devH = dev.height();
}

void LayoutTabella::ImpostaScala()
{
    m_sx = base::DividiReali(m_devW, m_geo.pw);
    m_sy = base::DividiReali(m_devH, m_geo.ph);
    m_car = {};
    m_y = 0;
    m_stato.larghezzaStampabile = m_geo.W;
    ImpostaColorePenna(int(m_v.coloreLinee));
    // Headings get their own rule and a font two points smaller unless rigaSeparatore is -3, in
    // which case this follows stampaGriglia.
    m_regolaIntestazioni = m_stato.chiamata.rigaSeparatore == -3 ? m_f.stampaGriglia : true;
}

void LayoutTabella::ImpostaStileCarattere(int stile)
{
    m_car.stile = base::LimitaIntero(stile, 0, 15);
    m_d.stile(m_car.stile);
}

void LayoutTabella::ImpostaDimensioneCarattere(int dimensione)
{
    // Zero or less means 8; m_puntiDispositivo keeps the nominal size the device size is built
    // from.
    m_car.dimensione = dimensione <= 0 ? 8 : dimensione;
    m_puntiDispositivo = m_car.dimensione;
    m_d.dimensione(m_car.dimensione + variazione());
}

void LayoutTabella::ImpostaColoreCarattere(int colore)
{
    m_car.colore = std::max(colore, 0);
    m_d.colore(quint32(m_car.colore));
}

void LayoutTabella::ImpostaNomeCarattere(const QString& nome)
{
    m_car.nome = base::StringaVuota(nome) ? u"Arial"_s : nome;
    m_d.nome(m_car.nome);
}

void LayoutTabella::daiCarattere(const CarattereStampa& c, bool conVariazione)
{
    // Sets the whole font on the device without touching the m_car cache; conVariazione false
    // keeps the size fixed on every device.
    m_puntiDispositivo = c.dimensione;
    m_d.carattere(c, c.dimensione + (conVariazione ? variazione() : 0));
}

void LayoutTabella::ImpostaCarattereGriglia()
{
    m_griglia.carattere = m_f.carattereTabella;
    daiCarattere(m_griglia.carattere, true);
}

void LayoutTabella::ImpostaColorePenna(int colore)
{
    if (disegnaSu())
        m_d.colorePenna(quint32(std::max(colore, 0)));
}

void LayoutTabella::Linea(double x1, double y1, double x2, double y2)
{
    if (disegnaSu())
        m_d.linea({PosizioneX(x1), PosizioneY(y1)}, {PosizioneX(x2), PosizioneY(y2)});
}

void LayoutTabella::Rettangolo(double x1, double y1, double x2, double y2)
{
    if (!disegnaSu())
        return;
    // PDF rectangles are 2 units wider and taller.
    const int piu = m_d.tipo() == DispositivoTabella::Tipo::Pdf ? 2 : 0;
    m_d.rettangolo(PosizioneX(x1), PosizioneY(y1), PosizioneX(x2) + piu, PosizioneY(y2) + piu);
}

void LayoutTabella::RettangoloOmbra(double x1, double y1, double x2, double y2)
{
    // Preview only: the outline plus a 6-line shadow below and to the right in colour 0. The pen
    // is left at 0, and CorniceFoglio restores it.
    if (m_d.tipo() != DispositivoTabella::Tipo::Anteprima)
        return;
    Rettangolo(x1, y1, x2, y2);
    const int X1 = PosizioneX(x1), Y1 = PosizioneY(y1), X2 = PosizioneX(x2), Y2 = PosizioneY(y2);
    m_d.colorePenna(0);
    for (int i = 0; i <= 5; ++i) {
        m_d.linea({X1 + 6, Y2 + i}, {X2 + i - 1, Y2 + i});
        m_d.linea({X2 + i, Y2 + i}, {X2 + i, Y1 + 6 + 1});
    }
}

void LayoutTabella::CorniceFoglio()
{
    // Every page of the preview bitmap gets its outline: the bitmap holds them all.
    if (m_d.tipo() != DispositivoTabella::Tipo::Anteprima ||
        m_pagine.offset >= m_pagine.totale * m_geo.ph)
        return;
    ImpostaColorePenna(0x808080);
    RettangoloOmbra(1 - m_geo.sinistro, 1 - m_geo.superiore, m_geo.W + m_geo.destro + 1,
                    m_geo.H + m_geo.inferiore + 1);
    ImpostaColorePenna(int(m_v.coloreLinee));
}

void LayoutTabella::ScriviTestoCella(const QString& testo, int allineamento, const QString& nome,
                                     double x, double y, double larghezza, int stile,
                                     int dimensione, int colore)
{
    // y is the vertical centre of the line and larghezza the cell width, both in mm. Tags in the
    // text last only for this cell: afterwards style, size, colour and name return to the caller's
    // values.
    if (!disegnaSu() || base::StringaVuota(testo) || larghezza < 0.1 || y < 0.1)
        return;
    const TestoConTag t = LeggiTagTesto(testo, stile, dimensione, colore, nome);
    // An attribute is sent only when it differs from the cache; after marcaCarattereIgnoto, every
    // attribute differs.
    if (t.stile >= 0 && t.stile != m_car.stile)
        ImpostaStileCarattere(t.stile);
    if (t.dimensione > 0 && t.dimensione != m_car.dimensione)
        ImpostaDimensioneCarattere(t.dimensione);
    if (t.colore >= 0 && t.colore != m_car.colore)
        ImpostaColoreCarattere(t.colore);
    if (!t.nome.isEmpty() && t.nome != m_car.nome)
        ImpostaNomeCarattere(t.nome);

    const int xL = PosizioneX(x);
    const int w = ArrotondaUnita(larghezza * m_sx);
    const int xR = xL + w;
    int tw = m_d.larghezzaTesto(t.testo);
    const int puntiPrima = m_puntiDispositivo;
    const int dimensionePrima = m_car.dimensione;
    bool ristretto = false;
    // Unless data is cut, overflowing text shrinks one point at a time until it fits or reaches
    // DimensioneMinimaTesto: from 8 points it tries 7, 6 and 5, and stops at 4.
    if (!m_f.troncaDati && w < tw) {
        // A size left unknown (-1 or 0) shrinks from the size of the font the device holds.
        int punti = t.dimensione > 0 ? t.dimensione : m_puntiDispositivo;
        const int minimo = DimensioneMinimaTesto(punti);
        if (punti > 1) {
            do {
                --punti;
                ImpostaDimensioneCarattere(punti);
                tw = m_d.larghezzaTesto(t.testo);
            } while (tw > w && punti > minimo && punti > 1);
            ristretto = true;
        }
    }
    const int th = m_d.altezzaTesto(t.testo);
    const int top = PosizioneY(y) - th / 2;
    int xt = 0;
    // Alignment 0 is left with 2 units of padding, 1 is right with 3, and anything else is
    // centred. Text at least as wide as the cell is always left-aligned.
    if (w <= tw || allineamento == 0)
        xt = xL + base::LimitaIntero(2, 0, w - tw);
    else if (allineamento == 1)
        xt = xR - tw - base::LimitaIntero(3, 0, w - tw);
    else
        xt = xL + (w - tw) / 2;
    // A clip equal to the cell is passed only when the text would run past its right edge;
    // otherwise the rectangle is empty.
    const QRect ritaglio =
        tw > xR - xt ? QRect(QPoint(xL, top), QPoint(xR - 1, top + th - 1)) : QRect();
    m_d.testo(xt, top, ritaglio, t.testo);

    if (stile >= 0 && stile != m_car.stile)
        ImpostaStileCarattere(stile);
    if (dimensione > 0 && dimensione != m_car.dimensione) {
        ImpostaDimensioneCarattere(dimensione);
    } else if (dimensione <= 0 && ristretto) {
        m_car.dimensione = dimensionePrima;
        m_puntiDispositivo = puntiPrima;
        m_d.dimensione(puntiPrima + variazione());
    }
    if (colore >= 0 && colore != m_car.colore)
        ImpostaColoreCarattere(colore);
    if (!nome.isEmpty() && nome != m_car.nome)
        ImpostaNomeCarattere(nome);
}

void LayoutTabella::StampaLogo()
{
    FinestraStampaGriglia& f = m_stato.finestra;
    if (!f.logoInserire)
        return;
    const QString percorso = platform::findExistingPath(
        base::UnisciNomeNudo(base::cartelle().CartellaParametri, f.logoFile));
    // A missing file reports an error and draws nothing.
    if (base::StringaVuota(f.logoFile) || !QFileInfo(percorso).isFile()) {
        base::ErroreTrPiuTr(u"File immagine "_s, u'"' + f.logoFile + u'"', u" non trovato"_s);
        return;
    }
    // Releases the loaded image on every exit after caricaLogo, including the early return on the
    // counting device and any exception.
    struct Libera {
        DispositivoTabella& d;
        ~Libera() { d.liberaLogo(); }
    } libera{m_d};
    const QSize dim = m_d.caricaLogo(percorso);
    const int bw = dim.width(), bh = dim.height();
    const int x1 = int(f.logoX1), y1 = int(f.logoY1);
    const int x2 = int(f.logoX2);
    int y2 = int(f.logoY2);
    // With neither far corner set, the logo is 15 mm tall, and that height is written back to the
    // window.
    if (x2 < 1 && y2 < 1) {
        y2 = y1 + 15;
        f.logoY2 = y2;
    }
    // An unset side follows the image's aspect ratio: a 200 by 100 image from (10, 5) with y2 20
    // gets xr = 10 + 200 * 15 / 100 = 40.
    const int xr = x2 >= 1 ? x2 : x1 + ArrotondaUnita(base::DividiReali(bw * double(y2 - y1), bh));
    const int yb = y2 >= 1 ? y2 : y1 + ArrotondaUnita(base::DividiReali(bh * double(x2 - x1), bw));
    const QRect r = base::AdattaImmagineRettangolo(bw, bh, f.logoCentraX, f.logoCentraY,
                                                   QRect(x1, y1, xr - x1, yb - y1));
    if (!disegnaSu())
        return;
    const int l = PosizioneX(r.x()), t = PosizioneY(r.y());
    m_d.disegnaLogo(
        QRect(l, t, PosizioneX(r.x() + r.width()) - l, PosizioneY(r.y() + r.height()) - t));
}

// Finds how many rows from m_primo fit on the rest of the page: the block spans (m_fine - m_primo
// + extra) lines of h mm times interlinea from m_y, and m_fine steps back until the block ends
// within H. With h 4, interlinea 1.2, m_y 20, H 180, extra 3.5 and rows 1 to 50, the whole block
// would end at 272; m_fine settles at 30, ending at 176. m_oltre records that the remainder did
// not all fit.
bool LayoutTabella::AdattaBlocco(bool bordo, double h, double extra)
{
    m_fine = m_ultimo;
    if (h <= 0)
        h = AltezzaTestoMm(QString());
    const auto calcola = [&] { return h * (m_fine - m_primo + extra) * m_v.interlinea + m_y; };
    m_yFine = calcola();
    m_oltre = m_yFine > m_geo.H;
    while (m_yFine > m_geo.H && m_fine >= m_primo) {
        --m_fine;
        m_yFine = calcola();
    }
    // False when not even the first row fits; a border is drawn only around a block that fits.
    const bool entra = m_yFine <= m_geo.H && m_fine >= m_primo;
    if (bordo && entra)
        Rettangolo(1, m_y, m_geo.W, m_yFine);
    m_larghezzaTesto = m_geo.W - 2.5;
    m_h = h;
    return entra;
}

void LayoutTabella::StampaBloccoRighe()
{
    // AdattaBlocco overwrites m_h, so the table's line height is saved here and put back at the
    // end.
    const double hTabella = m_h;
    if (!AdattaBlocco(true, hTabella, 3.5))
        return;
    const double interlinea = m_v.interlinea;
    const double r1 = m_h * interlinea * 1.05;
    const int dimensione = m_griglia.carattere.dimensione;
    const int n = m_griglia.colonne();

    // The spaced title with its page number is centred across the page in style 1, one point
    // larger than the grid.
    ScriviTestoCella(TitoloSpaziato(m_f.titolo) +
                         TestoPagina(m_f.stampaNumeroPagina, m_pagine.pagina, m_pagine.totale),
                     2, QString(), 2, m_y + 0.5 * r1, m_geo.W - 2.5, 1, dimensione + 1,
                     m_car.coloreTesto);
    Linea(1, m_y + 1.2 * r1, m_geo.W, m_y + 1.2 * r1);
    if (m_regolaIntestazioni)
        Linea(1, m_y + 2.2 * r1, m_geo.W, m_y + 2.2 * r1);
    // 1.2 * r1 is less than the 3.5 extra lines AdattaBlocco reserved, so this never breaks the
    // page.
    AvanzaRiga(m_y + 1.2 * r1);
    for (int i = 1; i < n; ++i)
        Linea(m_x[i], m_y, m_x[i], m_yFine);

    double yt = m_y + 0.5 * r1;
    // Print row 0 is the heading.
    for (int i = 0; i < n; ++i)
        ScriviTestoCella(TestoCellaStampa(m_griglia, m_f, i, 0), m_griglia.allineamenti[i],
                         QString(), m_x[i] + 0.5, yt, m_x[i + 1] - m_x[i] - 0.9, 1,
                         m_regolaIntestazioni ? dimensione - 2 : dimensione, m_car.coloreTesto);
    const double r = m_h * interlinea;
    const int stile = m_griglia.carattere.stile;
    for (int riga = m_primo; riga <= m_fine; ++riga) {
        yt += r;
        for (int i = 0; i < n; ++i)
            ScriviTestoCella(TestoCellaStampa(m_griglia, m_f, i, riga), m_griglia.allineamenti[i],
                             QString(), m_x[i] + 0.5, yt, m_x[i + 1] - m_x[i] - 0.9, stile,
                             dimensione, m_car.coloreTesto);
        // A rule follows the separator row and, with stampaGriglia, every row but the block's
        // last, whose edge the border already draws.
        if (riga == m_stato.chiamata.rigaSeparatore || (m_f.stampaGriglia && riga < m_fine))
            Linea(m_x[0], yt + r / 2, m_x[n], yt + r / 2);
    }
    // The next block starts after the last row drawn.
    m_primo = m_fine + 1;
    m_h = hTabella;
}

void LayoutTabella::AvanzaRiga(double y)
{
    // A y beyond the printable height starts a new page instead of moving there; disegna passes
    // m_yFine + H to force one.
    if (y <= m_geo.H) {
        m_y = y;
        return;
    }
    ++m_pagine.pagina;
    m_y = 0;
    m_paginaAppenaIniziata = true;
    switch (m_d.tipo()) {
        case DispositivoTabella::Tipo::Anteprima:
            m_pagine.offset += m_geo.ph;
            CorniceFoglio();
            break;
        case DispositivoTabella::Tipo::Stampante:
        case DispositivoTabella::Tipo::Pdf:
            m_d.nuovaPagina();
            break;
        case DispositivoTabella::Tipo::ContaPagine:
            break;
    }
    // The cache is marked unknown so the next text sends every attribute again instead of trusting
    // it across the break.
    marcaCarattereIgnoto();
    ImpostaColorePenna(int(m_v.coloreLinee));
    if (m_f.intestazioneOgniPagina) {
        StampaIntestazione();
        // A repeated heading changes the font, so the grid's font is set again after it.
        ImpostaCarattereGriglia();
    }
}

void LayoutTabella::marcaCarattereIgnoto()
{
    // No real font has these values, so every comparison in ScriviTestoCella differs.
    m_car.stile = -1;
    m_car.colore = -1;
    m_car.nome.clear();
    m_car.dimensione = 0;
}

void LayoutTabella::StampaIntestazione()
{
    if (!m_f.stampaIntestazione)
        return;
    // The heading is drawn at the current position without a fit check and leaves m_y below it
    // plus the block spacing.
    const QStringList righe = m_f.intestazione + m_f.datiIntestazione;
    if (righe.isEmpty())
        return;
    daiCarattere(m_f.carattereIntestazione, true);
    const double h = AltezzaTestoMm(QString());
    const double r = h * m_v.interlinea;
    // The box is the line count plus 0.3 lines tall: 3 lines of 5 mm end 16.5 mm below m_y.
    const double yFine = (righe.size() + 0.3) * r + m_y;
    StampaLogo();
    if (m_f.bordoIntestazione)
        Rettangolo(1, m_y, m_geo.W, yFine);
    double yt = m_y + 0.7 * r;
    for (const QString& riga : righe) {
        ScriviTestoCella(riga, 0, QString(), 2, yt, m_geo.W - 3, m_car.stile, m_car.dimensione,
                         m_car.coloreTesto);
        yt += r;
    }
    m_y = yFine + m_v.spazioBlocchi;
}

void LayoutTabella::StampaNoteFinali()
{
    const QStringList righe = m_f.note + m_f.datiNote;
    daiCarattere(m_f.carattereNote, true);
    // h is 0, so the line height is measured from the notes font just set. Rows run from m_primo
    // up to, but excluding, m_fine, so the 1.1 extra lines hold margins, not a row.
    if (!AdattaBlocco(m_f.bordoNote, 0, 1.1))
        return;
    double yt = m_y + 0.75 * m_h;
    for (int i = m_primo; i < m_fine; ++i) {
        const QString riga = righe.value(i);
        const QStringList campi = riga.split(u'\t');
        // Totals under a table: each field right-aligned in its fifth of the line. A line with
        // more fields than fifths (typed by the user) prints as it is, so no field is lost.
        if (NoteInQuinti(campi.size())) {
            const double quinto = m_geo.W / ColonneNote;
            for (qsizetype k = 0; k < campi.size(); ++k)
                ScriviTestoCella(campi[k], 1, QString(), quinto * double(k), yt, quinto,
                                 m_car.stile, m_car.dimensione, m_car.coloreTesto);
        } else {
            ScriviTestoCella(riga, 0, QString(), 2, yt, m_geo.W - 2.5, m_car.stile,
                             m_car.dimensione, m_car.coloreTesto);
        }
        yt += m_h * m_v.interlinea;
    }
    // The next page resumes at the first row not drawn.
    m_primo = m_fine;
}

void LayoutTabella::StampaPiede()
{
    if (m_f.eliminaPiede)
        return;
    // The footer is always Arial 7 in coloreRosso with no user size change. The cache is filled by
    // hand because daiCarattere leaves it alone, so ScriviTestoCella does not resend these values.
    const CarattereStampa piede{u"Arial"_s, 0, 7, quint32(coloreRosso)};
    daiCarattere(piede, false);
    m_car.colore = m_car.coloreTesto = int(piede.colore);
    m_car.stile = -1;
    m_car.dimensione = piede.dimensione;
    const double h = AltezzaTestoMm(QString());
    ScriviTestoCella(base::PiedeStampa(), 0, QString(), 1, m_y + 0.01 * h, m_geo.W - 2.5, -1,
                     piede.dimensione, int(piede.colore));
    m_y += 1.1 * h;
}

void LayoutTabella::controllaPaginaVuota()
{
    // Reached when a block drew no row. On a page just begun this can never improve, so the layout
    // stops instead of adding empty pages forever; on a partly used page, disegna breaks the page
    // and retries.
    if (m_paginaAppenaIniziata)
        throw ErroreDispositivo("una pagina non contiene nemmeno una riga");
}

void LayoutTabella::CalcolaColonneStampa()
{
    const int n = m_griglia.colonne();
    // a gets each column's minimum width and b its summed cell widths, both in device units, for
    // ConfiniColonne.
    std::vector<int> a(std::size_t(n), 6), b(std::size_t(n), 0);
    ImpostaCarattereGriglia();
    const int ultima = m_stato.chiamata.ultimaRiga;
    // Stored widths become shares of 1000, the same in a and b: widths {64, 128} give s1 194 and
    // shares 330 and 660.
    if (m_f.spaziaColonne) {
        double s1 = 0;
        for (int k = 0; k < n; ++k)
            s1 += m_griglia.larghezze[k] + 1;
        for (int k = 0; k < n; ++k)
            a[k] = b[k] = ArrotondaUnita(base::DividiReali(m_griglia.larghezze[k], s1) * 1000);
    } else {
        for (int r = 1; r <= ultima; ++r) {
            for (int k = 0; k < n; ++k) {
                // Cells are measured in the grid font, cut to m_maxcar characters; widths of 1 to
                // 5 count as 6, and an empty cell adds 6 to the sum.
                int tw = m_d.larghezzaTesto(m_griglia.celle.cell(k, r).left(m_maxcar));
                if (tw >= 1 && tw <= 5)
                    tw = 6;
                if (tw > 5) {
                    b[k] += tw + 3;
                    a[k] = std::max(a[k], tw + 3);
                } else {
                    b[k] += 6;
                }
            }
        }
        // A column is never narrower than its heading: an empty column would otherwise
        // shrink its heading to a few points and run it into the next one.
        const int margine = 3 + int(std::ceil(0.9 * m_sx));
        for (int k = 0; k < n; ++k) {
            const int tw = larghezzaIntestazione(k);
            if (tw > 0)
                a[k] = std::max(a[k], tw + margine);
        }
        // larghezzaIntestazione changed the device font, so the grid's font is set again.
        ImpostaCarattereGriglia();
    }
    std::vector<bool> numeriche(std::size_t(n), false);
    // Averaging needs measured widths, so it is off with spaziaColonne.
    const bool media = m_f.mediaColonne && !m_f.spaziaColonne;
    if (media)
        for (int k = 0; k < n; ++k)
            numeriche[k] = ColonnaNumericaStampa(m_griglia, k);
    m_x = ConfiniColonne(a, std::move(b), numeriche, m_geo.W, m_sx, ultima, media);
}

int LayoutTabella::larghezzaIntestazione(int k)
{
    // Uses the style and size StampaBloccoRighe will draw the heading in, and sets the device
    // directly so the m_car cache is left as it was.
    const QString testo = TestoCellaStampa(m_griglia, m_f, k, 0);
    if (base::StringaVuota(testo))
        return 0;
    const int dimensione = m_griglia.carattere.dimensione;
    const TestoConTag t =
        LeggiTagTesto(testo, 1, m_regolaIntestazioni ? dimensione - 2 : dimensione, -1, QString());
    m_d.stile(base::LimitaIntero(t.stile, 0, 15));
    m_d.dimensione((t.dimensione <= 0 ? 8 : t.dimensione) + variazione());
    if (!t.nome.isEmpty())
        m_d.nome(t.nome);
    return m_d.larghezzaTesto(t.testo);
}

void LayoutTabella::disegna()
{
    const ChiamataStampaGriglia& chiamata = m_stato.chiamata;
    daiCarattere(m_f.carattereIntestazione, true);
    ImpostaScala();
    CorniceFoglio();
    StampaIntestazione();

    // The table is drawn only when some column flag is S and there is at least one row and one
    // printed column.
    if (chiamata.colonne.contains(u'S') && chiamata.ultimaRiga > 0 && m_griglia.colonne() > 0) {
        m_primo = 1;
        m_ultimo = chiamata.ultimaRiga;
        CalcolaColonneStampa();
        m_h = AltezzaTestoMm(QString());
        m_paginaAppenaIniziata = false;
        // Each pass draws the rows that fit; a pass that drew none goes to controllaPaginaVuota.
        for (;;) {
            const int primo = m_primo;
            StampaBloccoRighe();
            if (m_primo == primo)
                controllaPaginaVuota();
            m_paginaAppenaIniziata = false;
            if (m_oltre) {
                // m_yFine + H always exceeds H, so this forces a page break.
                AvanzaRiga(m_yFine + m_geo.H);
                if (m_primo > m_ultimo)
                    break;
            } else {
                // The last block fits, though the spacing after it may still break the page.
                AvanzaRiga(m_yFine + m_v.spazioBlocchi);
                break;
            }
        }
    }

    const int note = int((m_f.note + m_f.datiNote).size());
    if (m_f.stampaNote && note > 0) {
        // Note rows count from 0 and end exclusively, hence >= below.
        m_primo = 0;
        m_ultimo = note;
        m_paginaAppenaIniziata = false;
        for (;;) {
            const int primo = m_primo;
            StampaNoteFinali();
            if (m_primo == primo)
                controllaPaginaVuota();
            m_paginaAppenaIniziata = false;
            if (m_oltre) {
                AvanzaRiga(m_yFine + m_geo.H);
                if (m_primo >= m_ultimo)
                    break;
            } else {
                AvanzaRiga(m_yFine + m_v.spazioBlocchi);
                break;
            }
        }
    }
    StampaPiede();
}

bool LayoutTabella::DisegnaTabella()
{
    // Read before CalcolaColonneStampa cuts cells to this many characters.
    m_maxcar = MaxCarattereColonna(m_f);
    try {
        // A device that does not open is a drawing failure like any other.
        m_d.inizia();
        ImpostaPagina();
        disegna();
        m_d.termina();
        return true;
    } catch (const std::exception&) {
        m_d.annulla();
        base::ErroreTr(u"Durante la stampa"_s);
        return false;
    }
}

}  // namespace report
