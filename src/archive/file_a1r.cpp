/*
 * Converts the fixed-size records of a record file to and from bytes. recordLayout turns a kind
 * into sizes taken from the kTipi table. encodeRecord spreads a text across the layout's slots,
 * and decodeRecord joins the slots back together. parseRecordFile and formatRecordFile apply these
 * to a whole buffer one record at a time. A decode failure stops the parse, and the records read
 * before it are kept.
 */
#include "archive/file_a1r.h"

#include "platform/binary_record.h"

#include <QString>

#include <array>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

// kSlotPieno is the capacity of every slot except the last. kIntestazione is the bytes before the
// first slot: the int32 number and the status byte.
constexpr int kSlotPieno = 254;
constexpr int kIntestazione = 5;

// One row of kTipi: the kind as stored in files, its slot count and the capacity of its last slot.
struct Tipo {
    int kind;
    int slotCount;
    int last;
};

// Kinds in handle order: one slot of the given capacity, or 254-byte slotCount with a last one.
constexpr std::array<Tipo, 24> kTipi{{
    {0, 1, 27},     {1, 1, 50},     {2, 1, 100},    {3, 1, 130},    {4, 1, 160},    {5, 1, 190},
    {6, 1, 220},    {7, 1, 254},    {8, 1, 32},     {101, 2, 130},  {102, 2, 254},  {103, 3, 130},
    {104, 3, 254},  {105, 4, 130},  {106, 4, 254},  {107, 6, 254},  {108, 8, 254},  {109, 12, 254},
    {110, 16, 254}, {111, 22, 254}, {112, 30, 254}, {113, 40, 254}, {114, 50, 254}, {115, 59, 254},
}};

QString dove(std::int64_t position, std::int64_t offset)
{
    return u"record "_s + QString::number(position) + u", byte "_s + QString::number(offset);
}

}  // namespace

int kindIndex(int kind)
{
    for (std::size_t i = 0; i < kTipi.size(); ++i) {
        if (kTipi[i].kind == kind)
            return int(i);
    }
    return -1;
}

std::optional<RecordLayout> recordLayout(int kind)
{
    const int i = kindIndex(kind);
    if (i < 0)
        return std::nullopt;
    const Tipo& t = kTipi[std::size_t(i)];
    RecordLayout l;
    l.kind = kind;
    l.slotCount = t.slotCount;
    l.lastCapacity = t.last;
    // Worked examples: kind 101 has 2 slots ending in 130, so text capacity is 254 + 130 = 384 and
    // size is 5 + 384 + 2 = 391. Kind 0 gives text 27 and size 5 + 27 + 1 = 33.
    l.textCapacity = (t.slotCount - 1) * kSlotPieno + t.last;
    l.size = kIntestazione + l.textCapacity + t.slotCount;
    return l;
}

int NumeroStringheRecord(int kind)
{
    // Kinds 101-108 also have several slots but still count as one string here.
    return kind >= 109 && kind <= 115 ? kTipi[std::size_t(kindIndex(kind))].slotCount : 1;
}

QByteArray encodeRecord(const RecordLayout& layout, std::int32_t number, char status,
                        QByteArrayView text)
{
    platform::LeWriter w;
    w.i32(number);
    w.u8(std::uint8_t(status));
    for (int i = 0; i < layout.slotCount; ++i) {
        // Slot i takes text from byte i*254 onward. Text beyond textCapacity is dropped, and a
        // slot that starts past the end of the text is written with length 0.
        const int capacita = i + 1 == layout.slotCount ? layout.lastCapacity : kSlotPieno;
        const qsizetype inizio = qsizetype(i) * kSlotPieno;
        const qsizetype n =
            inizio < text.size() ? qMin<qsizetype>(capacita, text.size() - inizio) : 0;
        w.u8(std::uint8_t(n));
        if (n > 0)
            w.raw(text.sliced(inizio, n));
        // The zero padding keeps every record at exactly layout.size bytes, whatever the text
        // length.
        w.zeros(capacita - n);
    }
    return w.take();
}

platform::Result decodeRecord(const RecordLayout& layout, QByteArrayView bytes,
                              std::int64_t position, ArchiveRecord& out)
{
    out = ArchiveRecord{};
    // base is the record's byte offset in the whole file. It is used only to name the place in
    // error messages.
    const std::int64_t base = position * layout.size;
    if (bytes.size() < layout.size)
        return platform::Result::failure(u"Record incompleto"_s,
                                         dove(position, base + bytes.size()));
    platform::LeReader r(bytes.first(layout.size));
    out.number = r.i32();
    out.status = char(r.u8());
    // Reserved at the text's own length: a list keeps each element's text as read.
    qsizetype lunghezza = 0;
    // The length bytes sit at offset 5 and after each slot's capacity. This pass only sums them,
    // without checking them against capacity.
    for (qsizetype i = 0, at = kIntestazione; i < layout.slotCount; ++i) {
        lunghezza += quint8(bytes[at]);
        at += 1 + (i + 1 == layout.slotCount ? layout.lastCapacity : kSlotPieno);
    }
    out.text.reserve(qMin<qsizetype>(lunghezza, layout.textCapacity));
    for (int i = 0; i < layout.slotCount; ++i) {
        const int capacita = i + 1 == layout.slotCount ? layout.lastCapacity : kSlotPieno;
        const qsizetype inizio = r.position();
        const int n = r.u8();
        const QByteArray slot = r.raw(capacita);
        // A length above its slot's capacity means damaged data. The text is cleared so that no
        // partial text comes back with the error.
        if (n > capacita) {
            out.text.clear();
            return platform::Result::failure(u"Lunghezza del testo errata"_s,
                                             dove(position, base + inizio));
        }
        // Only the first n bytes of each slot are kept; the padding after them is never read into
        // the text.
        out.text.append(slot.constData(), n);
    }
    // The reader is checked once after all the slots, and the error names the offset where reading
    // first fell short.
    if (r.failed())
        return platform::Result::failure(u"Record incompleto"_s,
                                         dove(position, base + r.failOffset()));
    return platform::Result::success();
}

RecordFile parseRecordFile(int kind, QByteArrayView bytes)
{
    RecordFile out;
    const std::optional<RecordLayout> layout = recordLayout(kind);
    if (!layout) {
        out.status =
            platform::Result::failure(u"Tipo di record errato: "_s + QString::number(kind));
        return out;
    }
    // Only whole records are decoded. A trailing partial record is reported after them, at its
    // starting offset.
    const std::int64_t interi = bytes.size() / layout->size;
    out.records.reserve(std::size_t(interi));
    for (std::int64_t i = 0; i < interi; ++i) {
        ArchiveRecord rec;
        const platform::Result r =
            decodeRecord(*layout, bytes.sliced(i * layout->size, layout->size), i, rec);
        if (!r) {
            out.status = r;
            return out;
        }
        out.records.push_back(std::move(rec));
    }
    // For example, with size 33 and 70 bytes, two records are decoded and then the error names
    // record 2 at byte 66.
    if (bytes.size() % layout->size != 0)
        out.status =
            platform::Result::failure(u"Record incompleto"_s, dove(interi, interi * layout->size));
    return out;
}

QByteArray formatRecordFile(int kind, const std::vector<ArchiveRecord>& records)
{
    const std::optional<RecordLayout> layout = recordLayout(kind);
    // An unknown kind gives an empty buffer with no error.
    if (!layout)
        return {};
    QByteArray out;
    out.reserve(qsizetype(records.size()) * layout->size);
    for (const ArchiveRecord& r : records)
        out += encodeRecord(*layout, r.number, r.status, r.text);
    return out;
}

}  // namespace archive
