/*
 * Opens a print job on the system printer or, when no printer is installed, as a PDF file in the
 * program's Output folder. The constructor picks the target and lays out the page. begin runs
 * prepare, which shows an optional printer dialog and checks that the PDF can be written, and then
 * starts the painter. Drawing goes through painter and newPage, and end finishes the job and
 * checks that the PDF holds bytes. A failure leaves its text in error(). perTwip and pageTwips
 * convert device pixels to twips, at 1440 per inch.
 */
#include "platform/print/PrintTarget.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace qv {

// The painter is declared after the printer, so it is destroyed first, before the device it paints
// on.
struct PrintTarget::Impl {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    QString pdf;
    QString error;
};

bool PrintTarget::printerInstalled()
{
    // A printer counts as installed only when there is a default printer and the list of available
    // printers is not empty.
    return !QPrinterInfo::defaultPrinter().isNull() && !QPrinterInfo::availablePrinterNames().isEmpty();
}

QString PrintTarget::pdfPathFor(const QString& document)
{
    return ProgramFolder::path(QStringLiteral("Output")) + QLatin1Char('/') + ProgramFolder::safeFileName(document)
        + QStringLiteral(".pdf");
}

// When the plain name is taken, numbers from 2 upward are tried. Example: with Log.pdf and
// Log_2.pdf both present, the result is Log_3.pdf. chopped(4) removes ".pdf".
QString PrintTarget::freePdfPathFor(const QString& document)
{
    const QString first = pdfPathFor(document);
    if (!QFileInfo::exists(first))
        return first;
    const QString stem = first.chopped(4);
    for (int n = 2;; ++n) {
        const QString next = stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".pdf");
        if (!QFileInfo::exists(next))
            return next;
    }
}

PrintTarget::PrintTarget(const QString& document) : PrintTarget(document, Paper{}) {}

PrintTarget::PrintTarget(const QString& document, const Paper& paper) : d(std::make_unique<Impl>())
{
    // With no printer, output goes to a PDF path whose folder is created here. The page defaults
    // to A4 unless a size was given.
    if (!printerInstalled()) {
        d->pdf = paper.keepEarlierFiles ? freePdfPathFor(document) : pdfPathFor(document);
        QDir().mkpath(QFileInfo(d->pdf).absolutePath());
        d->printer.setOutputFormat(QPrinter::PdfFormat);
        d->printer.setOutputFileName(d->pdf);
        if (paper.millimetres.isEmpty())
            d->printer.setPageSize(QPageSize(QPageSize::A4));
    }
    d->printer.setFullPage(paper.fullPage);
    // A size is applied only when both sides are at least 1 mm, and, for a real printer, only when
    // it was not meant for files alone.
    const bool sized = paper.millimetres.width() >= 1 && paper.millimetres.height() >= 1
        && (toPdf() || !paper.sizeForFileOnly);
    if (sized) {
        // A page wider than tall is one page size in landscape, as printers take it.
        QSizeF mm = paper.millimetres;
        QPageLayout::Orientation orientation = paper.orientation;
        // Example: 297×210 mm becomes 210×297, and a Portrait request turns into Landscape, so the
        // paper prints on its long side.
        if (mm.width() > mm.height()) {
            mm.transpose();
            orientation = orientation == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
        }
        // FuzzyMatch lets a size close to a standard paper size take that standard size.
        d->printer.setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
        d->printer.setPageOrientation(orientation);
    } else {
        d->printer.setPageOrientation(paper.orientation);
    }
    if (paper.fullPage)
        d->printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    d->printer.setDocName(document);
}

PrintTarget::~PrintTarget()
{
    // Ends a painter that is still active, which closes the job if end was never called.
    if (d->painter.isActive())
        d->painter.end();
}

bool PrintTarget::toPdf() const { return !d->pdf.isEmpty(); }
QString PrintTarget::pdfPath() const { return d->pdf; }
QString PrintTarget::error() const { return d->error; }
QPainter& PrintTarget::painter() { return d->painter; }
QPrinter& PrintTarget::printer() { return d->printer; }
bool PrintTarget::isOpen() const { return d->painter.isActive(); }

bool PrintTarget::prepare(QWidget* owner, bool printerDialog)
{
    d->error.clear();
    // The dialog is shown only for a real printer. Cancelling returns false and leaves error
    // empty.
    if (printerDialog && !toPdf()) {
        QPrintDialog dialog(&d->printer, owner);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    if (toPdf()) {
        // A folder or file that cannot be written is told, not passed over.
        const QFileInfo file(d->pdf);
        const QFileInfo dir(file.absolutePath());
        // A folder that is missing or read-only, or an existing file that is read-only, stops the
        // job before painting starts.
        if (!dir.isDir() || !dir.isWritable() || (file.exists() && !file.isWritable())) {
            d->error = QStringLiteral("Cannot write ") + d->pdf;
            return false;
        }
    }
    return true;
}

bool PrintTarget::begin(QWidget* owner, bool printerDialog)
{
    if (!prepare(owner, printerDialog))
        return false;
    // When the painter cannot start, the error names the PDF path or the printer.
    if (!d->painter.begin(&d->printer)) {
        d->error = QStringLiteral("Cannot open the print document ") + (toPdf() ? d->pdf : d->printer.printerName());
        return false;
    }
    return true;
}

bool PrintTarget::newPage()
{
    return d->printer.newPage();
}

bool PrintTarget::end()
{
    // Without an active painter this returns false and leaves error unchanged.
    if (!d->painter.isActive())
        return false;
    if (!d->painter.end()) {
        d->error = QStringLiteral("The print document could not be finished");
        return false;
    }
    // A file that was not written whole is no printout.
    if (toPdf() && QFileInfo(d->pdf).size() == 0) {
        d->error = QStringLiteral("Cannot write ") + d->pdf;
        return false;
    }
    return true;
}

double PrintTarget::perTwip() const
{
    // Device pixels per twip. Example: at 1200 dpi, one twip is 1200 / 1440 ≈ 0.833 pixels.
    return d->printer.resolution() / 1440.0;
}

QSizeF PrintTarget::pageTwips() const
{
    // The paint rectangle excludes the margins, which are zero for a full page. Example: 9600
    // pixels at 1200 dpi gives 11520 twips, which is 8 inches.
    const QRect r = d->printer.pageLayout().paintRectPixels(d->printer.resolution());
    return QSizeF(r.width() / perTwip(), r.height() / perTwip());
}

} // namespace qv
