/*
 * Runs a search over accounts and fills a result grid with it. EseguiRicerca picks the accounts
 * and hands ricercaNeiConti a ScritturaRicerca. That object builds each month file's row texts in
 * prepara, then in ricevi adds balances, order numbers and sums and writes the rows through
 * ScritturaBlocchi. Its fine step adds the totals and the average. The other functions edit the
 * finished grid (removing rows, a code or X comments, recomputing totals), copy rows to the
 * scratch file, or print.
 */
#include "analysis/ricerca.h"

#include "analysis/analisi_ricerca.h"
#include "analysis/bilancio.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "report/anteprima.h"
#include "report/griglia.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace analysis {

namespace {

QString importo(double x)
{
    return base::FormattaNumero(base::impostazioni().TipoArrImportiPN, true, x);
}

void svuotaRiga(report::Griglia& g, int r)
{
    for (int c = 0; c < g.colCount(); ++c)
        g.setCell(c, r, QString());
}

/// The texts of a result row but its balance and its number.
void testiRiga(RigaRicerca& riga, const QString& data, const QString& codice,
               const QString& annotazione, bool entrata, double valore, int progressivo,
               const QString& conto)
{
    riga[ColData] = data;
    riga[ColCodice] = codice;
    riga[ColAnnotazione] = annotazione;
    // Only one amount column is filled; the other stays empty in a new RigaRicerca.
    riga[entrata ? ColEntrate : ColUscite] = importo(valore);
    riga[ColProgressivo] = base::FormattaNumero(0, true, progressivo);
    riga[ColConto] = conto;
}

void testiSaldo(RigaRicerca& riga, double saldo, int r)
{
    riga[ColSaldo] = importo(saldo);
    riga[ColOrdine] = base::InteroInTestoOVuoto(r);
}

/// What the totals add up and the average reads.
struct SommeRicerca {
    double entrate = 0;
    double uscite = 0;
    bool errore = false;
    SaldoMedio media;
};

EtichetteRicerca scriviTotali(report::Griglia& griglia, int conteggio, const SommeRicerca& somme);

/// What the totals and the average read back from a result row's texts.
struct LetturaRiga {
    double entrateLette = 0;
    double usciteLette = 0;
    bool entrateErrate = false;
    bool usciteErrate = false;
    int chiaveData = 0;  ///< of the date text, 0 when it is no date
};

/// The row count after conteggio rows were added one by one to a grid of righe rows.
int righeDopoAggiunte(int righe, int conteggio)
{
    // A grid grows when a row leaves fewer than three below it, by 51 rows from there.
    for (int vecchio = 0; vecchio < conteggio;) {
        // Example: righe 10, conteggio 20. At vecchio 0 no growth, so it jumps to 7. There 7 + 3
        // >= 10, so righe becomes 58 and vecchio jumps to min(20, 55) = 20, and the result is 58.
        // With righe 100 the first jump passes 20 and 100 is returned unchanged.
        if (vecchio + 3 >= righe)
            righe = vecchio + 51;
        // The next growth comes when vecchio reaches righe - 3.
        vecchio = std::min(conteggio, std::max(vecchio + 1, righe - 3));
    }
    return righe;
}

/// Writes result rows as they come, as adding them one by one would.
class ScritturaBlocchi {
public:
    // A grid that also implements ScritturaRisultati takes rows in blocks. Any other grid gets its
    // cells written one by one.
    explicit ScritturaBlocchi(report::Griglia& griglia)
        : m_griglia(griglia),
          m_blocco(dynamic_cast<ScritturaRisultati*>(&griglia)),
          m_righeIniziali(griglia.rowCount())
    {
        if (m_blocco) {
            m_blocco->iniziaRisultati();
            return;
        }
        // A plain grid has every row below the header blanked, keeping its row count.
        // m_righeIniziali was read before this, as the base for growth.
        for (int r = 1; r < griglia.rowCount(); ++r)
            svuotaRiga(griglia, r);
    }

