/*
 * Checks the firm settings for electronic invoices and the values taken from a document's header.
 * DatiDittaFE holds numbered values, and ValoreDittaFE turns them into the codes that are printed.
 * SalvaDatiDittaFE and CaricaDatiDittaFE write and read the settings file, and LeggiDatiDittaFE
 * parses its bytes and reports the first bad line. DocumentoDatiDaTestata gathers a header's
 * electronic-invoice and SdI data for ValoreDocumentoFE, and the installed service reads both
 * through one hook. The fixture resets all state and installs a recording presenter before each
 * test.
 */
#include "base/cartelle.h"
#include "base/presenter.h"
#include "docprint/ditta_fe.h"
#include "docprint/installa.h"
#include "docprint/servizi_documento.h"
#include "docstore/campi_doc.h"
#include "docstore/stato_documenti.h"
#include "platform/state_reset.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

class DittaFETest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::setPresenter(&m_rec);
    }
    // Path of the settings file inside the test's temporary folder.
    QString percorso() const { return m_dir.filePath(u"DatiDittaFE.dat"_s); }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
};

// A firm with values set by number. Number 1 is left empty so the country falls back.
DatiDittaFE dittaDiProva()
{
    DatiDittaFE d;
    d.imposta(1, u""_s);
    d.imposta(2, u"01234567890"_s);
    d.imposta(5, u"it"_s);
    d.imposta(6, u"01234567890"_s);
    d.imposta(7, u"RSSMRA80A01H501U"_s);
    // Stored as an index: the code read is RF19, one past it.
    d.imposta(8, u"18"_s);
    d.imposta(9, u"1"_s);
    d.imposta(10, u"Rossi"_s);
    d.imposta(11, u"Mario"_s);
    d.imposta(12, u"Rossi & Figli Srl"_s);
    d.imposta(16, u"Città di Castello"_s);
    d.imposta(22, u"1"_s);
    d.imposta(23, u"1"_s);
    d.imposta(40, u" fr "_s);
    d.imposta(47, u"Rappresentanze Spa"_s);
    return d;
}

}  // namespace

TEST_F(DittaFETest, FirmValuesFollowTheirCaptions)
{
    const DatiDittaFE d = dittaDiProva();
    const struct {
        int codice;
        const char16_t* atteso;
    } casi[] = {
        {1, u"IT"},           // an empty country is Italy
        {2, u"01234567890"},  // as typed
        {5, u"IT"},           // upper case
        {8, u"RF19"},         // index 18
        {9, u"S"},            // natural person
        {12, u"Rossi & Figli Srl"},
        {16, u"Città di Castello"},
        {22, u"SM"},  // several shareholders
        {23, u"LN"},  // in liquidation
        {40, u"FR"},
        {47, u"Rappresentanze Spa"},
        {0, u""},
        {48, u""},
    };
    // Each code is read through ValoreDittaFE. Codes 0 and 48 fall outside the numbers set and
    // give an empty text.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        EXPECT_EQ(ValoreDittaFE(d, c.codice), QString::fromUtf16(c.atteso));
    }
    // The codes of an empty firm.
    const DatiDittaFE vuota;
    // For an empty firm, index 0 gives RF01 and an empty natural-person value gives a single
    // space. The shareholder and liquidation values give their other codes, SU and LS.
    EXPECT_EQ(ValoreDittaFE(vuota, 8), u"RF01"_s);
    EXPECT_EQ(ValoreDittaFE(vuota, 9), u" "_s);
    EXPECT_EQ(ValoreDittaFE(vuota, 22), u"SU"_s);
    EXPECT_EQ(ValoreDittaFE(vuota, 23), u"LS"_s);
    EXPECT_EQ(PaeseDitta(vuota), u"IT"_s);
    // The fiscal id is the VAT number, value 6, when it is set; otherwise it is the tax code,
    // value 7.
    EXPECT_EQ(IdFiscaleDitta(d), u"01234567890"_s);
    DatiDittaFE soloCf = d;
    soloCf.imposta(6, QString());
    EXPECT_EQ(IdFiscaleDitta(soloCf), u"RSSMRA80A01H501U"_s);
}

