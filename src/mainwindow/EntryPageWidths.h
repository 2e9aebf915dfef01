#pragma once

// How the entry window and the log page share the width of the frame's area
// as the start (or Show Missing Windows) lays them out: the rule alone, in
// pixels, apart from the windows.

namespace qv {

struct EntryPageWidths {
    int entryWidth = 0;
    int pageLeft = 0;
    int pageWidth = 0;
};

// `area` is the frame's area width (0 or less: not known yet). The entry
// window wants `entryWants` (what its controls take with room to spare) and
// can do with `entryLeast`; the log page wants `pageWants` (its stored width,
// or what shows its key columns where that is more) and can do with
// `pageLeast`. The page keeps what it wants where the entry window can give
// up the difference down to its least width; the entry window never stands
// wider than the area; and a page that finds no least width beside it stands
// at the area's right edge, over the entry window.
EntryPageWidths shareAreaWidth(int area, int entryLeast, int entryWants, int pageWants, int pageLeast);

} // namespace qv
