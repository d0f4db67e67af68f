/*
 * Checks the TRAF2000 export. The export turns one document, or a range of stored documents, into
 * fixed-width records of LunghezzaRecordTraf characters in Windows-1252, each ended by CR LF. The
 * helper record places texts at 1-based positions in a blank line, and records splits a file back
 * at the fixed stride. impostazioni and vendita give the settings and the sales invoice that most
 * tests start from. The fixture fills a customer and a supplier archive in SetUp, and esporta
 * writes one document alone through EsportaTraf2000 and reads the file back. Refusal tests check
 * the message, which names document, field and width, and check that the file on disk keeps its
 * earlier bytes.
 */
#include "docstore/esporta_traf2000.h"
#include "esportazione_fixture.h"
#include "platform/cp1252.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docstore;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

/// Text expected at a 1-based position of a record.
struct Atteso {
    // 1-based column, so record and the byte checks subtract one before indexing.
    int inizio;
    const char16_t* testo;
};

/// A record of blanks with the expected texts in place, as Windows-1252 bytes.
QByteArray record(std::initializer_list<Atteso> campi)
{
    // replace swaps exactly t.size() characters, so the line keeps LunghezzaRecordTraf characters
    // while each text ends inside it; a later entry overwrites an earlier one where they overlap.
    QString r(LunghezzaRecordTraf, u' ');
    for (const Atteso& c : campi) {
        const QString t = QString::fromUtf16(c.testo);
        r.replace(c.inizio - 1, t.size(), t);
    }
    // Encoding after filling keeps columns and bytes aligned, because Windows-1252 writes
    // characters such as the à in "Città" as one byte each.
    return platform::encodeCp1252(r) + "\r\n";
}

/// The records of a file, line ends included.
QList<QByteArray> records(const QByteArray& b)
{
    QList<QByteArray> out;
    // The stride is a whole record plus its two line-end bytes; a file whose length is not a
    // multiple of it leaves a short last chunk, which the size checks then catch.
    for (qsizetype at = 0; at < b.size(); at += LunghezzaRecordTraf + 2)
        out << b.mid(at, LunghezzaRecordTraf + 2);
    return out;
}

ImpostazioniTraf2000 impostazioni()
{
    ImpostazioniTraf2000 i;
    i.CodiceDittaTraf = u"42"_s;
    // Both strings are '|'-separated lists paired by position: iv takes account 58.01, rv 5899, cv
    // 6100, av 2300, pv 2400, ia 6601, aa 2310, pa 2410, ca 6110.
    i.MappaContiTraf = {u"iv|rv|cv|av|pv|ia|aa|pa|ca"_s,
                        u"58.01|5899|6100|2300|2400|6601|2310|2410|6110"_s};
    // Series 0 maps to 01 and series 2 to 07; VAT rate 22 maps to 122 and 4 to 104, while rate 10
    // has no entry.
    i.MappaSerieTraf = {u"0|2"_s, u"01|07"_s};
    i.MappaIvaTraf = {u"22|4"_s, u"122|104"_s};
    return i;
}

/// A sales invoice of series 2 over two VAT rates.
DocumentoEsportato vendita()
{
    DocumentoEsportato d;
    d.tipo = 1;
    d.serie = 2;
    d.posizione = 1;
    Rec_TestFatt2v& t = d.testata;
    t.NOMECLIFATT = 7;
    t.NumDoc = 1;
    t.ALFN_FATT2 = u"45/B"_s;
    t.RgG = 20;
    t.RgM = 3;
    t.RgA = 2024;
    t.DGG = 15;
    t.DMM = 3;
    t.DAA = 2024;
    // Amounts are in currency units and reach the file as whole cents, so 1000 becomes
    // 000000100000 in a 12-character field.
    t.TOTALI_IMP = {1000, 200, 0, 0};
    t.ALQ_IVA = {22, 10, 0, 0};
    t.TOT_IMPONIBILE = 1200;
    t.TOT_IMPOSTA = 240;
    t.TOT_FATTURA = 1440;
    return d;
}

