/*
 * Reads the month files of one or more accounts into a shared movement list, sums the movements
 * into fixed slots by period, code or account, and derives from those sums the table that is shown
 * and listed in a grid. All state lives in the single StatoAnalisi returned by statoAnalisi(): the
 * raw sums in grezza survive between runs so a run with sommaPrecedenti can add to them, while
 * tabella is rebuilt from grezza at every run. A run goes through EseguiAnalisi: the period and
 * adding checks, then analisiDeiConti (reset unless adding, read, accumulate, copy, tidy,
 * describe, average, build rows), then RiempiGrigliaAnalisi and the optional sort and exclusion.
 * ScriviGraficoAnalisi later reads the grid together with the grouping of the last run.
 */
#include "analysis/analisi_dati.h"

#include "analysis/bilancio.h"
#include "analysis/configurazione_analisi.h"
#include "analysis/periodo_conti.h"
#include "analysis/totali_codici.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"
#include "report/griglia.h"

#include <QHash>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace analysis {

namespace {

// RigheDatiAnalisi finds the total row by matching this exact text in column 0, so this text
// decides how many data rows the grid is taken to hold.
const QString rigaTotale = u"-   Totale"_s;

/// A month file of the period and the account it belongs to.
struct Lettura : LetturaMese {
    int conto = 0;  ///< index into StatoAnalisi::contiLetti
};

// The yearly window as two day-month keys built in one fixed year; while attiva, a movement passes
// only if its own day and month, keyed in that same year, fall between da and a, whatever its real
// year.
struct Finestra {
    bool attiva = false;
    int da = 0;
    int a = 0;
};

// Receives each raw movement that scanMonthFile delivers, filters it by the file's date range and
// the window, and appends it to m_out as a TMovAnalisi; it holds references, so the Lettura and
// Finestra must outlive the scan, as they do inside leggi.
class SinkAnalisi final : public cashbook::MovementSink {
public:
    SinkAnalisi(std::vector<TMovAnalisi>& out, const Lettura& l, const Finestra& f)
        : m_out(out), m_lettura(l), m_finestra(f)
    {
    }
    void movement(const cashbook::RawMovement& r) override
    {
        TMovAnalisi m;
        // With perChiave the raw key is a full date key, compared directly with da..a and then
        // split into day, month and year.
        if (m_lettura.perChiave) {
            if (r.dateKey < m_lettura.da || r.dateKey > m_lettura.a)
                return;
            base::ChiaveInData(r.dateKey, m.giorno, m.mese, m.anno);
        } else {
            // Otherwise only the day is taken from the key, by the two remainders, and tested
            // against da..a as a day range; the month and year come from the file being read.
            m.giorno = (r.dateKey % 500) % 35;
            if (m.giorno < m_lettura.da || m.giorno > m_lettura.a)
                return;
            m.mese = m_lettura.mese;
            m.anno = m_lettura.anno;
        }
        if (m_finestra.attiva) {
            // Every movement is keyed in the same year as the window bounds, so only its day and
            // month are compared and the window repeats each year.
            const int k = base::ChiaveDataOZero(m.giorno, m.mese, 2000);
            if (k < m_finestra.da || k > m_finestra.a)
                return;
        }
        m.importo = r.amount;
        m.conto = m_lettura.conto;
        // The code is cut to the 5 bytes the array holds: a code "ABCDEFG" is kept as "ABCDE".
        m.lunghezzaCodice = quint8(std::min<qsizetype>(r.code.size(), 5));
        for (int i = 0; i < m.lunghezzaCodice; ++i)
            m.codice[std::size_t(i)] = r.code[i];
        // An empty code is never an income; any code starting with E or e is.
        m.entrata = m.lunghezzaCodice > 0 && (m.codice[0] == 'E' || m.codice[0] == 'e');
        m_out.push_back(m);
    }

private:
    std::vector<TMovAnalisi>& m_out;
    const Lettura& m_lettura;
    const Finestra& m_finestra;
};

// Each call fills its own vector, so parallel calls share no output; the caller merges the vectors
// afterwards.
std::vector<TMovAnalisi> leggi(const Lettura& l, const Finestra& f)
{
    clearUpperVectorState();
    std::vector<TMovAnalisi> v;
    SinkAnalisi sink(v, l, f);
    (void)cashbook::scanMonthFile(l.percorso, sink);
    return v;
}

/// A period and the accounts p chooses: all of the list, or its ticked ones.
PeriodoConti periodoDi(const ParametriAnalisi& p, int d1, int m1, int y1, int d2, int m2, int y2)
{
    // The first flag is false only for modo 0 ("attivo"); the second is false only for modo 2
    // ("selezionati").
    return {d1,      m1,        y1, d2, m2, y2, QString(), p.modoConti != 0, p.modoConti != 2,
            p.conti, p.spuntati};
}

Finestra finestraDi(const ParametriAnalisi& p)
{
    return {p.periodoAnnuale, base::ChiaveDataOZero(p.giornoDal, p.meseDal, 2000),
            base::ChiaveDataOZero(p.giornoAl, p.meseAl, 2000)};
}

// Reads every file, in parallel on a private pool capped at threads when there is more than one
// file, and appends the movements to the shared list. blockingMapped keeps the input order, so the
// list comes out in the order of letture whether it was read on one thread or many. The workers
// only build their own vectors; the shared state is touched on the calling thread once they have
// all finished.
void leggiTutte(const std::vector<Lettura>& letture, const Finestra& f, int threads)
{
    StatoAnalisi& s = statoAnalisi();
    const auto leggiUna = [&f](const Lettura& l) { return leggi(l, f); };
    std::vector<std::vector<TMovAnalisi>> parti;
    if (threads > 1 && letture.size() > 1) {
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        const QList<std::vector<TMovAnalisi>> l =
            QtConcurrent::blockingMapped<QList<std::vector<TMovAnalisi>>>(&pool, letture, leggiUna);
        parti.assign(l.begin(), l.end());
    } else {
        parti.reserve(letture.size());
        for (const Lettura& l : letture)
            parti.push_back(leggiUna(l));
    }
    for (const std::vector<TMovAnalisi>& v : parti) {
        s.movimenti.insert(s.movimenti.end(), v.begin(), v.end());
        s.MovimentiAnalizzati += int(v.size());
    }
}

int indiceConto(const QString& numero)
{
    StatoAnalisi& s = statoAnalisi();
    // The same account number always gets the same index, so movements of one account read twice
    // share one entry.
    const qsizetype i = s.contiLetti.indexOf(numero);
    if (i >= 0)
        return int(i);
    s.contiLetti << numero;
    return int(s.contiLetti.size() - 1);
}

/// Adds an account's files of the period.
void aggiungiLetture(std::vector<Lettura>& letture, const PeriodoConti& periodo,
                     const cashbook::Conto& conto)
{
    const int indice = indiceConto(conto.numero);
    for (const LetturaMese& l : lettureDelPeriodo(periodo, conto))
        letture.push_back({l, indice});
}

int trimestre(int mese)
{
    // Any month above 9 counts as the 4th quarter, and any month up to 3, zero or below included,
    // as the 1st.
    return mese <= 3 ? 1 : mese <= 6 ? 2 : mese <= 9 ? 3 : 4;
}

int semestre(int mese)
{
    return mese <= 6 ? 1 : 2;
}

QString annoTesto(int anno, bool anno4Cifre)
{
    return anno4Cifre ? QString::number(anno) : base::DueCifreFinali(anno);
}

/// Only the first table error after a reset is shown.
void erroreTabella(const QString& testo)
{
    StatoAnalisi& s = statoAnalisi();
    // erroreArmato is set again only when analisiDeiConti restarts the table, so runs that add to
    // a table show no further table error once one has been shown.
    if (!s.erroreArmato)
        return;
    s.erroreArmato = false;
    base::ErroreTr(testo);
}

void aggiungi(SlotAnalisi& slot, const TMovAnalisi& m, int utilizzo)
{
    // For Entrate and Uscite the amount is added as it is; for the balance kinds an income adds
    // and an expense subtracts, so E 100 and U 30 give 70 under Saldo, and U 30 alone gives +30
    // under Uscite.
    if (utilizzo == UsaEntrate || utilizzo == UsaUscite || m.entrata)
        slot.valore += m.importo;
    else
        slot.valore -= m.importo;
    ++slot.conteggio;
    slot.usato = true;
}

bool inUso(const SlotAnalisi& slot)
{
    return slot.usato || !slot.etichetta.isEmpty();
}

/// The last slot with a label or a movement, 1 when none.
int ultimoSlot(const std::vector<SlotAnalisi>& t)
{
    // Scans from the end and returns a 1-based count: if only slots 0 and 4 are in use, it returns
    // 5.
    for (int i = int(t.size()); i >= 1; --i)
        if (inUso(t[std::size_t(i - 1)]))
            return i;
    return 1;
}

bool tabellaRiempita()
{
    const std::vector<SlotAnalisi>& t = statoAnalisi().grezza;
    return std::any_of(t.cbegin(), t.cend(), inUso);
}

/// Slot 1 is the start date's period; a month's total or a week day is the same slot from any
/// start, as a code or an account is.
bool contaDallInizio(int raggruppamento)
{
    // These groupings derive their index from the start date through IndicePeriodo (the month
    // grouping by the default case); totals by month and week days do not.
    switch (raggruppamento) {
        case PerQuindicina:
        case PerMese:
        case PerTrimestre:
        case PerSemestre:
        case PerAnno:
        case PerGiorno:
            return true;
        default:
            return false;
    }
}

void accumulaPeriodi(const ParametriAnalisi& p, int raggruppamento, const QString& filtro)
{
    StatoAnalisi& s = statoAnalisi();
    for (const TMovAnalisi& m : s.movimenti) {
        if (!MovimentoConta(m, p.utilizzo, filtro, p.diversi))
            continue;
        const int i = IndicePeriodo(m, raggruppamento, p.d1, p.m1, p.y1);
        // An index outside the table is reported once and the movement is dropped; for example,
        // grouping by day from 1 January with 372 slots a year passes 1800 during December of the
        // fifth year.
        if (i < 1 || i > MaxSlotAnalisi) {
            erroreTabella(u"Dato fuori intervallo"_s);
            continue;
        }
        SlotAnalisi& slot = s.grezza[std::size_t(i - 1)];
        aggiungi(slot, m, p.utilizzo);
        // The label comes from the first movement that reaches the slot; later movements only add
        // to it.
        if (slot.etichetta.isEmpty())
            slot.etichetta = EtichettaPeriodo(m, raggruppamento, p.anno4Cifre);
    }
}

void accumulaChiavi(const ParametriAnalisi& p, int raggruppamento, const QString& filtro)
{
    StatoAnalisi& s = statoAnalisi();
    std::vector<SlotAnalisi>& t = s.grezza;
    // A blank code is a key too: its slot is used and keeps an empty label.
    QHash<QString, int> perEtichetta;
    // Walks down from the last slot so that, where two used slots share a label, the lower index
    // is the one kept in the map.
    for (int i = MaxSlotAnalisi - 1; i >= 0; --i)
        if (inUso(t[std::size_t(i)]))
            perEtichetta.insert(t[std::size_t(i)].etichetta, i);
    // First-free-slot cursor; it only moves forward, because no slot is freed during the loop.
    std::size_t vuoto = 0;
    // Codes as bytes, accounts as indexes: a movement is placed without decoding its key.
    QHash<quint64, int> perChiave;
    for (const TMovAnalisi& m : s.movimenti) {
        if (!MovimentoConta(m, p.utilizzo, filtro, p.diversi))
            continue;
        // Starting from 1 keeps codes of different lengths apart: "" is 1 and "A" is 0x141, and 5
        // bytes after the leading 1 still fit in 64 bits.
        quint64 k = 1;
        if (raggruppamento == PerCodici)
            for (int i = 0; i < m.lunghezzaCodice; ++i)
                k = (k << 8) | quint8(m.codice[std::size_t(i)]);
        else
            k = quint64(m.conto);
        int slot = perChiave.value(k, -1);
        if (slot < 0) {
            // Labels are upper-cased, so codes differing only in case have different keys but meet
            // in one slot through perEtichetta.
            const QString chiave =
                (raggruppamento == PerCodici ? m.codiceTesto() : s.contiLetti.value(m.conto))
                    .toUpper();
            slot = perEtichetta.value(chiave, -1);
            if (slot < 0) {
                while (vuoto < t.size() && inUso(t[vuoto]))
                    ++vuoto;
                // When the table is full the movement is dropped, and its key is not cached, so
                // each later movement with that key tries again and is dropped the same way.
                if (vuoto == t.size()) {
                    erroreTabella(u"Superata lista tabella analisi"_s);
                    continue;
                }
                slot = int(vuoto);
                t[vuoto].etichetta = chiave;
                t[vuoto].usato = true;
                perEtichetta.insert(chiave, slot);
            }
            perChiave.insert(k, slot);
        }
        aggiungi(t[std::size_t(slot)], m, p.utilizzo);
    }
}

/// Drops the slots for which togli answers true among the first n; the rest move up.
template <typename F>
void compatta(int n, F togli)
{
    // Works on the shown table, never on grezza; kept slots keep their order and the freed tail is
    // reset to empty slots.
    std::vector<SlotAnalisi>& t = statoAnalisi().tabella;
    std::size_t dest = 0;
    for (std::size_t i = 0; i < std::size_t(n); ++i) {
        if (togli(i, t[i]))
            continue;
        if (dest != i)
            t[dest] = std::move(t[i]);
        ++dest;
    }
    for (std::size_t i = dest; i < std::size_t(n); ++i)
        t[i] = {};
}

void togliRigheVuote(bool tutte)
{
    bool trovata = false;
    // Example with slots empty, empty, A, empty, B: tutte false gives A, empty, B; tutte true
    // gives A, B.
    compatta(UltimoSlotAnalisi(), [&](std::size_t, const SlotAnalisi& s) {
        if (inUso(s)) {
            trovata = true;
            return false;
        }
        return tutte || !trovata;
    });
}

void RaggruppaCodici(const std::array<bool, 5>& posizioni)
{
    std::vector<SlotAnalisi>& t = statoAnalisi().tabella;
    // Ticked positions may differ; CodiciDelGruppo compares the positions it is given.
    std::array<bool, 5> uguali{};
    for (std::size_t i = 0; i < 5; ++i)
        uguali[i] = !posizioni[i];
    const int n = UltimoSlotAnalisi();
    bool unito = false;
    // Each used slot absorbs every later slot of its group into its value and count and keeps its
    // own label; the absorbed slots are emptied.
    for (int pi = 0; pi < n; ++pi) {
        SlotAnalisi& p = t[std::size_t(pi)];
        if (!inUso(p))
            continue;
        for (int qi = pi + 1; qi < n; ++qi) {
            SlotAnalisi& q = t[std::size_t(qi)];
            if (!inUso(q) || !CodiciDelGruppo(p.etichetta, q.etichetta, uguali))
                continue;
            p.valore += q.valore;
            p.conteggio += q.conteggio;
            q = {};
            unito = true;
        }
    }
    if (unito)
        compatta(n, [](std::size_t, const SlotAnalisi& s) {
            return !inUso(s) && base::ValoreNullo(s.valore);
        });
}

/// Code labels of at most 5 characters become their descriptions in an account's codes file.
void descrizioniCodici(int n, const cashbook::Conto& conto)
{
    std::vector<SlotAnalisi>& t = statoAnalisi().tabella;
    // Held for the whole loop, so the codes loaded for this account are the ones DescrizioneCodice
    // looks up.
    PrestitoCodici prestito;
    (void)cashbook::CaricaCodici(cashbook::percorsoCodici(conto), true);
    for (int i = 0; i < n; ++i) {
        SlotAnalisi& s = t[std::size_t(i)];
        // Labels longer than 5 characters cannot be codes and are left as they are; a code with no
        // description keeps its text.
        if (s.etichetta.isEmpty() || s.etichetta.size() > 5)
            continue;
        const QString d = cashbook::DescrizioneCodice(s.etichetta);
        if (!d.isEmpty())
            s.etichetta = d;
    }
}

void descrizioni(int raggruppamento, const std::vector<cashbook::Conto>& conti)
{
    std::vector<SlotAnalisi>& t = statoAnalisi().tabella;
    const int n = UltimoSlotAnalisi();
    // Account labels are the upper-cased account numbers set by accumulaChiavi, which
    // DescrizioneConto turns into descriptions.
    if (raggruppamento == PerConti) {
        for (int i = 0; i < n; ++i)
            if (!t[std::size_t(i)].etichetta.isEmpty())
                t[std::size_t(i)].etichetta =
                    cashbook::DescrizioneConto(t[std::size_t(i)].etichetta);
        return;
    }
    for (const cashbook::Conto& c : conti)
        descrizioniCodici(n, c);
}

}  // namespace

