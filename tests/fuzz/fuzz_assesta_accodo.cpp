// Fuzz target: settling an append's mark over the file beside it. The input holds the file,
// then "@@FILE@@" and the bytes the mark names; its first byte picks the size the mark says
// the file had before (-1, or a size up to the file's and past it). Whatever they hold, the
// mark goes, and the file is left as it was, cut back to that size, or removed when the
// mark says the append made it.

#include "fuzz_support.h"
#include "platform/append_file.h"

#include <QFile>

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    const QByteArray sep("@@FILE@@");
    const qsizetype at = bytes.indexOf(sep);
    const QByteArray file = at < 0 ? bytes : bytes.first(at);
    const QByteArray accodati = at < 0 ? QByteArray() : bytes.sliced(at + sep.size());
    const int scelta = bytes.isEmpty() ? 0 : std::uint8_t(bytes[0]);
    const qint64 prima = scelta == 255 ? -1 : qint64(scelta) * file.size() / 200;

    platform::AppendMark m;
    m.path = fuzzsupport::emptyFolder(u"accodo"_s) + u"Dati.txt"_s;
    m.before = prima;
    m.bytes = accodati;
    {
        QFile f(m.path);
        if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
            std::abort();
        QFile marca(m.path + u".acc"_s);
        const QByteArray b = platform::writeAppendMark(m);
        if (!marca.open(QIODevice::WriteOnly) || marca.write(b) != b.size())
            std::abort();
    }
    if (!platform::settleAppend(m.path + u".acc"_s).ok || QFile::exists(m.path + u".acc"_s))
        __builtin_trap();
    QFile f(m.path);
    if (!f.exists()) {
        if (prima >= 0)
            __builtin_trap();
        return 0;
    }
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray dopo = f.readAll();
    if (dopo != file && (prima < 0 || dopo != file.first(qMin<qint64>(prima, file.size()))))
        __builtin_trap();
    return 0;
}
