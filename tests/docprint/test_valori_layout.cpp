/*
 * Checks the lookups that turn a layout code into a caption, a value or a default alignment for
 * the header, detail rows, totals, electronic-invoice data, archive fields and additional data of
 * a printed document. ValoriLayoutTest points a ContestoValori at a header, a row list, a layout,
 * type parameters and stub services; each test sets some of these, then calls the Nome and Valore
 * lookups with a code. Values that depend on earlier rows or on the whole document read state
 * prepared by IniziaValoriDettaglio, and IniziaPaginaValori restarts the per-page ditto marks, so
 * tests call them before the lookups they affect.
 */
#include "archive/archivio.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "docprint/valori_layout.h"
#include "docstore/tipi_documento.h"
#include "platform/state_reset.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// Every row built here carries VAT 22, so an amount of 2 × 10 = 20,00 becomes 24,40 with VAT at
// detail code 20.
docstore::ARTC riga(const QString& codice, const QString& descrizione, double qta, double prezzo)
{
    docstore::ARTC r;
    r.REC.CodArt = codice;
    r.REC.DSCR = descrizione;
    r.REC.QTA1 = qta;
    r.REC.PRZ = prezzo;
    r.REC.IVA3 = 22;
    return r;
}

class ValoriLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Also clears base::impostazioni(), which the cash VAT test changes.
        platform::resetAllState();
        m_c.TipoDocCorrente = 1;
        m_c.Testata = &m_testata;
        m_c.righe = &m_righe;
        m_c.layout = m_layout.get();
        m_c.parametri = &m_parametri;
        m_c.servizi = &m_servizi;
        // The special rows of these tests: "*Q" a quantity row, "*P" a price row.
        m_servizi.RigaSpecialeCodice = [](const QString& codice) {
            // -1 marks an ordinary row; 0 and 2 are the kinds that the tests treat as quantity and
            // price rows.
            return codice == u"*Q"_s ? 0 : codice == u"*P"_s ? 2 : -1;
        };
        m_servizi.RigaOmaggio = [](const docstore::ARTC& r) { return r.REC.CodArt == u"OMG"_s; };
        // Tax of VAT slot n, one-based: TOTALI_IMP[n-1] × ALQ_IVA[n-1] / 100, e.g. 100 × 22 / 100
        // = 22.
        m_servizi.ImpostaAliquotaArr = [](const docstore::Rec_TestFatt2v& t, int n) {
            return t.TOTALI_IMP[std::size_t(n - 1)] * t.ALQ_IVA[std::size_t(n - 1)] / 100;
        };
        // A rate prints as a plain number, so 22 gives "22" at detail code 6.
        m_servizi.TestoIvaRiga = [](double iva) { return QString::number(iva); };
    }
    void TearDown() override { platform::resetAllState(); }

    docstore::Rec_TestFatt2v m_testata;
    docstore::RigheDoc m_righe;
    std::unique_ptr<LayoutPdp> m_layout = std::make_unique<LayoutPdp>();
    docstore::DocTypeParams m_parametri;
    ServiziDocumento m_servizi;
    ContestoValori m_c;
};

