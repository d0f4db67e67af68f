/*
 * Analyses the rows of a search result grid in place: a balance averaged over the days each
 * balance lasted, totals merged by a key column, a search for repeated rows and a check of
 * document numbers found in annotations. Rows run from 1 to conteggio, and the functions that drop
 * rows write the new count back through that reference. Amounts are read and formatted with the
 * rounding type from the settings, so rewritten texts match the grid's other amounts. The number
 * check leaves its marks in a grid column and returns text lines, which SalvaRisultatiControllo
 * can write to a temporary file.
 */
#include "analysis/analisi_ricerca.h"

#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "cashbook/codici_movimento.h"
#include "platform/save_file.h"
#include "platform/text_file.h"
#include "report/griglia.h"

#include <QHash>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace analysis {

namespace {

// The flag goes straight to base::FormattaNumero; the average labels pass false so that a zero
// still shows.
QString importo(double x, bool vuotoPerZero = true)
{
    return base::FormattaNumero(base::impostazioni().TipoArrImportiPN, vuotoPerZero, x);
}

// Letters and digits of the annotation, uppercased, then the two amount texts, separated by \x01:
// annotations "ab-1" and "AB 1" with the same amounts give the same key.
QString chiaveUguaglianza(const report::Griglia& g, int r)
{
    return base::SoloAlfanumerici(g.cell(ColAnnotazione, r)).toUpper() + u'\x01' +
           g.cell(ColEntrate, r) + u'\x01' + g.cell(ColUscite, r);
}

QString erroreControllo(const QString& testo)
{
    return u"- Errore >>> "_s + testo;
}

}  // namespace

// Each row's date text becomes a day key and its balance text a number before the shared
// computation; one row or none gives the empty result.
SaldoMedio SaldoMedioRicerca(const report::Griglia& g, int conteggio)
{
    if (conteggio <= 1)
        return {};
    const int tipo = base::impostazioni().TipoArrImportiPN;
    std::vector<GiornoSaldo> righe(static_cast<std::size_t>(conteggio));
    for (int r = 1; r <= conteggio; ++r)
        righe[std::size_t(r - 1)] = {base::TestoDataInChiave(g.cell(ColData, r)),
                                     base::TestoInNumero(g.cell(ColSaldo, r), tipo)};
    return SaldoMedioDaRighe(righe);
}

// Example: keys 10 days apart with balance 100, then 20 days with 200, last balance 50: pesato =
// 10*100 + 20*200 = 5000 over 30 days, average 166.67.
SaldoMedio SaldoMedioDaRighe(const std::vector<GiornoSaldo>& righe)
{
    SaldoMedio m;
    if (righe.size() <= 1)
        return m;
    int prima = righe[0].chiave;
    double saldo = righe[0].saldo;
    int giorni = 0;
    double pesato = 0;
    // Each balance is weighted by the days until the next row's date, so the last row's balance
    // weighs nothing unless the working-date extension below applies.
    for (std::size_t r = 1; r < righe.size(); ++r) {
        const int chiave = righe[r].chiave;
        const int e = base::GiorniTraChiavi(prima, chiave);
        pesato += e * saldo;
        giorni += e;
        saldo = righe[r].saldo;
        prima = chiave;
    }
    // When every row has the same date, giorni is 0 and the average is shown as 0 instead of
    // dividing by zero.
    const double media = giorni != 0 ? pesato / giorni : 0;
    m.testo = u"Saldo medio "_s + importo(media, false);
    m.suggerimento = u"Saldo medio calcolato su "_s + QString::number(giorni) + u" giorni"_s;
    const base::StatoDate& d = base::statoDate();
    const int lavoro = base::ChiaveData(d.GiornoLavoro, d.MeseLavoro, d.AnnoLavoro);
    // The extension needs a last key that is a date (not 0), in the working year and before the
    // working date.
    if (prima != 0 && base::AnnoDaChiave(prima) == d.AnnoLavoro && prima < lavoro) {
        const int l = base::GiorniTraChiavi(prima, lavoro);
        // Continuing the example with 5 days to the working date: (5000 + 5*50) / 35 = 150.
        const double media2 = (pesato + l * saldo) / (giorni + l);
        m.testo += u" ("_s + importo(media2, false) + u')';
        m.suggerimento += u" ("_s + QString::number(giorni + l) + u" giorni al "_s +
                          base::DataInTesto(d.GiornoLavoro, d.MeseLavoro, d.AnnoLavoro) + u')';
    }
    return m;
}

