/*
 * Drives the modal TFormLeggiStr dialog through LeggiStringa, LeggiNumero and CercaFraseGriglia.
 * Each case first queues an action with quandoApertoLeggiStr and then makes the blocking call. The
 * queued timer fires inside the dialog's modal event loop, reads or clicks the dialog's controls
 * by object name and closes it, so the call returns and its answer can be checked. Cases that
 * check messages install a RecordingPresenter through a ScopedPresenter for their whole run.
 */
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "shell/posizione_finestre.h"
#include "shell/ricerca_frase.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_str.h"
#include "support/control.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell::ui;

namespace {

// Runs azione on the dialog as soon as it is shown modally.
void quandoApertoLeggiStr(std::function<void(TFormLeggiStr*)> azione)
{
    // A zero-delay single shot runs only when an event loop next spins, which here is the modal
    // loop of the next blocking call, so it must be queued before that call. azione is captured by
    // copy because this function returns long before the timer fires.
    QTimer::singleShot(0, [azione] {
        auto* d = qobject_cast<TFormLeggiStr*>(QApplication::activeModalWidget());
        // When the active modal widget is not a TFormLeggiStr, the failed assertion leaves the
        // lambda without running azione.
        ASSERT_NE(d, nullptr);
        azione(d);
    });
}

class FormLeggiStr : public ::testing::Test {
protected:
    // Global state is reset before and after each case, so what one case sets is not seen by the
    // next.
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }
};

TEST_F(FormLeggiStr, HiddenFieldIsTickedAndTypingUnticksIt)
{
    // With hiding on and the default "[...]", the dialog opens with CheckBox1 shown and ticked,
    // the edit empty and SpinEdit2 hidden. OK then hands back the default unchanged.
    quandoApertoLeggiStr([](TFormLeggiStr* d) {
        EXPECT_TRUE(control<QCheckBox>(d, "CheckBox1")->isVisible());
        EXPECT_TRUE(control<QCheckBox>(d, "CheckBox1")->isChecked());
        EXPECT_TRUE(control<QLineEdit>(d, "LabeledEdit1")->text().isEmpty());
        EXPECT_FALSE(control<QSpinBox>(d, "SpinEdit2")->isVisible());
        EXPECT_EQ(control<QLabel>(d, "LabeledEdit1Label")->text(), u"Codice fiscale"_s);
        EXPECT_EQ(d->windowTitle(), u"Dati"_s);
        control<QPushButton>(d, "ButtonOk")->click();
    });
    QString testo;
    LeggiStringa(u"Dati"_s, u"Codice fiscale"_s, u"[...]"_s, true, testo);
    EXPECT_EQ(testo, u"[...]"_s);

    // A single typed character unticks CheckBox1, and OK answers with the typed "x" instead of the
    // default.
    quandoApertoLeggiStr([](TFormLeggiStr* d) {
        QTest::keyClicks(control<QLineEdit>(d, "LabeledEdit1"), u"x"_s);
        EXPECT_FALSE(control<QCheckBox>(d, "CheckBox1")->isChecked());
        control<QPushButton>(d, "ButtonOk")->click();
    });
    LeggiStringa(u"Dati"_s, u"Codice fiscale"_s, u"[...]"_s, true, testo);
    EXPECT_EQ(testo, u"x"_s);
}

