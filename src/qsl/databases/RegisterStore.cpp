/*
 * Reads one register table of the log's QSL.MDB into memory and writes single rows back by their
 * SQLite rowid. The constructor takes the view's field names; load then fills the rows and their
 * rowids, either from the table itself or from the operator's translated query, and reload repeats
 * the last load. Reads use read-only connections, and each write opens its own connection through
 * writer(). The free helpers turn typed box text into stored values and stored dates into the
 * dd/MM/yyyy form shown.
 */
#include "qsl/databases/RegisterStore.h"

#include "convert/BandPlans.h"
#include "platform/QvError.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/ReadOnlyQuery.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

namespace {
// Alias of the rowid column that load puts first in its queries and strips before the rows are
// kept.
const QString kRowId = QStringLiteral("qv_rowid");
}

RegisterStore::RegisterStore(const RegisterKind& kind, const QString& path) : kind_(kind), path_(path)
{
    const DatabasePtr db = Database::open(path_, Database::Mode::ReadOnly);
    // The saved query's fields in its order (a view has no table_info of a table).
    const QSqlRecord rec = db->exec(QStringLiteral("SELECT * FROM %1 LIMIT 0")
                                        .arg(Database::quoteIdentifier(QString::fromLatin1(kind_.view))))
                               .record();
    // The No column is left out, so grid column 0 is the first field after it.
    for (int i = 0; i < rec.count(); ++i)
        if (rec.fieldName(i).compare(QLatin1String("No"), Qt::CaseInsensitive) != 0)
            fields_ << rec.fieldName(i);
}

QString RegisterStore::columnName(int position) const
{
    // A position outside the fields gives an empty name.
    return fields_.value(position);
}

DatabasePtr RegisterStore::writer()
{
    // Opens a writable connection for each write; nothing stays open between writes.
    return Database::open(path_);
}

QVariant RegisterStore::value(int row, int column) const
{
    // A row out of range gives a null QVariant, and so does a column past the row's end.
    if (row < 0 || row >= rowCount())
        return {};
    return rows_[size_t(row)].value(column);
}

int RegisterStore::findRow(const QString& field, const QString& pattern) const
{
    // The field is matched by name without regard to case; escape keeps every character of the
    // name literal.
    const int c = int(fields_.indexOf(QRegularExpression(QRegularExpression::escape(field),
                                                         QRegularExpression::CaseInsensitiveOption)));
    if (c < 0 || pattern.isEmpty())
        return -1;
    // The first row whose value matches the pattern wins, so "W1*" finds the first value starting
    // with W1.
    for (int r = 0; r < rowCount(); ++r)
        if (jet::like(value(r, c).toString(), pattern))
            return r;
    return -1;
}

