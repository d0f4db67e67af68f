/*
 * Tests the question and message dialog, both driven directly and through the installed dialog
 * presenter. Direct tests call preparaDomanda or preparaMessaggio, then show the form, and check
 * layout, icons, buttons and the code from risposta(). Presenter tests call the blocking core
 * functions such as ChiediDomanda and Domanda. Those tests first queue a timer with
 * quandoApertoDomand, so the check runs inside the dialog's modal loop. Each test starts with a
 * reset global state and a temporary data folder, and the fixture clears the presenter afterwards.
 */
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/ui/form_domand.h"
#include "platform/state_reset.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using base::ui::TFormDomand;

namespace {

// Returns null when no push button has that object name, so callers depend on the form's fixed
// widget names.
QPushButton* bottone(TFormDomand& f, const char* name)
{
    return f.findChild<QPushButton*>(QString::fromLatin1(name));
}

QWidget* widget(TFormDomand& f, const char* name)
{
    return f.findChild<QWidget*>(QString::fromLatin1(name));
}

// Runs action on the question dialog once it is open in its modal loop.
void quandoApertoDomand(std::function<void(TFormDomand&)> action, int tentativi = 200)
{
    QTimer::singleShot(5, [action, tentativi] {
        if (auto* f = qobject_cast<TFormDomand*>(QApplication::activeModalWidget())) {
            action(*f);
        } else if (tentativi > 0) {
            quandoApertoDomand(action, tentativi - 1);
        }
    });
}

class FormDomand : public ::testing::Test {
protected:
    // The state reset comes before the data folder is set, so the reset cannot overwrite the
    // temporary path. The trailing slash is added because the folder is joined to file names by
    // plain concatenation.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaDatiSys = dir.path() + u"/"_s;
    }
    // Clears any presenter installed by a test, so the dialog presenter does not carry over into
    // the next test.
    void TearDown() override { base::setPresenter(nullptr); }
    QTemporaryDir dir;
};

TEST_F(FormDomand, QuestionButtonsArePackedToTheRight)
{
    struct Caso {
        bool tutti;
        bool annulla;
        int xNo;
        int xTutti;
    };
    // Each row holds Tutti shown, Annulla shown, the expected x of No, and the expected x of Tutti
    // (-1 when hidden). For example, with both extra buttons the row runs 28, 114, 200, 286, which
    // is 81-pixel buttons spaced 86 apart. With neither, No moves to 286.
    const std::vector<Caso> casi = {{false, false, 286, -1},
                                    {false, true, 162, -1},
                                    {true, false, 162, 286},
                                    {true, true, 114, 200}};
    // One form is reused for all four cases, so preparaDomanda must fully reset what the previous
    // case showed.
    TFormDomand f;
    for (const Caso& c : casi) {
        // Labels the cases 0, 1, 10 and 11, as Tutti and Annulla in two binary digits.
        SCOPED_TRACE(c.tutti * 10 + c.annulla);
        f.preparaDomanda(u"Titolo"_s, u"Procedo?"_s, c.tutti, c.annulla, false);
        f.show();
        EXPECT_EQ(f.windowTitle(), u"Titolo"_s);
        // Stays on top, only the system menu and close button in the frame.
        EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(f.findChild<QLabel*>(u"Label1"_s)->text(), u"Procedo?"_s);
        QPushButton* si = bottone(f, "Button1_si");
        EXPECT_EQ(si->text(), u"&Si"_s);
        EXPECT_TRUE(si->isVisible());
        EXPECT_TRUE(si->isEnabled());
        EXPECT_EQ(si->x(), 28);
        EXPECT_EQ(bottone(f, "Button2_no")->x(), c.xNo);
        EXPECT_EQ(bottone(f, "Button3_tutti")->isVisible(), c.tutti);
        if (c.tutti) {
            EXPECT_EQ(bottone(f, "Button3_tutti")->x(), c.xTutti);
        }
        EXPECT_EQ(bottone(f, "Button4_annulla")->isVisible(), c.annulla);
        // Annulla keeps x 286 even while hidden, so this is checked in every case.
        EXPECT_EQ(bottone(f, "Button4_annulla")->x(), 286);
        EXPECT_EQ(si->size(), QSize(81, 25));
        EXPECT_TRUE(widget(f, "Image1_pi")->isVisible());
        EXPECT_FALSE(widget(f, "Image_Ok")->isVisible());
        EXPECT_FALSE(widget(f, "CheckBox1")->isVisible());
        // The 48-pixel question icon is centred horizontally: for a 392-pixel form it sits at x
        // 172.
        EXPECT_EQ(widget(f, "Image1_pi")->x(), (f.width() - 48) / 2);
        f.hide();
    }
}

