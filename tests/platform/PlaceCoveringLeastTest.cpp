// A window with no room beside the others over the frame: where it goes, it
// leaves their title bars free, hides as little of them as it can and stays
// inside the area.
#include "platform/PlaceBeside.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace qv {
namespace {

struct CoverCase {
    const char* name;
    QSize size;                    // the window's own size
    QPoint at;                     // where it stands before
    QList<FramedWindow> others;    // screen co-ordinates, title bar height
    qint64 bodyHidden;             // the least it can hide of the others (-1: not asked)
    bool stays = false;            // clear where it stands: not moved
    bool lowest = false;           // hides least standing on the area's bottom
};

qint64 overlap(const QRect& a, const QRect& b)
{
    const QRect i = a.intersected(b);
    return i.isValid() ? qint64(i.width()) * i.height() : 0;
}

class PlaceCoveringLeast : public ::testing::TestWithParam<CoverCase> {};

TEST_P(PlaceCoveringLeast, LeavesTheTitleBarsFreeAndHidesTheLeast)
{
    const CoverCase& c = GetParam();
    const QRect area(0, 0, 800, 600);
    QWidget window;
    window.setWindowFlag(Qt::Tool);
    window.resize(c.size);
    window.move(c.at);
    window.show();

    placeCoveringLeast(&window, c.others, area);

    const QRect placed = window.geometry().marginsAdded(windowFrameMargins(&window));
    EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y();
    EXPECT_FALSE(coversTitleBar(&window, c.others)) << placed.x() << "," << placed.y();
    qint64 hidden = 0;
    for (const FramedWindow& o : c.others)
        hidden += overlap(placed, o.outer);
    if (c.bodyHidden >= 0)
        EXPECT_EQ(hidden, c.bodyHidden) << placed.x() << "," << placed.y();
    if (c.stays)
        EXPECT_EQ(window.pos(), c.at);
    if (c.lowest)
        EXPECT_EQ(placed.bottom(), area.bottom());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceCoveringLeast,
    ::testing::Values(
        // Two windows side by side along the top: room below them.
        CoverCase{"RoomBelowTwo", {400, 280}, {200, 0},
                  {{QRect(0, 0, 500, 300), 20}, {QRect(300, 0, 500, 300), 20}}, 0},
        // Already clear: it stays where it stands.
        CoverCase{"AlreadyClear", {200, 200}, {500, 350}, {{QRect(0, 0, 500, 300), 20}}, 0, true},
        // One wide window along the top and no room below it: the new one
        // stands over its body, below its title bar, as low as it can.
        CoverCase{"NoRoomLeavesTheTitle", {700, 500}, {0, 0}, {{QRect(0, 0, 800, 300), 20}}, -1, false, true},
        // Hiding less of a window's body would hide its title bar: the body
        // is hidden instead.
        CoverCase{"ATitleBarBeforeMoreBody", {300, 300}, {0, 0}, {{QRect(0, 200, 800, 400), 20}}, -1},
        // The keyer's and a rig window's title bars at two heights: neither
        // is covered, though the body of one must be.
        CoverCase{"TwoTitlesAtTwoHeights", {680, 450}, {598, 0},
                  {{QRect(0, 0, 690, 470), 20}, {QRect(200, 0, 600, 560), 20}}, -1}),
    [](const ::testing::TestParamInfo<CoverCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace qv
