/*
 * Tests the document archive, where each document is kept in a main copy and a mirror across KEY,
 * TST, DTT, STR and DAT files. The tests cover saving, reading and the repair of one copy from the
 * other through a recovery mark. They also cover locks between workstations and processes,
 * injected kills, failures, power cuts and a full disk, and bounded memory on huge sparse files.
 * Later tests drive the stato()-based routines that talk to the user through the recording
 * presenter. documento builds deterministic documents, firma reduces a document to a comparable
 * string, and istantanea and ripristina capture and restore every archive file so a test can
 * replay one starting state.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/percorsi_condivisi.h"
#include "base/presenter.h"
#include "docstore/archivio_doc.h"
#include "docstore/esporta_traf2000.h"
#include "docstore/file_documento.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/binary_record.h"
#include "platform/cp1252.h"
#include "platform/file_faults.h"
#include "platform/file_lock.h"
#include "platform/power_loss.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/power_cut.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace docstore;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// A header and its rows, as SalvaDocumento takes them.
struct Doc {
    FileRec_TestFatt2v testata;
    RigheDoc righe;
};

/// A document whose texts and numbers follow from variante; lunghi makes its header and
/// rows overflow into the STR file.
Doc documento(int variante, int righe, bool lunghi = false)
{
    Doc d;
    Rec_TestFatt2v& t = d.testata.REC;
    // The same variante always gives the same document, so a test can rebuild the expected
    // document later and compare signatures.
    t.NUM_FATT = variante;
    t.DGG = 3;
    t.DMM = 4;
    t.DAA = 2024;
    t.DestFattNom1 = u"Cliente "_s + QString::number(variante);
    t.NomeDoc = u"Fattura"_s;
    if (lunghi)
        t.sFattutaPa = QString(5000 + variante, QChar(u'a' + variante % 26));
    for (int i = 0; i < righe; ++i) {
        ARTC a;
        // Row codes combine variante and index: variante 7, row 2 gives ART702, so rows of
        // different documents never share a code.
        a.REC.CodArt = u"ART"_s + QString::number(variante * 100 + i);
        // Long descriptions are 150 letters that shift with each row, so a row read from the wrong
        // record shows in the signature.
        a.REC.DSCR = lunghi ? QString(150, QChar(u'A' + (variante + i) % 26))
                            : u"Riga "_s + QString::number(i);
        a.REC.QTA1 = i + 1;
        a.REC.PRZ = 10.5 * variante;
        a.REC.IVA3 = 22;
        a.REC.ColAgg2[2] = u"c3-"_s + QString::number(variante);
        if (lunghi)
            a.REC.ColAgg2[4] = QString(140, u'k');
        AccodaArtc(d.righe, a);
    }
    return d;
}

/// What a reader sees of a document, for comparisons.
QString firma(const FileRec_TestFatt2v& testata, const RigheDoc& righe)
{
    const Rec_TestFatt2v& t = testata.REC;
    // Only the length and first character of sFattutaPa enter the signature. A 5007-character text
    // adds "5007h" rather than the whole text, yet a truncated or foreign text still shows.
    QString s = QString::number(t.NUM_FATT) + u'|' + t.DestFattNom1 + u'|' + t.NomeDoc + u'|' +
                QString::number(t.sFattutaPa.size()) + t.sFattutaPa.left(1) + u'#';
    for (const ARTC& a : righe)
        s += a.REC.CodArt + u'|' + a.REC.DSCR + u'|' + QString::number(a.REC.QTA1) + u'|' +
             QString::number(a.REC.PRZ) + u'|' + a.REC.ColAgg2[2] + u'|' + a.REC.ColAgg2[4] + u';';
    return s;
}

QString firma(const Doc& d)
{
    return firma(d.testata, d.righe);
}

QString firma(const DocumentoLetto& d)
{
    // Any key state other than 'N' reads as "vuoto", so empty, deleted and never-written positions
    // compare alike, whatever bytes their records still hold.
    return d.key.Stato == u'N' ? firma(d.testata, d.righe) : u"vuoto"_s;
}

class ArchivioDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaParametri = m_dir.path() + u"/"_s;
        base::setPresenter(&m_presenter);
        // Every test uses archive type 1, year 2024, series 0 in the temporary folder.
        m_a = ArchivioDoc{1, 2024, 0, 1, m_dir.path() + u"/"_s};
        m_imp.attesaBloccoMs = 200;
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    QString file(const QString& tipo, bool copia = false) const
    {
        // copia chooses the mirror file instead of the main one.
        return NomeFileArchivioDoc(m_a, tipo, copia);
    }

    EsitoSalvataggio salva(int pos, Doc& d, ParteDoc parte = ParteDoc::Tutto, bool nuovo = false)
    {
        RecKeyDoc key;
        key.NOMECLIFATT = 10;  // a customer: the position counts as taken
        // nuovo and parte pass through unchanged; the caller sees the whole outcome, including
        // warnings and the final position.
        return SalvaDocumento(m_a, pos, d.testata, key, d.righe, parte, nuovo, m_imp);
    }

    // Reads with repair allowed, keeping only the document and dropping the flags about repair and
    // locks.
    DocumentoLetto leggi(int pos) { return LeggiDocumento(m_a, pos, m_imp).doc; }

    /// Every file of both copies, to restore a starting state.
    std::vector<std::pair<QString, QByteArray>> istantanea() const
    {
        std::vector<std::pair<QString, QByteArray>> out;
        // A fixed order of types and copies makes two snapshots equal with == exactly when the
        // same files hold the same bytes.
        for (const QString& tipo : {u"KEY"_s, u"TST"_s, u"DTT"_s, u"STR"_s, u"DAT"_s})
            for (bool copia : {false, true})
                if (QFile::exists(file(tipo, copia)))
                    out.emplace_back(file(tipo, copia), readBytes(file(tipo, copia)));
        // The recovery mark is part of what a kill leaves.
        if (QFile::exists(FileRecuperoArchivio(m_a)))
            out.emplace_back(FileRecuperoArchivio(m_a), readBytes(FileRecuperoArchivio(m_a)));
        return out;
    }
    void ripristina(const std::vector<std::pair<QString, QByteArray>>& s) const
    {
        for (const QString& tipo : {u"KEY"_s, u"TST"_s, u"DTT"_s, u"STR"_s, u"DAT"_s})
            for (bool copia : {false, true})
                QFile::remove(file(tipo, copia));
        QFile::remove(FileRecuperoArchivio(m_a));
        for (const auto& [percorso, byte] : s)
            writeBytes(percorso, byte);
    }

    /// Both copies read alone give the same document.
    void copieUguali(int pos)
    {
        // Reads each copy alone, so any repair done by LeggiDocumento cannot hide a difference
        // between them.
        const DocumentoLetto m = LeggiDocumentoCopia(m_a, pos, false, m_imp);
        const DocumentoLetto s = LeggiDocumentoCopia(m_a, pos, true, m_imp);
        EXPECT_TRUE(m.sano()) << m.guasto.toStdString();
        EXPECT_TRUE(s.sano()) << s.guasto.toStdString();
        EXPECT_EQ(firma(m), firma(s));
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_presenter;
    ArchivioDoc m_a;
    ImpostazioniArchivio m_imp;
};

TEST_F(ArchivioDocTest, SavedDocumentReadsBackFromBothCopiesWithItsOverflowTexts)
{
    Doc d = documento(7, 4, true);
    // Saved as a new document at position 1 with long texts, so header and rows both overflow into
    // STR.
    const EsitoSalvataggio e = salva(1, d, ParteDoc::Tutto, true);
    ASSERT_TRUE(e.esito.ok) << e.esito.message.toStdString();
    EXPECT_TRUE(e.righeCambiate);
    EXPECT_EQ(e.key.Stato, u'N');
    EXPECT_EQ(e.key.NUM_FATT, 7);
    EXPECT_EQ(e.key.DataDoc, base::ChiaveData31(3, 4, 2024));
    const LetturaDocumento l = LeggiDocumento(m_a, 1, m_imp);
    EXPECT_FALSE(l.ripristinato);
    EXPECT_TRUE(l.doc.sano());
    EXPECT_EQ(firma(l.doc), firma(d));
    // NumDoc comes from the position the save used, not from the document built by documento,
    // which never sets it.
    EXPECT_EQ(l.doc.testata.REC.NumDoc, 1);
    EXPECT_EQ(l.doc.testata.Stato2, u'N');
    copieUguali(1);
    // A save that finished leaves no recovery mark behind.
    EXPECT_FALSE(QFile::exists(FileRecuperoArchivio(m_a)));
    // The DAT count equals the four rows written, the only rows in the archive.
    EXPECT_EQ(LeggiNumDtt(file(u"DAT"_s)), 4);
}

TEST_F(ArchivioDocTest, SavingPositionFiveIntoTwoKeyRecordsFillsTheGap)
{
    Doc d = documento(1, 1);
    ASSERT_TRUE(salva(1, d).esito.ok);
    Doc d5 = documento(5, 2);
    ASSERT_TRUE(salva(5, d5).esito.ok);
    const FileKey k = LeggiFileKey(readBytes(file(u"KEY"_s)));
    ASSERT_TRUE(k.esito.ok);
    // Record index is the position, so positions 1 to 5 need six records, record 0 included.
    ASSERT_EQ(k.record.size(), 6u);
    for (int i : {2, 3, 4}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(k.record[std::size_t(i)].NumDoc, i);
        // Positions 2, 3 and 4 are filled with state 'A' keys that still carry their own number.
        EXPECT_EQ(k.record[std::size_t(i)].Stato, u'A');
    }
    EXPECT_EQ(k.record[5].Stato, u'N');
    EXPECT_EQ(k.record[5].NumDoc, 5);
    EXPECT_EQ(firma(leggi(5)), firma(d5));
    EXPECT_EQ(firma(leggi(3)), u"vuoto"_s);
}

TEST_F(ArchivioDocTest, FewerRowsEndTheChainAndLeaveTheOldRecordsUnreferenced)
{
    Doc d = documento(2, 5);
    ASSERT_TRUE(salva(1, d).esito.ok);
    const QByteArray dttPrima = readBytes(file(u"DTT"_s));
    Doc tre = documento(2, 3);
    const EsitoSalvataggio e = salva(1, tre);
    ASSERT_TRUE(e.esito.ok);
    EXPECT_TRUE(e.righeCambiate);
    // Three rows reuse the first three of the five records; the other two stay in the file,
    // unreferenced, so the DTT size does not change.
    EXPECT_EQ(readBytes(file(u"DTT"_s)).size(), dttPrima.size());
    EXPECT_EQ(firma(leggi(1)), firma(tre));
    // The same rows again change nothing.
    Doc ancora = documento(2, 3);
    // Identical rows are compared with those on file, and righeCambiate stays false when nothing
    // differs.
    EXPECT_FALSE(salva(1, ancora).righeCambiate);
    copieUguali(1);
}

TEST_F(ArchivioDocTest, MoreRowsAreAppendedAndTheDatCountFollows)
{
    Doc d = documento(3, 2);
    ASSERT_TRUE(salva(1, d).esito.ok);
    Doc altro = documento(4, 1);
    ASSERT_TRUE(salva(2, altro).esito.ok);
    Doc sei = documento(3, 6);
    ASSERT_TRUE(salva(1, sei).esito.ok);
    // Document 1's two records are reused and four more are appended after document 2's single
    // row: 2 + 1 + 4 = 7 records.
    EXPECT_EQ(readBytes(file(u"DTT"_s)).size(), 7 * LunghezzaRecDettaglio);
    EXPECT_EQ(LeggiNumDtt(file(u"DAT"_s)), 7);
    EXPECT_EQ(firma(leggi(1)), firma(sei));
    EXPECT_EQ(firma(leggi(2)), firma(altro));
    copieUguali(1);
    copieUguali(2);
}

TEST_F(ArchivioDocTest, ShrunkRowFileIsReported)
{
    Doc d = documento(3, 2);
    ASSERT_TRUE(salva(1, d).esito.ok);
    // The DAT count now says 50 while the DTT file holds only 2 records.
    ASSERT_TRUE(ScriviNumDtt(file(u"DAT"_s), 50));
    Doc nuovo = documento(4, 2);
    const EsitoSalvataggio e = salva(2, nuovo, ParteDoc::Tutto, true);
    ASSERT_TRUE(e.esito.ok);
    EXPECT_TRUE(e.dettaglioRidotto);
    // The count follows the file, not the DAT value: 2 existing records plus 2 appended give 4,
    // and the save reports the shorter file through dettaglioRidotto.
    EXPECT_EQ(LeggiNumDtt(file(u"DAT"_s)), 4);
}

TEST_F(ArchivioDocTest, PositionPastTheKeyFileReadsEmptyWithoutTheMirror)
{
    Doc d = documento(1, 1);
    ASSERT_TRUE(salva(1, d).esito.ok);
    const LetturaDocumento l = LeggiDocumento(m_a, 9, m_imp);
    EXPECT_FALSE(l.ripristinato);
    EXPECT_FALSE(l.specchioGuasto);
    // A position past the key file gives a zeroed key and no rows, and the reader neither repairs
    // nor blames the mirror.
    EXPECT_EQ(l.doc.key, AzzeraRecKey());
    EXPECT_TRUE(l.doc.righe.empty());
    // Positions 0 and below are position 1.
    EXPECT_EQ(firma(leggi(0)), firma(d));
    EXPECT_EQ(firma(leggi(-4)), firma(d));
}

TEST_F(ArchivioDocTest, HeaderOfAnotherPositionIsRestoredFromTheMirrorWithoutHarmingIt)
{
    Doc uno = documento(1, 2);
    Doc due = documento(2, 3);
    ASSERT_TRUE(salva(1, uno).esito.ok);
    ASSERT_TRUE(salva(2, due).esito.ok);
    // The key of position 1 now names the header of position 2.
    QByteArray key = readBytes(file(u"KEY"_s));
    RecKeyDoc k1;
    RecKeyDoc k2;
    ASSERT_TRUE(LeggiRecKey(QByteArrayView(key).sliced(LunghezzaRecKey, LunghezzaRecKey), k1));
    ASSERT_TRUE(LeggiRecKey(QByteArrayView(key).sliced(2 * LunghezzaRecKey, LunghezzaRecKey), k2));
    // The main copy's key of position 1 now shares its header record with position 2; the mirror
    // still holds both documents correctly.
    k1.RecTestata = k2.RecTestata;
    key.replace(LunghezzaRecKey, LunghezzaRecKey, ScriviRecKey(k1));
    writeBytes(file(u"KEY"_s), key);
    // Read alone, the main copy is found unsound, which is what makes the full read turn to the
    // mirror.
    ASSERT_FALSE(LeggiDocumentoCopia(m_a, 1, false, m_imp).sano());

    const LetturaDocumento l = LeggiDocumento(m_a, 1, m_imp);
    EXPECT_TRUE(l.ripristinato);
    EXPECT_EQ(firma(l.doc), firma(uno));
    // After the repair the main copy alone gives back document 1, and document 2 keeps its own
    // header.
    EXPECT_EQ(firma(LeggiDocumentoCopia(m_a, 1, false, m_imp)), firma(uno));
    EXPECT_EQ(firma(leggi(2)), firma(due));
    copieUguali(1);
    copieUguali(2);
}

TEST_F(ArchivioDocTest, RepairWaitsForTheWriteLockAndReadsTheMirrorMeanwhile)
{
    Doc uno = documento(1, 2);
    Doc due = documento(2, 3);
    ASSERT_TRUE(salva(1, uno).esito.ok);
    ASSERT_TRUE(salva(2, due).esito.ok);
    QByteArray key = readBytes(file(u"KEY"_s));
    RecKeyDoc k1;
    ASSERT_TRUE(LeggiRecKey(QByteArrayView(key).sliced(LunghezzaRecKey, LunghezzaRecKey), k1));
    k1.RecTestata = 1;  // the header of position 2
    key.replace(LunghezzaRecKey, LunghezzaRecKey, ScriviRecKey(k1));
    writeBytes(file(u"KEY"_s), key);
    const auto danneggiato = istantanea();

    // Another workstation is reading the archive: the main files must not change under it.
    const QString blocco = FileBloccoArchivio(m_a);
    testsupport::HeldChild lettore([&] {
        // The lock is static so it outlives the lambda and stays held in the child until kill;
        // Shared mode is what a reading workstation takes.
        static platform::FileLock lock(blocco, platform::FileLock::Mode::Shared);
        return lock.tryLock(0) == platform::FileLock::Outcome::Taken;
    });
    ASSERT_TRUE(lettore.ready());
    const LetturaDocumento l = LeggiDocumento(m_a, 1, m_imp);
    // While another process holds the shared lock the repair cannot take the write lock, so the
    // read returns the mirror's document without repairing.
    EXPECT_FALSE(l.ripristinato);
    EXPECT_EQ(firma(l.doc), firma(uno)) << "the mirror's document";
    EXPECT_EQ(istantanea(), danneggiato) << "no file written without the write lock";

    lettore.kill();
    // With the reader gone, the same read can take the write lock and restores the main copy.
    const LetturaDocumento dopo = LeggiDocumento(m_a, 1, m_imp);
    EXPECT_TRUE(dopo.ripristinato);
    EXPECT_EQ(firma(dopo.doc), firma(uno));
    copieUguali(1);
}

TEST_F(ArchivioDocTest, RowChainRunningIntoAnotherDocumentIsRestoredFromTheMirror)
{
    Doc uno = documento(1, 3);
    Doc due = documento(2, 2);
    ASSERT_TRUE(salva(1, uno).esito.ok);
    ASSERT_TRUE(salva(2, due).esito.ok);
    // Row 1 of document 1 now points at the first row of document 2 (record 3).
    QByteArray dtt = readBytes(file(u"DTT"_s));
    const QByteArray tre = QByteArray::fromHex("03000000");
    dtt.replace(0, 4, tre);
    writeBytes(file(u"DTT"_s), dtt);
    // The main copy's row chain now runs into another document's rows, and the reader names the
    // header, the row and the foreign record in guasto.
    const DocumentoLetto guasto = LeggiDocumentoCopia(m_a, 1, false, m_imp);
    EXPECT_TRUE(guasto.guasto.startsWith(u"Testata doc. 1 dett. 2 (dett=3) "_s))
        << guasto.guasto.toStdString();

    const LetturaDocumento l = LeggiDocumento(m_a, 1, m_imp);
    EXPECT_TRUE(l.ripristinato);
    EXPECT_EQ(firma(l.doc), firma(uno));
    EXPECT_EQ(firma(leggi(2)), firma(due));
    copieUguali(1);
}

TEST_F(ArchivioDocTest, DamagedMainAndMirrorLeaveTheMainFilesAlone)
{
    Doc uno = documento(1, 2);
    ASSERT_TRUE(salva(1, uno).esito.ok);
    for (bool copia : {false, true}) {
        QByteArray key = readBytes(file(u"KEY"_s, copia));
        RecKeyDoc k;
        ASSERT_TRUE(LeggiRecKey(QByteArrayView(key).sliced(LunghezzaRecKey, LunghezzaRecKey), k));
        // Both copies' keys now point the rows at record 40, past the DTT file, so neither copy
        // can serve as a source.
        k.RecDettaglio = 40;
        key.replace(LunghezzaRecKey, LunghezzaRecKey, ScriviRecKey(k));
        writeBytes(file(u"KEY"_s, copia), key);
    }
    const auto prima = istantanea();
    const LetturaDocumento l = LeggiDocumento(m_a, 1, m_imp);
    // With no sound copy the read reports both copies damaged, repairs nothing and leaves every
    // file byte for byte as it was.
    EXPECT_TRUE(l.specchioGuasto);
    EXPECT_FALSE(l.ripristinato);
    EXPECT_EQ(l.doc.guasto, u"Doc. 1 Inizio dettaglio 40 mentre il Max è 1"_s);
    EXPECT_EQ(istantanea(), prima);
}

TEST_F(ArchivioDocTest, OrderWarningsOfTheMainCopy)
{
    // With sequence checking at 1, a save compares the document with the previous position's
    // number and date.
    m_imp.ControlloSequenzaDoc = 1;
    Doc uno = documento(5, 1);
    uno.testata.REC.DGG = 10;
    ASSERT_TRUE(salva(1, uno).esito.ok);
    Doc due = documento(5, 1);
    due.testata.REC.DGG = 2;
    const EsitoSalvataggio e = salva(2, due);
    ASSERT_TRUE(e.esito.ok);
    ASSERT_EQ(e.avvisi.size(), 2);
    // The day 10 of position 1 against day 2 of position 2 gives the date warning, which quotes
    // both documents and marks the later one between >>> and <<<.
    EXPECT_EQ(e.avvisi[0],
              u"Il numero del documento precedente è maggiore rispetto quello del documento "
              u"attivo."_s);
    EXPECT_EQ(e.avvisi[1],
              u"La data del documento precedente è successiva a quella del "
              u"documento attivo. \r\nDoc. N.1 del 10/04/2024 - Doc. N.2 del >>> "
              u"02/04/2024 <<<"_s);
    m_imp.ControlloSequenzaDoc = 2;
    // At value 2 the same save returns no warnings.
    EXPECT_TRUE(salva(2, due).avvisi.isEmpty());
}

TEST_F(ArchivioDocTest, NewDocumentOfAWorkstationSkipsPositionsTakenByOthers)
{
    m_imp.multiutente = true;
    Doc uno = documento(1, 1);
    Doc due = documento(2, 1);
    ASSERT_TRUE(salva(1, uno).esito.ok);
    ASSERT_TRUE(salva(2, due).esito.ok);
    Doc nuovo = documento(3, 1);
    // A new document asked for position 1 while positions 1 and 2 are taken in multi-user mode
    // goes to the first free position, 3, and the save says the number changed.
    const EsitoSalvataggio e = salva(1, nuovo, ParteDoc::Tutto, true);
    ASSERT_TRUE(e.esito.ok);
    EXPECT_TRUE(e.numeroCambiato);
    EXPECT_EQ(e.posizione, 3);
    // The document already at position 1 is not overwritten.
    EXPECT_EQ(firma(leggi(1)), firma(uno));
    EXPECT_EQ(firma(leggi(3)), firma(nuovo));
}

TEST_F(ArchivioDocTest, HeaderSaveKeepsTheRowsOnFile)
{
    Doc d = documento(1, 3);
    ASSERT_TRUE(salva(1, d).esito.ok);
    Doc soloTestata = documento(9, 0);
    // A header-only save with no rows in hand must keep the three rows on file.
    ASSERT_TRUE(salva(1, soloTestata, ParteDoc::Testata).esito.ok);
    const DocumentoLetto l = leggi(1);
    EXPECT_EQ(l.testata.REC.NUM_FATT, 9);
    EXPECT_EQ(l.righe.size(), 3u);
    copieUguali(1);
}

TEST_F(ArchivioDocTest, HeaderSaveLeavesTheMirrorRowsUntouchedUnlessTheMirrorLacksThem)
{
    Doc d = documento(1, 3, true);
    ASSERT_TRUE(salva(1, d).esito.ok);
    // The mirror's DTT modification time is taken with nanoseconds; a rewrite of its rows would
    // change it.
    auto modificato = [this] {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(file(u"DTT"_s, true)).constData(), &st), 0);
        return std::pair(qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec));
    };
    const auto prima = modificato();
    // The pause makes a rewrite after this point show a different time even on coarse clocks.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Doc soloTestata = documento(9, 0);
    ASSERT_TRUE(salva(1, soloTestata, ParteDoc::Testata).esito.ok);
    EXPECT_EQ(modificato(), prima);
    EXPECT_EQ(LeggiDocumentoCopia(m_a, 1, true, m_imp).testata.REC.NUM_FATT, 9);
    copieUguali(1);

    // A mirror whose key lost the document gets it whole again.
    writeBytes(file(u"KEY"_s, true), QByteArray());
    Doc ancora = documento(11, 0);
    ASSERT_TRUE(salva(1, ancora, ParteDoc::Testata).esito.ok);
    EXPECT_FALSE(QFile::exists(FileRecuperoArchivio(m_a)));
    const DocumentoLetto specchio = LeggiDocumentoCopia(m_a, 1, true, m_imp);
    EXPECT_EQ(specchio.testata.REC.NUM_FATT, 11);
    EXPECT_EQ(specchio.righe.size(), 3u);
    copieUguali(1);
}

TEST_F(ArchivioDocTest, NextNumberComesFromTheNidFile)
{
    // Without a NID file the read is not ok, yet it still proposes position 1.
    EXPECT_FALSE(LeggiProssimoNumDoc(m_a, m_imp).ok);
    EXPECT_EQ(LeggiProssimoNumDoc(m_a, m_imp).posizione, 1);
    writeBytes(NomeFileArchivioDoc(m_a, u"NID"_s, false), "41\r\n");
    EXPECT_TRUE(LeggiProssimoNumDoc(m_a, m_imp).ok);
    // The NID file holds the last number, so "41" makes the next position 42.
    EXPECT_EQ(LeggiProssimoNumDoc(m_a, m_imp).posizione, 42);
}

// Locks between workstations.

TEST_F(ArchivioDocTest, AnotherWorkstationWritingBlocksReadsAndSaves)
{
    Doc d = documento(1, 1);
    ASSERT_TRUE(salva(1, d).esito.ok);
    const QString blocco = FileBloccoArchivio(m_a);
    testsupport::HeldChild scrittore([&] {
        // A default FileLock is taken exclusively, as a writing workstation takes it.
        static platform::FileLock lock(blocco);
        return lock.tryLock(0) == platform::FileLock::Outcome::Taken;
    });
    ASSERT_TRUE(scrittore.ready());
    // An exclusive lock held elsewhere makes a read report bloccato, and a save fail once its 200
    // ms wait runs out.
    EXPECT_TRUE(LeggiDocumento(m_a, 1, m_imp).bloccato);
    Doc altro = documento(2, 1);
    const EsitoSalvataggio e = salva(1, altro);
    EXPECT_FALSE(e.esito.ok);
    scrittore.kill();
    // The refused save changed nothing: the original document reads back.
    EXPECT_EQ(firma(leggi(1)), firma(d));
}

TEST_F(ArchivioDocTest, ReadersShareTheLockButKeepWritersOut)
{
    Doc d = documento(1, 1);
    ASSERT_TRUE(salva(1, d).esito.ok);
    const QString blocco = FileBloccoArchivio(m_a);
    testsupport::HeldChild lettore([&] {
        static platform::FileLock lock(blocco, platform::FileLock::Mode::Shared);
        return lock.tryLock(0) == platform::FileLock::Outcome::Taken;
    });
    ASSERT_TRUE(lettore.ready());
    // A reader holding the shared lock does not stop another read, but a save needs the lock alone
    // and fails until the reader ends.
    EXPECT_EQ(firma(leggi(1)), firma(d));
    Doc altro = documento(2, 1);
    EXPECT_FALSE(salva(1, altro).esito.ok);
    lettore.kill();
    EXPECT_TRUE(salva(1, altro).esito.ok);
}

TEST_F(ArchivioDocTest, ArchiveLockTakenSharedOrAloneAndReleasedOnRequest)
{
    BloccoDoc primo(m_a);
    BloccoDoc secondo(m_a);
    BloccoDoc scrittore(m_a);
    // BloccaDocLettura and BloccaDocScrittura return true when refused and false when the lock was
    // taken, here with no wait at all.
    EXPECT_FALSE(primo.BloccaDocLettura(0));
    EXPECT_FALSE(secondo.BloccaDocLettura(0)) << "readers share the lock";
    EXPECT_TRUE(scrittore.BloccaDocScrittura(0)) << "refused while read";
    // SbloccaArchivioDocSe releases only when its argument is true; with false the lock stays
    // held.
    primo.SbloccaArchivioDocSe(false);
    EXPECT_TRUE(primo.preso());
    primo.SbloccaArchivioDocSe(true);
    secondo.SbloccaArchivioDoc();
    EXPECT_FALSE(primo.preso());
    EXPECT_FALSE(scrittore.BloccaDocScrittura(0));
    // Once the writer holds the lock, neither a new reader nor LeggiDocumento gets in until it is
    // released.
    EXPECT_TRUE(primo.BloccaDocLettura(0)) << "no reader while written";
    EXPECT_TRUE(LeggiDocumento(m_a, 1, m_imp).bloccato);
    scrittore.SbloccaArchivioDoc();
    EXPECT_FALSE(LeggiDocumento(m_a, 1, m_imp).bloccato);
}

TEST_F(ArchivioDocTest, TwoProcessesSavingOneDocumentNeverMixTheirVersions)
{
    Doc base = documento(1, 2);
    ASSERT_TRUE(salva(1, base).esito.ok);
    // A long wait makes each process queue for the lock rather than fail while the other saves.
    m_imp.attesaBloccoMs = 20000;
    const auto scrittore = [&](int variante) {
        return [&, variante](QByteArray&) {
            for (int i = 0; i < 25; ++i) {
                // Each of the 25 saves varies the row count between 1 and 4 and makes every third
                // document long, so two interleaved saves would show mixed rows or texts.
                Doc d = documento(variante, 1 + (i % 4), i % 3 == 0);
                if (!salva(1, d).esito.ok)
                    return 1;
            }
            return 0;
        };
    };
    // Two children run at once: one here, one forked from a thread-free helper child.
    const pid_t altro = ::fork();
    if (altro == 0) {
        const testsupport::ChildOutcome o = testsupport::runInChild(scrittore(3));
        ::_exit(o.exited ? o.exitCode : 9);
    }
    const testsupport::ChildOutcome mio = testsupport::runInChild(scrittore(2));
    int stato = 0;
    ::waitpid(altro, &stato, 0);
    ASSERT_TRUE(mio.exited);
    EXPECT_EQ(mio.exitCode, 0);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    const DocumentoLetto l = leggi(1);
    EXPECT_TRUE(l.sano());
    const QString f = firma(l);
    bool unaVersione = false;
    for (int variante : {2, 3})
        for (int i = 0; i < 25; ++i)
            unaVersione |= f == firma(documento(variante, 1 + (i % 4), i % 3 == 0));
    EXPECT_TRUE(unaVersione) << f.toStdString();
    copieUguali(1);
}

// Nothing lost: kills and failures at every write.

struct Scenario {
    // A save to repeat under faults: its position, a builder for the document it writes, which
    // part it writes and whether it is a new document.
    const char* nome;
    int pos;
    Doc (*dopo)();
    ParteDoc parte;
    bool nuovo;
};

Doc nuovoDoc()
{
    return documento(8, 3, true);
}
Doc piuRighe()
{
    return documento(4, 6);
}
Doc menoRigheTestiLunghi()
{
    return documento(5, 1, true);
}
Doc soloTestata()
{
    return documento(6, 0, true);
}

// The cases cover a new document at the free position 3, growing position 1 from 3 to 6 rows,
// shrinking position 2 from 2 long rows to 1, and a header-only save of position 1.
const Scenario scenari[] = {
    {"nuovo", 3, nuovoDoc, ParteDoc::Tutto, true},
    {"piu righe", 1, piuRighe, ParteDoc::Tutto, false},
    {"meno righe", 2, menoRigheTestiLunghi, ParteDoc::Tutto, false},
    {"testata", 1, soloTestata, ParteDoc::Testata, false},
};

class ArchivioDocGuasti : public ArchivioDocTest {
protected:
    void SetUp() override
    {
        ArchivioDocTest::SetUp();
        // Position 2 holds long texts, so the starting state has STR records for the shrinking
        // case to replace.
        Doc uno = documento(1, 3);
        Doc due = documento(2, 2, true);
        ASSERT_TRUE(salva(1, uno).esito.ok);
        ASSERT_TRUE(salva(2, due).esito.ok);
        m_inizio = istantanea();
        // Position 3 is past the key file and reads as "vuoto" before the new-document case writes
        // it.
        for (int pos : {1, 2, 3})
            m_prima[pos] = firma(leggi(pos));
    }

    /// What the scenario's save makes of the document.
    QString firmaDopo(const Scenario& s)
    {
        if (s.parte == ParteDoc::Tutto)
            return firma(s.dopo());
        // A header-only save keeps the rows on file, so the expected result is the new header with
        // the main copy's old rows.
        DocumentoLetto vecchio = LeggiDocumentoCopia(m_a, s.pos, false, m_imp);
        Doc d = s.dopo();
        return firma(d.testata, vecchio.righe);
    }

    /// The document is the old one or the new one, both copies agree, the others are intact.
    void controlla(const Scenario& s, const QString& dopo, bool& nuovo)
    {
        const QString letta = firma(leggi(s.pos));
        // Any result other than the old or the new document ends this check at once, since later
        // checks would only repeat the same failure.
        ASSERT_TRUE(letta == m_prima[s.pos] || letta == dopo) << letta.toStdString();
        nuovo = letta == dopo;
        // Once a read has settled the archive, no recovery mark may remain.
        EXPECT_FALSE(QFile::exists(FileRecuperoArchivio(m_a)));
        copieUguali(s.pos);
        for (int pos : {1, 2, 3})
            if (pos != s.pos) {
                EXPECT_EQ(firma(leggi(pos)), m_prima[pos]) << pos;
            }
    }

    std::vector<std::pair<QString, QByteArray>> m_inizio;
    std::map<int, QString> m_prima;
};

TEST_F(ArchivioDocGuasti, KillAtEveryWriteOfASaveAndOfItsRepairLeavesOldOrNew)
{
    int uccisioni = 0;
    for (const Scenario& s : scenari) {
        SCOPED_TRACE(s.nome);
        ripristina(m_inizio);
        const QString dopo = firmaDopo(s);
        for (int passo = 1;; ++passo) {
            SCOPED_TRACE(passo);
            ASSERT_LT(passo, 80);
            ripristina(m_inizio);
            const testsupport::ChildOutcome o = testsupport::runInChild([&](QByteArray&) {
                // The child is killed at the passo-th call of the file layer; raising passo walks
                // the kill through every write of the save.
                platform::injectFileFault(passo, platform::FileFault::Kill);
                Doc d = s.dopo();
                return salva(s.pos, d, s.parte, s.nuovo).esito.ok ? 0 : 1;
            });
            // A child that exits ran the whole save before reaching call passo, so every point has
            // been tried and the loop for this scenario ends.
            if (o.exited) {
                EXPECT_EQ(o.exitCode, 0);
                bool nuovo = false;
                controlla(s, dopo, nuovo);
                EXPECT_TRUE(nuovo);
                break;
            }
            // Any other way the child ended, such as a crash, fails the test.
            ASSERT_EQ(o.signal, SIGKILL);
            ++uccisioni;
            // The state the kill left, then a kill at every write of the repair that
            // settles it.
            const auto lasciato = istantanea();
            for (int riparazione = 1;; ++riparazione) {
                SCOPED_TRACE(riparazione);
                ASSERT_LT(riparazione, 80);
                // Each repair attempt starts again from the exact bytes the killed save left.
                ripristina(lasciato);
                const testsupport::ChildOutcome r = testsupport::runInChild([&](QByteArray&) {
                    platform::injectFileFault(riparazione, platform::FileFault::Kill);
                    (void)LeggiDocumento(m_a, s.pos, m_imp);
                    return 0;
                });
                bool nuovo = false;
                // The parent's own read here repairs whatever the killed repair left, and must
                // still find the old or the new document.
                controlla(s, dopo, nuovo);
                if (r.exited)
                    break;
                ++uccisioni;
            }
        }
    }
    // The kills actually reached must be many, so the loops cannot pass by never reaching the
    // writes.
    EXPECT_GE(uccisioni, 200);
}

// Issue 79: a power cut at any moment of a save, with what the disk kept of the writes not
// yet synced, leaves the document old or new once read, both copies alike, the others intact.
TEST_F(ArchivioDocGuasti, Issue79_APowerCutAnywhereInASaveLeavesTheOldDocumentOrTheNew)
{
    int dischi = 0;
    for (const Scenario& s : scenari) {
        SCOPED_TRACE(s.nome);
        ripristina(m_inizio);
        const QString dopo = firmaDopo(s);
        // PowerLoss watches the temporary folder while the save runs; stop ends the recording
        // before the cuts are replayed.
        platform::PowerLoss corrente({m_dir.path()});
        Doc d = s.dopo();
        ASSERT_TRUE(salva(s.pos, d, s.parte, s.nuovo).esito.ok);
        corrente.stop();
        dischi += testsupport::everyPowerCut(corrente, [&](const testsupport::DiskAfterCut&) {
            const QString letta = firma(leggi(s.pos));
            // The callback returns an empty string when a disk state passes and a description of
            // the fault otherwise.
            if (letta != m_prima[s.pos] && letta != dopo)
                return u"read: "_s + letta;
            if (QFile::exists(FileRecuperoArchivio(m_a)))
                return u"the recovery mark is left"_s;
            const DocumentoLetto m = LeggiDocumentoCopia(m_a, s.pos, false, m_imp);
            const DocumentoLetto c = LeggiDocumentoCopia(m_a, s.pos, true, m_imp);
            if (!m.sano() || !c.sano() || firma(m) != letta || firma(c) != letta)
                return u"copies: "_s + firma(m) + u" / "_s + firma(c);
            for (int pos : {1, 2, 3})
                if (pos != s.pos && firma(leggi(pos)) != m_prima[pos])
                    return u"document "_s + QString::number(pos) + u" changed"_s;
            return QString();
        });
    }
    // The count of disk states checked goes into the test report, and must exceed 80 so the replay
    // really covered the save.
    RecordProperty("dischi", dischi);
    EXPECT_GT(dischi, 80);
}

TEST_F(ArchivioDocGuasti, FailureAtEveryFileCallOfASaveSaysSoAndLeavesOldOrNew)
{
    for (const Scenario& s : scenari) {
        SCOPED_TRACE(s.nome);
        ripristina(m_inizio);
        const QString dopo = firmaDopo(s);
        for (int passo = 1;; ++passo) {
            SCOPED_TRACE(passo);
            ASSERT_LT(passo, 80);
            ripristina(m_inizio);
            bool riuscito = false;
            bool guasto = false;
            {
                // The fault makes call passo of the file layer fail instead of killing, so the
                // save runs in this process and can report the failure.
                platform::injectFileFault(passo, platform::FileFault::Fail);
                Doc d = s.dopo();
                riuscito = salva(s.pos, d, s.parte, s.nuovo).esito.ok;
                // fileFaultHappened tells whether the save reached call passo at all.
                guasto = platform::fileFaultHappened();
                platform::injectFileFault(0);
            }
            bool nuovo = false;
            controlla(s, dopo, nuovo);
            // A save that says it failed must not have left the new document behind.
            if (!riuscito) {
                EXPECT_FALSE(nuovo);
            }
            // When no fault happened, the save ran past all its calls; it must then succeed with
            // the new document, and the loop ends.
            if (!guasto) {
                EXPECT_TRUE(riuscito);
                EXPECT_TRUE(nuovo);
                break;
            }
        }
    }
}

TEST_F(ArchivioDocGuasti, FullDiskDuringASaveKeepsTheOldDocument)
{
    for (const Scenario& s : scenari) {
        SCOPED_TRACE(s.nome);
        ripristina(m_inizio);
        qint64 massimo = 0;
        // The largest file of the starting state sets the child's limit, massimo + 2000 bytes, a
        // little above what the archive already holds.
        for (const auto& [percorso, byte] : m_inizio)
            massimo = std::max<qint64>(massimo, byte.size());
        const testsupport::ChildOutcome o = testsupport::runInChild(
            [&](QByteArray&) {
                Doc d = s.dopo();
                // Enough rows for the DTT file alone to outgrow the limit.
                const qint64 righe = (massimo + 4000) / LunghezzaRecDettaglio + 1;
                for (qint64 i = 0; i < righe; ++i) {
                    ARTC a;
                    a.REC.CodArt = u"PIENO"_s + QString::number(i);
                    AccodaArtc(d.righe, a);
                }
                for (ARTC& a : d.righe)
                    a.REC.DSCR = QString(2000, u'x');
                return salva(s.pos, d, ParteDoc::Tutto, s.nuovo).esito.ok ? 0 : 1;
            },
            rlim_t(massimo + 2000));
        ASSERT_TRUE(o.exited);
        // Exit code 1 means the save ran to its end and reported failure instead of crashing.
        EXPECT_EQ(o.exitCode, 1);
        // The old document survives with no mark left, and both copies agree.
        EXPECT_EQ(firma(leggi(s.pos)), m_prima[s.pos]);
        EXPECT_FALSE(QFile::exists(FileRecuperoArchivio(m_a)));
        copieUguali(s.pos);
    }
}

}  // namespace

namespace {

/// Each field of a list's header against the full reader's, the texts asked for included.
void confrontaTestata(const TestataElenco& e, const FileRec_TestFatt2v& f, TestiElenco testi)
{
    const Rec_TestFatt2v& t = f.REC;
    EXPECT_EQ(e.NumDoc, t.NumDoc);
    EXPECT_EQ(e.NUM_FATT, t.NUM_FATT);
    EXPECT_EQ(e.CodCli1, t.CodCli1);
    EXPECT_EQ(e.CodCli2, t.CodCli2);
    EXPECT_EQ(e.CodCli3, t.CodCli3);
    EXPECT_EQ(e.NOMECLIFATT, t.NOMECLIFATT);
    EXPECT_EQ(e.Listino, t.Listino);
    EXPECT_EQ(e.DGG, t.DGG);
    EXPECT_EQ(e.DMM, t.DMM);
    EXPECT_EQ(e.DAA, t.DAA);
    EXPECT_EQ(e.IncG, t.IncG);
    EXPECT_EQ(e.IncM, t.IncM);
    EXPECT_EQ(e.IncA, t.IncA);
    EXPECT_EQ(e.ImpIncasso, t.ImpIncasso);
    EXPECT_EQ(e.TOT_NON_SOGG, t.TOT_NON_SOGG);
    EXPECT_EQ(e.TotaleRitAcc, t.TotaleRitAcc);
    EXPECT_EQ(e.TOT_IMPONIBILE, t.TOT_IMPONIBILE);
    EXPECT_EQ(e.TOT_IMPOSTA, t.TOT_IMPOSTA);
    EXPECT_EQ(e.TOT_SCONTOF, t.TOT_SCONTOF);
    EXPECT_EQ(e.TOT_FATTURA, t.TOT_FATTURA);
    EXPECT_EQ(e.TotaleMerce, t.TotaleMerce);
    EXPECT_EQ(e.TotaleContrb, t.TotaleContrb);
    EXPECT_EQ(e.TotaleAcconti, t.TotaleAcconti);
    EXPECT_EQ(e.NuovoCli, t.NuovoCli);
    EXPECT_EQ(e.StampatoDoc3, t.StampatoDoc3);
    EXPECT_EQ(e.TrasfIncass, t.TrasfIncass);
    EXPECT_EQ(e.ScaricatoMag, t.ScaricatoMag);
    EXPECT_EQ(e.NotaCreditoOk, t.NotaCreditoOk);
    EXPECT_EQ(e.TipoDocForn2, t.TipoDocForn2);
    EXPECT_EQ(e.TpContributi_123, t.TpContributi_123);
    EXPECT_EQ(e.NumUtenteIns5, t.NumUtenteIns5);
    EXPECT_EQ(e.NumUtenteMod5, t.NumUtenteMod5);
    EXPECT_EQ(e.TpIvaPerCassa, t.TpIvaPerCassa);
    EXPECT_EQ(e.Tp_0no_1PA_2B2B, t.Tp_0no_1PA_2B2B);
    EXPECT_EQ(e.FE_SemplificataOk, t.FE_SemplificataOk);
    EXPECT_EQ(e.TpBloccaTot, t.TpBloccaTot);
    EXPECT_EQ(e.FatturaPaOk, t.FatturaPaOk);
    EXPECT_EQ(e.SplitPaymentOk, t.SplitPaymentOk);
    EXPECT_EQ(e.BloccaScadOk, t.BloccaScadOk);
    EXPECT_EQ(e.TipoLavDoc, t.TipoLavDoc);
    EXPECT_EQ(e.NumFaseDoc, t.NumFaseDoc);
    EXPECT_EQ(e.FaseDocFineOk, t.FaseDocFineOk);
    EXPECT_EQ(e.StatoFE, t.StatoFE);
    EXPECT_EQ(e.RecInz3, t.RecInz3);
    EXPECT_EQ(e.LungStrDoc, t.LungStrDoc);
    EXPECT_EQ(e.NumDocFile, f.NumDoc);
    EXPECT_EQ(e.Stato2, f.Stato2);
    // The texts must stay in bit order of TestiElenco: bit k of testi matches pieni[k].
    const QString* pieni[] = {&t.DestFattNom1, &t.DestFattNom2, &t.DestMercNom, &t.DestFattInd,
                              &t.DestFattCit,  &t.DestMercInd,  &t.DestMercCit, &t.TipoIncasso,
                              &t.Prov,         &t.Cap,          &t.Zona,        &t.NomeDoc,
                              &t.ALFN_FATT2,   &t.PartitaIva,   &t.CodiceFisc,  &t.sRegPnotaDoc2,
                              &t.sScadDoc};
    for (int k = 0; k < NumeroTestiElenco; ++k) {
        const TestiElenco bit = TestiElenco(1u << k);
        SCOPED_TRACE(k);
        // A text comes back only when its bit was asked for; every other text stays empty.
        if (contiene(testi, bit))
            EXPECT_EQ(e.testo(bit), *pieni[k]);
        else
            EXPECT_TRUE(e.testo(bit).isEmpty());
    }
}

void patch(const QString& percorso, qsizetype offset, QByteArrayView byte)
{
    QByteArray b = readBytes(percorso);
    // The patch must fit inside the file, so it never grows the file.
    ASSERT_LE(offset + byte.size(), b.size());
    std::memcpy(b.data() + offset, byte.data(), size_t(byte.size()));
    writeBytes(percorso, b);
}

QByteArray int32Le(std::int32_t v)
{
    // Writes v little-endian: 123456, hex 1E240, becomes the bytes 40 E2 01 00.
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((std::uint32_t(v) >> (8 * i)) & 0xFF);
    return b;
}

std::int32_t int32Da(const QByteArray& b, qsizetype offset)
{
    std::uint32_t v = 0;
    // Reads four bytes from offset little-endian, the inverse of int32Le.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | std::uint8_t(b[offset + i]);
    return std::int32_t(v);
}

}  // namespace

TEST_F(ArchivioDocTest, HeaderListGivesWhatTheFullReaderGivesForEveryPosition)
{
    constexpr int documenti = 14;
    for (int v = 1; v <= documenti; ++v) {
        // Row counts run 0, 1 or 2, and every fifth document has long texts, so the list meets
        // every mix of short, long and missing rows.
        Doc d = documento(v, v % 3, v % 5 == 0);
        Rec_TestFatt2v& t = d.testata.REC;
        t.CodCli1 = v * 7;
        t.CodCli3 = 60000 + v;
        t.NOMECLIFATT = v % 4;
        t.Listino = v % 3;
        t.IncG = std::uint16_t(v);
        t.IncM = 5;
        t.IncA = 2025;
        t.ImpIncasso = v * 1.5;
        t.TOT_NON_SOGG = v * 0.25;
        t.TotaleRitAcc = -v;
        t.TOT_IMPONIBILE = v * 100.01;
        t.TOT_IMPOSTA = v * 22.0022;
        t.TOT_SCONTOF = 0.5;
        t.TOT_FATTURA = v * 122.01;
        t.TotaleMerce = v * 99.9;
        t.TotaleContrb = v * 0.04;
        t.TotaleAcconti = v * 3;
        t.NuovoCli = v % 2 == 0;
        t.StampatoDoc3 = std::uint8_t(v % 3);
        t.TrasfIncass = v % 3 == 0;
        t.ScaricatoMag = std::uint8_t(v % 2);
        t.NotaCreditoOk = v % 4 == 0;
        t.TipoDocForn2 = std::uint8_t(v % 12);
        // Zero in TpContributi_123 reads back as the default value, so the comparison below is
        // against what the full reader returns, not against what was set.
        t.TpContributi_123 = std::uint8_t(v % 4);  // 0 reads as the default
        t.NumUtenteIns5 = std::uint8_t(v);
        t.NumUtenteMod5 = std::uint8_t(v + 1);
        t.Tp_0no_1PA_2B2B = std::uint8_t(v % 3);
        t.TpIvaPerCassa = std::uint8_t(v % 5);
        t.FE_SemplificataOk = v % 6 == 0;
        t.TpBloccaTot = std::uint8_t(v % 4);
        t.FatturaPaOk = v % 2 == 1;
        t.SplitPaymentOk = v % 3 == 1;
        t.BloccaScadOk = v % 5 == 1;
        t.TipoLavDoc = std::uint16_t(v * 3);
        t.NumFaseDoc = std::uint16_t(v % 7);
        t.FaseDocFineOk = v % 2 == 0;
        t.StatoFE = std::uint8_t(v % 9);
        t.DestFattCit = u"Forlì"_s;
        t.Prov = u"FC"_s;
        t.ALFN_FATT2 = QString::number(v) + u"/A"_s;
        t.PartitaIva = u"IT0123456789"_s + QString::number(v % 10);
        t.sScadDoc = u"30/06/2025"_s;
        if (v == 6 || v == 7) {
            // The second name line runs past the blocks into the STR file.
            t.DestFattNom1 = QString(3000, u'n');
            t.DestFattNom2 = u"Seconda riga è "_s + QString(1990, u'x');
        }
        ASSERT_TRUE(salva(v, d).esito.ok) << v;
    }
    const QString key = file(u"KEY"_s);
    const QString tst = file(u"TST"_s);
    const QString str = file(u"STR"_s);
    // The key bytes are kept before patching, so testataDi finds each position's header record as
    // it was saved.
    const QByteArray chiavi = readBytes(key);
    patch(key, 3 * LunghezzaRecKey + 15, "A");              // deleted
    patch(key, 4 * LunghezzaRecKey + 28, "\x1e");           // key text length past its slot
    patch(key, 5 * LunghezzaRecKey + 16, int32Le(123456));  // header past the TST file
    patch(key, 9 * LunghezzaRecKey + 16,
          int32Le(int32Da(chiavi, 2 * LunghezzaRecKey + 16)));  // the header of position 2
    patch(key, 10 * LunghezzaRecKey + 15, "V");                 // free
    const auto testataDi = [&](int pos) {
        return qsizetype(int32Da(chiavi, pos * LunghezzaRecKey + 16)) * LunghezzaRecTestata;
    };
    // Position 6: the STR chain of its name loops back on its first piece.
    const std::int32_t inizio = int32Da(readBytes(tst), testataDi(6) + 4878);
    ASSERT_GT(inizio, 0);
    patch(str, qsizetype(inizio) * LunghezzaRecStr, int32Le(inizio));
    patch(tst, testataDi(8) + 275 + 2 * 255, "\xff");  // a text block past its slot
    patch(tst, testataDi(11) + 276, "\t");             // a control code the fields trim

    // Only headers fully inside the TST file count as readable.
    const qsizetype testate = readBytes(tst).size() / LunghezzaRecTestata;
    const TestiElenco alcuni =
        TestiElenco::DestFattNom2 | TestiElenco::PartitaIva | TestiElenco::DestFattCit;
    for (TestiElenco testi : {TestiElenco::Tutti, alcuni, TestiElenco::Nessuno}) {
        SCOPED_TRACE(std::uint32_t(testi));
        const ElencoTestate elenco = LeggiElencoTestate(m_a, testi, m_imp);
        ASSERT_FALSE(elenco.bloccato);
        EXPECT_TRUE(elenco.esito.ok) << elenco.esito.message.toStdString();
        std::map<int, const VoceElencoDoc*> voci;
        for (const VoceElencoDoc& v : elenco.voci)
            voci[v.posizione] = &v;
        bool catenaRotta = false;
        for (int pos = 1; pos <= documenti; ++pos) {
            SCOPED_TRACE(pos);
            const DocumentoLetto d = LeggiDocumentoCopia(m_a, pos, false, m_imp);
            if (pos == 3) {
                // Position 3 is deleted and is left out of the list, while the full reader still
                // sees its key with state 'A'.
                EXPECT_EQ(voci.count(pos), 0u);
                EXPECT_EQ(d.key.Stato, u'A');
                continue;
            }
            ASSERT_EQ(voci.count(pos), 1u);
            const VoceElencoDoc& v = *voci[pos];
            // The list must agree with the full reader of the main copy on outcome, message, key
            // and broken chain for every position left in it.
            EXPECT_EQ(v.esito.ok, d.esito.ok);
            EXPECT_EQ(v.esito.message, d.esito.message);
            EXPECT_EQ(v.key, d.key);
            EXPECT_EQ(v.catenaDanneggiata, d.catenaDanneggiata);
            catenaRotta |= v.catenaDanneggiata;
            // The header counts as read only when the reader succeeded and RecTestata lies inside
            // the TST file.
            const bool letta = d.esito.ok && d.key.RecTestata >= 0 && d.key.RecTestata < testate;
            EXPECT_EQ(v.testataLetta, letta);
            if (letta)
                confrontaTestata(v.testata, d.testata, testi);
        }
        EXPECT_TRUE(catenaRotta);
        // Positions 4 and 8 fail, position 5 points past the TST file, position 9 reads position
        // 2's header and position 10 is kept with state 'V'.
        EXPECT_FALSE(voci[4]->esito.ok);
        EXPECT_FALSE(voci[8]->esito.ok);
        EXPECT_FALSE(voci[5]->testataLetta);
        EXPECT_EQ(voci[9]->testata.NumDoc, 2);
        EXPECT_EQ(voci[10]->key.Stato, u'V');
    }
    // The name that runs into the STR file comes whole from a sound chain.
    const ElencoTestate elenco = LeggiElencoTestate(m_a, TestiElenco::DestFattNom2, m_imp);
    const auto sette = std::find_if(elenco.voci.begin(), elenco.voci.end(),
                                    [](const VoceElencoDoc& v) { return v.posizione == 7; });
    ASSERT_NE(sette, elenco.voci.end());
    EXPECT_FALSE(sette->catenaDanneggiata);
    EXPECT_EQ(sette->testata.testo(TestiElenco::DestFattNom2),
              u"Seconda riga è "_s + QString(1990, u'x'));
}

TEST_F(ArchivioDocTest, HeaderListOfACutShortKeyFileListsTheWholeRecordsAndSaysSo)
{
    for (int v = 1; v <= 3; ++v) {
        Doc d = documento(v, 1);
        ASSERT_TRUE(salva(v, d).esito.ok);
    }
    QByteArray key = readBytes(file(u"KEY"_s));
    // Seven bytes cut off leave records 0 to 2 whole and record 3 partial, so only positions 1 and
    // 2 are listed, and the list reports the damage.
    key.chop(7);
    writeBytes(file(u"KEY"_s), key);
    const ElencoTestate elenco = LeggiElencoTestate(m_a, TestiElenco::DestFattNom1, m_imp);
    EXPECT_FALSE(elenco.esito.ok);
    ASSERT_EQ(elenco.voci.size(), 2u);
    EXPECT_EQ(elenco.voci[1].testata.testo(TestiElenco::DestFattNom1), u"Cliente 2"_s);

    // No archive at all is an empty list.
    const ArchivioDoc altro{2, 2024, 0, 1, m_a.cartella};
    const ElencoTestate vuoto = LeggiElencoTestate(altro, TestiElenco::Tutti, m_imp);
    EXPECT_TRUE(vuoto.esito.ok);
    EXPECT_TRUE(vuoto.voci.empty());
}

// Issue 69: a recovery mark naming a position far past the archive made the repair copy
// empty records up to it, filling the disk under the write lock. Such a mark is damage:
// logged, set aside, and no file of the archive is touched.
TEST_F(ArchivioDocTest, Issue69_AMarkPastTheArchiveIsLoggedAndIgnored)
{
    // CartellaDatiSys points at the temporary folder; the test later reads the error log through
    // base::FileErroriLocale.
    base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    Doc d = documento(7, 2, true);
    ASSERT_TRUE(salva(1, d, ParteDoc::Tutto, true).esito.ok);
    const auto prima = istantanea();
    // Marks naming position 3 refer to a position past the one document saved; the larger ones lie
    // far beyond the archive.
    for (const char* marca : {"3 1\r\n", "3 2\r\n", "1000000 1\r\n", "2147483647 1\r\n"}) {
        SCOPED_TRACE(marca);
        writeBytes(FileRecuperoArchivio(m_a), QByteArray(marca));
        // RecuperaArchivio still returns true: the mark is logged and removed, and no archive file
        // changes.
        EXPECT_TRUE(RecuperaArchivio(m_a, m_imp));
        EXPECT_FALSE(QFile::exists(FileRecuperoArchivio(m_a)));
        EXPECT_EQ(istantanea(), prima);
        EXPECT_TRUE(leggi(1).sano());
    }
    EXPECT_TRUE(platform::decodeCp1252(readBytes(base::FileErroriLocale()))
                    .contains(u"Segno di recupero danneggiato (posizione 2147483647"_s));
    // The position a new document takes is still repaired.
    writeBytes(FileRecuperoArchivio(m_a), QByteArray("1 1\r\n"));
    EXPECT_TRUE(RecuperaArchivio(m_a, m_imp));
    EXPECT_EQ(firma(leggi(1)), firma(d));
}

// Issue 69: a mark the repair refused as damage stayed, so every later save failed with "Un
// salvataggio precedente non è stato completato". It is reported once, set aside for
// inspection, and the saves go on; the archive keeps what it held.
TEST_F(ArchivioDocTest, Issue69_ADamagedMarkIsReportedOnceSetAsideAndTheSavesGoOn)
{
    base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    struct Caso {
        const char* marca;
        // A sparse main KEY file of 300000 records makes position 250000 fall inside the main copy
        // but past the mirror's.
        qint64 recordKey;  ///< main KEY records, sparse; 0: as saved
        bool primaUnaLettura;
    };
    const std::vector<Caso> casi = {
        {"2147483647 1\r\n", 0, false},  {"2147483647 1\r\n", 0, true},
        {"250000 2\r\n", 300000, false}, {"250000 1\r\n", 300000, true},
        {"uno due\r\n", 0, false},
    };
    const QString marca = FileRecuperoArchivio(m_a);
    const QString aParte = marca + u".danneggiato"_s;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(std::string(caso.marca) + (caso.primaUnaLettura ? " read" : " save"));
        // Each case starts with no archive files, so a mark left by the previous case cannot leak
        // in.
        ripristina({});
        QFile::remove(aParte);
        Doc d = documento(7, 2, true);
        ASSERT_TRUE(salva(1, d, ParteDoc::Tutto, true).esito.ok);
        if (caso.recordKey) {
            ASSERT_TRUE(QFile::resize(file(u"KEY"_s), caso.recordKey * LunghezzaRecKey));
        }
        writeBytes(marca, QByteArray(caso.marca));
        m_presenter.clear();

        Doc d2 = documento(8, 3, true);
        if (caso.primaUnaLettura) {
            EXPECT_EQ(firma(leggi(1)), firma(d));
        } else {
            const EsitoSalvataggio e = salva(2, d2, ParteDoc::Tutto, true);
            EXPECT_TRUE(e.esito.ok) << e.esito.message.toStdString();
        }
        // A damaged mark gives exactly one presenter message, whether a read or a save meets it
        // first, naming the path it was moved to; the moved file keeps the mark's bytes.
        ASSERT_EQ(m_presenter.entries.size(), 1u);
        EXPECT_TRUE(m_presenter.entries[0].text.contains(u"messo da parte come "_s + aParte))
            << m_presenter.entries[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(marca));
        EXPECT_EQ(readBytes(aParte), QByteArray(caso.marca));

        // Later saves go on and say nothing more; the old document is whole.
        m_presenter.clear();
        for (int volta = 0; volta < 2; ++volta) {
            // The first save takes position 2 as new and the second saves over it; neither may
            // bring the mark back or speak to the user.
            const EsitoSalvataggio e = salva(2, d2, ParteDoc::Tutto, volta == 0);
            EXPECT_TRUE(e.esito.ok) << e.esito.message.toStdString();
        }
        EXPECT_TRUE(m_presenter.entries.empty());
        EXPECT_FALSE(QFile::exists(marca));
        EXPECT_EQ(firma(leggi(1)), firma(d));
        EXPECT_EQ(firma(leggi(2)), firma(d2));
        // The mirror of position 1 is whole as well, so setting the mark aside did not cost the
        // old document either copy.
        EXPECT_EQ(firma(LeggiDocumentoCopia(m_a, 1, true, m_imp)), firma(d));
    }
    EXPECT_TRUE(platform::decodeCp1252(readBytes(base::FileErroriLocale()))
                    .contains(u"Segno di recupero danneggiato (posizione 250000"_s));
}

// Issue 69: a data folder that cannot be written was refused as "Archivio documenti
// occupato"; the user is now told the folder is read-only. Run as another user than root,
// who writes anywhere.
TEST_F(ArchivioDocTest, Issue69_AReadOnlyFolderIsSaidToBeReadOnly)
{
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0555);
    // If the tests run as root, the child first drops to user and group 65534 so the folder's
    // permission bits apply; exit code 2 means the drop failed.
    const testsupport::ChildOutcome figlio = testsupport::runInChild([this](QByteArray& report) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 2;
        Doc d = documento(7, 2, true);
        const EsitoSalvataggio e = salva(1, d, ParteDoc::Tutto, true);
        report = e.esito.message.toUtf8();
        // Exit code 0 means the save failed as expected; the message goes back through report for
        // the checks below.
        return e.esito.ok ? 1 : 0;
    });
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    ASSERT_TRUE(figlio.exited);
    ASSERT_EQ(figlio.exitCode, 0) << figlio.report.toStdString();
    const QString detto = QString::fromUtf8(figlio.report);
    EXPECT_TRUE(detto.contains(u"è di sola lettura"_s)) << detto.toStdString();
    EXPECT_FALSE(detto.contains(u"occupato"_s));
}

namespace {

/// Bytes of the address space a hostile file may add to a reader.
constexpr rlim_t archivioDocMemoriaConcessa = rlim_t(200) << 20;

/// The child's address space now, from /proc.
rlim_t archivioDocMemoriaVirtuale()
{
    QFile f(u"/proc/self/statm"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The first field of /proc/self/statm is the process size in pages, turned into bytes with the
    // page size; an unreadable file gives 0.
    return rlim_t(f.readLine().split(' ').value(0).toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
}

/// Runs body in a child whose address space may grow by at most 200 MB, ended by a
/// generous alarm should it walk a file for minutes.
testsupport::ChildOutcome archivioDocEntroIlLimite(const std::function<int(QByteArray&)>& body)
{
    return testsupport::runInChild([&body](QByteArray& report) {
        ::alarm(120);
        const rlim_t limite = archivioDocMemoriaVirtuale() + archivioDocMemoriaConcessa;
        const rlimit r{limite, limite};
        // The limit counts from the child's current size, so only growth past the allowance is
        // refused; exit code 120 means the limit could not be set.
        if (::setrlimit(RLIMIT_AS, &r) != 0)
            return 120;
        return body(report);
    });
}

/// Writes bytes at offset of a file without reading it (a sparse file stays sparse).
bool archivioDocScriviA(const QString& percorso, qint64 offset, QByteArrayView byte)
{
    QFile f(percorso);
    // ReadWrite opens without truncating, and writing past the end extends the file and leaves the
    // gap as a hole.
    return f.open(QIODevice::ReadWrite) && f.seek(offset) &&
           f.write(byte.data(), byte.size()) == byte.size();
}

}  // namespace

// Issue 69: a sparse KEY file of a gigabyte made the header list reserve and walk twenty
// million positions (20 s, 9 GB). Every reader is bounded by the records the files really
// hold: holes and zero records are empty positions, files are read through a window, and a
// list past its bound is cut with a message. Each case runs in a child allowed 200 MB.
TEST_F(ArchivioDocTest, Issue69_HugeSparseArchiveFilesAreReadWithinBoundedMemory)
{
    constexpr qint64 gigabyte = qint64(1) << 30;
    // Rounded down to whole key records; ultimaEnorme is the index of the last of them.
    const qint64 keyEnorme = gigabyte / LunghezzaRecKey * LunghezzaRecKey;
    const qint64 ultimaEnorme = keyEnorme / LunghezzaRecKey - 1;
    struct Caso {
        const char* nome;
        /// Makes the archive hostile; false when it could not.
        std::function<bool()> guasta;
        /// Positions the list gives; with the first three documents and what else.
        std::vector<int> posizioni;
        bool tagliato = false;
        /// A save cannot hold the STR file and says so.
        bool strEnorme = false;
    };
    const auto ingrandisci = [this](const QString& tipo, qint64 dimensione) {
        return QFile::resize(file(tipo), dimensione);
    };
    const auto chiaveDi = [this](int pos) {
        QFile f(file(u"KEY"_s));
        return f.open(QIODevice::ReadOnly) && f.seek(qint64(pos) * LunghezzaRecKey)
                   ? f.read(LunghezzaRecKey)
                   : QByteArray();
    };
    std::vector<Caso> casi;
    casi.push_back(
        {"KEY rado di un gigabyte", [&] { return ingrandisci(u"KEY"_s, keyEnorme); }, {1, 2, 3}});
    casi.push_back({"KEY rado con un documento in fondo",
                    [&] {
                        // The copy of position 2's key written into the last record must be
                        // listed, even though a gigabyte of holes lies before it.
                        const QByteArray k = chiaveDi(2);
                        return ingrandisci(u"KEY"_s, keyEnorme) &&
                               archivioDocScriviA(file(u"KEY"_s), ultimaEnorme * LunghezzaRecKey,
                                                  k);
                    },
                    {1, 2, 3, int(ultimaEnorme)}});
    casi.push_back(
        {"TST e STR radi, testata nel vuoto",
         [&] {
             return ingrandisci(u"TST"_s, gigabyte / LunghezzaRecTestata * LunghezzaRecTestata) &&
                    ingrandisci(u"STR"_s, gigabyte / LunghezzaRecStr * LunghezzaRecStr) &&
                    ingrandisci(u"DTT"_s,
                                gigabyte / LunghezzaRecDettaglio * LunghezzaRecDettaglio) &&
                    archivioDocScriviA(file(u"KEY"_s), 3 * LunghezzaRecKey + 16, int32Le(200000));
         },
         {1, 2, 3},
         false,
         true});
    casi.push_back({"piu chiavi vere di quante una lista ne tenga",
                    [&] {
                        const QByteArray k = chiaveDi(1);
                        QByteArray molte;
                        molte.reserve((MaxVociElenco + 10) * LunghezzaRecKey);
                        for (qsizetype i = 0; i < MaxVociElenco + 10; ++i)
                            molte += k;
                        // More sound keys than MaxVociElenco follow position 3, so the list must
                        // stop at its bound with a message.
                        return archivioDocScriviA(file(u"KEY"_s), 4 * LunghezzaRecKey, molte);
                    },
                    {},
                    true});

    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case rebuilds the folder from nothing, since the previous case left gigabyte files.
        QDir(m_dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_dir.path()));
        for (int v = 1; v <= 3; ++v) {
            Doc d = documento(v, 2, v == 2);
            ASSERT_TRUE(salva(v, d).esito.ok);
        }
        ASSERT_TRUE(c.guasta());
        const testsupport::ChildOutcome figlio = archivioDocEntroIlLimite([&](QByteArray& report) {
            const ElencoTestate elenco = LeggiElencoTestate(m_a, TestiElenco::Tutti, m_imp);
            if (elenco.bloccato)
                return 2;
            if (c.tagliato) {
                report = elenco.esito.message.toUtf8();
                // A cut list must hold exactly MaxVociElenco entries and report "troppo grande"
                // without being ok.
                if (elenco.esito.ok || qsizetype(elenco.voci.size()) != MaxVociElenco ||
                    !elenco.esito.message.contains(u"troppo grande"_s))
                    return 3;
            } else {
                std::vector<int> posizioni;
                for (const VoceElencoDoc& v : elenco.voci)
                    posizioni.push_back(v.posizione);
                for (int p : posizioni)
                    report += QByteArray::number(p) + ' ';
                if (!elenco.esito.ok || posizioni != c.posizioni)
                    return 4;
                if (elenco.voci[1].testata.testo(TestiElenco::DestFattNom1) != u"Cliente 2"_s)
                    return 5;
            }
            // One document read whole and saved, and an export run over every position there is.
            if (firma(LeggiDocumento(m_a, 2, m_imp).doc) != firma(documento(2, 2, true)))
                return 6;
            Doc d = documento(9, 1);
            const EsitoSalvataggio salvato = salva(1, d);
            report += ' ' + salvato.esito.message.toUtf8();
            // The save must fail exactly when strEnorme is set, and then say "troppo grande".
            if (salvato.esito.ok == c.strEnorme ||
                (c.strEnorme && !salvato.esito.message.contains(u"troppo grande"_s)))
                return 8;
            const QString traf = m_dir.filePath(u"TRAF2000.txt"_s);
            const EsitoEsportazione e =
                EsportaTraf2000Documenti(m_a, 1, c.tagliato ? 10 : std::numeric_limits<int>::max(),
                                         m_imp, AnagraficheEsportazione(nullptr), traf,
                                         ImpostazioniTraf2000{}, ParametriEsportazione{});
            report += " esportati " + QByteArray::number(qsizetype(e.esportati.size()));
            if (!e.esito.ok || e.esportati.size() < 3)
                return 7;
            return 0;
        });
        // A signal here means the child ran out of its memory allowance or its 120 s alarm.
        EXPECT_TRUE(figlio.exited) << "segnale " << figlio.signal;
        EXPECT_EQ(figlio.exitCode, 0) << figlio.report.toStdString();
    }
}

// Issue 69: a damaged NID file gave a new document a position far past the KEY file, and
// the save filled the gap with empty keys (five gigabytes for 99999999) in memory first. Such
// a save is refused with a message and leaves the archive as it was; the last number of the
// NID file never overflows.
TEST_F(ArchivioDocTest, Issue69_ANewDocumentFarPastTheArchiveIsRefused)
{
    Doc d = documento(1, 2);
    ASSERT_TRUE(salva(1, d, ParteDoc::Tutto, true).esito.ok);
    const auto prima = istantanea();
    const QString nid = NomeFileArchivioDoc(m_a, u"NID"_s, false);
    struct Caso {
        const char* nid;
        int posizione;
    };
    for (const Caso& c : {Caso{"99999999\r\n", 100000000},
                          Caso{"2147483647\r\n", std::numeric_limits<int>::max()}}) {
        SCOPED_TRACE(c.nid);
        writeBytes(nid, QByteArray(c.nid));
        const ProssimoNumero n = LeggiProssimoNumDoc(m_a, m_imp);
        ASSERT_TRUE(n.ok);
        // The NID number plus one gives the position, except at INT_MAX, where the position stays
        // INT_MAX instead of overflowing.
        EXPECT_EQ(n.posizione, c.posizione);
        const testsupport::ChildOutcome figlio = archivioDocEntroIlLimite([&](QByteArray& report) {
            Doc nuovo = documento(2, 1);
            // The save runs in a bounded child, so filling the gap up to the position in memory
            // would end it by signal instead of returning.
            const EsitoSalvataggio e = salva(n.posizione, nuovo, ParteDoc::Tutto, true);
            report = e.esito.message.toUtf8();
            return e.esito.ok ? 1 : 0;
        });
        ASSERT_TRUE(figlio.exited) << "segnale " << figlio.signal;
        EXPECT_EQ(figlio.exitCode, 0);
        EXPECT_TRUE(QString::fromUtf8(figlio.report).contains(u"oltre la fine dell'archivio"_s))
            << figlio.report.toStdString();
        // The refused save leaves every archive file as it was.
        EXPECT_EQ(istantanea(), prima);
    }
    // A gap the store fills still saves.
    Doc cinque = documento(5, 1);
    // Position 5 on a key file holding records 0 and 1 is a gap the save fills, as in the gap test
    // above.
    ASSERT_TRUE(salva(5, cinque, ParteDoc::Tutto, true).esito.ok);
    EXPECT_EQ(firma(leggi(5)), firma(cinque));
}

// Issue 69: a recovery mark within a main KEY file made sparse to a gigabyte, but far past
// the mirror's, had the repair fill the mirror's gap with twenty million empty keys in
// memory. The repair is refused as damage and the mark set aside; the archive still reads,
// within 200 MB.
TEST_F(ArchivioDocTest, Issue69_ARepairFarPastTheMirrorIsRefusedWithinBoundedMemory)
{
    base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    Doc d = documento(3, 2, true);
    ASSERT_TRUE(salva(1, d, ParteDoc::Tutto, true).esito.ok);
    // The main KEY file grows to a gigabyte of holes, while the mirror's KEY stays at its saved
    // size.
    ASSERT_TRUE(
        QFile::resize(file(u"KEY"_s), (qint64(1) << 30) / LunghezzaRecKey * LunghezzaRecKey));
    const QByteArray specchio = readBytes(file(u"KEY"_s, true));
    writeBytes(FileRecuperoArchivio(m_a), QByteArray("20000000 2\r\n"));
    const testsupport::ChildOutcome figlio = archivioDocEntroIlLimite([&](QByteArray& report) {
        const bool recuperato = RecuperaArchivio(m_a, m_imp);
        const LetturaDocumento l = LeggiDocumento(m_a, 1, m_imp);
        report = firma(l.doc).toUtf8();
        // Refused as damage: set aside, so the saves after it go on.
        if (!recuperato || QFile::exists(FileRecuperoArchivio(m_a)) || l.bloccato ||
            firma(l.doc) != firma(d))
            return 1;
        return 0;
    });
    ASSERT_TRUE(figlio.exited) << "segnale " << figlio.signal;
    EXPECT_EQ(figlio.exitCode, 0) << figlio.report.toStdString();
    // The refused repair wrote nothing into the mirror's KEY file.
    EXPECT_EQ(readBytes(file(u"KEY"_s, true)), specchio);
}

TEST_F(ArchivioDocTest, Issue83_AYearsMissingArchiveFileIsCreatedOnlyWhenTheUserSaysSo)
{
    // The routines below take the archive, position, header and rows from stato() rather than from
    // arguments.
    StatoDocumenti& s = stato();
    s.TipoDocCorrente = 1;
    s.AnnoDocCorrente = 2024;
    s.LetNumDoc = 1;
    const ArchivioDoc a = ArchivioCorrente();
    const auto domande = [this] {
        QStringList d;
        // Collects only the questions asked and clears the entries, so each check sees just the
        // questions of the last call.
        for (const auto& e : m_presenter.entries)
            if (e.kind == base::RecordingPresenter::Kind::Question)
                d << e.text;
        m_presenter.entries.clear();
        return d;
    };
    const QString testata = u"Archivio testata doc. anno '2024 vuoto, lo creo?"_s;
    const QString dettaglio = u"Archivio dettaglio doc. anno '2024 vuoto, lo creo?"_s;
    const QString chiavi = u"Archivio Key doc. anno '2024 vuoto, lo creo?"_s;

    // The first document of the year: each file is asked for in the order it is written.
    Doc d = documento(1, 2);
    s.Testata = d.testata;
    s.Righe = d.righe;
    // Three answers of 1 agree to create each missing file, asked in the order TST, DTT, KEY.
    m_presenter.answers = {1, 1, 1};
    ASSERT_TRUE(SalvaDocumento(true));
    EXPECT_EQ(domande(), (QStringList{testata, dettaglio, chiavi}));
    EXPECT_EQ(firma(LeggiDocumentoCopia(a, 1, false, m_imp)), firma(d));

    // Saved again while the files are there: nothing is asked.
    ASSERT_TRUE(SalvaTestataDoc());
    EXPECT_TRUE(domande().isEmpty());

    // A header file gone since: a "No" saves nothing and says the save failed.
    const QString tst = NomeFileArchivioDoc(a, u"TST"_s, false);
    const QByteArray key = readBytes(NomeFileArchivioDoc(a, u"KEY"_s, false));
    ASSERT_TRUE(QFile::remove(tst));
    // Answer 2 refuses: the save fails, TST is not created, and the KEY file keeps its bytes.
    m_presenter.answers = {2};
    EXPECT_FALSE(SalvaDocumento(false));
    EXPECT_TRUE(m_presenter.texts().contains(u"Errore: Nel salvataggio del documento N.1"_s))
        << m_presenter.texts().join(u'\n').toStdString();
    EXPECT_EQ(domande(), QStringList{testata});
    EXPECT_FALSE(QFile::exists(tst));
    EXPECT_EQ(readBytes(NomeFileArchivioDoc(a, u"KEY"_s, false)), key);

    // A "Si" makes it again.
    m_presenter.answers = {1};
    ASSERT_TRUE(SalvaDocumento(false));
    EXPECT_EQ(domande(), QStringList{testata});
    EXPECT_TRUE(QFile::exists(tst));

    // A file copied from Windows under another case is the year's file: nothing is asked.
    const QFileInfo nome(tst);
    const QString minuscolo = nome.dir().filePath(nome.fileName().toLower());
    ASSERT_NE(minuscolo, tst);
    // Renaming TST to lower case leaves only the lower-case file; the save finds it, asks nothing,
    // and does not recreate the name it had.
    ASSERT_TRUE(QFile::rename(tst, minuscolo));
    ASSERT_TRUE(SalvaTestataDoc());
    EXPECT_TRUE(domande().isEmpty());
    EXPECT_FALSE(QFile::exists(tst));

    // The store's own writers (a data folder made by a program) ask nothing.
    EXPECT_FALSE(ImpostazioniArchivio{}.chiediCreazione);
}

TEST_F(ArchivioDocTest, Issue91_AForeignOrMissingOverflowTextIsReportedWhenTheDocumentIsRead)
{
    StatoDocumenti& s = stato();
    s.TipoDocCorrente = 1;
    s.AnnoDocCorrente = 2024;
    s.attesaBloccoMs = 200;
    const ArchivioDoc a = ArchivioCorrente();
    const QString str = NomeFileArchivioDoc(a, u"STR"_s, false);
    const QString nome = QFileInfo(str).fileName();
    struct Caso {
        const char* nome;
        std::function<void()> guasta;
        QString messaggio;
    };
    const Caso casi[] = {
        {"il primo pezzo del testo appartiene al documento 9",
         [&] {
             QByteArray b = readBytes(str);
             // Offset 4 of STR record 1 now names document 9.
             b.replace(LunghezzaRecStr + 4, 4, QByteArray::fromHex("09000000"));
             writeBytes(str, b);
         },
         u"Nella lettura dei dati del doc n. 1 ["_s + nome + u']'},
        {"manca il file dei testi", [&] { ASSERT_TRUE(QFile::remove(str)); },
         u"File ["_s + nome + u"] non trovato (Load)"_s},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // Each case starts from an empty archive.
        for (const QString& tipo : {u"KEY"_s, u"TST"_s, u"DTT"_s, u"STR"_s, u"DAT"_s})
            for (bool copia : {false, true})
                QFile::remove(NomeFileArchivioDoc(a, tipo, copia));
        Doc d = documento(3, 2, true);
        RecKeyDoc key;
        key.NOMECLIFATT = 10;
        ASSERT_TRUE(
            SalvaDocumento(a, 1, d.testata, key, d.righe, ParteDoc::Tutto, true, m_imp).esito.ok);
        k.guasta();
        m_presenter.clear();
        s.LetNumDoc = 1;
        ASSERT_TRUE(LeggiDocumento());
        // The read reports the main copy's STR fault exactly once; the repair from the mirror does
        // not repeat it.
        const QStringList errori = m_presenter.texts().filter(k.messaggio);
        EXPECT_EQ(errori.size(), 1) << m_presenter.texts().join(u'\n').toStdString();
        // The sound mirror gives the document back whole.
        EXPECT_EQ(firma(s.Testata, s.Righe), firma(d));
    }
}

TEST_F(ArchivioDocTest, Issue91_InMultiUserModeTheDocumentLocksAreTheArchivesSlotOfTheSharedTable)
{
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;
    base::statoMultiutente().MaxUtenti = 2;
    // The wait function does nothing, so retries on the shared table do not sleep.
    base::statoMultiutente().wait = [](double) {};
    base::cartelle().CartellaServer = m_dir.path() + u"/"_s;
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    StatoDocumenti& s = stato();
    s.TipoDocCorrente = 1;
    s.AnnoDocCorrente = 2024;
    s.attesaBloccoMs = 200;
    const ArchivioDoc a = ArchivioCorrente();
    // Invoices of series A of an even year.
    const int slot = NumBloccoDoc(1, 0, 2024);
    // The shared table holds one 32-bit value per slot, read at slot × 4.
    ASSERT_EQ(slot, 103);
    const auto valore = [&] {
        const QByteArray b = readBytes(base::PercorsoInfoMu());
        platform::LeReader c(QByteArrayView(b).sliced(slot * 4, 4));
        return c.i32();
    };
    Doc d = documento(1, 1);
    RecKeyDoc key;
    key.NOMECLIFATT = 10;
    ASSERT_TRUE(
        SalvaDocumento(a, 1, d.testata, key, d.righe, ParteDoc::Tutto, true, m_imp).esito.ok);
    EXPECT_EQ(valore(), 0) << "released after the save";
    {
        BloccoDoc lettore(a);
        ASSERT_FALSE(lettore.BloccaDocLettura(0));
        // One reader sets the slot to 1, and a second reader of the same program leaves it at 1
        // and its release does not clear it.
        EXPECT_EQ(valore(), 1);
        BloccoDoc secondo(a);
        ASSERT_FALSE(secondo.BloccaDocLettura(0)) << "readers of one program share the slot";
        secondo.SbloccaArchivioDoc();
        EXPECT_EQ(valore(), 1);
    }
    EXPECT_EQ(valore(), 0);
    {
        BloccoDoc scrittore(a);
        ASSERT_FALSE(scrittore.BloccaDocScrittura(0));
        // A writer sets the slot to 10000, and leaving the scope releases it back to 0.
        EXPECT_EQ(valore(), 10000);
    }
    EXPECT_EQ(valore(), 0);

    // Another workstation holds the slot: the read waits, asks, and stops at "No".
    testsupport::HeldChild altra([&] {
        base::impostazioni().NumPostazione = 2;
        // The child acts as workstation 2, and 0 from BloccaSlotMultiUt means it took the slot.
        return base::BloccaSlotMultiUt(slot, false) == 0;
    });
    ASSERT_TRUE(altra.ready());
    EXPECT_EQ(valore(), 10000);
    m_presenter.clear();
    // Answer 0 stops the read after the retry prompt.
    m_presenter.answers = {0};
    s.LetNumDoc = 1;
    EXPECT_FALSE(LeggiDocumento());
    const QString detti = m_presenter.texts().join(u'\n');
    EXPECT_TRUE(detti.contains(u"Archivio occupato, riprovare"_s)) << detti.toStdString();
    EXPECT_TRUE(detti.contains(u"Nella lettura del documento N.1"_s)) << detti.toStdString();
    // A workstation that ended without releasing leaves the slot to the next reader.
    altra.kill();
    m_presenter.clear();
    // After the other workstation is killed without releasing, the next read takes the slot,
    // returns the document and leaves the slot at 0.
    EXPECT_TRUE(LeggiDocumento());
    EXPECT_EQ(firma(s.Testata, s.Righe), firma(d));
    EXPECT_EQ(valore(), 0);
}

TEST_F(ArchivioDocTest, Issue91_NumberFaultsOfASaveGoToTheDocumentsLogOutsideDiagnosticMode)
{
    base::statoLogIO().diagnosticMode = false;
    // buffers[1] is the log the number faults are written to.
    const QString& log = base::statoLogIO().buffers[1];
    // A position below 1 is saved as the first.
    Doc d = documento(3, 2);
    const EsitoSalvataggio e = salva(0, d, ParteDoc::Tutto, true);
    ASSERT_TRUE(e.esito.ok);
    EXPECT_EQ(e.posizione, 1);
    EXPECT_TRUE(log.contains(
        u"ERRORE >>> NUM. DOC. Minore di Zero <<< LETNUMDOC=0 Testata.NumDoc=0 [Fatture Emesse"_s))
        << log.toStdString();
    // A row file shorter than its DAT file says.
    ASSERT_TRUE(ScriviNumDtt(file(u"DAT"_s), 50));
    Doc nuovo = documento(4, 2);
    ASSERT_TRUE(salva(2, nuovo, ParteDoc::Tutto, true).esito.ok);
    // The expected line names the DTT file, the 2 records it holds against the 50 the DAT file
    // claims, and position 2.
    const QString riga = QFileInfo(file(u"DTT"_s)).fileName() +
                         u" ERRORE >>> Numero di record su file <<< FileSize=2 UltmFileSize=50 "
                         u"LetNumDoc=2 [v."_s +
                         base::DataVersioneProgramma() + u"] ["_s;
    EXPECT_TRUE(log.contains(riga)) << log.toStdString();
}

TEST_F(ArchivioDocTest, Issue91_AnArchiveFileThatDoesNotOpenAtOnceIsTriedAgainBySaves)
{
    for (const QString& tipo : {u"KEY"_s, u"TST"_s, u"DTT"_s}) {
        SCOPED_TRACE(tipo.toStdString());
        Doc vecchio = documento(1, 2);
        ASSERT_TRUE(salva(1, vecchio).esito.ok);
        // For a moment the file cannot be opened: a folder stands in its place.
        const QString percorso = file(tipo);
        const QString aParte = percorso + u".aparte"_s;
        // For about 200 ms the file's path is a folder, so opening it fails until the thread puts
        // the file back.
        ASSERT_TRUE(QFile::rename(percorso, aParte));
        ASSERT_TRUE(QDir().mkdir(percorso));
        std::thread ritorno([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // The folder must go before the rename puts the file back in its place.
            QDir().rmdir(percorso);
            QFile::rename(aParte, percorso);
        });
        Doc nuovo = documento(2, 3);
        const EsitoSalvataggio e = salva(1, nuovo);
        // Joined before the checks, so the file is back whatever the save returned.
        ritorno.join();
        EXPECT_TRUE(e.esito.ok) << e.esito.message.toStdString();
        EXPECT_EQ(firma(leggi(1)), firma(nuovo));
        copieUguali(1);
    }
}

namespace {

// The STR file of a copy is opened with NumTentativiIO further attempts: a run of that many
// failed opens still reads the document and its overflow texts, one more does not.
TEST_F(ArchivioDocTest, Issue99_AnStrFileThatDoesNotOpenAtOnceIsTriedAgainByReads)
{
    base::statoMultiutente().wait = [](double) {};
    Doc d = documento(1, 2, true);
    ASSERT_TRUE(salva(1, d).esito.ok);
    for (const bool multiutente : {false, true}) {
        SCOPED_TRACE(multiutente);
        // NumTentativiIO is taken from impostazioniArchivio() with multi-user mode on or off, then
        // the mode is turned off again: 3 further attempts alone, 5 in multi-user mode.
        base::impostazioni().MultiutenteOk = multiutente;
        m_imp.NumTentativiIO = impostazioniArchivio().NumTentativiIO;
        base::impostazioni().MultiutenteOk = false;
        const int ulteriori = multiutente ? 5 : 3;
        ASSERT_EQ(m_imp.NumTentativiIO, ulteriori);
        for (const int guasti : {ulteriori, ulteriori + 1}) {
            SCOPED_TRACE(guasti);
            // The STR file's opens are the read's first calls of the file layer.
            platform::injectFileFault(1, platform::FileFault::Fail, guasti);
            const DocumentoLetto l = LeggiDocumentoCopia(m_a, 1, false, m_imp);
            const int chiamate = platform::fileCallsCounted();
            platform::injectFileFault(0);
            // Both runs make ulteriori + 1 calls. With 3 further attempts, 3 failures leave the
            // fourth open to succeed, while 4 failures use up all four and the read fails, naming
            // the STR path.
            EXPECT_EQ(chiamate, ulteriori + 1);
            if (guasti == ulteriori) {
                EXPECT_TRUE(l.sano()) << l.esito.message.toStdString();
                EXPECT_EQ(firma(l), firma(d));
            } else {
                EXPECT_FALSE(l.esito.ok);
                EXPECT_EQ(l.esito.location, file(u"STR"_s));
            }
        }
    }
}

// A save opens the STR files the same way. Among all its calls of the file layer, a run of
// NumTentativiIO failures is outlasted only by the opens that are tried again, and of those
// only the STR opens give way to one failure more: the main copy's, written and then read
// for the mirror, and the mirror's.
TEST_F(ArchivioDocTest, Issue99_AnStrFileThatDoesNotOpenAtOnceIsTriedAgainBySaves)
{
    base::statoMultiutente().wait = [](double) {};
    Doc vecchio = documento(1, 2, true);
    ASSERT_TRUE(salva(1, vecchio).esito.ok);
    const auto inizio = istantanea();
    const int ulteriori = m_imp.NumTentativiIO;
    // Whether the save went through whole, both copies written; and its calls.
    const auto salvaCon = [&](int passo, int guasti) {
        ripristina(inizio);
        platform::injectFileFault(passo, platform::FileFault::Fail, guasti);
        Doc nuovo = documento(2, 3, true);
        // A save counts as whole only if it succeeded and left no mark, meaning both copies were
        // written.
        const bool ok = salva(1, nuovo).esito.ok && !QFile::exists(FileRecuperoArchivio(m_a));
        const int chiamate = platform::fileCallsCounted();
        platform::injectFileFault(0);
        if (ok)
            copieUguali(1);
        return std::pair{ok, chiamate};
    };
    // Step 0 injects nothing and only counts the save's calls of the file layer.
    const int tutte = salvaCon(0, 1).second;
    ASSERT_GT(tutte, 10);
    std::vector<int> str;
    for (int passo = 1; passo <= tutte; ++passo) {
        // A call that fails the save at a single failure is not tried again.
        if (!salvaCon(passo, 1).first)
            continue;  // a write: not tried again
        // Of the retried calls, those that survive NumTentativiIO failures but not one more are
        // the STR opens, and three are expected.
        if (salvaCon(passo, ulteriori).first && !salvaCon(passo, ulteriori + 1).first)
            str.push_back(passo);
    }
    EXPECT_EQ(str.size(), 3u) << ::testing::PrintToString(str) << " of " << tutte;
    ripristina(inizio);
}

// An STR file that is there but does not open (a folder stands in its place): a document
// whose texts run on into it is not read in part, and nothing is repaired for it; one whose
// texts fit reads whole.
TEST_F(ArchivioDocTest, Issue99_AnStrFileThatDoesNotOpenFailsTheReadOfADocumentThatNeedsIt)
{
    StatoDocumenti& s = stato();
    s.TipoDocCorrente = 1;
    s.AnnoDocCorrente = 2024;
    s.attesaBloccoMs = 200;
    const ArchivioDoc a = ArchivioCorrente();
    const QString str = NomeFileArchivioDoc(a, u"STR"_s, false);
    const QString atteso = u"File ["_s + QFileInfo(str).fileName() + u"] non trovato (Load)"_s;
    // Every file of both copies but the main STR file, and the recovery mark.
    const auto altri = [&] {
        std::map<QString, QByteArray> out;
        // Every FT_ file of both copies except lock files; the main STR path, now a folder, is not
        // a file and is left out.
        for (const QString& nome : QDir(m_dir.path()).entryList({u"FT_*"_s}, QDir::Files))
            if (!nome.endsWith(u".lck"_s))
                out[nome] = readBytes(m_dir.filePath(nome));
        return out;
    };
    for (const bool lunghi : {true, false}) {
        SCOPED_TRACE(lunghi);
        for (const QString& tipo : {u"KEY"_s, u"TST"_s, u"DTT"_s, u"STR"_s, u"DAT"_s})
            for (bool copia : {false, true})
                QFile::remove(NomeFileArchivioDoc(a, tipo, copia));
        QDir(str).removeRecursively();
        Doc d = documento(3, 2, lunghi);
        RecKeyDoc key;
        key.NOMECLIFATT = 10;
        ASSERT_TRUE(
            SalvaDocumento(a, 1, d.testata, key, d.righe, ParteDoc::Tutto, true, m_imp).esito.ok);
        // Only long texts create an STR file; with short ones the folder later stands where no
        // file was.
        ASSERT_EQ(QFile::exists(str), lunghi);
        QFile::remove(str);
        ASSERT_TRUE(QDir().mkdir(str));
        const auto prima = altri();

        m_presenter.clear();
        s.LetNumDoc = 1;
        const bool letto = LeggiDocumento();
        const QStringList detti = m_presenter.texts();
        if (lunghi) {
            EXPECT_FALSE(letto);
            ASSERT_EQ(detti.size(), 1) << detti.join(u'\n').toStdString();
            EXPECT_TRUE(detti[0].endsWith(atteso)) << detti[0].toStdString();
            // What the printing path checks after the read: no document to print.
            EXPECT_NE(s.RecKey.Stato, u'N');
            EXPECT_TRUE(s.Testata.REC.DestFattNom1.isEmpty());
            EXPECT_TRUE(s.Righe.empty());
        } else {
            EXPECT_TRUE(letto);
            EXPECT_TRUE(detti.isEmpty()) << detti.join(u'\n').toStdString();
            EXPECT_EQ(firma(s.Testata, s.Righe), firma(d));
        }
        m_presenter.clear();
        // The same error a moment later is not shown twice.
        base::statoMessaggi().UltimoErrore.clear();
        EXPECT_EQ(LeggiTestataDoc(), !lunghi);
        EXPECT_EQ(m_presenter.texts().size(), lunghi ? 1 : 0);
        EXPECT_EQ(s.Testata.REC.DestFattNom1, lunghi ? QString() : d.testata.REC.DestFattNom1);
        // No file other than the main STR changed, and no mark was left: nothing is repaired for a
        // document that needs the STR file.
        EXPECT_EQ(altri(), prima);
        EXPECT_FALSE(QFile::exists(FileRecuperoArchivio(a)));
    }
    QDir(str).removeRecursively();
}

// A save that cannot open an STR file says so by the file's name. The main copy's failing
// fails the save and leaves the old document to the next read; the mirror's is completed
// by the next read.
TEST_F(ArchivioDocTest, Issue99_ASaveThatCannotOpenAnStrFileNamesIt)
{
    StatoDocumenti& s = stato();
    s.TipoDocCorrente = 1;
    s.AnnoDocCorrente = 2024;
    s.attesaBloccoMs = 200;
    const ArchivioDoc a = ArchivioCorrente();
    for (const bool specchio : {false, true}) {
        SCOPED_TRACE(specchio);
        for (const QString& tipo : {u"KEY"_s, u"TST"_s, u"DTT"_s, u"STR"_s, u"DAT"_s})
            for (bool copia : {false, true})
                QFile::remove(NomeFileArchivioDoc(a, tipo, copia));
        QFile::remove(FileRecuperoArchivio(a));
        Doc vecchio = documento(3, 2, true);
        RecKeyDoc key;
        key.NOMECLIFATT = 10;
        ASSERT_TRUE(
            SalvaDocumento(a, 1, vecchio.testata, key, vecchio.righe, ParteDoc::Tutto, true, m_imp)
                .esito.ok);
        const QString str = NomeFileArchivioDoc(a, u"STR"_s, specchio);
        const QString aParte = str + u".aparte"_s;
        ASSERT_TRUE(QFile::rename(str, aParte));
        ASSERT_TRUE(QDir().mkdir(str));

        Doc nuovo = documento(4, 3, true);
        s.LetNumDoc = 1;
        s.Testata = nuovo.testata;
        s.Righe = nuovo.righe;
        s.RecKey = key;
        m_presenter.clear();
        const bool salvato = SalvaDocumento(false);
        QStringList attesi{u"Errore: File ["_s + QFileInfo(str).fileName() +
                           u"] non trovato (Sav)"_s};
        // A main STR that cannot open fails the whole save with a second message; a mirror STR
        // that cannot open is reported but the save still succeeds.
        if (!specchio)
            attesi << u"Errore: Nel salvataggio del documento N.1"_s;
        EXPECT_EQ(salvato, specchio);
        EXPECT_EQ(m_presenter.texts(), attesi);

        ASSERT_TRUE(QDir().rmdir(str));
        ASSERT_TRUE(QFile::rename(aParte, str));
        m_presenter.clear();
        ASSERT_TRUE(LeggiDocumento());
        // With the file back, the read gives the new document when only the mirror failed, and the
        // old one when the main copy failed.
        EXPECT_EQ(firma(s.Testata, s.Righe), firma(specchio ? nuovo : vecchio));
        EXPECT_FALSE(QFile::exists(FileRecuperoArchivio(a)));
        copieUguali(1);
    }
}

// The next position is read under the archive's shared lock: while another workstation
// writes, the routine answers false and leaves the current position as it was.
TEST_F(ArchivioDocTest, Issue99_TheNextNumberIsReadUnderTheReadLock)
{
    StatoDocumenti& s = stato();
    s.TipoDocCorrente = 1;
    s.AnnoDocCorrente = 2024;
    s.attesaBloccoMs = 200;
    const ArchivioDoc a = ArchivioCorrente();
    writeBytes(NomeFileArchivioDoc(a, u"NID"_s, false), "41\r\n");
    const QString blocco = FileBloccoArchivio(a);
    {
        testsupport::HeldChild scrittore([&] {
            static platform::FileLock lock(blocco);
            return lock.tryLock(0) == platform::FileLock::Outcome::Taken;
        });
        ASSERT_TRUE(scrittore.ready());
        const ProssimoNumero n = LeggiProssimoNumDoc(a, m_imp);
        EXPECT_TRUE(n.bloccato);
        EXPECT_FALSE(n.ok);
        // A refused read leaves the current position 7 untouched.
        s.LetNumDoc = 7;
        EXPECT_FALSE(LeggiProssimoNumDoc());
        EXPECT_EQ(s.LetNumDoc, 7);
        scrittore.kill();
    }
    {
        // Readers share the lock.
        testsupport::HeldChild lettore([&] {
            static platform::FileLock lock(blocco, platform::FileLock::Mode::Shared);
            return lock.tryLock(0) == platform::FileLock::Outcome::Taken;
        });
        ASSERT_TRUE(lettore.ready());
        EXPECT_TRUE(LeggiProssimoNumDoc());
        EXPECT_EQ(s.LetNumDoc, 42);
        lettore.kill();
    }
    BloccoDoc scrittore(a);
    // The read took only the shared lock and released it, so a writer gets in at once.
    EXPECT_FALSE(scrittore.BloccaDocScrittura(0)) << "the read released the lock";
}

// A row of another document met while the mirror's rows are rewritten goes to the
// documents' log as it does for the main copy.
TEST_F(ArchivioDocTest, Issue99_ARowOfAnotherDocumentInTheMirrorIsLogged)
{
    base::statoLogIO().diagnosticMode = false;
    const QString& log = base::statoLogIO().buffers[1];
    Doc uno = documento(1, 2);
    Doc due = documento(2, 2);
    ASSERT_TRUE(salva(1, uno).esito.ok);
    ASSERT_TRUE(salva(2, due).esito.ok);
    // The mirror's key of document 1 leads into the rows of document 2.
    const std::int32_t righeDue = LeggiDocumentoCopia(m_a, 2, true, m_imp).key.RecDettaglio;
    QByteArray key = readBytes(file(u"KEY"_s, true));
    platform::LeWriter w;
    w.i32(righeDue);
    // Offset 20 of a key record holds RecDettaglio; the mirror's key of position 1 now starts at
    // document 2's rows.
    key.replace(LunghezzaRecKey + 20, 4, w.bytes());
    writeBytes(file(u"KEY"_s, true), key);
    ASSERT_FALSE(log.contains(u"NUM. DOC. DIVERSO"_s));

    Doc nuovo = documento(3, 2);
    // The save rewrites the mirror's rows of document 1, meets document 2's row, logs it and
    // leaves that row alone.
    const EsitoSalvataggio e = salva(1, nuovo);
    ASSERT_TRUE(e.esito.ok) << e.esito.message.toStdString();
    EXPECT_TRUE(log.contains(u"ERRORE >>> NUM. DOC. DIVERSO <<< LETNUMDOC=1 .NumDoc=2"_s))
        << log.toStdString();
    // Document 2 keeps its rows in both copies.
    EXPECT_EQ(firma(LeggiDocumentoCopia(m_a, 2, true, m_imp)), firma(due));
    EXPECT_EQ(firma(leggi(2)), firma(due));
    EXPECT_EQ(firma(LeggiDocumentoCopia(m_a, 1, true, m_imp)), firma(nuovo));
}

}  // namespace

// Issue 109: the "row file has shrunk" error showed at any save of the main copy whose DAT count
// passed the row file, also when every row was rewritten in place and nothing was appended. It
// is now an appending write's error only, where the rows' new records may have gone over
// others'.
TEST_F(ArchivioDocTest, Issue109_TheShrunkRowFileErrorIsOnlyForAnAppendingWrite)
{
    StatoDocumenti& s = stato();
    s.TipoDocCorrente = 1;
    s.AnnoDocCorrente = 2024;
    const ArchivioDoc a = ArchivioCorrente();
    const QString errore =
        u"Errore: Possibile nella scrittura del dettaglio documento (riaprire "
        u"il documento e controllarne il dettaglio)"_s;
    const QString dat = NomeFileArchivioDoc(a, u"DAT"_s, false);
    s.LetNumDoc = 1;
    Doc d = documento(1, 2);
    s.Testata = d.testata;
    s.Righe = d.righe;
    m_presenter.answers = {1, 1, 1};
    ASSERT_TRUE(SalvaDocumento(true));
    struct Caso {
        const char* nome;
        int pos;  // 1: the same rows again, in place; 2: a new document, appended
        bool errore;
        int dat;
    };
    // The same rows at position 1 are rewritten in place, so the DAT count stays 50 with no error;
    // a new document at position 2 is appended, reports the error and brings the count to 4.
    for (const Caso& k : {Caso{"in place", 1, false, 50}, Caso{"appended", 2, true, 4}}) {
        SCOPED_TRACE(k.nome);
        ASSERT_TRUE(ScriviNumDtt(dat, 50));
        m_presenter.clear();
        s.LetNumDoc = k.pos;
        Doc x = documento(k.pos, 2);
        s.Testata = x.testata;
        s.Righe = x.righe;
        if (k.pos == 2)
            s.RecKey = AzzeraRecKey();
        ASSERT_TRUE(SalvaDocumento(k.pos == 2));
        EXPECT_EQ(m_presenter.texts().contains(errore), k.errore)
            << m_presenter.texts().join(u'\n').toStdString();
        EXPECT_EQ(LeggiNumDtt(dat), k.dat);
        EXPECT_EQ(firma(LeggiDocumentoCopia(a, k.pos, false, m_imp)), firma(x));
    }
}

// Issue 109: the document locks take a lock file beside the key file; where this user could
// not make it (a folder to read only), every read was refused also in single-user mode:
// "Nella lettura del documento N.1", and the printing dialog opened on document 0. Alone on
// the archive, a lock that cannot be made no longer refuses anything. Run as another user than
// root, who writes anywhere.
TEST_F(ArchivioDocTest, Issue109_InSingleUserModeAFolderToReadOnlyStillReadsTheDocuments)
{
    StatoDocumenti& s = stato();
    s.TipoDocCorrente = 1;
    s.AnnoDocCorrente = 2024;
    const ArchivioDoc a = ArchivioCorrente();
    s.LetNumDoc = 1;
    Doc d = documento(1, 2);
    s.Testata = d.testata;
    s.Righe = d.righe;
    m_presenter.answers = {1, 1, 1};
    ASSERT_TRUE(SalvaDocumento(true));
    const QString nid = NomeFileArchivioDoc(a, u"NID"_s, false);
    // The NID file holds "7", so the next number read must be 8.
    ASSERT_TRUE(platform::writeWholeFile(nid, "7").ok);
    const QString cartella = QFileInfo(NomeFileArchivioDoc(a, u"KEY"_s, false)).absolutePath();
    QFile::remove(FileBloccoArchivio(a));
    ASSERT_FALSE(QFile::exists(FileBloccoArchivio(a)));
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(cartella).constData(), 0555);
    const testsupport::ChildOutcome figlio = testsupport::runInChild([&](QByteArray& report) {
        // If running as root, the child drops to user and group 65534 so the folder's permission
        // bits apply; exit code 2 means the drop failed.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 2;
        m_presenter.clear();
        s.Testata = {};
        s.Righe.clear();
        s.LetNumDoc = 1;
        const bool letto = LeggiDocumento();
        const bool numero = LeggiProssimoNumDoc();
        report = m_presenter.texts().join(u" | "_s).toUtf8();
        if (!letto || firma(s.Testata, s.Righe) != firma(d.testata, d.righe))
            return 3;
        return numero && s.LetNumDoc == 8 ? 0 : 4;
    });
    ::chmod(QFile::encodeName(cartella).constData(), 0755);
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
    ASSERT_TRUE(figlio.exited);
    EXPECT_EQ(figlio.exitCode, 0) << figlio.report.toStdString();
    // The read and the next number succeed with no message at all shown to the user.
    EXPECT_TRUE(figlio.report.isEmpty()) << figlio.report.toStdString();

    // A lock file another user left (a reader leaves it) in a folder all may write: the
    // document is saved all the same.
    QDirIterator tutti(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (tutti.hasNext()) {
        const QFileInfo f(tutti.next());
        ::chmod(QFile::encodeName(f.filePath()).constData(), f.isDir() ? 0777 : 0666);
    }
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0777);
    ASSERT_TRUE(platform::writeWholeFile(FileBloccoArchivio(a), QByteArray()).ok);
    ::chmod(QFile::encodeName(FileBloccoArchivio(a)).constData(), 0644);
    Doc cambiato = documento(1, 3);
    const testsupport::ChildOutcome salvato = testsupport::runInChild([&](QByteArray& report) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 2;
        m_presenter.clear();
        s.LetNumDoc = 1;
        s.Testata = cambiato.testata;
        s.Righe = cambiato.righe;
        // The other user still saves with a lock file it cannot write to.
        const bool ok = SalvaDocumento(false);
        report = m_presenter.texts().join(u" | "_s).toUtf8();
        return ok ? 0 : 3;
    });
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
    ASSERT_TRUE(salvato.exited);
    EXPECT_EQ(salvato.exitCode, 0) << salvato.report.toStdString();
    EXPECT_EQ(firma(LeggiDocumentoCopia(a, 1, false, m_imp)), firma(cambiato));
    QFile::remove(FileBloccoArchivio(a));

    // In multi-user mode the lock keeps other workstations out: it is still needed.
    base::impostazioni().MultiutenteOk = true;
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(cartella).constData(), 0555);
    const testsupport::ChildOutcome multi = testsupport::runInChild([&](QByteArray&) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 2;
        s.LetNumDoc = 1;
        // In multi-user mode the read must be refused when the lock file cannot be made; exit code
        // 0 means it was.
        return LeggiDocumento() ? 1 : 0;
    });
    ::chmod(QFile::encodeName(cartella).constData(), 0755);
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
    // The folders were given back their permissions above, so QTemporaryDir can remove them.
    ASSERT_TRUE(multi.exited);
    EXPECT_EQ(multi.exitCode, 0);
}
