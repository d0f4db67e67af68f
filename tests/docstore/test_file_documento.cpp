/*
 * Checks the document archive's binary codecs against byte layouts built by hand. Key records are
 * fixed 50-byte slots. Header records hold fixed fields plus a block of text, and long text
 * overflows into a chain of records kept in a separate STR store. Row records hold an inline text
 * slot with its own overflow chain. The tests also cover file naming, counter files, the one-time
 * mirror copy, a write that fails part way, and windowed reading of large sparse archives. Each
 * test runs with global state reset, the parameter folder pointed at a temporary directory, and a
 * recording presenter installed.
 */
#include "archive/archivio.h"
#include "base/cartelle.h"
#include "base/presenter.h"
#include "docstore/file_documento.h"
#include "docstore/file_str.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/state_reset.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

// Fixture bytes are laid out here field by field, apart from the writer under test.
void metti(QByteArray& b, qsizetype offset, QByteArrayView valore)
{
    // A fatal assertion in a void helper only returns from the helper. A field that would run past
    // the record is reported and not copied, and the caller carries on.
    ASSERT_LE(offset + valore.size(), b.size());
    std::memcpy(b.data() + offset, valore.data(), size_t(valore.size()));
}

// Writes the lowest byte first. The value goes through uint32 so that negative inputs shift
// predictably: 400 (0x190) becomes 90 01 00 00, and -1 becomes FF FF FF FF.
QByteArray le32(std::int32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((std::uint32_t(v) >> (8 * i)) & 0xFF);
    return b;
}

// Little-endian 16-bit value, for example 2024 (0x07E8) becomes E8 07.
QByteArray le16(std::uint16_t v)
{
    QByteArray b(2, '\0');
    b[0] = char(v & 0xFF);
    b[1] = char(v >> 8);
    return b;
}

// Copies the float's bit pattern rather than converting its value, so 10.5f is stored as the same
// four bytes a float field in memory would hold.
QByteArray leF32(float v)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    return le32(std::int32_t(u));
}

// The low word comes first and then the high word, which gives the eight bytes of a little-endian
// double.
QByteArray leF64(double v)
{
    std::uint64_t u = 0;
    std::memcpy(&u, &v, 8);
    return le32(std::int32_t(u & 0xFFFFFFFF)) + le32(std::int32_t(u >> 32));
}

// Builds a length-prefixed text slot of capacita + 1 bytes: a count byte, the text, then zero
// padding. A 254-character chunk in a 254 slot sets the count byte to 254.
QByteArray corta(const QByteArray& testo, int capacita)
{
    QByteArray b(capacita + 1, '\0');
    b[0] = char(testo.size());
    metti(b, 1, testo);
    return b;
}

/// A header record as an older program would have written it: fields at their offsets,
/// its text in the first blocks.
QByteArray testataFixture(const QByteArray& testo, std::int32_t recInz3 = 0)
{
    // The offsets and values match what HeaderFixtureRoundTripsByteForByte expects after reading.
    // For example, offset 22 holds COPASC9 400, and offsets 28–33 hold day 15, month 3 and year
    // 2024 as three 16-bit values.
    QByteArray b(LunghezzaRecTestata, '\0');
    metti(b, 0, le32(7));
    metti(b, 4, le32(123));
    metti(b, 8, le16(5));
    metti(b, 18, le32(42));
    metti(b, 22, le32(400));
    metti(b, 26, le16(1));
    metti(b, 28, le16(15) + le16(3) + le16(2024));
    metti(b, 40, leF64(12.5));
    metti(b, 112, leF64(1220.75));
    metti(b, 144, leF64(3.5));
    metti(b, 160, leF32(10.5f));
    metti(b, 164, leF32(2.25f));
    metti(b, 188, leF64(1000.0));
    metti(b, 220, leF64(22.0));
    b[253] = char(5);
    // One byte carries two fields. The reader splits 50 as TpContributi_123 2 and TipoDocForn2 10,
    // which fits contribution kind × 20 plus document kind.
    b[257] = char(2 * 20 + 10);
    b[258] = char(3);
    b[267] = char(134);
    b[269] = char(5);
    for (int i = 0; i * 254 < testo.size(); ++i)
        metti(b, 275 + i * 255, corta(testo.mid(i * 254, 254), 254));
    // The text blocks written above start at 275 and step by 255 bytes: one count byte plus 254
    // characters. Eighteen blocks end exactly here at 4865, so the record itself holds 18 × 254 =
    // 4572 characters. A 600-character text fills blocks 0–2 with 254, 254 and 92 characters.
    metti(b, 4865, leF32(50.0f));
    metti(b, 4878, le32(recInz3));
    metti(b, 5088, leF64(7.0));
    metti(b, 5096, leF32(1.5f));
    metti(b, 5116, leF32(0.01f));
    b[5120] = char(4);
    metti(b, 5121, le32(7));
    b[5125] = 'N';
    return b;
}

// Builds header text in which coda lands in field number campi, counting from zero, because each
// tilde closes one field. With campi 83, coda starts the field read as nf_Xml.
QByteArray testoCampi(int campi, const QByteArray& coda)
{
    QByteArray t;
    for (int i = 0; i < campi; ++i)
        t += "~";
    return t + coda;
}

// Resetting all state in SetUp keeps globals left by an earlier test from leaking in. The
// presenter is unset before m_presenter is destroyed along with the fixture.
class FileDocumento : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaParametri = m_dir.path() + u"/"_s;
        base::setPresenter(&m_presenter);
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    QString percorso(const QString& nome) const { return m_dir.filePath(nome); }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_presenter;
};

