#include "exchange/ExportTable.h"

#include "platform/db/Recordset.h"

namespace qv {

namespace {

const char* const kLogColumns[] = {"Callsign", "Date", "STime", "ETime", "Band", "Mode", "Pwr", "ReportOut",
                                   "ReportIn", "Remarks", "User", "QSLIn", "QSLOut", "Prop", "Code", "QSONo"};

class RecordsetTable : public ExportTable {
public:
    explicit RecordsetTable(std::unique_ptr<Recordset> rs) : rs_(std::move(rs)) { mapColumns(); }
    QStringList fieldNames() const override { return rs_->fieldNames(); }
    int recordCount() const override { return rs_->recordCount(); }
    QVariantList rowAt(int position) const override { return rs_->rowAt(position); }

private:
    std::unique_ptr<Recordset> rs_;
};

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
    identity_ = fields.size() >= int(std::size(kLogColumns));
    for (int c = 0; c < int(std::size(kLogColumns)); ++c) {
        int found = -1;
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
    LogRow row(sourceColumn_.size());
    for (size_t c = 0; c < sourceColumn_.size(); ++c)
        if (sourceColumn_[c] >= 0 && sourceColumn_[c] < v.size())
            row[c] = v.at(sourceColumn_[c]);
    return row;
}

std::unique_ptr<ExportTable> ExportTable::cloneOf(const Recordset& source)
{
    return std::make_unique<RecordsetTable>(source.clone());
}

std::unique_ptr<ExportTable> ExportTable::copyOf(QStringList fields, std::vector<QVariantList> rows)
{
    return std::make_unique<RowsTable>(std::move(fields), std::move(rows));
}

} // namespace qv
