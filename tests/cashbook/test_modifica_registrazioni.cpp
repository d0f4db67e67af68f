/*
 * Tests the bulk-change pass EseguiModificaRapida over an account's month files, the used-code
 * search and the conversion-table file. The fixture creates three accounts and makes CS001 active
 * with July 2024 as its active month. It points the temp folder into the test directory and sets a
 * zero lock wait. Helpers write month files through formatMovement and read them back through
 * LeggiFileMese into the shared movement list, which must be freed afterwards. Each test checks
 * the returned message, the rewritten files, the recomputed monthly totals, the ".ric" recovery
 * marker, locks held by another process and failed writes.
 */
#include "base/date.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "cashbook/modifica_registrazioni.h"
#include "cassa_fixture.h"
#include "support/child_process.h"

#include <csignal>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

// One movement for scriviMese: day of the month, code and amount; the year is 2024 and the month
// comes from the call.
struct Mov {
    int giorno;
    QString codice;
    double importo;
};

class ModificaTest : public cassatest::CassaTest {
protected:
    // The base SetUp runs first, and the accounts must be written before ImpostaContoAttivo can
    // select CS001.
    void SetUp() override
    {
        CassaTest::SetUp();
        writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s, u"SS003"_s, u"Unica"_s});
        ImpostaContoAttivo(u"CS001"_s, u"Cassa"_s);
        // The active month is not one the tests work on.
        statoContoAttivo().MeseAttivo = 7;
        statoContoAttivo().AnnoAttivo = 2024;
        base::cartelle().CartellaTmp = m_dir.path() + u"/"_s;
        // With no lock wait, a month locked elsewhere goes straight to the prompt asking whether
        // to retry.
        statoSaldi().lockWaitMs = 0;
    }

    // Path of account 00001's month file for 2024, built through pn; for example, m = 4 gives
    // M0400001.24.
    QString mese(int m) const { return pn(u"M"_s + base::DueCifre(m) + u"00001.24"_s); }
    QString saldi() const { return pn(u"SLD00001.24"_s); }

    void scriviMese(int m, const std::vector<Mov>& movimenti) const
    {
        QByteArray b;
        // Progressive numbers start at 1 and follow the order of the vector.
        int p = 0;
        for (const Mov& mv : movimenti)
            b += formatMovement(base::ChiaveData(mv.giorno, m, 2024), mv.importo,
                                u"nota "_s + QString::number(mv.giorno), mv.codice, ++p);
        writeBytes(mese(m), b);
    }

    /// Day and code of each movement of a month file.
    static QStringList contenuto(const QString& percorso)
    {
        QStringList out;
        (void)LeggiFileMese(percorso, true);
        for (const TMovPrimaNota& m : statoMovimenti().ListaMovimenti)
            out << QString::number(m.day) + u' ' + m.code;
        // Empties the shared list so that later reads and assertions (such as the empty-list check
        // after a pass) start clean.
        LiberaMovimenti();
        return out;
    }

    // Income and expense per month as parsed from the totals file; the test fails if the file does
    // not parse.
    std::pair<SaldiMesi, SaldiMesi> totali() const
    {
        SaldiMesi in{};
        SaldiMesi out{};
        EXPECT_TRUE(parseTotalsBytes(readBytes(saldi()), in, out).ok);
        return {in, out};
    }

    /// March, April and May of 2024 with income and expense on both sides of the period.
    void treMesi()
    {
        scriviMese(
            3,
            {{1, u"E0001"_s, 10}, {14, u"U0001"_s, 5}, {15, u"E0001"_s, 100}, {31, u"U0001"_s, 7}});
        scriviMese(4, {{2, u"E0001"_s, 20}, {20, u"U0002"_s, 30}});
        scriviMese(5, {{10, u"E0001"_s, 1}, {11, u"U0001"_s, 2}, {31, u"E0002"_s, 3}});
        // Totals matching the files, with E codes as income and U codes as expense. March: 10 +
        // 100 = 110 in, 5 + 7 = 12 out. April: 20 in, 30 out. May: 1 + 3 = 4 in, 2 out.
        SaldiMesi in{};
        SaldiMesi out{};
        in[3] = 110;
        out[3] = 12;
        in[4] = 20;
        out[4] = 30;
        in[5] = 4;
        out[5] = 2;
        writeBytes(saldi(), formatTotalsFile(in, out));
    }

    // The last argument passed to EseguiModificaRapida is "Cancella" for deletions and "Modifica"
    // for every other operation.
    QString esegui(OperazioneModifica op, const QDate& dal, const QDate& al,
                   const QString& da = QString(), const QString& a = QString(),
                   const TabModDaa& tab = tabModDaaVuota())
    {
        return EseguiModificaRapida(
            op, tab, dal, al, da, a,
            op == OperazioneModifica::Cancella ? u"Cancella"_s : u"Modifica"_s);
    }
};

}  // namespace

