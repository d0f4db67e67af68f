/*
 * Tests the mail account settings: completing an account from its address and the provider tables,
 * the IMAP completion for certified accounts, the one-line copy file of an account, the
 * per-account password file, and moving scrambled passwords out of the settings file. Each test
 * gets a temporary system-data folder with a Server subfolder, with state reset before the folders
 * are set. The password tests check file modes on disk and kill a child process at each save step.
 * They also reread the settings after a fresh reset and mail::installa(), as at start-up.
 */
#include "base/cartelle.h"
#include "base/maschera.h"
#include "base/ultima.h"
#include "mail/account_email.h"
#include "mail/installa.h"
#include "mail/password_email.h"
#include "platform/file_faults.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "support/child_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

class AccountEmail : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The reset comes first, so the folder paths and portachiavi set after it hold for the
        // whole test.
        platform::resetAllState();
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
        base::cartelle().CartellaServer = m_dir.path() + u"/Server/"_s;
        QDir().mkpath(m_dir.path() + u"/Server"_s);
        // With portachiavi off, the password tests find their password files on disk in the
        // temporary folder.
        mail::statoPassword().portachiavi = false;
    }

    QTemporaryDir m_dir;
};

TEST_F(AccountEmail, CompletionFromTheAddress)
{
    struct Caso {
        QString indirizzo;
        QString provider;
        bool conSmtp;
        QString nome;
        QString utente;
        QString host;
        int porta;
        int versione;
        int uso;
        QString imap;
    };
    // Each case starts from the old host vecchio.host and the IMAP host vecchio.imap. A provider
    // key picks a table row over the domain, here SMTP on 587 with explicit TLS. An unknown
    // domain, or an address without @, clears both hosts and keeps the 465 implicit-TLS defaults.
    // With conSmtp false the old SMTP host stays while the IMAP host is still set.
    const std::vector<Caso> casi = {
        {u"mario.de-rossi.bianchi@libero.it"_s, QString(), true, u"Mario De Rossi Bianchi"_s,
         u"mario.de-rossi.bianchi@libero.it"_s, u"smtp.libero.it"_s, mail::porta465,
         mail::sslvSSLv23, mail::utUseImplicitTLS, u"imapmail.libero.it"_s},
        {u"Mario Rossi <Mario.Rossi@GMAIL.com>"_s, QString(), true, u"Mario Rossi Mario Rossi"_s,
         u"Mario.Rossi@GMAIL.com"_s, u"smtp.gmail.com"_s, mail::porta465, mail::sslvSSLv23,
         mail::utUseImplicitTLS, u"imap.gmail.com"_s},
        {u"ufficio@gmail.com"_s, u"gmail.com TLS"_s, true, u"Ufficio"_s, u"ufficio@gmail.com"_s,
         u"smtp.gmail.com"_s, mail::porta587, mail::sslvTLSv1_2, mail::utUseExplicitTLS,
         u"imap.gmail.com"_s},
        {u"ufficio@sconosciuto.example"_s, u"< Mittente >"_s, true, u"Ufficio"_s,
         u"ufficio@sconosciuto.example"_s, QString(), mail::porta465, mail::sslvSSLv23,
         mail::utUseImplicitTLS, QString()},
        {u"Senza.Chiocciola"_s, QString(), true, u"Senza Chiocciola"_s, u"Senza.Chiocciola"_s,
         QString(), mail::porta465, mail::sslvSSLv23, mail::utUseImplicitTLS, QString()},
        {u"ditta@pec.it"_s, QString(), false, u"Ditta"_s, u"ditta@pec.it"_s, u"vecchio.host"_s,
         mail::porta465, mail::sslvSSLv23, mail::utUseImplicitTLS, u"imaps.pec.aruba.it"_s},
    };
    // texts[3] holds the address given. The test reads the name from texts[4], the user from
    // texts[1], the SMTP host from texts[0], and port, version and TLS use from ints[3], ints[0]
    // and ints[2].
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.indirizzo.toStdString());
        base::AccountPosta a;
        a.texts[0] = u"vecchio.host"_s;
        a.texts[3] = c.indirizzo;
        a.imapHost = u"vecchio.imap"_s;
        const mail::Completamento esito = mail::CompletaDaIndirizzo(a, c.provider, c.conSmtp);
        EXPECT_TRUE(esito.errore.isEmpty());
        // "mario.de-rossi.bianchi" becomes "Mario De Rossi Bianchi"; with a display name, its
        // words come first, followed by those of the local part.
        EXPECT_EQ(a.texts[4], c.nome);
        EXPECT_EQ(a.texts[1], c.utente);
        EXPECT_EQ(a.texts[0], c.host);
        EXPECT_EQ(a.ints[3], c.porta);
        EXPECT_EQ(a.ints[0], c.versione);
        EXPECT_EQ(a.ints[2], c.uso);
        EXPECT_EQ(a.imapHost, c.imap);
    }
    // The domain is taken after @, also inside angle brackets, and is empty without @. Port 25
    // maps to explicit TLS and 465 to implicit TLS.
    EXPECT_EQ(mail::DominioIndirizzo(u"Mario <m@pec.it>"_s), u"pec.it"_s);
    EXPECT_EQ(mail::DominioIndirizzo(u"senza"_s), QString());
    EXPECT_EQ(mail::UsoTlsDaPorta(u"25"_s), mail::utUseExplicitTLS);
    EXPECT_EQ(mail::UsoTlsDaPorta(u"465"_s), mail::utUseImplicitTLS);
}