    /// What the grid makes ready for rows on a reading thread; nothing for a plain grid.
    std::unique_ptr<BloccoPreparato> prepara(const std::vector<RigaRicerca>& righe) const
    {
        return m_blocco ? m_blocco->preparaRisultati(righe) : nullptr;
    }

    /// stima: the rows the whole result is expected to have; sicura once enough of the search
    /// is done to tell.
    void aggiungi(const std::vector<RigaRicerca>& righe, BloccoPreparato* preparato, int stima,
                  bool sicura)
    {
        if (righe.empty())
            return;
        // Row 0 is the header, so the nth result row lands on grid row n and a block starts one
        // row past those already written.
        const int prima = m_scritte + 1;
        m_scritte += int(righe.size());
        // The grid grows to the rows expected (at most fourfold while the estimate tells
        // little), by half at least, and gets its exact count at the end: each growth of a
        // table copies every row it has.
        int conteggio = m_griglia.rowCount();
        if (const int serve = righeDopoAggiunte(m_righeIniziali, m_scritte); serve > conteggio) {
            const int attese = righeDopoAggiunte(m_righeIniziali, stima);
            // Example: starting from 10 rows with 20 written, serve is 58. If stima is 200, attese
            // is 250. When not sure, the estimate is capped at 4 * 10 = 40, so the grid gets
            // max(58, 15, 40) = 58 rows; when sure, it gets 250.
            conteggio = std::max({serve, conteggio + conteggio / 2,
                                  sicura ? attese : std::min(attese, 4 * conteggio)});
        }
        if (m_blocco) {
            m_blocco->aggiungiRisultati(conteggio, prima, righe, preparato);
            return;
        }
        // A plain grid is resized only when the count changed, then gets only the non-empty texts.
        // Its other cells keep the blanks the constructor wrote.
        if (conteggio != m_griglia.rowCount())
            m_griglia.setRowCount(conteggio);
        for (std::size_t i = 0; i < righe.size(); ++i)
            for (int c = 0; c < ColonneRicerca; ++c)
                if (!righe[i][std::size_t(c)].isEmpty())
                    m_griglia.setCell(c, prima + int(i), righe[i][std::size_t(c)]);
    }

    void fine()
    {
        // The final count is what adding m_scritte rows one by one would give, so any rows added
        // ahead by the estimate are dropped.
        const int conteggio = righeDopoAggiunte(m_righeIniziali, m_scritte);
        if (conteggio != m_griglia.rowCount())
            m_griglia.setRowCount(conteggio);
        if (m_blocco)
            m_blocco->fineRisultati();
    }

private:
    report::Griglia& m_griglia;
    ScritturaRisultati* m_blocco;
    int m_righeIniziali;
    int m_scritte = 0;
};

}  // namespace

void eliminaRigheRicerca(report::Griglia& g, int ultima, int& conteggio,
                         const std::function<bool(int)>& rimuovi)
{
    // risultato keeps the count at entry, so only removed rows within the results lower conteggio.
    // ultima is taken by value, which lets EliminaCommentiX pass conteggio for both.
    const int risultato = conteggio;
    int t = 1;
    int tolte = 0;
    // Rows are compacted in place, with t as the next destination. Rows past ultima are never
    // removed but still move up to close the gaps.
    for (int r = 1; r < g.rowCount(); ++r) {
        if (r <= ultima && rimuovi(r)) {
            ++tolte;
            if (r <= risultato)
                --conteggio;
            continue;
        }
        if (t != r)
            for (int c = 0; c < g.colCount(); ++c)
                g.setCell(c, t, g.cell(c, r));
        ++t;
    }
    // The freed rows at the end are blanked; the row count does not change.
    for (int r = t; r < g.rowCount(); ++r)
        svuotaRiga(g, r);
    // statoGriglie is reset to its default only when at least one row was removed.
    if (tolte > 0)
        report::statoGriglie() = {};
}

