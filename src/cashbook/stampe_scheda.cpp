/*
 * Builds the text of the monthly sheet's prints from statoScheda(). It makes the grid copied for
 * the text report, the totals laid out either as a fixed-width block or as a note, and the lines
 * of a receipt for a run of rows. Amounts go through the program's number formatter with the
 * cash-book rounding setting. Totals are printed as StatoScheda holds them at the call, so they
 * reflect its last totals refresh. RigheRicevuta reads the sheet's options and can write one of
 * them.
 */
#include "cashbook/stampe_scheda.h"

#include "base/impostazioni.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "cashbook/conto.h"
#include "cashbook/scheda.h"
#include "report/anteprima.h"
#include "report/griglia.h"
#include "shell/note.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

QString importo(double x)
{
    return base::FormattaNumero(base::impostazioni().TipoArrImportiPN, false, x);
}

// Trims, cuts to w and pads on the right, so every label takes exactly w characters.
QString sinistra(const QString& testo, int w)
{
    return testo.trimmed().left(w).leftJustified(w, u' ');
}

// Does not trim: a text longer than w keeps its left part, so an over-long amount loses its last
// digits.
QString destra(const QString& testo, int w)
{
    return testo.left(w).rightJustified(w, u' ');
}

/// The sheet's grid as a report grid, header row included, without the progressive column
/// (the text layout prints every column of its grid).
report::GrigliaTesti copiaScheda()
{
    const std::vector<RigaScheda>& g = statoScheda().griglia;
    report::GrigliaTesti out(ColProgressivo, static_cast<int>(g.size()));
    for (size_t r = 0; r < g.size(); ++r)
        for (int c = 0; c < ColProgressivo; ++c)
            out.setCell(c, static_cast<int>(r), g[r][static_cast<size_t>(c)]);
    return out;
}

}  // namespace

QStringList bloccoTotaliScheda(const TotaliScheda& t, bool schedaUnica, int larghezzaRiga)
{
    // Each column is 24% of the line width, rounded: an 80-character line gives 19, and four
    // columns take 76 characters.
    const int w = static_cast<int>(std::nearbyint(larghezzaRiga * 0.24));
    const QString riga = u"_______________"_s;
    QStringList out{QString(), u"Totali: "_s};
    if (schedaUnica) {
        out << QString();
        out << sinistra(u"Entrate"_s, w) + destra(importo(t.entrateMese), w);
        out << sinistra(u"Uscite"_s, w) + destra(importo(t.usciteMese), w);
        // The rule sits only under the amount column; the label column stays blank.
        out << QString(w, u' ') + destra(riga, w);
        out << sinistra(u"Saldo"_s, w) + destra(importo(t.saldoMese()), w);
        return out;
    }
    // The monthly layout adds a header row over its three amount columns; the single-sheet branch
    // above returns without one.
    out << QString(w, u' ') + destra(u"del mese"_s, w) + destra(u"mesi precedenti"_s, w) +
               destra(u"totale"_s, w);
    out << sinistra(u"Entrate"_s, w) + destra(importo(t.entrateMese), w) +
               destra(importo(t.entratePrecedenti), w) + destra(importo(t.entrateTotali()), w);
    out << sinistra(u"Uscite"_s, w) + destra(importo(t.usciteMese), w) +
               destra(importo(t.uscitePrecedenti), w) + destra(importo(t.usciteTotali()), w);
    out << QString(w, u' ') + destra(riga, w) + destra(riga, w) + destra(riga, w);
    out << sinistra(u"Saldo"_s, w) + destra(importo(t.saldoMese()), w) +
               destra(importo(t.saldoPrecedenti()), w) + destra(importo(t.saldoTotale()), w);
    return out;
}

QStringList BloccoTotaliScheda(int larghezzaRiga)
{
    return bloccoTotaliScheda(statoScheda().totali, contoAttivo().schedaUnica, larghezzaRiga);
}

void ReportTestoScheda(const QString& titolo)
{
    report::GrigliaTesti g = copiaScheda();
    const int ultima = UltimaRigaScheda();
    // The column choice of the sheet's text report is kept in the last-session settings.
    QString& colonne = base::ultima().ColonneStampaScheda;
    // colonne is passed by reference to both the writer and the preview, so a column choice made
    // in the preview is what the next pass prints; the loop ends when the preview returns true.
    do {
        report::PulisciAnteprima();
        report::ScriviRigaAnteprima(titolo);
        report::ScriviRigaAnteprima(QString());
        report::ScriviRigaAnteprima(QString());
        report::ScriviGrigliaTesto(g, 0, ColUscite, 0, ultima, 0, {}, {ColEntrate, ColUscite}, {},
                                   false, colonne);
        if (statoScheda().opzioni.stampaTotali) {
            // The width is computed again before each block, so the totals follow the preview's
            // current line width.
            report::CalcolaLarghezzaStampa();
            const StatoScheda& s = statoScheda();
            // Uses the sheet's own account kind (s.mese), while BloccoTotaliScheda uses the active
            // account's.
            for (const QString& l : bloccoTotaliScheda(s.totali, s.mese.conto.schedaUnica,
                                                       report::statoAnteprima().LarghezzaStampaCar))
                report::ScriviRigaAnteprima(l);
        }
    } while (!report::MostraAnteprimaDati(g, 0, ColUscite, colonne, true));
}

