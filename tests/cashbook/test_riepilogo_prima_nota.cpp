/*
 * Tests for the monthly prima nota summary sheet. They cover reading and writing its file byte for
 * byte, rejecting damaged files, sorting on save, importing movements from the account files into
 * the configured columns, confirming typed cells, and duplicating or clearing rows. They also
 * check the guards on saving: a file that could not be read, a missing modify right and a full
 * disk. Each test builds a fresh grid with griglia() and calls the cashbook functions on it. It
 * then checks the grid through righe() and importi(), and the messages and prompt answers through
 * m_rec.
 */
#include "base/date.h"
#include "base/numeri.h"
#include "cashbook/riepilogo_prima_nota.h"
#include "cassa_fixture.h"
#include "report/griglia.h"
#include "shell/accessi.h"
#include "shell/utenti.h"
#include "support/child_process.h"

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class RiepilogoTest : public cassatest::CassaTest {
protected:
    // Writes five accounts as code and description pairs and makes CS001 active for month 3 of
    // 2024. That is the month whose file prNota() names and that every test passes as 3, 2024.
    void SetUp() override
    {
        CassaTest::SetUp();
        // SS003 is the account the import test expects to be read as a single sheet: SchedaUnicaOk
        // turns true only while it is active.
        writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s, u"SS003"_s, u"Unica"_s,
                    u"CS004"_s, u"Quattro"_s, u"CS005"_s, u"Cinque"_s});
        ImpostaContoAttivo(u"CS001"_s, u"Cassa"_s);
        statoContoAttivo().MeseAttivo = 3;
        statoContoAttivo().AnnoAttivo = 2024;
    }

    static report::GrigliaTesti griglia()
    {
        return report::GrigliaTesti(ColonneGrigliaRiepilogo, RigheGrigliaRiepilogo, 2, 1);
    }

    QString prNota() const { return pn(u"PrNota03.24"_s); }

    static QString importo(double x)
    {
        // Uses the same rounding setting the code applies to prima nota amounts, so expected texts
        // follow the settings rather than a fixed format.
        return base::FormattaNumero(base::impostazioni().TipoArrImportiPN, true, x);
    }

    /// Day and annotation of the data rows in use.
    static QStringList righe(const report::Griglia& g)
    {
        QStringList out;
        // Row 0 holds the column headings and the data rows start at PrimaRigaRiepilogo. When no
        // row is in use UltimaRigaRiepilogo gives 0, so the loop does not run and the list is
        // empty.
        for (int r = PrimaRigaRiepilogo; r <= UltimaRigaRiepilogo(g); ++r)
            out << g.cell(1, r) + u'|' + g.cell(2, r);
        return out;
    }

    /// The amount columns of a row that hold something, as "column=text".
    static QStringList importi(const report::Griglia& g, int r)
    {
        QStringList out;
        for (int c = PrimaColImportoRiepilogo; c < ColonneGrigliaRiepilogo; ++c)
            if (!g.cell(c, r).isEmpty())
                out << QString::number(c - 2) + u'=' + g.cell(c, r);
        return out;
    }

    // Three rows cover the cases. The first has no day, the second has day 03 and an amount in
    // field 3, and the third has day 15 and a value only in field 13. Column 8 gets its own
    // description and account list so the header round trip is visible.
    static FilePrNota fileDiProva()
    {
        FilePrNota f;
        f.colonne = colonneIniziali();
        f.colonne[8] = {u"Perché"_s, u"sotto"_s, u"04 05"_s};
        RigaPrNota a;
        a[1] = u"senza giorno"_s;
        RigaPrNota b;
        b[0] = u"03"_s;
        b[1] = u"Affitto"_s;
        b[3] = u"500,00"_s;
        RigaPrNota c;
        c[0] = u"15"_s;
        c[13] = u"1,00"_s;
        f.righe = {a, b, c};
        return f;
    }
};

}  // namespace

