/*
 * Tests the sheet's transfers of rows: copying to and pasting from the clipboard file or a named
 * list file, moving and duplicating rows, copying or moving rows into another account's month with
 * its totals file, carrying December's balance into January, and pasting tab-separated text. The
 * fixture writes three accounts and a codes file, and activates account 1 for March 2024. It sets
 * lockWaitMs to 0 and a no-op multi-user wait, so lock retries never sleep. It also loads the
 * progressives and codes and prepares an empty grid. Helpers fill grid rows and read a month's
 * totals file back as incoming and outgoing arrays indexed by month.
 */
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "cashbook/scheda.h"
#include "cashbook/trasferimenti_scheda.h"
#include "cassa_fixture.h"
#include "shell/accessi.h"
#include "shell/utenti.h"
#include "support/child_process.h"

#include <QFileInfo>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class TrasferimentiTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        writeConti({u"CS001"_s, u"Cassa"_s, u"CS002"_s, u"Cassa due"_s, u"SS003"_s, u"Unica"_s});
        writeBytes(conti(u"CodCassa.cmv"_s),
                   "E0003\r\nIncassi\r\nU0001\r\nAffitto\r\nE0099\r\nSaldo iniziale\r\n");
        ImpostaContoAttivoN(1, u"Cassa"_s);
        statoContoAttivo().MeseAttivo = 3;
        statoContoAttivo().AnnoAttivo = 2024;
        statoSaldi().lockWaitMs = 0;
        base::statoMultiutente().wait = [](double) {};
        LoadNumProgrPNota(true);
        CaricaCodici(NomeFileCodici(), true);
        PreparaGrigliaScheda(RigheSchedaIniziali);
    }

    static void riga(int r, const QString& giorno, const QString& codice, const QString& nota,
                     const QString& entrate, const QString& uscite, const QString& progr)
    {
        // The six cells are, in order: day, code, annotation, incoming amount, outgoing amount and
        // progressive.
        statoScheda().griglia[static_cast<size_t>(r)] = {giorno,  codice, nota,
                                                         entrate, uscite, progr};
    }

    /// Two movements in rows 1 and 2, an empty row 3, one more in row 4.
    static void treRighe()
    {
        riga(1, u"05"_s, u"E0003"_s, u"Incasso"_s, u"100,00"_s, QString(), u"7"_s);
        riga(2, u"06"_s, u"U0001"_s, u"Affitto"_s, QString(), u"40,00"_s, u"8"_s);
        riga(4, u"09"_s, u"U0001"_s, u"Luce"_s, QString(), u"5,50"_s, u"9"_s);
    }

    static QByteArray treMovimenti()
    {
        // These are the file records of treRighe's three rows, with progressives 7, 8 and 9. The
        // empty row 3 has no record.
        return formatMovement(1012110, 100, u"Incasso"_s, u"E0003"_s, 7) +
               formatMovement(1012111, 40, u"Affitto"_s, u"U0001"_s, 8) +
               formatMovement(1012114, 5.5, u"Luce"_s, u"U0001"_s, 9);
    }

    static QString cella(int r, int c)
    {
        return statoScheda().griglia[static_cast<size_t>(r)][static_cast<size_t>(c)];
    }

    std::pair<SaldiMesi, SaldiMesi> totali(const QString& conto, int anno) const
    {
        SaldiMesi in{};
        SaldiMesi out{};
        EXPECT_TRUE(
            parseTotalsBytes(
                readBytes(pn(u"SLD000"_s + conto + u'.' + QString::number(anno % 100))), in, out)
                .ok);
        return {in, out};
    }

    // Targets account 02 in the given month of 2024; month 3 is the sheet's own month but on
    // another account.
    static SchedaDestinazione conto2(int mese = 3) { return {u"02"_s, false, mese, 2024}; }

    QString appunti() const { return NomeFileAppuntiScheda(); }
};

}  // namespace

