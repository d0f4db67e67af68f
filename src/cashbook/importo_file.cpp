#include "cashbook/importo_file.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace cashbook {

namespace {

constexpr int maxNumberToken = 64;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t';
}

/// The powers of ten a double holds exactly.
constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// Eight ASCII digits read at once; false when any byte is not a digit.
bool eightDigits(const char* s, quint64& value)
{
    quint64 v;
    std::memcpy(&v, s, 8);
    if constexpr (std::endian::native != std::endian::little)
        v = qbswap(v);
    const quint64 d = v - 0x3030303030303030ull;
    if ((d & 0xF0F0F0F0F0F0F0F0ull) | ((d + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull))
        return false;
    // Pairs, then groups of four, then all eight: each step multiplies the earlier
    // digits up and adds the later ones.
    quint64 x = (d * (10 * 256 + 1)) >> 8;
    x = ((x & 0x00FF00FF00FF00FFull) * (100 * 65536 + 1)) >> 16;
    value = ((x & 0x0000FFFF0000FFFFull) * ((10000ull << 32) + 1)) >> 32;
    return true;
}

/// The form the program writes, "d.ddddddddddddddE+dddd" with an optional sign, read
/// without a general parser: fifteen digits are exact in a double, and one multiplication
/// or division by an exact power of ten rounds correctly, so the value is the one
/// from_chars gives.
bool parseWrittenForm(const char* s, qsizetype n, double& value)
{
    bool negative = false;
    if (n == 23) {
        if (s[0] != '-' && s[0] != '+')
            return false;
        negative = s[0] == '-';
        ++s;
    } else if (n != 22) {
        return false;
    }
    if (s[1] != '.' || s[16] != 'E' || (s[17] != '+' && s[17] != '-') || !isDigit(s[0]))
        return false;
    quint64 high = 0;
    quint64 low = 0;
    if (!eightDigits(s + 2, high) || !eightDigits(s + 8, low))
        return false;
    const quint64 mantissa =
        quint64(s[0] - '0') * 100000000000000ull + high * 1000000 + low % 1000000;
    // The exponent's four digits at once.
    quint32 e;
    std::memcpy(&e, s + 18, 4);
    if constexpr (std::endian::native != std::endian::little)
        e = qbswap(e);
    const quint32 ed = e - 0x30303030u;
    if ((ed & 0xF0F0F0F0u) | ((ed + 0x06060606u) & 0xF0F0F0F0u))
        return false;
    int exponent =
        int((ed & 0xFF) * 1000 + ((ed >> 8) & 0xFF) * 100 + ((ed >> 16) & 0xFF) * 10 + (ed >> 24));
    if (s[17] == '-')
        exponent = -exponent;
    const int scale = exponent - 14;
    if (scale < -22 || scale > 22)
        return false;
    double v = double(mantissa);
    v = scale < 0 ? v / powers[-scale] : v * powers[scale];
    value = negative ? -v : v;
    return true;
}

/// "[sign]digits[.digits]" of at most fifteen digits, read as the written form is: the
/// digits make an exact integer and one division by an exact power of ten rounds
/// correctly. False for any other text, which the general routine then reads.
bool parsePlainDecimal(const char* s, qsizetype n, double& value)
{
    qsizetype i = 0;
    bool negative = false;
    if (n > 0 && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        ++i;
    }
    quint64 mantissa = 0;
    int digits = 0;
    int fraction = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char c = s[i];
        if (isDigit(c)) {
            if (++digits > 15)
                return false;
            mantissa = mantissa * 10 + quint64(c - '0');
            fraction += point;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    const double v = double(mantissa) / powers[fraction];
    value = negative ? -v : v;
    return true;
}

}  // namespace

QByteArray formatFileAmount(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return QByteArrayLiteral(" 0.00000000000000E+0000");

    // Eighteen significant digits first, as the 80-bit conversion gives them, then
    // the fifteen that are written, a 16th digit of 5 or more rounding up.
    char buf[40];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
    const char* e = std::find(buf, res.ptr, 'e');
    char digits[18];
    digits[0] = buf[0];
    for (int i = 0; i < 17; ++i)
        digits[i + 1] = buf[2 + i];
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);

    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }

    QByteArray out;
    out.reserve(LarghezzaImportoFile);
    out += value < 0 ? '-' : ' ';
    out += digits[0];
    out += '.';
    out.append(digits + 1, 14);
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int a = std::abs(exponent);
    out += char('0' + a / 1000 % 10);
    out += char('0' + a / 100 % 10);
    out += char('0' + a / 10 % 10);
    out += char('0' + a % 10);
    return out;
}

