#include "registers/print/FlexGridPrint.h"

#include "mainwindow/GridOutput.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "registers/print/OutputName.h"
#include "platform/print/PrintTarget.h"
#include "settings/ErrorTrap.h"
#include "settings/SafeFile.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QStringEncoder>
#include <QTableView>

#include <vector>

namespace qv {

namespace {

QString headingText(const QTableView* grid, int column)
{
    return grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString cellText(const QTableView* grid, int row, int column)
{
    return grid->model()->data(grid->model()->index(row, column), Qt::DisplayRole).toString();
}

} // namespace

struct FlexGridPrint::Impl {
    explicit Impl(const QString& document) : target(document), printer(target.printer()), painter(target.painter()) {}
    PrintTarget target;
    QPrinter& printer;
    QPainter& painter;
    bool started = false;
    bool failed = false;
    double y = 0;   // twips from the top of the printable area
    int page = 1;
    QFont gridFont;
    std::vector<double> lefts;   // each column's left edge on paper, twips

    double scale() const { return printer.resolution() / 1440.0; }
    double pageWidth() const { return printer.pageLayout().paintRectPixels(printer.resolution()).width() / scale(); }
    double pageHeight() const { return printer.pageLayout().paintRectPixels(printer.resolution()).height() / scale(); }
    double textWidth(const QString& s) const { return QFontMetricsF(painter.font(), &printer).horizontalAdvance(s) / scale(); }
    double lineHeight() const { return QFontMetricsF(painter.font(), &printer).height() / scale(); }
    void setSize(double points)
    {
        QFont f = painter.font();
        f.setPointSizeF(points);
        painter.setFont(f);
    }
    void print(double x, const QString& text)
    {
        painter.drawText(QPointF(x * scale(), y * scale() + QFontMetricsF(painter.font(), &printer).ascent()), text);
    }
    void endLine() { y += lineHeight(); }
    void centred(const QString& text) { print(pageWidth() / 2 - textWidth(text) / 2, text); }
    void pageNumber()
    {
        endLine();
        centred(QStringLiteral("Page ") + QString::number(page));
    }
    bool begin()
    {
        if (started)
            return !failed;
        started = true;
        failed = !target.begin(nullptr, false);
        if (failed)
            Prompter::instance().message(QStringLiteral("THE PRINTER COULD NOT BE STARTED") + QChar(13) + target.error(),
                                         QStringLiteral("PRINTING"), QMessageBox::Ok, QMessageBox::Warning);
        return !failed;
    }
    // The columns' left edges as on the screen, each column at least as wide
    // on paper as its widest text in the printer's font.
    void layOut(const QTableView* grid)
    {
        const double perPixel = 1440.0 / grid->logicalDpiX();
        const QFontMetricsF fm(gridFont, &printer);
        const int columns = grid->model()->columnCount();
        const int rows = qMin(grid->model()->rowCount(), qMax(0, gridTag(grid) - 1));
        double left = 0;
        lefts.clear();
        for (int c = 0; c < columns; ++c) {
            lefts.push_back(left);
            double widest = fm.horizontalAdvance(headingText(grid, c));
            for (int r = 0; r < rows; ++r)
                widest = std::max(widest, fm.horizontalAdvance(cellText(grid, r, c)));
            left += std::max(grid->columnWidth(c) * perPixel, widest / scale() + 120);
        }
    }
    void useGridFont()
    {
        QFont f = gridFont;
        f.setPointSize(qMax(1, int(gridFont.pointSizeF())));
        painter.setFont(f);
    }
};

FlexGridPrint::FlexGridPrint(const QString& document) : d(std::make_unique<Impl>(document)) {}

FlexGridPrint::~FlexGridPrint() = default;

QString FlexGridPrint::pdfPath() const { return d->target.pdfPath(); }
bool FlexGridPrint::ok() const { return !d->failed; }

void FlexGridPrint::PrintFlexHeader(const QTableView* grid, const QString& title)
{
    ErrorTrap trap(QStringLiteral("BandMap_Sub_PrintHeader"));
    trap.run([&] {
        if (!d->begin())
            return;
        d->gridFont = grid->font();
        d->y = 300;
        if (!title.isEmpty()) {
            d->setSize(8);
            const QStringList lines = QString(title).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
            double widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, d->textWidth(line));
            // The first line is centred by the widest; further lines start at the margin.
            for (int i = 0; i < lines.size(); ++i) {
                d->print(i == 0 ? d->pageWidth() / 2 - widest / 2 : 0, lines[i]);
                d->endLine();
            }
            d->endLine();
        }
        d->useGridFont();
        d->layOut(grid);
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            d->print(d->lefts[size_t(c)], headingText(grid, c));
        d->endLine();
        d->endLine();
    });
}

void FlexGridPrint::PrintFlexGrid(const QTableView* grid)
{
    ErrorTrap trap(QStringLiteral("Sub_PrintGrid"));
    trap.run([&] {
        if (!d->begin())
            return;
        if (d->lefts.empty())
            d->layOut(grid);
        const int rows = qMin(grid->model()->rowCount(), qMax(0, gridTag(grid) - 1));
        const double width = d->pageWidth();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                const QString text = cellText(grid, r, c);
                // A cell that would end beyond the paper prints nothing.
                if (d->lefts[size_t(c)] + d->textWidth(text) <= width)
                    d->print(d->lefts[size_t(c)], text);
            }
            d->endLine();
            if (d->y + 800 > d->pageHeight() && r + 1 < rows) {
                d->setSize(8);
                d->pageNumber();
                d->target.newPage();
                ++d->page;
                d->y = 300;
                d->centred(QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
                d->endLine();
                d->endLine();
                d->useGridFont();
            }
        }
        d->pageNumber();
        if (!d->target.end()) {
            d->failed = true;
            Prompter::instance().message(QStringLiteral("THE PRINTOUT COULD NOT BE FINISHED") + QChar(13) + d->target.error(),
                                         QStringLiteral("PRINTING"), QMessageBox::Ok, QMessageBox::Warning);
        }
    });
    if (trap.failed() && d->painter.isActive())
        d->painter.end();
    if (!d->failed && d->target.toPdf())
        Prompter::instance().message(QStringLiteral("NO PRINTER - PRINTED TO FILE:") + QChar(13) + d->target.pdfPath(),
                                     QStringLiteral("PRINTING"));
}

