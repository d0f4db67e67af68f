/*
 * Drives a CampoData date box inside a real, shown window with Qt's test helpers, and checks what
 * date it keeps and what it reports. Each test starts from reset platform state. Today and the
 * working date are pinned to 30/11/2026, and a recording presenter collects every message the box
 * shows. The box sits above a plain line edit so focus can be moved away and back. The tests
 * expect whole dates to be taken at once, short ones completed on leaving or Return, nonexistent
 * ones refused with one message, and Escape to restore the date.
 */
#include "base/date.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/ui/campo_data.h"
#include "platform/state_reset.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using base::ui::CampoData;

namespace {

class CampoDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // State is reset before the presenter guard is installed, so nothing from an earlier test
        // leaks in and the reset runs before m_rec starts recording.
        platform::resetAllState();
        m_guard = std::make_unique<base::ScopedPresenter>(&m_rec);
        // Today is pinned before ImpostaDataLavoro runs, and the tests below expect short dates to
        // take month and year from it, so "15" becomes 15/11/2026.
        base::statoDate().oggiFisso = QDate(2026, 11, 30);
        base::ImpostaDataLavoro();
        // The layout and both widgets are children of m_finestra and are destroyed with it.
        auto* v = new QVBoxLayout(&m_finestra);
        m_data = new CampoData(QDate(2026, 11, 30), &m_finestra);
        m_altro = new QLineEdit(&m_finestra);
        v->addWidget(m_data);
        v->addWidget(m_altro);
        // The window must be shown and active or focus changes and key clicks do not reach the
        // box; SetUp stops the test if activation never happens.
        m_finestra.show();
        QApplication::setActiveWindow(&m_finestra);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_finestra));
    }
    void TearDown() override
    {
        // The guard is released before the reset, the reverse of SetUp's order.
        m_guard.reset();
        platform::resetAllState();
    }

    /// Tab into the box, as a user reaches it.
    void entra()
    {
        // Focus goes to the other field first and events are flushed, so the box gets a fresh Tab
        // focus-in each time, even when it already had focus.
        m_altro->setFocus();
        QApplication::processEvents();
        m_data->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Key clicks go to the CampoData itself, not to its inner line edit.
    void digita(const QString& testo) { QTest::keyClicks(m_data, testo); }

    QWidget m_finestra;
    CampoData* m_data = nullptr;
    QLineEdit* m_altro = nullptr;
    // m_rec is declared before m_guard, so the guard that points at it is destroyed first.
    base::RecordingPresenter m_rec;
    std::unique_ptr<base::ScopedPresenter> m_guard;
};

TEST_F(CampoDataTest, TheFocusSelectsTheWholeDate)
{
    entra();
    // The inner QLineEdit is the one showing the text; after a Tab entry all of it is selected, so
    // typing replaces the date.
    EXPECT_EQ(m_data->findChild<QLineEdit*>()->selectedText(), u"30/11/2026"_s);
}

TEST_F(CampoDataTest, AWholeDateTypedReplacesTheDate)
{
    struct Caso {
        QDate prima;
        QString digitato;
        QDate dopo;
    };
    // The cases cover slashes, eight bare digits, one-digit day and month, points and a leap day;
    // the fourth starts from another date to show the typed year is taken too.
    const std::vector<Caso> casi = {
        {{2026, 11, 30}, u"31/12/2026"_s, {2026, 12, 31}},
        {{2026, 11, 30}, u"01/01/2026"_s, {2026, 1, 1}},
        {{2026, 11, 30}, u"31122026"_s, {2026, 12, 31}},
        {{2026, 1, 31}, u"28022027"_s, {2027, 2, 28}},
        {{2026, 11, 30}, u"5/3/2025"_s, {2025, 3, 5}},
        {{2026, 11, 30}, u"29.02.2024"_s, {2024, 2, 29}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato.toStdString());
        // setDate before entra resets the box between cases, and each case must leave no pending
        // typed text behind.
        m_data->setDate(c.prima);
        entra();
        digita(c.digitato);
        EXPECT_EQ(m_data->date(), c.dopo);
        EXPECT_EQ(m_data->findChild<QLineEdit*>()->text(), c.dopo.toString(u"dd/MM/yyyy"_s));
        EXPECT_TRUE(m_data->digitato().isEmpty());
    }
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(CampoDataTest, AShortDateIsCompletedFromTheWorkingDateWhenTheBoxIsLeft)
{
    entra();
    digita(u"15"_s);
    // Two digits are no whole date, so they stay pending and the date is unchanged until the box
    // is left.
    EXPECT_EQ(m_data->date(), QDate(2026, 11, 30));  // not taken yet
    m_altro->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Leaving completes the day with the working month and year: 15 becomes 15/11/2026.
    EXPECT_EQ(m_data->date(), QDate(2026, 11, 15));

    entra();
    digita(u"3/2"_s);
    // Return takes pending text as leaving does: 3/2 becomes 3 February of the working year 2026.
    QTest::keyClick(m_data, Qt::Key_Return);
    EXPECT_EQ(m_data->date(), QDate(2026, 2, 3));
}

TEST_F(CampoDataTest, ADateThatDoesNotExistIsRefusedAndTheBoxKeepsItsDate)
{
    entra();
    // Eight digits are checked at once; 31 November does not exist, so date and text stay and
    // exactly one error quoting the typed text is shown.
    digita(u"31112026"_s);
    EXPECT_EQ(m_data->date(), QDate(2026, 11, 30));
    EXPECT_EQ(m_data->findChild<QLineEdit*>()->text(), u"30/11/2026"_s);
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"Data \"31112026\" errata"_s));

    // With a minimum date set, a real but earlier date is refused the same way.
    m_data->setMinimumDate(QDate(1980, 1, 1));
    entra();
    digita(u"01/01/1979"_s);
    EXPECT_EQ(m_data->date(), QDate(2026, 11, 30));
}