// The provider table has the size the completion is made for: 49 rows with 55 keys, their
// ports and security, IMAP data on 40 rows; the IMAP completion 24 rows with 27 keys. Every
// row completes an address of its first key, with port and presets by its values.
TEST_F(AccountEmail, Issue82_TheProviderTablesHaveEveryRow)
{
    const auto provider = mail::tabellaProvider();
    ASSERT_EQ(provider.size(), 49u);
    int chiavi = 0, porta465 = 0, porta587 = 0, conSsl = 0, conTls = 0, conImap = 0;
    int imap993 = 0, imap143 = 0;
    for (const mail::RigaProvider& r : provider) {
        SCOPED_TRACE(r.chiavi.join(u',').toStdString());
        chiavi += int(r.chiavi.size());
        porta465 += r.portaSmtp == u"465"_s;
        porta587 += r.portaSmtp == u"587"_s;
        conSsl += r.sicurezza == u"SSL"_s;
        conTls += r.sicurezza == u"TLS"_s;
        conImap += !r.hostImap.isEmpty();
        imap993 += r.portaImap == u"993"_s;
        imap143 += r.portaImap == u"143"_s;

        // Keys ending in " SSL" or " TLS" are passed as the provider with an unrelated address.
        // The others are looked up from an upper-cased domain, so the match must ignore case.
        const QString chiave = r.chiavi.first();
        const bool variante = chiave.endsWith(u" SSL"_s) || chiave.endsWith(u" TLS"_s);
        base::AccountPosta a;
        a.texts[3] = u"ufficio@"_s + (variante ? u"esempio.it"_s : chiave.toUpper());
        const mail::Completamento esito =
            mail::CompletaDaIndirizzo(a, variante ? chiave : QString(), true);
        EXPECT_TRUE(esito.errore.isEmpty()) << esito.errore.toStdString();
        EXPECT_EQ(a.texts[0], r.hostSmtp);
        // Any port other than 587 expects the 465 setting, and any security other than TLS expects
        // implicit TLS.
        EXPECT_EQ(a.ints[3], r.portaSmtp == u"587"_s ? mail::porta587 : mail::porta465);
        EXPECT_EQ(a.ints[2],
                  r.sicurezza == u"TLS"_s ? mail::utUseExplicitTLS : mail::utUseImplicitTLS);
        EXPECT_EQ(a.imapHost, r.hostImap);
    }
    EXPECT_EQ(chiavi, 55);
    EXPECT_EQ(porta465, 35);
    EXPECT_EQ(porta587, 14);
    EXPECT_EQ(conSsl, 36);
    EXPECT_EQ(conTls, 13);
    EXPECT_EQ(conImap, 40);
    EXPECT_EQ(imap993, 37);
    EXPECT_EQ(imap143, 3);

    const auto imap = mail::tabellaImap();
    ASSERT_EQ(imap.size(), 24u);
    int chiaviImap = 0;
    base::Ultima& u = base::ultima();
    for (const mail::RigaImap& r : imap) {
        SCOPED_TRACE(r.chiavi.join(u',').toStdString());
        chiaviImap += int(r.chiavi.size());
        // Account 1 is reset for each row and given sendMethod 3, an SMTP host and no IMAP host,
        // the conditions the next test shows the completion needs; the address ends in the row's
        // last key.
        base::AccountPosta& a = u.AccountEmail[1];
        a = {};
        a.sendMethod = 3;
        a.texts[0] = u"smtp.esempio.it"_s;
        a.texts[3] = u"ditta@"_s + r.chiavi.last();
        mail::ImpostaServerImap();
        EXPECT_EQ(a.imapHost, r.hostImap);
        // Every IMAP row is expected on port 993.
        EXPECT_EQ(a.imapPort, u"993"_s);
    }
    EXPECT_EQ(chiaviImap, 27);
}

