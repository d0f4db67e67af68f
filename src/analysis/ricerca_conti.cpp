#include "analysis/ricerca_conti.h"

#include "analysis/bilancio.h"
#include "analysis/totali_codici.h"
#include "base/date.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/file_mese.h"
#include "platform/cp1252.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <bit>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace analysis {

namespace {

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
#if defined(__SSE2__)
            for (std::size_t k = 0; k < 4; ++k) {
                m_vIniziali[k] = _mm_set1_epi8(m_iniziali[k]);
                m_vSeconde[k] = _mm_set1_epi8(m_seconde[k]);
            }
            // Most phrases start with letters: both cases of one are the bytes equal to it once
            // bit 5 is set, one comparison instead of four (a byte that only looks alike is
            // checked again by esitoIn).
            const auto piegabili = [](const std::array<char, 4>& byte) {
                for (char b : byte)
                    if (quint8(b) != 0x80 && (b | 0x20) != (byte[0] | 0x20))
                        return false;
                return true;
            };
            m_piega = piegabili(m_iniziali) && (!m_secondaNeiBlocchi || piegabili(m_seconde));
            m_vPrimaPiegata = _mm_set1_epi8(char(m_iniziali[0] | 0x20));
            m_vSecondaPiegata = _mm_set1_epi8(char(m_seconde[0] | 0x20));
#endif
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
    bool lento() const
    {
        return m_lento;
    }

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

    /// testo: a RawMovement's annotation (see RiservaLetturaAnnotazione). Inlined: it runs
    /// for every movement read.
    [[gnu::always_inline]] bool contiene(QByteArrayView testo) const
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
            const auto unoDi = [](__m128i x, const __m128i(&byte)[4]) {
                return _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(x, byte[0]), _mm_cmpeq_epi8(x, byte[1])),
                    _mm_or_si128(_mm_cmpeq_epi8(x, byte[2]), _mm_cmpeq_epi8(x, byte[3])));
            };
            // A movement's annotation can be read a block past its end (the reader keeps
            // room there); only the text's own bytes count.
            static_assert(cashbook::RiservaLetturaAnnotazione >= 17);
            for (qsizetype i = 0; i < n; i += 16) {
                const char* blocco = t + i;
                const unsigned validi = n - i >= 16 ? 0xFFFFu : (1u << (n - i)) - 1;
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocco));
                const __m128i piega = _mm_set1_epi8(0x20);
                __m128i inizi = m_piega ? _mm_cmpeq_epi8(_mm_or_si128(x, piega), m_vPrimaPiegata)
                                        : unoDi(x, m_vIniziali);
                if (m_secondaNeiBlocchi) {
                    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocco + 1));
                    inizi = _mm_and_si128(
                        inizi, m_piega ? _mm_cmpeq_epi8(_mm_or_si128(y, piega), m_vSecondaPiegata)
                                       : unoDi(y, m_vSeconde));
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
#if defined(__SSE2__)
    /// m_iniziali and m_seconde, each byte in every lane.
    __m128i m_vIniziali[4]{};
    __m128i m_vSeconde[4]{};
    /// The initial and second bytes compare with bit 5 set.
    bool m_piega = false;
    __m128i m_vPrimaPiegata{};
    __m128i m_vSecondaPiegata{};
#endif
};

/// One month file of the period and the index of its account.
struct Lettura : LetturaMese {
    int conto = 0;
};

/// A movement that passed the filter; its code and annotation stay as the file's bytes, in
/// one buffer for the whole file, until the file's rows are sorted.
struct Trovato {
    qint32 chiave = 0;
    qint32 progressivo = 0;
    double importo = 0;
    int giorno = 0;
    int mese = 0;
    int anno = 0;
    qint32 inizio = 0;  ///< of the code in the buffer; the annotation follows it
    quint8 lunghezzaCodice = 0;
    quint8 lunghezzaAnnotazione = 0;
};

