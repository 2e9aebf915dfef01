/*
 * Holds an export window's private copy of its source and the 0-based range to export. take()
 * replaces the copy and sets the range to cover every record, and setFirst/setLast move one end
 * only while it stays within the other end and the records.
 */
#include "exchange/ExportDataSet.h"

#include "platform/db/Recordset.h"

namespace qv {

ExportDataSet::ExportDataSet() = default;
ExportDataSet::~ExportDataSet() = default;

bool ExportDataSet::take(std::unique_ptr<ExportTable> copy)
{
    // The old copy and range go first, so a refused take leaves no copy and an empty range whose
    // count text reads "EXPORT 0".
    rs_.reset();
    low_ = 0;
    high_ = -1;
    if (!copy || copy->recordCount() <= 0)
        return false;
    rs_ = std::move(copy);
    high_ = rs_->recordCount() - 1;
    return true;
}

bool ExportDataSet::take(const Recordset* source)
{
    return take(source ? ExportTable::cloneOf(*source) : nullptr);
}

int ExportDataSet::count() const
{
    return rs_ ? rs_->recordCount() : 0;
}

LogRow ExportDataSet::row(int position) const
{
    if (!rs_)
        return {};
    return rs_->logRow(position);
}

QString ExportDataSet::setFirst(int position)
{
    if (position > high_ || position < 0)
        return QStringLiteral("incorrect range ") + QString::number(position);
    low_ = position;
    return {};
}

QString ExportDataSet::setLast(int position)
{
    if (position < low_ || position >= count())
        return QStringLiteral("incorrect range ") + QString::number(position);
    high_ = position;
    return {};
}

QString ExportDataSet::countText() const
{
    // Example: with low 2 and high 5 the text is "EXPORT 4".
    return QStringLiteral("EXPORT ") + QString::number(high_ - low_ + 1);
}

} // namespace qv