TEST_F(AccountEmail, ImapCompletionOnlyForTheFirstCertifiedAccountBySmtpWithoutImapHost)
{
    base::Ultima& u = base::ultima();
    auto prepara = [&](int tipo, const QString& imap, const QString& smtp) {
        base::AccountPosta& a = u.AccountEmail[1];
        a = {};
        a.sendMethod = tipo;
        a.imapHost = imap;
        a.texts[0] = smtp;
        a.texts[3] = u"Ditta <ditta@Legalmail.it>"_s;
    };
    // All conditions are met: sendMethod 3, no IMAP host and an SMTP host. The domain is
    // mixed-case inside angle brackets.
    prepara(3, QString(), u"sendm.cert.legalmail.it"_s);
    mail::ImpostaServerImap();
    EXPECT_EQ(u.AccountEmail[1].imapHost, u"mbox.cert.legalmail.it"_s);
    EXPECT_EQ(u.AccountEmail[1].imapPort, u"993"_s);
    EXPECT_EQ(
        u.AccountEmail[1].imapInts,
        (std::array<int, 3>{mail::sslvTLSv1_2, mail::sslmUnassigned, mail::utUseImplicitTLS}));
    // Each tuple breaks one condition: an IMAP host already set, sendMethod 2, or an empty SMTP
    // host. In each case the IMAP host is left as it was.
    for (const auto& [tipo, imap, smtp] :
         {std::tuple{3, u"gia.impostato"_s, u"h"_s}, std::tuple{2, QString(), u"h"_s},
          std::tuple{3, QString(), QString()}}) {
        prepara(tipo, imap, smtp);
        mail::ImpostaServerImap();
        EXPECT_EQ(u.AccountEmail[1].imapHost, imap);
    }
    // Account 2 meets the conditions too, yet stays without an IMAP host: only account 1 is
    // completed.
    u.AccountEmail[2].sendMethod = 3;
    u.AccountEmail[2].texts = {u"h"_s, {}, {}, u"x@pec.it"_s, {}};
    mail::ImpostaServerImap();
    EXPECT_TRUE(u.AccountEmail[2].imapHost.isEmpty());
}

