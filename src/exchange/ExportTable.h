#pragma once

#include "exchange/AdifExport.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace qv {

class Recordset;

// What an export window works on: its private copy of the open log or of the
// search page's result, in the source's order at the time it was taken. The
// exports read each QSO in the log's sixteen-column layout (LogRow); a source
// whose fields differ in order or number (a search that picked its own
// columns) is mapped by field name, and a column the source lacks reads as null.
class ExportTable {
public:
    virtual ~ExportTable() = default;

    virtual QStringList fieldNames() const = 0;
    virtual int recordCount() const = 0;
    // The stored values at a 0-based position, in the source's field order.
    virtual QVariantList rowAt(int position) const = 0;

    // The QSO at a position in the log's layout.
    LogRow logRow(int position) const;

    // A copy of a record set (the open log), in its order.
    static std::unique_ptr<ExportTable> cloneOf(const Recordset& source);
    // A copy of rows held in memory (a search result).
    static std::unique_ptr<ExportTable> copyOf(QStringList fields, std::vector<QVariantList> rows);

protected:
    // Called by the makers once the fields are known.
    void mapColumns();

private:
    std::vector<int> sourceColumn_; // per log column, the source's column or -1
    bool identity_ = false;         // the source has the log's layout
};

} // namespace qv
