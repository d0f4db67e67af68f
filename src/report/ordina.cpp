/*
 * Sorts a range of grid rows on one column, as numbers, dates or text, moving whole rows from a
 * chosen first column rightwards. The public entry points clip the range, reject degenerate ones
 * and may give up, then call ordina. ordina computes each key once, builds a permutation of the
 * rows and copies cells into place from a snapshot. colonnaNumerica and colonnaDate decide the
 * automatic modes by checking every non-blank cell from the first row on. An optional progress
 * object is started, advanced and closed on every exit.
 */
#include "report/ordina.h"

#include "base/date.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"

#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// The picture code ConfrontaOrdine reads numbers with.
constexpr int codiceOrdine = 17;

// Accepts only digits, blank, comma, minus and point. An empty text also passes, so callers must
// skip blank cells first.
bool soloCaratteriNumero(const QString& testo)
{
    return std::all_of(testo.begin(), testo.end(), [](QChar c) {
        return c.unicode() == u' ' || c.unicode() == u',' || c.unicode() == u'-' ||
               c.unicode() == u'.' || (c.unicode() >= u'0' && c.unicode() <= u'9');
    });
}

// Read as it stands: a blank around the date makes it text.
bool testoData(const QString& t)
{
    const qsizetype prima = t.indexOf(u'/');
    if (prima < 0)
        return false;
    const qsizetype seconda = t.indexOf(u'/', prima + 1);
    if (seconda < 0 || seconda - prima > 10)
        return false;
    // Any blank or letter anywhere makes the cell text before TestoInData is even asked.
    if (!std::all_of(t.begin(), t.end(), [](QChar c) {
            return c.unicode() == u'/' || (c.unicode() >= u'0' && c.unicode() <= u'9');
        }))
        return false;
    int g = 0, m = 0, a = 0;
    return base::TestoInData(t, g, m, a);
}

// The key of one cell as ConfrontaOrdine reads it, computed once.
struct Chiave {
    bool numero = false;
    double valore = 0;
    QString testo;
};

// Closes the progress whatever happens to the sort.
class FineProgresso {
public:
    explicit FineProgresso(ProgressoOrdinamento* p) : m_p(p) {}
    ~FineProgresso()
    {
        // This runs on every exit from ordina, including unwinding from an exception.
        if (m_p)
            m_p->fine();
    }
    FineProgresso(const FineProgresso&) = delete;
    FineProgresso& operator=(const FineProgresso&) = delete;

private:
    ProgressoOrdinamento* m_p;
};

void ordina(Griglia& g, int colonna, int primaColonnaMossa, int primaRiga, int ultimaRiga,
            const ModiOrdinamento& modi, ProgressoOrdinamento* progresso)
{
    const int n = ultimaRiga - primaRiga + 1;
    if (progresso)
        progresso->inizio(n);
    FineProgresso chiusura(progresso);

    // Numeric mode 1 forces numbers and mode 2 asks colonnaNumerica; a numeric sort rules out the
    // date sort. Direction 2 means ascending for text and dates and descending for numbers.
    const bool numerico = modi.modoNumerico == 1 ||
                          (modi.modoNumerico == 2 && colonnaNumerica(g, colonna, primaRiga));
    const bool data = !numerico && (modi.modoData == 1 ||
                                    (modi.modoData == 2 && colonnaDate(g, colonna, primaRiga)));
    const bool crescente = modi.direzione == 1 || (modi.direzione == 2 && !numerico);

    std::vector<Chiave> chiavi(static_cast<std::size_t>(n));
    int numeri = 0;
    for (int i = 0; i < n; ++i) {
        const QString cella = g.cell(colonna, primaRiga + i);
        Chiave& k = chiavi[std::size_t(i)];
        if (data) {
            k.numero = true;
            // Date keys are always marked as numbers, so in a date sort every pair compares by
            // value and the text key stays empty.
            k.valore = base::TestoDataInChiave(cella);
        } else {
            if (numerico)
                k.numero = base::TestoInNumeroOk(base::SoloCaratteriNumerici(cella), k.valore,
                                                 codiceOrdine);
            k.testo = base::ChiaveOrdinamento(cella);
        }
        numeri += k.numero ? 1 : 0;
    }

    // a goes before b: ConfrontaOrdine on the precomputed keys.
    auto prima = [crescente](const Chiave& a, const Chiave& b) {
        if (a.numero && b.numero)
            return crescente ? a.valore < b.valore : a.valore > b.valore;
        return crescente ? a.testo < b.testo : a.testo > b.testo;
    };

    std::vector<int> ordine(static_cast<std::size_t>(n));
    std::iota(ordine.begin(), ordine.end(), 0);
    if (numeri == 0 || numeri == n) {
        // One kind of key: the relation is a strict weak order, and a stable sort gives what
        // the bubble sort gives.
        std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
            return prima(chiavi[std::size_t(a)], chiavi[std::size_t(b)]);
        });
    } else {
        // Numbers mixed with texts compare by value or by text pair by pair: no order to rely
        // on, so the rows move exactly as the bubble sort moves them.
        int alto = 0;
        // Each pass carries the smallest remaining key up from the bottom. Positions before the
        // last swap are settled, so alto jumps there, and a pass with no swap sets alto to n - 1,
        // which ends the loop.
        while (alto < n - 1) {
            int ultimoScambio = n - 1;
            for (int r = n - 1; r > alto; --r) {
                if (prima(chiavi[std::size_t(ordine[r])], chiavi[std::size_t(ordine[r - 1])])) {
                    std::swap(ordine[r], ordine[r - 1]);
                    ultimoScambio = r;
                }
            }
            alto = ultimoScambio;
            if (progresso)
                progresso->avanza(alto);
        }
    }

    const int colonne = g.colCount();
    const int da = std::max(primaColonnaMossa, 0);
    std::vector<QString> celle;
    // The moved cells of all rows are copied first, so writing the permutation never reads a cell
    // that has already been overwritten.
    celle.reserve(std::size_t(n) * std::size_t(std::max(colonne - da, 0)));
    for (int i = 0; i < n; ++i)
        for (int c = da; c < colonne; ++c)
            celle.push_back(g.cell(c, primaRiga + i));
    const int larghezza = colonne - da;
    for (int i = 0; i < n; ++i) {
        const int origine = ordine[std::size_t(i)];
        // A row that stays in place is skipped, except in a date sort, where the key column is
        // rewritten in every row.
        if (origine == i && !data)
            continue;
        for (int c = da; c < colonne; ++c) {
            const QString& testo = celle[std::size_t(origine) * larghezza + (c - da)];
            if (data && c == colonna) {
                // A cell that is no date sorts as key 0 and keeps its text.
                const int chiave = int(chiavi[std::size_t(origine)].valore);
                // The date cell is rewritten from its key through ChiaveInTestoData. A key of 0
                // keeps the original text, or empties a blank one.
                g.setCell(c, primaRiga + i,
                          chiave > 0                  ? base::ChiaveInTestoData(chiave)
                          : base::StringaVuota(testo) ? QString()
                                                      : testo);
            } else if (origine != i)
                g.setCell(c, primaRiga + i, testo);
        }
    }
    if (progresso)
        progresso->avanza(n);
}

}  // namespace

