/*
 * Tests the "~"-separated string in which a document header stores its e-invoice window data.
 * ComponiDatiFatturaElettronica writes a DatiCreazioneFE into the string and
 * CaricaDatiFatturaElettronica reads it back. Reading reports a wrong version or bad numbers in an
 * EsitoDatiFE, which MostraEsitoDatiFE shows through the presenter. The same data feed the
 * defaults file and the CSV export's fields 61 to 89 through CampiCsvDatiFE. The tests also cover
 * the error-list file and the names of XML and attachment files. The fixture resets global state
 * and installs a recording presenter around every test.
 */
#include "base/presenter.h"
#include "docprint/dati_fattura_xml.h"
#include "docstore/esporta_csv.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

class DatiFatturaXmlTest : public ::testing::Test {
protected:
    // Global state is reset before the recording presenter is installed, so messages left over
    // from another test cannot reach m_rec.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::setPresenter(&m_rec);
    }
    void TearDown() override
    {
        // The presenter is cleared before m_rec, a member, is destroyed, so no pointer to it
        // remains after the test.
        base::setPresenter(nullptr);
        platform::resetAllState();
    }
    // Files live in the temporary folder, which QTemporaryDir removes by default when the fixture
    // is destroyed.
    QString percorso(const QString& nome) const { return m_dir.filePath(nome); }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
};

// Every kind of value set away from its default.
DatiCreazioneFE datiPieni()
{
    DatiCreazioneFE d;
    d.Ed_IT6 = u"FR"_s;
    d.CheckBox_Fis6 = true;
    d.Ed_TitOnor6 = u"Dott."_s;
    d.Ed_CodUf1 = u"ABC1234"_s;
    d.Ed_NumInvio1 = u"00012"_s;
    d.Ed_ProgrFile1 = u"0000A"_s;
    d.Cb_EsCas4 = 7;
    d.Cb_EsigIva5 = 3;
    d.Cb_TipDoc4 = 6;
    d.Cb_TipoPag6 = 0;
    d.Cb_CondPag6 = 11;
    d.Cbt_Divisa4 = u"USD"_s;
    d.CheckBox_BolVirt = true;
    d.CheckBox_218 = true;
    d.CheckBox_24 = true;
    // A 14-digit value in the slot that, from period 1, carries the certified mail instead.
    d.Ed_21161 = u"01234567890123"_s;
    d.Ed_21162 = u"2,00"_s;
    d.Ed_Causale = u"Vendita àèì"_s;
    d.Ed_2199o = u"10"_s;
    d.Ed_TitV = u"Sig."_s;
    GrigliaFE& p = d.griglia(GrigliaDatiFE::Pagamenti);
    p.impostaCella(1, colModalita, u"MP05"_s);
    p.impostaCella(1, colDataScad, u"31/01/2025"_s);
    p.impostaCella(1, colImporto, u"122,00"_s);
    p.impostaCella(1, colIban, u"IT60X0542811101000000123456"_s);
    p.impostaCella(1, colCodicePagamento, u"PAG1"_s);
    p.impostaCella(2, 0, u"solo il numero"_s);  // no key column: not saved
    // Row 2 has no key column and is dropped when saved, so this row reads back as row 2.
    p.impostaCella(3, colModalita, u"MP12"_s);
    GrigliaFE& ddt = d.griglia(GrigliaDatiFE::Ddt);
    ddt.impostaCella(1, 0, u"15"_s);
    ddt.impostaCella(1, 1, u"10/01/2025"_s);
    d.griglia(GrigliaDatiFE::Causali).impostaCella(1, 0, u"Prima causale"_s);
    d.CheckBox_25 = true;
    d.Ed_PecCl1 = u"cliente@pec.it"_s;
    d.RadioButton_Prv6 = true;
    d.Ed_15135_Eori = u"EORI9"_s;
    d.RadioGroup_16 = 2;
    d.CheckBox_144_RapprIt = true;
    d.Ed_1444_Cogn = u"Rossi"_s;
    d.CheckBox_Autofat = true;
    return d;
}

}  // namespace

