/*
 * Edits the active account's movement codes as two grids, income and expense, each with a heading
 * in row 0 and codes from row 1. CaricaGriglieCodici borrows the shared code list to load a file,
 * splits the codes into the grids by first letter, then empties the list. SalvaGriglieCodici
 * normalises each code in place, reports each duplicate once, and writes code and description line
 * pairs to the active account's codes file. Sorting and printing work on rows 1 up to the last
 * non-blank row. The sort direction flips on every call through the editor state.
 */
#include "cashbook/editor_codici.h"

#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/anteprima.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

constexpr int righeLibere = 60;

// Characters below 32 are dropped, so a tab or line break in a cell cannot split a pair in the
// saved line file.
QString codicePulito(const QString& testo)
{
    QString out;
    out.reserve(testo.size());
    for (QChar c : testo)
        if (c.unicode() >= 32)
            out += c;
    return out;
}

/// The smallest letter + four digits not in the "Codice" column of the grid.
QString primoCodiceLibero(const std::vector<RigaCodice>& griglia, QChar lettera)
{
    QSet<QString> usati;
    // Row 0 is the heading and is skipped. With "E0001" in the grid and letter E, the loop returns
    // "E0002".
    for (size_t r = 1; r < griglia.size(); ++r)
        usati.insert(griglia[r][0]);
    // Returns an empty string when all 9999 codes of that letter are taken.
    for (int n = 1; n <= 9999; ++n) {
        const QString c = lettera + base::ZeriASinistra(QString::number(n), 4);
        if (!usati.contains(c))
            return c;
    }
    return {};
}

void accoda(std::vector<RigaCodice>& griglia, int& riga, const RigaCodice& valore)
{
    ++riga;
    // riga starts at the last used row, so the first call writes the row after it. The grid grows
    // by 100 rows so there is always at least one row past the last one written.
    if (riga >= static_cast<int>(griglia.size()) - 1)
        griglia.resize(griglia.size() + 100);
    griglia[riga] = valore;
}

}  // namespace

StatoEditorCodici& statoEditorCodici()
{
    static const platform::StateReset reset{[] { statoEditorCodici() = {}; }};
    static StatoEditorCodici s;
    return s;
}

GriglieCodici GriglieCodiciVuote(int righe)
{
    GriglieCodici g;
    g.entrate.assign(static_cast<size_t>(std::max(righe, 2)), RigaCodice{});
    g.uscite.assign(static_cast<size_t>(std::max(righe, 2)), RigaCodice{});
    g.entrate[0] = {u"Codice"_s, u"Descrizione Entrate"_s};
    g.uscite[0] = {u"Codice"_s, u"Descrizione Uscite"_s};
    return g;
}

int UltimaRigaCodici(const std::vector<RigaCodice>& griglia)
{
    for (int r = static_cast<int>(griglia.size()) - 1; r >= 1; --r)
        if (!base::StringaVuota(griglia[r][0]) || !base::StringaVuota(griglia[r][1]))
            return r;
    return 0;
}

int CaricaGriglieCodici(GriglieCodici& g, const QString& percorso, bool sostituisci)
{
    // svuota is true, so the shared list is replaced. It comes back sorted as OrdinaCodici
    // chooses, and the grid order follows.
    const int letti = CaricaCodici(percorso, true);
    int rigaE = 0;
    int rigaU = 0;
    if (sostituisci) {
        // Replacing resets both grids to the heading plus one blank row; appending starts after
        // each grid's last filled row.
        g = GriglieCodiciVuote(2);
    } else {
        rigaE = UltimaRigaCodici(g.entrate);
        rigaU = UltimaRigaCodici(g.uscite);
    }
    // Each grid gets room for every code read plus 60 free rows; accoda grows it further if
    // needed.
    g.entrate.resize(static_cast<size_t>(rigaE + letti + righeLibere));
    g.uscite.resize(static_cast<size_t>(rigaU + letti + righeLibere));
    for (const TCodiceMovimento& c : statoCodici().ListaCodici) {
        // The same test as CodiceEntrata; U, X and any other letter go to the expense grid.
        if (base::Maiuscolo(base::TogliSpazi(c.code)).startsWith(u'E'))
            accoda(g.entrate, rigaE, {c.code, c.description});
        else
            accoda(g.uscite, rigaU, {c.code, c.description});
    }
    // The shared list is left empty, so lookups on it find no codes until it is loaded again.
    LiberaCodici();
    return letti;
}

QString ControllaCodice(const GriglieCodici& g, const QString& testo, bool entrate)
{
    QString t = base::Maiuscolo(base::TogliSpazi(testo));
    if (t.isEmpty())
        return t;
    if (t.at(0) == u'+')
        t[0] = u'E';
    else if (t.at(0) == u'-')
        t[0] = u'U';
    // A bare letter asks for the next free code. "E" looks in the income grid; "U" or "X" look in
    // the expense grid with that letter. The result is empty when none is free.
    if (t == u"E"_s)
        t = primoCodiceLibero(g.entrate, u'E');
    else if (t == u"U"_s || t == u"X"_s)
        t = primoCodiceLibero(g.uscite, t.at(0));
    if (t.isEmpty())
        return t;
    const QChar lettera = t.at(0);
    // A code without a letter takes the grid's side: "12" typed in the expense grid becomes "U12",
    // then "U0012".
    if (lettera != u'E' && lettera != u'U' && lettera != u'X')
        t.prepend(entrate ? u'E' : u'U');
    t = NormalizzaCodice(t, true);
    const QChar prima = t.at(0);
    if (prima != u'E' && prima != u'U' && prima != u'X')
        base::MostraErrore(u"Lettera iniziale codice errata"_s);
    else if (t.size() != 5)
        base::MostraErrore(u"Lunghezza codice errata"_s);
    return t;
}

