/*
 * Copies an export source into memory and reads each copied row in the log's sixteen-column
 * layout. cloneOf reads a record set's table in one statement and puts the rows in the set's
 * bookmark order, copyOf takes rows already held, and both end in a RowsTable, whose constructor
 * maps the fields to the log's columns before any logRow call.
 */
#include "exchange/ExportTable.h"

#include "platform/db/Recordset.h"
#include "platform/db/SqliteStatement.h"

#include <QHash>

namespace qv {

namespace {

// The column order LogRow follows; source fields are matched to these names without regard to
// case.
const char* const kLogColumns[] = {"Callsign", "Date", "STime", "ETime", "Band", "Mode", "Pwr", "ReportOut",
                                   "ReportIn", "Remarks", "User", "QSLIn", "QSLOut", "Prop", "Code", "QSONo"};

class RowsTable : public ExportTable {
public:
    RowsTable(QStringList fields, std::vector<QVariantList> rows) : fields_(std::move(fields)), rows_(std::move(rows))
    {
        mapColumns();
    }
    QStringList fieldNames() const override { return fields_; }
    int recordCount() const override { return int(rows_.size()); }
    QVariantList rowAt(int position) const override
    {
        // A position outside the rows reads as an empty list rather than failing.
        return position >= 0 && position < int(rows_.size()) ? rows_[size_t(position)] : QVariantList();
    }

private:
    QStringList fields_;
    std::vector<QVariantList> rows_;
};

} // namespace

void ExportTable::mapColumns()
{
    const QStringList fields = fieldNames();
    sourceColumn_.clear();
    // identity_ starts true only with at least sixteen fields and stays true only while each log
    // column is found at its own index.
    identity_ = fields.size() >= int(std::size(kLogColumns));
    for (int c = 0; c < int(std::size(kLogColumns)); ++c) {
        int found = -1;
        // The first matching field wins, so a later field with the same name is never used.
        for (int i = 0; i < fields.size() && found < 0; ++i)
            if (fields[i].compare(QLatin1String(kLogColumns[c]), Qt::CaseInsensitive) == 0)
                found = i;
        sourceColumn_.push_back(found);
        identity_ = identity_ && found == c;
    }
}

LogRow ExportTable::logRow(int position) const
{
    const QVariantList v = rowAt(position);
    if (identity_)
        return LogRow(v.begin(), v.end());
    // Example: fields Band, Callsign map Callsign to 1 and Band to 0, so row[0] gets the Callsign
    // value, row[4] the Band value, and every other column stays null.
    LogRow row(sourceColumn_.size());
    for (size_t c = 0; c < sourceColumn_.size(); ++c)
        if (sourceColumn_[c] >= 0 && sourceColumn_[c] < v.size())
            row[c] = v.at(sourceColumn_[c]);
    return row;
}

std::unique_ptr<ExportTable> ExportTable::cloneOf(const Recordset& source)
{
    // The rows in the source's order, read whole in one statement: a record
    // set read row by row checks the file for changes at every row, which
    // costs more than the export itself. The copy holds them as they were
    // when it was taken, so changes made while the window is open show only
    // after the range is reset.
    std::unique_ptr<Recordset> clone = source.clone();
    const int count = clone->recordCount();
    std::vector<qint64> order;
    order.reserve(size_t(count));
    // Bookmarks, read as rowids, fix the copy's order; the walk stops at the first position that
    // cannot be reached.
    for (int p = 0; p < count && clone->setAbsolutePosition(p); ++p)
        order.push_back(clone->bookmark().toLongLong());

    const QStringList fields = clone->fieldNames();
    QStringList columns;
    for (const QString& f : fields)
        columns << Database::quoteIdentifier(f);
    const DatabasePtr db = clone->database();
    SqliteStatement read(db->handle(), QStringLiteral("SELECT rowid, ") + columns.join(QLatin1Char(',')) +
                                           QStringLiteral(" FROM ") + Database::quoteIdentifier(clone->table()));
    QHash<qint64, QVariantList> byRowid;
    byRowid.reserve(count);
    while (read.step()) {
        QVariantList values;
        values.reserve(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            values << read.value(c + 1);
        byRowid.insert(read.int64(0), std::move(values));
    }
    std::vector<QVariantList> rows;
    rows.reserve(order.size());
    // A bookmark with no matching rowid is skipped, so the copy can hold fewer rows than the set's
    // count.
    for (qint64 id : order) {
        auto it = byRowid.find(id);
        if (it != byRowid.end())
            rows.push_back(std::move(*it));
    }
    return copyOf(fields, std::move(rows));
}

std::unique_ptr<ExportTable> ExportTable::copyOf(QStringList fields, std::vector<QVariantList> rows)
{
    return std::make_unique<RowsTable>(std::move(fields), std::move(rows));
}

} // namespace qv
