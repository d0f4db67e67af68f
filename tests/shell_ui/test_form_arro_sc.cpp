/*
 * Tests the rounding chooser TFormArroSc. An integer code is loaded into the controls with
 * impostaCodice and read back with CodiceDaControlli; ScegliArrotondamento runs the dialog modally
 * and returns the chosen code. Modal runs are driven by quandoApertoArroSc, which queues a
 * zero-delay timer that finds the active modal dialog and passes it to the test's actions. Unlike
 * the text viewer helper it does not close the dialog, so each action must end it itself. The
 * fixture points the system data folder at a temporary directory and records every message through
 * a RecordingPresenter, so tests check both the returned code and the messages shown.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_arro_sc.h"
#include "shell/ui/gruppo_radio.h"
#include "support/control.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell::ui;

namespace {

void quandoApertoArroSc(std::function<void(TFormArroSc*)> azione)
{
    // The zero-delay timer fires inside the dialog's modal loop; azione must close the dialog, or
    // ScegliArrotondamento never returns.
    QTimer::singleShot(0, [azione] {
        auto* d = qobject_cast<TFormArroSc*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        azione(d);
    });
}

QString voceScelta(const GruppoRadio* g)
{
    // An index of -1 means no item is chosen and gives an empty string, so voci() is never indexed
    // out of range.
    return g->indice() >= 0 ? g->voci().at(g->indice()) : QString();
}

class FormArroSc : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    }
    void TearDown() override { platform::resetAllState(); }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_presenter;
    base::ScopedPresenter m_guard{&m_presenter};
};

TEST_F(FormArroSc, EveryChooserCodeSurvivesTheDialogControls)
{
    TFormArroSc dialogo(u"Importi"_s);
    // The codes cover plain integer digits, negative multiples, the decimal codes 10–32 with 20
    // left out, and 41–45.
    std::vector<int> codici{0, 1, 2, 3, 4, 5, 6, 7, 8, -1, -5, -250};
    for (int c = 10; c <= 32; ++c) {
        if (c != 20)
            codici.push_back(c);
    }
    for (int c = 41; c <= 45; ++c)
        codici.push_back(c);
    for (const int codice : codici) {
        SCOPED_TRACE(codice);
        dialogo.impostaCodice(codice);
        // Every listed code must survive a round trip from code to controls and back unchanged.
        EXPECT_EQ(shell::CodiceDaControlli(dialogo.controlli()), codice);
        // The decimals checkbox is checked exactly for codes in 10–40.
        EXPECT_EQ(control<QCheckBox>(dialogo, "CheckBoxDecimali")->isChecked(),
                  codice >= 10 && codice <= 40);
    }
    // No code may raise a message while being loaded.
    EXPECT_TRUE(m_presenter.texts().isEmpty());
}

TEST_F(FormArroSc, CodesPresetTheNamedControls)
{
    TFormArroSc dialogo(u"Importi"_s);
    EXPECT_EQ(dialogo.windowTitle(), u"Arrotondamento: Importi"_s);

    dialogo.impostaCodice(12);
    EXPECT_TRUE(control<QPushButton>(dialogo, "SpeedButtonDecimali")->isChecked());
    // The item texts are compared as shown, including the trailing blank of "due ".
    EXPECT_EQ(voceScelta(control<GruppoRadio>(dialogo, "RadioGroup2_CifreDec")), u"due "_s);
    EXPECT_EQ(voceScelta(control<GruppoRadio>(dialogo, "RadioGroup3_VisDec")), u"sempre"_s);
    // Edit2 holds the example number and Edit3 shows it rounded with this code: 1263,4264 becomes
    // "1 263,43".
    EXPECT_EQ(control<QLineEdit>(dialogo, "Edit2")->text(), u"1263,4264"_s);
    EXPECT_EQ(control<QLineEdit>(dialogo, "Edit3")->text(), u"1 263,43"_s);

    dialogo.impostaCodice(-5);
    EXPECT_TRUE(control<QPushButton>(dialogo, "SpeedButtonInteri")->isChecked());
    EXPECT_EQ(voceScelta(control<GruppoRadio>(dialogo, "RadioGroup1_CifreInt")), u"Altro"_s);
    // A negative code is a multiple: -5 shows "Altro" with 5 in the visible multiple box and hides
    // the zeros list.
    EXPECT_EQ(control<QLineEdit>(dialogo, "Edit1")->text(), u"5"_s);
    EXPECT_FALSE(control<QLineEdit>(dialogo, "Edit1")->isHidden());
    EXPECT_TRUE(control<GruppoRadio>(dialogo, "RadioGroup4")->isHidden());

    dialogo.impostaCodice(43);
    EXPECT_EQ(voceScelta(control<GruppoRadio>(dialogo, "RadioGroup1_CifreInt")), u"Unità"_s);
    EXPECT_EQ(voceScelta(control<GruppoRadio>(dialogo, "RadioGroup4")), u"min 3 cifre (001)"_s);
    EXPECT_TRUE(control<QLineEdit>(dialogo, "Edit1")->isHidden());
    // With code 43 the example is shown as the integer 1263.
    EXPECT_EQ(control<QLineEdit>(dialogo, "Edit3")->text(), u"1263"_s);
}

TEST_F(FormArroSc, ZerosListIsRebuiltBetweenItsTwoForms)
{
    TFormArroSc dialogo(u"Quantità"_s);
    dialogo.impostaCodice(43);
    // Code 43 fills the zeros list with 7 items; choosing "Centinaia" rebuilds it with 2 items and
    // resets the choice to the first.
    EXPECT_EQ(control<GruppoRadio>(dialogo, "RadioGroup4")->conteggio(), 7);
    control<GruppoRadio>(dialogo, "RadioGroup1_CifreInt")->pulsante(3)->click();  // Centinaia
    EXPECT_EQ(control<GruppoRadio>(dialogo, "RadioGroup4")->conteggio(), 2);
    EXPECT_EQ(control<GruppoRadio>(dialogo, "RadioGroup4")->indice(), 0);
    control<GruppoRadio>(dialogo, "RadioGroup4")->pulsante(1)->click();
    // Item 1 of the short list gives code 7; switching to "Decine" keeps the same list and item,
    // which gives 6.
    EXPECT_EQ(shell::CodiceDaControlli(dialogo.controlli()), 7);
    control<GruppoRadio>(dialogo, "RadioGroup1_CifreInt")
        ->pulsante(2)
        ->click();  // Decine: same form, item kept
    EXPECT_EQ(shell::CodiceDaControlli(dialogo.controlli()), 6);
    control<GruppoRadio>(dialogo, "RadioGroup1_CifreInt")->pulsante(0)->click();  // Nessuno
    EXPECT_TRUE(control<GruppoRadio>(dialogo, "RadioGroup4")->isHidden());
    // "Nessuno" hides the zeros list and gives code 0.
    EXPECT_EQ(shell::CodiceDaControlli(dialogo.controlli()), 0);
}

TEST_F(FormArroSc, DigitsChangeRefillsTheDisplayList)
{
    TFormArroSc dialogo(u"Prezzi"_s);
    dialogo.impostaCodice(12);
    control<GruppoRadio>(dialogo, "RadioGroup2_CifreDec")->pulsante(3)->click();  // quattro
    // With four decimal digits the display list is refilled to 4 items and defaults to "se diverse
    // da zero", so code 12 becomes 16; display item 3 then gives 24.
    EXPECT_EQ(control<GruppoRadio>(dialogo, "RadioGroup3_VisDec")->conteggio(), 4);
    EXPECT_EQ(voceScelta(control<GruppoRadio>(dialogo, "RadioGroup3_VisDec")),
              u"se diverse da zero"_s);
    EXPECT_EQ(shell::CodiceDaControlli(dialogo.controlli()), 16);
    control<GruppoRadio>(dialogo, "RadioGroup3_VisDec")->pulsante(3)->click();
    EXPECT_EQ(shell::CodiceDaControlli(dialogo.controlli()), 24);
    // Four decimal digits show the whole example, 1 263,4264.
    EXPECT_EQ(control<QLineEdit>(dialogo, "Edit3")->text(), u"1 263,4264"_s);
}

TEST_F(FormArroSc, PageButtonsChooseWhichPageMakesTheCode)
{
    TFormArroSc dialogo(u"Prezzi"_s);
    dialogo.impostaCodice(12);
    // The page buttons switch the stacked page and the decimals checkbox together.
    control<QPushButton>(dialogo, "SpeedButtonInteri")->click();
    EXPECT_FALSE(control<QCheckBox>(dialogo, "CheckBoxDecimali")->isChecked());
    EXPECT_EQ(control<QStackedWidget>(dialogo, "Pagine")->currentIndex(), 0);
    control<QPushButton>(dialogo, "SpeedButtonDecimali")->click();
    EXPECT_TRUE(control<QCheckBox>(dialogo, "CheckBoxDecimali")->isChecked());
    // Back on the decimals page the code is 12 again, so its choices were kept while the other
    // page was shown.
    EXPECT_EQ(shell::CodiceDaControlli(dialogo.controlli()), 12);
}

TEST_F(FormArroSc, BadExampleShowsTheErrorAndEmptiesTheResult)
{
    TFormArroSc dialogo(u"Prezzi"_s);
    dialogo.impostaCodice(12);
    // An example that is not a number empties the result and shows an error through the presenter.
    control<QLineEdit>(dialogo, "Edit2")->setText(u"12a"_s);
    EXPECT_TRUE(control<QLineEdit>(dialogo, "Edit3")->text().isEmpty());
    ASSERT_FALSE(m_presenter.texts().isEmpty());
    EXPECT_TRUE(m_presenter.texts().last().contains(u"Il numero dell'esempio è errato"_s));
}

TEST_F(FormArroSc, ButtonsGiveTheirCodes)
{
    struct Caso {
        const char* nome;
        int corrente;
        std::function<void(TFormArroSc*)> azione;
        int atteso;
    };
    // OK returns the code the controls now give; "1 000" is read with its thousands separator as
    // the multiple -1000. Annulla and closing return the current code even after changes,
    // "Nessuno" returns 0, and "2 decimali" returns 12 whatever the current code.
    const std::vector<Caso> casi{
        {"OK unchanged, decimals", 12,
         [](TFormArroSc* d) { control<QPushButton>(d, "ButtonOk")->click(); }, 12},
        {"OK unchanged, multiple", -5,
         [](TFormArroSc* d) { control<QPushButton>(d, "ButtonOk")->click(); }, -5},
        {"OK after a change", 12,
         [](TFormArroSc* d) {
             control<GruppoRadio>(d, "RadioGroup3_VisDec")->pulsante(0)->click();
             control<QPushButton>(d, "ButtonOk")->click();
         },
         10},
        {"OK with a new multiple", -5,
         [](TFormArroSc* d) {
             control<QLineEdit>(d, "Edit1")->setText(u"1 000"_s);
             control<QPushButton>(d, "ButtonOk")->click();
         },
         -1000},
        {"Annulla", 14,
         [](TFormArroSc* d) {
             control<GruppoRadio>(d, "RadioGroup1_CifreInt")->pulsante(2)->click();
             control<QPushButton>(d, "ButtonAnnulla")->click();
         },
         14},
        {"closed", 14, [](TFormArroSc* d) { d->close(); }, 14},
        {"Nessuno", 14, [](TFormArroSc* d) { control<QPushButton>(d, "ButtonNessuno")->click(); },
         0},
        {"2 decimali", 43,
         [](TFormArroSc* d) { control<QPushButton>(d, "ButtonDueDecimali")->click(); }, 12},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        quandoApertoArroSc(c.azione);
        EXPECT_EQ(ScegliArrotondamento(u"Importi"_s, c.corrente), c.atteso);
    }
}

TEST_F(FormArroSc, HelpButtonOpensItsTopic)
{
    QString argomento;
    // The help hook records the topic instead of opening a page.
    shell::statoFinestre().apriPaginaHelp = [&argomento](const QString& a) { argomento = a; };
    TFormArroSc dialogo(u"Prezzi"_s);
    control<QPushButton>(dialogo, "ButtonAiuto")->click();
    EXPECT_EQ(argomento, u"utilita\\arrotondamenti.html"_s);
}

}  // namespace

// The dialog opens with the focus on the choice of the page the code belongs to: the arrow
// moves it, Enter confirms the new code, Esc gives the current code back.
TEST_F(FormArroSc, Issue88_ArrowsMoveTheChoiceOfTheShownPageEnterConfirmsEscCancels)
{
    // Code 1 focuses item 1 of the integer list, and Down then Return gives 2. Code 10 focuses
    // item 1 of the decimal list, and Down then Return gives 13. Esc returns the current code even
    // after the focus has moved.
    struct Caso {
        int codice;
        const char* gruppo;
        int indice;  // the focused item
        Qt::Key tasto;
        int atteso;
    };
    const std::vector<Caso> casi{
        {1, "RadioGroup1_CifreInt", 1, Qt::Key_Return, 2},
        {1, "RadioGroup1_CifreInt", 1, Qt::Key_Escape, 1},
        {10, "RadioGroup2_CifreDec", 1, Qt::Key_Return, 13},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        quandoApertoArroSc([&c](TFormArroSc* d) {
            // Key events reach the focus widget only when the dialog is the active window, so it
            // is activated first.
            QApplication::setActiveWindow(d);
            auto* gruppo = d->findChild<GruppoRadio*>(QString::fromLatin1(c.gruppo));
            ASSERT_NE(gruppo, nullptr);
            QWidget* scelta = d->focusWidget();
            EXPECT_EQ(scelta, gruppo->pulsante(c.indice));
            // If nothing has the focus, the key goes to the dialog, so keyClick never gets a null
            // widget.
            QTest::keyClick(scelta ? scelta : d, Qt::Key_Down);
            EXPECT_EQ(gruppo->indice(), c.indice + 1);
            // The focus widget is fetched again, because Down may have moved the focus to another
            // button.
            QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, c.tasto);
        });
        EXPECT_EQ(ScegliArrotondamento(u"Importi"_s, c.codice), c.atteso);
    }
}

namespace {

// Enter in the example pressed "&OK" and closed the chooser; in the multiple it closed it too
// after rewriting the number. Both stay in the dialog: the example recomputed, the multiple
// rewritten as a whole number; OK afterwards gives the code chosen.
TEST_F(FormArroSc, Issue100_EnterInTheExampleOrTheMultipleLeavesTheDialogOpen)
{
    bool aperto = false;
    quandoApertoArroSc([&aperto](TFormArroSc* d) {
        QApplication::setActiveWindow(d);
        auto* esempio = control<QLineEdit>(d, "Edit2");
        esempio->setFocus();
        esempio->selectAll();
        QTest::keyClicks(esempio, u"2,5"_s);
        // Edit3 is cleared so that the recomputation triggered by Return can be seen.
        control<QLineEdit>(d, "Edit3")->clear();
        QTest::keyClick(esempio, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        // Return recomputes the example with code 12: 2,5 becomes "2,50".
        EXPECT_EQ(control<QLineEdit>(d, "Edit3")->text(), u"2,50"_s);
        // The keypad Enter key must keep the dialog open as well.
        QTest::keyClick(esempio, Qt::Key_Enter);
        EXPECT_TRUE(d->isVisible());
        aperto = d->isVisible();
        d->reject();
    });
    // reject returns the starting code 12.
    EXPECT_EQ(ScegliArrotondamento(u"Importi"_s, 12), 12);
    EXPECT_TRUE(aperto);

    aperto = false;
    quandoApertoArroSc([&aperto](TFormArroSc* d) {
        QApplication::setActiveWindow(d);
        auto* multiplo = control<QLineEdit>(d, "Edit1");
        ASSERT_TRUE(multiplo->isVisible());
        multiplo->setFocus();
        multiplo->selectAll();
        QTest::keyClicks(multiplo, u"2500"_s);
        QTest::keyClick(multiplo, Qt::Key_Return);
        aperto = d->isVisible();
        // Return rewrites the multiple into the number's displayed form, with the thousands
        // separator, without closing the dialog.
        EXPECT_EQ(multiplo->text(), base::RiformattaNumero(u"2500"_s, 1, false));
        EXPECT_NE(multiplo->text(), u"2500"_s) << "rewritten with the thousands separator";
        control<QPushButton>(d, "ButtonOk")->click();
    });
    // OK afterwards reads the rewritten multiple and returns -2500.
    EXPECT_EQ(ScegliArrotondamento(u"Importi"_s, -5), -2500);
    EXPECT_TRUE(aperto);
}

// "Altro" with a multiple that is no number gave the code 0 ("Nessuno") on OK, so the field
// lost its rounding. OK refuses it, keeps it as typed and leaves the dialog open.
TEST_F(FormArroSc, Issue107_AMultipleThatIsNoNumberIsRefusedByOk)
{
    // The empty string is one of the refused inputs too.
    for (const QString& scritto : {u"abc"_s, u"1x"_s, QString()}) {
        SCOPED_TRACE(scritto.toStdString());
        m_presenter.clear();
        bool aperto = false;
        QString rimasto;
        quandoApertoArroSc([&](TFormArroSc* d) {
            auto* multiplo = control<QLineEdit>(d, "Edit1");
            ASSERT_TRUE(multiplo->isVisible());
            multiplo->setText(scritto);
            // A real mouse click is used, so OK goes through the same path as a user's press.
            QTest::mouseClick(control<QPushButton>(d, "ButtonOk"), Qt::LeftButton);
            aperto = d->isVisible();
            rimasto = multiplo->text();
            d->reject();
        });
        // Every refused multiple leaves the dialog open and unchanged; reject then returns the
        // starting code -5.
        EXPECT_EQ(ScegliArrotondamento(u"Importi"_s, -5), -5);
        EXPECT_TRUE(aperto);
        EXPECT_EQ(rimasto, scritto);
        // The message quotes the text exactly as typed, even when it is empty.
        EXPECT_TRUE(
            m_presenter.texts().contains(u"Errore: Valore numerico errato ("_s + scritto + u')'))
            << m_presenter.texts().join(u'|').toStdString();
    }
}

// Choosing "Altro" hid the zeros list and the page re-flowed: the digits list shrank, the
// label floated to the middle and the multiple's box went to the bottom, the dialog grew.
TEST_F(FormArroSc, Issue109_ChoosingAltroPutsTheMultipleAtTheTopAndMovesNothingElse)
{
    bool fatto = false;
    const auto prova = [&](TFormArroSc* d) {
        auto* cifre = control<GruppoRadio>(d, "RadioGroup1_CifreInt");
        auto* zeri = control<GruppoRadio>(d, "RadioGroup4");
        auto* etichetta = control<QLabel>(d, "Label2");
        auto* multiplo = control<QLineEdit>(d, "Edit1");
        // Processing events lets the layout give the widgets their real geometry before anything
        // is measured.
        QApplication::processEvents();  // laid out
        QTest::mouseClick(control<QPushButton>(d, "SpeedButtonInteri"), Qt::LeftButton);
        // On the round button: a radio button takes clicks on its indicator and text only.
        const auto clicVoce = [cifre](int i) {
            QRadioButton* r = cifre->pulsante(i);
            // A radio button reacts only to clicks on its indicator or text; x = 6 at half height
            // falls on the indicator.
            QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
        };
        clicVoce(1);  // "Unità"
        QApplication::processEvents();
        ASSERT_TRUE(zeri->isVisible());
        // The dialog size, the digits list and the zeros list's place are recorded with "Unità"
        // chosen and the zeros list shown, so choosing "Altro" can be compared against them.
        const QSize dialogo = d->size();
        const QRect lista = cifre->geometry();
        const QRect zeriPrima = zeri->geometry();
        clicVoce(shell::interoAltro);
        QApplication::processEvents();
        ASSERT_TRUE(multiplo->isVisible());
        EXPECT_FALSE(zeri->isVisible());
        EXPECT_EQ(d->size(), dialogo);
        EXPECT_EQ(cifre->geometry(), lista);
        // The label where the zeros list began, the box right under it.
        EXPECT_EQ(etichetta->geometry().top(), zeriPrima.top());
        // The multiple box must start at most 12 pixels below the label, in the column where the
        // zeros list was.
        EXPECT_LE(multiplo->geometry().top() - etichetta->geometry().bottom(), 12);
        EXPECT_EQ(multiplo->geometry().left(), zeriPrima.left());
        fatto = true;
    };
    quandoApertoArroSc([&](TFormArroSc* d) {
        prova(d);
        d->reject();
    });
    // The dialog was rejected, so the starting code 0 comes back.
    EXPECT_EQ(ScegliArrotondamento(u"Importi"_s, 0), 0);
    EXPECT_TRUE(fatto);
}

}  // namespace