QString TMovAnalisi::codiceTesto() const
{
    // Decoding happens only when text is needed, for the filter or a label, never while reading.
    return platform::decodeCp1252(QByteArrayView(codice.data(), lunghezzaCodice));
}

StatoAnalisi& statoAnalisi()
{
    // The StateReset is registered on the first call; its callback replaces the whole state with a
    // freshly built StatoAnalisi.
    static const platform::StateReset reset{[] { statoAnalisi() = {}; }};
    static StatoAnalisi s;
    return s;
}

QString NomeRaggruppamento(int raggruppamento)
{
    return raggruppamento == PerTotaliMese ? u"Totali x Mese"_s
                                           : VoceRaggruppamento(raggruppamento);
}

QString VoceRaggruppamento(int raggruppamento)
{
    // The order must match RaggruppamentoAnalisi, since the value is used directly as the index.
    static const std::array<const char16_t*, 10> voci{
        u"Totali Mese", u"gg Settimana", u"Quindicina", u"Mese",  u"Trimestre",
        u"Semestre",    u"Anno",         u"Codici",     u"Conti", u"Giorno"};
    if (raggruppamento < 0 || raggruppamento > 9)
        raggruppamento = PerMese;
    return QString::fromUtf16(voci[std::size_t(raggruppamento)]);
}

