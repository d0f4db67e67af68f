#include "cashbook/cassa_fixture.h"
#include "cashbook/ui/form_tab_sch.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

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

TEST_F(FormTabSchTest, Issue87_EnterAndTabApplyTheDittoAndTheCodeRulesWithOrWithoutAnEditor)
{
    cashbook::AggiungiCodice(u"E0002"_s, u"Incasso fattura [clienti]"_s);
    cashbook::ui::TFormTabSch f(pn(u"Tabella.tab"_s));
    f.show();
    QApplication::setActiveWindow(&f);
    f.findChild<QPushButton*>(u"Button1"_s)->click();
    auto* g = f.findChild<QTableWidget*>(u"StringGrid1"_s);
    const auto testo = [g](int r, int c) {
        return g->item(r, c) ? g->item(r, c)->text() : QString();
    };
    // Typed into the cell's editor (the first key opens it) and ended with the key.
    const auto digita = [g](int r, int c, const QString& t, Qt::Key fine) {
        QApplication::setActiveWindow(g->window());
        g->setFocus();
        g->setCurrentCell(r, c);
        for (const QChar ch : t)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), fine);
    };
    // The same text already in the cell, the key pressed on the grid with no editor open.
    const auto premi = [g](int r, int c, const QString& t, Qt::Key fine) {
        g->setFocus();
        g->setCurrentCell(r, c);
        g->item(r, c) ? g->item(r, c)->setText(t) : g->setItem(r, c, new QTableWidgetItem(t));
        QTest::keyClick(g, fine);
    };
    for (const bool editor : {true, false}) {
        for (const Qt::Key fine : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(editor ? "typed in an editor" : "no editor open");
            SCOPED_TRACE(fine == Qt::Key_Return ? "Enter" : "Tab");
            const std::function<void(int, int, const QString&, Qt::Key)> scrivi =
                editor ? std::function<void(int, int, const QString&, Qt::Key)>(digita) : premi;
            g->clearContents();
            scrivi(0, 1, u"e2"_s, fine);
            EXPECT_EQ(testo(0, 1), u"E0002"_s);
            EXPECT_EQ(testo(0, 2), u"Incasso fattura"_s) << "the code's description";
            EXPECT_EQ(g->currentRow(), 0);
            EXPECT_EQ(g->currentColumn(), 2) << "one cell on";
            scrivi(1, 2, u"+"_s, fine);
            EXPECT_EQ(testo(1, 2), u"Incasso fattura"_s) << "the cell above";
            scrivi(1, 5, u"+"_s, fine);
            EXPECT_EQ(testo(1, 5), QString()) << "an empty cell above";
        }
    }
}

}  // namespace
