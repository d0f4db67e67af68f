/*
 * Tests the calculator window and the interest window through their openers ApriCalcolatrice and
 * ApriCalcoloInteressi. Each test first registers a callback with quandoAperto and then calls the
 * opener, which returns only after the callback has closed the window. The callback drives child
 * widgets found by object name. Afterwards the test checks the returned text, the roll file on
 * disk, the choices remembered in base::ultima() and the messages recorded by m_presenter. The
 * fixture adds readers for the result and expression boxes and a helper that clicks keys by name.
 */
#include "base/calcolatrice.h"
#include "base/domanda.h"
#include "calc_fixture.h"
#include "mail/rotolo.h"
#include "mail/ui/form_calc.h"
#include "mail/ui/form_calc_in.h"
#include "platform/cp1252.h"
#include "support/print_qstring.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using calctest::controllo;
using calctest::quandoAperto;
using mail::ui::TFormCalc;

namespace {

class FormCalc : public calctest::CalcTest {
protected:
    // Reads the formatted text shown in the result box, for example 12,50 rather than a number.
    static QString risultato(QWidget* w)
    {
        return controllo<QLineEdit>(w, u"EditRisultato"_s)->text();
    }
    static QString espressione(QWidget* w)
    {
        return controllo<QComboBox>(w, u"ComboEspressione"_s)->currentText();
    }
    // Clicks each named key in order, as a user would press them on the pad.
    static void premi(QWidget* w, const QStringList& tasti)
    {
        for (const QString& t : tasti)
            controllo(w, t)->click();
    }
};

TEST_F(FormCalc, ReturnModeStartsFromTheGivenTextAndHandsTheResultBack)
{
    QString visto;
    quandoAperto<TFormCalc>([&](TFormCalc* w) {
        EXPECT_EQ(w->windowTitle(), u"Calcolatrice"_s);
        EXPECT_FALSE(controllo(w, u"ButtonRiporta"_s)->isHidden());
        // With a starting text in return mode, the result is already filled in when the window
        // opens, before any key is pressed.
        visto = risultato(w);
        controllo(w, u"ButtonRiporta"_s)->click();
    });
    // The second argument true puts the window in return mode, which shows the Riporta button; the
    // opener returns the result handed back.
    EXPECT_EQ(mail::ui::ApriCalcolatrice(u"25/2"_s, true), u"12,50"_s);
    EXPECT_EQ(visto, u"12,50"_s);
    // Nothing was calculated, so the roll was not written.
    EXPECT_FALSE(QFile::exists(mail::PercorsoRotolo()));
}

TEST_F(FormCalc, PadKeysBuildTheExpressionAndEachCalculationGoesOnTheRoll)
{
    quandoAperto<TFormCalc>([&](TFormCalc* w) {
        // Without return mode, Riporta is hidden; with no roll lines yet, the roll memo is hidden
        // as well.
        EXPECT_TRUE(controllo(w, u"ButtonRiporta"_s)->isHidden());
        EXPECT_TRUE(controllo<QPlainTextEdit>(w, u"MemoRotolo"_s)->isHidden());
        premi(w, {u"Button2"_s, u"ButtonPiu"_s, u"Button3"_s, u"ButtonUguale"_s});
        EXPECT_EQ(risultato(w), u"5"_s);
        // Pressing = again recalculates the same expression, which writes a second 2+3=5 roll
        // line.
        premi(w, {u"ButtonUguale"_s});
        // The expression stays in the box after =, so a typed operator is appended to it.
        QTest::keyClicks(controllo<QComboBox>(w, u"ComboEspressione"_s)->lineEdit(), u"*"_s);
        EXPECT_EQ(espressione(w), u"2+3*"_s);
        w->findChild<QComboBox*>(u"ComboEspressione"_s)->setEditText(u"25/2"_s);
        QTest::keyClick(controllo<QComboBox>(w, u"ComboEspressione"_s)->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(risultato(w), u"12,50"_s);
        w->findChild<QComboBox*>(u"ComboEspressione"_s)->setEditText(u"3*"_s);
        // When the expression ends with an operator, ButtonRisEspr appends the last result: 3*
        // becomes 3*12,50.
        premi(w, {u"ButtonRisEspr"_s});
        EXPECT_EQ(espressione(w), u"3*12,50"_s);
        // When the expression ends with a digit, ButtonRisEspr replaces the whole text with the
        // result instead: 3 becomes 12,50.
        w->findChild<QComboBox*>(u"ComboEspressione"_s)->setEditText(u"3"_s);
        premi(w, {u"ButtonRisEspr"_s});
        EXPECT_EQ(espressione(w), u"12,50"_s);
        // The SQRT key is appended after the 12,50 already in the box, so the expression fails;
        // the roll records it as =0, followed by an error line.
        premi(w, {u"ButtonSQRT"_s, u"Button4"_s, u"ButtonSimbolo1"_s, u"ButtonUguale"_s});
        EXPECT_EQ(espressione(w), u"12,50SQRT(4)"_s);
        premi(w, {u"ButtonCancEspr"_s, u"ButtonSQRT"_s, u"Button9"_s, u"ButtonSimbolo1"_s,
                  u"ButtonCalcola"_s});
        EXPECT_EQ(risultato(w), u"3"_s);
        auto* rotolo = controllo<QPlainTextEdit>(w, u"MemoRotolo"_s);
        // The memo appears as soon as the roll has lines.
        EXPECT_FALSE(rotolo->isHidden());
        // Same expression twice: two roll lines, one history entry.
        EXPECT_EQ(controllo<QComboBox>(w, u"ComboEspressione"_s)->count(), 4);
        controllo(w, u"ButtonChiudi"_s)->click();
    });
    // Closed with Chiudi outside return mode, the opener gives back the text it was started with.
    EXPECT_EQ(mail::ui::ApriCalcolatrice(u"7"_s, false), u"7"_s);
    // The roll file holds the error text for the failed formula encoded in CP1252, each line
    // ending in CRLF.
    EXPECT_EQ(leggi(mail::PercorsoRotolo()),
              "2+3=5\r\n2+3=5\r\n25/2=12,50\r\n12,50SQRT(4)=0\r\n>>> Errore >>> " +
                  platform::encodeCp1252(base::TestoErroreCalcolo(10)) + "\r\nSQRT(9)=3\r\n");
    // The failed formula also raised a message through the presenter.
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(u"Formula.\r\n"_s));
}

TEST_F(FormCalc, RollOfEarlierRunsIsShownKeptAndClearedWithCancella)
{
    // A roll left by an earlier run is written before the window opens.
    QFile f(mail::PercorsoRotolo());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1+1=2\r\n");
    f.close();
    quandoAperto<TFormCalc>([&](TFormCalc* w) {
        auto* rotolo = controllo<QPlainTextEdit>(w, u"MemoRotolo"_s);
        EXPECT_FALSE(rotolo->isHidden());
        // The memo shows the file's lines without the trailing CRLF.
        EXPECT_EQ(rotolo->toPlainText(), u"1+1=2"_s);
        controllo(w, u"ButtonChiudi"_s)->click();
    });
    mail::ui::ApriCalcolatrice(QString(), false);
    // Opening and closing without calculating leaves the file byte for byte as it was.
    EXPECT_EQ(leggi(mail::PercorsoRotolo()), "1+1=2\r\n");

    quandoAperto<TFormCalc>([&](TFormCalc* w) {
        // The signal is emitted directly, which is what a click on the label's link does, without
        // locating the link text on screen.
        emit controllo<QLabel>(w, u"LabelCancella"_s)->linkActivated(u"#"_s);
        controllo(w, u"ButtonChiudi"_s)->click();
    });
    mail::ui::ApriCalcolatrice(QString(), false);
    // Cancella empties the roll file but does not delete it.
    EXPECT_TRUE(QFile::exists(mail::PercorsoRotolo()));
    EXPECT_EQ(leggi(mail::PercorsoRotolo()), QByteArray());
}

TEST_F(FormCalc, MemoryKeysFollowTheRegister)
{
    quandoAperto<TFormCalc>([&](TFormCalc* w) {
        // MC and RM stay disabled while the memory register is empty.
        EXPECT_FALSE(controllo(w, u"ButtonMc"_s)->isEnabled());
        EXPECT_FALSE(controllo(w, u"ButtonRm"_s)->isEnabled());
        w->findChild<QComboBox*>(u"ComboEspressione"_s)->setEditText(u"1234,5"_s);
        // M+ pressed twice adds the result twice: 1234.5 + 1234.5 = 2469.
        premi(w, {u"ButtonUguale"_s, u"ButtonMPiu"_s, u"ButtonMPiu"_s});
        // The result is shown with a thousands separator and two decimals.
        EXPECT_EQ(risultato(w), u"1.234,50"_s);
        EXPECT_TRUE(controllo(w, u"ButtonMc"_s)->isEnabled());
        EXPECT_TRUE(controllo(w, u"ButtonRm"_s)->isEnabled());
        // RM writes the register into the cleared expression, without decimals for a whole number.
        premi(w, {u"ButtonCancEspr"_s, u"ButtonRm"_s});
        EXPECT_EQ(espressione(w), u"2469"_s);
        // M- subtracts the current result, then MC empties the register, which disables RM again.
        premi(w, {u"ButtonMMeno"_s, u"ButtonMc"_s});
        EXPECT_FALSE(controllo(w, u"ButtonRm"_s)->isEnabled());
        controllo(w, u"ButtonChiudi"_s)->click();
    });
    mail::ui::ApriCalcolatrice(QString(), false);
}

TEST_F(FormCalc, ErrorOnReturnAsksAndNoKeepsTheWindowOpen)
{
    // The answers are consumed in order: No to the first question, Si to the second.
    m_presenter.answers = {base::RispostaNo, base::RispostaSi};
    int domande = 0;
    quandoAperto<TFormCalc>([&](TFormCalc* w) {
        // The starting text (1 cannot be calculated, so Riporta asks whether to leave; No keeps
        // the window open.
        controllo(w, u"ButtonRiporta"_s)->click();
        EXPECT_TRUE(w->isVisible());
        domande = int(m_presenter.entries.size());
        controllo(w, u"ButtonRiporta"_s)->click();
    });
    // After Si the window closes and hands back 0 for the failed calculation.
    EXPECT_EQ(mail::ui::ApriCalcolatrice(u"(1"_s, true), u"0"_s);
    EXPECT_EQ(domande, 1);
    ASSERT_EQ(m_presenter.entries.size(), 2u);
    EXPECT_TRUE(m_presenter.entries[0].text.startsWith(u"Errore formula: "_s));
    EXPECT_TRUE(m_presenter.entries[0].text.endsWith(u" Confermi uscita"_s));
}

TEST_F(FormCalc, CopyClosesAndTheCallerKeepsItsText)
{
    // Copy puts the result on the clipboard and closes the window.
    quandoAperto<TFormCalc>([&](TFormCalc* w) { controllo(w, u"ButtonCopy"_s)->click(); });
    // The caller receives its own starting text unchanged, not the copied result.
    EXPECT_EQ(mail::ui::ApriCalcolatrice(u"25/2"_s, true), u"25/2"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"12,50"_s);
}

TEST_F(FormCalc, DecimalsAndScientificChoicesAreKeptForTheNextOpening)
{
    quandoAperto<TFormCalc>([&](TFormCalc* w) {
        auto* decimali = controllo<QCheckBox>(w, u"CheckBoxDecimali"_s);
        auto* lista = controllo<QComboBox>(w, u"ComboDecimali"_s);
        EXPECT_TRUE(decimali->isChecked());
        // With nothing remembered, decimals are on at two digits.
        EXPECT_EQ(lista->currentText(), u" 2 cifre"_s);
        w->findChild<QComboBox*>(u"ComboEspressione"_s)->setEditText(u"2/3"_s);
        premi(w, {u"ButtonUguale"_s});
        EXPECT_EQ(risultato(w), u"0,67"_s);
        // Changing the list recalculates at once: index 6 gives 2/3 as 0,66666667.
        lista->setCurrentIndex(6);
        EXPECT_EQ(risultato(w), u"0,66666667"_s);
        decimali->setChecked(false);
        EXPECT_TRUE(lista->isHidden());
        // With decimals off the list is hidden and the result is rounded to a whole number: 0.67
        // shows as 1.
        EXPECT_EQ(risultato(w), u"1"_s);
        decimali->setChecked(true);
        lista->setCurrentIndex(4);
        auto* scientifica = controllo<QCheckBox>(w, u"CheckBoxScientifica"_s);
        EXPECT_FALSE(controllo(w, u"ButtonSQRT"_s)->isHidden());
        scientifica->setChecked(false);
        // The scientific keys are hidden in plain mode while the digit keys stay.
        EXPECT_TRUE(controllo(w, u"ButtonSQRT"_s)->isHidden());
        EXPECT_TRUE(controllo(w, u"ButtonCalcola"_s)->isHidden());
        EXPECT_FALSE(controllo(w, u"Button7"_s)->isHidden());
        controllo(w, u"ButtonChiudi"_s)->click();
    });
    mail::ui::ApriCalcolatrice(QString(), false);
    // The list index 4, not a digit count, is saved, together with the scientific choice, when the
    // window closes.
    EXPECT_EQ(base::ultima().CalcolatriceDecimali, 4);
    EXPECT_FALSE(base::ultima().CalcolatriceScientificaOk);
}

// The pad's keys have the sizes and columns the window draws them at in both modes: "0"
// takes two columns, "," the third, "%" the operators' column under "+", and "=" is the
// pad's one key.
TEST_F(FormCalc, Issue99_ThePadKeepsItsColumnsAndOneEqualsKeyInBothModes)
{
    // Expected geometry of one layout; every x is measured from the origin taken from Button1.
    struct Caso {
        bool scientifica;
        int larghezza;      // "1"
        int larghezzaZero;  // "0"
        int colonne[4];     // left edge of the three digit columns and the operators'
    };
    // The column pitch is 32 in scientific mode (48-16) and 101 in plain mode (117-16); the zero
    // spans one pitch plus one key, 32+25=57 and 101+94=195.
    const Caso casi[] = {{true, 25, 57, {16, 48, 80, 112}}, {false, 94, 195, {16, 117, 218, 319}}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.scientifica);
        // The mode is remembered before opening, because the window lays itself out from it when
        // it opens.
        base::ultima().CalcolatriceScientificaOk = c.scientifica;
        quandoAperto<TFormCalc>([&](TFormCalc* w) {
            const auto x = [w](const QString& nome) { return controllo(w, nome)->x(); };
            const auto larghezza = [w](const QString& nome) { return controllo(w, nome)->width(); };
            // The window's own offset is removed, so only positions relative to the first digit
            // column are compared.
            const int origine = x(u"Button1"_s) - c.colonne[0];
            const auto colonna = [&](int i) { return origine + c.colonne[i]; };
            EXPECT_EQ(larghezza(u"Button1"_s), c.larghezza);
            EXPECT_EQ(larghezza(u"Button0"_s), c.larghezzaZero);
            EXPECT_EQ(x(u"Button0"_s), colonna(0));
            for (const QString& t : {u"Button7"_s, u"Button4"_s, u"Button1"_s})
                EXPECT_EQ(x(t), colonna(0)) << t.toStdString();
            for (const QString& t : {u"Button8"_s, u"Button5"_s, u"Button2"_s})
                EXPECT_EQ(x(t), colonna(1)) << t.toStdString();
            for (const QString& t : {u"Button9"_s, u"Button6"_s, u"Button3"_s, u"ButtonVirgola"_s})
                EXPECT_EQ(x(t), colonna(2)) << t.toStdString();
            for (const QString& t : {u"ButtonDiviso"_s, u"ButtonPer"_s, u"ButtonMeno"_s,
                                     u"ButtonPiu"_s, u"ButtonPercento"_s}) {
                EXPECT_EQ(x(t), colonna(3)) << t.toStdString();
                EXPECT_EQ(larghezza(t), c.larghezza) << t.toStdString();
            }
            // The comma key sits on the zero's row, in the third digit column.
            EXPECT_EQ(controllo(w, u"ButtonVirgola"_s)->y(), controllo(w, u"Button0"_s)->y());
            EXPECT_GT(controllo(w, u"ButtonPercento"_s)->y(), controllo(w, u"ButtonPiu"_s)->y());
            // Exactly one push button shows =, in either mode.
            int uguali = 0;
            for (QPushButton* b : w->findChildren<QPushButton*>())
                uguali += b->text() == u"="_s;
            EXPECT_EQ(uguali, 1);
            // The one "=" calculates.
            w->findChild<QComboBox*>(u"ComboEspressione"_s)->setEditText(u"2+3"_s);
            controllo(w, u"ButtonUguale"_s)->click();
            EXPECT_EQ(risultato(w), u"5"_s);
            controllo(w, u"ButtonChiudi"_s)->click();
        });
        mail::ui::ApriCalcolatrice(QString(), false);
    }
}

