/*
 * Checks the archive record kept for each electronic-invoice document. The tests cover its
 * line-based byte format, which must read and write back unchanged, and grid row counts that must
 * not drift across saves. They also cover tolerance of short, damaged or oversized input, archive
 * file naming, telling notification files apart by marker, preparing the yearly folder of style
 * sheets, spotting signed files, and the load-then-update rules that keep a partly read record
 * from being overwritten. Each fixture test gets a fresh temporary directory, and shared platform
 * state is reset before and after it, so no test sees another's leftovers.
 */
#include "base/messaggi.h"
#include "fattura_fixture.h"
#include "mail/archivio_fe.h"
#include "mail/file_cdx.h"
#include "platform/state_reset.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/print_qstring.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

QByteArray righe(int n)
{
    // Gives n empty CRLF lines, used as padding for reserved and empty fields; righe(3) is six
    // bytes.
    return QByteArray("\r\n").repeated(n);
}

// Closing line that ends the header block and every grid row block in the expected byte strings.
const QByteArray fine = "ScNfilVx9Ukj\r\n";

// Phases 1, 3 and 4 set, channel 2, and one receipt row on a ten-row grid; it must match
// bytesEsempio field for field.
mail::RecordFE recordEsempio()
{
    mail::RecordFE r;
    r.fase1 = true;
    r.numero = u"15"_s;
    r.data = u"05/03/2024"_s;
    r.fileXml = u"IT01234567890_00001.xml"_s;
    r.fase3 = true;
    r.dataTrasmissione = u"06/03/2024"_s;
    r.canale = 2;
    r.fase4 = true;
    mail::AzzeraGrigliaFE(r, 10);
    r.righe[0] = {u"1"_s, u"07/03/2024"_s, u"3"_s, u"IT01234567890_00001_RC_001.xml"_s,
                  u"RC - Ricevuta di consegna"_s};
    return r;
}

QByteArray bytesEsempio()
{
    // Traced layout: version tag, then fourteen header lines (phase 1 flag, number, date, XML
    // file, three empty fields, phase 3 flag, transmission date, channel, phase 4 flag, three
    // empty fields), then thirty reserved empty lines and the closing line. After that come the
    // stored row count 1, the row's five fields, ten reserved lines and the closing line.
    return "$cFe#1\r\n1\r\n15\r\n05/03/2024\r\nIT01234567890_00001.xml\r\n\r\n\r\n\r\n1\r\n"
           "06/03/2024\r\n2\r\n1\r\n\r\n\r\n\r\n" +
           righe(30) + fine +
           "1\r\n1\r\n07/03/2024\r\n3\r\nIT01234567890_00001_RC_001.xml\r\n"
           "RC - Ricevuta di consegna\r\n" +
           righe(10) + fine;
}

class ArchivioFE : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
    }
    void TearDown() override { platform::resetAllState(); }
    QString percorso(const QString& nome) const { return m_dir.filePath(nome); }
    QTemporaryDir m_dir;
};

TEST_F(ArchivioFE, RecordIsWrittenByteForByte)
{
    EXPECT_EQ(mail::ScriviRecordFE(recordEsempio()), bytesEsempio());
    mail::RecordFE vuoto;
    // An empty record still writes the whole header and reserved block, but its row count line is
    // empty and no row block follows.
    EXPECT_EQ(mail::ScriviRecordFE(vuoto), "$cFe#1\r\n" + righe(14) + righe(30) + fine + "\r\n");
}

TEST_F(ArchivioFE, ReadThenWrittenGivesTheSameBytes)
{
    mail::RecordFE r;
    const mail::LetturaRecordFE l = mail::LeggiRecordFE(bytesEsempio(), r);
    EXPECT_FALSE(l.versioneErrata);
    EXPECT_FALSE(l.datiErrati);
    EXPECT_EQ(r.numero, u"15"_s);
    EXPECT_EQ(r.canale, 2);
    EXPECT_TRUE(r.fase4);
    EXPECT_FALSE(r.fase2);
    EXPECT_EQ(r.righe.size(), 9u);  // N + 9 grid rows, heading included
    // Rows beyond the stored one carry only their number, so index 3 reads 4; writing must leave
    // them out again for the bytes to match.
    EXPECT_EQ(r.righe[3][0], u"4"_s);
    EXPECT_EQ(mail::ScriviRecordFE(r), bytesEsempio());
}

