/*
 * Checks the export of documents to the Easyfatt XML format, byte for byte and by parsing.
 * fattura() and notaDiCredito() build documents in memory, and the expected output is put together
 * from CR LF-joined fragments: the head (testa), one block per document and the closing tags
 * (chiusura). Completo writes all three. Inizio writes the head and a document, Aggiungi appends a
 * document and Chiudi appends the closing. Together these must equal what EsportaEasyfattDocumenti
 * writes when it reads the same documents from an archive over a range of positions. Further tests
 * cover document-type mapping, splitting of the delivery city, text cleaning, a full disk, a
 * damaged main copy and an empty range.
 */
#include "docstore/esporta_xml.h"
#include "esportazione_fixture.h"
#include "platform/cp1252.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

using namespace Qt::StringLiterals;
using namespace docstore;
using esportazionetest::Anagrafica;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

/// An invoice with withholding, contributions, two instalments, a delivery address and two
/// rows, the second with accents and XML specials in its description.
DocumentoEsportato fattura()
{
    // With tipo 1 and NomeDoc "Fattura" the DocumentType is F. NOMECLIFATT 7 selects customer 7,
    // whose field 60 in the fixture archive ("C007") becomes CustomerCode.
    DocumentoEsportato d;
    d.tipo = 1;
    Rec_TestFatt2v& t = d.testata;
    t.NOMECLIFATT = 7;
    t.NomeDoc = u"Fattura"_s;
    t.DestFattNom1 = u"Rossi Mario"_s;
    t.DestFattNom2 = u"S.r.l."_s;
    t.DestFattInd = u"Via Garibaldi 3"_s;
    t.Cap = u"20100"_s;
    t.DestFattCit = u"Milano"_s;
    t.Prov = u"MI"_s;
    t.CodiceFisc = u"RSSMRA80A01F205X"_s;
    t.PartitaIva = u"01234567890"_s;
    t.DestMercNom = u"Magazzino Nord"_s;
    t.DestMercInd = u"Via Po 1"_s;
    t.DestMercCit = u"00100 ROMA RM"_s;
    // DGG/DMM/DAA become the ISO date 2024-03-15. NUM_FATT 12 is the Number, and with
    // NumerazioneAlfaOk on, the part of ALFN_FATT2 after the number, "/A", is written as
    // Numbering.
    t.DGG = 15;
    t.DMM = 3;
    t.DAA = 2024;
    t.NUM_FATT = 12;
    t.ALFN_FATT2 = u"12/A"_s;
    // SPEVARIE and IVAVARIE give the Cost elements, described as "Spese Varie". The transport
    // charge set next does not appear in the expected output; a later test shows it written when
    // SPEVARIE is zero.
    t.SPEVARIE = 10;
    t.IVAVARIE = 22;
    t.TotTrasportoDoc = 5;
    t.IVATRASP = 10;
    t.TOT_IMPONIBILE = 1000;
    t.TOT_IMPOSTA = 220;
    // The expected Total is 1220.00, which is TOT_FATTURA 1020 plus the 200 of TotaleRitAcc.
    t.TOT_FATTURA = 1020;
    t.TotaleRitAcc = 200;
    t.PercRitAcc = 20;
    // PercContrb3 2.5 is expected as "2,5" with a comma, while amounts such as ContribAmount 25.00
    // use a point and two decimals.
    t.PercContrb3 = 2.5;
    t.TotaleContrb = 25;
    t.IvaContrb3 = 22;
    // Listino 2 is written as PriceList "Listino 2". RISPOSTE3 entries 0 to 3 become PaymentName,
    // PaymentBank, FootNotes and SalesAgent, in that order.
    t.Listino = 2;
    t.RISPOSTE3[0] = u"Bonifico"_s;
    t.RISPOSTE3[1] = u"Banca Intesa"_s;
    t.RISPOSTE3[2] = u"Grazie"_s;
    t.RISPOSTE3[3] = u"Agente Bianchi"_s;
    // sScadDoc holds a count followed by '|'-separated date and amount pairs. Here there are 2
    // instalments of 610,00, which become two Payment elements with ISO dates and amounts 610.00.
    // The first has Advance true and the second false. With TrasfIncass set, both are expected
    // with Paid true.
    t.sScadDoc = u"2|15/04/2024|610,00|15/05/2024|610,00|"_s;
    t.TrasfIncass = true;
    ARTC a;
    a.REC.CodArt = u"ART1"_s;
    a.REC.DSCR = u"Sedia"_s;
    a.REC.UM3 = u"PZ"_s;
    // Expected row total is 171.00: 2 × 100 = 200, less 10% is 180, less 5% is 171. The two
    // discounts are written as "10+5".
    a.REC.QTA1 = 2;
    a.REC.PRZ = 100;
    a.REC.SC1 = 10;
    a.REC.SC2 = 5;
    a.REC.IVA3 = 22;
    // ColAgg2 slots 0 and 2 are filled and slot 1 is left empty. Notes joins the three with single
    // spaces into "Lotto 7  rosso", so two spaces stand where the empty slot was.
    a.REC.ColAgg2[0] = u"Lotto 7"_s;
    a.REC.ColAgg2[2] = u"rosso"_s;
    d.righe.push_back(a);
    ARTC b;
    // This row has no CodArt, so it gets no Code element and Stock false. Its description comes
    // out as Caffe' E  latte  "speciale": è becomes e', & becomes E, < and > become spaces, and
    // double quotes stay.
    b.REC.DSCR = u"Caffè & <latte> \"speciale\""_s;
    b.REC.IVA3 = 22;
    d.righe.push_back(b);
    return d;
}