FiltroRicerca FiltroDaParametri(const ParametriRicerca& p)
{
    FiltroRicerca f;
    f.pattern = FiltroCodiceBilancio(p.testoCodice);
    // Each test is on only when its box is ticked and its text is not blank after trimming. The
    // phrases are trimmed and upper-cased. The number test follows p.numero alone.
    f.codice = p.codice && !f.pattern.trimmed().isEmpty();
    f.frase = p.testoDescrizione.trimmed().toUpper();
    f.descrizione = p.descrizione && !f.frase.isEmpty();
    f.fraseAnnotazione = p.testoAnnotazione.trimmed().toUpper();
    f.annotazione = p.annotazione && !f.fraseAnnotazione.isEmpty();
    f.numero = p.numero;
    f.valoreNumero = base::TestoInInteroMsg(p.testoNumero);
    f.diversi = p.diversi;
    return f;
}

bool ControllaPeriodoRicerca(const ParametriRicerca& p)
{
    return controllaIntervallo(p);
}

QString TitoloRicerca(const ParametriRicerca& p)
{
    return base::statoRoutineVarie().PrefissoTitoli + u"Ricerca dal "_s +
           base::DataInTesto(p.d1, p.m1, p.y1) + u" al "_s + base::DataInTesto(p.d2, p.m2, p.y2) +
           u" sul conto "_s + p.contoPrincipale;
}

QStringList IntestazioneRicerca()
{
    return {u"Data"_s,  u"Cod"_s,    u"Annotazione"_s, u"Entrate"_s, u"Uscite"_s,
            u"Saldo"_s, u"N.Prog"_s, u"N.Ord."_s,      u"Conto"_s,   QString()};
}

std::array<int, ColonneRicerca> LarghezzeColonneRicerca(int larghezza, bool numProgr)
{
    const auto quota = [larghezza](double q) { return int(std::nearbyint(q * larghezza)); };
    std::array<int, ColonneRicerca> l{};
    const int cod = quota(0.06);
    l[ColData] = quota(0.10);
    l[ColCodice] = cod;
    l[ColEntrate] = quota(0.10);
    l[ColUscite] = quota(0.10);
    l[ColSaldo] = quota(0.11);
    l[ColProgressivo] = numProgr ? quota(0.09) : cod;
    l[ColAnnotazione] = std::max(60, larghezza - l[ColData] - cod - l[ColEntrate] - l[ColUscite] -
                                         l[ColSaldo] - l[ColProgressivo]);
    l[ColOrdine] = cod;
    l[ColConto] = std::max(l[ColAnnotazione] / 2, 300);
    l[ColSegni] = 3;
    return l;
}

std::optional<std::pair<QDate, QDate>> PeriodoDaAnnoRicerca(int anno)
{
    // Years outside 1900..2400 give no period.
    if (anno < 1900 || anno > 2400)
        return std::nullopt;
    const base::StatoDate& d = base::statoDate();
    // For the working year the period ends on the working date; for any other year it ends on 31
    // December.
    const QDate fine = anno == d.AnnoLavoro ? QDate(d.AnnoLavoro, d.MeseLavoro, d.GiornoLavoro)
                                            : QDate(anno, 12, 31);
    return std::make_pair(QDate(anno, 1, 1), fine);
}

DataRiga dataRigaRicerca(int giorno, int mese, int anno)
{
    // The text is built by hand only when two-digit years are off, day-first dates are on and the
    // date is a real one. For example, 5, 3, 2021 gives "05/03/2021" with ChiaveData's key. Every
    // other case goes through DataInTesto and reads its key back from that text.
    const bool diretta = !base::impostazioni().AnnoDueCifreOk &&
                         base::statoDate().DataGiornoPrimaOk && anno >= 1000 && anno <= 2899 &&
                         mese >= 1 && mese <= 12 && giorno >= 1 &&
                         giorno <= base::GiorniMese(mese, anno);
    if (!diretta) {
        DataRiga d{base::DataInTesto(giorno, mese, anno), 0};
        d.chiave = base::TestoDataInChiave(d.testo);
        return d;
    }
    const char16_t testo[10] = {
        char16_t(u'0' + giorno / 10),
        char16_t(u'0' + giorno % 10),
        u'/',
        char16_t(u'0' + mese / 10),
        char16_t(u'0' + mese % 10),
        u'/',
        char16_t(u'0' + anno / 1000),
        char16_t(u'0' + anno / 100 % 10),
        char16_t(u'0' + anno / 10 % 10),
        char16_t(u'0' + anno % 10),
    };
    return {QString(reinterpret_cast<const QChar*>(testo), 10),
            base::ChiaveData(giorno, mese, anno)};
}