QString NomeUtilizzo(int utilizzo)
{
    // UsaSaldo and UsaSaldoTot both read "Saldo".
    return utilizzo == UsaEntrate ? u"Entrate"_s : utilizzo == UsaUscite ? u"Uscite"_s : u"Saldo"_s;
}

bool ControllaPeriodoAnalisi(const ParametriAnalisi& p)
{
    // The 30-year question is asked before the order of the dates is checked; the 100-year limit
    // applies even after a yes.
    if (p.y2 - p.y1 > 30 && !base::DomandaTr(u"Confermi elaborazione superiore a 30 anni"_s))
        return false;
    if (base::ErroreSeTr(base::ChiaveData(p.d2, p.m2, p.y2) < base::ChiaveData(p.d1, p.m1, p.y1),
                         u"Intervallo errato"_s))
        return false;
    if (p.y2 - p.y1 > 100) {
        base::ErroreTr(u"data errata"_s);
        return false;
    }
    return true;
}

bool ControllaSommaAnalisi(const ParametriAnalisi& p)
{
    const StatoAnalisi& s = statoAnalisi();
    // Passes when the run does not add, when there is nothing to add to, or when the table's own
    // grouping does not count its slots from the start date.
    if (!p.sommaPrecedenti || !tabellaRiempita() || !contaDallInizio(s.raggruppamento))
        return true;
    if (p.d1 == s.giornoTabella && p.m1 == s.meseTabella && p.y1 == s.annoTabella)
        return true;
    base::ErroreTrPiuTr(u"Per sommare ai dati precedenti il periodo deve iniziare il "_s,
                        base::DataInTesto(s.giornoTabella, s.meseTabella, s.annoTabella),
                        u", come la tabella"_s);
    return false;
}