// Customer code 123 is zero-filled to 00123, and the company code 42 is right-aligned in five
// columns. Registration date 20/03/2024 comes before document date 15/03/2024, both as DDMMYYYY.
// Number 45 from "45/B" is followed by series code 07. Each rate line holds taxable, VAT code and
// tax in cents; rate 10 has no code and shows as " 10". The total line holds 1440.00, account
// 58.01 as 0005801 and taxable 1200.00.
const std::initializer_list<Atteso> campiVendita = {
    {1, u"   42"},
    {6, u"30"},
    {8, u"00123"},
    {13, u"Rossi Mario"},
    {45, u"Via Roma 1"},
    {75, u"20100"},
    {80, u"Città di Prova"},
    {105, u"MI"},
    {107, u"RSSMRA80A01F205X"},
    {123, u"01234567890"},
    {134, u"S06"},
    {268, u"001Fat. di Vendita"},
    {372, u"2003202415032024"},
    {396, u"0004507"},
    {475, u"000000100000122     00000022000"},
    {506, u"000000020000 10     00000002000"},
    {549, u"  0"},
    {580, u"  0"},
    {723, u"0000001440000005801000000120000"},
    {6283, u"000045S"},
    {6783, u"N"},
    {6962, u"0"},
};

class EsportazioneTraf2000 : public esportazionetest::EsportazioneTest {
protected:
    void SetUp() override
    {
        EsportazioneTest::SetUp();
        // Keyed by archive field number: 1 and 2 are joined at column 13 as "Rossi Mario", and 60
        // becomes the customer code; 59 stays empty, so the name comes from 1 and 2.
        m_clienti = esportazionetest::archivioAnagrafiche(archive::AClienti7,
                                                          {{7,
                                                            {{1, u"Rossi"_s},
                                                             {2, u"Mario"_s},
                                                             {3, u"Via Roma 1"_s},
                                                             {4, u"Città di Prova"_s},
                                                             {5, u"MI"_s},
                                                             {6, u"20100"_s},
                                                             {9, u"01234567890"_s},
                                                             {10, u"RSSMRA80A01F205X"_s},
                                                             {49, u"Si"_s},
                                                             {60, u"123"_s}}}});
        // Supplier 3 gives code 77 from field 43 and its name from 42; the text in field 59 must
        // not reach the name or code columns the purchase test checks.
        m_fornitori = esportazionetest::archivioAnagrafiche(
            archive::AFornitori7,
            {{3, {{41, u"N"_s}, {42, u"Forniture Srl"_s}, {43, u"77"_s}, {59, u"non questo"_s}}}});
    }

    /// The records of one document written alone.
    QByteArray esporta(DocumentoEsportato d, bool fornitori = false,
                       const ImpostazioniTraf2000& i = impostazioni())
    {
        // fornitori picks the supplier archive, which is needed when the document names supplier
        // 3.
        const AnagraficheEsportazione an(fornitori ? m_fornitori.get() : m_clienti.get());
        const QString f = percorso(u"uno.txt"_s);
        // With false the file is replaced rather than appended to, so the bytes read back hold
        // only this document. The result is only EXPECTed, so the bytes are still returned for
        // comparison.
        const platform::Result r = EsportaTraf2000(d, an, f, false, i, ParametriEsportazione{});
        EXPECT_TRUE(r) << r.message.toStdString();
        return readBytes(f);
    }

    std::unique_ptr<archive::RecArchivio> m_clienti;
    std::unique_ptr<archive::RecArchivio> m_fornitori;
};

TEST_F(EsportazioneTraf2000, FieldTablesStandInOrderInsideTheRecord)
{
    // Each table must be sorted, non-overlapping and inside the record: a field starts after the
    // previous one ends. An amount field carries its formatting function, and no other type does.
    for (const auto& tabella : {CampiRecordTraf(), CampiRitenutaTraf()}) {
        int fine = 0;
        for (const CampoTraf& c : tabella) {
            SCOPED_TRACE(c.inizio);
            EXPECT_GT(c.inizio, fine);
            EXPECT_GT(c.larghezza, 0);
            EXPECT_EQ(c.tipo == TipoCampoTraf::Importo, c.importo != nullptr);
            EXPECT_TRUE(c.testo || c.importo || c.predefinito);
            fine = c.inizio + c.larghezza - 1;
        }
        EXPECT_LE(fine, LunghezzaRecordTraf);
    }
}

TEST_F(EsportazioneTraf2000, SalesInvoiceFieldsStandAtTheirPositions)
{
    // The whole line is compared byte by byte, so any column not listed in campiVendita must stay
    // blank.
    EXPECT_EQ(esporta(vendita()), record(campiVendita));
}