TEST_F(FormDomand, EachButtonGivesItsCodeAndClosingGivesZero)
{
    const std::vector<std::pair<const char*, int>> casi = {
        {"Button1_si", 1}, {"Button2_no", 2}, {"Button3_tutti", 3}, {"Button4_annulla", 0}};
    for (const auto& [nome, codice] : casi) {
        SCOPED_TRACE(nome);
        // A fresh form for each button, so a previous answer cannot leak into risposta().
        TFormDomand f;
        f.preparaDomanda({}, u"?"_s, true, true, false);
        f.show();
        QTest::mouseClick(bottone(f, nome), Qt::LeftButton);
        EXPECT_EQ(f.risposta(), codice);
        EXPECT_FALSE(f.isVisible());
    }
    TFormDomand chiusa;
    chiusa.preparaDomanda({}, u"?"_s, false, false, false);
    chiusa.show();
    // Closing through the frame, with no button pressed, must give 0, the same code as Annulla.
    chiusa.close();
    EXPECT_EQ(chiusa.risposta(), 0);
    TFormDomand esc;
    esc.preparaDomanda({}, u"?"_s, false, true, false);
    esc.show();
    // Annulla is shown here, so Esc acts as Annulla and gives 0.
    QTest::keyClick(&esc, Qt::Key_Escape);
    EXPECT_EQ(esc.risposta(), 0);
    EXPECT_FALSE(esc.isVisible());
}

// A message titled "Errore" shows the error icon whatever its text: a parser's reason rarely
// names an error.
TEST_F(FormDomand, Issue109_AMessageTitledErroreShowsTheErrorIcon)
{
    TFormDomand f;
    f.preparaMessaggio(u"Errore"_s, u"Opening and ending tag mismatch at 4,22"_s, false, false);
    f.show();
    // Exactly one of the four icons may be visible; the title alone picks the error icon.
    for (const char* icona : {"Image1_pi", "Image_Ok", "Image_fr", "Image_Er"})
        EXPECT_EQ(widget(f, icona)->isVisible(), qstrcmp(icona, "Image_Er") == 0) << icona;
}

