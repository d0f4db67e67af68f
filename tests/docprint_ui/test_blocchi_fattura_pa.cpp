/*
 * Tests that each block of the electronic invoice's creation window reaches the XML file, the
 * schema check and the HTML viewer. The fixture's SetUp copies the schemas and the viewer's
 * stylesheet into the settings folders and saves the base firm data. `documento` stores a two-row
 * invoice shaped by a case's `prepara` and loads it as the current document. `creaXml` then opens
 * the window, presses "Crea XML" from a queued timer and reads back the file. Each case in
 * `casi()` pairs that setup with XPath checks on the XML and with texts the viewer's page must
 * contain.
 */
#include "base/impostazioni.h"
#include "base/ultima.h"
#include "docprint/creazione_fe.h"
#include "docprint/dati_fattura_xml.h"
#include "docprint/ditta_fe.h"
#include "docprint/documenti_fixture.h"
#include "docprint/fattura_pa.h"
#include "docprint/parametri_documento.h"
#include "docprint/ui/fe_documento_corrente.h"
#include "docstore/archivio_doc.h"
#include "docstore/stato_documenti.h"
#include "docstore/totali_doc.h"
#include "mail/archivio_fe.h"
#include "mail/documento_elettronico.h"
#include "mail/fattura_elettronica.h"
#include "support/test_env.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <libxml/parser.h>
#include <libxml/xpath.h>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;

namespace {

// The text of the first node the path finds; "<none>" when it finds none.
QString valoreXPath(const QByteArray& xml, const QString& percorso)
{
    // XML_PARSE_NONET keeps the parser off the network, so the check depends only on the bytes
    // written.
    xmlDocPtr doc =
        xmlReadMemory(xml.constData(), int(xml.size()), "f.xml", nullptr, XML_PARSE_NONET);
    if (!doc)
        return u"<not xml>"_s;
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    const QByteArray p = percorso.toUtf8();
    xmlXPathObjectPtr r = xmlXPathEvalExpression(BAD_CAST p.constData(), ctx);
    QString testo = u"<none>"_s;
    // A node-set result takes the whole text content of its first node, so an element with
    // children yields their text joined together.
    if (r && r->type == XPATH_NODESET && r->nodesetval && r->nodesetval->nodeNr > 0) {
        xmlChar* c = xmlNodeGetContent(r->nodesetval->nodeTab[0]);
        testo = QString::fromUtf8(reinterpret_cast<const char*>(c));
        xmlFree(c);
    } else if (r && r->type == XPATH_NUMBER) {
        testo = QString::number(r->floatval);
    }
    xmlXPathFreeObject(r);
    xmlXPathFreeContext(ctx);
    xmlFreeDoc(doc);
    return testo;
}

// One expectation: an XPath, relative to the body unless it starts with '/' or "count(/", and the
// exact text it must yield.
struct Verifica {
    const char* percorso;
    QString atteso;
};

// One scenario of the block test. `prepara` edits the window's data, the header and the rows after
// the default invoice is built and before its creation data is composed.
struct CasoBlocco {
    const char* nome;
    // Receives the creation data, the header record and the article rows, all by reference, so the
    // changes are what gets stored.
    std::function<void(DatiCreazioneFE&, docstore::Rec_TestFatt2v&, docstore::RigheDoc&)> prepara;
    std::vector<Verifica> verifiche;
    QStringList titoliVista;                       ///< what the viewer's page must show
    std::function<void(DatiDittaFE&)> ditta = {};  ///< the firm's data of the case
};

// Writes the cells into row r of a grid, one per column from 0 in list order. An empty string
// still sets its column.
void riga(GrigliaFE& g, int r, const QStringList& celle)
{
    for (int c = 0; c < celle.size(); ++c)
        g.impostaCella(r, c, celle.at(c));
}

class BlocchiFatturaPaTest : public docprinttest::DocumentiTest {
protected:
    // Any failed ASSERT here aborts the test before its body runs, so a missing schema file or
    // stylesheet stops everything early.
    void SetUp() override
    {
        DocumentiTest::SetUp();
        base::ImpostaDefaultUltima();
        const QString altri = base::cartelle().CartellaAltri;
        const QString sorgente = testsupport::sourceRoot();
        // Both folders are created first, because QFile::copy does not create directories and
        // fails on a missing target folder.
        QDir().mkpath(altri + u"SchemiFE"_s);
        QDir().mkpath(altri + u"Help"_s);
        // Every schema file is copied so that SchemaFE::carica and the creation window both find
        // the full set under the settings folder.
        for (const QString& f : QDir(sorgente + u"/data/Altri/SchemiFE"_s).entryList(QDir::Files))
            ASSERT_TRUE(
                QFile::copy(sorgente + u"/data/Altri/SchemiFE/"_s + f, altri + u"SchemiFE/"_s + f));
        // The stylesheet copied here is the one the viewer check later expects
        // FoglioStileFatturaXml to choose.
        ASSERT_TRUE(QFile::copy(sorgente + u"/help/fatturapa_v1.2.xsl"_s,
                                altri + u"Help/fatturapa_v1.2.xsl"_s));
        // Generated files go under the test's temporary directory, inside a year folder that
        // creaXml and the tests compute with CartellaAnnoFE.
        base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
        opzioniFinestraFE().RadioGroup_Antpr = 2;

        // The base firm data lives in m_ditta, so each case can change a copy of it without
        // affecting the next case.
        DatiDittaFE& ditta = m_ditta;
        ditta.imposta(6, u"01234567890"_s);
        ditta.imposta(12, u"Ferramenta Bianchi s.r.l."_s);
        ditta.imposta(13, u"Via Roma"_s);
        ditta.imposta(15, u"20100"_s);
        ditta.imposta(16, u"Milano"_s);
        ditta.imposta(17, u"MI"_s);
        ditta.imposta(3, u"0212345678"_s);
        ditta.imposta(4, u"fe@bianchi.it"_s);
        ditta.imposta(19, u"MI"_s);
        ditta.imposta(20, u"1234567"_s);
        ditta.imposta(21, u"10000"_s);
        ditta.imposta(22, u"1"_s);
        ditta.imposta(30, u"0298765432"_s);
        ditta.imposta(32, u"info@bianchi.it"_s);
        // Saved to the parameters folder where the creation reads it; documento saves it again for
        // every case.
        ASSERT_TRUE(
            SalvaDatiDittaFE(base::cartelle().CartellaParametri + u"DatiDittaFE.dat"_s, ditta).ok);
    }