TEST_F(CampoDataTest, EscapeAndBackspaceUndoTheTyping)
{
    entra();
    digita(u"12"_s);
    QTest::keyClick(m_data, Qt::Key_Escape);
    EXPECT_EQ(m_data->findChild<QLineEdit*>()->text(), u"30/11/2026"_s);
    m_altro->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(m_data->date(), QDate(2026, 11, 30));

    entra();
    // Backspace removes only the last typed character: 019 becomes 01, and adding 122026 gives
    // 01122026, the first of December.
    digita(u"019"_s);
    QTest::keyClick(m_data, Qt::Key_Backspace);
    digita(u"122026"_s);
    EXPECT_EQ(m_data->date(), QDate(2026, 12, 1));
}

TEST(DataDigitata, WholeDatesAreEightDigitsOrThreePartsWithAFourDigitYear)
{
    struct Caso {
        QString testo;
        bool completa;
    };
    const std::vector<Caso> casi = {
        {u"31122026"_s, true},    {u"31/12/2026"_s, true}, {u"1/2/2026"_s, true},
        {u"31.12.2026"_s, true},  {u"3112202"_s, false},   {u"31/12/26"_s, false},
        {u"31/12"_s, false},      {u"311220261"_s, false}, {u"31/12/20261"_s, false},
        {u"31x12x2026"_s, false}, {QString(), false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        // The cases expect true only for eight digits or three parts split by / or . with a
        // four-digit year.
        EXPECT_EQ(base::ui::DataDigitataCompleta(c.testo), c.completa);
    }
}

}  // namespace

// A click into the box that already had the focus left the caret in the year, and the
// eight digits typed then went into the year alone: 01/03/5032.
TEST_F(CampoDataTest, Issue98_AClickIntoTheFocusedBoxSelectsTheDateSoADateTypedReplacesIt)
{
    entra();
    QLineEdit* testo = m_data->findChild<QLineEdit*>();
    // The click lands 12 pixels from the right edge, inside the year of 30/11/2026.
    const QPoint anno(testo->width() - 12, testo->height() / 2);
    QTest::mouseClick(testo, Qt::LeftButton, {}, anno);
    // Events are flushed twice so work posted while handling the click has run before the
    // selection is read.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(testo->selectedText(), u"30/11/2026"_s);
    digita(u"15032026"_s);
    EXPECT_EQ(m_data->date(), QDate(2026, 3, 15));
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

// Home and "31/02/2026" went through the box's own editing of the day, which made it another
// date without a word; pasted, deleted or escaped the text follows the same rule.
TEST_F(CampoDataTest, Issue109_EditedInPlaceTheTextIsTakenWholeOrRefused)
{
    QLineEdit* testo = m_data->findChild<QLineEdit*>();
    struct Caso {
        const char* nome;
        std::function<void()> tasti;
        QString errata;  ///< empty when the date is taken
        QDate dopo;
    };
    // February makes days 30 and 31 invalid.
    const QDate iniziale(2026, 2, 16);
    const std::vector<Caso> casi{
        {"pasted over the date",
         [&] {
             // Pasting replaces the selected text; on Return the whole text is checked and refused
             // with its own text in the message.
             QApplication::clipboard()->setText(u"31/02/2026"_s);
             QTest::keyClick(m_data, Qt::Key_V, Qt::ControlModifier);
             QTest::keyClick(m_data, Qt::Key_Return);
         },
         u"31/02/2026"_s, iniziale},
        {"Delete on the day, then 30",
         [&] {
             // Home and two Deletes clear the day in place; typing 30 gives 30/02/2026, refused
             // when focus leaves.
             QTest::keyClick(m_data, Qt::Key_Home);
             QTest::keyClick(m_data, Qt::Key_Delete);
             QTest::keyClick(m_data, Qt::Key_Delete);
             digita(u"30"_s);
             m_altro->setFocus(Qt::TabFocusReason);
         },
         u"30/02/2026"_s, iniziale},
        {"Escape after an edit in place",
         [&] {
             QTest::keyClick(m_data, Qt::Key_Home);
             digita(u"31"_s);
             QTest::keyClick(m_data, Qt::Key_Escape);
             m_altro->setFocus(Qt::TabFocusReason);
         },
         {},
         iniziale},
        {"a real date typed from Home",
         [&] {
             QTest::keyClick(m_data, Qt::Key_Home);
             digita(u"28/02/2027"_s);
             QTest::keyClick(m_data, Qt::Key_Return);
         },
         {},
         {2027, 2, 28}},
        {"nothing left after Backspace",
         [&] {
             // Ten Backspaces from the end clear all ten characters; an empty text on leaving
             // keeps the date with no message.
             QTest::keyClick(m_data, Qt::Key_End);
             for (int i = 0; i < 10; ++i)
                 QTest::keyClick(m_data, Qt::Key_Backspace);
             m_altro->setFocus(Qt::TabFocusReason);
         },
         {},
         iniziale},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_rec.clear();
        // Clearing UltimoErrore lets each case's error be shown even when it repeats the previous
        // one.
        base::statoMessaggi().UltimoErrore.clear();
        m_data->setDate(iniziale);
        entra();
        c.tasti();
        QApplication::processEvents();
        EXPECT_EQ(m_data->date(), c.dopo);
        EXPECT_EQ(testo->text(), c.dopo.toString(u"dd/MM/yyyy"_s));
        EXPECT_TRUE(m_data->digitato().isEmpty());
        if (c.errata.isEmpty())
            EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
        else
            EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Data \""_s + c.errata + u"\" errata"_s});
    }
}