void RegisterStore::load(const QString& operatorSql, const QString& firstKey, const QString& secondKey)
{
    // Sort keys are field names the window itself offers; anything else is refused.
    auto key = [this](QString k) {
        k = k.trimmed();
        if (k.startsWith(QLatin1Char(',')))
            k = k.mid(1).trimmed();
        if (k.isEmpty())
            return QString();
        // No is accepted though fields_ leaves it out, so the card list can still sort by it.
        for (const QString& f : fields_ + QStringList{QStringLiteral("No")})
            if (f.compare(k, Qt::CaseInsensitive) == 0)
                return Database::quoteIdentifier(f);
        throw QvError(3061, QStringLiteral("Unknown sort field ") + k);
    };
    // Only the first key says ASC; the second takes SQLite's default order, which is also
    // ascending.
    QString order = key(firstKey) + QStringLiteral(" ASC");
    if (const QString s = key(secondKey); !s.isEmpty())
        order += QStringLiteral(", ") + s;

    std::vector<QVariantList> rows;
    QList<qint64> ids;
    QStringList names;
    // An empty operator query reads the whole table under the view's fields.
    if (operatorSql.trimmed().isEmpty()) {
        QStringList cols;
        for (const QString& f : fields_)
            cols << Database::quoteIdentifier(f);
        const QString table = QString::fromLatin1(kind_.table);
        const QString sql = QStringLiteral("SELECT rowid AS %1, %2 FROM %3 ORDER BY %4")
                                .arg(kRowId, cols.join(QStringLiteral(", ")), Database::quoteIdentifier(table), order);
        const DatabasePtr db = Database::open(path_, Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(sql);
        const int n = q.record().count();
        // Column 0 is the rowid, so names and values start at 1.
        for (int i = 1; i < n; ++i)
            names << q.record().fieldName(i);
        while (q.next()) {
            QVariantList row;
            row.reserve(n - 1);
            for (int i = 1; i < n; ++i)
                row << q.value(i);
            ids << q.value(0).toLongLong();
            rows.push_back(std::move(row));
        }
    } else {
        // A translation error is raised as 3075 before any member changes.
        const jet::Translation t = jet::translateSql(operatorSql);
        if (!t.ok())
            throw QvError(3075, t.error);
        ReadOnlyQuery ro(path_);
        // The rowid is asked for beside the operator's columns so the rows found
        // stay editable; a query over several tables cannot give it.
        static const QRegularExpression select(QStringLiteral("^\\s*select\\s+"),
                                               QRegularExpression::CaseInsensitiveOption);
        QueryRows got;
        bool withIds = false;
        // Only a query that starts with SELECT is tried with the rowid put in front.
        if (select.match(t.sql).hasMatch()) {
            QString inner = t.sql;
            // The anchored pattern replaces only the leading SELECT: "SELECT DX FROM Manager"
            // becomes "SELECT rowid AS qv_rowid, DX FROM Manager".
            inner.replace(select, QStringLiteral("SELECT rowid AS %1, ").arg(kRowId));
            try {
                // Wrapping the query lets the window's sort keys order the rows of any query.
                got = ro.run(QStringLiteral("SELECT * FROM (") + inner + QStringLiteral(") ORDER BY ") + order);
                withIds = true;
            } catch (const QvError&) {
                withIds = false;
            }
        }
        if (!withIds)
            got = ro.run(QStringLiteral("SELECT * FROM (") + t.sql + QStringLiteral(") ORDER BY ") + order);
        // skip drops the rowid column from the names and from every row.
        const int skip = withIds ? 1 : 0;
        names = got.fields.mid(skip);
        for (QVariantList& r : got.rows) {
            // Rows without a rowid get -1, which QslRegisterModel makes read-only.
            ids << (withIds ? r.value(0).toLongLong() : -1);
            rows.push_back(r.mid(skip));
        }
    }
    // The window reaches fields by position: a query giving other columns is
    // shown under its own names.
    if (!names.isEmpty())
        fields_ = names;
    // Reached only when every read succeeded, so a failed load keeps the previous rows, rowids and
    // query.
    rows_ = std::move(rows);
    rowIds_ = std::move(ids);
    // Kept so that reload repeats the same query and keys.
    sql_ = operatorSql;
    first_ = firstKey;
    second_ = secondKey;
}

void RegisterStore::reload()
{
    load(sql_, first_, second_);
}

qint64 RegisterStore::add(const QVariantList& values)
{
    const DatabasePtr db = writer();
    const QString table = QString::fromLatin1(kind_.table);
    const QList<Database::Column> columns = db->columns(table);
    QStringList names, marks;
    QVariantList binds;
    // Values go to table columns by position, shifted past a leading No column, so value 0 goes to
    // the first column after No.
    for (int i = 0; i < values.size() && i < int(columns.size()); ++i) {
        // The table stands in the list's order (the member column is reached by position).
        const Database::Column& c = columns[i + (columns.first().name.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0 ? 1 : 0)];
        names << Database::quoteIdentifier(c.name);
        marks << QStringLiteral("?");
        binds << Database::storageValue(c, values[i]);
    }
    db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(Database::quoteIdentifier(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             binds);
    // The new row's rowid, so the caller can reach the row just added.
    return db->lastInsertRowId();
}

void RegisterStore::update(qint64 rowId, const QVariantList& values)
{
    const DatabasePtr db = writer();
    const QString table = QString::fromLatin1(kind_.table);
    const QList<Database::Column> columns = db->columns(table);
    // Same mapping as add: with column 0 named No, value 0 goes to column 1.
    const int skip = columns.first().name.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    QStringList sets;
    QVariantList binds;
    for (int i = 0; i < values.size() && i + skip < int(columns.size()); ++i) {
        sets << Database::quoteIdentifier(columns[i + skip].name) + QStringLiteral(" = ?");
        binds << Database::storageValue(columns[i + skip], values[i]);
    }
    // The rowid is bound last, after every SET value, as the placeholders stand.
    binds << rowId;
    db->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(Database::quoteIdentifier(table), sets.join(QStringLiteral(", "))),
             binds);
}

void RegisterStore::setValue(qint64 rowId, int column, const QVariant& value)
{
    const DatabasePtr db = writer();
    const QString table = QString::fromLatin1(kind_.table);
    // The grid column becomes its loaded field name, then the table column of that name in any
    // case; a name not in the table raises 3265.
    const QString name = columnName(column);
    for (const Database::Column& c : db->columns(table))
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
            db->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                         .arg(Database::quoteIdentifier(table), Database::quoteIdentifier(c.name)),
                     {Database::storageValue(c, value), rowId});
            return;
        }
    throw QvError(3265, QStringLiteral("Item not found in this collection: ") + name);
}