TEST_F(ModificaTest, DeletingAPeriodLeavesTheRowsOutsideItAndRecomputesTheTotals)
{
    // The period 15 March to 10 May covers March days 15 and 31, both April rows and May day 10,
    // giving 5 rows. March keeps 10 in and 5 out; May keeps E0002's 3 in and U0001's 2 out.
    treMesi();
    EXPECT_EQ(esegui(OperazioneModifica::Cancella, QDate(2024, 3, 15), QDate(2024, 5, 10)),
              u"Cancellate 5 reg."_s);
    EXPECT_EQ(contenuto(mese(3)), (QStringList{u"1 E0001"_s, u"14 U0001"_s}));
    EXPECT_FALSE(QFile::exists(mese(4))) << "a month left empty loses its file";
    EXPECT_EQ(contenuto(mese(5)), (QStringList{u"11 U0001"_s, u"31 E0002"_s}));
    const auto [in, out] = totali();
    EXPECT_EQ(in[3], 10);
    EXPECT_EQ(out[3], 5);
    EXPECT_EQ(in[4], 0);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(in[5], 3);
    EXPECT_EQ(out[5], 2);
    // A completed pass leaves no recovery marker beside the totals file.
    EXPECT_FALSE(QFile::exists(saldi() + u".ric"_s));
    EXPECT_EQ(statoModificaRapida().ContatoreModificaRapida, 5);
    EXPECT_TRUE(statoMovimenti().ListaMovimenti.empty());
}

TEST_F(ModificaTest, Issue26_CodeChangeBetweenIncomeAndExpenseMovesTheTotals)
{
    // "e1" is taken as E0001, as the stored CodiceDa shows. It matches March days 1 and 15 and
    // April day 2, so 3 rows change. March's whole 122 and April's 20 + 30 = 50 become expense.
    treMesi();
    EXPECT_EQ(esegui(OperazioneModifica::CambioCodice, QDate(2024, 3, 1), QDate(2024, 4, 30),
                     u"e1"_s, u"U0001"_s),
              u"Modificate 3 reg."_s);
    EXPECT_EQ(contenuto(mese(3)),
              (QStringList{u"1 U0001"_s, u"14 U0001"_s, u"15 U0001"_s, u"31 U0001"_s}));
    EXPECT_EQ(contenuto(mese(4)), (QStringList{u"2 U0001"_s, u"20 U0002"_s}));
    const auto [in, out] = totali();
    EXPECT_EQ(in[3], 0);
    EXPECT_EQ(out[3], 122);
    EXPECT_EQ(in[4], 0);
    EXPECT_EQ(out[4], 50);
    EXPECT_EQ(in[5], 4) << "May is outside the period";
    EXPECT_EQ(statoModificaRapida().CodiceDa, u"E0001"_s);
}

