#pragma once

#include <QPageLayout>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace qv {

// Where every printout of the program goes: the default printer, or, where no
// printer is installed, <program folder>/Output/<document>.pdf (the document's
// name reduced to a safe file name). Grids, label sheets, cards and charts all
// print through one of these; positions are given in twips.
class PrintTarget {
public:
    struct Paper {
        // The page size; empty: A4 for a file, the printer's own paper otherwise.
        QSizeF millimetres;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        // Twips from the paper's corner (no printer margins) rather than from
        // the printable area's.
        bool fullPage = false;
        // The size is the file's page only; a printer keeps its own paper
        // (a card printed from the paper's corner at its own size).
        bool sizeForFileOnly = false;
        // Printed to a file, an earlier printout of the same document is kept:
        // the file gets the first free name (<document>_2.pdf, _3, ...) rather
        // than replacing it (labels and cards printed for a batch of QSOs).
        bool keepEarlierFiles = false;
    };

    explicit PrintTarget(const QString& document);
    PrintTarget(const QString& document, const Paper& paper);
    ~PrintTarget();
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    bool toPdf() const;
    QString pdfPath() const;

    // Opens the document for painting; with printerDialog the operator chooses
    // the printer first (only where one exists). False when cancelled (error()
    // empty) or when the document cannot be opened (error() says why, an
    // Output folder that cannot be written included).
    bool begin(QWidget* owner, bool printerDialog);
    // Only the printer dialog and the writable check, for a caller that paints
    // through its own painter (a chart).
    bool prepare(QWidget* owner, bool printerDialog);
    bool isOpen() const;
    QPainter& painter();
    QPrinter& printer();
    // A new page; false when the printer refused it.
    bool newPage();
    // Ends the document (the pages go to the printer or the file); false when
    // it could not be finished.
    bool end();
    QString error() const;

    // Device pixels per twip, and the page's painted area in twips.
    double perTwip() const;
    QSizeF pageTwips() const;
    QPointF toDevice(double leftTwips, double topTwips) const { return {leftTwips * perTwip(), topTwips * perTwip()}; }

    // The file a document prints to where no printer is installed.
    static QString pdfPathFor(const QString& document);
    // pdfPathFor, or the first name after it that no file has yet.
    static QString freePdfPathFor(const QString& document);
    static bool printerInstalled();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qv
