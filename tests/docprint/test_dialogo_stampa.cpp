/*
 * Checks the helpers behind the print dialog: the range of document numbers to print and the
 * filters by list of numbers and by period. It also covers the posting rows kept as a
 * bar-separated text, the caption and command of each mode, the period list and the layout name
 * for a module. Every helper takes its inputs as arguments and returns a value, so the tests need
 * no setup and share no state.
 */
#include "docprint/dialogo_stampa.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

// Options for several documents from da to a, with 40 as the last document; the period and list
// filters stay at their defaults.
OpzioniStampaDocumenti piuDocumenti(int da, int a)
{
    OpzioniStampaDocumenti o;
    o.unSoloDocumento = false;
    o.daNumero = da;
    o.aNumero = a;
    o.ultimoDocumento = 40;
    return o;
}

}  // namespace

TEST(DialogoStampa, RangeFollowsTheChoiceOfDocuments)
{
    OpzioniStampaDocumenti uno;
    uno.numero = 12;
    // A single document gives a range of just that number.
    IntervalloStampa r = IntervalloDocumenti(uno);
    EXPECT_EQ(r.primo, 12);
    EXPECT_EQ(r.ultimo, 12);

    r = IntervalloDocumenti(piuDocumenti(5, 9));
    EXPECT_EQ(r.primo, 5);
    EXPECT_EQ(r.ultimo, 9);
    // A start above the end gives an empty range.
    EXPECT_TRUE(IntervalloDocumenti(piuDocumenti(9, 5)).vuoto());

    // Document 0 is none: a 0 typed never reaches document 1 twice or alone.
    OpzioniStampaDocumenti zero;
    zero.numero = 0;
    EXPECT_TRUE(IntervalloDocumenti(zero).vuoto());
    // A start of 0 is raised to 1, the first real document.
    r = IntervalloDocumenti(piuDocumenti(0, 3));
    EXPECT_EQ(r.primo, 1);
    EXPECT_EQ(r.ultimo, 3);

    OpzioniStampaDocumenti periodo = piuDocumenti(5, 9);
    periodo.periodo = 3;
    // Any period other than 0 ignores from and to and covers 1 to the last document, here 1 to 40.
    r = IntervalloDocumenti(periodo);
    EXPECT_EQ(r.primo, 1);
    EXPECT_EQ(r.ultimo, 40);
}

TEST(DialogoStampa, ListOfNumbersBoundsTheRangeAndFiltersPositions)
{
    OpzioniStampaDocumenti o = piuDocumenti(1, 40);
    o.soloNumeri = true;
    o.listaNumeri = u"7 3  12"_s;
    // With soloNumeri the range runs from the smallest to the largest number in the list, here 3
    // to 12. Runs of spaces between the numbers are skipped.
    const IntervalloStampa r = IntervalloDocumenti(o);
    EXPECT_EQ(r.primo, 3);
    EXPECT_EQ(r.ultimo, 12);
    std::vector<int> presi;
    for (int n = r.primo; n <= r.ultimo; ++n)
        if (NumeroInLista(o, n))
            presi.push_back(n);
    // NumeroInLista then drops the unlisted numbers in between, so of 3 to 12 only 3, 7 and 12
    // remain.
    EXPECT_EQ(presi, (std::vector<int>{3, 7, 12}));

    o.listaNumeri = u"abc def"_s;
    // A list with no number at all gives an empty range.
    EXPECT_TRUE(IntervalloDocumenti(o).vuoto());

    o.soloNumeri = false;
    // Without soloNumeri every number passes.
    EXPECT_TRUE(NumeroInLista(o, 99));
}

