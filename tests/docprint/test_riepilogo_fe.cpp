/*
 * Builds invoices from sample documents through the shared fixture, writes them as FatturaPA XML,
 * validates them against the schema and runs the coherence checks. It then reads the XML back to
 * compare the VAT summary, the rate of each line and the document total. The table-driven test
 * covers how VAT codes become rates and natures, how charges and contributions become lines and
 * summary rows, and where a rounding cent ends up. Two shorter tests check the simplified invoice
 * and which charge lines are marked as inside the withholding base.
 */
#include "base/presenter.h"
#include "docprint/codici_fe.h"
#include "docprint/creazione_fe.h"
#include "docprint/fattura_pa.h"
#include "docprint/riempi_fe.h"
#include "docstore/totali_doc.h"
#include "fixture_fe.h"
#include "platform/state_reset.h"
#include "support/test_env.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

using namespace fixturefe;

class RiepilogoFeTest : public FeTest {};

}  // namespace

TEST_F(RiepilogoFeTest, VatCodesAreWrittenAsRatesAndNaturesAndTheSummaryAddsUp)
{
    using R = Letta::Riepilogo;
    // Each case edits a default Documento. Expected summary rows are in XML order as rate, nature,
    // taxable amount, tax and eligibility.
    struct Caso {
        const char* nome;
        std::function<void(Documento&)> prepara;
        std::vector<R> riepilogo;  // aliquota, natura, imponibile, imposta, esigibilita
        std::vector<QString> aliquoteLinee;
        QString totale;
    };
    const std::vector<Caso> casi = {
        {"code 104 is a 4 % rate",
         [](Documento& x) {
             // Code 104 is taxed at 4 %, so 100 gives 4.00 of tax. Adding 50 at 22 % (11.00) gives
             // a total of 150 + 15 = 165.00.
             x.righe = {riga(u"Pane"_s, 1, 100, 104), riga(u"Vino"_s, 1, 50, 22)};
         },
         {{u"4.00"_s, {}, u"100.00"_s, u"4.00"_s, {}},
          {u"22.00"_s, {}, u"50.00"_s, u"11.00"_s, {}}},
         {u"4.00"_s, u"22.00"_s},
         u"165.00"_s},
        {"two codes of one rate keep their own slots",
         [](Documento& x) {
             // Codes 22 and 122 both print 22.00 but keep separate summary rows. 10 at code 122
             // gives 2.20 of tax.
             x.righe = {riga(u"A"_s, 1, 100, 22), riga(u"B"_s, 1, 10, 122)};
         },
         {{u"22.00"_s, {}, u"100.00"_s, u"22.00"_s, {}},
          {u"22.00"_s, {}, u"10.00"_s, u"2.20"_s, {}}},
         {u"22.00"_s, u"22.00"_s},
         u"134.20"_s},
        {"exempt code 200 is N4",
         [](Documento& x) {
             // Code 200 becomes a zero rate with nature N4, so the total is 100 + 22 + 30 =
             // 152.00.
             x.righe = {riga(u"Visita"_s, 1, 100, 22), riga(u"Esente art. 10"_s, 1, 30, 200)};
         },
         {{u"22.00"_s, {}, u"100.00"_s, u"22.00"_s, {}},
          {u"0.00"_s, u"N4"_s, u"30.00"_s, u"0.00"_s, {}}},
         {u"22.00"_s, u"0.00"_s},
         u"152.00"_s},
        {"rows without VAT reach the summary",
         [](Documento& x) {
             // Code 0 and code 100 share one N2.2 row with a taxable amount of 80 + 2×10 = 100.00,
             // so the total is 122 + 100 = 222.00.
             x.righe = {riga(u"Viti"_s, 1, 100, 22), riga(u"Spedizione"_s, 1, 80, 0),
                        riga(u"Imballo"_s, 2, 10, 100)};
         },
         {{u"22.00"_s, {}, u"100.00"_s, u"22.00"_s, {}},
          {u"0.00"_s, u"N2.2"_s, u"100.00"_s, u"0.00"_s, {}}},
         {u"22.00"_s, u"0.00"_s, u"0.00"_s},
         u"222.00"_s},
        {"a description row at zero VAT has its summary row",
         [](Documento& x) {
             // A row with zero quantity and zero price still gives an N2.2 summary row of 0.00.
             x.righe = {riga(u"Viti"_s, 1, 100, 22), riga(u"Consegna al piano"_s, 0, 0, 0)};
         },
         {{u"22.00"_s, {}, u"100.00"_s, u"22.00"_s, {}},
          {u"0.00"_s, u"N2.2"_s, u"0.00"_s, u"0.00"_s, {}}},
         {u"22.00"_s, u"0.00"_s},
         u"122.00"_s},
        {"the window's exemption nature",
         [](Documento& x) {
             x.righe = {riga(u"Onorario"_s, 1, 100, 22), riga(u"Spese anticipate"_s, 1, 80, 0)};
             // With Cb_EsCas4 set to 1, the zero-rate nature is N1 instead of N2.2.
             x.d.Cb_EsCas4 = 1;
         },
         {{u"22.00"_s, {}, u"100.00"_s, u"22.00"_s, {}},
          {u"0.00"_s, u"N1"_s, u"80.00"_s, u"0.00"_s, {}}},
         {u"22.00"_s, u"0.00"_s},
         u"202.00"_s},
        {"the VAT table's nature comes first, per code",
         [](Documento& x) {
             x.righe = {riga(u"Export"_s, 1, 80, 0), riga(u"Esente"_s, 1, 30, 200),
                        riga(u"Fuori campo"_s, 1, 5, 100)};
             x.d.Cb_EsCas4 = 1;
             // The VAT table's nature for a code wins over the window's nature. Code 0 gets N3.1,
             // written in upper case from 'n3.1', and code 200 gets N4. Code 100 has no table
             // entry and gets the window's N1. The summary order is N4, N3.1, N1, which differs
             // from the row order.
             x.iva.naturaTabella = [](double v) {
                 return v == 0 ? u"n3.1"_s : v == 200 ? u"N4"_s : QString();
             };
         },
         {{u"0.00"_s, u"N4"_s, u"30.00"_s, u"0.00"_s, {}},
          {u"0.00"_s, u"N3.1"_s, u"80.00"_s, u"0.00"_s, {}},
          {u"0.00"_s, u"N1"_s, u"5.00"_s, u"0.00"_s, {}}},
         {u"0.00"_s, u"0.00"_s, u"0.00"_s},
         u"115.00"_s},
        {"charges are lines of their own",
         [](Documento& x) {
             x.righe = {riga(u"Viti"_s, 1, 100, 22)};
             // Transport of 10 at 22 % joins the 22 % row (110.00 and 24.20). The 5 of charges at
             // code 104 make a 4 % row with 0.20 of tax, and the 2 of stamp duty goes to N2.2.
             // Each charge is its own line, and the total is 117 + 24.40 = 141.40.
             x.t.TrasportoDoc = 10;
             x.t.IVATRASP = 22;
             x.t.SPEBOLLI = 2;
             x.t.SPEVARIE = 5;
             x.t.IVAVARIE = 104;
         },
         {{u"22.00"_s, {}, u"110.00"_s, u"24.20"_s, {}},
          {u"4.00"_s, {}, u"5.00"_s, u"0.20"_s, {}},
          {u"0.00"_s, u"N2.2"_s, u"2.00"_s, u"0.00"_s, {}}},
         {u"22.00"_s, u"22.00"_s, u"0.00"_s, u"4.00"_s},
         u"141.40"_s},
        {"a charged zero-rate contribution is counted once",
         [](Documento& x) {
             x.righe = {riga(u"Onorario"_s, 1, 1000, 22), riga(u"Spese"_s, 1, 80, 0)};
             // A 4 % contribution on 1000 at a zero rate adds 40 once to the N2.2 row (80 + 40 =
             // 120.00). The total is 1220 + 120 = 1340.00.
             x.t.PercContrb3 = 4;
             x.t.IvaContrb3 = 0;
             x.t.TpContributi_123 = 1;
         },
         {{u"22.00"_s, {}, u"1000.00"_s, u"220.00"_s, {}},
          {u"0.00"_s, u"N2.2"_s, u"120.00"_s, u"0.00"_s, {}}},
         {u"22.00"_s, u"0.00"_s},
         u"1340.00"_s},
        {"a contribution at code 122 joins the 22 % row",
         [](Documento& x) {
             // The 40 contribution at code 122 joins the 22 % row: 1040 taxable, 228.80 tax and a
             // total of 1268.80.
             x.righe = {riga(u"Onorario"_s, 1, 1000, 122)};
             x.t.PercContrb3 = 4;
             x.t.IvaContrb3 = 122;
             x.t.TpContributi_123 = 1;
         },
         {{u"22.00"_s, {}, u"1040.00"_s, u"228.80"_s, {}}},
         {u"22.00"_s},
         u"1268.80"_s},
        {"the rounding cent stays on the largest rate as printed",
         [](Documento& x) {
             x.righe = {riga(u"A"_s, 1, 100, 22), riga(u"B"_s, 1, 100, 4)};
             // With TpBloccaTot set to 2, the expected tax on the 22 % row is 22.01, and the
             // 226.01 total carries that cent.
             x.t.TpBloccaTot = 2;
         },
         {{u"22.00"_s, {}, u"100.00"_s, u"22.01"_s, {}},
          {u"4.00"_s, {}, u"100.00"_s, u"4.00"_s, {}}},
         {u"22.00"_s, u"4.00"_s},
         u"226.01"_s},
        {"split payment: the total includes the VAT",
         [](Documento& x) {
             x.righe = {riga(u"Fornitura"_s, 1, 100, 22)};
             x.t.SplitPaymentOk = true;
             // In split payment, the summary row is marked S and the total still includes the
             // 22.00 of VAT.
             x.d.Cb_EsigIva5 = posizioneScissionePagamenti;
         },
         {{u"22.00"_s, {}, u"100.00"_s, u"22.00"_s, u"S"_s}},
         {u"22.00"_s},
         u"122.00"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Documento x;
        c.prepara(x);
        const FatturaFE f = fatturaDi(x);
        const QByteArray xml = ScriviFatturaPA(f);
        EXPECT_EQ(s_ordinaria->valida(xml), QStringList()) << xml.toStdString();
        EXPECT_EQ(ControlliCoerenzaFE(f), QStringList());
        const Letta l = leggi(xml);
        sommeTornano(l);
        ASSERT_EQ(l.riepilogo.size(), c.riepilogo.size()) << xml.toStdString();
        for (size_t i = 0; i < c.riepilogo.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(l.riepilogo[i].aliquota, c.riepilogo[i].aliquota);
            EXPECT_EQ(l.riepilogo[i].natura, c.riepilogo[i].natura);
            EXPECT_EQ(l.riepilogo[i].imponibile, c.riepilogo[i].imponibile);
            EXPECT_EQ(l.riepilogo[i].imposta, c.riepilogo[i].imposta);
            EXPECT_EQ(l.riepilogo[i].esigibilita, c.riepilogo[i].esigibilita);
        }
        std::vector<QString> aliquote;
        for (const Letta::Linea& r : l.linee)
            aliquote.push_back(r.aliquota);
        EXPECT_EQ(aliquote, c.aliquoteLinee);
        EXPECT_EQ(l.totaleDocumento, c.totale);
        // The summary's tax is the printed invoice's.
        double imposta = 0;
        for (const Letta::Riepilogo& r : l.riepilogo)
            imposta += r.imposta.toDouble();
        // The summary taxes are compared in whole cents with TOT_IMPOSTA, so that floating-point
        // noise in the sum cannot fail the match.
        EXPECT_EQ(qint64(std::nearbyint(imposta * 100)),
                  qint64(std::nearbyint(x.t.TOT_IMPOSTA * 100)));
    }
}

TEST_F(RiepilogoFeTest, SimplifiedInvoiceAddsTheRateOfTheCode)
{
    Documento x;
    x.t.FE_SemplificataOk = true;
    x.righe = {riga(u"Pane"_s, 1, 100, 104), riga(u"Giornale"_s, 1, 2, 0)};
    const FatturaFE f = fatturaDi(x);
    ASSERT_TRUE(f.semplificata);
    const QByteArray xml = ScriviFatturaPA(f);
    EXPECT_EQ(s_semplificata->valida(xml), QStringList()) << xml.toStdString();
    // On a simplified invoice, code 104 shows as an amount of 104.00, which is 100 plus its 4 %
    // rate, with a rate of 4.00. The zero-rate row gets N2.2.
    EXPECT_TRUE(xml.contains("<Importo>104.00</Importo>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<Aliquota>4.00</Aliquota>"));
    EXPECT_TRUE(xml.contains("<Natura>N2.2</Natura>"));
}

TEST_F(RiepilogoFeTest, ChargeLinesInTheWithholdingBaseAreMarked)
{
    Documento x;
    x.righe = {riga(u"Onorario"_s, 1, 1000, 22)};
    x.t.PercRitAcc = 20;
    x.t.TrasportoDoc = 50;
    x.t.IVATRASP = 22;
    x.t.SPEBOLLI = 2;
    const FatturaFE f = fatturaDi(x);
    // 20 % withholding on 1000 plus 50 of transport (1050) gives 210. The 2 of stamp duty is not
    // part of that base.
    EXPECT_DOUBLE_EQ(x.t.TotaleRitAcc, 210);
    ASSERT_EQ(f.righe.size(), 3u);
    EXPECT_TRUE(f.righe[0].ritenuta);
    EXPECT_TRUE(f.righe[1].ritenuta);   // transport at 22 %: in the base
    EXPECT_FALSE(f.righe[2].ritenuta);  // stamp duty without VAT: outside it
    EXPECT_EQ(ControlliCoerenzaFE(f), QStringList());
    EXPECT_EQ(s_ordinaria->valida(ScriviFatturaPA(f)), QStringList());
}