TEST_F(DittaFETest, SettingsFileRoundTripsAndReadsLfAndShortFiles)
{
    const DatiDittaFE d = dittaDiProva();
    // The save ends with the end line and CRLF and writes the accented letter as one byte. Reading
    // the file and writing it again gives the same bytes.
    ASSERT_TRUE(SalvaDatiDittaFE(percorso(), d));
    const QByteArray bytes = testsupport::readBytes(percorso());
    EXPECT_TRUE(bytes.endsWith("ScNfilVx9Ukj\r\n"));
    EXPECT_TRUE(bytes.contains("Citt\xE0 di Castello\r\n"));  // Windows-1252
    DatiDittaFE letta;
    ASSERT_TRUE(CaricaDatiDittaFE(percorso(), letta));
    EXPECT_EQ(ValoreDittaFE(letta, 16), u"Città di Castello"_s);
    EXPECT_EQ(ValoreDittaFE(letta, 40), u"FR"_s);
    EXPECT_EQ(BytesDatiDittaFE(letta), bytes);

    // LF lines, cut after line 9: the tail reads empty.
    DatiDittaFE corta;
    // The file has only nine LF lines, so the values past them read as empty and the short file is
    // not flagged; index 5 gives RF06.
    const LetturaDittaFE l = LeggiDatiDittaFE("IT\n123\n\n\n\n\n\n5\n1\n", corta);
    EXPECT_FALSE(l.datiErrati);
    EXPECT_EQ(ValoreDittaFE(corta, 2), u"123"_s);
    EXPECT_EQ(ValoreDittaFE(corta, 8), u"RF06"_s);
    EXPECT_EQ(ValoreDittaFE(corta, 9), u"S"_s);
    EXPECT_EQ(corta.valore(47), QString());
}

TEST_F(DittaFETest, AnIndexThatIsNotANumberIsFlaggedAndReadsAsTheFirstCode)
{
    QByteArray b;
    for (int i = 1; i <= 47; ++i)
        b += i == 8 ? "RF04\r\n" : (i == 22 ? "x\r\n" : "\r\n");
    DatiDittaFE d;
    const LetturaDittaFE l = LeggiDatiDittaFE(b, d);
    EXPECT_TRUE(l.datiErrati);
    EXPECT_EQ(l.rigaErrata, 8);
    // Both bad values read as index 0, the first code of each list.
    EXPECT_EQ(ValoreDittaFE(d, 8), u"RF01"_s);
    EXPECT_EQ(ValoreDittaFE(d, 22), u"SU"_s);
}

TEST_F(DittaFETest, AMissingFileReadsEmptyAndAFullDiskKeepsTheOldFile)
{
    DatiDittaFE d = dittaDiProva();
    // A missing file still loads successfully and leaves the firm empty, replacing what it held.
    ASSERT_TRUE(CaricaDatiDittaFE(m_dir.filePath(u"manca.dat"_s), d));
    EXPECT_EQ(d, DatiDittaFE{});

    ASSERT_TRUE(SalvaDatiDittaFE(percorso(), dittaDiProva()));
    const QByteArray prima = testsupport::readBytes(percorso());
    DatiDittaFE lunga = dittaDiProva();
    // Values 24 to 39 are filled with 200 characters each, making the file far longer than the one
    // already saved.
    for (int i = 24; i <= 39; ++i)
        lunga.imposta(i, QString(200, u'x'));
    // The save runs in a child process through runInChild, with 64 as its second argument. Exit
    // code 1 means SalvaDatiDittaFE returned false.
    const testsupport::ChildOutcome esito = testsupport::runInChild(
        [&](QByteArray&) { return SalvaDatiDittaFE(percorso(), lunga) ? 0 : 1; }, 64);
    EXPECT_EQ(esito.exitCode, 1);
    // The failed save leaves the earlier file byte for byte.
    EXPECT_EQ(testsupport::readBytes(percorso()), prima);
}