TEST_F(ValoriLayoutTest, DocumentNumberFollowsTheLayoutsOptions)
{
    m_parametri.NumerazioneAlfaOk = false;
    m_testata.NUM_FATT = 42;
    m_testata.DAA = 2024;
    // Series 0 prints as "A" when StampaSerieOk is set.
    m_c.serie = 0;
    struct Caso {
        int cifre;
        bool anno;
        bool serie;
        bool prefisso;
        const char16_t* atteso;
    };
    // CifreMinNumDoc pads with zeros (5 gives "00042", but 2 leaves "42"), StampaAnnoOk appends
    // "/2024", StampaSerieOk appends "/A", and StampaPrefissoNumOk puts "N. " in front.
    const Caso casi[] = {
        {0, false, false, false, u"42"},           {5, true, true, false, u"00042/2024/A"},
        {5, true, true, true, u"N. 00042/2024/A"}, {1, false, true, false, u"42/A"},
        {2, true, false, true, u"N. 42/2024"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(QString::fromUtf16(k.atteso).toStdString());
        m_layout->CifreMinNumDoc = k.cifre;
        m_layout->StampaAnnoOk = k.anno;
        m_layout->StampaSerieOk = k.serie;
        m_layout->StampaPrefissoNumOk = k.prefisso;
        EXPECT_EQ(ValoreTestata(m_c, 9), QString::fromUtf16(k.atteso));
    }
}

TEST_F(ValoriLayoutTest, HeaderCaptionsAndValues)
{
    // The colon and the dash each become a space: "Rossi: Mario - Srl" prints "Rossi  Mario
    // Srl".
    m_testata.DestFattNom1 = u"Rossi: Mario - Srl"_s;
    m_testata.Cap = u"20100"_s;
    m_testata.DestFattCit = u"Milano"_s;
    m_testata.Prov = u"MI"_s;
    m_testata.DGG = 5;
    m_testata.DMM = 3;
    m_testata.DAA = 2024;
    m_testata.NomeDoc = u"Fattura"_s;
    // Printed without its sign: -4 gives "4" at code 25.
    m_testata.PercContrb3 = -4;
    // 0.1 prints as "10" at code 31, while 12.5 below prints nothing.
    m_testata.TrasportoDoc = 0.1;
    struct Caso {
        int tipo;
        int codice;
        const char16_t* nome;
        const char16_t* valore;
    };
    // Captions depend on TipoDocCorrente. Code 9 reads "Numero Fattura" for type 1 and "Numero
    // Ddt" for type 2, code 36 changes for type 4, and type 30 has "-" captions while still
    // printing values. Unknown code 99 has the caption "-" and no value.
    const Caso casi[] = {
        {1, 1, u"Nome Destinatario", u"Rossi  Mario   Srl"},
        {1, 4, u"CAP/Città/Pr Destinatario", u"20100 Milano MI"},
        {1, 8, u"Tipo Documento", u"Fattura"},
        {1, 9, u"Numero Fattura", u""},
        {2, 9, u"Numero Ddt", u""},
        {3, 10, u"Data", u"05/03/2024"},
        {30, 8, u"-", u"Fattura"},
        {30, 10, u"-", u"05/03/2024"},
        {1, 12, u"Legenda codici codifica quantità",
         u"1=A,2=E,3=G,4=H,5=M,6=P,7=S,8=T,9=K,0=Z Legge 413/91"},
        {1, 14, u"Scritta * * * SEGUE * * *", u"* * * SEGUE * * *"},
        {1, 18, u"Sconro 2 %", u""},
        {1, 25, u"Contributi %", u"4"},
        {1, 31, u"Trasporto %", u"10"},
        {1, 36, u"Data di Registrazione", u""},
        {4, 36, u"Valido fino al...", u""},
        {1, 99, u"-", u""},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        m_c.TipoDocCorrente = k.tipo;
        EXPECT_EQ(NomeTestata(m_c, k.codice), QString::fromUtf16(k.nome));
        EXPECT_EQ(ValoreTestata(m_c, k.codice), QString::fromUtf16(k.valore));
    }
    m_testata.TrasportoDoc = 12.5;
    EXPECT_EQ(ValoreTestata(m_c, 31), QString());
    EXPECT_TRUE(TestataFinale(20));
    EXPECT_FALSE(TestataFinale(27));
}

TEST_F(ValoriLayoutTest, CashVatAnnotationNeedsTheSettingAndTheDocument)
{
    struct Caso {
        bool impostazione;
        int perCassa;
        const char16_t* nome;
        const char16_t* valore;
    };
    // The setting alone changes only the caption; the legal text is printed only when IvaCassaOk
    // is on and the document has TpIvaPerCassa 1.
    const Caso casi[] = {
        {false, 0, u"Annotazione IVA ", u""},
        {false, 1, u"Annotazione IVA ", u""},
        {true, 0, u"Annotazione IVA \"per cassa\"", u""},
        {true, 1, u"Annotazione IVA \"per cassa\"",
         u"Operazione con imposta ad esigibilità differita, ex art. 7, DL n. 185/2008"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::to_string(k.impostazione) + "/" + std::to_string(k.perCassa));
        base::impostazioni().IvaCassaOk = k.impostazione;
        m_testata.TpIvaPerCassa = k.perCassa;
        EXPECT_EQ(NomeTestata(m_c, 29), QString::fromUtf16(k.nome));
        EXPECT_EQ(ValoreTestata(m_c, 29), QString::fromUtf16(k.valore));
    }
}

TEST(CaptionsLayout, ElectronicInvoiceCodes)
{
    struct Caso {
        int codice;
        const char16_t* nome;
    };
    // The cases probe the edges of the captioned ranges: 47 has a caption and 48 none, then 68 and
    // 69, then 92 and 93. The values 0, -1 and 240 give empty strings.
    const Caso casi[] = {
        {-1, u""},
        {0, u""},
        {1, u"Sog. che Trasmette - Paese"},
        {2, u"S.T. - P.IVA/CF"},
        {5, u"Mittente - Paese (IT)"},
        {18, u"Mitt - Nazione (IT)"},
        {29, u"Mitt - Data Iscriz. Albo"},
        {33, u"Rif. Amministrazione"},
        {34, u"P. non Residente - Indirizzo"},
        {47, u"Rapp - Rag. Sociale"},
        {48, u""},
        {50, u""},
        {51, u"Tipo Documento"},
        {57, u"Rif. Amministrazione 1.2.6"},
        {68, u"Cl - pec"},
        {69, u""},
        {70, u""},
        {71, u"Pagamento - Condizioni"},
        {72, u"Pag. - riga 1 "},
        {76, u"Pag. - riga 5 "},
        {77, u"Dati Ordine/Contr... riga 1"},
        {81, u"Dati Ordine/Contr... riga 5"},
        {84, u"Tipo Ritenuta d'acconto"},
        {91, u"Data di Consegna"},
        {92, u"Stato del documento"},
        {93, u""},
        {240, u""},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        EXPECT_EQ(NomeElettronico(k.codice), QString::fromUtf16(k.nome));
    }
}

TEST(CaptionsLayout, ArchiveFieldNamesWithinTheFieldCount)
{
    auto clienti = std::make_unique<archive::RecArchivio>();
    // Only the first Arita fields count: field 4 has a name but is past the count of 3, so it
    // reads as empty.
    clienti->Arita = 3;
    clienti->DatiCampi[1].NomeCampo = u"Codice"_s;
    clienti->DatiCampi[2].NomeCampo = u"Ragione Sociale"_s;
    clienti->DatiCampi[3].NomeCampo = u"Città"_s;
    clienti->DatiCampi[4].NomeCampo = u"Oltre il conteggio"_s;
    struct Caso {
        int n;
        const char16_t* nome;
    };
    // Fields are one-based; 0, negative and out-of-range numbers give empty strings, and so does a
    // null archive.
    const Caso casi[] = {{-1, u""},     {0, u""}, {1, u"Codice"}, {2, u"Ragione Sociale"},
                         {3, u"Città"}, {4, u""}, {241, u""}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.n);
        EXPECT_EQ(NomeCampoArchivio(clienti.get(), k.n), QString::fromUtf16(k.nome));
    }
    EXPECT_EQ(NomeCampoArchivio(nullptr, 1), QString());
}

