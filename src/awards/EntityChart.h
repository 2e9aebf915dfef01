#pragma once

#include <QString>

#include <functional>

namespace qv {

// The country chart "DXCC Country QSO Report" (frmDXCCGraph) that a double
// click on an award window's entity list opens: shown, its band rows taken
// from the entry window (GetBands), then the open log's QSO count per band
// charted for one entity (generateGraph).
class EntityChart {
public:
    virtual ~EntityChart() = default;
    virtual void show() = 0;
    virtual void GetBands() = 0;
    virtual void generateGraph(int code, const QString& country) = 0;
};

// The chart window comes from the charts of the program; until they register
// their window here the double click opens nothing.
using EntityChartOpener = std::function<EntityChart*()>;
void setEntityChartOpener(EntityChartOpener opener);

// A double click on an entity-list row: the chart window shown with its bands,
// and charted for the row's entity when the row's third column holds a whole
// number (the views of Country, Prefix, Code); in the all-column view that
// column is the status and the window opens without a new chart. Failures of
// the chart are not the award window's: they are ignored.
void openEntityChart(const QString& codeText, const QString& country);

} // namespace qv
