/*
 * Tests the alignment choice dialog opened by ScegliAllineamento. Each test queues the steps on
 * the modal dialog before the call, then checks the returned flag and the value passed by
 * reference. The second argument switches between one list with a checkbox and two lists for
 * spacing and alignment, which share one packed value.
 */
#include "platform/state_reset.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_sc_allineam.h"
#include "shell/ui/gruppo_radio.h"
#include "support/control.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell::ui;

namespace {

void quandoApertoScAllineam(std::function<void(TFormScAllineam*)> azione)
{
    // A zero timer fires once the modal loop of the call that follows is running. The failed
    // ASSERT only leaves this lambda.
    QTimer::singleShot(0, [azione] {
        auto* d = qobject_cast<TFormScAllineam*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        azione(d);
    });
}

QString voceSceltaAllineam(const GruppoRadio* g)
{
    // Text of the checked item, or empty when none is checked (indice below 0).
    return g->indice() >= 0 ? g->voci().at(g->indice()) : QString();
}

class FormScAllineam : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
};

// Without spacing the checkbox adds 100: 102 opens checked on item 2, "centrato", and is confirmed
// unchanged, while unchecking and picking item 3 gives 3.
TEST_F(FormScAllineam, WithoutSpacingTheFieldNameBoxAddsAHundred)
{
    quandoApertoScAllineam([](TFormScAllineam* d) {
        EXPECT_EQ(d->windowTitle(), u"Scelta Allineamento"_s);
        EXPECT_TRUE(control<QCheckBox>(d, "CheckBox1")->isVisible());
        EXPECT_TRUE(control<QCheckBox>(d, "CheckBox1")->isChecked());
        EXPECT_FALSE(control<GruppoRadio>(d, "RadioGroup1")->isVisible());
        EXPECT_EQ(voceSceltaAllineam(control<GruppoRadio>(d, "RadioGroup2")), u"centrato"_s);
        control<QPushButton>(d, "ButtonOk")->click();
    });
    int valore = 102;
    EXPECT_TRUE(ScegliAllineamento(valore, false, true));
    EXPECT_EQ(valore, 102);

    quandoApertoScAllineam([](TFormScAllineam* d) {
        control<QCheckBox>(d, "CheckBox1")->setChecked(false);
        control<GruppoRadio>(d, "RadioGroup2")->pulsante(3)->click();
        control<QPushButton>(d, "ButtonOk")->click();
    });
    EXPECT_TRUE(ScegliAllineamento(valore, false, true));
    EXPECT_EQ(valore, 3);
}

TEST_F(FormScAllineam, WithSpacingBothIndicesArePacked)
{
    struct Caso {
        int valore;
        QString spaziatura;
        QString allineamento;
        int confermato;
    };
    // Each case gives a starting value, the two items it must preselect and the value OK returns.
    // 35 is not kept as given but is confirmed as 22.
    const std::vector<Caso> casi{
        {21, u"si, con due spazi"_s, u"centrato"_s, 21},
        {35, u"si, con due spazi"_s, u"a destra"_s, 22},
        {0, u"no"_s, u"a sinistra"_s, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.valore);
        quandoApertoScAllineam([&c](TFormScAllineam* d) {
            EXPECT_FALSE(control<QCheckBox>(d, "CheckBox1")->isVisible());
            EXPECT_TRUE(control<GruppoRadio>(d, "RadioGroup1")->isVisible());
            EXPECT_EQ(voceSceltaAllineam(control<GruppoRadio>(d, "RadioGroup1")), c.spaziatura);
            EXPECT_EQ(voceSceltaAllineam(control<GruppoRadio>(d, "RadioGroup2")), c.allineamento);
            control<QPushButton>(d, "ButtonOk")->click();
        });
        int valore = c.valore;
        EXPECT_TRUE(ScegliAllineamento(valore, true, true));
        EXPECT_EQ(valore, c.confermato);
    }
}

TEST_F(FormScAllineam, CancelLeavesTheValue)
{
    // Cancel returns false and leaves the value as it was, even after another item was clicked.
    quandoApertoScAllineam([](TFormScAllineam* d) {
        control<GruppoRadio>(d, "RadioGroup2")->pulsante(0)->click();
        control<QPushButton>(d, "ButtonAnnulla")->click();
    });
    int valore = 2;
    EXPECT_FALSE(ScegliAllineamento(valore, false, false));
    EXPECT_EQ(valore, 2);
}

}  // namespace

// The alignment list opens with the focus on its choice: the arrow moves it, Enter confirms,
// Esc leaves the value as it was.
TEST_F(FormScAllineam, ArrowsMoveTheAlignmentEnterConfirmsAndEscCancels)
{
    // Value 1 opens with focus on item 1. Down moves to item 2, "centrato", so Return gives 2 and
    // Escape keeps 1.
    for (const bool conferma : {true, false}) {
        SCOPED_TRACE(conferma);
        quandoApertoScAllineam([conferma](TFormScAllineam* d) {
            QApplication::setActiveWindow(d);
            auto* allineamento = control<GruppoRadio>(d, "RadioGroup2");
            QWidget* scelta = d->focusWidget();
            EXPECT_EQ(scelta, allineamento->pulsante(1));
            QTest::keyClick(scelta ? scelta : d, Qt::Key_Down);
            EXPECT_EQ(voceSceltaAllineam(allineamento), u"centrato"_s);
            QTest::keyClick(d->focusWidget(), conferma ? Qt::Key_Return : Qt::Key_Escape);
        });
        int valore = 1;
        EXPECT_EQ(ScegliAllineamento(valore, false, true), conferma);
        EXPECT_EQ(valore, conferma ? 2 : 1);
    }
}
