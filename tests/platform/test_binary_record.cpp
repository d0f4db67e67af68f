/*
 * Checks the little-endian record codec. LeWriter appends fixed-width integers, floats, flags,
 * single characters and length-prefixed text slots to a byte buffer, and LeReader reads them back
 * in the same order. The reader latches its first failure, whether a read past the end or a bad
 * slot length, together with the offset where it happened.
 */
#include "platform/binary_record.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace platform;

TEST(BinaryRecord, WritesLittleEndianFieldsByteForByte)
{
    LeWriter w;
    w.u8(0xAB);
    w.i16(-2);
    w.i32(0x4578131);
    w.f64(1.5);
    w.f32(-2.0f);
    w.boolean(true);
    w.character(QChar(u'è'));
    // Low byte first: -2 as i16 gives FE FF, and 0x4578131 gives 31 81 57 04. The character è
    // takes one byte, E8. The explicit length keeps the embedded zero bytes in the literal.
    EXPECT_EQ(w.bytes(), QByteArray("\xAB"
                                    "\xFE\xFF"
                                    "\x31\x81\x57\x04"
                                    "\x00\x00\x00\x00\x00\x00\xF8\x3F"
                                    "\x00\x00\x00\xC0"
                                    "\x01"
                                    "\xE8",
                                    1 + 2 + 4 + 8 + 4 + 1 + 1));
}

TEST(BinaryRecord, ReadsBackWhatWasWritten)
{
    LeWriter w;
    w.u16(65535);
    w.i32(-123456);
    w.i64(-5);
    w.f64(-0.1);
    w.textSlot(u"Cassa €"_s, 10);
    LeReader r(w.bytes());
    EXPECT_EQ(r.u16(), 65535);
    EXPECT_EQ(r.i32(), -123456);
    EXPECT_EQ(r.i64(), -5);
    EXPECT_EQ(r.f64(), -0.1);
    EXPECT_EQ(r.textSlot(10), u"Cassa €"_s);
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(r.remaining(), 0);
}

TEST(BinaryRecord, TextSlotIsLengthByteThenCapacityBytesCutOnWrite)
{
    LeWriter w;
    // A slot is one length byte followed by exactly capacity bytes. Writing "abcdef" into 4 keeps
    // "abcd" with length 4, while "ab" is padded with two zero bytes.
    w.textSlot(u"abcdef"_s, 4);
    EXPECT_EQ(w.bytes(), QByteArray("\x04"
                                    "abcd"));
    LeWriter pad;
    pad.textSlot(u"ab"_s, 4);
    EXPECT_EQ(pad.bytes(), QByteArray("\x02"
                                      "ab\0\0",
                                      5));
}

TEST(BinaryRecord, ReadPastEndSetsErrorAndKeepsIt)
{
    const QByteArray bytes("\x01\x02\x03", 3);
    LeReader r(bytes);
    EXPECT_EQ(r.u16(), 0x0201);
    // The u16 read takes 01 02 as 0x0201. The u32 then needs four bytes with only one left, so it
    // returns 0 and records offset 2.
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.failOffset(), 2);
    EXPECT_EQ(r.u8(), 0);  // no read after a failure, even one that would fit
    EXPECT_TRUE(r.failed());
}

TEST(BinaryRecord, LengthByteAboveCapacityIsAnError)
{
    const QByteArray bytes(
        "\x05"
        "abc",
        4);
    LeReader r(bytes);
    EXPECT_TRUE(r.textSlot(3).isEmpty());
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.failOffset(), 0);
}