TEST_F(TrasferimentiTest, CopyAndPasteThroughTheSheetClipboardFileByteForByte)
{
    treRighe();
    // Mode 1 copies every row into the clipboard file. The copy leaves the sheet marked as not
    // modified.
    ASSERT_TRUE(SalvaScheda(1).ok);
    EXPECT_EQ(readBytes(appunti()), treMovimenti());
    EXPECT_FALSE(statoScheda().modificata);

    // Into an empty sheet the rows start at row 1, keep their progressives, and copy back
    // to the same bytes.
    PreparaGrigliaScheda(RigheSchedaIniziali);
    // Mode 1 of CaricaScheda pastes from the clipboard file.
    ASSERT_TRUE(CaricaScheda(1).ok);
    EXPECT_EQ(UltimaRigaScheda(), 3);
    EXPECT_EQ(statoScheda().griglia[3],
              (RigaScheda{u"09"_s, u"U0001"_s, u"Luce"_s, QString(), u"5,50"_s, u"9"_s}));
    EXPECT_TRUE(statoScheda().modificata);  // pasted rows are to be saved
    // The outgoing total of the pasted rows is 40 + 5.5 = 45.5.
    EXPECT_DOUBLE_EQ(statoScheda().totali.usciteMese, 45.5);
    QFile::remove(appunti());
    ASSERT_TRUE(SalvaScheda(1).ok);
    EXPECT_EQ(readBytes(appunti()), treMovimenti());

    // Into a sheet with 10 used rows the paste starts at row 11.
    PreparaGrigliaScheda(RigheSchedaIniziali);
    for (int r = 1; r <= 10; ++r)
        riga(r, u"01"_s, u"E0003"_s, u"x"_s, u"1,00"_s, QString(), QString::number(r));
    // With rows 1 to 10 in use, the three pasted rows take rows 11 to 13.
    ASSERT_TRUE(CaricaScheda(1).ok);
    EXPECT_EQ(cella(11, ColAnnotazione), u"Incasso"_s);
    EXPECT_EQ(UltimaRigaScheda(), 13);
}

