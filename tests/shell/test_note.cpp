/*
 * Tests the notes buffer held in shell::statoNote(). AggiungiRigheNote appends text to Memo1,
 * split at each bar, and PulisciNote empties it. SalvaNote and CaricaNote move Memo1 to and from a
 * Note<c>StGraf.tmp file chosen by a character, written with CRLF line ends and one byte per
 * character. ScriviNoteIntestazione writes Note1StGraf.tmp from the firm heading lines.
 * AllineaTesto and TestoContatoreNote build the joined text and the counter caption.
 */
#include "base/cartelle.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/note.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Note : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        // Both folders point at the same temporary folder, so the note files land there and
        // contenuto finds them.
        base::cartelle().CartellaTmp = m_dir.path() + u"/"_s;
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    }
    void TearDown() override { platform::resetAllState(); }

    QByteArray contenuto(const QString& nome) const
    {
        QFile f(m_dir.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir m_dir;
};

TEST_F(Note, AddedTextIsCutAtEachBar)
{
    struct Caso {
        QString testo;
        QStringList righe;
    };
    // An empty text still yields one empty line, a trailing bar adds no empty line, a leading bar
    // does, and blanks and commas pass through untouched.
    const std::vector<Caso> casi{
        {u"A|B"_s, {u"A"_s, u"B"_s}},
        {QString(), {QString()}},
        {u"A|"_s, {u"A"_s}},
        {u"|B"_s, {QString(), u"B"_s}},
        {u"Totale: 1 234,50"_s, {u"Totale: 1 234,50"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        // The buffer is cleared on each pass because AggiungiRigheNote appends to what is already
        // there.
        shell::PulisciNote();
        shell::AggiungiRigheNote(c.testo);
        EXPECT_EQ(shell::statoNote().Memo1, c.righe);
    }
}

TEST_F(Note, FinalNotesAreSavedAndLoadedBack)
{
    shell::PulisciNote();
    shell::AggiungiRigheNote(u"Entrate|Uscite"_s);
    shell::AggiungiRigheNote(u"Però"_s);
    shell::SalvaNote(u'2');
    // The character passed to SalvaNote becomes part of the file name, and the accented letter is
    // written as a single byte.
    EXPECT_EQ(contenuto(u"Note2StGraf.tmp"_s), QByteArray("Entrate\r\nUscite\r\nPer\xF2\r\n"));

    shell::PulisciNote();
    shell::CaricaNote(u'2');
    // Loading decodes that byte back to the same accented letter.
    EXPECT_EQ(shell::statoNote().Memo1, QStringList({u"Entrate"_s, u"Uscite"_s, u"Però"_s}));
}

TEST_F(Note, LoadingAMissingFileEmptiesTheBuffer)
{
    shell::AggiungiRigheNote(u"resto"_s);
    // A missing file empties the buffer rather than keeping the old lines.
    shell::CaricaNote(u'1');
    EXPECT_TRUE(shell::statoNote().Memo1.isEmpty());
}

TEST_F(Note, HeadingNotesHoldBlankLinesThenTheFirmLines)
{
    auto& intestazione = shell::statoNote().IntestazioneStudio;
    intestazione[0] = u"A"_s;
    intestazione[1] = u"   "_s;
    intestazione[2] = u"C"_s;
    // The argument gives the number of leading empty lines; the blank-only heading line is dropped
    // and the rest follow in order, always into Note1StGraf.tmp.
    shell::ScriviNoteIntestazione(2);
    EXPECT_EQ(contenuto(u"Note1StGraf.tmp"_s), QByteArray("\r\n\r\nA\r\nC\r\n"));
}

TEST_F(Note, HeadingNotesWithoutLinesHoldOneEmptyLine)
{
    // With no leading lines and no heading lines set after the reset, the file holds one CRLF.
    shell::ScriviNoteIntestazione(0);
    EXPECT_EQ(contenuto(u"Note1StGraf.tmp"_s), QByteArray("\r\n"));
}

TEST_F(Note, AlignJoinsTheLinesWithSingleBlanks)
{
    // Runs of blanks and tabs collapse, empty lines are skipped and every word is followed by one
    // blank, hence the trailing blank; an empty list gives an empty string.
    EXPECT_EQ(shell::AllineaTesto({u"  Il   conto\t "_s, u"di cassa"_s}), u"Il conto di cassa "_s);
    EXPECT_EQ(shell::AllineaTesto({u"a"_s, QString(), u"b"_s}), u"a b "_s);
    EXPECT_EQ(shell::AllineaTesto({}), QString());
    EXPECT_EQ(shell::TestoContatoreNote(3, 42), u"Linee 3   car. 42"_s);
}

}  // namespace