// Company data for the head. Indirizzo and NumeroCivico are joined with a space into the Address
// "Via Roma 10"; each other field maps to one element.
AziendaEasyfatt azienda()
{
    AziendaEasyfatt a;
    a.Denominazione = u"Ditta Prova S.n.c."_s;
    a.Indirizzo = u"Via Roma"_s;
    a.NumeroCivico = u"10"_s;
    a.Cap = u"10100"_s;
    a.Comune = u"Torino"_s;
    a.Provincia = u"TO"_s;
    a.CodiceFiscale = u"01234560011"_s;
    a.PartitaIva = u"01234560011"_s;
    a.TelefonoTrasmittente = u"011 123456"_s;
    a.EmailTrasmittente = u"info@prova.it"_s;
    return a;
}

ParametriEsportazione parametri()
{
    ParametriEsportazione p;
    // This is the only parameter changed from the defaults; with it on, the alphanumeric part of
    // the number is exported as Numbering.
    p.NumerazioneAlfaOk = true;
    return p;
}

/// Lines joined with CR LF, one after the last.
QByteArray righe(std::initializer_list<const char*> r)
{
    QByteArray out;
    for (const char* l : r)
        out.append(l).append("\r\n");
    return out;
}

// The head that Completo and Inizio write: the XML declaration, the root with its schema location,
// the Company block from azienda() and the opening Documents tag.
const QByteArray testa = righe({
    R"(<?xml version="1.0" encoding="UTF-8"?>)",
    R"(<EasyfattDocuments xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )"
    R"(xsi:noNamespaceSchemaLocation="https://www.danea.it/public/easyfatt-xml.xsd">)",
    "  <Company>",
    "    <Name>Ditta Prova S.n.c.</Name>",
    "    <Address>Via Roma 10</Address>",
    "    <Postcode>10100</Postcode>",
    "    <City>Torino</City>",
    "    <Province>TO</Province>",
    "    <FiscalCode>01234560011</FiscalCode>",
    "    <VatCode>01234560011</VatCode>",
    "    <Tel>011 123456</Tel>",
    "    <Email>info@prova.it</Email>",
    "  </Company>",
    "  <Documents>",
});

// The closing tags that Completo and Chiudi write.
const QByteArray chiusura = righe({"  </Documents>", "</EasyfattDocuments>"});

