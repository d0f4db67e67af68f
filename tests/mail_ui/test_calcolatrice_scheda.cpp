/*
 * Tests that the sheet form's calculator button opens the calculator and that its result goes back
 * into the current cell. SetUp builds a cash book with one account, a fixed working date of 14
 * March 2024 and March 2024 as the active month, then installs the mail UI. The test clicks the
 * tool button, which opens the calculator as a modal window, so a zero-delay timer queued
 * beforehand drives that window once it is shown. It types an expression, hands the result back,
 * and then checks the cell, the sheet's modified flag and the roll file.
 */
#include "base/date.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/scheda.h"
#include "cashbook/ui/form_pscheda.h"
#include "cashbook/ui/griglia_scheda.h"
#include "mail/calcolatrice.h"
#include "mail/rotolo.h"
#include "mail/ui/form_calc.h"
#include "mail/ui/installa.h"
#include "platform/state_reset.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using cashbook::ui::TFormpScheda;

class CalcolatriceScheda : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        base::impostazioni().SeparatoreMigliaia = 0;
        base::cartelle().CartellaTmp = m_dir.path() + u"/Tmp/"_s;
        QDir().mkpath(base::cartelle().CartellaTmp);
        base::statoDate().oggiFisso = QDate(2024, 3, 14);
        writeConti({u"CS001"_s, u"Cassa"_s});
        // The cash codes file is written as CRLF-separated lines: a code followed by its
        // description.
        writeBytes(conti(u"CodCassa.cmv"_s), "E0003\r\nIncassi\r\nU0001\r\nAffitto\r\n");
        cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
        // The active month and year agree with the fixed working date set above.
        cashbook::statoContoAttivo().MeseAttivo = 3;
        cashbook::statoContoAttivo().AnnoAttivo = 2024;
        mail::ui::installa();
    }
    void TearDown() override
    {
        // Global settings changed by SetUp, such as the fixed date and folders, are reset so they
        // do not leak into later tests.
        platform::resetAllState();
        CassaTest::TearDown();
    }
};

TEST_F(CalcolatriceScheda, ResultOfTheCalculatorFillsTheSheetCell)
{
    TFormpScheda f;
    f.prepara();
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The test expects row 1 here to reach model row 0 of the Uscite column, which is the index
    // checked at the end.
    f.griglia()->vaiA(cashbook::ColUscite, 1);
    auto* calcola = f.findChild<QToolButton*>(u"ToolButton7"_s);
    ASSERT_TRUE(calcola->isEnabled());

    QString titolo;
    // click() below does not return while the modal calculator is open, so its window can only be
    // driven from a callback already queued on the event loop.
    QTimer::singleShot(0, [&titolo] {
        auto* w = qobject_cast<mail::ui::TFormCalc*>(QApplication::activeModalWidget());
        // An ASSERT inside the lambda ends only the lambda; titolo then stays empty and the check
        // after click() fails.
        ASSERT_NE(w, nullptr);
        titolo = w->windowTitle();
        // Keys reach the combo first, as from a user.
        auto* espressione = w->findChild<QComboBox*>(u"ComboEspressione"_s);
        QTest::keyClicks(espressione, u"25/2"_s);
        QTest::keyClick(espressione, Qt::Key_Return);
        // 25/2 is 12.5, shown with a comma and two decimals as 12,50.
        EXPECT_EQ(w->findChild<QLineEdit*>(u"EditRisultato"_s)->text(), u"12,50"_s);
        w->findChild<QPushButton*>(u"ButtonRiporta"_s)->click();
    });
    calcola->click();
    EXPECT_EQ(titolo, u"Calcolatrice"_s);
    EXPECT_EQ(f.griglia()->model()->index(0, cashbook::ColUscite).data().toString(), u"12,50"_s);
    EXPECT_TRUE(cashbook::statoScheda().modificata);
    // The roll file gains one CRLF-terminated line of the form expression=result for each
    // calculation.
    EXPECT_EQ(readBytes(mail::PercorsoRotolo()), "25/2=12,50\r\n");
    f.close();
}

}  // namespace
