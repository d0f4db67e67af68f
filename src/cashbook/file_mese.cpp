#include "cashbook/file_mese.h"

#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/importo_file.h"
#include "platform/append_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/write_plan.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

constexpr qsizetype chunkSize = 256 * 1024;

/// Characters below 33 removed at both ends.
QByteArrayView trimmed(QByteArrayView v)
{
    const char* b = v.data();
    const char* e = b + v.size();
    while (b < e && static_cast<unsigned char>(*b) < 33)
        ++b;
    while (e > b && static_cast<unsigned char>(e[-1]) < 33)
        --e;
    return QByteArrayView(b, e - b);
}

/// The progressive field read as the number parser reads an integer; plain digits are
/// read here, anything else goes through the parser itself.
qint32 progressiveValue(QByteArrayView field)
{
    const QByteArrayView t = trimmed(field);
    if (t.isEmpty())
        return 0;
    if (t.size() <= 9 &&
        std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        qint32 v = 0;
        for (char c : t)
            v = v * 10 + (c - '0');
        return v;
    }
    return base::TestoInIntero(platform::decodeCp1252(field));
}

const char* findBar(const char* p, qsizetype n)
{
    return n > 0 ? static_cast<const char*>(std::memchr(p, '|', size_t(n))) : nullptr;
}

/// The first CR or LF from p on, or end; sixteen or eight bytes at a time.
const char* findLineBreak(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int hit =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(x, cr)));
        if (hit)
            return p + std::countr_zero(unsigned(hit));
        p += 16;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr quint64 ones = 0x0101010101010101ull;
        constexpr quint64 highs = 0x8080808080808080ull;
        while (end - p >= 8) {
            quint64 x;
            std::memcpy(&x, p, 8);
            const quint64 lf = x ^ (ones * '\n');
            const quint64 cr = x ^ (ones * '\r');
            // A zero byte of lf or cr is a match; the lowest flagged byte is the first one.
            const quint64 hit = (((lf - ones) & ~lf) | ((cr - ones) & ~cr)) & highs;
            if (hit)
                return p + (std::countr_zero(hit) >> 3);
            p += 8;
        }
    }
    while (p < end && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

/// The start of the line after the line end at b, when a byte follows b (a CR at the end
/// of the bytes may yet be followed by its LF); nullptr otherwise.
const char* afterLineEnd(const char* b, const char* end)
{
    if (end - b < 2)
        return nullptr;
    return b + 1 + (b[0] == '\r' && b[1] == '\n');
}

#if defined(__SSE2__)
/// How many of the sixteen bytes from p are digits before the first other one (16: all).
int leadingDigits16(const char* p)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8('0'));
    const unsigned digit =
        unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d)));
    return std::countr_one(digit);
}
#endif

/// The line end of a line of digits from p, found with the digits sixteen bytes at a time;
/// findLineBreak for any other line.
const char* digitLineEnd(const char* p, const char* end)
{
#if defined(__SSE2__)
    if (end - p >= 16) {
        const int k = leadingDigits16(p);
        if (k < 16 && (p[k] == '\r' || p[k] == '\n'))
            return p + k;
    }
#endif
    return findLineBreak(p, end);
}

/// One to eight digits from p read at once, when eight bytes from p can be loaded; false
/// for anything else.
bool fewDigits(const char* p, qsizetype n, const char* end, quint32& value)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (n < 1 || n > 8 || end - p < 8)
            return false;
        quint64 v;
        std::memcpy(&v, p, 8);
        // The digits become the last bytes of eight, '0' before them.
        if (n < 8)
            v = (v << (8 * (8 - n))) | (0x3030303030303030ull >> (8 * n));
        const quint64 d = v - 0x3030303030303030ull;
        if ((d & 0xF0F0F0F0F0F0F0F0ull) | ((d + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull))
            return false;
        quint64 x = (d * (10 * 256 + 1)) >> 8;
        x = ((x & 0x00FF00FF00FF00FFull) * (100 * 65536 + 1)) >> 16;
        value = quint32(((x & 0x0000FFFF0000FFFFull) * ((10000ull << 32) + 1)) >> 32);
        return true;
    }
    return false;
}

/// quickIntegerLine, eight digits at once where the bytes after the line can be loaded.
bool keyLine(QByteArrayView line, const char* end, qint32& value)
{
    quint32 v = 0;
    if (fewDigits(line.data(), line.size(), end, v)) {
        value = qint32(v);
        return true;
    }
    return quickIntegerLine(line, value);
}

