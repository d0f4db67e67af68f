/*
 * Sums amounts per movement code in an open-addressing table whose slots hold indices into a list
 * of entries, so entries keep their first-seen order while lookups hash a 64-bit key packed from
 * the code bytes. aggiungi and unisci both go through aggiungiChiave, cresci rebuilds the slots
 * once the list passes half of them, and codice turns a key back into text.
 */
#include "analysis/totali_codici.h"

#include "platform/cp1252.h"

#include <QByteArray>

namespace analysis {

namespace {

/// A leading 1 keeps codes of different lengths apart ("E1" is not "\0E1").
quint64 chiaveDi(QByteArrayView codice)
{
    // Bytes are shifted in after the 1, and only the first seven count; for "E1" the key is
    // 0x14531 (1, then 0x45, then 0x31).
    quint64 k = 1;
    for (qsizetype i = 0; i < codice.size() && i < 7; ++i)
        k = (k << 8) | quint8(codice[i]);
    return k;
}

std::size_t posto(quint64 chiave, std::size_t maschera)
{
    // The slot comes from bits 40 and up of the product, masked; the mask works because the slot
    // count stays a power of two.
    return std::size_t((chiave * 0x9E3779B97F4A7C15ull) >> 40) & maschera;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
const bool avx = __builtin_cpu_supports("avx");
#endif

}  // namespace

void clearUpperVectorState()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (avx)
        asm volatile("vzeroupper" ::: "memory");
#endif
}

TotaliCodici::TotaliCodici() : m_posti(128, 0) {}

void TotaliCodici::aggiungi(QByteArrayView codice, double importo)
{
    aggiungiChiave(chiaveDi(codice), importo);
}

void TotaliCodici::unisci(const TotaliCodici& altri)
{
    for (const Voce& v : altri.m_voci)
        aggiungiChiave(v.chiave, v.totale);
}

void TotaliCodici::aggiungiChiave(quint64 chiave, double importo)
{
    const std::size_t maschera = m_posti.size() - 1;
    std::size_t i = posto(chiave, maschera);
    while (m_posti[i] != 0) {
        Voce& v = m_voci[std::size_t(m_posti[i] - 1)];
        if (v.chiave == chiave) {
            v.totale += importo;
            return;
        }
        i = (i + 1) & maschera;
    }
    m_voci.push_back({chiave, importo});
    m_posti[i] = qint32(m_voci.size());
    // Growing past half full, e.g. at the 65th code in 128 slots, keeps a free slot for every
    // probe loop to stop on.
    if (m_voci.size() * 2 > m_posti.size())
        cresci();
}

void TotaliCodici::cresci()
{
    m_posti.assign(m_posti.size() * 2, 0);
    const std::size_t maschera = m_posti.size() - 1;
    for (std::size_t n = 0; n < m_voci.size(); ++n) {
        std::size_t i = posto(m_voci[n].chiave, maschera);
        while (m_posti[i] != 0)
            i = (i + 1) & maschera;
        m_posti[i] = qint32(n + 1);
    }
}

QString TotaliCodici::codice(quint64 chiave)
{
    QByteArray byte;
    // The loop stops at the leading 1, so the bytes come out in their order and zero bytes inside
    // the code are kept.
    while (chiave > 1) {
        byte.prepend(char(chiave & 0xFF));
        chiave >>= 8;
    }
    return platform::decodeCp1252(byte);
}

}  // namespace analysis
