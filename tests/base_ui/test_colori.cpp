#include "base/ui/colori.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace base::ui;

TEST(Colori, WindowsValueIsBlueGreenRedAndRoundTrips)
{
    struct Case {
        quint32 windows;
        QColor qt;
    };
    const Case cases[] = {{0x000000FF, QColor(255, 0, 0)},
                          {0x0000FF00, QColor(0, 255, 0)},
                          {0x00FF0000, QColor(0, 0, 255)},
                          {0x00123456, QColor(0x56, 0x34, 0x12)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(coloreQt(c.windows), c.qt);
        EXPECT_EQ(coloreWindows(c.qt), c.windows);
    }
}

TEST(Colori, SystemColourComesFromThePalette)
{
    // 0xFF00000F: the button face.
    EXPECT_EQ(coloreQt(0xFF00000F), QGuiApplication::palette().color(QPalette::Button));
}