TEST_F(FileDocumento, KeyRecordFixtureRoundTripsByteForByte)
{
    // The byte groups add up to 4+4+4+3+1+4+4+4+1+5+16 = 50, which the assertion below checks
    // against LunghezzaRecKey. The final 22 bytes are a count byte of 5, "Rossi" and 16 padding
    // bytes.
    QByteArray fixture = QByteArray::fromHex(
        "07000000"  // NumDoc 7
        "7b000000"  // NUM_FATT 123
        "f5e30b00"  // date key
        "010002"    // printed, collections, stock
        "4e"        // "N"
        "03000000"  // header record 3
        "ffe0f505"  // no rows (99999999)
        "2a000000"  // customer 42
        "05"
        "526f737369"
        "00000000000000000000000000000000");
    ASSERT_EQ(fixture.size(), LunghezzaRecKey);
    RecKeyDoc k;
    ASSERT_TRUE(LeggiRecKey(fixture, k));
    EXPECT_EQ(k.NumDoc, 7);
    EXPECT_EQ(k.NUM_FATT, 123);
    EXPECT_EQ(k.DataDoc, 0x0be3f5);
    EXPECT_EQ(k.StampatoDoc3, 1);
    EXPECT_EQ(k.ScaricatoMag, 2);
    EXPECT_EQ(k.Stato, u'N');
    EXPECT_EQ(k.RecTestata, 3);
    EXPECT_EQ(k.RecDettaglio, NessunRecord);
    EXPECT_EQ(k.NOMECLIFATT, 42);
    EXPECT_EQ(k.Testo, u"Rossi"_s);
    // Writing the record just read must reproduce every byte, including the zero padding after the
    // text.
    EXPECT_EQ(ScriviRecKey(k), fixture);
}

TEST_F(FileDocumento, ClearedKeyRecordHoldsItsDefaults)
{
    const QByteArray b = ScriviRecKey(AzzeraRecKey());
    ASSERT_EQ(b.size(), LunghezzaRecKey);
    // A cleared key has zero document, invoice and date numbers and zero flag bytes. The next
    // bytes show its defaults: state 'A', no header or row record, customer -1, and a full
    // 21-character text slot of spaces.
    EXPECT_EQ(b.first(15), QByteArray(15, '\0'));
    EXPECT_EQ(b[15], 'A');
    EXPECT_EQ(b.mid(16, 4), le32(NessunRecord));
    EXPECT_EQ(b.mid(20, 4), le32(NessunRecord));
    EXPECT_EQ(b.mid(24, 4), le32(-1));
    EXPECT_EQ(b[28], char(21));
    EXPECT_EQ(b.mid(29), QByteArray(21, ' '));
}

TEST_F(FileDocumento, HeaderFixtureRoundTripsByteForByte)
{
    // The text holds the four name and address fields, 82 empty fields, then the end mark #$*! and
    // sFattutaPa.
    const QByteArray testo = "Rossi Mario~~~Via Roma 1~Milano~" + testoCampi(82, "#$*!~dati FE");
    const QByteArray fixture = testataFixture(testo);
    FileRec_TestFatt2v t;
    EsitoCatena catena;
    ASSERT_TRUE(LeggiRecTestata(fixture, {}, 0, t, catena));
    EXPECT_TRUE(catena.ok());
    EXPECT_EQ(t.NumDoc, 7);
    EXPECT_EQ(t.Stato2, u'N');
    EXPECT_EQ(t.REC.NUM_FATT, 123);
    EXPECT_EQ(t.REC.CodCli1, 5);
    EXPECT_EQ(t.REC.NOMECLIFATT, 42);
    EXPECT_EQ(t.REC.COPASC9, 400);
    EXPECT_EQ(t.REC.DGG, 15);
    EXPECT_EQ(t.REC.DMM, 3);
    EXPECT_EQ(t.REC.DAA, 2024);
    EXPECT_EQ(t.REC.ImpIncasso, 12.5);
    EXPECT_EQ(t.REC.TOT_FATTURA, 1220.75);
    EXPECT_EQ(t.REC.TotTrasportoDoc, 3.5f);
    EXPECT_EQ(t.REC.ScontoPerc1, 10.5);
    EXPECT_EQ(t.REC.ScontoForf3, 2.25);
    EXPECT_EQ(t.REC.TOTALI_IMP[0], 1000.0);
    EXPECT_EQ(t.REC.ALQ_IVA[0], 22.0);
    EXPECT_EQ(t.REC.StampatoDoc3, 5);
    EXPECT_EQ(t.REC.TpContributi_123, 2);
    EXPECT_EQ(t.REC.TipoDocForn2, 10);
    EXPECT_EQ(t.REC.NumUtenteIns5, 3);
    EXPECT_EQ(t.REC.NumUtenteMod5, 4);
    EXPECT_TRUE(t.REC.FatturaPaOk);
    EXPECT_FALSE(t.REC.SplitPaymentOk);
    EXPECT_TRUE(t.REC.BloccaScadOk);
    EXPECT_EQ(t.REC.DestFattNom1, u"Rossi Mario"_s);
    EXPECT_EQ(t.REC.DestFattInd, u"Via Roma 1"_s);
    EXPECT_EQ(t.REC.DestFattCit, u"Milano"_s);
    EXPECT_EQ(t.REC.sFattutaPa, u"dati FE"_s);
    EXPECT_EQ(t.REC.PercEsenzCONAI, 50.0f);
    EXPECT_EQ(t.REC.TotaleOmaggio, 7.0);
    EXPECT_EQ(t.REC.ScontoPercAgg, 1.5);
    EXPECT_EQ(t.REC.ArrotTotDoc, 0.01f);
    EXPECT_EQ(t.REC.LungStrDoc, testo.size());

    QByteArray str;
    // The text fits within the record's 4572 characters, so writing adds nothing to the STR store.
    const TestataScritta scritta = ScriviRecTestata(t, str, 7);
    EXPECT_EQ(scritta.record, fixture);
    EXPECT_TRUE(str.isEmpty());
}

TEST_F(FileDocumento, CombinedBytesPackAndUnpack)
{
    struct Caso {
        int tp;
        int ivaCassa;
        bool semplificata;
        int byte267;
    };
    // The expected byte 267 values fit tp × 30 + TpIvaPerCassa, plus 100 when simplified: (2, 29,
    // false) gives 89 and (1, 4, true) gives 30 + 4 + 100 = 134.
    for (const Caso& c : {Caso{1, 4, true, 134}, Caso{0, 0, false, 0}, Caso{2, 29, false, 89},
                          Caso{2, 29, true, 189}, Caso{1, 0, false, 30}}) {
        SCOPED_TRACE(c.byte267);
        FileRec_TestFatt2v t;
        t.REC.Tp_0no_1PA_2B2B = std::uint8_t(c.tp);
        t.REC.TpIvaPerCassa = std::uint8_t(c.ivaCassa);
        t.REC.FE_SemplificataOk = c.semplificata;
        t.REC.TpContributi_123 = 3;
        t.REC.TipoDocForn2 = 11;
        QByteArray str;
        const QByteArray record = ScriviRecTestata(t, str, 1).record;
        EXPECT_EQ(std::uint8_t(record[267]), c.byte267);
        // 3 × 20 + 11 = 71, the same packing that puts 2 and 10 in the fixture's byte 257 value of
        // 50.
        EXPECT_EQ(std::uint8_t(record[257]), 71);
        FileRec_TestFatt2v letto;
        EsitoCatena catena;
        ASSERT_TRUE(LeggiRecTestata(record, str, 0, letto, catena));
        EXPECT_EQ(letto.REC.Tp_0no_1PA_2B2B, c.tp);
        EXPECT_EQ(letto.REC.TpIvaPerCassa, c.ivaCassa);
        EXPECT_EQ(letto.REC.FE_SemplificataOk, c.semplificata);
        EXPECT_EQ(letto.REC.TpContributi_123, 3);
        EXPECT_EQ(letto.REC.TipoDocForn2, 11);
    }
}