TEST_F(ArchivioFE, RowCountsStayStableOverRepeatedSaves)
{
    struct Caso {
        int notifiche;
        std::size_t righeGriglia;
    };
    // The expected size counts the heading: 0 notifications give 9 and 3 give 12, so each read
    // adds eight unused rows beyond the used ones.
    for (const Caso& c : {Caso{0, 9}, Caso{3, 12}}) {
        SCOPED_TRACE(c.notifiche);
        mail::RecordFE r;
        mail::AzzeraGrigliaFE(r, 7);
        for (int i = 0; i < c.notifiche; ++i)
            ASSERT_TRUE(mail::RegistraNotificaDaFile(
                r, u"X_00001_NS_00"_s + QString::number(i) + u".xml"_s, u"01/01/2024"_s));
        QByteArray bytes = mail::ScriviRecordFE(r);
        // Four read-write rounds must give identical bytes. If unused numbered rows were written
        // back, every round would add eight more and the record would keep growing.
        for (int giro = 0; giro < 4; ++giro) {
            mail::RecordFE letto;
            (void)mail::LeggiRecordFE(bytes, letto);
            EXPECT_EQ(letto.righe.size() + 1, c.righeGriglia);
            EXPECT_EQ(mail::RigheNotificheUsate(letto), c.notifiche);
            const QByteArray ancora = mail::ScriviRecordFE(letto);
            EXPECT_EQ(ancora, bytes);
            bytes = ancora;
        }
    }
}

TEST_F(ArchivioFE, Issue47_NumberedEmptyRowsNoLongerGrowTheRecord)
{
    // A record whose empty rows were stored with their numbers only.
    QByteArray vecchio = "$cFe#1\r\n" + righe(14) + righe(30) + fine + "8\r\n";
    // Eight stored rows hold only their numbers. Reading gives 8 stored plus 8 added = 16 rows,
    // none of them used, and writing leaves all of them out, so the next read has just the eight
    // added ones.
    for (int i = 1; i <= 8; ++i)
        vecchio += QByteArray::number(i) + "\r\n" + righe(4) + righe(10) + fine;
    mail::RecordFE r;
    (void)mail::LeggiRecordFE(vecchio, r);
    EXPECT_EQ(r.righe.size(), 16u);
    EXPECT_EQ(mail::RigheNotificheUsate(r), 0);
    mail::RecordFE dopo;
    (void)mail::LeggiRecordFE(mail::ScriviRecordFE(r), dopo);
    EXPECT_EQ(dopo.righe.size(), 8u);
}

TEST_F(ArchivioFE, FewerOrMoreReservedLinesAreRead)
{
    // The header has its fourteen lines but none of the thirty reserved ones, and the row lacks
    // its ten reserved lines. The fields must still land in order, with each closing line ending
    // its block early.
    const QByteArray corto = "$cFe#1\r\n1\r\n7\r\n" + righe(12) + fine +
                             "1\r\n1\r\n02/02/2024\r\n9\r\nA_DT_1.xml\r\nnota\r\n" + fine;
    mail::RecordFE r;
    (void)mail::LeggiRecordFE(corto, r);
    EXPECT_EQ(r.numero, u"7"_s);
    EXPECT_EQ(r.righe[0][3], u"A_DT_1.xml"_s);
    EXPECT_EQ(r.righe[0][4], u"nota"_s);
}

