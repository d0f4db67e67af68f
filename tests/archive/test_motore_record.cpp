/*
 * Exercises the record engine that keeps an archive's records in CLIENTI.A1R in the fixture's
 * archive folder. It covers opening and closing with a nesting count in NUM_APRI, creating files,
 * and appending, reading and rewriting records of every layout kind. It also covers position
 * limits, full-disk failures, power cuts, checks of record number and status, one open file at a
 * time, multi-user slots, new internal codes and duplicate fields. MotoreRecord builds the
 * descriptor in SetUp, and scriviFile writes files through formatRecordFile, so the engine's bytes
 * can be compared with that function's output. Shown messages are read from m_rec, and the archive
 * log from logArchivi.
 */
#include "archive/file_a1r.h"
#include "archivio_fixture.h"
#include "platform/power_loss.h"
#include "support/child_process.h"
#include "support/power_cut.h"

#include <QFileInfo>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;
using archiviotest::ArchivioTest;

namespace {

// Wraps a byte string as the REC_254 text that the append, read and rewrite calls take.
REC_254 rec(const QByteArray& s)
{
    return REC_254{s};
}

class MotoreRecord : public ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        // Every test starts from kind 0; a test that needs another layout sets TP_ARC itself or
        // goes through scriviFile.
        m_arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
        m_arc->TP_ARC = 0;
    }

    QString file() const { return archivi(u"CLIENTI.A1R"_s); }

    /// The file of the records given, written by the format unit.
    void scriviFile(int tipo, const std::vector<ArchiveRecord>& records)
    {
        // TP_ARC is set before the bytes are written so that the descriptor reads the file with
        // the same layout that formatRecordFile used for it.
        m_arc->TP_ARC = tipo;
        writeBytes(file(), formatRecordFile(tipo, records));
    }

    // Clears the last error kept in the message state; tests pair it with m_rec.clear() before a
    // step whose shown messages they check.
    void nuovoErrore() { base::statoMessaggi().UltimoErrore.clear(); }

    // Owned by the fixture and rebuilt for each test, so NUM_APRI, reloadNeeded and the element
    // chain start fresh.
    std::unique_ptr<RecArchivio> m_arc;
};

/// A station of a multi-user installation on the fixture's server folder.
void multiutente(int postazione)
{
    // Turns on multi-user mode for the given station number, with four users and a single network
    // attempt.
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = postazione;
    base::statoMultiutente().MaxUtenti = 4;
    base::statoMultiutente().MaxTentativiRete = 1;
}

}  // namespace

