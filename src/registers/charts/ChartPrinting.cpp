#include "registers/charts/ChartPrinting.h"

#include "platform/Prompter.h"
#include "platform/chart/ChartControl.h"
#include "platform/print/PrintTarget.h"

namespace qv {

bool printChart(const ChartControl& chart, const QString& document)
{
    PrintTarget target(document, {QSizeF(), QPageLayout::Landscape});
    if (!target.prepare(nullptr, false) || !chart.print(target.printer())) {
        Prompter::instance().message(QStringLiteral("THE CHART COULD NOT BE PRINTED")
                                         + (target.toPdf() ? QChar(13) + target.pdfPath() : QString()),
                                     QStringLiteral("PRINTING"), QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    if (target.toPdf())
        Prompter::instance().message(QStringLiteral("NO PRINTER - PRINTED TO FILE:") + QChar(13) + target.pdfPath(),
                                     QStringLiteral("PRINTING"));
    return true;
}

} // namespace qv