    // Invoice n with two article rows and the creation data of the case, computed and stored,
    // then read back as the store's current document.
    void documento(int n, const CasoBlocco& caso)
    {
        // A copy of the base firm data with the case's own changes. It is saved before the invoice
        // is composed so the header's seller blocks use it.
        DatiDittaFE ditta = m_ditta;
        if (caso.ditta)
            caso.ditta(ditta);
        ASSERT_TRUE(
            SalvaDatiDittaFE(base::cartelle().CartellaParametri + u"DatiDittaFE.dat"_s, ditta).ok);
        docstore::FileRec_TestFatt2v testata;
        docstore::Rec_TestFatt2v& t = testata.REC;
        // n is the number, the alphanumeric number and, offset by 100, the customer code, so each
        // case stores a separate document.
        t.NUM_FATT = n;
        t.ALFN_FATT2 = QString::number(n);
        t.NOMECLIFATT = 100 + n;
        t.DGG = 15;
        t.DMM = 4;
        // The date 15/04/2024 puts the XML into the 2024 year folder that creaXml looks in.
        t.DAA = 2024;
        t.DestFattNom1 = u"Cliente Rossi"_s;
        t.DestFattInd = u"Via Po 3"_s;
        t.DestFattCit = u"Torino"_s;
        t.Cap = u"10100"_s;
        t.Prov = u"TO"_s;
        t.PartitaIva = u"09876543210"_s;
        t.NomeDoc = u"Fattura"_s;
        docstore::RigheDoc righe;
        // Two rows of 5 × 20 at 22%: a taxable amount of 200.00, a tax of 44.00 and a total of
        // 244.00, as the first case expects.
        for (const auto& [codice, descrizione, iva] :
             {std::tuple{u"A1"_s, u"Viti"_s, 22.0}, std::tuple{u"A2"_s, u"Bulloni"_s, 22.0}}) {
            docstore::ARTC r;
            r.REC.CodArt = codice;
            r.REC.DSCR = descrizione;
            r.REC.QTA1 = 5;
            r.REC.PRZ = 20;
            r.REC.IVA3 = iva;
            righe.push_back(r);
        }
        // Defaults shared by every case; `prepara` may override them.
        DatiCreazioneFE d;
        d.RadioButton_Prv6 = true;
        d.Ed_CodUf1 = u"ABC1234"_s;
        // The case runs before composing, so its grid rows and flags end up in the stored creation
        // data.
        caso.prepara(d, t, righe);
        t.sFattutaPa = ComponiDatiFatturaElettronica(d, 1);
        docstore::RecKeyDoc key = docstore::AzzeraRecKey();
        key.NOMECLIFATT = t.NOMECLIFATT;
        docstore::ImpostazioniArchivio imp;
        imp.attesaBloccoMs = 200;
        // The whole document is saved with a short lock wait, so a held lock fails the ASSERT
        // quickly instead of blocking.
        ASSERT_TRUE(docstore::SalvaDocumento(m_a, n, testata, key, righe, docstore::ParteDoc::Tutto,
                                             true, imp)
                        .esito.ok);
        // The saved document must be read back as the current one and its totals computed, because
        // the creation window works on the current document.
        docstore::stato().LetNumDoc = n;
        ASSERT_TRUE(docstore::LeggiDocumento());
        ASSERT_TRUE(docstore::CalcolaTotaliDoc().ok);
    }

