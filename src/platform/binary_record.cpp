/*
 * Reads and writes binary record fields. Text goes through the Windows-1252 codec, and numbers are
 * stored byte by byte. Every read draws its bytes through take, so once one read fails, every
 * later read fails with it.
 */
#include "platform/binary_record.h"

#include "platform/cp1252.h"

#include <bit>
#include <cstring>

namespace platform {

namespace {

template <typename T>
void storeLe(QByteArray& out, T value)
{
    // Shifting the unsigned form avoids sign extension: i64(-1) stores eight 0xFF bytes.
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

QChar LeReader::character()
{
    const char* p = nullptr;
    if (!take(1, &p))
        return QChar();
    // Bytes below 0x80 map to the same code point, sparing a codec call.
    if (static_cast<unsigned char>(*p) < 0x80)
        return QChar(static_cast<char16_t>(*p));
    const QString s = decodeCp1252(QByteArrayView(p, 1));
    return s.isEmpty() ? QChar() : s.at(0);
}

QString LeReader::textSlot(int capacity)
{
    const qsizetype start = m_pos;
    const int len = u8();
    const char* p = nullptr;
    // The whole slot is consumed before the length is checked. For example, capacity 10 with
    // length byte 12 fails, and failOffset points back at the length byte, not past the slot.
    if (!take(capacity, &p))
        return {};
    if (len > capacity) {
        m_failed = true;
        m_failOffset = start;
        return {};
    }
    return decodeCp1252(QByteArrayView(p, len));
}

QByteArray LeReader::raw(qsizetype n)
{
    const char* p = nullptr;
    return take(n, &p) ? QByteArray(p, n) : QByteArray();
}

void LeReader::skip(qsizetype n)
{
    const char* p = nullptr;
    (void)take(n, &p);
}

void LeWriter::u8(std::uint8_t v)
{
    m_bytes.append(static_cast<char>(v));
}
void LeWriter::u16(std::uint16_t v)
{
    storeLe(m_bytes, v);
}
void LeWriter::u32(std::uint32_t v)
{
    storeLe(m_bytes, v);
}
void LeWriter::i64(std::int64_t v)
{
    storeLe(m_bytes, v);
}
void LeWriter::f32(float v)
{
    storeLe(m_bytes, std::bit_cast<std::uint32_t>(v));
}
void LeWriter::f64(double v)
{
    storeLe(m_bytes, std::bit_cast<std::uint64_t>(v));
}

void LeWriter::character(QChar c)
{
    const QByteArray b = encodeCp1252(QStringView(&c, 1));
    u8(b.isEmpty() ? 0 : static_cast<std::uint8_t>(b.at(0)));
}

void LeWriter::textSlot(const QString& text, int capacity)
{
    // Truncation counts encoded bytes, and the slot is always capacity + 1 bytes: "abc" in
    // capacity 5 gives 03 'a' 'b' 'c' 00 00.
    QByteArray b = encodeCp1252(text);
    if (b.size() > capacity)
        b.truncate(capacity);
    u8(static_cast<std::uint8_t>(b.size()));
    m_bytes.append(b);
    zeros(capacity - b.size());
}

}  // namespace platform