TEST(DialogoStampa, PeriodFilterByMonthQuarterAndWorkingDay)
{
    struct Caso {
        int periodo;
        int giorno, mese, anno;
        bool atteso;
    };
    // 15/05/2025 is passed as the reference day. Period 0 takes any date, and 3 takes March but
    // not April. Periods 13 and 16 take dates in the first and fourth quarter, while 14 rejects
    // March. Period 19 takes 14 May but not the reference day itself.
    const std::vector<Caso> casi = {
        {0, 1, 1, 2025, true},   {3, 10, 3, 2025, true},  {3, 10, 4, 2025, false},
        {13, 31, 3, 2025, true}, {14, 1, 3, 2025, false}, {16, 1, 12, 2025, true},
        {17, 5, 8, 2024, true},  {19, 14, 5, 2025, true}, {19, 15, 5, 2025, false},
        {18, 13, 5, 2025, true}, {22, 17, 5, 2025, true}, {20, 15, 5, 2024, false},
        {21, 1, 6, 2025, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.periodo);
        OpzioniStampaDocumenti o = piuDocumenti(1, 40);
        o.periodo = c.periodo;
        EXPECT_EQ(DocumentoNelPeriodo(o, c.giorno, c.mese, c.anno, u"15/05/2025"_s), c.atteso);
    }
}

TEST(DialogoStampa, PostingTextRoundTripsThroughTheRows)
{
    // The default text reads into three rows: the first active, the second with account 05 and the
    // third with code EIF01. It writes back unchanged.
    const RegistrazioniPN d = ImpostaRegistrazioniPN(TestoRegistrazioniDefault.toString());
    EXPECT_TRUE(d[0].attiva);
    EXPECT_EQ(d[1].conto, u"05"_s);
    EXPECT_EQ(d[2].codice, u"EIF01"_s);
    EXPECT_EQ(TestoRegistrazioniPN(d), TestoRegistrazioniDefault.toString());

    // Each row is a flag, an account and a code, with S for active and N for not, and a bar after
    // every field.
    const QString misto = u"S|02|VEN01|N|03|IVA01|S|||"_s;
    EXPECT_EQ(TestoRegistrazioniPN(ImpostaRegistrazioniPN(misto)), misto);
    EXPECT_EQ(TestoRegistrazioniPN(ImpostaRegistrazioniPN(TestoRegistrazioniAzzerato.toString())),
              TestoRegistrazioniAzzerato.toString());

    // Too short or only bars: the default.
    for (const QString& t : {QString(), u"|||||||||"_s, u"S|04|"_s})
        EXPECT_EQ(TestoRegistrazioniPN(ImpostaRegistrazioniPN(t)),
                  TestoRegistrazioniDefault.toString());
}

TEST(DialogoStampa, PostingValuesLoseBarsAndControlCharacters)
{
    // Rows not set write as N with an empty account and code.
    RegistrazioniPN r;
    r[0] = {true, u"0\t4"_s, u"A|B"_s};
    // The tab inside the account is dropped, giving 04. The bar inside the code becomes a space so
    // it cannot split the fields.
    EXPECT_EQ(TestoRegistrazioniPN(r), u"S|04|A B|N|||N|||"_s);
}

TEST(DialogoStampa, PostingTextOfTheHeaderElseTheSharedSetting)
{
    // The header's own text wins when it holds values.
    EXPECT_EQ(TestoRegistrazioniPN(LeggiRegistrazioniPN(u"S|01|X|N|||N|||"_s, u"S|02|Y|"_s)),
              u"S|01|X|N|||N|||"_s);
    // A header text of only bars falls back to the shared setting.
    EXPECT_EQ(TestoRegistrazioniPN(LeggiRegistrazioniPN(u"|||"_s, u"S|02|Y|S|||S|||"_s)),
              u"S|02|Y|S|||S|||"_s);
    // With both texts empty, the default is used.
    EXPECT_EQ(TestoRegistrazioniPN(LeggiRegistrazioniPN(QString(), QString())),
              TestoRegistrazioniDefault.toString());
}

TEST(DialogoStampa, PostingRowsAreCompleteOnlyWithAccountAndCode)
{
    EXPECT_TRUE(
        RegistrazioniComplete(ImpostaRegistrazioniPN(TestoRegistrazioniDefault.toString())));
    // With no active row the rows are not complete.
    EXPECT_FALSE(RegistrazioniComplete(ImpostaRegistrazioniPN(u"N|04|EIF01|N|||N|||"_s)));
    EXPECT_FALSE(
        RegistrazioniComplete(ImpostaRegistrazioniPN(TestoRegistrazioniAzzerato.toString())));
    // One active row with account and code is complete even when the rows around it are off.
    EXPECT_TRUE(RegistrazioniComplete(ImpostaRegistrazioniPN(u"N|||S|05|IVA|N|||"_s)));
}