TEST_F(FileDocumento, ContributionKindZeroReadsAsTheTypeDefaultPlusOne)
{
    QByteArray record = testataFixture("~");
    // 11 = 0 × 20 + 11. A stored contribution kind of zero is read back as 3, as the test name
    // describes, while the document kind keeps 11.
    record[257] = char(11);
    FileRec_TestFatt2v t;
    EsitoCatena catena;
    ASSERT_TRUE(LeggiRecTestata(record, {}, 2, t, catena));
    EXPECT_EQ(t.REC.TpContributi_123, 3);
    EXPECT_EQ(t.REC.TipoDocForn2, 11);
}

TEST_F(FileDocumento, AdditionalDiscountOutsideItsRangeReadsAsZero)
{
    // 5000 and -1000.5 are both rejected. The round trip in EveryHeaderFieldRoundTrips keeps
    // -999.5, and NaN is rejected as well.
    for (float v : {5000.0f, -1000.5f, std::numeric_limits<float>::quiet_NaN()}) {
        QByteArray record = testataFixture("~");
        metti(record, 5096, leF32(v));
        FileRec_TestFatt2v t;
        EsitoCatena catena;
        ASSERT_TRUE(LeggiRecTestata(record, {}, 0, t, catena));
        EXPECT_EQ(t.REC.ScontoPercAgg, 0.0) << v;
    }
}

TEST_F(FileDocumento, HeaderTextOverflowsFromCharacter4573)
{
    FileRec_TestFatt2v t;
    t.REC.NumDoc = 9;
    // fisso is the length of the header text when every field is empty, counting separators and
    // the end mark. Padding sFattutaPa to LunghezzaTestiTestata - fisso + extra makes the total
    // exactly extra characters past that limit.
    const int fisso = int(TestoTestata(t.REC).size());
    for (int extra : {0, 1, 86, 87, 5000}) {
        SCOPED_TRACE(extra);
        const int lunghezza = LunghezzaTestiTestata - fisso + extra;
        t.REC.sFattutaPa = QString(lunghezza, u'x');
        t.REC.RecInz3 = 0;
        QByteArray str;
        const QByteArray record = ScriviRecTestata(t, str, 9).record;
        EXPECT_EQ(t.REC.LungStrDoc, LunghezzaTestiTestata + extra);
        if (extra == 0) {
            EXPECT_EQ(t.REC.RecInz3, 0);
            EXPECT_TRUE(str.isEmpty());
        } else {
            EXPECT_EQ(t.REC.RecInz3, 1);
            // The STR store grows by one record more than the overflow needs at 86 characters per
            // record: extra 1 or 86 gives 2 records, 87 gives 3, and 5000 gives 1 + 5085 / 86 =
            // 60.
            EXPECT_EQ(str.size(), LunghezzaRecStr * (1 + (extra + 85) / 86));
        }
        EXPECT_EQ(record.mid(4878, 4), le32(t.REC.RecInz3));
        // The last of the 18 inline blocks is always full: its count byte is 254 whether or not
        // the text overflows.
        EXPECT_EQ(std::uint8_t(record[275 + 17 * 255]), 254);
        FileRec_TestFatt2v letto;
        EsitoCatena catena;
        ASSERT_TRUE(LeggiRecTestata(record, str, 0, letto, catena));
        EXPECT_TRUE(catena.ok());
        EXPECT_EQ(letto.REC.sFattutaPa, t.REC.sFattutaPa);
        EXPECT_EQ(letto.REC.LungStrDoc, t.REC.LungStrDoc);
    }
}

TEST_F(FileDocumento, HeaderChainIsReadOnlyPast4557Characters)
{
    // A stale chain start under a short text is not followed.
    QByteArray str;
    // Puts a real chain in the store. The header text stays short, so the reader must ignore that
    // chain even though the record points at it.
    const std::int32_t inizio = SalvaTestoStr(str, 0, 7, 0, u"coda"_s);
    const QByteArray record =
        testataFixture(testoCampi(87, "#$*!~" + QByteArray(4400, 'y')), inizio);
    FileRec_TestFatt2v t;
    EsitoCatena catena;
    ASSERT_TRUE(LeggiRecTestata(record, str, 0, t, catena));
    EXPECT_EQ(t.REC.sFattutaPa, QString(4400, u'y'));
    EXPECT_EQ(t.REC.RecInz3, inizio);
}

