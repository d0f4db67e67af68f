/*
 * These tests check how header and row discounts of a document reach the e-invoice XML. Each case
 * builds a Documento, turns it into a FatturaFE with fatturaDi, writes it with ScriviFatturaPA,
 * checks it against the schema and reads it back with leggi. Each line must then carry the
 * expected discount entries, and its price after discounts times its quantity must give its total.
 * The summary must match the document's totals to the cent. Further tests cover the rounding line,
 * the simplified invoice, the order ScontiTestataFE lists discounts in, and the stamp-duty
 * recalculation on a locked document with a forfait discount.
 */
#include "docprint/codici_fe.h"
#include "docprint/creazione_fe.h"
#include "docprint/fattura_pa.h"
#include "docprint/riempi_fe.h"
#include "docprint/sconti_fe.h"
#include "docstore/totali_doc.h"
#include "fixture_fe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace fixturefe;

namespace {

class ScontiFeTest : public FeTest {};

double numero(const QString& testo)
{
    bool ok = false;
    const double v = testo.toDouble(&ok);
    EXPECT_TRUE(ok) << testo.toStdString();
    return v;
}

// The exchange system's line check: the unit price after each discount in turn (a percentage,
// or an amount per unit), times the quantity (1 when there is none), is the line's total
// within a cent.
void lineeTornano(const Letta& l)
{
    for (size_t i = 0; i < l.linee.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const Letta::Linea& x = l.linee[i];
        double prezzo = numero(x.prezzoUnitario);
        for (const Letta::Sconto& s : x.sconti) {
            ASSERT_TRUE(s.tipo == u"SC" || s.tipo == u"MG") << s.tipo.toStdString();
            // SC lowers the price and MG raises it. For example, 12.35 with SC 10.00 gives 11.115,
            // and 3 of those give 33.345 against a written total of 33.35.
            const double segno = s.tipo == u"SC" ? -1 : 1;
            if (!s.percentuale.isEmpty())
                prezzo *= 1 + segno * numero(s.percentuale) / 100;
            else
                prezzo += segno * numero(s.importo);
        }
        const double quantita = x.quantita.isEmpty() ? 1 : numero(x.quantita);
        // The extra 1e-9 keeps a difference of exactly one cent from failing on floating-point
        // error.
        EXPECT_LE(std::fabs(prezzo * quantita - numero(x.totale)), 0.01 + 1e-9)
            << "prezzo " << x.prezzoUnitario.toStdString() << " x " << x.quantita.toStdString()
            << " -> " << x.totale.toStdString();
    }
}

// The row is taken by value and returned changed, so the fixture's row is left as it was. Only the
// first discount takes decimals; the second and third are whole numbers.
docstore::ARTC scontata(docstore::ARTC r, double sc1, int sc2 = 0, int sc3 = 0)
{
    r.REC.SC1 = sc1;
    r.REC.SC2 = sc2;
    r.REC.SC_3 = sc3;
    return r;
}

// The discounts of a line as "SC 10.00" (a percentage) or "SC importo" (an amount per unit).
std::vector<QString> sconti(const Letta::Linea& x)
{
    std::vector<QString> s;
    for (const Letta::Sconto& y : x.sconti)
        s.push_back(y.tipo + u' ' + (y.percentuale.isEmpty() ? u"importo"_s : y.percentuale));
    return s;
}

}  // namespace