TEST(DialogoStampa, EachModeHasItsCaptionAndCommand)
{
    struct Caso {
        int modo;
        const char16_t* titolo;
        const char16_t* comando;
    };
    // Modes 9 and 12 give the same caption and command as 2 and 0. Modes 2, 4 and 9 have an empty
    // command.
    const std::vector<Caso> casi = {
        {0, u"Esporta", u"Button_Exp"},
        {1, u"Stampa", u"BitBtn1_St"},
        {2, u"Creazione Filconad", u""},
        {3, u"Crea il documento in formato Elettronico -", u"Button_Elct"},
        {4, u"Invia documento tramite pec", u""},
        {5, u"Contabilizza documento -", u"BitBtn6b_ScarDoc"},
        {6, u"Crea documento in PDF", u"BitBtn_Pdf"},
        {7, u"Invia documento per Email", u"Button_Email"},
        {9, u"Creazione Filconad", u""},
        {12, u"Esporta", u"Button_Exp"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.modo);
        EXPECT_EQ(TitoloModo(c.modo), QString::fromUtf16(c.titolo));
        EXPECT_EQ(ComandoModo(c.modo), QString::fromUtf16(c.comando));
    }
    // Both arguments choose the page, which is a relative path with backslashes.
    EXPECT_EQ(PaginaAiutoStampa(0, 3), u"vendite\\esporta_documenti.html"_s);
    EXPECT_EQ(PaginaAiutoStampa(5, 6), u"acquisti\\stampa_ddt_ac.html"_s);
    EXPECT_EQ(PaginaAiutoStampa(9, 1), u"vendite\\crea_file_filconad.html"_s);
}

TEST(DialogoStampa, PeriodItemsAndCaptions)
{
    const QStringList v = VociPeriodo();
    // The items are indexed by the period numbers used above: period 13 is the first quarter in
    // both.
    ASSERT_EQ(v.size(), 23);
    EXPECT_EQ(v[13], u"I° Trimestre"_s);
    EXPECT_EQ(v[21], u"Domani "_s);
    EXPECT_EQ(EtichettaPeriodo(4), u"solo mese di"_s);
    EXPECT_EQ(EtichettaPeriodo(15), u"solo il"_s);
    EXPECT_EQ(EtichettaPeriodo(17), u"solo"_s);
    EXPECT_EQ(EtichettaPeriodo(19), u"periodo"_s);
    EXPECT_EQ(FormatoEsportaDaTesto(u"txt (Datev)"_s), 7);
    // An export format text that is not known gives 0.
    EXPECT_EQ(FormatoEsportaDaTesto(u"Tarvo"_s), 0);
}

TEST(DialogoStampa, AModuleWithoutANameIsTheEmptyLayout)
{
    // Module numbers count from 1, so number 1 reads nomi[0].
    std::array<QString, 6> nomi{u"FAT01"_s, u"-"_s, {}, u"DDT.Pdp"_s, u"X"_s, u"COPIA"_s};
    EXPECT_EQ(NomeModuloSemplice(nomi, 1, false, true), u"FAT01.Pdp"_s);
    EXPECT_EQ(NomeModuloSemplice(nomi, 1, true, false), u"FAT01_Pdf"_s);
    // A dash and an empty name both give Vuoto, the empty layout.
    EXPECT_EQ(NomeModuloSemplice(nomi, 2, false, true), u"Vuoto.Pdp"_s);
    EXPECT_EQ(NomeModuloSemplice(nomi, 3, true, true), u"Vuoto.Pdp"_s);
    // A name that already ends in .Pdp is returned as is.
    EXPECT_EQ(NomeModuloSemplice(nomi, 4, false, true), u"DDT.Pdp"_s);
    // Number 9 is past the six names and returns the last one, COPIA. Nothing is added to it when
    // both flags are false.
    EXPECT_EQ(NomeModuloSemplice(nomi, 9, false, false), u"COPIA"_s);
}
