/*
 * Checks the electronic-invoice phase settings: the twelve-line parameter file that
 * CaricaParametriFasiFE reads and SalvaParametriFasiFE writes, and how a missing, cut-short or
 * unwritable file behaves. It also checks which web addresses and programs may be opened, the
 * texts built for a certified-mail send, and how RegistraTrasmissioneFE marks a sent invoice in
 * its archive record. The fixture gives each test a fresh temporary folder and calls
 * platform::resetAllState() before and after it. Globals such as the workstation's default
 * transmission channel, set by one test, therefore do not reach the next.
 */
#include "base/ultima.h"
#include "docprint/fasi_fe.h"
#include "platform/state_reset.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

class FasiFeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An invalid temporary folder stops the test here, before any path under it is used.
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
    }
    void TearDown() override { platform::resetAllState(); }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(FasiFeTest, MissingFileGivesTheDefaults)
{
    ParametriFasiFE p;
    // The fresh folder holds no such file, yet loading still succeeds and leaves the defaults.
    // Among them are a set PEC choice and the SDI address, which is why the PEC counts as
    // configured and the signature does not.
    ASSERT_TRUE(CaricaParametriFasiFE(m_dir.filePath(u"arF23Xml.dat"_s), p).ok);
    EXPECT_TRUE(p.RadioButton_pgm2);
    EXPECT_TRUE(p.RadioButton_Mail3);
    EXPECT_EQ(p.Edit_MailSDI, u"sdi01@pec.fatturapa.it"_s);
    EXPECT_FALSE(FirmaConfigurata(p));
    EXPECT_TRUE(PecConfigurata(p));
}

TEST_F(FasiFeTest, FileRoundTripsTwelveLines)
{
    const QString file = m_dir.filePath(u"arF23Xml.dat"_s);
    ParametriFasiFE p;
    p.RadioButton_pgm2 = false;
    p.RadioButton_link2 = true;
    // The leading blank and the trailing tab are expected to be gone both in the saved bytes and
    // after reloading.
    p.Edit_link2 = u" https://firma.example.it/\t"_s;
    p.Edit_pgm3 = u"/usr/bin/posta"_s;
    p.RadioButton_link5 = true;
    p.Edit_link5 = u"https://marca.example.it"_s;
    p.Edit_MailSDI = u"sdi27@pec.fatturapa.it"_s;
    p.RadioButton_Mail3 = false;
    p.RadioButton_link3 = true;
    p.Edit_link3 = u"https://pec.example.it"_s;
    ASSERT_TRUE(SalvaParametriFasiFE(file, p).ok);
    // Twelve lines, each closed by CRLF. The three radio buttons set to true here appear as "1"
    // lines, cleared ones as empty lines, and texts are written trimmed.
    EXPECT_EQ(readBytes(file), QByteArray("\r\n1\r\n\r\n1\r\n\r\nhttps://firma.example.it/\r\n"
                                          "/usr/bin/posta\r\nhttps://pec.example.it\r\n1\r\n"
                                          "https://marca.example.it\r\nsdi27@pec.fatturapa.it\r\n"
                                          "\r\n"));
    ParametriFasiFE letti;
    ASSERT_TRUE(CaricaParametriFasiFE(file, letti).ok);
    EXPECT_EQ(letti.Edit_link2, u"https://firma.example.it/"_s);
    EXPECT_TRUE(FirmaConfigurata(letti));
    EXPECT_TRUE(PecConfigurata(letti));
    // The trimmed value must not change the lines RigheFasiFE derives, so the original and the
    // reloaded parameters list the same lines.
    EXPECT_EQ(RigheFasiFE(letti), RigheFasiFE(p));
    ASSERT_TRUE(SalvaParametriFasiFE(m_dir.filePath(u"b.dat"_s), letti).ok);
    // Saving what was read gives the same bytes again, so a load followed by a save leaves an
    // unchanged file as it was.
    EXPECT_EQ(readBytes(m_dir.filePath(u"b.dat"_s)), readBytes(file));

    // A cut-short file keeps the defaults of the lines it lacks; LF alone is read too.
    writeBytes(file, "\n1\n");
    ParametriFasiFE corto;
    ASSERT_TRUE(CaricaParametriFasiFE(file, corto).ok);
    EXPECT_FALSE(corto.RadioButton_pgm2);
    EXPECT_TRUE(corto.RadioButton_link2);
    EXPECT_TRUE(corto.RadioButton_Mail3);
    EXPECT_EQ(corto.Edit_MailSDI, u"sdi01@pec.fatturapa.it"_s);
}

TEST_F(FasiFeTest, FailedSaveLeavesTheOldFileWhole)
{
    const QString file = m_dir.filePath(u"arF23Xml.dat"_s);
    ASSERT_TRUE(SalvaParametriFasiFE(file, ParametriFasiFE()).ok);
    const QByteArray vecchio = readBytes(file);
    // The save runs in a child process given an rlim_t bound equal to the old file's size. With a
    // 500-character address the new content is longer, so it cannot be written whole. The save
    // must report failure (exit code 0) while the old bytes stay on disk.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray&) {
            ParametriFasiFE p;
            p.Edit_link2 = QString(500, u'x');
            return SalvaParametriFasiFE(file, p).ok ? 1 : 0;
        },
        rlim_t(vecchio.size()));
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(readBytes(file), vecchio);
}

