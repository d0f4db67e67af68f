/*
 * Tests the paragraph format dialog TParagraphFormatForm through two overloads of
 * FormatoParagrafo. One edits an AttributiParagrafo and can take a second argument; the other
 * formats the first block of a QTextEdit. The dialog is modal, so FormatoParagrafo blocks until it
 * closes. quandoApertoParagrafo therefore queues a zero-delay timer that fires inside the dialog's
 * event loop, fetches the active modal widget and runs the test's action on it. Every action must
 * end by confirming or cancelling, or FormatoParagrafo never returns.
 */
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_paragrafo.h"
#include "shell/ui/gruppo_radio.h"
#include "support/control.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell::ui;

namespace {

// The action must be queued before FormatoParagrafo is called, because only the dialog's own event
// loop runs it. A failed ASSERT_NE here returns from the lambda only, not from the test.
void quandoApertoParagrafo(std::function<void(TParagraphFormatForm*)> azione)
{
    QTimer::singleShot(0, [azione] {
        auto* d = qobject_cast<TParagraphFormatForm*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        azione(d);
    });
}

class FormParagrafo : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
};

TEST_F(FormParagrafo, ConfirmedValuesReplaceTheAttributes)
{
    shell::AttributiParagrafo a;
    a.rientroSinistro = 10;
    a.allineamento = 2;
    a.interlinea = 0;
    quandoApertoParagrafo([](TParagraphFormatForm* d) {
        EXPECT_EQ(d->windowTitle(), u"Paragrafo"_s);
        EXPECT_EQ(control<QSpinBox>(d, "LeftIndent")->value(), 10);
        // The stored alignment 2 is shown as the third radio button, index 2.
        EXPECT_EQ(control<GruppoRadio>(d, "Alignment")->indice(), 2);
        EXPECT_TRUE(control<QGroupBox>(d, "SpacingBox")->isEnabled());
        control<QSpinBox>(d, "RightIndent")->setValue(20);
        control<QSpinBox>(d, "FirstIndent")->setValue(-5);
        // Button 1 is picked, and OK then writes 1 back into allineamento.
        control<GruppoRadio>(d, "Alignment")->pulsante(1)->click();
        control<QSpinBox>(d, "SpaceBefore")->setValue(3);
        control<QSpinBox>(d, "SpaceAfter")->setValue(4);
        control<QSpinBox>(d, "LineSpacing")->setValue(5);
        // OK replaces every field with the dialog's values, including those left untouched, such
        // as the left indent of 10.
        control<QPushButton>(d, "ButtonOk")->click();
    });
    EXPECT_TRUE(FormatoParagrafo(a));
    EXPECT_EQ(a.rientroSinistro, 10);
    EXPECT_EQ(a.rientroDestro, 20);
    EXPECT_EQ(a.rientroIniziale, -5);
    EXPECT_EQ(a.allineamento, 1);
    EXPECT_EQ(a.spazioPrima, 3);
    EXPECT_EQ(a.spazioDopo, 4);
    EXPECT_EQ(a.interlinea, 5);
    // With a non-zero line spacing of 5, interlineaMinima comes back true.
    EXPECT_TRUE(a.interlineaMinima);
}

TEST_F(FormParagrafo, CancelKeepsTheAttributesAndOldEditorsHaveNoSpacing)
{
    shell::AttributiParagrafo a;
    a.spazioPrima = 7;
    quandoApertoParagrafo([](TParagraphFormatForm* d) {
        // Passing 1 as the second argument disables the spacing box. The single-argument call in
        // the test above leaves it enabled.
        EXPECT_FALSE(control<QGroupBox>(d, "SpacingBox")->isEnabled());
        control<QSpinBox>(d, "SpaceBefore")->setValue(1);
        control<QPushButton>(d, "ButtonAnnulla")->click();
    });
    // Cancel returns false and leaves the attributes as they were, even though SpaceBefore was
    // edited in the dialog.
    EXPECT_FALSE(FormatoParagrafo(a, 1));
    EXPECT_EQ(a.spazioPrima, 7);
}

TEST_F(FormParagrafo, EditorParagraphTakesTheSpacingRule)
{
    QTextEdit editor;
    editor.setPlainText(u"riga"_s);
    struct Caso {
        int interlinea;
        int tipo;
    };
    // A spacing of 5 sets a minimum line height of 5, and a spacing of 0 sets single height.
    const std::vector<Caso> casi{{5, QTextBlockFormat::MinimumHeight},
                                 {0, QTextBlockFormat::SingleHeight}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.interlinea);
        // The lambda captures c by reference. It runs inside the FormatoParagrafo call below,
        // while c is still alive.
        quandoApertoParagrafo([&c](TParagraphFormatForm* d) {
            control<QSpinBox>(d, "LineSpacing")->setValue(c.interlinea);
            control<GruppoRadio>(d, "Alignment")->pulsante(2)->click();
            control<QSpinBox>(d, "LeftIndent")->setValue(12);
            control<QPushButton>(d, "ButtonOk")->click();
        });
        EXPECT_TRUE(FormatoParagrafo(&editor));
        const QTextBlockFormat f = editor.document()->firstBlock().blockFormat();
        EXPECT_EQ(f.lineHeightType(), c.tipo);
        EXPECT_EQ(int(f.lineHeight()), c.interlinea);
        // The mask drops vertical flags, so only the horizontal alignment chosen by radio button 2
        // is compared.
        EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(int(f.leftMargin()), 12);
    }
}

}  // namespace

