#include "base/testo.h"
#include "base/ui/colori.h"
#include "base/ui/installa.h"
#include "platform/state_reset.h"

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

// A system colour of the settings (the window background, 0xFF000005) lost its meaning in
// the brightness change and came out near black: it is resolved from the palette first.
TEST(Colori, Issue88_BrightnessOfASystemColourStartsFromThePaletteColour)
{
    platform::resetAllState();
    base::ui::installa();
    const quint32 base = coloreWindows(QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(base::LuminositaColore(0xFF000005, 0), base::LuminositaColore(base, 0));
    EXPECT_EQ(base::LuminositaColore(0xFF000005, -3), base::LuminositaColore(base, -3));
    EXPECT_GT(base::LuminositaColore(0xFF000005, -3) & 0xFF, 0x80u);
    platform::resetAllState();
}