bool colonnaNumerica(const Griglia& g, int colonna, int primaRiga)
{
    bool piena = false;
    // The check scans from primaRiga to the end of the grid, not just the sorted range. A column
    // with no non-blank cell does not count as numeric.
    for (int r = std::max(primaRiga, 0); r < g.rowCount(); ++r) {
        const QString cella = g.cell(colonna, r);
        if (base::StringaVuota(cella))
            continue;
        if (!soloCaratteriNumero(cella))
            return false;
        piena = true;
    }
    return piena;
}

bool colonnaDate(const Griglia& g, int colonna, int primaRiga)
{
    bool piena = false;
    for (int r = std::max(primaRiga, 0); r < g.rowCount(); ++r) {
        const QString cella = g.cell(colonna, r);
        if (base::StringaVuota(cella))
            continue;
        if (!testoData(cella))
            return false;
        piena = true;
    }
    return piena;
}

bool OrdinaRigheGriglia(Griglia& g, int colonna, int primaColonnaMossa, int primaRiga,
                        int ultimaRiga, const ModiOrdinamento& modi,
                        ProgressoOrdinamento* progresso)
{
    const int ultimaColonna = g.colCount() - 1;
    ultimaRiga = std::min(ultimaRiga, g.rowCount() - 1);
    primaRiga = std::max(primaRiga, 0);
    // The key column must lie inside the moved columns, and the range must hold at least two rows
    // after being clipped to the grid.
    if (colonna < 0 || colonna > ultimaColonna || colonna < primaColonnaMossa || ultimaRiga <= 0 ||
        ultimaRiga - primaRiga + 1 <= 1)
        return false;
    if (base::RinunciaOrdinamento(ultimaRiga))
        return false;
    ordina(g, colonna, primaColonnaMossa, primaRiga, ultimaRiga, modi, progresso);
    return true;
}

bool OrdinaColonnaSg(Griglia& g, int colonna, int primaRiga, int ultimaRiga, int modoOrdine,
                     int modoNumerico, int modoData, ProgressoOrdinamento* progresso)
{
    ultimaRiga = std::min(ultimaRiga, g.rowCount() - 1);
    primaRiga = std::max(primaRiga, 0);
    // Unlike OrdinaRigheGriglia, a one-row range is not refused: it answers true without sorting,
    // and every column from 0 moves.
    if (colonna < 0 || colonna >= g.colCount() || ultimaRiga < 1)
        return false;
    if (base::RinunciaOrdinamento(ultimaRiga))
        return false;
    if (ultimaRiga > primaRiga)
        ordina(g, colonna, 0, primaRiga, ultimaRiga, {modoOrdine, modoNumerico, modoData},
               progresso);
    return true;
}

}  // namespace report
