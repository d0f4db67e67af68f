/*
 * Tests the users file: its per-line character transform, the completion of short access strings,
 * the save and read round trip of the tables held in statoUtenti(), password hashing and checking,
 * and how a cut, damaged, unreadable or unwritable file is handled. Each test fills the shared
 * state through the fixture or directly, writes with ScriviPkey, reads back with LeggiPkey and
 * checks the raw bytes, the decoded lines or the state. Saves that must fail run in a child
 * process, with a size limit or an injected file fault, so the parent can inspect the file left
 * behind. Messages meant for the user are collected by the fixture's presenter.
 */
#include "accessi_fixture.h"
#include "platform/cp1252.h"
#include "platform/file_faults.h"
#include "platform/save_file.h"
#include "shell/accessi.h"
#include "shell/utenti.h"
#include "support/child_process.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

using accessitest::AccessiFixture;
using shell::statoUtenti;

// Adds helpers that read and write the users file either as raw bytes or as decoded clear lines.
class Utenti : public AccessiFixture {
protected:
    QByteArray contenutoFile() const
    {
        QFile f(percorso(u"ArdoPkey.dat"_s));
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // returns a value. A file that does not open yields an empty array.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    void scriviFile(const QByteArray& bytes) const
    {
        QFile f(percorso(u"ArdoPkey.dat"_s));
        // A failed ASSERT here only leaves this helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    /// The decoded text of each line of the file.
    QStringList righeChiare() const
    {
        QStringList righe;
        // Splitting on '\n' leaves each line's '\r', which must be cut before the byte transform.
        // A stored empty line is still "\r", so only the piece after the final newline is skipped.
        for (const QByteArray& r : contenutoFile().split('\n')) {
            if (!r.isEmpty())
                righe.append(platform::decodeCp1252(
                    shell::trasformaRigaPkeyByte(r.endsWith('\r') ? r.chopped(1) : r)));
        }
        return righe;
    }

    /// A file of the given clear lines, written as the program writes them.
    void scriviRigheChiare(const QStringList& righe) const
    {
        QByteArray bytes;
        for (const QString& r : righe)
            bytes += shell::trasformaRigaPkeyByte(platform::encodeCp1252(r)) + "\r\n";
        scriviFile(bytes);
    }
};

TEST_F(Utenti, LineTransformFollowsTheKeyAndIsItsOwnInverse)
{
    struct Caso {
        QString chiaro;
        QString atteso;
    };
    // The transform is its own inverse, so each pair is checked in both directions and once more
    // on Latin-1 bytes.
    const std::vector<Caso> casi{
        // 'A' ^ '8' = 'y'; 'B' ^ '3' = 'q'.
        {u"AB"_s, u"yq"_s},
        // A character equal to its key character would give 0: it stays as it is.
        {u"8302719465081"_s, u"8302719465081"_s},
        // The 14th character uses the first key position again.
        {u"AAAAAAAAAAAAAA"_s, u"yrqsvpxuwtqypy"_s},
        {u"Caffè"_s, u"{RVTß"_s},
        {QString(), QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.chiaro.toStdString());
        EXPECT_EQ(shell::TrasformaRigaPkey(c.chiaro), c.atteso);
        EXPECT_EQ(shell::TrasformaRigaPkey(c.atteso), c.chiaro);
        EXPECT_EQ(shell::trasformaRigaPkeyByte(c.chiaro.toLatin1()), c.atteso.toLatin1());
    }
    // A control character becomes a digit that does not come back: the writer strips them.
    EXPECT_EQ(shell::TrasformaRigaPkey(u"\t"_s), u"1"_s);
    // The digit read back stays a digit rather than turning into a tab again.
    EXPECT_EQ(shell::TrasformaRigaPkey(u"1"_s), u"1"_s);
}

TEST_F(Utenti, ShortAccessStringsAreCompletedFromOlderModules)
{
    struct Caso {
        QString accessi;
        QString atteso;
    };
    // The expected values show where positions 19 to 26 come from: "DII AI A" and "DIIQAIRA" copy
    // positions 4, 9, 9, 17, 1, 9, 18 and 1. A 10-character string is first padded with spaces, so
    // the copies of positions 17 and 18 are blanks. Outer spaces are trimmed, and an empty string
    // stays empty.
    const std::vector<Caso> casi{
        {QString(18, u'L'), QString(26, u'L')},
        {u"ABCDEFGHIJ"_s, u"ABCDEFGHIJ        DII AI A"_s},
        {u"ABCDEFGHIJKLMNOPQR"_s, u"ABCDEFGHIJKLMNOPQRDIIQAIRA"_s},
        // Positions already set are never overwritten.
        {u"LLLLLLLLLLLLLLLLLLBBBBBBBB"_s, u"LLLLLLLLLLLLLLLLLLBBBBBBBB"_s},
        {QString(), QString()},
        {u"  L"_s, u"L"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.accessi.toStdString());
        EXPECT_EQ(shell::CompletaAccessi(c.accessi), c.atteso);
    }
}

// Two users, one of them inactive, plus notes, an administrator password and two switches, must
// all survive a save and a read.
TEST_F(Utenti, UsersFileRoundTripsAndKeepsInactiveUsers)
{
    utente(1, u"MARIO"_s, u"SEGRETO"_s, u"LLLLLLLLLLLLLLLLLLLLLLLLLL"_s, u"P01-P03"_s);
    utente(7, u"ANNA"_s, u"X"_s, u"BBBBBBBBBBBBBBBBBBBBBBBBBB"_s, u"BLOC DOC"_s, false);
    // Non-ASCII characters check the cp1252 encoding, and user 100 is the last block of the file.
    statoUtenti().NoteUtenti[7] = u"Caffè ° € «ufficio»"_s;
    statoUtenti().NoteUtenti[100] = u"ultima riga"_s;
    shell::impostaPasswordAmministratore(u"NUOVA PW"_s);
    statoUtenti().ControlloAccessiOk = true;
    statoUtenti().NoPasswordCambioAziendaOk = true;
    // Copied before saving because the state is reset before the read.
    const shell::StatoUtenti scritto = statoUtenti();
    ASSERT_TRUE(shell::ScriviPkey());

    statoUtenti() = {};
    shell::LeggiPkey();
    const shell::StatoUtenti& letto = statoUtenti();
    EXPECT_EQ(letto.righeLette, shell::RigheFilePkey);
    for (int n = 1; n <= shell::MaxUtentiPkey; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(letto.NomiUtenti[n], scritto.NomiUtenti[n]);
        EXPECT_EQ(letto.NoteUtenti[n], scritto.NoteUtenti[n]);
        EXPECT_EQ(letto.PasswordUtenti[n], scritto.PasswordUtenti[n]);
        EXPECT_EQ(letto.AccessiUtente[n], scritto.AccessiUtente[n]);
        EXPECT_EQ(letto.AccessiParziali[n], scritto.AccessiParziali[n]);
        // Only user 7 was created inactive; every other user is expected back as active.
        EXPECT_EQ(letto.UtenteAttivo[n], n != 7);
    }
    EXPECT_EQ(letto.PasswordAmministratore, scritto.PasswordAmministratore);
    EXPECT_TRUE(letto.ControlloAccessiOk);
    EXPECT_FALSE(letto.DocClientiBloccatiOk);
    EXPECT_TRUE(letto.NoPasswordCambioAziendaOk);
    EXPECT_FALSE(letto.EscludiPcOk);
    EXPECT_TRUE(shell::passwordAmministratoreCorretta(u"NUOVA PW"_s));
    EXPECT_TRUE(shell::passwordCorrisponde(letto.PasswordUtenti[1], u"SEGRETO"_s));

    // Read then written again gives the same bytes.
    const QByteArray prima = contenutoFile();
    ASSERT_TRUE(shell::ScriviPkey());
    EXPECT_EQ(contenutoFile(), prima);
}

TEST_F(Utenti, FileHas605TransformedLinesInTheirPlaces)
{
    utente(2, u"MARIO"_s, QString(), u"LLN"_s);
    statoUtenti().NoteUtenti[1] = u"uguale"_s;
    statoUtenti().NoteUtenti[2] = u"uguale"_s;
    statoUtenti().UtenteAttivo[3] = false;
    statoUtenti().EscludiPcOk = true;
    ASSERT_TRUE(shell::ScriviPkey());

    const QByteArray bytes = contenutoFile();
    EXPECT_EQ(bytes.count("\r\n"), shell::RigheFilePkey);
    // Names never appear in plain text in the raw file.
    EXPECT_FALSE(bytes.contains("MARIO"));
    const QList<QByteArray> grezze = bytes.split('\n');
    // The counter restarts at each line: one text is stored alike on two lines.
    EXPECT_EQ(grezze[1], grezze[7]);

    const QStringList righe = righeChiare();
    ASSERT_EQ(righe.size(), shell::RigheFilePkey);
    EXPECT_EQ(righe[6 + 0], u"LLN"_s);
    EXPECT_EQ(righe[6 + 2], u"MARIO"_s);
    EXPECT_EQ(righe[6 + 3], QString());
    EXPECT_EQ(righe[5], u"Si Bool"_s);
    EXPECT_EQ(righe[12 + 5], u"No Bool"_s);
    EXPECT_EQ(righe[600], QString());  // no administrator password of its own yet
    EXPECT_EQ(righe[601], u"No Bool"_s);
    EXPECT_EQ(righe[604], u"Si Bool"_s);
}

TEST_F(Utenti, SavedFieldsAreTrimmedAndStrippedOfControlCharacters)
{
    statoUtenti().NoteUtenti[1] = u"  a\tb  "_s;
    statoUtenti().NomiUtenti[1] = u"\x01MARIO\r"_s;
    ASSERT_TRUE(shell::ScriviPkey());
    const QStringList righe = righeChiare();
    // Tabs, control characters and outer spaces are dropped: "  a\tb  " is saved as "ab".
    EXPECT_EQ(righe[1], u"ab"_s);
    EXPECT_EQ(righe[2], u"MARIO"_s);
}

// Reading with no file resets the state to defaults instead of keeping earlier values: the name is
// cleared, the user is active again and access control is off.
TEST_F(Utenti, MissingFileLeavesTheDefaults)
{
    statoUtenti().NomiUtenti[4] = u"VECCHIO"_s;
    statoUtenti().UtenteAttivo[4] = false;
    statoUtenti().ControlloAccessiOk = true;
    shell::LeggiPkey();
    const shell::StatoUtenti& u = statoUtenti();
    EXPECT_EQ(u.righeLette, 0);
    EXPECT_TRUE(u.NomiUtenti[4].isEmpty());
    EXPECT_TRUE(u.UtenteAttivo[4]);
    EXPECT_FALSE(u.ControlloAccessiOk);
    EXPECT_EQ(shell::passwordAmministratoreMemorizzata(), u"TELU BRA"_s);
    EXPECT_TRUE(shell::passwordAmministratoreCorretta(u"TELU BRA"_s));
    EXPECT_FALSE(shell::passwordAmministratoreCorretta(QString()));
    // Without a file, the hash iteration count falls back to 1000.
    EXPECT_EQ(shell::statoUtenti().iterazioniHash, 1000);
}

TEST_F(Utenti, ShortFileNeverGivesAnEmptyAdministratorPassword)
{
    struct Caso {
        int righe;
        bool controllo;
    };
    // Cut before the password line, and with an empty password line but control on.
    const std::vector<Caso> casi{{300, false}, {600, false}, {601, false}, {602, true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.righe);
        QStringList righe;
        // Every sixth line is "Si Bool", so each user block that is present is complete and
        // active.
        for (int i = 1; i <= c.righe; ++i)
            righe.append(i % 6 == 0 ? u"Si Bool"_s : QString());
        // With 602 lines, the access control switch is present and set to on.
        if (c.righe >= 602)
            righe[601] = u"Si Bool"_s;
        scriviRigheChiare(righe);
        shell::LeggiPkey();
        EXPECT_EQ(statoUtenti().righeLette, c.righe);
        EXPECT_EQ(statoUtenti().ControlloAccessiOk, c.controllo);
        EXPECT_FALSE(statoUtenti().EscludiPcOk);
        // Missing user lines: empty texts and false Booleans.
        EXPECT_EQ(statoUtenti().UtenteAttivo[100], c.righe >= 600);
        EXPECT_EQ(statoUtenti().UtenteAttivo[50], true);
        EXPECT_FALSE(shell::passwordAmministratoreCorretta(QString()));
        // A file cut short is damaged: access control stays on and the built-in password
        // does not open it.
        EXPECT_TRUE(statoUtenti().fileDanneggiato);
        EXPECT_TRUE(shell::ControlloAccessiAttivo());
        EXPECT_FALSE(shell::passwordAmministratoreCorretta(u"TELU BRA"_s));
    }
}

TEST_F(Utenti, EmptyDefaultPasswordSettingOpensNothing)
{
    // With an empty default setting, neither an empty password nor the former default may open
    // anything.
    base::impostazioni().defaultAdministratorPassword.clear();
    shell::LeggiPkey();
    EXPECT_FALSE(shell::passwordAmministratoreCorretta(QString()));
    EXPECT_FALSE(shell::passwordAmministratoreCorretta(u"TELU BRA"_s));
}

TEST_F(Utenti, ClearTextPasswordOfAnOldFileIsAcceptedAndHashedByTheNextSave)
{
    // Starts with one empty string per file line; every user's switch line is then made a valid
    // "Si Bool".
    QStringList righe(shell::RigheFilePkey);
    for (int i = 6; i <= 600; i += 6)
        righe[i - 1] = u"Si Bool"_s;
    righe[2] = u"MARIO"_s;
    righe[3] = u"ROSSI 1"_s;
    // Password lines written in clear text, as an old file would hold them.
    righe[600] = u"VECCHIA"_s;
    scriviRigheChiare(righe);
    shell::LeggiPkey();
    EXPECT_TRUE(shell::passwordCorrisponde(statoUtenti().PasswordUtenti[1], u"ROSSI 1"_s));
    EXPECT_TRUE(shell::passwordAmministratoreCorretta(u"VECCHIA"_s));

    ASSERT_TRUE(shell::ScriviPkey());
    const QStringList scritte = righeChiare();
    // After saving, both password lines hold hashes, and the clear password is no longer in the
    // raw bytes.
    EXPECT_TRUE(shell::isPasswordHash(scritte[3]));
    EXPECT_TRUE(shell::isPasswordHash(scritte[600]));
    EXPECT_FALSE(contenutoFile().contains("ROSSI"));
    shell::LeggiPkey();
    EXPECT_TRUE(shell::passwordCorrisponde(statoUtenti().PasswordUtenti[1], u"ROSSI 1"_s));
    // The hashed form still rejects a prefix of the password.
    EXPECT_FALSE(shell::passwordCorrisponde(statoUtenti().PasswordUtenti[1], u"ROSSI"_s));
    EXPECT_TRUE(shell::passwordAmministratoreCorretta(u"VECCHIA"_s));
}

TEST_F(Utenti, FailedSaveIsReportedAndWritesNothing)
{
    // A folder that does not exist makes the save fail with exactly one message.
    base::cartelle().CartellaParametri = percorso(u"manca/dentro/"_s);
    EXPECT_FALSE(shell::ScriviPkey());
    ASSERT_EQ(presenter.texts().size(), 1);
    EXPECT_TRUE(presenter.texts().front().contains(u"Nel salvataggio dati"_s));

    // Without folders the file is never written beside the program.
    presenter.clear();
    // Empty folders make the save fail instead of writing to a relative path in the working
    // directory.
    base::cartelle().CartellaParametri.clear();
    base::statoMessaggi().UltimoErrore.clear();
    EXPECT_FALSE(shell::ScriviPkey());
    EXPECT_FALSE(QFile::exists(u"ArdoPkey.dat"_s));
    EXPECT_EQ(presenter.texts().size(), 1);
}

// Stored hashes have the form pbkdf2$iterations$salt$digest, so after splitting, parti[2] is the
// salt and parti[3] the digest.
TEST_F(Utenti, HashesAreSaltedAndCheckedStrictly)
{
    const QString a = shell::hashPassword(u"PAROLA"_s);
    const QString b = shell::hashPassword(u"PAROLA"_s);
    // Hashing the same password twice gives different strings, so each call draws a new salt.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(u"pbkdf2$1000$"_s));
    EXPECT_TRUE(shell::passwordCorrisponde(a, u"PAROLA"_s));
    EXPECT_TRUE(shell::passwordCorrisponde(b, u"PAROLA"_s));
    EXPECT_FALSE(shell::passwordCorrisponde(a, u"PAROLA "_s));
    EXPECT_FALSE(shell::passwordCorrisponde(a, QString()));
    // An empty password hashes to an empty string, and empty stored matches empty typed in the
    // first case below.
    EXPECT_TRUE(shell::hashPassword(QString()).isEmpty());

    const QStringList parti = a.split(u'$');
    struct Caso {
        QString memorizzata;
        QString digitata;
        bool atteso;
    };
    // Text that does not start as a hash is compared as clear text. The damaged forms are: a
    // missing digest, 999 rounds, a huge count, an unreadable salt, a different digest and an
    // extra field.
    const std::vector<Caso> casi{
        {QString(), QString(), true},
        {QString(), u"X"_s, false},
        {u"X"_s, QString(), false},
        {u"CHIARA"_s, u"CHIARA"_s, true},
        {u"CHIARA"_s, u"CHIAR"_s, false},
        // A damaged hash never matches, not even its own text.
        {u"pbkdf2$"_s, u"pbkdf2$"_s, false},
        {u"pbkdf2$1000$"_s + parti[2], u"PAROLA"_s, false},
        {u"pbkdf2$999$"_s + parti[2] + u'$' + parti[3], u"PAROLA"_s, false},
        {u"pbkdf2$99999999$"_s + parti[2] + u'$' + parti[3], u"PAROLA"_s, false},
        {u"pbkdf2$1000$!!$"_s + parti[3], u"PAROLA"_s, false},
        {u"pbkdf2$1000$"_s + parti[2] + u"$QUJD"_s, u"PAROLA"_s, false},
        {a + u"$x"_s, u"PAROLA"_s, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.memorizzata.toStdString());
        EXPECT_EQ(shell::passwordCorrisponde(c.memorizzata, c.digitata), c.atteso);
    }
}

// Setting an empty administrator password restores the built-in default, but an empty typed
// password is still refused.
TEST_F(Utenti, EmptyNewAdministratorPasswordRestoresTheDefault)
{
    shell::impostaPasswordAmministratore(u"ALTRA"_s);
    EXPECT_FALSE(shell::passwordAmministratoreCorretta(u"TELU BRA"_s));
    shell::impostaPasswordAmministratore(QString());
    EXPECT_TRUE(shell::passwordAmministratoreCorretta(u"TELU BRA"_s));
    EXPECT_FALSE(shell::passwordAmministratoreCorretta(QString()));
}

// The users file was cut short on a full disk while the save reported success.
TEST_F(Utenti, Issue18_FullDiskSaveFailsIsShownAndKeepsTheFile)
{
    ASSERT_TRUE(shell::ScriviPkey());
    const QByteArray vecchio = contenutoFile();
    // The file is larger than the 1024 passed to runInChild, so the child's save cannot complete.
    ASSERT_GT(vecchio.size(), 1024);
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            const bool ok = shell::ScriviPkey();
            report = presenter.texts().join(u'\n').toUtf8();
            return ok ? 1 : 0;
        },
        1024);
    ASSERT_TRUE(out.exited);
    // Exit code 0 means the save returned false. The report must be exactly the one error message,
    // and the old file must be untouched.
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.report, QByteArray("Errore: Nel salvataggio dati"));
    EXPECT_EQ(contenutoFile(), vecchio);
}