// The failed open leaves NUM_APRI at 0, while the log names the count the open would have reached,
// 1.
TEST_F(MotoreRecord, AMissingFileIsAFailedOpenWithTheCountAsBefore)
{
    EXPECT_FALSE(ApriArchivio(*m_arc, true, true));
    EXPECT_EQ(m_arc->NUM_APRI, 0);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nell'apertura dell'archivio CLIENTI"_s});
    EXPECT_TRUE(logArchivi().contains(u"Errore su ApriArchivio: CLIENTI N.Apri=1"_s));

    m_rec.clear();
    nuovoErrore();
    // With the second argument false, the same failure is not shown: m_rec stays empty.
    EXPECT_FALSE(ApriArchivio(*m_arc, false, true));
    EXPECT_EQ(m_arc->NUM_APRI, 0);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(MotoreRecord, StoringIntoNoElementIsShownAndWritesNothing)
{
    struct Caso {
        const char* nome;
        std::function<platform::Result()> salva;
        QString messaggio;
    };
    const REC_254 testo{"Rossi"};
    // Update and rewrite each fail on a null element with their own message, and neither creates
    // the file.
    const std::vector<Caso> casi{
        {"update", [&] { return AggiornaElemento(*m_arc, nullptr, testo); },
         u"Errore: Elemento nullo II°"_s},
        {"rewrite", [&] { return RiscriviElemento(*m_arc, nullptr, testo); },
         u"Errore: Elemento nullo I°"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_rec.clear();
        nuovoErrore();
        EXPECT_FALSE(c.salva().ok);
        EXPECT_EQ(m_rec.texts(), QStringList{c.messaggio});
        EXPECT_FALSE(QFile::exists(file()));
    }
}

TEST_F(MotoreRecord, KindsWithoutALayoutOpenNoFile)
{
    // Kinds 9, 50, 100 and 116 have no record layout. Neither opening nor creating with them
    // touches the existing 66 bytes.
    for (const int tipo : {9, 50, 100, 116}) {
        SCOPED_TRACE(tipo);
        writeBytes(file(), QByteArray(66, 'x'));
        m_arc->TP_ARC = tipo;
        EXPECT_FALSE(ApriArchivio(*m_arc, false, true));
        EXPECT_EQ(m_arc->NUM_APRI, 0);
        EXPECT_FALSE(CREA_ARC_REC2(*m_arc, u"CLIENTI"_s, tipo, true).ok);
        EXPECT_EQ(readBytes(file()), QByteArray(66, 'x'));
    }
}

TEST_F(MotoreRecord, NestedOpensNeedAsManyClosesAndOnlyTheLastClosesTheFile)
{
    // With its last argument true, creation leaves the file closed, and recordCount reports -1 for
    // a closed archive.
    ASSERT_TRUE(CREA_ARC_REC2(*m_arc, u"CLIENTI"_s, 0, true).ok);
    EXPECT_EQ(m_arc->NUM_APRI, 0);
    EXPECT_TRUE(QFileInfo::exists(file()));
    EXPECT_EQ(recordCount(*m_arc), -1);

    ASSERT_TRUE(ApriArchivio(*m_arc, true, true));
    ASSERT_TRUE(ApriArchivio(*m_arc, true, true));
    EXPECT_EQ(m_arc->NUM_APRI, 2);
    // The nested open is logged even though it succeeds, with the count it brings NUM_APRI to.
    EXPECT_TRUE(logArchivi().contains(u"Errore su ApriArchivio: CLIENTI N.Apri=2"_s));
    EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));
    // After the first close the file is still open, so it reports its 0 records; only the second
    // close makes the count -1 again.
    EXPECT_EQ(recordCount(*m_arc), 0);
    EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));
    EXPECT_EQ(recordCount(*m_arc), -1);
    EXPECT_EQ(m_arc->NUM_APRI, 0);
    // A close with NUM_APRI already 0 still succeeds, and the count does not go below 0.
    EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));
    EXPECT_EQ(m_arc->NUM_APRI, 0);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(MotoreRecord, EveryKindAppendsReadsAndRewritesByteForByte)
{
    // Every kind that has a layout: 0 to 8 and 101 to 115.
    for (const int tipo : {0,   1,   2,   3,   4,   5,   6,   7,   8,   101, 102, 103,
                           104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115}) {
        SCOPED_TRACE(tipo);
        const RecordLayout l = *recordLayout(tipo);
        QFile::remove(file());
        m_arc->TP_ARC = tipo;
        // A new file stays open for appends.
        ASSERT_TRUE(CREA_ARC_REC2(*m_arc, u"CLIENTI"_s, tipo, false).ok);
        ASSERT_EQ(m_arc->NUM_APRI, 1);
        // Forty bytes longer than the layout can hold, so the third record shows the text being
        // cut to textCapacity.
        QByteArray lungo(l.textCapacity + 40, Qt::Uninitialized);
        for (qsizetype i = 0; i < lungo.size(); ++i)
            lungo[i] = char(32 + (i * 13) % 224);
        const std::vector<QByteArray> testi{"Rossi Mario", {}, lungo};
        for (std::size_t i = 0; i < testi.size(); ++i) {
            std::int32_t numero = std::int32_t(10 + i);
            // Appends return their 0-based position. With the last argument false, the numbers 10,
            // 11 and 12 are written as given.
            EXPECT_EQ(APPEND_ARC_REC(*m_arc, rec(testi[i]), numero, false), std::int32_t(i));
        }
        EXPECT_TRUE(m_arc->DAT.ArchModifOk);
        EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));

        std::vector<ArchiveRecord> attesi{
            {10, 'R', testi[0]}, {11, 'R', {}}, {12, 'R', lungo.left(l.textCapacity)}};
        EXPECT_EQ(readBytes(file()), formatRecordFile(tipo, attesi));

        ASSERT_TRUE(ApriArchivio(*m_arc, true, false));
        EXPECT_EQ(recordCount(*m_arc), 3);
        for (std::size_t i = 0; i < attesi.size(); ++i) {
            REC_254 letto;
            // Each read also checks that the record carries the expected number.
            ASSERT_TRUE(LEGGI_ARC_REC(*m_arc, std::int32_t(i), letto, attesi[i].number).ok);
            EXPECT_EQ(letto.s, attesi[i].text);
        }
        ASSERT_TRUE(RISCRIVI_ARC_REC(*m_arc, 1, rec("Bianchi"), true, 11).ok);
        attesi[1].text = "Bianchi";
        // Position 3 equals the record count, so this rewrite adds a fourth record with number 40
        // at the end.
        ASSERT_TRUE(RISCRIVI_ARC_REC(*m_arc, 3, rec("nuovo"), false, 40).ok);
        attesi.push_back({40, 'R', "nuovo"});
        EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));
        EXPECT_EQ(readBytes(file()), formatRecordFile(tipo, attesi));
    }
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(MotoreRecord, RaisingTheNumberFollowsTheLastRecord)
{
    struct Caso {
        std::vector<ArchiveRecord> file;
        std::int32_t dato, scritto;
        std::int32_t posizione;
    };
    // With the last argument true, a number not above the last record's is raised to one past it.
    // An empty file keeps 10. A last record 57 gives 58 whether it has status 'A' or 'R', and
    // whether 10 or 57 was asked. 100 is kept.
    const std::vector<Caso> casi{
        {{}, 10, 10, 0},
        {{{3, 'R', "a"}, {57, 'A', "b"}}, 10, 58, 2},
        {{{3, 'R', "a"}, {57, 'R', "b"}}, 57, 58, 2},
        {{{3, 'R', "a"}, {57, 'R', "b"}}, 100, 100, 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dato);
        scriviFile(0, c.file);
        ASSERT_TRUE(ApriArchivio(*m_arc, true, false));
        std::int32_t numero = c.dato;
        EXPECT_EQ(APPEND_ARC_REC(*m_arc, rec("nuovo"), numero, true), c.posizione);
        EXPECT_EQ(numero, c.scritto);
        ArchiveRecord r;
        ASSERT_TRUE(readRecord(*m_arc, c.posizione, r).ok);
        EXPECT_EQ(r.number, c.scritto);
        // The new record is written with status 'R' whatever status the last record had.
        EXPECT_EQ(r.status, 'R');
        EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));
    }

    // A damaged text in the last record still gives its number.
    scriviFile(0, {{3, 'R', "a"}, {57, 'R', "b"}});
    QByteArray danneggiato = readBytes(file());
    // A kind-0 record takes 33 bytes (two make 66 bytes in a later test), so offset 38 falls
    // inside the second record.
    danneggiato[33 + 5] = char(200);
    writeBytes(file(), danneggiato);
    ASSERT_TRUE(ApriArchivio(*m_arc, true, false));
    std::int32_t numero = 1;
    // Despite the bad byte, the last number 57 is still read, and the requested 1 is raised to 58.
    EXPECT_EQ(APPEND_ARC_REC(*m_arc, rec("nuovo"), numero, true), 2);
    EXPECT_EQ(numero, 58);
    EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(MotoreRecord, AppendsAndRewritesStopAtTheirLimits)
{
    const RecordLayout l = *recordLayout(0);
    // Sparse files: two million records cost no disk.
    scriviFile(0, {});
    {
        QFile f(file());
        // One record more than MaxRecordAccodati. The messages show that limit to be 2000006: the
        // next position, 2000007, is above it.
        ASSERT_TRUE(f.resize(qint64(MaxRecordAccodati + 1) * l.size));
    }
    ASSERT_TRUE(ApriArchivio(*m_arc, true, false));
    std::int32_t numero = 1;
    EXPECT_EQ(APPEND_ARC_REC(*m_arc, rec("x"), numero, false), -1);
    // The refused append leaves the file exactly as long as before.
    EXPECT_EQ(QFileInfo(file()).size(), qint64(MaxRecordAccodati + 1) * l.size);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nel salvataggio Num=2000007  Max=2000006"_s});
    EXPECT_TRUE(logArchivi().contains(
        u"Errore nel salvataggio (> 2.000.000.000) Num=2000007  Max=2000006"_s));
    EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));

    {
        QFile f(file());
        // Exactly MaxRecordAccodati records: the append below lands at position 2000006, and the
        // count becomes 2000007.
        ASSERT_TRUE(f.resize(qint64(MaxRecordAccodati) * l.size));
    }
    m_rec.clear();
    ASSERT_TRUE(ApriArchivio(*m_arc, true, false));
    EXPECT_EQ(APPEND_ARC_REC(*m_arc, rec("x"), numero, true), 2000006);
    EXPECT_EQ(recordCount(*m_arc), 2000007);

    // The last four records are kept so the refused rewrite can be shown to change none of them.
    const QByteArray prima = readBytes(file()).right(4 * l.size);
    // Rewrites have a lower limit than appends: 2000003 is the highest position accepted and
    // 2000004 is refused.
    EXPECT_FALSE(RISCRIVI_ARC_REC(*m_arc, 2000004, rec("y"), false, 5).ok);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nel salvataggio Num=2000004  Max=2000003"_s});
    EXPECT_EQ(readBytes(file()).right(4 * l.size), prima);
    EXPECT_TRUE(RISCRIVI_ARC_REC(*m_arc, 2000003, rec("y"), false, 5).ok);
    REC_254 letto;
    EXPECT_TRUE(LEGGI_ARC_REC(*m_arc, 2000003, letto, 5).ok);
    EXPECT_EQ(letto.s, "y");
    EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));
}