// Enter in a number box takes the number and leaves the dialog open; OK confirms it. Enter on
// the alignment list confirms, as in the other choosers made of lists.
TEST_F(FormParagrafo, Issue100_EnterInANumberBoxKeepsTheDialogOpen)
{
    // For each number box, the test types 5 and presses Return and then Enter. The dialog must
    // still be visible afterwards, and OK must then store 5 in the matching field.
    for (const char* nome :
         {"LeftIndent", "RightIndent", "FirstIndent", "SpaceBefore", "SpaceAfter", "LineSpacing"}) {
        SCOPED_TRACE(nome);
        shell::AttributiParagrafo a;
        bool apertoDopoInvio = false;
        quandoApertoParagrafo([&](TParagraphFormatForm* d) {
            // The dialog is made the active window so that the focus and key clicks reach the spin
            // box.
            QApplication::setActiveWindow(d);
            auto* numero = control<QSpinBox>(d, nome);
            numero->setFocus();
            // Selecting the text first makes the typed 5 replace the current value instead of
            // being added to it.
            numero->selectAll();
            QTest::keyClicks(numero, u"5"_s);
            QTest::keyClick(numero, Qt::Key_Return);
            QTest::keyClick(numero, Qt::Key_Enter);
            apertoDopoInvio = d->isVisible();
            control<QPushButton>(d, "ButtonOk")->click();
        });
        EXPECT_TRUE(FormatoParagrafo(a));
        EXPECT_TRUE(apertoDopoInvio);
        // The map ties each box name to the field it fills, so one check covers all six cases.
        const std::map<std::string, int> valori = {
            {"LeftIndent", a.rientroSinistro},  {"RightIndent", a.rientroDestro},
            {"FirstIndent", a.rientroIniziale}, {"SpaceBefore", a.spazioPrima},
            {"SpaceAfter", a.spazioDopo},       {"LineSpacing", a.interlinea}};
        EXPECT_EQ(valori.at(nome), 5);
    }
    // Return on an alignment radio button confirms the dialog without OK, so FormatoParagrafo
    // returns true.
    shell::AttributiParagrafo a;
    quandoApertoParagrafo([](TParagraphFormatForm* d) {
        QApplication::setActiveWindow(d);
        QWidget* voce = control<GruppoRadio>(d, "Alignment")->pulsante(2);
        voce->setFocus();
        QTest::keyClick(voce, Qt::Key_Return);
    });
    EXPECT_TRUE(FormatoParagrafo(a));
}

// "1x" typed in a number box read as 1, and OK confirmed it. A text that does not read (or a
// number out of the box's range) is refused when OK takes it: the message, the box shows its
// value again and the dialog stays open; a number that reads is confirmed.
TEST_F(FormParagrafo, Issue107_ANumberThatDoesNotReadKeepsTheDialogOpen)
{
    // The recording presenter, installed for this test's scope, collects error texts instead of
    // showing them; each case clears it first.
    base::RecordingPresenter presenter;
    base::ScopedPresenter guardia(&presenter);
    struct Caso {
        const char* nome;
        QString digitato;
    };
    // The cases are a number with a trailing letter, plain letters, a negative value in
    // SpaceBefore and a comma decimal; each must be refused.
    const std::vector<Caso> casi{{"LeftIndent", u"1x"_s},
                                 {"FirstIndent", u"abc"_s},
                                 {"SpaceBefore", u"-3"_s},
                                 {"LineSpacing", u"5,5"_s}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        presenter.clear();
        shell::AttributiParagrafo a;
        // Every box under test starts at 4, so after a refusal the box must show "4" again.
        a.rientroSinistro = 4;
        a.rientroIniziale = 4;
        a.spazioPrima = 4;
        a.interlinea = 4;
        bool apertoDopoOk = false;
        QString mostrato;
        quandoApertoParagrafo([&](TParagraphFormatForm* d) {
            QApplication::setActiveWindow(d);
            auto* numero = control<QSpinBox>(d, c.nome);
            numero->setFocus();
            numero->selectAll();
            QTest::keyClicks(numero, c.digitato);
            control<QPushButton>(d, "ButtonOk")->click();
            apertoDopoOk = d->isVisible();
            mostrato = numero->text();
            // Cancel closes the dialog after the refused OK, so FormatoParagrafo returns false for
            // each case.
            control<QPushButton>(d, "ButtonAnnulla")->click();
        });
        EXPECT_FALSE(FormatoParagrafo(a));
        EXPECT_TRUE(apertoDopoOk);
        EXPECT_EQ(mostrato, u"4"_s);
        // Exactly one message is recorded, naming the typed text in quotes.
        EXPECT_EQ(presenter.texts(),
                  QStringList{u"Errore: Numero \""_s + c.digitato + u"\" errato"_s});
    }
    presenter.clear();
    shell::AttributiParagrafo a;
    quandoApertoParagrafo([](TParagraphFormatForm* d) {
        QApplication::setActiveWindow(d);
        auto* numero = control<QSpinBox>(d, "LeftIndent");
        numero->setFocus();
        numero->selectAll();
        // A negative number in LeftIndent reads, so OK confirms it and no message is recorded.
        QTest::keyClicks(numero, u"-12"_s);
        control<QPushButton>(d, "ButtonOk")->click();
    });
    EXPECT_TRUE(FormatoParagrafo(a));
    EXPECT_EQ(a.rientroSinistro, -12);
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'|').toStdString();
}