TEST_F(TrasferimentiTest, CopiesIntoFilesRewriteOrAppend)
{
    treRighe();
    const QString lista = pn(u"elenco.~29"_s);
    struct Caso {
        const char* nome;
        int modo;
        bool soloRiga;
        bool accoda;
        bool opzione;
        QByteArray atteso;
    };
    const QByteArray vecchio = formatMovement(1012101, 1, u"vecchio"_s, u"E0003"_s, 1);
    const QByteArray seconda = formatMovement(1012111, 40, u"Affitto"_s, u"U0001"_s, 8);
    // Mode 1 is the clipboard file and mode 2 is the named list. The row-only flag writes just row
    // 2. Either the append flag or the aggiungiAppunti option keeps the old record in front of
    // what is written.
    const std::vector<Caso> casi = {
        {"row rewrites", 1, true, false, false, seconda},
        {"row appended", 1, true, true, false, vecchio + seconda},
        {"option appends", 1, false, false, true, vecchio + treMovimenti()},
        {"chosen file", 2, false, true, false, vecchio + treMovimenti()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString file = c.modo == 1 ? appunti() : lista;
        writeBytes(file, vecchio);
        statoScheda().opzioni.aggiungiAppunti = c.opzione;
        ASSERT_TRUE(SalvaScheda(c.modo, c.soloRiga, c.accoda, 2, lista).ok);
        EXPECT_EQ(readBytes(file), c.atteso);
    }
}

TEST_F(TrasferimentiTest, Issue24_AppendCopyWithNoRowLeavesTheTargetAsItWas)
{
    const QByteArray vecchio = formatMovement(1012101, 1, u"vecchio"_s, u"E0003"_s, 1);
    writeBytes(appunti(), vecchio);
    // Row 3 has neither code nor annotation.
    treRighe();
    // Row 3 is empty, so an append writes nothing, and with aggiungiAppunti set a rewrite appends
    // nothing either. Both leave the old bytes in the file.
    ASSERT_TRUE(SalvaScheda(1, true, true, 3).ok);
    EXPECT_EQ(readBytes(appunti()), vecchio);
    statoScheda().opzioni.aggiungiAppunti = true;
    ASSERT_TRUE(SalvaScheda(1, true, false, 3).ok);
    EXPECT_EQ(readBytes(appunti()), vecchio);

    // A rewrite that writes nothing still removes the file.
    statoScheda().opzioni.aggiungiAppunti = false;
    // Without the option, a rewrite that has no rows to write deletes the file.
    ASSERT_TRUE(SalvaScheda(1, true, false, 3).ok);
    EXPECT_FALSE(QFile::exists(appunti()));
}

TEST_F(TrasferimentiTest, Issue24_PastingOrDuplicatingPastTheLastRowGrowsTheGrid)
{
    writeBytes(appunti(), treMovimenti());
    // Four grid rows means the header plus three data rows. Pasting three records after row 1
    // needs rows 2 to 4, so the grid grows to take them.
    PreparaGrigliaScheda(4);  // three data rows
    riga(1, u"01"_s, u"E0003"_s, u"primo"_s, u"1,00"_s, QString(), u"1"_s);
    ASSERT_TRUE(CaricaScheda(1).ok);
    EXPECT_EQ(UltimaRigaScheda(), 4);
    EXPECT_EQ(cella(4, ColAnnotazione), u"Luce"_s);

    // Every row in use: duplicating one keeps the last row too.
    PreparaGrigliaScheda(4);
    riga(1, u"01"_s, u"E0003"_s, u"primo"_s, u"1,00"_s, QString(), u"1"_s);
    riga(2, u"02"_s, u"E0003"_s, u"secondo"_s, u"2,00"_s, QString(), u"2"_s);
    riga(3, u"03"_s, u"E0003"_s, u"terzo"_s, u"3,00"_s, QString(), u"3"_s);
    // The copy goes into row 3 with a new progressive, 1000, while row 2 keeps its own. The old
    // row 3 moves down to row 4, which the grid grows to hold.
    DuplicaRigaScheda(2);
    EXPECT_EQ(UltimaRigaScheda(), 4);
    EXPECT_EQ(cella(2, ColProgressivo), u"2"_s);
    EXPECT_EQ(cella(3, ColAnnotazione), u"secondo"_s);
    EXPECT_EQ(cella(3, ColProgressivo), u"1000"_s);  // a new number for the copy
    EXPECT_EQ(cella(4, ColAnnotazione), u"terzo"_s);
    EXPECT_TRUE(statoScheda().modificata);
}

TEST_F(TrasferimentiTest, RowBlocksMoveUpAndDownKeepingTheirProgressives)
{
    treRighe();
    riga(3, u"07"_s, u"E0003"_s, u"terza"_s, u"1,00"_s, QString(), u"10"_s);
    auto progressivi = [] {
        QString s;
        for (int r = 1; r <= 4; ++r)
            s += cella(r, ColProgressivo) + u' ';
        return s;
    };
    struct Caso {
        int riga;
        int quante;
        bool giu;
        int nuova;
        QString ordine;
    };
    // The starting progressives of rows 1 to 4 are 7 8 10 9. In the first case, row 2 (8) goes
    // down past row 3 (10), giving 7 10 8 9, and the block is now at row 3. The third case shows
    // that row 1 does not move up, so the order stays 7 8 10 9.
    const std::vector<Caso> casi = {
        {2, 1, true, 3, u"7 10 8 9 "_s},
        {3, 2, true, 4, u"7 9 8 10 "_s},
        {1, 1, false, 1, u"7 8 10 9 "_s},  // row 1 never goes into the header
        {4, 2, false, 3, u"7 10 9 8 "_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        treRighe();
        riga(3, u"07"_s, u"E0003"_s, u"terza"_s, u"1,00"_s, QString(), u"10"_s);
        EXPECT_EQ(SpostaRigheScheda(c.riga, c.quante, c.giu), c.nuova);
        EXPECT_EQ(progressivi(), c.ordine);
        // After every move the header row is still the sheet's header.
        EXPECT_EQ(statoScheda().griglia[0], IntestazioniScheda());
    }
}

TEST_F(TrasferimentiTest, CopyToAnotherSheetTakesNewProgressivesAndUpdatesItsTotals)
{
    treRighe();
    // Copying every row to account 02 in March gives them new progressives 1000, 1001 and 1002. It
    // adds 100 incoming and 40 + 5.5 = 45.5 outgoing to that month's totals, and leaves the source
    // rows and the active account as they were.
    ASSERT_EQ(TrasferisciRigheScheda(conto2(), false, false, 0), EsitoTrasferimento::Fatto);
    EXPECT_EQ(readBytes(pn(u"M0300002.24"_s)),
              formatMovement(1012110, 100, u"Incasso"_s, u"E0003"_s, 1000) +
                  formatMovement(1012111, 40, u"Affitto"_s, u"U0001"_s, 1001) +
                  formatMovement(1012114, 5.5, u"Luce"_s, u"U0001"_s, 1002));
    const auto [in, out] = totali(u"02"_s, 2024);
    EXPECT_EQ(in[3], 100);
    EXPECT_EQ(out[3], 45.5);
    EXPECT_EQ(cella(1, ColAnnotazione), u"Incasso"_s);  // a copy keeps the rows
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"01"_s);
}

TEST_F(TrasferimentiTest, MoveKeepsProgressivesEmptiesTheRowsAndBothTotalsFollow)
{
    treRighe();
    // Mode 0 saves the sheet to its own month, so account 01's March outgoing total starts at
    // 45.5.
    ASSERT_TRUE(SalvaScheda(0).ok);
    EXPECT_EQ(totali(u"01"_s, 2024).second[3], 45.5);

    // The current row moves to account 02, and to April of the sheet's own account.
    ASSERT_EQ(TrasferisciRigheScheda(conto2(), true, true, 2), EsitoTrasferimento::Fatto);
    EXPECT_EQ(readBytes(pn(u"M0300002.24"_s)),
              formatMovement(1012111, 40, u"Affitto"_s, u"U0001"_s, 8));
    EXPECT_EQ(statoScheda().griglia[2], RigaScheda{});
    EXPECT_TRUE(statoScheda().modificata);
    // A move to another month of the sheet's own account is allowed. April of account 01 gets row
    // 4's 5.5 at once.
    ASSERT_EQ(TrasferisciRigheScheda({u"01"_s, false, 4, 2024}, true, true, 4),
              EsitoTrasferimento::Fatto);
    EXPECT_EQ(totali(u"01"_s, 2024).second[4], 5.5);

    // Saving the sheet brings its own month's totals in line.
    ASSERT_TRUE(SalvaScheda(0).ok);
    const auto [in1, out1] = totali(u"01"_s, 2024);
    EXPECT_EQ(in1[3], 100);
    EXPECT_EQ(out1[3], 0);
    EXPECT_EQ(out1[4], 5.5);
    EXPECT_EQ(totali(u"02"_s, 2024).second[3], 40);
}

// A row whose amount is not a number used to be copied, moved or written to a list file as 0
// (a move also emptied it here): now nothing is written anywhere and the rows stay.
TEST_F(TrasferimentiTest, Issue87_ARowWithABadAmountOrDayGoesNowhereAsZero)
{
    const QString lista = pn(u"elenco.~29"_s);
    const QByteArray vecchio = formatMovement(1012101, 1, u"vecchio"_s, u"E0003"_s, 1);
    struct Caso {
        const char* nome;
        QString giorno;
        QString importo;
        QString messaggio;
    };
    const std::vector<Caso> casi = {
        {"amount", u"06"_s, u"12,3x"_s, u"Errore: Dati numerici errati"_s},
        {"day", u"35"_s, u"40,00"_s, u"Errore: Data errata"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        PreparaGrigliaScheda(RigheSchedaIniziali);
        treRighe();
        riga(2, c.giorno, u"U0001"_s, u"Affitto"_s, QString(), c.importo, u"8"_s);
        const std::vector<RigaScheda> griglia = statoScheda().griglia;
        for (const bool sposta : {false, true}) {
            m_rec.clear();
            // Messages are reset before each call, because the same error twice in a row is shown
            // only once, and the count checked below would drop.
            base::statoMessaggi() = {};
            // Both copy and move stop with one error. They write no target month, and the grid is
            // compared unchanged at the end.
            EXPECT_EQ(TrasferisciRigheScheda(conto2(), sposta, false, 0),
                      EsitoTrasferimento::Errore);
            EXPECT_EQ(m_rec.texts(), QStringList{c.messaggio});
        }
        EXPECT_FALSE(QFileInfo::exists(pn(u"M0300002.24"_s)));
        for (const int modo : {1, 2}) {
            const QString file = modo == 1 ? appunti() : lista;
            writeBytes(file, vecchio);
            m_rec.clear();
            base::statoMessaggi() = {};
            // A save to the clipboard or the list file fails, leaves the old bytes, and records
            // two messages.
            EXPECT_FALSE(SalvaScheda(modo, false, false, 0, lista).ok);
            EXPECT_EQ(readBytes(file), vecchio);
            EXPECT_EQ(m_rec.texts().size(), 2);
        }
        EXPECT_EQ(statoScheda().griglia, griglia);
    }
}

TEST_F(TrasferimentiTest, TheSheetItselfIsNoTarget)
{
    treRighe();
    for (bool sposta : {false, true}) {
        m_rec.clear();
        // A target that is the sheet's own account and month is refused with a single message, for
        // both copy and move, and the target file is never created.
        EXPECT_EQ(TrasferisciRigheScheda({u"01"_s, false, 3, 2024}, sposta, false, 0),
                  EsitoTrasferimento::StessaScheda);
        ASSERT_EQ(m_rec.texts().size(), 1);
        EXPECT_TRUE(m_rec.texts()[0].endsWith(u"Non è possibile "_s +
                                              (sposta ? u"spostare"_s : u"copiare"_s) +
                                              u" i dati sulla stessa scheda di prima nota"_s));
    }
    EXPECT_FALSE(QFile::exists(pn(u"M0300001.24"_s)));
    EXPECT_EQ(UltimaRigaScheda(), 4);
}

TEST_F(TrasferimentiTest, Issue24_TransferChecksTheTargetAccountsRight)
{
    treRighe();
    shell::statoUtenti().ControlloAccessiOk = true;
    shell::statoUtenti().NomiUtenti[1] = u"MARIO"_s;
    // User 1 has partial access to P01 only. That is enough for the sheet's account 01, but not
    // for a target on account 02.
    shell::statoUtenti().AccessiParziali[1] = u"P01"_s;
    shell::statoAccessi().UtenteCorrente = u"MARIO"_s;
    shell::statoAccessi().NumeroUtenteCorrente = 1;
    // The denied move leaves no month file, no totals file and all four rows.
    EXPECT_EQ(TrasferisciRigheScheda(conto2(), true, false, 0), EsitoTrasferimento::Negato);
    EXPECT_FALSE(m_rec.texts().isEmpty());
    EXPECT_FALSE(QFile::exists(pn(u"M0300002.24"_s)));
    EXPECT_FALSE(QFile::exists(pn(u"SLD00002.24"_s)));
    EXPECT_EQ(UltimaRigaScheda(), 4);  // nothing moved out

    shell::statoUtenti().AccessiParziali[1] = u"P01-P02"_s;
    // Once P02 is added to the access string, the same transfer goes through.
    EXPECT_EQ(TrasferisciRigheScheda(conto2(), false, true, 1), EsitoTrasferimento::Fatto);
}

TEST_F(TrasferimentiTest, Issue24_KillBetweenTheTargetMonthAndItsTotalsIsRepaired)
{
    treRighe();
    const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray&) {
        // In a child process, the hook kills the process after the target month is written but
        // before its totals. The parent then finds the month file and a .ric marker.
        statoSaldi().betweenMonthAndTotals = [] { std::raise(SIGKILL); };
        return TrasferisciRigheScheda(conto2(), true, false, 0) == EsitoTrasferimento::Fatto;
    });
    ASSERT_EQ(out.signal, SIGKILL);
    EXPECT_EQ(readBytes(pn(u"M0300002.24"_s)), treMovimenti());
    EXPECT_TRUE(QFile::exists(pn(u"SLD00002.24.ric"_s)));

    // Reading the totals sees the marker and rebuilds March from the month file: 100 incoming and
    // 45.5 outgoing. The rebuilt totals are written to the SLD file and the marker is removed.
    ASSERT_TRUE(LeggiSaldi(u"02"_s, 2024).ok);
    EXPECT_EQ(statoSaldi().SaldiEntrate[3], 100);
    EXPECT_EQ(statoSaldi().SaldiUscite[3], 45.5);
    EXPECT_EQ(totali(u"02"_s, 2024).second[3], 45.5);
    EXPECT_FALSE(QFile::exists(pn(u"SLD00002.24.ric"_s)));
}