TEST_F(MotoreRecord, Issue31_AFailedAppendGivesMinusOneAndLeavesTheFileAsItWas)
{
    scriviFile(101, {{1, 'R', "uno"}, {2, 'R', "due"}});
    const QByteArray prima = readBytes(file());
    // A full disk: the file may not grow past half a record more.
    const testsupport::ChildOutcome figlio = testsupport::runInChild(
        [&](QByteArray& report) {
            if (!ApriArchivio(*m_arc, true, false))
                return 2;
            std::int32_t numero = 3;
            const std::int32_t pos = APPEND_ARC_REC(*m_arc, rec("tre"), numero, true);
            // The report packs the returned position, whether ArchModifOk was set, and the shown
            // messages, joined by '|'.
            report = QByteArray::number(pos) + '|' + (m_arc->DAT.ArchModifOk ? "M" : "-") + '|' +
                     m_rec.texts().join(u'|').toUtf8();
            CHIUDI_ARC_REC(*m_arc);
            return 0;
        },
        rlim_t(prima.size() + 200));
    ASSERT_TRUE(figlio.exited);
    ASSERT_EQ(figlio.exitCode, 0);
    // The append returns -1 and shows the save error, but ArchModifOk is still set ("M").
    EXPECT_EQ(QString::fromUtf8(figlio.report),
              u"-1|M|Errore: Errore nel salvataggio dell'archivio CLIENTI"_s);
    EXPECT_EQ(readBytes(file()), prima);

    // A failed open: nothing written and no position either.
    QFile::remove(file());
    std::int32_t numero = 9;
    // AccodaRecordArchivio opens the file itself. With no file the open fails, so -1 comes back
    // and no file is created.
    EXPECT_EQ(AccodaRecordArchivio(*m_arc, rec("nove"), numero), -1);
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(MotoreRecord, AFailedRewriteIsReportedAndLeavesTheFileAsItWas)
{
    scriviFile(102, {{1, 'R', "uno"}});
    const QByteArray prima = readBytes(file());
    // Writing a record at the end on a full disk.
    const testsupport::ChildOutcome figlio = testsupport::runInChild(
        [&](QByteArray& report) {
            if (!ApriArchivio(*m_arc, true, false))
                return 2;
            // Position 1 equals the record count, so this rewrite must grow the file, and the
            // 100-byte limit stops it.
            const platform::Result r = RISCRIVI_ARC_REC(*m_arc, 1, rec("due"), false, 2);
            report = (r.ok ? "ok|" : "ko|") + m_rec.texts().join(u'|').toUtf8();
            // The failure was told once; the close itself succeeds and frees the slot.
            report += CHIUDI_ARC_REC(*m_arc) ? "|chiuso" : "|aperto";
            return 0;
        },
        rlim_t(prima.size() + 100));
    ASSERT_TRUE(figlio.exited);
    ASSERT_EQ(figlio.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(figlio.report),
              u"ko|Errore: Errore nel salvataggio dell'archivio CLIENTI|chiuso"_s);
    EXPECT_EQ(readBytes(file()), prima);
}

// Issue 79: a record rewritten through the engine stayed in the page cache, so a power cut
// even after the save had returned could lose it. It is on disk once the archive is closed.
TEST_F(MotoreRecord, Issue79_ARewrittenRecordIsOnDiskOnceTheSaveReturned)
{
    scriviFile(0, {{10, 'R', "dieci"}, {12, 'R', "dodici"}});
    const QByteArray prima = readBytes(file());
    // An element at position 1 whose internal code 12 matches the number of the second record, so
    // the rewrite is accepted.
    ELEM* e = newElement(*m_arc);
    linkAfter(*m_arc, nullptr, e);
    e->NUM_REC = 1;
    e->CodiceInt = 12;
    // Records the writes made to the archive folder from here until stop(), so that every disk
    // state a power cut could leave can be replayed.
    platform::PowerLoss corrente({base::cartelle().CartellaArchivi});
    ASSERT_TRUE(RiscriviElemento(*m_arc, e, rec("cambiato")).ok);
    // Marks the point after the save returned. A disk state cut after this note must already hold
    // the new bytes.
    corrente.note(u"salvato"_s);
    corrente.stop();
    const QByteArray dopo = readBytes(file());
    ASSERT_NE(dopo, prima);
    const int dischi =
        testsupport::everyPowerCut(corrente, [&](const testsupport::DiskAfterCut& d) {
            const QByteArray ora = readBytes(file());
            // The file must hold the new bytes; it may hold the old ones only in a state cut
            // before the "salvato" note.
            if (ora != dopo && (ora != prima || d.notes.contains(u"salvato"_s)))
                return u"the record is lost"_s;
            return QString();
        });
    // More than one replayed disk state shows the cut was tried at more than a single point.
    EXPECT_GT(dischi, 1);
}

TEST_F(MotoreRecord, Issue31_ARewriteNeverOverwritesAnotherElementsRecord)
{
    const std::vector<ArchiveRecord> records{
        {10, 'R', "dieci"}, {11, 'A', "undici"}, {12, 'R', "dodici"}};
    scriviFile(0, records);
    const QByteArray prima = readBytes(file());
    ELEM* e = newElement(*m_arc);
    linkAfter(*m_arc, nullptr, e);

    struct Caso {
        const char* nome;
        std::int32_t pos, codice;
    };
    // Another element's record, a deleted record with the right number, past the end.
    for (const Caso& c : {Caso{"altro", 2, 10}, Caso{"cancellato", 1, 11}, Caso{"oltre", 3, 13}}) {
        SCOPED_TRACE(c.nome);
        m_rec.clear();
        nuovoErrore();
        // Cleared in each case so that the flag seen afterwards was set by that case alone.
        m_arc->reloadNeeded = false;
        e->NUM_REC = c.pos;
        e->CodiceInt = c.codice;
        EXPECT_FALSE(RiscriviElemento(*m_arc, e, rec("cambiato")).ok);
        EXPECT_EQ(readBytes(file()), prima);
        EXPECT_TRUE(m_arc->reloadNeeded);
        EXPECT_EQ(
            m_rec.texts(),
            QStringList{u"Errore: Record non corrispondente, archivio da ricaricare: CLIENTI"_s});
        // The rewrite opened and closed the file itself, so no open is left behind on failure.
        EXPECT_EQ(m_arc->NUM_APRI, 0);
    }
    EXPECT_TRUE(logArchivi().contains(
        u"Errore su RISCRIVI_ARC_REC: CLIENTI record 2 non corrisponde a 10"_s));

    // The element's own record is rewritten, within the caller's open.
    m_arc->reloadNeeded = false;
    e->NUM_REC = 2;
    e->CodiceInt = 12;
    // The caller's own open: AggiornaElemento rewrites within it and also stores the new text in
    // the element's STR_ELEM.
    ASSERT_TRUE(ApriArchivio(*m_arc, true, false));
    EXPECT_TRUE(AggiornaElemento(*m_arc, e, rec("dodici bis")).ok);
    EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));
    EXPECT_EQ(e->STR_ELEM.s, "dodici bis");
    EXPECT_FALSE(m_arc->reloadNeeded);
    std::vector<ArchiveRecord> dopo = records;
    dopo[2].text = "dodici bis";
    EXPECT_EQ(readBytes(file()), formatRecordFile(0, dopo));
}