TEST_F(FileDocumento, EveryHeaderFieldRoundTrips)
{
    FileRec_TestFatt2v t;
    t.NumDoc = 12;
    t.Stato2 = u'N';
    Rec_TestFatt2v& r = t.REC;
    r.NumDoc = 12;
    r.NUM_FATT = -5;
    r.CodCli1 = 1000;
    r.CodCli2 = 2;
    r.CodCli3 = 3;
    r.SCONTO2PERC = 10;
    r.SCONTO3PERC = 5;
    r.NOMECLIFATT = -1;
    r.COPASC9 = 123456;
    r.Listino = 4;
    r.DGG = 31;
    r.DMM = 12;
    r.DAA = 2024;
    r.IncG = 1;
    r.IncM = 2;
    r.IncA = 2025;
    r.ImpIncasso = 0.1;
    r.SPEBOLLI = 2;
    r.SPEVARIE = 3.33;
    r.TrasportoDoc = 4.44;
    r.TOT_NON_SOGG = 5.55;
    r.TotaleRitAcc = 6.66;
    r.IVAVARIE = 22;
    r.IVATRASP = 10;
    r.TOT_IMPONIBILE = 100.01;
    r.TOT_IMPOSTA = 22.0022;
    r.TOT_SCONTOF = 1;
    r.TOT_FATTURA = 123456789.12;
    r.TotaleMerce = 99;
    r.TotaleContrb = 8;
    r.PercRitAcc = -20;
    r.PercContrb3 = 4;
    r.TotalePeso = 12.345;
    r.TotTrasportoDoc = 7.5f;
    r.TotaleAcconti = 50;
    r.IvaContrb3 = 22;
    r.TOTALI_IMP = {1, 2, 3, 4};
    r.ALQ_IVA = {22, 10, 4, 305};
    r.NuovoCli = true;
    r.StampatoDoc3 = 15;
    r.TrasfIncass = true;
    r.ScaricatoMag = 9;
    r.NotaCreditoOk = true;
    r.TipoDocForn2 = 19;
    r.TpContributi_123 = 1;
    r.NumUtenteIns5 = 99;
    r.NumUtenteMod5 = 98;
    r.RgG = 1;
    r.RgM = 2;
    r.CpG = 3;
    r.CpM = 4;
    r.RgA = 2023;
    r.CpA = 2022;
    r.TpIvaPerCassa = 7;
    r.Tp_0no_1PA_2B2B = 2;
    r.TpBloccaTot = 3;
    r.SplitPaymentOk = true;
    r.TipoLavDoc = 65535;
    r.NumFaseDoc = 3;
    r.FaseDocFineOk = true;
    r.ScontoPerc1 = 12.5;
    r.ScontoForf3 = 0.25;
    r.ScontoPercAgg = -999.5;
    r.TotaleOmaggio = 3.14;
    r.ArrotVentIva = {0.01f, -0.01f, 0, 0.02f};
    r.ArrotTotDoc = -0.5f;
    r.PercEsenzCONAI = 10;
    r.TotLordoCONAI = 20;
    r.PercImpRit = 50;
    r.StatoFE = 6;
    const QStringList testi{u"Nom1"_s, u"Nom2"_s,    u"Merce"_s,    u"Ind"_s,         u"Cit"_s,
                            u"MInd"_s, u"MCit"_s,    u"Bonifico"_s, u"MI"_s,          u"20100"_s,
                            u"Z1"_s,   u"Fattura"_s, u"FT/001"_s,   u"01234567890"_s, u"RSSMRA"_s,
                            u"PN1"_s,  u"Scad"_s};
    QString* campi[] = {&r.DestFattNom1, &r.DestFattNom2, &r.DestMercNom, &r.DestFattInd,
                        &r.DestFattCit,  &r.DestMercInd,  &r.DestMercCit, &r.TipoIncasso,
                        &r.Prov,         &r.Cap,          &r.Zona,        &r.NomeDoc,
                        &r.ALFN_FATT2,   &r.PartitaIva,   &r.CodiceFisc,  &r.sRegPnotaDoc2,
                        &r.sScadDoc};
    for (int i = 0; i < testi.size(); ++i)
        *campi[i] = testi[i];
    // Accented questions check non-ASCII text, and every third answer is left as a null QString to
    // check empty fields in the middle of the text.
    for (int n = 0; n < 33; ++n) {
        r.DOMANDE3[std::size_t(n)] = u"Domanda àè "_s + QString::number(n);
        r.RISPOSTE3[std::size_t(n)] = n % 3 == 0 ? QString() : u"Risposta "_s + QString::number(n);
    }
    r.nf_Xml = u"IT01234567890_00001.xml"_s;
    r.sDati_SdI = u"SdI"_s;
    r.sVuotiDoc = u"Vuoti"_s;
    // The leading and trailing spaces and the tilde must survive, unlike row codes and
    // descriptions, and the 5000 characters force an overflow chain.
    r.sFattutaPa = u"  libero~con tilde  "_s + QString(5000, u'f');

    QByteArray str;
    const QByteArray record = ScriviRecTestata(t, str, 12).record;
    ASSERT_EQ(record.size(), LunghezzaRecTestata);
    FileRec_TestFatt2v letto;
    EsitoCatena catena;
    ASSERT_TRUE(LeggiRecTestata(record, str, 0, letto, catena));
    EXPECT_TRUE(catena.ok());
    EXPECT_EQ(letto, t);
    // Rewriting the header read back, over a copy of the store, must produce the same record and
    // leave the store byte-identical. The existing chain is reused, not appended to.
    QByteArray str2 = str;
    EXPECT_EQ(ScriviRecTestata(letto, str2, 12).record, record);
    EXPECT_EQ(str2, str);
}

TEST_F(FileDocumento, Issue48_FieldEqualToTheEndMarkDoesNotShiftTheLaterFields)
{
    // Each pass gives one of the three fields that precede the end mark a value that trims to the
    // mark. The writer empties that field and says so through marcaSvuotata, and the other fields
    // and sFattutaPa still read back in place.
    for (int quale = 0; quale < 3; ++quale) {
        SCOPED_TRACE(quale);
        FileRec_TestFatt2v t;
        QString* campi[] = {&t.REC.nf_Xml, &t.REC.sDati_SdI, &t.REC.sVuotiDoc};
        t.REC.nf_Xml = u"file.xml"_s;
        t.REC.sDati_SdI = u"sdi"_s;
        t.REC.sVuotiDoc = u"vuoti"_s;
        *campi[quale] = u" #$*! "_s;
        t.REC.sFattutaPa = u"pa"_s;
        QByteArray str;
        const TestataScritta scritta = ScriviRecTestata(t, str, 1);
        EXPECT_TRUE(scritta.marcaSvuotata);
        FileRec_TestFatt2v letto;
        EsitoCatena catena;
        ASSERT_TRUE(LeggiRecTestata(scritta.record, str, 0, letto, catena));
        QString* letti[] = {&letto.REC.nf_Xml, &letto.REC.sDati_SdI, &letto.REC.sVuotiDoc};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(*letti[i], i == quale ? QString() : *campi[i]) << i;
        EXPECT_EQ(letto.REC.sFattutaPa, u"pa"_s);
    }
}

TEST_F(FileDocumento, OlderHeadersWithAnEarlyEndMarkReadTheNewFieldsEmpty)
{
    // The mark comes right after nf_Xml, so the two later fields are absent from this text and
    // read empty, and the text after the mark still goes to sFattutaPa.
    const QByteArray record = testataFixture(testoCampi(83, "xml~#$*!~vecchio"));
    FileRec_TestFatt2v t;
    EsitoCatena catena;
    ASSERT_TRUE(LeggiRecTestata(record, {}, 0, t, catena));
    EXPECT_EQ(t.REC.nf_Xml, u"xml"_s);
    EXPECT_TRUE(t.REC.sDati_SdI.isEmpty());
    EXPECT_TRUE(t.REC.sVuotiDoc.isEmpty());
    EXPECT_EQ(t.REC.sFattutaPa, u"vecchio"_s);
}

