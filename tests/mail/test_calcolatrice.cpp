/*
 * Checks the mail calculator helpers against fixed cases: the decimals menu that maps a choice to
 * a picture code, and evaluation of an expression into a shown result, a value and roll lines. It
 * also covers how a pasted value joins an expression, the history that ignores case, and the
 * function menu. Each test starts from reset global state with SeparatoreMigliaia at 0, because
 * the expected strings depend on it. The number-reader test changes that setting case by case.
 */
#include "base/calcolatrice.h"
#include "base/impostazioni.h"
#include "base/numeri.h"
#include "mail/calcolatrice.h"
#include "platform/state_reset.h"
#include "support/print_qstring.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class CalcolatriceFormule : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::resetAllState();
        // Expected texts such as "1.234,50" assume this separator value.
        base::impostazioni().SeparatoreMigliaia = 0;
    }
};

TEST_F(CalcolatriceFormule, DecimalsChoiceGivesItsPictureCode)
{
    // These are the seven codes in menu order. With decimals off, every choice gives 1.
    const std::vector<int> codici = {1, 21, 10, 13, 16, 25, 29};
    for (int i = 0; i < int(codici.size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mail::CodiceDecimali(true, i), codici[std::size_t(i)]);
        EXPECT_EQ(mail::CodiceDecimali(false, i), 1);
    }
    // Choice 23 gives the last code (29) and -1 gives 1, so choices past either end behave like
    // the nearest end of the list.
    EXPECT_EQ(mail::CodiceDecimali(true, 23), 29);
    EXPECT_EQ(mail::CodiceDecimali(true, -1), 1);
    // The menu texts line up with the codes: there are seven entries, and the third is labelled
    // two digits.
    EXPECT_EQ(mail::VociDecimali().size(), 7);
    EXPECT_EQ(mail::VociDecimali().at(2), u" 2 cifre"_s);
}