    // Opens the creation window over the current document and presses "Crea XML"; the file
    // written, or empty with the "Errori" page's text in errori.
    QByteArray creaXml(QString* errori = nullptr, const std::function<void(QWidget*)>& prima = {})
    {
        // Filled by the timer callback while the window is open, and read only after
        // CreaXmlDocumentoCorrente returns.
        QString pagina;
        // Queued before the blocking call so it runs once the window's modal loop is processing
        // events. By-reference capture is valid because the call does not return until the window
        // closes.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            // With no modal window nothing is clicked, and the page text stays empty.
            if (!w)
                return;
            // `prima` runs before the click so option changes in the window apply to this
            // creation.
            if (prima)
                prima(w);
            w->findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
            // The errors page is read after the click, when it holds the messages of this attempt.
            pagina = w->findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText();
            w->close();
        });
        const bool creato = CreaXmlDocumentoCorrente();
        if (errori)
            *errori = pagina;
        // A failed creation returns an empty array, which tests use to tell that no file was
        // produced.
        if (!creato)
            return {};
        const QString anno = mail::CartellaAnnoFE(base::cartelle().CartellaXmlFatture, 2024);
        // The file name comes from the current header's nf_Xml, which the creation sets. The
        // folder is the 2024 year folder of the XML folder.
        QFile f(QDir(anno).filePath(docstore::stato().Testata.REC.nf_Xml + u".xml"_s));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    DatiDittaFE m_ditta;
};

// Prefix prepended to relative verification paths, so a case can write "DatiGenerali/..." for the
// body's elements.
const char* const P = "/*/FatturaElettronicaBody/";
const char* const H = "/*/FatturaElettronicaHeader/";

