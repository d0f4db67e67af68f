/*
 * Tests the lists of recorded entries. Each record of thirty bar-separated fields is stored as one
 * line per field, followed by padding lines and a mark. A file starts with a four-line header
 * written by the first append, and later appends add only the record. Reading fills a sortable
 * grid together with a snapshot in read order. In the model list a later record replaces an
 * earlier one of the same type, and such lists can be compacted by rewriting the file. The tests
 * cover file names, appending, reading, filtering, editing grid rows and rewriting, and they check
 * with simulated power cuts and size-limited child processes that the file on disk is never left
 * half written.
 */
#include "cashbook/liste_registrazioni.h"
#include "cassa_fixture.h"
#include "platform/power_loss.h"
#include "platform/text_file.h"
#include "report/griglia.h"
#include "support/child_process.h"
#include "support/power_cut.h"

#include <QFileInfo>

#include <vector>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

/// A record whose fields say what they are: tipo, date, then "f3".."f30".
QString record(const QString& tipo, const QString& data = u"15/03/2024"_s,
               const QString& rif = u"f3"_s)
{
    // Every field after the third is filled with its own name, so a misplaced field shows up in
    // the grid cells.
    QStringList campi{tipo, data, rif};
    for (int i = 4; i <= CampiRegistrazione; ++i)
        campi << u"f"_s + QString::number(i);
    return RecordRegistrazione(campi);
}

class ListeTest : public cassatest::CassaTest {
protected:
    // Reads the list file as text lines. A failed read also fails the test.
    QStringList lines(int n) const
    {
        QStringList l;
        EXPECT_TRUE(platform::readTextLines(NomeFileTabPN(n), l).ok);
        return l;
    }

    /// Reads table n as the list window does; the grid and the snapshot stay for checks.
    LetturaTabPN leggi(int n)
    {
        // Both grids are reset before every read, so a second read in one test starts from
        // nothing.
        m_griglia = report::GrigliaTesti();
        m_snapshot = report::GrigliaTesti();
        return LeggiTabPN(n, m_griglia, m_snapshot);
    }

    // Returns column c from row 1 to the last row in use, ignoring the spare empty rows below it.
    QStringList colonna(int c) const
    {
        QStringList l;
        for (int r = 1; r <= UltimaRigaTabPN(m_griglia); ++r)
            l << m_griglia.cell(c, r);
        return l;
    }

    report::GrigliaTesti m_griglia;
    report::GrigliaTesti m_snapshot;
};

}  // namespace

TEST_F(ListeTest, FileNamesByTableNumber)
{
    // A positive number names a yearly summary file. Zero, -1 and -2 share the plain name, and -3
    // names a file of its own.
    const std::vector<std::pair<int, QString>> cases = {
        {2024, u"TabP_N2024.dat"_s}, {1, u"TabP_N1.dat"_s}, {0, u"TabP_N.dat"_s},
        {-1, u"TabP_N.dat"_s},       {-2, u"TabP_N.dat"_s}, {-3, u"TabEmiss.dat"_s},
    };
    for (const auto& [n, nome] : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(NomeFileTabPN(n), pn(nome));
        EXPECT_EQ(RiepilogoAnnuale(n), n >= 1);
    }
    // A relative folder setting is resolved as for the month and totals files.
    base::cartelle().CartellaPrimaNota = u".Archivi/"_s;
    // The list file must sit in the same resolved folder as the totals file and be absolute, even
    // with a relative setting.
    EXPECT_EQ(QFileInfo(NomeFileTabPN(-1)).path(), QFileInfo(NomeFileSaldi(u"01"_s, 2024)).path());
    EXPECT_TRUE(QFileInfo(NomeFileTabPN(-1)).isAbsolute());
}