/// One month file's rows made ready on a reading thread: their texts but the balance and the
/// number, what is read back from them, and what the grid made of them.
struct FilePreparato {
    std::vector<RigaRicerca> righe;
    std::vector<LetturaRiga> letture;
    std::unique_ptr<BloccoPreparato> celle;
};

// Shared by the calls of one search. prepara fills only its own file's slot of preparati, while
// ricevi accumulates the count, the sums and the daily balances.
struct ScritturaRicerca::Stato {
    Stato(report::Griglia& g, const std::vector<cashbook::Conto>& c)
        : griglia(g), conti(c), scrittura(g)
    {
    }
    report::Griglia& griglia;
    const std::vector<cashbook::Conto>& conti;
    ScritturaBlocchi scrittura;
    // The rounding setting is read once, when the writer is built.
    const int tipo = base::impostazioni().TipoArrImportiPN;
    SommeRicerca somme;
    std::vector<GiornoSaldo> giorni;
    std::vector<FilePreparato> preparati;
    int conteggio = 0;
};

ScritturaRicerca::ScritturaRicerca(report::Griglia& griglia,
                                   const std::vector<cashbook::Conto>& conti)
    : m_stato(std::make_unique<Stato>(griglia, conti))
{
}

ScritturaRicerca::~ScritturaRicerca() = default;

// inizia comes first. It sizes preparati to the number of files, and each slot is later filled by
// prepara and moved out by ricevi.
void ScritturaRicerca::inizia(std::size_t file)
{
    m_stato->preparati.clear();
    m_stato->preparati.resize(file);
}

void ScritturaRicerca::prepara(std::size_t file, const std::vector<RigaTrovata>& righe)
{
    // Each row's texts as its own; the totals and the average read them back, as they would
    // read the grid. The rows of a file come by date: a date's text is written once.
    const Stato& s = *m_stato;
    FilePreparato& f = m_stato->preparati[file];
    f.righe.resize(righe.size());
    f.letture.resize(righe.size());
    DataRiga data;
    int giorno = -1;
    int mese = -1;
    int anno = -1;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const RigaTrovata& t = righe[i];
        RigaRicerca& riga = f.righe[i];
        LetturaRiga& l = f.letture[i];
        if (t.giorno != giorno || t.mese != mese || t.anno != anno) {
            giorno = t.giorno;
            mese = t.mese;
            anno = t.anno;
            data = dataRigaRicerca(giorno, mese, anno);
        }
        // A conto index outside the account list gives an empty account text.
        const QString& conto = t.conto >= 0 && std::size_t(t.conto) < s.conti.size()
                                   ? s.conti[std::size_t(t.conto)].descrizione
                                   : QString();
        testiRiga(riga, data.testo, t.codice, t.annotazione, t.entrata, t.importo, t.progressivo,
                  conto);
        // Amounts are parsed back from their formatted text, so the totals add the rounded values
        // shown. A failed parse is flagged for ricevi.
        l.entrateErrate = !base::TestoInNumeroOk(riga[ColEntrate], l.entrateLette, s.tipo);
        l.usciteErrate = !base::TestoInNumeroOk(riga[ColUscite], l.usciteLette, s.tipo);
        l.chiaveData = data.chiave;
    }
    f.celle = s.scrittura.prepara(f.righe);
}