TEST_F(ValoriLayoutTest, AdditionalDataNamesComeFromTheLayoutOrTheType)
{
    // NomiDatiAggDoc[1] names dato 2, so the numbers are one-based.
    m_parametri.NomiDatiAggDoc[1] = u"Porto"_s;
    m_testata.RISPOSTE3[1] = u" Franco "_s;
    EXPECT_EQ(NomeDatoAgg(m_c, 2), u"Porto"_s);
    // Once the layout names any dato, only the layout's names are used, so dato 2 loses the type's
    // name.
    m_layout->NomiDatiAgg[0] = u"Vettore"_s;
    EXPECT_EQ(NomeDatoAgg(m_c, 2), QString()) << "the layout names some: its own count";
    EXPECT_EQ(NomeDatoAgg(m_c, 1), u"Vettore"_s);
    // Dato 34 has the caption "-".
    EXPECT_EQ(NomeDatoAgg(m_c, 34), u"-"_s);
    // The answer is trimmed: " Franco " prints "Franco".
    EXPECT_EQ(ValoreDatoAgg(m_c, 2), u"Franco"_s);
    m_c.VisualizzaDimensioneDati = true;
    // With VisualizzaDimensioneDati set, the value shows the dato's name instead of its answer.
    EXPECT_EQ(ValoreDatoAgg(m_c, 1), u"Vettore"_s);
}