TEST_F(CalcolatriceFormule, EvaluationShowsTheResultAndWritesTheRollLines)
{
    // Each case gives the input text, the picture code, the expected shown result, the error code
    // and the lines written to the roll.
    struct Caso {
        QString testo;
        int codice;
        QString risultato;
        int errore;
        QStringList rotolo;
    };
    // Results use comma decimals and point thousands. Code 1 shows 25/2 as 13, code 10 shows it as
    // 12,50, and code 29 shows eight decimals. Leading blanks and tabs are dropped before the roll
    // line is built. An error shows 0 and adds a second roll line with the evaluator's message. An
    // empty text still yields "=0".
    const std::vector<Caso> casi = {
        {u"2+3"_s, 10, u"5"_s, 0, {u"2+3=5"_s}},
        {u"25/2"_s, 10, u"12,50"_s, 0, {u"25/2=12,50"_s}},
        {u" \t25/2 "_s, 1, u"13"_s, 0, {u"25/2=13"_s}},
        {u"1234,5"_s, 10, u"1.234,50"_s, 0, {u"1234,5=1.234,50"_s}},
        {u"2/3"_s, 29, u"0,66666667"_s, 0, {u"2/3=0,66666667"_s}},
        {u"1+FOO"_s,
         10,
         u"0"_s,
         base::CalcoloTestoInPiu,
         {u"1+FOO=0"_s, u">>> Errore >>> "_s + base::TestoErroreCalcolo(10)}},
        {u"10%"_s, 10, u"0,10"_s, 0, {u"10%=0,10"_s}},
        {u"(2+3"_s,
         10,
         u"0"_s,
         base::CalcoloMancaChiusa,
         {u"(2+3=0"_s, u">>> Errore >>> "_s + base::TestoErroreCalcolo(3)}},
        {QString(), 10, u"0"_s, 0, {u"=0"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        const mail::Valutazione v = mail::ValutaEspressione(c.testo, c.codice);
        EXPECT_EQ(v.risultato, c.risultato);
        EXPECT_EQ(v.codiceErrore, c.errore);
        EXPECT_EQ(mail::RigheRotolo(v), c.rotolo);
        // On error the stored value is zeroed as well, not only the shown text.
        if (c.errore != 0) {
            EXPECT_EQ(v.valore, 0);
        }
    }
    EXPECT_FALSE(base::TestoErroreCalcolo(10).isEmpty());
    // 25/2 is exact in binary, so the value compares equal without a tolerance.
    EXPECT_DOUBLE_EQ(mail::ValutaEspressione(u"25/2"_s, 10).valore, 12.5);
    // The register keeps what the decimals hide.
    EXPECT_NEAR(mail::ValutaEspressione(u"2/3"_s, 10).valore, 2.0 / 3, 1e-12);
}

TEST_F(CalcolatriceFormule, PlainNumberIsTheValueTheNumberReaderGives)
{
    // Each case sets the separator first, then checks a bare number against the value and text the
    // number reader gives.
    struct Caso {
        int separatore;  // SeparatoreMigliaia: 0 ".", 1 blank
        QString testo;
        int codice;
        double valore;
        QString risultato;
    };
    // With separator 0, "1.000" is read as 1000 while "12.5" and ".5" are read as decimals. Each
    // trailing "+" multiplies by 1000, so "5++" is 5,000,000. Under code 10, "2,567" is rounded to
    // 2,57 in both the text and the value. With separator 1, a blank groups thousands.
    const std::vector<Caso> casi = {
        {0, u"1.000"_s, 10, 1000, u"1.000"_s},
        {0, u"2.500"_s, 10, 2500, u"2.500"_s},
        {0, u"1.234,56"_s, 10, 1234.56, u"1.234,56"_s},
        {0, u"1.000.000"_s, 1, 1000000, u"1.000.000"_s},
        {0, u"5+"_s, 10, 5000, u"5.000"_s},
        {0, u"5++"_s, 1, 5000000, u"5.000.000"_s},
        {0, u"12.5"_s, 10, 12.5, u"12,50"_s},
        {0, u".5"_s, 10, 0.5, u"0,50"_s},
        {0, u"-3"_s, 10, -3, u"-3"_s},
        {0, u"2,567"_s, 10, 2.57, u"2,57"_s},
        {1, u"1 000"_s, 10, 1000, u"1 000"_s},
        {1, u"1.000"_s, 14, 1, u"1"_s},  // a point without a comma is a decimal point here
        {1, u"5+"_s, 10, 5000, u"5 000"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString() + " sep " + std::to_string(c.separatore));
        // The setting is changed before each call, so every case is read with its own separator.
        base::impostazioni().SeparatoreMigliaia = c.separatore;
        const mail::Valutazione v = mail::ValutaEspressione(c.testo, c.codice);
        EXPECT_EQ(v.codiceErrore, 0);
        EXPECT_NEAR(v.valore, c.valore, 1e-9);
        EXPECT_EQ(v.risultato, c.risultato);
    }
    // Expressions still go to the evaluator, whose point is a decimal point.
    base::impostazioni().SeparatoreMigliaia = 0;
    // "1:30" evaluates to 1.5: thirty sixtieths are added to one.
    EXPECT_NEAR(mail::ValutaEspressione(u"1.5*2"_s, 10).valore, 3, 1e-12);
    EXPECT_NEAR(mail::ValutaEspressione(u"1:30"_s, 10).valore, 1.5, 1e-9);
    // The numbers state flag must still be set after these evaluations.
    EXPECT_TRUE(base::statoNumeri().CalcolatriceNumeriOk);
}

TEST_F(CalcolatriceFormule, ValueIsAppendedAfterAnOperatorElseReplacesTheExpression)
{
    struct Caso {
        QString espressione;
        QString valore;
        QString atteso;
    };
    // A value goes after a trailing operator or an opening bracket, and otherwise replaces the
    // expression, as for a closed call or a trailing %. Thousands marks are removed from the
    // value, whether points or blanks, so "1.234,50" becomes "1234,50".
    const std::vector<Caso> casi = {
        {u"3*"_s, u"12,50"_s, u"3*12,50"_s},
        {u"3"_s, u"12,50"_s, u"12,50"_s},
        {QString(), u"1.234,50"_s, u"1234,50"_s},
        {u"(1+"_s, u"1 234,5"_s, u"(1+1234,5"_s},
        {u"2^"_s, u"3"_s, u"2^3"_s},
        {u"["_s, u"3"_s, u"[3"_s},
        {u"{"_s, u"3"_s, u"{3"_s},
        {u"8/"_s, u"2"_s, u"8/2"_s},
        {u"8-"_s, u"2"_s, u"8-2"_s},
        {u"SQRT(4)"_s, u"2"_s, u"2"_s},
        {u"5%"_s, u"2"_s, u"2"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.espressione.toStdString());
        EXPECT_EQ(mail::InserisciValore(c.espressione, c.valore), c.atteso);
    }
}

TEST_F(CalcolatriceFormule, HistoryKeepsOneEntryPerExpressionWhateverTheCase)
{
    QStringList storico;
    // A duplicate is matched ignoring case, and empty text is refused. The return value tells
    // whether an entry was added, and entries keep their insertion order.
    EXPECT_TRUE(mail::AggiungiStorico(storico, u"sqrt(4)"_s));
    EXPECT_FALSE(mail::AggiungiStorico(storico, u"SQRT(4)"_s));
    EXPECT_FALSE(mail::AggiungiStorico(storico, QString()));
    EXPECT_TRUE(mail::AggiungiStorico(storico, u"2+3"_s));
    EXPECT_EQ(storico, (QStringList{u"sqrt(4)"_s, u"2+3"_s}));
}

TEST_F(CalcolatriceFormule, FunctionListIsSortedAndInsertsTheNameWithABracket)
{
    const QStringList voci = mail::VociFunzioni();
    // ASSERT rather than EXPECT, because first() and the loop below rely on the list being this
    // size.
    ASSERT_EQ(voci.size(), 18);
    QStringList ordinate = voci;
    ordinate.sort();
    EXPECT_EQ(voci, ordinate);
    // The inserted text is the entry's leading word followed by "(", so "SQRT   radice quadrata"
    // gives "SQRT(".
    EXPECT_EQ(mail::FunzioneDaVoce(voci.first()), u"ABS("_s);
    EXPECT_EQ(mail::FunzioneDaVoce(u"SQRT   radice quadrata"_s), u"SQRT("_s);
    for (const QString& v : voci) {
        SCOPED_TRACE(v.toStdString());
        // posizione and codice are output parameters that the evaluator fills.
        int posizione = 0, codice = 0;
        // Every listed function is one the evaluator knows.
        base::CalcolaEspressione(mail::FunzioneDaVoce(v) + u"1)"_s, posizione, codice);
        EXPECT_EQ(codice, 0);
    }
}

}  // namespace
