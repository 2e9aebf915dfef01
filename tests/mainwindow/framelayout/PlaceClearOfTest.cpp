// Where a window's frame goes to stand clear of a part of another window (the
// search page's caption and first columns): beside it on the side nearest to
// where it stands, whole on the screen, or nowhere where no side has room.
#include "mainwindow/FloatingWindows.h"

#include <gtest/gtest.h>

#include <optional>

using namespace qv;

TEST(PlaceClearOf, BesideWhereTheScreenHasRoomElseNowhere)
{
    const QRect screen(0, 0, 1600, 1000);
    const struct {
        const char* what;
        QRect outer;
        QRect avoid;
        std::optional<QPoint> expected;
    } cases[] = {
        {"clear already: stays", QRect(0, 0, 300, 200), QRect(400, 0, 100, 100), QPoint(0, 0)},
        {"over it, nearer its left side", QRect(167, 67, 762, 673), QRect(800, 297, 232, 167), QPoint(38, 67)},
        {"over it, room only right", QRect(100, 100, 400, 300), QRect(50, 0, 300, 1000), QPoint(350, 100)},
        {"room only below, slid onto the screen", QRect(0, 0, 1600, 300), QRect(0, 0, 1600, 400), QPoint(0, 400)},
        {"no side has room", QRect(167, 67, 762, 673), QRect(648, 297, 232, 467), std::nullopt},
        {"wider than the screen", QRect(0, 0, 1700, 100), QRect(0, 500, 10, 10), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QPoint> at = placeClearOf(c.outer, c.avoid, screen);
        ASSERT_EQ(at.has_value(), c.expected.has_value());
        if (at) {
            EXPECT_EQ(*at, *c.expected);
            EXPECT_FALSE(QRect(*at, c.outer.size()).intersects(c.avoid));
            EXPECT_TRUE(screen.contains(QRect(*at, c.outer.size())));
        }
    }
}
