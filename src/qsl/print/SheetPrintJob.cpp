#include "qsl/print/SheetPrintJob.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace qv {

struct SheetPrintJob::Impl {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    QString pdf;
    QString error;
};

SheetPrintJob::SheetPrintJob(const QString& document, const QSizeF& pageMm) : d(std::make_unique<Impl>())
{
    if (QPrinterInfo::defaultPrinter().isNull() || QPrinterInfo::availablePrinterNames().isEmpty()) {
        QString name = ProgramFolder::safeFileName(document);
        while (name.startsWith(QLatin1Char('.')))
            name.remove(0, 1);
        if (name.isEmpty())
            name = QStringLiteral("PRINT");
        const QString dir = ProgramFolder::path(QStringLiteral("Output"));
        QDir().mkpath(dir);
        d->pdf = dir + QLatin1Char('/') + name + QStringLiteral(".pdf");
        d->printer.setOutputFormat(QPrinter::PdfFormat);
        d->printer.setOutputFileName(d->pdf);
    }
    d->printer.setFullPage(true);
    if (pageMm.width() >= 1 && pageMm.height() >= 1)
        d->printer.setPageSize(QPageSize(pageMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    d->printer.setPageOrientation(QPageLayout::Portrait);
    d->printer.setDocName(document);
}

SheetPrintJob::~SheetPrintJob()
{
    if (d->painter.isActive())
        d->painter.end();
}

bool SheetPrintJob::toPdf() const { return !d->pdf.isEmpty(); }
QString SheetPrintJob::pdfPath() const { return d->pdf; }
QString SheetPrintJob::error() const { return d->error; }
QPainter& SheetPrintJob::painter() { return d->painter; }
QPaintDevice* SheetPrintJob::device() { return &d->printer; }

bool SheetPrintJob::begin(QWidget* owner, bool printerDialog)
{
    if (printerDialog && !toPdf()) {
        QPrintDialog dialog(&d->printer, owner);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    if (toPdf()) {
        // A folder that cannot be written is told, not passed over.
        const QFileInfo dir(QFileInfo(d->pdf).absolutePath());
        if (!dir.isDir() || !dir.isWritable()) {
            d->error = QStringLiteral("Cannot write ") + d->pdf;
            return false;
        }
    }
    if (!d->painter.begin(&d->printer)) {
        d->error = QStringLiteral("Cannot open the print document ") + (toPdf() ? d->pdf : d->printer.printerName());
        return false;
    }
    return true;
}

bool SheetPrintJob::end()
{
    if (!d->painter.isActive())
        return false;
    return d->painter.end();
}

} // namespace qv