TEST_F(FormLeggiStr, TextAnswersFollowTheButtons)
{
    // Each case pairs a trace name and the hiding flag passed to LeggiStringa with the action run
    // on the open dialog and the text expected back.
    struct Caso {
        const char* nome;
        bool nascondi;
        std::function<void(TFormLeggiStr*)> azione;
        QString atteso;
    };
    const std::vector<Caso> casi{
        {"cancel gives the default", false,
         [](TFormLeggiStr* d) {
             // The edit is changed first, so the case shows that cancelling drops the edited text.
             control<QLineEdit>(d, "LabeledEdit1")->setText(u"altro"_s);
             control<QPushButton>(d, "ButtonAnnulla")->click();
         },
         u"prima"_s},
        {"closing gives the default", false, [](TFormLeggiStr* d) { d->close(); }, u"prima"_s},
        {"OK with an empty edit", false,
         [](TFormLeggiStr* d) {
             // Without hiding, OK on an emptied edit answers an empty string, not the default
             // "prima".
             control<QLineEdit>(d, "LabeledEdit1")->clear();
             control<QPushButton>(d, "ButtonOk")->click();
         },
         QString()},
        {"OK with an empty edit and the hide option", true,
         [](TFormLeggiStr* d) {
             // With hiding on but a default other than "[...]", the box starts unticked, yet OK on
             // an empty edit still answers "[...]".
             EXPECT_FALSE(control<QCheckBox>(d, "CheckBox1")->isChecked());
             control<QLineEdit>(d, "LabeledEdit1")->clear();
             control<QPushButton>(d, "ButtonOk")->click();
         },
         u"[...]"_s},
        {"paste and go", false,
         [](TFormLeggiStr* d) { control<QPushButton>(d, "ButtonIncollaVai")->click(); },
         u"dagli appunti"_s},
    };
    // Set once before the loop; only the "paste and go" case reads it, because that single button
    // fills the edit from the clipboard and confirms.
    QGuiApplication::clipboard()->setText(u"dagli appunti"_s);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        quandoApertoLeggiStr(c.azione);
        QString testo;
        // Every case offers "prima" as the default; only the hiding flag and the action change.
        LeggiStringa(u"Titolo"_s, u"Testo"_s, u"prima"_s, c.nascondi, testo);
        EXPECT_EQ(testo, c.atteso);
    }
}