TEST_F(ModificaTest, ConversionTableRowsChainAndCountEachConversion)
{
    // Day 1 goes A to B and then B to C through the next table row, so it counts as two
    // conversions. Day 2 counts once, giving 3. The Z row has no target and changes nothing.
    scriviMese(3, {{1, u"A"_s, 1}, {2, u"B"_s, 2}, {3, u"Z"_s, 3}});
    TabModDaa tab = tabModDaaVuota();
    tab[1] = {u"A"_s, u"B"_s};
    tab[2] = {u"B"_s, u"C"_s};
    tab[3] = {u"Z"_s, QString()};  // no target: ignored
    EXPECT_EQ(esegui(OperazioneModifica::Tabella, QDate(2024, 3, 1), QDate(2024, 3, 31), QString(),
                     QString(), tab),
              u"Modificate 3 reg."_s);
    EXPECT_EQ(contenuto(mese(3)), (QStringList{u"1 C"_s, u"2 C"_s, u"3 Z"_s}));
}

// Each case must fail before any file is touched: an empty result, exactly the listed messages,
// and March byte-for-byte unchanged.
TEST_F(ModificaTest, ChecksBeforeThePass)
{
    treMesi();
    const QByteArray marzo = readBytes(mese(3));
    struct Caso {
        const char* nome;
        OperazioneModifica op;
        QDate dal;
        QDate al;
        QString da;
        QString a;
        std::vector<int> risposte;
        QStringList messaggi;
    };
    const std::vector<Caso> casi{
        {"interval reversed",
         OperazioneModifica::Cancella,
         QDate(2024, 3, 2),
         QDate(2024, 3, 1),
         {},
         {},
         {},
         {u"Errore: Intervallo errato"_s}},
        {"blank code",
         OperazioneModifica::CambioCodice,
         QDate(2024, 3, 1),
         QDate(2024, 3, 31),
         u"E0001"_s,
         u"  "_s,
         {},
         {u"Errore: Codice errato"_s}},
        {"eleven years, answered no",
         OperazioneModifica::Cancella,
         QDate(2013, 3, 1),
         QDate(2024, 3, 31),
         {},
         {},
         {2},
         {u"Confermi elaborazione superiore a 10 anni"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_rec.clear();
        // Queued answers for the prompts the pass raises; 2 is the "no" answer to the ten-year
        // confirmation.
        m_rec.answers = c.risposte;
        EXPECT_EQ(esegui(c.op, c.dal, c.al, c.da, c.a), QString());
        EXPECT_EQ(m_rec.texts(), c.messaggi);
        EXPECT_EQ(readBytes(mese(3)), marzo);
    }
    m_rec.clear();
    // A period with no month file reports that no rows were found instead of failing.
    EXPECT_EQ(esegui(OperazioneModifica::Cancella, QDate(2024, 6, 1), QDate(2024, 6, 30)),
              u"Nessuna registrazione trovata"_s);
}

// A single-sheet account keeps all dates in one file, so the period is matched on the full date.
// Here 29 Feb to 31 Mar catches only the 1 March row, leaving 28 Feb and 1 Apr untouched.
TEST_F(ModificaTest, SingleSheetIsChangedByFullDateWithoutTotals)
{
    ImpostaContoAttivo(u"SS003"_s, u"Unica"_s);
    ASSERT_TRUE(statoContoAttivo().SchedaUnicaOk);
    const QString unica = pn(u"Msc00003.Unc"_s);
    writeBytes(unica, formatMovement(base::ChiaveData(28, 2, 2024), 1, u"a"_s, u"E0001"_s, 1) +
                          formatMovement(base::ChiaveData(1, 3, 2024), 2, u"b"_s, u"E0001"_s, 2) +
                          formatMovement(base::ChiaveData(1, 4, 2024), 3, u"c"_s, u"E0001"_s, 3));
    EXPECT_EQ(esegui(OperazioneModifica::ConvertiLire, QDate(2024, 2, 29), QDate(2024, 3, 31)),
              u"Modificata 1 reg."_s);
    (void)LeggiFileMese(unica, true);
    ASSERT_EQ(statoMovimenti().ListaMovimenti.size(), 3u);
    EXPECT_EQ(statoMovimenti().ListaMovimenti[0].amount, 1);
    // Only the middle row is converted, to its amount 2 times 1936.27.
    EXPECT_NEAR(statoMovimenti().ListaMovimenti[1].amount, 2 * 1936.27, 1e-6);
    EXPECT_EQ(statoMovimenti().ListaMovimenti[2].amount, 3);
    // No totals file is produced for the single-sheet account.
    EXPECT_FALSE(QFile::exists(pn(u"SLD00003.24"_s)));
}

// Rows in this file carry only a day, so their month must come from the file (April) and not from
// the active month (July). Deleting day 20 leaves the day-5 row, dated 5 April 2024, with April
// income 10 and July 0.
TEST_F(ModificaTest, Issue26_BareDaysKeepTheFilesOwnMonth)
{
    // An old April file with bare days; July is the active month.
    writeBytes(mese(4), "5\r\n10\r\nvecchio\r\nE0001|1\r\n20\r\n30\r\nvia\r\nU0001|2\r\n");
    EXPECT_EQ(esegui(OperazioneModifica::Cancella, QDate(2024, 4, 20), QDate(2024, 4, 20)),
              u"Cancellata 1 reg."_s);
    (void)LeggiFileMese(mese(4), true);
    ASSERT_EQ(statoMovimenti().ListaMovimenti.size(), 1u);
    EXPECT_EQ(statoMovimenti().ListaMovimenti[0].dateKey, base::ChiaveData(5, 4, 2024));
    EXPECT_EQ(totali().first[4], 10);
    EXPECT_EQ(totali().first[7], 0);
}

TEST_F(ModificaTest, Issue26_KillBetweenMonthAndTotalsIsMendedAtTheNextRead)
{
    treMesi();
    const QByteArray saldiVecchi = readBytes(saldi());
    const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray&) {
        // The child runs with a hook that kills the process after April's file is rewritten but
        // before the totals are written.
        statoSaldi().betweenMonthAndTotals = [] { std::raise(SIGKILL); };
        return esegui(OperazioneModifica::Cancella, QDate(2024, 4, 1), QDate(2024, 4, 30)).isEmpty()
                   ? 1
                   : 0;
    });
    ASSERT_EQ(out.signal, SIGKILL);
    // The state left by the kill is April's file removed, the old totals untouched and the ".ric"
    // marker present.
    EXPECT_FALSE(QFile::exists(mese(4)));
    EXPECT_EQ(readBytes(saldi()), saldiVecchi);
    EXPECT_TRUE(QFile::exists(saldi() + u".ric"_s));

    // Reading the totals again finds the marker and recomputes them. April drops to 0, March keeps
    // 110, the file is rewritten and the marker is removed.
    ASSERT_TRUE(LeggiSaldi(u"01"_s, 2024).ok);
    EXPECT_EQ(statoSaldi().SaldiEntrate[4], 0);
    EXPECT_EQ(statoSaldi().SaldiUscite[4], 0);
    EXPECT_EQ(statoSaldi().SaldiEntrate[3], 110);
    EXPECT_EQ(totali().second[4], 0);
    EXPECT_FALSE(QFile::exists(saldi() + u".ric"_s));
}