// The window names only its own things: the "Funzioni" label, the "Cancella" link and the
// hints of its four keys beside the expression and the result.
TEST_F(FormCalc, Issue99_OnlyTheWindowsOwnCaptionsAndHintsAreShown)
{
    // Every label text and every non-empty tooltip is gathered; both lists are sorted so the order
    // of the children does not matter.
    QStringList etichette;
    QStringList suggerimenti;
    quandoAperto<TFormCalc>([&](TFormCalc* w) {
        for (const QLabel* l : w->findChildren<QLabel*>())
            etichette += l->text();
        for (const QWidget* c : w->findChildren<QWidget*>())
            if (!c->toolTip().isEmpty())
                suggerimenti += c->toolTip();
        controllo(w, u"ButtonChiudi"_s)->click();
    });
    (void)mail::ui::ApriCalcolatrice(QString(), false);
    etichette.sort();
    suggerimenti.sort();
    EXPECT_EQ(etichette, QStringList({u"<a href=\"#\">Cancella</a>"_s, u"Funzioni"_s}));
    EXPECT_EQ(suggerimenti,
              QStringList({u"Cancella l'espressione"_s,
                           u"Copia il risultato negli \"Appunti di windows\""_s,
                           u"Incolla il contenuto degli appunti di Windows nell'espressione"_s,
                           u"Riporta il risultato nell'espressione"_s}));
}