TEST_F(Utenti, EveryFailingFileStepLeavesTheOldUsersFileOrTheNewAndSaysSo)
{
    ASSERT_TRUE(shell::ScriviPkey());
    const QByteArray vecchio = contenutoFile();
    utente(1, u"MARIO"_s, u"ROSSI"_s, QString(26, u'L'));
    // contenutoPkey gives the bytes a save would write, without writing them.
    const QByteArray nuovo = shell::contenutoPkey();
    ASSERT_NE(nuovo, vecchio);
    // Each pass makes the passo-th file step fail. The exit code is 1 for a successful save plus 2
    // if the fault happened. So 1 means no step was left to fail and the loop ends, 2 means a
    // failed save, and 3 means a save that succeeded although a fault happened.
    for (int passo = 1;; ++passo) {
        SCOPED_TRACE(passo);
        // The cap turns a fault that never stops happening into a failure instead of an endless
        // loop.
        ASSERT_LT(passo, 30);
        const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray& report) {
            platform::injectFileFault(passo);
            const bool ok = shell::ScriviPkey();
            report = presenter.texts().join(u'\n').toUtf8();
            return (ok ? 1 : 0) + (platform::fileFaultHappened() ? 2 : 0);
        });
        ASSERT_TRUE(out.exited);
        const QByteArray letto = contenutoFile();
        ASSERT_TRUE(letto == vecchio || letto == nuovo);
        if (out.exitCode == 1)
            break;
        if (out.exitCode == 2) {
            // A failed save keeps the old file and says so.
            EXPECT_EQ(letto, vecchio);
            EXPECT_EQ(out.report, QByteArray("Errore: Nel salvataggio dati"));
        } else {
            // Only the spare copy failed: the users file is the new one.
            ASSERT_EQ(out.exitCode, 3) << out.report.toStdString();
            EXPECT_EQ(letto, nuovo);
        }
        // Each pass starts again from the old file.
        ASSERT_TRUE(platform::writeWholeFile(percorso(u"ArdoPkey.dat"_s), vecchio).ok);
    }
}