// Expected block for fattura(). Customer fields come from the DestFatt* fields, with CustomerName
// joining DestFattNom1 and DestFattNom2 by a space. Delivery fields come from DestMerc*, with
// "00100 ROMA RM" split into postcode, city and province.
const QByteArray documentoFattura = righe({
    "    <Document>",
    "      <DocumentType>F</DocumentType>",
    "      <CustomerCode>C007</CustomerCode>",
    "      <CustomerName>Rossi Mario S.r.l.</CustomerName>",
    "      <CustomerAddress>Via Garibaldi 3</CustomerAddress>",
    "      <CustomerPostcode>20100</CustomerPostcode>",
    "      <CustomerCity>Milano</CustomerCity>",
    "      <CustomerProvince>MI</CustomerProvince>",
    "      <CustomerFiscalCode>RSSMRA80A01F205X</CustomerFiscalCode>",
    "      <CustomerVatCode>01234567890</CustomerVatCode>",
    "      <DeliveryName>Magazzino Nord</DeliveryName>",
    "      <DeliveryAddress>Via Po 1</DeliveryAddress>",
    "      <DeliveryPostcode>00100</DeliveryPostcode>",
    "      <DeliveryCity>ROMA</DeliveryCity>",
    "      <DeliveryProvince>RM</DeliveryProvince>",
    "      <Date>2024-03-15</Date>",
    "      <Number>12</Number>",
    "      <Numbering>/A</Numbering>",
    "      <CostDescription>Spese Varie</CostDescription>",
    "      <CostVatCode>22</CostVatCode>",
    "      <CostAmount>10.00</CostAmount>",
    "      <TotalWithoutTax>1000.00</TotalWithoutTax>",
    "      <VatAmount>220.00</VatAmount>",
    "      <Total>1220.00</Total>",
    "      <PricesIncludeVat>false</PricesIncludeVat>",
    "      <WithholdingTaxPerc>20</WithholdingTaxPerc>",
    "      <WithholdingTaxAmount>200.00</WithholdingTaxAmount>",
    "      <ContribPerc>2,5</ContribPerc>",
    "      <ContribAmount>25.00</ContribAmount>",
    "      <ContribVatCode>22</ContribVatCode>",
    "      <PriceList>Listino 2</PriceList>",
    "      <PaymentName>Bonifico</PaymentName>",
    "      <PaymentBank>Banca Intesa</PaymentBank>",
    "      <Payments>",
    "        <Payment>",
    "          <Advance>true</Advance>",
    "          <Date>2024-04-15</Date>",
    "          <Amount>610.00</Amount>",
    "          <Paid>true</Paid>",
    "        </Payment>",
    "        <Payment>",
    "          <Advance>false</Advance>",
    "          <Date>2024-05-15</Date>",
    "          <Amount>610.00</Amount>",
    "          <Paid>true</Paid>",
    "        </Payment>",
    "      </Payments>",
    "      <FootNotes>Grazie</FootNotes>",
    "      <SalesAgent>Agente Bianchi</SalesAgent>",
    "      <DelayedVat>false</DelayedVat>",
    "      <Rows>",
    "        <Row>",
    "          <Code>ART1</Code>",
    "          <Description>Sedia</Description>",
    "          <Qty>2</Qty>",
    "          <Um>PZ</Um>",
    "          <Price>100.00</Price>",
    "          <Discounts>10+5</Discounts>",
    "          <VatCode>22</VatCode>",
    "          <Total>171.00</Total>",
    "          <WithholdingTax>true</WithholdingTax>",
    "          <Stock>true</Stock>",
    "          <Notes>Lotto 7  rosso</Notes>",
    "        </Row>",
    "        <Row>",
    R"(          <Description>Caffe' E  latte  "speciale"</Description>)",
    "          <VatCode>22</VatCode>",
    "          <WithholdingTax>true</WithholdingTax>",
    "          <Stock>false</Stock>",
    "        </Row>",
    "      </Rows>",
    "    </Document>",
});

/// A credit note without customer, payments or rows: only what is filled is written.
DocumentoEsportato notaDiCredito()
{
    DocumentoEsportato d;
    d.tipo = 1;
    // NotaCreditoOk turns the DocumentType into N, and with SplitPaymentOk the block is expected
    // with DelayedVat true.
    d.testata.NotaCreditoOk = true;
    d.testata.DestFattNom1 = u"Bianchi"_s;
    d.testata.DGG = 2;
    d.testata.DMM = 11;
    d.testata.DAA = 2024;
    d.testata.NUM_FATT = 3;
    d.testata.TOT_FATTURA = -122;
    d.testata.TOT_IMPONIBILE = -100;
    d.testata.TOT_IMPOSTA = -22;
    d.testata.SplitPaymentOk = true;
    return d;
}

// Total -144.00 is TOT_FATTURA -122 plus TOT_IMPOSTA -22. No code, address, payment or row
// elements appear, because none of those fields is set.
const QByteArray documentoNota = righe({
    "    <Document>",
    "      <DocumentType>N</DocumentType>",
    "      <CustomerName>Bianchi</CustomerName>",
    "      <Date>2024-11-02</Date>",
    "      <Number>3</Number>",
    "      <TotalWithoutTax>-100.00</TotalWithoutTax>",
    "      <VatAmount>-22.00</VatAmount>",
    "      <Total>-144.00</Total>",
    "      <PricesIncludeVat>false</PricesIncludeVat>",
    "      <DelayedVat>true</DelayedVat>",
    "    </Document>",
});

