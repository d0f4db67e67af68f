/*
 * Tests notes kept in two files named after archive number 7. The index Note_007.key holds a
 * 4-byte entry per element, pointing at the first block of its chain or FineCatenaNota. The block
 * file Note_007.rec holds 50-byte blocks, each with a link to the next block, an end-of-line flag
 * and a piece of up to 42 characters. Block 0 is a zeroed placeholder. The tests check splitting
 * and block coding, reuse of free blocks, damaged chains, and that a note stays old or new across
 * full disks, killed processes, power cuts and injected file faults. They also cover locking,
 * summaries, open retries, name case and memory use on sparse gigabyte files.
 */
#include "archive/note.h"
#include "archivio_fixture.h"
#include "platform/binary_record.h"
#include "platform/file_faults.h"
#include "platform/file_lock.h"
#include "platform/power_loss.h"
#include "support/child_process.h"
#include "support/power_cut.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
        // Makes the note files Note_007.key and Note_007.rec.
        m_arc->NUMARCH = 7;
    }

    QString key() const { return archivi(u"Note_007.key"_s); }
    QString rec() const { return archivi(u"Note_007.rec"_s); }

    // Saves the note for element n and returns what reading it back gives, so each save is also
    // checked by a read.
    QStringList salva(std::int32_t n, const QStringList& righe)
    {
        QString riassunto;
        const platform::Result r = archive::ScriviNota(*m_arc, n, righe, riassunto);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return archive::LeggiNota(*m_arc, n).righe;
    }

    std::int32_t entrata(std::int64_t n) const
    {
        // Reads entry n, the first block of element n's chain, from the raw index bytes.
        return archive::EntrataIndiceNota(readBytes(key()), n);
    }

    // Counts blocks in the block file, including the placeholder block 0.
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
    // Bytes 0 to 3 hold the link (123), byte 4 the end-of-line flag and byte 5 the piece length.
    // "Forlì, via Roma" has 15 characters, and the last two bytes stay zero.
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
    // A length of 43 is over the 42-character piece limit, and a 49-byte block is too short; both
    // are refused.
    EXPECT_FALSE(archive::LeggiBloccoNota(lungo, letto).ok);
    EXPECT_FALSE(archive::LeggiBloccoNota(bytes.left(49), letto).ok);
}

TEST_F(Note, FirstSaveCreatesBothFilesAndPadsTheIndex)
{
    const QStringList righe{QString(42, u'a'), QString(43, u'b'), QString()};
    EXPECT_EQ(salva(5, righe), righe);
    // Block 0 is the zero placeholder; 1 + 2 + 1 blocks follow.
    const QByteArray r = readBytes(rec());
    // The placeholder plus 1, 2 and 1 blocks for lines of 42, 43 and 0 characters.
    ASSERT_EQ(r.size(), 5 * 50);
    EXPECT_EQ(r.left(50), QByteArray(50, '\0'));
    // The index is padded up to entry 5, giving six 4-byte entries, with entries 0 to 4 at
    // FineCatenaNota.
    ASSERT_EQ(readBytes(key()).size(), 6 * 4);
    for (int e = 0; e < 5; ++e)
        EXPECT_EQ(entrata(e), FineCatenaNota) << e;
    EXPECT_EQ(entrata(5), 1);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(Note, ShorterNoteGoesToFreeBlocksAndTheOldChainIsReusedLater)
{
    QStringList dieci;
    for (int i = 0; i < 10; ++i)
        dieci << u"riga %1"_s.arg(i);
    salva(2, dieci);
    salva(3, {u"altro elemento"_s});
    // Ten short lines in blocks 1 to 10, note 3 in block 11, and the placeholder.
    ASSERT_EQ(blocchi(), 12);

    // No block is free yet: the shorter note is appended and the old chain left whole
    // until the index entry points at the new one.
    const QStringList tre{u"uno"_s, u"due"_s, QString(50, u'z')};
    EXPECT_EQ(salva(2, tre), tre);
    // The four new blocks, for two short lines and a 50-character line cut in two pieces, go at 12
    // to 15.
    EXPECT_EQ(blocchi(), 16);
    EXPECT_EQ(entrata(2), 12);
    EXPECT_EQ(archive::LeggiNota(*m_arc, 3).righe, QStringList{u"altro elemento"_s});

    // Growing again takes the ten blocks the old chain left, then appends two.
    const QStringList dodici = dieci + QStringList{u"x"_s, u"y"_s};
    EXPECT_EQ(salva(2, dodici), dodici);
    // Twelve lines take blocks 1 to 10, freed once the index moved to 12, and two new ones. The
    // chain at 12 to 15, still current during the save, is not reused: 16 + 2 = 18.
    EXPECT_EQ(blocchi(), 18);
    EXPECT_EQ(entrata(2), 1);
    EXPECT_EQ(archive::LeggiNota(*m_arc, 3).righe, QStringList{u"altro elemento"_s});
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(Note, Issue34_EmptiedNoteStaysEmpty)
{
    salva(4, {u"vecchio testo"_s});
    EXPECT_TRUE(salva(4, {}).isEmpty());
    // An empty note leaves no chain: the entry goes back to FineCatenaNota.
    EXPECT_EQ(entrata(4), FineCatenaNota);
}

TEST_F(Note, Issue34_LoopingChainEndsWithAnError)
{
    salva(1, {QString(100, u'c')});
    // Point the last block back at the first.
    QByteArray r = readBytes(rec());
    platform::LeWriter w;
    w.i32(1);
    // 100 characters take blocks 1 to 3 (42, 42 and 16 characters); block 3's link at offset 150
    // is set to 1, making a loop.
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
            // Exit code 0 means the save failed, as it should on a full disk.
            return r.ok ? 1 : 0;
        },
        rlim_t(300));
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_TRUE(out.report.startsWith("Errore di scrittura")) << out.report.toStdString();
}

