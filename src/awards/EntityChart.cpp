#include "awards/EntityChart.h"

#include <exception>

namespace qv {

namespace {
EntityChartOpener& opener()
{
    static EntityChartOpener o;
    return o;
}
} // namespace

void setEntityChartOpener(EntityChartOpener o) { opener() = std::move(o); }

void openEntityChart(const QString& codeText, const QString& country)
{
    if (!opener())
        return;
    try {
        EntityChart* chart = opener()();
        if (!chart)
            return;
        chart->show();
        chart->GetBands();
        bool whole = false;
        const int code = codeText.trimmed().toInt(&whole);
        if (whole)
            chart->generateGraph(code, country);
    } catch (const std::exception&) {
        // The chart's own failure leaves the award window as it was.
    }
}

} // namespace qv