// Cases run in order by the first test, each on a fresh document number; one may use its `ditta`
// hook to change the seller's data.
std::vector<CasoBlocco> casi()
{
    using D = DatiCreazioneFE;
    using T = docstore::Rec_TestFatt2v;
    using R = docstore::RigheDoc;
    return {
        {"privato con ordini, contratto, convenzione, ricezione, SAL e codice articolo",
         [](D& d, T& t, R&) {
             // Ticks the order, contract, agreement, receipt and work-progress blocks, each filled
             // from row 1 of its grid.
             d.CheckBox_212 = d.CheckBox_213 = d.CheckBox_214 = d.CheckBox_215 = true;
             d.CheckBox_217 = true;
             // The first cell "1 2" lists two line references; the check on
             // RiferimentoNumeroLinea[2] expects them as separate elements. Dates typed as
             // dd/mm/yyyy are expected in ISO form, e.g. 03/01/2024 → 2024-01-03.
             riga(d.griglia(GrigliaDatiFE::Ordini), 1,
                  {u"1 2"_s, u"ORD-45"_s, u"03/01/2024"_s, u"7"_s, u"COMM9"_s, u"J11B22000010001"_s,
                   u"ZAB1234567"_s});
             riga(d.griglia(GrigliaDatiFE::Contratti), 1, {u""_s, u"CTR-1"_s, u"01/01/2024"_s});
             riga(d.griglia(GrigliaDatiFE::Convenzioni), 1, {u""_s, u"CONV-2"_s});
             riga(d.griglia(GrigliaDatiFE::Ricezioni), 1, {u""_s, u"RIC-3"_s, u"10/04/2024"_s});
             riga(d.griglia(GrigliaDatiFE::Sal), 1, {u"2"_s});
             d.CheckBox_CodArt5 = true;
             d.Cbt_TipCod5 = u"EAN"_s;
             // Two deadlines of 122 each, which is the 244.00 total split in two.
             t.sScadDoc = u"2|31/05/2024|122|30/06/2024|122|"_s;
             d.CheckBox_24 = true;
             // Although the combo is left at TP02, the expectations ask for TP01 with two
             // DettaglioPagamento entries, matching the two deadlines.
             d.Cb_TipoPag6 = 1;  // TP02 as the defaults leave it
         },
         {{"DatiGenerali/DatiOrdineAcquisto/IdDocumento", u"ORD-45"_s},
          {"DatiGenerali/DatiOrdineAcquisto/RiferimentoNumeroLinea[2]", u"2"_s},
          {"DatiGenerali/DatiOrdineAcquisto/Data", u"2024-01-03"_s},
          {"DatiGenerali/DatiOrdineAcquisto/NumItem", u"7"_s},
          {"DatiGenerali/DatiOrdineAcquisto/CodiceCommessaConvenzione", u"COMM9"_s},
          {"DatiGenerali/DatiOrdineAcquisto/CodiceCUP", u"J11B22000010001"_s},
          {"DatiGenerali/DatiOrdineAcquisto/CodiceCIG", u"ZAB1234567"_s},
          {"DatiGenerali/DatiContratto/IdDocumento", u"CTR-1"_s},
          {"DatiGenerali/DatiConvenzione/IdDocumento", u"CONV-2"_s},
          {"DatiGenerali/DatiRicezione/Data", u"2024-04-10"_s},
          {"DatiGenerali/DatiSAL/RiferimentoFase", u"2"_s},
          {"DatiBeniServizi/DettaglioLinee[1]/CodiceArticolo/CodiceTipo", u"EAN"_s},
          {"DatiBeniServizi/DettaglioLinee[1]/CodiceArticolo/CodiceValore", u"A1"_s},
          {"DatiBeniServizi/DettaglioLinee[1]/Descrizione", u"Viti"_s},
          {"DatiPagamento/CondizioniPagamento", u"TP01"_s},
          {"count(DatiPagamento/DettaglioPagamento)", u"2"_s},
          {"DatiBeniServizi/DatiRiepilogo/ImponibileImporto", u"200.00"_s},
          {"DatiBeniServizi/DatiRiepilogo/Imposta", u"44.00"_s},
          {"DatiGenerali/DatiGeneraliDocumento/ImportoTotaleDocumento", u"244.00"_s},
          {"/*/FatturaElettronicaHeader/CedentePrestatore/IscrizioneREA/NumeroREA", u"1234567"_s},
          {"/*/FatturaElettronicaHeader/CedentePrestatore/IscrizioneREA/SocioUnico", u"SM"_s},
          {"/*/FatturaElettronicaHeader/CedentePrestatore/IscrizioneREA/StatoLiquidazione",
           u"LN"_s},
          {"/*/FatturaElettronicaHeader/CedentePrestatore/Contatti/Email", u"info@bianchi.it"_s},
          {"/*/FatturaElettronicaHeader/DatiTrasmissione/ContattiTrasmittente/Telefono",
           u"0212345678"_s}},
         {u"Documenti collegati"_s, u"ORD-45"_s, u"ZAB1234567"_s, u"J11B22000010001"_s,
          u"Contratto"_s, u"Convenzione"_s, u"Ricezione"_s, u"Stato avanzamento lavori"_s,
          u"EAN: A1"_s, u"pagamento a rate"_s, u"Iscrizione REA"_s}},
        {"pubblica amministrazione con CIG e CUP, riferimento e DdT",
         [](D& d, T&, R&) {
             // Unticking the private flag makes this a public-administration invoice; the expected
             // transmission format is FPA12, with the office code as the recipient code.
             d.RadioButton_Prv6 = false;
             d.Ed_CodUf1 = u"UFXY12"_s;
             d.CheckBox_212 = true;
             riga(d.griglia(GrigliaDatiFE::Ordini), 1,
                  {u""_s, u"45"_s, u"02/02/2024"_s, u""_s, u""_s, u"CUP0001"_s, u"CIG0001"_s});
             // The administration's reference is expected under the seller's header block, not
             // under the body.
             d.Ed_Rif_126 = u"RIF-AMM"_s;
             d.CheckBox_218 = true;
             // The delivery-note row's number, date and line go into DatiDDT; the viewer must show
             // "Documenti di trasporto" and D12.
             riga(d.griglia(GrigliaDatiFE::Ddt), 1, {u"D12"_s, u"05/04/2024"_s, u"1"_s});
             d.CheckBox_216 = true;
             riga(d.griglia(GrigliaDatiFE::FattureCollegate), 1,
                  {u""_s, u"FT 9"_s, u"01/03/2024"_s});
         },
         {{"/*/FatturaElettronicaHeader/DatiTrasmissione/FormatoTrasmissione", u"FPA12"_s},
          {"/*/FatturaElettronicaHeader/DatiTrasmissione/CodiceDestinatario", u"UFXY12"_s},
          {"DatiGenerali/DatiOrdineAcquisto/CodiceCIG", u"CIG0001"_s},
          {"DatiGenerali/DatiOrdineAcquisto/CodiceCUP", u"CUP0001"_s},
          {"DatiGenerali/DatiFattureCollegate/IdDocumento", u"FT 9"_s},
          {"DatiGenerali/DatiDDT/NumeroDDT", u"D12"_s},
          {"/*/FatturaElettronicaHeader/CedentePrestatore/RiferimentoAmministrazione",
           u"RIF-AMM"_s}},
         {u"CIG0001"_s, u"CUP0001"_s, u"Fattura collegata"_s, u"Documenti di trasporto"_s, u"D12"_s,
          u"RIF-AMM"_s}},
        {"persona fisica con titolo onorifico",
         [](D& d, T& t, R&) {
             // A natural person: the expectations split "Rossi Mario" into Cognome "Rossi" and
             // Nome "Mario". No Denominazione may appear, and the viewer shows "Mario Rossi".
             d.CheckBox_Fis6 = true;
             d.Ed_TitOnor6 = u"Dott."_s;
             t.DestFattNom1 = u"Rossi Mario"_s;
             // The VAT number is cleared so the customer is identified by the fiscal code alone.
             t.PartitaIva.clear();
             t.CodiceFisc = u"RSSMRA80A01L219X"_s;
             d.Ed_CodUf1 = u"0000000"_s;
         },
         {{"/*/FatturaElettronicaHeader/CessionarioCommittente/DatiAnagrafici/Anagrafica/Cognome",
           u"Rossi"_s},
          {"/*/FatturaElettronicaHeader/CessionarioCommittente/DatiAnagrafici/Anagrafica/Nome",
           u"Mario"_s},
          {"/*/FatturaElettronicaHeader/CessionarioCommittente/DatiAnagrafici/Anagrafica/Titolo",
           u"Dott."_s},
          {"count(/*/FatturaElettronicaHeader/CessionarioCommittente//Denominazione)", u"0"_s},
          {"/*/FatturaElettronicaHeader/CessionarioCommittente/DatiAnagrafici/CodiceFiscale",
           u"RSSMRA80A01L219X"_s}},
         {u"Nome e cognome"_s, u"Mario Rossi"_s, u"Dott."_s}},
        {"solo pec, con trasporto, vettore e terzo intermediario",
         [](D& d, T&, R&) {
             // A code of all zeros with a PEC address: the address is expected in PECDestinatario.
             d.Ed_CodUf1 = u"0000000"_s;
             d.Ed_PecCl1 = u"rossi@pec.it"_s;
             d.CheckBox_219 = d.CheckBox_2191 = true;
             d.Ed_PivaV = u"11122233344"_s;
             // The carrier's name contains an accented letter, and the expectations want it
             // without the accent mark in both the XML and the viewer.
             d.Ed_RagSocV = u"Trasporti Šmid s.r.l."_s;
             d.Ed_21914 = u"LIC-9"_s;
             d.Ed_2192 = u"Autocarro"_s;
             d.Ed_2193 = u"Vendita"_s;
             d.Ed_2194 = u"3"_s;
             d.Ed_2195 = u"Scatole"_s;
             d.Ed_2196 = u"kg"_s;
             // Comma decimals are expected as dot decimals with two places: 120,5 → 120.50 and 110
             // → 110.00.
             d.Ed_2197 = u"120,5"_s;
             d.Ed_2198 = u"110"_s;
             // The pickup date, hour and minute are expected to be joined into DataOraRitiro
             // 2024-04-16T08:30:00.
             d.Ed_2199d = u"16/04/2024"_s;
             d.Ed_2199o = u"08"_s;
             d.Ed_2199m = u"30"_s;
             d.Ed_21910 = u"16/04/2024"_s;
             d.CheckBox_151 = true;
             d.Ed_15112_Iva = u"55566677788"_s;
             d.Ed_15131_Den = u"Studio Verdi"_s;
             // With the intermediary block filled, the expectation for SoggettoEmittente is TZ.
             d.RadioGroup_16 = 2;
         },
         {{"/*/FatturaElettronicaHeader/DatiTrasmissione/PECDestinatario", u"rossi@pec.it"_s},
          {"DatiGenerali/DatiTrasporto/DatiAnagraficiVettore/IdFiscaleIVA/IdCodice",
           u"11122233344"_s},
          {"DatiGenerali/DatiTrasporto/DatiAnagraficiVettore/Anagrafica/Denominazione",
           u"Trasporti Smid s.r.l."_s},
          {"DatiGenerali/DatiTrasporto/DatiAnagraficiVettore/NumeroLicenzaGuida", u"LIC-9"_s},
          {"DatiGenerali/DatiTrasporto/MezzoTrasporto", u"Autocarro"_s},
          {"DatiGenerali/DatiTrasporto/CausaleTrasporto", u"Vendita"_s},
          {"DatiGenerali/DatiTrasporto/NumeroColli", u"3"_s},
          {"DatiGenerali/DatiTrasporto/Descrizione", u"Scatole"_s},
          {"DatiGenerali/DatiTrasporto/PesoLordo", u"120.50"_s},
          {"DatiGenerali/DatiTrasporto/PesoNetto", u"110.00"_s},
          {"DatiGenerali/DatiTrasporto/DataOraRitiro", u"2024-04-16T08:30:00"_s},
          {"DatiGenerali/DatiTrasporto/DataInizioTrasporto", u"2024-04-16"_s},
          {"/*/FatturaElettronicaHeader/TerzoIntermediarioOSoggettoEmittente/DatiAnagrafici/"
           "Anagrafica/Denominazione",
           u"Studio Verdi"_s},
          {"/*/FatturaElettronicaHeader/SoggettoEmittente", u"TZ"_s}},
         {u"Trasporto"_s, u"Trasporti Smid s.r.l."_s, u"Autocarro"_s, u"Terzo intermediario"_s,
          u"Studio Verdi"_s, u"TZ"_s}},
        {"estero con EORI",
         [](D& d, T& t, R&) {
             // A foreign customer: the country code FR is expected both as the VAT country and as
             // the address country, with the EORI code in the personal data.
             d.Ed_IT6 = u"FR"_s;
             d.Ed_NumEori6 = u"FR12345678901234"_s;
             d.Ed_CodUf1 = u"XXXXXXX"_s;
             t.PartitaIva = u"12345678901"_s;
             t.DestFattCit = u"Paris"_s;
             t.Cap = u"75001"_s;
             // No province is set, as the customer's address is outside Italy.
             t.Prov.clear();
         },
         {{"/*/FatturaElettronicaHeader/CessionarioCommittente/DatiAnagrafici/IdFiscaleIVA/IdPaese",
           u"FR"_s},
          {"/*/FatturaElettronicaHeader/CessionarioCommittente/DatiAnagrafici/Anagrafica/CodEORI",
           u"FR12345678901234"_s},
          {"/*/FatturaElettronicaHeader/CessionarioCommittente/Sede/Nazione", u"FR"_s},
          {"/*/FatturaElettronicaHeader/DatiTrasmissione/CodiceDestinatario", u"XXXXXXX"_s}},
         {u"FR12345678901234"_s, u"Paris"_s}},
        {"stabile organizzazione e rappresentante fiscale, del cliente e del cedente",
         [](D& d, T& t, R&) {
             d.Ed_IT6 = u"FR"_s;
             d.Ed_CodUf1 = u"XXXXXXX"_s;
             t.PartitaIva = u"12345678901"_s;
             t.DestFattCit = u"Paris"_s;
             t.Cap = u"75001"_s;
             t.Prov.clear();
             // The customer's permanent establishment in Italy; the province typed as "mi" is
             // expected upper-cased to "MI" with country IT.
             d.CheckBox_143_StabOrg = true;
             d.Ed_1431_Ind = u"Via Dante 8"_s;
             d.Ed_1433_Cap = u"20121"_s;
             d.Ed_1434_Cit = u"Milano"_s;
             d.Ed_1435_Prov = u"mi"_s;
             // The customer's fiscal representative is a person, so Nome and Cognome are expected
             // with no Denominazione.
             d.CheckBox_144_RapprIt = true;
             d.Ed_14411_IdP = u"IT"_s;
             d.Ed_14412_Iva = u"07654321098"_s;
             d.Ed_1443_Nome = u"Anna"_s;
             d.Ed_1444_Cogn = u"Neri"_s;
         },
         {{"/*/FatturaElettronicaHeader/CessionarioCommittente/StabileOrganizzazione/Indirizzo",
           u"Via Dante 8"_s},
          {"/*/FatturaElettronicaHeader/CessionarioCommittente/StabileOrganizzazione/CAP",
           u"20121"_s},
          {"/*/FatturaElettronicaHeader/CessionarioCommittente/StabileOrganizzazione/Comune",
           u"Milano"_s},
          {"/*/FatturaElettronicaHeader/CessionarioCommittente/StabileOrganizzazione/Provincia",
           u"MI"_s},
          {"/*/FatturaElettronicaHeader/CessionarioCommittente/StabileOrganizzazione/Nazione",
           u"IT"_s},
          {"/*/FatturaElettronicaHeader/CessionarioCommittente/RappresentanteFiscale/"
           "IdFiscaleIVA/IdCodice",
           u"07654321098"_s},
          {"/*/FatturaElettronicaHeader/CessionarioCommittente/RappresentanteFiscale/Nome",
           u"Anna"_s},
          {"/*/FatturaElettronicaHeader/CessionarioCommittente/RappresentanteFiscale/Cognome",
           u"Neri"_s},
          {"count(/*/FatturaElettronicaHeader/CessionarioCommittente/RappresentanteFiscale/"
           "Denominazione)",
           u"0"_s},
          {"/*/FatturaElettronicaHeader/CedentePrestatore/StabileOrganizzazione/Indirizzo",
           u"Corso Sempione"_s},
          {"/*/FatturaElettronicaHeader/CedentePrestatore/StabileOrganizzazione/NumeroCivico",
           u"12"_s},
          {"/*/FatturaElettronicaHeader/CedentePrestatore/StabileOrganizzazione/Nazione", u"IT"_s},
          {"/*/FatturaElettronicaHeader/RappresentanteFiscale/DatiAnagrafici/IdFiscaleIVA/IdPaese",
           u"IT"_s},
          {"/*/FatturaElettronicaHeader/RappresentanteFiscale/DatiAnagrafici/IdFiscaleIVA/"
           "IdCodice",
           u"01122334455"_s},
          {"/*/FatturaElettronicaHeader/RappresentanteFiscale/DatiAnagrafici/Anagrafica/"
           "Denominazione",
           u"Rappresentanze Fiscali s.r.l."_s}},
         {u"Stabile organizzazione"_s, u"Via Dante 8"_s, u"Corso Sempione 12"_s,
          u"Rappresentante fiscale"_s, u"Anna Neri"_s, u"IT07654321098"_s,
          u"Rappresentante fiscale del cedente / prestatore"_s, u"Rappresentanze Fiscali s.r.l."_s,
          u"IT01122334455"_s},
         [](DatiDittaFE& x) {
             // The seller's own establishment and representative come from the firm data changed
             // by this hook. The viewer then shows the address and house number joined as "Corso
             // Sempione 12".
             x.imposta(34, u"Corso Sempione"_s);
             x.imposta(35, u"12"_s);
             x.imposta(36, u"20154"_s);
             x.imposta(37, u"Milano"_s);
             x.imposta(38, u"MI"_s);
             x.imposta(41, u"01122334455"_s);
             x.imposta(47, u"Rappresentanze Fiscali s.r.l."_s);
         }},
    };
}