/// The document parses, with its root and as many Document elements as expected.
void parsaConLibxml(const QByteArray& byte, int documenti)
{
    // XML_PARSE_NONET keeps libxml2 off the network, so the schema URL is never fetched. The other
    // two flags stop it printing errors and warnings; a failed parse shows up only as a null
    // document.
    xmlDocPtr doc = xmlReadMemory(byte.constData(), int(byte.size()), "esportazione.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // On failure, the first 2000 bytes are printed to show where the output broke.
    ASSERT_NE(doc, nullptr) << byte.left(2000).toStdString();
    const xmlNode* radice = xmlDocGetRootElement(doc);
    ASSERT_NE(radice, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(radice->name), "EasyfattDocuments");
    int trovati = 0;
    // Only element children of Documents are counted; the text nodes left by indentation and CR LF
    // are skipped.
    for (const xmlNode* n = radice->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE ||
            std::string(reinterpret_cast<const char*>(n->name)) != "Documents")
            continue;
        for (const xmlNode* d = n->children; d; d = d->next)
            trovati += d->type == XML_ELEMENT_NODE ? 1 : 0;
    }
    EXPECT_EQ(trovati, documenti);
    xmlFreeDoc(doc);
}

class EsportazioneXml : public esportazionetest::EsportazioneTest {
protected:
    void SetUp() override
    {
        EsportazioneTest::SetUp();
        // A customer archive where codes 7 and 8 hold "C007" and "C008" in field 60; fattura()
        // names customer 7.
        m_clienti = esportazionetest::archivioAnagrafiche(
            archive::AClienti7, {{7, {{60, u"C007"_s}}}, {8, {{60, u"C008"_s}}}});
    }

    std::unique_ptr<archive::RecArchivio> m_clienti;
};

TEST_F(EsportazioneXml, OneDocumentGivesTheFileByteForByte)
{
    const AnagraficheEsportazione clienti(m_clienti.get());
    const QString f = percorso(u"uno.xml"_s);
    ASSERT_TRUE(
        EsportaEasyfatt(fattura(), clienti, f, ModoEasyfatt::Completo, parametri(), azienda()));
    // In Completo mode the whole file must match head, document and closing exactly, and then
    // parse with exactly one Document.
    EXPECT_EQ(readBytes(f), testa + documentoFattura + chiusura);
    parsaConLibxml(readBytes(f), 1);
}

TEST_F(EsportazioneXml, EmptyValuesAreLeftOutAndNegativeAmountsKeepTheirSign)
{
    const AnagraficheEsportazione clienti(m_clienti.get());
    const QString f = percorso(u"nota.xml"_s);
    ASSERT_TRUE(EsportaEasyfatt(notaDiCredito(), clienti, f, ModoEasyfatt::Completo, parametri(),
                                azienda()));
    EXPECT_EQ(readBytes(f), testa + documentoNota + chiusura);
}

TEST_F(EsportazioneXml, RunOfModesOneTwoThreeEqualsTheRangeAndParsesAtEveryEnd)
{
    const AnagraficheEsportazione clienti(m_clienti.get());
    const QString f = percorso(u"giro.xml"_s);
    ASSERT_TRUE(
        EsportaEasyfatt(fattura(), clienti, f, ModoEasyfatt::Inizio, parametri(), azienda()));
    EXPECT_EQ(readBytes(f), testa + documentoFattura);
    ASSERT_TRUE(EsportaEasyfatt(notaDiCredito(), clienti, f, ModoEasyfatt::Aggiungi, parametri(),
                                azienda()));
    // Chiudi is given a default-constructed document, of which nothing is written: only the
    // closing tags are appended.
    ASSERT_TRUE(EsportaEasyfatt(DocumentoEsportato{}, clienti, f, ModoEasyfatt::Chiudi, parametri(),
                                azienda()));
    const QByteArray atteso = testa + documentoFattura + documentoNota + chiusura;
    EXPECT_EQ(readBytes(f), atteso);
    parsaConLibxml(readBytes(f), 2);

    // The same two documents read from an archive, with an empty position between them.
    const ArchivioDoc a = archivio(1);
    // Positions 1 and 3 hold documents and position 2 is empty. The range 1..99 exports exactly
    // {1, 3}, and the bytes must equal those of the three-call run.
    salva(a, 1, fattura());
    salva(a, 3, notaDiCredito());
    const QString g = percorso(u"intervallo.xml"_s);
    const EsitoEsportazione e =
        EsportaEasyfattDocumenti(a, 1, 99, m_imp, clienti, g, parametri(), azienda());
    ASSERT_TRUE(e.esito) << e.esito.message.toStdString();
    EXPECT_EQ(e.esportati, (std::vector<int>{1, 3}));
    EXPECT_EQ(readBytes(g), atteso);
    parsaConLibxml(readBytes(g), 2);

    // The range 2..3 starts on the empty position and writes the note at 3 alone, as a whole file
    // with head and closing.
    const QString h = percorso(u"solo3.xml"_s);
    ASSERT_TRUE(EsportaEasyfattDocumenti(a, 2, 3, m_imp, clienti, h, parametri(), azienda()).esito);
    EXPECT_EQ(readBytes(h), testa + documentoNota + chiusura);
    parsaConLibxml(readBytes(h), 1);
}

