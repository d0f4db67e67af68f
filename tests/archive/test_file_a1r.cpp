/*
 * Exercises the record files of an archive. They come in 24 kinds, each with a fixed record size,
 * and the files hold records back to back with no header. A record is a 4-byte little-endian
 * number, a status byte, and then text slots, each a length byte followed by room for its
 * characters. recordLayout gives a kind's size and text capacity. encodeRecord and decodeRecord
 * handle one record, and formatRecordFile and parseRecordFile handle a whole file. Parsing reports
 * errors with a message and a location naming the zero-based record and byte offset, keeping the
 * whole records read before the error.
 */
#include "archive/file_a1r.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;

namespace {

const std::vector<int>& tuttiITipi()
{
    // The 24 valid kinds: 0 to 8 and 101 to 115.
    static const std::vector<int> tipi{0,   1,   2,   3,   4,   5,   6,   7,   8,   101, 102, 103,
                                       104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115};
    return tipi;
}

/// A text of n bytes holding every byte value, so no code page step can go unnoticed.
QByteArray testoLungo(qsizetype n)
{
    QByteArray t(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        t[i] = char((i * 7 + 3) % 256);
    return t;
}

}  // namespace

TEST(FileA1r, TheTwentyFourKindsHaveTheirRecordSizesAndCapacities)
{
    struct Caso {
        int tipo, dimensione, capacita, stringhe;
    };
    // Each size is 5 header bytes, plus one length byte per slot, plus the capacity. Worked
    // examples: kind 0 is 5 + 1 + 27 = 33, kind 101 needs two slots for 384 characters, giving 5 +
    // 2 + 384 = 391, and kind 115 is 5 + 59 + 14986 = 15050. The "stringhe" column is a separate
    // count and is not the slot count: kind 101 has 2 slots yet 1 string.
    const std::vector<Caso> casi{
        {0, 33, 27, 1},          {1, 56, 50, 1},          {2, 106, 100, 1},
        {3, 136, 130, 1},        {4, 166, 160, 1},        {5, 196, 190, 1},
        {6, 226, 220, 1},        {7, 260, 254, 1},        {8, 38, 32, 1},
        {101, 391, 384, 1},      {102, 515, 508, 1},      {103, 646, 638, 1},
        {104, 770, 762, 1},      {105, 901, 892, 1},      {106, 1025, 1016, 1},
        {107, 1535, 1524, 1},    {108, 2045, 2032, 1},    {109, 3065, 3048, 12},
        {110, 4085, 4064, 16},   {111, 5615, 5588, 22},   {112, 7655, 7620, 30},
        {113, 10205, 10160, 40}, {114, 12755, 12700, 50}, {115, 15050, 14986, 59},
    };
    ASSERT_EQ(casi.size(), 24u);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        const std::optional<RecordLayout> l = recordLayout(c.tipo);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->size, c.dimensione);
        EXPECT_EQ(l->textCapacity, c.capacita);
        EXPECT_EQ(NumeroStringheRecord(c.tipo), c.stringhe);
        EXPECT_GE(kindIndex(c.tipo), 0);
    }
    // Kinds outside the list have no layout and index -1, still report 1 string, and make parsing
    // fail.
    for (const int tipo : {-1, 9, 50, 100, 116, 255}) {
        SCOPED_TRACE(tipo);
        EXPECT_FALSE(recordLayout(tipo));
        EXPECT_EQ(kindIndex(tipo), -1);
        EXPECT_EQ(NumeroStringheRecord(tipo), 1);
        EXPECT_FALSE(parseRecordFile(tipo, QByteArray(33, 'x')).status.ok);
    }
}

TEST(FileA1r, EveryKindRoundTripsByteForByteAndCutsAtItsCapacity)
{
    for (const int tipo : tuttiITipi()) {
        SCOPED_TRACE(tipo);
        const RecordLayout l = *recordLayout(tipo);
        // The four records test an empty text, half the capacity, exactly the capacity and 300
        // bytes past it. They also cover a negative number, the largest int, and both status
        // letters.
        const std::vector<ArchiveRecord> scritti{
            {1, 'R', {}},
            {57, 'A', testoLungo(l.textCapacity / 2)},
            {-5, 'R', testoLungo(l.textCapacity)},
            {2147483647, 'R', testoLungo(l.textCapacity + 300)},
        };
        const QByteArray file = formatRecordFile(tipo, scritti);
        // The file is only the records: count times record size.
        ASSERT_EQ(file.size(), qsizetype(scritti.size()) * l.size);

        const RecordFile letto = parseRecordFile(tipo, file);
        ASSERT_TRUE(letto.status.ok) << letto.status.message.toStdString();
        ASSERT_EQ(letto.records.size(), scritti.size());
        for (std::size_t i = 0; i < scritti.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(letto.records[i].number, scritti[i].number);
            EXPECT_EQ(letto.records[i].status, scritti[i].status);
            // A text longer than the capacity comes back cut to it, and shorter ones come back
            // exactly.
            EXPECT_EQ(letto.records[i].text, scritti[i].text.left(l.textCapacity));
        }
        // Formatting the records just read gives the same bytes, so nothing is lost in a round
        // trip.
        EXPECT_EQ(formatRecordFile(tipo, letto.records), file);
    }
}