TEST_F(TrasferimentiTest, Issue24_FullDiskOnTheTargetSheetKeepsTheRowsAndTheFiles)
{
    treRighe();
    const QByteArray vecchio = formatMovement(1012101, 1, u"vecchio"_s, u"E0003"_s, 1);
    writeBytes(pn(u"M0300002.24"_s), vecchio);
    // The child runs with a limit of the old file size plus 30 bytes, too small to hold the three
    // new records. It exits 0 only when the transfer reports Errore. It reports its messages and
    // its last used row joined by a bar.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            const EsitoTrasferimento e = TrasferisciRigheScheda(conto2(), true, false, 0);
            report =
                (m_rec.texts().join(u'\n') + u'|' + QString::number(UltimaRigaScheda())).toUtf8();
            return e == EsitoTrasferimento::Errore ? 0 : 1;
        },
        rlim_t(vecchio.size() + 30));
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_TRUE(out.report.contains("Nel salvataggio scheda")) << out.report.toStdString();
    // A last row of 4 means no row was moved out. The target keeps its old bytes, and no totals
    // file or marker is left.
    EXPECT_TRUE(out.report.endsWith("|4")) << out.report.toStdString();
    EXPECT_EQ(readBytes(pn(u"M0300002.24"_s)), vecchio);
    EXPECT_FALSE(QFile::exists(pn(u"SLD00002.24"_s)));
    EXPECT_FALSE(QFile::exists(pn(u"SLD00002.24.ric"_s)));
}

