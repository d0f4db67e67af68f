/*
 * Exercises the STR overflow store, where text is kept as a chain of fixed-size records of
 * LunghezzaRecStr bytes. Each record holds a little-endian next-record link, the owning document
 * and row, a one-byte link index, a one-byte text length and the text, and record 0 is all zero.
 * Tests build buffers by hand with pezzo and check that LeggiTestoStr follows a chain from its
 * start record and flags damaged, foreign or missing-file chains. SalvaTestoStr reuses an existing
 * chain, appends what it lacks and returns the start record. LeggiFileStr and ScriviFileStr move
 * whole buffers to disk, and SegnalaCatena turns a read outcome into a message for the installed
 * presenter.
 */
#include "base/presenter.h"
#include "docstore/documento.h"
#include "docstore/file_str.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

// Encodes v as four little-endian bytes; going through uint32 keeps negative links as two's
// complement, so -4 becomes FC FF FF FF.
QByteArray le32Str(std::int32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((std::uint32_t(v) >> (8 * i)) & 0xFF);
    return b;
}

/// One STR record laid out by hand.
QByteArray pezzo(std::int32_t successivo, std::int32_t doc, std::int32_t riga, int anello,
                 const QByteArray& testo)
{
    // The fields sit at fixed offsets: link 0-3, document 4-7, row 8-11, link index at 12 and text
    // length at 13, which is why a test can corrupt a length by writing byte LunghezzaRecStr + 13.
    // The length is a single byte, so testo must fit in one record.
    QByteArray b = le32Str(successivo) + le32Str(doc) + le32Str(riga) + char(anello) +
                   char(testo.size()) + testo;
    // Pads with zeros to exactly one record, so records can be concatenated and found at index
    // times LunghezzaRecStr.
    b.append(LunghezzaRecStr - b.size(), '\0');
    return b;
}

// Reads back the link field of a record so tests can see where a save ended a chain; the top byte
// goes through uint32 so that bytes of 0x80 and up shift without overflowing int.
std::int32_t successivo(const QByteArray& str, std::int32_t record)
{
    const QByteArray b = str.mid(qsizetype(record) * LunghezzaRecStr, 4);
    return std::int32_t(std::uint8_t(b[0]) | std::uint8_t(b[1]) << 8 | std::uint8_t(b[2]) << 16 |
                        std::uint32_t(std::uint8_t(b[3])) << 24);
}