TEST_F(ValoriLayoutTest, GiftRowPrintsPricesButNoAmounts)
{
    // RigaOmaggio marks OMG rows as gifts: prices at codes 5 and 8 still print, amounts at codes
    // 7, 9 and 20 do not.
    const docstore::ARTC& r = m_righe.emplace_back(riga(u"OMG"_s, u"Campione"_s, 2, 10));
    EXPECT_EQ(ValoreDettaglio(m_c, 5, &r), u"10,00"_s);
    EXPECT_EQ(ValoreDettaglio(m_c, 8, &r), u"10,00"_s);
    EXPECT_EQ(ValoreDettaglio(m_c, 7, &r), QString());
    EXPECT_EQ(ValoreDettaglio(m_c, 9, &r), QString());
    EXPECT_EQ(ValoreDettaglio(m_c, 20, &r), QString());
    const docstore::ARTC& v = m_righe.emplace_back(riga(u"A1"_s, u"Vite"_s, 2, 10));
    // An ordinary row with the same numbers: 2 × 10 = 20,00, and 20 × 1,22 = 24,40.
    EXPECT_EQ(ValoreDettaglio(m_c, 7, &v), u"20,00"_s);
    EXPECT_EQ(ValoreDettaglio(m_c, 20, &v), u"24,40"_s);
    EXPECT_EQ(ValoreDettaglio(m_c, 41, &v), u"2"_s);
}

TEST_F(ValoriLayoutTest, Issue83_DetailCodeEighteenPrintsTheArticleFieldTheLayoutNames)
{
    // Detail code 18 takes its caption from CampoAggDettaglio and passes the same name to
    // CampoArticoloDaNome.
    m_layout->CampoAggDettaglio = u"Codice a Barre"_s;
    QString chiesto;
    m_servizi.CampoArticoloDaNome = [&chiesto](const docstore::ARTC& r, const QString& nome) {
        chiesto = nome;
        return r.REC.CodArt == u"A1"_s ? u" 8001234510001 "_s : QString();
    };
    const docstore::ARTC& a = m_righe.emplace_back(riga(u"A1"_s, u"Vite"_s, 1, 1));
    const docstore::ARTC& b = m_righe.emplace_back(riga(u"ZZ"_s, u"Nota"_s, 0, 0));
    EXPECT_EQ(NomeDettaglio(m_c, 18), u"Codice a Barre"_s);
    // The service's answer is trimmed.
    EXPECT_EQ(ValoreDettaglio(m_c, 18, &a), u"8001234510001"_s);
    EXPECT_EQ(chiesto, u"Codice a Barre"_s);
    // An article for which the service has no value prints nothing.
    EXPECT_EQ(ValoreDettaglio(m_c, 18, &b), QString());
}

TEST_F(ValoriLayoutTest, Issue83_ARowWithoutVatPrintsNoRate)
{
    const docstore::ARTC& a = m_righe.emplace_back(riga(u"A1"_s, u"Vite"_s, 1, 1));
    docstore::ARTC senza = riga(QString(), u"segue la descrizione"_s, 0, 0);
    senza.REC.IVA3 = 0;
    const docstore::ARTC& b = m_righe.emplace_back(senza);
    EXPECT_EQ(ValoreDettaglio(m_c, 6, &a), u"22"_s);
    // VAT 0 prints no rate at all, rather than "0".
    EXPECT_EQ(ValoreDettaglio(m_c, 6, &b), QString());
}

TEST_F(ValoriLayoutTest, DittoMarksRepeatOnANewPage)
{
    // With VirgoletteOk, a row whose description repeats the previous row's prints ditto marks
    // instead.
    m_parametri.VirgoletteOk = true;
    const docstore::ARTC& a = m_righe.emplace_back(riga(u"A1"_s, u"Vite"_s, 1, 1));
    const docstore::ARTC& b = m_righe.emplace_back(riga(u"A1"_s, u"Vite"_s, 1, 1));
    const docstore::ARTC& d = m_righe.emplace_back(riga(u"A1"_s, u"Vite"_s, 1, 1));
    EXPECT_EQ(ValoreDettaglio(m_c, 2, &a), u"Vite"_s);
    EXPECT_EQ(ValoreDettaglio(m_c, 2, &b), u"\"   \"   \""_s);
    // Starting a page forgets the previous row, so the next repeat prints in full.
    IniziaPaginaValori(m_c);
    EXPECT_EQ(ValoreDettaglio(m_c, 2, &d), u"Vite"_s);
}