TEST_F(DatiFatturaXmlTest, EmptyDataHold111ValuesStartingWithTheVersion)
{
    const QString s = ComponiDatiFatturaElettronica(DatiCreazioneFE(), 0);
    // The string starts with the version "$1", then the default country "IT", then an empty value.
    // Every value, the last one included, is followed by a "~".
    EXPECT_TRUE(s.startsWith(u"$1~IT~~"_s));
    EXPECT_EQ(s.count(u'~'), valoriDatiFE);
    EXPECT_TRUE(s.endsWith(u"~"_s));
}

TEST_F(DatiFatturaXmlTest, DataStringRoundTrips)
{
    const DatiCreazioneFE d = datiPieni();
    const QString s = ComponiDatiFatturaElettronica(d, 0);
    DatiCreazioneFE letti;
    const EsitoDatiFE e = CaricaDatiFatturaElettronica(s, letti);
    EXPECT_FALSE(e.versioneErrata);
    EXPECT_FALSE(e.datiErrati);
    // Writing what was read gives back the same string, so no value is lost or moved.
    EXPECT_EQ(ComponiDatiFatturaElettronica(letti, 0), s);
    EXPECT_EQ(letti.Ed_IT6, u"FR"_s);
    EXPECT_EQ(letti.Cb_TipDoc4, 6);
    EXPECT_EQ(letti.Cb_TipoPag6, 0);
    EXPECT_EQ(letti.Cb_CondPag6, 11);
    EXPECT_EQ(letti.Ed_21161, u"01234567890123"_s);
    EXPECT_EQ(letti.Ed_Causale, u"Vendita àèì"_s);
    EXPECT_TRUE(letti.RadioButton_Prv6);
    EXPECT_EQ(letti.RadioGroup_16, 2);
    EXPECT_TRUE(letti.CheckBox_Autofat);
    const GrigliaFE& p = letti.griglia(GrigliaDatiFE::Pagamenti);
    // Two of the three filled rows survive. The payment grid shows at least 4 rows, one more than
    // its data rows, so 2 rows give 4.
    ASSERT_EQ(p.righe.size(), 2u);
    EXPECT_EQ(p.RowCount, 4);
    EXPECT_EQ(p.cella(1, colIban), u"IT60X0542811101000000123456"_s);
    EXPECT_EQ(p.cella(2, colModalita), u"MP12"_s);
    EXPECT_EQ(letti.griglia(GrigliaDatiFE::Ddt).RowCount, 5);
    EXPECT_EQ(letti.griglia(GrigliaDatiFE::Ddt).cella(1, 1), u"10/01/2025"_s);
    EXPECT_EQ(letti.griglia(GrigliaDatiFE::Causali).cella(1, 0), u"Prima causale"_s);
}

TEST_F(DatiFatturaXmlTest, ShortOrEmptyStringGivesTheWindowDefaults)
{
    DatiCreazioneFE d;
    d.Cb_TipoPag6 = 2;
    d.Cb_CondPag6 = 9;
    d.Ed_IT6 = u"DE"_s;
    d.Cbt_Divisa4 = u"GBP"_s;
    // An empty string resets the payment combos, the country and the currency to the window's
    // defaults and overwrites the values set above.
    const EsitoDatiFE e = CaricaDatiFatturaElettronica(QString(), d);
    EXPECT_FALSE(e.versioneErrata);
    EXPECT_EQ(d.Cb_TipoPag6, 1);
    EXPECT_EQ(d.Cb_CondPag6, 4);
    EXPECT_EQ(d.Ed_IT6, u"IT"_s);
    EXPECT_EQ(d.Cbt_Divisa4, u"EUR"_s);

    // A full string keeps an empty position as position 0.
    DatiCreazioneFE zero;
    zero.Cb_TipoPag6 = 0;
    zero.Cb_CondPag6 = 0;
    DatiCreazioneFE letti;
    (void)CaricaDatiFatturaElettronica(ComponiDatiFatturaElettronica(zero, 0), letti);
    EXPECT_EQ(letti.Cb_TipoPag6, 0);
    EXPECT_EQ(letti.Cb_CondPag6, 0);
}