TEST_F(Utenti, Issue18_UsersFileCutAtAnyLineKeepsControlOnAndTheDefaultPasswordOut)
{
    utente(1, u"MARIO"_s, u"ROSSI"_s, QString(26, u'L'));
    shell::impostaPasswordAmministratore(u"NUOVA PW"_s);
    statoUtenti().ControlloAccessiOk = true;
    ASSERT_TRUE(shell::ScriviPkey());
    const QByteArray intero = contenutoFile();
    // A successful save also leaves a .bak copy equal to the file.
    const QString copia = percorso(u"ArdoPkey.bak"_s);
    QFile letta(copia);
    ASSERT_TRUE(letta.open(QIODevice::ReadOnly));
    EXPECT_EQ(letta.readAll(), intero);
    letta.close();

    // Every cut at a line end, and cuts inside the first and the last switch line.
    std::vector<qsizetype> tagli;
    // Collects the offset after each newline, that is, the start of every line.
    for (qsizetype i = 0; i < intero.size(); ++i) {
        if (intero[i] == '\n')
            tagli.push_back(i + 1);
    }
    // The last offset is the end of the file, which would be no cut. Offset 0 is added as an empty
    // file, so tagli[k] is the start of line k+1.
    tagli.pop_back();
    tagli.insert(tagli.begin(), 0);
    const qsizetype inizio602 = tagli[601];
    const qsizetype inizio605 = tagli[604];
    for (const qsizetype t : {inizio602 + 1, inizio602 + 4, inizio605 + 1, inizio605 + 6})
        tagli.push_back(t);

    // First with the good copy present, then with it removed.
    for (const bool conCopia : {true, false}) {
        if (!conCopia) {
            ASSERT_TRUE(QFile::remove(copia));
        }
        for (const qsizetype t : tagli) {
            SCOPED_TRACE(testing::Message() << "copia " << conCopia << " taglio " << t);
            scriviFile(intero.left(t));
            presenter.clear();
            base::statoMessaggi() = {};
            shell::LeggiPkey();
            ASSERT_TRUE(statoUtenti().fileDanneggiato);
            EXPECT_TRUE(shell::ControlloAccessiAttivo());
            EXPECT_FALSE(shell::passwordAmministratoreCorretta(u"TELU BRA"_s));
            EXPECT_FALSE(shell::passwordAmministratoreCorretta(QString()));
            // The administrator password saved earlier works only when the copy is there. The user
            // check fails in both rounds.
            EXPECT_EQ(shell::passwordAmministratoreCorretta(u"NUOVA PW"_s), conCopia);
            EXPECT_FALSE(shell::VerificaUtente(u"MARIO"_s, u"ROSSI"_s, false));
            // Exactly one message, naming the damage and the file's path.
            ASSERT_EQ(presenter.texts().size(), 1);
            EXPECT_TRUE(presenter.texts().front().contains(u"danneggiato"_s));
            EXPECT_TRUE(presenter.texts().front().contains(percorso(u"ArdoPkey.dat"_s)));
        }
    }

    // A whole file again is read as it is, without a word.
    scriviFile(intero);
    presenter.clear();
    shell::LeggiPkey();
    EXPECT_FALSE(statoUtenti().fileDanneggiato);
    EXPECT_TRUE(presenter.texts().isEmpty());
    EXPECT_TRUE(shell::VerificaUtente(u"MARIO"_s, u"ROSSI"_s, false));
    // ... and its good copy comes back.
    ASSERT_TRUE(letta.open(QIODevice::ReadOnly));
    EXPECT_EQ(letta.readAll(), intero);
}