TEST_F(BlocchiFatturaPaTest, EveryBlockTypedInTheWindowReachesTheValidXmlAndTheViewer)
{
    QString errore;
    // The schema set is loaded once and reused to validate every case's file.
    const auto schema = SchemaFE::carica(CartellaSchemiFE(), false, errore);
    ASSERT_TRUE(schema) << errore.toStdString();
    // Document numbers start at 11 and rise by one per case, so no case overwrites another's
    // stored invoice.
    int n = 10;
    for (const CasoBlocco& caso : casi()) {
        // Failures inside the loop carry the case's name, since all cases share one test.
        SCOPED_TRACE(caso.nome);
        documento(++n, caso);
        QString errori;
        const QByteArray xml = creaXml(&errori);
        // On failure the message shows the errors page and every recorded message.
        ASSERT_FALSE(xml.isEmpty())
            << errori.toStdString() << m_rec.texts().join(u'\n').toStdString();
        // An empty list means the file passed every schema rule.
        EXPECT_EQ(schema->valida(xml), QStringList());
        for (const Verifica& v : caso.verifiche) {
            const QString percorso = QString::fromLatin1(v.percorso);
            // Absolute paths and "count(/..." stay as they are; any other path gets the body
            // prefix.
            const QString completo = percorso.startsWith(u'/') || percorso.startsWith(u"count(/"_s)
                                         ? percorso
                                         : QString::fromLatin1(P) + percorso;
            const QString assoluto =
                percorso.startsWith(u"count("_s) && !percorso.startsWith(u"count(/"_s)
                    ? u"count("_s + QString::fromLatin1(P) + percorso.mid(6)
                    : completo;
            EXPECT_EQ(valoreXPath(xml, assoluto), v.atteso) << assoluto.toStdString();
        }
        // The viewer's default sheet for the file's version shows every block it holds.
        const QString anno = mail::CartellaAnnoFE(base::cartelle().CartellaXmlFatture, 2024);
        const QString file = QDir(anno).filePath(docstore::stato().Testata.REC.nf_Xml + u".xml"_s);
        // The stylesheet is chosen from the written file on disk, not from the bytes in memory.
        const QString foglio = mail::FoglioStileFatturaXml(file, false);
        ASSERT_TRUE(foglio.endsWith(u"fatturapa_v1.2.xsl"_s)) << foglio.toStdString();
        QString html;
        // The HTML is produced from the same bytes that were validated, and each title of the case
        // must appear in it.
        ASSERT_TRUE(mail::TrasformaXml(xml, testsupport::readBytes(foglio), html).ok);
        for (const QString& t : caso.titoliVista)
            EXPECT_TRUE(html.contains(t)) << t.toStdString();
    }
    (void)H;
}