TEST_F(ValoriLayoutTest, RunningSubtotalsCloseOnASpecialRow)
{
    m_parametri.SubtotaliRigheOk = true;
    const docstore::ARTC& a = m_righe.emplace_back(riga(u"A1"_s, u"Vite"_s, 2, 1));
    const docstore::ARTC& b = m_righe.emplace_back(riga(u"A2"_s, u"Dado"_s, 3, 1));
    const docstore::ARTC& s = m_righe.emplace_back(riga(u"*P"_s, u"Subtotale"_s, 0, 0));
    const docstore::ARTC& d = m_righe.emplace_back(riga(u"A3"_s, u"Rondella"_s, 4, 1));
    // Sets up the running subtotals before the first row is read.
    IniziaValoriDettaglio(m_c);
    EXPECT_EQ(ValoreDettaglio(m_c, 3, &a), u"2"_s);
    EXPECT_EQ(ValoreDettaglio(m_c, 3, &b), u"3"_s);
    // A price row hides its quantity code; the quantity's accumulator still closes.
    EXPECT_EQ(ValoreDettaglio(m_c, 3, &s), QString());
    // The price row (*P, kind 2) set the quantity subtotal back to 0; the next row starts it again
    // at 4.
    EXPECT_EQ(m_c.subtotali[0], 0);
    EXPECT_EQ(ValoreDettaglio(m_c, 3, &d), u"4"_s);
    EXPECT_EQ(m_c.subtotali[0], 4);

    const docstore::ARTC& q = m_righe.emplace_back(riga(u"*Q"_s, u"Subtotale"_s, 0, 0));
    // Amounts at code 7 print with two decimals: 2 × 1 = 2,00.
    EXPECT_EQ(ValoreDettaglio(m_c, 7, &a), u"2,00"_s);
    EXPECT_EQ(ValoreDettaglio(m_c, 7, &b), u"3,00"_s);
    EXPECT_EQ(ValoreDettaglio(m_c, 9, &q), QString()) << "a quantity row hides its amounts";
}

TEST_F(ValoriLayoutTest, HiddenPricesKeepSpecialRowsUnlessTotalsAreHiddenToo)
{
    const docstore::ARTC& a = m_righe.emplace_back(riga(u"A1"_s, u"Vite"_s, 2, 10));
    const docstore::ARTC& s = m_righe.emplace_back(riga(u"*P"_s, u"Spese"_s, 1, 5));
    // SenzaPrezziOk hides the prices of ordinary rows but keeps their quantities and the price of
    // the *P row.
    m_c.SenzaPrezziOk = true;
    EXPECT_EQ(ValoreDettaglio(m_c, 5, &a), QString());
    EXPECT_EQ(ValoreDettaglio(m_c, 3, &a), u"2"_s);
    EXPECT_EQ(ValoreDettaglio(m_c, 5, &s), u"5,00"_s);
    // SenzaTotaliOk also hides the special rows' prices and the document total at code 15.
    m_c.SenzaTotaliOk = true;
    EXPECT_EQ(ValoreDettaglio(m_c, 5, &s), QString());
    EXPECT_EQ(ValoreTotale(m_c, 15), QString());
}

TEST_F(ValoriLayoutTest, TaxBeyondTheFourSlotsPrintsAGift)
{
    // The slots give 22 + 5 + 0 + 1 = 28 of tax through ImpostaAliquotaArr, while the header says
    // 31; the 3 left over has no slot.
    m_testata.ALQ_IVA = {22, 10, 0, 4};
    m_testata.TOTALI_IMP = {100, 50, 0, 25};
    m_testata.TOT_IMPOSTA = 22 + 5 + 1 + 3;  // 3 of tax on a gift
    // Sets OmaggioExtraOk here, where the header tax exceeds the per-slot sum.
    IniziaValoriDettaglio(m_c);
    EXPECT_TRUE(m_c.OmaggioExtraOk);
    // Slot n uses codes 3n-2, 3n-1 and 3n for rate, taxable and tax. With the flag set, slot 4's
    // codes 10, 11 and 12 show no rate, "Omaggio" and the 3,00 excess.
    EXPECT_EQ(NomeTotale(m_c, 11), u"Totale imponibile 4"_s);
    EXPECT_EQ(ValoreTotale(m_c, 11), u"Omaggio"_s);
    EXPECT_EQ(ValoreTotale(m_c, 12), u"3,00"_s);
    EXPECT_EQ(ValoreTotale(m_c, 10), QString());
    EXPECT_EQ(ValoreTotale(m_c, 2), u"100,00"_s);
    EXPECT_EQ(ValoreTotale(m_c, 3), u"22,00"_s);

    m_testata.TOT_IMPOSTA = 28;
    // With the header tax equal to the sum, slot 4 prints its own rate 4 and its taxable 25,00.
    IniziaValoriDettaglio(m_c);
    EXPECT_FALSE(m_c.OmaggioExtraOk);
    EXPECT_EQ(ValoreTotale(m_c, 11), u"25,00"_s);
    EXPECT_EQ(ValoreTotale(m_c, 10), u"4"_s);
}