TEST_F(EsportazioneXml, ClosingAFileNeverStartedAppendsOnlyTheClosingTags)
{
    // A null customer archive is enough because no document is written. Chiudi on a file that did
    // not exist creates it holding only the closing tags.
    const AnagraficheEsportazione clienti(nullptr);
    const QString f = percorso(u"chiudi.xml"_s);
    ASSERT_TRUE(EsportaEasyfatt(DocumentoEsportato{}, clienti, f, ModoEasyfatt::Chiudi, parametri(),
                                azienda()));
    EXPECT_EQ(readBytes(f), chiusura);
}

TEST_F(EsportazioneXml, DocumentTypeFollowsTypeCreditNoteNameAndPurchaseKind)
{
    struct Caso {
        int tipo;
        bool nota;
        const char16_t* nome;
        int tipoForn;
        const char* atteso;
    };
    const Caso casi[] = {
        {1, false, u"Fattura", 0, "F"},
        {1, true, u"Parcella", 0, "N"},
        {1, false, u"Par cella n.", 0, "P"},
        {5, false, u"ricevuta Fiscale", 0, "R"},
        {1, false, u"Autofattura", 0, "M"},
        {1, false, u"Nota di addebito", 0, "O"},
        {5, false, u"Fattura", 2, "I"},
        {5, false, u"Fattura", 10, "I"},
        {5, false, u"Fattura", 11, "F"},
        {2, false, u"", 0, "D"},
        {3, false, u"", 0, "C"},
        {4, false, u"", 0, "Q"},
        {6, false, u"", 0, "H"},
        {7, false, u"", 0, "E"},
        {30, false, u"", 0, "B"},
        {9, false, u"", 0, nullptr},
    };
    const AnagraficheEsportazione clienti(nullptr);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        SCOPED_TRACE(QString::fromUtf16(c.nome).toStdString());
        DocumentoEsportato d;
        d.tipo = c.tipo;
        d.testata.NotaCreditoOk = c.nota;
        d.testata.NomeDoc = QString::fromUtf16(c.nome);
        d.testata.TipoDocForn2 = std::uint8_t(c.tipoForn);
        // Each case reuses the same path and removes the file afterwards, so every Aggiungi starts
        // from a missing file and reads back only its own document.
        const QString f = percorso(u"tipo.xml"_s);
        ASSERT_TRUE(EsportaEasyfatt(d, clienti, f, ModoEasyfatt::Aggiungi, parametri(), azienda()));
        const QByteArray b = readBytes(f);
        QFile::remove(f);
        if (c.atteso)
            EXPECT_TRUE(
                b.contains("      <DocumentType>" + QByteArray(c.atteso) + "</DocumentType>\r\n"))
                << b.toStdString();
        else
            EXPECT_FALSE(b.contains("DocumentType"));
    }
}

