/*
 * These tests turn fixture documents, or hand-built FatturaFE values, into electronic invoices and
 * check what the invoice checks, the file writer and the schema validator say about them.
 * Documents go through fatturaDi or FatturaDaDocumento, and sometimes through PreparaDatiFE or
 * CalcolaTotaliDoc first. The results are then passed to CreaFileFatturaPA, ControlliCoerenzaFE,
 * ControllaFatturaFE or ScriviFatturaPA with s_ordinaria->valida. Most tests loop over a table of
 * named cases, and SCOPED_TRACE names the failing case. The tests cover plain nature codes that
 * are no longer accepted, payments that must match the amount due, the transport line amount, the
 * delivery-note options and the empty recipient code.
 */
#include "base/presenter.h"
#include "docprint/codici_fe.h"
#include "docprint/creazione_fe.h"
#include "docprint/fattura_pa.h"
#include "docprint/opzioni_fe.h"
#include "docprint/parametri_documento.h"
#include "docprint/riempi_fe.h"
#include "docstore/totali_doc.h"
#include "fixture_fe.h"
#include "platform/state_reset.h"
#include "support/test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

using fixturefe::cliente;
using fixturefe::ditta;
using fixturefe::Documento;
using fixturefe::fatturaDi;
using fixturefe::riga;

// Adds a temporary directory to the shared fixture, so each case that writes an invoice file has a
// path that no other test uses.
class ControlliFeTest : public fixturefe::FeTest {
protected:
    void SetUp() override
    {
        FeTest::SetUp();
        // A fatal assertion in SetUp stops the test before any case tries to write into a
        // directory that could not be created.
        ASSERT_TRUE(m_dir.isValid());
    }

    // QTemporaryDir removes the directory and its files when the fixture is destroyed, so written
    // files do not carry over between tests.
    QTemporaryDir m_dir;
};

// Scans NatureEsenzione linearly and compares the code CodiceVoce extracts from each item. It
// returns the first matching index, which is the value the window's Cb_EsCas4 choice holds, or -1
// when no item has that code.
int posizioneNatura(const QString& codice)
{
    const QStringList& voci = NatureEsenzione();
    for (int i = 0; i < voci.size(); ++i) {
        if (CodiceVoce(voci.at(i)) == codice)
            return i;
    }
    return -1;
}

}  // namespace