TEST_F(FileDocumento, DamagedRecordsAreErrorsNamingTheByte)
{
    FileRec_TestFatt2v t;
    EsitoCatena catena;
    // 5000 bytes is too short for a header record, so reading fails before any field is decoded.
    const platform::Result corto = LeggiRecTestata(QByteArray(5000, '\0'), {}, 0, t, catena);
    EXPECT_FALSE(corto);
    QByteArray blocco = testataFixture("~");
    // 275 + 3 × 255 = 1040 is the count byte of text block 3. A count of 255 exceeds the
    // 254-character capacity, and the error names that offset.
    blocco[275 + 3 * 255] = char(255);
    const platform::Result lungo = LeggiRecTestata(blocco, {}, 0, t, catena);
    EXPECT_FALSE(lungo);
    EXPECT_EQ(lungo.location, u"byte 1040"_s);
    RecKeyDoc k;
    QByteArray key = ScriviRecKey(AzzeraRecKey());
    // 22 exceeds the 21 characters the key's text slot holds after its count byte at 28.
    key[28] = char(22);
    const platform::Result testo = LeggiRecKey(key, k);
    EXPECT_FALSE(testo);
    EXPECT_EQ(testo.location, u"byte 28"_s);
}

TEST_F(FileDocumento, HeaderListReaderReusedOnAnotherHeaderKeepsNothingOfTheFirst)
{
    QByteArray str;
    FileRec_TestFatt2v lungo;
    lungo.REC.NumDoc = 1;
    // 3000 + 1700 characters exceed the record's 4572, so the first header's texts continue in the
    // STR chain, and the list reader must follow it.
    lungo.REC.DestFattNom1 = QString(3000, u'n');
    lungo.REC.DestFattNom2 = QString(1700, u'm');
    lungo.REC.DestMercNom = u"Deposito"_s;
    lungo.REC.PartitaIva = u"IT01234567890"_s;
    const QByteArray primo = ScriviRecTestata(lungo, str, 1).record;
    FileRec_TestFatt2v corto;
    corto.REC.NumDoc = 2;
    corto.REC.DestFattNom1 = u"Bianchi"_s;
    const QByteArray secondo = ScriviRecTestata(corto, str, 2).record;

    TestataElenco t;
    EsitoCatena catena;
    ASSERT_TRUE(LeggiRecTestataElenco(primo, str, 0, TestiElenco::Tutti, t, catena));
    EXPECT_TRUE(catena.ok());
    EXPECT_EQ(t.testo(TestiElenco::DestMercNom), u"Deposito"_s);
    EXPECT_EQ(t.testo(TestiElenco::PartitaIva), u"IT01234567890"_s);
    // The same header with fewer texts asked for, then another header.
    ASSERT_TRUE(LeggiRecTestataElenco(primo, str, 0, TestiElenco::DestFattNom2, t, catena));
    // Asking for fewer texts on the same reader clears the ones left from the earlier read instead
    // of leaving them in place.
    EXPECT_EQ(t.testo(TestiElenco::DestFattNom2), QString(1700, u'm'));
    EXPECT_TRUE(t.testo(TestiElenco::DestFattNom1).isEmpty());
    EXPECT_TRUE(t.testo(TestiElenco::PartitaIva).isEmpty());
    ASSERT_TRUE(LeggiRecTestataElenco(
        secondo, str, 0, TestiElenco::PartitaIva | TestiElenco::DestFattNom1, t, catena));
    EXPECT_EQ(t.testo(TestiElenco::DestFattNom1), u"Bianchi"_s);
    EXPECT_TRUE(t.testo(TestiElenco::PartitaIva).isEmpty());
    EXPECT_TRUE(t.testo(TestiElenco::DestFattNom2).isEmpty());
    EXPECT_EQ(t.NumDoc, 2);

    // A damaged record fails as the full reader fails, naming the same byte.
    QByteArray guasto = secondo;
    guasto[275 + 3 * 255] = char(255);
    FileRec_TestFatt2v intera;
    const platform::Result attesa = LeggiRecTestata(guasto, str, 0, intera, catena);
    // The list reader must fail on the same block and with the same message and location as
    // LeggiRecTestata.
    const platform::Result r = LeggiRecTestataElenco(guasto, str, 0, TestiElenco::Tutti, t, catena);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, attesa.message);
    EXPECT_EQ(r.location, attesa.location);
    EXPECT_FALSE(
        LeggiRecTestataElenco(QByteArray(5000, '\0'), str, 0, TestiElenco::Tutti, t, catena));
}