TEST_F(ListeTest, RecordTextIsThirtyBarFields)
{
    // A bar inside a field becomes a space and a tab is removed, so "ri\tf" becomes "rif". The
    // missing fields are padded out to thirty.
    QStringList campi{u"Fattura|acquisto"_s, u"01/02/2024"_s, u"ri\tf"_s};
    const QString r = RecordRegistrazione(campi);
    // Each of the thirty fields ends with a bar, which gives thirty bars.
    EXPECT_EQ(r.count(u'|'), CampiRegistrazione);
    EXPECT_TRUE(r.startsWith(u"Fattura acquisto|01/02/2024|rif|||"_s));
    const QStringList indietro = CampiRecord(r);
    ASSERT_EQ(indietro.size(), CampiRegistrazione);
    EXPECT_EQ(indietro.at(0), u"Fattura acquisto"_s);
    EXPECT_EQ(indietro.at(29), QString());
}

TEST_F(ListeTest, FirstAppendWrites44LinesAndLaterAppendsNoHeader)
{
    // On a new file the first append writes the 4 header lines, 30 field lines, 9 single-space
    // lines and the closing mark: 44 lines.
    ASSERT_TRUE(AccodaTabPN(record(u"Fattura"_s), -1).ok);
    const QStringList l = lines(-1);
    ASSERT_EQ(l.size(), 44);
    EXPECT_EQ(l.mid(0, 4), (QStringList{u"VersTabP_N_09_2003"_s, u"10"_s, u"100"_s, u"#@>"_s}));
    EXPECT_EQ(l.at(4), u"Fattura"_s);
    EXPECT_EQ(l.at(33), u"f30"_s);
    EXPECT_EQ(l.mid(34, 9), QStringList(9, u" "_s));
    EXPECT_EQ(l.at(43), u"#@>"_s);
    EXPECT_TRUE(readBytes(NomeFileTabPN(-1))
                    .endsWith("f30\r\n \r\n"
                              " \r\n \r\n \r\n \r\n \r\n \r\n \r\n \r\n#@>\r\n"));

    ASSERT_TRUE(AccodaTabPN(record(u"Nota"_s), -1).ok);
    EXPECT_EQ(lines(-1).size(), 84);
    EXPECT_EQ(lines(-1).at(44), u"Nota"_s);
}

// Issue 79: a record appended to a list stayed in the page cache, and a power cut during the
// append could leave it in part, a list the window then read wrong. Now the list reads old or
// new after a cut anywhere, and new once the append returned.
TEST_F(ListeTest, Issue79_APowerCutLeavesTheListOldOrNewAndNewOnceTheAppendReturned)
{
    ASSERT_TRUE(AccodaTabPN(record(u"Fattura"_s), -1).ok);
    // Only the second append is recorded. Its 600-character field makes the append larger, so more
    // cut points fall inside it.
    platform::PowerLoss corrente({base::cartelle().CartellaPrimaNota});
    ASSERT_TRUE(AccodaTabPN(record(u"Nota"_s, {}, QString(600, u'n')), -1).ok);
    corrente.note(u"accodato"_s);
    corrente.stop();
    const int dischi =
        testsupport::everyPowerCut(corrente, [&](const testsupport::DiskAfterCut& d) {
            const LetturaTabPN l = leggi(-1);
            const QStringList tipi = colonna(1);
            const bool nuova = tipi == QStringList{u"Fattura"_s, u"Nota"_s};
            // A state fails when it reads in part or with bad counts, or when it is neither the
            // old list nor the new one, or when it is the old list although the append had already
            // returned.
            if (l.parziale || l.datiErrati ||
                (!nuova && (tipi != QStringList{u"Fattura"_s} || d.notes.contains(u"accodato"_s))))
                return u"list: "_s + tipi.join(u' ');
            return QString();
        });
    EXPECT_GT(dischi, 3);
}