TEST_F(Utenti, Issue18_BadSwitchLinesAndAnUnreadableFileAreDamage)
{
    QStringList righe(shell::RigheFilePkey);
    // Every user switch is "No Bool", so only the case's line varies.
    for (int i = 6; i <= 600; i += 6)
        righe[i - 1] = u"No Bool"_s;
    struct Caso {
        int riga;  // 1-based; 0 none
        QString testo;
        bool danneggiato;
    };
    const std::vector<Caso> casi{
        {0, QString(), false},      {602, u"Si Bool"_s, false}, {602, u"Si"_s, true},
        {605, u"No Boo"_s, true},   {6, u"si bool"_s, true},    {600, u"Si Bool "_s, true},
        {603, u"Si Bool"_s, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.riga << " " << c.testo.toStdString());
        QStringList r = righe;
        if (c.riga > 0)
            r[c.riga - 1] = c.testo;
        scriviRigheChiare(r);
        // The copy is removed so a case cannot be read from the copy left by the previous one.
        QFile::remove(percorso(u"ArdoPkey.bak"_s));
        shell::LeggiPkey();
        EXPECT_EQ(statoUtenti().fileDanneggiato, c.danneggiato);
        EXPECT_EQ(shell::ControlloAccessiAttivo(), c.danneggiato || c.riga == 602);
        EXPECT_EQ(shell::passwordAmministratoreCorretta(u"TELU BRA"_s), !c.danneggiato);
    }

    // A users file that is there but cannot be opened.
    QFile::remove(percorso(u"ArdoPkey.dat"_s));
    // A directory with the file's name exists but cannot be read as a file.
    ASSERT_TRUE(QDir(percorso(QString())).mkdir(u"ArdoPkey.dat"_s));
    presenter.clear();
    shell::LeggiPkey();
    EXPECT_TRUE(statoUtenti().fileDanneggiato);
    EXPECT_TRUE(shell::ControlloAccessiAttivo());
    EXPECT_FALSE(shell::passwordAmministratoreCorretta(u"TELU BRA"_s));
    ASSERT_EQ(presenter.texts().size(), 1);
    EXPECT_TRUE(presenter.texts().front().contains(u"danneggiato"_s));
}