TEST_F(TrasferimentiTest, Issue24_TargetMonthLockedByAnotherWorkstationWritesNothing)
{
    treRighe();
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;
    // The server folder is the base folder, so both processes see the same multi-user lock
    // records.
    base::cartelle().CartellaServer = base::cartelle().CartellaBase;
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    const QString target = pn(u"M0300002.24"_s);
    // A held child process acting as workstation 2 locks the target month and keeps the lock until
    // it is killed.
    testsupport::HeldChild altra([&] {
        base::impostazioni().NumPostazione = 2;
        return base::BloccaArchivio(target);
    });
    ASSERT_TRUE(altra.ready());

    // Two No answers decline waiting for the lock. The result is Rifiutato, the message names
    // workstation 2, and nothing is written or moved.
    m_rec.answers = {base::RispostaNo, base::RispostaNo};
    EXPECT_EQ(TrasferisciRigheScheda(conto2(), true, false, 0), EsitoTrasferimento::Rifiutato);
    ASSERT_FALSE(m_rec.texts().isEmpty());
    EXPECT_TRUE(m_rec.texts()[0].contains(u"postazione N° 2"_s)) << m_rec.texts()[0].toStdString();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(UltimaRigaScheda(), 4);
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"01"_s);

    // The other workstation lets go.
    altra.kill();
    // The lock belongs to workstation 2, so the unlock runs under that number before switching
    // back to workstation 1.
    base::impostazioni().NumPostazione = 2;
    base::SbloccaArchivio(target);
    base::impostazioni().NumPostazione = 1;
    m_rec.clear();
    EXPECT_EQ(TrasferisciRigheScheda(conto2(), true, false, 0), EsitoTrasferimento::Fatto);
    EXPECT_EQ(readBytes(target), treMovimenti());
}

