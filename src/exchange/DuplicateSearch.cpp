/*
 * Checks whether a QSO read from an import file is already in a log table, and builds the text of
 * the prompt that asks the operator what to do about it. The constructor resolves the table name
 * once. ensureIndex adds an index on Date and case-insensitive Callsign. search works out a band
 * from the band text or the frequency, prepares one SQLite statement on its first call and reuses
 * it for each later QSO, resetting it after every step. The lines found stay in detail_ until the
 * next search clears them; DuplicatePromptText and SkipAllPromptText wrap them for the operator's
 * Yes/No/Cancel choice.
 */
#include "exchange/DuplicateSearch.h"

#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "platform/QvError.h"
#include "platform/db/SqliteStatement.h"
#include "settings/ErrorLog.h"
#include "platform/LineEnds.h"

#include <cstdio>

namespace qv {

DuplicateSearch::DuplicateSearch(DatabasePtr db, const QString& table) : db_(std::move(db))
{
    // table_ keeps the name as the database reports it, and every statement below uses it quoted.
    table_ = db_->tableName(table); // raises when the table is not there
}

DuplicateSearch::~DuplicateSearch() = default;

void DuplicateSearch::ensureIndex()
{
    // The index name is built from the table name, so each log table gets its own index: table Log
    // gives qv_Log_date_call. IF NOT EXISTS makes a repeated call do nothing.
    const QString index = QStringLiteral("qv_") + table_ + QStringLiteral("_date_call");
    db_->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (Date, Callsign COLLATE NOCASE)")
                  .arg(Database::quoteIdentifier(index), Database::quoteIdentifier(table_)));
}

bool DuplicateSearch::search(const QString& callsign, const QDate& date, const QString& startTime,
                             const QString& frequencyText, const QString& bandText, const QString& mode)
{
    // Cleared first, so a search that finds nothing leaves detail() empty rather than showing the
    // previous QSO.
    detail_.clear();
    QString b = bandText;
    QString reason;
    if (b.isEmpty()) {
        if (frequencyText.isEmpty()) {
            reason = QStringLiteral("Error: No Freq. or Band");
        } else {
            // A missing band is derived from the frequency text; when ReadDecimal cannot read the
            // whole text, its leading number is used. An empty result means no band matched, and
            // that is the same error as having neither value.
            b = GetADIFBand(ReadDecimal(frequencyText).value_or(LeadingNumber(frequencyText)));
            if (b.isEmpty())
                reason = QStringLiteral("Error: No Freq. or Band");
        }
    }
    // The start time is checked only once a band is known, so a QSO missing both reports the band
    // error.
    if (reason.isEmpty() && startTime.isEmpty())
        reason = QStringLiteral("Error: No Start Time");
    // The QSO as the prompt shows it; made only when there is something to show.
    auto line = [&]() -> QString {
        return callsign + QStringLiteral(" : ") + date.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" : ") +
               startTime + QStringLiteral(" : ") + frequencyText + QStringLiteral(" : ") + b + QStringLiteral(" : ") + mode;
    };
    // A QSO that cannot be searched for counts as a duplicate; the prompt shows the reason above
    // the QSO.
    if (!reason.isEmpty()) {
        detail_ = kCrLf + reason + kCrLf + line() + kCrLf;
        return true;
    }
    try {
        // The band is matched as the Low..High range of its band name, through BETWEEN below.
        const BandRange range = GetBandRangeFromText(b);
        // Straight on SQLite's statement, prepared once: one search a record.
        if (!query_)
            query_ = std::make_unique<SqliteStatement>(
                db_->handle(), QStringLiteral("SELECT Callsign, Date, STime, Band, Mode FROM %1 WHERE Date = ? "
                                              "AND Callsign = ? COLLATE NOCASE AND STime = ? AND Band BETWEEN ? AND ? "
                                              "LIMIT 1")
                                   .arg(Database::quoteIdentifier(table_)));
        SqliteStatement& q = *query_;
        // The date as the log stores it ("yyyy-MM-dd"), formatted by hand: one search per imported QSO.
        char iso[16];
        // Zero-padded year, month and day joined by dashes, the same text the Date column is
        // compared with.
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", date.year(), date.month(), date.day());
        // An invalid date binds NULL, and Date = NULL is never true in SQL, so such a QSO finds no
        // row and is not a duplicate.
        q.bind(1, date.isValid() ? QVariant(QString::fromLatin1(iso)) : QVariant());
        q.bind(2, callsign.isNull() ? QVariant() : QVariant(callsign));
        q.bind(3, startTime);
        q.bind(4, range.Low);
        q.bind(5, range.High);
        // No row matches: the reset frees the statement to be bound again by the next call, and
        // false is returned with detail_ still empty.
        if (!q.step()) {
            q.reset();
            return false;
        }
        // The prompt shows the incoming QSO, then the five columns of the first matching row in
        // the order of the SELECT.
        detail_ = kCrLf + line() + kCrLf + q.value(0).toString() + QStringLiteral(" : ") + q.value(1).toString() +
                  QStringLiteral(" : ") + q.value(2).toString() + QStringLiteral(" : ") + q.value(3).toString() +
                  QStringLiteral(" : ") + q.value(4).toString() + kCrLf;
        // Reset before returning so the next search can bind new values.
        q.reset();
        return true;
    } catch (const QvError& e) {
        // A failed search counts as a duplicate: the operator decides.
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmImport_sub_SearchDuplicate"), e.number(),
                     e.description() + QLatin1Char(' ') + callsign + QStringLiteral("  ") +
                         date.toString(QStringLiteral("dd/MM/yyyy")));
        // The error text takes the place of the matched row.
        detail_ = kCrLf + e.description() + kCrLf + line() + kCrLf;
        return true;
    }
}

// detail already starts and ends with a line end, so it sits on lines of its own between the
// question and the choices.
QString DuplicatePromptText(const QString& callsign, const QString& detail)
{
    return callsign + QStringLiteral(" Appears to already be in the log and may be a duplicate or data error") + kCrLf +
           detail + kCrLf + QStringLiteral("'YES' to skip importing this QSO?") + kCrLf +
           QStringLiteral("'NO' to continue to import this QSO?") + kCrLf + QStringLiteral("'CANCEL' to Cancel Import") +
           kCrLf + QStringLiteral("N.B. Some QSOs may still be duplicated if you continue!");
}

// The follow-up question, which lets the rest of the import skip duplicates without asking again.
QString SkipAllPromptText()
{
    return QStringLiteral("Do you wish to skip all further duplicate QSO and error messages?") + kCrLf +
           QStringLiteral("'YES' to skip importing duplicate QSOs with NO further prompt message") + kCrLf +
           QStringLiteral("'NO' To continue to prompt if duplicate QSO found");
}

} // namespace qv
