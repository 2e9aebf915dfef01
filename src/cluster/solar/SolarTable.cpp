/*
 * Keeps the WWV rows in memory for a grid and writes each accepted edit straight back to the table
 * by rowid. reload reads the whole table ordered by DATE, then rowid. data shows stored dates as
 * DD/MM/YYYY through solarDate and solarDateText. setData turns the typed value into the column's
 * stored form and hands it to write, which runs the UPDATE first and changes the cached cell only
 * after it succeeds, so a failed write leaves both the cache and the grid as they were. The free
 * functions read stored or typed dates and derive the opening period boxes from the oldest and
 * newest rows.
 */
#include "cluster/solar/SolarTable.h"

#include "platform/Clock.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlQuery>

#include <cmath>

namespace qv {

namespace {

// Column order shared by the model's columns, the header texts and the UPDATE's column name: index
// 0 is the date, 1 to 3 the readings, 4 the remarks.
const char* const kSolarFields[5] = {"DATE", "SFI", "AIndex", "KIndex", "REMARKS"};
constexpr int kRemarksWidth = 30;

// A typed reading: digits with either decimal mark; nothing else.
QVariant readingValue(const QVariant& typed)
{
    QString text = typed.toString().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return {};
    // A whole value within int range is kept as int, so "  140 " is stored as 140. A fractional or
    // very large value stays a double.
    if (v == std::trunc(v) && std::abs(v) < 2e9)
        return static_cast<int>(v);
    return v;
}

// A null cell shows as empty text. A double goes through QString::number, so 12.5 shows as "12.5".
QString cellText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble());
    return v.toString();
}

} // namespace