EtichetteRicerca TotaliRaggruppati(report::Griglia& g, int& conteggio, int colonna, int inizio,
                                   const std::function<void(int)>& progresso)
{
    const int tipo = base::impostazioni().TipoArrImportiPN;
    // n is at least 1 so passo stays finite; each pass covers half: with n = 4, passo is 12.5, the
    // first pass ends at 50 and the second at (4+4)*12.5 = 100.
    const int n = std::max(conteggio, 1);
    const double passo = 100.0 / (2.0 * n);
    int ultimoPercento = -1;
    // The callback is called only when the rounded percentage changes.
    const auto avanza = [&](double x) {
        const int p = int(std::nearbyint(x));
        if (progresso && p != ultimoPercento)
            progresso(p);
        ultimoPercento = p;
    };
    // With inizio 3, "ABCDE" becomes "CDE", so rows whose keys share that tail merge below.
    if (inizio > 0)
        for (int r = 1; r <= n; ++r)
            g.setCell(colonna, r, g.cell(colonna, r).mid(inizio - 1));
    bool errore = false;
    // Each later row of a key is added to the key's first row in row order, as a pairwise
    // walk would, without comparing every pair.
    QHash<QString, int> primaRiga;
    for (int r = 1; r <= n; ++r) {
        const QString chiave = g.cell(colonna, r);
        // Rows with an empty key are neither merged nor kept, since the second pass drops every
        // empty key.
        if (chiave.isEmpty())
            continue;
        const auto it = primaRiga.constFind(chiave);
        if (it == primaRiga.cend()) {
            primaRiga.insert(chiave, r);
        } else {
            const int p = it.value();
            g.setCell(
                ColEntrate, p,
                base::SommaTestiErr(g.cell(ColEntrate, p), g.cell(ColEntrate, r), tipo, errore));
            g.setCell(
                ColUscite, p,
                base::SommaTestiErr(g.cell(ColUscite, p), g.cell(ColUscite, r), tipo, errore));
            // Clearing the key marks the row as merged, so the second pass drops it.
            g.setCell(colonna, r, QString());
        }
        avanza(r * passo);
    }
    double corrente = 0;
    int t = 0;
    // Kept rows move up to row t; t never exceeds r, so copying only overwrites rows already
    // handled.
    for (int r = 1; r <= n; ++r) {
        if (g.cell(colonna, r).isEmpty())
            continue;
        ++t;
        if (t != r)
            for (int c = 0; c < g.colCount(); ++c)
                g.setCell(c, t, g.cell(c, r));
        // Grouping by code shows the code's description (or "*"); other groupings show the day
        // name only when the whole key was kept.
        if (colonna == ColCodice) {
            g.setCell(ColData, t, u"*"_s);
            const QString descrizione = cashbook::DescrizioneCodiceDaFile(g.cell(ColCodice, t));
            g.setCell(ColAnnotazione, t, descrizione.isEmpty() ? u"*"_s : descrizione);
        } else {
            g.setCell(ColCodice, t, u"*"_s);
            g.setCell(ColAnnotazione, t,
                      inizio == 0 ? base::NomeGiornoTesto(g.cell(ColData, t)) : u"*"_s);
        }
        // The balance runs over the kept rows in their new order.
        corrente += base::TestoInNumeroErr(g.cell(ColEntrate, t), tipo, errore) -
                    base::TestoInNumeroErr(g.cell(ColUscite, t), tipo, errore);
        g.setCell(ColSaldo, t, importo(corrente));
        g.setCell(ColProgressivo, t, u"*"_s);
        g.setCell(ColOrdine, t, base::InteroInTestoOVuoto(t));
        avanza((n + r) * passo);
    }
    // Rows freed by the compaction are blanked up to the old count.
    for (int r = t + 1; r <= n; ++r)
        for (int c = 0; c < g.colCount(); ++c)
            g.setCell(c, r, QString());
    // conteggio is updated before TotaliRicerca so the totals cover only the merged rows; a bad
    // amount is reported once, after both passes.
    conteggio = t;
    EtichetteRicerca e = TotaliRicerca(g, conteggio);
    base::SegnalaDatiErrati(errore, u"Importo"_s);
    report::statoGriglie() = {};
    return e;
}