TEST_F(Note, FullDiskKeepsTheOldNoteWhenFreeBlocksRunOut)
{
    // Forty lines shortened to three leave free blocks that a longer note fills before
    // the disk is full.
    QStringList quaranta;
    for (int i = 0; i < 40; ++i)
        quaranta << u"vecchia %1"_s.arg(i);
    salva(1, quaranta);
    const QStringList tre{u"a"_s, u"b"_s, u"c"_s};
    // The three-line note leaves the forty blocks of the old chain free.
    salva(1, tre);
    salva(2, {u"vicino"_s});
    const qint64 dimensione = readBytes(rec()).size();
    QStringList sessanta;
    for (int i = 0; i < 60; ++i)
        sessanta << u"nuova %1"_s.arg(i);
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            QString riassunto;
            const platform::Result r = archive::ScriviNota(*m_arc, 1, sessanta, riassunto);
            report = r.message.toUtf8();
            return r.ok ? 1 : 0;
        },
        rlim_t(dimensione + 10));
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_TRUE(out.report.startsWith("Errore di scrittura")) << out.report.toStdString();
    const archive::NotaLetta letta = archive::LeggiNota(*m_arc, 1);
    EXPECT_TRUE(letta.esito.ok) << letta.esito.message.toStdString();
    EXPECT_EQ(letta.righe, tre);
    EXPECT_EQ(archive::LeggiNota(*m_arc, 2).righe, QStringList{u"vicino"_s});
    // The failed save left the block file at its old length.
    EXPECT_EQ(readBytes(rec()).size(), dimensione);
}

TEST_F(Note, KilledSavesLeaveTheOldNoteOrTheNew)
{
    QStringList a;
    QStringList b;
    for (int i = 0; i < 300; ++i) {
        a << u"prima versione, riga %1"_s.arg(i);
        b << u"seconda versione della nota, riga numero %1 di trecento"_s.arg(i);
    }
    salva(5, a);
    salva(6, {u"altro"_s});
    std::mt19937 caso(46);
    int uccisi = 0;
    // Each round forks a child that saves note 5 alternately as a and b without end, then kills it
    // after a random wait of up to 20 ms. The fixed seed makes the waits repeat between runs.
    for (int giro = 0; giro < 100; ++giro) {
        SCOPED_TRACE(giro);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            QString riassunto;
            for (int i = 0;; ++i)
                (void)archive::ScriviNota(*m_arc, 5, i % 2 ? a : b, riassunto);
        }
        ::usleep(useconds_t(std::uniform_int_distribution<int>(0, 20000)(caso)));
        ::kill(pid, SIGKILL);
        int stato = 0;
        // Waits again if the wait is interrupted by a signal.
        while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
        }
        uccisi += WIFSIGNALED(stato) ? 1 : 0;
        const archive::NotaLetta letta = archive::LeggiNota(*m_arc, 5);
        ASSERT_TRUE(letta.esito.ok) << letta.esito.message.toStdString();
        ASSERT_TRUE(letta.righe == a || letta.righe == b) << letta.righe.size();
        ASSERT_EQ(archive::LeggiNota(*m_arc, 6).righe, QStringList{u"altro"_s});
    }
    // The child never stops on its own, so every round ends with the kill signal.
    EXPECT_EQ(uccisi, 100);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