TEST_F(EsportazioneXml, DeliveryCitySplitsIntoPostcodeCityAndProvince)
{
    struct Caso {
        const char16_t* testo;
        const char* cap;
        const char* citta;
        const char* provincia;
    };
    // The text is split on runs of spaces, dropping leading, trailing and repeated ones. One word
    // is the city alone, and two words are postcode and city. With three or more, the first word
    // is the postcode, the last the province and the words between the city, so "SAN" is taken as
    // the postcode.
    const Caso casi[] = {
        {u"00100 ROMA RM", "00100", "ROMA", "RM"},
        {u"ROMA", nullptr, "ROMA", nullptr},
        {u"SAN DONATO MILANESE MI", "SAN", "DONATO MILANESE", "MI"},
        {u"  00100   ROMA  ", "00100", "ROMA", nullptr},
    };
    const AnagraficheEsportazione clienti(nullptr);
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.testo).toStdString());
        DocumentoEsportato d;
        d.testata.DestMercCit = QString::fromUtf16(c.testo);
        const QString f = percorso(u"dest.xml"_s);
        ASSERT_TRUE(EsportaEasyfatt(d, clienti, f, ModoEasyfatt::Aggiungi, parametri(), azienda()));
        const QByteArray b = readBytes(f);
        QFile::remove(f);
        // Builds an expected element line with the six-space indent of document fields and a CR LF
        // ending.
        const auto elemento = [](const char* nome, const char* v) {
            return "      <" + QByteArray(nome) + '>' + v + "</" + nome + ">\r\n";
        };
        const struct {
            const char* nome;
            const char* valore;
        } attesi[] = {{"DeliveryPostcode", c.cap},
                      {"DeliveryCity", c.citta},
                      {"DeliveryProvince", c.provincia}};
        // A null expectation means the element name must not appear anywhere in the output.
        for (const auto& a : attesi) {
            if (a.valore)
                EXPECT_TRUE(b.contains(elemento(a.nome, a.valore))) << b.toStdString();
            else
                EXPECT_FALSE(b.contains(a.nome)) << b.toStdString();
        }
    }
}

TEST_F(EsportazioneXml, TransportCostWhenNoOtherChargeAndBigAmountsKeepEveryDigit)
{
    // SPEVARIE stays zero, so the charge written is the transport cost: "Spese di Trasporto", its
    // VAT 10, and 7.5 written as 7.50.
    DocumentoEsportato d;
    d.testata.TotTrasportoDoc = 7.5;
    d.testata.IVATRASP = 10;
    d.testata.TOT_FATTURA = 123456789012.34;
    d.testata.TOT_IMPONIBILE = -98765432.1;
    const AnagraficheEsportazione clienti(nullptr);
    const QString f = percorso(u"spese.xml"_s);
    ASSERT_TRUE(EsportaEasyfatt(d, clienti, f, ModoEasyfatt::Aggiungi, parametri(), azienda()));
    const QByteArray b = readBytes(f);
    // The five lines must be contiguous. With TOT_IMPOSTA zero, no VatAmount line sits between
    // TotalWithoutTax and Total. Both large amounts keep every digit with two decimals:
    // 123456789012.34 and -98765432.10.
    EXPECT_TRUE(b.contains(
        righe({"      <CostDescription>Spese di Trasporto</CostDescription>",
               "      <CostVatCode>10</CostVatCode>", "      <CostAmount>7.50</CostAmount>",
               "      <TotalWithoutTax>-98765432.10</TotalWithoutTax>",
               "      <Total>123456789012.34</Total>"})))
        << b.toStdString();
}

TEST_F(EsportazioneXml, EveryValueIsCleanedToPrintableAsciiAndCut)
{
    // & becomes E, < and > become spaces, and double and single quotes stay. Accented letters are
    // rewritten as the expected strings show. Tab, CR, LF and € each become one space. A value of
    // 700 characters is cut to 600.
    const struct {
        QString valore;
        QString atteso;
    } casi[] = {
        {u"a & b <c> \"d\" 'e'"_s, u"a E b  c  \"d\" 'e'"_s},
        {u"Città è più così"_s, u"Citta' e' piu' cosi"_s},
        {u"tab\there\r\nline€"_s, u"tab here  line "_s},
        {QString(700, u'x'), QString(600, u'x')},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.valore.toStdString());
        EXPECT_EQ(TestoEasyfatt(c.valore), c.atteso);
    }
}