TEST(FileA1r, SlotsHoldTheirShareOfTheTextAtFixedOffsets)
{
    // Kind 101: 254 characters, then the first 130 of the second slot's 254.
    const QByteArray testo = QByteArray(254, 'a') + QByteArray(146, 'b');
    const RecordLayout l = *recordLayout(101);
    const QByteArray r = encodeRecord(l, 0x01020304, 'R', testo);
    ASSERT_EQ(r.size(), 391);
    // Worked example: 0x01020304 is written lowest byte first as 04 03 02 01, and the status
    // letter follows.
    EXPECT_EQ(r.left(5), QByteArray("\x04\x03\x02\x01R", 5));
    EXPECT_EQ(quint8(r[5]), 254);
    EXPECT_EQ(r.mid(6, 254), QByteArray(254, 'a'));
    // The second slot starts at 5 + 255 = 260. Only 384 - 254 = 130 of the 146 'b's fit, so its
    // length byte is 130 and the record ends at 391.
    EXPECT_EQ(quint8(r[260]), 130);
    EXPECT_EQ(r.mid(261, 130), QByteArray(130, 'b'));

    ArchiveRecord letto;
    ASSERT_TRUE(decodeRecord(l, r, 0, letto).ok);
    EXPECT_EQ(letto.text.size(), 384);
    EXPECT_EQ(letto.text, testo.left(384));

    // A short text leaves zeros after it and an empty later slot.
    const QByteArray corto = encodeRecord(l, 9, 'R', "abc");
    EXPECT_EQ(quint8(corto[5]), 3);
    // "abc" has length 3 in bytes 6 to 8, and the rest of the slot up to byte 259 is zeros.
    EXPECT_EQ(corto.mid(9, 251), QByteArray(251, '\0'));
    EXPECT_EQ(quint8(corto[260]), 0);
}

TEST(FileA1r, ReadingIgnoresTheBytesAfterEachSlotsText)
{
    const RecordLayout l = *recordLayout(102);
    QByteArray r = encodeRecord(l, 7, 'R', QByteArray(254, 'x') + "yz");
    // Kind 102 has slots of 255 bytes. Byte 106 lies within slot 0's 254 characters, while byte
    // 271 lies after the two characters of slot 1, whose text starts at 261.
    r[5 + 1 + 100] = 'Q';       // inside slot 0's text: kept
    r[5 + 255 + 1 + 10] = 'Q';  // after slot 1's two characters: ignored
    ArchiveRecord letto;
    ASSERT_TRUE(decodeRecord(l, r, 0, letto).ok);
    // 254 characters from slot 0 plus 2 from slot 1 make 256. The stray byte past slot 1's length
    // is not read.
    EXPECT_EQ(letto.text.size(), 256);
    EXPECT_EQ(letto.text.at(100), 'Q');
    EXPECT_EQ(letto.text.right(2), "yz");
}

TEST(FileA1r, ALengthByteAboveItsSlotIsAnErrorNamingRecordAndOffset)
{
    for (const int tipo : {0, 8, 101, 115}) {
        SCOPED_TRACE(tipo);
        const RecordLayout l = *recordLayout(tipo);
        QByteArray file = formatRecordFile(tipo, {{1, 'R', "uno"}, {2, 'R', "due"}});
        // The last slot of the second record claims more than its capacity.
        const qsizetype ultimo = 2 * l.size - l.lastCapacity - 1;
        file[ultimo] = char(l.lastCapacity + 1);
        const RecordFile letto = parseRecordFile(tipo, file);
        EXPECT_FALSE(letto.status.ok);
        // The record index counts from 0, and the byte is an offset from the start of the file.
        // The first record is still returned.
        EXPECT_EQ(letto.status.location, u"record 1, byte "_s + QString::number(ultimo));
        ASSERT_EQ(letto.records.size(), 1u);
        EXPECT_EQ(letto.records[0].text, "uno");
    }
}

TEST(FileA1r, AFileCutShortKeepsItsWholeRecordsAndNamesWhereItEnds)
{
    for (const int tipo : tuttiITipi()) {
        SCOPED_TRACE(tipo);
        const RecordLayout l = *recordLayout(tipo);
        const QByteArray file =
            formatRecordFile(tipo, {{1, 'R', "uno"}, {2, 'R', "due"}, {3, 'R', "tre"}});
        const qsizetype d = l.size;
        // The cut points include no bytes at all, a cut inside the header, one byte short of a
        // record, exactly one record, and a cut inside the third record.
        for (const qsizetype taglio : {qsizetype(0), qsizetype(1), qsizetype(4), qsizetype(5),
                                       d - 1, d, 2 * d + 3, 3 * d - 1}) {
            SCOPED_TRACE(taglio);
            const RecordFile letto = parseRecordFile(tipo, file.left(taglio));
            const std::size_t interi = std::size_t(taglio / l.size);
            ASSERT_EQ(letto.records.size(), interi);
            if (taglio % l.size == 0) {
                EXPECT_TRUE(letto.status.ok);
            } else {
                EXPECT_FALSE(letto.status.ok);
                EXPECT_EQ(letto.status.message, u"Record incompleto"_s);
                // Worked example for kind 0 (33 bytes), cut at 2 × 33 + 3 = 69: two whole records,
                // with the error at "record 2, byte 66".
                EXPECT_EQ(letto.status.location, u"record "_s + QString::number(interi) +
                                                     u", byte "_s +
                                                     QString::number(qsizetype(interi) * l.size));
            }
            ArchiveRecord uno;
            // decodeRecord reads one record at offset 0 and succeeds only when a whole record is
            // there.
            EXPECT_EQ(decodeRecord(l, file.left(taglio), 0, uno).ok, taglio >= l.size);
        }
    }
}
