#pragma once

// The bounds-checked little-endian cursor that reads and writes binary records field by field.

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstdint>
#include <type_traits>

namespace platform {

namespace detail {

template <typename T>
T loadLe(const char* p)
{
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<std::make_unsigned_t<T>>(static_cast<unsigned char>(p[i])) << (8 * i);
    return static_cast<T>(v);
}

}  // namespace detail

/// Bounds-checked little-endian reader over a byte buffer. The first read past
/// the end sets the error flag; later reads return zero values and keep it set.
class LeReader {
public:
    explicit LeReader(QByteArrayView bytes) : m_bytes(bytes) {}

    std::uint8_t u8() { return load<std::uint8_t>(); }
    std::int8_t i8() { return static_cast<std::int8_t>(u8()); }
    std::uint16_t u16() { return load<std::uint16_t>(); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32() { return load<std::uint32_t>(); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::int64_t i64() { return load<std::int64_t>(); }
    float f32() { return std::bit_cast<float>(u32()); }
    double f64() { return std::bit_cast<double>(static_cast<std::uint64_t>(i64())); }
    /// One byte, any value other than 0 is true.
    bool boolean() { return u8() != 0; }
    /// One byte, a Windows-1252 character.
    QChar character();
    /// A text slot of capacity n: one length byte and n bytes, Windows-1252. A length
    /// byte above n is an error.
    QString textSlot(int capacity);
    QByteArray raw(qsizetype n);
    void skip(qsizetype n);

    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_bytes.size() - m_pos; }
    bool failed() const { return m_failed; }
    /// Offset at which the first failing read started.
    qsizetype failOffset() const { return m_failOffset; }

private:
    // Inline: a scan over many records reads its fields through here.
    bool take(qsizetype n, const char** data)
    {
        if (m_failed)
            return false;
        if (n < 0 || n > remaining()) {
            m_failed = true;
            m_failOffset = m_pos;
            return false;
        }
        *data = m_bytes.data() + m_pos;
        m_pos += n;
        return true;
    }
    template <typename T>
    T load()
    {
        const char* p = nullptr;
        return take(sizeof(T), &p) ? detail::loadLe<T>(p) : T(0);
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_failed = false;
    qsizetype m_failOffset = -1;
};

/// Little-endian writer that appends fields to a buffer.
class LeWriter {
public:
    void u8(std::uint8_t v);
    void i8(std::int8_t v) { u8(static_cast<std::uint8_t>(v)); }
    void u16(std::uint16_t v);
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u32(std::uint32_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void i64(std::int64_t v);
    void f32(float v);
    void f64(double v);
    void boolean(bool v) { u8(v ? 1 : 0); }
    void character(QChar c);
    /// Text cut at capacity characters; unused bytes of the slot are zero.
    void textSlot(const QString& text, int capacity);
    void raw(QByteArrayView bytes) { m_bytes.append(bytes); }
    void zeros(qsizetype n) { m_bytes.append(n, '\0'); }

    const QByteArray& bytes() const { return m_bytes; }
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

}  // namespace platform