TEST_F(FileDocumento, LongHeaderListKeepsEveryTextAskedForAfterItsBufferGrew)
{
    // Enough headers for the list's arrays to be mapped apart, and names long enough for the
    // shared text buffer to grow past what was reserved for it.
    constexpr int documenti = 3000;
    // The KEY file starts with one cleared key, so document n is key record n, and that is the
    // position each entry reports.
    QByteArray key = ScriviRecKey(AzzeraRecKey());
    QByteArray tst;
    QByteArray str;
    const auto nome = [](int n) {
        return u"Società Cliente con un nome lungo numero "_s + QString::number(n);
    };
    for (int n = 1; n <= documenti; ++n) {
        FileRec_TestFatt2v t;
        t.NumDoc = n;
        t.REC.NumDoc = n;
        t.REC.TOT_FATTURA = n * 1.5;
        t.REC.DestFattNom1 = nome(n);
        t.REC.PartitaIva = QString::number(n);
        QByteArray record = ScriviRecTestata(t, str, n).record;
        // Only this document's header is damaged. Its list entry must fail on its own while every
        // other entry still reads.
        if (n == 1500)
            record[275 + 2 * 255] = char(255);  // a text block past its slot
        tst += record;
        RecKeyDoc k;
        k.NumDoc = n;
        k.Stato = u'N';
        // RecTestata is the zero-based index of the document's header record in tst.
        k.RecTestata = n - 1;
        k.Testo = n % 7 == 0 ? u"Testo "_s + QString::number(n) : QString(21, u' ');
        key += ScriviRecKey(k);
    }
    // 3000 entries with long names exceed what the list reserves up front. Moving the list
    // afterwards then checks that the texts still resolve after the storage grew and changed
    // owner.
    ElencoTestate spostato =
        LeggiTestateElenco(key, tst, str, 0, TestiElenco::DestFattNom1 | TestiElenco::PartitaIva);
    ASSERT_TRUE(spostato.esito.ok);
    const ElencoTestate elenco = std::move(spostato);
    ASSERT_EQ(elenco.voci.size(), std::size_t(documenti));
    for (int n = 1; n <= documenti; ++n) {
        SCOPED_TRACE(n);
        const VoceElencoDoc& v = elenco.voci[std::size_t(n - 1)];
        EXPECT_EQ(v.posizione, n);
        EXPECT_EQ(v.key.Testo.trimmed(), n % 7 == 0 ? u"Testo "_s + QString::number(n) : QString());
        if (n == 1500) {
            EXPECT_FALSE(v.esito.ok);
            EXPECT_FALSE(v.testataLetta);
            EXPECT_TRUE(v.testata.testo(TestiElenco::DestFattNom1).isEmpty());
            continue;
        }
        ASSERT_TRUE(v.testataLetta);
        EXPECT_EQ(v.testata.testo(TestiElenco::DestFattNom1), nome(n));
        EXPECT_EQ(v.testata.testo(TestiElenco::PartitaIva), QString::number(n));
        EXPECT_TRUE(v.testata.testo(TestiElenco::DestFattNom2).isEmpty());
        EXPECT_EQ(v.testata.TOT_FATTURA, n * 1.5);
    }
    // A header copied out of the list outlives it.
    TestataElenco copia;
    {
        const ElencoTestate altro = LeggiTestateElenco(key, tst, str, 0, TestiElenco::DestFattNom1);
        // Index 41 is document 42. The copy must keep its text after the list it came from is
        // destroyed at the closing brace.
        copia = altro.voci[41].testata;
    }
    EXPECT_EQ(copia.testo(TestiElenco::DestFattNom1), nome(42));
}

TEST_F(FileDocumento, RowRoundTripsWithItsOverflowText)
{
    FileRec_DettFatt2v d;
    d.NREC_SUCC = 8;
    d.NumDoc = 5;
    Rec_DettFatt2v& r = d.REC_F;
    r.CodArt = u"ART-001"_s;
    r.DSCR = QString(160, u'd');
    r.UM3 = u"PZ"_s;
    for (int i = 0; i < 12; ++i)
        r.ColAgg2[std::size_t(i)] = i == 10 ? QString() : u"col "_s + QString::number(i + 1);
    r.QTA1 = 3;
    r.Ncolli = 1;
    r.PRZ = 9.99;
    r.CstUlt = 5;
    r.IVA3 = 22;
    r.SC1 = 12.5;
    r.SC2 = 10;
    r.SC_3 = 5;
    r.CodProd1 = 1;
    r.CodProd2 = 2;
    r.CodProd3 = 3;
    r.CodProd0 = 4;
    r.nRecDbase = 6;
    r.Numero = 2;
    r.Larghezza = 1.5;
    r.Altezza3 = 2.5;
    r.Profondita = 3.5;
    QByteArray str;
    const QByteArray record = ScriviRecDettaglio(d, str, 5, 2);
    ASSERT_EQ(record.size(), LunghezzaRecDettaglio);
    // The text slot begins at 117 and holds up to 162 characters, ending at 280. A count of 162
    // means the slot is full and the rest of the text went to the STR chain.
    EXPECT_EQ(std::uint8_t(record[117]), 162);
    // After the text slot come the 4-byte chain start (1 here) and 96 zero bytes, which make up
    // the 380 checked against LunghezzaRecDettaglio.
    EXPECT_EQ(record.mid(280, 4), le32(1));
    EXPECT_EQ(record.mid(284), QByteArray(96, '\0'));
    EXPECT_EQ(r.RecInz3, 1);

    FileRec_DettFatt2v letto;
    EsitoCatena catena;
    // The document and row numbers given here match the ones used for writing, so the chain is
    // accepted.
    ASSERT_TRUE(LeggiRecDettaglio(record, str, 22, 5, 2, letto, catena));
    EXPECT_TRUE(catena.ok());
    EXPECT_EQ(letto, d);
    // A reader that passes the wrong place is told the chain is foreign.
    ASSERT_TRUE(LeggiRecDettaglio(record, str, 22, 5, 1, letto, catena));
    // With a different row number the chain is reported as foreign, yet the overflow text,
    // including the last column, is still read.
    EXPECT_TRUE(catena.estranea);
    EXPECT_EQ(letto.REC_F.ColAgg2[11], u"col 12"_s);
}

TEST_F(FileDocumento, Issue48_RowReadOnItsOwnChecksItsChainAgainstItsOwnDocument)
{
    FileRec_DettFatt2v d;
    d.NumDoc = 31;
    d.REC_F.CodArt = u"X"_s;
    d.REC_F.DSCR = QString(200, u'z');
    d.REC_F.ColAgg2[0] = QString(100, u'c');
    QByteArray str;
    const QByteArray record = ScriviRecDettaglio(d, str, 31, 4);
    FileRec_DettFatt2v letto;
    EsitoCatena catena;
    // Passing -1 for both makes the reader check the chain against the row's own NumDoc, 31, the
    // same number used when writing.
    ASSERT_TRUE(LeggiRecDettaglio(record, str, 22, -1, -1, letto, catena));
    EXPECT_TRUE(catena.ok());
    // The description is stored with at most 160 characters, so a 200-character value reads back
    // cut to 160.
    EXPECT_EQ(letto.REC_F.DSCR, d.REC_F.DSCR.left(160));
    EXPECT_EQ(letto.REC_F.ColAgg2[0], d.REC_F.ColAgg2[0]);
    // A chain that is another document's is still reported.
    FileRec_DettFatt2v altro = d;
    // The row now claims document 32 while its chain was written for 31, and reading it alone must
    // flag the chain as foreign.
    altro.NumDoc = 32;
    QByteArray str2;
    const QByteArray record2 = ScriviRecDettaglio(altro, str2, 31, 4);
    ASSERT_TRUE(LeggiRecDettaglio(record2, str2, 22, -1, -1, letto, catena));
    EXPECT_TRUE(catena.estranea);
}

