#include "analysis/ricerca.h"

#include "analysis/analisi_ricerca.h"
#include "analysis/bilancio.h"
#include "analysis/totali_codici.h"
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
#include "platform/cp1252.h"
#include "report/anteprima.h"
#include "report/griglia.h"

#include <QDate>
#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <array>
#include <bit>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace analysis {

namespace {

/// One month file of the period with its account's description, for the result rows.
struct Lettura : LetturaMese {
    QString conto;
};

struct ContoRicerca {
    QString descrizione;
    std::vector<Lettura> letture;
};

/// A movement that passed the filter; the reading thread also writes its texts.
struct Trovato {
    qint32 chiave = 0;
    qint32 progressivo = 0;
    double importo = 0;
    int giorno = 0;
    int mese = 0;
    int anno = 0;
    QByteArray codice;
    QByteArray annotazione;
    RigaRicerca riga;  ///< all but the balance and the row number
    bool entrata = false;
    // The row's texts read back as the totals read them.
    double entrateLette = 0;
    double usciteLette = 0;
    bool entrateErrate = false;
    bool usciteErrate = false;
    int chiaveData = 0;
};

struct EsitoLettura {
    std::vector<Trovato> trovati;
    QString errore;  ///< a file read only in part
};

/// Upper case of each Windows-1252 byte; a byte whose upper case is not one byte of the
/// code page is marked, and a text holding one is compared through QString.
struct Maiuscole {
    std::array<char, 256> byte{};
    std::array<bool, 256> complesso{};
    Maiuscole()
    {
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QString u = platform::decodeCp1252(QByteArrayView(&c, 1)).toUpper();
            const QByteArray e = platform::encodeCp1252(u);
            if (e.size() == 1 && platform::decodeCp1252(e) == u)
                byte[std::size_t(b)] = e[0];
            else
                complesso[std::size_t(b)] = true;
        }
    }
};

const Maiuscole& maiuscole()
{
    static const Maiuscole m;
    return m;
}

quint64 chiaveCodice(QByteArrayView c)
{
    quint64 k = quint64(std::min<qsizetype>(c.size(), 7));
    for (qsizetype i = 0; i < c.size() && i < 7; ++i)
        k |= quint64(quint8(c[i])) << (8 * (i + 1));
    return k;
}

/// The filter over raw movements: the same answers as MovimentoInFiltro without decoding
/// the texts of the movements that do not pass.
class FiltroGrezzo {
public:
    FiltroGrezzo(const FiltroRicerca& f, const std::unordered_set<quint64>& codiciDescritti)
        : m_f(f), m_descritti(codiciDescritti)
    {
        const auto codifica = [this](const QString& s, QByteArray& b) {
            b = platform::encodeCp1252(s);
            if (platform::decodeCp1252(b) != s)
                m_lento = true;
        };
        codifica(f.pattern, m_pattern);
        codifica(f.fraseAnnotazione, m_frase);
        if (m_f.codice && m_pattern.size() < 5)
            m_pattern = m_pattern.leftJustified(5, ' ');
        if (!m_frase.isEmpty()) {
            const Maiuscole& tab = maiuscole();
            m_maiuscola = &tab.byte;
            m_iniziali.fill(char(0x80));
            int iniziali = 0;
            m_saltaBlocchi = true;
            for (std::size_t b = 0; b < 256; ++b) {
                m_classe[b] = tab.complesso[b]                 ? daDecodificare
                              : tab.byte[b] == m_frase.front() ? inizioFrase
                                                               : 0;
                if (b >= 0x80 || m_classe[b] == 0)
                    continue;
                if (m_classe[b] == daDecodificare || iniziali == 4)
                    m_saltaBlocchi = false;
                else
                    m_iniziali[std::size_t(iniziali++)] = char(b);
            }
            if (m_frase.size() >= 2) {
                m_seconde.fill(m_frase[1]);
                int seconde = 0;
                m_secondaNeiBlocchi = true;
                for (std::size_t b = 0; b < 256; ++b) {
                    if (tab.byte[b] != m_frase[1])
                        continue;
                    if (seconde == 4)
                        m_secondaNeiBlocchi = false;
                    else
                        m_seconde[std::size_t(seconde++)] = char(b);
                }
            }
        }
    }