TEST_F(ValoriLayoutTest, Issue71_UnusedVatSlotPrintsItsRateEmptyLikeItsTaxable)
{
    // Slot 1 at 22 %, slot 2 a used 0 % slot, slots 3 and 4 unused.
    m_testata.ALQ_IVA = {22, 0, 0, 0};
    m_testata.TOTALI_IMP = {100, 50, 0, 0};
    m_testata.TOT_IMPOSTA = 22;
    // Slot 2 has a taxable of 50 at 0 %, so its rate prints "0"; slots 3 and 4 have no taxable and
    // print neither rate nor taxable.
    IniziaValoriDettaglio(m_c);
    ASSERT_FALSE(m_c.OmaggioExtraOk);
    struct Caso {
        int codice;
        const char16_t* valore;
    };
    const Caso casi[] = {
        {1, u"22"}, {2, u"100,00"}, {4, u"0"}, {5, u"50,00"},
        {7, u""},   {8, u""},       {10, u""}, {11, u""},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        EXPECT_EQ(ValoreTotale(m_c, k.codice), QString::fromUtf16(k.valore));
    }
}

TEST_F(ValoriLayoutTest, TotalsCaptionsAndValues)
{
    m_testata.TOT_IMPONIBILE = 100;
    m_testata.TOT_SCONTOF = 25;
    m_testata.TOT_NON_SOGG = 10;
    m_testata.SPEBOLLI = 2;
    m_testata.TOT_FATTURA = 0;
    struct Caso {
        int codice;
        const char16_t* nome;
        const char16_t* valore;
    };
    // Code 63 is Lordo minus Imponibile: 133,00 − 100,00 = 33,00. Code 15 prints "0,00" from a
    // zero TOT_FATTURA, while codes without data print nothing; 64 is past the last code and has
    // no caption.
    const Caso casi[] = {
        {1, u"Aliquota IVA 1", u""},
        {13, u"TOTALE imponibile", u"100,00"},
        {15, u"TOTALE documento", u"0,00"},
        {17, u"Sconto cumulativo %", u"20"},
        {21, u"Totale Lordo", u"133,00"},
        {22, u"Totale Netto", u"108,00"},
        {26, u"Totale Contributi", u""},
        {28, u"Totale con Ritenuta d'Acc.", u""},
        {30, u"Descrizione IVA 1", u""},
        {38, u"Arrotondamento sul 1° Imp.", u""},
        {50, u"Tot. \"C1\"", u""},
        {63, u"Valore Sconto (Lordo-Imponibile)", u"33,00"},
        {64, u"", u""},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        EXPECT_EQ(NomeTotale(m_c, k.codice), QString::fromUtf16(k.nome));
        EXPECT_EQ(ValoreTotale(m_c, k.codice), QString::fromUtf16(k.valore));
    }
}

TEST(AllineamentiLayout, DefaultAlignments)
{
    EXPECT_EQ(AllineaTestata(9), 1);
    EXPECT_EQ(AllineaTestata(20), 3);
    EXPECT_EQ(AllineaTestata(42), 1);
    EXPECT_EQ(AllineaDettaglio(2), 1);
    EXPECT_EQ(AllineaDettaglio(3), 3);
    EXPECT_EQ(AllineaDettaglio(47), 1);
    EXPECT_EQ(AllineaTotale(31), 1);
    EXPECT_EQ(AllineaTotale(15), 3);
    // Shape captions start with their number and a dash, and TipoDaCaption reads that number back;
    // the unknown type 7 has no caption.
    EXPECT_EQ(NomeTipoDisegno(4), u"4-Ellisse"_s);
    EXPECT_EQ(NomeTipoDisegno(7), QString());
    EXPECT_EQ(TipoDaCaption(u"6-Rettangolo arrotondato pieno"_s), 6);
}

}  // namespace