QString TestoPeriodoAnalisi(const ParametriAnalisi& p)
{
    return u"dal "_s + base::DataInTesto(p.d1, p.m1, p.y1) + u" al "_s +
           base::DataInTesto(p.d2, p.m2, p.y2);
}

int RaggruppamentoDellaCorsa(const ParametriAnalisi& p)
{
    if (p.sommaPrecedenti && tabellaRiempita())
        return statoAnalisi().raggruppamento;
    // A run that does not add takes p's grouping, with any index outside 0 to 9 counted as month.
    return p.raggruppamento < 0 || p.raggruppamento > 9 ? PerMese : p.raggruppamento;
}

QString TitoloAutomatico(const ParametriAnalisi& p)
{
    const int g = RaggruppamentoDellaCorsa(p);
    QString t = NomeUtilizzo(p.utilizzo);
    if (g != PerTotaliMese)
        t += u" x "_s + VoceRaggruppamento(g);
    // The average note is appended with no space before it.
    t = (t + u' ' + TestoPeriodoAnalisi(p)).trimmed();
    if (p.media)
        t += u"(a valori medi)"_s;
    return t;
}

// Examples: quindicina from March, 20 May of the same year gives 2+2*2 = 6; quarter from May,
// February of the next year gives 1-2+1+4 = 4; month from November 2020, February 2021 gives
// 2-11+1+12 = 4. Days use 31 slots per month and 372 per year, so days that do not exist, such as
// 31 April, leave their slots empty.
int IndicePeriodo(const TMovAnalisi& m, int raggruppamento, int d1, int m1, int y1)
{
    const int dy = m.anno - y1;
    switch (raggruppamento) {
        case PerTotaliMese:
            return m.mese;
        case PerGiorniSettimana:
            return base::GiornoSettimana(m.giorno, m.mese, m.anno);
        case PerQuindicina:
            return (m.giorno <= 15 ? 1 : 2) + 2 * (m.mese - m1) + 24 * dy;
        case PerTrimestre:
            return trimestre(m.mese) - trimestre(m1) + 1 + 4 * dy;
        case PerSemestre:
            return semestre(m.mese) - semestre(m1) + 1 + 2 * dy;
        case PerAnno:
            return dy + 1;
        case PerGiorno:
            return m.giorno - d1 + 1 + 31 * (m.mese - m1) + 372 * dy;
        default:
            return m.mese - m1 + 1 + 12 * dy;
    }
}

