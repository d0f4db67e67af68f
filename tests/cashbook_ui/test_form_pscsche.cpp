#include "cashbook/cassa_fixture.h"
#include "cashbook/ui/form_psccont.h"
#include "cashbook/ui/form_pscsche.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class FormScScheTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        writeConti({u"CS001"_s, u"Cassa"_s, u"SS002"_s, u"Unica"_s});
        cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
        cashbook::statoContoAttivo().MeseAttivo = 1;
        cashbook::statoContoAttivo().AnnoAttivo = 2024;
    }
};

TEST_F(FormScScheTest, PreviousMonthOfJanuaryIsDecemberOfTheYearBefore)
{
    cashbook::ui::TFormpScSche f(QString(), true);
    f.JvXPButton1Click();
    EXPECT_EQ(f.mese(), 12);
    EXPECT_EQ(f.anno()->value(), 2023);
    f.JvXPButton2Click();
    EXPECT_EQ(f.mese(), 1);
    EXPECT_EQ(f.anno()->value(), 2024);
}

TEST_F(FormScScheTest, SingleSheetAccountHidesTheMonth)
{
    cashbook::ui::TFormpScSche f(QString(), true);
    f.conti()->setCurrentIndex(f.conti()->findText(u"Unica"_s));
    EXPECT_TRUE(f.schedaUnicaVisibile());
    f.conti()->setCurrentIndex(f.conti()->findText(u"Cassa"_s));
    EXPECT_FALSE(f.schedaUnicaVisibile());
}

TEST_F(FormScScheTest, QuickButtonWithoutAccountIsDisabledUntilUpdated)
{
    cashbook::ui::TFormpScSche f(QString(), true);
    EXPECT_EQ(f.rapidi()->tasto(0)->text(), u"0"_s);
    EXPECT_FALSE(f.rapidi()->tasto(0)->isEnabled());
    f.rapidi()->aggiorna(0)->click();
    EXPECT_TRUE(f.rapidi()->tasto(0)->isEnabled());
    EXPECT_EQ(f.rapidi()->numero(0), 1);
}

TEST_F(FormScScheTest, YearBefore1980IsReportedAndKept)
{
    cashbook::ui::TFormpScSche f(QString(), false);
    f.anno()->setValue(1975);
    f.BitBtn1Click();
    EXPECT_TRUE(f.confermato());
    EXPECT_EQ(m_rec.texts(), QStringList{u"Attenzione! Anno non corretto, precedente al 1980"_s});
    EXPECT_TRUE(f.conti()->isHidden());
}

}  // namespace

namespace {

// The help buttons are there, and disabled while no help viewer exists.
TEST_F(FormScScheTest, Issue19_ChoosersHaveADisabledHelpButton)
{
    cashbook::ui::TFormpScSche scheda(QString(), true);
    cashbook::ui::TFormpScCont conto(true);
    for (QDialog* d : std::initializer_list<QDialog*>{&scheda, &conto}) {
        SCOPED_TRACE(d->objectName().toStdString());
        auto* aiuto = d->findChild<QPushButton*>(u"BitBtn3"_s);
        ASSERT_NE(aiuto, nullptr);
        EXPECT_EQ(aiuto->text(), u"Help"_s);
        EXPECT_FALSE(aiuto->isEnabled());
    }
}

}  // namespace
