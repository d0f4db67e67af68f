/*
 * Checks the shared dialog helpers: addOkCancel, which appends an OK and a Cancel button to a row
 * and sets their names, texts and default flags from an OkCancelStyle; markNotAvailable and
 * isMarkedNotAvailable on widgets and actions; and SaltaPagineNascoste, after which Ctrl+Tab and
 * Ctrl+Shift+Tab skip hidden tab pages. The fixture clears the translation state first, so the
 * expected texts do not depend on a language left by an earlier test.
 */
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using base::ui::OkCancelStyle;

namespace {

class ControlliComuni : public ::testing::Test {
protected:
    void SetUp() override { base::statoTraduzione() = {}; }
};

// One style to try and the texts its buttons must show; fields not named in a case keep their
// defaults.
struct CasoPulsanti {
    const char* nome;
    OkCancelStyle style;
    QString testoOk;
    QString testoAnnulla;
};

TEST_F(ControlliComuni, OkCancelPairKeepsEachWindowsNamesTextsAndDefaults)
{
    // The "usual" case relies on the default texts; the "no default" case also turns translation
    // off and still expects OK and Annulla.
    const std::vector<CasoPulsanti> casi = {
        {"usual",
         {.okName = u"ButtonOk"_s, .cancelName = u"ButtonAnnulla"_s},
         u"OK"_s,
         u"Annulla"_s},
        {"accelerators",
         {.okName = u"ButtonOk"_s,
          .cancelName = u"ButtonAnnulla"_s,
          .okText = u"&OK"_s,
          .cancelText = u"&Annulla"_s},
         u"&OK"_s,
         u"&Annulla"_s},
        {"no default",
         {.okName = u"BitBtn1"_s,
          .cancelName = u"BitBtn2"_s,
          .translated = false,
          .okDefault = false},
         u"OK"_s,
         u"Annulla"_s},
        {"no auto default",
         {.okName = u"Button1_si"_s,
          .cancelName = u"Button4_annulla"_s,
          .okDefault = false,
          .autoDefault = false},
         u"OK"_s,
         u"Annulla"_s},
    };
    for (const CasoPulsanti& c : casi) {
        SCOPED_TRACE(c.nome);
        QDialog dialogo;
        auto* riga = new QHBoxLayout(&dialogo);
        // The stretch takes index 0, so the buttons must follow it at 1 and 2.
        riga->addStretch(1);
        const base::ui::OkCancelButtons b = base::ui::addOkCancel(riga, &dialogo, c.style);
        ASSERT_TRUE(b.ok && b.cancel);
        EXPECT_EQ(dialogo.findChild<QPushButton*>(c.style.okName), b.ok);
        EXPECT_EQ(dialogo.findChild<QPushButton*>(c.style.cancelName), b.cancel);
        EXPECT_EQ(b.ok->text(), c.testoOk);
        EXPECT_EQ(b.cancel->text(), c.testoAnnulla);
        EXPECT_EQ(b.ok->isDefault(), c.style.okDefault);
        // Cancel is expected never to be the default, whatever the style.
        EXPECT_FALSE(b.cancel->isDefault());
        EXPECT_EQ(b.ok->autoDefault(), c.style.autoDefault);
        EXPECT_EQ(b.cancel->autoDefault(), c.style.autoDefault);
        // OK then Annulla, after what the row already held.
        EXPECT_EQ(riga->indexOf(b.ok), 1);
        EXPECT_EQ(riga->indexOf(b.cancel), 2);
    }
}

TEST_F(ControlliComuni, EnterPressesTheDefaultOkAndEscStillRejects)
{
    QDialog dialogo;
    auto* riga = new QHBoxLayout(&dialogo);
    const base::ui::OkCancelButtons b =
        base::ui::addOkCancel(riga, &dialogo, {.okName = u"ok"_s, .cancelName = u"annulla"_s});
    // The test wires the buttons itself; Return then accepts through the default OK, and Escape
    // goes through QDialog's own reject.
    QObject::connect(b.ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
    QObject::connect(b.cancel, &QPushButton::clicked, &dialogo, &QDialog::reject);
    dialogo.show();
    QSignalSpy conferme(&dialogo, &QDialog::accepted);
    QTest::keyClick(&dialogo, Qt::Key_Return);
    EXPECT_EQ(conferme.count(), 1);

    // Shown again because accept hid the dialog.
    dialogo.show();
    QSignalSpy rifiuti(&dialogo, &QDialog::rejected);
    QTest::keyClick(&dialogo, Qt::Key_Escape);
    EXPECT_EQ(rifiuti.count(), 1);
}

TEST_F(ControlliComuni, NotAvailableControlIsDisabledSaysWhyAndIsMarked)
{
    QWidget finestra;
    auto* pulsante = new QPushButton(u"Help"_s, &finestra);
    auto* altro = new QPushButton(u"Altro"_s, &finestra);
    QAction voce(u"Manuale"_s);
    // The same pair of calls works on a QWidget and a QAction; an unmarked widget and nullptr must
    // both read as not marked.
    base::ui::markNotAvailable(pulsante, u"Guida non disponibile"_s);
    base::ui::markNotAvailable(&voce, u"Guida non disponibile"_s);

    EXPECT_FALSE(pulsante->isEnabled());
    EXPECT_EQ(pulsante->toolTip(), u"Guida non disponibile"_s);
    EXPECT_TRUE(base::ui::isMarkedNotAvailable(pulsante));
    EXPECT_FALSE(voce.isEnabled());
    EXPECT_EQ(voce.toolTip(), u"Guida non disponibile"_s);
    EXPECT_TRUE(base::ui::isMarkedNotAvailable(&voce));
    EXPECT_TRUE(altro->isEnabled());
    EXPECT_FALSE(base::ui::isMarkedNotAvailable(altro));
    EXPECT_FALSE(base::ui::isMarkedNotAvailable(nullptr));
}

}  // namespace

TEST_F(ControlliComuni, CtrlTabGoesOnToTheNextShownPageBothWays)
{
    struct Caso {
        QList<bool> visibili;
        int inizio;
        QList<int> avanti;    // pages reached by four Ctrl+Tab
        QList<int> indietro;  // then by four Ctrl+Shift+Tab
    };
    // First case: page 0 is hidden and the start is 1, so forward goes 2, 3, wraps past 0 to 1,
    // then 2; backward from 2 goes 1, wraps to 3, then 2, 1.
    const QList<Caso> casi = {
        {{false, true, true, true}, 1, {2, 3, 1, 2}, {1, 3, 2, 1}},
        {{true, false, false, true, true}, 0, {3, 4, 0, 3}, {0, 4, 3, 0}},
        {{true, true, true, false}, 2, {0, 1, 2, 0}, {2, 1, 0, 2}},
    };
    for (const Caso& c : casi) {
        QTabWidget pagine;
        for (int i = 0; i < c.visibili.size(); ++i)
            pagine.addTab(new QWidget, QString::number(i));
        // Pages are hidden only after all of them exist, and before the helper is installed.
        for (int i = 0; i < c.visibili.size(); ++i)
            pagine.setTabVisible(i, c.visibili[i]);
        base::ui::SaltaPagineNascoste(&pagine);
        // The start page is set after SaltaPagineNascoste, on a visible page in every case.
        pagine.setCurrentIndex(c.inizio);
        pagine.show();
        QList<int> avanti;
        QList<int> indietro;
        for (int k = 0; k < 4; ++k) {
            QTest::keyClick(&pagine, Qt::Key_Tab, Qt::ControlModifier);
            avanti << pagine.currentIndex();
        }
        for (int k = 0; k < 4; ++k) {
            // Ctrl+Shift+Tab arrives as Key_Backtab carrying both modifiers.
            QTest::keyClick(&pagine, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            indietro << pagine.currentIndex();
        }
        EXPECT_EQ(avanti, c.avanti);
        EXPECT_EQ(indietro, c.indietro);
    }
}