bool RigheUguali(const report::Griglia& g, int r, int s)
{
    return chiaveUguaglianza(g, r) == chiaveUguaglianza(g, s);
}

bool RigheDuplicate(report::Griglia& g, int& conteggio)
{
    // n is read before the two removals, so the scan below covers the rows counted on entry.
    const int n = conteggio;
    EliminaRigaRicerca(g, n + 1, conteggio);
    EliminaRigaRicerca(g, n + 1, conteggio);
    // Keys and hashes are computed once per row (slot 0 unused); the pair loop compares hashes
    // first and whole texts only when they match.
    std::vector<QString> chiavi(std::size_t(n) + 1);
    std::vector<std::size_t> hash(std::size_t(n) + 1);
    for (int r = 1; r <= n; ++r) {
        chiavi[std::size_t(r)] = chiaveUguaglianza(g, r);
        hash[std::size_t(r)] = qHash(chiavi[std::size_t(r)]);
    }
    const auto segna = [&g](int r) {
        const QString d = g.cell(ColData, r);
        // A row is marked with one "*" however many rows it matches.
        if (!d.contains(u'*'))
            g.setCell(ColData, r, d + u'*');
    };
    int coppie = 0;
    // A row already marked is skipped as r: for three equal rows A, B, C, A pairs with B and C
    // (coppie 2), and the pair B–C is not counted again.
    for (int r = 1; r < n; ++r) {
        if (g.cell(ColData, r).contains(u'*'))
            continue;
        for (int s = r + 1; s <= n; ++s) {
            if (hash[std::size_t(r)] != hash[std::size_t(s)] ||
                chiavi[std::size_t(r)] != chiavi[std::size_t(s)])
                continue;
            segna(r);
            segna(s);
            ++coppie;
        }
    }
    if (coppie == 0) {
        base::MessaggioTr(u"Non è stata trovata nessuna registrazione duplicata"_s);
        return false;
    }
    // Only the marked rows stay in the result.
    eliminaRigheRicerca(g, n, conteggio,
                        [&g](int r) { return !g.cell(ColData, r).contains(u'*'); });
    base::MessaggioTr(u"Sono state trovate le righe duplicate visualizzate in tabella"_s);
    return true;
}

QString SuffissoSigla(int annoDocumenti)
{
    // Only the last two digits, unpadded: 7 gives "A7)", 123 gives "A23)".
    return u"A"_s + QString::number(annoDocumenti % 100) + u')';
}

TestiControllo TestiControlloNumeri(bool prefissoSuffisso, bool vendite, int annoDocumenti)
{
    if (prefissoSuffisso)
        return {u"F."_s, u" di "_s};
    return {vendite ? u"(V"_s : u"(A"_s, SuffissoSigla(annoDocumenti)};
}

