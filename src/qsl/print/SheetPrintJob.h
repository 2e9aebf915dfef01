#pragma once

#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QPaintDevice;
class QWidget;

namespace qv {

// One print document of label sheets or cards: on the default printer, or,
// where no printer is installed, into <program folder>/Output/<document>.pdf
// with pages of the sheet's size. Positions are taken from the paper's corner
// (the whole page, no printer margins).
class SheetPrintJob {
public:
    SheetPrintJob(const QString& document, const QSizeF& pageMillimetres);
    ~SheetPrintJob();
    SheetPrintJob(const SheetPrintJob&) = delete;
    SheetPrintJob& operator=(const SheetPrintJob&) = delete;

    bool toPdf() const;
    QString pdfPath() const;
    // Opens the document; with printerDialog the operator chooses the printer
    // first (only where one exists). False when cancelled or the document could
    // not be opened (error() says why).
    bool begin(QWidget* owner, bool printerDialog);
    QPainter& painter();
    QPaintDevice* device();
    // Ends the document (the sheet goes to the printer or the file).
    bool end();
    QString error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qv