TEST_F(FasiFeTest, OnlyWebAddressesAndExistingProgramsAreOpened)
{
    // Only the http and https addresses with a host are expected to pass. Other schemes, a bare
    // path, a host without a scheme, a scheme without a host and the empty string are all refused.
    const std::vector<std::pair<QString, bool>> indirizzi = {
        {u"https://firma.example.it/login"_s, true},
        {u"http://example.it"_s, true},
        {u"file:///etc/passwd"_s, false},
        {u"javascript:alert(1)"_s, false},
        {u"/usr/bin/xterm"_s, false},
        {u"firma.example.it"_s, false},
        {u"https://"_s, false},
        {QString(), false}};
    for (const auto& [indirizzo, ammesso] : indirizzi) {
        SCOPED_TRACE(indirizzo.toStdString());
        EXPECT_EQ(IndirizzoWebAmmesso(indirizzo), ammesso);
    }
    const QString script = m_dir.filePath(u"firma.sh"_s);
    writeBytes(script, "#!/bin/sh\n");
    // An existing file is refused until it is executable. setPermissions replaces all the bits,
    // leaving owner read and execute. A folder, and a text with shell characters that names no
    // file, are refused as well.
    EXPECT_FALSE(ProgrammaAmmesso(script));
    QFile(script).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(ProgrammaAmmesso(script));
    EXPECT_FALSE(ProgrammaAmmesso(m_dir.path()));
    EXPECT_FALSE(ProgrammaAmmesso(u"firma.exe; rm -rf ~"_s));
}

TEST_F(FasiFeTest, MailTexts)
{
    // Number "7" is padded to four digits and followed by the series and the year. In the subject
    // the series "/A" is appended to "7" but not to "B7/A", which already ends with it.
    EXPECT_EQ(TestoDocumentoFasi(u"7"_s, u"/A"_s, 2025, u"Cliente"_s),
              u" N.0007/A Anno 2025 di Cliente"_s);
    EXPECT_EQ(OggettoPecFE(u"7"_s, u"/A"_s, 2025), u"Invio Fattura Elettronica N. 7/A-2025"_s);
    EXPECT_EQ(OggettoPecFE(u"B7/A"_s, u"/A"_s, 2025), u"Invio Fattura Elettronica N. B7/A-2025"_s);
    // Each flag enables the address list after it. The blanks around addresses are removed, and
    // the enabled lists are joined with commas; a disabled list drops out.
    EXPECT_EQ(CcPecFE(true, u" a@x.it, b@y.it "_s, true, u"c@z.it"_s), u"a@x.it,b@y.it,c@z.it"_s);
    EXPECT_EQ(CcPecFE(false, u"a@x.it"_s, true, u"c@z.it"_s), u"c@z.it"_s);
    EXPECT_EQ(CcPecFE(true, u"a@x.it"_s, false, u"c@z.it"_s), u"a@x.it"_s);
}

namespace {

/// Electronic invoice n of series A of 2025.
mail::DocumentoFE fatturaFE(int n)
{
    mail::DocumentoFE d;
    d.sigla = u"FT"_s;
    d.anno = 2025;
    d.serie = u"A"_s;
    d.numero = QString::number(n);
    // nfXml differs with the number, so invoices built with different numbers get different names.
    d.nfXml = u"IT01234567890_0000"_s + QString::number(n);
    d.fatturaPaOk = true;
    return d;
}

}  // namespace

TEST_F(FasiFeTest, TransmissionIsRecordedInTheArchiveRecord)
{
    const mail::DocumentoFE d = fatturaFE(7);
    // The transmission goes into the record that NomeFileArchivioFE names in the given folder.
    // That record must come back with phase 3 set and the date exactly as passed.
    ASSERT_TRUE(RegistraTrasmissioneFE(m_dir.path(), d, u"20/01/2025"_s));
    mail::RecordFE r;
    ASSERT_TRUE(mail::CaricaArchivioFE(m_dir.filePath(mail::NomeFileArchivioFE(d)), d, r));
    EXPECT_TRUE(r.fase3);
    EXPECT_EQ(r.dataTrasmissione, u"20/01/2025"_s);
}

// A PEC send records the PEC channel, whatever the workstation proposes for new records and
// whatever channel the record held.
TEST_F(FasiFeTest, Issue82_ASendByPecRecordsThePecChannel)
{
    struct Caso {
        const char* nome;
        int predefinito;   // the workstation's default channel
        int canaleRecord;  // the record's channel before; -1: no record yet
    };
    const std::vector<Caso> casi = {
        {"new record, portal proposed", 1, -1},
        {"record on SDIFTP", 0, 3},
        {"record on the portal, SDICoop proposed", 2, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir cartella;
        ASSERT_TRUE(cartella.isValid());
        // This is the channel a new record would be proposed with; the reset in TearDown puts it
        // back after the test.
        base::ultima().CanaleTrasmissioneDefault = c.predefinito;
        const mail::DocumentoFE d = fatturaFE(8);
        const QString record = cartella.filePath(mail::NomeFileArchivioFE(d));
        // Only the cases with an earlier channel write a record before the send.
        if (c.canaleRecord >= 0) {
            // The folder is new, so there is no record file to load yet and the load's result is
            // ignored; r is then given the case's channel and saved.
            mail::RecordFE r;
            (void)mail::CaricaArchivioFE(record, d, r);
            r.canale = c.canaleRecord;
            ASSERT_TRUE(mail::SalvaArchivioFE(record, r));
        }
        ASSERT_TRUE(RegistraTrasmissioneFE(cartella.path(), d, u"21/01/2025"_s));
        mail::RecordFE r;
        ASSERT_TRUE(mail::CaricaArchivioFE(record, d, r));
        EXPECT_TRUE(r.fase3);
        // Whatever the default and the earlier channel, the record must hold CanalePec, whose
        // label in CanaliTrasmissione names the certified mail.
        EXPECT_EQ(r.canale, CanalePec);
        EXPECT_EQ(mail::CanaliTrasmissione().value(r.canale),
                  u"Posta Elettronica Certificata (PEC)"_s);
    }
}