TEST_F(FormDomand, MessageIconFollowsTheText)
{
    struct Caso {
        QString testo;
        const char* icona;
    };
    // Error wins over warning even when the text starts with "Attenzione". Matching works on
    // substrings and ignores case, so "attenzionare" still gets the warning icon.
    const std::vector<Caso> casi = {
        {u"Errore: disco pieno"_s, "Image_Er"},
        {u"si è verificato un errore"_s, "Image_Er"},
        {u"Attenzione: errore di lettura"_s, "Image_Er"},
        {u"Attenzione: data errata"_s, "Image_fr"},
        {u"attenzionare"_s, "Image_fr"},
        {u"Operazione completata"_s, "Image_Ok"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        TFormDomand f;
        f.preparaMessaggio({}, c.testo, false, false);
        f.show();
        for (const char* icona : {"Image1_pi", "Image_Ok", "Image_fr", "Image_Er"})
            EXPECT_EQ(widget(f, icona)->isVisible(), qstrcmp(icona, c.icona) == 0) << icona;
        QPushButton* ok = bottone(f, "Button1_si");
        EXPECT_EQ(ok->text(), u"&Ok"_s);
        // The single Ok button is centred on the 392-pixel form: (392 - 81) / 2 = 155.
        EXPECT_EQ(ok->x(), (392 - 81) / 2);
        EXPECT_TRUE(ok->isEnabled());
        for (const char* nascosto :
             {"Button2_no", "Button3_tutti", "Button4_annulla", "CheckBox1", "CheckBox2"})
            EXPECT_FALSE(widget(f, nascosto)->isVisible()) << nascosto;
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(f.risposta(), 1);
    }
}

TEST_F(FormDomand, ReadConfirmationEnablesOk)
{
    TFormDomand f;
    f.preparaMessaggio({}, u"Leggere con cura"_s, true, false);
    f.show();
    auto* letto = f.findChild<QCheckBox*>(u"CheckBox1"_s);
    QPushButton* ok = bottone(f, "Button1_si");
    ASSERT_TRUE(letto->isVisible());
    EXPECT_EQ(letto->text(), u"Messaggio letto"_s);
    EXPECT_FALSE(letto->isChecked());
    EXPECT_FALSE(ok->isEnabled());
    // A click on the disabled Ok is ignored, so the form stays open until the box is ticked.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    // Each click on the box toggles Ok's enabled state to match.
    letto->click();
    EXPECT_TRUE(ok->isEnabled());
    letto->click();
    EXPECT_FALSE(ok->isEnabled());
    letto->click();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(f.risposta(), 1);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FormDomand, DontShowAgainBox)
{
    TFormDomand f;
    f.preparaDomanda({}, u"?"_s, false, false, true);
    f.show();
    auto* box = f.findChild<QCheckBox*>(u"CheckBox2"_s);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), u"Non visualizzare più questo messaggio"_s);
    EXPECT_EQ(box->toolTip(),
              u"Se spuntato viene modificato il parametro che regola la visualizzazione di "
              u"questo messaggio . Il messaggio non verrà più visualizzato finché non si "
              u"riattiva il parametro."_s);
    EXPECT_FALSE(box->isChecked());
    // nonVisualizzarePiu() reads the box's current state.
    EXPECT_FALSE(f.nonVisualizzarePiu());
    box->click();
    EXPECT_TRUE(f.nonVisualizzarePiu());
    // A new question starts unticked.
    f.preparaDomanda({}, u"?"_s, false, false, true);
    EXPECT_FALSE(f.nonVisualizzarePiu());
}

TEST_F(FormDomand, LongTextMakesTheWindowTaller)
{
    TFormDomand f;
    f.preparaMessaggio({}, u"breve"_s, false, false);
    // Size is set by preparaMessaggio, before show; 392 x 230 is the size for short text.
    EXPECT_EQ(f.size(), QSize(392, 230));
    f.preparaMessaggio({}, QStringList(60, u"parola lunga"_s).join(u' '), false, false);
    EXPECT_GT(f.height(), 230);
    EXPECT_EQ(f.width(), 392);
    // geometry().bottom() is inclusive, so height - 1 means the panel stretches to the form's last
    // row.
    EXPECT_EQ(widget(f, "Panel1n")->geometry().bottom(), f.height() - 1);
    // Markup in a message is shown as it is.
    f.preparaMessaggio({}, u"<b>1</b> & <005>"_s, false, false);
    EXPECT_EQ(f.findChild<QLabel*>(u"Label1"_s)->textFormat(), Qt::PlainText);
}

// A box asked for without a title showed the program's name in its caption: Qt puts the
// application's name in an empty caption. The caption stays blank.
TEST_F(FormDomand, Issue88_ABoxWithoutATitleHasABlankCaption)
{
    base::ui::installaPresenterDialoghi();
    QStringList titoli;
    const auto chiudi = [&titoli](TFormDomand& f) {
        titoli.append(f.windowTitle());
        f.close();
    };
    // Each blocking call needs its own scheduled callback, because a callback runs once.
    quandoApertoDomand(chiudi);
    EXPECT_EQ(base::ChiediDomanda({}, u"Confermi"_s, false, false), 0);
    quandoApertoDomand(chiudi);
    base::MessaggioOk({}, u"Fatto"_s, false);
    // Both captions are a single space rather than empty, for the question and the message alike.
    EXPECT_EQ(titoli, (QStringList{u" "_s, u" "_s}));
}

