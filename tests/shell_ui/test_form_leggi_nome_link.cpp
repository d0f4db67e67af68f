/*
 * Tests the dialog that asks for a name and a link, mostly through LeggiNomeLink, which shows it
 * modally and blocks until it closes. Each modal test first queues the user's actions with
 * quandoApertoLeggiNomeLink and only then calls LeggiNomeLink. The queued lambda runs inside the
 * dialog's loop, acts on the dialog and rejects it if it is still open, so no test can hang. The
 * paste and browse test builds the dialog directly and swaps in its file chooser. Shared state is
 * reset before and after every test.
 */
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "shell/indice_help.h"
#include "shell/ui/form_leggi_nome_link.h"
#include "support/control.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell::ui;

namespace {

void quandoApertoLeggiNomeLink(std::function<void(TFormLeggiNomeLink*)> azione)
{
    // A zero-delay timer fires only once an event loop runs, which here is the modal dialog's own
    // loop started by LeggiNomeLink after this helper returns.
    QTimer::singleShot(0, [azione] {
        auto* d = qobject_cast<TFormLeggiNomeLink*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        azione(d);
        // A dialog the action left open is rejected, so LeggiNomeLink returns false instead of
        // waiting for input that never comes.
        if (d->isVisible())
            d->reject();
    });
}

class FormLeggiNomeLink : public ::testing::Test {
protected:
    // Resetting on both sides keeps globals set by one test from reaching the next.
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }
};

// Enter in the name moves focus to the link instead of closing. OK returns true and writes both
// edits back. Cancel returns false and leaves the caller's strings as they were.
TEST_F(FormLeggiNomeLink, EnterInTheNameGoesToTheLinkAndOkTakesBoth)
{
    quandoApertoLeggiNomeLink([](TFormLeggiNomeLink* d) {
        auto* nome = control<QLineEdit>(d, "LabeledEdit1");
        auto* link = control<QLineEdit>(d, "LabeledEdit2");
        EXPECT_EQ(d->windowTitle(), u"Leggi"_s);
        // The edit starts with the name passed in by reference.
        EXPECT_EQ(nome->text(), u"Conti"_s);
        EXPECT_EQ(d->focusWidget(), nome);
        // Selecting all first makes the typed text replace "Conti" rather than extend it.
        nome->selectAll();
        QTest::keyClicks(nome, u"Elenco conti"_s);
        QTest::keyClick(nome, Qt::Key_Return);
        // ASSERT, because if Enter had closed the dialog the focus check after it would mean
        // nothing.
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), link);
        link->setText(u"prima_nota\\conti.html"_s);
        control<QPushButton>(d, "BitBtn1")->click();
    });
    QString nome = u"Conti"_s;
    QString link = u"vecchio.html"_s;
    // nome and link are in/out arguments. They fill the edits and are overwritten only when the
    // user confirms.
    ASSERT_TRUE(LeggiNomeLink(nome, link));
    EXPECT_EQ(nome, u"Elenco conti"_s);
    EXPECT_EQ(link, u"prima_nota\\conti.html"_s);

    quandoApertoLeggiNomeLink([](TFormLeggiNomeLink* d) {
        control<QLineEdit>(d, "LabeledEdit1")->setText(u"perso"_s);
        control<QPushButton>(d, "BitBtn2")->click();
    });
    // After Cancel the edited "perso" is dropped, and nome keeps the value stored by the earlier
    // OK.
    EXPECT_FALSE(LeggiNomeLink(nome, link));
    EXPECT_EQ(nome, u"Elenco conti"_s);
}

TEST_F(FormLeggiNomeLink, PasteAndBrowseFillTheEdits)
{
    TFormLeggiNomeLink d;
    // Empty values for both fields, so paste and browse start from blank edits.
    d.imposta(QString(), QString());
    QGuiApplication::clipboard()->setText(u"Dagli appunti"_s);
    control<QPushButton>(d, "SpeedButton_Incolla")->click();
    EXPECT_EQ(d.nome(), u"Dagli appunti"_s);

    // The chooser gets a full path. The link keeps only the file name, and the name is filled only
    // while it is empty.
    d.scegliFile = [](const QString&, const QString&) {
        return u"/manuale/utilita/arrotondamenti.html"_s;
    };
    control<QPushButton>(d, "SpeedButton_Sfoglia")->click();
    EXPECT_EQ(d.link(), u"arrotondamenti.html"_s);
    EXPECT_EQ(d.nome(), u"Dagli appunti"_s);  // a name already there stays

    // Clearing the name again lets browse fill it, from the file name without its extension.
    d.imposta(QString(), QString());
    control<QPushButton>(d, "SpeedButton_Sfoglia")->click();
    EXPECT_EQ(d.nome(), u"arrotondamenti"_s);
}