QString EtichettaPeriodo(const TMovAnalisi& m, int raggruppamento, bool anno4Cifre)
{
    const QString y = annoTesto(m.anno, anno4Cifre);
    switch (raggruppamento) {
        case PerTotaliMese:
            return base::NomeMese(m.mese);
        case PerGiorniSettimana: {
            static const std::array<const char16_t*, 7> nomi{u"Lun", u"Mar", u"Mer", u"Gio",
                                                             u"Ven", u"Sab", u"Dom"};
            const int g = base::GiornoSettimana(m.giorno, m.mese, m.anno);
            // A week day outside 1 to 7 gets an empty label.
            return g >= 1 && g <= 7 ? QString::fromUtf16(nomi[std::size_t(g - 1)]) : QString();
        }
        case PerQuindicina:
            return QString::number(m.giorno <= 15 ? 1 : 2) + u'.' + QString::number(m.mese) + u'.' +
                   y;
        case PerTrimestre:
            return QString::number(trimestre(m.mese)) + u'.' + y;
        case PerSemestre:
            return QString::number(semestre(m.mese)) + u'.' + y;
        case PerAnno:
            return y;
        case PerGiorno:
            return base::DataInTesto(m.giorno, m.mese, m.anno);
        default:
            return (anno4Cifre ? base::NomeMeseBreve(m.mese) : base::DueCifre(m.mese)) + u'.' + y;
    }
}