TEST_F(RiepilogoTest, FileRoundTripsByteForByte)
{
    const QByteArray bytes = formatPrNota(fileDiProva());
    QStringList linee = QString::fromLatin1(bytes).split(u"\r\n"_s);
    ASSERT_EQ(linee.size(), 88 + 3 * 14 + 1);
    EXPECT_EQ(linee[0], u"File di prima nota per conto io vers 1"_s);
    EXPECT_EQ(linee[1], u"Cassa"_s);
    EXPECT_EQ(linee[37], u" "_s);
    EXPECT_EQ(linee[86], u" "_s);
    EXPECT_EQ(linee[87], u"14"_s);
    EXPECT_EQ(linee[88], QString());
    EXPECT_EQ(linee[89], u"senza giorno"_s);

    writeBytes(prNota(), bytes);
    report::GrigliaTesti g = griglia();
    // Rows come back in file order, with the row without a day first, and the header restores the
    // custom column 8.
    ASSERT_TRUE(LeggiFilePrNota(g, 3, 2024));
    EXPECT_EQ(statoColonneRiepilogo().ColonneRiepilogo[8].Descrizione, u"Perché"_s);
    EXPECT_EQ(righe(g), (QStringList{u"|senza giorno"_s, u"03|Affitto"_s, u"15|"_s}));
    QFile::remove(prNota());
    // The file is removed first so the comparison proves the save rebuilt every byte, not that it
    // left the old file alone.
    ASSERT_TRUE(ScriviFilePrNota(g, 3, 2024).ok);
    EXPECT_EQ(readBytes(prNota()), bytes);
}

TEST_F(RiepilogoTest, MissingFileGivesTheDefaultColumnsAndAnEmptySheet)
{
    // With no summary file the first column's description comes from NomiPn.dat.
    writeBytes(conti(u"NomiPn.dat"_s), "Mia cassa\r\n");
    report::GrigliaTesti g = griglia();
    // A cell typed before the read is gone afterwards, so a failed read still empties the sheet.
    g.setCell(2, 5, u"resto"_s);
    EXPECT_FALSE(LeggiFilePrNota(g, 3, 2024));
    EXPECT_EQ(statoColonneRiepilogo().ColonneRiepilogo[0].Descrizione, u"Mia cassa"_s);
    EXPECT_EQ(UltimaRigaRiepilogo(g), 0);
    // A missing file is not an error: no message is recorded.
    EXPECT_TRUE(m_rec.texts().isEmpty());
    EXPECT_EQ(IntestaRiepilogo(g, 3, 2024), u"Riepilogo Prima Nota di Marzo 2024"_s);
    EXPECT_EQ(g.cell(3, 0), u"Mia cassa"_s);
    // Row numbers start at 1 on the first data row and reach 900 on row 901.
    EXPECT_EQ(g.cell(0, 2), u"1"_s);
    EXPECT_EQ(g.cell(0, 901), u"900"_s);
}

TEST_F(RiepilogoTest, DamagedFilesAreReportedAndLoadNoRows)
{
    const QByteArray buono = formatPrNota(fileDiProva());
    QByteArray sedici = buono;
    // Only the field count line is changed. 16 is numeric but not the expected 14, so it is
    // reported as a wrong version.
    sedici.replace("\r\n14\r\n", "\r\n16\r\n");
    QByteArray lettere = buono;
    lettere.replace("\r\n14\r\n", "\r\nxx\r\n");
    QByteArray versione = buono;
    versione.replace("vers 1", "vers 2");
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QStringList messaggi;
        // colonne tells whether column 0 keeps the description "Cassa" after the failure. Only the
        // bad version line leaves it empty.
        bool colonne;
    };
    const std::vector<Caso> casi{
        {"count 16", sedici, {u"Errore: Versione errata"_s}, true},
        {"count not a number",
         lettere,
         {u"Errore: Valore numerico errato (xx)"_s, u"Errore: Versione errata"_s},
         true},
        {"wrong version", versione, {u"Errore: File di Prima Nota non corretto"_s}, false},
        {"cut in the reserved lines", buono.left(300), {u"Errore: Versione errata"_s}, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_rec.clear();
        writeBytes(prNota(), c.bytes);
        report::GrigliaTesti g = griglia();
        EXPECT_FALSE(LeggiFilePrNota(g, 3, 2024));
        EXPECT_EQ(m_rec.texts(), c.messaggi);
        EXPECT_EQ(UltimaRigaRiepilogo(g), 0);
        EXPECT_EQ(statoColonneRiepilogo().ColonneRiepilogo[0].Descrizione,
                  c.colonne ? u"Cassa"_s : QString());
        // fileNonLetto is what makes a later save ask before replacing the file.
        EXPECT_TRUE(statoRiepilogo().fileNonLetto);
    }
}