// "Incolla" cleared the name on an empty clipboard, and OK stored the blank entry. An empty
// clipboard leaves the name as it is and says so.
TEST_F(FormLeggiNomeLink, Issue106_AnEmptyClipboardLeavesTheNameAndSaysSo)
{
    base::RecordingPresenter presenter;
    base::ScopedPresenter guardia(&presenter);
    // Both a null string and a whitespace-only string count as a clipboard with no text.
    for (const QString& appunti : {QString(), u" \t "_s}) {
        SCOPED_TRACE(appunti.toStdString());
        // The presenter is cleared for each case, so exactly one warning is expected per paste.
        presenter.clear();
        QGuiApplication::clipboard()->setText(appunti);
        quandoApertoLeggiNomeLink([](TFormLeggiNomeLink* d) {
            control<QPushButton>(d, "SpeedButton_Incolla")->click();
            EXPECT_EQ(control<QLineEdit>(d, "LabeledEdit1")->text(), u"Conti"_s);
            control<QPushButton>(d, "BitBtn1")->click();
        });
        QString nome = u"Conti"_s;
        QString link = u"prima_nota\\conti.html"_s;
        // OK still confirms, but with the untouched name "Conti" rather than a blank one.
        ASSERT_TRUE(LeggiNomeLink(nome, link));
        EXPECT_EQ(nome, u"Conti"_s);
        EXPECT_EQ(presenter.texts(),
                  QStringList{u"Attenzione: Gli appunti non contengono testo"_s});
    }
}

// Enter in "link" confirms only a link typed: a blank one would be stored as "  ...  " by a
// key meant to move on. "OK" still takes it.
TEST_F(FormLeggiNomeLink, Issue109_EnterInABlankLinkDoesNotConfirm)
{
    // confermato is whether Enter in the link is expected to close the dialog as OK.
    struct Caso {
        const char* nome;
        QString link;
        bool confermato;
    };
    const std::vector<Caso> casi{
        {"empty", QString(), false},
        {"blanks only", u"   "_s, false},
        {"a page", u"prima_nota\\conti.html"_s, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The lambda runs inside LeggiNomeLink, so this flag is already set when it is read after
        // the call.
        bool apertoDopoInvio = false;
        quandoApertoLeggiNomeLink([&](TFormLeggiNomeLink* d) {
            auto* nome = control<QLineEdit>(d, "LabeledEdit1");
            auto* link = control<QLineEdit>(d, "LabeledEdit2");
            QTest::keyClicks(nome, u"Conti"_s);
            QTest::keyClick(nome, Qt::Key_Return);
            ASSERT_EQ(d->focusWidget(), link);
            QTest::keyClicks(link, c.link);
            QTest::keyClick(link, Qt::Key_Return);
            // A dialog still visible after Enter means Enter refused to confirm, and focus must
            // stay on the link.
            apertoDopoInvio = d->isVisible();
            if (apertoDopoInvio) {
                EXPECT_EQ(d->focusWidget(), link);
            }
        });
        // Empty in/out strings, so the typed "Conti" is the whole name.
        QString nome;
        QString link;
        EXPECT_EQ(LeggiNomeLink(nome, link), c.confermato);
        EXPECT_EQ(apertoDopoInvio, !c.confermato);
        // On refusal the helper rejects the dialog, so link keeps the empty value passed in.
        EXPECT_EQ(link, c.confermato ? c.link : QString());
    }
    // "OK" takes a blank link as the user's word.
    quandoApertoLeggiNomeLink([](TFormLeggiNomeLink* d) {
        QTest::keyClicks(control<QLineEdit>(d, "LabeledEdit1"), u"Gruppo"_s);
        control<QPushButton>(d, "BitBtn1")->click();
    });
    QString nome;
    QString link;
    EXPECT_TRUE(LeggiNomeLink(nome, link));
    EXPECT_EQ(nome, u"Gruppo"_s);
    EXPECT_TRUE(link.isEmpty());
}

}  // namespace
