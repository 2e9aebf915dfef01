/*
 * Runs the Log Maintenance field checks and their bulk repairs on the loaded log table. A check of
 * Callsign, Date, STime, ETime, Band or Mode reads every row over a read-only connection and keeps
 * the ones the log's rule refuses, with a reason for each; the other checks are SQLite conditions
 * from a table, some finished by a test in the program. check returns only QSO numbers, and the
 * grid later fetches whole rows through rowsOf. The fills gather their changes first, then
 * writeEach asks the rule about each row and writes the accepted ones in one transaction on the
 * shared connection before telling the registers.
 */
#include "mainwindow/maintenance/LogChecks.h"

#include "logdb/EntityResolver.h"
#include "logdb/QsoRemoval.h"
#include "logdb/StoredQso.h"
#include "logdb/StoredSpelling.h"

#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/ReadOnlyQuery.h"

#include <QDate>
#include <QHash>
#include <QSqlRecord>
#include <QTime>

#include <functional>

namespace qv {

namespace {

// A date at the end of a QSL field: day/month/year (two or four digits) or ISO.
QDate qslDate(const QString& text)
{
    // The formats are tried in order and the first valid parse wins: "12/03/2005" fits dd/MM/yyyy,
    // while "1/3/05" fails the first five and fits d/M/yy.
    const QString t = text.trimmed();
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd/MM/yy", "d/M/yy", "dd.MM.yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    // An invalid QDate, which every caller tests with isValid.
    return {};
}

// Only the last ten characters are parsed, so "B 12/03/2005" is judged on "12/03/2005".
bool endsInDate(const QString& value) { return qslDate(value.trimmed().right(10)).isValid(); }

// One non-rule check: condition is pasted as the WHERE clause of the search, and keep, when set,
// judges each matching row again in the program.
struct CheckDef {
    const char* field;
    const char* condition;   // SQLite
    const char* error;
    const char* remedy;
    // Called with column 1, because a check with keep selects QSONo and then its field.
    bool (*keep)(const QVariantList& row, int column) = nullptr;   // a further test in the program
};

// The GLOB only finds digit, separator, digit somewhere in the last ten characters; this keeps
// just the rows where those characters parse as a real date.
bool qslKeep(const QVariantList& row, int column) { return endsInDate(row.value(column).toString()); }

// The parts of a QSO the log's rule judges: a check of one lists the QSOs
// whose stored row the rule refuses for it (StoredQsoBreaks), so what it lists
// is what every door and every export refuses. The end time lists an empty one
// as well (the fill below), and the mode one whose spelling is not the stored
// form (a small letter, or CW where the operator's list says A1A).
struct RuleCheckDef {
    const char* field;
    QsoRuleField part;
    const char* error;
    const char* remedy;
};

// Searched before kChecks, by field name and ignoring case; part is matched against the field of
// each verdict the rule gives.
const RuleCheckDef kRuleChecks[] = {
    {"Callsign", QsoRuleField::Callsign, "Callsign blank, contains '?' or space, or not in upper case",
     "Delete QSO or edit Callsign field -N.B. Callsign is a required value"},
    {"Date", QsoRuleField::Date, "Date field blank or invalid",
     "Edit Date field or Delete QSO -N.B. DATE is a required value"},
    {"STime", QsoRuleField::STime, "Errors in STime field", "Edit STime Field - N.B. STime is a required value"},
    {"ETime", QsoRuleField::ETime, "Errors in ETime field -N.B. ETime is NOT a required value", "Edit ETime Field"},
    {"Band", QsoRuleField::Band,
     "Frequency blank or invalid frequency range - N.B. frequency 'Band' is a required value",
     "Edit QSO with correct frequency 'Band'"},
    {"Mode", QsoRuleField::Mode,
     "Mode field is empty, not in the mode table or not spelled as the log stores it - N.B. 'Mode' is a required value",
     "Add or correct the mode of each individual QSO (Log Search and Replace respells one mode in every QSO)"},
};

// Null for a field the rule does not judge; check then looks in kChecks.
const RuleCheckDef* findRuleCheck(const QString& field)
{
    for (const RuleCheckDef& c : kRuleChecks)
        if (field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Why a stored row is listed by the check of one part; empty when it is not.
// modeList: the operator's mode list, whose spelling a stored mode keeps.
QString ruleCheckReason(const RuleCheckDef& def, const StoredQsoValues& row, const QStringList& modeList)
{
    // The first verdict for this part wins, and its words become the listed reason.
    for (const QsoRuleVerdict& v : StoredQsoBreaks(row))
        if (v.field == def.part)
            return v.words;
    // Reached only when the rule has no verdict for ETime; an end time of spaces counts as empty.
    if (def.part == QsoRuleField::ETime && row.eTime.toString().trimmed().isEmpty())
        return QStringLiteral("no end time");
    // The mode is passed alone through QsoAsStored with the operator's list; any difference in
    // spelling lists the row, and the reason quotes at most 20 characters of the mode.
    if (def.part == QsoRuleField::Mode) {
        const QString mode = row.mode.toString();
        QsoRuleInput asGiven;
        asGiven.mode = mode;
        const QString stored = QsoAsStored(asGiven, modeList).mode;
        if (mode != stored)
            return QLatin1Char('"') + mode.left(20) + QStringLiteral("\" is stored as ") + stored;
    }
    return {};
}

// The ReportOut and ReportIn conditions leave out rows whose callsign matches 'CQ' through
// jet_like, so a CQ call with no report is not listed.
const CheckDef kChecks[] = {
    {"Pwr", "Pwr IS NULL OR Pwr = ''", "PWR field is empty",
     "Add PWR to each individual QSO - OPTIONAL -N.B. PWR is NOT a required value for Quorvane"},
    {"ReportOut", "NOT jet_like(COALESCE(Callsign, ''), 'CQ') AND (ReportOut IS NULL OR ReportOut = '')",
     "ReportOut field is empty",
     "Add RST to ReportOut field with RST - N.B 'ReportOut' is required only for a valid QSO so can indicate any "
     "non-QSOs like a CQ call"},
    {"ReportIn", "NOT jet_like(COALESCE(Callsign, ''), 'CQ') AND (ReportIn IS NULL OR ReportIn = '')",
     "ReportIn field is empty",
     "Add RST to ReportIn field with RS(T) - N.B 'ReportIn' is required only for a valid QSO so can indicate any "
     "non-QSos like a CQ call"},
    {"Code", "Code = 0 OR Code IS NULL OR Code > 522", "Code field is empty or not valid",
     "'Update DXCC Entity Code' button. N.B Code '0' could also indicate an invalid QSO or RST missing"},
    {"QSLIn", "QSLIn <> '' AND substr(QSLIn, -10) GLOB '*[0-9][/.-][0-9]*'",
     "QSLIN field contains long date string, or contains date and no 'send' signifier e.g. 'B','D' or 'Y'",
     "Click on repair , or edit fields", qslKeep},
    {"QSLOut", "QSLOut <> '' AND substr(QSLOut, -10) GLOB '*[0-9][/.-][0-9]*'",
     "QSLOUT field contains long date string, or contains date and no 'send' signifier e.g. 'B','D' or 'Y'",
     "Click on repair button, or edit field", qslKeep},
};

// Null for a field in neither table, which check reports as available = false.
const CheckDef* findCheck(const QString& field)
{
    for (const CheckDef& c : kChecks)
        if (field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

} // namespace

LogChecks::~LogChecks() = default;

// With an empty name table_ stays empty, which check treats as an empty log and rowsOf as nothing
// to read.
LogChecks::LogChecks(std::shared_ptr<Database> db, const QString& logTable) : db_(std::move(db))
{
    if (!logTable.isEmpty()) {
        tableName_ = db_->tableName(logTable);
        table_ = Database::quoteIdentifier(tableName_);
    }
}

// Remarks, User, Prop and QSONo are in neither check table, so checking them gives available =
// false.
QStringList LogChecks::fields()
{
    return {QStringLiteral("Callsign"), QStringLiteral("Date"),     QStringLiteral("STime"),  QStringLiteral("ETime"),
            QStringLiteral("Band"),     QStringLiteral("Mode"),     QStringLiteral("Pwr"),    QStringLiteral("ReportOut"),
            QStringLiteral("ReportIn"), QStringLiteral("Remarks"),  QStringLiteral("User"),   QStringLiteral("QSLIn"),
            QStringLiteral("QSLOut"),   QStringLiteral("Prop"),     QStringLiteral("Code"),   QStringLiteral("QSONo")};
}

LogChecks::Result LogChecks::check(const QString& field) const
{
    Result r;
    r.field = field;
    r.info = QStringLiteral("Errors detected in ") + field + QStringLiteral(" field");
    // The count runs only when a table is loaded; an empty log returns here before any check is
    // looked up.
    if (table_.isEmpty() || (r.total = db_->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table_).toInt()) == 0) {
        r.emptyLog = true;
        r.error = QStringLiteral("No QSOs in Log");
        return r;
    }
    const RuleCheckDef* ruleDef = findRuleCheck(field);
    const CheckDef* def = ruleDef ? nullptr : findCheck(field);
    if (!def && !ruleDef) {
        r.available = false;
        return r;
    }
    // Read over a read-only connection of its own. Only the numbers of the QSOs
    // found (with the field, for a check finished in the program): a check can
    // find tens of thousands, and the grid reads the rows it shows.
    r.columns = reader().run(QStringLiteral("SELECT * FROM ") + table_ + QStringLiteral(" WHERE 0")).fields;
    // The WHERE 0 query returns no rows, only the column names; the loop has no break, so the last
    // column named QSONo is kept.
    for (int i = 0; i < r.columns.size(); ++i)
        if (r.columns.at(i).compare(QLatin1String("QSONo"), Qt::CaseInsensitive) == 0)
            r.qsoNoColumn = i;
    // Rule path: every row is read, and positions 1 to 6 go to StoredQsoValues in the order they
    // are selected.
    if (ruleDef) {
        // Every row asked the rule as the log holds it.
        const QStringList modeList = StoredModeList();
        // The ordering matches the one in the SQL path, so Result::qsos is in Date, STime, QSONo
        // order either way.
        const QueryRows result = reader().run(QStringLiteral("SELECT QSONo, Callsign, Date, STime, ETime, Band, Mode FROM ")
                                              + table_ + QStringLiteral(" ORDER BY Date, STime, QSONo"));
        for (const QVariantList& row : result.rows) {
            const StoredQsoValues values{row.at(1), row.at(2), row.at(3), row.at(4), row.at(5), row.at(6)};
            const QString why = ruleCheckReason(*ruleDef, values, modeList);
            if (why.isEmpty())
                continue;
            // reasons runs parallel to qsos, entry i explaining QSO i; the SQL path leaves reasons
            // empty.
            r.qsos << row.at(0).toLongLong();
            r.reasons << why;
        }
    } else {
        // The field is selected only when keep needs it, at column 1.
        const QueryRows result = reader().run(QStringLiteral("SELECT QSONo") + (def->keep ? QStringLiteral(", ") + QString::fromLatin1(def->field) : QString())
                                                  + QStringLiteral(" FROM ") + table_ + QStringLiteral(" WHERE ")
                                                  + QString::fromLatin1(def->condition)
                                                  + QStringLiteral(" ORDER BY Date, STime, QSONo"));
        // The row count is an upper bound; keep can only drop rows.
        r.qsos.reserve(qsizetype(result.rows.size()));
        for (const QVariantList& row : result.rows)
            if (!def->keep || def->keep(row, 1))
                r.qsos << row.at(0).toLongLong();
    }
    // Nothing found: error and remedy stay empty and no repair is offered.
    const int found = int(r.qsos.size());
    if (found == 0) {
        r.info = QStringLiteral("No Errors in ") + field + QStringLiteral(" field");
        return r;
    }
    r.error = QString::fromLatin1(ruleDef ? ruleDef->error : def->error);
    r.remedy = QString::fromLatin1(ruleDef ? ruleDef->remedy : def->remedy);
    const QString name = QString::fromLatin1(ruleDef ? ruleDef->field : def->field);
    // Deleting is offered only for Callsign and Date faults.
    r.offerDelete = name == QLatin1String("Callsign") || name == QLatin1String("Date");
    if (name == QLatin1String("ETime")) {
        r.offerETime = true;
        // When every QSO in the log is listed for ETime, the error says the log has no end times
        // at all.
        if (found == r.total)
            r.error = QStringLiteral("No ETime entered in Log - NOT IMPORTANT - this is NOT a required value");
    } else if (name == QLatin1String("Mode") && found >= 11) {
        r.offerMode = true;
        r.remedy = QStringLiteral("Add a mode to individual QSO or bulk update with button below");
    } else if (name == QLatin1String("Pwr") && found >= 6) {
        r.offerPwr = true;
        r.remedy = QStringLiteral("Add PWR to individual QSO or bulk update with button below");
    }
    r.offerQslIn = name == QLatin1String("QSLIn");
    r.offerQslOut = name == QLatin1String("QSLOut");
    r.offerCodes = name == QLatin1String("Code");
    return r;
}

// Opened on first use on the same database file and kept for the object's life; mutable so const
// checks can open it.
ReadOnlyQuery& LogChecks::reader() const
{
    if (!reader_)
        reader_ = std::make_unique<ReadOnlyQuery>(db_->path());
    return *reader_;
}

// out starts with one empty row per number asked, so a QSO not found keeps its empty row at its
// place.
QList<QVariantList> LogChecks::rowsOf(const QList<qint64>& qsoNos) const
{
    QList<QVariantList> out(qsoNos.size());
    if (table_.isEmpty() || qsoNos.isEmpty())
        return out;
    // Maps each QSONo to its position in the request; for a number asked twice the later position
    // wins and the earlier stays empty.
    QHash<qint64, qsizetype> at;
    at.reserve(qsoNos.size());
    for (qsizetype i = 0; i < qsoNos.size(); ++i)
        at.insert(qsoNos.at(i), i);
    // Bound values in blocks well under SQLite's limit of variables.
    constexpr qsizetype kBlock = 500;
    // 1,234 numbers give three queries: positions 0 to 499, 500 to 999 and 1000 to 1233.
    for (qsizetype from = 0; from < qsoNos.size(); from += kBlock) {
        const QList<qint64> part = qsoNos.mid(from, kBlock);
        QVariantList binds;
        binds.reserve(part.size());
        for (qint64 n : part)
            binds << n;
        QStringList marks(part.size(), QStringLiteral("?"));
        QueryRows rows = reader().run(QStringLiteral("SELECT * FROM ") + table_ + QStringLiteral(" WHERE QSONo IN (")
                                          + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                      binds);
        int qsoNoColumn = -1;
        for (int i = 0; i < rows.fields.size() && qsoNoColumn < 0; ++i)
            if (rows.fields.at(i).compare(QLatin1String("QSONo"), Qt::CaseInsensitive) == 0)
                qsoNoColumn = i;
        // SQLite returns the block's rows in any order; each is placed by its QSONo, not by its
        // position in the result.
        for (QVariantList& row : rows.rows) {
            const auto it = at.constFind(row.value(qsoNoColumn).toLongLong());
            if (it != at.constEnd())
                out[*it] = std::move(row);
        }
    }
    return out;
}

// The row is read before it is deleted so the removal notice carries its contents; if totalChanges
// does not move, no row matched, and false is returned with no notice.
bool LogChecks::deleteQso(qint64 qsoNo)
{
    const qint64 before = db_->totalChanges();
    const QList<RemovedQso> gone = readQsos(*db_, table_, {qsoNo});
    db_->exec(QStringLiteral("DELETE FROM ") + table_ + QStringLiteral(" WHERE QSONo = ?"), {qsoNo});
    if (db_->totalChanges() == before)
        return false;
    tellQsosRemoved(*db_, gone);
    return true;
}

QString LogChecks::changedText(const QString& field, int changed)
{
    return QString::number(changed) + (changed == 1 ? QStringLiteral(" QSO") : QStringLiteral(" QSOs"))
        + QStringLiteral(" changed in ") + field + QStringLiteral(" field");
}

// "2350" with 20 minutes is 23:50 plus 1200 seconds, which wraps to "0010"; from "123045" only
// hours and minutes are used, so 5 minutes gives "1235".
QString LogChecks::endTime(const QString& startTime, int minutes)
{
    const QString s = startTime.trimmed();
    if (!IsQsoTime(s))
        return {};
    const QTime t(s.left(2).toInt(), s.mid(2, 2).toInt());
    return t.addSecs(minutes * 60).toString(QStringLiteral("HHmm"));
}

// Rows whose STime is no time give an empty end and are left out of the changes rather than
// refused.
int LogChecks::fillETime(int minutes, QStringList* refused)
{
    QSqlQuery q = db_->exec(QStringLiteral("SELECT QSONo, STime FROM ") + table_
                            + QStringLiteral(" WHERE ETime IS NULL OR ETime = '' ORDER BY Date, STime, QSONo"));
    QList<std::pair<QVariant, QVariant>> changes;
    while (q.next()) {
        const QString end = endTime(q.value(1).toString(), minutes);
        if (!end.isEmpty())
            changes.push_back({q.value(0), end});
    }
    return writeEach(QStringLiteral("ETime"), changes, refused);
}

// Only Mode and Pwr have a bulk fill; any other field throws before anything is read.
int LogChecks::fillEmpty(const QString& field, const QString& value, QStringList* refused)
{
    const bool mode = field.compare(QLatin1String("Mode"), Qt::CaseInsensitive) == 0;
    if (!mode && field.compare(QLatin1String("Pwr"), Qt::CaseInsensitive) != 0)
        throw QvError(JetError::ItemNotFound, QStringLiteral("No bulk update for ") + field);
    const QString column = mode ? QStringLiteral("Mode") : QStringLiteral("Pwr");
    // The value is converted once here to test its stored length against the column; writeEach
    // converts it again for each row.
    const QString stored = StoredColumnValue(column, value).toString();
    const int width = db_->columnWidth(tableName_, column);
    // A width of zero or less skips the length test; a value too long throws before any row is
    // written.
    if (width > 0 && stored.size() > width)
        throw QvError(JetError::FieldTooSmall, QStringLiteral("The field is too small to accept the amount of data"));
    QSqlQuery q = db_->exec(QStringLiteral("SELECT QSONo FROM ") + table_ + QStringLiteral(" WHERE ") + column
                            + QStringLiteral(" IS NULL OR ") + column + QStringLiteral(" = '' ORDER BY QSONo"));
    QList<std::pair<QVariant, QVariant>> changes;
    while (q.next())
        changes.push_back({q.value(0), stored});
    return writeEach(column, changes, refused);
}

int LogChecks::writeEach(const QString& column, const QList<std::pair<QVariant, QVariant>>& changes,
                         QStringList* refused)
{
    // Each row is asked the log's rule as it would be written; one that would
    // not be a whole QSO is left as it is and named.
    int changed = 0;
    // The QSONo of every planned change, refused ones included, for the snapshot taken before
    // writing.
    QList<qint64> rowids;
    for (const auto& change : changes)
        rowids << change.first.toLongLong();
    // The QSOs as they stand, for the registers' follow-up once written.
    const QList<RemovedQso> before = readQsos(*db_, table_, rowids);
    // commit is reached only after every change has been either written or refused.
    Database::Transaction t(*db_);
    for (const auto& [qsoNo, typed] : changes) {
        // A mode goes in as every door stores it: in the operator's list's spelling.
        const QVariant value = StoredColumnValue(column, typed);
        // A refused row is skipped, not counted, and its reason is added when the caller passed a
        // list.
        if (const QString why = BulkEditRefusal(*db_, table_, qsoNo, column, value); !why.isEmpty()) {
            if (refused)
                *refused << why;
            continue;
        }
        db_->exec(QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") + column
                      + QStringLiteral(" = ? WHERE QSONo = ?"),
                  {value, qsoNo});
        ++changed;
    }
    t.commit();
    // The registers get the snapshot taken before writing, which also holds the rows that were
    // refused.
    tellQsosEdited(*db_, table_, before);
    return changed;
}

// Only rows whose Code is exactly 0 are read; a NULL Code is not matched by this condition.
int LogChecks::fillEntityCodes(EntityResolver& resolver, QStringList* refused)
{
    QSqlQuery q = db_->exec(QStringLiteral("SELECT QSONo, Callsign, Date FROM ") + table_
                            + QStringLiteral(" WHERE Code = 0 ORDER BY Date, STime, QSONo"));
    QList<std::pair<QVariant, QVariant>> changes;
    while (q.next()) {
        const int entity = resolver.entityCode(q.value(1).toString(), StoredQsoDate(q.value(2)));
        // An entity of 0 means the resolver found none, so that row is left out.
        if (entity != 0)
            changes.push_back({q.value(0), entity});
    }
    return writeEach(QStringLiteral("Code"), changes, refused);
}

// "B 12/03/2005" parses as a 2005 date, "2005" becomes "05" and the result is "B 12/03/05"; the
// bare "12/03/2005" becomes "12/03/05", which parses whole, so it gets "Y " in front.
QString LogChecks::repairedQslText(const QString& value)
{
    QString v = value.trimmed();
    const QDate date = qslDate(v.right(10));
    if (!date.isValid())
        return v;
    // A year written with four digits becomes two, wherever it stands.
    const QString year = QString::number(date.year());
    // The year is shortened only when it appears in the last ten characters of the text.
    if (year.size() == 4 && v.right(10).contains(year))
        v.replace(year, year.right(2));
    // Only text that is nothing but a date parses whole here, so only a bare date gets the "Y "
    // mark.
    if (qslDate(v).isValid())
        v = QStringLiteral("Y ") + v;
    return v.trimmed();
}

// Unlike the fills, this repair writes without asking the rule and sends no notice to the
// registers; the count is the number of rows whose text changed.
int LogChecks::repairQsl(const QString& field)
{
    const bool in = field.compare(QLatin1String("QSLIn"), Qt::CaseInsensitive) == 0;
    if (!in && field.compare(QLatin1String("QSLOut"), Qt::CaseInsensitive) != 0)
        throw QvError(JetError::ItemNotFound, QStringLiteral("No repair for ") + field);
    const QString column = in ? QStringLiteral("QSLIn") : QStringLiteral("QSLOut");
    QSqlQuery q = db_->exec(QStringLiteral("SELECT QSONo, ") + column + QStringLiteral(" FROM ") + table_
                            + QStringLiteral(" WHERE ") + column + QStringLiteral(" <> '' ORDER BY Date, STime, QSONo"));
    QList<std::pair<qint64, QString>> changes;
    while (q.next()) {
        const QString old = q.value(1).toString();
        if (!endsInDate(old))
            continue;
        const QString repaired = repairedQslText(old);
        // A row whose repaired text equals its old text is not written or counted.
        if (repaired != old)
            changes.push_back({q.value(0).toLongLong(), repaired});
    }
    Database::Transaction t(*db_);
    for (const auto& [qsoNo, text] : changes)
        db_->exec(QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") + column + QStringLiteral(" = ? WHERE QSONo = ?"),
                  {text, qsoNo});
    t.commit();
    return int(changes.size());
}

} // namespace qv