TEST_F(AccountEmail, CopyFileRoundTripsWithoutThePassword)
{
    mail::PaginaAccount p;
    base::AccountPosta& a = p.account;
    a.sendMethod = 3;
    a.texts = {u"smtps.pec.aruba.it"_s, u"ditta@pec.it"_s, u"segreta"_s, u"ditta@pec.it"_s,
               u"Ditta | Rossi"_s};
    a.ints = {5, 0, 1, 1};
    a.extraInt = 3;
    a.flag = true;
    a.imapHost = u"imaps.pec.aruba.it"_s;
    a.imapPort = u"993"_s;
    a.imapInts = {5, 0, 1};
    p.inserisciNomeAllegato = false;

    // Fields are joined by '|' with a trailing one, 18 in all. The password field stays empty, a
    // '|' inside the name becomes a space, and the two flags are written as N or S.
    const QString riga = mail::RigaCopiaAccount(p);
    EXPECT_EQ(riga,
              u"3|smtps.pec.aruba.it|ditta@pec.it||ditta@pec.it|Ditta   Rossi|5|0|1|1|3|N|S|"
              u"imaps.pec.aruba.it|993|5|0|1|"_s);
    EXPECT_EQ(riga.count(u'|'), 18);
    EXPECT_FALSE(riga.contains(u"segreta"_s));

    ASSERT_TRUE(mail::ScriviCopiaAccount(mail::PercorsoSavMail(1), p));
    EXPECT_TRUE(mail::PercorsoSavMail(1).endsWith(u"/Server/Sav_Mail_1.dat"_s));
    mail::PaginaAccount letto;
    letto.account.texts[2] = u"mia"_s;
    ASSERT_TRUE(mail::LeggiCopiaAccount(mail::PercorsoSavMail(1), letto));
    EXPECT_EQ(letto.account.texts[2], u"mia"_s) << "the reader keeps this workstation's password";
    EXPECT_EQ(mail::RigaCopiaAccount(letto), riga);

    mail::PaginaAccount nulla;
    // PercorsoAppMail names a file not written in this test, so reading it fails.
    EXPECT_FALSE(mail::LeggiCopiaAccount(mail::PercorsoAppMail(), nulla));

    mail::PaginaAccount strano;
    // A non-numeric method and ints read as 0, and lower-case "s" and "si" both read as set. A
    // line ending after the second IMAP number leaves the third at 0.
    mail::LeggiRigaCopiaAccount(u"x|h|u|p|m|n|a|b|c|d|e|s|si|i|p2|1|2|"_s, strano);
    EXPECT_EQ(strano.account.sendMethod, 0);
    EXPECT_EQ(strano.account.ints, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(strano.inserisciNomeAllegato);
    EXPECT_TRUE(strano.account.flag);
    EXPECT_EQ(strano.account.imapInts, (std::array<int, 3>{1, 2, 0})) << "a short line";
}

TEST_F(AccountEmail, PasswordFileIsReadableOnlyByTheUser)
{
    // The non-ASCII character checks that the text round-trips.
    ASSERT_TRUE(mail::SalvaPasswordEmail(1, u"s3greta è"_s));
    const QString file = mail::PercorsoPasswordEmail(1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // Only the owner may read or write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(mail::LeggiPasswordEmail(1), u"s3greta è"_s);
    // Slot 0 has no saved file here and reads as empty.
    EXPECT_TRUE(mail::LeggiPasswordEmail(0).isEmpty());
    // Saving an empty password deletes the file rather than writing an empty one.
    ASSERT_TRUE(mail::SalvaPasswordEmail(1, QString()));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(AccountEmail, Issue46_AReadablePasswordFileIsRewrittenThroughAPrivateTemporaryFile)
{
    const QString file = mail::PercorsoPasswordEmail(2);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vecchia");
    }
    // The existing file starts out readable by group and others, mode 0644.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Killed at each step of the save: whatever is left on disk is the user's alone.
    for (int passo = 1; passo <= 4; ++passo) {
        SCOPED_TRACE(passo);
        // Each of save steps 1 to 4 gets a kill fault in a child process, and the child must die
        // by SIGKILL rather than finish.
        const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray&) {
            platform::injectFileFault(passo, platform::FileFault::Kill);
            return mail::SalvaPasswordEmail(2, u"nuova"_s).ok ? 0 : 1;
        });
        ASSERT_EQ(out.signal, SIGKILL);
        // Files named after the password file plus at least one more character, left by the killed
        // save, must have no group or other permission bits. They are removed before the next
        // step.
        for (const QFileInfo& i : QDir(m_dir.path()).entryInfoList({u"MailPw_2.key?*"_s})) {
            SCOPED_TRACE(i.fileName().toStdString());
            EXPECT_EQ(i.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                         QFileDevice::WriteGroup | QFileDevice::WriteOther),
                      QFileDevice::Permissions());
            QFile::remove(i.filePath());
        }
    }
    // A full save then replaces the 0644 file with one of mode 0600.
    ASSERT_TRUE(mail::SalvaPasswordEmail(2, u"nuova"_s));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(mail::LeggiPasswordEmail(2), u"nuova"_s);
}

TEST_F(AccountEmail, Issue46_AScrambledPasswordInTheSettingsMovesToTheStoreAtTheFirstRead)
{
    // Puts the scrambled password in account 0's password field and writes the settings, plus two
    // backup copies of the file.
    const QString mascherata = base::MascheraTesto(u"segreta"_s);
    base::ultima().AccountEmail[0].texts = {u"smtp.ditta.it"_s, u"utente"_s, mascherata,
                                            u"ditta@ditta.it"_s, u"Ditta"_s};
    base::ultima().AccountEmail[1].texts[0] = u"pec.ditta.it"_s;
    ASSERT_TRUE(base::ScriviUltima());
    const QString principale = base::PercorsoUltima();
    const QString copie[] = {m_dir.path() + u"/BRVultima.Old"_s,
                             m_dir.path() + u"/BRVultima.Sv3"_s};
    for (const QString& c : copie)
        ASSERT_TRUE(QFile::copy(principale, c));
    QStringList prima;
    ASSERT_TRUE(platform::readTextLines(principale, prima));
    // Index of the line holding the scrambled password; only that line may change.
    const qsizetype riga = prima.indexOf(mascherata);
    ASSERT_GE(riga, 0);

    // A fresh reset, the folder and installa() before LeggiUltima act as a new start-up reading
    // the files on disk.
    platform::resetAllState();
    base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    mail::statoPassword().portachiavi = false;
    mail::installa();
    base::LeggiUltima();

    EXPECT_EQ(mail::LeggiPasswordEmail(0), u"segreta"_s);
    EXPECT_TRUE(base::ultima().AccountEmail[0].texts[2].isEmpty());
    EXPECT_EQ(base::ultima().AccountEmail[0].texts[0], u"smtp.ditta.it"_s);
    EXPECT_EQ(base::ultima().AccountEmail[1].texts[0], u"pec.ditta.it"_s);
    // The main file and both copies must equal the original with only that line cleared.
    QStringList atteso = prima;
    atteso[riga].clear();
    for (const QString& f : {principale, copie[0], copie[1]}) {
        SCOPED_TRACE(f.toStdString());
        QStringList dopo;
        ASSERT_TRUE(platform::readTextLines(f, dopo));
        EXPECT_EQ(dopo, atteso);
    }
    // A later run finds nothing more to move and keeps the stored password.
    base::LeggiUltima();
    EXPECT_EQ(mail::LeggiPasswordEmail(0), u"segreta"_s);
}

}  // namespace

