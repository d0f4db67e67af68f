/*
 * Tests the line index over a UTF-8 byte buffer and the helpers that step between byte offsets and
 * UTF-16 units. costruisci records line starts, inizio and fine turn a line number into its byte
 * range, and decodificaUtf8 reads that range as text.
 */
#include "mail/indice_righe.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(IndiceRighe, LinesEndAtCrLfLfAndALoneCrAfterAByteOrderMark)
{
    const QByteArray byte = "\xEF\xBB\xBF<a>\r\n<b/>\r\r\n</a>\n";
    mail::IndiceRighe indice;
    indice.costruisci(byte);
    ASSERT_EQ(indice.righe, 5);
    const QStringList attese{u"<a>"_s, u"<b/>"_s, QString(), u"</a>"_s, QString()};
    for (qint64 r = 0; r < indice.righe; ++r) {
        const qint64 s = indice.inizio(r);
        EXPECT_EQ(mail::decodificaUtf8(indice.dati(), s, indice.fine(s)), attese[int(r)]) << r;
    }
    EXPECT_EQ(indice.inizio(0), 3);
}

// Issue 69: the index of a file of millions of short lines stays within a million starts,
// and every line is still found.
TEST(IndiceRighe, Issue69_MillionsOfLinesKeepABoundedIndex)
{
    QByteArray byte;
    // Each line is two bytes ending in a CR or LF alternately, so line r starts at 2r and its text
    // ends at 2r + 1. The empty line after the last terminator makes righe + 1 lines.
    constexpr qint64 righe = 3'000'000;
    byte.reserve(righe * 2);
    for (qint64 i = 0; i < righe; ++i)
        byte += i % 2 ? "b\n" : "a\r";
    mail::IndiceRighe indice;
    indice.costruisci(byte);
    EXPECT_EQ(indice.righe, righe + 1);
    // There are 3,000,001 lines against at most 2^20 stored starts, so the index keeps only some
    // of them. The probed lines are still found between stored starts, including 1,048,577 just
    // past 2^20 and the final empty line at byte 6,000,000.
    EXPECT_LE(indice.inizi.size(), std::size_t(1) << 20);
    for (const qint64 r : {qint64(0), qint64(1), qint64(1'048'577), righe - 1, righe}) {
        SCOPED_TRACE(r);
        const qint64 s = indice.inizio(r);
        EXPECT_EQ(s, 2 * r);
        EXPECT_EQ(indice.fine(s), r == righe ? 2 * r : 2 * r + 1);
    }
}

TEST(IndiceRighe, StepsBetweenBytesAndUnitsReadBrokenSequencesAsFromUtf8)
{
    const QByteArray byte = "a\xC3\xA8\xF0\x9F\x93\x84\xE2\x82z\xFF";
    const QString testo = QString::fromUtf8(byte);
    // The sample mixes a two-byte and a four-byte sequence with a cut-off sequence and a stray
    // byte. Unit counts and offsets must agree with what QString::fromUtf8 makes of the broken
    // parts.
    EXPECT_EQ(mail::unitaUtf8Tra(byte.constData(), 0, byte.size()), testo.size());
    // For every unit count k, the byte offset found must decode to a prefix of the full text with
    // at least k units.
    for (qint64 k = 0; k <= testo.size(); ++k) {
        const qint64 b = mail::byteDopoUnitaUtf8(byte.constData(), 0, byte.size(), k);
        const QString parte = mail::decodificaUtf8(byte.constData(), 0, b);
        EXPECT_TRUE(testo.startsWith(parte)) << k;
        EXPECT_GE(parte.size(), k);
    }
    // A cut never splits the four bytes of the emoji.
    for (qint64 a = 4; a <= 6; ++a)
        EXPECT_EQ(mail::taglioUtf8(byte.constData(), 0, a, byte.size()), 3) << a;
}

}  // namespace