TEST_F(TrasferimentiTest, CarryForwardWritesKeyOneIntoJanuaryOfTheNextYear)
{
    struct Caso {
        const char* nome;
        QByteArray codici;
        QString entrate;
        QString uscite;
        QString codice;
        QString nota;
        double entrateGennaio;
        double usciteGennaio;
    };
    // December's incoming minus outgoing becomes one January 2025 movement. For example, 100 − 30
    // = 70, and 10 − 30 = −20, is written as an incoming amount. It is filed under the balance
    // code E0099 with its name, or under code E with note "-" when no such code exists.
    const std::vector<Caso> casi = {
        {"balance code", "E0003\r\nIncassi\r\nE0099\r\nSaldo iniziale\r\n", u"100,00"_s, u"30,00"_s,
         u"E0099"_s, u"Saldo iniziale"_s, 70, 0},
        {"no balance code", "E0003\r\nIncassi\r\n", u"100,00"_s, u"30,00"_s, u"E"_s, u"-"_s, 70, 0},
        {"negative balance", "E0003\r\nIncassi\r\nE0099\r\nRiporto saldo\r\n", u"10,00"_s,
         u"30,00"_s, u"E0099"_s, u"Riporto saldo"_s, -20, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(pn(u"M0100001.25"_s));
        QFile::remove(pn(u"SLD00001.25"_s));
        writeBytes(conti(u"CodCassa.cmv"_s), c.codici);
        CaricaCodici(NomeFileCodici(), true);
        statoContoAttivo().MeseAttivo = 12;
        PreparaGrigliaScheda(RigheSchedaIniziali);
        riga(1, u"02"_s, u"E0003"_s, u"a"_s, c.entrate, QString(), u"1"_s);
        riga(2, u"03"_s, u"U0001"_s, u"b"_s, QString(), c.uscite, u"2"_s);
        statoScheda().entratePrecedenti = 0;
        statoScheda().uscitePrecedenti = 0;
        // Removing the progressive file and reloading makes the carried movement take progressive
        // 1000.
        QFile::remove(PercorsoNumProgr());
        LoadNumProgrPNota(true);
        m_rec.clear();
        const EsitoRiporto e = RiportaSaldoGennaio();
        EXPECT_TRUE(e.scritto);
        EXPECT_FALSE(e.chiudi);
        const double saldo = c.entrateGennaio;
        EXPECT_EQ(readBytes(pn(u"M0100001.25"_s)),
                  formatMovement(1, saldo, c.nota, c.codice, 1000));
        const auto [in, out] = totali(u"01"_s, 2025);
        EXPECT_EQ(in[1], c.entrateGennaio);
        EXPECT_EQ(out[1], c.usciteGennaio);
        ASSERT_EQ(m_rec.texts().size(), 1);
        EXPECT_EQ(m_rec.texts()[0],
                  u"Saldo ("_s +
                      base::FormattaNumero(base::impostazioni().TipoArrImportiPN, false, saldo) +
                      u") riportato nella scheda di Gennaio 2025"_s);
        // The carry-forward leaves the active year and month on December 2024.
        EXPECT_EQ(statoContoAttivo().AnnoAttivo, 2024);
        EXPECT_EQ(statoContoAttivo().MeseAttivo, 12);
    }
    // An empty first row closes the sheet (January without a balance carried yet).
    QFile::remove(pn(u"M0100001.25"_s));
    PreparaGrigliaScheda(RigheSchedaIniziali);
    riga(2, u"03"_s, u"U0001"_s, u"b"_s, QString(), u"1,00"_s, u"2"_s);
    // With row 1 empty the sheet is closed instead of written, as January has no balance carried
    // yet.
    EXPECT_TRUE(RiportaSaldoGennaio().chiudi);
}

// An amount that is not a number counts 0 in the totals: carrying that balance into January
// would write a wrong figure there. The carry-forward says "Importo errato" and writes nothing.
TEST_F(TrasferimentiTest, Issue89_ABadAmountStopsTheCarryForward)
{
    writeBytes(conti(u"CodCassa.cmv"_s), "E0003\r\nIncassi\r\nE0099\r\nSaldo iniziale\r\n");
    CaricaCodici(NomeFileCodici(), true);
    statoContoAttivo().MeseAttivo = 12;
    PreparaGrigliaScheda(RigheSchedaIniziali);
    riga(1, u"02"_s, u"E0003"_s, u"a"_s, u"100,00"_s, QString(), u"1"_s);
    riga(2, u"03"_s, u"U0001"_s, u"b"_s, QString(), u"12,3x"_s, u"2"_s);
    QFile::remove(pn(u"M0100001.25"_s));
    QFile::remove(pn(u"SLD00001.25"_s));
    QFile::remove(PercorsoNumProgr());
    LoadNumProgrPNota(true);
    m_rec.clear();
    base::statoMessaggi() = {};
    // The outgoing 12,3x would count as 0 and carry 100 instead of a correct figure. So nothing is
    // written for January, one "Importo errato" message is given, and the bad cell stays as typed.
    const EsitoRiporto e = RiportaSaldoGennaio();
    EXPECT_FALSE(e.scritto);
    EXPECT_FALSE(e.chiudi);
    EXPECT_FALSE(QFileInfo::exists(pn(u"M0100001.25"_s)));
    EXPECT_FALSE(QFileInfo::exists(pn(u"SLD00001.25"_s)));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Importo errato"_s});
    EXPECT_EQ(statoScheda().griglia[2][ColUscite], u"12,3x"_s);
    EXPECT_EQ(statoContoAttivo().AnnoAttivo, 2024);
}

// A carried balance replaced on a full disk: January's file and totals stay as they were and
// the message says the save failed, not that the balance was carried.
TEST_F(TrasferimentiTest, Issue107_AReplacedCarryThatCannotBeWrittenLeavesJanuaryAsItWas)
{
    writeBytes(conti(u"CodCassa.cmv"_s), "E0003\r\nIncassi\r\nE0099\r\nSaldo iniziale\r\n");
    CaricaCodici(NomeFileCodici(), true);
    statoContoAttivo().MeseAttivo = 12;
    QFile::remove(pn(u"M0100001.25"_s));
    QFile::remove(pn(u"SLD00001.25"_s));
    PreparaGrigliaScheda(RigheSchedaIniziali);
    riga(1, u"02"_s, u"E0003"_s, u"a"_s, u"100,00"_s, QString(), u"1"_s);
    statoScheda().entratePrecedenti = 0;
    statoScheda().uscitePrecedenti = 0;
    ASSERT_TRUE(RiportaSaldoGennaio().scritto);
    const QByteArray gennaio = readBytes(pn(u"M0100001.25"_s));
    const QByteArray saldi = readBytes(pn(u"SLD00001.25"_s));
    // December changed; the disk cannot take a January file as long as the one there.
    riga(1, u"02"_s, u"E0003"_s, u"a"_s, u"150,00"_s, QString(), u"1"_s);
    // The first carry wrote January's file. The child is then limited to one byte less than that
    // file's size and answers Yes to replacing it, so the rewrite fails. The child exits 0 only
    // when nothing was written. Its messages include the replace question but not the carried
    // message, and January's file and totals keep their first bytes.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            m_rec.clear();
            m_rec.answers = {base::RispostaSi};
            const bool scritto = RiportaSaldoGennaio().scritto;
            report = m_rec.texts().join(u'\n').toUtf8();
            return scritto ? 1 : 0;
        },
        rlim_t(gennaio.size() - 1));
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_TRUE(out.report.contains("sostituirlo")) << out.report.toStdString();
    EXPECT_FALSE(out.report.contains(") riportato nella scheda")) << out.report.toStdString();
    EXPECT_EQ(readBytes(pn(u"M0100001.25"_s)), gennaio);
    EXPECT_EQ(readBytes(pn(u"SLD00001.25"_s)), saldi);
}