// The paste buttons cleared the field on an empty clipboard, and "Incolla e vai" confirmed
// the empty text. An empty clipboard leaves the field as it is and says so; a text pasted
// into a hidden field shows it, as typing does.
TEST_F(FormLeggiStr, Issue106_AnEmptyClipboardLeavesTheFieldAndSaysSo)
{
    base::RecordingPresenter presenter;
    // While the guard lives, messages the dialog shows are recorded in presenter, so the clipboard
    // warning can be counted.
    base::ScopedPresenter guardia(&presenter);
    struct Caso {
        const char* nome;
        QString appunti;
        QString predefinito;
        const char* pulsante;
        QString atteso;
        bool avviso;
    };
    // Empty and blank clipboards keep "prima" and warn once, also for "paste and go". A real text
    // pasted over the default "[...]" replaces it and raises no warning.
    const std::vector<Caso> casi{
        {"paste, empty clipboard", QString(), u"prima"_s, "ButtonIncolla", u"prima"_s, true},
        {"paste, blank clipboard", u"  "_s, u"prima"_s, "ButtonIncolla", u"prima"_s, true},
        {"paste and go, empty clipboard", QString(), u"prima"_s, "ButtonIncollaVai", u"prima"_s,
         true},
        {"paste into a hidden field", u"RSSMRA"_s, u"[...]"_s, "ButtonIncolla", u"RSSMRA"_s, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Cleared for each case, so the count below sees only this case's messages.
        presenter.clear();
        QGuiApplication::clipboard()->setText(c.appunti);
        bool aperto = false;
        quandoApertoLeggiStr([&](TFormLeggiStr* d) {
            control<QPushButton>(d, c.pulsante)->click();
            // OK is clicked only if the paste left the dialog open; otherwise aperto stays false
            // and the check below fails.
            aperto = d->isVisible();
            if (aperto)
                control<QPushButton>(d, "ButtonOk")->click();
        });
        QString testo;
        LeggiStringa(u"Dati"_s, u"Codice fiscale"_s, c.predefinito, true, testo);
        EXPECT_EQ(testo, c.atteso);
        EXPECT_TRUE(aperto) << "a paste that found nothing confirms nothing";
        EXPECT_EQ(presenter.texts().size(), c.avviso ? 1 : 0);
        if (c.avviso && !presenter.texts().isEmpty()) {
            // Guarded by the emptiness test, so first() is never called on an empty list when the
            // count check has already failed.
            EXPECT_EQ(presenter.texts().first(), u"Attenzione: Gli appunti non contengono testo"_s);
        }
    }
}

TEST_F(FormLeggiStr, NumberIsReturnedOnlyAfterOk)
{
    // For a number the text edit, CheckBox1 and the paste button are hidden, and SpinEdit2 starts
    // at the offered 2024. Cancelling after setting 2025 still answers 2024.
    quandoApertoLeggiStr([](TFormLeggiStr* d) {
        EXPECT_FALSE(control<QLineEdit>(d, "LabeledEdit1")->isVisible());
        EXPECT_FALSE(control<QCheckBox>(d, "CheckBox1")->isVisible());
        EXPECT_FALSE(control<QPushButton>(d, "ButtonIncolla")->isVisible());
        EXPECT_EQ(control<QLabel>(d, "Label2")->text(), u"Anno di riferimento"_s);
        EXPECT_EQ(control<QSpinBox>(d, "SpinEdit2")->value(), 2024);
        control<QSpinBox>(d, "SpinEdit2")->setValue(2025);
        control<QPushButton>(d, "ButtonAnnulla")->click();
    });
    EXPECT_EQ(LeggiNumero(u"Anno"_s, u"Anno di riferimento"_s, 2024), 2024);

    // The same change confirmed with OK is answered as 2025.
    quandoApertoLeggiStr([](TFormLeggiStr* d) {
        control<QSpinBox>(d, "SpinEdit2")->setValue(2025);
        control<QPushButton>(d, "ButtonOk")->click();
    });
    EXPECT_EQ(LeggiNumero(u"Anno"_s, u"Anno di riferimento"_s, 2024), 2025);
}

// "1x" typed as the number asked read as 1 once OK was pressed. A text that does not read is
// refused when OK takes it: the message, the box shows the number offered and the dialog stays
// open; cancelled, the number offered is the answer.
TEST_F(FormLeggiStr, Issue107_ANumberThatDoesNotReadIsRefusedAndTheDialogStaysOpen)
{
    base::RecordingPresenter presenter;
    base::ScopedPresenter guardia(&presenter);
    // None of these reads as a whole number: trailing letters, no digits, a slash, eleven digits.
    // For each one OK must keep the dialog open, put 2024 back in the box and show one error
    // naming the text; cancelling then answers 2024.
    for (const QString& digitato : {u"1x"_s, u"abc"_s, u"2025/26"_s, u"99999999999"_s}) {
        SCOPED_TRACE(digitato.toStdString());
        presenter.clear();
        bool apertoDopoOk = false;
        QString mostrato;
        quandoApertoLeggiStr([&](TFormLeggiStr* d) {
            // The dialog is made the active window before typing, and selectAll makes the typed
            // text replace the shown number rather than add to it.
            QApplication::setActiveWindow(d);
            auto* numero = control<QSpinBox>(d, "SpinEdit2");
            numero->selectAll();
            QTest::keyClicks(numero, digitato);
            control<QPushButton>(d, "ButtonOk")->click();
            apertoDopoOk = d->isVisible();
            // Read after OK and before cancelling, while the box still shows what the refused OK
            // left in it.
            mostrato = numero->text();
            control<QPushButton>(d, "ButtonAnnulla")->click();
        });
        EXPECT_EQ(LeggiNumero(u"Anno"_s, u"Anno di riferimento"_s, 2024), 2024);
        EXPECT_TRUE(apertoDopoOk);
        EXPECT_EQ(mostrato, u"2024"_s);
        EXPECT_EQ(presenter.texts(),
                  QStringList{u"Errore: Numero \""_s + digitato + u"\" errato"_s});
    }
    presenter.clear();
    // A text that reads, typed the same way, is taken with no message.
    quandoApertoLeggiStr([](TFormLeggiStr* d) {
        QApplication::setActiveWindow(d);
        auto* numero = control<QSpinBox>(d, "SpinEdit2");
        numero->selectAll();
        QTest::keyClicks(numero, u"2026"_s);
        control<QPushButton>(d, "ButtonOk")->click();
    });
    EXPECT_EQ(LeggiNumero(u"Anno"_s, u"Anno di riferimento"_s, 2024), 2026);
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'|').toStdString();
}