bool MovimentoConta(const TMovAnalisi& m, int utilizzo, const QString& filtro, bool diversi)
{
    // Zero amounts never count, so they never mark a slot as used.
    if (utilizzo == UsaEntrate && !m.entrata)
        return false;
    if (utilizzo == UsaUscite && m.entrata)
        return false;
    if (!base::ValoreNonNullo(m.importo))
        return false;
    if (filtro.isEmpty())
        return true;
    return CodiceInFiltroBilancio(m.codiceTesto(), filtro, diversi);
}

void LeggiMovimentiPeriodo(const ParametriAnalisi& p, const cashbook::Conto& conto, int d1, int m1,
                           int y1, int d2, int m2, int y2)
{
    std::vector<Lettura> letture;
    aggiungiLetture(letture, periodoDi(p, d1, m1, y1, d2, m2, y2), conto);
    leggiTutte(letture, finestraDi(p), p.threads);
}

void RaccogliMovimenti(const ParametriAnalisi& p, const std::vector<cashbook::Conto>& conti)
{
    StatoAnalisi& s = statoAnalisi();
    // The account indexes start afresh each run, so a movement's conto refers to this run's
    // contiLetti only.
    s.movimenti.clear();
    s.contiLetti.clear();
    // All accounts' files are listed first so they are read together.
    const PeriodoConti periodo = periodoDi(p, p.d1, p.m1, p.y1, p.d2, p.m2, p.y2);
    std::vector<Lettura> letture;
    for (const cashbook::Conto& c : conti)
        aggiungiLetture(letture, periodo, c);
    leggiTutte(letture, finestraDi(p), p.threads);
}

std::vector<cashbook::Conto> contiAnalisi(const ParametriAnalisi& p, const cashbook::Conto& attivo)
{
    if (p.modoConti == 0)
        return {attivo};
    return contiDellaLista(periodoDi(p, p.d1, p.m1, p.y1, p.d2, p.m2, p.y2));
}

int UltimoSlotAnalisi()
{
    return ultimoSlot(statoAnalisi().tabella);
}