TEST_F(BlocchiFatturaPaTest, AZeroRateLineWithoutANatureIsNamedOnTheErrorsPage)
{
    // The first row gets VAT code 200, which the expected message reports as a zero rate with no
    // Natura.
    const CasoBlocco esente{
        "esente",
        [](DatiCreazioneFE& d, docstore::Rec_TestFatt2v&, docstore::RigheDoc& righe) {
            d.Ed_CodUf1 = u"0000000"_s;
            righe.front().REC.DSCR = u"Fornitura esente art. 10"_s;
            righe.front().REC.IVA3 = 200;
        },
        {},
        {}};
    documento(21, esente);
    QString errori;
    // With the check on, creation fails and returns no bytes.
    EXPECT_TRUE(creaXml(&errori).isEmpty());
    EXPECT_TRUE(
        errori.contains(u"Linea 1 (Fornitura esente art. 10, codice IVA 200): aliquota "_s
                        u"IVA zero senza Natura"_s))
        << errori.toStdString();
    // The message also points the user to the VAT table.
    EXPECT_TRUE(errori.contains(u"tabella IVA"_s));

    // With the check off on "Parametri" the nature is guessed as before.
    const QByteArray xml = creaXml(&errori, [](QWidget* w) {
        w->findChild<QCheckBox*>(u"CheckBox_ContrNatura"_s)->setChecked(false);
    });
    ASSERT_FALSE(xml.isEmpty()) << errori.toStdString();
    // Without the check, the expected nature of that line is N4.
    EXPECT_EQ(
        valoreXPath(xml, u"/*/FatturaElettronicaBody/DatiBeniServizi/DettaglioLinee[1]/Natura"_s),
        u"N4"_s);
}