TEST_F(DittaFETest, DocumentValuesComeFromTheCreationData)
{
    DatiCreazioneFE d;
    // Index 3 of the kind list: code 51 reads TD04, one past it.
    d.Cb_TipDoc4 = 3;
    d.CheckBox_BolVirt = true;
    d.Ed_21162 = u"2,00"_s;
    d.Cbt_Divisa4 = u"EUR"_s;
    d.griglia(GrigliaDatiFE::Causali).impostaCella(1, 0, u"Reso merce"_s);
    d.Ed_CodUf1 = u"ABC1234"_s;
    d.CheckBox_Fis6 = false;
    d.RadioButton_Prv6 = true;
    d.Ed_PecCl1 = u"cliente@pec.it"_s;
    d.CheckBox_24 = true;
    d.Cb_TipoPag6 = 1;
    GrigliaFE& pag = d.griglia(GrigliaDatiFE::Pagamenti);
    // Payment row 1 uses the named columns, which code 72 joins with the mode's description.
    pag.impostaCella(1, colModalita, u"MP05"_s);
    pag.impostaCella(1, colDataScad, u"30/04/2024"_s);
    pag.impostaCella(1, colImporto, u"100,00"_s);
    GrigliaFE& contratti = d.griglia(GrigliaDatiFE::Contratti);
    contratti.impostaCella(1, 1, u"C-7"_s);
    contratti.impostaCella(1, 2, u"2024-01-10"_s);
    contratti.impostaCella(1, 6, u"Z123"_s);
    d.griglia(GrigliaDatiFE::Allegati).impostaCella(1, 0, u"a.pdf"_s);
    d.griglia(GrigliaDatiFE::Allegati).impostaCella(2, 0, u"b.pdf"_s);

    docstore::Rec_TestFatt2v t;
    // The creation data are stored as the header's electronic-invoice text. The SdI status is
    // stored as its own text built from the listed fields.
    t.sFattutaPa = ComponiDatiFatturaElettronica(d, 1);
    t.sDati_SdI = docstore::ComponiDatiSdI(
        {u"123456789"_s, u"Consegnata"_s, u"02/05/2024"_s, {}, {}, {}, {}, {}, {}, {}, {}}, false);
    t.StatoFE = 3;
    const DocumentoDatiFE doc = DocumentoDatiDaTestata(t);
    const struct {
        int codice;
        const char16_t* atteso;
    } casi[] = {
        {51, u"TD04    Nota di credito"},
        {52, u"2,00"},
        {53, u"EUR"},
        {54, u"Reso merce"},
        {55, u""},
        {58, u"ABC1234"},
        {64, u"N"},
        {65, u"IT"},
        {66, u" "},
        {67, u"S"},
        {68, u"cliente@pec.it"},
        {69, u""},
        {71, u"TP02   pagamento completo"},
        {72, u"MP05   bonifico  30/04/2024  100,00"},
        {73, u""},
        {77, u"Contratto:   N. C-7   2024-01-10  CIG Z123"},
        {78, u""},
        {83, u"a.pdf - b.pdf"},
        {89, u"123456789"},
        {90, u"Consegnata"},
        {91, u"02/05/2024"},
        {92, u"Consegnata"},
        {93, u""},
    };
    // Codes with no data, such as 55, 69, 73 and 78, give an empty text. Code 83 joins the
    // attachment names with a dash.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        EXPECT_EQ(ValoreDocumentoFE(doc, c.codice), QString::fromUtf16(c.atteso));
    }
    // A simplified invoice names its kind from the simplified list.
    t.FE_SemplificataOk = true;
    DatiCreazioneFE s;
    // Index 1 on the simplified list reads TD08.
    s.Cb_TipDoc4 = 1;
    t.sFattutaPa = ComponiDatiFatturaElettronica(s, 1);
    EXPECT_EQ(ValoreDocumentoFE(DocumentoDatiDaTestata(t), 51),
              u"TD08 Nota di Credito semplificata"_s);
}

TEST_F(DittaFETest, InstalledHookReadsTheFirmFileAndTheCurrentDocument)
{
    // The parameters folder is set to the temporary folder so the hook finds DatiDittaFE.dat, the
    // file percorso names.
    base::cartelle().CartellaParametri = m_dir.path() + u'/';
    installa();
    const ServiziDocumento& s = serviziDocumento();
    ASSERT_TRUE(s.DatoElettronico);
    ASSERT_TRUE(SalvaDatiDittaFE(percorso(), dittaDiProva()));
    DatiCreazioneFE d;
    d.Ed_CodUf1 = u"KRRH6B9"_s;
    // The current document is the header in docstore::stato(), and the hook reads code 58 from its
    // electronic-invoice text.
    docstore::stato().Testata.REC.sFattutaPa = ComponiDatiFatturaElettronica(d, 1);
    EXPECT_EQ(s.DatoElettronico(8, true), u"RF19"_s);
    EXPECT_EQ(s.DatoElettronico(58, false), u"KRRH6B9"_s);

    // Without a reload the values stay those of the page; with one they follow.
    d.Ed_CodUf1 = u"0000000"_s;
    docstore::stato().Testata.REC.sFattutaPa = ComponiDatiFatturaElettronica(d, 1);
    // Without a reload the hook keeps the value it read before, even though the header changed.
    EXPECT_EQ(s.DatoElettronico(58, false), u"KRRH6B9"_s);
    EXPECT_EQ(s.DatoElettronico(58, true), u"0000000"_s);
}

// Found by fuzzing: a line that cleans into the end line was kept as a value and written back
// as the end, so a saved file lost every value after it.
TEST_F(DittaFETest, ALineThatCleansIntoTheEndLineEndsTheDataAsTheSaveWouldWriteIt)
{
    DatiDittaFE d;
    (void)LeggiDatiDittaFE(QByteArray("IT\r\nSc\x01NfilVx9Ukj\r\nRossi\r\n"), d);
    EXPECT_EQ(ValoreDittaFE(d, 1), u"IT"_s);
    // So the data end there: value 2 and the Rossi line after it are not kept.
    EXPECT_EQ(d.valore(2), QString());
    EXPECT_EQ(d.valore(3), QString());
    // Writing and reading again gives the same bytes, so a save does not shift values.
    const QByteArray scritti = BytesDatiDittaFE(d);
    DatiDittaFE riletti;
    (void)LeggiDatiDittaFE(scritti, riletti);
    EXPECT_EQ(BytesDatiDittaFE(riletti), scritti);
}