TEST_F(DatiFatturaXmlTest, WrongVersionIsReportedAndStillLoads)
{
    QString s = ComponiDatiFatturaElettronica(datiPieni(), 0);
    // Only the version mark changes; the values are still loaded.
    s.replace(0, 2, u"$2"_s);
    DatiCreazioneFE d;
    const EsitoDatiFE e = CaricaDatiFatturaElettronica(s, d);
    EXPECT_TRUE(e.versioneErrata);
    EXPECT_EQ(d.Ed_CodUf1, u"ABC1234"_s);
    MostraEsitoDatiFE(e);
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().first().contains(u"Versione Fattura Elettronica errata"_s));
}

TEST_F(DatiFatturaXmlTest, BadNumbersAreReportedTogether)
{
    QStringList v = ComponiDatiFatturaElettronica(DatiCreazioneFE(), 0).split(u'~');
    // Index 0 holds the version, so list index n is value n + 1.
    v[11] = u"x1"_s;  // Cb_TipDoc4
    v[14] = u"y"_s;   // Cb_TpCas4
    DatiCreazioneFE d;
    const EsitoDatiFE e = CaricaDatiFatturaElettronica(v.join(u'~'), d);
    EXPECT_TRUE(e.datiErrati);
    // A value that does not parse loads as 0, and loading goes on.
    EXPECT_EQ(d.Cb_TipDoc4, 0);
    MostraEsitoDatiFE(e);
    // Both bad values lead to a single message, whose text includes the bad value y in brackets.
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().first().contains(
        u"Dati numerici errati -> nei dati della Fattura Elettronica [y]"_s))
        << m_rec.texts().first().toStdString();
}

TEST_F(DatiFatturaXmlTest, ValuesAreCleanedAndCut)
{
    DatiCreazioneFE d;
    d.Ed_Causale = u"  a~b\tc  "_s + QString(4000, u'z');
    d.Ed_2110 = u"dopo"_s;
    DatiCreazioneFE letti;
    (void)CaricaDatiFatturaElettronica(ComponiDatiFatturaElettronica(d, 0), letti);
    // The value is cut to 3000 characters. Leading spaces are dropped, the "~" becomes a space so
    // it cannot split the string, and the tab is removed, giving "a bc  zz…".
    EXPECT_EQ(letti.Ed_Causale.size(), 3000);
    EXPECT_TRUE(letti.Ed_Causale.startsWith(u"a bc  zz"_s));
    // The value after the long one is still in its place, so cleaning did not shift later fields.
    EXPECT_EQ(letti.Ed_2110, u"dopo"_s);
}

TEST_F(DatiFatturaXmlTest, FromPeriodOneTheStampNumberSlotCarriesTheCertifiedMail)
{
    const DatiCreazioneFE d = datiPieni();
    DatiCreazioneFE letti;
    (void)CaricaDatiFatturaElettronica(ComponiDatiFatturaElettronica(d, 1), letti);
    // At period 1 the certified mail is written in the slot of Ed_21161, so both fields read back
    // as the mail.
    EXPECT_EQ(letti.Ed_21161, u"cliente@pec.it"_s);
    EXPECT_EQ(letti.Ed_PecCl1, u"cliente@pec.it"_s);
}

TEST_F(DatiFatturaXmlTest, GridRowCountsAreBoundedOnReading)
{
    struct Caso {
        QString conteggio;
        int righe;
        int rowCount;
    };
    // With no rows before it, the payment grid's count is value 81.
    const std::vector<Caso> casi = {
        {u"0"_s, 0, 4}, {u"-3"_s, 0, 4}, {u"1"_s, 1, 4}, {u"5"_s, 5, 6}, {u"100000"_s, 998, 999}};
    // Counts are bounded. 0 or a negative count gives no rows and the minimum RowCount of 4. 5
    // gives 5 rows and RowCount 6. 100000 is cut to 998 rows and RowCount 999.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.conteggio.toStdString());
        QStringList v = ComponiDatiFatturaElettronica(DatiCreazioneFE(), 0).split(u'~');
        v[80] = c.conteggio;
        DatiCreazioneFE d;
        (void)CaricaDatiFatturaElettronica(v.join(u'~'), d);
        EXPECT_EQ(d.griglia(GrigliaDatiFE::Pagamenti).righe.size(), size_t(c.righe));
        EXPECT_EQ(d.griglia(GrigliaDatiFE::Pagamenti).RowCount, c.rowCount);
    }
}

