/*
 * Tests MascheraTesto, which XORs each character with the matching character of
 * impostazioni().ChiaveMascheraTesto and restarts the key after its end. When a result would be a
 * control character the original character stays, but the key still advances, so applying the mask
 * twice gives the text back. A reset key is eight characters alternating a lowercase letter and a
 * digit, and an empty key or empty text leaves the input unchanged.
 */
#include "base/impostazioni.h"
#include "base/maschera.h"
#include "platform/state_reset.h"
#include "support/print_qstring.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

class MascheraTest : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }
};

TEST_F(MascheraTest, KeyIsEightLettersAndDigitsAlternating)
{
    const QString& chiave = impostazioni().ChiaveMascheraTesto;
    ASSERT_EQ(chiave.size(), 8);
    for (qsizetype i = 0; i < chiave.size(); ++i) {
        SCOPED_TRACE(i);
        if (i % 2 == 0)
            EXPECT_TRUE(chiave[i] >= u'a' && chiave[i] <= u'z');
        else
            EXPECT_TRUE(chiave[i].isDigit());
    }
}

TEST_F(MascheraTest, EmptyTextStaysEmpty)
{
    EXPECT_EQ(MascheraTesto(QString()), QString());
}

// Nine characters meet an eight-character key, so the ninth reuses the first key character and
// matches m[0].
TEST_F(MascheraTest, KeyRestartsAfterItsEnd)
{
    impostazioni().ChiaveMascheraTesto = u"a1b2c3d4"_s;
    const QString testo = u"ZZZZZZZZZ"_s;
    const QString m = MascheraTesto(testo);
    ASSERT_EQ(m.size(), 9);
    EXPECT_EQ(m[0], QChar(u'Z' ^ u'a'));
    EXPECT_EQ(m[1], QChar(u'Z' ^ u'1'));
    EXPECT_EQ(m[8], m[0]);
}

TEST_F(MascheraTest, ControlResultsLeaveTheCharacterAndStillAdvanceTheKey)
{
    impostazioni().ChiaveMascheraTesto = u"a1b2c3d4"_s;
    // 'a' XOR 'a' is 0 and '@' XOR '1' is 'q'.
    const QString m = MascheraTesto(u"a@"_s);
    EXPECT_EQ(m, u"aq"_s);
}

// Characters are drawn from 32 up to below 0xD000, so no control character or surrogate goes in.
// The fixed seed gives every run the same 500 strings.
TEST_F(MascheraTest, AppliedTwiceGivesTheTextBack)
{
    QRandomGenerator rng(12345);
    for (int n = 0; n < 500; ++n) {
        QString testo;
        const int lunghezza = int(rng.bounded(40));
        for (int i = 0; i < lunghezza; ++i)
            testo += QChar(char16_t(32 + rng.bounded(0xD000 - 32)));
        SCOPED_TRACE(n);
        const QString m = MascheraTesto(testo);
        EXPECT_EQ(m.size(), testo.size());
        EXPECT_EQ(MascheraTesto(m), testo);
    }
    const QString password = u"P4ssw0rd!è€"_s;
    // This also shows that the mask changes ordinary text.
    EXPECT_NE(MascheraTesto(password), password);
    EXPECT_EQ(MascheraTesto(MascheraTesto(password)), password);
}

TEST_F(MascheraTest, EmptyKeyLeavesTheText)
{
    impostazioni().ChiaveMascheraTesto.clear();
    EXPECT_EQ(MascheraTesto(u"abc"_s), u"abc"_s);
}

}  // namespace