TEST_F(MotoreRecord, Issue31_AReadChecksTheNumberAndTheStatus)
{
    scriviFile(0, {{10, 'R', "dieci"}, {11, 'A', "undici"}, {12, 'R', "dodici"}});
    ASSERT_TRUE(ApriArchivio(*m_arc, true, true));
    struct Caso {
        std::int32_t pos, codice;
        bool buono;
    };
    // Reads check both the number and a status of 'R'. The wrong number at position 0, the 'A'
    // record, position 3 past the end and position -1 all fail.
    for (const Caso& c : {Caso{0, 10, true}, Caso{0, 12, false}, Caso{1, 11, false},
                          Caso{2, 12, true}, Caso{3, 13, false}, Caso{-1, 10, false}}) {
        SCOPED_TRACE(c.pos);
        m_arc->reloadNeeded = false;
        REC_254 testo{"vecchio"};
        EXPECT_EQ(LEGGI_ARC_REC(*m_arc, c.pos, testo, c.codice).ok, c.buono);
        // A failed read empties the caller's text instead of leaving "vecchio" in it.
        EXPECT_EQ(testo.s.isEmpty(), !c.buono);
        // Only a record that is there and is not the element's asks for a reload.
        EXPECT_EQ(m_arc->reloadNeeded, !c.buono && c.pos >= 0 && c.pos < 3);
    }
    // The read past the end is only logged; no read in this loop shows a message.
    EXPECT_TRUE(logArchivi().contains(u"Errore su LEGGI_ARC_REC rec Num: 3"_s));
    EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(MotoreRecord, Issue31_AnElementsTextComesFromItsOwnRecordOrFromMemory)
{
    scriviFile(0, {{10, 'R', "dal file"}, {11, 'R', "altro"}});
    ELEM* e = newElement(*m_arc);
    e->NUM_REC = 0;
    e->CodiceInt = 10;
    e->STR_ELEM.s = "in memoria";

    REC_254 testo;
    // Outside multi-user mode the text is taken from the element in memory, and the file is not
    // read.
    EXPECT_TRUE(LeggiTestoElemento(m_arc.get(), e, testo));
    EXPECT_EQ(testo.s, "in memoria");

    multiutente(1);
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    // In multi-user mode the record at NUM_REC is read, since its number 10 matches the element's
    // code.
    EXPECT_TRUE(LeggiTestoElemento(m_arc.get(), e, testo));
    EXPECT_EQ(testo.s, "dal file");
    e->NUM_REC = 1;
    // Position 1 holds number 11, not 10, so the text falls back to memory and the archive is
    // marked for a reload. The call still returns true and leaves the file closed.
    EXPECT_TRUE(LeggiTestoElemento(m_arc.get(), e, testo));
    EXPECT_EQ(testo.s, "in memoria");
    EXPECT_TRUE(m_arc->reloadNeeded);
    EXPECT_EQ(m_arc->NUM_APRI, 0);

    // A null element gives false and a text of LunghezzaTestoPieno spaces.
    EXPECT_FALSE(LeggiTestoElemento(m_arc.get(), nullptr, testo));
    EXPECT_EQ(testo.s, QByteArray(LunghezzaTestoPieno, ' '));
}

TEST_F(MotoreRecord, Issue31_EveryWalkIsBoundedEvenOnALoopedChain)
{
    ELEM* a = newElement(*m_arc);
    ELEM* b = newElement(*m_arc);
    linkAfter(*m_arc, nullptr, a);
    linkAfter(*m_arc, a, b);
    a->CodiceInt = 4;
    b->CodiceInt = 7;
    EXPECT_EQ(ContaElementi(m_arc->PE), 2);
    b->Psucc = a;  // a damaged chain
    // Once b links back to a, the count stops at MaxPassiLista steps instead of going round
    // forever.
    EXPECT_EQ(ContaElementi(m_arc->PE), int(MaxPassiLista));
    EXPECT_NE(UltimoElemento(m_arc->PE), nullptr);
    EXPECT_EQ(CercaElementoCodice(m_arc->PE, 99), nullptr);
    // The largest code on the looped chain is 7, so the new code is 8.
    EXPECT_EQ(NuovoCodiceInterno(*m_arc), 8);
    EXPECT_FALSE(ElementoDuplicato(m_arc.get(), u"x"_s, QString()));
    // Restores the chain's end before the file part of the test.
    b->Psucc = nullptr;

    // Reads stop at the file's record count.
    scriviFile(0, {{1, 'R', "a"}});
    ASSERT_TRUE(ApriArchivio(*m_arc, true, true));
    ArchiveRecord r;
    // Position 1 is one past the only record, and 2^40 is far past it; both are refused.
    EXPECT_FALSE(readRecord(*m_arc, 1, r).ok);
    EXPECT_FALSE(readRecord(*m_arc, std::int64_t(1) << 40, r).ok);
    EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));
}