TEST_F(FormCalc, InterestHandedBackClosesTheCalculatorInReturnMode)
{
    quandoAperto<TFormCalc>([&](TFormCalc* w) {
        // The inner callback is registered before ButtonInteressi is clicked, because that click
        // opens the interest window over the calculator and does not return until it closes.
        quandoAperto<mail::ui::TFormCalcIn>([&](mail::ui::TFormCalcIn* i) {
            EXPECT_EQ(i->windowTitle(), u"Calcolo degli interessi"_s);
            // The capital comes from the calculator's starting text 1000 and is shown with a
            // thousands separator.
            EXPECT_EQ(controllo<QLineEdit>(i, u"EditCapitale"_s)->text(), u"1.000"_s);
            EXPECT_EQ(controllo<QLineEdit>(i, u"EditTasso"_s)->text(), u"5"_s);
            controllo<QDateEdit>(i, u"DateTimePickerDal"_s)->setDate({2023, 1, 1});
            controllo<QDateEdit>(i, u"DateTimePickerAl"_s)->setDate({2025, 1, 1});
            controllo(i, u"ButtonCalcola"_s)->click();
            // From 1 January 2023 to 1 January 2025 there are 365 + 366 = 731 days, because 2024
            // is a leap year.
            EXPECT_EQ(controllo<QLabel>(i, u"LabelGiorni"_s)->text(), u"731 giorni"_s);
            EXPECT_EQ(controllo<QLabel>(i, u"LabelAnni"_s)->text(), u"(2 anni)"_s);
            // Compounded over two years at 5%, 1000 × 1.05² = 1102.50, so the interest is 102,50.
            EXPECT_EQ(controllo<QLineEdit>(i, u"EditInteressi"_s)->text(), u"102,50"_s);
            controllo<QCheckBox>(i, u"CheckBoxCapitalizza"_s)->setChecked(false);
            controllo(i, u"ButtonCalcola"_s)->click();
            // Without compounding the interest is 1000 × 5% × 2 = 100, so the total is 1.100,00.
            EXPECT_EQ(controllo<QLineEdit>(i, u"EditTotale"_s)->text(), u"1.100,00"_s);
            controllo<QCheckBox>(i, u"CheckBoxCapitalizza"_s)->setChecked(true);
            controllo(i, u"ButtonCalcola"_s)->click();
            EXPECT_EQ(controllo<QLineEdit>(i, u"EditTotale"_s)->text(), u"1.102,50"_s);
            // Riporta hands the total back and also closes the calculator in return mode, so
            // ApriCalcolatrice returns 1.102,50.
            controllo(i, u"ButtonRiporta"_s)->click();
        });
        controllo(w, u"ButtonInteressi"_s)->click();
    });
    EXPECT_EQ(mail::ui::ApriCalcolatrice(u"1000"_s, true), u"1.102,50"_s);
    // The dates and the box stay for the next opening.
    EXPECT_EQ(mail::statoInteressi().dataFinale, QDate(2025, 1, 1));
    EXPECT_TRUE(base::ultima().InteressiCapitalizzatiOk);
}