void ScritturaRicerca::ricevi(std::size_t file, const std::vector<RigaTrovata>& righe)
{
    Stato& s = *m_stato;
    // The prepared file is moved out of its slot. The assert checks that it matches the rows
    // received.
    FilePreparato f = std::move(s.preparati[file]);
    Q_ASSERT(f.righe.size() == righe.size());
    for (std::size_t i = 0; i < f.righe.size(); ++i) {
        RigaRicerca& riga = f.righe[i];
        const LetturaRiga& l = f.letture[i];
        // The order number counts rows across all files as they are received. The balance comes
        // from the received rows, not from the prepared texts.
        testiSaldo(riga, righe[i].saldo, ++s.conteggio);
        // A text that does not read back is read again here for its error state.
        s.somme.entrate += l.entrateErrate
                               ? base::TestoInNumeroErr(riga[ColEntrate], s.tipo, s.somme.errore)
                               : l.entrateLette;
        s.somme.uscite += l.usciteErrate
                              ? base::TestoInNumeroErr(riga[ColUscite], s.tipo, s.somme.errore)
                              : l.usciteLette;
        // Each row's date key and shown balance feed the average.
        s.giorni.push_back({l.chiaveData, base::TestoInNumero(riga[ColSaldo], s.tipo)});
    }
    // The rows expected: as many for each file still to come as for each one so far, some
    // more for the files yet to tell; trusted after a fiftieth of the files.
    const std::size_t ricevuti = file + 1;
    // Example: after 4 of 100 files with 40 rows, stima is 1.05 * 40 * 100 / 4 = 1050. It is sure
    // because 50 * 4 >= 100; after only 1 file, 50 < 100, so it is not.
    const double stima = 1.05 * double(s.conteggio) * double(s.preparati.size()) /
                         double(std::max<std::size_t>(ricevuti, 1));
    // The estimate is capped at 1e9 before it is converted to int.
    s.scrittura.aggiungi(f.righe, f.celle.get(), int(std::min(stima, 1e9)),
                         50 * ricevuti >= s.preparati.size());
}

EtichetteRicerca ScritturaRicerca::fine(bool commentiX, int& conteggio)
{
    Stato& s = *m_stato;
    s.scrittura.fine();
    conteggio = s.conteggio;
    // With commentiX the totals use the sums gathered in ricevi. Otherwise rows coded X are
    // removed first and the totals are recomputed from the grid.
    if (commentiX) {
        s.somme.media = SaldoMedioDaRighe(s.giorni);
        return scriviTotali(s.griglia, conteggio, s.somme);
    }
    EliminaCommentiX(s.griglia, conteggio);
    return TotaliRicerca(s.griglia, conteggio);
}

bool EseguiRicerca(const ParametriRicerca& p, report::Griglia& griglia, int& conteggio,
                   EtichetteRicerca& etichette)
{
    const FiltroRicerca filtro = FiltroDaParametri(p);
    const std::vector<cashbook::Conto> conti = contiDelCalcolo(p);
    // No accounts means the main account was not found or its access was refused. The grid is left
    // untouched and false is returned.
    if (conti.empty())
        return false;
    ScritturaRicerca scrittura(griglia, conti);
    ricercaNeiConti(conti, p, filtro, p.threads, scrittura);
    etichette = scrittura.fine(p.commentiX, conteggio);
    return true;
}

void AggiungiRigaRicerca(report::Griglia& griglia, int& conteggio, double& saldo,
                         const QString& data, const QString& codice, const QString& annotazione,
                         double valore, int progressivo, const QString& conto)
{
    const int vecchio = conteggio;
    const int r = ++conteggio;
    // This is the growth rule righeDopoAggiunte replays: once fewer than three rows remain below,
    // the grid grows to 51 rows past the last result.
    if (vecchio + 3 >= griglia.rowCount())
        griglia.setRowCount(vecchio + 51);
    const bool entrata = cashbook::CodiceEntrata(codice);
    // The running balance adds income codes and subtracts all others.
    saldo += entrata ? valore : -valore;
    RigaRicerca riga;
    testiRiga(riga, data, codice, annotazione, entrata, valore, progressivo, conto);
    testiSaldo(riga, saldo, r);
    // Every cell before ColSegni is written except the opposite amount column, which keeps what it
    // held.
    for (int c = 0; c < ColSegni; ++c)
        if (c != (entrata ? ColUscite : ColEntrate))
            griglia.setCell(c, r, riga[std::size_t(c)]);
}

