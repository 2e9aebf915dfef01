#include "mainwindow/EntryPageWidths.h"

#include <algorithm>

namespace qv {

EntryPageWidths shareAreaWidth(int area, int entryLeast, int entryWants, int pageWants, int pageLeast)
{
    entryWants = std::max(entryWants, entryLeast);
    EntryPageWidths w;
    if (area <= 0) {
        w.entryWidth = entryWants;
        w.pageWidth = pageWants;
        w.pageLeft = w.entryWidth;
        return w;
    }
    // The entry window gives up what the page wants, never below its least
    // width, and never reaches past the area's right edge. Its width follows
    // from the page's, which is stored: a start lays both out as the last did.
    w.entryWidth = std::min(std::clamp(area - pageWants, entryLeast, entryWants), area);
    const int room = area - w.entryWidth;
    w.pageWidth = std::min(pageWants <= room ? pageWants : std::max(room, pageLeast), area);
    w.pageLeft = w.entryWidth + w.pageWidth <= area ? w.entryWidth : std::max(0, area - w.pageWidth);
    return w;
}

} // namespace qv
