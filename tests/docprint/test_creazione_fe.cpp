/*
 * Tests the path from a document to an e-invoice. PreparaDatiFE fills a DatiCreazioneFE from a
 * document header and its rows. It compares the header with the data stored in it and, through the
 * recording presenter m_rec with scripted answers, either asks to mend a mismatch or warns about
 * it. FatturaDaDocumento then builds a FatturaFE from the prepared data, and ScriviFatturaPA
 * writes its XML, which is checked against the ordinary or simplified schema. Other tests cover
 * SalvaDatiCreazioneFE writing the data back into the header, AllegatiDaDati reading attachment
 * files, and the ControllaFatturaFE checks switched by OpzioniFinestraFE flags. Each case clears
 * m_rec and sets its answers before calling PreparaDatiFE, because the answers are used in order.
 */
#include "base/presenter.h"
#include "docprint/codici_fe.h"
#include "docprint/creazione_fe.h"
#include "fixture_fe.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

using namespace fixturefe;

// Empty subclass, so these cases form their own suite while sharing FeTest's setup and members
// such as m_rec.
class CreazioneFeTest : public FeTest {};

// Builds a header whose figures agree with the default rows built below: 10 × 1,5 = 15 plus 5 × 5
// = 25 gives a taxable amount of 40 at 22%, so 8,8 of VAT and 48,8 in all. The schedule string
// lists two instalments of 24,40 each, which add up to that total.
docstore::Rec_TestFatt2v testata()
{
    docstore::Rec_TestFatt2v t;
    // Slot 0 of the taxable totals goes with slot 0 of the rates; the other three slots stay
    // empty.
    t.TOTALI_IMP = {40, 0, 0, 0};
    t.ALQ_IVA = {22, 0, 0, 0};
    t.TOT_FATTURA = 48.8;
    t.sScadDoc = u"2|31/01/2025|24,40|28/02/2025|24,40|"_s;
    return t;
}

}  // namespace