TEST_F(MotoreRecord, AFileCutShortIsReportedOnceAndTheNextAppendTakesTheBrokenRecordsPlace)
{
    const RecordLayout l = *recordLayout(2);
    const std::vector<ArchiveRecord> records{{1, 'R', "uno"}, {2, 'R', "due"}};
    scriviFile(2, records);
    // Half a record of junk after two whole records makes the file end in an incomplete record.
    writeBytes(file(), readBytes(file()) + QByteArray(l.size / 2, 'z'));

    ASSERT_TRUE(ApriArchivio(*m_arc, true, false));
    EXPECT_EQ(
        m_rec.texts(),
        QStringList{u"Errore: Archivio danneggiato, l'ultimo record è incompleto: CLIENTI"_s});
    EXPECT_TRUE(logArchivi().contains(u"record 2 incompleto al byte 212"_s));
    // The incomplete tail is not counted, and reading position 2 fails.
    EXPECT_EQ(recordCount(*m_arc), 2);
    ArchiveRecord r;
    EXPECT_FALSE(readRecord(*m_arc, 2, r).ok);
    EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));

    m_rec.clear();
    nuovoErrore();
    std::int32_t numero = 3;
    // The append takes position 2, over the broken tail; the file then holds exactly three
    // records, with the junk gone.
    EXPECT_EQ(AccodaRecordArchivio(*m_arc, rec("tre"), numero), 2);
    EXPECT_TRUE(m_rec.texts().isEmpty());
    std::vector<ArchiveRecord> attesi = records;
    attesi.push_back({3, 'R', "tre"});
    EXPECT_EQ(readBytes(file()), formatRecordFile(2, attesi));
}

