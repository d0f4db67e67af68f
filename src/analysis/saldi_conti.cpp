/*
 * Computes income and expense totals per month for cash-book accounts and lays them out in report
 * grids. Ordinary accounts are summed from their month files through a sink that adds amounts by
 * code, split into income and expenses by the code's kind, then compared with and written to each
 * year's totals file under a lock. Single-sheet accounts are summed from their one file by date
 * key, with no totals file. aggiornaSaldiConti uses the cash book's shared totals state as a
 * scratch area and restores it afterwards. The balance listing is filled by
 * ElencaContiSaldiTotali, gets its balances from CalcolaSaldiTotali, and is summed by group letter
 * in TotaliGruppiConti.
 */
#include "analysis/saldi_conti.h"

#include "analysis/totali_codici.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/importo_file.h"
#include "cashbook/lista_conti.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "report/anteprima.h"
#include "report/griglia.h"
#include "shell/note.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <cmath>
#include <memory>
#include <numeric>

using namespace Qt::StringLiterals;

namespace analysis {

namespace {

// Suffix marking a single-sheet account's description in the listing; CalcolaSaldiTotali
// recognizes single-sheet rows only by finding it.
const QString unico = u"   [unico]"_s;

// Adds every movement's amount to its code's total with no date test; the month comes from which
// file is read.
class SinkCodici final : public cashbook::MovementSink {
public:
    explicit SinkCodici(TotaliCodici& totali) : m_totali(totali) {}
    void movement(const cashbook::RawMovement& m) override { m_totali.aggiungi(m.code, m.amount); }

private:
    TotaliCodici& m_totali;
};

/// Month by month, every movement with a key in da..a.
class SinkSchedaUnica final : public cashbook::MovementSink {
public:
    SinkSchedaUnica(std::array<TotaliCodici, 13>& mesi, int da, int a)
        : m_mesi(mesi), m_da(da), m_a(a)
    {
    }
    void movement(const cashbook::RawMovement& m) override
    {
        if (m.dateKey < m_da || m.dateKey > m_a)
            return;
        // The remainder by 500 is the part of the key below the year, and each month spans 35 of
        // it: a remainder of 120 gives 120/35 = 3, March. A remainder under 35 or above 454 gives
        // a month outside 1..12, which lands in slot 0.
        const int mese = (m.dateKey % 500) / 35;
        m_mesi[std::size_t(mese >= 1 && mese <= 12 ? mese : 0)].aggiungi(m.code, m.amount);
    }

private:
    std::array<TotaliCodici, 13>& m_mesi;
    int m_da;
    int m_a;
};

// Adds each code's total to entrate when the code is an income code, else to uscite; the targets
// are added to, not reset, so callers pass zeroed values.
void ripartisci(const TotaliCodici& t, double& entrate, double& uscite)
{
    for (const TotaliCodici::Voce& v : t.voci())
        (cashbook::CodiceEntrata(TotaliCodici::codice(v.chiave)) ? entrate : uscite) += v.totale;
}

/// The values as the totals file stores them.
SaldiAnno comeNelFile(const SaldiAnno& s)
{
    // Formats the totals as the file stores them and parses them back, so the result carries the
    // file's rounding; the parse outcome is not checked.
    SaldiAnno letti;
    (void)cashbook::parseTotalsBytes(cashbook::formatTotalsFile(s.entrate, s.uscite), letti.entrate,
                                     letti.uscite);
    return letti;
}

// Compares months 1..12 by their file text, so differences below the file's precision count as
// equal; slot 0 is not compared.
bool stessiValori(const cashbook::SaldiMesi& a, const cashbook::SaldiMesi& b)
{
    for (std::size_t m = 1; m <= 12; ++m)
        if (cashbook::formatFileAmount(a[m]) != cashbook::formatFileAmount(b[m]))
            return false;
    return true;
}

// The totals the cash book's state holds now, as last loaded by LeggiSaldi or set by a caller.
SaldiAnno saldiCaricati()
{
    const cashbook::StatoSaldi& s = cashbook::statoSaldi();
    return {s.SaldiEntrate, s.SaldiUscite};
}

// Right-aligned to 14 characters with the cash book's rounding type; the amount goes to
// ArrotondaEFormatta by reference.
QString numeroCella(double& x)
{
    return base::AllineaDestraFisso(
        base::ArrotondaEFormatta(x, base::impostazioni().TipoArrImportiPN, true), 14);
}

// Formats with FormattaNumero and takes the value by copy, unlike numeroCella.
QString saldoCella(double x)
{
    return base::AllineaDestraFisso(
        base::FormattaNumero(base::impostazioni().TipoArrImportiPN, true, x), 14);
}

}  // namespace

// Sums the twelve month files of anno into saldi, whose slot 0 stays zero. A month with no file
// stays zero. A file that exists but does not open, or that is read only in part, stops the sum
// with a failure naming the path, leaving earlier months filled.
platform::Result sommaMesiConto(const QString& numConto, int anno, SaldiAnno& saldi)
{
    saldi = {};
    const QString cartella = base::cartelle().CartellaPrimaNota;
    for (int mese = 1; mese <= 12; ++mese) {
        // Only the first five characters of the account number go into the path.
        const QString percorso =
            cashbook::monthFilePath(cartella, numConto.left(5), false, mese, anno);
        clearUpperVectorState();
        TotaliCodici totali;
        SinkCodici sink(totali);
        const cashbook::ReadOutcome r = cashbook::scanMonthFile(percorso, sink);
        if (r.partial())
            return platform::Result::failure(r.status.message,
                                             percorso + u" ("_s + r.status.location + u')');
        if (!r.opened && QFileInfo::exists(platform::findExistingPath(percorso)))
            return platform::Result::failure(u"File non leggibile"_s, percorso);
        ripartisci(totali, saldi.entrate[std::size_t(mese)], saldi.uscite[std::size_t(mese)]);
    }
    return platform::Result::success();
}

namespace {

// Returns each account's totals: the new sums where they were written, otherwise the values loaded
// from its file. With sempre set, a locked account whose sum succeeds is written even when nothing
// changed.
std::vector<SaldiAnno> aggiornaSaldi(const QStringList& conti, int anno, int threads, bool sempre)
{
    const std::size_t n = std::size_t(conti.size());
    // Every lock before any month file is read, so no sheet saves between the sum and
    // the write.
    std::vector<std::unique_ptr<cashbook::SaldiLock>> blocchi(n);
    // Accounts whose lock was taken; only these are summed and may be written, while the others
    // report their file's values.
    std::vector<int> bloccati;
    for (std::size_t i = 0; i < n; ++i) {
        blocchi[i] = std::make_unique<cashbook::SaldiLock>(
            cashbook::NomeFileSaldi(conti[qsizetype(i)], anno));
        if (blocchi[i]->locked())
            bloccati.push_back(int(i));
    }

    std::vector<SaldiAnno> somme(n);
    std::vector<platform::Result> esiti(n, platform::Result::success());
    // Each call writes only its own index of esiti and somme, so the parallel map needs no further
    // locking.
    auto somma = [&](int i) {
        esiti[std::size_t(i)] = sommaMesiConto(conti[i], anno, somme[std::size_t(i)]);
    };
    // With one thread or at most one locked account, the sums run here in order; the local pool's
    // blockingMap returns only after every sum is done.
    if (threads > 1 && bloccati.size() > 1) {
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        QtConcurrent::blockingMap(&pool, bloccati, somma);
    } else {
        for (int i : bloccati)
            somma(i);
    }

    std::vector<SaldiAnno> risultato(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QString& numConto = conti[qsizetype(i)];
        // Under the lock this also completes a change of a month file that was cut short.
        (void)cashbook::LeggiSaldi(numConto, anno);
        // The loaded values are the result unless new sums replace them below.
        risultato[i] = saldiCaricati();
        if (!blocchi[i]->locked())
            continue;
        // A failed sum is logged and shown, and the file is left as it was; the loaded totals
        // remain the result.
        if (!esiti[i].ok) {
            base::ScriviErrDebug(u"@ read "_s + esiti[i].location, 106);
            base::MostraErrore(u"Dati numerici errati nel file "_s + esiti[i].location +
                               u": letto solo in parte"_s);
            continue;
        }
        const SaldiAnno nuovi = comeNelFile(somme[i]);
        cashbook::StatoSaldi& s = cashbook::statoSaldi();
        // The write is skipped only when the stored totals are not marked partial and match the
        // new ones month by month as the file writes them.
        if (!sempre && !s.saldiParziali && stessiValori(s.SaldiEntrate, nuovi.entrate) &&
            stessiValori(s.SaldiUscite, nuovi.uscite))
            continue;
        s.SaldiEntrate = nuovi.entrate;
        s.SaldiUscite = nuovi.uscite;
        s.saldiParziali = false;
        (void)cashbook::ScriviSaldi(numConto, anno);
        risultato[i] = nuovi;
    }
    // The locks in blocchi are held until the function returns, after every write.
    return risultato;
}

}  // namespace

// One SaldiAnno per entry of conti, in the same order.
std::vector<SaldiAnno> aggiornaSaldiConti(const QStringList& conti, int anno, int threads,
                                          bool sempre)
{
    // The cash book's reader loads the totals into its own state; what it held comes back.
    cashbook::StatoSaldi& s = cashbook::statoSaldi();
    const SaldiAnno prima{s.SaldiEntrate, s.SaldiUscite};
    const bool parziali = s.saldiParziali;
    std::vector<SaldiAnno> risultato = aggiornaSaldi(conti, anno, threads, sempre);
    s.SaldiEntrate = prima.entrate;
    s.SaldiUscite = prima.uscite;
    s.saldiParziali = parziali;
    return risultato;
}

// Sums a single-sheet file's movements with keys in da..a into month slots, with unmatched months
// in slot 0; the read's outcome is not checked.
SaldiAnno sommaSchedaUnica(const QString& percorso, int da, int a)
{
    clearUpperVectorState();
    std::array<TotaliCodici, 13> mesi;
    SinkSchedaUnica sink(mesi, da, a);
    (void)cashbook::scanMonthFile(percorso, sink);
    SaldiAnno s;
    for (std::size_t m = 0; m <= 12; ++m)
        ripartisci(mesi[m], s.entrate[m], s.uscite[m]);
    return s;
}

// Ordinary accounts go through the totals-file update with one thread and sempre set. Single-sheet
// accounts are read from the path of their month-1 file.
SaldiAnno CalcolaSaldiMensili(const cashbook::Conto& conto, int anno)
{
    if (!conto.schedaUnica)
        return aggiornaSaldiConti({conto.numero}, anno, 1, true).front();
    // Every key of the year with a month 1..12.
    SaldiAnno s = sommaSchedaUnica(cashbook::percorsoMese({conto, 1, anno}), 500 * anno + 35,
                                   500 * anno + 35 * 12 + 34);
    s.entrate[0] = 0;
    s.uscite[0] = 0;
    return s;
}

// The period label, then four labels right-aligned to 14 characters like the numbers beneath them.
QStringList intestazioneSaldiMensili(bool trimestrale)
{
    QStringList r{trimestrale ? u"Trimestre"_s : u"Mese"_s};
    for (const QString& t : {u"Entrate"_s, u"Uscite"_s, u"Saldo"_s, u"Progressivo"_s})
        r << base::AllineaDestraFisso(t, 14);
    return r;
}

void RiempiSaldiMensili(report::Griglia& griglia, const SaldiAnno& saldi, bool trimestrale)
{
    // With trimestrale, passo is 3, so quarter 2 sums months 4..6. The rows are the header, one
    // per period, then the total.
    const int periodi = trimestrale ? 4 : 12;
    const int passo = 12 / periodi;
    griglia.setRowCount(periodi + 2);
    const QStringList testa = intestazioneSaldiMensili(trimestrale);
    for (int c = 0; c < 5; ++c)
        griglia.setCell(c, 0, testa[c]);
    // Running balance carried across periods into the Progressivo column.
    double progressivo = 0;
    for (int p = 1; p <= periodi; ++p) {
        double e = 0;
        double u = 0;
        for (int m = (p - 1) * passo + 1; m <= p * passo; ++m) {
            e += saldi.entrate[std::size_t(m)];
            u += saldi.uscite[std::size_t(m)];
        }
        griglia.setCell(0, p, trimestrale ? QString::number(p) + u'°' : base::NomeMese(p));
        griglia.setCell(1, p, numeroCella(e));
        griglia.setCell(2, p, numeroCella(u));
        griglia.setCell(3, p, saldoCella(e - u));
        progressivo += e - u;
        griglia.setCell(4, p, saldoCella(progressivo));
    }
    // The total is summed again over months 1..12, leaving slot 0 out, and its Progressivo cell is
    // cleared.
    double e = 0;
    double u = 0;
    for (std::size_t m = 1; m <= 12; ++m) {
        e += saldi.entrate[m];
        u += saldi.uscite[m];
    }
    const int totale = periodi + 1;
    griglia.setCell(0, totale, u"Totale"_s);
    griglia.setCell(1, totale, numeroCella(e));
    griglia.setCell(2, totale, numeroCella(u));
    griglia.setCell(3, totale, saldoCella(e - u));
    griglia.setCell(4, totale, QString());
    // Moves the cursor to the total row, keeping the current column unless that is column 0.
    griglia.setCurrent(std::max(griglia.col(), 1), totale);
}

// Numbers 100 rows 01, 02 and so on, and puts each account of the accounts file at the row of its
// position, up to MaxConti. Returns the number of accounts placed, or 0 when the file cannot be
// read, and sets unica when any visible account is single-sheet.
int ElencaContiSaldiTotali(report::Griglia& griglia, bool& unica)
{
    unica = false;
    griglia.setColCount(6);
    griglia.setRowCount(100);
    const QStringList testa{u"N."_s, u"Conto"_s, u"Entrate"_s, u"Uscite"_s, u"Saldo"_s, u"tot."_s};
    for (int c = 0; c < 6; ++c)
        griglia.setCell(c, 0, testa[c]);
    for (int r = 1; r < griglia.rowCount(); ++r) {
        griglia.setCell(0, r, base::DueCifre(r));
        for (int c = 1; c < 6; ++c)
            griglia.setCell(c, r, QString());
    }
    // The stored group letters, padded to the row count, so row r reads its letter at position r -
    // 1.
    const QString gruppi =
        base::AllineaSinistraFisso(base::ultima().GruppiSaldiTotali.trimmed(), griglia.rowCount());

    QStringList righe;
    if (!platform::readTextLines(platform::findExistingPath(cashbook::NomeFileConti()), righe).ok)
        return 0;
    int conteggio = 0;
    // The file alternates code lines and description lines; a code on the last line gets an empty
    // description.
    for (qsizetype i = 0; i < righe.size(); i += 2) {
        if (conteggio >= cashbook::MaxConti)
            break;
        const QString& codice = righe[i];
        const QString descrizione = i + 1 < righe.size() ? righe[i + 1] : QString();
        const int r = ++conteggio;
        // A hidden account keeps an empty description, so CalcolaSaldiTotali skips its row, but it
        // still takes a row and a group letter.
        if (cashbook::ContoVisibile(codice)) {
            const bool scheda = cashbook::TipoSchedaUnica(codice);
            griglia.setCell(1, r, scheda ? descrizione + unico : descrizione);
            unica = unica || scheda;
        }
        griglia.setCell(5, r, gruppi.mid(r - 1, 1));
    }
    return conteggio;
}

// One SaldoConto per account, in the order of conti. For single-sheet accounts, da = -1 admits
// every key up to the end of mese, while soloAnno starts the sum at 1 January. Ordinary accounts
// sum months 1..mese of anno's totals whatever soloAnno is.
std::vector<SaldoConto> saldiTotali(const std::vector<cashbook::Conto>& conti, int mese, int anno,
                                    bool soloAnno, int threads)
{
    std::vector<SaldoConto> saldi(conti.size());
    QStringList ordinari;
    std::vector<std::size_t> indiceOrdinari;
    const int da = soloAnno ? base::ChiaveData(1, 1, anno) : -1;
    // Day 31 keeps every day of mese in range.
    const int a = base::ChiaveData(31, mese, anno);
    for (std::size_t i = 0; i < conti.size(); ++i) {
        if (conti[i].schedaUnica) {
            const SaldiAnno s =
                sommaSchedaUnica(cashbook::percorsoMese({conti[i], 1, anno}), da, a);
            // All 13 slots are added, so the total includes slot 0, which holds keys with no month
            // 1..12.
            saldi[i].entrate = std::accumulate(s.entrate.begin(), s.entrate.end(), 0.0);
            saldi[i].uscite = std::accumulate(s.uscite.begin(), s.uscite.end(), 0.0);
        } else {
            ordinari << conti[i].numero;
            indiceOrdinari.push_back(i);
        }
    }
    // Ordinary accounts are updated together so their files can be summed on threads;
    // indiceOrdinari maps each result back to its account.
    const std::vector<SaldiAnno> anni = aggiornaSaldiConti(ordinari, anno, threads);
    for (std::size_t i = 0; i < anni.size(); ++i) {
        SaldoConto& s = saldi[indiceOrdinari[i]];
        for (int m = 1; m <= mese; ++m) {
            s.entrate += anni[i].entrate[std::size_t(m)];
            s.uscite += anni[i].uscite[std::size_t(m)];
        }
    }
    return saldi;
}

namespace {

/// The account of a listed row: its number in column "N.", which a sort carries along with
/// the row; the row itself when that cell holds no account number.
int numeroContoRiga(const report::Griglia& griglia, int r)
{
    bool ok = false;
    const int n = griglia.cell(0, r).trimmed().toInt(&ok);
    return ok && n >= 1 && n <= cashbook::MaxConti ? n : r;
}

}  // namespace

// Takes the grid rows 1..conteggio that have a non-blank description, computes their balances, and
// writes Entrate, Uscite and Saldo back into the same rows.
void CalcolaSaldiTotali(report::Griglia& griglia, int conteggio, int mese, int anno, bool soloAnno,
                        int threads)
{
    std::vector<int> righe;
    std::vector<cashbook::Conto> conti;
    for (int r = 1; r <= conteggio; ++r) {
        const QString descrizione = griglia.cell(1, r);
        if (descrizione.trimmed().isEmpty())
            continue;
        cashbook::Conto c;
        // The number comes from column N., so a sorted grid still names the right account.
        c.numero = base::DueCifre(numeroContoRiga(griglia, r));
        c.descrizione = descrizione;
        // A row is single-sheet only if its description carries the marker set by
        // ElencaContiSaldiTotali.
        c.schedaUnica = descrizione.contains(unico);
        c.tipo = c.schedaUnica ? QChar(u'S') : QChar(u'C');
        c.cartella = base::cartelle().CartellaPrimaNota;
        conti.push_back(c);
        righe.push_back(r);
    }
    const std::vector<SaldoConto> saldi = saldiTotali(conti, mese, anno, soloAnno, threads);
    const int tipo = base::impostazioni().TipoArrImportiPN;
    for (std::size_t i = 0; i < saldi.size(); ++i) {
        double entrate = saldi[i].entrate;
        double uscite = saldi[i].uscite;
        griglia.setCell(2, righe[i], base::ArrotondaEFormatta(entrate, tipo, true));
        griglia.setCell(3, righe[i], base::ArrotondaEFormatta(uscite, tipo, true));
        griglia.setCell(4, righe[i], base::FormattaNumero(tipo, true, entrate - uscite));
    }
}

// Sums the Saldo column by group letter A..G into slots 0..6; rows with any other letter are left
// out. Any parse error shows one message after the loop, and the totals are returned anyway.
std::array<double, 7> TotaliGruppiConti(report::Griglia& griglia, int conteggio)
{
    std::array<double, 7> totali{};
    bool errore = false;
    const int tipo = base::impostazioni().TipoArrImportiPN;
    for (int r = 1; r <= conteggio; ++r) {
        // Appending A makes a blank cell group A: "" gives "A", and "b" gives "bA", then "b". The
        // cell is rewritten with that letter in its own case, while the group test uses upper
        // case, so "." means no group.
        const QString lettera = (griglia.cell(5, r) + u'A').trimmed().left(1);
        griglia.setCell(5, r, lettera);
        const QChar g = lettera.toUpper().at(0);
        if (g < u'A' || g > u'G')
            continue;
        totali[std::size_t(g.unicode() - u'A')] +=
            base::TestoInNumeroErr(griglia.cell(4, r), tipo, errore);
    }
    if (errore)
        base::ErroreTr(u"Importo errato"_s);
    return totali;
}

void SalvaGruppiConti(const report::Griglia& griglia, int conteggio)
{
    // Rows past the count list no account (none when the account list could not be read):
    // their stored letters stay, as the listing reads them; a blank is an empty cell, ".".
    QString gruppi = base::AllineaSinistraFisso(base::ultima().GruppiSaldiTotali.trimmed(), 100);
    for (int r = conteggio + 1; r <= cashbook::MaxConti; ++r)
        if (gruppi[r - 1] == u' ')
            gruppi[r - 1] = u'.';
    // Each letter is kept at its account, wherever a sort has put the account's row.
    for (int r = 1; r <= std::min(conteggio, cashbook::MaxConti); ++r)
        gruppi[numeroContoRiga(griglia, r) - 1] =
            (griglia.cell(5, r).trimmed().toUpper() + u'.').at(0);
    base::ultima().GruppiSaldiTotali = gruppi;
}

// Builds a blank line, then "Totali: ", then one line per group whose formatted total is not
// empty. The amount width is 15% of the print width, rounded: 80 characters give 12.
QStringList NoteTotaliGruppi(const std::array<double, 7>& totali, int larghezzaStampa)
{
    QStringList note{QString(), u"Totali: "_s};
    const int w = int(std::nearbyint(0.15 * larghezzaStampa));
    for (std::size_t g = 0; g < 7; ++g) {
        const QString testo =
            base::FormattaNumero(base::impostazioni().TipoArrImportiPN, true, totali[g]);
        if (!testo.isEmpty())
            note << QString(QChar(u'A' + int(g))) + base::AllineaDestraFisso(testo, w);
    }
    return note;
}

// Previews a copy of the monthly grid, titled with the year and the account, using the print
// columns stored in ultima().
void StampaSaldiMensili(report::Griglia& griglia, int anno, const QString& conto)
{
    report::CopiaInGrigliaAnteprima(griglia);
    const int righe = griglia.rowCount();
    report::AnteprimaStampaGriglia(report::statoAnteprima().StringGrid_st, 13, 0, 4, 0, righe - 1,
                                   righe - 2, {0}, {}, {}, false,
                                   base::ultima().ColonneStampaSaldiMensili,
                                   base::PrefissoDataLavoro() + u"Saldi relativi al "_s +
                                       QString::number(anno) + u"  del conto: "_s + conto,
                                   QString());
}

// The print width is computed before the notes are built because the group totals take their width
// from it; the notes are joined with "|" and saved under "2" before the preview.
void StampaSaldiTotali(report::Griglia& griglia, int conteggio, const std::array<double, 7>& totali,
                       int mese, int anno)
{
    report::CopiaInGrigliaAnteprima(griglia);
    report::CalcolaLarghezzaStampa();
    shell::PulisciNote();
    shell::AggiungiRigheNote(
        NoteTotaliGruppi(totali, report::statoAnteprima().LarghezzaStampaCar).join(u'|'));
    shell::SalvaNote(u'2');
    report::AnteprimaStampaGrigliaNote(
        report::statoAnteprima().StringGrid_st, 14, 0, 5, 0, conteggio, 0, {}, {2, 3, 4}, {0, 5},
        true, base::ultima().ColonneStampaSaldiTotali,
        base::PrefissoDataLavoro() + u"Saldi relativi al mese di "_s + base::NomeMese(mese) +
            u" del "_s + QString::number(anno),
        false, true);
}

}  // namespace analysis