TEST_F(BlocchiFatturaPaTest, Issue68_ATransportWeightTheFormatCannotTakeIsNamedOnTheErrorsPage)
{
    // A gross weight of 12500 kg exceeds the 9999,99 limit; the net weight sits exactly at the
    // limit.
    const CasoBlocco pesante{
        "peso",
        [](DatiCreazioneFE& d, docstore::Rec_TestFatt2v&, docstore::RigheDoc&) {
            d.Ed_CodUf1 = u"0000000"_s;
            d.CheckBox_219 = true;
            d.Ed_2196 = u"kg"_s;
            d.Ed_2197 = u"12500"_s;
            d.Ed_2198 = u"9999,99"_s;
        },
        {},
        {}};
    documento(24, pesante);
    QString errori;
    EXPECT_TRUE(creaXml(&errori).isEmpty());
    // The expected message shows the value with two comma decimals, 12500,00, and the limit
    // allowed.
    EXPECT_TRUE(
        errori.contains(u"Dati Trasporto: peso lordo 12500,00 oltre il massimo di "_s
                        u"9999,99 ammesso, indicarlo in un'altra unità di misura"_s))
        << errori.toStdString();
    // A net weight equal to the limit raises no message.
    EXPECT_FALSE(errori.contains(u"peso netto"_s)) << errori.toStdString();
    const QString anno = mail::CartellaAnnoFE(base::cartelle().CartellaXmlFatture, 2024);
    // A refused creation leaves no XML file in the year folder.
    EXPECT_TRUE(QDir(anno).entryList({u"*.xml"_s}).isEmpty());
}