TEST_F(ArchivioFE, OtherVersionAndBadNumbersAreReported)
{
    mail::RecordFE r;
    // Version 9 tag, then nine empty lines, then xx in the tenth header line, where the channel
    // sits. Both flags are raised, the channel stays 0, and with no rows eight unused rows remain.
    const QByteArray b = "$cFe#9\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nxx\r\n";
    const mail::LetturaRecordFE l = mail::LeggiRecordFE(b, r);
    EXPECT_TRUE(l.versioneErrata);
    EXPECT_TRUE(l.datiErrati);
    EXPECT_EQ(r.canale, 0);
    EXPECT_EQ(r.righe.size(), 8u);
}

TEST_F(ArchivioFE, CutShortFilesReadWithoutHarm)
{
    const QByteArray intero = bytesEsempio();
    // Every seventh prefix of the sample, the empty one included, must read into a grid of 5 to
    // 998 rows.
    for (qsizetype n = 0; n < intero.size(); n += 7) {
        mail::RecordFE r;
        (void)mail::LeggiRecordFE(intero.left(n), r);
        EXPECT_GE(r.righe.size(), 5u);
        EXPECT_LE(r.righe.size(), 998u);
    }
    // After the 44 header and reserved lines, huge stored counts must cap the grid at 998 rows.
    // 2147483647 is the int maximum, the edge where adding eight would overflow an int.
    for (const QByteArray& n : {QByteArray("99999999"), QByteArray("2147483647")}) {
        mail::RecordFE r;
        (void)mail::LeggiRecordFE("$cFe#1\r\n" + righe(44) + fine + n + "\r\n", r);
        EXPECT_EQ(r.righe.size(), 998u);
    }
    mail::RecordFE r;
    (void)mail::LeggiRecordFE("$cFe#1\r\n" + righe(44) + fine + "-3\r\n", r);
    EXPECT_EQ(r.righe.size(), 5u);
}

TEST_F(ArchivioFE, FullDiskKeepsTheOldRecord)
{
    const QString p = percorso(u"FT-2024-A-1-.cdx"_s);
    ASSERT_TRUE(mail::SalvaRecordFE(p, recordEsempio()).ok);
    const QByteArray vecchio = testsupport::readBytes(p);
    mail::RecordFE grande = recordEsempio();
    // Two hundred more notifications make a record much larger than the one already saved.
    for (int i = 0; i < 200; ++i)
        (void)mail::RegistraNotificaDaFile(grande, u"F_NS_"_s + QString::number(i) + u".xml"_s,
                                           u"01/01/2024"_s);
    // The save runs in a child process, with 4096 as runInChild's second argument. Exit code 3
    // means SalvaRecordFE reported failure; the file must still hold the earlier bytes and still
    // load, so a failed save must not have replaced the old record.
    const testsupport::ChildOutcome esito = testsupport::runInChild(
        [&](QByteArray&) { return mail::SalvaRecordFE(p, grande).ok ? 0 : 3; }, 4096);
    ASSERT_TRUE(esito.exited);
    EXPECT_EQ(esito.exitCode, 3);
    EXPECT_EQ(testsupport::readBytes(p), vecchio);
    mail::RecordFE letto;
    mail::LetturaRecordFE l;
    ASSERT_TRUE(mail::CaricaRecordFE(p, letto, l).ok);
    EXPECT_EQ(letto.numero, u"15"_s);
    // A path with no file behind it loads as a failure.
    EXPECT_FALSE(mail::CaricaRecordFE(percorso(u"manca.cdx"_s), letto, l).ok);
}