// Issue 79: a power cut at any moment of a save, with what the disk kept of the writes not
// yet synced, leaves the note old or new and every other note as it was.
TEST_F(Note, Issue79_APowerCutAnywhereInASaveLeavesTheOldNoteOrTheNew)
{
    QStringList vecchia;
    QStringList nuova;
    for (int i = 0; i < 12; ++i) {
        vecchia << u"prima versione, riga %1"_s.arg(i);
        nuova << u"seconda versione della nota, riga numero %1 di dodici"_s.arg(i);
    }
    salva(5, vecchia);
    salva(6, {u"altro"_s});
    platform::PowerLoss corrente({base::cartelle().CartellaArchivi});
    salva(5, nuova);
    // A second note past the index's end: the index grows.
    salva(40, {u"nuova nota"_s});
    corrente.stop();
    const int dischi = testsupport::everyPowerCut(corrente, [&](const testsupport::DiskAfterCut&) {
        const archive::NotaLetta letta = archive::LeggiNota(*m_arc, 5);
        if (!letta.esito.ok || (letta.righe != vecchia && letta.righe != nuova))
            return u"note 5: "_s + letta.righe.join(u'|') + u' ' + letta.esito.message;
        if (archive::LeggiNota(*m_arc, 6).righe != QStringList{u"altro"_s})
            return u"note 6 changed"_s;
        const QStringList quaranta = archive::LeggiNota(*m_arc, 40).righe;
        // Note 40 may be missing, if the cut came before it, but it must never hold anything else.
        if (!quaranta.isEmpty() && quaranta != QStringList{u"nuova nota"_s})
            return u"note 40: "_s + quaranta.join(u'|');
        return QString();
    });
    RecordProperty("dischi", dischi);
    // Over twenty replayed disk states show the cut was tried throughout both saves.
    EXPECT_GT(dischi, 20);
}

TEST_F(Note, EveryFailedOrKilledFileStepLeavesTheOldNoteOrTheNew)
{
    const QStringList vecchia{u"vecchia"_s, QString(90, u'v')};
    const QStringList nuova{u"nuova"_s, QString(130, u'n'), u"fine"_s};
    for (const platform::FileFault guasto : {platform::FileFault::Fail, platform::FileFault::Kill})
        for (int passo = 1;; ++passo) {
            SCOPED_TRACE(passo);
            salva(8, vecchia);
            const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray& report) {
                platform::injectFileFault(passo, guasto);
                QString riassunto;
                const platform::Result r = archive::ScriviNota(*m_arc, 8, nuova, riassunto);
                report = r.message.toUtf8();
                // Exit code 1 means the save succeeded, and 2 is added if the injected fault took
                // place; a fault that happened must make the save fail.
                return (r.ok ? 1 : 0) + (platform::fileFaultHappened() ? 2 : 0);
            });
            const archive::NotaLetta letta = archive::LeggiNota(*m_arc, 8);
            ASSERT_TRUE(letta.esito.ok) << letta.esito.message.toStdString();
            // A kill may land before or after the new chain took effect, so either note is
            // accepted.
            if (guasto == platform::FileFault::Kill && out.signal == SIGKILL) {
                EXPECT_TRUE(letta.righe == vecchia || letta.righe == nuova);
                continue;
            }
            ASSERT_TRUE(out.exited);
            if (out.exitCode == 1)  // the save got through every step
                break;
            // The step failed, the caller was told and the note is the old one.
            ASSERT_EQ(out.exitCode, 2) << out.report.toStdString();
            EXPECT_FALSE(out.report.isEmpty());
            EXPECT_EQ(letta.righe, vecchia);
            // Bounds the loop in case no step count ever lets the save pass.
            ASSERT_LT(passo, 20);
        }
}