RisultatoAnalisi analisiDeiConti(const ParametriAnalisi& p,
                                 const std::vector<cashbook::Conto>& conti)
{
    StatoAnalisi& s = statoAnalisi();
    // The filter pattern is built only when p.filtro is set; an empty pattern lets every code
    // through.
    const QString filtro = p.filtro ? FiltroCodiceBilancio(p.codice).trimmed() : QString();
    // A run that adds to nothing starts the table as any other run.
    if (!p.sommaPrecedenti || !tabellaRiempita()) {
        // A restart clears the raw sums and the accounts, fixes the grouping and start date that
        // later adding runs must keep, and arms the table error.
        s.grezza.assign(MaxSlotAnalisi, {});
        s.contiTabella.clear();
        s.raggruppamento = RaggruppamentoDellaCorsa(p);
        s.giornoTabella = p.d1;
        s.meseTabella = p.m1;
        s.annoTabella = p.y1;
        s.erroreArmato = true;
    }
    // The table's accounts build up over adding runs, one entry per account number.
    for (const cashbook::Conto& c : conti)
        if (std::none_of(s.contiTabella.cbegin(), s.contiTabella.cend(),
                         [&c](const cashbook::Conto& t) { return t.numero == c.numero; }))
            s.contiTabella.push_back(c);
    // This is the table's grouping, which differs from p.raggruppamento when the run adds to an
    // existing table.
    const int g = s.raggruppamento;
    RaccogliMovimenti(p, conti);
    if (g == PerCodici || g == PerConti)
        accumulaChiavi(p, g, filtro);
    else
        accumulaPeriodi(p, g, filtro);
    // What is shown is made from the sums: a later run adds to the sums, never to divided,
    // averaged, merged, described or carried-forward values.
    s.tabella = s.grezza;
    togliRigheVuote(p.togliVuote);
    if (g == PerCodici && p.raggruppa)
        RaggruppaCodici(p.posizioni);
    // Only slots up to the last used one are divided, and a null divisor leaves every value as it
    // is.
    if (p.dividi && base::ValoreNonNullo(p.divisore))
        for (int i = 0; i < UltimoSlotAnalisi(); ++i)
            s.tabella[std::size_t(i)].valore /= p.divisore;
    if ((g == PerCodici || g == PerConti) && !p.usaCodici)
        descrizioni(g, s.contiTabella);
    // The average comes after the division: a sum of 300 over 3 movements with divisor 1 becomes
    // 100.
    if (p.media)
        for (SlotAnalisi& slot : s.tabella)
            slot.valore = base::DividiReali(slot.valore, slot.conteggio);

    RisultatoAnalisi r;
    r.intestazione = NomeRaggruppamento(g);
    r.utilizzo = p.utilizzo;
    const int n = UltimoSlotAnalisi();
    r.righe.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        SlotAnalisi& slot = s.tabella[std::size_t(i)];
        // The total adds each value before it is replaced. Under Saldo tot., values 100, 0, -30
        // are shown as 100, 0, 70 with a total of 70, and null values stay null; the replacement
        // is written into the shown table.
        r.totale += slot.valore;
        // The balance carried forward replaces each value shown.
        if (p.utilizzo == UsaSaldoTot && base::ValoreNonNullo(slot.valore))
            slot.valore = r.totale;
        r.righe.push_back({slot.etichetta, slot.valore, slot.conteggio});
    }
    return r;
}

bool EseguiAnalisi(const ParametriAnalisi& p, const std::vector<cashbook::Conto>& conti,
                   report::Griglia& griglia)
{
    if (!ControllaPeriodoAnalisi(p) || !ControllaSommaAnalisi(p))
        return false;
    const RisultatoAnalisi r = analisiDeiConti(p, conti);
    RiempiGrigliaAnalisi(griglia, r);
    const int n = int(r.righe.size());
    // Sorting and exclusion touch only the n data rows, never the total row below them.
    if (p.ordinaSuccessive && p.ordine != OrdNessuno)
        OrdinaGrigliaAnalisi(griglia, n, p.ordine, p.crescente);
    if (p.escludiSuccessive)
        EscludiRighe(
            griglia, n, p.soglia, p.sogliaPercentuale, p.sogliaMax,
            AggiornaTestiEsclusione(p.sogliaPercentuale, p.sogliaMax, NomeUtilizzo(p.utilizzo))
                .didascalia);
    return true;
}