/// Feeds the lines of a buffer to the parser; with atEnd the last piece is a line even
/// without its line end. Returns the bytes consumed.
qsizetype feedLines(QByteArrayView buf, bool atEnd, qint64 baseOffset, MonthFileParser& parser,
                    bool& stopped)
{
    const char* data = buf.data();
    const qsizetype n = buf.size();
    qsizetype start = 0;
    while (start < n) {
        if (const qsizetype taken = parser.movement(QByteArrayView(data + start, n - start))) {
            start += taken;
            continue;
        }
        const qsizetype end = findLineBreak(data + start, data + n) - data;
        qsizetype next = end + 1;
        if (end == n) {
            if (!atEnd)
                break;
            next = n;
        } else if (data[end] == '\r') {
            if (end + 1 == n && !atEnd)
                break;  // the LF may be in the next chunk
            if (end + 1 < n && data[end + 1] == '\n')
                next = end + 2;
        }
        if (!parser.line(QByteArrayView(data + start, end - start), baseOffset + start)) {
            stopped = true;
            return next;
        }
        start = next;
    }
    return start;
}

/// The read buffer of the thread, lent to one scan at a time: a search reads thousands of
/// small files and should not allocate a buffer for each.
class LentBuffer {
public:
    LentBuffer() : m_buf(std::exchange(spare(), QByteArray()))
    {
        if (m_buf.size() != chunkSize)
            m_buf = QByteArray(chunkSize, Qt::Uninitialized);
    }
    ~LentBuffer()
    {
        // A buffer grown for a long line is not kept.
        if (m_buf.size() == chunkSize)
            spare() = std::move(m_buf);
    }
    LentBuffer(const LentBuffer&) = delete;
    LentBuffer& operator=(const LentBuffer&) = delete;

    QByteArray& bytes() { return m_buf; }

private:
    static QByteArray& spare()
    {
        thread_local QByteArray b;
        return b;
    }
    QByteArray m_buf;
};

QString describeFailure(const QString& path, const platform::Result& status)
{
    return u"Dati numerici errati nel file "_s + path + u" ("_s + status.location +
           u"): letto solo in parte"_s;
}

class ListSink final : public MovementSink {
public:
    explicit ListSink(std::vector<TMovPrimaNota>& list) : m_list(list) {}
    void movement(const RawMovement& m) override
    {
        TMovPrimaNota mov;
        mov.dateKey = m.dateKey;
        mov.amount = m.amount;
        mov.code = platform::decodeCp1252(m.code);
        mov.annotation =
            base::ApplicaStileTesto(platform::decodeCp1252(m.annotation)).left(MaxAnnotazione);
        mov.progressive = m.progressive;
        m_list.push_back(std::move(mov));
    }

private:
    std::vector<TMovPrimaNota>& m_list;
};

void splitDate(TMovPrimaNota& m)
{
    const qint32 k = m.dateKey;
    m.day = k % 500 % 35;
    m.month = (k % 500) / 35;
    m.year = k / 500;
}

}  // namespace

StatoMovimenti& statoMovimenti()
{
    static const platform::StateReset reset{[] { statoMovimenti() = {}; }};
    static StatoMovimenti s;
    return s;
}

bool MonthFileParser::line(QByteArrayView text, qint64 offset)
{
    if (!m_status.ok)
        return false;
    ++m_lineNumber;
    switch (m_stage) {
        case Stage::Key:
        case Stage::Amount: {
            m_begun = true;
            // The forms the program writes are read straight from the line.
            const bool key = m_stage == Stage::Key;
            if (key ? quickIntegerLine(text, m_key) : quickRealLine(text, m_amount)) {
                m_stage = key ? Stage::Amount : Stage::Annotation;
                return true;
            }
            const QByteArrayView token = firstNumberToken(text);
            if (token.isEmpty())
                return true;
            const bool ok = key ? parseFileInteger(token, m_key) : parseFileReal(token, m_amount);
            if (!ok) {
                m_status = platform::Result::failure(
                    u"Valore numerico errato ("_s + platform::decodeCp1252(token) + u')',
                    u"riga "_s + QString::number(m_lineNumber) + u", byte "_s +
                        QString::number(offset));
                return false;
            }
            m_stage = key ? Stage::Amount : Stage::Annotation;
            return true;
        }
        case Stage::Annotation:
            m_annotationSize = int(std::min<qsizetype>(text.size(), MaxAnnotazione));
            std::memcpy(m_annotation, text.data(), size_t(m_annotationSize));
            m_stage = Stage::CodeLine;
            return true;
        case Stage::CodeLine:
            emitWithCodeLine(text);
            return true;
    }
    return true;
}

