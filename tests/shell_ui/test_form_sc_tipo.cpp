/*
 * Tests the list choice dialog TFormScTipo through the wrappers that open it: decimals,
 * transformations, date formats, data types and list options. The steps are queued on the modal
 * dialog before each call, then the returned flag and the by-reference value are checked.
 * prepara() is also called directly on an unshown dialog to check its layout for a given kind.
 */
#include "platform/state_reset.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_sc_tipo.h"
#include "shell/ui/gruppo_radio.h"
#include "support/control.h"

#include <QApplication>
#include <QLabel>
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

void quandoApertoScTipo(std::function<void(TFormScTipo*)> azione)
{
    // A zero timer fires once the modal loop of the following call runs. The failed ASSERT only
    // leaves this lambda.
    QTimer::singleShot(0, [azione] {
        auto* d = qobject_cast<TFormScTipo*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        azione(d);
    });
}

QString voceSceltaTipo(const GruppoRadio* g)
{
    // Text of the checked item, or empty when indice is negative.
    return g->indice() >= 0 ? g->voci().at(g->indice()) : QString();
}

class FormScTipo : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
};

TEST_F(FormScTipo, WrappersPreselectAndReturnTheChosenValue)
{
    struct Caso {
        const char* nome;
        std::function<bool(int&)> scegli;
        int valore;
        QString titolo;
        QString preselezionata;
        int sceltaIndice;  // -1 confirms unchanged
        int atteso;
    };
    // For decimals and shapes, a confirmed value is the clicked index plus one: index 0 gives 1
    // and index 5 gives 6. A 0 for date formats and a 7 for data types, both outside their lists,
    // come back as 1 and 3 on OK.
    const std::vector<Caso> casi{
        {"decimals", ScegliDecimali, 3, u"Numero di cifre decimali"_s, u"2  cifre"_s, 0, 1},
        {"transformations", ScegliTrasformazione, 0, u"Come trasformare i Dati (es. ...)"_s,
         u"nessuna trasformazione"_s, -1, 0},
        {"date formats from 0", ScegliFormatoData, 0,
         u"Come trasformare le Date (Es. 30/05/2021)"_s, u"nessuna trasformazione"_s, -1, 1},
        {"data type beyond the list", [](int& v) { return ScegliTipoDato(v, false); }, 7,
         u"Tipo di dato"_s, u"Data"_s, -1, 3},
        {"data type with Non usare", [](int& v) { return ScegliTipoDato(v, true); }, 7,
         u"Tipo di dato"_s, u"Non usare"_s, 0, 1},
        {"shapes", [](int& v) { return ScegliOpzioneLista(v, 2); }, 4, u"Tipo di disegno"_s,
         u"Ellisse"_s, 5, 6},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        quandoApertoScTipo([&c](TFormScTipo* d) {
            EXPECT_EQ(d->windowTitle(), c.titolo);
            EXPECT_EQ(voceSceltaTipo(control<GruppoRadio>(d, "RadioGroup1")), c.preselezionata);
            // A negative sceltaIndice clicks nothing, so OK confirms whatever the dialog
            // preselected.
            if (c.sceltaIndice >= 0)
                control<GruppoRadio>(d, "RadioGroup1")->pulsante(c.sceltaIndice)->click();
            control<QPushButton>(d, "ButtonOk")->click();
        });
        int valore = c.valore;
        EXPECT_TRUE(c.scegli(valore));
        EXPECT_EQ(valore, c.atteso);
    }
}

// Cancel returns false and keeps 3, although item 4 was clicked.
TEST_F(FormScTipo, CancelLeavesTheValue)
{
    quandoApertoScTipo([](TFormScTipo* d) {
        control<GruppoRadio>(d, "RadioGroup1")->pulsante(4)->click();
        control<QPushButton>(d, "ButtonAnnulla")->click();
    });
    int valore = 3;
    EXPECT_FALSE(ScegliDecimali(valore));
    EXPECT_EQ(valore, 3);
}

TEST_F(FormScTipo, DateFormatsShowTheNoteAndTransformationsAreTaller)
{
    TFormScTipo dialogo;
    dialogo.prepara(4, 1);
    // isHidden is used because the dialog is never shown, so isVisible would be false in every
    // case.
    EXPECT_FALSE(control<QLabel>(dialogo, "Label1")->isHidden());
    dialogo.prepara(3, 1);
    EXPECT_TRUE(control<QLabel>(dialogo, "Label1")->isHidden());
    // prepara(3, 1) gives the dialog a height of 369 and a list of 14 items.
    EXPECT_EQ(dialogo.height(), 369);
    EXPECT_EQ(control<GruppoRadio>(dialogo, "RadioGroup1")->conteggio(), 14);
}

}  // namespace

// The keyboard as a user works the list: the arrow moves the choice, Enter confirms it, Esc
// leaves the value as it was; the date formats stand in two columns.
TEST_F(FormScTipo, ArrowsMoveTheChoiceEnterConfirmsAndEscCancels)
{
    struct Caso {
        Qt::Key tasto;
        bool confermato;
        int atteso;
    };
    // Value 3 opens on item 2, "2  cifre". Two Downs reach "4  cifre", so Return gives 5 and
    // Escape keeps 3.
    for (const Caso& c : {Caso{Qt::Key_Return, true, 5}, Caso{Qt::Key_Escape, false, 3}}) {
        SCOPED_TRACE(c.confermato);
        quandoApertoScTipo([&c](TFormScTipo* d) {
            QApplication::setActiveWindow(d);
            QWidget* scelta = d->focusWidget();
            EXPECT_EQ(scelta, control<GruppoRadio>(d, "RadioGroup1")->pulsante(2));
            if (!scelta)
                scelta = d;
            QTest::keyClick(scelta, Qt::Key_Down);
            QTest::keyClick(d->focusWidget(), Qt::Key_Down);
            EXPECT_EQ(voceSceltaTipo(control<GruppoRadio>(d, "RadioGroup1")), u"4  cifre"_s);
            QTest::keyClick(d->focusWidget(), c.tasto);
        });
        int valore = 3;
        EXPECT_EQ(ScegliDecimali(valore), c.confermato);
        EXPECT_EQ(valore, c.atteso);
    }
    TFormScTipo dialogo;
    dialogo.prepara(4, 1);
    // Kind 4 lays the list out in two columns and kind 6 in one.
    EXPECT_EQ(control<GruppoRadio>(dialogo, "RadioGroup1")->colonne(), 2);
    dialogo.prepara(6, 1);
    EXPECT_EQ(control<GruppoRadio>(dialogo, "RadioGroup1")->colonne(), 1);
}
