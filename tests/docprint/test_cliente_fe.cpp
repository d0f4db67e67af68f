/*
 * Tests how DatiCreazioneFE, the data for creating an electronic invoice, is filled in.
 * AggiornaDatiClienteFE reads a customer record through a CampoClienteFE callback that takes a
 * field number, and TestiDefaultFE collects default texts from ParametriDocumento. PreparaDatiFE
 * fills the data from a document header and its rows, with the recipient taken from the same
 * callback. The record helper returns nullopt for any field it was not given, so tests can tell a
 * missing field from an empty one. Each test resets global state and records the presenter's
 * messages.
 */
#include "base/presenter.h"
#include "docprint/cliente_fe.h"
#include "docprint/codici_fe.h"
#include "docprint/creazione_fe.h"
#include "docprint/parametri_documento.h"
#include "platform/state_reset.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

class ClienteFETest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::resetAllState();
        base::setPresenter(&m_rec);
    }
    base::RecordingPresenter m_rec;
};

// A record that has exactly the fields given.
CampoClienteFE record(std::map<int, QString> campi)
{
    // The map is moved into the lambda, so the callback owns its copy and stays valid after record
    // returns.
    return [campi = std::move(campi)](int n) -> std::optional<QString> {
        const auto it = campi.find(n);
        return it == campi.end() ? std::nullopt : std::optional<QString>(it->second);
    };
}

}  // namespace

TEST_F(ClienteFETest, RecipientFieldsComeFromTheRecordCutBeforeANote)
{
    DatiCreazioneFE d;
    d.Ed_CodUf1 = u"999999"_s;
    OpzioniClienteFE o;
    // Text after "//" is dropped ("EORI1 // vecchio" gives EORI1), and the country "fr" is
    // upper-cased. Field 53 replaces the preset code 999999, and the payment text in field 37
    // selects MP12.
    const auto campo = record({{49, u"S"_s},
                               {50, u"fr"_s},
                               {51, u"Dott."_s},
                               {52, u"EORI1 // vecchio"_s},
                               {53, u"KRRH6B9"_s},
                               {57, u"privato"_s},
                               {58, u"rossi@pec.it"_s},
                               {64, u"Via Roma 1"_s},
                               {66, u"00100"_s},
                               {67, u"DE123"_s},
                               {37, u"Ri.Ba. 60 gg"_s}});
    (void)AggiornaDatiClienteFE(d, campo, o);
    EXPECT_TRUE(d.CheckBox_Fis6);
    EXPECT_EQ(d.Ed_IT6, u"FR"_s);
    EXPECT_EQ(d.Ed_TitOnor6, u"Dott."_s);
    EXPECT_EQ(d.Ed_NumEori6, u"EORI1"_s);
    EXPECT_EQ(d.Ed_CodUf1, u"KRRH6B9"_s);
    EXPECT_EQ(d.Ed_PecCl1, u"rossi@pec.it"_s);
    EXPECT_TRUE(d.RadioButton_Prv6);
    EXPECT_TRUE(d.CheckBox_143_StabOrg);
    EXPECT_EQ(d.Ed_1431_Ind, u"Via Roma 1"_s);
    EXPECT_EQ(d.Ed_1433_Cap, u"00100"_s);
    EXPECT_TRUE(d.CheckBox_144_RapprIt);
    EXPECT_EQ(d.Ed_14412_Iva, u"DE123"_s);
    EXPECT_EQ(CodiceVoce(ModalitaPagamento().at(d.Cb_CondPag6)), u"MP12"_s);
    // Not a first filling: the progressives stay.
    EXPECT_TRUE(d.Ed_ProgrFile1.isEmpty());
}

TEST_F(ClienteFETest, RecipientKindByField57AndDocumentSide)
{
    const struct {
        bool vendita;
        std::optional<QString> campo57;
        bool prima;
        bool atteso;
    } casi[] = {
        {true, u"P"_s, false, true},
        {true, u"p.a."_s, false, true},
        {true, u"A"_s, true, false},
        {true, u""_s, true, false},
        {true, std::nullopt, true, true},  // without the field the choice stays
        {true, std::nullopt, false, false},
        {false, u"A"_s, false, true},  // purchases go to private parties
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.campo57.value_or(u"(none)"_s).toStdString());
        DatiCreazioneFE d;
        d.RadioButton_Prv6 = c.prima;
        std::map<int, QString> campi;
        if (c.campo57)
            campi[57] = *c.campo57;
        OpzioniClienteFE o;
        o.vendita = c.vendita;
        (void)AggiornaDatiClienteFE(d, record(campi), o);
        EXPECT_EQ(d.RadioButton_Prv6, c.atteso);
    }
}

