#include "archive/note.h"
#include "archivio_fixture.h"
#include "platform/binary_record.h"
#include "platform/file_lock.h"
#include "support/child_process.h"

#include <QStringList>

using namespace Qt::StringLiterals;
using archive::FineCatenaNota;
using archiviotest::ArchivioTest;

namespace {

class Note : public ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        m_arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
        m_arc->NUMARCH = 7;
    }

    QString key() const { return archivi(u"Note_007.key"_s); }
    QString rec() const { return archivi(u"Note_007.rec"_s); }

    QStringList salva(std::int32_t n, const QStringList& righe)
    {
        QString riassunto;
        const platform::Result r = archive::ScriviNota(*m_arc, n, righe, riassunto);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return archive::LeggiNota(*m_arc, n).righe;
    }

    std::int32_t entrata(std::int64_t n) const
    {
        return archive::EntrataIndiceNota(readBytes(key()), n);
    }

    qint64 blocchi() const { return readBytes(rec()).size() / archive::LunghezzaBloccoNota; }

    std::unique_ptr<archive::RecArchivio> m_arc;
};

TEST(NotePezzi, LinesAreCutIntoPiecesOfFortyTwoCharacters)
{
    const struct {
        int lunghezza;
        qsizetype pezzi;
    } casi[] = {{0, 1}, {1, 1}, {42, 1}, {43, 2}, {84, 2}, {85, 3}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.lunghezza);
        const QString riga(c.lunghezza, u'x');
        const QStringList pezzi = archive::PezziRigaNota(riga);
        EXPECT_EQ(pezzi.size(), c.pezzi);
        EXPECT_EQ(pezzi.join(QString()), riga);
    }
}

TEST(NoteBlocchi, BlockRoundTripsAndRejectsBadLengths)
{
    const archive::BloccoNota b{123, true, u"Forlì, via Roma"_s};
    const QByteArray bytes = archive::BytesBloccoNota(b);
    ASSERT_EQ(bytes.size(), 50);
    EXPECT_EQ(bytes.at(4), 1);
    EXPECT_EQ(bytes.at(5), 15);
    EXPECT_EQ(bytes.mid(48), QByteArray(2, '\0'));
    archive::BloccoNota letto;
    ASSERT_TRUE(archive::LeggiBloccoNota(bytes, letto).ok);
    EXPECT_EQ(letto.Prossimo, 123);
    EXPECT_TRUE(letto.FineRiga);
    EXPECT_EQ(letto.Pezzo, b.Pezzo);
    EXPECT_EQ(archive::BytesBloccoNota(letto), bytes);

    QByteArray lungo = bytes;
    lungo[5] = 43;
    EXPECT_FALSE(archive::LeggiBloccoNota(lungo, letto).ok);
    EXPECT_FALSE(archive::LeggiBloccoNota(bytes.left(49), letto).ok);
}

TEST_F(Note, FirstSaveCreatesBothFilesAndPadsTheIndex)
{
    const QStringList righe{QString(42, u'a'), QString(43, u'b'), QString()};
    EXPECT_EQ(salva(5, righe), righe);
    // Block 0 is the zero placeholder; 1 + 2 + 1 blocks follow.
    const QByteArray r = readBytes(rec());
    ASSERT_EQ(r.size(), 5 * 50);
    EXPECT_EQ(r.left(50), QByteArray(50, '\0'));
    ASSERT_EQ(readBytes(key()).size(), 6 * 4);
    for (int e = 0; e < 5; ++e)
        EXPECT_EQ(entrata(e), FineCatenaNota) << e;
    EXPECT_EQ(entrata(5), 1);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(Note, ShorterNoteReusesTheOldBlocksInChainOrder)
{
    QStringList dieci;
    for (int i = 0; i < 10; ++i)
        dieci << u"riga %1"_s.arg(i);
    salva(2, dieci);
    salva(3, {u"altro elemento"_s});
    ASSERT_EQ(blocchi(), 12);

    const QStringList tre{u"uno"_s, u"due"_s, QString(50, u'z')};
    EXPECT_EQ(salva(2, tre), tre);
    EXPECT_EQ(blocchi(), 12);
    EXPECT_EQ(entrata(2), 1);
    EXPECT_EQ(archive::LeggiNota(*m_arc, 3).righe, QStringList{u"altro elemento"_s});

    // Growing again keeps its four blocks and appends eight at the end: the blocks the
    // shorter note left are not reclaimed.
    const QStringList dodici = dieci + QStringList{u"x"_s, u"y"_s};
    EXPECT_EQ(salva(2, dodici), dodici);
    EXPECT_EQ(blocchi(), 20);
}

TEST_F(Note, Issue34_EmptiedNoteStaysEmpty)
{
    salva(4, {u"vecchio testo"_s});
    EXPECT_TRUE(salva(4, {}).isEmpty());
    EXPECT_EQ(entrata(4), FineCatenaNota);
}

TEST_F(Note, Issue34_LoopingChainEndsWithAnError)
{
    salva(1, {QString(100, u'c')});
    // Point the last block back at the first.
    QByteArray r = readBytes(rec());
    platform::LeWriter w;
    w.i32(1);
    r.replace(3 * 50, 4, w.bytes());
    writeBytes(rec(), r);

    const archive::NotaLetta nota = archive::LeggiNota(*m_arc, 1);
    EXPECT_FALSE(nota.esito.ok);
    EXPECT_EQ(m_rec.texts().size(), 1);
    // The writer stops reusing at the loop and still saves.
    EXPECT_EQ(salva(1, {QString(200, u'd')}), QStringList{QString(200, u'd')});
}

TEST_F(Note, Issue34_FullDiskReportsTheNoteNotSaved)
{
    salva(1, {u"breve"_s});
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            QString riassunto;
            const platform::Result r =
                archive::ScriviNota(*m_arc, 1, {QString(42 * 20, u'p')}, riassunto);
            report = r.message.toUtf8();
            return r.ok ? 1 : 0;
        },
        rlim_t(300));
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_TRUE(out.report.startsWith("Errore di scrittura")) << out.report.toStdString();
}

TEST_F(Note, Issue34_SaveWaitsForNoOtherWorkstationHoldingTheNotes)
{
    testsupport::HeldChild altro([&] {
        static platform::FileLock blocco(archivi(u"Note_007.lck"_s));
        return blocco.tryLock(0) == platform::FileLock::Outcome::Taken;
    });
    ASSERT_TRUE(altro.ready());
    QString riassunto;
    EXPECT_FALSE(archive::ScriviNota(*m_arc, 1, {u"testo"_s}, riassunto).ok);
    EXPECT_FALSE(QFile::exists(rec()));
}

TEST_F(Note, SummaryTakesTheWarningLineAndTheWarningDropsItsMark)
{
    m_arc->DAT.TpVisMessNote = 2;
    const QString riassunto =
        archive::RiassuntoNota(*m_arc, {u"cliente moroso"_s, u"#A pagare anticipato"_s});
    EXPECT_EQ(riassunto, u"§ #A pagare anticipato"_s);
    EXPECT_EQ(archive::TestoAvvisoNota(riassunto), u"ATTENZIONE!  pagare anticipato"_s);

    m_arc->DAT.TpVisMessNote = 1;
    EXPECT_EQ(archive::RiassuntoNota(*m_arc, {u"a"_s, u" b "_s}), u"§ a b"_s);
}

TEST_F(Note, MissingIndexIsReportedOnReading)
{
    EXPECT_TRUE(archive::LeggiNota(*m_arc, 1).righe.isEmpty());
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().first().contains(u"non trovato"_s));
}

}  // namespace