void MonthFileParser::emitWithCodeLine(QByteArrayView text, const char* loadable)
{
    RawMovement m;
    m.dateKey = m_key;
    m.amount = m_amount;
    m.annotation = QByteArrayView(m_annotation, m_annotationSize);
    const char* s = text.data();
    const char* end = s + text.size();
    if (!loadable)
        loadable = end;
    // The line the program writes, a short code, a bar and plain digits, is read sixteen
    // bytes at a time; any other goes through the general routines.
    const char* bar = nullptr;
#if defined(__SSE2__)
    if (loadable - s >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        unsigned hit = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('|'))));
        if (text.size() < 16)
            hit &= (1u << text.size()) - 1;
        if (hit)
            bar = s + std::countr_zero(hit);
        else if (text.size() > 16)
            bar = findBar(s + 16, text.size() - 16);
    } else
#endif
    {
        bar = findBar(s, text.size());
    }
    const QByteArrayView before = bar ? QByteArrayView(s, bar) : text;
    m.code = trimmed(before.first(std::min<qsizetype>(before.size(), MaxCodiceMovimento)));
    if (bar) {
        const char* rest = bar + 1;
        qsizetype cifre = 0;
#if defined(__SSE2__)
        if (loadable - rest >= 16)
            cifre = std::min<qsizetype>(leadingDigits16(rest), end - rest);
#endif
        quint32 v = 0;
        if ((rest + cifre == end || rest[cifre] == '|') && fewDigits(rest, cifre, loadable, v)) {
            m.progressive = qint32(v);
        } else {
            const char* bar2 = findBar(rest, end - rest);
            m.progressive = progressiveValue(QByteArrayView(rest, bar2 ? bar2 : end));
        }
    }
    send(m);
}

qsizetype MonthFileParser::movement(QByteArrayView bytes)
{
    if (m_stage != Stage::Key || !m_status.ok)
        return 0;
    const char* data = bytes.data();
    const char* end = data + bytes.size();
    // Each line up to its end. The number lines are tried in the forms the program writes
    // first: digits, and an amount of 23 bytes, whose every byte the amount's reader checks.
    const char* p = data;
    const char* b = digitLineEnd(p, end);
    const QByteArrayView keyText(p, b);
    if (!(p = afterLineEnd(b, end)))
        return 0;
    qint32 key = 0;
    if (!keyLine(keyText, end, key))
        return 0;
    double amount = 0;
    constexpr qsizetype amountWidth = LarghezzaImportoFile;
    if (end - p >= amountWidth + 2 && p[amountWidth] == '\r' && p[amountWidth + 1] == '\n' &&
        quickRealLine(QByteArrayView(p, amountWidth), amount)) {
        p += amountWidth + 2;
    } else {
        b = findLineBreak(p, end);
        const QByteArrayView amountText(p, b);
        if (!(p = afterLineEnd(b, end)) || !quickRealLine(amountText, amount))
            return 0;
    }
    b = findLineBreak(p, end);
    const QByteArrayView annotation(p, b);
    if (!(p = afterLineEnd(b, end)))
        return 0;
    b = findLineBreak(p, end);
    const QByteArrayView codeLine(p, b);
    if (!(p = afterLineEnd(b, end)))
        return 0;
    m_lineNumber += 4;
    m_key = key;
    m_amount = amount;
    m_annotationSize = int(std::min<qsizetype>(annotation.size(), MaxAnnotazione));
    std::memcpy(m_annotation, annotation.data(), size_t(m_annotationSize));
    emitWithCodeLine(codeLine, end);
    return p - data;
}

void MonthFileParser::finish()
{
    if (!m_status.ok || (!m_begun && m_stage == Stage::Key))
        return;
    emitCurrent();
}

void MonthFileParser::emitCurrent()
{
    RawMovement m;
    m.dateKey = m_key;
    m.amount = m_amount;
    m.annotation = QByteArrayView(m_annotation, m_annotationSize);
    send(m);
}

void MonthFileParser::send(const RawMovement& m)
{
    m_sink.movement(m);
    ++m_count;
    m_stage = Stage::Key;
    m_begun = false;
    m_key = 0;
    m_amount = 0;
    m_annotationSize = 0;
}

ReadOutcome scanMonthBytes(QByteArrayView bytes, MovementSink& sink)
{
    MonthFileParser parser(sink);
    bool stopped = false;
    feedLines(bytes, true, 0, parser, stopped);
    if (!stopped)
        parser.finish();
    ReadOutcome out;
    out.opened = true;
    out.count = parser.count();
    out.status = parser.status();
    return out;
}