TEST_F(ModificaTest, Issue26_MonthLockedByAnotherWorkstationIsSkipped)
{
    treMesi();
    const QByteArray aprile = readBytes(mese(4));
    const QString server = m_dir.path() + u"/Server/"_s;
    QDir().mkpath(server);
    base::cartelle().CartellaServer = server;
    // A held child process, acting as workstation 2 in multi-user mode, locks April's file through
    // the server folder.
    testsupport::HeldChild altra([&] {
        base::impostazioni().MultiutenteOk = true;
        base::impostazioni().NumPostazione = 2;
        return base::BloccaArchivio(mese(4));
    });
    ASSERT_TRUE(altra.ready());
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;

    m_rec.answers = {2};  // do not retry
    // April is skipped after the single lock prompt. The count of 3 is March days 15 and 31 plus
    // May day 10. April's file and its 20 income stay as they were.
    EXPECT_EQ(esegui(OperazioneModifica::Cancella, QDate(2024, 3, 15), QDate(2024, 5, 10)),
              u"Cancellate 3 reg."_s);
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts()[0].startsWith(
        u"L'Archivio Prima Nota Contabile risulta occupato dalla postazione N° 2"_s));
    EXPECT_EQ(readBytes(mese(4)), aprile);
    EXPECT_EQ(totali().first[4], 20);
    EXPECT_EQ(totali().first[3], 10);
    EXPECT_EQ(totali().first[5], 3);

    // Once the other workstation lets go, the month is processed.
    altra.kill();
    // After the holder is killed, workstation 2's lock is released from another child before the
    // retry.
    const testsupport::ChildOutcome rilascio = testsupport::runInChild([&](QByteArray&) {
        base::impostazioni().NumPostazione = 2;
        base::SbloccaArchivio(mese(4));
        return 0;
    });
    ASSERT_EQ(rilascio.exitCode, 0);
    m_rec.clear();
    // Both April rows are now deleted without any prompt.
    EXPECT_EQ(esegui(OperazioneModifica::Cancella, QDate(2024, 4, 1), QDate(2024, 4, 30)),
              u"Cancellate 2 reg."_s);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(ModificaTest, Issue26_FailedRewriteWritesNoTotalsAndCountsNothing)
{
    treMesi();
    const QByteArray marzo = readBytes(mese(3));
    const QByteArray saldiVecchi = readBytes(saldi());
    // The report carries the result and the messages back from the child to the parent.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            const QString esito = esegui(OperazioneModifica::CambioCodice, QDate(2024, 3, 1),
                                         QDate(2024, 3, 31), u"E0001"_s, u"U0009"_s);
            report = (esito + u'\n' + m_rec.texts().join(u'\n')).toUtf8();
            return 0;
        },
        rlim_t(marzo.size() - 1));
    ASSERT_TRUE(out.exited);
    const QString rapporto = QString::fromUtf8(out.report);
    // A failed rewrite counts nothing and names the file. March, the totals and the absence of
    // ".ric" all stay as they were.
    EXPECT_TRUE(rapporto.startsWith(u"Nessuna registrazione trovata\n"_s))
        << out.report.toStdString();
    EXPECT_TRUE(rapporto.contains(u"Registrazioni non modificate nel file "_s + mese(3)))
        << out.report.toStdString();
    EXPECT_EQ(readBytes(mese(3)), marzo);
    EXPECT_EQ(readBytes(saldi()), saldiVecchi);
    EXPECT_FALSE(QFile::exists(saldi() + u".ric"_s));
}