TEST_F(MotoreRecord, OneArchiveOfAKindHasItsFileOpenAtATime)
{
    // A second descriptor of the same kind, 0, with its own file FORNITOR.A1R.
    auto fornitori = CreaDescrittoreArchivio(AFornitori7, u"FORNITOR"_s);
    fornitori->TP_ARC = 0;
    scriviFile(0, {{1, 'R', "cliente"}});
    writeBytes(archivi(u"FORNITOR.A1R"_s), formatRecordFile(0, {{1, 'R', "fornitore"}}));

    ASSERT_TRUE(ApriArchivio(*m_arc, true, true));
    // While CLIENTI has its file open, FORNITOR cannot open and its count stays 0.
    EXPECT_FALSE(ApriArchivio(*fornitori, true, true));
    EXPECT_EQ(fornitori->NUM_APRI, 0);
    REC_254 testo;
    EXPECT_TRUE(LEGGI_ARC_REC(*m_arc, 0, testo, 1).ok);
    EXPECT_EQ(testo.s, "cliente");
    EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));

    ASSERT_TRUE(ApriArchivio(*fornitori, true, true));
    EXPECT_TRUE(LEGGI_ARC_REC(*fornitori, 0, testo, 1).ok);
    EXPECT_EQ(testo.s, "fornitore");
    EXPECT_TRUE(CHIUDI_ARC_REC(*fornitori));
}

