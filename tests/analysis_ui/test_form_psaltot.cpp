#include "analysis/analisi_fixture.h"
#include "analysis/ui/form_psaltot.h"
#include "base/ultima.h"
#include "report/ui/griglia_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class FormSalTotTest : public analisitest::AnalisiTest {
protected:
    void SetUp() override
    {
        AnalisiTest::SetUp();
        mese(u"01"_s, 1, 2024, {{5, 1, 2024, 100, u"E0011"}});
        mese(u"01"_s, 4, 2024, {{5, 4, 2024, 40, u"U0001"}});
        mese(u"02"_s, 2, 2024, {{5, 2, 2024, 900, u"E0011"}, {6, 2, 2024, 1000, u"U0009"}});
        schedaUnica(3, {{1, 6, 2023, 12, u"E0011"}, {1, 3, 2024, 3, u"E0011"}});
    }

    static QString cella(analysis::ui::TFormpSalTot& f, int c, int r)
    {
        return report::ui::GrigliaWidget(f.griglia()).cell(c, r);
    }
};

TEST_F(FormSalTotTest, ListsTheAccountsUpToTheActiveMonthAndTotalsTheGroups)
{
    base::ultima().GruppiSaldiTotali = u"ABA"_s;
    analysis::ui::TFormpSalTot f;
    f.prepara();
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Saldi Totali"_s);
    EXPECT_TRUE(f.findChild<QRadioButton*>(u"RadioGroup1_3"_s)->isChecked());
    EXPECT_EQ(f.findChild<QSpinBox*>(u"SpinEdit1"_s)->value(), 2024);
    EXPECT_TRUE(f.findChild<QCheckBox*>(u"CheckBox1"_s)->isVisible());
    EXPECT_EQ(f.conteggio(), 4);
    EXPECT_EQ(cella(f, 0, 2), u"02"_s);
    EXPECT_EQ(cella(f, 4, 1), u"100,00"_s);
    EXPECT_EQ(cella(f, 4, 2), u"-100,00"_s);
    EXPECT_EQ(cella(f, 4, 3), u"15,00"_s);
    EXPECT_EQ(f.findChild<QLabel*>(u"LabelTotA"_s)->text(), u"115,00"_s);
    EXPECT_EQ(f.findChild<QLabel*>(u"LabelTotB"_s)->text(), u"-100,00"_s);
    EXPECT_TRUE(f.findChild<QLabel*>(u"LabelTotC"_s)->text().isEmpty());

    // Only this year for the single sheet, then April.
    f.findChild<QCheckBox*>(u"CheckBox1"_s)->setChecked(true);
    f.findChild<QRadioButton*>(u"RadioGroup1_4"_s)->setChecked(true);
    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    EXPECT_EQ(cella(f, 4, 3), u"3,00"_s);
    EXPECT_EQ(cella(f, 4, 1), u"60,00"_s);

    // A letter typed in "tot." counts once Enter is pressed.
    f.griglia()->setFocus();
    f.griglia()->setCurrentCell(0, 4);
    report::ui::GrigliaWidget(f.griglia()).setCell(5, 1, u"c"_s);
    QTest::keyClick(f.griglia(), Qt::Key_Return);
    EXPECT_EQ(cella(f, 5, 1), u"C"_s);
    EXPECT_EQ(f.findChild<QLabel*>(u"LabelTotC"_s)->text(), u"60,00"_s);
    EXPECT_EQ(f.findChild<QLabel*>(u"LabelTotA"_s)->text(), u"3,00"_s);

    f.findChild<QPushButton*>(u"Button_SavTot"_s)->click();
    EXPECT_EQ(base::ultima().GruppiSaldiTotali.left(5), u"CBAA."_s);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormSalTotTest, Issue87_AGroupLetterOrABalanceTypedCountsOnTheFirstEnterOrTab)
{
    base::ultima().GruppiSaldiTotali = u"AAAA"_s;
    analysis::ui::TFormpSalTot f;
    f.prepara();
    f.show();
    QApplication::setActiveWindow(&f);
    QTableWidget* g = f.griglia();
    const auto totale = [&f](char16_t gruppo) {
        return f.findChild<QLabel*>(u"LabelTot"_s + QChar(gruppo))->text();
    };
    // Typed into the cell's editor, as a user does, and ended with the key.
    const auto digita = [g](int riga, int col, const QString& testo, Qt::Key fine) {
        QApplication::setActiveWindow(g->window());
        g->setFocus();
        report::ui::GrigliaWidget(g).setCurrent(col, riga);
        for (const QChar c : testo)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), fine);
    };
    EXPECT_EQ(totale(u'A'), u"15,00"_s);
    digita(1, 5, u"b"_s, Qt::Key_Return);
    EXPECT_EQ(cella(f, 5, 1), u"B"_s);
    EXPECT_EQ(totale(u'B'), u"100,00"_s) << "the first Enter counts the letter";
    EXPECT_DOUBLE_EQ(f.totali()[1], 100) << "and the print takes it";
    digita(2, 5, u"c"_s, Qt::Key_Tab);
    EXPECT_EQ(cella(f, 5, 2), u"C"_s);
    EXPECT_EQ(totale(u'C'), u"-100,00"_s);

    // A balance is edited too: a number counts in its group, anything else is refused.
    digita(3, 4, u"20"_s, Qt::Key_Return);
    EXPECT_EQ(totale(u'A'), u"20,00"_s);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    digita(4, 4, u"abc"_s, Qt::Key_Return);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Importo errato"_s});
    EXPECT_EQ(cella(f, 4, 4), u"abc"_s);
    EXPECT_EQ(totale(u'A'), u"20,00"_s) << "the bad balance counts 0";
}

TEST_F(FormSalTotTest, EntryRestoresTheActiveAccount)
{
    cashbook::statoContoAttivo().MeseAttivo = 1;
    QStringList aperte;
    QTimer chiudi;
    QObject::connect(&chiudi, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            aperte << w->windowTitle();
            w->close();
        }
    });
    chiudi.start(20);
    analysis::ui::ApriSaldiTotali();
    EXPECT_EQ(aperte, QStringList{u"Saldi Totali"_s});
    EXPECT_EQ(cashbook::statoContoAttivo().NumContoAttivo, u"01"_s);
}

}  // namespace