TEST_F(EsportazioneTraf2000, CreditNoteTakesItsCausalAndFallsBackToTheRestAccount)
{
    DocumentoEsportato d = vendita();
    // A credit note changes the causal at column 268 and looks up the nv key, which impostazioni
    // does not map, so the account falls back to rv's 5899.
    d.testata.NotaCreditoOk = true;
    const QByteArray b = esporta(d);
    ASSERT_EQ(b.size(), LunghezzaRecordTraf + 2);
    EXPECT_EQ(b.mid(267, 18), "001N.C. a Cliente ");
    EXPECT_EQ(b.mid(734, 7), "0005899") << "nv has no mapping: rv";
}

TEST_F(EsportazioneTraf2000, CasesByPositionTable)
{
    struct Caso {
        const char* nome;
        void (*prepara)(Rec_TestFatt2v&);
        int inizio;
        const char* atteso;
    };
    // Each case starts from vendita, changes the header and checks one slice. A-123456 has six
    // digits, too many for the five at column 396, which is left blank before series 07; the
    // number goes whole into column 6283. "senza" has no digits, so position 1 gives 00001. Split
    // payment adds the 240.00 tax to 1440.00, giving 168000 cents.
    const Caso casi[] = {
        {"numero da sei cifre", [](Rec_TestFatt2v& t) { t.ALFN_FATT2 = u"A-123456"_s; }, 396,
         "     07"},
        {"numero da sei cifre in fondo", [](Rec_TestFatt2v& t) { t.ALFN_FATT2 = u"A-123456"_s; },
         6283, "123456"},
        {"numero 99999", [](Rec_TestFatt2v& t) { t.ALFN_FATT2 = u"99999"_s; }, 396, "9999907"},
        {"numero dalla posizione", [](Rec_TestFatt2v& t) { t.ALFN_FATT2 = u"senza"_s; }, 396,
         "0000107"},
        {"totale negativo", [](Rec_TestFatt2v& t) { t.TOT_FATTURA = -122; }, 723, "-00000012200"},
        {"IVA per cassa", [](Rec_TestFatt2v& t) { t.TpIvaPerCassa = 1; }, 6962, "1"},
        {"split payment con IVA per cassa",
         [](Rec_TestFatt2v& t) {
             t.TpIvaPerCassa = 1;
             t.SplitPaymentOk = true;
         },
         6962, "4"},
        {"split payment: totale con IVA", [](Rec_TestFatt2v& t) { t.SplitPaymentOk = true; }, 723,
         "000000168000"},
        {"fattura differita", [](Rec_TestFatt2v& t) { t.TipoDocForn2 = 10; }, 735, "0005899"},
        {"senza data di registrazione", [](Rec_TestFatt2v& t) { t.RgG = 0; }, 372,
         "        15032024"},
        {"contributi", [](Rec_TestFatt2v& t) { t.TotaleContrb = 12.5; }, 742,
         "0000001187500006100000000001250"},
        {"contributi: conto previdenziale", [](Rec_TestFatt2v& t) { t.TotaleContrb = 12.5; }, 6740,
         "       0002400"},
        {"contributo scorporato",
         [](Rec_TestFatt2v& t) {
             t.PercContrb3 = -4;
             t.TotaleContrb = 40;
         },
         6478, "000000004000"},
        {"ritenuta di vendita: nessun codice",
         [](Rec_TestFatt2v& t) {
             t.PercRitAcc = 4;
             t.TotaleRitAcc = 40;
         },
         6290, " "},
        {"ritenuta di vendita: conto",
         [](Rec_TestFatt2v& t) {
             t.PercRitAcc = 4;
             t.TotaleRitAcc = 40;
         },
         6740, "0002300"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        DocumentoEsportato d = vendita();
        c.prepara(d.testata);
        const QByteArray b = esporta(d);
        // ASSERT_GE rather than EQ, because the withholding cases add a second record.
        ASSERT_GE(b.size(), LunghezzaRecordTraf + 2);
        EXPECT_EQ(b.mid(c.inizio - 1, qsizetype(std::strlen(c.atteso))), QByteArray(c.atteso));
    }
}

TEST_F(EsportazioneTraf2000, PurchaseWithholdingWritesItsCodeAndTheSecondRecord)
{
    struct Caso {
        float percentuale;
        const char* codice;
        const char16_t* base;
        const char16_t* percento;
    };
    // For withholding 40, the expected bases 1000.00 at 4% and 200.00 at 20% match 40 divided by
    // the rate; the rate is written with two decimals as 0400 and 2000.
    const Caso casi[] = {{4, "3", u"00000100000", u"0400"}, {20, "1", u"00000020000", u"2000"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.percentuale);
        DocumentoEsportato d = vendita();
        // With tipo 5 and supplier 3, the purchase causal, the ia account 6601 and the aa and pa
        // accounts 2310 and 2410 at column 6740 replace the sales ones.
        d.tipo = 5;
        d.testata.NOMECLIFATT = 3;
        d.testata.PercRitAcc = c.percentuale;
        d.testata.TotaleRitAcc = 40;
        d.testata.TotaleContrb = 8;
        // Withholding adds a second record with 31 at column 6. It carries 1 at column 1912, then
        // base, rate, withholding 40.00 and contribution 8.00 in cents.
        const QList<QByteArray> r = records(esporta(d, true));
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0].mid(7, 37), "00077Forniture Srl                   ");
        EXPECT_EQ(r[0].mid(133, 3), "N00");
        EXPECT_EQ(r[0].mid(267, 18), "011Fat. d'Acqisto ");
        EXPECT_EQ(r[0].mid(6289, 1), c.codice);
        EXPECT_EQ(r[0].mid(734, 7), "0006601");
        EXPECT_EQ(r[0].mid(6739, 14), "00023100002410");
        EXPECT_EQ(r[1], record({{1, u"   42"},
                                {6, u"31"},
                                {1912, u"1"},
                                {1913, c.base},
                                {1924, c.percento},
                                {1928, u"0000004000"},
                                {1938, u"00000000800"}}));
    }
}

