/*
 * Tests the rounding-code helpers: turning a code into the chooser's control settings and back,
 * the text that describes a code, which codes the chooser offers, and the item lists that the
 * controls index into. Each test starts from reset global state, with the system data folder
 * pointed at a fresh temporary directory. A recording presenter captures every message shown, so a
 * test can assert that none or exactly one appeared.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "shell/arrotondamento.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using shell::ControlliArrotondamento;

namespace {

// Shared platform state is reset both before and after each test, so settings changed by one test
// cannot carry into the next.
class Arrotondamento : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test at once if the temporary directory could not be made, since the data
        // folder below would then point nowhere.
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        // The folder is stored with a trailing slash, as all the folder settings in these tests
        // are.
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    }
    void TearDown() override { platform::resetAllState(); }

    QTemporaryDir m_dir;
    // Declared before the guard, so the presenter is built first and is destroyed last, after the
    // guard that installs it has gone.
    base::RecordingPresenter m_presenter;
    base::ScopedPresenter m_guard{&m_presenter};
};

// Pairs a rounding code with the exact text expected for it; the text is a UTF-8 literal because
// some descriptions hold accented letters.
struct Caso {
    int codice;
    const char* descrizione;
};

// Every code the chooser offers, with its description.
const std::vector<Caso>& codiciDelSelettore()
{
    // Built once on first call and shared by every test. The codes are not contiguous: 9, 20 and
    // 33 to 40 are absent, 41 to 45 are minimum-digit integers, and the negative codes are
    // multiples.
    static const std::vector<Caso> casi{
        {0, "Nessuno"},
        {1, "Intero/Unità"},
        {2, "Intero/Decine"},
        {3, "Intero/Centinaia"},
        {4, "Intero/Migliaia"},
        {5, "Intero/Unità,00"},
        {6, "Intero/Decine,00"},
        {7, "Intero/Centinaia,00"},
        {8, "Intero/Migliaia,00"},
        {10, "Decimale/due cifre/se diverse da zero"},
        {11, "Decimale/due cifre/quante ne servono"},
        {12, "Decimale/due cifre/sempre"},
        {13, "Decimale/tre cifre/se diverse da zero"},
        {14, "Decimale/tre cifre/quante ne servono"},
        {15, "Decimale/tre cifre/sempre"},
        {16, "Decimale/quattro cifre/se diverse da zero"},
        {17, "Decimale/quattro cifre/quante ne servono"},
        {18, "Decimale/quattro cifre/sempre"},
        {19, "Decimale/una cifra/minimo due"},
        {21, "Decimale/una cifra/se serve"},
        {22, "Decimale/una cifra/sempre"},
        {23, "Decimale/tre cifre/minimo due"},
        {24, "Decimale/quattro cifre/minimo due"},
        {25, "Decimale/sei cifre/se diverse da zero"},
        {26, "Decimale/sei cifre/quante ne servono"},
        {27, "Decimale/sei cifre/sempre"},
        {28, "Decimale/sei cifre/minimo due"},
        {29, "Decimale/otto cifre/se diverse da zero"},
        {30, "Decimale/otto cifre/quante ne servono"},
        {31, "Decimale/otto cifre/sempre"},
        {32, "Decimale/otto cifre/minimo due"},
        {41, "Intero/mim 1 cifre"},
        {42, "Intero/mim 2 cifre"},
        {43, "Intero/mim 3 cifre"},
        {44, "Intero/mim 4 cifre"},
        {45, "Intero/mim 5 cifre"},
        {-5, "Intero/di 5"},
        {-1, "Intero/di 1"},
        {-50, "Intero/di 50"},
    };
    return casi;
}

TEST_F(Arrotondamento, EveryChooserCodeHasItsDescription)
{
    for (const Caso& c : codiciDelSelettore()) {
        SCOPED_TRACE(c.codice);
        QString testo = u"prima"_s;
        // The out parameter starts as "prima", so an exact match proves the call replaces the text
        // rather than appending to it.
        shell::DescrizioneArrotondamento(c.codice, testo);
        EXPECT_EQ(testo, QString::fromUtf8(c.descrizione));
    }
}

TEST_F(Arrotondamento, EveryChooserCodeSurvivesControlsAndBack)
{
    for (const Caso& c : codiciDelSelettore()) {
        SCOPED_TRACE(c.codice);
        ControlliArrotondamento controlli;
        shell::ControlliDaCodice(c.codice, controlli);
        // The decimal flag must be set exactly for codes 10 to 40, so the minimum-digit codes 41
        // to 45 and the negative codes leave it off.
        EXPECT_EQ(controlli.decimaliOk, c.codice >= 10 && c.codice <= 40);
        // The selected items exist in their lists.
        EXPECT_LT(controlli.cifreInt, shell::vociCifreIntere().size());
        // The zeros list depends on the integer-digits item and the display list on the
        // decimal-digits item, so each index is checked against the list chosen for the current
        // selection.
        EXPECT_LT(controlli.zeri, shell::vociZeri(controlli.cifreInt).size());
        EXPECT_LT(controlli.visDec, shell::vociVisualizzaDecimali(controlli.cifreDec).size());
        // Every offered code must come back unchanged after the round trip through the controls.
        EXPECT_EQ(shell::CodiceDaControlli(controlli), c.codice);
    }
    // No code from the chooser may raise a message on the way.
    EXPECT_TRUE(m_presenter.texts().isEmpty());
}

// A code typed where the chooser could have given it is taken only when the chooser offers it.
TEST_F(Arrotondamento, Issue109_OnlyTheCodesTheChooserOffersAreOffered)
{
    for (const Caso& c : codiciDelSelettore()) {
        SCOPED_TRACE(c.codice);
        EXPECT_TRUE(shell::CodiceArrotondamentoOfferto(c.codice));
    }
    // The gaps in the chooser's numbering and large values must all be refused.
    for (const int codice : {9, 20, 33, 36, 40, 46, 99, 999, 1000000}) {
        SCOPED_TRACE(codice);
        EXPECT_FALSE(shell::CodiceArrotondamentoOfferto(codice));
    }
    EXPECT_TRUE(m_presenter.texts().isEmpty());
}

TEST_F(Arrotondamento, CodesSelectTheNamedControls)
{
    // One controls object is reused, so each call must overwrite every field its checks read.
    ControlliArrotondamento c;
    shell::ControlliDaCodice(12, c);
    EXPECT_TRUE(c.decimaliOk);
    EXPECT_EQ(shell::vociCifreDecimali().at(c.cifreDec), u"due "_s);
    EXPECT_EQ(shell::vociVisualizzaDecimali(c.cifreDec).at(c.visDec), u"sempre"_s);

    // A negative code selects the "Altro" integer item and carries its absolute value as the
    // multiple text.
    shell::ControlliDaCodice(-5, c);
    EXPECT_FALSE(c.decimaliOk);
    EXPECT_EQ(shell::vociCifreIntere().at(c.cifreInt), u"Altro"_s);
    EXPECT_EQ(c.multiplo, u"5"_s);

    // Code 43 is read as units with a minimum of three digits, and the multiple falls back to "1".
    shell::ControlliDaCodice(43, c);
    EXPECT_EQ(shell::vociCifreIntere().at(c.cifreInt), u"Unità"_s);
    EXPECT_EQ(shell::vociZeri(c.cifreInt).at(c.zeri), u"min 3 cifre (001)"_s);
    EXPECT_EQ(c.multiplo, u"1"_s);

    shell::ControlliDaCodice(7, c);
    EXPECT_EQ(shell::vociCifreIntere().at(c.cifreInt), u"Centinaia"_s);
    EXPECT_EQ(shell::vociZeri(c.cifreInt).at(c.zeri), u"Con due zeri (...,00)"_s);
}

TEST_F(Arrotondamento, UnusedDecimalCodesLeaveControlsAndText)
{
    // Non-default indices are set first, so it is visible that code 35 sets the decimal flag but
    // does not touch them.
    ControlliArrotondamento c;
    c.cifreDec = 3;
    c.visDec = 2;
    shell::ControlliDaCodice(35, c);
    EXPECT_TRUE(c.decimaliOk);
    EXPECT_EQ(c.cifreDec, 3);
    EXPECT_EQ(c.visDec, 2);

    QString testo = u"invariato"_s;
    // Code 35 lies in the decimal range yet has no description, so the text passed in comes back
    // unchanged.
    shell::DescrizioneArrotondamento(35, testo);
    EXPECT_EQ(testo, u"invariato"_s);
}

TEST_F(Arrotondamento, OtherCodesAreDescribedByTheirRemainderOfNine)
{
    // These codes are not offered by the chooser but still get a text: 46 gets the same text as 1,
    // 20 the same as 26, and 9 one that no offered code uses.
    const std::vector<Caso> casi{{9, "Intero/Senza punti migliaia"},
                                 {46, "Intero/Unità"},
                                 {20, "Decimale/sei cifre/quante ne servono"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        QString testo;
        shell::DescrizioneArrotondamento(c.codice, testo);
        EXPECT_EQ(testo, QString::fromUtf8(c.descrizione));
    }
}

TEST_F(Arrotondamento, BadMultipleShowsTheErrorAndGivesZero)
{
    ControlliArrotondamento c;
    // The multiple is read only for the "Altro" item, so it must be selected for the bad text to
    // be parsed.
    c.cifreInt = shell::interoAltro;
    c.multiplo = u"x5"_s;
    // A multiple that does not parse as a number yields code 0, and exactly one message names the
    // rejected text.
    EXPECT_EQ(shell::CodiceDaControlli(c), 0);
    ASSERT_EQ(m_presenter.texts().size(), 1);
    EXPECT_TRUE(m_presenter.texts().at(0).contains(u"Valore numerico errato (x5)"_s));
}

TEST_F(Arrotondamento, DisplayListsDependOnTheDigits)
{
    // Indices 0 and 1 of the decimal digits give three display choices, while 2 and 5 give four.
    // Integer-digits index 1 offers seven zero choices and index 2 only two.
    EXPECT_EQ(shell::vociVisualizzaDecimali(0).size(), 3);
    EXPECT_EQ(shell::vociVisualizzaDecimali(1).size(), 3);
    EXPECT_EQ(shell::vociVisualizzaDecimali(2).size(), 4);
    EXPECT_EQ(shell::vociVisualizzaDecimali(5).size(), 4);
    EXPECT_EQ(shell::vociZeri(1).size(), 7);
    EXPECT_EQ(shell::vociZeri(2).size(), 2);
}

}  // namespace
