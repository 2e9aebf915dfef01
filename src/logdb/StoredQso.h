#pragma once

#include "logdb/QsoRule.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace qv {

class Database;
class SqliteStatement;

// The parts of a log row the rule of a whole QSO reads, as the log holds them
// (a null value is a column with no value).
struct StoredQsoValues {
    QVariant call;
    QVariant date;  // a date, a date-time or "yyyy-MM-dd" text
    QVariant sTime;
    QVariant eTime;
    QVariant band;  // MHz
    QVariant mode;
};

// The day of a stored Date value, whether the driver hands it over as a date,
// a date-time or "yyyy-MM-dd" text (anything may follow the day); no date for
// no value or any other text. Every reader of a stored row's date reads it here.
QDate StoredQsoDate(const QVariant& date);

// The rule's input of a stored row.
QsoRuleInput StoredQsoInput(const StoredQsoValues& row);

// The one rule asked of a row as the log holds it (an export reading it, a
// bulk edit about to write it): whole by CheckWholeQso, and its call already
// upper case, since nothing puts it right between the log and the file.
QsoRuleVerdict CheckStoredQso(const StoredQsoValues& row);
// Every part of a stored row that breaks that rule, in the rule's order (a
// call in small letters is the call's break); empty when the row is whole.
QList<QsoRuleVerdict> StoredQsoBreaks(const StoredQsoValues& row);

// The rule's columns of the row QSONo of a log table (its name quoted), as
// the log holds them; nullopt when there is no such row.
std::optional<StoredQsoValues> ReadStoredQso(Database& db, const QString& quotedTable, const QVariant& qsoNo);

// The values with one column (named without regard to case) as a change would
// write it; a column the rule does not read changes nothing.
void SetStoredColumn(StoredQsoValues& row, const QString& column, const QVariant& value);

// A bulk edit's check of one row it is about to change: the row as it would
// be written, asked the rule. Empty when it may be written, else the line
// that tells the operator why not ("QSO 12 F5ABC: no start time").
QString BulkEditRefusal(Database& db, const QString& quotedTable, const QVariant& qsoNo, const QString& column,
                        const QVariant& value);

// The same check for a bulk edit of many rows of one table: the reading of a
// row's rule columns is prepared once, not again for every row.
class BulkEditCheck {
public:
    BulkEditCheck(Database& db, const QString& quotedTable);
    ~BulkEditCheck();
    BulkEditCheck(const BulkEditCheck&) = delete;
    BulkEditCheck& operator=(const BulkEditCheck&) = delete;

    // As BulkEditRefusal: empty when the row may be written, else the line why not.
    QString refusal(const QVariant& qsoNo, const QString& column, const QVariant& value);
    // The rule's columns of the row QSONo, as ReadStoredQso reads them.
    std::optional<StoredQsoValues> read(const QVariant& qsoNo);

private:
    std::unique_ptr<SqliteStatement> read_;
};

// What a bulk edit tells the operator when it left rows unchanged: "N changed,
// M not changed" and the first of those lines, one a line; empty when none was.
QString BulkEditRefusedText(int changed, const QStringList& refused);

} // namespace qv