TEST_F(DatiFatturaXmlTest, CutShortStringsLoadWithoutCrashing)
{
    const QString s = ComponiDatiFatturaElettronica(datiPieni(), 0);
    // Every seventh prefix of a full string is loaded. Whatever was read must then round-trip
    // unchanged.
    for (qsizetype n = 0; n < s.size(); n += 7) {
        DatiCreazioneFE d;
        (void)CaricaDatiFatturaElettronica(s.left(n), d);
        DatiCreazioneFE copia;
        const QString scritta = ComponiDatiFatturaElettronica(d, 0);
        (void)CaricaDatiFatturaElettronica(scritta, copia);
        ASSERT_EQ(ComponiDatiFatturaElettronica(copia, 0), scritta) << n;
    }
}

TEST_F(DatiFatturaXmlTest, DefaultsFileRoundTripsAndAMissingFileKeepsTheValues)
{
    const QString file = percorso(u"ParDocXml9.dat"_s);
    DatiCreazioneFE d;
    d.Cb_TipDoc4 = 9;
    EsitoDatiFE e;
    // A missing file is no error and leaves the values already there, such as Cb_TipDoc4 9.
    ASSERT_TRUE(CaricaDefaultFE(file, d, e).ok);
    EXPECT_EQ(d.Cb_TipDoc4, 9);

    ASSERT_TRUE(SalvaDefaultFE(file, datiPieni(), 0).ok);
    const QByteArray bytes = readBytes(file);
    // Besides the version, the start holds the country FR and the ticked CheckBox_Fis6 as "1". The
    // line ends with a "~" and CRLF.
    EXPECT_TRUE(bytes.startsWith("$1~FR~1~"));
    EXPECT_TRUE(bytes.endsWith("~\r\n"));
    EXPECT_TRUE(bytes.contains("Vendita \xE0\xE8\xEC"));  // Windows-1252
    DatiCreazioneFE letti;
    ASSERT_TRUE(CaricaDefaultFE(file, letti, e).ok);
    EXPECT_FALSE(e.versioneErrata);
    // Saving what was loaded gives the same bytes again.
    ASSERT_TRUE(SalvaDefaultFE(percorso(u"copia.dat"_s), letti, 0).ok);
    EXPECT_EQ(readBytes(percorso(u"copia.dat"_s)), bytes);

    // Only the first line counts; LF alone ends it too.
    writeBytes(file, "$1~DE~\nseconda riga");
    ASSERT_TRUE(CaricaDefaultFE(file, letti, e).ok);
    EXPECT_EQ(letti.Ed_IT6, u"DE"_s);

    // The file is found whatever the case of its name.
    ASSERT_TRUE(QFile::rename(file, percorso(u"PARDOCXML9.DAT"_s)));
    QString datiFE;
    // The raw first line is returned without its line ending.
    ASSERT_TRUE(LeggiDefaultFE(file, datiFE).ok);
    EXPECT_EQ(datiFE, u"$1~DE~"_s);
    DatiCreazioneFE maiuscolo;
    ASSERT_TRUE(CaricaDefaultFE(file, maiuscolo, e).ok);
    EXPECT_EQ(maiuscolo.Ed_IT6, u"DE"_s);
}