TEST_F(ArchivioFE, NameFromEightComponents)
{
    mail::DocumentoFE d;
    d.sigla = u"FT"_s;
    d.anno = 2024;
    d.serie = u"A"_s;
    d.numero = u"15"_s;
    d.cliente = u"Rossi-Bianchi S.r.l."_s;
    d.data = QDate(2024, 3, 5);
    d.partitaIva = u"01234567890"_s;
    d.codiceFiscale = u" RSSMRA80A01F205X "_s;
    // The hyphen becomes a space and the dots are dropped, so the customer cannot add separators;
    // every component ends with its own hyphen.
    EXPECT_EQ(mail::ComponenteNomeFE(d.cliente), u"Rossi Bianchi Srl-"_s);
    // Order: prefix, year, series, number, customer, date as ddMMyyyy, VAT number, then tax code
    // trimmed of spaces, each followed by a hyphen, then .cdx.
    EXPECT_EQ(mail::NomeFileArchivioFE(d),
              u"FT-2024-A-15-Rossi Bianchi Srl-05032024-01234567890-RSSMRA80A01F205X-.cdx"_s);
    // Slashes in customer or number must not leave a directory separator in the name.
    d.cliente = u"../../etc/passwd"_s;
    d.numero = u"1/2"_s;
    EXPECT_FALSE(mail::NomeFileArchivioFE(d).contains(u'/'));
}

TEST_F(ArchivioFE, NotificationKindsByMarker)
{
    struct Caso {
        const char16_t* nome;
        int tipo;
        const char16_t* foglio;
    };
    // Markers match in any letter case. An unknown marker gives kind 0, and a marker in a
    // directory part is not looked at. Kind 0 and kinds without a sheet of their own fall back to
    // the AT sheet.
    const std::vector<Caso> casi = {
        {u"IT01234567890_abcde_RC_001.xml", 3, u"RC_v1.1.xsl"},
        {u"it01234567890_abcde_ns_001.xml", 1, u"NS_v1.1.xsl"},
        {u"X_MT_1_NS_2.xml", 1, u"NS_v1.1.xsl"},
        {u"X_MC_1.xml", 4, u"MC_v1.1.xsl"},
        {u"X_SE_1.xml", 5, u"SE_v1.0.xsl"},
        {u"X_NE_1.xml", 7, u"NE_v1.0.xsl"},
        {u"X_EC_1.xml", 8, u"EC_v1.0.xsl"},
        {u"X_DT_1.xml", 9, u"DT_v1.0.xsl"},
        {u"X_AT_1.xml", 10, u"AT_v1.1.xsl"},
        {u"X_ZZ_1.xml", 0, u"AT_v1.1.xsl"},
        {u"/cartella_RC_/file.xml", 0, u"AT_v1.1.xsl"},
    };
    for (const Caso& c : casi) {
        const QString nome = QString::fromUtf16(c.nome);
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(mail::TipoNotificaDaFile(nome), c.tipo);
        EXPECT_EQ(mail::FoglioStileNotifica(c.tipo), QString::fromUtf16(c.foglio));
    }
    EXPECT_EQ(mail::DescrizioneNotificaDaFile(u"IT01234567890_abcde_RC_001.xml"_s),
              u"RC - Ricevuta di consegna"_s);
    // Kind 6 shares the SE sheet.
    EXPECT_EQ(mail::FoglioStileNotifica(6), u"SE_v1.0.xsl"_s);
    EXPECT_EQ(mail::FoglioStileNotifica(11), u"AT_v1.1.xsl"_s);
    EXPECT_EQ(mail::VoceEsitoNotifica(11), u"Altro ..."_s);
    // A channel of -1 proposes 1 or 0 depending on the flag, and 40 is brought down to 7.
    EXPECT_EQ(mail::CanaleProposto(-1, true), 1);
    EXPECT_EQ(mail::CanaleProposto(-1, false), 0);
    EXPECT_EQ(mail::CanaleProposto(40, false), 7);
}

