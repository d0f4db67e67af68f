/*
 * Builds a balance of movement codes over a period for one or more accounts and writes it into a
 * six-column grid. Every month file of every account is scanned first, on a thread pool when more
 * threads are asked for, and each scan fills its own totals through a sink that applies the period
 * and annotation filters. The totals are then added account by account, in order, to a borrowed
 * code list. That list is loaded from the first account's codes file and extended with the other
 * accounts' codes. The list then becomes rows grouped by the chosen code positions, which
 * ScriviBilancio lays out and StampaBilancio prints.
 */
#include "analysis/bilancio.h"

#include "analysis/totali_codici.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/file_mese.h"
#include "platform/cp1252.h"
#include "report/anteprima.h"
#include "report/griglia.h"

#include <QDate>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <cmath>

using namespace Qt::StringLiterals;

namespace analysis {

namespace {

// One account to read: the path of its codes file, its description for messages, and the month
// reads of the period.
struct ContoBilancio {
    QString percorsoCodici;
    QString descrizione;
    std::vector<LetturaMese> letture;
};

// The annotation filter: frase is cleaned and uppercased, and diverso keeps the annotations that
// do not contain it.
struct Filtri {
    bool annotazione = false;
    QString frase;
    bool diverso = false;
};

// Receives each movement of one month file and adds the ones that pass the filters to one totals
// object. It holds references, so the totals, read and filters must outlive the scan.
class SinkBilancio final : public cashbook::MovementSink {
public:
    SinkBilancio(TotaliCodici& totali, const LetturaMese& l, const Filtri& f)
        : m_totali(totali), m_lettura(l), m_filtri(f)
    {
    }
    void movement(const cashbook::RawMovement& m) override
    {
        // Null amounts are dropped before any filter.
        if (base::ValoreNullo(m.amount))
            return;
        // Either the whole date key or the reduced value is compared with the read's inclusive
        // range da..a.
        const int valore = m_lettura.perChiave ? m.dateKey : (m.dateKey % 500) % 35;
        if (valore < m_lettura.da || valore > m_lettura.a)
            return;
        if (m_filtri.annotazione &&
            !AnnotazioneInFiltroBilancio(platform::decodeCp1252(m.annotation), m_filtri.frase,
                                         m_filtri.diverso))
            return;
        m_totali.aggiungi(m.code, m.amount);
    }

private:
    TotaliCodici& m_totali;
    const LetturaMese& m_lettura;
    const Filtri& m_filtri;
};

struct EsitoLettura {
    TotaliCodici totali;
    QString errore;  ///< a file read only in part
};

// Each call fills its own totals, so parallel reads share no totals; a partly read file becomes an
// error text with its path and location.
EsitoLettura leggi(const LetturaMese& l, const Filtri& f)
{
    clearUpperVectorState();
    EsitoLettura e;
    SinkBilancio sink(e.totali, l, f);
    const cashbook::ReadOutcome r = cashbook::scanMonthFile(l.percorso, sink);
    if (r.partial())
        e.errore = l.percorso + u" ("_s + r.status.location + u')';
    return e;
}

/// Adds an account's totals to the codes of the lent list; a code it lacks is appended.
void accumula(const TotaliCodici& totali, const QString& descrizioneConto, const QString& filtro,
              bool filtroCodice, bool diverso)
{
    std::vector<cashbook::TCodiceMovimento>& lista = cashbook::statoCodici().ListaCodici;
    for (const TotaliCodici::Voce& v : totali.voci()) {
        const QString codice = TotaliCodici::codice(v.chiave);
        // The code filter is applied here, on each account's totals, not in the sink.
        if (filtroCodice && !CodiceInFiltroBilancio(codice, filtro, diverso))
            continue;
        // Linear search; UnisciCodiciDoppi keeps later duplicates from catching a total meant for
        // the first entry.
        auto it =
            std::find_if(lista.begin(), lista.end(),
                         [&](const cashbook::TCodiceMovimento& c) { return c.code == codice; });
        if (it != lista.end()) {
            it->total += v.totale;
            continue;
        }
        cashbook::AggiungiCodice(
            codice, u"- Codice non trovato sul conto > > > "_s + descrizioneConto + u" < < <"_s);
        // The total goes on the last entry, which is the one AggiungiCodice has just added.
        lista.back().total = v.totale;
    }
}

/// Every file of every account, read on threads threads when asked, in account order.
std::vector<EsitoLettura> leggiTutte(const std::vector<ContoBilancio>& conti, const Filtri& filtri,
                                     int threads)
{
    // Pointers into conti's vectors stay valid because conti is const and is not resized during
    // the reads.
    std::vector<const LetturaMese*> tutte;
    for (const ContoBilancio& c : conti)
        for (const LetturaMese& l : c.letture)
            tutte.push_back(&l);
    const auto leggiUna = [&filtri](const LetturaMese* l) { return leggi(*l, filtri); };
    std::vector<EsitoLettura> esiti;
    // A local pool is used only when more than one thread and more than one file are involved.
    if (threads > 1 && tutte.size() > 1) {
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        // blockingMapped returns results in input order, so both paths give the same order, which
        // bilancioDeiConti relies on.
        const QList<EsitoLettura> l = QtConcurrent::blockingMapped<QList<EsitoLettura>>(
            &pool, tutte.begin(), tutte.end(), leggiUna);
        esiti.assign(l.begin(), l.end());
    } else {
        esiti.reserve(tutte.size());
        for (const LetturaMese* l : tutte)
            esiti.push_back(leggiUna(l));
    }
    return esiti;
}

/// The listing of the codes with a total, in list order, with the groups' "Sommano" rows.
std::vector<RigaBilancio> elenco(std::vector<cashbook::TCodiceMovimento>& lista,
                                 const ParametriBilancio& p)
{
    std::vector<RigaBilancio> righe;
    // With grouping, the first code that has a total opens a group and collects every later code
    // of the same group. Without grouping, the first code with a total takes all the others.
    // Zeroing each total lists every code once.
    for (std::size_t i = 0; i < lista.size(); ++i) {
        if (!base::ValoreNonNullo(lista[i].total))
            continue;
        const QString gruppoDi = lista[i].code;
        double entrate = 0;
        double uscite = 0;
        for (std::size_t s = i; s < lista.size(); ++s) {
            cashbook::TCodiceMovimento& c = lista[s];
            if (!base::ValoreNonNullo(c.total) ||
                (p.raggruppa && !CodiciDelGruppo(c.code, gruppoDi, p.gruppo)))
                continue;
            (cashbook::CodiceEntrata(c.code) ? entrate : uscite) += c.total;
            righe.push_back({c.code, c.description, false, c.total, 0, 0});
            c.total = 0;
        }
        if (p.raggruppa)
            righe.push_back({QString(), u"Sommano"_s, true, 0, entrate, uscite});
    }
    return righe;
}

QString importo(double x)
{
    return base::FormattaNumero(base::impostazioni().TipoArrImportiPN, true, x);
}

}  // namespace

bool ControllaPeriodoBilancio(const ParametriBilancio& p, bool apertura)
{
    // When apertura is set, more than 3 years between y1 and y2 is refused.
    if (apertura && p.y2 - p.y1 > 3)
        return false;
    return controllaIntervallo(p);
}

QString TitoloBilancio(const ParametriBilancio& p)
{
    // The system's short date: two year digits with "Anno a due cifre".
    return base::statoRoutineVarie().PrefissoTitoli + u"Bilancio dal "_s +
           base::DataInTesto(p.d1, p.m1, p.y1) + u" al "_s + base::DataInTesto(p.d2, p.m2, p.y2) +
           u" del conto "_s + p.contoPrincipale;
}

QString FiltroCodiceBilancio(const QString& testo)
{
    // A normalized "AB" becomes "AB***"; a blank text stays blank, which bilancioDeiConti treats
    // as no filter.
    QString f = cashbook::NormalizzaCodice(testo, false).left(5);
    if (!f.trimmed().isEmpty())
        f = f.leftJustified(5, u'*');
    return f;
}

bool CodiceInFiltroBilancio(const QString& codice, const QString& filtro, bool diverso)
{
    // Both sides are padded to 5, and a missing filter position counts as a space: "A*C**" matches
    // "ABC12" and "AXC" but not "ABD12".
    const QString c = codice.left(5).leftJustified(5, u' ');
    bool uguale = true;
    for (int i = 0; i < 5 && uguale; ++i) {
        const QChar f = i < filtro.size() ? filtro[i] : u' ';
        uguale = f == u'*' || f == c[i];
    }
    return uguale != diverso;
}

bool AnnotazioneInFiltroBilancio(const QString& annotazione, const QString& frase, bool diverso)
{
    // frase is expected already cleaned by base::MaiuscoloPulito, as bilancioDeiConti does.
    return base::MaiuscoloPulito(annotazione).contains(frase) != diverso;
}

bool CodiciDelGruppo(const QString& s, const QString& p, const std::array<bool, 5>& gruppo)
{
    // Only the flagged positions must agree: with the first two flagged, "AB123" and "AB999" share
    // a group; with none flagged, every code does.
    const QString a = s.left(5).leftJustified(5, u' ');
    const QString b = p.left(5).leftJustified(5, u' ');
    for (int i = 0; i < 5; ++i)
        if (gruppo[std::size_t(i)] && a[i] != b[i])
            return false;
    return true;
}

void UnisciCodiciDoppi(std::vector<cashbook::TCodiceMovimento>& lista)
{
    // Later duplicates give their total to the first and become "-----" with total 0, which elenco
    // then skips.
    for (std::size_t p = 0; p < lista.size(); ++p) {
        for (std::size_t q = p + 1; q < lista.size(); ++q) {
            if (lista[q].code != lista[p].code)
                continue;
            lista[p].total += lista[q].total;
            lista[q].total = 0;
            lista[q].code = u"-----"_s;
        }
    }
}

void AggiungiRigaBilancio(report::Griglia& griglia, int& riga, const QString& codice,
                          const QString& descrizione, double a, double b, double te, double tu,
                          bool sommano)
{
    // Row 0 is never written; the grid grows by 100 rows when riga reaches its end.
    ++riga;
    if (riga >= griglia.rowCount())
        griglia.setRowCount(riga + 100);
    griglia.setCell(0, riga, codice);
    griglia.setCell(1, riga, descrizione);
    const auto percentuale = [](double base, double x) {
        return base::FormattaPercentuale(true, base, x);
    };
    // A movement's code may be blank: its row is a code's, not a group's "Sommano".
    if (sommano) {
        griglia.setCell(2, riga, QString());
        // On a "Sommano" row, b is the income, a the expense, and column 5 is their difference.
        griglia.setCell(3, riga, importo(b));
        griglia.setCell(4, riga, importo(a));
        griglia.setCell(5, riga, importo(b - a));
    } else if (cashbook::CodiceEntrata(codice)) {
        // The percentage is taken on the total of the same side, income or expense.
        griglia.setCell(2, riga, percentuale(te, b));
        griglia.setCell(3, riga, importo(b));
        griglia.setCell(4, riga, QString());
        griglia.setCell(5, riga, QString());
    } else {
        griglia.setCell(2, riga, percentuale(tu, b));
        griglia.setCell(3, riga, QString());
        griglia.setCell(4, riga, importo(b));
        griglia.setCell(5, riga, QString());
    }
}

std::array<int, 6> LarghezzeColonneBilancio(int larghezza)
{
    // With width 1000: short columns 60, amounts 130, description 1000 - 120 - 390 = 490, and
    // never under 40.
    const auto quota = [larghezza](double q) { return int(std::nearbyint(q * larghezza)); };
    const int corta = quota(0.06);
    const int importo = quota(0.13);
    return {corta,  std::max(40, larghezza - 2 * corta - 3 * importo), corta, importo, importo,
            importo};
}

void InserisciRigaBilancio(report::Griglia& griglia, int r)
{
    // Row 0 is never shifted or cleared.
    if (r <= 0)
        return;
    // Rows from r down shift one place and the grid's last row is lost; column 0 of row r keeps
    // its old code.
    for (int riga = griglia.rowCount() - 2; riga >= r; --riga)
        for (int c = 0; c < griglia.colCount(); ++c)
            griglia.setCell(c, riga + 1, griglia.cell(c, riga));
    for (int c = 1; c <= 5; ++c)
        griglia.setCell(c, r, QString());
}

RisultatoBilancio bilancioDeiConti(const std::vector<cashbook::Conto>& conti,
                                   const ParametriBilancio& p)
{
    RisultatoBilancio r;
    if (conti.empty())
        return r;
    const QString filtro = FiltroCodiceBilancio(p.codice);
    // A blank filter or an empty phrase switches that filter off.
    const bool filtroCodice = p.filtroCodice && !filtro.trimmed().isEmpty();
    Filtri filtri;
    filtri.frase = base::MaiuscoloPulito(p.annotazione);
    filtri.annotazione = p.filtroAnnotazione && !filtri.frase.isEmpty();
    filtri.diverso = p.annotazioneDiverso;

    // Every file is read first, on several threads when asked, then the totals go to the
    // codes in account order.
    std::vector<ContoBilancio> daLeggere;
    for (const cashbook::Conto& c : conti)
        daLeggere.push_back({cashbook::percorsoCodici(c), c.descrizione, lettureDelPeriodo(p, c)});
    const std::vector<EsitoLettura> esiti = leggiTutte(daLeggere, filtri, p.threads);

    PrestitoCodici prestito;
    // The list is borrowed here and taken back with prendi once every account has been added.
    std::vector<cashbook::TCodiceMovimento>& lista = prestito.lista();
    std::size_t prossima = 0;
    for (std::size_t k = 0; k < daLeggere.size(); ++k) {
        if (k == 0) {
            // The first account gives the count of codes read (used for the grid size); its totals
            // are reset and its descriptions pass through base::TogliQuadre.
            r.codiciLetti = cashbook::CaricaCodici(daLeggere[k].percorsoCodici, true);
            for (cashbook::TCodiceMovimento& c : lista) {
                c.total = 0;
                c.description = base::TogliQuadre(c.description);
            }
        } else {
            (void)cashbook::CaricaCodici(daLeggere[k].percorsoCodici, false);
            UnisciCodiciDoppi(lista);
        }
        TotaliCodici totali;
        // prossima walks the results in the order leggiTutte flattened them: account by account,
        // read by read.
        for (std::size_t i = 0; i < daLeggere[k].letture.size(); ++i, ++prossima) {
            const EsitoLettura& e = esiti[prossima];
            totali.unisci(e.totali);
            if (!e.errore.isEmpty())
                base::MostraErrore(u"Dati numerici errati nel file "_s + e.errore +
                                   u": letto solo in parte"_s);
        }
        accumula(totali, daLeggere[k].descrizione, filtro, filtroCodice, p.codiceDiverso);
    }

    std::vector<cashbook::TCodiceMovimento> codici = prestito.prendi();
    // The grand totals are split by the code's side before elenco zeroes the list's totals.
    for (const cashbook::TCodiceMovimento& c : codici)
        (cashbook::CodiceEntrata(c.code) ? r.totaleEntrate : r.totaleUscite) += c.total;
    r.righe = elenco(codici, p);
    return r;
}

void ScriviBilancio(report::Griglia& griglia, const RisultatoBilancio& r)
{
    const int n = r.codiciLetti;
    // With 30 codes, 60 rows is below 98 and the grid gets 100; with 60 codes it gets 120.
    griglia.setRowCount(2 * n > 98 ? 2 * n : 100);
    for (int riga = 1; riga < griglia.rowCount(); ++riga)
        for (int c = 0; c < griglia.colCount(); ++c)
            griglia.setCell(c, riga, QString());
    const double te = r.totaleEntrate;
    const double tu = r.totaleUscite;
    int riga = 0;
    for (const RigaBilancio& b : r.righe) {
        if (b.sommano)
            AggiungiRigaBilancio(griglia, riga, QString(), b.descrizione, b.uscite, b.entrate, te,
                                 tu, true);
        else
            AggiungiRigaBilancio(griglia, riga, b.codice, b.descrizione, 0, b.importo, te, tu,
                                 false);
    }
    ++riga;
    if (riga >= griglia.rowCount())
        griglia.setRowCount(riga + 100);
    // Closing row: the income and expense totals and their difference.
    const QStringList totaliRiga{u"~"_s,      u"~ Totali ~"_s, QString(),
                                 importo(te), importo(tu),     importo(te - tu)};
    for (int c = 0; c < 6; ++c)
        griglia.setCell(c, riga, totaliRiga[c]);
}

bool CalcolaBilancio(const ParametriBilancio& p, report::Griglia& griglia)
{
    // The old result is cleared even when no account is found.
    for (int r = 1; r < griglia.rowCount(); ++r)
        for (int c = 0; c < griglia.colCount(); ++c)
            griglia.setCell(c, r, QString());
    const std::vector<cashbook::Conto> conti = contiDelCalcolo(p);
    if (conti.empty())
        return false;
    ScriviBilancio(griglia, bilancioDeiConti(conti, p));
    return true;
}

void StampaBilancio(report::Griglia& griglia, const QString& titolo)
{
    int ultima = 0;
    // The last row with a description bounds the printed range.
    for (int r = griglia.rowCount() - 1; r >= 1 && ultima == 0; --r)
        if (!griglia.cell(1, r).isEmpty())
            ultima = r;
    report::CopiaInGrigliaAnteprima(griglia);
    report::AnteprimaStampaGriglia(report::statoAnteprima().StringGrid_st, 11, 0, 5, 0, ultima,
                                   ultima - 1, {0, 1}, {}, {}, false,
                                   base::ultima().ColonneStampaBilancio,
                                   base::PrefissoDataLavoro() + titolo, QString());
}

}  // namespace analysis