namespace {

/// A month file opened for reading, closed when it goes; invalid when it is not there.
class FileLettura {
public:
    FileLettura() = default;
    ~FileLettura()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLettura(const FileLettura&) = delete;
    FileLettura& operator=(const FileLettura&) = delete;

    /// False when the path names no file that opens (a folder opens, but is no month file).
    bool apri(const QString& path)
    {
        const QByteArray nome = QFile::encodeName(path);
        do
            m_fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
        while (m_fd < 0 && errno == EINTR);
        if (m_fd >= 0 && (::fstat(m_fd, &m_stat) != 0 || S_ISDIR(m_stat.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
        }
        return m_fd >= 0;
    }
    /// The size at opening, 0 for a file that does not tell (a pipe, a special file).
    qint64 size() const { return S_ISREG(m_stat.st_mode) ? qint64(m_stat.st_size) : 0; }
    qint64 read(char* to, qsizetype n)
    {
        for (;;) {
            const ssize_t got = ::read(m_fd, to, size_t(n));
            if (got >= 0 || errno != EINTR)
                return got;
        }
    }

private:
    int m_fd = -1;
    struct stat m_stat {};
};

}  // namespace

ReadOutcome scanMonthFile(const QString& path, MovementSink& sink)
{
    ReadOutcome out;
    // One open, one fstat and, for a file smaller than the lent buffer, one read: a search
    // reads thousands of small files, and each system call costs more than parsing them.
    FileLettura f;
    if (!f.apri(path)) {
        const QString other = platform::findExistingPath(path);
        if (other == path || !f.apri(other))
            return out;
    }
    out.opened = true;

    MonthFileParser parser(sink);
    LentBuffer lent;
    QByteArray& buf = lent.bytes();
    const qint64 size = f.size();
    qsizetype kept = 0;
    qint64 offset = 0;
    bool stopped = false;
    for (;;) {
        if (kept == buf.size())
            buf.resize(buf.size() * 2);  // a line longer than the buffer
        const qsizetype asked = buf.size() - kept;
        const qint64 got = f.read(buf.data() + kept, asked);
        if (got < 0) {
            out.count = parser.count();
            out.status = platform::Result::failure(qt_error_string(errno),
                                                   u"byte "_s + QString::number(offset + kept));
            return out;
        }
        const qsizetype filled = kept + qsizetype(got);
        // A regular file answers less than asked only at its end; past the size it had at
        // opening, that is trusted without another read.
        const bool atEnd = got == 0 || (got < asked && size > 0 && offset + filled >= size);
        const qsizetype used =
            feedLines(QByteArrayView(buf.constData(), filled), atEnd, offset, parser, stopped);
        if (stopped || atEnd)
            break;
        kept = filled - used;
        if (kept > 0 && used > 0)
            std::memmove(buf.data(), buf.constData() + used, size_t(kept));
        offset += used;
    }
    if (!stopped)
        parser.finish();
    out.count = parser.count();
    out.status = parser.status();
    return out;
}

QByteArray formatMovementLines(qint32 dateKey, double amount, const QString& annotation,
                               const QString& code, const QString& progressive)
{
    const QString note = base::SoloStampabili(base::TogliSpazi(annotation)).left(MaxAnnotazione);
    QString codice = code.left(MaxCodiceMovimento);
    codice.replace(u'|', u' ');
    const QString last = base::SoloStampabili(base::TogliSpazi(codice + u'|' + progressive));

    QByteArray out;
    out.reserve(64 + note.size());
    out += QByteArray::number(dateKey);
    out += "\r\n";
    out += formatFileAmount(amount);
    out += "\r\n";
    out += platform::encodeCp1252(note);
    out += "\r\n";
    out += platform::encodeCp1252(last);
    out += "\r\n";
    return out;
}

QByteArray formatMovement(qint32 dateKey, double amount, const QString& annotation,
                          const QString& code, qint32 progressive)
{
    return formatMovementLines(dateKey, amount, annotation, code, QString::number(progressive));
}

QByteArray formatMonthFile(std::vector<TMovPrimaNota>& list, int& written, int mese, int anno)
{
    QByteArray out;
    written = 0;
    for (TMovPrimaNota& m : list) {
        m.dateKey = dataCompleta(m.dateKey, mese, anno);
        if (base::StringaVuota(m.code + m.annotation))
            continue;
        out += formatMovement(m.dateKey, m.amount, m.annotation, m.code, m.progressive);
        ++written;
    }
    return out;
}

QByteArray formatMonthFile(std::vector<TMovPrimaNota>& list, int& written)
{
    const StatoContoAttivo& s = statoContoAttivo();
    return formatMonthFile(list, written, s.MeseAttivo, s.AnnoAttivo);
}

QByteArray lineEndBeforeAppend(std::optional<char> lastByte)
{
    if (!lastByte || *lastByte == '\n')
        return {};
    return *lastByte == '\r' ? QByteArray("\n") : QByteArray("\r\n");
}

platform::Result writeMonthFile(const QString& path, const QByteArray& bytes)
{
    const QString target = platform::findExistingPath(path);
    if (!bytes.isEmpty())
        return platform::writeWholeFile(target, bytes);
    base::CancellaFile(target);
    if (QFileInfo::exists(target))
        return platform::Result::failure(u"Impossibile cancellare il file"_s, target);
    // Gone for good once the save returns.
    platform::syncFolderOf(target);
    return platform::Result::success();
}

QString monthAppendMark(const QString& path)
{
    return platform::findExistingPath(path) + u".acc"_s;
}

platform::Result settleMonthAppend(const QString& path)
{
    return platform::settleAppend(monthAppendMark(path));
}

platform::Result appendMonthFile(const QString& path, const QByteArray& bytes)
{
    const QString target = platform::findExistingPath(path);
    // An append a power cut tore goes first: the line end below depends on what is left.
    if (platform::Result r = settleMonthAppend(target); !r.ok)
        return r;
    QByteArray dati = bytes;
    // The file as the writes planned before this one leave it.
    const qint64 size = platform::plannedSize(target);
    if (!bytes.isEmpty() && size > 0) {
        const QByteArray ultimo = platform::plannedRead(target, size - 1, 1);
        if (!ultimo.isEmpty())
            dati.prepend(lineEndBeforeAppend(ultimo.front()));
    }
    return platform::appendWithMark(target, dati, monthAppendMark(target));
}

LetturaMese leggiMese(const QString& path)
{
    LetturaMese out;
    ListSink sink(out.movimenti);
    out.esito = scanMonthFile(path, sink);
    if (out.esito.partial())
        segnalaLetturaParziale(path, out.esito);
    for (TMovPrimaNota& m : out.movimenti)
        splitDate(m);
    return out;
}

void segnalaLetturaParziale(const QString& path, const ReadOutcome& letto)
{
    base::ScriviErrDebug(u"@ read "_s + path + u' ' + letto.status.location, 106);
    base::MostraErrore(describeFailure(path, letto.status));
}

void ordinaMovimenti(std::vector<TMovPrimaNota>& lista)
{
    std::stable_sort(lista.begin(), lista.end(),
                     [](const TMovPrimaNota& a, const TMovPrimaNota& b) {
                         if (a.dateKey != b.dateKey)
                             return a.dateKey < b.dateKey;
                         return a.progressive < b.progressive;
                     });
    for (TMovPrimaNota& m : lista)
        splitDate(m);
}

qint32 dataCompleta(qint32 chiave, int mese, int anno)
{
    if (chiave < 1 || chiave > 31)
        return chiave;
    return chiave + 35 * mese + 500 * anno;
}

void LiberaMovimenti()
{
    StatoMovimenti& s = statoMovimenti();
    s.ListaMovimenti.clear();
    s.listaParziale = false;
}

ReadOutcome LeggiFileMese(const QString& path, bool svuota)
{
    StatoMovimenti& s = statoMovimenti();
    if (svuota)
        LiberaMovimenti();
    ListSink sink(s.ListaMovimenti);
    const ReadOutcome out = scanMonthFile(path, sink);
    if (out.partial()) {
        s.listaParziale = true;
        segnalaLetturaParziale(path, out);
    }
    ScomponiDateMovimenti();
    return out;
}

platform::Result ScriviFileMese(const QString& path)
{
    StatoMovimenti& s = statoMovimenti();
    if (s.listaParziale)
        return platform::Result::failure(u"Il file letto solo in parte non viene riscritto"_s,
                                         path);
    int written = 0;
    return writeMonthFile(path, formatMonthFile(s.ListaMovimenti, written));
}

void OrdinaMovimenti()
{
    ordinaMovimenti(statoMovimenti().ListaMovimenti);
}

void ScomponiDateMovimenti()
{
    for (TMovPrimaNota& m : statoMovimenti().ListaMovimenti)
        splitDate(m);
}

qint32 DataCompleta(qint32 chiave)
{
    const StatoContoAttivo& s = statoContoAttivo();
    return dataCompleta(chiave, s.MeseAttivo, s.AnnoAttivo);
}

}  // namespace cashbook