TEST_F(ArchivioFE, ANotificationIsRegisteredOnce)
{
    mail::RecordFE r;
    mail::AzzeraGrigliaFE(r, 7);
    int riga = 0;
    // Surrounding spaces are trimmed, and the 1-based row used is returned through the pointer.
    // The same name again, even with another date, is refused, and so is a blank name.
    EXPECT_TRUE(mail::RegistraNotificaDaFile(r, u" A_RC_1.xml "_s, u"02/02/2024"_s, &riga));
    EXPECT_EQ(riga, 1);
    EXPECT_FALSE(mail::RegistraNotificaDaFile(r, u"A_RC_1.xml"_s, u"03/02/2024"_s));
    EXPECT_FALSE(mail::RegistraNotificaDaFile(r, u"  "_s, u"03/02/2024"_s));
    // The kind 3 and its description both come from the _RC_ marker.
    EXPECT_EQ(r.righe[0], (mail::RigaNotifica{u"1"_s, u"02/02/2024"_s, u"3"_s, u"A_RC_1.xml"_s,
                                              u"RC - Ricevuta di consegna"_s}));
    EXPECT_TRUE(r.fase4);
    // Names without a marker are still accepted; once the grid fills it grows, and the new rows
    // keep their numbers.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(mail::RegistraNotificaDaFile(r, u"B"_s + QString::number(i), u"x"_s));
    EXPECT_EQ(r.righe.size(), 15u);  // grown by nine numbered rows
    EXPECT_EQ(r.righe[14][0], u"15"_s);
}

TEST_F(ArchivioFE, NotificationsAreFoundInTheYearFolder)
{
    // Only the two notifications of invoice 00001 must match, one of them with a lower-case name
    // and an upper-case extension; the 00002 receipt has another prefix, and the invoice XML
    // itself has no marker.
    for (const QString& n : {u"IT01_00001_RC_001.xml"_s, u"it01_00001_NS_002.XML"_s,
                             u"IT01_00002_RC_001.xml"_s, u"IT01_00001.xml"_s})
        testsupport::writeBytes(percorso(n), "<x/>");
    mail::RecordFE r;
    mail::AzzeraGrigliaFE(r, 7);
    EXPECT_TRUE(mail::CercaNotificheFE(r, m_dir.path(), u"IT01_00001"_s, u"04/04/2024"_s));
    EXPECT_EQ(mail::RigheNotificheUsate(r), 2);
    // A second search finds only rows already registered and returns false; an empty prefix finds
    // nothing.
    EXPECT_FALSE(mail::CercaNotificheFE(r, m_dir.path(), u"IT01_00001"_s, u"04/04/2024"_s));
    EXPECT_FALSE(mail::CercaNotificheFE(r, m_dir.path(), QString(), u"04/04/2024"_s));
}

TEST_F(ArchivioFE, YearFolderGetsOnlyTheStyleSheets)
{
    const QString help = percorso(u"help"_s);
    ASSERT_TRUE(QDir().mkpath(help));
    // The help folder gets every expected sheet plus an executable that must not be copied.
    for (const QString& f : mail::FogliStileCartellaFE(QDate(2024, 5, 1)))
        testsupport::writeBytes(help + u'/' + f, f.toUtf8());
    testsupport::writeBytes(help + u"/Visualizza.exe"_s, "MZ");
    const QString xml = percorso(u"Xml"_s) + u'/';
    const mail::CartellaFE c = mail::PreparaCartellaAnnoFE(xml, 2024, {help}, QDate(2024, 5, 1));
    ASSERT_TRUE(c.ok);
    // The year folder is Anno_ plus the year under the base path given, and nothing is reported
    // missing.
    EXPECT_EQ(c.percorso, xml + u"Anno_2024"_s);
    EXPECT_TRUE(c.mancanti.isEmpty());
    const QStringList copiati = QDir(c.percorso).entryList(QDir::Files, QDir::Name);
    // Exactly ten files arrive, including the invoice and AT sheets but not the executable.
    EXPECT_EQ(copiati.size(), 10);
    EXPECT_TRUE(copiati.contains(u"fatturapa_v1.2.xsl"_s));
    EXPECT_TRUE(copiati.contains(u"AT_v1.1.xsl"_s));
    EXPECT_FALSE(copiati.contains(u"Visualizza.exe"_s));

    // A folder that holds the control sheet is left alone.
    QFile::remove(c.percorso + u"/NS_v1.1.xsl"_s);
    (void)mail::PreparaCartellaAnnoFE(xml, 2024, {help}, QDate(2024, 5, 1));
    EXPECT_FALSE(QFileInfo::exists(c.percorso + u"/NS_v1.1.xsl"_s));

    // An earlier date picks the older invoice sheet, and the period code changes from 0 to 1
    // between the two dates tested.
    EXPECT_TRUE(mail::FogliStileCartellaFE(QDate(2015, 3, 1)).contains(u"fatturapa_v1.0.xsl"_s));
    EXPECT_EQ(mail::CodicePeriodoTesto(QDate(2015, 1, 31)), u"0"_s);
    EXPECT_EQ(mail::CodicePeriodoTesto(QDate(2016, 12, 31)), u"1"_s);

    // A regular file standing where the base folder should be makes preparation fail.
    testsupport::writeBytes(percorso(u"file"_s), "x");
    EXPECT_FALSE(
        mail::PreparaCartellaAnnoFE(percorso(u"file"_s), 2024, {help}, QDate(2024, 5, 1)).ok);
}

}  // namespace