class SinkRicerca final : public cashbook::MovementSink {
public:
    SinkRicerca(std::vector<Trovato>& trovati, QByteArray& testi, const Lettura& l,
                const FiltroGrezzo& filtro,
                const std::function<bool(const cashbook::RawMovement&)>& lento)
        : m_trovati(trovati),
          m_testi(testi),
          m_lettura(l),
          m_filtro(filtro),
          m_lento(lento),
          m_baseMese(l.mese >= 1 && l.mese <= 12 ? 35 * qint64(l.mese) + 500 * qint64(l.anno)
                                                 : std::numeric_limits<qint64>::min() / 2)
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
            // The day of a key: a key of the file's own month is its day past the month's
            // base, which costs less than the division that gives the same.
            const qint64 giornoDelMese = m.dateKey - m_baseMese;
            giorno = giornoDelMese >= 1 && giornoDelMese <= 31 ? int(giornoDelMese)
                                                               : m.dateKey % 500 % 35;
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
        // The reader keeps both texts within their limits: 5 and 250 bytes.
        t.inizio = qint32(m_testi.size());
        t.lunghezzaCodice = quint8(m.code.size());
        t.lunghezzaAnnotazione = quint8(m.annotation.size());
        m_testi.append(m.code);
        m_testi.append(m.annotation);
        m_trovati.push_back(t);
    }

private:
    std::vector<Trovato>& m_trovati;
    QByteArray& m_testi;
    const Lettura& m_lettura;
    const FiltroGrezzo& m_filtro;
    const std::function<bool(const cashbook::RawMovement&)>& m_lento;
    qint64 m_baseMese;  ///< the date key of day 0 of the file's month
};

/// A file's rows by date key and progressive number, rows alike kept in file order. A file
/// gives a few rows: sorting them in place spares the buffer a stable sort takes.
void ordina(std::vector<Trovato>& trovati)
{
    const auto prima = [](const Trovato& a, const Trovato& b) {
        return a.chiave != b.chiave ? a.chiave < b.chiave : a.progressivo < b.progressivo;
    };
    if (trovati.size() > 32) {
        std::stable_sort(trovati.begin(), trovati.end(), prima);
        return;
    }
    for (std::size_t i = 1; i < trovati.size(); ++i)
        for (std::size_t j = i; j > 0 && prima(trovati[j], trovati[j - 1]); --j)
            std::swap(trovati[j], trovati[j - 1]);
}

/// What one month file gave: its rows in order, without their balances yet.
struct EsitoLettura {
    std::vector<RigaTrovata> righe;
    QString errore;  ///< a file read only in part
};

/// The files the reading threads take in turn and the ones they have finished, for the thread
/// that receives them in order. A thread waits before a file too far ahead of the last one
/// received, so the files read but not yet received stay few. The receiver and the readers
/// wait apart and are woken only when what they wait for may have come: each wake-up is a
/// system call and a switch of threads.
class Turni {
public:
    Turni(std::size_t n, std::size_t anticipo) : m_fatti(n, false), m_anticipo(anticipo) {}

    /// The next file to read, once it is near enough; n when none is left. A thread that
    /// had to wait goes on only once the receiver took half the files ahead: the threads
    /// wake together now and then, not one for each file received.
    std::size_t prossimo()
    {
        std::unique_lock<std::mutex> blocco(m_mutex);
        const std::size_t i = m_prossimo < m_fatti.size() ? m_prossimo++ : m_fatti.size();
        if (!(i < m_ricevuti + m_anticipo || m_fermo)) {
            m_bloccati.push_back(i);
            m_avanti.wait(blocco, [&] { return libero(i) || m_fermo; });
            m_bloccati.erase(std::find(m_bloccati.begin(), m_bloccati.end(), i));
        }
        return m_fermo ? m_fatti.size() : i;
    }

    void fatto(std::size_t i)
    {
        bool sveglia = false;
        {
            const std::lock_guard<std::mutex> blocco(m_mutex);
            m_fatti[i] = true;
            sveglia = m_attesoDalRicevente == i;
        }
        if (sveglia)
            m_pronto.notify_one();
    }

    /// For the receiver waiting for file i: when it legge, a file nobody started, near
    /// enough, for it to read meanwhile; otherwise it waits for i and gets n. Reading instead of
    /// sleeping spares a wake-up for each file and keeps its core busy.
    std::size_t leggiOAttendi(std::size_t i, bool legge)
    {
        std::unique_lock<std::mutex> blocco(m_mutex);
        if (m_fatti[i] || m_fermo)
            return m_fatti.size();
        if (legge && m_prossimo < m_fatti.size() && m_prossimo < m_ricevuti + m_anticipo)
            return m_prossimo++;
        m_attesoDalRicevente = i;
        m_pronto.wait(blocco, [&] { return m_fatti[i] || m_fermo; });
        m_attesoDalRicevente = nessuno;
        return m_fatti.size();
    }