TEST_F(EsportazioneTraf2000, LineEndsInsideATextBecomeBlanks)
{
    // Written as raw bytes: the record editor would have cleaned them.
    QByteArray& rec = m_clienti->PE->STR_ELEM.s;
    // The offsets treat STR_ELEM.s as 20-byte slots, with field n at (n-1)*20. Slot 2 is the
    // address and slot 58 is field 59, which, once filled, takes the name columns in place of
    // surname and name.
    rec.replace(2 * 20, 20, QByteArray("Via\r\nRoma\t1").leftJustified(20, ' '));
    rec.replace(58 * 20, 20, QByteArray("Ditta\nSpa").leftJustified(20, ' '));
    const QByteArray b = esporta(vendita());
    ASSERT_EQ(b.size(), LunghezzaRecordTraf + 2);
    EXPECT_EQ(b.mid(12, 10), "Ditta Spa ");
    // CR, LF and tab each become one blank, so "Via\r\nRoma\t1" keeps its length: Via, two blanks,
    // Roma, a blank, 1.
    EXPECT_EQ(b.mid(44, 12), "Via  Roma 1 ");
}

TEST_F(EsportazioneTraf2000, EmptyCustomerStillGivesAWholeLine)
{
    DocumentoEsportato d = vendita();
    // Customer 99 is not in the archive, so its columns come out blank or zero, yet the line must
    // still be full length.
    d.testata.NOMECLIFATT = 99;
    ImpostazioniTraf2000 i = impostazioni();
    i.CodiceDittaTraf.clear();
    const QByteArray b = esporta(d, false, i);
    ASSERT_EQ(b.size(), LunghezzaRecordTraf + 2);
    EXPECT_TRUE(b.endsWith("\r\n"));
    // Issue 109 changed this line back: a blank company code is the first company, "00001".
    EXPECT_EQ(b.left(12),
              "0000130"
              "00000");
    // Columns 13 to 133 are 121 blanks, and N00 still stands at column 134.
    EXPECT_EQ(b.mid(12, 124), QByteArray(121, ' ') + "N00");
}

// Issue 109: a company code left blank in the export settings was written as five blanks, a
// field that names no company; it is the first company, "00001", in both records.
TEST_F(EsportazioneTraf2000, Issue109_ABlankCompanyCodeIsTheFirstCompanyInBothRecords)
{
    // A 20% withholding on a sale adds the second record, so the company code is checked in both.
    DocumentoEsportato d = vendita();
    d.testata.PercRitAcc = 20;
    d.testata.TotaleRitAcc = 20;
    const std::vector<std::pair<QString, QByteArray>> casi = {
        {QString(), "00001"}, {u"   "_s, "00001"}, {u"42"_s, "   42"}, {u" 7 "_s, "    7"}};
    for (const auto& [codice, atteso] : casi) {
        SCOPED_TRACE(codice.toStdString());
        ImpostazioniTraf2000 i = impostazioni();
        i.CodiceDittaTraf = codice;
        const QByteArray b = esporta(d, false, i);
        ASSERT_EQ(b.size(), 2 * (LunghezzaRecordTraf + 2));
        EXPECT_EQ(b.left(7), atteso + "30");
        EXPECT_EQ(b.mid(LunghezzaRecordTraf + 2, 7), atteso + "31");
    }
}

