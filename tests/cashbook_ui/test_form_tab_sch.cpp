#include "cashbook/cassa_fixture.h"
#include "cashbook/ui/form_tab_sch.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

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
