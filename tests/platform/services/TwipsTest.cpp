/*
 * Checks Twips conversion and the Windows colour numbers. An inch is 1440 twips, so pixels are
 * twips times dpi over 1440. Colour numbers keep red in the low byte and blue in the high byte,
 * while numbers with the high bit set name palette roles.
 */
#include "platform/Twips.h"
#include "platform/WindowsColour.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace qv;

TEST(Twips, ConvertsAtTheGivenResolution)
{
    struct Case {
        double twips;
        double dpi;
        int pixels;
    };
    // 7 twips at 96 dpi is 0.47 pixels and 8 is 0.53, so the result rounds to nearest: 0 and 1.
    // 3000 at 120 dpi is exactly 250.
    const Case cases[] = {
        {15, 96, 1}, {1440, 96, 96}, {12000, 96, 800}, {0, 96, 0}, {-120, 96, -8},
        {1440, 144, 144}, {3000, 120, 250}, {7, 96, 0}, {8, 96, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Twips::toPixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
    }
    EXPECT_DOUBLE_EQ(Twips::perPixel(96), 15.0);
    EXPECT_DOUBLE_EQ(Twips::fromPixels(800, 96), 12000.0);
    EXPECT_DOUBLE_EQ(Twips::fromPixels(144, 144), 1440.0);
    EXPECT_DOUBLE_EQ(Twips::fromPixels(1, 120), 12.0);
}

TEST(Twips, ScreenConversionRoundTrips)
{
    EXPECT_GT(Twips::screenDpi(), 0);
    // Converting 640 pixels to twips and back at the screen's own dpi gives 640 again.
    EXPECT_EQ(Twips::toPixels(Twips::fromPixels(640)), 640);
}

TEST(WindowsColour, NumbersCarryBlueInTheHighByte)
{
    struct Case {
        qint64 number;
        QColor colour;
    };
    // 0x123456 splits into red 0x56, green 0x34 and blue 0x12.
    const Case cases[] = {
        {0x0000FF, QColor(255, 0, 0)},
        {0x00FF00, QColor(0, 255, 0)},
        {0xFF0000, QColor(0, 0, 255)},
        {16646122, QColor(0xEA, 0xFF, 0xFD)}, // 0xFDFFEA: the entry window's active field colour
        {0, QColor(0, 0, 0)},
        {0xFFFFFF, QColor(255, 255, 255)},
        {0x123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colourFromWindowsNumber(c.number), c.colour) << std::hex << c.number;
        EXPECT_EQ(windowsNumberFromColour(c.colour), c.number) << std::hex << c.number;
    }
}

TEST(WindowsColour, SystemColourNumbersFollowThePalette)
{
    // &H8000000F& is the button face, &H80000005& the window background.
    EXPECT_EQ(colourFromWindowsNumber(0x8000000FLL), QGuiApplication::palette().color(QPalette::Button));
    // The negative literal is 0x80000005 read as a signed 32-bit number, so the signed form names
    // the same palette role.
    EXPECT_EQ(colourFromWindowsNumber(-2147483643LL), QGuiApplication::palette().color(QPalette::Base));
}
