#include "registers/charts/ChartPrinting.h"

#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/chart/ChartControl.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>

namespace qv {

bool printChart(const ChartControl& chart, const QString& document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document);
    printer.setPageOrientation(QPageLayout::Landscape);
    QString pdf;
    if (QPrinterInfo::defaultPrinter().isNull() || QPrinterInfo::availablePrinterNames().isEmpty()) {
        QString name = ProgramFolder::safeFileName(document);
        while (name.startsWith(QLatin1Char('.')))
            name.remove(0, 1);
        if (name.isEmpty())
            name = QStringLiteral("PRINT");
        const QString dir = ProgramFolder::path(QStringLiteral("Output"));
        QDir().mkpath(dir);
        pdf = dir + QLatin1Char('/') + name + QStringLiteral(".pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    if (!chart.print(printer)) {
        Prompter::instance().message(QStringLiteral("THE CHART COULD NOT BE PRINTED")
                                         + (pdf.isEmpty() ? QString() : QChar(13) + pdf),
                                     QStringLiteral("PRINTING"), QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    if (!pdf.isEmpty())
        Prompter::instance().message(QStringLiteral("NO PRINTER - PRINTED TO FILE:") + QChar(13) + pdf,
                                     QStringLiteral("PRINTING"));
    return true;
}

} // namespace qv