TEST_F(CreazioneFeTest, PreparedDocumentsGiveInvoicesTheSchemaAccepts)
{
    // Each case changes a fresh header and fresh rows, then names the document type the invoice
    // must end up with.
    struct Caso {
        const char* nome;
        std::function<void(docstore::Rec_TestFatt2v&, docstore::RigheDoc&)> cambia;
        QString tipo;
    };
    const std::vector<Caso> casi = {
        {"invoice", [](auto&, auto&) {}, u"TD01"_s},
        {"credit note", [](docstore::Rec_TestFatt2v& t, auto&) { t.NotaCreditoOk = true; },
         u"TD04"_s},
        {"deferred invoice with delivery notes",
         [](docstore::Rec_TestFatt2v& t, docstore::RigheDoc& r) {
             t.TipoDocForn2 = 10;
             // Putting this delivery-note row before every article row means the first note
             // precedes all the goods; the check below expects its line list to be empty.
             r.push_front(riga(QString(), u"DDT N. 15 DEL 10/01/2025"_s, 0, 0, 0));
             // The second note comes after rows A1 and A2 and before A3, and its number and date
             // are later read from this text.
             r.push_back(riga(QString(), u"DDT N. 16 DEL 12/01/2025"_s, 0, 0, 0));
             r.push_back(riga(u"A3"_s, u"Dadi"_s, 2, 5, 22));
         },
         u"TD24"_s},
        {"simplified", [](docstore::Rec_TestFatt2v& t, auto&) { t.FE_SemplificataOk = true; },
         u"TD07"_s},
        {"exempt rows",
         [](docstore::Rec_TestFatt2v& t, docstore::RigheDoc& r) {
             // A rate-0 row of 10. Its taxable amount goes into the second totals slot, whose rate
             // stays 0, so the header still matches the rows.
             r.push_back(riga(u"S1"_s, u"Spedizione"_s, 1, 10, 0));
             t.TOTALI_IMP[1] = 10;
         },
         u"TD01"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Header and rows are rebuilt on every pass, so one case's changes never carry into the
        // next.
        docstore::Rec_TestFatt2v t = testata();
        docstore::RigheDoc righe = {riga(u"A1"_s, u"Viti"_s, 10, 1.5, 22),
                                    riga(u"A2"_s, u"Bulloni"_s, 5, 5, 22)};
        c.cambia(t, righe);
        DatiCreazioneFE d;
        OpzioniPreparaFE o;
        // The total with VAT ties the prepared instalments to the document. The IBAN given here is
        // the one expected on the first payment below.
        o.totaleConIva = t.TOT_FATTURA;
        o.banca.iban = u"IT60X0542811101000000123456"_s;
        o.progressivoInvio = u"00007"_s;
        const EsitoPreparaFE e = PreparaDatiFE(d, t, righe, o);
        // No warnings means the header and the prepared data agreed. If they did not, the warnings
        // are printed.
        EXPECT_TRUE(e.avvisi.isEmpty()) << e.avvisi.join(u'\n').toStdString();
        // These fields are set after preparation: CheckBox_24 is the "Dati Pagamenti" tick, and a
        // seven-character recipient code is used.
        d.CheckBox_24 = true;
        d.RadioButton_Prv6 = true;
        d.Ed_CodUf1 = u"0000000"_s;
        d.Ed_ProgrFile1 = u"00007"_s;
        // The invoice needs both the prepared data and the header and rows, so it can only be
        // built after PreparaDatiFE.
        const FatturaFE f =
            FatturaDaDocumento(t, righe, d, ditta(), cliente(), QDate(2025, 1, 15), u"7"_s, {});
        EXPECT_EQ(f.tipoDocumento, c.tipo);
        const QByteArray xml = ScriviFatturaPA(f);
        // A simplified invoice is validated against its own schema; every other type uses the
        // ordinary one.
        const SchemaFE& s = f.semplificata ? *s_semplificata : *s_ordinaria;
        EXPECT_EQ(s.valida(xml), QStringList()) << xml.toStdString();
        if (c.tipo == u"TD24") {
            ASSERT_EQ(f.ddt.size(), 2u);
            EXPECT_EQ(f.ddt[0].linee, std::vector<int>{});
            // The date and the number "16" come from the text "DDT N. 16 DEL 12/01/2025" of the
            // second delivery-note row.
            EXPECT_EQ(f.ddt[1].data, QDate(2025, 1, 12));
            EXPECT_TRUE(xml.contains("<NumeroDDT>16</NumeroDDT>"));
        }
        // Only non-simplified invoices are checked for payments: the two instalments from
        // sScadDoc, paid by MP05 to the IBAN from the options.
        if (!f.semplificata) {
            ASSERT_EQ(f.pagamenti.size(), 2u);
            EXPECT_EQ(f.pagamenti[0].modalita, u"MP05"_s);
            EXPECT_EQ(f.pagamenti[0].iban, u"IT60X0542811101000000123456"_s);
        }
    }
}

TEST_F(CreazioneFeTest, ConsistencyWarnings)
{
    docstore::Rec_TestFatt2v t = testata();
    // The header claims split payment and a credit note, which the stored data contradict on both
    // counts.
    t.SplitPaymentOk = true;
    t.NotaCreditoOk = true;
    t.sFattutaPa = ComponiDatiFatturaElettronica(DatiCreazioneFE(), 1);  // TD01, no split
    docstore::RigheDoc righe;
    DatiCreazioneFE d;
    OpzioniPreparaFE o;
    // Without o.modificato nothing is asked, so each mismatch becomes a warning, returned in order
    // and also shown through the presenter.
    const EsitoPreparaFE e = PreparaDatiFE(d, t, righe, o);
    EXPECT_EQ(e.avvisi, (QStringList{u"Incongruenza fra lo Split Payment e l’esigibilità IVA"_s,
                                     u"Incongruenza nel Tipo Documento (Nota di Credito)"_s}));
    EXPECT_EQ(m_rec.texts().size(), 2);

    // With the modified mark the user is asked and the data are mended.
    m_rec.clear();
    // Two yes answers, one for each question, in the order the mismatches are checked.
    m_rec.answers = {1, 1};
    DatiCreazioneFE mod;
    o.modificato = true;
    const EsitoPreparaFE e2 = PreparaDatiFE(mod, t, righe, o);
    EXPECT_TRUE(e2.avvisi.isEmpty());
    // When the user accepts, the stored combo positions are replaced by those matching the header.
    EXPECT_EQ(mod.Cb_EsigIva5, posizioneScissionePagamenti);
    EXPECT_EQ(mod.Cb_TipDoc4, posizioneTD04);

    // Issue 109: each refused mend is said after its own question, before the next one.
    m_rec.clear();
    // Two refusals produce four texts in the order question, warning, question, warning.
    m_rec.answers = {0, 0};
    DatiCreazioneFE rifiutati;
    (void)PreparaDatiFE(rifiutati, t, righe, o);
    const QStringList testi = m_rec.texts();
    ASSERT_EQ(testi.size(), 4) << testi.join(u'\n').toStdString();
    EXPECT_TRUE(testi[0].contains(u"Split Payment"_s)) << testi[0].toStdString();
    EXPECT_TRUE(testi[1].endsWith(u"Incongruenza fra lo Split Payment e l’esigibilità IVA"_s))
        << testi[1].toStdString();
    EXPECT_TRUE(testi[2].contains(u"Nota di Credito non corrispondono"_s))
        << testi[2].toStdString();
    EXPECT_TRUE(testi[3].endsWith(u"Incongruenza nel Tipo Documento (Nota di Credito)"_s))
        << testi[3].toStdString();
}

// A yes to the split-payment question also takes the document's instalments again, without a
// message, where the later import does not run (a document that is not editable).
TEST_F(CreazioneFeTest, Issue109_SplitPaymentMendedTakesThePaymentsAgain)
{
    docstore::Rec_TestFatt2v t = testata();
    t.SplitPaymentOk = true;
    t.sFattutaPa = ComponiDatiFatturaElettronica(DatiCreazioneFE(), 1);
    docstore::RigheDoc righe;
    OpzioniPreparaFE o;
    // With a document that cannot be edited, the later import of payments does not run, so only
    // the mend can fill the payment grid.
    o.modificato = true;
    o.modificabile = false;
    o.totaleConIva = t.TOT_FATTURA;
    for (const int risposta : {1, 0}) {
        SCOPED_TRACE(risposta);
        m_rec.clear();
        // The first answer is for the split-payment question; the second slot refuses any later
        // question.
        m_rec.answers = {risposta, 0};
        DatiCreazioneFE d;
        (void)PreparaDatiFE(d, t, righe, o);
        const GrigliaFE& pag = d.griglia(GrigliaDatiFE::Pagamenti);
        // Rows 1 and 2 of the payment grid match the two instalments of 24,40. They are filled
        // only after a yes.
        EXPECT_EQ(pag.cella(1, colImporto).isEmpty(), risposta == 0)
            << pag.cella(1, colImporto).toStdString();
        EXPECT_EQ(pag.cella(2, colImporto).isEmpty(), risposta == 0)
            << pag.cella(2, colImporto).toStdString();
        // The question, and the warning when refused: nothing of the payments.
        EXPECT_EQ(m_rec.texts().size(), risposta == 1 ? 1 : 2)
            << m_rec.texts().join(u'\n').toStdString();
    }
}

// A yes to the split-payment question takes the instalments again only when the document has
// split payment; going back to the chargeability without it leaves the stored payments, unless
// the usual import of a ticked "Dati Pagamenti" on an editable document with free dates runs.
TEST_F(CreazioneFeTest, Issue109_SplitPaymentAnsweredYesTakesThePaymentsAgainOnlyWithSplitPayment)
{
    // modificabile, datiPagamenti and bloccaScadenze decide whether the usual payment import runs;
    // importati is whether grid rows 1 and 2 end up filled.
    struct Caso {
        const char* nome;
        bool split;
        int risposta;
        bool modificabile;
        bool datiPagamenti;
        bool bloccaScadenze;
        bool importati;
    };
    const std::vector<Caso> casi = {
        {"split, yes", true, 1, false, false, false, true},
        {"split, no", true, 0, false, false, false, false},
        {"without, yes", false, 1, false, false, false, false},
        {"without, no", false, 0, false, false, false, false},
        {"without, yes, payments ticked", false, 1, true, true, false, true},
        {"without, yes, payments ticked, dates locked", false, 1, true, true, true, false},
        {"without, yes, payments not ticked", false, 1, true, false, false, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        docstore::Rec_TestFatt2v t = testata();
        t.SplitPaymentOk = c.split;
        // BloccaScadOk locks the due dates, which stops the usual import even when "Dati
        // Pagamenti" is ticked on an editable document.
        t.BloccaScadOk = c.bloccaScadenze;
        // The stored chargeability is the opposite of the document's split payment.
        DatiCreazioneFE salvati;
        salvati.Cb_EsigIva5 = c.split ? 0 : posizioneScissionePagamenti;
        // CheckBox_24 is stored ticked or not, as the "Dati Pagamenti" tick of the case.
        salvati.CheckBox_24 = c.datiPagamenti;
        t.sFattutaPa = ComponiDatiFatturaElettronica(salvati, 1);
        OpzioniPreparaFE o;
        o.modificato = true;
        o.modificabile = c.modificabile;
        o.totaleConIva = t.TOT_FATTURA;
        m_rec.clear();
        m_rec.answers = {c.risposta, 0};
        DatiCreazioneFE d;
        docstore::RigheDoc righe;
        (void)PreparaDatiFE(d, t, righe, o);
        // A yes takes the chargeability from the header's split payment, either
        // posizioneScissionePagamenti or 0. A no keeps the stored value. For example, "split, no"
        // keeps 0.
        const int esigibilita =
            c.risposta == 1 ? (c.split ? posizioneScissionePagamenti : 0) : salvati.Cb_EsigIva5;
        EXPECT_EQ(d.Cb_EsigIva5, esigibilita);
        const GrigliaFE& pag = d.griglia(GrigliaDatiFE::Pagamenti);
        EXPECT_EQ(!pag.cella(1, colImporto).isEmpty(), c.importati)
            << pag.cella(1, colImporto).toStdString();
        EXPECT_EQ(!pag.cella(2, colImporto).isEmpty(), c.importati)
            << pag.cella(2, colImporto).toStdString();
    }
}

TEST_F(CreazioneFeTest, StoringIntoTheHeader)
{
    docstore::Rec_TestFatt2v t;
    DatiCreazioneFE d;
    d.RadioButton_Prv6 = true;
    // The call returns true when the header changes. RadioButton_Prv6 is stored as Tp_0no_1PA_2B2B
    // value 2, and the data string starts with the "$1" version mark.
    EXPECT_TRUE(SalvaDatiCreazioneFE(d, t, 1));
    EXPECT_EQ(t.Tp_0no_1PA_2B2B, 2);
    EXPECT_TRUE(t.sFattutaPa.startsWith(u"$1~"_s));
    // Saving the same data again changes nothing, so the call returns false.
    EXPECT_FALSE(SalvaDatiCreazioneFE(d, t, 1));
    d.RadioButton_Prv6 = false;
    EXPECT_TRUE(SalvaDatiCreazioneFE(d, t, 1));
    EXPECT_EQ(t.Tp_0no_1PA_2B2B, 1);
}

TEST_F(CreazioneFeTest, AttachmentRowsBringTheirFilesFromTheYearFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The length is passed explicitly so the embedded NUL byte and the bytes after it stay in the
    // 16-byte content.
    const QByteArray pdf("%PDF-1.4\n\x00\xff%%EOF\n", 16);
    testsupport::writeBytes(dir.filePath(u"IT01234567890_00007_Copia_di_Cortesia.pdf"_s), pdf);
    DatiCreazioneFE d;
    GrigliaFE& g = d.griglia(GrigliaDatiFE::Allegati);
    // Columns 0, 2, 3 and 4 hold name, format, description and file name.
    g.impostaCella(1, 0, u"Fattura 7.pdf"_s);
    g.impostaCella(1, 2, u"PDF"_s);
    g.impostaCella(1, 3, u"Copia di cortesia in PDF"_s);
    // A name from the data never leaves the year folder.
    g.impostaCella(1, 4, u"../IT01234567890_00007_Copia_di_Cortesia.pdf"_s);
    // A row with only a name and no file name gives no attachment, which is why one entry is
    // expected below.
    g.impostaCella(2, 0, u"Solo un nome"_s);
    std::vector<AllegatoFE> allegati;
    // The call succeeds but reads nothing while the "Allegati" tick, CheckBox_25, is off.
    ASSERT_TRUE(AllegatiDaDati(d, dir.path(), allegati).ok);
    EXPECT_TRUE(allegati.empty());  // "Allegati" not ticked

    d.CheckBox_25 = true;
    ASSERT_TRUE(AllegatiDaDati(d, dir.path(), allegati).ok);
    ASSERT_EQ(allegati.size(), 1u);
    EXPECT_EQ(allegati[0].nome, u"Fattura 7.pdf"_s);
    EXPECT_EQ(allegati[0].formato, u"PDF"_s);
    EXPECT_EQ(allegati[0].descrizione, u"Copia di cortesia in PDF"_s);
    // The file was read from the year folder despite the "../" in its name, with its bytes
    // unchanged.
    EXPECT_EQ(allegati[0].contenuto, pdf);
    FatturaFE f;
    f.allegati = allegati;
    // The attachment goes into the XML as the Base64 of its bytes.
    EXPECT_TRUE(ScriviFatturaPA(f).contains("<Attachment>" + pdf.toBase64() + "</Attachment>"));

    g.impostaCella(2, 4, u"manca.pdf"_s);
    // A named file that is absent makes the whole call fail, with its full path in the message.
    // The list is then empty rather than holding the one file that was found.
    const platform::Result r = AllegatiDaDati(d, dir.path(), allegati);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, u"Allegato non trovato: "_s + QDir(dir.path()).filePath(u"manca.pdf"_s));
    EXPECT_TRUE(allegati.empty());
}

TEST(ControlliCreazioneFe, EachTickedCheckFindsItsProblemAndOnlyThen)
{
    // A sound invoice: the rows make 15 + 25 = 40, matching the summary of 40 at 22% with 8,8 of
    // VAT. There is one MP05 payment of 48,8 with an IBAN.
    auto base = [] {
        FatturaFE f;
        f.versoPA = false;
        f.codiceDestinatario = u"ABC1234"_s;
        f.cedente.partitaIva = u"01234560017"_s;
        f.cessionario.codiceFiscale = u"RSSMRA85T10A562S"_s;
        f.righe = {{u"Viti"_s, 10, {}, 1.5, 15, 22, {}}, {u"Dadi"_s, 1, {}, 25, 25, 22, {}}};
        f.riepilogo = {{22, {}, 40, 8.8, {}, {}}};
        PagamentoFE pagamento;
        pagamento.modalita = u"MP05"_s;
        pagamento.scadenza = QDate(2025, 2, 28);
        pagamento.importo = 48.8;
        pagamento.iban = u"IT60X0542811101000000123456"_s;
        f.pagamenti = {pagamento};
        return f;
    };
    struct Caso {
        const char* nome;
        // guasta breaks one thing, and spunta points to the flag whose check must find it; both
        // are null for cases expected to find nothing.
        std::function<void(FatturaFE&)> guasta;
        bool OpzioniFinestraFE::*spunta;
        QString atteso;  // part of the one problem found; empty: none
    };
    const std::vector<Caso> casi{
        {"sound invoice", [](FatturaFE&) {}, nullptr, {}},
        {"short SdI code", [](FatturaFE& f) { f.codiceDestinatario = u"12345"_s; },
         &OpzioniFinestraFE::CheckBox_ContrDest, u"7 caratteri"_s},
        {"PA office code of 7", [](FatturaFE& f) { f.versoPA = true; },
         &OpzioniFinestraFE::CheckBox_ContrDest, u"6 caratteri"_s},
        {"empty PA office code",
         [](FatturaFE& f) {
             f.versoPA = true;
             f.codiceDestinatario.clear();
         },
         &OpzioniFinestraFE::CheckBox_ContrDest, u"Manca il Codice Ufficio della PA"_s},
        {"PA office code 999999",
         [](FatturaFE& f) {
             f.versoPA = true;
             f.codiceDestinatario = u"999999"_s;
         },
         nullptr,
         {}},
        {"XXXXXXX for an Italian", [](FatturaFE& f) { f.codiceDestinatario = u"XXXXXXX"_s; },
         &OpzioniFinestraFE::CheckBox_ContrDest, u"esteri"_s},
        {"XXXXXXX abroad",
         [](FatturaFE& f) {
             f.codiceDestinatario = u"XXXXXXX"_s;
             f.cessionario.paese = u"FR"_s;
         },
         nullptr,
         {}},
        {"bad certified mail", [](FatturaFE& f) { f.pecDestinatario = u"rossi.pec.it"_s; },
         &OpzioniFinestraFE::CheckBox_ContrDest, u"pec"_s},
        {"no supplier VAT code", [](FatturaFE& f) { f.cedente.partitaIva.clear(); },
         &OpzioniFinestraFE::CheckBox_ContrIdFisc, u"Manca la Partita IVA del cedente"_s},
        {"no recipient ids", [](FatturaFE& f) { f.cessionario.codiceFiscale.clear(); },
         &OpzioniFinestraFE::CheckBox_ContrIdFisc, u"Mancano Partita IVA e Codice Fiscale"_s},
        {"VAT code of 10 digits", [](FatturaFE& f) { f.cessionario.partitaIva = u"0123456001"_s; },
         &OpzioniFinestraFE::CheckBox_ContrIdFisc, u"11 cifre"_s},
        {"foreign VAT code",
         [](FatturaFE& f) {
             f.cessionario.paese = u"DE"_s;
             f.cessionario.partitaIva = u"DE123"_s;
         },
         nullptr,
         {}},
        {"VAT check digit", [](FatturaFE& f) { f.cedente.partitaIva = u"01234560018"_s; },
         &OpzioniFinestraFE::CheckBox_ContrCifra, u"non è valida"_s},
        {"tax code check letter",
         [](FatturaFE& f) { f.cessionario.codiceFiscale = u"RSSMRA85T10A562T"_s; },
         &OpzioniFinestraFE::CheckBox_ContrCifra, u"non è valido"_s},
        {"rows off the summary by more than a euro",
         [](FatturaFE& f) { f.riepilogo[0].imponibile = 41.01; },
         &OpzioniFinestraFE::CheckBox_ContrTot, u"(40,00)"_s},
        {"a pension contribution counts with the rows of its rate",
         [](FatturaFE& f) {
             // The pension contribution of 4 at 22% is added to the rows of that rate, 40 + 4 =
             // 44, matching the summary.
             CassaFE c;
             c.importo = 4;
             c.aliquotaIva = 22;
             f.casse = {c};
             f.riepilogo[0].imponibile = 44;
         },
         nullptr,
         {}},
        {"rows within a euro of the summary",
         [](FatturaFE& f) { f.riepilogo[0].imponibile = 41; },
         nullptr,
         {}},
        {"transfer without IBAN", [](FatturaFE& f) { f.pagamenti[0].iban.clear(); },
         &OpzioniFinestraFE::CheckBox_ContrPag, u"IBAN"_s},
        {"cash without IBAN",
         [](FatturaFE& f) {
             f.pagamenti[0].iban.clear();
             f.pagamenti[0].modalita = u"MP01"_s;
         },
         nullptr,
         {}},
        {"payment without amount", [](FatturaFE& f) { f.pagamenti[0].importo = 0; },
         &OpzioniFinestraFE::CheckBox_ContrPag, u"Pagamento 1"_s},
    };
    OpzioniFinestraFE tutti;
    // These three flags are off by default, so they are turned on here to run every check.
    tutti.CheckBox_ContrCifra = tutti.CheckBox_ContrTot = tutti.CheckBox_ContrPag = true;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        FatturaFE f = base();
        c.guasta(f);
        const QStringList trovati = ControllaFatturaFE(f, tutti);
        if (c.atteso.isEmpty()) {
            EXPECT_TRUE(trovati.isEmpty()) << trovati.join(u'|').toStdString();
            continue;
        }
        // Each broken case must raise exactly one problem, so a single change never sets off
        // another check.
        ASSERT_EQ(trovati.size(), 1) << trovati.join(u'|').toStdString();
        EXPECT_TRUE(trovati.front().contains(c.atteso)) << trovati.front().toStdString();
        // Unticked, the check stays silent.
        OpzioniFinestraFE senza = tutti;
        // The pointer to member clears just the flag of the case's check before the invoice is
        // checked again.
        senza.*c.spunta = false;
        // For the tax-identity cases the check-digit flag is cleared as well before silence is
        // expected.
        if (c.spunta == &OpzioniFinestraFE::CheckBox_ContrIdFisc)
            senza.CheckBox_ContrCifra = false;
        EXPECT_TRUE(ControllaFatturaFE(f, senza).isEmpty());
    }
}

