#pragma once

#include "qsl/labels/LabelPrint.h"

namespace qv {

class PrintTarget;

// What one print run of a sheet did.
struct LabelRunResult {
    bool ok = false;
    QString error;               // why it stopped (empty when ok)
    SheetWalk walk;              // the labels and the records they took
};

// Prints one sheet: the walk from the start position, each label composed from
// its design and drawn at its cell's origin on the open job's page. The
// records are listed in the order printed; a failure keeps those before it.
LabelRunResult printLabelSheet(PrintTarget& job, const LabelQueue& queue, const std::vector<MultiCall>& multi,
                               const SheetLayout& layout, const WalkOptions& o, const LabelSettings& s,
                               const LabelStation& st);

} // namespace qv