TEST_F(TrasferimentiTest, ClipboardTextPastesIntoColumnsAndDaysAreCleaned)
{
    treRighe();
    // False appends the tab-separated line after the last used row, 4, so it becomes row 5 with
    // the full date kept in its day cell.
    IncollaTestoScheda(u"05/03/2024\tE0003\tDa appunti\t12,00\t\t\r\n"_s, false);
    EXPECT_EQ(UltimaRigaScheda(), 5);
    EXPECT_EQ(cella(5, ColAnnotazione), u"Da appunti"_s);
    // Cleaning cuts "05/03/2024" down to the day "05". A day that is already two digits, like row
    // 1's, stays as it is.
    PulisciGiorniScheda();
    EXPECT_EQ(cella(5, ColGiorno), u"05"_s);
    EXPECT_EQ(cella(1, ColGiorno), u"05"_s);

    // True replaces the sheet's rows, so the single pasted line becomes row 1 and the last used
    // row.
    IncollaTestoScheda(u"01\tU0001\tsolo\t\t3,00\t\r\n"_s, true);
    EXPECT_EQ(UltimaRigaScheda(), 1);
    EXPECT_EQ(cella(1, ColAnnotazione), u"solo"_s);

    // The column paste puts one line per row in the annotation column, starting at row 1. Reading
    // the column back ends each line with CRLF.
    IncollaColonnaScheda(u"uno\r\ndue\r\n"_s, ColAnnotazione, 1);
    EXPECT_EQ(cella(2, ColAnnotazione), u"due"_s);
    EXPECT_EQ(TestoColonnaScheda(ColAnnotazione, 1), u"uno\r\ndue\r\n"_s);
}