// Esc closed every box as "&Annulla" would: a Si/No question was answered "No" and a message
// asking "Messaggio letto" was closed unread. Esc is the key of "&Annulla" alone.
TEST_F(FormDomand, Issue98_EscActsOnlyWhereAnnullaIsShown)
{
    base::ui::installaPresenterDialoghi();
    struct Caso {
        const char* nome;
        std::function<int()> chiedi;
        bool chiusaDaEsc;
    };
    const std::vector<Caso> casi = {
        {"Si/No", [] { return base::ChiediDomanda({}, u"Confermi"_s, false, false); }, false},
        {"Si/No/Annulla", [] { return base::ChiediDomanda({}, u"Confermi"_s, false, true); }, true},
        {"Ok",
         [] {
             base::MessaggioOk({}, u"Errore: disco pieno"_s, false);
             return 0;
         },
         false},
        {"Ok with Messaggio letto",
         [] {
             base::MessaggioOk({}, u"Leggere con cura"_s, true);
             return 0;
         },
         false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        bool apertaDopoEsc = false;
        bool chiusaConX = false;
        quandoApertoDomand([&](TFormDomand& f) {
            // Falls back to the form itself when no child holds focus, so the key still reaches
            // the dialog.
            QWidget* fuoco = f.focusWidget() ? f.focusWidget() : &f;
            QTest::keyClick(fuoco, Qt::Key_Escape);
            // Also requires the form to still be the active modal widget, not merely visible.
            apertaDopoEsc = f.isVisible() && QApplication::activeModalWidget() == &f;
            if (f.isVisible()) {
                // The title bar's close button still closes it, with 0.
                f.close();
                chiusaConX = !f.isVisible();
            }
        });
        // Every variant returns 0, whether closed by Esc or by the frame.
        EXPECT_EQ(c.chiedi(), 0);
        EXPECT_EQ(apertaDopoEsc, !c.chiusaDaEsc);
        EXPECT_EQ(chiusaConX, !c.chiusaDaEsc);
        // The question state flag must be cleared after each box closes, or the next case would be
        // refused.
        EXPECT_FALSE(base::statoDomanda().DomandaAperta);
    }
}

TEST_F(FormDomand, InstalledPresenterShowsCoreQuestionsAndMessages)
{
    base::ui::installaPresenterDialoghi();

    quandoApertoDomand(
        [](TFormDomand& f) { QTest::mouseClick(bottone(f, "Button1_si"), Qt::LeftButton); });
    // Domanda maps the Si code 1 to true and any other code to false.
    EXPECT_TRUE(base::Domanda(u"Confermi"_s));

    quandoApertoDomand(
        [](TFormDomand& f) { QTest::mouseClick(bottone(f, "Button2_no"), Qt::LeftButton); });
    EXPECT_FALSE(base::Domanda(u"Confermi"_s));

    quandoApertoDomand([](TFormDomand& f) {
        EXPECT_TRUE(widget(f, "Button3_tutti")->isVisible());
        QTest::mouseClick(bottone(f, "Button3_tutti"), Qt::LeftButton);
    });
    EXPECT_EQ(base::ChiediDomanda({}, u"Tutti?"_s, true, true), 3);

    bool errorePulito = false;
    quandoApertoDomand([&](TFormDomand& f) {
        // ErroreTr must produce an "Errore" caption, the error icon and the text prefixed with
        // "Errore: ".
        errorePulito = f.windowTitle() == u"Errore"_s && widget(f, "Image_Er")->isVisible() &&
                       f.findChild<QLabel*>(u"Label1"_s)->text() == u"Errore: rotto"_s;
        // A question asked while the box is open is refused.
        EXPECT_FALSE(base::Domanda(u"Dentro"_s));
        QTest::mouseClick(bottone(f, "Button1_si"), Qt::LeftButton);
    });
    // Blocks until the callback presses Ok.
    base::ErroreTr(u"rotto"_s);
    EXPECT_TRUE(errorePulito);

    bool mostra = true;
    quandoApertoDomand([](TFormDomand& f) {
        f.findChild<QCheckBox*>(u"CheckBox2"_s)->click();
        f.close();
    });
    // Ticking the don't-show-again box and closing sets the flag passed by reference to false.
    base::AvvisoNonRipetere(u"Archivio quasi pieno"_s, mostra);
    EXPECT_FALSE(mostra);
    EXPECT_FALSE(base::statoDomanda().DomandaAperta);
}

}  // namespace