TEST_F(RiepilogoTest, ShortRowsAndAFileCutInsideARowGiveEmptyCells)
{
    QByteArray b = formatPrNota({colonneIniziali(), {}});
    // The count becomes 3 fields per row. The first appended row has all three and the second only
    // two, so the file ends inside a row.
    b.replace("\r\n14\r\n", "\r\n3\r\n");
    b += "01\r\nuno\r\n10,00\r\n02\r\ndue\r\n";
    writeBytes(prNota(), b);
    report::GrigliaTesti g = griglia();
    ASSERT_TRUE(LeggiFilePrNota(g, 3, 2024));
    EXPECT_EQ(righe(g), (QStringList{u"01|uno"_s, u"02|due"_s}));
    // The third field lands in the first amount column. Field 4 is never read with a count of 3,
    // and the cut row has no amount.
    EXPECT_EQ(g.cell(3, 2), u"10,00"_s);
    EXPECT_EQ(g.cell(4, 2), QString());
    EXPECT_EQ(g.cell(3, 3), QString());
}

TEST_F(RiepilogoTest, SaveSortsByDayWithTheEmptyDayFirstAndSkipsRowsNotInUse)
{
    report::GrigliaTesti g = griglia();
    (void)IntestaRiepilogo(g, 3, 2024);
    // Days 15, 3, empty, 3, empty, 7 with amounts 0 to 5. The fifth row has only amount 4 and no
    // day or note. Days sort as numbers, so 3 < 7 < 15 although "15" < "3" as text. Equal days
    // keep their order, b before d.
    const QStringList giorni = {u"15"_s, u"3"_s, QString(), u"3"_s, QString(), u"7"_s};
    const QStringList note = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, QString(), QString()};
    for (int i = 0; i < giorni.size(); ++i) {
        g.setCell(1, 2 + i, giorni[i]);
        g.setCell(2, 2 + i, note[i]);
        g.setCell(3, 2 + i, QString::number(i));
    }
    // The save sorts the grid itself, not only the file written from it.
    ASSERT_TRUE(ScriviFilePrNota(g, 3, 2024).ok);
    // The row with amounts only is not written; the one with a day and no annotation is.
    EXPECT_EQ(righe(g), (QStringList{u"|c"_s, u"|"_s, u"3|b"_s, u"3|d"_s, u"7|"_s, u"15|a"_s}));
    EXPECT_EQ(g.cell(0, 2), u"1"_s) << "the row numbers stay in place";
    report::GrigliaTesti letta = griglia();
    ASSERT_TRUE(LeggiFilePrNota(letta, 3, 2024));
    // Reading back shows the amount-only row was dropped. "7|" now sits on row 5 with its amount
    // 5.
    EXPECT_EQ(righe(letta), (QStringList{u"|c"_s, u"3|b"_s, u"3|d"_s, u"7|"_s, u"15|a"_s}));
    EXPECT_EQ(letta.cell(3, 5), u"5"_s);
}

