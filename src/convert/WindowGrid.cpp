/*
 * Supplies the grids' layout values by field name, column number or font size, each from a fixed
 * table, and exports an item model as a text file. SaveasCSV reads the horizontal header and then
 * every cell's display text, and turns each row into a quoted, semicolon-separated Windows-1252
 * line. It gathers all lines in memory and only then writes Output/<title>.txt. Any failure is
 * caught by an ErrorTrap and handed back as the returned text.
 */
#include "convert/WindowGrid.h"

#include "platform/ProgramFolder.h"
#include "settings/Cp1252.h"
#include "settings/ErrorTrap.h"
#include "settings/SafeFile.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>

#include <utility>

namespace qv {

namespace {

// Twips in GridColumnWidths order; DefaultColWidth copies all sixteen, so both arrays must stay
// the same size.
constexpr std::array<int, 16> kDefaultColumnWidths = {
    1100, 950, 500, 500, 450, 450, 450, 600, 600, 2500, 1200, 400, 400, 400, 350, 500};

// Whole-string comparison ignoring case: "CONFIRMED" matches "Confirmed", but "eConfirmed" does
// not.
bool is(const QString& field, const char* name)
{
    return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The hourglass for the length of an export.
class WaitCursor {
public:
    // The override cursor needs a GUI application; without one nothing is set, and set_ keeps the
    // destructor from restoring a cursor it never pushed.
    WaitCursor()
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor), set_ = true;
    }
    ~WaitCursor()
    {
        if (set_)
            QApplication::restoreOverrideCursor();
    }

private:
    bool set_ = false;
};

// Each cell is quoted and followed by a semicolon, the last one too: cells K1ABC and 20m give
// "K1ABC";"20m"; and then CR LF.
QByteArray exportLine(const QStringList& cells)
{
    QString line;
    for (const QString& c : cells)
        line += QLatin1Char('"') + c + QStringLiteral("\";");
    line += QStringLiteral("\r\n");
    return toCp1252(line);
}

// The title as a file name in the Output folder: blanks and the like stay, but
// no folder separator or control character gets through, so the export cannot
// land anywhere else.
QString exportFileName(const QString& title)
{
    QString name = title;
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    // An empty title or one with a leading dot gets "_" in front, so "" becomes "_.txt" and
    // ".hidden" becomes "_.hidden.txt".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    return name + QStringLiteral(".txt");
}

} // namespace

int FontSizeToRowHeight(const QString& fontSize)
{
    static const std::pair<const char*, int> table[] = {
        {"8", 240}, {"9", 275}, {"10", 300}, {"11", 330}, {"12", 360},
        {"13", 400}, {"14", 440}, {"15", 475}, {"16", 500}};
    for (const auto& [size, height] : table) {
        // Only an exact text match counts: " 8" or "8.0" falls through to 240.
        if (fontSize == QLatin1String(size))
            return height;
    }
    return 240;
}

double ColumnWidth(const QString& fieldName)
{
    double width = 1000;
    ErrorTrap trap(QStringLiteral("Func_ColumnWidth"));
    // The lambda returns at the first match. A name found nowhere keeps 1000, and Map and Field
    // give 0.
    trap.run([&] {
        static const std::pair<const char*, double> table[] = {
            {"State", 500}, {"Stab", 400}, {"Locator", 600}, {"Country", 2140}, {"Island", 3000},
            {"Prefix", 570}, {"Pfx", 500}, {"Zone", 500}, {"Prop", 600}, {"Date", 1000},
            {"Callsign", 1200}, {"Band", 600}, {"Mode", 600}, {"confirmed", 850}, {"Map", 0},
            {"Field", 0}, {"eConfirmed", 870}, {"Code", 500}};
        for (const auto& [name, w] : table) {
            if (is(fieldName, name)) {
                width = w;
                return;
            }
        }
    });
    return width;
}

int DefaultColWidth(int column, GridColumnWidths& widths)
{
    // The widths are filled before the range check, so the caller gets the defaults even when the
    // column is refused; column 9 returns 2500.
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = kDefaultColumnWidths[i];
    if (column < 0 || column >= int(widths.size())) {
        ErrorTrap trap(QStringLiteral("Func_DefaultColWidth"));
        trap.fail(9, QStringLiteral("Subscript out of range"));
        return 0;
    }
    return static_cast<int>(widths[std::size_t(column)]);
}

int ColumnAlignment(const QString& fieldName)
{
    if (is(fieldName, "Confirmed") || is(fieldName, "eConfirmed") || is(fieldName, "Mode"))
        return AlignCentreCode;
    if (is(fieldName, "Band") || is(fieldName, "Code"))
        return AlignRightCode;
    return AlignLeftCode;
}

QString ColumnFormat(const QString& fieldName)
{
    if (is(fieldName, "Confirmed") || is(fieldName, "eConfirmed"))
        return QStringLiteral("Yes/No");
    return QString();
}

QString SaveasCSV(const QAbstractItemModel& grid, const QString& title)
{
    WaitCursor busy;
    ErrorTrap trap(QStringLiteral("BandMap_saveasCSV"));
    int rowsWritten = 0;
    const bool ok = trap.run([&] {
        // Made whole in memory and put in place in one step: a disk that
        // refuses the file leaves the old one as it was.
        const int columns = grid.columnCount();
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << grid.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QByteArray bytes = exportLine(cells);
        // rows starts at 1 for the header line, so a model with 5 rows reports 6.
        int rows = 1;
        for (int r = 0; r < grid.rowCount(); ++r) {
            cells.clear();
            for (int c = 0; c < columns; ++c)
                cells << grid.data(grid.index(r, c), Qt::DisplayRole).toString();
            bytes += exportLine(cells);
            ++rows;
        }
        const QString path = ProgramFolder::path(QStringLiteral("Output")) + QLatin1Char('/') + exportFileName(title);
        FileFailure failure;
        if (!writeExportReplacing(path, bytes, &failure))
            throw QvError(failure.number, failure.description);
        rowsWritten = rows;
    });
    if (!ok) {
        return QStringLiteral("SaveasCSV  ") + QString::number(trap.errorNumber()) + QStringLiteral("   ")
            + trap.errorDescription();
    }
    return QStringLiteral("DONE!  Exported: ") + QString::number(rowsWritten);
}

} // namespace qv