int PrintFlextoFile(const QTableView* grid, const QString& name)
{
    const int tag = gridTag(grid);
    if (tag < 1) {
        Prompter::instance().message(QStringLiteral("NOTHING TO EXPORT"));
        return -1;
    }
    const QString file = outputNamePart(name);
    const QString folder = ProgramFolder::path(QStringLiteral("Output"));
    const QString path = folder + QLatin1Char('/') + file + QStringLiteral(".TXT");
    if (Prompter::instance().message(QStringLiteral("EXPORT AS Text ") + name + QChar(13) + QStringLiteral("File Name: ")
                                         + QDir::toNativeSeparators(path) + QChar(13) + QStringLiteral("Records: ")
                                         + QString::number(tag),
                                     QStringLiteral("EXPORTING TEXT"), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Question)
        != QMessageBox::Yes)
        return -1;
    int written = 0;
    ErrorTrap trap(QStringLiteral("BandMap_Sub_PrintFlexToFile"));
    const bool ok = trap.run([&] {
        // The whole text first, then one replacement of the file: a full disk
        // or a refused write leaves the old file as it was, never a short one.
        QStringEncoder encode("Windows-1252");
        QByteArray bytes;
        const int columns = grid->model()->columnCount();
        for (int r = 0; r < tag; ++r) {
            QString line;
            for (int c = 0; c < columns; ++c)
                line += QLatin1Char('"') + (r == 0 ? headingText(grid, c) : cellText(grid, r - 1, c)) + QStringLiteral("\",");
            line += QStringLiteral("\r\n");
            bytes += encode(line);
            ++written;
            if (r >= grid->model()->rowCount())
                break;
        }
        FileFailure failure;
        if (!writeExportReplacing(path, bytes, &failure))
            throw QvError(failure.number, failure.description);
    });
    if (!ok) {
        Prompter::instance().message(QStringLiteral("EXPORT FAILED: ") + trap.errorDescription(),
                                     QStringLiteral("EXPORTING TEXT"), QMessageBox::Ok, QMessageBox::Critical);
        return -1;
    }
    Prompter::instance().message(QStringLiteral("DONE!  Exported: ") + QString::number(tag));
    return written;
}

} // namespace qv