TEST_F(FileDocumento, RowWithoutColumnsStoresCodeDescriptionAndUnit)
{
    FileRec_DettFatt2v d;
    d.REC_F.CodArt = u"A~1"_s;
    d.REC_F.DSCR = u" Vite "_s;
    QByteArray str;
    const QByteArray record = ScriviRecDettaglio(d, str, 1, 1);
    // 10 characters follow the count byte. The tilde in the code becomes a space, and the
    // description loses its surrounding spaces. The unit and the three separators leave "A
    // 1~Vite~~".
    EXPECT_EQ(record.mid(117, 11), QByteArray("\x0a"
                                              "A 1~Vite~~"));
    EXPECT_EQ(d.REC_F.RecInz3, 0);
    EXPECT_TRUE(str.isEmpty());
}

TEST_F(FileDocumento, RowLengthBytePastTheSlotDropsTheChain)
{
    FileRec_DettFatt2v d;
    d.NumDoc = 1;
    d.REC_F.DSCR = QString(300, u'q');
    d.REC_F.ColAgg2[0] = QString(300, u'c');
    QByteArray str;
    QByteArray record = ScriviRecDettaglio(d, str, 1, 1);
    ASSERT_GT(d.REC_F.RecInz3, 0);
    // 200 is past the 162-character slot. The reader then ignores the chain and keeps what it can,
    // a 160-character description.
    record[117] = char(200);
    FileRec_DettFatt2v letto;
    EsitoCatena catena;
    ASSERT_TRUE(LeggiRecDettaglio(record, str, 22, 1, 1, letto, catena));
    EXPECT_EQ(letto.REC_F.RecInz3, 0);
    EXPECT_EQ(letto.REC_F.DSCR, QString(160, u'q'));
}

TEST_F(FileDocumento, FileNamesFollowTypeYearSeriesAndArchive)
{
    ArchivioDoc a{1, 2024, 0, 1, u"/dati/"_s};
    // Two-digit year, series letter, then the fourth field: series 0 gives A1 and series 11 gives
    // L12.
    EXPECT_EQ(NomeFileArchivioDoc(a, u"KEY"_s, false), u"/dati/FT_24A1.KEY"_s);
    // The mirror name replaces the last letter of the extension with an underscore.
    EXPECT_EQ(NomeFileArchivioDoc(a, u"DTT"_s, true), u"/dati/FT_24A1.DT_"_s);
    a.tipo = 30;
    EXPECT_EQ(NomeFileArchivioDoc(a, u"TST"_s, true), u"/dati/FT_24A1.TS_"_s);
    a = {7, 2009, 11, 12, u"/dati/"_s};
    EXPECT_EQ(NomeFileArchivioDoc(a, u"STR"_s, true), u"/dati/OF_09L12.ST_"_s);

    archive::CreaDescrittoriArchivi(u"Personale"_s);
    // The names below use global state: the parameter folder, the current type and year, and the
    // series set by ImpostaSerieDoc. The digit after the letter matches these NUMARCH values: 2
    // for type 6 and 1 for type 2.
    archive::statoArchivi().ArchClienti->NUMARCH = 1;
    archive::statoArchivi().ArchFornitori->NUMARCH = 2;
    StatoDocumenti& s = stato();
    s.TipoDocCorrente = 6;
    s.AnnoDocCorrente = 2031;
    (void)ImpostaSerieDoc(6, 2);
    EXPECT_EQ(NomeFileArchivioDoc(u"NID"_s, false), percorso(u"DF_31C2.NID"_s));
    s.TipoDocCorrente = 2;
    EXPECT_EQ(NomeFileArchivioDoc(u"DAT"_s, true), percorso(u"DT_31A1.DA_"_s));
}

TEST_F(FileDocumento, KeyFileCutShortKeepsItsWholeRecordsAndNamesTheCut)
{
    const QByteArray intero = ScriviFileKey({AzzeraRecKey(), AzzeraRecKey(), AzzeraRecKey()});
    // Two whole records and 17 stray bytes. The two records are kept, and the error names record 2
    // at byte 2 × 50 = 100, where the cut one began.
    const FileKey letto = LeggiFileKey(intero.first(2 * LunghezzaRecKey + 17), u"FT_24A1.KEY"_s);
    EXPECT_FALSE(letto.esito);
    EXPECT_EQ(letto.esito.location, u"FT_24A1.KEY, record 2, byte 100"_s);
    EXPECT_EQ(letto.record.size(), 2u);
    const FileKey tutto = LeggiFileKey(intero);
    EXPECT_TRUE(tutto.esito);
    EXPECT_EQ(ScriviFileKey(tutto.record), intero);
}

TEST_F(FileDocumento, CounterFilesReadTheirFirstLine)
{
    // Only the first line counts. Leading spaces are skipped, and text that is not a number or an
    // empty file reads as 0.
    EXPECT_EQ(LeggiNumeroFile("125\r\n"), 125);
    EXPECT_EQ(LeggiNumeroFile(" 7\nx"), 7);
    EXPECT_EQ(LeggiNumeroFile("abc"), 0);
    EXPECT_EQ(LeggiNumeroFile(""), 0);
    EXPECT_EQ(ScriviNumeroFile(42), QByteArray("42\r\n"));
    const QString dat = percorso(u"FT_24A1.DAT"_s);
    // A counter file that does not exist reads as 0.
    EXPECT_EQ(LeggiNumDtt(dat), 0);
    ASSERT_TRUE(ScriviNumDtt(dat, 380));
    EXPECT_EQ(LeggiNumDtt(dat), 380);
}

TEST_F(FileDocumento, MirrorCopyIsMadeOnceWithoutTheStrFile)
{
    const ArchivioDoc a{1, 2024, 0, 1, m_dir.path() + u"/"_s};
    // Each file's content is its own type name, so each mirror can be matched to its source.
    for (const QString& tipo : {u"KEY"_s, u"TST"_s, u"DTT"_s, u"DAT"_s, u"STR"_s})
        testsupport::writeBytes(NomeFileArchivioDoc(a, tipo, false), tipo.toLatin1());
    ASSERT_TRUE(CreaCopiaSpecchio(a));
    for (const QString& tipo : {u"KEY"_s, u"TST"_s, u"DTT"_s, u"DAT"_s})
        EXPECT_EQ(testsupport::readBytes(NomeFileArchivioDoc(a, tipo, true)), tipo.toLatin1());
    // The STR store is not mirrored.
    EXPECT_FALSE(QFile::exists(NomeFileArchivioDoc(a, u"STR"_s, true)));
    testsupport::writeBytes(NomeFileArchivioDoc(a, u"TST"_s, false), "nuovo");
    // A second call leaves the existing mirror alone: the mirrored TST still holds the first
    // content, not "nuovo".
    ASSERT_TRUE(CreaCopiaSpecchio(a));
    EXPECT_EQ(testsupport::readBytes(NomeFileArchivioDoc(a, u"TST"_s, true)), "TST");
}

