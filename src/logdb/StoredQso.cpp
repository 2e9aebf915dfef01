/*
 * Applies the rule of a whole QSO to rows as the log stores them, for exports and bulk edits.
 * StoredQsoInput turns a row's six column values into the rule's input, reading the date through
 * StoredQsoDate and the band at a float's precision. CheckStoredQso and StoredQsoBreaks add one
 * rule for stored rows: the call must already be upper case. A bulk edit reads a row (through
 * ReadStoredQso or BulkEditCheck's prepared statement), puts the new value in with SetStoredColumn
 * and asks CheckStoredQso. BulkEditRefusedText then sums up the rows it refused.
 */
#include "logdb/StoredQso.h"

#include "platform/db/Database.h"
#include "platform/db/IsoDay.h"
#include "platform/db/SqliteStatement.h"

#include <QSqlQuery>

#include <QDateTime>

namespace qv {

QDate StoredQsoDate(const QVariant& v)
{
    // Checked in this order: null, then a date or date-time handed over by the driver, then the
    // text's leading ISO day; any other text gives no date.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (const auto day = leadingIsoDay(v.toString()))
        return *day;
    return {};
}

QsoRuleInput StoredQsoInput(const StoredQsoValues& row)
{
    QsoRuleInput q;
    q.call = row.call.toString();
    q.date = StoredQsoDate(row.date);
    // The text is kept for the words of a date that fails the rule; a null gives none.
    q.dateText = row.date.isNull() ? QString() : row.date.toString();
    q.sTime = row.sTime.toString();
    q.eTime = row.eTime.toString();
    q.bandText = row.band.toString();
    bool ok = false;
    // A null band, or text that is no number, leaves bandMHz at 0, which the rule refuses in the
    // band text's words.
    const double mhz = row.band.isNull() ? 0 : row.band.toDouble(&ok);
    // The log keeps Band as a single-precision number: 14.35 comes back as
    // 14.350000381. Read to a float's seven digits, it is the frequency the
    // operator typed, at a band's edge as well as in the words.
    if (ok)
        q.bandMHz = QString::number(float(mhz), 'g', 7).toDouble();
    q.mode = row.mode.toString();
    return q;
}

namespace {

// A call the rule takes, stored in small letters.
std::optional<QsoRuleVerdict> notUpperCase(const QString& call)
{
    // Only a call whose trimmed form differs from its upper case gives a verdict: "k1abc" does,
    // while "K1ABC" and "" do not.
    if (call.trimmed() == RuleCallsign(call))
        return std::nullopt;
    return QsoRuleVerdict{QsoRuleField::Callsign,
                          QLatin1Char('"') + call.trimmed().left(20) + QStringLiteral("\" is not in upper case")};
}

} // namespace

QsoRuleVerdict CheckStoredQso(const StoredQsoValues& row)
{
    const QsoRuleInput q = StoredQsoInput(row);
    QsoRuleVerdict v = CheckWholeQso(q);
    // The case break is told only when the rule itself is met, so a broken call, date or other
    // part is told first.
    if (v.whole())
        if (const auto lower = notUpperCase(q.call))
            return *lower;
    return v;
}

QList<QsoRuleVerdict> StoredQsoBreaks(const StoredQsoValues& row)
{
    const QsoRuleInput q = StoredQsoInput(row);
    QList<QsoRuleVerdict> breaks = QsoRuleBreaks(q);
    // A call the rule already broke is not told twice; otherwise a lower-case call goes first,
    // since the call is first in the rule's order.
    const bool callBroken = !breaks.isEmpty() && breaks.front().field == QsoRuleField::Callsign;
    if (!callBroken)
        if (const auto lower = notUpperCase(q.call))
            breaks.prepend(*lower);
    return breaks;
}

std::optional<StoredQsoValues> ReadStoredQso(Database& db, const QString& quotedTable, const QVariant& qsoNo)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT Callsign, Date, STime, ETime, Band, Mode FROM ") + quotedTable
                              + QStringLiteral(" WHERE QSONo = ?"),
                          {qsoNo});
    // No row for that QSONo gives nullopt, not an error.
    if (!q.next())
        return std::nullopt;
    return StoredQsoValues{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)};
}

void SetStoredColumn(StoredQsoValues& row, const QString& column, const QVariant& value)
{
    // A name that matches none of the six columns leaves the row as it is.
    const std::pair<const char*, QVariant*> columns[] = {{"Callsign", &row.call}, {"Date", &row.date},
                                                          {"STime", &row.sTime},   {"ETime", &row.eTime},
                                                          {"Band", &row.band},     {"Mode", &row.mode}};
    for (const auto& [name, slot] : columns)
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            *slot = value;
}

QString BulkEditRefusal(Database& db, const QString& quotedTable, const QVariant& qsoNo, const QString& column,
                        const QVariant& value)
{
    // Builds a BulkEditCheck for the single row, so the statement is prepared again on every call.
    return BulkEditCheck(db, quotedTable).refusal(qsoNo, column, value);
}

namespace {
QString storedRuleColumns(const QString& quotedTable)
{
    return QStringLiteral("SELECT Callsign, Date, STime, ETime, Band, Mode FROM ") + quotedTable
        + QStringLiteral(" WHERE QSONo = ?");
}
} // namespace

BulkEditCheck::BulkEditCheck(Database& db, const QString& quotedTable)
    : read_(std::make_unique<SqliteStatement>(db.handle(), storedRuleColumns(quotedTable)))
{
}

BulkEditCheck::~BulkEditCheck() = default;

std::optional<StoredQsoValues> BulkEditCheck::read(const QVariant& qsoNo)
{
    // The reset before binding lets a statement left after an earlier step be bound again; the
    // reset after reading leaves it holding no row between calls.
    read_->reset();
    read_->bind(1, qsoNo);
    if (!read_->step())
        return std::nullopt;
    StoredQsoValues row{read_->value(0), read_->value(1), read_->value(2),
                        read_->value(3), read_->value(4), read_->value(5)};
    read_->reset();
    return row;
}

QString BulkEditCheck::refusal(const QVariant& qsoNo, const QString& column, const QVariant& value)
{
    std::optional<StoredQsoValues> row = read(qsoNo);
    // An absent row gives no refusal.
    if (!row)
        return {};
    SetStoredColumn(*row, column, value);
    const QsoRuleVerdict v = CheckStoredQso(*row);
    if (v.whole())
        return {};
    // The line names the QSONo, the trimmed call cut to 15 characters and the rule's words.
    return QStringLiteral("QSO ") + qsoNo.toString() + QLatin1Char(' ') + row->call.toString().trimmed().left(15)
        + QStringLiteral(": ") + v.words;
}

QString BulkEditRefusedText(int changed, const QStringList& refused)
{
    if (refused.isEmpty())
        return {};
    // At most 20 refused lines are listed, each ending in CRLF, followed by "..." when more were
    // refused: 25 refused rows give 20 lines and "...".
    constexpr int kListed = 20;
    const QString crlf = QStringLiteral("\r\n");
    QString t = QString::number(changed) + QStringLiteral(" changed, ") + QString::number(refused.size())
        + QStringLiteral(" not changed: the QSO would not be whole") + crlf;
    for (int i = 0; i < refused.size() && i < kListed; ++i)
        t += refused.at(i) + crlf;
    if (refused.size() > kListed)
        t += QStringLiteral("...") + crlf;
    return t;
}

} // namespace qv
