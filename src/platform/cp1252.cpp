#include "platform/cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <string>

namespace platform {

// The codec objects are costly to create; data files decode on one thread.
QString decodeCp1252(QByteArrayView bytes)
{
    // ASCII, most of any data file, is the same in Latin-1 and needs no codec call.
    if (!bytes.isEmpty() &&
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return std::uint8_t(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    thread_local QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QByteArray encodeCp1252(QStringView text)
{
    // ASCII needs no codec call either: exports of many megabytes are mostly ASCII.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
    thread_local QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
    QByteArray out = encoder.encode(text);
    // The codec writes its substitute byte 0x1A for a missing character; files written
    // by the original program carry '?' there, as Windows does.
    if (!out.contains('\x1A'))
        return out;
    if (out.size() == text.size()) {
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (out[i] == '\x1A' && text[i] != QChar(0x1A))
                out[i] = '?';
        }
        return out;
    }
    out.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            n = 2;
        const QByteArray b = encoder.encode(text.sliced(i, n));
        out += (b == "\x1A" && text[i] != QChar(0x1A)) ? QByteArray("?") : b;
        i += n - 1;
    }
    return out;
}

namespace {

/// Appends an ASCII text byte for byte; false, with out as it was, for any other text.
template <class Bytes>
bool appendAscii(Bytes& out, QStringView text)
{
    const auto start = out.size();
    out.resize(start + decltype(start)(text.size()));
    char* p = out.data() + start;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            out.resize(start);
            return false;
        }
        *p++ = char(c.unicode());
    }
    return true;
}

}  // namespace

bool appendCp1252(std::string& out, QStringView text)
{
    if (appendAscii(out, text))
        return true;
    if (std::any_of(text.begin(), text.end(), [](QChar s) { return s.isSurrogate(); }))
        return false;
    const QByteArray b = encodeCp1252(text);
    out.append(b.constData(), std::size_t(b.size()));
    return true;
}

void appendCp1252(QByteArray& out, QStringView text)
{
    if (!appendAscii(out, text))
        out += encodeCp1252(text);
}

}  // namespace platform
