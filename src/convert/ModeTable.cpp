#include "convert/ModeTable.h"

#include "convert/TextLines.h"
#include "platform/ProgramFolder.h"
#include "settings/ErrorTrap.h"

namespace qv {

namespace {
const QString kEmpty;
} // namespace

ModeTable& ModeTable::instance()
{
    static ModeTable table;
    return table;
}

const QString& ModeTable::logMode(int row) const
{
    return row >= 0 && row < Rows ? cells_[row][0] : kEmpty;
}

const QString& ModeTable::adifMode(int row) const
{
    return row >= 0 && row < Rows ? cells_[row][1] : kEmpty;
}

void ModeTable::setRow(int row, const QString& logMode, const QString& adifMode)
{
    if (row < 0 || row >= Rows)
        return;
    cells_[row][0] = logMode;
    cells_[row][1] = adifMode;
}

void ModeTable::clear()
{
    for (auto& row : cells_) {
        row[0].clear();
        row[1].clear();
    }
}

QStringList ModeTable::logModes() const
{
    QStringList out;
    for (const auto& row : cells_) {
        if (!row[0].isEmpty())
            out << row[0];
    }
    return out;
}

bool ModeTable::knows(const QString& mode) const
{
    const QString m = mode.trimmed();
    if (m.isEmpty())
        return false;
    for (const auto& row : cells_)
        if (row[0].compare(m, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool ModeTable::load(const QString& path)
{
    ErrorTrap trap(QStringLiteral("sub_loadmodes"));
    trap.alwaysLog();
    // The file is read a line at a time and no further than the table reaches,
    // so an oversized file neither fills the memory nor delays the start.
    // A reload starts from an empty table, so that a mode removed from the file
    // does not live on in the rows the new file no longer reaches; the table is
    // emptied only once the file is open.
    int row = 0;
    return LoadTableLines(path, trap, [this] { clear(); }, [&](const QString& line) {
        if (line.trimmed().isEmpty())
            return TableLine::Taken;
        const QStringList fields = line.split(QLatin1Char(','));
        const QString first = fields.value(0).trimmed();
        if (first.isEmpty())
            return TableLine::Taken;
        if (fields.size() < 2 || row >= Rows)
            return TableLine::Full;
        setRow(row++, first, fields[1].trimmed());
        return TableLine::Taken;
    });
}

bool LoadModeTable()
{
    const QString path = ProgramFolder::path(QStringLiteral("Data/modes.txt"));
    if (!DataFilePresent(path, QStringList{
        QStringLiteral("Warning 'Modes.txt' file is missing"),
        QStringLiteral("This file MUST be installed into the ") + ProgramFolder::shown(QStringLiteral("Data"))
            + QStringLiteral(" folder."),
        QStringLiteral("Re-install Quorvane or copy the file from the Update file. "),
        QStringLiteral("Without this file EXPORTING, IMPORTING or UPLOADING and log data will be affected!"),
    }))
        return false;
    return ModeTable::instance().load(path);
}

void sub_loadmodes()
{
    LoadModeTable();
}

} // namespace qv