TEST_F(MotoreRecord, AnotherWorkstationHoldingTheSlotKeepsTheArchiveClosed)
{
    scriviFile(0, {{1, 'R', "uno"}});
    multiutente(1);
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    // The multi-user slot this archive is locked through.
    EXPECT_EQ(SlotBloccoArchivio(*m_arc), 101);
    {
        // Another process, as station 2, holds slot 101 for as long as the block lasts.
        testsupport::HeldChild altra([] {
            base::impostazioni().NumPostazione = 2;
            return base::BloccaSlotMultiUt(101, false) == 0;
        });
        ASSERT_TRUE(altra.ready());
        // The answer given to the question the refused open asks; the open then gives up.
        m_rec.answers = {0};
        EXPECT_FALSE(ApriArchivio(*m_arc, true, true));
        EXPECT_EQ(m_arc->NUM_APRI, 0);
        EXPECT_TRUE(m_rec.texts().contains(u"Archivio occupato, riprovare"_s));
    }
    // Its hold outlives the killed process until "Sblocca Archivi"; once free, an exclusive
    // hold released tells the other stations of the change.
    ASSERT_TRUE(base::CreaRecMultiUt(false));
    ASSERT_TRUE(ApriArchivio(*m_arc, true, false));
    std::int32_t numero = 2;
    EXPECT_EQ(APPEND_ARC_REC(*m_arc, rec("due"), numero, true), 1);
    EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));
    base::impostazioni().NumPostazione = 2;
    // Station 2 is told that slot 101 changed, after station 1's exclusive hold was released.
    EXPECT_EQ(base::AvvisoModificaMultiUt(101), 1);
}

TEST_F(MotoreRecord, AppendsWithTheirOwnOpenStopAfterTooManyEmptyTexts)
{
    scriviFile(0, {});
    std::int32_t numero = 1;
    // A text of only spaces is still appended at position 0, but it counts one call with an empty
    // text.
    EXPECT_EQ(AccodaRecordArchivio(*m_arc, rec("   "), numero), 0);
    EXPECT_EQ(m_arc->NUM_APRI, 0);
    EXPECT_EQ(statoMotoreRecord().chiamateTestoVuoto, 1);
    // Puts the counter at 30000, so that the next empty text is refused.
    statoMotoreRecord().chiamateTestoVuoto = 30000;
    EXPECT_EQ(AccodaRecordArchivio(*m_arc, rec("pieno"), numero), 1);
    // Once the limit is hit, the empty text and every later append return -1, with one message
    // shown.
    EXPECT_EQ(AccodaRecordArchivio(*m_arc, rec(""), numero), -1);
    EXPECT_EQ(AccodaRecordArchivio(*m_arc, rec("pieno"), numero), -1);
    EXPECT_EQ(m_rec.texts(),
              QStringList{u"Errore: Nel salvataggio dell'anagrafica, record vuoto"_s});
    // Only the first two appends reached the file, at 33 bytes a record.
    EXPECT_EQ(QFileInfo(file()).size(), 2 * 33);
}