TEST_F(FormCalc, UnreadableCapitalIsReportedAndCountsAsZero)
{
    bool accettato = true;
    QString totale;
    quandoAperto<mail::ui::TFormCalcIn>([&](mail::ui::TFormCalcIn* i) {
        // The start date opens on the working date 14/03/2024.
        EXPECT_EQ(controllo<QDateEdit>(i, u"DateTimePickerDal"_s)->date(), QDate(2024, 3, 14));
        controllo(i, u"ButtonCalcola"_s)->click();
        // An unreadable capital leaves the total empty; both dates are equal here, so the count is
        // 0 days.
        EXPECT_EQ(controllo<QLineEdit>(i, u"EditTotale"_s)->text(), QString());
        EXPECT_EQ(controllo<QLabel>(i, u"LabelGiorni"_s)->text(), u"0 giorni"_s);
        controllo(i, u"ButtonChiudi"_s)->click();
    });
    // Closing with Chiudi leaves accettato false and the out text equal to the capital that was
    // passed in.
    mail::ui::ApriCalcoloInteressi(accettato, u"abc"_s, totale);
    EXPECT_FALSE(accettato);
    EXPECT_EQ(totale, u"abc"_s);
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(u"Dati numerici errati"_s));
}

// A capital or rate that could not be read left both figures empty; it counts as 0, and the
// figures show, followed by the message.
TEST_F(FormCalc, Issue100_AValueThatCannotBeReadCountsAsZero)
{
    // One case: the inputs, the total and interest expected, and whether a single error message is
    // expected.
    struct Caso {
        QString capitale;
        QString tasso;
        QString totale;
        QString interessi;
        bool errore;
    };
    // An unreadable rate counts as 0, so the total is the capital 1.000,00 with no interest. An
    // unreadable capital leaves both figures empty. A year at 5% on 1000 gives 50,00 and 1.050,00.
    const std::vector<Caso> casi = {
        {u"1000"_s, u"abc"_s, u"1.000,00"_s, QString(), true},
        {u"x"_s, u"5"_s, QString(), QString(), true},
        {u"1000"_s, u"5"_s, u"1.050,00"_s, u"50,00"_s, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.capitale + u' ' + c.tasso).toStdString());
        // Messages are cleared for each case, so the count below covers that case alone.
        m_presenter.entries.clear();
        QString totale;
        QString interessi;
        quandoAperto<mail::ui::TFormCalcIn>([&](mail::ui::TFormCalcIn* i) {
            controllo<QDateEdit>(i, u"DateTimePickerDal"_s)->setDate({2023, 1, 1});
            controllo<QDateEdit>(i, u"DateTimePickerAl"_s)->setDate({2024, 1, 1});
            controllo<QLineEdit>(i, u"EditTasso"_s)->setText(c.tasso);
            controllo(i, u"ButtonCalcola"_s)->click();
            totale = controllo<QLineEdit>(i, u"EditTotale"_s)->text();
            interessi = controllo<QLineEdit>(i, u"EditInteressi"_s)->text();
            controllo(i, u"ButtonChiudi"_s)->click();
        });
        bool accettato = false;
        QString risultato;
        mail::ui::ApriCalcoloInteressi(accettato, c.capitale, risultato);
        EXPECT_EQ(totale, c.totale);
        EXPECT_EQ(interessi, c.interessi);
        const QStringList testi = m_presenter.texts();
        // An error produces exactly one message and a clean input produces none.
        ASSERT_EQ(testi.size(), c.errore ? 1 : 0) << testi.join(u'|').toStdString();
        if (c.errore) {
            EXPECT_TRUE(testi.front().contains(u"Dati numerici errati"_s));
        }
    }
}