TEST(ControlliCreazioneFe, OnlyTheRecipientAndIdChecksAreOnByDefault)
{
    // A default-constructed value shows the window's initial ticks.
    const OpzioniFinestraFE o;
    EXPECT_TRUE(o.CheckBox_ContrDest);
    EXPECT_TRUE(o.CheckBox_ContrIdFisc);
    EXPECT_FALSE(o.CheckBox_ContrCifra);
    EXPECT_FALSE(o.CheckBox_ContrTot);
    EXPECT_FALSE(o.CheckBox_ContrPag);
    EXPECT_FALSE(o.CheckBox_CausaleAgg);
}

// Issue 80: the purchase-order, contract and agreement tables of the window before go into
// the next document's window while "Mantenere le attuali tabelle ..." is ticked.
TEST_F(CreazioneFeTest, Issue80_KeptTablesComeBeforeTheDefaultsAndAfterTheDocumentsOwnData)
{
    // Builds data holding one order number in row 1, column 1 of the order grid. Its tick,
    // CheckBox_212, is set only when there is a number.
    const auto ordine = [](const QString& numero) {
        DatiCreazioneFE d;
        d.CheckBox_212 = !numero.isEmpty();
        d.griglia(GrigliaDatiFE::Ordini).impostaCella(1, 1, numero);
        return d;
    };
    struct Caso {
        const char* nome;
        bool mantieni;
        QString mantenuto;  ///< the order number of the window before; empty: no row
        QString predefinito;
        QString delDocumento;  ///< "-": the document has no data string
        QString atteso;
    };
    const std::vector<Caso> casi = {
        {"kept", true, u"ORD-1"_s, {}, u"-"_s, u"ORD-1"_s},
        {"option off", false, u"ORD-1"_s, {}, u"-"_s, {}},
        {"kept before the defaults", true, u"ORD-1"_s, u"ORD-D"_s, u"-"_s, u"ORD-1"_s},
        {"an empty kept table leaves the defaults", true, {}, u"ORD-D"_s, u"-"_s, u"ORD-D"_s},
        {"the document's own data win", true, u"ORD-1"_s, {}, u"ORD-9"_s, u"ORD-9"_s},
        {"the document's empty table wins", true, u"ORD-1"_s, {}, {}, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        docstore::Rec_TestFatt2v t = testata();
        // "-" leaves the header without a data string. Any other value, the empty one included,
        // stores the document's own order table.
        if (c.delDocumento != u"-"_s)
            t.sFattutaPa = ComponiDatiFatturaElettronica(ordine(c.delDocumento), 1);
        docstore::RigheDoc righe;
        OpzioniPreparaFE o;
        o.mantieniTabelle = c.mantieni;
        // The tables of the window before are passed on whether or not keeping them is switched
        // on.
        o.tabelle = TabelleDaMantenere(ordine(c.mantenuto));
        if (!c.predefinito.isEmpty())
            o.datiDefault = ComponiDatiFatturaElettronica(ordine(c.predefinito), 1);
        DatiCreazioneFE d;
        (void)PreparaDatiFE(d, t, righe, o);
        // Precedence: the document's own table, even an empty one, wins over a kept table, which
        // wins over the defaults. An empty kept table lets the defaults through.
        EXPECT_EQ(d.griglia(GrigliaDatiFE::Ordini).cella(1, 1), c.atteso);
        // The tick follows whether an order number arrived.
        EXPECT_EQ(d.CheckBox_212, !c.atteso.isEmpty());
    }
}