TEST_F(DatiFatturaXmlTest, FailedDefaultsSaveLeavesTheOldFileWhole)
{
    const QString file = percorso(u"ParDocXml9.dat"_s);
    ASSERT_TRUE(SalvaDefaultFE(file, DatiCreazioneFE(), 0).ok);
    const QByteArray vecchio = readBytes(file);
    // The save runs in a child process given a limit of the old file's size, so the longer new
    // content cannot be written in full. A 0 exit code means the save reported failure.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray&) {
            DatiCreazioneFE d = datiPieni();
            d.Ed_Causale = QString(2500, u'X');
            return SalvaDefaultFE(file, d, 0).ok ? 1 : 0;
        },
        rlim_t(vecchio.size()));
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0) << "the save says it succeeded";
    // The failed save must leave the earlier bytes untouched.
    EXPECT_EQ(readBytes(file), vecchio);
}

TEST_F(DatiFatturaXmlTest, ErrorListBelongsToTheCaptionItWasSavedWith)
{
    const QString file = percorso(u"ErroriXml.dat"_s);
    // A missing file gives an empty list.
    EXPECT_TRUE(CaricaErroriXml(file, u"Titolo"_s).isEmpty());
    ASSERT_TRUE(SalvaErroriXml(file, u"Fattura N. 7"_s, {u"riga 1"_s, u"riga è 2"_s}).ok);
    // The caption line comes first, then the error lines, each ended by CRLF and encoded in
    // Windows-1252, so "è" becomes byte E8.
    EXPECT_EQ(readBytes(file), QByteArray("Fattura N. 7\r\nriga 1\r\nriga \xE8 2\r\n"));
    EXPECT_EQ(CaricaErroriXml(file, u"Fattura N. 7"_s), (QStringList{u"riga 1"_s, u"riga è 2"_s}));
    // A list saved under another caption is not returned.
    EXPECT_TRUE(CaricaErroriXml(file, u"Fattura N. 8"_s).isEmpty());
}