TEST_F(ControlliFeTest, PlainObsoleteNaturesStopTheFileAndNameTheirLine)
{
    struct Caso {
        const char* nome;
        std::function<void(Documento&)> prepara;
        // An empty list means the case expects the file to be written with no reason at all.
        QStringList attesi;  // parts of the one reason; empty: the file is written
    };
    // The returned function gives the nature only for VAT code 300 and an empty string otherwise.
    // Only the Spedizione line therefore gets a nature, and the goods line at 22 % keeps its
    // ordinary rate.
    auto tabella = [](QString natura) {
        return [natura](double iva) { return iva == 300 ? natura : QString(); };
    };
    const std::vector<Caso> casi = {
        {"N3 from the VAT table's comment",
         [&](Documento& x) { x.iva.naturaTabella = tabella(u"N3"_s); },
         {u"Linea 2 (Spedizione, codice IVA 300)"_s, u"Natura N3 non è più accettata"_s,
          u"N3.1, N3.2, N3.3, N3.4, N3.5 o N3.6"_s}},
        {"lower-case n6 from the table",
         [&](Documento& x) { x.iva.naturaTabella = tabella(u" n6 "_s); },
         {u"Natura N6 "_s, u"N6.1, N6.2, N6.3, N6.4, N6.5, N6.6, N6.7, N6.8 o N6.9"_s}},
        {"N2 chosen in the window",
         [](Documento& x) { x.d.Cb_EsCas4 = posizioneNatura(u"N2"_s); },
         {u"Linea 2 (Spedizione, codice IVA 300)"_s, u"N2.1 o N2.2"_s}},
        {"a sub-code from the table",
         [&](Documento& x) { x.iva.naturaTabella = tabella(u"N3.2"_s); },
         {}},
        {"a sub-code chosen in the window",
         [](Documento& x) { x.d.Cb_EsCas4 = posizioneNatura(u"N6.3"_s); },
         {}},
        {"the default nature", [](Documento&) {}, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Documento x;
        x.righe = {riga(u"A1"_s, u"Viti"_s, 10, 1.5, 22),
                   riga(u"S1"_s, u"Spedizione"_s, 1, 10, 300)};
        c.prepara(x);
        const FatturaFE f = fatturaDi(x);
        // Each case writes to a file named after the case, so a file left by an earlier case
        // cannot make a later existence check pass.
        const QString percorso = QDir(m_dir.path()).filePath(QString::fromUtf8(c.nome) + u".xml"_s);
        const EsitoFileFE e = CreaFileFatturaPA(f, *s_ordinaria, percorso);
        if (c.attesi.isEmpty()) {
            EXPECT_TRUE(e.ok) << e.errori.join(u'\n').toStdString();
            EXPECT_TRUE(QFileInfo::exists(percorso));
            continue;
        }
        // A rejected invoice must leave no file at the path, not even a partial one.
        EXPECT_FALSE(e.ok);
        EXPECT_FALSE(QFileInfo::exists(percorso));
        // The schema takes the plain code: only the exchange system's rule stops it, once.
        ASSERT_EQ(e.errori.size(), 1) << e.errori.join(u'\n').toStdString();
        // Each expected fragment is checked separately, so the wording between fragments can
        // change without breaking the case.
        for (const QString& a : c.attesi)
            EXPECT_TRUE(e.errori.front().contains(a)) << e.errori.front().toStdString();
    }
}

// Builds the invoice by hand: one line already on sub-code N2.2, one summary row on N2.2 and one
// on plain N2, and a contribution on plain N3. Only the contribution and the plain summary row
// should be reported.
TEST(ControlliNatureFe, ContributionsAndSummaryRowsAreCheckedToo)
{
    FatturaFE f;
    f.righe = {{u"Viti"_s, 1, {}, 10, 10, 0, u"N2.2"_s}};
    f.riepilogo = {{0, u"N2.2"_s, 10, 0, {}, {}}, {0, u"N2"_s, 5, 0, {}, {}}};
    CassaFE c;
    c.natura = u"N3"_s;
    c.tipo = u"TC22"_s;
    f.casse = {c};
    const QStringList e = ControlliCoerenzaFE(f);
    // The contribution's reason is expected before the summary row's reason, so the order of the
    // checks matters.
    ASSERT_EQ(e.size(), 2) << e.join(u'\n').toStdString();
    EXPECT_TRUE(e[0].startsWith(u"Cassa previdenziale TC22: la Natura N3 "_s));
    EXPECT_TRUE(e[1].startsWith(u"Riepilogo IVA con aliquota zero: la Natura N2 "_s));

    // A summary row whose nature a line already names is not told twice; simplified invoices
    // are checked as well.
    f.casse.clear();
    f.righe[0].natura = u"N2"_s;
    // Switching to the simplified invoice still reports the line's N2, and the summary row's N2 is
    // left out because the line already names it.
    f.semplificata = true;
    const QStringList s = ControlliCoerenzaFE(f);
    ASSERT_EQ(s.size(), 1) << s.join(u'\n').toStdString();
    EXPECT_TRUE(s[0].startsWith(u"Linea 1 (Viti): la Natura N2 "_s));
}

TEST(ControlliNatureFe, TheProgramOffersNoPlainObsoleteNatureByItself)
{
    // The list keeps every code of the standard, but its first item is "no exemption".
    EXPECT_EQ(posizioneNatura(u"N2"_s), 2);
    EXPECT_TRUE(NatureEsenzione().front().trimmed().startsWith(u"nessuna"_s));
    const DatiCreazioneFE d;
    // With default creation data and no table comment, every VAT code tried must map to sub-code
    // N2.2 or to N4, never to a plain code that is no longer accepted.
    for (const double iva : {0.0, 100.0, 250.0, 300.0, 350.0, 450.0}) {
        SCOPED_TRACE(iva);
        const QString n = NaturaIvaFE(iva, d, {});
        EXPECT_TRUE(n == u"N2.2" || n == u"N4") << n.toStdString();
    }
}

TEST(ControlliPagamentiFe, InstalmentsMustAddUpToTheAmountDue)
{
    // The base invoice has 15 + 25 = 40 taxable at 22 %, so 8.8 VAT and a 48.8 total, paid in one
    // instalment of 48.8.
    auto base = [] {
        FatturaFE f;
        f.codiceDestinatario = u"ABC1234"_s;
        f.cedente.partitaIva = u"01234560017"_s;
        f.cessionario.codiceFiscale = u"RSSMRA85T10A562S"_s;
        f.righe = {{u"Viti"_s, 10, {}, 1.5, 15, 22, {}}, {u"Dadi"_s, 1, {}, 25, 25, 22, {}}};
        f.riepilogo = {{22, {}, 40, 8.8, {}, {}}};
        f.importoTotale = 48.8;
        PagamentoFE p;
        p.scadenza = QDate(2025, 2, 28);
        p.importo = 48.8;
        p.iban = u"IT60X0542811101000000123456"_s;
        f.pagamenti = {p};
        return f;
    };
    // Uses the first payment as a template: every instalment keeps its due date and IBAN, and only
    // the amount changes.
    auto rate = [](FatturaFE& f, std::vector<double> importi) {
        const PagamentoFE p = f.pagamenti.front();
        f.pagamenti.clear();
        for (double i : importi) {
            f.pagamenti.push_back(p);
            f.pagamenti.back().importo = i;
        }
    };
    // A withholding of 8, which is 20 % of the 40 taxable, with the first line marked as subject
    // to it.
    auto ritenuta = [](FatturaFE& f) {
        RitenutaFE r;
        r.importo = 8;
        r.aliquota = 20;
        f.ritenute = {r};
        f.righe[0].ritenuta = true;
    };
    struct Caso {
        const char* nome;
        std::function<void(FatturaFE&)> prepara;
        QStringList attesi;  // parts of the one reason; empty: none
    };
    const std::vector<Caso> casi = {
        {"one payment of the total", [](FatturaFE&) {}, {}},
        {"two instalments of the total",
         [&](FatturaFE& f) {
             rate(f, {24.4, 24.4});
         },
         {}},
        {"a binary fraction does not count",
         [&](FatturaFE& f) {
             // 16.27 + 16.27 + 16.26 is 48.80 in cents but may differ slightly in binary floating
             // point. An empty result shows the check compares with a tolerance rather than
             // exactly.
             rate(f, {16.27, 16.27, 16.26});
         },
         {}},
        {"a cent short",
         [&](FatturaFE& f) {
             // 24.4 + 24.39 = 48.79, one cent below the 48.80 due, so the reason reports a
             // difference of -0,01.
             rate(f, {24.4, 24.39});
         },
         {u"La somma dei pagamenti (48,79)"_s, u"importo dovuto (48,80: totale documento 48,80)"_s,
          u"differenza -0,01"_s}},
        {"a cent over", [&](FatturaFE& f) { rate(f, {48.81}); }, {u"differenza 0,01"_s}},
        {"withholding paid by the customer",
         [&](FatturaFE& f) {
             ritenuta(f);
             // With the withholding, the amount due is 48.8 - 8 = 40.8, so a single payment of
             // 40.8 matches.
             rate(f, {40.8});
         },
         {}},
        {"withholding left in the payments",
         ritenuta,
         {u"importo dovuto (40,80: totale documento 48,80 meno ritenute 8,00)"_s}},
        {"split payment without its VAT",
         [&](FatturaFE& f) {
             // Esigibilita "S" takes the summary row's 8.8 VAT out of the amount due: 48.8 - 8.8 =
             // 40.
             f.riepilogo[0].esigibilita = u"S"_s;
             rate(f, {40});
         },
         {}},
        {"split payment with its VAT",
         [](FatturaFE& f) { f.riepilogo[0].esigibilita = u"S"_s; },
         {u"(40,00: totale documento 48,80 meno IVA in scissione dei pagamenti 8,80)"_s}},
        {"withholding and split payment",
         [&](FatturaFE& f) {
             ritenuta(f);
             f.riepilogo[0].esigibilita = u"S"_s;
             // Both deductions apply: 48.8 - 8 - 8.8 = 32, and 20 + 12 matches it.
             rate(f, {20, 12});
         },
         {}},
        {"a charged stamp duty is in the total",
         [&](FatturaFE& f) {
             f.bolloVirtuale = true;
             f.importoBollo = 2;
             // The charged stamp duty is an N1 line of 2 with its own summary row, and the 50.8
             // total includes it, so 50.8 is due.
             f.righe.push_back({u"Spese bolli"_s, 0, {}, 2, 2, 0, u"N1"_s});
             f.riepilogo.push_back({0, u"N1"_s, 2, 0, {}, {}});
             f.importoTotale = 50.8;
             rate(f, {50.8});
         },
         {}},
        {"a virtual stamp duty not charged is not due",
         [&](FatturaFE& f) {
             f.bolloVirtuale = true;
             f.importoBollo = 2;
             // The stamp duty is flagged but never added to the lines or the total, so only 48.80
             // is due and the payment of 50,80 is reported.
             rate(f, {50.8});
         },
         {u"(50,80)"_s, u"(48,80: totale documento 48,80)"_s}},
        {"an advance pays part",
         [&](FatturaFE& f) {
             // With TP03 conditions the instalments may cover only part of the total, so a payment
             // of 10 raises nothing.
             f.condizioniPagamento = u"TP03"_s;
             rate(f, {10});
         },
         {}},
        {"no total stated: nothing to compare with",
         [&](FatturaFE& f) {
             // A zero total gives nothing to compare the payments with, so 48 raises no reason.
             f.importoTotale = 0;
             rate(f, {48});
         },
         {}},
    };
    OpzioniFinestraFE o;
    // The payment check runs only when this option is on, as the repeat below without it shows.
    o.CheckBox_ContrPag = true;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        FatturaFE f = base();
        c.prepara(f);
        const QStringList e = ControllaFatturaFE(f, o);
        if (c.attesi.isEmpty()) {
            EXPECT_TRUE(e.isEmpty()) << e.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(e.size(), 1) << e.join(u'\n').toStdString();
        for (const QString& a : c.attesi)
            EXPECT_TRUE(e.front().contains(a)) << e.front().toStdString();
        // Every failing case must pass with the option off, so the reason found comes only from
        // the payment check.
        OpzioniFinestraFE senza = o;
        senza.CheckBox_ContrPag = false;
        EXPECT_TRUE(ControllaFatturaFE(f, senza).isEmpty());
    }
}

TEST_F(ControlliFeTest, PaymentsImportedFromTheDocumentMatchWhatIsDue)
{
    struct Caso {
        const char* nome;
        std::function<void(Documento&)> prepara;
        bool valido;
    };
    const std::vector<Caso> casi = {
        {"plain", [](Documento&) {}, true},
        {"split payment", [](Documento& x) { x.t.SplitPaymentOk = true; }, true},
        {"withholding",
         [](Documento& x) {
             x.t.PercRitAcc = 20;
             x.iva.totali.GestRitContrDoc = true;
         },
         true},
        {"instalments with cents",
         [](Documento& x) { x.t.sScadDoc = u"2|31/01/2025|61,50|28/02/2025|60,50|"_s; }, true},
        {"instalments of an older total",
         [](Documento& x) { x.t.sScadDoc = u"2|31/01/2025|60,00|28/02/2025|61,00|"_s; }, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Documento x;
        // One row of 100 at 22 % gives a 122 total. The case with cents splits it as 61,50 +
        // 60,50, and the older total adds up to 121.
        x.righe = {riga(u"A1"_s, u"Consulenza"_s, 1, 100, 22)};
        c.prepara(x);
        // The document date is set before the totals are computed, after each case's own changes.
        x.t.DGG = 15;
        x.t.DMM = 1;
        x.t.DAA = 2025;
        ASSERT_TRUE(docstore::CalcolaTotaliDoc(x.t, x.righe, x.iva.totali).ok);
        // Cases that give no instalments get two equal halves of the computed total, written with
        // a decimal comma. For example, 122 becomes "61,00" twice.
        if (x.t.sScadDoc.isEmpty()) {
            const QString meta = QString::number(x.t.TOT_FATTURA / 2, 'f', 2).replace(u'.', u',');
            x.t.sScadDoc = u"2|31/01/2025|"_s + meta + u"|28/02/2025|"_s + meta + u'|';
        }
        OpzioniPreparaFE o;
        o.totaleConIva = x.t.TOT_FATTURA;
        o.banca.iban = u"IT60X0542811101000000123456"_s;
        (void)PreparaDatiFE(x.d, x.t, x.righe, o);
        x.d.CheckBox_24 = true;
        const FatturaFE f = fatturaDi(x);
        // Both instalments of the sScadDoc string must reach the invoice as two payments.
        ASSERT_EQ(f.pagamenti.size(), 2u);
        OpzioniFinestraFE controlli;
        controlli.CheckBox_ContrPag = true;
        const QStringList e = ControllaFatturaFE(f, controlli);
        EXPECT_EQ(e.isEmpty(), c.valido) << e.join(u'\n').toStdString();
        // Whether or not the payment check reports a reason, the written XML must pass schema
        // validation with no messages.
        EXPECT_EQ(s_ordinaria->valida(ScriviFatturaPA(f)), QStringList());
    }
}

TEST_F(ControlliFeTest, TheTransportLineCarriesTheAmountTheTotalsAdded)
{
    struct Caso {
        const char* nome;
        double TrasportoDoc;
        double prezzo;    // of the one goods row, at 22 %
        double atteso;    // the transport line
        double dalFloat;  // what the float copy rounds to
    };
    const std::vector<Caso> casi = {
        // 0.1 x 100.25 is 10.025 in double, 10.02499962 as a float.
        {"a share of the taxable amount", 0.1, 100.25, 10.03, 10.02},
        {"another share", 0.05, 100.3, 5.02, 5.01},
        // Above 131,072 a float no longer holds cents.
        {"a large fixed amount", 200000.01, 1000, 200000.01, 200000.02},
        {"an ordinary share", 0.1, 250, 25, 25},
        {"locked totals keep their older charge", 12.5, 100, 10, 10},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Documento x;
        x.righe = {riga(u"A1"_s, u"Viti"_s, 1, c.prezzo, 22)};
        x.t.TrasportoDoc = c.TrasportoDoc;
        x.t.IVATRASP = 22;
        // This case is recognised by its 12.5 charge. It computes the totals with a charge of 10,
        // locks them with TpBloccaTot, and then changes the charge, so the line is expected to
        // stay 10.
        if (c.TrasportoDoc == 12.5) {
            // Computed with a charge of 10, then locked and the charge changed.
            x.t.TrasportoDoc = 10;
            (void)fatturaDi(x);
            x.t.TpBloccaTot = 1;
            x.t.TrasportoDoc = c.TrasportoDoc;
        }
        const FatturaFE f = fatturaDi(x);
        // Rounds the float copy to cents to show that it differs from the line amount in the cases
        // where float precision is lost.
        EXPECT_EQ(std::nearbyint(double(x.t.TotTrasportoDoc) * 100) / 100, c.dalFloat);
        ASSERT_EQ(f.righe.size(), 2u);
        EXPECT_EQ(f.righe[1].descrizione, u"Trasporto"_s);
        EXPECT_EQ(f.righe[1].prezzoTotale, c.atteso);
        // The lines add up to the summary's taxable amount, to the cent.
        ASSERT_EQ(f.riepilogo.size(), 1u);
        // Both sides are compared in whole cents, so a floating-point remainder in the sum cannot
        // fail the test.
        EXPECT_EQ(std::nearbyint((f.righe[0].prezzoTotale + f.righe[1].prezzoTotale) * 100),
                  std::nearbyint(f.riepilogo[0].imponibile * 100));
        const QByteArray xml = ScriviFatturaPA(f);
        // The written PrezzoTotale must show the expected amount with exactly two decimals.
        EXPECT_TRUE(xml.contains("<PrezzoTotale>" + QByteArray::number(c.atteso, 'f', 2) + "<"))
            << xml.toStdString();
        EXPECT_EQ(s_ordinaria->valida(xml), QStringList());
    }
}

TEST(OpzioniDdtFe, TheMergeOptionsComeFromTheDocumentParameters)
{
    // Three options are expected in the table.
    ASSERT_EQ(TabellaOpzioniDdtFE().size(), 3u);
    struct Caso {
        double r470, r473, r476;
        int modoRighe;
        bool rimuovi, accoda;
    };
    // Each case gives the three parameter values and the expected line mode, the reference-removal
    // flag and the append flag. The cases show the first value becoming the mode, a nonzero second
    // value removing references, and a nonzero third value appending.
    const std::vector<Caso> casi = {
        {3, 1, 0, 3, true, false},
        {0, 0, 1, 0, false, true},
        {2, 1, 1, 2, true, true},
        {1, 0, 0, 1, false, false},
        // A mode out of range merges nothing.
        {7, 1, 0, 3, true, false},
        {-1, 1, 0, 3, true, false},
        {1.5, 1, 0, 3, true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.r470);
        ParametriDocumento p;
        p.numero[470] = c.r470;
        p.numero[473] = c.r473;
        p.numero[476] = c.r476;
        OpzioniDdtFE o;
        o.LineeDdt = false;
        LeggiOpzioniDdtFE(p, o);
        EXPECT_EQ(o.modoRighe, c.modoRighe);
        EXPECT_EQ(o.rimuoviRiferimenti, c.rimuovi);
        EXPECT_EQ(o.accodaAllaPrecedente, c.accoda);
        // LeggiOpzioniDdtFE leaves LineeDdt as the caller set it.
        EXPECT_FALSE(o.LineeDdt);
    }
}

TEST_F(ControlliFeTest, EachDeliveryNoteOptionShapesTheWrittenInvoice)
{
    struct Caso {
        const char* nome;
        double r470, r473, r476;
        QStringList descrizioni;  // of the invoice's lines
        QString lineeDdt;         // RiferimentoNumeroLinea of the first delivery note
    };
    // Goods rows carry their article code ("Riportare il codice articolo" is on by default) as
    // CodiceArticolo, listed here in front of the description.
    // The rows after a reference are tied to its delivery note only while the reference stays.
    const std::vector<Caso> casi = {
        {"defaults: references removed, nothing merged",
         3,
         1,
         0,
         {u"A1 Viti"_s, u"colore rosso"_s, u"A2 Dadi"_s, u"fine"_s},
         {}},
        {"references kept as lines",
         3,
         0,
         0,
         {u"DDT N. 15 DEL 10/01/2025"_s, u"A1 Viti"_s, u"colore rosso"_s,
          u"DDT N. 16 DEL 12/01/2025"_s, u"A2 Dadi"_s, u"fine"_s},
         u"1 2 3"_s},
        {"descriptions merged before the next goods row",
         1,
         1,
         0,
         {u"A1 Viti"_s, u"A2 colore rosso Dadi fine"_s},
         {}},
        {"descriptions appended to the previous goods row",
         1,
         1,
         1,
         {u"A1 Viti colore rosso"_s, u"A2 Dadi fine"_s},
         {}},
        {"rows without quantity or VAT dropped", 2, 1, 0, {u"A1 Viti"_s, u"A2 Dadi"_s}, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ParametriDocumento p;
        p.numero[470] = c.r470;
        p.numero[473] = c.r473;
        p.numero[476] = c.r476;
        Documento x;
        x.t.TipoDocForn2 = 10;
        // The reference and description rows have zero quantity, price and VAT, and the goods rows
        // carry article codes A1 and A2.
        x.righe = {riga({}, u"DDT N. 15 DEL 10/01/2025"_s, 0, 0, 0),
                   riga(u"A1"_s, u"Viti"_s, 10, 1.5, 22),
                   riga({}, u"colore rosso"_s, 0, 0, 0),
                   riga({}, u"DDT N. 16 DEL 12/01/2025"_s, 0, 0, 0),
                   riga(u"A2"_s, u"Dadi"_s, 5, 5, 22),
                   riga({}, u"fine"_s, 0, 0, 0)};
        OpzioniPreparaFE o;
        LeggiOpzioniDdtFE(p, o.ddt);
        (void)PreparaDatiFE(x.d, x.t, x.righe, o);
        const FatturaFE f = fatturaDi(x);
        QStringList descrizioni;
        // The article code, when present, is put in front of the description so a case can see
        // which goods row absorbed a description.
        for (const RigaFE& r : f.righe)
            descrizioni.append(r.codiceValore.isEmpty() ? r.descrizione
                                                        : r.codiceValore + u' ' + r.descrizione);
        EXPECT_EQ(descrizioni, c.descrizioni);
        // Both delivery notes stay in the invoice data whatever the options do to their reference
        // rows.
        ASSERT_EQ(f.ddt.size(), 2u);
        const QByteArray xml = ScriviFatturaPA(f);
        EXPECT_EQ(s_ordinaria->valida(xml), QStringList()) << xml.toStdString();
        // The first delivery note's lines, as the XML lists them.
        QStringList linee;
        const QString testo = QString::fromUtf8(xml);
        // Only the first DatiDDT block is searched, so the numbers collected belong to the first
        // delivery note.
        const qsizetype inizio = testo.indexOf(u"<DatiDDT>"_s);
        const qsizetype fine = testo.indexOf(u"</DatiDDT>"_s, inizio);
        const QRegularExpression numero(u"<RiferimentoNumeroLinea>(\\d+)<"_s);
        auto it = numero.globalMatch(testo.mid(inizio, fine - inizio));
        while (it.hasNext())
            linee.append(it.next().captured(1));
        EXPECT_EQ(linee.join(u' '), c.lineeDdt);
    }
}

TEST_F(ControlliFeTest, AnEmptyRecipientCodeIsTheNoCodeMarkOnlyForPrivateParties)
{
    Documento x;
    x.righe = {riga(u"A1"_s, u"Viti"_s, 10, 1.5, 22)};
    // The returned invoice is not used; the loop reads only what this call leaves in x.
    fatturaDi(x);
    const OpzioniFinestraFE o;
    for (const bool privati : {true, false}) {
        SCOPED_TRACE(privati ? "private party" : "administration");
        x.d.RadioButton_Prv6 = privati;
        x.d.Ed_CodUf1.clear();
        const FatturaFE f = FatturaDaDocumento(x.t, x.righe, x.d, ditta(), cliente(),
                                               QDate(2025, 1, 15), u"7"_s, {}, {}, x.iva);
        // An empty office code becomes "0000000" only for a private party. For an administration
        // it stays empty, and with the default options the check then reports the missing office
        // code as its only message.
        EXPECT_EQ(f.codiceDestinatario, privati ? u"0000000"_s : QString());
        const QStringList trovati = ControllaFatturaFE(f, o);
        if (privati)
            EXPECT_TRUE(trovati.isEmpty()) << trovati.join(u'|').toStdString();
        else
            EXPECT_EQ(trovati, QStringList{u"Manca il Codice Ufficio della PA"_s});
    }
}
