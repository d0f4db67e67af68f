/*
 * Tests the routines that fill the electronic-invoice creation data from a stored document. These
 * routines import instalments into the payments grid, write payment rows into the
 * additional-answer slots, decide and charge the virtual stamp duty, turn delivery-note reference
 * rows into the DdT table, read order references and attach a courtesy PDF copy. Each test builds
 * a fresh DatiCreazioneFE and document record, calls one routine and then checks grid cells, flags
 * and the returned outcome. Most tests are case tables, and each case is traced by its name so
 * that a failing expectation shows which case broke.
 */
#include "docprint/codici_fe.h"
#include "docprint/riempi_fe.h"
#include "docstore/codici_scadenze.h"
#include "docstore/totali_doc.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// Resets platform-wide state before and after each test, so that anything one case changes cannot
// leak into the next.
class RiempiFeTest : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }
};

// Bank details passed to the payment import. Its iban field is what transfer rows are expected to
// receive, so the cases compare against banca().iban and not against a literal.
BancaPredefinitaFE banca()
{
    return {u"Banca Uno"_s, u"IT60X0542811101000000123456"_s, u"05428"_s, u"11101"_s, u"BPMOIT22"_s,
            u"PAG-1"_s};
}

// Builds a document row with only the code, description, quantity, price and VAT fields set. In
// the DdT tests, rows with an empty code and zero quantity act as pure description rows.
docstore::ARTC riga(const QString& codice, const QString& descrizione, double qta, double prezzo,
                    double iva)
{
    docstore::ARTC r;
    r.REC.CodArt = codice;
    r.REC.DSCR = descrizione;
    r.REC.QTA1 = qta;
    r.REC.PRZ = prezzo;
    r.REC.IVA3 = iva;
    return r;
}

// Collects the descriptions in row order, so that a whole merged row list can be compared with one
// expected QStringList.
QStringList descrizioni(const docstore::RigheDoc& righe)
{
    QStringList out;
    for (const docstore::ARTC& r : righe)
        out.append(r.REC.DSCR);
    return out;
}

}  // namespace