    bool passa(const cashbook::RawMovement& m) const
    {
        Q_ASSERT(!m_lento);
        const auto codiceOk = [&] {
            for (qsizetype i = 0; i < 5; ++i) {
                const char p = m_pattern[i];
                const char c = i < m.code.size() ? m.code[i] : ' ';
                if (p != '*' && p != c)
                    return false;
            }
            return true;
        };
        const auto descrizioneOk = [&] {
            return m.code.size() <= 5 && m_descritti.count(chiaveCodice(m.code)) > 0;
        };
        const auto annotazioneOk = [&] { return contiene(m.annotation); };
        if (!m_f.diversi) {
            if (m_f.codice && !codiceOk())
                return false;
            if (m_f.descrizione && !descrizioneOk())
                return false;
            if (m_f.annotazione && !annotazioneOk())
                return false;
            return !m_f.numero || m.progressive == m_f.valoreNumero;
        }
        if ((m_f.codice && codiceOk()) || (m_f.descrizione && descrizioneOk()) ||
            (m_f.annotazione && annotazioneOk()))
            return false;
        return !m_f.numero || m.progressive != m_f.valoreNumero;
    }

    /// A pattern or phrase outside Windows-1252: passa cannot answer, decode instead.
    bool lento() const { return m_lento; }

private:
    enum class Esito { niente, trovata, decodifica };

    /// The phrase tried at byte i of the first n bytes of t.
    Esito esitoIn(const char* t, qsizetype i, qsizetype n) const
    {
        const quint8 classe = m_classe[quint8(t[i])];
        if (classe == 0)
            return Esito::niente;
        if (classe == daDecodificare)
            return Esito::decodifica;
        const qsizetype l = m_frase.size();
        if (i + l > n)
            return Esito::niente;
        const std::array<char, 256>& maiuscola = *m_maiuscola;
        for (qsizetype j = 1; j < l; ++j)
            if (maiuscola[quint8(t[i + j])] != m_frase[j])
                return Esito::niente;
        return Esito::trovata;
    }

    /// testo: a RawMovement's annotation (see RiservaLetturaAnnotazione).
    bool contiene(QByteArrayView testo) const
    {
        if (m_frase.isEmpty())
            return true;
        // The first 512 bytes are compared upper-cased in place; a byte whose upper case
        // is not one byte sends the text through QString unless the phrase is found first.
        // Only the bytes of a class are looked at, in order; sixteen bytes at a time skip
        // the others when few bytes can start the phrase.
        const char* t = testo.data();
        const qsizetype n = std::min<qsizetype>(testo.size(), 512);
        const auto decodificato = [&] {
            return platform::decodeCp1252(testo).toUpper().contains(m_f.fraseAnnotazione);
        };
#if defined(__SSE2__)
        if (m_saltaBlocchi) {
            const auto unoDi = [](__m128i x, const std::array<char, 4>& byte) {
                return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(byte[0])),
                                                 _mm_cmpeq_epi8(x, _mm_set1_epi8(byte[1]))),
                                    _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(byte[2])),
                                                 _mm_cmpeq_epi8(x, _mm_set1_epi8(byte[3]))));
            };
            // A movement's annotation can be read a block past its end (the reader keeps
            // room there); only the text's own bytes count.
            static_assert(cashbook::RiservaLetturaAnnotazione >= 17);
            for (qsizetype i = 0; i < n; i += 16) {
                const char* blocco = t + i;
                const unsigned validi = n - i >= 16 ? 0xFFFFu : (1u << (n - i)) - 1;
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocco));
                __m128i inizi = unoDi(x, m_iniziali);
                if (m_secondaNeiBlocchi) {
                    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocco + 1));
                    inizi = _mm_and_si128(inizi, unoDi(y, m_seconde));
                }
                // The top bit of x marks the bytes from 0x80 up.
                unsigned segnati = unsigned(_mm_movemask_epi8(_mm_or_si128(inizi, x))) & validi;
                while (segnati) {
                    const Esito e = esitoIn(t, i + std::countr_zero(segnati), n);
                    if (e != Esito::niente)
                        return e == Esito::trovata || decodificato();
                    segnati &= segnati - 1;
                }
            }
            return false;
        }