TEST_F(Utenti, Issue18_SavingTheRightsRepairsADamagedFile)
{
    shell::impostaPasswordAmministratore(u"NUOVA PW"_s);
    statoUtenti().ControlloAccessiOk = true;
    ASSERT_TRUE(shell::ScriviPkey());
    // Cut to 100 bytes, the file is damaged, and LeggiPkey loads the tables from the intact copy.
    scriviFile(contenutoFile().left(100));
    shell::LeggiPkey();
    ASSERT_TRUE(statoUtenti().daCopiaIntegra);
    // The tables are the good copy's, so the rights dialog shows and saves them.
    EXPECT_TRUE(statoUtenti().ControlloAccessiOk);
    // Saving those tables writes a whole file, which then reads back with no damage and no
    // message.
    ASSERT_TRUE(shell::ScriviPkey());
    EXPECT_FALSE(statoUtenti().fileDanneggiato);
    EXPECT_EQ(righeChiare().size(), shell::RigheFilePkey);
    presenter.clear();
    shell::LeggiPkey();
    EXPECT_FALSE(statoUtenti().fileDanneggiato);
    EXPECT_TRUE(presenter.texts().isEmpty());
    EXPECT_TRUE(shell::passwordAmministratoreCorretta(u"NUOVA PW"_s));

    // A good copy without an administrator password of its own opens nothing.
    shell::impostaPasswordAmministratore(QString());
    ASSERT_TRUE(shell::ScriviPkey());
    scriviFile(contenutoFile().left(100));
    presenter.clear();
    shell::LeggiPkey();
    EXPECT_TRUE(statoUtenti().daCopiaIntegra);
    EXPECT_FALSE(shell::passwordAmministratoreCorretta(u"TELU BRA"_s));
    ASSERT_EQ(presenter.texts().size(), 1);
    EXPECT_TRUE(presenter.texts().front().contains(u"accesso bloccato"_s));
}