TEST_F(ScontiFeTest, HeaderDiscountsAreOnEveryLineAndTheLinesAddUpToTheSummary)
{
    struct Caso {
        const char* nome;
        std::function<void(Documento&)> prepara;
        std::vector<QString> scontiPrimaLinea;
        // Every case expects TD01 except the credit note, which sets TD04.
        QString tipoDocumento = u"TD01"_s;
    };
    // Three rows at VAT 22 with awkward prices and quantities, so discounted line totals rarely
    // come out in whole cents.
    auto righe = [](Documento& x) {
        x.righe = {riga(u"Viti"_s, 3, 12.35, 22), riga(u"Bulloni"_s, 7, 4.99, 22),
                   riga(u"Dadi"_s, 13, 0.77, 22)};
    };
    const std::vector<Caso> casi = {
        {"one percentage",
         [&](Documento& x) {
             righe(x);
             x.t.ScontoPerc1 = 10;
         },
         {u"SC 10.00"_s}},
        {"a chain of three",
         [&](Documento& x) {
             righe(x);
             x.t.ScontoPerc1 = 10;
             x.t.SCONTO2PERC = 5;
             x.t.SCONTO3PERC = 2;
         },
         {u"SC 10.00"_s, u"SC 5.00"_s, u"SC 2.00"_s}},
        {"a forfait amount",
         [&](Documento& x) {
             righe(x);
             x.t.ScontoForf3 = 25;
         },
         {u"SC importo"_s}},
        {"a forfait amount after two percentages",
         [&](Documento& x) {
             righe(x);
             x.t.SCONTO2PERC = 5;
             x.t.SCONTO3PERC = 3;
             x.t.ScontoForf3 = 10;
         },
         {u"SC 5.00"_s, u"SC 3.00"_s, u"SC importo"_s}},
        {"the additional discount",
         [&](Documento& x) {
             righe(x);
             x.t.ScontoPerc1 = 10;
             x.t.ScontoPercAgg = 3.5;
         },
         {u"SC 10.00"_s, u"SC 3.50"_s}},
        {"a markup as additional discount",
         [&](Documento& x) {
             // A negative additional discount appears as a markup (MG) with a positive percentage.
             righe(x);
             x.t.ScontoPercAgg = -5;
         },
         {u"MG 5.00"_s}},
        {"header discounts off: only the additional one applies",
         [&](Documento& x) {
             righe(x);
             x.t.ScontoPerc1 = 10;
             x.t.SCONTO2PERC = 5;
             x.t.ScontoPercAgg = 2;
             // With header discounts switched off, 10 and 5 do not appear; only the additional 2
             // is written.
             x.iva.totali.ScontiTestataOk = false;
         },
         {u"SC 2.00"_s}},
        {"a percentage of three decimals",
         [&](Documento& x) {
             righe(x);
             // A percentage with three decimals is expected to appear as an amount (SC importo),
             // not as a percentage.
             x.t.ScontoPerc1 = 7.125;
         },
         {u"SC importo"_s}},
        {"mixed VAT rates and natures",
         [](Documento& x) {
             x.righe = {riga(u"Pane"_s, 3, 2.35, 104),      riga(u"Vino"_s, 7, 8.99, 22),
                        riga(u"Olio"_s, 2, 11.11, 110),     riga(u"Visita"_s, 1, 99.99, 200),
                        riga(u"Spedizione"_s, 1, 13.33, 0), riga(u"Vino rosso"_s, 5, 6.67, 22)};
             x.t.ScontoPerc1 = 7.5;
             x.t.SCONTO2PERC = 3;
         },
         {u"SC 7.50"_s, u"SC 3.00"_s}},
        {"a credit note",
         [&](Documento& x) {
             righe(x);
             x.t.NotaCreditoOk = true;
             x.d.Cb_TipDoc4 = posizioneTD04;
             x.t.ScontoPerc1 = 15;
         },
         {u"SC 15.00"_s},
         u"TD04"_s},
        {"row discounts before the header's",
         [](Documento& x) {
             x.righe = {scontata(riga(u"Viti"_s, 3, 12.35, 22), 12.5, 5, 2),
                        scontata(riga(u"Bulloni"_s, 7, 4.99, 22), 20)};
             x.t.ScontoPerc1 = 10;
             x.t.ScontoPercAgg = 1.5;
         },
         {u"SC 12.50"_s, u"SC 5.00"_s, u"SC 2.00"_s, u"SC 10.00"_s, u"SC 1.50"_s}},
        {"row discounts alone",
         [](Documento& x) {
             x.righe = {scontata(riga(u"Viti"_s, 3, 12.35, 22), 33.33),
                        riga(u"Bulloni"_s, 7, 4.99, 22)};
         },
         {u"SC 33.33"_s}},
        {"a row discount beyond the whole price",
         [](Documento& x) {
             // A row discount of 150 percent is expected to leave the header's 10 percent followed
             // by an amount on that line.
             x.righe = {scontata(riga(u"Storno"_s, 2, 10, 22), 150), riga(u"Viti"_s, 3, 12.35, 22)};
             x.t.ScontoPerc1 = 10;
         },
         {u"SC 10.00"_s, u"SC importo"_s}},
        {"a free row",
         [&](Documento& x) {
             x.iva.totali.OmaggiOk = true;
             x.righe = {scontata(riga(u"Campione omaggio"_s, 2, 15.5, 22), 100),
                        riga(u"Viti"_s, 3, 12.35, 22), riga(u"Gadget"_s, 1, 0, 22)};
             x.t.ScontoPerc1 = 10;
         },
         {u"SC 100.00"_s, u"SC 10.00"_s}},
        {"charges are not discounted",
         [&](Documento& x) {
             righe(x);
             x.t.ScontoPerc1 = 10;
             x.t.TrasportoDoc = 12.5;
             x.t.IVATRASP = 22;
             x.t.SPEBOLLI = 2;
             x.t.SPEVARIE = 3.3;
             x.t.IVAVARIE = 104;
         },
         {u"SC 10.00"_s}},
        {"withholding and a contribution subject to it",
         [&](Documento& x) {
             righe(x);
             x.t.ScontoPerc1 = 10;
             x.t.SCONTO2PERC = 5;
             x.t.PercRitAcc = 20;
             x.t.PercContrb3 = 4;
             x.t.IvaContrb3 = 22;
             x.t.TpContributi_123 = 2;
         },
         {u"SC 10.00"_s, u"SC 5.00"_s}},
        {"a contribution held back",
         [&](Documento& x) {
             righe(x);
             x.t.ScontoForf3 = 20;
             // A negative contribution percentage is the case the summary check below adjusts for.
             x.t.PercContrb3 = -8.5f;
             x.t.TpContributi_123 = 1;
         },
         {u"SC importo"_s}},
        {"prices including VAT",
         [&](Documento& x) {
             righe(x);
             x.iva.totali.PrezziIvaInclusa = true;
             x.t.ScontoPerc1 = 10;
         },
         {u"SC 10.00"_s}},
        {"a price of three decimals and a returned item",
         [](Documento& x) {
             x.righe = {riga(u"Rondelle"_s, 100, 1.235, 22), riga(u"Reso viti"_s, -2, 12.35, 22)};
             x.t.ScontoPerc1 = 10;
         },
         {u"SC 10.00"_s}},
        {"rounding of a VAT slot",
         [&](Documento& x) {
             righe(x);
             x.t.ScontoPerc1 = 10;
             x.t.ArrotVentIva[0] = 0.02f;
         },
         {u"SC 10.00"_s}},
        {"amounts the totals do not round",
         [](Documento& x) {
             x.iva.totali.TroncaDecimaliOk = false;
             x.righe = {riga(u"A"_s, 1, 1.115, 22), riga(u"B"_s, 1, 1.115, 22),
                        riga(u"C"_s, 1, 1.115, 22)};
             x.t.ScontoPerc1 = 10;
         },
         {u"SC 10.00"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Documento x;
        c.prepara(x);
        const FatturaFE f = fatturaDi(x);
        EXPECT_EQ(f.tipoDocumento, c.tipoDocumento);
        const QByteArray xml = ScriviFatturaPA(f);
        // Both the schema check and the coherence checks must return empty lists.
        EXPECT_EQ(s_ordinaria->valida(xml), QStringList()) << xml.toStdString();
        EXPECT_EQ(ControlliCoerenzaFE(f), QStringList());
        const Letta l = leggi(xml);
        ASSERT_FALSE(l.linee.empty());
        // Only the first line's discounts are compared with the case; lineeTornano checks every
        // line.
        EXPECT_EQ(sconti(l.linee[0]), c.scontiPrimaLinea) << xml.toStdString();
        lineeTornano(l);
        sommeTornano(l);
        // The summary is the printed document's, to the cent.
        qint64 imponibile = 0;
        qint64 imposta = 0;
        for (const Letta::Riepilogo& r : l.riepilogo) {
            imponibile += cent(r.imponibile);
            imposta += cent(r.imposta);
        }
        // When the contribution is held back (negative percentage), the summaries fall short of
        // the document's taxable total by that contribution. The contribution is therefore added
        // back before comparing in cents.
        qint64 contributoTrattenuto = 0;
        if (x.t.PercContrb3 < 0)
            contributoTrattenuto = cent(QString::number(x.t.TotaleContrb, 'f', 2));
        EXPECT_EQ(imponibile + contributoTrattenuto,
                  qint64(std::nearbyint((x.t.TOT_IMPONIBILE + x.t.TOT_NON_SOGG) * 100)));
        EXPECT_EQ(imposta, qint64(std::nearbyint(x.t.TOT_IMPOSTA * 100)));
        // The XML document total is expected to be the total with VAT plus the withholding, both
        // rounded to cents.
        EXPECT_EQ(cent(l.totaleDocumento),
                  qint64(std::nearbyint(docstore::TotaleDocConIva(x.t) * 100)) +
                      qint64(std::nearbyint(x.t.TotaleRitAcc * 100)));
    }
}

TEST_F(ScontiFeTest, ADiscountedLineIsWrittenAsTheTotalsRoundIt)
{
    Documento x;
    x.righe = {scontata(riga(u"Viti"_s, 3, 12.35, 22), 12.5)};
    x.t.ScontoPerc1 = 10;
    x.t.SCONTO2PERC = 5;
    const FatturaFE f = fatturaDi(x);
    ASSERT_EQ(f.righe.size(), 1u);
    // 37.05 x 0.875 x 0.9 x 0.95 = 27.7181... : the row and the slot keep 27.72.
    EXPECT_DOUBLE_EQ(f.righe[0].prezzoTotale, 27.72);
    EXPECT_DOUBLE_EQ(x.t.TOTALI_IMP[0], 27.72);
    const QByteArray xml = ScriviFatturaPA(f);
    EXPECT_TRUE(xml.contains("<Quantita>3.00</Quantita>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<PrezzoUnitario>12.35</PrezzoUnitario>"));
    EXPECT_TRUE(xml.contains("<PrezzoTotale>27.72</PrezzoTotale>"));
    EXPECT_TRUE(xml.contains("<ImponibileImporto>27.72</ImponibileImporto>"));
    // No rounding line is written, because the row total already equals the VAT slot's 27.72.
    EXPECT_FALSE(xml.contains("Arrotondamento"));
}

TEST_F(ScontiFeTest, ARoundingLineTakesOnlyCentsTheLinesLeave)
{
    struct Caso {
        const char* nome;
        float arrotondamento;
        std::vector<QString> ultimaLinea;  // description, price, total
    };
    // With no rounding, 3 x 12.30 = 36.90 less 10 percent gives 33.21, and Viti stays the last
    // line. A slot rounding of up to a euro adds a last line carrying just that amount. At 1.5, no
    // line is added.
    const std::vector<Caso> casi = {
        {"no rounding, no line", 0, {u"Viti"_s, u"12.30"_s, u"33.21"_s}},
        {"two cents of the slot", 0.02f, {u"Arrotondamento"_s, u"0.02"_s, u"0.02"_s}},
        {"a cent taken off", -0.01f, {u"Arrotondamento"_s, u"-0.01"_s, u"-0.01"_s}},
        {"more than a euro is left to the totals check", 1.5f, {u"Viti"_s, u"12.30"_s, u"33.21"_s}},
    };
    // Only the totals check is enabled, so the single message expected below can only come from
    // the totals.
    OpzioniFinestraFE soloTotali;
    soloTotali.CheckBox_ContrDest = false;
    soloTotali.CheckBox_ContrIdFisc = false;
    soloTotali.CheckBox_ContrTot = true;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Documento x;
        x.righe = {riga(u"Viti"_s, 3, 12.30, 22)};
        x.t.ScontoPerc1 = 10;
        x.t.ArrotVentIva[0] = c.arrotondamento;
        const FatturaFE f = fatturaDi(x);
        const QByteArray xml = ScriviFatturaPA(f);
        EXPECT_EQ(s_ordinaria->valida(xml), QStringList()) << xml.toStdString();
        const Letta l = leggi(xml);
        ASSERT_FALSE(l.linee.empty());
        // The description of the last line is taken by its index among the Descrizione elements.
        EXPECT_EQ(tra(xml, "Descrizione", int(l.linee.size()) - 1), c.ultimaLinea[0]);
        EXPECT_EQ(l.linee.back().prezzoUnitario, c.ultimaLinea[1]);
        EXPECT_EQ(l.linee.back().totale, c.ultimaLinea[2]);
        EXPECT_EQ(l.linee.back().aliquota, u"22.00"_s);
        lineeTornano(l);
        // Up to a euro, the sums must match. Beyond that, the totals check is expected to report
        // exactly one problem.
        if (std::fabs(c.arrotondamento) <= 1)
            sommeTornano(l);
        else
            EXPECT_EQ(ControllaFatturaFE(f, soloTotali).size(), 1);
    }
}

TEST_F(ScontiFeTest, SimplifiedInvoiceCarriesTheDiscountedAmounts)
{
    Documento x;
    x.t.FE_SemplificataOk = true;
    x.righe = {riga(u"Riparazione"_s, 1, 100, 22), riga(u"Ricambi"_s, 2, 25, 22)};
    x.t.ScontoPerc1 = 10;
    const FatturaFE f = fatturaDi(x);
    ASSERT_TRUE(f.semplificata);
    const QByteArray xml = ScriviFatturaPA(f);
    // A simplified invoice is validated against its own schema, not the ordinary one.
    EXPECT_EQ(s_semplificata->valida(xml), QStringList()) << xml.toStdString();
    // 90 and 45 with VAT: 109.80 and 54.90, the document's 164.70.
    EXPECT_EQ(tra(xml, "Importo", 0), u"109.80"_s);
    EXPECT_EQ(tra(xml, "Importo", 1), u"54.90"_s);
    EXPECT_DOUBLE_EQ(x.t.TOT_FATTURA, 164.7);
}

TEST_F(ScontiFeTest, HeaderDiscountsListedInTheOrderTheTotalsApplyThem)
{
    struct Caso {
        const char* nome;
        std::function<void(docstore::Rec_TestFatt2v&, docstore::ParametriTotali&)> prepara;
        std::vector<double> sconti;
    };
    const std::vector<Caso> casi = {
        {"none", [](auto&, auto&) {}, {}},
        {"three and the additional one",
         [](docstore::Rec_TestFatt2v& t, auto&) {
             t.ScontoPerc1 = 10;
             t.SCONTO2PERC = 5;
             t.SCONTO3PERC = 2;
             t.ScontoPercAgg = 1.5;
         },
         {10, 5, 2, 1.5}},
        {"forfait after the others",
         [](docstore::Rec_TestFatt2v& t, auto&) {
             t.ScontoForf3 = 30;
             t.ScontoPerc1 = 4.2;
             t.SCONTO2PERC = 5;
         },
         {5, 4.2}},
        {"header discounts off keep the forfait and the additional one",
         [](docstore::Rec_TestFatt2v& t, docstore::ParametriTotali& p) {
             // Switching header discounts off still keeps ScontoPerc1 (4.2) and the additional -3
             // when a forfait is present.
             p.ScontiTestataOk = false;
             t.ScontoForf3 = 30;
             t.ScontoPerc1 = 4.2;
             t.SCONTO2PERC = 5;
             t.ScontoPercAgg = -3;
         },
         {4.2, -3}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        docstore::Rec_TestFatt2v t;
        docstore::ParametriTotali p;
        c.prepara(t, p);
        EXPECT_EQ(ScontiTestataFE(t, p), c.sconti);
        // Their product is the factor the rows are discounted by.
        double fattore = 1;
        for (double s : c.sconti)
            fattore *= 1 - s / 100;
        // When a forfait is present, the test expects FattoreScontiDoc to leave ScontoPerc1 out,
        // so it is multiplied in here. In the forfait case this gives 0.95 x 0.958 = 0.9101 on
        // both sides.
        double atteso = docstore::FattoreScontiDoc(t, p.ScontiTestataOk);
        if (t.ScontoForf3 != 0)
            atteso *= 1 - t.ScontoPerc1 / 100;
        EXPECT_NEAR(fattore, atteso, 1e-12);
    }
}

// Issue 109: the stamp duty the e-invoice window charges works the totals out again; on a
// locked document with a forfait discount that cleared the percentage the forfait was spread
// into, and the invoice lost its discount line while its summary kept the discount.
TEST_F(ScontiFeTest, Issue109_ALockedForfaitDiscountKeepsItsLineWhenTheStampDutyIsCharged)
{
    Documento x;
    x.t.DGG = 15;
    x.t.DMM = 1;
    x.t.DAA = 2025;
    x.righe = {riga(u"Viti"_s, 3, 120, 22), riga(u"Visita"_s, 1, 100, 0)};
    x.t.ScontoForf3 = 25;
    // The totals are worked out first, which turns the forfait 25 into ScontoPerc1. The test takes
    // that percentage as the value that must survive.
    ASSERT_TRUE(docstore::CalcolaTotaliDoc(x.t, x.righe, x.iva.totali).ok);
    const double percentuale = x.t.ScontoPerc1;
    ASSERT_GT(percentuale, 4);
    // The totals are locked before the stamp duty is charged. This is the condition under which
    // the recalculation used to clear the percentage.
    x.t.TpBloccaTot = 1;
    x.d.Ed_21162 = u"2,00"_s;

    const EsitoBolloDocumentoFE e = CalcolaBolloDocumentoFE(
        x.d, x.t, x.righe, true, OpzioniBolloFE{true, 77.47, false, true, 12}, x.iva.totali, {});
    ASSERT_TRUE(e.errore.isEmpty()) << e.errore.toStdString();
    ASSERT_DOUBLE_EQ(x.t.SPEBOLLI, 2);
    // The stamp is charged at 2, and the percentage the forfait became is unchanged.
    EXPECT_DOUBLE_EQ(x.t.ScontoPerc1, percentuale);

    x.d.RadioButton_Prv6 = true;
    x.d.Ed_CodUf1 = u"0000000"_s;
    x.d.Ed_ProgrFile1 = u"00007"_s;
    FatturaFE f = FatturaDaDocumento(x.t, x.righe, x.d, ditta(), cliente(), QDate(2025, 1, 15),
                                     u"7"_s, {}, {}, x.iva);
    f.progressivoInvio = u"00007"_s;
    const QByteArray xml = ScriviFatturaPA(f);
    EXPECT_EQ(s_ordinaria->valida(xml), QStringList()) << xml.toStdString();
    const Letta l = leggi(xml);
    ASSERT_GE(l.linee.size(), 2u);
    // Both rows, at VAT 22 and at 0, must still carry the forfait as an amount discount.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(sconti(l.linee[i]), std::vector<QString>{u"SC importo"_s}) << xml.toStdString();
    lineeTornano(l);
}