// A signed document is a PKCS#7 envelope with its content, an XML with an XML signature inside
// (XAdES) or a PDF with a signature field; the chooser offers the three.
TEST(FileFirmatoFE, Issue90_APkcs7EnvelopeAnXmlSignedInsideOrASignedPdf)
{
    using fatturatest::fatturaEsempio;
    using fatturatest::firmati;
    using fatturatest::leggi;
    QByteArray xades = fatturaEsempio();
    // The empty signature element goes just before the last closing tag, inside the root element.
    xades.insert(xades.lastIndexOf("</"),
                 "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/>");
    QByteArray altraFirma = fatturaEsempio();
    altraFirma.insert(altraFirma.lastIndexOf("</"), "<Signature xmlns=\"urn:altro\"/>");
    QByteArray rotto = xades;
    // A stray < inside the signature tag breaks the XML there; since this case expects false,
    // finding the element's bytes is not enough.
    rotto.replace("<ds:Signature", "<ds:Signature <");
    // The signed sample holds a /Type /Sig object with a /ByteRange; the plain PDF has neither.
    const QByteArray pdf = "%PDF-1.7\n1 0 obj << /Type /Sig /ByteRange [0 10 20 30] >>\n%%EOF\n";
    const struct {
        const char* nome;
        QByteArray bytes;
        bool firmato;
    } casi[] = {
        {"p7m", leggi(firmati().der), true},
        {"detached p7m", leggi(firmati().derStaccato), false},
        {"plain XML", fatturaEsempio(), false},
        {"XAdES", xades, true},
        {"Signature of another namespace", altraFirma, false},
        {"XML broken before its signature", rotto, false},
        {"signed PDF", pdf, true},
        {"plain PDF", "%PDF-1.4\n%%EOF\n", false},
        {"nothing", QByteArray(), false},
    };
    // A detached envelope without its content, a signature element of another namespace and empty
    // input all count as unsigned.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(mail::FileFirmatoFE(c.bytes), c.firmato);
    }
    EXPECT_TRUE(mail::FiltroFileFirmatoFE(u"F1"_s).endsWith(u"|File Xml|*.xml|File pdf|*.pdf"_s));
    EXPECT_EQ(mail::TitoloFileFirmatoFE(), u"File dopo l’eventuale firma digitale del documento"_s);
}