TEST_F(ClienteFETest, SelfInvoiceByTheRecipientKeepsCodeAndPec)
{
    DatiCreazioneFE d;
    // With RadioGroup_16 at 1 and self-invoice ticked, fields 53 and 58 are not applied, so the
    // code is kept and the PEC stays empty.
    d.RadioGroup_16 = 1;
    d.CheckBox_Autofat = true;
    d.Ed_CodUf1 = u"ABCDEFG"_s;
    (void)AggiornaDatiClienteFE(d, record({{53, u"KRRH6B9"_s}, {58, u"x@pec.it"_s}}), {});
    EXPECT_EQ(d.Ed_CodUf1, u"ABCDEFG"_s);
    EXPECT_TRUE(d.Ed_PecCl1.isEmpty());
}

TEST_F(ClienteFETest, FirstFillingTakesTheDefaultTextsByIndex)
{
    ParametriDocumento p;
    // Default text n sits at index 262 + 2(n − 1): n = 1 gives 262, and n = 99 gives 458.
    auto testo = [&](int n, const QString& t) { p.testo[std::size_t(262 + 2 * (n - 1))] = t; };
    testo(1, u"2,00"_s);
    testo(2, u"USD"_s);
    testo(3, u"Vendita"_s);
    testo(5, u"Terza causale"_s);
    testo(7, u"TP01"_s);
    testo(8, u"12"_s);  // a number selects position n - 1: MP12
    testo(9, u"Banca Uno"_s);
    testo(10, u"IT60X0542811101000000123456"_s);
    testo(11, u"BPMOIT22"_s);
    testo(12, u"Vettore"_s);
    testo(15, u"10/05/2024 08:30"_s);
    testo(16, u"11/05/2024 mattina"_s);
    testo(20, u"Trasporti Bianchi"_s);
    testo(23, u"TD24"_s);
    testo(29, u"S"_s);
    testo(30, u"PAG01"_s);
    testo(31, u"05428"_s);
    testo(32, u"11101"_s);
    testo(37, u"cc"_s);
    testo(38, u"SI"_s);
    testo(99, u"ultimo"_s);
    const auto testi = TestiDefaultFE(p);
    // TestiDefaultFE returns the texts zero-based, so testi[98] is text 99.
    EXPECT_EQ(testi[98], u"ultimo"_s);

    DatiCreazioneFE d;
    d.Ed_2194 = u"5"_s;  // an empty default text keeps the value
    OpzioniClienteFE o;
    o.primaCompilazione = true;
    o.progressivoInvio = u"0000A"_s;
    o.codiceInvio = u"00010"_s;
    o.riferimentoAmministrazione = u"RIF"_s;
    o.dettaglio = true;
    o.tipoCodiceArticolo = u"Codice Articolo"_s;
    o.testiDefault = testi;
    const EsitoClienteFE e = AggiornaDatiClienteFE(d, {}, o);
    EXPECT_EQ(d.Ed_ProgrFile1, u"0000A"_s);
    EXPECT_EQ(d.Ed_NumInvio1, u"00010"_s);
    EXPECT_EQ(d.Ed_Rif_126, u"RIF"_s);
    EXPECT_TRUE(e.dettaglioImpostato && e.CheckBox_Dett);
    EXPECT_TRUE(d.CheckBox_CodArt5);
    EXPECT_EQ(d.Cbt_TipCod5, u"Codice Articolo"_s);
    EXPECT_EQ(d.Ed_21162, u"2,00"_s);
    EXPECT_EQ(d.Cbt_Divisa4, u"USD"_s);
    const GrigliaFE& causali = d.griglia(GrigliaDatiFE::Causali);
    // Text 3 fills row 1 of the reasons grid and text 5 fills row 3.
    EXPECT_EQ(causali.cella(1, 0), u"Vendita"_s);
    EXPECT_EQ(causali.cella(3, 0), u"Terza causale"_s);
    EXPECT_EQ(d.Cb_TipoPag6, 0);
    // The text "12" is read as a position, 12 − 1 = 11.
    EXPECT_EQ(d.Cb_CondPag6, 11);
    EXPECT_EQ(d.Ed_2192, u"Vettore"_s);
    // "10/05/2024 08:30" is split into date, hour and minute, while "11/05/2024 mattina" keeps
    // only its date.
    EXPECT_EQ(d.Ed_2199d, u"10/05/2024"_s);
    EXPECT_EQ(d.Ed_2199o, u"08"_s);
    EXPECT_EQ(d.Ed_2199m, u"30"_s);
    EXPECT_EQ(d.Ed_21910, u"11/05/2024"_s);
    EXPECT_EQ(d.Ed_2194, u"5"_s);
    EXPECT_EQ(d.Cb_TipDoc4, posizioneTD24);
    EXPECT_EQ(d.Cb_EsigIva5, posizioneScissionePagamenti);
    EXPECT_EQ(d.RadioGroup_16, 1);
    EXPECT_TRUE(d.CheckBox_Autofat);
    // Transport is ticked by its means; a carrier without first name is a company.
    EXPECT_TRUE(d.CheckBox_219);
    EXPECT_TRUE(d.CheckBox_2191);
    EXPECT_FALSE(d.CheckBox_FisV);
    EXPECT_EQ(d.Ed_RagSocV, u"Trasporti Bianchi"_s);
    EXPECT_TRUE(d.Ed_CognV.isEmpty());
    // The bank comes from texts 9, 10 and 11 and texts 30, 31 and 32, reported in the result
    // rather than written into d.
    ASSERT_TRUE(e.bancaImpostata);
    EXPECT_EQ(e.banca.banca, u"Banca Uno"_s);
    EXPECT_EQ(e.banca.iban, u"IT60X0542811101000000123456"_s);
    EXPECT_EQ(e.banca.abi, u"05428"_s);
    EXPECT_EQ(e.banca.cab, u"11101"_s);
    EXPECT_EQ(e.banca.bic, u"BPMOIT22"_s);
    EXPECT_EQ(e.banca.codicePagamento, u"PAG01"_s);

    // A purchase document gets no progressives.
    DatiCreazioneFE acquisto;
    // The same options are reused with vendita false, and the new data gets no sending
    // progressives.
    o.vendita = false;
    (void)AggiornaDatiClienteFE(acquisto, {}, o);
    EXPECT_TRUE(acquisto.Ed_ProgrFile1.isEmpty());
    EXPECT_TRUE(acquisto.Ed_NumInvio1.isEmpty());
}