std::optional<QStringList> ControllaNumeriDocumento(report::Griglia& g, int conteggio, bool sigla,
                                                    const QString& prefisso,
                                                    const QString& suffisso, const QString& massimo)
{
    // Returning nullopt, not an empty list, tells the caller that no check was run.
    if (prefisso.isEmpty() || suffisso.isEmpty()) {
        base::ErroreTr(u"Inserire prima Prefisso e Suffisso"_s);
        return std::nullopt;
    }
    QStringList righe{u"Risultati del controllo"_s};
    // Marks are cleared down to the grid's last row, not only to conteggio, so no old mark stays
    // past the result.
    for (int r = 1; r < g.rowCount(); ++r)
        g.setCell(ColSegni, r, QString());
    const int n = conteggio;
    if (sigla) {
        // A "Max N.doc" that is no number is said and checks nothing, as one too large.
        bool errato = false;
        int max = base::TestoInInteroErr(massimo, errato);
        if (errato) {
            (void)base::TestoInInteroMsg(massimo);
            return righe;
        }
        if (max > n) {
            base::ErroreTrPiu(u"Max maggiore del numero di righe presenti nella tabella (Max="_s,
                              QString::number(max) + u'>' + QString::number(n));
            return righe;
        }
        // A maximum below 1 checks every number from 1 to the row count.
        if (max < 1)
            max = n;
        righe << u"- Numeri documento da controllare: da 1 a "_s + QString::number(max);
        // With prefix "(V" and suffix "A7)", number 3 looks for "(V3A7)", which "(V13A7)" does not
        // contain. A row already marked is skipped, so each row counts for at most one number.
        for (int j = 1; j <= max; ++j) {
            const QString etichetta = prefisso + QString::number(j) + suffisso;
            int trovate = 0;
            for (int r = 1; r <= n; ++r) {
                if (!g.cell(ColSegni, r).isEmpty() ||
                    !g.cell(ColAnnotazione, r).contains(etichetta))
                    continue;
                ++trovate;
                g.setCell(ColSegni, r, QString::number(j));
            }
            if (trovate == 0)
                righe << erroreControllo(u"Numero documento "_s + QString::number(j) +
                                         u" assente "_s + etichetta);
            else if (trovate > 1)
                righe << erroreControllo(u"Numero documento "_s + QString::number(j) +
                                         u" presente "_s + QString::number(trovate) + u" volte "_s +
                                         etichetta);
        }
    } else {
        // Without a tag, the number read from each annotation marks the row of that same number
        // with "*", using column ColSegni as a counter.
        int massimoTrovato = 0;
        const qsizetype l = prefisso.size();
        for (int r = 1; r <= n; ++r) {
            const QString annotazione = g.cell(ColAnnotazione, r);
            // Only the first occurrences count, and the suffix must come after the prefix.
            const qsizetype p = annotazione.indexOf(prefisso);
            const qsizetype q = annotazione.indexOf(suffisso);
            if (p < 0 || q < 0 || p >= q)
                continue;
            // Example: "F.12 di 30" with "F." and " di " gives p = 0, q = 4, l = 2, so mid(2, 2) =
            // "12" and number 12.
            const QString cifre =
                base::SoloCifre(annotazione.mid(p + l, std::max<qsizetype>(0, q - p - l)));
            const int numero = cifre.isEmpty() ? 0 : base::TestoInIntero(cifre);
            if (numero <= 0)
                continue;
            // A number above the row count has no row to mark, so it is reported instead.
            if (numero > n) {
                righe << erroreControllo(u"Numero fuori intervallo"_s + u" >>> "_s + annotazione);
                continue;
            }
            g.setCell(ColSegni, numero, g.cell(ColSegni, numero) + u'*');
            massimoTrovato = std::max(massimoTrovato, numero);
        }
        if (massimoTrovato < 1)
            righe << erroreControllo(u"Numeri documento non trovati"_s);
        if (massimoTrovato > 0) {
            // A row with no "*" is a missing number; "**" means two annotations gave it.
            for (int k = 1; k <= massimoTrovato; ++k) {
                const QString segni = g.cell(ColSegni, k);
                if (!segni.contains(u'*'))
                    righe << erroreControllo(u"Numero assente ("_s + QString::number(k) + u')');
                else if (segni.contains(u"**"_s))
                    righe << erroreControllo(u"Numero duplicato ("_s + QString::number(k) + u')');
            }
            righe << u"- Numeri documento da 1 a "_s + QString::number(massimoTrovato);
        }
    }
    righe << u"- - - Fine - - - "_s;
    return righe;
}

QString SalvaRisultatiControllo(const QStringList& righe)
{
    const QString percorso = base::PercorsoTmp(u"Risultati.tmp"_s);
    // The lines are joined and encoded as CP1252; an empty path tells the caller that the write
    // failed.
    if (!platform::writeWholeFile(percorso, platform::joinCp1252Lines(righe)).ok)
        return QString();
    return percorso;
}

}  // namespace analysis