// The target is a value: the rows go to it whatever account is active, with the dates of
// the sheet they come from.
TEST_F(TrasferimentiTest, RowsGoToTheTargetGivenWhateverAccountIsActive)
{
    treRighe();
    ImpostaContoAttivoN(3, u"Unica"_s);
    const MeseConto aprile{contoDaCodice(u"CS002"_s, u"Cassa due"_s), 4, 2024};
    // The move goes to account 02's April even though account 3 is active. It keeps progressive 8,
    // adds 40 to April's outgoing total, empties row 2, and creates no file for account 3.
    ASSERT_EQ(trasferisciRigheScheda(aprile, true, true, 2), EsitoTrasferimento::Fatto);
    EXPECT_EQ(readBytes(pn(u"M0400002.24"_s)),
              formatMovement(1012111, 40, u"Affitto"_s, u"U0001"_s, 8));
    EXPECT_EQ(totali(u"02"_s, 2024).second[4], 40);
    EXPECT_EQ(statoScheda().griglia[2], RigaScheda{});
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"03"_s);
    EXPECT_FALSE(QFile::exists(pn(u"Msc00003.Unc"_s)));
}

// A 31 pasted into November went in and was saved with no date, reported only after the save.
TEST_F(TrasferimentiTest, Issue71_APastedDayTheMonthDoesNotHaveIsRefusedAndTheRestGoesIn)
{
    statoContoAttivo().MeseAttivo = 11;
    const QByteArray ottobre = formatMovement(1012355, 10, u"Cinque"_s, u"E0003"_s, 4) +
                               formatMovement(1012381, 20, u"Trentuno"_s, u"E0003"_s, 5) +
                               formatMovement(1012380, 30, u"Trenta"_s, u"U0001"_s, 6);
    const QString lista = pn(u"ottobre.~29"_s);
    for (const int modo : {1, 2}) {
        SCOPED_TRACE(modo);
        m_rec.entries.clear();
        base::statoMessaggi().UltimoErrore.clear();  // the same error twice in a row is shown once
        writeBytes(modo == 1 ? appunti() : lista, ottobre);
        // Mode 0 loads the sheet's own November month before row 1 is filled in. The paste then
        // goes after it.
        ASSERT_TRUE(CaricaScheda(0).ok);
        riga(1, u"02"_s, u"E0003"_s, u"gia qui"_s, u"1,00"_s, QString(), u"1"_s);
        // November has no day 31, so record 2 is refused and named by its place in the paste. The
        // other two records land in rows 2 and 3, and the incoming total is 1 + 10 = 11.
        ASSERT_TRUE(CaricaScheda(modo, lista).ok);
        EXPECT_EQ(
            m_rec.texts(),
            QStringList{u"Errore: Giorno errato, righe non incollate:\nriga 2: 31 - Trentuno"_s});
        EXPECT_EQ(UltimaRigaScheda(), 3);
        EXPECT_EQ(statoScheda().griglia[2],
                  (RigaScheda{u"05"_s, u"E0003"_s, u"Cinque"_s, u"10,00"_s, QString(), u"4"_s}));
        EXPECT_EQ(statoScheda().griglia[3],
                  (RigaScheda{u"30"_s, u"U0001"_s, u"Trenta"_s, QString(), u"30,00"_s, u"6"_s}));
        EXPECT_DOUBLE_EQ(statoScheda().totali.entrateMese, 11);
    }
}

// The clipboard paste refuses what the list pastes refuse, on a single sheet too: a date that
// does not exist is named with its place in the paste, and the rest goes in.
TEST_F(TrasferimentiTest, Issue71_AClipboardDateThatDoesNotExistIsRefusedOnASingleSheet)
{
    ImpostaContoAttivoN(3, u"Unica"_s);
    PreparaGrigliaScheda(RigheSchedaIniziali);
    ASSERT_TRUE(statoScheda().mese.conto.schedaUnica);
    // A single sheet keeps full dates in the day cell. 31/02/2024 does not exist and is refused.
    // 29/02/2024 is accepted because 2024 is a leap year, so only two rows go in.
    IncollaTestoScheda(
        u"05/03/2024\tE0003\tBuona\t1,00\t\t\r\n"
        u"31/02/2024\tE0003\tNon esiste\t2,00\t\t\r\n"
        u"29/02/2024\tU0001\tBisestile\t\t3,00\t\r\n"_s,
        false, true);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Giorno errato, righe non incollate:\n"
                                         u"riga 2: 31/02/2024 - Non esiste"_s});
    EXPECT_EQ(UltimaRigaScheda(), 2);
    EXPECT_EQ(cella(1, ColAnnotazione), u"Buona"_s);
    EXPECT_EQ(cella(2, ColGiorno), u"29/02/2024"_s);
    EXPECT_EQ(cella(3, ColAnnotazione), QString());
}