TEST_F(ListeTest, ModelListKeepsTheLastRecordOfEachTypeTheSummaryKeepsAll)
{
    // The same three records go to the model list (-1) and to the 2024 summary.
    for (const int n : {-1, 2024}) {
        ASSERT_TRUE(AccodaTabPN(record(u"Versamento"_s, u"10/01/2024"_s, u"primo"_s), n).ok);
        ASSERT_TRUE(AccodaTabPN(record(u"Affitto"_s, u"20/02/2024"_s), n).ok);
        ASSERT_TRUE(AccodaTabPN(record(u"Versamento"_s, u"05/01/2024"_s, u"secondo"_s), n).ok);
    }

    const LetturaTabPN modello = leggi(-1);
    // The second Versamento record replaces the first, which counts as one replacement.
    EXPECT_EQ(modello.sostituzioni, 1);
    // The model grid is sorted by type, and the kept Versamento is the later one, "secondo".
    EXPECT_EQ(colonna(1), (QStringList{u"Affitto"_s, u"Versamento"_s}));
    EXPECT_EQ(colonna(3), (QStringList{u"f3"_s, u"secondo"_s}));
    // The snapshot keeps the read order, the grid is sorted.
    EXPECT_EQ(m_snapshot.cell(1, 1), u"Versamento"_s);
    // Column 0 holds each row's place in read order, and the replaced record was dropped. Affitto,
    // the first row after sorting, is therefore numbered 2.
    EXPECT_EQ(m_griglia.cell(0, 1), u"2"_s);
    EXPECT_GE(m_griglia.rowCount(), 10 + RigheExtraTabPN);
    EXPECT_TRUE(m_rec.texts().isEmpty());

    const LetturaTabPN anno = leggi(2024);
    EXPECT_EQ(anno.sostituzioni, 0);
    // The summary keeps all three records, sorted by date: 05/01, then 10/01, then 20/02.
    EXPECT_EQ(colonna(3), (QStringList{u"secondo"_s, u"primo"_s, u"f3"_s}));
}

TEST_F(ListeTest, ModelListWithManyReplacementsIsRewrittenAtOnce)
{
    struct Case {
        int tipi;
        bool riscritto;
    };
    // The same 12 replacements get the 20-type list rewritten at once, but leave the 100-type
    // list's bytes unchanged.
    for (const Case c : {Case{20, true}, Case{100, false}}) {
        SCOPED_TRACE(c.tipi);
        QFile::remove(NomeFileTabPN(-1));
        for (int i = 0; i < c.tipi; ++i)
            ASSERT_TRUE(AccodaTabPN(record(u"T"_s + QString::number(i + 100)), -1).ok);
        for (int i = 0; i < 12; ++i)
            ASSERT_TRUE(
                AccodaTabPN(record(u"T"_s + QString::number(i + 100), {}, u"nuovo"_s), -1).ok);
        const QByteArray prima = readBytes(NomeFileTabPN(-1));
        const LetturaTabPN esito = leggi(-1);
        EXPECT_EQ(esito.sostituzioni, 12);
        EXPECT_EQ(esito.righeInUso, c.tipi);
        const QByteArray dopo = readBytes(NomeFileTabPN(-1));
        if (!c.riscritto) {
            EXPECT_EQ(dopo, prima);
            continue;
        }
        // The rewritten file is exactly what formatTabPN produces from the grid that was read.
        EXPECT_EQ(dopo, formatTabPN(m_griglia));
        const QStringList l = lines(-1);
        EXPECT_EQ(l.at(1), QString::number(c.tipi));
        EXPECT_EQ(l.at(2), u"30"_s);
        EXPECT_EQ(l.at(33), u"#@>"_s);
        EXPECT_EQ(l.size(), 34 + c.tipi * 40);
        // Read again: the same rows, nothing left to replace.
        const report::GrigliaTesti primaGriglia = m_griglia;
        EXPECT_EQ(leggi(-1).sostituzioni, 0);
        EXPECT_EQ(colonna(3), [&] {
            QStringList v;
            for (int r = 1; r <= c.tipi; ++r)
                v << primaGriglia.cell(3, r);
            return v;
        }());
    }
}

