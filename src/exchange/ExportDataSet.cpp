#include "exchange/ExportDataSet.h"

#include "platform/db/Recordset.h"

namespace qv {

ExportDataSet::ExportDataSet() = default;
ExportDataSet::~ExportDataSet() = default;

bool ExportDataSet::take(const Recordset* source)
{
    rs_.reset();
    low_ = 0;
    high_ = -1;
    if (!source || source->recordCount() <= 0)
        return false;
    rs_ = source->clone();
    low_ = 0;
    high_ = rs_->recordCount() - 1;
    return true;
}

int ExportDataSet::count() const
{
    return rs_ ? rs_->recordCount() : 0;
}

LogRow ExportDataSet::row(int position) const
{
    if (!rs_)
        return {};
    const QVariantList v = rs_->rowAt(position);
    return LogRow(v.begin(), v.end());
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
    return QStringLiteral("EXPORT ") + QString::number(high_ - low_ + 1);
}

} // namespace qv