TEST_F(DatiFatturaXmlTest, XmlFileNames)
{
    struct Caso {
        const char* nome;
        DatiNomeXml dati;
        bool nuovo;
        QString atteso;
    };
    DatiNomeXml base;
    base.codiceNazione = u"it"_s;
    base.idFiscale = u"01234567890"_s;
    base.Ed_ProgrFile1 = u"0000A"_s;
    base.progressivoInvio = u"00042"_s;
    base.anno = 2024;
    base.letteraSerie = u"B"_s;
    base.LetNumDoc = 7;
    auto con = [&](auto f) {
        DatiNomeXml d = base;
        f(d);
        return d;
    };
    // Examples: the country "it" is upper-cased; an empty progressive field falls back to
    // progressivoInvio "00042"; missing company data give eleven zeros; year and series give
    // "2024_B_00007", with the number padded to five digits. A stored name is kept unless a new
    // one is asked for. Folders are stripped from it, and a name that is only a folder falls back
    // to the built one. In "0/0.0*1 a-b" the "/", "." and "*" are dropped, while spaces and
    // hyphens stay.
    const std::vector<Caso> casi = {
        {"company and progressive", base, false, u"IT01234567890_0000A"_s},
        {"no progressive field", con([](DatiNomeXml& d) { d.Ed_ProgrFile1.clear(); }), false,
         u"IT01234567890_00042"_s},
        {"no company data", con([](DatiNomeXml& d) {
             d.codiceNazione.clear();
             d.idFiscale.clear();
         }),
         false, u"IT00000000000_0000A"_s},
        {"year and series", con([](DatiNomeXml& d) { d.NomeXmlAnnoSerieOk = true; }), false,
         u"2024_B_00007"_s},
        {"stored name", con([](DatiNomeXml& d) { d.nf_Xml = u"IT999_00001"_s; }), false,
         u"IT999_00001"_s},
        {"stored name, new asked", con([](DatiNomeXml& d) { d.nf_Xml = u"IT999_00001"_s; }), true,
         u"IT01234567890_0000A"_s},
        {"stored name with folders",
         con([](DatiNomeXml& d) { d.nf_Xml = u"..\\..\\etc/passwd"_s; }), false, u"passwd"_s},
        {"stored name that is only a folder", con([](DatiNomeXml& d) { d.nf_Xml = u"../"_s; }),
         false, u"IT01234567890_0000A"_s},
        {"odd characters dropped", con([](DatiNomeXml& d) { d.Ed_ProgrFile1 = u"0/0.0*1 a-b"_s; }),
         false, u"IT01234567890_0001 a-b"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(NomeFileXmlDoc(c.dati, c.nuovo), c.atteso);
    }
}

TEST_F(DatiFatturaXmlTest, XmlPathPrefersTheXmlFolderAndAttachmentsGetBareNames)
{
    const QString xml = m_dir.path() + u"/xml/"_s;
    const QString anno = m_dir.path() + u"/anno/"_s;
    ASSERT_TRUE(QDir().mkpath(xml));
    // With no file in the XML folder, the path points into the year folder.
    EXPECT_EQ(PercorsoXmlDoc(xml, anno, u"IT1_00001"_s), anno + u"IT1_00001.xml"_s);
    writeBytes(xml + u"IT1_00001.xml"_s, "<x/>");
    // Once the file exists in the XML folder, that path is preferred.
    EXPECT_EQ(PercorsoXmlDoc(xml, anno, u"IT1_00001"_s), xml + u"IT1_00001.xml"_s);
    // Folder parts are stripped from the name, so the path stays inside the year folder.
    EXPECT_EQ(PercorsoXmlDoc(xml, anno, u"../../IT1_00002"_s), anno + u"IT1_00002.xml"_s);
    // The attachment name is the XML name, "_" and the bare file name, with both "\" and "/" taken
    // as separators.
    EXPECT_EQ(NomeFileAllegatoDoc(u"IT1_00001"_s, u"C:\\Documenti\\ordine.pdf"_s),
              u"IT1_00001_ordine.pdf"_s);
    EXPECT_EQ(NomeFileAllegatoDoc(u"IT1_00001"_s, u"../../.ssh/id_rsa"_s), u"IT1_00001_id_rsa"_s);
}

namespace {

// What the e-invoice entry of a document holds for the CSV export's fields 61 to 89.
DatiCreazioneFE datiPerCsv()
{
    DatiCreazioneFE d;
    d.Cb_TipDoc4 = 2;
    d.Ed_21162 = u"2,00"_s;
    d.griglia(GrigliaDatiFE::Causali).impostaCella(1, 0, u"Merce in conto vendita"_s);
    d.griglia(GrigliaDatiFE::Causali).impostaCella(2, 0, u"Rif. § accordo"_s);
    d.CheckBox_218 = true;
    GrigliaFE& ddt = d.griglia(GrigliaDatiFE::Ddt);
    ddt.impostaCella(1, 0, u"12"_s);
    ddt.impostaCella(1, 1, u"05/03/2024"_s);
    ddt.impostaCella(1, 2, u"1"_s);
    // Filled but not in use: written empty.
    d.griglia(GrigliaDatiFE::Ordini).impostaCella(1, 1, u"ORD 5"_s);
    d.CheckBox_216 = true;
    GrigliaFE& collegate = d.griglia(GrigliaDatiFE::FattureCollegate);
    collegate.impostaCella(1, 0, u"1"_s);
    collegate.impostaCella(1, 1, u"FT 7"_s);
    collegate.impostaCella(1, 2, u"01/02/2024"_s);
    collegate.impostaCella(1, 6, u"CIG9"_s);
    d.Ed_Rif_126 = u"RIF126"_s;
    d.Ed_CodUf1 = u"UFE7XK"_s;
    d.Ed_NumInvio1 = u"ABC12"_s;
    d.Ed_ProgrFile1 = u"00007"_s;
    d.Ed_TitOnor6 = u"Dott."_s;
    d.Ed_NumEori6 = u"EORI1"_s;
    d.CheckBox_Fis6 = true;
    d.RadioButton_Prv6 = true;
    d.Ed_PecCl1 = u"ufficio@pec.it"_s;
    d.Cb_TipoPag6 = 2;
    d.CheckBox_24 = true;
    GrigliaFE& pagamenti = d.griglia(GrigliaDatiFE::Pagamenti);
    pagamenti.impostaCella(1, 0, u"1"_s);
    pagamenti.impostaCella(1, colModalita, u"MP05"_s);
    pagamenti.impostaCella(1, colDataScad, u"30/04/2024"_s);
    pagamenti.impostaCella(1, colImporto, u"122,00"_s);
    pagamenti.impostaCella(1, colIban, u"IT60X0542811101000000123456"_s);
    d.Cb_TipRit4 = 1;
    d.Cb_TpCas4 = 3;
    d.Ed_RifAmm4 = u"AMM-1"_s;
    return d;
}

// The 29 values expected for fields 61 to 89. Grid rows end each cell with "|", and rows are
// joined by "§". A "§" inside a value becomes a space, so "Rif. § accordo" turns into "Rif.
// accordo".
const QStringList campiCsvAttesi = {
    u"2"_s,  // 61
    u"2,00"_s,
    u"EUR"_s,
    u"Merce in conto vendita|§Rif.   accordo|"_s,
    u"12|05/03/2024|1|"_s,  // 65
    QString(),
    u"1|FT 7|01/02/2024||||CIG9|"_s,
    QString(),
    QString(),
    QString(),  // 70
    QString(),
    u"RIF126"_s,
    u"UFE7XK"_s,
    u"ABC12"_s,
    u"00007"_s,  // 75
    u"1"_s,
    u"Dott."_s,
    u"EORI1"_s,
    u"S"_s,
    u"IT"_s,  // 80
    u"N"_s,
    u"ufficio@pec.it"_s,
    u"2"_s,
    u"MP05|||30/04/2024|122,00||IT60X0542811101000000123456|"_s + QString(14, u'|'),
    u"1"_s,  // 85
    u"0"_s,
    u"3"_s,
    u"0"_s,
    u"AMM-1"_s,  // 89
};

// A minimal document marked for the e-invoice, carrying the given data string.
docstore::DocumentoDaEsportare documentoCsv(const QString& datiFE)
{
    docstore::DocumentoDaEsportare d;
    d.posizione = 1;
    d.testata.NumDoc = 1;
    d.testata.ALFN_FATT2 = u"1"_s;
    d.testata.FatturaPaOk = true;
    d.testata.sFattutaPa = datiFE;
    return d;
}

/// The CSV bytes with fields 61-89 of the header record set to campi (tabs, no explanation).
QByteArray csvConCampiFE(const docstore::DocumentoDaEsportare& d, const QStringList& campi)
{
    // Exports the document without the e-invoice callback, then puts the expected values into the
    // first record's tab-separated slots.
    const QString senza =
        platform::decodeCp1252(docstore::TestoDocumentoCsv(d, docstore::ParametriCsv{}, false));
    QStringList righe = senza.split(u"\r\n"_s);
    QStringList testata = righe[0].split(u'\t');
    // "01" and the progressive come before field 1.
    for (qsizetype i = 0; i < campi.size(); ++i) {
        // Each slot must be empty without the callback, so the e-invoice fields are the only
        // difference between the two exports.
        EXPECT_TRUE(testata[1 + docstore::primoCampoFE + i].isEmpty());
        testata[1 + docstore::primoCampoFE + i] = campi[i];
    }
    righe[0] = testata.join(u'\t');
    return platform::encodeCp1252(righe.join(u"\r\n"_s));
}

}  // namespace

TEST_F(DatiFatturaXmlTest, CsvExportWritesTheElectronicInvoiceDataByteForByte)
{
    const docstore::DocumentoDaEsportare d =
        documentoCsv(ComponiDatiFatturaElettronica(datiPerCsv(), 0));
    docstore::ParametriCsv p;
    p.campiFatturaElettronica = CampiCsvFatturaElettronica;
    EXPECT_EQ(docstore::TestoDocumentoCsv(d, p, false), csvConCampiFE(d, campiCsvAttesi));
    // Writing these fields shows no message.
    EXPECT_TRUE(m_rec.entries.empty());
}

TEST_F(DatiFatturaXmlTest, CsvFieldsOfADocumentWithoutElectronicInvoiceDataAreTheDefaults)
{
    // With no data string the window defaults appear, such as type "0", currency "EUR", country
    // "IT" and the "N"/"S" flags.
    const QStringList attesi = {u"0"_s,    QString(), u"EUR"_s,  QString(), QString(), QString(),
                                QString(), QString(), QString(), QString(), QString(), QString(),
                                QString(), QString(), QString(), u"1"_s,    QString(), QString(),
                                u"N"_s,    u"IT"_s,   u"S"_s,    QString(), u"1"_s,    QString(),
                                u"0"_s,    u"0"_s,    u"0"_s,    u"0"_s,    QString()};
    const docstore::DocumentoDaEsportare d = documentoCsv(QString());
    docstore::ParametriCsv p;
    p.campiFatturaElettronica = CampiCsvFatturaElettronica;
    EXPECT_EQ(docstore::TestoDocumentoCsv(d, p, false), csvConCampiFE(d, attesi));
    EXPECT_TRUE(m_rec.entries.empty());
}

TEST_F(DatiFatturaXmlTest, CsvTablesSkipEmptyRowsAndTheRecordKeepsItsFields)
{
    DatiCreazioneFE d = datiPerCsv();
    // An empty row between two is left out; the rows stay joined by one "§".
    GrigliaFE& ddt = d.griglia(GrigliaDatiFE::Ddt);
    // Row 2 stays empty between rows 1 and 3.
    ddt.impostaCella(3, 0, u"13"_s);
    ddt.impostaCella(3, 1, u"06/03/2024"_s);
    const std::array<QString, 29> campi = CampiCsvDatiFE(d);
    EXPECT_EQ(campi[65 - 61], u"12|05/03/2024|1|§13|06/03/2024||"_s);
    EXPECT_EQ(campi[64 - 61], u"Merce in conto vendita|§Rif.   accordo|"_s);

    // With " | " between fields the tables' bars stay and the fields keep their places.
    docstore::ParametriCsv p;
    // The callback returns the fixed values, so the check is only about where the export puts
    // them.
    p.campiFatturaElettronica = [&campi](const QString&) { return campi; };
    const QString testo =
        platform::decodeCp1252(docstore::TestoDocumentoCsv(documentoCsv(QString()), p, true));
    const QStringList righe = testo.split(u"\r\n"_s);
    const QStringList etichette = righe[5].split(u" | "_s);
    const QStringList record = righe[6].split(u" | "_s);
    ASSERT_EQ(record[0], u"01"_s);
    EXPECT_EQ(etichette[1 + 65], u"Tabella DDT"_s);
    // The "|" inside the table value does not split the field, so the fields after it keep their
    // places, up to field 89.
    EXPECT_EQ(record[1 + 65], u"12|05/03/2024|1|§13|06/03/2024||"_s);
    EXPECT_EQ(etichette[1 + 84], u"Tabella Pagamenti"_s);
    EXPECT_EQ(record[1 + 84], campi[84 - 61]);
    EXPECT_EQ(etichette[1 + 89], u"Riferimento Amministrazione"_s);
    EXPECT_EQ(record[1 + 89], u"AMM-1"_s);
}

TEST_F(DatiFatturaXmlTest, CsvFieldsReportAWrongVersionAndStillLoad)
{
    // Only the version mark is changed to "$2"; the rest of the string is the same as before.
    const QString testo = u"$2~"_s + ComponiDatiFatturaElettronica(datiPerCsv(), 0).mid(3);
    const std::array<QString, 29> campi = CampiCsvFatturaElettronica(testo);
    // The values still load from the string.
    EXPECT_EQ(campi[73 - 61], u"UFE7XK"_s);
    // The wrong version is reported through the presenter, since the CSV path returns only the
    // fields.
    EXPECT_TRUE(m_rec.texts().join(u' ').contains(u"Versione Fattura Elettronica errata"_s));
}