TEST_F(RiepilogoTest, ImportPutsIncomeInTheColumnAndTheRestInTheNextOne)
{
    // March 2024 movements of account 01, with income coded E and other codes U and X. The files
    // for accounts 05 and 04 follow.
    writeBytes(pn(u"M0300001.24"_s),
               formatMovement(base::ChiaveData(4, 3, 2024), 100, u"Incasso"_s, u"E0001"_s, 1) +
                   formatMovement(base::ChiaveData(2, 3, 2024), 40, u"Spesa"_s, u"U0001"_s, 2) +
                   formatMovement(base::ChiaveData(5, 3, 2024), 0, u"Nota"_s, u"X0001"_s, 3) +
                   formatMovement(base::ChiaveData(6, 3, 2024), 9, u"Commento"_s, u"X0002"_s, 4));
    writeBytes(pn(u"M0300005.24"_s),
               formatMovement(base::ChiaveData(8, 3, 2024), 7, u"Cinque out"_s, u"U0001"_s, 1) +
                   formatMovement(base::ChiaveData(9, 3, 2024), 8, u"Cinque in"_s, u"E0001"_s, 2));
    writeBytes(pn(u"M0300004.24"_s),
               formatMovement(base::ChiaveData(1, 3, 2024), 3, u"Quattro"_s, u"U0001"_s, 1));
    // Resets the column setup before the two extra columns are pointed at account 05.
    NomiPnIniziali();
    ColonneRiepilogoSet& c = statoColonneRiepilogo().ColonneRiepilogo;
    c[10].Conti = u"05"_s;
    c[11].Conti = u"05 1"_s;  // the single digit imports nothing
    report::GrigliaTesti g = griglia();
    // A row typed by hand stays, and imported rows are appended below it.
    g.setCell(2, 2, u"riga a mano"_s);
    ASSERT_TRUE(ImportaMovimentiRiepilogo(g, 3, 2024));
    // Rows follow each file's order, not the day, so 04 comes before 02. Account 05 comes in
    // twice, once per column listing it, and the movement of account 04 does not appear.
    EXPECT_EQ(righe(g), (QStringList{u"|riga a mano"_s, u"04|Incasso"_s, u"02|Spesa"_s,
                                     u"05|Nota"_s, u"06|Commento"_s, u"08|Cinque out"_s,
                                     u"09|Cinque in"_s, u"08|Cinque out"_s, u"09|Cinque in"_s}));
    // Income goes into the column and everything else into the next one: E gives label 1, while U
    // and X give label 2. The X movement with amount 0 leaves its row without amounts.
    EXPECT_EQ(importi(g, 3), QStringList{u"1="_s + importo(100)});
    EXPECT_EQ(importi(g, 4), QStringList{u"2="_s + importo(40)});
    EXPECT_TRUE(importi(g, 5).isEmpty());
    EXPECT_EQ(importi(g, 6), QStringList{u"2="_s + importo(9)});
    EXPECT_EQ(importi(g, 7), QStringList{u"12="_s + importo(7)});
    EXPECT_EQ(importi(g, 8), QStringList{u"11="_s + importo(8)});
    EXPECT_TRUE(importi(g, 9).isEmpty()) << "column 12 brings only income";
    EXPECT_EQ(importi(g, 10), QStringList{u"12="_s + importo(8)});
    // The import leaves account 01 active and the loaded movement list empty.
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"01"_s);
    EXPECT_TRUE(statoMovimenti().ListaMovimenti.empty());

    // A second import appends everything again.
    ASSERT_TRUE(ImportaMovimentiRiepilogo(g, 3, 2024));
    // Rows 2 to 10 were in use, so eight more rows end at 10 + 8 = 18.
    EXPECT_EQ(UltimaRigaRiepilogo(g), 10 + 8);
}