TEST_F(ModificaTest, SearchingUsedCodesTwiceDoublesTheCounts)
{
    treMesi();
    TabModDaa tab = tabModDaaVuota();
    const QDate dal(2024, 3, 1);
    const QDate al(2024, 4, 30);
    // March and April hold 6 rows with the codes E0001, U0001 and U0002. E0001 is used 3 times
    // (March 1 and 15, April 2) and takes the note of its first row, "nota 1".
    EXPECT_EQ(RicercaCodiciUsati(tab, false, dal, al),
              u"Analizzate 6 reg.   Trovati 3 nuovi codici"_s);
    EXPECT_EQ(tab[1], (RigaTabModDaa{u"E0001"_s, QString(), u"3"_s, u"nota 1"_s, QString()}));
    EXPECT_EQ(tab[2][0], u"U0001"_s);
    EXPECT_EQ(tab[3][0], u"U0002"_s);
    // A second search adds to the stored counts (3 + 3 = 6) and adds no rows, so the last used row
    // stays 3.
    EXPECT_EQ(RicercaCodiciUsati(tab, false, dal, al),
              u"Analizzate 6 reg.   Nessun nuovo codice trovato"_s);
    EXPECT_EQ(tab[1][2], u"6"_s);
    EXPECT_EQ(ultimaRigaTabModDaa(tab), 3);
}