TEST_F(Utenti, Issue18_StoredHashesMayNotAskForMoreRoundsThanTheProgramUses)
{
    statoUtenti().iterazioniHash = shell::IterazioniHashProgramma;
    const QString proprio = shell::hashPassword(u"PAROLA"_s);
    const QStringList parti = proprio.split(u'$');
    ASSERT_EQ(parti.size(), 4);
    EXPECT_EQ(parti[1], QString::number(shell::IterazioniHashProgramma));
    EXPECT_TRUE(shell::passwordCorrisponde(proprio, u"PAROLA"_s));
    // Counts start one above the program's count, 600000 as the final prefix shows, and each is
    // rejected even with the correct salt and digest.
    for (const int iterazioni : {600001, 1'000'000, 10'000'000, 2'147'483'647}) {
        SCOPED_TRACE(iterazioni);
        const QString forgiato =
            u"pbkdf2$"_s + QString::number(iterazioni) + u'$' + parti[2] + u'$' + parti[3];
        EXPECT_FALSE(shell::passwordCorrisponde(forgiato, u"PAROLA"_s));
    }
    // Asking for more when hashing gives the program's own count.
    statoUtenti().iterazioniHash = 50'000'000;
    EXPECT_TRUE(shell::hashPassword(u"X"_s).startsWith(u"pbkdf2$600000$"_s));
}

TEST_F(Utenti, Issue18_ClearTextPasswordsCompareWhateverTheirLength)
{
    struct Caso {
        QString memorizzata;
        QString digitata;
        bool atteso;
    };
    // Clear-text comparison is exact: a longer, shorter, changed, lower-case or unaccented typed
    // text fails, and so does one of 4096 characters.
    const std::vector<Caso> casi{
        {u"VECCHIA"_s, u"VECCHIA"_s, true},  {u"VECCHIA"_s, u"VECCHIA1"_s, false},
        {u"VECCHIA"_s, u"VECCHI"_s, false},  {u"VECCHIA"_s, u"XECCHIA"_s, false},
        {u"VECCHIA"_s, u"VECCHIa"_s, false}, {u"Caffè"_s, u"Caffè"_s, true},
        {u"Caffè"_s, u"Caffe"_s, false},     {u"VECCHIA"_s, QString(4096, u'V'), false},
    };
    for (const Caso& c : casi) {
        // Only the first 20 characters are traced, which keeps the long case readable.
        SCOPED_TRACE(c.digitata.left(20).toStdString());
        EXPECT_EQ(shell::passwordCorrisponde(c.memorizzata, c.digitata), c.atteso);
    }
}

}  // namespace
