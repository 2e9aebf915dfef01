#pragma once

#include "exchange/AdifExport.h"
#include "exchange/ExportTable.h"

#include <QString>

#include <functional>
#include <memory>

namespace qv {

class Recordset;

// What an export window needs of its source (the open log, or the search
// page's result, as the menu entry that opened it chose).
struct ExportServices {
    std::function<std::unique_ptr<ExportTable>()> source; // a private copy, nullptr when there is no source
    std::function<QString()> databasePath;     // the log database ("File: " of the header)
    std::function<int()> currentPosition;      // the source's current record, -1 when none
    std::function<void(const QVariant& qsoNo)> showQso; // make a QSO the log's current record
};

// The export windows' private copy of the open log (or a search result), in
// the source's order at the time it was taken, and the range of positions to
// export (0-based here, 1-based in the boxes).
class ExportDataSet {
public:
    ExportDataSet();
    ~ExportDataSet();

    // Takes a copy of the source; false (and no copy) when there is no source or
    // it holds no records.
    bool take(std::unique_ptr<ExportTable> copy);
    // The same with a clone of a record set.
    bool take(const Recordset* source);
    bool ready() const { return rs_ != nullptr; }
    int count() const;
    int low() const { return low_; }
    int high() const { return high_; }
    // The QSO at a position, its sixteen columns in order.
    LogRow row(int position) const;

    // Moves one end of the range; the refusal text ("incorrect range " + p) when
    // the position lies beyond the other end, else empty.
    QString setFirst(int position);
    QString setLast(int position);
    // The count text "EXPORT " + the range's size.
    QString countText() const;

private:
    std::unique_ptr<ExportTable> rs_;
    int low_ = 0;
    int high_ = -1;
};

} // namespace qv