TEST_F(ModificaTest, TableFileLayoutAndRoundTrip)
{
    TabModDaa tab = tabModDaaVuota();
    tab[1] = {u" A1 "_s, u"B\t1"_s, u"2"_s, u"Caffè"_s, QString()};
    tab[3] = {u"C"_s, u"D"_s};
    ASSERT_TRUE(ScriviTabModDaa(tab).ok);
    const QByteArray bytes = readBytes(percorsoTabModDaa());
    // Layout: the row count, the column count, 20 empty lines, the marker line and the five header
    // cells, then the cells of each row. Row 2 is written as five empty lines.
    QByteArray atteso = "3\r\n5\r\n";
    for (int i = 0; i < 20; ++i)
        atteso += "\r\n";
    // Cells are trimmed and the tab is dropped (" A1 " becomes A1, "B\t1" becomes B1), and "Caffè"
    // is written as the single Latin-1 byte 0xE8.
    atteso +=
        "Vx9Ukj\r\ndal cod.\r\nal cod.\r\nN.Utilizzato\r\nAnnotazione\r\nDescrizione codice\r\n"
        "A1\r\nB1\r\n2\r\nCaff\xe8\r\n\r\n\r\n\r\n\r\n\r\n\r\nC\r\nD\r\n\r\n\r\n\r\n";
    EXPECT_EQ(bytes, atteso);

    TabModDaa letta;
    LeggiTabModDaa(letta);
    // A table read back holds the file's row count plus 100 entries: 3 rows give 103.
    EXPECT_EQ(letta.size(), 103u);
    EXPECT_EQ(letta[1][0], u"A1"_s);
    EXPECT_EQ(letta[3][1], u"D"_s);
    EXPECT_EQ(formatTabModDaa(letta), atteso);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

// The header claims 100000 rows, but the file holds only the header cells and one more cell. The
// table is still sized 100100 and no message is shown. With 5 columns K1 lands in row 1; with 1000
// columns it stays inside the header row, so row 1 is empty.
TEST_F(ModificaTest, LargeCountsInAFileCutShortReadOnlyTheCellsThere)
{
    const struct {
        int colonne;
        QString cella;
    } casi[] = {{5, u"K1"_s}, {1000, QString()}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.colonne);
        m_rec.clear();
        QByteArray bytes = "100000\r\n" + QByteArray::number(c.colonne) + "\r\nVx9Ukj\r\n";
        for (int i = 0; i < 5; ++i)
            bytes += "h\r\n";
        bytes += "K1\r\n";
        writeBytes(percorsoTabModDaa(), bytes);
        TabModDaa tab = tabModDaaVuota();
        LeggiTabModDaa(tab);
        EXPECT_TRUE(m_rec.texts().isEmpty());
        ASSERT_EQ(tab.size(), 100100u);
        EXPECT_EQ(tab[0][0], u"dal cod."_s);
        EXPECT_EQ(tab[1][0], c.cella);
        EXPECT_EQ(ultimaRigaTabModDaa(tab), c.cella.isEmpty() ? 0 : 1);
    }
}