// Figures computed for other values stayed beside a changed rate, and "Riporta" handed them back.
TEST_F(FormCalc, Issue109_AChangedValueEmptiesTheFiguresComputedBeforeIt)
{
    using Cambio = std::function<void(mail::ui::TFormCalcIn*)>;
    // Each entry changes one input after a calculation; the figures shown before the change must
    // then be emptied.
    const std::vector<std::pair<const char*, Cambio>> cambi = {
        {"tasso",
         [](auto* i) { QTest::keyClicks(controllo<QLineEdit>(i, u"EditTasso"_s), u"x"_s); }},
        {"capitale",
         [](auto* i) { QTest::keyClicks(controllo<QLineEdit>(i, u"EditCapitale"_s), u"0"_s); }},
        {"dal",
         [](auto* i) {
             controllo<QDateEdit>(i, u"DateTimePickerDal"_s)->setDate({2023, 6, 1});
         }},
        {"al",
         [](auto* i) {
             controllo<QDateEdit>(i, u"DateTimePickerAl"_s)->setDate({2025, 6, 1});
         }},
        {"capitalizza",
         [](auto* i) { controllo<QCheckBox>(i, u"CheckBoxCapitalizza"_s)->click(); }},
    };
    for (const auto& [nome, cambia] : cambi) {
        SCOPED_TRACE(nome);
        // Compounding is on, so the first total is the two-year 1.102,50 whatever the previous
        // case left.
        base::ultima().InteressiCapitalizzatiOk = true;
        QStringList figure;
        quandoAperto<mail::ui::TFormCalcIn>([&](mail::ui::TFormCalcIn* i) {
            controllo<QDateEdit>(i, u"DateTimePickerDal"_s)->setDate({2023, 1, 1});
            controllo<QDateEdit>(i, u"DateTimePickerAl"_s)->setDate({2025, 1, 1});
            controllo<QLineEdit>(i, u"EditTasso"_s)->setText(u"5"_s);
            controllo(i, u"ButtonCalcola"_s)->click();
            figure << controllo<QLineEdit>(i, u"EditTotale"_s)->text();
            cambia(i);
            // The day and year labels and both figures are read after the change.
            for (const char* nomeFigura : {"LabelGiorni", "LabelAnni"})
                figure << controllo<QLabel>(i, QString::fromLatin1(nomeFigura))->text();
            for (const char* nomeFigura : {"EditInteressi", "EditTotale"})
                figure << controllo<QLineEdit>(i, QString::fromLatin1(nomeFigura))->text();
            controllo(i, u"ButtonRiporta"_s)->click();
        });
        bool accettato = false;
        QString risultato;
        // Riporta with an emptied total still accepts, but hands back an empty text instead of the
        // earlier figure.
        mail::ui::ApriCalcoloInteressi(accettato, u"1.000,00"_s, risultato);
        EXPECT_EQ(figure.value(0), u"1.102,50"_s);
        // The days, years, interest and total are all four empty.
        EXPECT_EQ(figure.mid(1), QStringList(4, QString()));
        EXPECT_TRUE(accettato);
        EXPECT_EQ(risultato, QString());
    }
}

