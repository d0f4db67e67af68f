#pragma once

// The bounds-checked little-endian cursor that reads and writes binary records field by field.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace platform {

/// Bounds-checked little-endian reader over a byte buffer. The first read past
/// the end sets the error flag; later reads return zero values and keep it set.
class LeReader {
public:
    explicit LeReader(QByteArrayView bytes) : m_bytes(bytes) {}

    std::uint8_t u8();
    std::int8_t i8();
    std::uint16_t u16();
    std::int16_t i16();
    std::uint32_t u32();
    std::int32_t i32();
    std::int64_t i64();
    float f32();
    double f64();
    /// One byte, any value other than 0 is true.
    bool boolean();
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
    bool take(qsizetype n, const char** data);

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