    /// False when the reading stopped before the file was read.
    bool letto(std::size_t i)
    {
        const std::lock_guard<std::mutex> blocco(m_mutex);
        return m_fatti[i];
    }

    void ricevuto(std::size_t i)
    {
        bool sveglia = false;
        {
            const std::lock_guard<std::mutex> blocco(m_mutex);
            m_ricevuti = i + 1;
            sveglia = std::any_of(m_bloccati.begin(), m_bloccati.end(),
                                  [this](std::size_t b) { return libero(b); });
        }
        if (sveglia)
            m_avanti.notify_all();
    }

    /// No file is started or waited for any more; a failure is kept for the receiving
    /// thread (the first one only).
    void ferma(std::exception_ptr guasto = nullptr)
    {
        {
            const std::lock_guard<std::mutex> blocco(m_mutex);
            m_fermo = true;
            if (!m_guasto)
                m_guasto = guasto;
        }
        m_avanti.notify_all();
        m_pronto.notify_all();
    }

    std::exception_ptr guasto()
    {
        const std::lock_guard<std::mutex> blocco(m_mutex);
        return m_guasto;
    }

private:
    bool libero(std::size_t i) const
    {
        return i < m_ricevuti + std::max<std::size_t>(m_anticipo / 2, 1);
    }

    static constexpr std::size_t nessuno = std::numeric_limits<std::size_t>::max();

    std::mutex m_mutex;
    std::condition_variable m_pronto;  ///< the receiver's file is read
    std::condition_variable m_avanti;  ///< the receiver moved on
    std::vector<bool> m_fatti;
    std::size_t m_anticipo;
    std::size_t m_prossimo = 0;
    std::size_t m_ricevuti = 0;
    std::size_t m_attesoDalRicevente = nessuno;
    std::vector<std::size_t> m_bloccati;  ///< the files threads wait to read
    bool m_fermo = false;
    std::exception_ptr m_guasto;
};

/// Collects every row.
class Raccolta final : public RicevitoreRicerca {
public:
    explicit Raccolta(RisultatoRicerca& r) : m_r(r) {}
    void ricevi(std::size_t, const std::vector<RigaTrovata>& righe) override
    {
        m_r.righe.insert(m_r.righe.end(), righe.begin(), righe.end());
    }

private:
    RisultatoRicerca& m_r;
};

}  // namespace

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

