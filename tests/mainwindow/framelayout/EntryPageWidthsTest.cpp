// How the start shares the frame's area between the entry window and the log
// page, and that the page width a start stores lays out the next start alike.
#include "mainwindow/EntryPageWidths.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qv;

namespace {
// The entry window as the program builds it (least and wanted widths), the
// page's least width and its key columns with a filled log.
constexpr int kEntryLeast = 624;
constexpr int kEntryWants = 832;
constexpr int kPageLeast = 200;
} // namespace

TEST(EntryPageWidths, SharesTheAreaAsTheTableSays)
{
    const struct {
        const char* why;
        int area;
        int pageWants;
        int entry, left, page;
    } cases[] = {
        {"room for both as they want", 1900, 800, 832, 832, 800},
        {"the entry window gives up what the page wants", 1576, 800, 776, 776, 800},
        {"a stored page wider than the room left beside the least entry", 1256, 800, 624, 624, 632},
        {"the page's stored width kept where the entry can spare it", 1256, 628, 628, 628, 628},
        {"a small frame: the page at its least width over the entry window", 800, 644, 624, 600, 200},
        {"a frame narrower than the entry window's least width", 500, 644, 500, 300, 200},
        {"a frame narrower than the page's least width", 150, 644, 150, 0, 150},
        {"the area not known yet", 0, 644, 832, 832, 644},
    };
    for (const auto& c : cases) {
        const EntryPageWidths w = shareAreaWidth(c.area, kEntryLeast, kEntryWants, c.pageWants, kPageLeast);
        EXPECT_EQ(w.entryWidth, c.entry) << c.why;
        EXPECT_EQ(w.pageLeft, c.left) << c.why;
        EXPECT_EQ(w.pageWidth, c.page) << c.why;
        if (c.area > 0) {
            EXPECT_LE(w.entryWidth, c.area) << c.why;
            EXPECT_LE(w.pageLeft + w.pageWidth, c.area) << c.why;
        }
    }
}

// A start stores the page's width at its quit; the next start wants that
// width, or the key columns' where they are wider. Over a filled log the key
// columns are wider than the stored page was made for (their widths were
// stored by a start with an empty log): from the second start on, every start
// lays both windows out as the one before.
TEST(EntryPageWidths, TheStoredPageWidthHoldsOverRestarts)
{
    for (const int area : {600, 778, 800, 1000, 1256, 1576, 1900})
        for (const int storedFirst : {0, 424, 628, 800, 1200})
            for (const int keyColumns : {628, 644, 700}) {
                EntryPageWidths before{};
                int stored = storedFirst;
                for (int start = 0; start < 5; ++start) {
                    const EntryPageWidths now =
                        shareAreaWidth(area, kEntryLeast, kEntryWants, std::max(stored, keyColumns), kPageLeast);
                    if (start > 1) {
                        EXPECT_EQ(now.entryWidth, before.entryWidth) << area << " " << storedFirst << " " << keyColumns;
                        EXPECT_EQ(now.pageWidth, before.pageWidth) << area << " " << storedFirst << " " << keyColumns;
                        EXPECT_EQ(now.pageLeft, before.pageLeft) << area << " " << storedFirst << " " << keyColumns;
                    }
                    // The page never shrinks below its key columns where the
                    // area has room for them beside the entry's least width.
                    if (area - kEntryLeast >= keyColumns)
                        EXPECT_GE(now.pageWidth, keyColumns) << area << " " << storedFirst << " " << keyColumns;
                    stored = now.pageWidth;
                    before = now;
                }
            }
}