TEST_F(MotoreRecord, NuovoCodiceInternoCountsUpOrFillsTheFirstGap)
{
    struct Caso {
        const char* nome;
        std::vector<std::int32_t> codici;
        std::int32_t massimo;
        bool multi;
        std::int32_t atteso;
    };
    // No positive code gives 1. Otherwise the next code is one past the larger of the highest code
    // and MAX_NUMCOD_EL: 5 gives 6, and a counter of 40 gives 41. At 99000000 outside multi-user
    // mode the first gap is filled (1, 2, 4 give 3), while in multi-user mode counting goes on to
    // 99000001. At the limit 99999999 even multi-user mode fills the gap, with 1.
    const std::vector<Caso> casi{
        {"vuoto", {}, 0, false, 1},
        {"solo negativi", {-7, -2}, 0, false, 1},
        {"dal massimo", {3, 5, 1}, 0, false, 6},
        {"contatore", {3, 5, 1}, 40, false, 41},
        {"oltre 99 milioni", {1, 2, 4, 99000000}, 99000000, false, 3},
        {"oltre 99 milioni in rete", {1, 2, 4, 99000000}, 99000000, true, 99000001},
        {"al limite", {2, 3}, 99999999, true, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        base::impostazioni().MultiutenteOk = c.multi;
        RecArchivio& arc = *m_arc;
        // Frees the chain left by the previous case, so each case walks only its own codes.
        LiberaElementi(arc);
        ELEM* ultimo = nullptr;
        for (const std::int32_t codice : c.codici) {
            ELEM* e = newElement(arc);
            e->CodiceInt = codice;
            linkAfter(arc, ultimo, e);
            ultimo = e;
        }
        arc.MAX_NUMCOD_EL = c.massimo;
        arc.NUM_EL_ARCH = int(c.codici.size());
        EXPECT_EQ(NuovoCodiceInterno(arc), c.atteso);
    }
}

TEST_F(MotoreRecord, DuplicatesMatchTrimmedCapitalsOfTheControlFields)
{
    // Field widths 6, 10 and 5 split "C001    rossi   12345" into "C001  ", "  rossi   " and
    // "12345".
    archiviotest::impostaCampi(*m_arc, {{"Codice", 6}, {"Ragione sociale", 10}, {"P.Iva", 5}});
    // Field 2, the company name, is the first control field.
    m_arc->DAT.CAMPO_EL_CONTR1 = 2;
    ELEM* e = newElement(*m_arc);
    e->STR_ELEM.s = "C001    rossi   12345";
    linkAfter(*m_arc, nullptr, e);

    EXPECT_FALSE(ElementoDuplicato(m_arc.get(), u"  "_s, QString()));
    // Both sides are trimmed and put in capitals, so " ROSSI " matches "  rossi   ". A blank value
    // above matches nothing.
    EXPECT_TRUE(ElementoDuplicato(m_arc.get(), u" ROSSI "_s, QString()));
    // The description names the field the last ElementoDuplicato call matched: the first control
    // field here, none after the miss.
    EXPECT_EQ(DescrizioneDuplicato(u"Ragione sociale"_s, u"P.Iva"_s), u"1> Ragione sociale"_s);
    EXPECT_FALSE(ElementoDuplicato(m_arc.get(), u"BIANCHI"_s, u"ROSSI"_s));
    EXPECT_EQ(DescrizioneDuplicato(u"a"_s, u"b"_s), QString());

    m_arc->DAT.CAMPO_EL_CONTR2 = 3;
    // With field 3 as second control field, "12345" matches the VAT number even though the name
    // differs.
    EXPECT_TRUE(ElementoDuplicato(m_arc.get(), u"BIANCHI"_s, u"12345"_s));
    EXPECT_EQ(DescrizioneDuplicato(u"Ragione sociale"_s, u" P.Iva "_s), u"   2> P.Iva"_s);

    // Field 9 is beyond the three fields defined, so nothing matches.
    m_arc->DAT.CAMPO_EL_CONTR1 = 9;
    EXPECT_FALSE(ElementoDuplicato(m_arc.get(), u"ROSSI"_s, QString()));
}
