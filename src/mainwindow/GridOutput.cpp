#include "mainwindow/GridOutput.h"

#include "mainwindow/GridColumnDelegate.h"
#include "mainwindow/GridLayout.h"
#include "platform/Prompter.h"
#include "platform/ProgramFolder.h"
#include "platform/print/PrintTarget.h"
#include "platform/Twips.h"
#include "settings/Cp1252.h"
#include "settings/Cp1252Fits.h"
#include "settings/ErrorLog.h"
#include "settings/SafeFile.h"
#include "settings/SettingsStore.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPrinter>
#include <QTableView>

namespace qv {

namespace {

constexpr double MinPrintableTwips = 150;
// The least room between two printed columns.
constexpr double ColumnGapTwips = 120;

QString headerOf(const QTableView* grid, int column)
{
    return grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The text a cell shows, as its grid formats it.
QString cellText(const QTableView* grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    const QVariant value = index.data(Qt::DisplayRole);
    if (auto* d = qobject_cast<GridColumnDelegate*>(grid->itemDelegateForIndex(index))) {
        const QString field = headerOf(grid, column);
        return formatGridCell(value, field, columnNumberFormat(field, d->formats()));
    }
    return value.toString();
}

} // namespace

// A column as printed; named (not file-local) because the print job holds them.
struct PrintColumn {
    int index;
    double left;    // twips from the grid's left edge
    double width;   // twips
    int align;      // 0 left, 1 right, 2 centre
};

namespace {

int alignmentOf(const QTableView* grid, int column)
{
    CellAlign a = CellAlign::Default;
    if (grid->objectName() == QLatin1String("PageGrid"))
        a = pageGridAlignment(column);
    else if (grid->objectName() == QLatin1String("SearchGrid"))
        a = searchGridAlignment(headerOf(grid, column));
    else {
        const int qa = grid->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        if (qa & Qt::AlignRight)
            return 1;
        if (qa & Qt::AlignHCenter)
            return 2;
    }
    switch (a) {
    case CellAlign::Right: return 1;
    case CellAlign::Centre: return 2;
    default: return 0;
    }
}

std::vector<PrintColumn> printableColumns(const QTableView* grid)
{
    std::vector<PrintColumn> out;
    double left = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const double w = Twips::fromPixels(grid->columnWidth(c));
        if (w >= MinPrintableTwips)
            out.push_back({c, left, w, alignmentOf(grid, c)});
        left += w;
    }
    return out;
}

int startRow(const QTableView* grid)
{
    const int row = grid->currentIndex().row();
    return row < 0 ? 0 : row;
}

} // namespace

int gridTag(const QTableView* grid)
{
    bool ok = false;
    const int n = grid->property("Tag").toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

void setGridTag(QTableView* grid, int rows)
{
    grid->setProperty("Tag", QString::number(rows));
}

void CopyGridRow(QTableView* grid)
{
    try {
        if (!grid || !grid->model())
            return;
        const int row = grid->currentIndex().row();
        if (row < 0)
            return;
        const bool logGrid = grid->objectName() == QLatin1String("PageGrid")
                             || grid->objectName() == QLatin1String("SearchGrid");
        const int last = grid->model()->columnCount() - (logGrid ? 2 : 1);
        QGuiApplication::clipboard()->clear();
        if (grid->selectionModel())
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QString text;
        for (int c = 0; c <= last; ++c) {
            const QString cell = cellText(grid, row, c);
            if (!cell.isEmpty())
                text += cell + QLatin1Char('\t');
        }
        QGuiApplication::clipboard()->setText(text + QStringLiteral("\r\n"));
    } catch (const std::exception& e) {
        ErrorLog(QStringLiteral("Sub_CopyGridRow"), 0, QString::fromUtf8(e.what()));
    }
}

int PrintToFile(QTableView* grid, QString& title)
{
    const int tag = gridTag(grid);
    if (tag < 1) {
        Prompter::instance().message(QStringLiteral("NOTHING TO EXPORT"));
        return 0;
    }
    // A title never leaves Output: separators and ".." are no part of the name.
    QString name = ProgramFolder::safeFileName(title);
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("EXPORT");
    const QString outDir = ProgramFolder::path(QStringLiteral("Output"));
    const QString path = outDir + QLatin1Char('/') + name + QStringLiteral(".TXT");
    const QChar cr(13);
    const auto answer = Prompter::instance().message(
        QStringLiteral("EXPORT (PRINT) TO FILE ") + title + cr + QStringLiteral("Text exported as comma delimited file") + cr
            + QStringLiteral("Hidden columns are NOT exported") + cr + QStringLiteral("File Name: ") + path + cr
            + QStringLiteral("Records: ") + QString::number(tag),
        QStringLiteral("EXPORTING TEXT"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
    if (answer != QMessageBox::Yes)
        return -1;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    int written = 0;
    int replaced = 0; // lines with characters the code page cannot hold
    QString failure;
    if (QFileInfo(path).absolutePath() != QFileInfo(outDir).absoluteFilePath()) {
        failure = QStringLiteral("file name outside Output: ") + path;
    } else {
        const std::vector<PrintColumn> columns = printableColumns(grid);
        QByteArray bytes;
        const int rows = grid->model()->rowCount();
        for (int row = startRow(grid); row < rows;) {
            QString line;
            for (const PrintColumn& c : columns) {
                QString cell = cellText(grid, row, c.index);
                cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                line += QLatin1Char('"') + cell + QStringLiteral("\",");
            }
            if (!fitsCp1252(line))
                ++replaced;
            bytes += toCp1252(line) + QByteArrayLiteral("\r\n");
            ++written;
            ++row;
            if (row == tag)
                break;
        }
        // Written whole or not at all: a refused write keeps the old file.
        FileFailure why;
        if (!writeExportReplacing(path, bytes, &why))
            failure = why.description;
    }
    QGuiApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        ErrorLog(QStringLiteral("Sub_PrintToFile"), 0, failure);
        Prompter::instance().message(QStringLiteral("EXPORT FAILED: ") + failure, QStringLiteral("EXPORTING TEXT"),
                                     QMessageBox::Ok, QMessageBox::Critical);
        return -1;
    }
    QString done = QStringLiteral("DONE!  Exported: ") + QString::number(written);
    if (replaced > 0)
        done += cr + QString::number(replaced) +
                QStringLiteral(" line(s) held characters that Windows-1252 cannot hold - they were written as ?");
    Prompter::instance().message(done);
    return written;
}

struct GridPrint::Impl {
    explicit Impl(const QString& document) : target(document), printer(target.printer()), painter(target.painter()) {}
    PrintTarget target;
    QPrinter& printer;
    QPainter& painter;
    double y = 0;          // twips from the page top
    int page = 1;
    bool open = false;
    std::vector<PrintColumn> columns;   // laid out for the paper once per job

    // The printable columns side by side on the paper: each as wide as on the
    // screen, or as its heading or widest printed value in the printer's font
    // needs, with room between neighbours, so no two columns' words meet.
    void layOut(const QTableView* grid, const QFont& font)
    {
        if (!columns.empty())
            return;
        columns = printableColumns(grid);
        const QFontMetricsF fm(font, &printer);
        const int tag = gridTag(grid);
        const int rows = grid->model()->rowCount();
        double left = 0;
        for (PrintColumn& c : columns) {
            double widest = fm.horizontalAdvance(headerOf(grid, c.index));
            for (int row = startRow(grid); row < rows; ++row) {
                widest = std::max(widest, fm.horizontalAdvance(cellText(grid, row, c.index)));
                if (row + 1 == tag)
                    break;
            }
            // A right-aligned value keeps 60 twips from its column's right edge.
            c.left = left;
            c.width = std::max(c.width, widest / scale() + ColumnGapTwips + (c.align == 1 ? 60 : 0));
            left += c.width;
        }
    }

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
        const QFontMetricsF fm(painter.font(), &printer);
        painter.drawText(QPointF(x * scale(), y * scale() + fm.ascent()), text);
    }
    void endLine() { y += lineHeight(); }
    double cellX(const PrintColumn& c, double w) const
    {
        if (c.align == 1)
            return c.left + c.width - (w + 60);
        if (c.align == 2)
            return c.left + c.width / 2 - w / 2;
        return c.left;
    }
    void pageNumber()
    {
        setSize(8);
        endLine();
        const QString text = QStringLiteral("Page ") + QString::number(page);
        print(qRound(pageWidth() / 2) - textWidth(text) / 2, text);
    }
};

GridPrint::GridPrint(const QString& documentName) : d(std::make_unique<Impl>(documentName)) {}

GridPrint::~GridPrint() = default;

bool GridPrint::toPdf() const { return d->target.toPdf(); }
QString GridPrint::pdfPath() const { return d->target.pdfPath(); }

bool GridPrint::begin(QWidget* owner, bool printerDialog)
{
    if (!d->target.begin(owner, printerDialog)) {
        if (!d->target.error().isEmpty())
            Prompter::instance().message(QStringLiteral("THE PRINTER COULD NOT BE STARTED") + QChar(13) + d->target.error(),
                                         QStringLiteral("PRINTING"), QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    d->open = true;
    d->y = 0;
    d->page = 1;
    return true;
}

void GridPrint::PrintHeader(QTableView* grid, QString& title)
{
    try {
        title += QStringLiteral("  ") + QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
        if (!d->open)
            throw std::runtime_error("no print job");
        d->y = 300;
        d->setSize(8);
        d->print((d->pageWidth() - d->textWidth(title)) / 2, title);
        d->endLine();
        d->endLine();
        QFont f = grid->font();
        f.setPointSize(int(grid->font().pointSizeF()));
        d->painter.setFont(f);
        d->layOut(grid, f);
        for (const PrintColumn& c : d->columns) {
            // A column beyond the paper's edge is left out, its heading too.
            const QString name = headerOf(grid, c.index);
            const double x = d->cellX(c, d->textWidth(name));
            if (x + d->textWidth(name) <= d->pageWidth())
                d->print(x, name);
        }
        d->endLine();
        d->endLine();
    } catch (const std::exception& e) {
        ErrorLog(QStringLiteral("Sub_PrintHeader"), 0, QString::fromUtf8(e.what()));
    }
}

void GridPrint::PrintGrid(QTableView* grid)
{
    if (!d->open) {
        ErrorLog(QStringLiteral("Sub_PrintGrid"), 0, QStringLiteral("no print job"));
        return;
    }
    QFont rowFont = grid->font();
    rowFont.setPointSize(int(grid->font().pointSizeF()));
    d->layOut(grid, rowFont);
    const std::vector<PrintColumn> columns = d->columns;
    const bool latinZero = TextToBoolean(GetINIValue(QStringLiteral("ConvertZero"), QStringLiteral("QSLLABELS")));
    const int tag = gridTag(grid);
    const int rows = grid->model()->rowCount();
    const double width = d->pageWidth();
    for (int row = startRow(grid); row < rows;) {
        d->painter.setFont(rowFont);
        for (const PrintColumn& c : columns) {
            QString text = cellText(grid, row, c.index);
            if (latinZero && headerOf(grid, c.index).compare(QLatin1String("Callsign"), Qt::CaseInsensitive) == 0)
                text.replace(QLatin1Char('0'), QChar(0x00D8));
            const double w = d->textWidth(text);
            const double x = d->cellX(c, w);
            if (x + w > width)
                text.clear();
            d->print(x, text);
        }
        d->endLine();
        ++row;
        if (row == tag || row >= rows)
            break;
        if (d->y + 800 > d->pageHeight()) {
            d->pageNumber();
            d->target.newPage();
            ++d->page;
            QString empty;
            PrintHeader(grid, empty);
        }
    }
    d->pageNumber();
    d->open = false;
    if (!d->target.end()) {
        Prompter::instance().message(QStringLiteral("THE PRINTOUT COULD NOT BE FINISHED") + QChar(13) + d->target.error(),
                                     QStringLiteral("PRINTING"), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    if (toPdf())
        Prompter::instance().message(QStringLiteral("NO PRINTER - PRINTED TO FILE:") + QChar(13) + d->target.pdfPath(),
                                     QStringLiteral("PRINTING"));
}

} // namespace qv
