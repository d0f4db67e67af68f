/*
 * Tests how withholding tax and pension-fund contributions computed in the document totals become
 * the withholding, fund, line-marking and summary data of a FatturaPA invoice. It also tests that
 * inconsistent withholding data stop the file from being written. The main test builds one two-row
 * document, and each case changes the record, the creation data, the withholding options and the
 * totals parameters. It then runs CalcolaTotaliDoc, PreparaDatiFE and FatturaDaDocumento in that
 * order before writing, validating and reading back the XML.
 */
#include "base/presenter.h"
#include "docprint/codici_fe.h"
#include "docprint/creazione_fe.h"
#include "docprint/fattura_pa.h"
#include "docprint/riempi_fe.h"
#include "docstore/totali_doc.h"
#include "fixture_fe.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

using namespace fixturefe;

class RitenutaFeTest : public FeTest {};

DittaFE studio()
{
    return ditta(u"Studio Bianchi"_s);
}

// Expected XML text for each case. In the fund and summary rows, an empty string means the element
// must be absent, which is compared as '(assente)'. righeSoggette says whether both document lines
// carry Ritenuta SI.
struct Atteso {
    std::vector<std::vector<QString>> ritenute;  // tipo, importo, aliquota, causale
    std::vector<std::vector<QString>> casse;     // tipo, AlCassa, importo, imponibile, IVA,
                                                 // Ritenuta, Natura
    QString totale;
    std::vector<std::vector<QString>> riepilogo;  // aliquota, natura, imponibile, imposta
    bool righeSoggette = false;
};

}  // namespace

