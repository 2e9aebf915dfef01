#pragma once

#include <QString>

namespace qv {

class ChartControl;

// Prints a chart on one page of the default printer or, where no printer is
// installed, into <program folder>/Output/<document>.pdf (the operator is
// told the file). The chart is drawn afresh as shapes and text, never as a
// picture. Returns false (and says so) when the job could not start.
bool printChart(const ChartControl& chart, const QString& document);

} // namespace qv
