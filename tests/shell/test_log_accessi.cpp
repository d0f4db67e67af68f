/*
 * Tests how access-log lines are built and written. rigaLogAccessi joins bar-separated fields: the
 * date, the time, the station, the event label padded to nine characters, the user and further
 * fields, ending with the time elapsed since the first login. ScriviLogAccessi appends that line,
 * with CRLF, to ArdoLog.dat in the parameters folder. The fixture supplies the clock and the
 * helpers; avanza moves the clock forward by a number of seconds.
 */
#include "accessi_fixture.h"
#include "base/percorsi_condivisi.h"
#include "shell/log_accessi.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

using accessitest::AccessiFixture;

// A named subclass, so these tests are reported under their own suite while sharing the fixture.
class LogAccessi : public AccessiFixture {};

TEST_F(LogAccessi, LineHasTheFieldsInTheirOrder)
{
    base::impostazioni().NumPostazione = 3;
    const QString riga = shell::rigaLogAccessi(u"Inizio:"_s, u"MARIO"_s);
    // No login has been recorded yet, so the elapsed field, the last one before the closing " | ",
    // is empty.
    EXPECT_EQ(riga, u"15/03/2024 | 09:30:00 |  [3]  | Inizio:   | MARIO | Varidiro | 2 | -"_s +
                        base::DataVersioneProgramma() + u" |  | "_s);
}

TEST_F(LogAccessi, StationZeroAndWorkingDateAreWrittenAsThePartsSay)
{
    // When today's working date is not marked valid, the line carries the fixed working date
    // instead.
    base::statoDate().DataLavoroOggiOk = false;
    base::statoDate().DataLavoroFissa = base::toDataOra(QDate(2023, 12, 31));
    const QString riga = shell::rigaLogAccessi(u"ERRORE:"_s, u"X"_s);
    EXPECT_EQ(campo(riga, 0), u"31/12/2023"_s);
    // Station 0 leaves the brackets empty.
    EXPECT_EQ(campo(riga, 2), u" [] "_s);
    EXPECT_EQ(campo(riga, 3), u"ERRORE:  "_s);
    EXPECT_TRUE(riga.endsWith(u" | "_s));
}

TEST_F(LogAccessi, ElapsedFieldCountsFromTheFirstLogin)
{
    // The elapsed time stays empty until the first login time is set. After 3725 seconds it reads
    // 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ(campo(shell::rigaLogAccessi(u"Fine:"_s, u"P.0"_s), 8), QString());
    shell::statoAccessi().OraPrimoAccesso = shell::oraAccessi();
    avanza(3725);
    EXPECT_EQ(campo(shell::rigaLogAccessi(u"Fine:"_s, u"P.0"_s), 8), u"01:02:05"_s);
}

// After a failed or cancelled first login "Fine:" had no elapsed time, unlike after a free
// start: the time counts from the first call whatever it gave (issue 19's empty field was
// wrong).
TEST_F(LogAccessi, Issue98_AFailedOrCancelledFirstLoginCountsTheTimeSinceTheFirstCall)
{
    shell::statoUtenti().ControlloAccessiOk = true;
    utente(1, u"MARIO"_s, u"ROSSI"_s);
    salvaUtenti();
    base::impostazioni().NumPostazione = 4;
    for (const bool annullato : {true, false}) {
        SCOPED_TRACE(annullato ? "cancelled" : "five wrong passwords");
        // Each round starts with no first login and no log, so its line counts are its own.
        shell::statoAccessi().OraPrimoAccesso = {};
        QFile::remove(percorso(u"ArdoLog.dat"_s));
        if (!annullato) {
            // Five wrong passwords produce five lines from the first call, plus the "Fine:" line
            // written afterwards, giving six lines in all.
            for (int i = 0; i < 5; ++i)
                risposte.push_back({u"MARIO"_s, u"BIANCHI"_s});
        }
        EXPECT_FALSE(shell::AccessoIniziale(false));
        ASSERT_TRUE(shell::statoAccessi().OraPrimoAccesso.isValid());
        avanza(3);
        // EtichettaPostazione gives "P." followed by the station number, here P.4.
        shell::ScriviLogAccessi(u"Fine:"_s, shell::EtichettaPostazione());
        const QStringList righe = righeLog();
        ASSERT_EQ(righe.size(), annullato ? 1 : 6);
        for (int i = 0; i + 1 < righe.size(); ++i)
            EXPECT_EQ(campo(righe[i], 8), QString()) << "the first call's own lines";
        EXPECT_EQ(campo(righe.last(), 3), u"Fine:    "_s);
        EXPECT_EQ(campo(righe.last(), 4), u"P.4"_s);
        EXPECT_EQ(campo(righe.last(), 8), u"00:00:03"_s);
    }
}

// A run started without access control, switched on during the run, wrote "Fine:" without
// the run's time: whether someone was in was judged when the line was written.
TEST_F(LogAccessi, Issue88_ARunLetInFreelyCountsItsTimeAfterAccessControlIsSwitchedOn)
{
    base::impostazioni().NumPostazione = 2;
    // Access control is off, so the first login lets the run in freely and writes only the
    // "Inizio:" line.
    ASSERT_TRUE(shell::AccessoIniziale(false));
    shell::statoUtenti().ControlloAccessiOk = true;
    avanza(90);
    shell::ScriviLogAccessi(u"Fine:"_s, shell::EtichettaPostazione());
    const QStringList righe = righeLog();
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(campo(righe[0], 3), u"Inizio:  "_s);
    EXPECT_EQ(campo(righe[1], 3), u"Fine:    "_s);
    // The 90 seconds still count after control is switched on: 00:01:30.
    EXPECT_EQ(campo(righe[1], 8), u"00:01:30"_s);
}

TEST_F(LogAccessi, ElapsedTimeTable)
{
    struct Caso {
        qint64 secondi;
        QString atteso;
    };
    const std::vector<Caso> casi{
        {0, u"00:00:00"_s},     {59, u"00:00:59"_s},    {3600, u"01:00:00"_s},
        {86399, u"23:59:59"_s}, {90000, u"25:00:00"_s}, {-5, u"00:00:00"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.secondi);
        EXPECT_EQ(shell::tempoTrascorso(c.secondi), c.atteso);
    }
}

TEST_F(LogAccessi, LinesAreAppendedToANewOrExistingLog)
{
    shell::ScriviLogAccessi(u"Inizio:"_s, u"MARIO"_s);
    shell::ScriviLogAccessi(u"Pausa:"_s, u"MARIO"_s);
    const QStringList righe = righeLog();
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(campo(righe[0], 3), u"Inizio:  "_s);
    EXPECT_EQ(campo(righe[1], 3), u"Pausa:   "_s);

    QFile f(percorso(u"ArdoLog.dat"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each line ends with the empty last field and CRLF.
    EXPECT_TRUE(f.readAll().endsWith(" | \r\n"));
}

TEST_F(LogAccessi, UnwritableLogLosesTheLineSilently)
{
    // A folder that does not exist, and then an empty folder path.
    base::cartelle().CartellaParametri = percorso(u"manca/"_s);
    shell::ScriviLogAccessi(u"Inizio:"_s, u"MARIO"_s);
    base::cartelle().CartellaParametri.clear();
    shell::ScriviLogAccessi(u"Inizio:"_s, u"MARIO"_s);
    // An empty path does not fall back to the working directory.
    EXPECT_FALSE(QFile::exists(u"ArdoLog.dat"_s));
    // The failure is not shown to the user.
    EXPECT_TRUE(presenter.texts().isEmpty());
}

}  // namespace