TEST_F(ListeTest, RewriteRoundTripsByteForByte)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(AccodaTabPN(record(u"Tipo"_s + QString::number(i)), 2023).ok);
    leggi(2023);
    ASSERT_TRUE(ScriviTabPN(2023, m_griglia).ok);
    const QByteArray scritto = readBytes(NomeFileTabPN(2023));
    leggi(2023);
    ASSERT_TRUE(ScriviTabPN(2023, m_griglia).ok);
    EXPECT_EQ(readBytes(NomeFileTabPN(2023)), scritto);
    EXPECT_EQ(colonna(1), (QStringList{u"Tipo0"_s, u"Tipo1"_s, u"Tipo2"_s}));
}

TEST_F(ListeTest, MoreRecordsThanTheHeaderCountAreAllShown)
{
    // Only the first record carries a header, whose count is the same small value an append
    // writes.
    QByteArray bytes = formatAccodaTabPN(record(u"A0"_s), true);
    for (int i = 1; i < 400; ++i)
        bytes += formatAccodaTabPN(record(u"A"_s + QString::number(i)), false);
    writeBytes(NomeFileTabPN(-1), bytes);
    // Reading does not stop at the header's count, so all 400 records reach the grid in both kinds
    // of list.
    EXPECT_EQ(leggi(-1).righeInUso, 400);
    writeBytes(NomeFileTabPN(2024), bytes);
    EXPECT_EQ(leggi(2024).righeInUso, 400);
}

TEST_F(ListeTest, MissingFileIsAnEmptyListWithoutMessage)
{
    const LetturaTabPN esito = leggi(-1);
    EXPECT_EQ(esito.righeInUso, 0);
    EXPECT_EQ(m_griglia.rowCount(), RigheExtraTabPN);
    EXPECT_EQ(m_griglia.cell(1, 0), u"Tipo Operazione"_s);
    EXPECT_EQ(m_griglia.cell(0, 3), u"3"_s);
    EXPECT_TRUE(m_rec.texts().isEmpty());
    EXPECT_FALSE(QFile::exists(NomeFileTabPN(-1)));
}

TEST_F(ListeTest, BadCountsAreReportedAndTheListIsNeverWrittenBack)
{
    // The two count lines are not numbers. The fifteen identical records would otherwise give
    // replacements that lead to compaction.
    QByteArray bytes = "VersTabP_N_09_2003\r\nx\r\ndieci\r\n#@>\r\n";
    for (int i = 0; i < 15; ++i)
        bytes += formatAccodaTabPN(record(u"Uguale"_s), false);
    writeBytes(NomeFileTabPN(-1), bytes);
    const LetturaTabPN esito = leggi(-1);
    // Bad counts are reported once, and the message names the file.
    EXPECT_TRUE(esito.datiErrati);
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().at(0).contains(u"Dati numerici errati"_s));
    EXPECT_TRUE(m_rec.texts().at(0).contains(u"TabP_N.dat"_s));
    // No fields were read: no compaction may replace the records.
    EXPECT_EQ(readBytes(NomeFileTabPN(-1)), bytes);
}