QStringList notaTotaliScheda(const TotaliScheda& t, bool schedaUnica)
{
    // A heading line and a blank line, then one figures line on a single sheet or three on a
    // monthly one.
    QStringList out{u"Totali: "_s + u"Entrate"_s + u" - "_s + u"Uscite"_s + u" = "_s + u"Saldo"_s,
                    QString()};
    auto riga = [](double e, double u, double s) {
        return importo(e) + u" - "_s + importo(u) + u" = "_s + importo(s);
    };
    if (schedaUnica) {
        out << riga(t.entrateMese, t.usciteMese, t.saldoMese());
        return out;
    }
    out << u"del mese"_s + u": "_s + riga(t.entrateMese, t.usciteMese, t.saldoMese());
    out << u"mesi precedenti"_s + u": "_s +
               riga(t.entratePrecedenti, t.uscitePrecedenti, t.saldoPrecedenti());
    out << u"totale"_s + u": "_s + riga(t.entrateTotali(), t.usciteTotali(), t.saldoTotale());
    return out;
}

QStringList NotaTotaliScheda()
{
    return notaTotaliScheda(statoScheda().totali, contoAttivo().schedaUnica);
}

QString SeparatoreRicevuta(const std::function<double(const QString&)>& larghezza,
                           double larghezzaPagina)
{
    QString s = u"___"_s;
    // The length is checked only after each append, so the result is at least 4 and at most 240
    // characters long.
    do
        s += u'_';
    while (larghezza(s) < 0.95 * larghezzaPagina && s.size() <= 239);
    return s;
}

QStringList RigheRicevuta(int riga, const QString& separatore, const QString& titolo)
{
    StatoScheda& s = statoScheda();
    OpzioniScheda& o = s.opzioni;
    const std::vector<RigaScheda>& g = s.griglia;
    // "n. di registrazioni da stampare" counts the current row: 1 prints it alone, 2 it and
    // the next; 0 still prints the current row.
    const int ultimaStampata =
        std::min(riga + std::max(o.registrazioniDaStampare, 1) - 1, static_cast<int>(g.size()) - 1);
    // The width the cells share is one less than the separator's length.
    const int r = static_cast<int>(separatore.size()) - 1;
    // Each column starts at 3 and grows to its longest cell among the printed rows; the header is
    // not measured.
    std::vector<int> larghezze(ColonneScheda, 3);
    for (int c = 0; c < ColonneScheda; ++c)
        for (int i = riga; i <= ultimaStampata; ++i)
            larghezze[static_cast<size_t>(c)] = std::max(
                larghezze[static_cast<size_t>(c)],
                static_cast<int>(g[static_cast<size_t>(i)][static_cast<size_t>(c)].size()));
    int somma = 0;
    for (int w : larghezze)
        somma += w;
    // Widths are scaled by r/somma and rounded. For example, a width of 20 with somma 44 and r 59
    // becomes 27. After rounding the widths may not add up to exactly r.
    for (int& w : larghezze)
        w = static_cast<int>(std::nearbyint(static_cast<double>(w) * r / somma));

    auto lineaRiga = [&](const RigaScheda& x) {
        QString l;
        for (int c = 0; c < ColonneScheda; ++c) {
            const int w = larghezze[static_cast<size_t>(c)];
            const QString cella = x[static_cast<size_t>(c)].left(w);
            // Cells are cut to their width. Entrate, Uscite and the progressive are right-aligned,
            // and the rest are left-aligned. Each cell is followed by one space.
            l += (c >= ColEntrate ? cella.rightJustified(w, u' ') : cella.leftJustified(w, u' ')) +
                 u' ';
        }
        return l;
    };

    // The raised value is written back into the sheet's options, so it stays 1 for later prints.
    if (o.numeroCopie < 1)
        o.numeroCopie = 1;
    QStringList out;
    for (int copia = 1; copia <= o.numeroCopie; ++copia) {
        // Marks where this copy's lines start, so the minimum length counts only this copy.
        const qsizetype inizio = out.size();
        for (int i = 0; i < o.righeVuoteIniziali; ++i)
            out << QString();
        if (o.stampaMittente)
            for (const QString& h : shell::statoNote().IntestazioneStudio)
                if (!base::StringaVuota(h))
                    out << h;
        out << u" "_s << base::PrefissoDataLavoro() + u" - "_s + titolo << u" "_s;
        out << lineaRiga(g[0]) << separatore;
        for (int i = riga; i <= ultimaStampata; ++i)
            out << lineaRiga(g[static_cast<size_t>(i)]);
        out << separatore << u" "_s;
        if (!o.note.isEmpty())
            out << o.note.split(u'\n');
        // Padding is added only between copies, never after the last one; a minimum length of 0
        // adds nothing.
        if (copia < o.numeroCopie)
            while (out.size() - inizio < o.lunghezzaMinimaRicevuta)
                out << QString();
    }
    return out;
}

}  // namespace cashbook