TEST_F(RiempiFeTest, PaymentImportCases)
{
    // One import scenario: the instalment string, the payment code COPASC9, the payment mode index
    // chosen beforehand, the expected message, and the expected cells of grid rows 1, 2 and so on.
    struct Caso {
        const char* nome;
        QString scadenze;
        int COPASC9;
        int modo;  // Cb_CondPag6
        QString messaggio;
        std::vector<QString> modi;  // column 1 of the rows with an amount
        std::vector<QString> iban;  // column 7 of those rows
        std::vector<QString> importi;
    };
    // Count-prefixed instalment string with entries separated by '|'. It holds 2 instalments, each
    // a date and an amount, and the two 61,00 amounts add up to the 122.0 total passed to the
    // import.
    const QString due = u"2|31/01/2025|61,00|28/02/2025|61,00|"_s;
    const QString IBAN = banca().iban;
    // These cases cover transfer mode with the IBAN copied, mode index 11 giving MP12 with no
    // IBAN, a single instalment, and no instalments but a code between 301 and 322, where only the
    // 122,00 total is imported. The last two cases have neither instalments nor a code in that
    // range, so nothing is imported.
    const std::vector<Caso> casi = {
        {"two instalments by transfer",
         due,
         0,
         posizioneMP05,
         u"Sono state importare 2 scadenze"_s,
         {u"MP05"_s, u"MP05"_s},
         {IBAN, IBAN},
         {u"61,00"_s, u"61,00"_s}},
        {"two instalments by RIBA keep no IBAN",
         due,
         0,
         11,
         u"Sono state importare 2 scadenze"_s,
         {u"MP12"_s, u"MP12"_s},
         {QString(), QString()},
         {u"61,00"_s, u"61,00"_s}},
        {"one instalment",
         u"1|31/01/2025|122,00|"_s,
         0,
         posizioneMP05,
         u"E’ stata importata una sola scadenza"_s,
         {u"MP05"_s},
         {IBAN},
         {u"122,00"_s}},
        {"only the total by the payment code",
         QString(),
         305,
         0,
         u"E' stato importato il solo importo"_s,
         {u"MP05"_s},
         {IBAN},
         {u"122,00"_s}},
        {"cash by the payment code",
         QString(),
         301,
         posizioneMP05,
         u"E' stato importato il solo importo"_s,
         {u"MP01"_s},
         {QString()},
         {u"122,00"_s}},
        {"nothing to import",
         QString(),
         0,
         posizioneMP05,
         u"Non esistono scadenze nel documento attivo"_s,
         {},
         {},
         {}},
        {"code out of range",
         QString(),
         323,
         posizioneMP05,
         u"Non esistono scadenze nel documento attivo"_s,
         {},
         {},
         {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        DatiCreazioneFE d;
        // With a code between 301 and 322, the last check expects this index to be replaced by the
        // code minus 301. For example, 305 gives 4 and 301 gives 0.
        d.Cb_CondPag6 = c.modo;
        // A stale row from an earlier import is emptied.
        d.griglia(GrigliaDatiFE::Pagamenti).impostaCella(3, colImporto, u"9,99"_s);
        docstore::Rec_TestFatt2v t;
        t.sScadDoc = c.scadenze;
        t.COPASC9 = c.COPASC9;
        // 122.0 is the document total. It is the amount written in the cases that import only the
        // total by payment code.
        const EsitoPagamentiFE e = ImportaPagamentiDoc(d, t, 122.0, banca(), true);
        EXPECT_EQ(MessaggioPagamentiFE(e), c.messaggio);
        const GrigliaFE& g = d.griglia(GrigliaDatiFE::Pagamenti);
        // The grid keeps at least three rows even when fewer are imported, so row 3 can still be
        // checked for the stale value.
        EXPECT_GE(g.RowCount, 3);
        // Imported instalments start at grid row 1.
        for (size_t i = 0; i < c.modi.size(); ++i) {
            const int r = int(i) + 1;
            EXPECT_EQ(g.cella(r, colModalita), c.modi[i]);
            EXPECT_EQ(g.cella(r, colIban), c.iban[i]);
            EXPECT_EQ(g.cella(r, colImporto), c.importi[i]);
        }
        // The row after the last expected one has no amount. In the cases that import nothing,
        // this means row 1 is empty.
        EXPECT_TRUE(g.cella(int(c.modi.size()) + 1, colImporto).isEmpty());
        // Row 3 held 9,99 before the call, and every case expects it cleared, including the ones
        // that import nothing.
        EXPECT_TRUE(g.cella(3, colImporto).isEmpty());
        // Only codes 301 to 322 are checked for the ticked CheckBox_24 and the derived mode index.
        // Codes 0 and 323 fall outside this branch.
        if (c.COPASC9 >= 301 && c.COPASC9 <= 322) {
            EXPECT_TRUE(d.CheckBox_24);
            EXPECT_EQ(d.Cb_CondPag6, c.COPASC9 - 301);
        }
    }
}

TEST_F(RiempiFeTest, ARowsOwnModeDecidesWhetherItKeepsBankData)
{
    DatiCreazioneFE d;
    GrigliaFE& g = d.griglia(GrigliaDatiFE::Pagamenti);
    // Rows that already have a mode keep it. The MP12 row loses its IBAN, while the MP05 row keeps
    // the IBAN typed into it instead of getting the bank's IBAN.
    g.impostaCella(1, colModalita, u"MP12"_s);
    g.impostaCella(1, colIban, u"IT00TYPED"_s);
    g.impostaCella(2, colModalita, u"MP05"_s);
    g.impostaCella(2, colIban, u"IT00MINE"_s);
    docstore::Rec_TestFatt2v t;
    t.sScadDoc = u"2|31/01/2025|61,00|28/02/2025|61,00|"_s;
    (void)ImportaPagamentiDoc(d, t, 122.0, banca(), false);
    EXPECT_EQ(g.cella(1, colModalita), u"MP12"_s);
    EXPECT_TRUE(g.cella(1, colIban).isEmpty());
    EXPECT_EQ(g.cella(2, colIban), u"IT00MINE"_s);
    EXPECT_EQ(g.cella(2, colCodicePagamento), QString());
}

TEST_F(RiempiFeTest, PaymentsGoIntoTheAdditionalAnswers)
{
    DatiCreazioneFE d;
    d.CheckBox_24 = true;
    GrigliaFE& g = d.griglia(GrigliaDatiFE::Pagamenti);
    g.impostaCella(1, colModalita, u"MP05"_s);
    g.impostaCella(1, colDataScad, u"31/01/2025"_s);
    g.impostaCella(1, colImporto, u"61,00"_s);
    g.impostaCella(1, colIban, u"IT60X"_s);
    g.impostaCella(2, colModalita, u"MP01"_s);
    g.impostaCella(2, colImporto, u"61,00"_s);
    // As these expectations show, the mask positions are mode with its description, date, amount
    // and IBAN, and a letter s or S includes the field while n or N leaves it out. So SSSSS prints
    // all four fields, and nSs prints only the date and amount.
    EXPECT_EQ(TestoPagamentoFE(g, 1, u"SSSSS"_s), u"MP05   bonifico  31/01/2025  61,00  IT60X"_s);
    EXPECT_EQ(TestoPagamentoFE(g, 1, u"nSs"_s), u"31/01/2025  61,00"_s);

    std::array<QString, 33> r;
    // A positive count of 2 puts each payment row into its own slot, starting at index 0. Row 2
    // has no date, so its text skips that field.
    PagamentiInDatiAggiuntivi(d, 2, u"SsS"_s, r);
    EXPECT_EQ(r[0], u"MP05   bonifico  31/01/2025  61,00"_s);
    EXPECT_EQ(r[1], u"MP01   contanti  61,00"_s);
    std::array<QString, 33> tutte;
    // A count of -5 joins every row's text with '; ' into one slot, index 4 here. The mask NNS
    // keeps only the amounts.
    PagamentiInDatiAggiuntivi(d, -5, u"NNS"_s, tutte);
    EXPECT_EQ(tutte[4], u"61,00; 61,00; "_s);
    std::array<QString, 33> nessuna;
    // A count of zero and a count of -40 both leave every one of the 33 slots empty.
    PagamentiInDatiAggiuntivi(d, 0, u"SSS"_s, nessuna);
    PagamentiInDatiAggiuntivi(d, -40, u"SSS"_s, nessuna);
    EXPECT_TRUE(nessuna == (std::array<QString, 33>()));
    // ImpostaRispostaAgg reports failure for index 33 on this 33-slot array.
    EXPECT_FALSE(ImpostaRispostaAgg(nessuna, u"x"_s, 33));
}

TEST_F(RiempiFeTest, StampDutyCases)
{
    struct Caso {
        const char* nome;
        OpzioniBolloFE opzioni;
        bool modificabile;
        bool prima;
        double totale;
        bool dopo;
        double spese;
    };
    // The fields as the cases use them are: enabled, threshold, exempt-only, charge the duty to
    // the document, and a last value that no case changes.
    const OpzioniBolloFE attivo{true, 77.47, false, false, 12};
    const OpzioniBolloFE addebito{true, 77.47, false, true, 12};
    const OpzioniBolloFE esenti{true, 77.47, true, false, 12};
    const OpzioniBolloFE sogliaZero{true, 0, false, true, 12};
    // A total above the threshold ticks the box, while a total equal to it unticks the box, so the
    // comparison is strictly greater. A zero threshold leaves a ticked box ticked. When charging
    // is on, a ticked box moves the 2,00 of Ed_21162 into SPEBOLLI. In the exempt-only case, only
    // the 100 at rate 0 is measured against the threshold.
    const std::vector<Caso> casi = {
        {"above the threshold", attivo, true, false, 77.48, true, 0},
        {"equal to the threshold", attivo, true, true, 77.47, false, 0},
        {"threshold zero leaves the box", sogliaZero, true, true, 10.0, true, 0},
        {"option off", OpzioniBolloFE{false, 77.47, false, true, 12}, true, false, 500, false, 0},
        {"document not editable", attivo, false, false, 500, false, 0},
        {"charged when ticked", addebito, true, false, 500, true, 2.0},
        {"no charge when unticked", addebito, true, true, 50, false, 0},
        {"exempt slots only", esenti, true, false, 500, true, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        DatiCreazioneFE d;
        d.CheckBox_BolVirt = c.prima;
        // The duty amount is given as text with a decimal comma. The charge case expects it in
        // SPEBOLLI as 2.0.
        d.Ed_21162 = u"2,00"_s;
        docstore::Rec_TestFatt2v t;
        t.TOT_FATTURA = c.totale;
        t.SPEBOLLI = 0;
        // Taxable slot amounts paired with the rates below: 400 at 22 and 100 at 0.
        t.TOTALI_IMP = {400, 100, 0, 0};
        t.ALQ_IVA = {22, 0, 0, 0};
        const EsitoBolloFE e = CalcolaBolloFE(d, t, c.modificabile, c.opzioni);
        EXPECT_EQ(d.CheckBox_BolVirt, c.dopo);
        // spuntaCambiata must be true exactly when the tick changed.
        EXPECT_EQ(e.spuntaCambiata, c.prima != c.dopo);
        EXPECT_DOUBLE_EQ(t.SPEBOLLI, c.spese);
    }
    // Exempt-only: 100 exempt is above 77.47, 50 is not.
    DatiCreazioneFE d;
    docstore::Rec_TestFatt2v t;
    t.TOT_FATTURA = 1000;
    t.TOTALI_IMP = {950, 50, 0, 0};
    t.ALQ_IVA = {22, 0, 0, 0};
    (void)CalcolaBolloFE(d, t, true, esenti);
    EXPECT_FALSE(d.CheckBox_BolVirt);
}

TEST_F(RiempiFeTest, DeliveryNoteMergeCases)
{
    struct Caso {
        const char* nome;
        OpzioniDdtFE opzioni;
        QStringList righe;  // resulting descriptions
        QStringList linee;  // "Numero Linea" of table rows 1 and 2
        QString didascalia;
    };
    // The first option removes the reference rows. The second option picks the merge mode: 3 keeps
    // the rows as they are, 2 keeps only goods rows, and 1 merges descriptions into goods rows.
    // The third option appends descriptions to the preceding goods row instead of putting them in
    // front of the next one. A trailing description joins the last goods row in both directions,
    // and a leading one joins the first goods row.
    const std::vector<Caso> casi = {
        {"references removed, rows as they are",
         {true, 3, false, true},
         {u"Nota iniziale"_s, u"Viti"_s, u"colore rosso"_s, u"Bulloni"_s, u"Nota finale"_s},
         {QString(), QString()},
         u"Dati DdT (2 righe)"_s},
        {"references kept and linked",
         {false, 3, false, true},
         {u"DDT N. 15 DEL 10/01/2025"_s, u"Nota iniziale"_s, u"Viti"_s, u"colore rosso"_s,
          u"DDT N. 16 DEL 12/01/2025"_s, u"Bulloni"_s, u"Nota finale"_s},
         {u"1 2 3 4"_s, u"5 6 7"_s},
         u"Dati DdT (2 righe)"_s},
        {"only goods rows with quantity or VAT",
         {true, 2, false, true},
         {u"Viti"_s, u"Bulloni"_s},
         {QString(), QString()},
         u"Dati DdT (2 righe)"_s},
        {"descriptions in front of the next goods row",
         {true, 1, false, true},
         {u"Nota iniziale Viti"_s, u"colore rosso Bulloni Nota finale"_s},
         {QString(), QString()},
         u"Dati DdT (2 righe)"_s},
        {"descriptions appended to the preceding goods row",
         {true, 1, true, true},
         {u"Nota iniziale Viti colore rosso"_s, u"Bulloni Nota finale"_s},
         {QString(), QString()},
         u"Dati DdT (2 righe)"_s},
        {"kept references merge like descriptions and rows keep their links",
         {false, 1, false, true},
         {u"DDT N. 15 DEL 10/01/2025 Nota iniziale Viti"_s,
          u"colore rosso DDT N. 16 DEL 12/01/2025 Bulloni Nota finale"_s},
         {u"1"_s, u"2"_s},
         u"Dati DdT (2 righe)"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Two references, each followed by its rows. The empty row at index 4 disappears in every
        // case, and only Viti and Bulloni carry a quantity and VAT.
        docstore::RigheDoc righe = {
            riga(QString(), u"DDT N. 15 DEL 10/01/2025"_s, 0, 0, 0),
            riga(QString(), u"Nota iniziale"_s, 0, 0, 0),
            riga(u"A1"_s, u"Viti"_s, 10, 1.5, 22),
            riga(QString(), u"colore rosso"_s, 0, 0, 0),
            riga(QString(), QString(), 0, 0, 0),
            riga(QString(), u"DDT N. 16 DEL 12/01/2025"_s, 0, 0, 0),
            riga(u"A2"_s, u"Bulloni"_s, 5, 2, 22),
            riga(QString(), u"Nota finale"_s, 0, 0, 0),
        };
        DatiCreazioneFE d;
        const EsitoDdtFE e = TabellaDdtDaRighe(d, righe, {}, c.opzioni);
        // Both references are counted even when their rows are removed.
        EXPECT_EQ(e.riferimenti, 2);
        EXPECT_TRUE(d.CheckBox_218);
        EXPECT_EQ(descrizioni(righe), c.righe);
        const GrigliaFE& g = d.griglia(GrigliaDatiFE::Ddt);
        // The table gets the number and date read from each reference text in columns 0 and 1.
        // Column 2 lists the resulting row numbers under each reference, for example 1 to 4 for
        // DDT 15 when references are kept, and stays empty when references are removed.
        EXPECT_EQ(g.cella(1, 0), u"15"_s);
        EXPECT_EQ(g.cella(1, 1), u"10/01/2025"_s);
        EXPECT_EQ(g.cella(2, 0), u"16"_s);
        EXPECT_EQ(g.cella(1, 2), c.linee.at(0));
        EXPECT_EQ(g.cella(2, 2), c.linee.at(1));
        EXPECT_EQ(e.didascalia, c.didascalia);
    }
}

TEST_F(RiempiFeTest, DescriptionRowWithQuantityGoesIntoTheNotesInModeZero)
{
    docstore::RigheDoc righe = {riga(QString(), u"Lotto 42"_s, 1, 0, 0),
                                riga(u"A1"_s, u"Viti"_s, 10, 1.5, 22),
                                riga(QString(), u"Resto"_s, 2, 0, 0)};
    DatiCreazioneFE d;
    // Mode 0 keeps only the goods row. Description rows that carry a quantity go into its Note_FE,
    // each followed by '|'.
    const EsitoDdtFE e = TabellaDdtDaRighe(d, righe, {}, {true, 0, false, true});
    EXPECT_EQ(e.riferimenti, 0);
    // With no reference rows, the caption has no count.
    EXPECT_EQ(e.didascalia, u"Dati DdT"_s);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe.front().REC.DSCR, u"Viti"_s);
    EXPECT_EQ(righe.front().Note_FE, u"Lotto 42| Resto|"_s);
}

TEST_F(RiempiFeTest, OneReferenceGivesTheSingularCaptionAndATypedTableStaysWithoutReferences)
{
    docstore::RigheDoc righe = {riga(QString(), u"DDT N. 7 DEL 01/02/2025"_s, 0, 0, 0),
                                riga(u"A1"_s, u"Viti"_s, 10, 1.5, 22)};
    DatiCreazioneFE d;
    // Default options still read the single reference, and the caption uses the singular form.
    EXPECT_EQ(TabellaDdtDaRighe(d, righe, {}, {}).didascalia, u"Dati DdT (1 riga)"_s);

    DatiCreazioneFE scritta;
    // A DdT table that was typed by hand, with no reference rows in the document, keeps its typed
    // cell. The caption reflects the one filled table row, and righeCambiate is false because no
    // document row was touched.
    scritta.griglia(GrigliaDatiFE::Ddt).impostaCella(1, 0, u"99"_s);
    docstore::RigheDoc senza = {riga(u"A1"_s, u"Viti"_s, 10, 1.5, 22)};
    const EsitoDdtFE e = TabellaDdtDaRighe(scritta, senza, {}, {});
    EXPECT_EQ(scritta.griglia(GrigliaDatiFE::Ddt).cella(1, 0), u"99"_s);
    EXPECT_EQ(e.didascalia, u"Dati DdT (1 riga)"_s);
    EXPECT_FALSE(e.righeCambiate);
}

TEST_F(RiempiFeTest, OrderTableFromReferences)
{
    DatiCreazioneFE d;
    // Segments are separated by '|', and 'Nota' holds no order. From the first order, the number
    // goes to column 1, the date to column 2, CUP to column 5, CIG to column 6 and the line number
    // to column 0. The upper-case 'ORDINE N. 46' fills row 2.
    EXPECT_TRUE(TabellaOrdiniDaRiferimenti(
        d,
        u"Nota|Ordine N. 45/A del 03/01/2025; CUP J11B; CIG 7788; N. linea dett. 2|ORDINE N. 46"_s));
    const GrigliaFE& g = d.griglia(GrigliaDatiFE::Ordini);
    EXPECT_EQ(g.cella(1, 1), u"45/A"_s);
    EXPECT_EQ(g.cella(1, 2), u"03/01/2025"_s);
    EXPECT_EQ(g.cella(1, 5), u"J11B"_s);
    EXPECT_EQ(g.cella(1, 6), u"7788"_s);
    EXPECT_EQ(g.cella(1, 0), u"2"_s);
    EXPECT_EQ(g.cella(2, 1), u"46"_s);
    EXPECT_TRUE(d.CheckBox_212);
    DatiCreazioneFE vuoti;
    // Text with no order returns false and leaves CheckBox_212 unticked.
    EXPECT_FALSE(TabellaOrdiniDaRiferimenti(vuoti, u"niente"_s));
    EXPECT_FALSE(vuoti.CheckBox_212);
}

TEST_F(RiempiFeTest, CourtesyCopyIsCopiedAndAttached)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(u"Fattura 7.pdf"_s);
    testsupport::writeBytes(pdf, "%PDF-1.4 prova");
    const QString anno = dir.path() + u"/Anno_2025/"_s;
    ASSERT_TRUE(QDir().mkpath(anno));
    DatiCreazioneFE d;
    d.griglia(GrigliaDatiFE::Allegati).impostaCella(1, 3, u"vecchio"_s);
    // The copy's name is the last path component of the final argument plus
    // '_Copia_di_Cortesia.pdf', so the '../' prefix does not place the file outside the year
    // folder.
    ASSERT_TRUE(AllegaCopiaCortesia(d, pdf, anno, u"../IT01234567890_00007"_s).ok);
    EXPECT_EQ(testsupport::readBytes(anno + u"IT01234567890_00007_Copia_di_Cortesia.pdf"_s),
              QByteArray("%PDF-1.4 prova"));
    const GrigliaFE& g = d.griglia(GrigliaDatiFE::Allegati);
    // Row 1 is overwritten: the source file name, the format, a description that replaces
    // 'vecchio', and the stored name.
    EXPECT_EQ(g.cella(1, 0), u"Fattura 7.pdf"_s);
    EXPECT_EQ(g.cella(1, 2), u"PDF"_s);
    EXPECT_EQ(g.cella(1, 3), u"Copia di cortesia in PDF"_s);
    EXPECT_EQ(g.cella(1, 4), u"IT01234567890_00007_Copia_di_Cortesia.pdf"_s);
    EXPECT_TRUE(d.CheckBox_25);
    DatiCreazioneFE mancante;
    // A missing source returns ok false and leaves CheckBox_25 unticked.
    EXPECT_FALSE(AllegaCopiaCortesia(mancante, dir.filePath(u"no.pdf"_s), anno, u"X"_s).ok);
    EXPECT_FALSE(mancante.CheckBox_25);
}

TEST_F(RiempiFeTest, ChargedStampDutyCarriesIntoTotalsInstalmentsAndPayments)
{
    docstore::Rec_TestFatt2v t;
    t.DGG = 15;
    t.DMM = 1;
    t.DAA = 2025;
    docstore::SceltaCodiceScadenze scelta;
    scelta.rate = 2;
    // Turns a choice of two instalments into the COPASC9 code.
    t.COPASC9 = docstore::CodiceDaScelte(scelta);
    docstore::RigheDoc righe = {riga(u"A1"_s, u"Viti"_s, 1, 400, 22),
                                riga(u"A2"_s, u"Esente"_s, 1, 100, 0)};
    const docstore::ParametriTotali p;
    ASSERT_TRUE(docstore::CalcolaTotaliDoc(t, righe, p).ok);
    // 400 plus 22 % VAT (88) plus 100 exempt gives 588.
    ASSERT_DOUBLE_EQ(t.TOT_FATTURA, 588);
    // Two instalments that are halves of 588.
    t.sScadDoc = u"2|14/02/2025|294,00|16/03/2025|294,00|"_s;
    DatiCreazioneFE d;
    d.Ed_21162 = u"2,00"_s;
    d.CheckBox_24 = true;
    const OpzioniBolloFE addebito{true, 77.47, false, true, 12};

    // A single call ticks the box, charges SPEBOLLI, recomputes the totals and instalments, and
    // refills the payments grid. The 2 of duty is split as 1 per instalment, so 294 becomes 295.
    const EsitoBolloDocumentoFE e =
        CalcolaBolloDocumentoFE(d, t, righe, true, addebito, p, banca());
    EXPECT_TRUE(e.errore.isEmpty());
    EXPECT_TRUE(e.modificato);
    EXPECT_TRUE(d.CheckBox_BolVirt);
    EXPECT_DOUBLE_EQ(t.SPEBOLLI, 2);
    EXPECT_DOUBLE_EQ(t.TOT_FATTURA, 590);
    EXPECT_EQ(t.sScadDoc, u"2|14/02/2025|295,00|16/03/2025|295,00|"_s);
    const GrigliaFE& g = d.griglia(GrigliaDatiFE::Pagamenti);
    EXPECT_EQ(g.cella(1, colImporto), u"295,00"_s);
    EXPECT_EQ(g.cella(2, colDataScad), u"16/03/2025"_s);

    // Nothing changes the second time: the mark stays as the caller has it.
    const EsitoBolloDocumentoFE ancora = CalcolaBolloDocumentoFE(
        d, t, righe, true, OpzioniBolloFE{true, 77.47, false, false, 12}, p, banca());
    // The box is already ticked and SPEBOLLI already holds 2, so the record is not modified again
    // and the total stays 590.
    EXPECT_FALSE(ancora.modificato);
    EXPECT_DOUBLE_EQ(t.TOT_FATTURA, 590);
}

TEST_F(RiempiFeTest, StampDutyTheTotalsCannotTakeLeavesDocumentAndDataAsTheyWere)
{
    docstore::Rec_TestFatt2v t;
    // Four rows at four different rates fill the four VAT slots.
    docstore::RigheDoc righe = {riga(u"A"_s, u"a"_s, 1, 100, 22), riga(u"B"_s, u"b"_s, 1, 100, 10),
                                riga(u"C"_s, u"c"_s, 1, 100, 5), riga(u"D"_s, u"d"_s, 1, 100, 4)};
    docstore::ParametriTotali p;
    // Together with the four row rates, this duty rate makes five rates. CalcolaBolloDocumentoFE
    // returns MessaggioAliquoteEccedenti for them.
    p.IvaBolliDoc = 21;  // a fifth rate
    ASSERT_TRUE(docstore::CalcolaTotaliDoc(t, righe, p).ok);
    // A full copy of the record before the call, compared whole at the end to show that no field
    // changed.
    const docstore::Rec_TestFatt2v prima = t;
    DatiCreazioneFE d;
    d.Ed_21162 = u"2,00"_s;
    const EsitoBolloDocumentoFE e = CalcolaBolloDocumentoFE(
        d, t, righe, true, OpzioniBolloFE{true, 77.47, false, true, 12}, p, banca());
    EXPECT_EQ(e.errore, QString::fromUtf16(docstore::MessaggioAliquoteEccedenti));
    EXPECT_FALSE(e.modificato);
    // The tick is not set either when the charge cannot be applied.
    EXPECT_FALSE(d.CheckBox_BolVirt);
    EXPECT_TRUE(t == prima);
}
