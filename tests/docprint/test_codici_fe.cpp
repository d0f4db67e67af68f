/*
 * Checks the code helpers that turn company setting indices into header codes, keep fixed code
 * lists at fixed positions, fill a ListaScelta with one of two document-kind sets, colour document
 * kinds and find codes in free text. The list tests rely on CodiceVoce taking the leading code out
 * of an entry such as "TD04    Nota di credito". Each test builds its own inputs and shares no
 * state with the others.
 */
#include "docprint/codici_fe.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;

TEST(CodiciFe, HeaderCodesFollowTheCompanySettings)
{
    // The flag alone picks the code: true gives LN and false gives LS.
    EXPECT_EQ(CodiceStatoLiquidazione(true), u"LN"_s);
    EXPECT_EQ(CodiceStatoLiquidazione(false), u"LS"_s);
    // In range, the code number is the index plus one (8 gives RF09, 18 gives RF19). Out-of-range
    // indices, 19 and -1, fall back to RF01, the same code as index 0.
    const std::vector<std::pair<int, QString>> regimi = {
        {0, u"RF01"_s}, {8, u"RF09"_s}, {18, u"RF19"_s}, {19, u"RF01"_s}, {-1, u"RF01"_s}};
    for (const auto& [indice, atteso] : regimi) {
        SCOPED_TRACE(indice);
        EXPECT_EQ(CodiceRegimeFiscale(indice), atteso);
    }
    // Index 2 is the only case that yields an empty string. Index 3 and the negative -4 fall back
    // to SU, the same code as index 0.
    const std::vector<std::pair<int, QString>> soci = {
        {0, u"SU"_s}, {1, u"SM"_s}, {2, QString()}, {3, u"SU"_s}, {-4, u"SU"_s}};
    for (const auto& [indice, atteso] : soci) {
        SCOPED_TRACE(indice);
        EXPECT_EQ(CodiceSocioUnico(indice), atteso);
    }
}

TEST(CodiciFe, ListsKeepTheirPositions)
{
    // ASSERT, not EXPECT, because the at() calls below would read past the end of a shorter list.
    ASSERT_EQ(TipiDocumentoOrdinari().size(), 19);
    // Positions 6 and 7 hold TD20 and then TD16, so the list is not in code order and callers must
    // use the named positions.
    EXPECT_EQ(CodiceVoce(TipiDocumentoOrdinari().at(6)), u"TD20"_s);
    EXPECT_EQ(CodiceVoce(TipiDocumentoOrdinari().at(7)), u"TD16"_s);
    // The whole entry is compared, so the padding between the code and the description is part of
    // what must stay.
    EXPECT_EQ(TipiDocumentoOrdinari().at(3), u"TD04    Nota di credito"_s);
    EXPECT_EQ(CodiceVoce(TipiDocumentoOrdinari().at(posizioneTD24)), u"TD24"_s);
    EXPECT_EQ(TipiDocumentoSemplificati().at(1), u"TD08 Nota di Credito semplificata"_s);
    // ASSERT guards the loop and the at(22) below against a shorter list.
    ASSERT_EQ(ModalitaPagamento().size(), 23);
    EXPECT_EQ(ModalitaPagamento().at(posizioneMP05), u"MP05   bonifico"_s);
    EXPECT_EQ(ModalitaPagamento().at(22), u"MP23   PagoPA"_s);
    EXPECT_EQ(CondizioniPagamento().at(posizioneTP02), u"TP02   pagamento completo"_s);
    EXPECT_EQ(TipiRitenuta().size(), 6);
    EXPECT_EQ(NatureEsenzione().size(), 25);
    EXPECT_EQ(CassePrevidenza().size(), 22);
    EXPECT_EQ(CodiceVoce(EsigibilitaIva().at(posizioneScissionePagamenti)), u"S"_s);
    // Each payment entry at position i carries the code MP plus i + 1 padded to two digits:
    // position 4 gives MP05 and position 22 gives MP23.
    for (int i = 0; i < ModalitaPagamento().size(); ++i)
        EXPECT_EQ(CodiceVoce(ModalitaPagamento().at(i)),
                  u"MP"_s + QString::number(i + 1).rightJustified(2, u'0'));
}

TEST(CodiciFe, DocumentKindListIsRefilledOnlyWhenItHoldsTheOtherSet)
{
    // l starts empty, so the first call must fill it whichever set is asked for.
    ListaScelta l;
    ElencoTipiDocumento(l, false);
    EXPECT_EQ(l.voci.size(), 19);
    l.posizione = 2;
    // Switching to the other set refills voci (19 to 3 entries) but leaves posizione as it was.
    ElencoTipiDocumento(l, true);
    EXPECT_EQ(l.voci.size(), 3);
    EXPECT_EQ(l.posizione, 2);
    l.voci[0] = u"cambiata"_s;
    // A call for the set already held does not refill, so the edited first entry survives.
    ElencoTipiDocumento(l, true);
    EXPECT_EQ(l.voci.at(0), u"cambiata"_s);
    ElencoTipiDocumento(l, false);
    EXPECT_EQ(l.voci.size(), 19);
    EXPECT_EQ(l.posizione, 2);
}