TEST_F(ListeTest, FileCutShortIsReadInPartAndNotCompacted)
{
    QByteArray bytes = formatAccodaTabPN(record(u"Uguale"_s), true);
    for (int i = 0; i < 14; ++i)
        bytes += formatAccodaTabPN(record(u"Uguale"_s), false);
    // The cuts fall within the header, halfway through the records, and 40 bytes before the end.
    // Reading must never write the file back.
    for (const qsizetype taglio : {qsizetype(10), bytes.size() / 2, bytes.size() - 40}) {
        SCOPED_TRACE(taglio);
        const QByteArray corto = bytes.left(taglio);
        writeBytes(NomeFileTabPN(-1), corto);
        const LetturaTabPN esito = leggi(-1);
        // A 10-byte cut leaves no whole header, so only the bytes on disk are checked for it.
        if (taglio > 10) {
            EXPECT_TRUE(esito.parziale || esito.sostituzioni <= 10);
            EXPECT_EQ(colonna(1), QStringList{u"Uguale"_s});
        }
        EXPECT_EQ(readBytes(NomeFileTabPN(-1)), corto);
    }
    // A marker where a field belongs ends that record and leaves the next one whole.
    QByteArray buco = formatAccodaTabPN(record(u"Primo"_s), true);
    // This removes the nine padding lines and the 5-byte mark line from the end of the first
    // record.
    buco.chop(QByteArray(" \r\n").size() * 9 + 5);
    // The first record is cut just before its tenth field and closed there with a mark, and a
    // whole second record follows.
    buco = buco.left(buco.indexOf("f10\r\n")) + "#@>\r\n" +
           formatAccodaTabPN(record(u"Secondo"_s), false);
    writeBytes(NomeFileTabPN(2024), buco);
    const LetturaTabPN esito = leggi(2024);
    EXPECT_TRUE(esito.parziale);
    EXPECT_EQ(colonna(1), (QStringList{u"Primo"_s, u"Secondo"_s}));
}

// Issue 109: a reference typed as the record mark itself ended its record there: the row lost
// every later field, a made-up row followed, and each opening said the list was read in part.
TEST_F(ListeTest, Issue109_AFieldThatReadsAsTheRecordMarkKeepsItsRecordWhole)
{
    for (const int n : {-1, 2024}) {
        SCOPED_TRACE(n);
        // The third field is exactly the mark text. It sits where a field belongs, so it must be
        // read as data.
        ASSERT_TRUE(AccodaTabPN(record(u"Tipo B"_s, u"10/01/2024"_s, u"#@>"_s), n).ok);
        ASSERT_TRUE(AccodaTabPN(record(u"Tipo C"_s, u"11/01/2024"_s), n).ok);
        const LetturaTabPN esito = leggi(n);
        EXPECT_FALSE(esito.parziale) << esito.errore.toStdString();
        EXPECT_EQ(colonna(1), (QStringList{u"Tipo B"_s, u"Tipo C"_s}));
        EXPECT_EQ(colonna(3), (QStringList{u"#@>"_s, u"f3"_s}));
        EXPECT_EQ(colonna(CampiRegistrazione), (QStringList{u"f30"_s, u"f30"_s}));
    }
}

TEST_F(ListeTest, FilterShowsMatchingRowsWithTheirNumbers)
{
    for (const QString& rif : {u"RIF 1"_s, u"nessuno"_s, u"Rif.2"_s, u"altro"_s})
        ASSERT_TRUE(AccodaTabPN(record(u"T"_s + rif, {}, rif), 2024).ok);
    leggi(2024);
    // With the flag false, only rows whose third field contains "rif", in any letter case, stay in
    // the grid.
    FiltraTabPN(m_griglia, m_snapshot, false, u"rif"_s);
    EXPECT_EQ(colonna(3), (QStringList{u"RIF 1"_s, u"Rif.2"_s}));
    // The filtered rows keep their numbers from the snapshot: Rif.2 was the third row. The rows
    // after them are cleared.
    EXPECT_EQ(m_griglia.cell(0, 2), u"3"_s);
    EXPECT_EQ(m_griglia.cell(3, 3), QString());

    // With the flag true, the filter text is not applied and all four rows come back.
    FiltraTabPN(m_griglia, m_snapshot, true, u"rif"_s);
    EXPECT_EQ(colonna(3).size(), 4);
}