QString CodiceDuplicato(const GriglieCodici& g, const QString& codice)
{
    if (base::StringaVuota(codice))
        return {};
    int n = 0;
    // Both grids are counted together, so the same code on the income and expense sides counts as
    // a duplicate.
    for (const auto* griglia : {&g.entrate, &g.uscite})
        for (size_t r = 1; r < griglia->size(); ++r)
            if ((*griglia)[r][0] == codice)
                ++n;
    if (n < 2)
        return {};
    base::MostraErrore(u"Codice \""_s + codice + u"\" duplicato"_s);
    // The trailing "|" lets the caller append this to its "|"-delimited list of codes already
    // reported.
    return codice + u'|';
}

platform::Result SalvaGriglieCodici(GriglieCodici& g)
{
    // Starts with "|" so every entry is delimited on both sides: after "E0001" is reported the
    // text is "|E0001|", and the same code is not reported again.
    QString segnalati = u"|"_s;
    QStringList righe;
    for (bool entrate : {true, false}) {
        std::vector<RigaCodice>& griglia = entrate ? g.entrate : g.uscite;
        for (size_t r = 1; r < griglia.size(); ++r) {
            if (base::StringaVuota(griglia[r][0]))
                continue;
            // Cells are rewritten in place, so after saving the grid shows the normalised codes.
            griglia[r][0] = ControllaCodice(g, griglia[r][0], entrate);
            const QString codice = griglia[r][0];
            if (!segnalati.contains(u'|' + codice + u'|'))
                segnalati += CodiceDuplicato(g, codice);
            // Rows with a blank code are skipped and descriptions are trimmed. Income rows are
            // written before expense rows.
            righe << codicePulito(codice) << codicePulito(base::TogliSpazi(griglia[r][1]));
        }
    }
    const platform::Result esito =
        platform::writeTextLines(platform::findExistingPath(NomeFileCodici()), righe);
    if (!esito.ok)
        base::MostraErrore(u"Nel salvataggio codici movimento"_s);
    return esito;
}

void OrdinaGriglieCodici(GriglieCodici& g, int colonna)
{
    StatoEditorCodici& s = statoEditorCodici();
    // The direction is read once for both grids and flipped once at the end, so both grids share
    // it and the next call reverses it. The flag flips even when no grid has two rows to sort.
    const bool crescente = s.ordineCrescente;
    for (auto* griglia : {&g.entrate, &g.uscite}) {
        const int ultima = UltimaRigaCodici(*griglia);
        if (ultima < 2)
            continue;
        std::vector<std::pair<QString, RigaCodice>> righe;
        righe.reserve(static_cast<size_t>(ultima));
        for (int r = 1; r <= ultima; ++r)
            righe.emplace_back(base::ChiaveOrdinamento((*griglia)[r][colonna]), (*griglia)[r]);
        std::stable_sort(righe.begin(), righe.end(), [crescente](const auto& a, const auto& b) {
            return crescente ? a.first < b.first : b.first < a.first;
        });
        for (int r = 1; r <= ultima; ++r)
            (*griglia)[r] = righe[static_cast<size_t>(r - 1)].second;
    }
    s.ordineCrescente = !crescente;
}

QString SuggerimentoOrdinamento(int colonna)
{
    const QString base =
        colonna == 0 ? u"Ordinamento per codice"_s : u"Ordinamento per descrizione"_s;
    // Describes the order the next OrdinaGriglieCodici call will apply, since the flag has already
    // been flipped.
    return statoEditorCodici().ordineCrescente ? base : base + u" decrescente"_s;
}

report::GrigliaTesti GrigliaStampaCodici(const std::vector<RigaCodice>& griglia)
{
    const int ultima = UltimaRigaCodici(griglia);
    // Two columns and rows 0 to ultima: the heading plus the filled rows, blank rows in between
    // included.
    report::GrigliaTesti stampa(2, ultima + 1);
    for (int r = 0; r <= ultima && r < int(griglia.size()); ++r)
        stampa.setRow(r, {griglia[std::size_t(r)][0], griglia[std::size_t(r)][1]});
    return stampa;
}

void ScriviStampaCodici(const GriglieCodici& g, bool entrate, bool uscite, QString& colonne)
{
    report::PulisciAnteprima();
    report::ScriviRigaAnteprima(base::PrefissoDataLavoro() + u"Elenco Codici"_s);
    auto lato = [&colonne](const QString& titolo, const std::vector<RigaCodice>& griglia) {
        const report::GrigliaTesti stampa = GrigliaStampaCodici(griglia);
        report::ScriviRigaAnteprima(QString());
        report::ScriviRigaAnteprima(titolo);
        // Prints from row 0, so each side's heading is printed under its title; the same colonne
        // string is passed to each side printed.
        report::ScriviGrigliaTesto(stampa, 0, 1, 0, stampa.rowCount() - 1, 0, {}, {}, {}, false,
                                   colonne);
    };
    if (entrate)
        lato(u"Entrate"_s, g.entrate);
    if (uscite)
        lato(u"Uscite"_s, g.uscite);
}

}  // namespace cashbook