TEST_F(RiepilogoTest, Issue26_ImportReadsEachAccountByItsOwnKind)
{
    // Account 03 is a single sheet holding several months; 01 has month files. Whatever
    // account is active, each is read from its own file and only March 2024 comes in.
    writeBytes(pn(u"Msc00003.Unc"_s),
               formatMovement(base::ChiaveData(1, 2, 2024), 1, u"febbraio"_s, u"E0001"_s, 1) +
                   formatMovement(base::ChiaveData(2, 3, 2024), 2, u"marzo"_s, u"E0001"_s, 2) +
                   formatMovement(base::ChiaveData(3, 3, 2023), 3, u"anno prima"_s, u"E0001"_s, 3));
    writeBytes(pn(u"M0300001.24"_s),
               formatMovement(base::ChiaveData(4, 3, 2024), 4, u"cassa"_s, u"E0001"_s, 1));
    // The same result comes with either account active: account 01's row first, then only the
    // March 2024 row of account 03. February and the 2023 row are skipped.
    for (const QString& attivo : {u"CS001"_s, u"SS003"_s}) {
        SCOPED_TRACE(attivo.toStdString());
        ImpostaContoAttivo(attivo, u"x"_s);
        NomiPnIniziali();
        report::GrigliaTesti g = griglia();
        ASSERT_TRUE(ImportaMovimentiRiepilogo(g, 3, 2024));
        EXPECT_EQ(righe(g), (QStringList{u"04|cassa"_s, u"02|marzo"_s}));
        EXPECT_EQ(statoContoAttivo().SchedaUnicaOk, attivo == u"SS003"_s);
    }
}

// Row 880 is filled, so rows 881 to 901 give 21 places for 30 movements. The import fills up to
// row 901, reports the capacity error, returns false and leaves 9 movements out.
TEST_F(RiepilogoTest, ImportBeyondTheLastRowStopsAndIsReported)
{
    QByteArray mese;
    for (int i = 0; i < 30; ++i)
        mese += formatMovement(base::ChiaveData(1, 3, 2024), 1, u"m"_s, u"E0001"_s, i + 1);
    writeBytes(pn(u"M0300001.24"_s), mese);
    NomiPnIniziali();
    report::GrigliaTesti g = griglia();
    g.setCell(2, 880, u"quasi piena"_s);
    EXPECT_FALSE(ImportaMovimentiRiepilogo(g, 3, 2024));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Superata capacità tabella"_s});
    EXPECT_EQ(UltimaRigaRiepilogo(g), 901);
}

