/*
 * Shows the main window, lets queued events run, checks its caption and that it is visible, then
 * closes it.
 */
#include "app/main_window.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(MainWindow, OpensWithItsCaptionAndClosesCleanly)
{
    app::MainWindow w;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), u"Varidiro Veziz Orur"_s);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
}