// A rate that could not be read kept the last one; it is kept as 0 and shown so next time.
TEST_F(FormCalc, Issue100_ARateThatCannotBeReadIsKeptAsZero)
{
    // A remembered rate of 5 must be overwritten when the box cannot be read.
    base::ultima().TassoInteresse = 5;
    bool accettato = true;
    QString totale;
    quandoAperto<mail::ui::TFormCalcIn>([&](mail::ui::TFormCalcIn* i) {
        controllo<QLineEdit>(i, u"EditTasso"_s)->setText(u"abc"_s);
        controllo(i, u"ButtonChiudi"_s)->click();
    });
    mail::ui::ApriCalcoloInteressi(accettato, u"1.000,00"_s, totale);
    // Closing saves the unreadable rate as 0 without showing any message.
    EXPECT_EQ(base::ultima().TassoInteresse, 0);
    EXPECT_TRUE(m_presenter.texts().isEmpty()) << m_presenter.texts().join(u'|').toStdString();
    QString mostrato;
    quandoAperto<mail::ui::TFormCalcIn>([&](mail::ui::TFormCalcIn* i) {
        mostrato = controllo<QLineEdit>(i, u"EditTasso"_s)->text();
        controllo(i, u"ButtonChiudi"_s)->click();
    });
    mail::ui::ApriCalcoloInteressi(accettato, u"1.000,00"_s, totale);
    // The next opening shows the saved 0 in the rate box.
    EXPECT_EQ(mostrato, u"0"_s);
}

}  // namespace