TEST_F(RiepilogoTest, EnterOnADayOrAnAmountCell)
{
    // The working day fills a day cell left empty, 0 or negative. A day in range is padded to two
    // digits, and 32 stays as typed with an error.
    base::statoDate().GiornoLavoro = 9;
    struct Caso {
        int col;
        QString testo;
        QString atteso;
        QString messaggio;
    };
    const std::vector<Caso> casi{
        {1, QString(), u"09"_s, QString()},
        {1, u"0"_s, u"09"_s, QString()},
        {1, u"5"_s, u"05"_s, QString()},
        {1, u"32"_s, u"32"_s, u"Errore: Giorno errato"_s},
        {1, u"-3"_s, u"09"_s, QString()},
        {3, u"1234,5"_s, importo(1234.5), QString()},
        {3, u"0"_s, QString(), QString()},
        {4, u"x1"_s, u"x1"_s, u"Errore: Valore numerico errato (x1)"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        m_rec.clear();
        report::GrigliaTesti g = griglia();
        g.setCell(c.col, 4, c.testo);
        EXPECT_EQ(ConfermaCellaRiepilogo(g, c.col, 4), c.messaggio.isEmpty());
        EXPECT_EQ(g.cell(c.col, 4), c.atteso);
        EXPECT_EQ(m_rec.texts(), c.messaggio.isEmpty() ? QStringList() : QStringList{c.messaggio});
    }
}

TEST_F(RiepilogoTest, DuplicateRowMovesTheRowsBelowDown)
{
    report::GrigliaTesti g = griglia();
    for (int r = 2; r <= 4; ++r)
        g.setCell(2, r, QString::number(r));
    // Duplicating row 3 puts its copy on row 4 and moves "4" to row 5.
    DuplicaRigaRiepilogo(g, 3);
    EXPECT_EQ(righe(g), (QStringList{u"|2"_s, u"|3"_s, u"|3"_s, u"|4"_s}));
    // A row past the last in use plus one: nothing happens.
    DuplicaRigaRiepilogo(g, 8);
    EXPECT_EQ(UltimaRigaRiepilogo(g), 5);
    // Clearing row 2 empties its day and note but does not move the rows below up.
    CancellaRigaRiepilogo(g, 2);
    EXPECT_EQ(righe(g), (QStringList{u"|"_s, u"|3"_s, u"|3"_s, u"|4"_s}));
    AzzeraRiepilogo(g);
    EXPECT_EQ(UltimaRigaRiepilogo(g), 0);
}

TEST_F(RiepilogoTest, Issue26_SaveOverAFileThatCouldNotBeReadAsksFirst)
{
    QByteArray vecchio = formatPrNota(fileDiProva());
    // Count 16 makes the read fail, so the sheet is marked as not read.
    vecchio.replace("\r\n14\r\n", "\r\n16\r\n");
    writeBytes(prNota(), vecchio);
    report::GrigliaTesti g = griglia();
    EXPECT_FALSE(LeggiFilePrNota(g, 3, 2024));
    g.setCell(2, 2, u"nuova"_s);

    m_rec.clear();
    // answers supplies the replies to prompts. With 2 the overwrite is declined, the save fails
    // and the old bytes stay. With 1 the file is replaced.
    m_rec.answers = {2};
    EXPECT_FALSE(ScriviFilePrNota(g, 3, 2024).ok);
    EXPECT_EQ(readBytes(prNota()), vecchio);
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts()[0].contains(u"non è stato letto"_s));

    m_rec.answers = {1};
    ASSERT_TRUE(ScriviFilePrNota(g, 3, 2024).ok);
    EXPECT_NE(readBytes(prNota()), vecchio);
    // Once replaced, later saves do not ask again.
    m_rec.clear();
    ASSERT_TRUE(ScriviFilePrNota(g, 3, 2024).ok);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(RiepilogoTest, Issue26_SaveNeedsTheModifyingRight)
{
    shell::StatoUtenti& u = shell::statoUtenti();
    u.ControlloAccessiOk = true;
    u.NomiUtenti[1] = u"MARIO"_s;
    // All 26 letters are L except the thirteenth, set to N. AccessoModulo(13, ...) still lets the
    // user in, so only the save is refused.
    QString accessi(26, u'L');
    accessi[12] = u'N';  // "No modifica" on the cash book
    u.AccessiUtente[1] = accessi;
    shell::statoAccessi().UtenteCorrente = u"MARIO"_s;
    shell::statoAccessi().NumeroUtenteCorrente = 1;
    ASSERT_TRUE(shell::AccessoModulo(13, false, false));

    writeBytes(prNota(), "vecchio");
    report::GrigliaTesti g = griglia();
    g.setCell(2, 2, u"nuova"_s);
    EXPECT_FALSE(ScriviFilePrNota(g, 3, 2024).ok);
    EXPECT_EQ(readBytes(prNota()), "vecchio");
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts()[0].contains(u"non autorizzato"_s));
}

TEST_F(RiepilogoTest, Issue26_FullDiskKeepsTheOldSummaryFile)
{
    const QByteArray vecchio = formatPrNota(fileDiProva());
    writeBytes(prNota(), vecchio);
    // Runs in a child process whose file size limit is the old file plus 100 bytes, so writing
    // about 190 long rows must fail. The exit code is 0 when the save failed, 1 when it succeeded
    // and 2 when the read failed. report carries the messages back.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            report::GrigliaTesti g = griglia();
            if (!LeggiFilePrNota(g, 3, 2024))
                return 2;
            for (int r = 10; r < 200; ++r)
                g.setCell(2, r, u"una riga piuttosto lunga che riempie il disco"_s);
            const bool ok = ScriviFilePrNota(g, 3, 2024).ok;
            report = m_rec.texts().join(u'\n').toUtf8();
            return ok ? 1 : 0;
        },
        rlim_t(vecchio.size() + 100));
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(out.report), u"Errore: Nel salvataggio dati"_s);
    // The failed save leaves the previous summary file byte for byte.
    EXPECT_EQ(readBytes(prNota()), vecchio);
}