TEST_F(ListeTest, DeleteAndDuplicateRows)
{
    for (const QString& t : {u"A"_s, u"B"_s, u"C"_s})
        ASSERT_TRUE(AccodaTabPN(record(t), 2024).ok);
    leggi(2024);
    // Duplicating inserts a copy of row 2 right below it.
    DuplicaRigaTabPN(m_griglia, 2);
    EXPECT_EQ(colonna(1), (QStringList{u"A"_s, u"B"_s, u"B"_s, u"C"_s}));
    // Row 6 lies below the last row in use, so nothing is duplicated.
    DuplicaRigaTabPN(m_griglia, 6);  // below the last row in use
    EXPECT_EQ(colonna(1).size(), 4);
    CancellaRigaTabPN(m_griglia, 1);
    EXPECT_EQ(colonna(1), (QStringList{u"B"_s, u"B"_s, u"C"_s}));
    // The record text rebuilt from a grid row equals the text that was appended.
    EXPECT_EQ(RecordRigaTabPN(m_griglia, 3), record(u"C"_s));
    // An empty row gives thirty empty fields.
    EXPECT_EQ(RecordRigaTabPN(m_griglia, 10), QString(CampiRegistrazione, u'|'));
}

TEST_F(ListeTest, Issue25_AppendKeepsWhatTheFileHeld)
{
    const QByteArray prima = formatAccodaTabPN(record(u"Vecchio"_s), true);
    writeBytes(NomeFileTabPN(-1), prima);
    ASSERT_TRUE(AccodaTabPN(record(u"Nuovo"_s), -1).ok);
    EXPECT_EQ(readBytes(NomeFileTabPN(-1)), prima + formatAccodaTabPN(record(u"Nuovo"_s), false));
}

TEST_F(ListeTest, Issue25_FullDiskAppendIsReportedAndLeavesTheListWhole)
{
    const QByteArray prima = formatAccodaTabPN(record(u"Vecchio"_s), true);
    writeBytes(NomeFileTabPN(2024), prima);
    // Room for a new file and for its append's mark (the bytes and the file's name), not for
    // the existing file grown by the record.
    const qsizetype marca = prima.size() + NomeFileTabPN(2025).toUtf8().size() + 32;
    // The limit is the old file's size, plus the new file's name, plus 32 bytes. It must be
    // smaller than the old file grown by one record, or the first append would fit.
    ASSERT_LT(marca, prima.size() + formatAccodaTabPN(record(u"Nuovo"_s), false).size());
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            const bool esistente = AccodaTabPN(record(u"Nuovo"_s), 2024).ok;
            const bool nuovo = AccodaTabPN(record(u"Nuovo"_s), 2025).ok;
            report = m_rec.texts().join(u'\n').toUtf8();
            // Bit 1 of the exit code reports the append to the existing file and bit 2 the append
            // that creates a new file.
            return (esistente ? 1 : 0) + (nuovo ? 2 : 0);
        },
        rlim_t(marca));
    ASSERT_TRUE(out.exited);
    // Only the new file's append fits, so the existing file's append fails, shows one error naming
    // its file and leaves the file unchanged.
    EXPECT_EQ(out.exitCode, 2) << "only the new, small file fits";
    const QStringList testi = QString::fromUtf8(out.report).split(u'\n');
    ASSERT_EQ(testi.size(), 1);
    EXPECT_TRUE(testi.at(0).startsWith(u"Errore: Elenco registrazioni non aggiornato: "_s +
                                       NomeFileTabPN(2024)))
        << out.report.toStdString();
    EXPECT_EQ(readBytes(NomeFileTabPN(2024)), prima);

    // A new file that cannot be written whole is not left behind.
    const testsupport::ChildOutcome vuoto = testsupport::runInChild(
        [&](QByteArray&) { return AccodaTabPN(record(u"Nuovo"_s), 2026).ok ? 1 : 0; }, rlim_t(100));
    EXPECT_EQ(vuoto.exitCode, 0);
    EXPECT_FALSE(QFile::exists(NomeFileTabPN(2026)));
}