EtichetteRicerca TotaliRicerca(report::Griglia& griglia, int conteggio)
{
    const int tipo = base::impostazioni().TipoArrImportiPN;
    SommeRicerca s;
    for (int r = 1; r <= conteggio; ++r) {
        // Any amount that does not read sets errore, and scriviTotali then shows the message once.
        s.entrate += base::TestoInNumeroErr(griglia.cell(ColEntrate, r), tipo, s.errore);
        s.uscite += base::TestoInNumeroErr(griglia.cell(ColUscite, r), tipo, s.errore);
    }
    s.media = SaldoMedioRicerca(griglia, conteggio);
    return scriviTotali(griglia, conteggio, s);
}

namespace {

EtichetteRicerca scriviTotali(report::Griglia& griglia, int conteggio, const SommeRicerca& somme)
{
    const double entrate = somme.entrate;
    const double uscite = somme.uscite;
    if (somme.errore)
        base::ErroreTr(u"Importo errato"_s);
    EtichetteRicerca e;
    e.trovate = u"Trovate "_s + base::InteroInTestoOVuoto(conteggio) + u" reg."_s;
    // Everything below the results is cleared, and the grid is grown when needed to fit the Totale
    // and Saldo rows.
    for (int r = conteggio + 1; r < griglia.rowCount(); ++r)
        svuotaRiga(griglia, r);
    if (griglia.rowCount() < conteggio + 3)
        griglia.setRowCount(conteggio + 3);
    const int t = conteggio + 1;
    griglia.setCell(ColEntrate, t, importo(entrate));
    griglia.setCell(ColUscite, t, importo(uscite));
    // The label is written only when either amount cell of the row holds text.
    if (!griglia.cell(ColEntrate, t).isEmpty() || !griglia.cell(ColUscite, t).isEmpty())
        griglia.setCell(ColAnnotazione, t, u"Totale"_s);
    const int s = conteggio + 2;
    const double d = entrate - uscite;
    // Example: entrate 150 and uscite 200 give d = -50, so 50 goes in the Uscite column of the
    // Saldo row. A zero difference also goes to Uscite.
    if (d > 0)
        griglia.setCell(ColEntrate, s, importo(d));
    else
        griglia.setCell(ColUscite, s, importo(-d));
    if (!griglia.cell(ColEntrate, s).isEmpty() || !griglia.cell(ColUscite, s).isEmpty())
        griglia.setCell(ColAnnotazione, s, u"Saldo"_s);
    e.media = somme.media.testo;
    e.suggerimento = somme.media.suggerimento;
    return e;
}

}  // namespace

void EliminaRigaRicerca(report::Griglia& griglia, int r, int& conteggio)
{
    // Row 0 is the header, and negative rows name nothing.
    if (r <= 0)
        return;
    // Passing r as ultima limits the scan to r. conteggio falls only when r lies within the
    // results.
    eliminaRigheRicerca(griglia, r, conteggio, [r](int riga) { return riga == r; });
    report::statoGriglie() = {};
}

void EliminaCommentiX(report::Griglia& griglia, int& conteggio)
{
    // Only result rows are checked, and a row is removed when its code starts with X.
    eliminaRigheRicerca(griglia, conteggio, conteggio,
                        [&griglia](int r) { return griglia.cell(ColCodice, r).startsWith(u'X'); });
}