TEST_F(EsportazioneTraf2000, AmountTooLargeForItsFieldIsRefusedAndTheOldFileKept)
{
    const QString f = percorso(u"grande.txt"_s);
    writeBytes(f, "vecchio\r\n");
    DocumentoEsportato d = vendita();
    d.testata.TOT_FATTURA = 10000000000.0;  // 13 digits of cents in 12
    const AnagraficheEsportazione an(m_clienti.get());
    const platform::Result r =
        EsportaTraf2000(d, an, f, false, impostazioni(), ParametriEsportazione{});
    // The refusal also leaves the target with its earlier contents, checked below.
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message,
              u"Documento N.1: l'importo 10 000 000 000,00 non entra nel campo "
              u"\"Totale documento\" del tracciato TRAF2000 (12 caratteri)"_s);
    EXPECT_EQ(readBytes(f), "vecchio\r\n");

    // ImportoTraf writes whole cents right-aligned and zero-filled, and a minus sign takes one
    // column. So -999999999.99 fits 12 characters, but -9999999999.99 needs 13 and yields an empty
    // string. 0.0000005 rounds to zero cents and gives blanks, while 0.01 gives 00001.
    EXPECT_EQ(ImportoTraf(9999999999.99, 12), u"999999999999"_s);
    EXPECT_EQ(ImportoTraf(-999999999.99, 12), u"-99999999999"_s);
    EXPECT_EQ(ImportoTraf(-9999999999.99, 12), QString());
    EXPECT_EQ(ImportoTraf(0.0000005, 5), u"     "_s);
    EXPECT_EQ(ImportoTraf(0.01, 5), u"00001"_s);
}

// A zero-filled field refuses a value longer than itself as an amount does: cut, an account
// or a document number would post to another one.
TEST_F(EsportazioneTraf2000, Issue100_AValueTooLongForAZeroFilledFieldIsRefusedToo)
{
    const struct Caso {
        QString conti;
        double contributi;
        QString messaggio;
    } casi[] = {
        {u"12345678|5899|6100|2300|2400|6601|2310|2410|6110"_s, 0,
         u"Documento N.1: il valore 12345678 non entra nel campo \"Conto ricavi/costi\" del "
         u"tracciato TRAF2000 (7 caratteri)"_s},
        {u"58.01|5899|61000000|2300|2400|6601|2310|2410|6110"_s, 10,
         u"Documento N.1: il valore 61000000 non entra nel campo \"Conto contributi\" del "
         u"tracciato TRAF2000 (7 caratteri)"_s},
    };
    // The first case makes the iv account used by the sale eight characters long. The second sets
    // contributions to 10, so the document writes the eight-character cv account into seven
    // columns.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio.toStdString());
        const QString f = percorso(u"lungo.txt"_s);
        // The file is rewritten in each case, so each refusal is checked against fresh earlier
        // contents.
        writeBytes(f, "vecchio\r\n");
        ImpostazioniTraf2000 i = impostazioni();
        i.MappaContiTraf = {u"iv|rv|cv|av|pv|ia|aa|pa|ca"_s, c.conti};
        DocumentoEsportato d = vendita();
        d.testata.TotaleContrb = c.contributi;
        const AnagraficheEsportazione an(m_clienti.get());
        const platform::Result r = EsportaTraf2000(d, an, f, false, i, ParametriEsportazione{});
        EXPECT_FALSE(r);
        EXPECT_EQ(r.message, c.messaggio);
        EXPECT_EQ(readBytes(f), "vecchio\r\n");
    }
}