TEST(CodiciFe, DocumentKindColours)
{
    struct Caso {
        bool semplificata;
        int posizione;
        std::optional<quint32> colore;
    };
    // nullopt means no colour; the simplified and ordinary lists colour different positions, so
    // the flag must match the list the position came from.
    const std::vector<Caso> casi = {
        {true, 0, std::nullopt},  {true, 1, 16567778u},     {true, 2, 16777215u},
        {false, 0, std::nullopt}, {false, 3, 16567778u},    {false, 4, 16777215u},
        {false, 6, 15780518u},    {false, 11, 15780518u},   {false, 12, std::nullopt},
        {false, 14, 15793151u},   {false, 15, 15793151u},   {false, 16, 15780518u},
        {false, 17, 15780518u},   {false, 18, std::nullopt}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.posizione);
        EXPECT_EQ(ColoreTipoDocumento(c.semplificata, c.posizione), c.colore);
    }
}

TEST(CodiciFe, PaymentModeIsGuessedFromTheDescription)
{
    // Specific phrasings must win over generic words: "contanti presso Tesoreria" gives MP04, not
    // the MP01 of plain "contanti", and the SEPA variants with CORE or B2B give MP20 and MP21
    // rather than MP19. Blank text and text with no payment word give an empty code.
    const std::vector<std::pair<QString, QString>> casi = {
        {u"Bonifico bancario 30 gg"_s, u"MP05"_s},
        {u"Pagamento in contanti presso Tesoreria"_s, u"MP04"_s},
        {u"contanti"_s, u"MP01"_s},
        {u"Ri.Ba. 60 gg"_s, u"MP12"_s},
        {u"RIBA 30/60"_s, u"MP12"_s},
        {u"SEPA Direct Debit CORE"_s, u"MP20"_s},
        {u"SEPA direct debit B2B"_s, u"MP21"_s},
        {u"Sepa Direct Debit"_s, u"MP19"_s},
        {u"RID utenze"_s, u"MP10"_s},
        {u"RID veloce"_s, u"MP11"_s},
        {u"RID"_s, u"MP09"_s},
        {u"Assegno circolare"_s, u"MP03"_s},
        {u"assegno bancario"_s, u"MP02"_s},
        {u"Bollettino postale"_s, u"MP18"_s},
        {u"bollettino bancario"_s, u"MP07"_s},
        {u"Domiciliazione postale"_s, u"MP17"_s},
        {u"carta di credito"_s, u"MP08"_s},
        {u"PagoPA"_s, u"MP23"_s},
        {u"  "_s, QString()},
        {u"30 gg data fattura"_s, QString()},
    };
    for (const auto& [testo, codice] : casi) {
        SCOPED_TRACE(testo.toStdString());
        EXPECT_EQ(CodiceModalitaDaTesto(testo), codice);
        ListaScelta l{ModalitaPagamento(), 7};
        ModalitaPagamentoDaTesto(l, testo);
        // A code MPnn maps to position nn - 1 (MP05 gives 4). An empty code means
        // ModalitaPagamentoDaTesto must leave the starting position 7 untouched.
        const int attesa = codice.isEmpty() ? 7 : codice.mid(2).toInt() - 1;
        EXPECT_EQ(l.posizione, attesa);
    }
}

TEST(CodiciFe, CodeSelectionByNumberOrFirstWord)
{
    // A plain number selects by position ("5" gives 4); a code is matched case-insensitively
    // ("mp12" gives 11). A code from another list, 0, 99 and an empty string all give -1, so a
    // failed selection clears the starting position 2 instead of keeping it.
    const std::vector<std::pair<QString, int>> casi = {
        {u"5"_s, 4}, {u"mp12"_s, 11}, {u" TP02 "_s, -1}, {u"0"_s, -1}, {u"99"_s, -1}, {u""_s, -1}};
    for (const auto& [codice, posizione] : casi) {
        SCOPED_TRACE(codice.toStdString());
        ListaScelta l{ModalitaPagamento(), 2};
        SelezionaCodice(l, codice);
        EXPECT_EQ(l.posizione, posizione);
    }
    ListaScelta e{EsigibilitaIva(), 0};
    // A one-letter code works too: lowercase "s" finds the entry S at position 3.
    SelezionaCodice(e, u"s"_s);
    EXPECT_EQ(e.posizione, 3);
}

TEST(CodiciFe, IssuingPartyAndYesNoTexts)
{
    // Surrounding spaces and case are ignored; an unknown code gives 0.
    EXPECT_EQ(IndiceSoggettoEmittente(u" cc "_s), 1);
    EXPECT_EQ(IndiceSoggettoEmittente(u"TZ"_s), 2);
    EXPECT_EQ(IndiceSoggettoEmittente(u"XX"_s), 0);
    // A leading space and case are ignored, and "S" alone counts as yes; a null string is no.
    EXPECT_TRUE(TestoSiNo(u" si"_s));
    EXPECT_TRUE(TestoSiNo(u"S"_s));
    EXPECT_FALSE(TestoSiNo(u"No"_s));
    EXPECT_FALSE(TestoSiNo(QString()));
}
