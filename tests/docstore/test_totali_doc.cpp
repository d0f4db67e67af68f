/*
 * Exercises the document totals calculation: each case builds a header record, a list of rows and
 * a parameter set, runs CalcolaTotaliDoc on them and compares the taxable, tax and invoice totals,
 * and some cases also check other header or row fields. Later tests drive the same calculation
 * through the shared current document returned by stato(), where a failure also raises the
 * TotaliErrati flag and reaches the presenter. Every test resets all global state before and
 * after, so settings, folders and current rows never carry over from one test to the next.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/presenter.h"
#include "docstore/edi_corrente.h"
#include "docstore/legame_prima_nota.h"
#include "docstore/stato_documenti.h"
#include "docstore/totali_doc.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

// Builds one row with article code and description filled in, quantity, unit price, VAT code and
// up to three discounts; sc1 is a double while sc2 and sc3 are whole percentages, and every
// discount defaults to none.
ARTC riga(double qta, double prezzo, double iva, double sc1 = 0, int sc2 = 0, int sc3 = 0)
{
    ARTC a;
    a.REC.CodArt = u"ART"_s;
    a.REC.DSCR = u"Articolo"_s;
    a.REC.QTA1 = qta;
    a.REC.PRZ = prezzo;
    a.REC.IVA3 = iva;
    a.REC.SC1 = sc1;
    a.REC.SC2 = sc2;
    a.REC.SC_3 = sc3;
    return a;
}

// The three header totals a case must produce, each compared within 1e-9.
struct Atteso {
    double imponibile;
    double imposta;
    double fattura;
};

// One table entry: prepara fills the fresh header, rows and parameters before the calculation, and
// verifica, when not null, checks further fields afterwards.
struct CasoTotali {
    std::string nome;
    std::function<void(Rec_TestFatt2v&, RigheDoc&, ParametriTotali&)> prepara;
    Atteso atteso;
    std::function<void(const Rec_TestFatt2v&, const RigheDoc&)> verifica;
};

class TotaliDoc : public ::testing::Test {
protected:
    // The totals read global settings and the current document, so both ends of each test clear
    // them.
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }
};

TEST_F(TotaliDoc, CasesOfTheTotalsGiveTheExpectedAmounts)
{
    const std::vector<CasoTotali> casi = {
        {"discounts of row and header",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali&) {
             // Two units at 100 less 10% and 5% is 200 x 0.855 = 171 of goods; the 10% header
             // discount then gives 153.90 taxable, 33.86 of VAT and 46.10 of discounts in all.
             r.push_back(riga(2, 100, 22, 10, 5));
             t.ScontoPerc1 = 10;
         },
         {153.90, 33.86, 187.76},
         [](const Rec_TestFatt2v& t, const RigheDoc&) {
             EXPECT_NEAR(t.TOT_SCONTOF, 46.10, 1e-9);
             EXPECT_NEAR(t.TotaleMerce, 171.00, 1e-9);
         }},
        {"header discounts off",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali& p) {
             r.push_back(riga(2, 100, 22, 10, 5));
             t.ScontoPerc1 = 10;
             // With header discounts off only the row discounts count: 171 taxable and 171 x 22% =
             // 37.62.
             p.ScontiTestataOk = false;
         },
         {171.00, 37.62, 208.62},
         nullptr},
        {"transport below 0.5 is a fraction of the taxable amount",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali&) {
             r.push_back(riga(1, 200, 22));
             // 0.1 is below 0.5, so it is read as a fraction of the 200 of goods: 20 of transport
             // at 22%, giving 220 taxable.
             t.TrasportoDoc = 0.1;
             t.IVATRASP = 22;
         },
         {220.00, 48.40, 268.40},
         [](const Rec_TestFatt2v& t, const RigheDoc&) {
             EXPECT_FLOAT_EQ(t.TotTrasportoDoc, 20.0f);
         }},
        {"transport from 0.5 up is an amount",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali&) {
             r.push_back(riga(1, 200, 22));
             // 15 is at least 0.5, so it is added as an amount: 215 taxable and 47.30 of VAT.
             t.TrasportoDoc = 15;
             t.IVATRASP = 22;
         },
         {215.00, 47.30, 262.30},
         nullptr},
        {"mode 3 adds a cent to a total ending in 99",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali&) {
             // 81.14 x 22% = 17.8508 rounds to 17.85, making 98.99; mode 3 adds the cent and puts
             // it on the tax of the first slot, giving 17.86 and 99.00.
             r.push_back(riga(1, 81.14, 22));
             t.TpBloccaTot = 3;
         },
         {81.14, 17.86, 99.00},
         [](const Rec_TestFatt2v& t, const RigheDoc&) {
             ParametriTotali p;
             EXPECT_NEAR(ImpostaAliquotaArr(t, p, 1), 17.86, 1e-9) << "the cent on its slot";
         }},
        {"mode 3 leaves a total ending in 98",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali&) {
             // 81.13 x 22% also rounds to 17.85, for 98.98, which does not end in 99, so mode 3
             // adds nothing.
             r.push_back(riga(1, 81.13, 22));
             t.TpBloccaTot = 3;
         },
         {81.13, 17.85, 98.98},
         nullptr},
        {"mode 2 gives the cent to the slot of the largest rate",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali&) {
             r.push_back(riga(1, 100, 10));
             r.push_back(riga(1, 100, 22));
             // The 10 and 22 of tax make 232.00; mode 2 still adds a cent and gives it to slot 2,
             // where the 22% rate sits because it was met second.
             t.TpBloccaTot = 2;
         },
         {200.00, 32.01, 232.01},
         [](const Rec_TestFatt2v& t, const RigheDoc&) {
             ParametriTotali p;
             EXPECT_NEAR(ImpostaAliquotaArr(t, p, 1), 10.00, 1e-9);
             EXPECT_NEAR(ImpostaAliquotaArr(t, p, 2), 22.01, 1e-9);
         }},
        {"locked totals stay as stored",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali&) {
             r.push_back(riga(1, 100, 22));
             // Mode 1 keeps the stored totals 1, 2 and 3 even though the row alone would give 100
             // and 22.
             t.TpBloccaTot = 1;
             t.TOT_IMPONIBILE = 1;
             t.TOT_IMPOSTA = 2;
             t.TOT_FATTURA = 3;
         },
         {1, 2, 3},
         nullptr},
        {"negative withholding is an amount",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali&) {
             r.push_back(riga(1, 1000, 22));
             // A negative percentage is taken as an amount of 50: 1000 + 220 - 50 = 1170.
             t.PercRitAcc = -50;
         },
         {1000.00, 220.00, 1170.00},
         [](const Rec_TestFatt2v& t, const RigheDoc&) { EXPECT_NEAR(t.TotaleRitAcc, 50, 1e-9); }},
        {"withholding leaves exempt amounts out of its base",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali&) {
             r.push_back(riga(1, 1000, 22));
             // The row with VAT code 200 counts in the taxable 1100 but not in the withholding
             // base: 20% of 1000 = 200, and 1100 + 220 - 200 = 1120.
             r.push_back(riga(1, 100, 200));
             t.PercRitAcc = 20;
         },
         {1100.00, 220.00, 1120.00},
         [](const Rec_TestFatt2v& t, const RigheDoc&) { EXPECT_NEAR(t.TotaleRitAcc, 200, 1e-9); }},
        {"partial withholding",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali& p) {
             r.push_back(riga(1, 1000, 22));
             t.PercRitAcc = 20;
             t.PercImpRit = 50;
             // With partial withholding on, only 50% of the 1000 forms the base: 20% of 500 = 100.
             p.RitenutaParzialeOk = true;
         },
         {1000.00, 220.00, 1120.00},
         [](const Rec_TestFatt2v& t, const RigheDoc&) { EXPECT_NEAR(t.TotaleRitAcc, 100, 1e-9); }},
        {"contribution subject to withholding",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali&) {
             r.push_back(riga(1, 1000, 22));
             t.PercContrb3 = 4;
             t.IvaContrb3 = 22;
             // The 4% contribution is 40 with 22% of VAT, giving 1040 taxable and 228.80 of tax;
             // type 2 puts it into the withholding base, so 20% of 1040 = 208 and the total is
             // 1060.80.
             t.TpContributi_123 = 2;
             t.PercRitAcc = 20;
         },
         {1040.00, 228.80, 1060.80},
         [](const Rec_TestFatt2v& t, const RigheDoc&) {
             EXPECT_NEAR(t.TotaleContrb, 40, 1e-9);
             EXPECT_NEAR(t.TotaleRitAcc, 208, 1e-9) << "20% of the contribution added";
         }},
        {"negative contribution is taken out of the total",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali&) {
             r.push_back(riga(1, 1000, 22));
             // The negative percentage takes 4% of the goods, 40, off the invoice total while the
             // taxable amount stays 1000: 1220 - 40 = 1180.
             t.PercContrb3 = -4;
         },
         {1000.00, 220.00, 1180.00},
         [](const Rec_TestFatt2v& t, const RigheDoc&) { EXPECT_NEAR(t.TotaleContrb, 40, 1e-9); }},
        {"withholding and contributions off for the type",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali& p) {
             r.push_back(riga(1, 1000, 22));
             t.PercRitAcc = 20;
             t.PercContrb3 = 4;
             // With the option off for the document type neither the 20% withholding nor the 4%
             // contribution is applied, so the total is the plain 1220.
             p.GestRitContrDoc = false;
         },
         {1000.00, 220.00, 1220.00},
         nullptr},
        {"amounts not subject to VAT",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali&) {
             r.push_back(riga(1, 100, 22));
             // The row with VAT code 100 and the stamp charge of 2 stay out of the taxable and tax
             // totals; together they make 52 not subject to VAT, which is still added: 122 + 52 =
             // 174.
             r.push_back(riga(1, 50, 100));
             t.SPEBOLLI = 2;
         },
         {100.00, 22.00, 174.00},
         [](const Rec_TestFatt2v& t, const RigheDoc&) { EXPECT_NEAR(t.TOT_NON_SOGG, 52, 1e-9); }},
        {"rounding only when decimals are cut",
         [](Rec_TestFatt2v&, RigheDoc& r, ParametriTotali& p) {
             r.push_back(riga(1, 10.005, 22));
             // With truncation off the price keeps its third decimal and no total is rounded:
             // 10.005 x 22% = 2.2011, and the total is 12.2061.
             p.TroncaDecimaliOk = false;
         },
         {10.005, 2.2011, 12.2061},
         [](const Rec_TestFatt2v&, const RigheDoc& r) {
             EXPECT_DOUBLE_EQ(r.front().REC.PRZ, 10.005) << "the price is kept";
         }},
        {"prices rounded when decimals are cut",
         [](Rec_TestFatt2v&, RigheDoc& r, ParametriTotali&) { r.push_back(riga(1, 10.004, 22)); },
         {10.00, 2.20, 12.20},
         [](const Rec_TestFatt2v&, const RigheDoc& r) {
             // Under default parameters the 10.004 price is rounded to two decimals and written
             // back into the row, so the totals come from 10.00.
             EXPECT_DOUBLE_EQ(r.front().REC.PRZ, 10.00) << "the rounded price is stored back";
         }},
        {"prices including VAT are taken out of it",
         [](Rec_TestFatt2v&, RigheDoc& r, ParametriTotali& p) {
             r.push_back(riga(1, 122, 22));
             // The price of 122 already holds 22% VAT, so the row's taxable amount is 122 / 1.22 =
             // 100.
             p.PrezziIvaInclusa = true;
         },
         {100.00, 22.00, 122.00},
         nullptr},
        {"split payment leaves the tax out of the total",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali&) {
             r.push_back(riga(1, 100, 22));
             // Under split payment the 22 of tax is still worked out and stored but left out of
             // TOT_FATTURA; the two helpers checked below add it back.
             t.SplitPaymentOk = true;
         },
         {100.00, 22.00, 100.00},
         [](const Rec_TestFatt2v& t, const RigheDoc&) {
             EXPECT_NEAR(TotaleDocConIva(t), 122, 1e-9);
             EXPECT_NEAR(TotaleDocLordo(t, true), 122, 1e-9);
         }},
        {"weights and packaging charges per unit from the articles",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali& p) {
             r.push_back(riga(3, 10, 22));
             t.IVAVARIE = 22;
             p.GestioneConai = 1;
             // With GestioneConai 1 and both flags set, the articolo callback supplies 1.5 of
             // weight and 0.5 of charge per unit, so 3 units give 4.5 and 1.5; the charge is taxed
             // at IVAVARIE, for 31.50 taxable and 6.93 of tax.
             p.campo48 = true;
             p.campo53 = true;
             p.articolo = [](const ARTC&) { return ArticoloTotali{1.5, 0.5}; };
         },
         {31.50, 6.93, 38.43},
         [](const Rec_TestFatt2v& t, const RigheDoc& r) {
             EXPECT_NEAR(t.TotalePeso, 4.5, 1e-9);
             EXPECT_NEAR(t.SPEVARIE, 1.5, 1e-9);
             EXPECT_DOUBLE_EQ(r.front().Peso3, 1.5);
             EXPECT_DOUBLE_EQ(r.front().SpVarie3, 0.5);
         }},
        {"collection charge per thousand of the total",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali& p) {
             r.push_back(riga(1, 1000, 0));
             // The payment text is written with dots, so the parameters' text is not found in it
             // and no collection charge is added; the row at VAT code 0 stays out of taxable and
             // tax yet still makes the 1000 total.
             t.RISPOSTE3[0] = u"Ri.Ba. 30 gg"_s;
             p.SpeseIncassoAutoOk = true;
             p.PagamentiSpeseIncasso = u"riba"_s;
             p.SpesaIncassoMille = 2;
             p.SpesaIncassoFissa = 1;
         },
         {0, 0, 1000},
         [](const Rec_TestFatt2v& t, const RigheDoc&) {
             EXPECT_DOUBLE_EQ(t.SPEBOLLI, 0) << "the payment does not contain the text";
         }},
        {"collection charge fixed per due date plus per thousand",
         [](Rec_TestFatt2v& t, RigheDoc& r, ParametriTotali& p) {
             r.push_back(riga(1, 1000, 0));
             t.RISPOSTE3[0] = u"RiBa 30/60"_s;
             // Here the payment text matches the parameters' text despite the different case, and
             // the due-date string holds two due dates, so per-due-date mode charges the fixed
             // part twice before the per-thousand part, ending at 1005.
             t.sScadDoc = u"2|30/01/2024|500|28/02/2024|500"_s;
             p.SpeseIncassoAutoOk = true;
             p.SpeseIncassoPerScadenza = true;
             p.PagamentiSpeseIncasso = u"riba"_s;
             p.SpesaIncassoMille = 2;
             p.SpesaIncassoFissa = 1.5;
         },
         {0, 0, 1005},
         [](const Rec_TestFatt2v& t, const RigheDoc&) {
             EXPECT_NEAR(t.SPEBOLLI, 5, 1e-9) << "2 x 1.50 + 1000 x 2 per thousand";
         }},
    };
    // Each case starts from a default header with only the year set, no rows and default
    // parameters, so no case sees what an earlier one set.
    for (const CasoTotali& c : casi) {
        SCOPED_TRACE(c.nome);
        Rec_TestFatt2v t;
        t.DAA = 2024;
        RigheDoc righe;
        ParametriTotali p;
        c.prepara(t, righe, p);
        // ASSERT returns from the whole test body, so a failed calculation stops the remaining
        // cases and the trace names the failing one.
        const platform::Result r = CalcolaTotaliDoc(t, righe, p);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_NEAR(t.TOT_IMPONIBILE, c.atteso.imponibile, 1e-9);
        EXPECT_NEAR(t.TOT_IMPOSTA, c.atteso.imposta, 1e-9);
        EXPECT_NEAR(t.TOT_FATTURA, c.atteso.fattura, 1e-9);
        if (c.verifica)
            c.verifica(t, righe);
    }
}

TEST_F(TotaliDoc, ForfaitDiscountConvergesWithinHalfACent)
{
    // Runs once with a row outside VAT and once at 22%, so the search for the percentage is
    // checked both without tax and through it.
    for (const double iva : {0.0, 22.0}) {
        SCOPED_TRACE(iva);
        Rec_TestFatt2v t;
        t.DAA = 2024;
        RigheDoc righe;
        // 110 in all: 110 not subject to VAT, or 90.16 + 19.84 of VAT.
        righe.push_back(riga(1, iva == 0 ? 110 : 90.16, iva));
        // A forfait of 10 on a 110 total asks for a 100 total; the calculation turns it into a
        // header percentage near 10 / 110 = 9.09%, which replaces the 5 set below.
        t.ScontoForf3 = 10;
        t.ScontoPerc1 = 5;  // cleared by the forfait
        ASSERT_TRUE(CalcolaTotaliDoc(t, righe, ParametriTotali{}).ok);
        // 0.0051 rather than 0.005 leaves room for floating-point error at exactly half a cent.
        EXPECT_LT(std::fabs(t.TOT_FATTURA - 100), 0.0051);
        EXPECT_GT(t.ScontoPerc1, 8.5);
        EXPECT_LT(t.ScontoPerc1, 9.5);
    }
}

TEST_F(TotaliDoc, ForfaitDiscountOnAZeroTotalGivesNoPercentage)
{
    Rec_TestFatt2v t;
    RigheDoc righe;
    t.ScontoForf3 = 10;
    // With no rows the total is zero, so no percentage is derived from the forfait and ScontoPerc1
    // stays 0.
    ASSERT_TRUE(CalcolaTotaliDoc(t, righe, ParametriTotali{}).ok);
    EXPECT_DOUBLE_EQ(t.ScontoPerc1, 0);
}

TEST_F(TotaliDoc, FifthVatValueFailsOnceAndLeavesTheHeaderAsItWas)
{
    Rec_TestFatt2v t;
    t.DAA = 2024;
    t.TOT_FATTURA = 77;
    RigheDoc righe;
    // 22, 10, 4, 104 and 5 are five distinct values, one more than the four slots of ALQ_IVA; the
    // repeated 5s add no further slot.
    for (const double iva : {22.0, 10.0, 4.0, 104.0, 5.0, 5.0, 5.0})
        righe.push_back(riga(1, 100, iva));
    const platform::Result r = CalcolaTotaliDoc(t, righe, ParametriTotali{});
    // The failure returns MessaggioAliquoteEccedenti and writes nothing: the stored 77 and the
    // empty rate slots survive.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QString::fromUtf16(MessaggioAliquoteEccedenti));
    EXPECT_DOUBLE_EQ(t.TOT_FATTURA, 77);
    EXPECT_EQ(t.ALQ_IVA, (std::array<double, 4>{}));

    // Four values fill the four slots in the order met.
    righe.pop_back();
    righe.pop_back();
    righe.pop_back();
    ASSERT_TRUE(CalcolaTotaliDoc(t, righe, ParametriTotali{}).ok);
    EXPECT_EQ(t.ALQ_IVA, (std::array<double, 4>{22, 10, 4, 104}));
    // The 104 row adds 4 of tax just like the 4% row, yet keeps a slot of its own apart from it.
    EXPECT_NEAR(t.TOT_IMPOSTA, 22 + 10 + 4 + 4, 1e-9);
}

TEST_F(TotaliDoc, FifthVatValueOfTheCurrentDocumentIsShownOnceAndBlocksOutput)
{
    base::RecordingPresenter presenter;
    const base::ScopedPresenter guard(&presenter);
    for (const double iva : {22.0, 10.0, 4.0, 104.0, 5.0, 6.0})
        stato().Righe.push_back(riga(1, 100, iva));
    EXPECT_FALSE(CalcolaTotaliDoc().ok);
    // The failure marks the current totals as wrong, and the presenter gets exactly one message
    // naming the four-rate limit.
    EXPECT_TRUE(stato().TotaliErrati);
    ASSERT_EQ(presenter.texts().size(), 1);
    EXPECT_TRUE(presenter.texts().front().contains(u"4 aliquote IVA"_s));
    stato().Righe.pop_back();
    stato().Righe.pop_back();
    // Back at four values the calculation succeeds and clears the flag, so the mark lasts only
    // until the next successful calculation.
    EXPECT_TRUE(CalcolaTotaliDoc().ok);
    EXPECT_FALSE(stato().TotaliErrati);
}

TEST_F(TotaliDoc, SmallHelpers)
{
    // Each discount multiplies by (1 - p/100) in turn: 1 x 0.95 x 0.90 = 0.855.
    EXPECT_NEAR(FattoreSconti(0, 5, 10), 0.855, 1e-12);
    ARTC omaggio = riga(3, 0, 22);
    // A row priced 0 counts as a free gift only when the second argument is true.
    EXPECT_TRUE(RigaOmaggio(omaggio, true));
    EXPECT_FALSE(RigaOmaggio(omaggio, false));
    ARTC descritto = riga(1, 5, 22);
    descritto.REC.DSCR = u"campione omaggio"_s;
    // The word omaggio in the description, or a first discount of 100%, makes a gift even with a
    // price; a 50% discount does not.
    EXPECT_TRUE(RigaOmaggio(descritto, true));
    EXPECT_TRUE(RigaOmaggio(riga(1, 5, 22, 100), true));
    EXPECT_FALSE(RigaOmaggio(riga(1, 5, 22, 50), true));

    // The second argument can change the answer for the same code: -22 is taxable only with it
    // true, while 0, 215 and -410 are not taxable with it and 310 is.
    EXPECT_TRUE(CodiceIvaImponibile(22, false));
    EXPECT_FALSE(CodiceIvaImponibile(0, true));
    EXPECT_FALSE(CodiceIvaImponibile(215, true));
    EXPECT_FALSE(CodiceIvaImponibile(-410, true));
    EXPECT_TRUE(CodiceIvaImponibile(310, true));
    EXPECT_FALSE(CodiceIvaImponibile(-22, false));
    EXPECT_TRUE(CodiceIvaImponibile(-22, true));

    // Mode 2 adds a cent whatever the cents are; mode 3 adds one only to a total ending in 99 and
    // only with the third argument 1; mode 1 adds nothing.
    EXPECT_DOUBLE_EQ(ArrotondaTotDoc(2, 10.50, 0), 0.01);
    EXPECT_DOUBLE_EQ(ArrotondaTotDoc(3, 10.99, 1), 0.01);
    EXPECT_DOUBLE_EQ(ArrotondaTotDoc(3, 10.99, 0), 0);
    EXPECT_DOUBLE_EQ(ArrotondaTotDoc(3, 10.98, 1), 0);
    EXPECT_DOUBLE_EQ(ArrotondaTotDoc(1, 10.99, 1), 0);

    ARTC r = riga(2, 50, 22, 10, 10);
    // 2 x 50 = 100, less 10% twice: 100 x 0.9 x 0.9 = 81, stored in Importo3.
    CalcolaImportoRiga(r);
    EXPECT_NEAR(r.Importo3, 81, 1e-9);

    // With the first three discounts at zero the text is empty, whatever the fourth argument.
    EXPECT_EQ(TestoSconti(0, 0, 0, 12), QString());
}

}  // namespace

// Issue 109: the header discounts applied whatever the shared settings said; the document
// discount option of "brvSysMul.dat" (line 18, off when empty) now decides, for the totals,
// the cash book's factor and the EURITMO export alike, as for every workstation that shares it.
TEST_F(TotaliDoc, Issue109_TheSharedDocumentDiscountOptionDecidesWhetherHeaderDiscountsApply)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Points the parameters folder at a temporary one so the shared settings file is written and
    // read there; the trailing slash is part of the folder path.
    base::cartelle().CartellaParametri = dir.path() + u'/';
    struct Caso {
        const char* nome;
        bool opzione;
        double imponibile;
    };
    for (const Caso& k : {Caso{"on", true, 90}, Caso{"off", false, 100}}) {
        SCOPED_TRACE(k.nome);
        // The option is written to the shared settings file, which is then read back raw as
        // Windows-1252 and split on CRLF.
        base::impostazioni().OpzioneSys021 = k.opzione;
        ASSERT_TRUE(base::ScriviSysMul());
        const QStringList righe =
            platform::decodeCp1252(testsupport::readBytes(base::PercorsoSysMul())).split(u"\r\n"_s);
        // The row at index 17 is non-empty only when the option is on.
        EXPECT_EQ(righe.value(17).trimmed().isEmpty(), !k.opzione) << righe.value(17).toStdString();
        // This workstation's own file said the opposite: the shared one is read over it.
        base::impostazioni().OpzioneSys021 = !k.opzione;
        // Reading the shared file puts its value over the opposite local one, so everything below
        // sees the shared option.
        base::LeggiSysMul();
        stato().Righe.clear();
        stato().Righe.push_back(riga(1, 100, 22));
        // A 10% header discount on 100 gives 90 when the option is on and 100 when it is off; the
        // cash-book factor of 0.9 or 1 and the export parameters are checked to agree with it.
        stato().Testata.REC.ScontoPerc1 = 10;
        ASSERT_TRUE(CalcolaTotaliDoc().ok);
        EXPECT_NEAR(stato().Testata.REC.TOT_IMPONIBILE, k.imponibile, 1e-9);
        EXPECT_NEAR(DocumentoCorrentePN().FattoreScontiDoc(), k.imponibile / 100, 1e-9);
        EXPECT_EQ(ParametriEdiCorrenti({}).ScontiTestataOk, k.opzione);
    }
}

// Issue 109: with a forfait discount the totals cleared the header's percentage before they
// saw the lock, so a locked document lost the percentage its stored totals were made with.
TEST_F(TotaliDoc, Issue109_LockedTotalsLeaveTheWholeHeaderAsStored)
{
    struct Caso {
        const char* nome;
        bool speseIncasso;
    };
    for (const Caso& k : {Caso{"forfait", false}, Caso{"forfait and collection charges", true}}) {
        SCOPED_TRACE(k.nome);
        StatoDocumenti& s = stato();
        s.Righe.clear();
        // 90.16 at 22% makes about 110, so the forfait of 10 becomes a header percentage above 8
        // in the first, unlocked calculation.
        s.Righe.push_back(riga(1, 90.16, 22));
        s.Testata.REC = {};
        s.Testata.REC.DAA = 2024;
        s.Testata.REC.ScontoForf3 = 10;
        s.Testata.REC.RISPOSTE3[0] = u"RIBA 30 GG"_s;
        // The second case also turns on automatic collection charges with a fixed 3 for a payment
        // text that matches, so the lock is checked against a charge that would otherwise land in
        // SPEBOLLI.
        s.ParametriDoc.SpeseIncassoAutoOk = k.speseIncasso;
        s.ParametriDoc.PagamentiSpeseIncasso = u"riba"_s;
        s.ParametriDoc.SpesaIncassoFissa = 3;
        // Worked out once unlocked: the forfait becomes the header's percentage.
        ASSERT_TRUE(CalcolaTotaliDoc().ok);
        const double percentuale = s.Testata.REC.ScontoPerc1;
        ASSERT_GT(percentuale, 8);
        // Locked, then changed charges and rows: nothing of the header moves.
        s.Testata.REC.TpBloccaTot = 1;
        s.Testata.REC.SPEBOLLI = 0;
        s.Testata.REC.SPEVARIE = 0;
        const Rec_TestFatt2v bloccata = s.Testata.REC;
        // A new row at 10% would change every total and add a VAT value if the lock were not kept.
        s.Righe.push_back(riga(2, 50, 10));
        ASSERT_TRUE(CalcolaTotaliDoc().ok);
        EXPECT_DOUBLE_EQ(s.Testata.REC.ScontoPerc1, percentuale);
        EXPECT_DOUBLE_EQ(s.Testata.REC.SPEBOLLI, 0);
        EXPECT_TRUE(s.Testata.REC == bloccata);
    }
}