TEST_F(EsportazioneTraf2000, RangeEqualsTheDocumentsAppendedOneByOne)
{
    // Position 2 is left empty; the range export must skip it and report only 1 and 3.
    const ArchivioDoc a = archivio(1, 2);
    DocumentoEsportato uno = vendita();
    DocumentoEsportato due = vendita();
    due.testata.ALFN_FATT2 = u"46/B"_s;
    due.testata.PercRitAcc = 20;
    // due has a 20% withholding, so it adds a second record and the file holds three.
    due.testata.TotaleRitAcc = 100;
    salva(a, 1, uno);
    salva(a, 3, due);
    const AnagraficheEsportazione an(m_clienti.get());
    const QString f = percorso(u"giro.txt"_s);
    uno.posizione = 1;
    due.posizione = 3;
    // Writes uno alone and then appends due; the resulting bytes are what the range export must
    // reproduce.
    ASSERT_TRUE(EsportaTraf2000(uno, an, f, false, impostazioni(), ParametriEsportazione{}));
    ASSERT_TRUE(EsportaTraf2000(due, an, f, true, impostazioni(), ParametriEsportazione{}));
    EXPECT_EQ(uno.testata.NUM_FATT, 45) << "the number stays recomputed";
    const QByteArray atteso = readBytes(f);
    EXPECT_EQ(records(atteso).size(), 3);

    const QString g = percorso(u"intervallo.txt"_s);
    // These old contents must be replaced, not extended, by the range export.
    writeBytes(g, "vecchio");
    const EsitoEsportazione e =
        EsportaTraf2000Documenti(a, 1, 3, m_imp, an, g, impostazioni(), ParametriEsportazione{});
    ASSERT_TRUE(e.esito) << e.esito.message.toStdString();
    EXPECT_EQ(e.esportati, (std::vector<int>{1, 3}));
    EXPECT_EQ(readBytes(g), atteso);
    for (const QByteArray& r : records(atteso))
        EXPECT_EQ(r.size(), LunghezzaRecordTraf + 2);
}

TEST_F(EsportazioneTraf2000, RefusedDocumentInARangeLeavesTheOldFileWhole)
{
    const ArchivioDoc a = archivio(1, 2);
    // Document 2 overflows its first taxable field while document 1 would export; the range is
    // refused whole and nothing is reported as exported.
    DocumentoEsportato grande = vendita();
    grande.testata.TOTALI_IMP[0] = -10000000000.0;
    salva(a, 1, vendita());
    salva(a, 2, grande);
    const QString f = percorso(u"rifiutato.txt"_s);
    writeBytes(f, "vecchio");
    const AnagraficheEsportazione an(m_clienti.get());
    const EsitoEsportazione e =
        EsportaTraf2000Documenti(a, 1, 2, m_imp, an, f, impostazioni(), ParametriEsportazione{});
    EXPECT_FALSE(e.esito);
    EXPECT_TRUE(e.esportati.empty());
    EXPECT_TRUE(
        e.esito.message.startsWith(u"Documento N.2: l'importo -10 000 000 000,00 non "
                                   u"entra nel campo \"Imponibile 1\""_s))
        << e.esito.message.toStdString();
    EXPECT_EQ(readBytes(f), "vecchio");
}

TEST_F(EsportazioneTraf2000, FullDiskKeepsThePreviousFileWholeAndSaysSo)
{
    const ArchivioDoc a = archivio(1, 2);
    // Ten records, each longer than 6962 bytes since a field starts at that column, far exceed the
    // 32 * 1024 passed to runInChild.
    for (int pos = 1; pos <= 10; ++pos)
        salva(a, pos, vendita());
    const QString f = percorso(u"pieno.txt"_s);
    const QByteArray vecchio = record(campiVendita);
    writeBytes(f, vecchio);
    const testsupport::ChildOutcome o = testsupport::runInChild(
        [&](QByteArray& report) {
            const AnagraficheEsportazione an(m_clienti.get());
            const EsitoEsportazione e = EsportaTraf2000Documenti(
                a, 1, 10, m_imp, an, f, impostazioni(), ParametriEsportazione{});
            report = e.esito.message.toUtf8();
            // The exit code carries the outcome: 1 for success, 0 for failure with nothing
            // exported, 2 for failure after some documents were reported exported; the test
            // expects 0.
            return e.esito.ok ? 1 : e.esportati.empty() ? 0 : 2;
        },
        32 * 1024);
    ASSERT_TRUE(o.exited);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(o.report).startsWith(u"Esportazione non riuscita: il file "_s))
        << o.report.toStdString();
    EXPECT_EQ(readBytes(f), vecchio);
    // Only the target is left in the export folder, and it still holds the record written before.
    EXPECT_EQ(fileEsportazione(), QStringList{u"pieno.txt"_s}) << "no temporary file left";
}

}  // namespace