#endif
        for (qsizetype i = 0; i < n; ++i) {
            const Esito e = esitoIn(t, i, n);
            if (e != Esito::niente)
                return e == Esito::trovata || decodificato();
        }
        return false;
    }

    static constexpr quint8 inizioFrase = 1;     ///< upper-cases to the phrase's first byte
    static constexpr quint8 daDecodificare = 2;  ///< upper case not one Windows-1252 byte

    const FiltroRicerca& m_f;
    const std::unordered_set<quint64>& m_descritti;
    QByteArray m_pattern;
    QByteArray m_frase;
    std::array<quint8, 256> m_classe{};
    /// The bytes below 0x80 that may start the phrase, padded with 0x80; the blocks are
    /// skipped only when they are at most four and every byte to decode is from 0x80 up.
    std::array<char, 4> m_iniziali{};
    bool m_saltaBlocchi = false;
    /// Every byte that upper-cases to the phrase's second byte, when at most four: a block
    /// then stops only where both bytes fit.
    std::array<char, 4> m_seconde{};
    bool m_secondaNeiBlocchi = false;
    const std::array<char, 256>* m_maiuscola = nullptr;
    bool m_lento = false;
};

class SinkRicerca final : public cashbook::MovementSink {
public:
    SinkRicerca(EsitoLettura& esito, const Lettura& l, const FiltroGrezzo& filtro,
                const std::function<bool(const cashbook::RawMovement&)>& lento)
        : m_esito(esito), m_lettura(l), m_filtro(filtro), m_lento(lento)
    {
    }
    void movement(const cashbook::RawMovement& m) override
    {
        int giorno = 0;
        int mese = m_lettura.mese;
        int anno = m_lettura.anno;
        if (m_lettura.perChiave) {
            if (m.dateKey < m_lettura.da || m.dateKey > m_lettura.a)
                return;
            base::ChiaveInData(m.dateKey, giorno, mese, anno);
        } else {
            giorno = (m.dateKey % 500) % 35;
            if (giorno < m_lettura.da || giorno > m_lettura.a)
                return;
        }
        if (!(m_lento ? m_lento(m) : m_filtro.passa(m)))
            return;
        Trovato t;
        t.giorno = giorno;
        t.mese = mese;
        t.anno = anno;
        t.chiave = m.dateKey;
        t.progressivo = m.progressive;
        t.importo = m.amount;
        t.codice = m.code.toByteArray();
        t.annotazione = m.annotation.toByteArray();
        m_esito.trovati.push_back(std::move(t));
    }

private:
    EsitoLettura& m_esito;
    const Lettura& m_lettura;
    const FiltroGrezzo& m_filtro;
    const std::function<bool(const cashbook::RawMovement&)>& m_lento;
};

/// The walk of the period on the active account.
std::vector<Lettura> lettureDelConto(const ParametriRicerca& p)
{
    const QString conto = cashbook::statoContoAttivo().DesContoAttivo;
    std::vector<Lettura> letture;
    for (LetturaMese& l : lettureDelPeriodo(p))
        letture.push_back({std::move(l), conto});
    return letture;
}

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