QByteArrayView firstNumberToken(QByteArrayView line)
{
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end && isBlankByte(*p))
        ++p;
    const char* start = p;
    while (p < end && !isBlankByte(*p))
        ++p;
    return QByteArrayView(start, p - start);
}

bool parseFileReal(QByteArrayView token, double& value)
{
    const qsizetype n = token.size();
    if (parseWrittenForm(token.data(), n, value))
        return true;
    if (n <= 17 && parsePlainDecimal(token.data(), n, value))
        return true;
    return parseFileRealFull(token, value);
}

bool parseFileRealFull(QByteArrayView token, double& value)
{
    const qsizetype n = token.size();
    if (n == 0 || n > maxNumberToken)
        return false;
    const char* s = token.data();
    qsizetype i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    const qsizetype mantissaStart = i;
    qsizetype digits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    bool negativeExponent = false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            ++i;
        }
        qsizetype expDigits = 0;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;

    // from_chars refuses a leading '+', so the sign is applied here.
    double v = 0;
    const auto res = std::from_chars(s + mantissaStart, s + n, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range && res.ptr == s + n && negativeExponent) {
        // Within 64 characters only a negative exponent can underflow: the value is zero.
        value = negative ? -0.0 : 0.0;
        return true;
    }
    if (res.ec != std::errc() || res.ptr != s + n)
        return false;
    value = negative ? -v : v;
    return true;
}

bool parseFileInteger(QByteArrayView token, qint32& value)
{
    // Up to nine digits cannot overflow.
    const char* s = token.data();
    const qsizetype n = token.size();
    const qsizetype sign = n > 0 && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (n > sign && n - sign <= 9) {
        qint32 v = 0;
        qsizetype i = sign;
        while (i < n && isDigit(s[i]))
            v = v * 10 + (s[i++] - '0');
        if (i == n) {
            value = s[0] == '-' ? -v : v;
            return true;
        }
    }
    return parseFileIntegerFull(token, value);
}

bool parseFileIntegerFull(QByteArrayView token, qint32& value)
{
    const qsizetype n = token.size();
    if (n == 0 || n > maxNumberToken)
        return false;
    const char* s = token.data();
    qsizetype i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    if (i == n)
        return false;
    qint64 v = 0;
    for (; i < n; ++i) {
        if (!isDigit(s[i]))
            return false;
        v = v * 10 + (s[i] - '0');
        if (v > qint64(1) << 31)
            return false;
    }
    if (negative)
        v = -v;
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return false;
    value = qint32(v);
    return true;
}

bool quickRealLine(QByteArrayView line, double& value)
{
    // The written form holds no blank, so a leading blank is all that firstNumberToken
    // takes away from such a line.
    const char* s = line.data();
    const qsizetype n = line.size();
    if (n == LarghezzaImportoFile && s[0] == ' ')
        return parseWrittenForm(s + 1, n - 1, value);
    return parseWrittenForm(s, n, value);
}

bool quickIntegerLine(QByteArrayView line, qint32& value)
{
    const qsizetype n = line.size();
    if (n == 0 || n > 9)
        return false;
    qint32 v = 0;
    for (char c : line) {
        if (!isDigit(c))
            return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

}  // namespace cashbook