class FileStr : public ::testing::Test {
protected:
    // Global state is reset and a recording presenter installed so messages from SegnalaCatena can
    // be inspected; TearDown detaches the presenter before resetting so nothing is left pointing
    // at the member.
    void SetUp() override
    {
        platform::resetAllState();
        base::setPresenter(&m_presenter);
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    base::RecordingPresenter m_presenter;
};

TEST_F(FileStr, HandMadeChainReadsInLinkOrder)
{
    // The records are stored out of order: record 3 holds the first piece and links to 1, which
    // links to 2, which ends the chain, with link indexes 1, 2, 3 in that order, so only following
    // the links gives the text.
    const QByteArray str = QByteArray(LunghezzaRecStr, '\0') + pezzo(2, 5, 0, 2, "mondo") +
                           pezzo(NessunRecord, 5, 0, 3, "!") + pezzo(1, 5, 0, 1, "ciao ");
    ASSERT_EQ(str.size(), 4 * LunghezzaRecStr);
    // Start record 3, document 5 and row 0 must match the fields stored in every piece of the
    // chain.
    const LetturaStr l = LeggiTestoStr(str, 3, 5, 0);
    EXPECT_EQ(l.testo, u"ciao mondo!"_s);
    EXPECT_TRUE(l.esito.ok());
    // Written again over itself, the chain keeps its records and bytes.
    QByteArray copia = str;
    EXPECT_EQ(SalvaTestoStr(copia, 3, 5, 0, u"ciao mondo!"_s), 3);
    const LetturaStr dopo = LeggiTestoStr(copia, 3, 5, 0);
    EXPECT_EQ(dopo.testo, u"ciao mondo!"_s);
}

TEST_F(FileStr, NewFileStartsWithTheZeroRecord)
{
    QByteArray str;
    // The 203 characters need three pieces, which with the zero record make the four records
    // asserted below.
    const QString testo = QString(200, u'a') + u"àé€"_s;
    const std::int32_t inizio = SalvaTestoStr(str, 0, 9, 3, testo);
    EXPECT_EQ(inizio, 1);
    ASSERT_EQ(str.size(), 4 * LunghezzaRecStr);
    EXPECT_EQ(str.first(LunghezzaRecStr), QByteArray(LunghezzaRecStr, '\0'));
    // The first piece links to record 2, carries document 9, row 3 and link index 1, and is full,
    // its length byte reading 86.
    EXPECT_EQ(str.mid(LunghezzaRecStr, 14),
              le32Str(2) + le32Str(9) + le32Str(3) + char(1) + char(86));
    // The third and last piece ends the chain with NessunRecord.
    EXPECT_EQ(successivo(str, 3), NessunRecord);
    EXPECT_EQ(LeggiTestoStr(str, inizio, 9, 3).testo, testo);
}

TEST_F(FileStr, BlankTextHasNoChain)
{
    QByteArray str;
    // Text of only whitespace allocates nothing: the start returned is 0 and the buffer stays
    // empty.
    EXPECT_EQ(SalvaTestoStr(str, 5, 1, 1, u" \t "_s), 0);
    EXPECT_TRUE(str.isEmpty());
    // Starts of 0, a negative number and NessunRecord all mean no chain, so LeggiTestoStrSe
    // returns empty text for each.
    for (std::int32_t inizio : {0, -1, NessunRecord})
        EXPECT_TRUE(LeggiTestoStrSe(str, inizio, 1, 1).testo.isEmpty());
}

TEST_F(FileStr, ShorterTextReusesTheChainAndEndsItAtItsLastPiece)
{
    QByteArray str;
    // 400 letters fill five pieces at 86 bytes each; the later 100-letter text needs only two, so
    // the save rewrites records inizio and inizio + 1, ends the chain there and leaves the file
    // size alone.
    const std::int32_t inizio = SalvaTestoStr(str, 0, 4, 0, QString(400, u'L'));
    const qsizetype dimensione = str.size();
    EXPECT_EQ(SalvaTestoStr(str, inizio, 4, 0, QString(100, u's')), inizio);
    EXPECT_EQ(str.size(), dimensione);
    EXPECT_EQ(successivo(str, inizio + 1), NessunRecord);
    const LetturaStr l = LeggiTestoStr(str, inizio, 4, 0);
    EXPECT_EQ(l.testo, QString(100, u's'));
    EXPECT_TRUE(l.esito.ok());
    // A longer one reuses the chain as it now is and appends the rest; the records the
    // shorter text left out stay unreferenced.
    EXPECT_EQ(SalvaTestoStr(str, inizio, 4, 0, QString(600, u'G')), inizio);
    // 600 letters need seven pieces: the two still linked are reused and five new records are
    // appended.
    EXPECT_EQ(str.size(), dimensione + 5 * LunghezzaRecStr);
    EXPECT_EQ(LeggiTestoStr(str, inizio, 4, 0).testo, QString(600, u'G'));
}

TEST_F(FileStr, TextPast255LinksIsNotStored)
{
    QByteArray str;
    // Fifty characters more than MaxAnelliStr full pieces; the save stops at MaxAnelliStr records,
    // so the tail is dropped and the read still reports no damage.
    const QString testo = QString(MaxAnelliStr * CapacitaPezzoStr + 50, u'k');
    const std::int32_t inizio = SalvaTestoStr(str, 0, 1, 0, testo);
    EXPECT_EQ(str.size(), (MaxAnelliStr + 1) * LunghezzaRecStr);
    const LetturaStr l = LeggiTestoStr(str, inizio, 1, 0);
    EXPECT_EQ(l.testo, testo.left(MaxAnelliStr * CapacitaPezzoStr));
    EXPECT_TRUE(l.esito.ok());
}

TEST_F(FileStr, Issue48_LoopingChainIsReportedNotFollowed)
{
    // 1 -> 2 -> 1: the old reader went round until it ran out of memory.
    const QByteArray str =
        QByteArray(LunghezzaRecStr, '\0') + pezzo(2, 5, 0, 1, "uno ") + pezzo(1, 5, 0, 2, "due ");
    // The read stops on coming back to record 1, keeping the text gathered so far and marking the
    // chain damaged.
    const LetturaStr l = LeggiTestoStr(str, 1, 5, 0);
    EXPECT_TRUE(l.esito.danneggiata);
    EXPECT_EQ(l.testo, u"uno due "_s);
    // A record pointing at itself.
    const QByteArray se = QByteArray(LunghezzaRecStr, '\0') + pezzo(1, 5, 0, 1, "x");
    EXPECT_TRUE(LeggiTestoStr(se, 1, 5, 0).esito.danneggiata);
}

TEST_F(FileStr, DamagedChainsAreReported)
{
    struct Caso {
        const char* nome;
        QByteArray str;
        bool danneggiata;
        bool estranea;
    };
    // Every case starts with the zero record and gives one record 1, read as a chain starting at 1
    // for document 5, row 0.
    const QByteArray zero(LunghezzaRecStr, '\0');
    QByteArray lungo = zero + pezzo(NessunRecord, 5, 0, 1, "abc");
    // 87 in the length byte is one more than a full piece holds, which counts as damage.
    lungo[LunghezzaRecStr + 13] = char(87);
    // Links outside the file, negative links, bad lengths and a truncated record are damage; a
    // piece whose document, row or link index does not match is foreign; a link of 0 ends the
    // chain like NessunRecord.
    const std::vector<Caso> casi{
        {"fuori dal file", zero + pezzo(9, 5, 0, 1, "a"), true, false},
        {"negativo", zero + pezzo(-4, 5, 0, 1, "a"), true, false},
        {"lunghezza errata", lungo, true, false},
        {"altro documento", zero + pezzo(NessunRecord, 6, 0, 1, "a"), false, true},
        {"altra riga", zero + pezzo(NessunRecord, 5, 2, 1, "a"), false, true},
        {"anello errato", zero + pezzo(NessunRecord, 5, 0, 2, "a"), false, true},
        {"fine", zero + pezzo(0, 5, 0, 1, "a"), false, false},
        {"troncato", (zero + pezzo(NessunRecord, 5, 0, 1, "a")).first(150), true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const LetturaStr l = LeggiTestoStr(c.str, 1, 5, 0);
        EXPECT_EQ(l.esito.danneggiata, c.danneggiata);
        EXPECT_EQ(l.esito.estranea, c.estranea);
    }
}

TEST_F(FileStr, Issue48_SavingOverALoopingChainReusesItOnlyToItsFirstRepeat)
{
    const QByteArray zero(LunghezzaRecStr, '\0');
    // The chain 1 -> 2 -> 1 is walked only until it repeats, so records 1 and 2 are reused; 300
    // letters need four pieces, so two are appended, giving five records with the zero one.
    QByteArray str = zero + pezzo(2, 5, 0, 1, "uno ") + pezzo(1, 5, 0, 2, "due ");
    const QString testo = QString(300, u'n');
    const std::int32_t inizio = SalvaTestoStr(str, 1, 5, 0, testo);
    EXPECT_EQ(inizio, 1);
    EXPECT_EQ(str.size(), 5 * LunghezzaRecStr);
    const LetturaStr l = LeggiTestoStr(str, inizio, 5, 0);
    EXPECT_EQ(l.testo, testo);
    EXPECT_TRUE(l.esito.ok());
}

TEST_F(FileStr, StaleStartPastTheFileGetsANewChain)
{
    QByteArray str = QByteArray(LunghezzaRecStr, '\0');
    // Start 40 lies past the one-record file, so it is ignored and a new chain is appended at
    // record 1.
    const std::int32_t inizio = SalvaTestoStr(str, 40, 1, 0, u"testo"_s);
    EXPECT_EQ(inizio, 1);
    EXPECT_EQ(LeggiTestoStr(str, inizio, 1, 0).testo, u"testo"_s);
}

TEST_F(FileStr, CutShortLastRecordIsOverwrittenByTheNextPiece)
{
    // The 30 stray bytes after the zero record are a partial record 1; the new piece is written
    // over them, leaving exactly two whole records.
    QByteArray str = QByteArray(LunghezzaRecStr, '\0') + QByteArray(30, 'x');
    const std::int32_t inizio = SalvaTestoStr(str, 0, 1, 0, u"nuovo"_s);
    EXPECT_EQ(inizio, 1);
    EXPECT_EQ(str.size(), 2 * LunghezzaRecStr);
    // A file shorter than its zero record gets the zero record back.
    QByteArray corto(30, 'x');
    EXPECT_EQ(SalvaTestoStr(corto, 0, 1, 0, u"nuovo"_s), 1);
    EXPECT_EQ(corto.first(LunghezzaRecStr), QByteArray(LunghezzaRecStr, '\0'));
    EXPECT_EQ(LeggiTestoStr(corto, 1, 1, 0).testo, u"nuovo"_s);
}

TEST_F(FileStr, FileByPathAndItsMessages)
{
    QTemporaryDir dir;
    const QString percorso = dir.filePath(u"FT_24A1.STR"_s);
    QByteArray str;
    // A file that does not exist reads as success with an empty buffer.
    ASSERT_TRUE(LeggiFileStr(percorso, str));
    EXPECT_TRUE(str.isEmpty());
    const std::int32_t inizio = SalvaTestoStr(str, 0, 3, 1, u"testo lungo"_s);
    ASSERT_TRUE(ScriviFileStr(percorso, str));
    QByteArray letto;
    ASSERT_TRUE(LeggiFileStr(percorso, letto));
    EXPECT_EQ(letto, str);
    EXPECT_EQ(LeggiTestoStr(letto, inizio, 3, 1).testo, u"testo lungo"_s);

    // A default outcome produces no message; one with its first flag set produces exactly one,
    // naming the document number and the file name without its folder.
    SegnalaCatena({}, 3, percorso);
    EXPECT_TRUE(m_presenter.texts().isEmpty());
    SegnalaCatena({true, false}, 3, percorso);
    ASSERT_EQ(m_presenter.texts().size(), 1);
    EXPECT_TRUE(
        m_presenter.texts()[0].contains(u"Nella lettura dei dati del doc n. 3 [FT_24A1.STR]"_s));
}

TEST_F(FileStr, Issue71_MissingStrFileIsReportedAsNotFound)
{
    QTemporaryDir dir;
    const QString percorso = dir.filePath(u"FT_24A1.STR"_s);
    QByteArray str;
    // As above, the missing file gives an empty buffer, and LeggiTestoStr reports any start into
    // it as a missing file rather than as damage.
    ASSERT_TRUE(LeggiFileStr(percorso, str));
    // A header (row 0) and a row whose overflow lies in a file that is not there.
    for (const std::int32_t riga : {0, 2}) {
        SCOPED_TRACE(riga);
        const LetturaStr l = LeggiTestoStr(str, 3, 4, riga);
        EXPECT_TRUE(l.testo.isEmpty());
        EXPECT_TRUE(l.esito.fileMancante);
        EXPECT_FALSE(l.esito.danneggiata);
        EXPECT_FALSE(l.esito.ok());
    }
    // The missing file gets its own not-found message instead of the generic read-error text.
    SegnalaCatena(LeggiTestoStr(str, 3, 4, 0).esito, 4, percorso);
    ASSERT_EQ(m_presenter.texts().size(), 1);
    EXPECT_TRUE(m_presenter.texts()[0].contains(u"File [FT_24A1.STR] non trovato (Load)"_s))
        << m_presenter.texts()[0].toStdString();
    EXPECT_FALSE(m_presenter.texts()[0].contains(u"Nella lettura dei dati"_s));
    // A file that is there: a link past its end is still damage, not a missing file.
    const QByteArray zero(LunghezzaRecStr, '\0');
    const LetturaStr oltre = LeggiTestoStr(zero + pezzo(9, 4, 0, 1, "a"), 1, 4, 0);
    EXPECT_TRUE(oltre.esito.danneggiata);
    EXPECT_FALSE(oltre.esito.fileMancante);
}

}  // namespace