EtichetteRicerca EliminaCodiceRicerca(report::Griglia& griglia, int& conteggio,
                                      const QString& codice)
{
    // ultima is the last row with a code, found from the bottom; the Totale and Saldo rows have
    // none. It stays 1 when no row has a code.
    int ultima = 1;
    for (int r = griglia.rowCount() - 1; r >= 1; --r)
        if (!griglia.cell(ColCodice, r).isEmpty()) {
            ultima = r;
            break;
        }
    eliminaRigheRicerca(griglia, ultima, conteggio,
                        [&](int r) { return griglia.cell(ColCodice, r) == codice; });
    return TotaliRicerca(griglia, conteggio);
}

int CopiaRigheInAppunti(const report::Griglia& griglia, int conteggio, bool accoda, bool soloRiga,
                        int riga)
{
    // Only the result rows are registrations: "Totale", "Saldo" and the empty rows below them
    // are not, and a copy of one of them leaves the scratch file as it is.
    if (soloRiga && (riga < 1 || riga > conteggio))
        return 0;
    const QString percorso = cashbook::NomeFileAppuntiScheda();
    const int tipo = base::impostazioni().TipoArrImportiPN;
    const int da = soloRiga ? riga : 1;
    const int a = soloRiga ? riga : conteggio;
    QByteArray bytes;
    int scritte = 0;
    bool dataErrata = false;
    bool importoErrato = false;
    for (int r = std::max(da, 1); r <= a; ++r) {
        const QString codice = griglia.cell(ColCodice, r);
        const QString annotazione = griglia.cell(ColAnnotazione, r);
        // Rows with neither a code nor an annotation are skipped and not counted.
        if (codice.trimmed().isEmpty() && annotazione.trimmed().isEmpty())
            continue;
        int g = 0;
        int m = 0;
        int y = 0;
        int chiave = 0;
        // A date that does not parse is written with key 0 and reported once after the loop.
        if (base::TestoInData(griglia.cell(ColData, r), g, m, y))
            chiave = base::ChiaveData(g, m, y);
        else
            dataErrata = true;
        // The amount is read from the income or the expense column, chosen by the row's code.
        const int col = cashbook::CodiceEntrata(codice) ? ColEntrate : ColUscite;
        const double valore = base::TestoInNumeroErr(griglia.cell(col, r), tipo, importoErrato);
        bytes +=
            cashbook::formatMovementLines(chiave, valore, base::TestoPulito(annotazione), codice,
                                          base::TestoPulito(griglia.cell(ColProgressivo, r)));
        ++scritte;
    }
    // An append with nothing to add keeps what the scratch file already holds.
    if (!accoda || scritte > 0) {
        const platform::Result esito = accoda ? cashbook::appendMonthFile(percorso, bytes)
                                              : cashbook::writeMonthFile(percorso, bytes);
        // A file that cannot be written stops the copy before the rows are reported on.
        if (!esito.ok) {
            base::ErroreTr(u"Nel salvataggio scheda"_s);
            return 0;
        }
    }
    if (dataErrata)
        base::ErroreTr(u"data errata"_s);
    base::SegnalaDatiErrati(importoErrato, percorso);
    // The return value is the number of rows written to the scratch file.
    return scritte;
}

void StampaRicerca(report::Griglia& griglia, int conteggio, bool totali, const QString& titolo)
{
    const int ultima = conteggio;
    int fine = ultima;
    int separatore = 0;
    if (totali) {
        // With totals, printing runs to the Saldo row when the grid has rows conteggio + 1 and +
        // 2. separatore marks the last result row.
        if (ultima <= griglia.rowCount() - 3)
            fine = ultima + 2;
        separatore = ultima;
    }
    report::CopiaInGrigliaAnteprima(griglia);
    report::AnteprimaStampaGriglia(report::statoAnteprima().StringGrid_st, 3, 0, 8, 0, fine,
                                   separatore, {}, {3, 4, 5}, {0, 1, 6, 7}, true,
                                   base::ultima().ColonneStampaRicerca,
                                   base::PrefissoDataLavoro() + titolo, QString());
}

}  // namespace analysis
