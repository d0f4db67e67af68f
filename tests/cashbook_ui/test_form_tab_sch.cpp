#include "base/cartelle.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/ui/form_tab_sch.h"
#include "report_ui/copione_modale.h"
#include "support/control.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class FormTabSchTest : public cassatest::CassaTest {};

TEST_F(FormTabSchTest, TabGoesFromTheSearchRowToTheTableBeforeTheButtons)
{
    cashbook::ui::TFormTabSch f(pn(u"Tabella.tab"_s));
    f.show();
    // The next control Tab reaches from w.
    const auto prossimo = [&f](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&f) || !w->isEnabled());
        return w->objectName().toStdString();
    };
    EXPECT_EQ(prossimo(f.findChild<QLineEdit*>(u"Edit_Cerca"_s)), "SpeedButton_Cerca");
    EXPECT_EQ(prossimo(f.findChild<QToolButton*>(u"SpeedButton_Cerca"_s)), "StringGrid1");
}

}  // namespace

namespace {

class TabellaContoFinestraTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        QDir().mkpath(m_dir.path() + u"/Archivi"_s);
        base::cartelle().CartellaArchivi = m_dir.path() + u"/Archivi/"_s;
        writeBytes(m_dir.path() + u"/Archivi/Tab_CodCassa.tab"_s,
                   "Affitto negozio|05|U0012||850,00|\r\n\r\nIncasso|10|E0001|100||\r\n\r\n");
    }

    /// The table as the sheet's "Tab." opens it; azione works on the window, which is then
    /// cancelled unless it closed. Returns the row text handed back.
    QString apri(const std::function<void(QWidget*)>& azione)
    {
        testreport::CopioneModale copione(
            {{u"FormTabSch"_s, [&azione](QWidget* w) {
                  QApplication::setActiveWindow(w);
                  if (QTest::qWaitForWindowActive(w))
                      azione(w);
                  if (w->isVisible())
                      testsupport::control<QPushButton>(w, "BitBtn2")->click();
              }}});
        QString risultato;
        cashbook::ui::ApriTabellaConto(u"Tabella relativa al conto: Cassa"_s, u"Tab_CodCassa.tab"_s,
                                       u"predefinito"_s, risultato);
        EXPECT_TRUE(copione.finito());
        return risultato;
    }
};

}  // namespace

// Enter in the grid in view mode confirmed and closed the window: it moves to the next cell,
// as in edit mode, and only OK or a double click confirm.
TEST_F(TabellaContoFinestraTest, Issue89_EnterInViewModeMovesToTheNextCell)
{
    std::vector<std::pair<int, int>> celle;
    bool aperta = false;
    const QString risultato = apri([&](QWidget* w) {
        auto* g = testsupport::control<QTableWidget>(w, "StringGrid1");
        g->setFocus();
        g->setCurrentCell(0, 4);
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(g, Qt::Key_Return);
            celle.emplace_back(g->currentRow(), g->currentColumn());
        }
        aperta = w->isVisible();
    });
    EXPECT_TRUE(aperta);
    EXPECT_EQ(celle, (std::vector<std::pair<int, int>>{{0, 5}, {1, 0}, {1, 1}}));
    EXPECT_EQ(risultato, u"predefinito"_s);
}

// A click on the grid enables "Succ." when the search box holds text; the buttons sit on the
// bottom panel with the theme's gradient.
TEST_F(TabellaContoFinestraTest, Issue89_AClickOnTheGridOffersToGoOnWithTheSearch)
{
    bool dopoClic = false;
    bool pannello = false;
    apri([&](QWidget* w) {
        testsupport::control<QPushButton>(w, "Button1")->click();  // "Modifica"
        auto* cerca = testsupport::control<QComboBox>(w, "ComboBox_Ric");
        cerca->setEditText(u"NESSUNO"_s);  // found nowhere: "Succ." stays off
        auto* g = testsupport::control<QTableWidget>(w, "StringGrid1");
        const QRect cella = g->visualRect(g->model()->index(1, 2));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cella.center());
        dopoClic = testsupport::control<QToolButton>(w, "JvXPButton_Ric")->isEnabled();
        auto* ok = testsupport::control<QPushButton>(w, "BitBtn1");
        pannello = ok->parentWidget() && ok->parentWidget()->objectName() == u"Panel1n"_s;
    });
    EXPECT_TRUE(dopoClic);
    EXPECT_TRUE(pannello);
}