TEST_F(FormLeggiStr, PhraseSearchAsksThenWalksTheGrid)
{
    QTableWidget griglia(4, 3);
    griglia.setHorizontalHeaderLabels({u"Data"_s, u"Descrizione"_s, u"Importo"_s});
    // Under a case-blind match "abc" occurs twice: in "xABCy" at row 0 column 1 and in "abc 20" at
    // row 1 column 2.
    const QStringList righe[] = {{u"01/01"_s, u"xABCy"_s, u"10"_s},
                                 {u"02/01"_s, u"nulla"_s, u"abc 20"_s},
                                 {u"03/01"_s, u"altro"_s, u"30"_s},
                                 {u"04/01"_s, u"fine"_s, u"40"_s}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            griglia.setItem(r, c, new QTableWidgetItem(righe[r].at(c)));
    }

    // Asked first, the search shows a dialog titled "Ricerca frase", and the typed "abc" is kept
    // as "ABC".
    quandoApertoLeggiStr([](TFormLeggiStr* d) {
        EXPECT_EQ(d->windowTitle(), u"Ricerca frase"_s);
        EXPECT_EQ(control<QLabel>(d, "LabeledEdit1Label")->text(), u"Frase da ricercare"_s);
        QTest::keyClicks(control<QLineEdit>(d, "LabeledEdit1"), u"abc"_s);
        control<QPushButton>(d, "ButtonOk")->click();
    });
    // The first match becomes the grid's current cell at row 0 column 1, while rigaTrovata and
    // colonnaTrovata both read 1.
    EXPECT_TRUE(CercaFraseGriglia(false, &griglia, 1, 0));
    EXPECT_EQ(shell::statoRicercaFrase().FraseRicerca, u"ABC"_s);
    EXPECT_EQ(griglia.currentRow(), 0);
    EXPECT_EQ(griglia.currentColumn(), 1);
    EXPECT_EQ(shell::statoRicercaFrase().rigaTrovata, 1);
    EXPECT_EQ(shell::statoRicercaFrase().colonnaTrovata, 1);

    // Without asking: the next occurrence, then none within rows 1..3.
    EXPECT_TRUE(CercaFraseGriglia(false, &griglia, 1, 3));
    // The next match, "abc 20", is row 1 column 2.
    EXPECT_EQ(griglia.currentRow(), 1);
    EXPECT_EQ(griglia.currentColumn(), 2);
    // With no further match the call returns false, moves the current cell to column 0 of the row
    // after the range, clears rigaTrovata to -1 and leaves no override cursor set.
    EXPECT_FALSE(CercaFraseGriglia(false, &griglia, 1, 3));
    EXPECT_EQ(griglia.currentRow(), 3);  // grid row 4: the row after the range
    EXPECT_EQ(griglia.currentColumn(), 0);
    EXPECT_EQ(shell::statoRicercaFrase().rigaTrovata, -1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Asked again and cancelled: the phrase stays, the search restarts at the first row.
    quandoApertoLeggiStr(
        [](TFormLeggiStr* d) { control<QPushButton>(d, "ButtonAnnulla")->click(); });
    // Asking again and cancelling still returns true; the stored phrase is kept and the current
    // row is back at 0.
    EXPECT_TRUE(CercaFraseGriglia(true, &griglia, 1, 0));
    EXPECT_EQ(shell::statoRicercaFrase().FraseRicerca, u"ABC"_s);
    EXPECT_EQ(griglia.currentRow(), 0);
}

}  // namespace