TEST_F(BlocchiFatturaPaTest, TheOrderTableIsBuiltFromTheRowsOrderReferences)
{
    // With this window option on, the order block is expected to be read from the text of the
    // document's rows.
    opzioniFinestraFE().CheckBox_DatiOrd = true;
    const CasoBlocco ordine{
        "ordine",
        [](DatiCreazioneFE& d, docstore::Rec_TestFatt2v&, docstore::RigheDoc& righe) {
            d.Ed_CodUf1 = u"0000000"_s;
            docstore::ARTC r;
            // A description row placed first; the expectations read number 45, the date in ISO
            // form and the CIG from this text.
            r.REC.DSCR = u"Rif. Ordine N. 45 del 03/01/2024; CIG ZAB1234567"_s;
            r.REC.IVA3 = 22;
            righe.insert(righe.begin(), r);
        },
        {},
        {}};
    documento(22, ordine);
    QString errori;
    const QByteArray xml = creaXml(&errori);
    ASSERT_FALSE(xml.isEmpty()) << errori.toStdString();
    const QString o = u"/*/FatturaElettronicaBody/DatiGenerali/DatiOrdineAcquisto/"_s;
    EXPECT_EQ(valoreXPath(xml, o + u"IdDocumento"_s), u"45"_s);
    EXPECT_EQ(valoreXPath(xml, o + u"Data"_s), u"2024-01-03"_s);
    EXPECT_EQ(valoreXPath(xml, o + u"CodiceCIG"_s), u"ZAB1234567"_s);
}

TEST_F(BlocchiFatturaPaTest, ThePaymentsGoIntoTheAdditionalDataAndTheImportTellsHowMany)
{
    const CasoBlocco pagamenti{
        "pagamenti",
        [](DatiCreazioneFE& d, docstore::Rec_TestFatt2v& t, docstore::RigheDoc&) {
            d.Ed_CodUf1 = u"0000000"_s;
            d.CheckBox_24 = true;
            t.sScadDoc = u"2|31/05/2024|122|30/06/2024|122|"_s;
            GrigliaFE& g = d.griglia(GrigliaDatiFE::Pagamenti);
            // Payment rows 1 and 2: an index, the method MP01, two empty cells, a due date and an
            // amount of 122,00.
            riga(g, 1, {u"1"_s, u"MP01"_s, {}, {}, u"31/05/2024"_s, u"122,00"_s});
            riga(g, 2, {u"2"_s, u"MP01"_s, {}, {}, u"30/06/2024"_s, u"122,00"_s});
        },
        {},
        {}};
    // As the type's parameters file has them by default: every row, together, into answer 1.
    parametriCorrenti().numero[477] = -1;
    // Set before the document is stored, so the import inside the window uses these parameters.
    parametriCorrenti().schemaPagamenti = u"SSSS"_s;
    documento(23, pagamenti);
    QString errori;
    const QByteArray xml = creaXml(&errori, [](QWidget* w) {
        // Triggered before the click, so the imported deadlines are in place when the file is
        // written.
        for (QAction* a : w->findChildren<QAction*>()) {
            if (a->objectName() == u"Action_ImportaPag"_s)
                a->trigger();
        }
    });
    ASSERT_FALSE(xml.isEmpty()) << errori.toStdString();
    // The import reports how many deadlines it brought in: 2.
    EXPECT_TRUE(m_rec.texts().contains(u"Sono state importare 2 scadenze"_s))
        << m_rec.texts().join(u'\n').toStdString();
    // The default target is answer 1, all rows together.
    const QString risposta = testata(23).RISPOSTE3[0];
    EXPECT_TRUE(risposta.contains(u"31/05/2024"_s)) << risposta.toStdString();
    EXPECT_TRUE(risposta.contains(u"30/06/2024"_s)) << risposta.toStdString();
    EXPECT_EQ(valoreXPath(xml, u"/*/FatturaElettronicaBody/DatiPagamento/CondizioniPagamento"_s),
              u"TP01"_s);
}

}  // namespace