TEST_F(ClienteFETest, PreparingFillsTheRecipientAndTheDefaultBankOfPayments)
{
    docstore::Rec_TestFatt2v t;
    // A single instalment fills row 1 of the payment grid. The mode comes from the text in field
    // 37, and the bank from testiDefault[8] and [9], which are texts 9 and 10.
    t.sScadDoc = u"1|30/04/2024|122,00|"_s;
    docstore::RigheDoc righe;
    OpzioniPreparaFE o;
    o.campoCliente = record({{53, u"KRRH6B9"_s}, {57, u"P"_s}, {37, u"Bonifico 30 gg"_s}});
    o.cliente.testiDefault[8] = u"Banca Due"_s;
    o.cliente.testiDefault[9] = u"IT02L1234512345123456789012"_s;
    DatiCreazioneFE d;
    (void)PreparaDatiFE(d, t, righe, o);
    EXPECT_EQ(d.Ed_CodUf1, u"KRRH6B9"_s);
    EXPECT_TRUE(d.RadioButton_Prv6);
    const GrigliaFE& pag = d.griglia(GrigliaDatiFE::Pagamenti);
    EXPECT_EQ(pag.cella(1, colModalita), u"MP05"_s);
    EXPECT_EQ(pag.cella(1, colBanca), u"Banca Due"_s);
    EXPECT_EQ(pag.cella(1, colIban), u"IT02L1234512345123456789012"_s);
}