void RiempiGrigliaAnalisi(report::Griglia& griglia, const RisultatoAnalisi& r)
{
    const int n = int(r.righe.size());
    const double totale = r.totale;
    // The header, n data rows, the total row and at least one blank row, and never fewer than 21
    // rows.
    const int righe = std::max(n + 3, 21);
    griglia.setColCount(5);
    griglia.setRowCount(righe);
    griglia.setCell(0, 0, r.intestazione);
    griglia.setCell(1, 0, NomeUtilizzo(r.utilizzo));
    griglia.setCell(2, 0, u"%"_s);
    griglia.setCell(3, 0, u"Grafico"_s);
    griglia.setCell(4, 0, u"N."_s);
    const int picture = base::impostazioni().TipoArrImportiPN;
    for (int riga = 1; riga <= n; ++riga) {
        const RigaAnalisi& s = r.righe[std::size_t(riga - 1)];
        const QString valore = base::FormattaNumero(picture, true, s.valore);
        griglia.setCell(0, riga, s.etichetta);
        griglia.setCell(1, riga, valore);
        griglia.setCell(2, riga, base::FormattaPercentuale(true, totale, s.valore));
        // "No" only when both the label and the formatted value are empty.
        griglia.setCell(3, riga, s.etichetta.isEmpty() && valore.isEmpty() ? u"No"_s : u"Si"_s);
        griglia.setCell(4, riga, QString::number(riga));
    }
    griglia.setCell(0, n + 1, rigaTotale);
    griglia.setCell(1, n + 1, base::FormattaNumero(picture, true, totale));
    griglia.setCell(2, n + 1, base::FormattaPercentuale(true, totale, totale));
    griglia.setCell(3, n + 1, QString());
    griglia.setCell(4, n + 1, QString());
    for (int riga = n + 2; riga < righe; ++riga)
        for (int c = 0; c < 5; ++c)
            griglia.setCell(c, riga, QString());
    // Keeps the current column and moves to the first data row.
    griglia.setCurrent(griglia.col(), 1);
}

void IntestaGrigliaAnalisi(report::Griglia& griglia)
{
    const QStringList testa{QString(), u"Valore"_s, u"%"_s, u"Grafico"_s, u"N."_s};
    for (int c = 0; c < 5; ++c)
        griglia.setCell(c, 0, testa[c]);
}

int RigheDatiAnalisi(const report::Griglia& griglia)
{
    // Returns the count of data rows above the first total row; a grid with no total row, as after
    // IntestaGrigliaAnalisi alone, gives 0.
    for (int r = 1; r < griglia.rowCount(); ++r)
        if (griglia.cell(0, r) == rigaTotale)
            return r - 1;
    return 0;
}

bool GrigliaAnalisiVuota(const report::Griglia& griglia)
{
    for (int r = 1; r < griglia.rowCount(); ++r)
        if (!griglia.cell(0, r).isEmpty() || !griglia.cell(1, r).isEmpty())
            return false;
    return true;
}

void CambiaGraficoRiga(report::Griglia& griglia, int riga)
{
    if (riga < 1 || riga >= griglia.rowCount())
        return;
    const QString cella = griglia.cell(3, riga);
    // The total row and the blank rows have an empty cell here and so cannot be toggled.
    if (cella.isEmpty())
        return;
    griglia.setCell(3, riga, cella == u"Si" ? u"No"_s : u"Si"_s);
}

EsitoGraficoAnalisi ScriviGraficoAnalisi(const report::Griglia& griglia, const QString& percorso,
                                         const QString& titolo, const ImpostazioniGrafico& imp,
                                         bool multi, int usoGrafici, int lunghezza)
{
    // The grouping is the one of the last run, read from the shared state rather than from the
    // grid.
    const int g = statoAnalisi().raggruppamento;
    const bool corte = (g == PerCodici || g == PerConti) && usoGrafici == 2;
    std::vector<RigaGrafico> righe;
    // Every row below the header is handed over, the total and blank rows included; their
    // "Grafico" cell is not "Si", so they are flagged as not charted.
    for (int r = 1; r < griglia.rowCount(); ++r)
        righe.push_back({EtichettaGrafico(griglia.cell(0, r), corte, lunghezza), griglia.cell(1, r),
                         griglia.cell(3, r) == u"Si"});
    const EsitoScritturaGrafico esito = ScriviDatiGrafico(percorso, titolo, righe, imp, multi);
    // The write error is reported on its own; the result depends only on whether the file holds a
    // point, and the points per series are counted only for the multi-series windows.
    if (!esito.scritto)
        base::ErroreTrPiu(u"Impossibile scrivere il file "_s, percorso);
    if (!esito.ok)
        return {};
    return {true, multi ? NumeroPuntiSerie(imp.tipo, NomeRaggruppamento(g), esito.puntiPre) : 0};
}

}  // namespace analysis