// Only a non-numeric row count raises the numeric-data error. A missing marker or a file cut short
// is read as far as it goes, and the header row is always restored.
TEST_F(ModificaTest, TableFileWithBadNumbersOrCutShort)
{
    struct Caso {
        const char* nome;
        QByteArray bytes;
        bool errore;
        QString cella;
    };
    const std::vector<Caso> casi{
        {"bad row count", "x\r\n5\r\nVx9Ukj\r\nh\r\nh\r\nh\r\nh\r\nh\r\n", true, QString()},
        {"no marker", "1\r\n5\r\n\r\n", false, QString()},
        {"cut inside a row", "1\r\n5\r\nVx9Ukj\r\na\r\nb\r\nc\r\nd\r\ne\r\nK1\r\n", false, u"K1"_s},
        {"two columns", "1\r\n2\r\nVx9Ukj\r\na\r\nb\r\nK1\r\nK2\r\n", false, u"K1"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_rec.clear();
        writeBytes(percorsoTabModDaa(), c.bytes);
        TabModDaa tab = tabModDaaVuota();
        LeggiTabModDaa(tab);
        EXPECT_EQ(m_rec.texts().size(), c.errore ? 1 : 0);
        if (c.errore) {
            EXPECT_TRUE(m_rec.texts()[0].startsWith(u"Errore: Dati numerici errati"_s));
        }
        EXPECT_EQ(tab[0][0], u"dal cod."_s);
        // The check guards against a table with no row 1.
        EXPECT_EQ(tab.size() > 1 ? tab[1][0] : QString(), c.cella);
    }
}

// A movement with neither code nor annotation is left out of the rewritten month file, so
// its amount must not stay in the month's totals either.
TEST_F(ModificaTest, TotalsOfARewrittenMonthAreThoseOfTheMovementsWritten)
{
    // The second row has neither code nor note, so the rewrite drops it. Its 7 must then leave
    // April's totals, leaving income 0 and expense 20 from the changed row.
    writeBytes(mese(4),
               formatMovement(base::ChiaveData(2, 4, 2024), 20, u"a"_s, u"E0001"_s, 1) +
                   formatMovement(base::ChiaveData(3, 4, 2024), 7, QString(), QString(), 2));
    EXPECT_FALSE(esegui(OperazioneModifica::CambioCodice, QDate(2024, 4, 1), QDate(2024, 4, 30),
                        u"E0001"_s, u"U0001"_s)
                     .isEmpty());
    EXPECT_EQ(contenuto(mese(4)), QStringList{u"2 U0001"_s});
    EXPECT_EQ(totali().first[4], 0);
    EXPECT_EQ(totali().second[4], 20);
}

// The pass works on the account it is given; the active one is neither read nor changed.
TEST_F(ModificaTest, ValueFormChangesTheGivenAccountOnly)
{
    const QString aprileBanca = pn(u"M0400002.24"_s);
    writeBytes(aprileBanca,
               formatMovement(base::ChiaveData(2, 4, 2024), 20, u"a"_s, u"E0001"_s, 1));
    scriviMese(4, {{2, u"E0001"_s, 5}});
    // contoDaDescrizione selects the Banca account (00002), so only its April file and its
    // SLD00002.24 totals change. The active account 01, its July month and its files stay as they
    // were.
    const QString esito = EseguiModificaRapida(
        contoDaDescrizione(u"Banca"_s), OperazioneModifica::CambioCodice, tabModDaaVuota(),
        QDate(2024, 4, 1), QDate(2024, 4, 30), u"E0001"_s, u"E0002"_s, u"Modifica"_s);
    EXPECT_EQ(esito, u"Modificata 1 reg."_s);
    EXPECT_EQ(contenuto(aprileBanca), QStringList{u"2 E0002"_s});
    EXPECT_EQ(contenuto(mese(4)), QStringList{u"2 E0001"_s});
    SaldiMesi in{};
    SaldiMesi out{};
    ASSERT_TRUE(parseTotalsBytes(readBytes(pn(u"SLD00002.24"_s)), in, out).ok);
    EXPECT_EQ(in[4], 20);
    EXPECT_FALSE(QFile::exists(saldi()));
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"01"_s);
    EXPECT_EQ(statoContoAttivo().MeseAttivo, 7);
}