void RegisterStore::remove(qint64 rowId)
{
    // The row is found by rowid alone.
    writer()->exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Database::quoteIdentifier(QString::fromLatin1(kind_.table))),
                   {rowId});
}

QDate registerDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The formats are tried in this order and the first valid date wins, so a four-digit year is
    // read before the two-digit forms are tried.
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "d/M/yy", "yyyy-MM-dd", "dd.MM.yyyy", "dd-MM-yyyy",
                          "dd MMM yyyy", "dd-MMM-yyyy"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            // Qt reads yy as 1900 plus the number, so year 49 becomes 1949 and is moved to 2049,
            // while 50 stays 1950.
            if (QString::fromLatin1(f).endsWith(QLatin1String("/yy")) && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    // A text that no listed format reads falls back to the Jet date parser; if that fails too, the
    // date is invalid.
    if (const auto d = jet::parseDate(t, false))
        return d->date();
    return {};
}

QString registerDateText(const QVariant& stored)
{
    // Null or empty values show blank; a value the parser cannot read shows as stored.
    if (stored.isNull() || stored.toString().isEmpty())
        return {};
    const auto d = jet::parseDate(stored, false);
    return d ? d->date().toString(QStringLiteral("dd/MM/yyyy")) : stored.toString();
}

// The boxes take their texts and check states from two lists, each consumed in box order, and each
// value lands at its box's position.
QVariantList boxValues(const RegisterKind& kind, const QStringList& texts, const QList<bool>& checks)
{
    QVariantList out;
    int maxPos = 0;
    for (const RegisterKind::Box& b : kind.boxes)
        maxPos = std::max(maxPos, b.position);
    // Sized by the highest position, so a position that no box has stays null.
    out.resize(maxPos + 1);
    int ti = 0, ci = 0;
    for (const RegisterKind::Box& b : kind.boxes) {
        QVariant v;
        if (b.type == RegisterKind::BoxType::Check) {
            v = checks.value(ci++);
        } else {
            const QString t = texts.value(ti++);
            // An empty text is stored as null whatever the box type.
            if (t.isEmpty()) {
                v = QVariant();
            } else if (b.type == RegisterKind::BoxType::Date) {
                const QDate d = registerDate(t);
                // A date that registerDate cannot read is stored as null, not as the text.
                v = d.isValid() ? QVariant(d) : QVariant();
            } else if (b.type == RegisterKind::BoxType::Band) {
                bool ok = false;
                // A comma decimal is accepted: "14,074" reads as 14.074, and the band
                // GetBandFromFreq gives is stored, or null when it is 0.
                const double mhz = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
                const double band = ok ? GetBandFromFreq(mhz) : 0;
                v = band != 0 ? QVariant(band) : QVariant();
            } else {
                v = t;
            }
        }
        out[b.position] = v;
    }
    return out;
}

} // namespace qv