TEST_F(RitenutaFeTest, WithholdingAndPensionFundDataComeFromTheDocumentTotals)
{
    struct Caso {
        const char* nome;
        std::function<void(docstore::Rec_TestFatt2v&, DatiCreazioneFE&, OpzioniRitenutaFE&,
                           docstore::ParametriTotali&)>
            cambia;
        Atteso atteso;
        QString tipoDocumento = u"TD01"_s;
    };
    const int causaleR = 18;  // "R    provvigioni ... plurimandatario"
    // Guards the index: entry 18 of the causal list must start with 'R ', the causal code that the
    // agent cases expect.
    ASSERT_TRUE(CausaliPagamentoRitenuta().at(causaleR).startsWith(u"R "_s));
    // An agent's commissions: 23% on half of them, Enasarco 8.50% held back.
    auto agente = [causaleR](docstore::Rec_TestFatt2v& t, DatiCreazioneFE& d,
                             docstore::ParametriTotali& p) {
        t.PercRitAcc = 23;
        // PercImpRit 50 together with RitenutaParzialeOk makes the base half of 1000, so 23 %
        // gives 115.00.
        t.PercImpRit = 50;
        p.RitenutaParzialeOk = true;
        // A negative percentage with type 3 gives 8.5 % of 1000, written either as an RT04
        // withholding of 85.00 or as a TC07 fund of -85.00.
        t.PercContrb3 = -8.5f;
        t.TpContributi_123 = 3;
        d.Cb_CasPag4 = causaleR;
    };
    const std::vector<Caso> casi = {
        {"withholding only",
         [](auto& t, auto&, auto&, auto&) { t.PercRitAcc = 20; },
         {{{u"RT01"_s, u"200.00"_s, u"20.00"_s, u"A"_s}},
          {},
          u"1220.00"_s,
          {{u"22.00"_s, {}, u"1000.00"_s, u"220.00"_s}},
          true}},
        {"fixed withholding amount",
         [](auto& t, DatiCreazioneFE& d, auto&, auto&) {
             // A negative PercRitAcc with Cb_TipRit4 set to 1 is a fixed 50.00 of type RT02. Its
             // written rate is 50 over the 1000 base, which is 5.00.
             t.PercRitAcc = -50;
             d.Cb_TipRit4 = 1;
         },
         {{{u"RT02"_s, u"50.00"_s, u"5.00"_s, u"A"_s}},
          {},
          u"1220.00"_s,
          {{u"22.00"_s, {}, u"1000.00"_s, u"220.00"_s}},
          true}},
        {"pension fund only",
         [](auto& t, DatiCreazioneFE& d, auto&, auto&) {
             // A 4 % fund at 22 %: the 40 joins the 22 % summary row (1040 taxable and 228.80
             // tax). There is no withholding, so no line is marked.
             t.PercContrb3 = 4;
             t.IvaContrb3 = 22;
             t.TpContributi_123 = 1;
             d.Ed_RifAmm4 = u"RIF-7"_s;
         },
         {{},
          {{u"TC01"_s, u"4.00"_s, u"40.00"_s, u"1000.00"_s, u"22.00"_s, {}, {}}},
          u"1268.80"_s,
          {{u"22.00"_s, {}, u"1040.00"_s, u"228.80"_s}},
          false}},
        {"zero-rate pension fund",
         [](auto& t, DatiCreazioneFE& d, auto&, auto&) {
             t.PercContrb3 = 4;
             t.IvaContrb3 = 0;
             t.TpContributi_123 = 2;
             // The zero-rate fund gets nature N2.2 and its own summary row, and Cb_TpCas4 set to 3
             // gives TC04.
             d.Cb_TpCas4 = 3;
         },
         {{},
          {{u"TC04"_s, u"4.00"_s, u"40.00"_s, u"1000.00"_s, u"0.00"_s, {}, u"N2.2"_s}},
          u"1260.00"_s,
          {{u"22.00"_s, {}, u"1000.00"_s, u"220.00"_s},
           {u"0.00"_s, u"N2.2"_s, u"40.00"_s, u"0.00"_s}},
          false}},
        {"withholding and INPS subject to it",
         [](auto& t, auto&, auto&, auto&) {
             // 20 % on 1000 plus the 40 contribution gives 208.00, and the fund block carries
             // Ritenuta SI.
             t.PercRitAcc = 20;
             t.PercContrb3 = 4;
             t.IvaContrb3 = 22;
             t.TpContributi_123 = 2;
         },
         {{{u"RT01"_s, u"208.00"_s, u"20.00"_s, u"A"_s}},
          {{u"TC22"_s, u"4.00"_s, u"40.00"_s, u"1000.00"_s, u"22.00"_s, u"SI"_s, {}}},
          u"1268.80"_s,
          {{u"22.00"_s, {}, u"1040.00"_s, u"228.80"_s}},
          true}},
        {"Enasarco as withholding RT04",
         [agente](auto& t, auto& d, auto&, auto& p) { agente(t, d, p); },
         {{{u"RT01"_s, u"115.00"_s, u"23.00"_s, u"R"_s},
           {u"RT04"_s, u"85.00"_s, u"8.50"_s, u"R"_s}},
          {},
          u"1220.00"_s,
          {{u"22.00"_s, {}, u"1000.00"_s, u"220.00"_s}},
          true}},
        {"Enasarco as pension fund TC07",
         [agente](auto& t, auto& d, OpzioniRitenutaFE& o, auto& p) {
             agente(t, d, p);
             // RadioGroup_Enasarco set to 1 writes the 85 held back as a TC07 fund with a negative
             // amount and an N1 summary row. The total is 1220 - 85 = 1135.00.
             o.RadioGroup_Enasarco = 1;
         },
         {{{u"RT01"_s, u"115.00"_s, u"23.00"_s, u"R"_s}},
          {{u"TC07"_s, u"8.50"_s, u"-85.00"_s, u"1000.00"_s, u"0.00"_s, {}, u"N1"_s}},
          u"1135.00"_s,
          {{u"22.00"_s, {}, u"1000.00"_s, u"220.00"_s},
           {u"0.00"_s, u"N1"_s, u"-85.00"_s, u"0.00"_s}},
          true}},
        {"credit note with withholding",
         [](docstore::Rec_TestFatt2v& t, auto&, auto&, auto&) {
             // A credit note keeps the same positive amounts and changes only the document type to
             // TD04.
             t.NotaCreditoOk = true;
             t.PercRitAcc = 20;
         },
         {{{u"RT01"_s, u"200.00"_s, u"20.00"_s, u"A"_s}},
          {},
          u"1220.00"_s,
          {{u"22.00"_s, {}, u"1000.00"_s, u"220.00"_s}},
          true},
         u"TD04"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        docstore::Rec_TestFatt2v t;
        t.DGG = 15;
        t.DMM = 1;
        t.DAA = 2025;
        // 700 + 2×150 = 1000 at 22 %, so the total is 1220.00 before any fund.
        docstore::RigheDoc righe = {riga(u"Consulenza"_s, 1, 700, 22),
                                    riga(u"Assistenza"_s, 2, 150, 22)};
        DatiCreazioneFE d;
        OpzioniRitenutaFE o;
        docstore::ParametriTotali p;
        c.cambia(t, d, o, p);
        ASSERT_TRUE(docstore::CalcolaTotaliDoc(t, righe, p).ok);
        OpzioniPreparaFE op;
        // PreparaDatiFE receives the VAT-inclusive total of the same record, after
        // CalcolaTotaliDoc has filled it.
        op.totaleConIva = docstore::TotaleDocConIva(t);
        (void)PreparaDatiFE(d, t, righe, op);
        d.RadioButton_Prv6 = true;
        d.Ed_CodUf1 = u"0000000"_s;
        d.Ed_ProgrFile1 = u"00007"_s;
        const FatturaFE f =
            FatturaDaDocumento(t, righe, d, studio(), cliente(), QDate(2025, 1, 15), u"7"_s, {}, o);
        EXPECT_EQ(f.tipoDocumento, c.tipoDocumento);
        const QByteArray xml = ScriviFatturaPA(f);
        EXPECT_EQ(s_ordinaria->valida(xml), QStringList()) << xml.toStdString();
        EXPECT_EQ(ControlliCoerenzaFE(f), QStringList()) << xml.toStdString();

        const Atteso& a = c.atteso;
        ASSERT_EQ(f.ritenute.size(), a.ritenute.size()) << xml.toStdString();
        for (size_t i = 0; i < a.ritenute.size(); ++i) {
            const int n = int(i);
            EXPECT_EQ(tra(xml, "TipoRitenuta", n), a.ritenute[i][0]);
            EXPECT_EQ(tra(xml, "ImportoRitenuta", n), a.ritenute[i][1]);
            EXPECT_EQ(tra(xml, "AliquotaRitenuta", n), a.ritenute[i][2]);
            EXPECT_EQ(tra(xml, "CausalePagamento", n), a.ritenute[i][3]);
        }
        ASSERT_EQ(f.casse.size(), a.casse.size()) << xml.toStdString();
        for (size_t i = 0; i < a.casse.size(); ++i) {
            const QString cassa = tra(xml, "DatiCassaPrevidenziale", int(i));
            const QByteArray b = cassa.toUtf8();
            EXPECT_EQ(tra(b, "TipoCassa"), a.casse[i][0]);
            EXPECT_EQ(tra(b, "AlCassa"), a.casse[i][1]);
            EXPECT_EQ(tra(b, "ImportoContributoCassa"), a.casse[i][2]);
            EXPECT_EQ(tra(b, "ImponibileCassa"), a.casse[i][3]);
            EXPECT_EQ(tra(b, "AliquotaIVA"), a.casse[i][4]);
            EXPECT_EQ(tra(b, "Ritenuta"), a.casse[i][5].isEmpty() ? u"(assente)"_s : a.casse[i][5]);
            EXPECT_EQ(tra(b, "Natura"), a.casse[i][6].isEmpty() ? u"(assente)"_s : a.casse[i][6]);
        }
        EXPECT_EQ(tra(xml, "ImportoTotaleDocumento"), a.totale);
        ASSERT_EQ(f.riepilogo.size(), a.riepilogo.size());
        for (size_t i = 0; i < a.riepilogo.size(); ++i) {
            const QByteArray r = tra(xml, "DatiRiepilogo", int(i)).toUtf8();
            EXPECT_EQ(tra(r, "AliquotaIVA"), a.riepilogo[i][0]);
            EXPECT_EQ(tra(r, "Natura"),
                      a.riepilogo[i][1].isEmpty() ? u"(assente)"_s : a.riepilogo[i][1]);
            EXPECT_EQ(tra(r, "ImponibileImporto"), a.riepilogo[i][2]);
            EXPECT_EQ(tra(r, "Imposta"), a.riepilogo[i][3]);
        }
        // Counts Ritenuta SI in the XML and subtracts the marks inside fund blocks. What remains
        // are line marks: 2 when both document lines are in the base.
        EXPECT_EQ(xml.count("<Ritenuta>SI</Ritenuta>") -
                      qsizetype(std::ranges::count_if(f.casse, &CassaFE::ritenuta)),
                  a.righeSoggette ? 2 : 0);
    }
}

TEST_F(RitenutaFeTest, OnlyRowsInTheWithholdingBaseAreMarked)
{
    docstore::Rec_TestFatt2v t;
    t.PercRitAcc = 20;
    docstore::RigheDoc righe = {riga(u"Onorario"_s, 1, 1000, 22),
                                riga(u"Spese anticipate art. 15"_s, 1, 80, 0)};
    docstore::ParametriTotali p;
    ASSERT_TRUE(docstore::CalcolaTotaliDoc(t, righe, p).ok);
    EXPECT_DOUBLE_EQ(t.TotaleRitAcc, 200);
    DatiCreazioneFE d;
    // Code 0 with nature N1 leaves the 80 of expenses outside the base, so 20 % of 1000 gives 200.
    d.Cb_EsCas4 = 1;  // N1
    const FatturaFE f =
        FatturaDaDocumento(t, righe, d, studio(), cliente(), QDate(2025, 1, 15), u"7"_s, {});
    ASSERT_EQ(f.righe.size(), 2u);
    EXPECT_TRUE(f.righe[0].ritenuta);
    EXPECT_FALSE(f.righe[1].ritenuta);
    // importoTotale equals TOT_FATTURA with the 200 withheld added back.
    EXPECT_DOUBLE_EQ(f.importoTotale, t.TOT_FATTURA + 200);
}

TEST_F(RitenutaFeTest, InconsistentWithholdingIsRefusedAndNoFileIsWritten)
{
    // Each case breaks a consistent invoice by hand. CreaFileFatturaPA must return ok false, list
    // the expected error and leave no file at the target path.
    struct Caso {
        const char* nome;
        std::function<void(FatturaFE&)> cambia;
        QString errore;
    };
    const std::vector<Caso> casi = {
        {"withholding without a marked line", [](FatturaFE& f) { f.ritenute.push_back({}); },
         u"Dati Ritenuta presenti ma nessuna linea ha Ritenuta SI"_s},
        {"marked line without withholding", [](FatturaFE& f) { f.righe[0].ritenuta = true; },
         u"Ritenuta SI senza Dati Ritenuta"_s},
        {"zero-rate fund without nature",
         [](FatturaFE& f) {
             // Only the amount is set on this fund, and the expected error text names TC22 and a
             // zero rate for it.
             CassaFE c;
             c.importo = 40;
             f.casse.push_back(c);
         },
         u"Cassa previdenziale TC22 con aliquota IVA zero senza Natura"_s},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        docstore::Rec_TestFatt2v t;
        docstore::RigheDoc righe = {riga(u"Onorario"_s, 1, 1000, 22)};
        ASSERT_TRUE(docstore::CalcolaTotaliDoc(t, righe, {}).ok);
        DatiCreazioneFE d;
        FatturaFE f =
            FatturaDaDocumento(t, righe, d, studio(), cliente(), QDate(2025, 1, 15), u"7"_s, {});
        f.progressivoInvio = u"00007"_s;
        c.cambia(f);
        const QString file = dir.filePath(u"IT01234567890_00007.xml"_s);
        const EsitoFileFE e = CreaFileFatturaPA(f, *s_ordinaria, file);
        EXPECT_FALSE(e.ok);
        EXPECT_TRUE(e.errori.contains(c.errore)) << e.errori.join(u'\n').toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
}

// Withholding is set on a simplified invoice, yet the XML has no Ritenuta element at all. The
// attachment bytes must come back unchanged through base64.
TEST_F(RitenutaFeTest, SimplifiedInvoiceCarriesItsAttachmentsAndNoWithholding)
{
    docstore::Rec_TestFatt2v t;
    t.FE_SemplificataOk = true;
    t.PercRitAcc = 20;
    docstore::RigheDoc righe = {riga(u"Riparazione"_s, 1, 100, 22)};
    ASSERT_TRUE(docstore::CalcolaTotaliDoc(t, righe, {}).ok);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The explicit length of 16 keeps the embedded zero byte, which a C string would cut off.
    const QByteArray pdf("%PDF-1.4\n\x00\xff%%EOF\n", 16);
    testsupport::writeBytes(dir.filePath(u"copia.pdf"_s), pdf);
    DatiCreazioneFE d;
    d.RadioButton_Prv6 = true;  // a simplified invoice never goes to an administration
    d.Ed_ProgrFile1 = u"00007"_s;
    d.CheckBox_25 = true;
    GrigliaFE& g = d.griglia(GrigliaDatiFE::Allegati);
    // Four rows with only row 1 filled. Column 4 names the stored file, which AllegatiDaDati reads
    // from the given folder.
    g.RowCount = 4;
    g.impostaCella(1, 0, u"Fattura 7.pdf"_s);
    g.impostaCella(1, 2, u"PDF"_s);
    g.impostaCella(1, 3, u"Copia di cortesia in PDF"_s);
    g.impostaCella(1, 4, u"copia.pdf"_s);
    FatturaFE f =
        FatturaDaDocumento(t, righe, d, studio(), cliente(), QDate(2025, 1, 15), u"7"_s, {});
    ASSERT_TRUE(f.semplificata);
    ASSERT_TRUE(AllegatiDaDati(d, dir.path(), f.allegati).ok);
    const QByteArray xml = ScriviFatturaPA(f);
    EXPECT_EQ(s_semplificata->valida(xml), QStringList()) << xml.toStdString();
    EXPECT_TRUE(f.ritenute.empty());
    EXPECT_FALSE(xml.contains("Ritenuta"));
    EXPECT_EQ(tra(xml, "NomeAttachment"), u"Fattura 7.pdf"_s);
    EXPECT_EQ(tra(xml, "FormatoAttachment"), u"PDF"_s);
    EXPECT_EQ(QByteArray::fromBase64(tra(xml, "Attachment").toLatin1()), pdf);
}