namespace {

// Loading tells a missing record, an empty one, one that cannot be read and one read only in
// part apart; only a whole record or none at all may be saved over by a phase.
TEST_F(ArchivioFE, Issue106_LoadingTellsMissingEmptyUnreadableAndPartReadApart)
{
    // Messages shown during the test go to the recording presenter for as long as the guard lives.
    base::RecordingPresenter rec;
    base::ScopedPresenter guardia(&rec);
    mail::DocumentoFE d;
    d.sigla = u"FT"_s;
    d.anno = 2025;
    d.numero = u"7"_s;
    d.data = QDate(2025, 1, 15);
    const QString p = percorso(u"FT-2025-A-7-.CDX"_s);
    struct Caso {
        const char* caso;
        std::function<void(const QString&)> scrivi;
        mail::LetturaArchivioFE atteso;
        QString messaggio;
    };
    std::vector<Caso> casi = {
        {"missing", [](const QString&) {}, mail::LetturaArchivioFE::Mancante, QString()},
        {"empty", [](const QString& f) { fatturatest::scrivi(f, {}); },
         mail::LetturaArchivioFE::Mancante, QString()},
        {"whole", [](const QString& f) { fatturatest::scrivi(f, fatturatest::recordConStorico()); },
         mail::LetturaArchivioFE::Letto, QString()},
    };
    // The three damaged records pair by index with the messages and outcomes below: bad numbers
    // and a partial read both load in part, and a file too large is not read at all.
    const std::vector<fatturatest::RecordDanneggiato> danneggiati =
        fatturatest::recordDanneggiati();
    const QString messaggi[] = {u"Dati numerici errati"_s, u": letto solo in parte"_s,
                                u": File troppo grande"_s};
    const mail::LetturaArchivioFE esiti[] = {mail::LetturaArchivioFE::InParte,
                                             mail::LetturaArchivioFE::InParte,
                                             mail::LetturaArchivioFE::NonLetto};
    for (std::size_t i = 0; i < danneggiati.size(); ++i)
        casi.push_back({danneggiati[i].caso, danneggiati[i].scrivi, esiti[i], messaggi[i]});
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        // The record is named in another case than the one looked up.
        const QString cercato = percorso(u"FT-2025-A-7-.cdx"_s);
        // Both spellings are removed, so each case starts only with what its writer creates.
        QFile::remove(p);
        QFile::remove(cercato);
        c.scrivi(p);
        rec.clear();
        // The same error again within moments is not shown twice.
        base::statoMessaggi().UltimoErrore.clear();
        mail::RecordFE r;
        const mail::LetturaArchivioFE esito = mail::LeggiArchivioFE(cercato, d, r);
        EXPECT_EQ(esito, c.atteso);
        // Loading reports success for whole and partly read records alike.
        EXPECT_EQ(mail::CaricaArchivioFE(cercato, d, r),
                  c.atteso == mail::LetturaArchivioFE::Letto ||
                      c.atteso == mail::LetturaArchivioFE::InParte);
        const QString testi = rec.texts().join(u'\n');
        if (c.messaggio.isEmpty())
            EXPECT_TRUE(testi.isEmpty()) << testi.toStdString();
        else
            EXPECT_TRUE(testi.contains(c.messaggio)) << testi.toStdString();
        // Bytes before the update, to check that a refused update leaves them alone.
        const QByteArray prima = testsupport::readBytes(p);
        rec.clear();
        const bool aggiornato =
            mail::AggiornaArchivioFE(cercato, d, [](mail::RecordFE& x) { x.fase5 = true; });
        // An empty file is classed as missing, so it may be rewritten like a missing one.
        const bool scrivibile = c.atteso == mail::LetturaArchivioFE::Letto ||
                                c.atteso == mail::LetturaArchivioFE::Mancante;
        EXPECT_EQ(aggiornato, scrivibile);
        if (!scrivibile) {
            EXPECT_EQ(testsupport::readBytes(p), prima);
            EXPECT_TRUE(rec.texts().join(u'\n').contains(
                u"Archivio del documento non aggiornato: "_s + cercato));
            continue;
        }
        mail::RecordFE dopo;
        ASSERT_EQ(mail::LeggiArchivioFE(cercato, d, dopo), mail::LetturaArchivioFE::Letto);
        EXPECT_TRUE(dopo.fase5);
        // A whole record keeps its history; a new one starts from the document.
        EXPECT_EQ(mail::RigheNotificheUsate(dopo),
                  c.atteso == mail::LetturaArchivioFE::Letto ? 3 : 0);
        // A missing or empty record is rebuilt from the document, whose number is 7.
        EXPECT_EQ(dopo.numero, u"7"_s);
        // One file only: the update rewrote the file found under the other case and did not add a
        // second.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1);
    }
}

}  // namespace