TEST_F(Note, LinkPastTheEndOfTheBlockFileIsReportedAsDamage)
{
    salva(1, {QString(100, u'c')});
    // A torn file: the last of the three blocks is missing.
    writeBytes(rec(), readBytes(rec()).left(3 * 50));
    const archive::NotaLetta nota = archive::LeggiNota(*m_arc, 1);
    EXPECT_FALSE(nota.esito.ok);
    EXPECT_TRUE(nota.esito.message.contains(u"interrotta"_s)) << nota.esito.message.toStdString();
    ASSERT_EQ(m_rec.texts().size(), 1);
    // The first block points past the end as well.
    EXPECT_FALSE(archive::LeggiCatenaNota(readBytes(rec()), 9).esito.ok);
    EXPECT_TRUE(archive::LeggiCatenaNota(readBytes(rec()), FineCatenaNota).esito.ok);
}

TEST_F(Note, Issue34_SaveWaitsForNoOtherWorkstationHoldingTheNotes)
{
    testsupport::HeldChild altro([&] {
        // Static so that the lock is held for as long as the child lives.
        static platform::FileLock blocco(archivi(u"Note_007.lck"_s));
        return blocco.tryLock(0) == platform::FileLock::Outcome::Taken;
    });
    ASSERT_TRUE(altro.ready());
    QString riassunto;
    EXPECT_FALSE(archive::ScriviNota(*m_arc, 1, {u"testo"_s}, riassunto).ok);
    // The save gives up at once without creating the block file.
    EXPECT_FALSE(QFile::exists(rec()));
}

TEST_F(Note, SummaryTakesTheWarningLineAndTheWarningDropsItsMark)
{
    m_arc->DAT.TpVisMessNote = 2;
    const QString riassunto =
        archive::RiassuntoNota(*m_arc, {u"cliente moroso"_s, u"#A pagare anticipato"_s});
    // With display mode 2 the summary is the line marked '#', behind "§ ". The warning text drops
    // the mark and starts with "ATTENZIONE!".
    EXPECT_EQ(riassunto, u"§ #A pagare anticipato"_s);
    EXPECT_EQ(archive::TestoAvvisoNota(riassunto), u"ATTENZIONE!  pagare anticipato"_s);

    m_arc->DAT.TpVisMessNote = 1;
    // With mode 1 the lines are trimmed and joined by single spaces.
    EXPECT_EQ(archive::RiassuntoNota(*m_arc, {u"a"_s, u" b "_s}), u"§ a b"_s);
}

// Issue 100: the block file was opened for reading once, so a shared folder unavailable for a
// moment lost the note the index points at. It is opened with one retry, as the index is.
TEST_F(Note, Issue100_TheBlockFileIsOpenedForReadingWithOneRetry)
{
    const QStringList righe{u"cliente moroso"_s, u"#A pagare anticipato"_s};
    salva(4, righe);
    const struct {
        int aperturaFallite;
        bool letta;
    } casi[] = {{0, true}, {1, true}, {2, false}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.aperturaFallite);
        m_rec.clear();
        // Makes the first aperturaFallite opens fail; a step of 0 injects nothing. One failure is
        // covered by the retry, but two are not.
        platform::injectFileFault(c.aperturaFallite > 0 ? 1 : 0, platform::FileFault::Fail,
                                  c.aperturaFallite);
        const archive::NotaLetta nota = archive::LeggiNota(*m_arc, 4);
        const bool guasto = platform::fileFaultHappened();
        // Turns the injection off again before the checks.
        platform::injectFileFault(0);
        EXPECT_EQ(guasto, c.aperturaFallite > 0);
        if (c.letta) {
            EXPECT_TRUE(nota.esito.ok) << nota.esito.message.toStdString();
            EXPECT_EQ(nota.righe, righe);
            EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
        } else {
            EXPECT_FALSE(nota.esito.ok);
            EXPECT_TRUE(nota.righe.isEmpty());
            EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: File ["_s + rec() + u"] non trovato"_s});
        }
    }

    // Files copied from another system may carry their names in another case.
    ASSERT_TRUE(QFile::rename(rec(), archivi(u"NOTE_007.REC"_s)));
    ASSERT_TRUE(QFile::rename(key(), archivi(u"NOTE_007.KEY"_s)));
    m_rec.clear();
    const archive::NotaLetta nota = archive::LeggiNota(*m_arc, 4);
    EXPECT_TRUE(nota.esito.ok) << nota.esito.message.toStdString();
    EXPECT_EQ(nota.righe, righe);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(Note, MissingIndexIsReportedOnReading)
{
    EXPECT_TRUE(archive::LeggiNota(*m_arc, 1).righe.isEmpty());
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().first().contains(u"non trovato"_s));
}

}  // namespace