/// The row count after conteggio rows were added one by one to a grid of righe rows.
int righeDopoAggiunte(int righe, int conteggio)
{
    // A grid grows when a row leaves fewer than three below it, by 51 rows from there.
    for (int vecchio = 0; vecchio < conteggio;) {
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
    explicit ScritturaBlocchi(report::Griglia& griglia)
        : m_griglia(griglia),
          m_blocco(dynamic_cast<ScritturaRisultati*>(&griglia)),
          m_righeIniziali(griglia.rowCount())
    {
        if (m_blocco) {
            m_blocco->iniziaRisultati();
            return;
        }
        for (int r = 1; r < griglia.rowCount(); ++r)
            svuotaRiga(griglia, r);
    }

    void aggiungi(const std::vector<RigaRicerca>& righe)
    {
        if (righe.empty())
            return;
        const int prima = m_scritte + 1;
        m_scritte += int(righe.size());
        // The grid grows by doubling while rows come, and gets its exact count at the end.
        int conteggio = m_griglia.rowCount();
        if (const int serve = righeDopoAggiunte(m_righeIniziali, m_scritte); serve > conteggio)
            conteggio = std::max(serve, 2 * conteggio);
        if (m_blocco) {
            m_blocco->aggiungiRisultati(conteggio, prima, righe);
            return;
        }
        if (conteggio != m_griglia.rowCount())
            m_griglia.setRowCount(conteggio);
        for (std::size_t i = 0; i < righe.size(); ++i)
            for (int c = 0; c < ColonneRicerca; ++c)
                if (!righe[i][std::size_t(c)].isEmpty())
                    m_griglia.setCell(c, prima + int(i), righe[i][std::size_t(c)]);
    }

    void fine()
    {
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

/// Which months the reading threads have finished, for the thread that takes them in order.
class Pronti {
public:
    explicit Pronti(std::size_t n) : m_fatti(n, false) {}

    void segna(std::size_t i)
    {
        {
            const std::lock_guard<std::mutex> blocco(m_mutex);
            m_fatti[i] = true;
        }
        m_cambiato.notify_all();
    }

    void attendi(std::size_t i)
    {
        std::unique_lock<std::mutex> blocco(m_mutex);
        m_cambiato.wait(blocco, [&] { return bool(m_fatti[i]); });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cambiato;
    std::vector<bool> m_fatti;
};

}  // namespace

void eliminaRigheRicerca(report::Griglia& g, int ultima, int& conteggio,
                         const std::function<bool(int)>& rimuovi)
{
    const int risultato = conteggio;
    int t = 1;
    int tolte = 0;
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
    for (int r = t; r < g.rowCount(); ++r)
        svuotaRiga(g, r);
    if (tolte > 0)
        report::statoGriglie() = {};
}

FiltroRicerca FiltroDaParametri(const ParametriRicerca& p)
{
    FiltroRicerca f;
    f.pattern = FiltroCodiceBilancio(p.testoCodice);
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

bool MovimentoInFiltro(const FiltroRicerca& f, const QString& codice, const QString& descrizione,
                       const QString& annotazione, int progressivo)
{
    const auto codiceOk = [&] { return CodiceInFiltroBilancio(codice, f.pattern, false); };
    const auto descrizioneOk = [&] { return descrizione.toUpper().contains(f.frase); };
    const auto annotazioneOk = [&] { return annotazione.toUpper().contains(f.fraseAnnotazione); };
    if (!f.diversi) {
        if (f.codice && !codiceOk())
            return false;
        if (f.descrizione && !descrizioneOk())
            return false;
        if (f.annotazione && !annotazioneOk())
            return false;
        return !f.numero || progressivo == f.valoreNumero;
    }
    if ((f.codice && codiceOk()) || (f.descrizione && descrizioneOk()) ||
        (f.annotazione && annotazioneOk()))
        return false;
    return !f.numero || progressivo != f.valoreNumero;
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

bool EseguiRicerca(const ParametriRicerca& p, report::Griglia& griglia, int& conteggio,
                   EtichetteRicerca& etichette)
{
    cashbook::AttivaContoDaDescrizione(p.contoPrincipale);
    const FiltroRicerca filtro = FiltroDaParametri(p);
    if (!accessoContoAttivo())
        return false;

    (void)cashbook::CaricaCodici(cashbook::NomeFileCodici(), true);
    const std::vector<cashbook::TCodiceMovimento>& lista = cashbook::statoCodici().ListaCodici;
    // The description test once per code of the list; a missing code has none.
    std::unordered_set<quint64> descritti;
    std::unordered_set<quint64> visti;
    bool codiciLenti = false;
    for (const cashbook::TCodiceMovimento& c : lista) {
        const QByteArray b = platform::encodeCp1252(c.code);
        if (b.size() > 5 || platform::decodeCp1252(b) != c.code)
            codiciLenti = true;
        const quint64 k = chiaveCodice(b);
        if (!visti.insert(k).second)
            continue;
        if (c.description.toUpper().contains(filtro.frase))
            descritti.insert(k);
    }
    const auto descrizioneDi = [&lista](const QString& codice) {
        for (const cashbook::TCodiceMovimento& c : lista)
            if (c.code == codice)
                return c.description;
        return QString();
    };
    const FiltroGrezzo grezzo(filtro, descritti);
    std::function<bool(const cashbook::RawMovement&)> lento;
    if (grezzo.lento() || (filtro.descrizione && codiciLenti))
        lento = [&filtro, &descrizioneDi](const cashbook::RawMovement& m) {
            const QString codice = platform::decodeCp1252(m.code);
            return MovimentoInFiltro(filtro, codice, descrizioneDi(codice),
                                     platform::decodeCp1252(m.annotation), m.progressive);
        };

    conteggio = 0;
    double saldo = 0;

    std::vector<ContoRicerca> conti;
    const auto aggiungiConto = [&] {
        conti.push_back({cashbook::statoContoAttivo().DesContoAttivo, lettureDelConto(p)});
    };
    aggiungiConto();
    perAltriConti(p, aggiungiConto);

    std::vector<const Lettura*> tutte;
    for (const ContoRicerca& c : conti)
        for (const Lettura& l : c.letture)
            tutte.push_back(&l);
    // Each thread reads, filters, orders and writes the texts of its months; only the
    // running balance is left to walk in order.
    const auto leggiUna = [&grezzo, &lento](const Lettura* l) {
        clearUpperVectorState();
        EsitoLettura e;
        SinkRicerca sink(e, *l, grezzo, lento);
        const cashbook::ReadOutcome r = cashbook::scanMonthFile(l->percorso, sink);
        if (r.partial())
            e.errore = l->percorso + u" ("_s + r.status.location + u')';
        if (!l->perChiave)
            std::stable_sort(e.trovati.begin(), e.trovati.end(),
                             [](const Trovato& a, const Trovato& b) {
                                 return a.chiave != b.chiave ? a.chiave < b.chiave
                                                             : a.progressivo < b.progressivo;
                             });
        for (Trovato& t : e.trovati) {
            const QString codice = platform::decodeCp1252(t.codice);
            t.entrata = cashbook::CodiceEntrata(codice);
            testiRiga(t.riga, base::DataInTesto(t.giorno, t.mese, t.anno), codice,
                      platform::decodeCp1252(t.annotazione), t.entrata, t.importo, t.progressivo,
                      l->conto);
            t.codice = QByteArray();
            t.annotazione = QByteArray();
            const int tipo = base::impostazioni().TipoArrImportiPN;
            t.entrateErrate = !base::TestoInNumeroOk(t.riga[ColEntrate], t.entrateLette, tipo);
            t.usciteErrate = !base::TestoInNumeroOk(t.riga[ColUscite], t.usciteLette, tipo);
            t.chiaveData = base::TestoDataInChiave(t.riga[ColData]);
        }
        return e;
    };
    // The months are taken in order as their threads finish them: the balance, the totals
    // and the grid advance while later months are still being read.
    std::vector<EsitoLettura> esiti(tutte.size());
    Pronti pronti(tutte.size());
    std::vector<std::size_t> indici(tutte.size());
    for (std::size_t i = 0; i < indici.size(); ++i)
        indici[i] = i;
    // Declared after what the threads use, so that it waits for them before that goes.
    QThreadPool pool;
    QFuture<void> lettura;
    const bool parallela = p.threads > 1 && tutte.size() > 1;
    if (parallela) {
        pool.setMaxThreadCount(p.threads);
        lettura =
            QtConcurrent::map(&pool, indici, [&esiti, &pronti, &tutte, &leggiUna](std::size_t i) {
                try {
                    esiti[i] = leggiUna(tutte[i]);
                } catch (...) {
                    // Rethrown by waitForFinished.
                    pronti.segna(i);
                    throw;
                }
                pronti.segna(i);
            });
    }
    ScritturaBlocchi scrittura(griglia);
    SommeRicerca somme;
    std::vector<GiornoSaldo> giorni;
    std::vector<RigaRicerca> righe;
    std::vector<QString> errori;
    const int tipo = base::impostazioni().TipoArrImportiPN;
    for (std::size_t i = 0; i < tutte.size(); ++i) {
        EsitoLettura e;
        if (parallela) {
            pronti.attendi(i);
            e = std::move(esiti[i]);
        } else {
            e = leggiUna(tutte[i]);
        }
        righe.clear();
        for (Trovato& t : e.trovati) {
            saldo += t.entrata ? t.importo : -t.importo;
            testiSaldo(t.riga, saldo, ++conteggio);
            // The totals add the amounts in row order, as reading them from the grid would;
            // a text that does not read back is read again here for its error state.
            somme.entrate += t.entrateErrate
                                 ? base::TestoInNumeroErr(t.riga[ColEntrate], tipo, somme.errore)
                                 : t.entrateLette;
            somme.uscite += t.usciteErrate
                                ? base::TestoInNumeroErr(t.riga[ColUscite], tipo, somme.errore)
                                : t.usciteLette;
            giorni.push_back({t.chiaveData, base::TestoInNumero(t.riga[ColSaldo], tipo)});
            righe.push_back(std::move(t.riga));
        }
        scrittura.aggiungi(righe);
        if (!e.errore.isEmpty())
            errori.push_back(e.errore);
    }
    lettura.waitForFinished();
    scrittura.fine();
    somme.media = SaldoMedioDaRighe(giorni);
    for (const QString& errore : errori)
        base::MostraErrore(u"Dati numerici errati nel file "_s + errore +
                           u": letto solo in parte"_s);
    if (p.commentiX) {
        etichette = scriviTotali(griglia, conteggio, somme);
    } else {
        EliminaCommentiX(griglia, conteggio);
        etichette = TotaliRicerca(griglia, conteggio);
    }
    cashbook::LiberaCodici();
    return true;
}

void AggiungiRigaRicerca(report::Griglia& griglia, int& conteggio, double& saldo,
                         const QString& data, const QString& codice, const QString& annotazione,
                         double valore, int progressivo, const QString& conto)
{
    const int vecchio = conteggio;
    const int r = ++conteggio;
    if (vecchio + 3 >= griglia.rowCount())
        griglia.setRowCount(vecchio + 51);
    const bool entrata = cashbook::CodiceEntrata(codice);
    saldo += entrata ? valore : -valore;
    RigaRicerca riga;
    testiRiga(riga, data, codice, annotazione, entrata, valore, progressivo, conto);
    testiSaldo(riga, saldo, r);
    for (int c = 0; c < ColSegni; ++c)
        if (c != (entrata ? ColUscite : ColEntrate))
            griglia.setCell(c, r, riga[std::size_t(c)]);
}

EtichetteRicerca TotaliRicerca(report::Griglia& griglia, int conteggio)
{
    const int tipo = base::impostazioni().TipoArrImportiPN;
    SommeRicerca s;
    for (int r = 1; r <= conteggio; ++r) {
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
    for (int r = conteggio + 1; r < griglia.rowCount(); ++r)
        svuotaRiga(griglia, r);
    if (griglia.rowCount() < conteggio + 3)
        griglia.setRowCount(conteggio + 3);
    const int t = conteggio + 1;
    griglia.setCell(ColEntrate, t, importo(entrate));
    griglia.setCell(ColUscite, t, importo(uscite));
    if (!griglia.cell(ColEntrate, t).isEmpty() || !griglia.cell(ColUscite, t).isEmpty())
        griglia.setCell(ColAnnotazione, t, u"Totale"_s);
    const int s = conteggio + 2;
    const double d = entrate - uscite;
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
    if (r <= 0)
        return;
    eliminaRigheRicerca(griglia, r, conteggio, [r](int riga) { return riga == r; });
    report::statoGriglie() = {};
}

void EliminaCommentiX(report::Griglia& griglia, int& conteggio)
{
    eliminaRigheRicerca(griglia, conteggio, conteggio,
                        [&griglia](int r) { return griglia.cell(ColCodice, r).startsWith(u'X'); });
}

EtichetteRicerca EliminaCodiceRicerca(report::Griglia& griglia, int& conteggio,
                                      const QString& codice)
{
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
        if (codice.trimmed().isEmpty() && annotazione.trimmed().isEmpty())
            continue;
        int g = 0;
        int m = 0;
        int y = 0;
        int chiave = 0;
        if (base::TestoInData(griglia.cell(ColData, r), g, m, y))
            chiave = base::ChiaveData(g, m, y);
        else
            dataErrata = true;
        const int col = cashbook::CodiceEntrata(codice) ? ColEntrate : ColUscite;
        const double valore = base::TestoInNumeroErr(griglia.cell(col, r), tipo, importoErrato);
        bytes +=
            cashbook::formatMovementLines(chiave, valore, base::TestoPulito(annotazione), codice,
                                          base::TestoPulito(griglia.cell(ColProgressivo, r)));
        ++scritte;
    }
    if (dataErrata)
        base::ErroreTr(u"data errata"_s);
    base::SegnalaDatiErrati(importoErrato, percorso);
    // An append with nothing to add keeps what the scratch file already holds.
    if (accoda && scritte == 0)
        return 0;
    const platform::Result esito = accoda ? cashbook::appendMonthFile(percorso, bytes)
                                          : cashbook::writeMonthFile(percorso, bytes);
    if (!esito.ok) {
        base::ErroreTrPiu(u"Nel salvataggio scheda"_s, u" "_s + percorso);
        return 0;
    }
    return scritte;
}

void StampaRicerca(report::Griglia& griglia, int conteggio, bool totali, const QString& titolo)
{
    const int ultima = conteggio;
    int fine = ultima;
    int separatore = 0;
    if (totali) {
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