QDate solarDate(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    // The ISO date is taken only when its 10 characters are the whole text or are followed by a
    // blank or 'T'. A stored "YYYY-MM-DD hh:mm:ss" therefore reads as its day, while longer digits
    // right after the date are not taken.
    if (d.isValid() && (text.size() == 10 || text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T')))
        return d;
    // The typed forms are tried after the ISO one: first zero-padded, then with one-digit day and
    // month.
    for (const char* form : {"dd/MM/yyyy", "d/M/yyyy"}) {
        d = QDate::fromString(text, QString::fromLatin1(form));
        if (d.isValid())
            return d;
    }
    return {};
}

QString solarDateText(const QDate& day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

SolarDateRange solarDateRange(int rows, const QVariant& oldest, const QVariant& newest, const QDate& today)
{
    SolarDateRange r;
    // With no rows the defaults stay: any false, empty texts, months 1 and 12.
    if (rows < 1)
        return r;
    r.any = true;
    const QDate high = solarDate(newest);
    if (high.isValid()) {
        r.highYear = QString::number(high.year());
        r.highDate = solarDateText(high);
        r.highMonth = high.month();
    } else {
        // An unreadable newest date leaves highYear empty and highMonth at 12, and shows its raw
        // text. An unreadable oldest date falls back to today's date and month 1.
        r.highDate = newest.toString();
    }
    const QDate low = solarDate(oldest);
    if (low.isValid()) {
        r.lowYear = QString::number(low.year());
        r.lowDate = solarDateText(low);
        r.lowMonth = low.month();
    } else {
        r.lowDate = solarDateText(today);
        r.lowMonth = 1;
    }
    // The range starts within the newest year.
    if (r.lowYear.compare(r.highYear, Qt::CaseInsensitive) != 0)
        r.lowYear = r.highYear;
    // The low month never stays above the high one: the high month follows.
    if (r.highMonth < r.lowMonth)
        r.highMonth = r.lowMonth;
    return r;
}

SolarTableModel::SolarTableModel(std::shared_ptr<Database> db, QObject* parent)
    : QAbstractTableModel(parent)
    , db_(std::move(db))
{
}

SolarTableModel::~SolarTableModel() = default;

void SolarTableModel::reload()
{
    // The reset brackets the clear and the read, so views drop their old rows first. On an
    // exception the catch still ends the reset before rethrowing, and the model then holds the
    // rows read before the error.
    beginResetModel();
    rows_.clear();
    try {
        QSqlQuery q = db_->exec(
            QStringLiteral("SELECT rowid, DATE, SFI, AIndex, KIndex, REMARKS FROM WWV ORDER BY DATE, rowid"));
        while (q.next()) {
            Row row;
            // The rowid is the key that write's WHERE uses. Query column c+1 feeds cell c because
            // column 0 of the query is the rowid.
            row.key = q.value(0).toLongLong();
            for (int c = 0; c < 5; ++c)
                row.values[c] = q.value(c + 1);
            rows_.push_back(std::move(row));
        }
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

int SolarTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no child rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

int SolarTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant SolarTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const QVariant& v = rows_[index.row()].values[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The date column shows a readable stored date as DD/MM/YYYY and an unreadable one as its
        // raw text. EditRole gives the same text, so the editor starts with a form that solarDate
        // parses back.
        if (index.column() == 0) {
            const QDate d = solarDate(v);
            return d.isValid() ? solarDateText(d) : cellText(v);
        }
        return cellText(v);
    // The date is centred, the three readings are right-aligned and the remarks are left-aligned.
    case Qt::TextAlignmentRole:
        if (index.column() == 0)
            return int(Qt::AlignCenter);
        if (index.column() <= 3)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant SolarTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 5)
        return QString::fromLatin1(kSolarFields[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SolarTableModel::flags(const QModelIndex& index) const
{
    // Every valid cell is editable.
    return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

bool SolarTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= int(rows_.size()))
        return false;
    Row& row = rows_[index.row()];
    const int c = index.column();
    QVariant stored;
    // A valid typed date is stored as a QDate. A bad typed date is refused while the old value is
    // a date; when the old value is not a date either, today's local date is stored instead.
    if (c == 0) {
        const QDate typed = solarDate(value);
        if (typed.isValid())
            stored = typed;
        else if (solarDate(row.values[0]).isValid())
            return false;
        else
            stored = Clock::nowLocal().date();
    } else if (c <= 3) {
        // readingValue gives an invalid QVariant for anything that is not a number, and the edit
        // is refused with the old value kept.
        stored = readingValue(value);
        if (!stored.isValid())
            return false;
    } else {
        // The column holds 30 characters; more would refuse the whole edit.
        stored = value.toString().left(kRemarksWidth);
    }
    // dataChanged is sent only after the database took the value.
    if (!write(row, c, stored))
        return false;
    Q_EMIT dataChanged(index, index);
    return true;
}

bool SolarTableModel::write(Row& row, int column, const QVariant& value)
{
    try {
        // The column name comes from kSolarFields; the value and the rowid are bound. Only a
        // QvError is caught: the callback, when one is set, gets its description and the cached
        // cell keeps its old value.
        db_->exec(QStringLiteral("UPDATE WWV SET %1 = ? WHERE rowid = ?").arg(QString::fromLatin1(kSolarFields[column])),
                  {value, row.key});
    } catch (const QvError& e) {
        if (writeFailed_)
            writeFailed_(e.description());
        return false;
    }
    // After the update succeeds, the cache takes the value in Database::toStorage's form.
    row.values[column] = Database::toStorage(value);
    return true;
}

QVariant SolarTableModel::storedDate(int row) const
{
    // A row outside the cache gives a null QVariant, which solarDate reads as no date.
    return row >= 0 && row < int(rows_.size()) ? rows_[row].values[0] : QVariant();
}

QStringList SolarTableModel::exportCells(int row) const
{
    QStringList cells;
    // The cells go through data's DisplayRole, so the export matches the grid text.
    for (int c = 0; c < 5; ++c)
        cells << data(index(row, c)).toString();
    return cells;
}

// For example, the cells a and b"c give "a","b""c", with a comma after the last cell too. An empty
// list gives an empty line.
QString solarExportLine(const QStringList& cells)
{
    QString line;
    for (QString cell : cells) {
        cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        line += QLatin1Char('"') + cell + QStringLiteral("\",");
    }
    return line;
}

} // namespace qv