namespace {

rlim_t noteMemoriaVirtuale()
{
    QFile f(u"/proc/self/statm"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The first field of /proc/self/statm is the process's total virtual size in pages, so
    // multiplying by the page size gives bytes. It gives 0 if the file cannot be read.
    return rlim_t(f.readLine().split(' ').value(0).toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
}

}  // namespace

// Issue 69: reading or saving a note read both note files whole, so a sparse index or block
// file of a gigabyte took a gigabyte or more. Only the entry asked for is read, and the block
// file and the index are walked through windows with their holes stepped over; a save then
// takes the first free blocks, in the holes. Run in a child allowed 200 MB more.
TEST_F(Note, Issue69_SparseNoteFilesOfAGigabyteAreReadAndSavedWithinBoundedMemory)
{
    const QStringList due{u"prima riga"_s, QString(60, u'd')};
    const QStringList tre{u"terzo"_s};
    salva(2, due);
    salva(3, tre);
    constexpr qint64 gigabyte = qint64(1) << 30;
    // Both files become a gigabyte, mostly holes; the block file is rounded down to a whole number
    // of blocks.
    ASSERT_TRUE(QFile::resize(key(), gigabyte));
    ASSERT_TRUE(QFile::resize(
        rec(), gigabyte / archive::LunghezzaBloccoNota * archive::LunghezzaBloccoNota));
    const testsupport::ChildOutcome figlio = testsupport::runInChild([&](QByteArray& report) {
        ::alarm(120);
        const rlim_t limite = noteMemoriaVirtuale() + (rlim_t(200) << 20);
        const rlimit r{limite, limite};
        if (::setrlimit(RLIMIT_AS, &r) != 0)
            return 120;
        if (archive::LeggiNota(*m_arc, 2).righe != due)
            return 2;
        // The last index entry, gigabyte / 4 - 1 with 4-byte entries, lies in a hole, so the note
        // is empty.
        if (!archive::LeggiNota(*m_arc, std::int32_t(gigabyte / 4 - 1)).righe.isEmpty())
            return 3;
        const QStringList cinque{u"nuova"_s, QString(90, u'n')};
        QString riassunto;
        // The new note must take free blocks in the holes, not grow the file.
        if (!archive::ScriviNota(*m_arc, 5, cinque, riassunto).ok)
            return 4;
        if (archive::LeggiNota(*m_arc, 5).righe != cinque ||
            archive::LeggiNota(*m_arc, 3).righe != tre)
            return 5;
        report = m_rec.texts().join(u'|').toUtf8();
        return 0;
    });
    // A child stopped by the alarm or the memory limit ends by a signal instead of an exit code.
    ASSERT_TRUE(figlio.exited) << "segnale " << figlio.signal;
    EXPECT_EQ(figlio.exitCode, 0) << figlio.report.toStdString();
    EXPECT_TRUE(figlio.report.isEmpty()) << figlio.report.toStdString();
    // The new chain went into the first blocks no note reached: the file kept its size.
    EXPECT_EQ(QFileInfo(rec()).size(),
              gigabyte / archive::LunghezzaBloccoNota * archive::LunghezzaBloccoNota);
    EXPECT_EQ(archive::LeggiNota(*m_arc, 5).righe, (QStringList{u"nuova"_s, QString(90, u'n')}));
}