void ricercaNeiConti(const std::vector<cashbook::Conto>& conti, const PeriodoConti& periodo,
                     const FiltroRicerca& filtro, int threads, RicevitoreRicerca& ricevitore)
{
    if (conti.empty())
        return;
    const std::vector<cashbook::TCodiceMovimento> lista = codiciDelConto(conti.front());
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

    std::vector<Lettura> letture;
    for (std::size_t k = 0; k < conti.size(); ++k)
        for (LetturaMese& l : lettureDelPeriodo(periodo, conti[k]))
            letture.push_back({std::move(l), int(k)});
    ricevitore.inizia(letture.size());
    // Each thread reads, filters, orders and decodes its files and lets the receiver prepare
    // them; only the running balance and the receiving are left to go in order.
    const auto leggiUna = [&](std::size_t i) {
        const Lettura& l = letture[i];
        clearUpperVectorState();
        // A thread's lists of one file serve the next: most files give a few rows, and a
        // fresh list for each would cost more than reading them.
        thread_local std::vector<Trovato> trovati;
        thread_local QByteArray testi;
        trovati.clear();
        testi.resize(0);
        SinkRicerca sink(trovati, testi, l, grezzo, lento);
        const cashbook::ReadOutcome r = cashbook::scanMonthFile(l.percorso, sink);
        EsitoLettura e;
        if (r.partial())
            e.errore = l.percorso + u" ("_s + r.status.location + u')';
        if (!l.perChiave)
            ordina(trovati);
        e.righe.resize(trovati.size());
        // A text of bytes below 0x80 is the same in Latin-1.
        const auto testo = [&](qsizetype inizio, qsizetype n) {
            const QByteArrayView b = QByteArrayView(testi).sliced(inizio, n);
            return std::all_of(b.begin(), b.end(), [](char c) { return quint8(c) < 0x80; })
                       ? QString::fromLatin1(b)
                       : platform::decodeCp1252(b);
        };
        for (std::size_t k = 0; k < trovati.size(); ++k) {
            const Trovato& t = trovati[k];
            RigaTrovata& riga = e.righe[k];
            riga.giorno = t.giorno;
            riga.mese = t.mese;
            riga.anno = t.anno;
            riga.codice = testo(t.inizio, t.lunghezzaCodice);
            // Shown as the sheet shows it: "Convertire le descrizioni" applies here too.
            riga.annotazione = base::ApplicaStileTesto(
                testo(t.inizio + t.lunghezzaCodice, t.lunghezzaAnnotazione));
            riga.importo = t.importo;
            riga.entrata = cashbook::CodiceEntrata(riga.codice);
            riga.progressivo = t.progressivo;
            riga.conto = l.conto;
        }
        // A file of thousands of rows does not hold its lists for the thread's whole life.
        if (trovati.capacity() > 4096) {
            trovati = {};
            testi = {};
        }
        ricevitore.prepara(i, e.righe);
        return e;
    };

    // The files are received in order as their threads finish them: the receiver goes on
    // while later files are still being read.
    const std::size_t n = letture.size();
    std::vector<EsitoLettura> esiti(n);
    const std::size_t anticipo = 16 * std::size_t(std::max(threads, 1));
    Turni turni(n, anticipo);
    // Declared after what the threads use, so that it waits for them before that goes.
    QThreadPool pool;
    std::vector<QFuture<void>> lettori;
    const bool parallela = threads > 1 && n > 1;
    // Over more files than the threads read ahead, the calling thread reads too while it
    // waits and is one of the threads; over fewer, its waits are few anyway.
    const bool riceventeLegge = parallela && n > anticipo;
    if (parallela) {
        const int quanti = riceventeLegge ? threads - 1 : threads;
        pool.setMaxThreadCount(quanti);
        for (int t = 0; t < quanti; ++t)
            lettori.push_back(QtConcurrent::run(&pool, [&] {
                try {
                    for (std::size_t i = turni.prossimo(); i < n; i = turni.prossimo()) {
                        esiti[i] = leggiUna(i);
                        turni.fatto(i);
                    }
                } catch (...) {
                    // The receiving thread stops and throws it again.
                    turni.ferma(std::current_exception());
                }
            }));
    }
    const auto attendiLettori = [&lettori] {
        for (QFuture<void>& f : lettori)
            f.waitForFinished();
    };
    std::vector<QString> errori;
    double saldo = 0;
    try {
        for (std::size_t i = 0; i < n; ++i) {
            EsitoLettura e;
            if (parallela) {
                for (std::size_t j = turni.leggiOAttendi(i, riceventeLegge); j < n;
                     j = turni.leggiOAttendi(i, riceventeLegge)) {
                    esiti[j] = leggiUna(j);
                    turni.fatto(j);
                }
                if (!turni.letto(i))
                    break;
                e = std::move(esiti[i]);
            } else {
                e = leggiUna(i);
            }
            for (RigaTrovata& riga : e.righe) {
                saldo += riga.entrata ? riga.importo : -riga.importo;
                riga.saldo = saldo;
            }
            ricevitore.ricevi(i, e.righe);
            turni.ricevuto(i);
            if (!e.errore.isEmpty())
                errori.push_back(e.errore);
        }
    } catch (...) {
        turni.ferma();
        attendiLettori();
        throw;
    }
    turni.ferma();
    attendiLettori();
    if (const std::exception_ptr guasto = turni.guasto())
        std::rethrow_exception(guasto);
    for (const QString& errore : errori)
        base::MostraErrore(u"Dati numerici errati nel file "_s + errore +
                           u": letto solo in parte"_s);
}

RisultatoRicerca ricercaNeiConti(const std::vector<cashbook::Conto>& conti,
                                 const PeriodoConti& periodo, const FiltroRicerca& filtro,
                                 int threads)
{
    RisultatoRicerca r;
    Raccolta raccolta(r);
    ricercaNeiConti(conti, periodo, filtro, threads, raccolta);
    return r;
}

}  // namespace analysis