namespace {

// The start-up read moves the scrambled passwords out of the settings and clears their own
// lines only, by position, in the file and in every copy: the one-letter password "G"
// scrambles to "1", the text of every True flag, and those flags stay.
TEST_F(AccountEmail, Issue106_MovingTheOldPasswordsClearsOnlyTheirLines)
{
    const QString g = base::MascheraTesto(u"G"_s);
    ASSERT_EQ(g, u"1"_s);
    base::Ultima& u = base::ultima();
    u.AccountEmail[0].texts = {u"smtp.ditta.it"_s, u"1"_s, g, u"ditta@ditta.it"_s, u"1"_s};
    u.AccountEmail[1].texts[0] = u"pec.ditta.it"_s;
    u.AccountEmail[2].texts[2] = base::MascheraTesto(u"seconda"_s);
    ASSERT_TRUE(base::ScriviUltima());
    const QString principale = base::PercorsoUltima();
    QStringList prima;
    ASSERT_TRUE(platform::readTextLines(principale, prima));
    // Each password lies on its account's line.
    EXPECT_EQ(prima[base::RigaPasswordEmailUltima(0) - 1], g);
    // Account 1 has no password, so its line is empty.
    EXPECT_EQ(prima[base::RigaPasswordEmailUltima(1) - 1], QString());
    EXPECT_EQ(prima[base::RigaPasswordEmailUltima(2) - 1], base::MascheraTesto(u"seconda"_s));
    // More than fifty lines read "1", so the password line can be found only by position, not by
    // its text.
    ASSERT_GT(prima.count(u"1"_s), 50);

    // The copies: one as the file is, one from before the password changed, one cut short
    // before the third account, one named in another case.
    QStringList vecchia = prima;
    // Only the password line differs; after the move, the stored password is still the one from
    // the main file.
    vecchia[base::RigaPasswordEmailUltima(0) - 1] = base::MascheraTesto(u"vecchia"_s);
    // Keeps only the first 600 lines; a password line beyond the end of a file is not expected to
    // be cleared.
    const QStringList corta = prima.mid(0, 600);
    struct Copia {
        QString nome;
        QStringList righe;
    };
    // The copy named in upper case is expected to be rewritten like the others.
    const std::vector<Copia> copie = {{u"BRVultima.Old"_s, prima},
                                      {u"BRVultima.Sv0"_s, vecchia},
                                      {u"BRVultima.Sv5"_s, corta},
                                      {u"BRVULTIMA.SV9"_s, prima}};
    for (const Copia& c : copie)
        ASSERT_TRUE(platform::writeTextLines(m_dir.path() + u'/' + c.nome, c.righe).ok);

    platform::resetAllState();
    base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    mail::statoPassword().portachiavi = false;
    mail::installa();
    base::LeggiUltima();

    EXPECT_EQ(mail::LeggiPasswordEmail(0), u"G"_s);
    EXPECT_EQ(mail::LeggiPasswordEmail(2), u"seconda"_s);
    EXPECT_TRUE(mail::LeggiPasswordEmail(1).isEmpty());
    EXPECT_EQ(base::ultima().AccountEmail[0].texts[1], u"1"_s);
    EXPECT_EQ(base::ultima().AccountEmail[0].texts[4], u"1"_s);
    // Expected contents: every file with the lines of accounts 0 and 2 cleared where the file
    // reaches them; account 1's line is already empty.
    std::vector<Copia> attese = {{u"BRVultima.dat"_s, prima}};
    attese.insert(attese.end(), copie.begin(), copie.end());
    for (Copia& c : attese) {
        SCOPED_TRACE(c.nome.toStdString());
        for (const int k : {0, 2})
            if (base::RigaPasswordEmailUltima(k) <= c.righe.size())
                c.righe[base::RigaPasswordEmailUltima(k) - 1].clear();
        QStringList dopo;
        ASSERT_TRUE(platform::readTextLines(m_dir.path() + u'/' + c.nome, dopo));
        EXPECT_EQ(dopo, c.righe);
    }
}

}  // namespace