TEST_F(EsportazioneXml, FullDiskKeepsThePreviousFileWholeAndSaysSo)
{
    const ArchivioDoc a = archivio(1);
    // Twenty invoices of about 2.5 KB each need far more than the 16 * 1024 byte bound the child
    // runs under, so the export cannot be written in full.
    for (int pos = 1; pos <= 20; ++pos)
        salva(a, pos, fattura());
    const QString f = percorso(u"pieno.xml"_s);
    // The previous file holds a whole export of the note, and it must come out of the failed run
    // byte for byte.
    const QByteArray vecchio = testa + documentoNota + chiusura;
    writeBytes(f, vecchio);
    const testsupport::ChildOutcome o = testsupport::runInChild(
        [&](QByteArray& report) {
            const AnagraficheEsportazione clienti(m_clienti.get());
            const EsitoEsportazione e =
                EsportaEasyfattDocumenti(a, 1, 20, m_imp, clienti, f, parametri(), azienda());
            report = e.esito.message.toUtf8();
            // The child's exit code is 1 on success, 0 on failure with nothing exported, and 2 on
            // failure with some documents reported as exported; only 0 is accepted.
            return e.esito.ok ? 1 : e.esportati.empty() ? 0 : 2;
        },
        16 * 1024);
    ASSERT_TRUE(o.exited);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(o.report).startsWith(u"Esportazione non riuscita: il file "_s))
        << o.report.toStdString();
    EXPECT_EQ(readBytes(f), vecchio);
    // Only the original file name may remain in the export folder after the failure.
    EXPECT_EQ(fileEsportazione(), QStringList{u"pieno.xml"_s}) << "no temporary file left";
}

TEST_F(EsportazioneXml, DocumentDamagedInTheMainCopyIsExportedFromTheMirror)
{
    const ArchivioDoc a = archivio(1);
    salva(a, 1, fattura());
    salva(a, 2, notaDiCredito());
    // The key of position 1 names the header of position 2.
    const QString key = NomeFileArchivioDoc(a, u"KEY"_s, false);
    QByteArray byte = readBytes(key);
    // The second key record, at offset LunghezzaRecKey, is decoded, its RecTestata set to 1, and
    // re-encoded in place. The main copy then names the wrong header.
    RecKeyDoc k1;
    ASSERT_TRUE(LeggiRecKey(QByteArrayView(byte).sliced(LunghezzaRecKey, LunghezzaRecKey), k1));
    k1.RecTestata = 1;
    byte.replace(LunghezzaRecKey, LunghezzaRecKey, ScriviRecKey(k1));
    writeBytes(key, byte);

    const AnagraficheEsportazione clienti(m_clienti.get());
    const QString f = percorso(u"riparato.xml"_s);
    // The export still yields both documents in order, reading position 1 from the other copy.
    const EsitoEsportazione e =
        EsportaEasyfattDocumenti(a, 1, 2, m_imp, clienti, f, parametri(), azienda());
    ASSERT_TRUE(e.esito) << e.esito.message.toStdString();
    EXPECT_EQ(readBytes(f), testa + documentoFattura + documentoNota + chiusura);

    // Both copies damaged: nothing is written and the run says which document.
    writeBytes(key, byte);
    // The first export may have rewritten the main key, so the damaged bytes are written again: to
    // it and to the copy named with the true flag.
    writeBytes(NomeFileArchivioDoc(a, u"KEY"_s, true), byte);
    const QByteArray prima = readBytes(f);
    const EsitoEsportazione guasto =
        EsportaEasyfattDocumenti(a, 1, 2, m_imp, clienti, f, parametri(), azienda());
    // The failure names document 1, nothing is listed as exported, and the output file keeps the
    // bytes it had before.
    EXPECT_FALSE(guasto.esito);
    EXPECT_TRUE(guasto.esportati.empty());
    EXPECT_TRUE(guasto.esito.message.startsWith(u"Nella lettura del documento N.1"_s))
        << guasto.esito.message.toStdString();
    EXPECT_EQ(readBytes(f), prima);
}

TEST_F(EsportazioneXml, RangeWithoutDocumentsWritesNothing)
{
    // The only document is at position 3, outside the range 1..2. The run fails with
    // MessaggioNessunDocumento and creates no file.
    const ArchivioDoc a = archivio(1);
    salva(a, 3, fattura());
    const AnagraficheEsportazione clienti(m_clienti.get());
    const QString f = percorso(u"vuoto.xml"_s);
    const EsitoEsportazione e =
        EsportaEasyfattDocumenti(a, 1, 2, m_imp, clienti, f, parametri(), azienda());
    EXPECT_FALSE(e.esito);
    EXPECT_EQ(e.esito.message, QString::fromUtf16(MessaggioNessunDocumento));
    EXPECT_FALSE(QFile::exists(f));
}

}  // namespace