TEST_F(FileDocumento, FailedWriteOnAFullDiskLeavesTheOldFileWhole)
{
    const QString key = percorso(u"FT_24A1.KEY"_s);
    const QByteArray vecchio = ScriviFileKey({AzzeraRecKey()});
    testsupport::writeBytes(key, vecchio);
    // The writes run in a child process. The test expects both the full rewrite and the append of
    // 200 keys (10000 bytes) to fail there, and the file to keep its single old record.
    const testsupport::ChildOutcome figlio = testsupport::runInChild(
        [&](QByteArray&) {
            std::vector<RecKeyDoc> molti(200, AzzeraRecKey());
            const bool riscritto = ScriviFileArchivio(key, ScriviFileKey(molti)).ok;
            const bool accodato = AccodaRecordArchivio(key, ScriviFileKey(molti)).ok;
            return riscritto || accodato ? 1 : 0;
        },
        4096);
    ASSERT_TRUE(figlio.exited);
    EXPECT_EQ(figlio.exitCode, 0);
    EXPECT_EQ(testsupport::readBytes(key), vecchio);
}

}  // namespace

// Issue 69: archive files are read through a bounded window. Records on both sides of the
// window's edges read as the file holds them, whether the reader goes forward, back or
// jumps; a hole of a sparse file is stepped over without reading it, and zero keys are
// empty positions.
TEST_F(FileDocumento, Issue69_ArchiveFileReadThroughAWindowGivesEveryRecordAndSkipsHoles)
{
    const int lunghezza = LunghezzaRecTestata;
    // Past the size mapped whole, sparse: only the records read hold bytes of their own.
    const qint64 record = (FileInteroArchivioLetto + 2 * FinestraArchivioLetto) / lunghezza + 5;
    // bordo is the first record at or past the end of the first window. The order below reads
    // around the window edges forward, steps back to 1, and jumps to the file's end and back.
    const qint64 bordo = FinestraArchivioLetto / lunghezza;
    const std::vector<qint64> ordine = {0,          bordo - 1, bordo,     bordo + 1,  1,
                                        record - 1, bordo / 2, 2 * bordo, record - 2, 3};
    const auto contenuto = [&](qint64 i) {
        QByteArray b(lunghezza, '\0');
        for (int k = 0; k < lunghezza; k += 97)
            b[k] = char((i * 31 + k) % 251 + 1);
        return b;
    };
    const QString file = percorso(u"FT_24A1.TST"_s);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(record * lunghezza));
        for (qint64 i : ordine) {
            ASSERT_TRUE(f.seek(i * lunghezza));
            ASSERT_EQ(f.write(contenuto(i)), lunghezza);
        }
    }
    FileArchivioLetto letto;
    ASSERT_TRUE(letto.apri(file, lunghezza));
    // conta comes from the file size, holes included.
    EXPECT_EQ(letto.conta(), record);
    for (qint64 i : ordine) {
        SCOPED_TRACE(i);
        const QByteArrayView r = letto.record(i);
        ASSERT_EQ(r.size(), lunghezza);
        EXPECT_TRUE(r == contenuto(i));
    }
    // bordo + 7 was never written, so it reads as zeros from the hole.
    EXPECT_TRUE(letto.record(bordo + 7) == QByteArray(lunghezza, '\0'));
    EXPECT_TRUE(letto.record(record).isEmpty());
    EXPECT_TRUE(letto.record(-1).isEmpty());
    // Record 1 was written, so the search starting there returns it at once.
    EXPECT_EQ(letto.prossimoConDati(1), 1);
    // From a hole, the next record written: the system keeps data in blocks of a few KB.
    const qint64 dopo = letto.prossimoConDati(bordo / 4);
    EXPECT_GT(dopo, bordo / 4);
    EXPECT_LE(dopo, bordo / 2);
    EXPECT_GE(dopo, bordo / 2 - 4096 / lunghezza - 1);

    // A KEY file with one key in the middle of a hole of 100 MB and one at its end.
    const QString key = percorso(u"FT_24A1.KEY"_s);
    // 100 MB of 50-byte keys is 2097152 keys. Only two are written, the one in the middle and the
    // last.
    const qint64 chiavi = (qint64(100) << 20) / LunghezzaRecKey;
    RecKeyDoc k;
    k.Stato = u'N';
    k.NumDoc = 5;
    QFile f(key);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(chiavi * LunghezzaRecKey));
    const qint64 mezzo = chiavi / 2;
    for (qint64 pos : {mezzo, chiavi - 1}) {
        ASSERT_TRUE(f.seek(pos * LunghezzaRecKey));
        ASSERT_EQ(f.write(ScriviRecKey(k)), LunghezzaRecKey);
    }
    f.close();
    FileArchivioLetto k1;
    ASSERT_TRUE(k1.apri(key, LunghezzaRecKey));
    const qint64 primo = k1.prossimoConDati(1);
    EXPECT_LE(primo, mezzo);
    // The system keeps data in blocks: the records before the key in its block are zeros.
    EXPECT_GE(primo, mezzo - 4096 / LunghezzaRecKey - 1);
    for (qint64 i = primo; i < mezzo; ++i)
        EXPECT_FALSE(ChiaveInElenco(k1.record(i)));
    EXPECT_TRUE(ChiaveInElenco(k1.record(mezzo)));
    // The last key holds data, so it is returned even though almost all of the file is a hole.
    EXPECT_EQ(UltimaChiaveConDati(k1), chiavi - 1);
    RecordInMemoria vuote(QByteArray(10 * LunghezzaRecKey, '\0'), LunghezzaRecKey);
    // With no key holding data, the result is 0.
    EXPECT_EQ(UltimaChiaveConDati(vuote), 0);
    // An empty key is skipped unless its text fails to read.
    RecKeyDoc vuota;
    vuota.Stato = u'A';
    QByteArray b = ScriviRecKey(vuota);
    EXPECT_FALSE(ChiaveInElenco(b));
    b[28] = char(30);
    EXPECT_TRUE(ChiaveInElenco(b));
}
