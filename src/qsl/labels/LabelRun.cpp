/*
 * Prints one sheet: walks the queue into label placements, composes each label's texts, draws them
 * at the cell's origin, then finishes the job.
 */
#include "qsl/labels/LabelRun.h"

#include "platform/print/PrintTarget.h"

#include <QPainter>
#include <QPrinter>

namespace qv {

LabelRunResult printLabelSheet(PrintTarget& job, const LabelQueue& queue, const std::vector<MultiCall>& multi,
                               const SheetLayout& layout, const WalkOptions& o, const LabelSettings& s,
                               const LabelStation& st)
{
    LabelRunResult r;
    r.walk = walkSheet(queue, multi, layout, o);
    LabelPainter painter(job.painter(), s, &job.printer());
    // A local copy, so the caller's station stays untouched; every label after a design-8 label
    // composes with an empty manager.
    LabelStation station = st;
    for (const LabelPlacement& p : r.walk.labels) {
        painter.draw(composeLabel(p, queue, s, station), layout.labelOrigin(p.row, p.col));
        // The manager taken from an earlier remark belongs to one multi-QSO label.
        if (p.design == 8)
            station.managerFromRemarks.clear();
    }
    // On a failed end the walk is still returned, with ok false.
    if (!job.end()) {
        r.error = job.error().isEmpty() ? QStringLiteral("The print document could not be finished") : job.error();
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace qv
