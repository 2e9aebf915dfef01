/*
 * Merges Club Log exceptions into the UserCallsigns table of a working copy of the prefix
 * database, and reads or raises a database's release number. The constructor opens the copy,
 * ensures a lookup index and caches one main record (PLen 99) for each entity code. mergeOne then
 * takes one exception at a time. It asks the operator through Prompter when a matching callsign
 * has other dates or is missing, and hands off to mergeSeveral when several rows share callsign
 * and code. Writes run inside one transaction opened by begin and committed by commit. The
 * transaction commits when pending_ reaches kBatch after an insert or a single-row update, and at
 * the latest in the destructor.
 */
#include "callsign/release/PrefixMerge.h"

#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "settings/ErrorLog.h"
#include "settings/PrintZones.h"
#include "platform/LineEnds.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

namespace {

// Rows written per transaction before an intermediate commit.
constexpr int kBatch = 200;

QString shown(const QDateTime& t) { return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

QString stored(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A stored date ("2020-01-31" or "2020-01-31 12:00:00") as a date-time.
QDateTime storedDate(const QVariant& v)
{
    const QString s = v.toString().trimmed();
    // A full date-time is tried first; a date alone becomes midnight, and text that is neither
    // gives an invalid date-time.
    QDateTime t = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return t;
}

// The callsigns Club Log lists that the database never takes.
bool passedOver(const QString& call)
{
    // Only /ND and /RD callsigns are passed over: A4 with either ending, HZ, 7Z and A6 only with
    // /ND, so "HZ1ZZ/RD" is still merged.
    const QString c = call.toUpper();
    if (!c.endsWith(QLatin1String("/ND")) && !c.endsWith(QLatin1String("/RD")))
        return false;
    if (c.startsWith(QLatin1String("A4")))
        return true;
    return c.endsWith(QLatin1String("/ND"))
        && (c.startsWith(QLatin1String("HZ")) || c.startsWith(QLatin1String("7Z")) || c.startsWith(QLatin1String("A6")));
}

} // namespace

struct PrefixMerge::MainRecord {
    QString country;
    QVariant ituz;
    QVariant timeOffset;
    QVariant capital;
    QVariant map;
    QVariant status;
    QVariant position;
};

struct PrefixMerge::Mains {
    QHash<int, MainRecord> byCode;
};

PrefixMerge::PrefixMerge(const QString& workingCopy, const QString& reportPath)
    : db_(Database::open(workingCopy)), report_(reportPath), mains_(std::make_unique<Mains>())
{
    // Callsigns are looked up by callsign and entity for every element.
    db_->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS UserCallsigns_PX_Code ON UserCallsigns (PX COLLATE NOCASE, Code)"));
    // Rows come in rowid order and the first row of each code wins, so later main records of the
    // same code are ignored.
    QSqlQuery q = db_->exec(QStringLiteral("SELECT Code, Country, ITUZ, TimeOffset, Capital, Map, Status, Position "
                                           "FROM Prefix WHERE PLen = 99 ORDER BY rowid"));
    while (q.next()) {
        const int code = q.value(0).toInt();
        if (mains_->byCode.contains(code))
            continue;
        mains_->byCode.insert(code, {q.value(1).toString(), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7)});
    }
}

PrefixMerge::~PrefixMerge()
{
    try {
        // Errors are logged rather than passed on, since an exception leaving a destructor would
        // end the program.
        commit();
    } catch (const QvError& e) {
        ErrorLog(QStringLiteral("frmUpdatePrefix_merge"), e.number(), e.description());
    }
}

void PrefixMerge::begin()
{
    if (!inTransaction_) {
        // IMMEDIATE takes the write lock at once instead of at the first write; pending_ restarts
        // at zero with each transaction.
        db_->exec(QStringLiteral("BEGIN IMMEDIATE"));
        inTransaction_ = true;
        pending_ = 0;
    }
}

void PrefixMerge::commit()
{
    if (inTransaction_) {
        // The flag is cleared before COMMIT runs, so a COMMIT that throws is not tried again by
        // the destructor.
        inTransaction_ = false;
        db_->exec(QStringLiteral("COMMIT"));
    }
}

const PrefixMerge::MainRecord* PrefixMerge::mainRecord(int code) const
{
    auto it = mains_->byCode.constFind(code);
    // The pointer stays valid because mains_ is filled only in the constructor.
    return it == mains_->byCode.constEnd() ? nullptr : &it.value();
}

QString PrefixMerge::reportLine(const QString& record, const QString& call, const QDateTime& start, const QDateTime& end,
                                const QString& reason)
{
    // Midnight is left out: 2050-01-01 00:00:00 shows "01/01/2050", but 23:59:59 shows "01/01/2050
    // 23:59:59".
    auto when = [](const QDateTime& t) {
        QString s = t.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (t.time() != QTime(0, 0))
            s += QLatin1Char(' ') + t.time().toString(QStringLiteral("HH:mm:ss"));
        return s;
    };
    const qlonglong ref = record.trimmed().toLongLong();
    // Non-negative references get a leading space to line up with a minus sign; a record that is
    // no number becomes " 0 ".
    const QString number = (ref < 0 ? QString::number(ref) : QLatin1Char(' ') + QString::number(ref)) + QLatin1Char(' ');
    return ZoneLine().add(number).add(call).add(when(start)).add(when(end)).add(reason).text();
}

void PrefixMerge::report(const ClubLogException& e, const QString& reason)
{
    QFile f(report_);
    // The report is opened in append mode for each line; a failure is logged under 75 and the
    // merge goes on.
    if (!f.open(QIODevice::Append) || f.write((reportLine(e.record, e.call, e.start, e.end, reason) + kCrLf).toLatin1()) < 0)
        ErrorLog(QStringLiteral("frmUpdatePrefix_sub_Skiplog"), 75, f.errorString());
}

void PrefixMerge::addNew(const ClubLogException& e, const MainRecord& m)
{
    QVariant ituz = m.ituz;
    QVariant position = m.position;
    QVariant offset = m.timeOffset;
    // The United States by its zones.
    if (e.adif == 291) {
        // Zone 5 changes ITU zone and locator but keeps the main record's time offset; other zones
        // and other codes keep all three.
        if (e.cqz == QLatin1String("3")) {
            ituz = 6;
            position = QStringLiteral("DM04TC");
            offset = -7;
        } else if (e.cqz == QLatin1String("4")) {
            ituz = 7;
            position = QStringLiteral("DM79NS");
            offset = -6;
        } else if (e.cqz == QLatin1String("5")) {
            ituz = 8;
            position = QStringLiteral("FM18LW");
        }
    }
    begin();
    // PLen becomes the callsign length and an empty CQ zone is stored as NULL, while a CQ zone
    // that is no number is stored as 0.
    db_->exec(QStringLiteral("INSERT INTO UserCallsigns (PX, Country, \"Date\", DelDate, CQZ, ITUZ, Continent, Position, "
                             "PLen, Code, Status, TimeOffset, Capital, Map) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {e.call, m.country, stored(e.start), stored(e.end), e.cqz.isEmpty() ? QVariant() : QVariant(e.cqz.toInt()),
               ituz, e.cont, position, int(e.call.size()), e.adif, m.status, offset, m.capital, m.map});
    ++counts_.added;
    if (++pending_ >= kBatch)
        commit();
}

void PrefixMerge::mergeOne(const ClubLogException& e)
{
    Prompter& ask = Prompter::instance();
    // Reset first, so after the call they describe only this exception.
    differences_.clear();
    found_ = {};
    if (e.call.compare(QLatin1String("UE25R"), Qt::CaseInsensitive) == 0) {
        // UE25R is written to the report only the first time, but every occurrence is counted as
        // excluded and skipped.
        if (counts_.excluded == 0)
            report(e, QStringLiteral("excluded callsign"));
        ++counts_.excluded;
        ++counts_.skipped;
        return;
    }
    // Passed-over callsigns leave no report line and are not counted as processed.
    if (passedOver(e.call))
        return;
    ++counts_.processed;
    if (!e.start.isValid() || !e.end.isValid()) {
        report(e, QStringLiteral("Skipped - date not readable"));
        ++counts_.skipped;
        return;
    }

    // The callsign is matched without regard to case, using the index built in the constructor;
    // with several matches the earliest Date row is read.
    QSqlQuery q = db_->exec(QStringLiteral("SELECT rowid, PX, \"Date\", DelDate, Code FROM UserCallsigns "
                                           "WHERE PX = ? COLLATE NOCASE AND Code = ? ORDER BY PX, \"Date\" LIMIT 1"),
                            {e.call, e.adif});
    if (q.next()) {
        const QString px = q.value(1).toString();
        const QDateTime start = storedDate(q.value(2));
        const QDateTime end = storedDate(q.value(3));
        found_ = {px, shown(start), shown(end), q.value(4).toString()};
        // Compared as date-times, so a stored "2020-01-31" equals a Club Log start of
        // 2020-01-31T00:00:00.
        const bool startDiffers = start != e.start;
        const bool endDiffers = end != e.end;
        // The read is released before any further statement runs on the same database.
        q.finish();
        if (startDiffers)
            differences_ += QStringLiteral("Start Date different") + kCrLf;
        if (endDiffers)
            differences_ += QStringLiteral("End Date different");
        if (differences_.isEmpty())
            return;
        // This count compares PX as stored, with the default case rule, unlike the
        // case-insensitive lookup above.
        const int same = db_->scalar(QStringLiteral("SELECT COUNT(*) FROM UserCallsigns WHERE PX = ? AND Code = ?"), {px, e.adif}).toInt();
        if (same > 1) {
            mergeSeveral(e, px);
            return;
        }
        QMessageBox::StandardButton answer = QMessageBox::Yes;
        // Only a difference in the end date alone is applied without asking; a start difference,
        // alone or with the end, asks Yes, No or Cancel.
        if (differences_ != QLatin1String("End Date different"))
            answer = ask.message(differences_ + kCrLf + kCrLf + QStringLiteral(" YES = UPDATE EXISTING,    NO = ADD NEW,    CANCEL = SKIP "),
                                 QString(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
        if (answer == QMessageBox::Yes) {
            begin();
            // At most one row matches here, since several rows were sent to mergeSeveral above.
            db_->exec(QStringLiteral("UPDATE UserCallsigns SET \"Date\" = ?, DelDate = ? WHERE PX = ? AND Code = ?"),
                      {stored(e.start), stored(e.end), px, e.adif});
            ++counts_.updated;
            if (++pending_ >= kBatch)
                commit();
        } else if (answer == QMessageBox::No) {
            const MainRecord* m = mainRecord(e.adif);
            // With no main record for the code the exception is dropped without a report line or a
            // count.
            if (!m)
                return;
            // prompt is a public flag; when it is false, "add new" proceeds without asking.
            if (prompt) {
                const QMessageBox::StandardButton add = ask.message(
                    QStringLiteral("ADD NEW:   ") + e.call + QStringLiteral("  ") + shown(e.start) + QStringLiteral(" - ")
                        + shown(e.end) + QStringLiteral("  ") + differences_,
                    QString(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
                if (add == QMessageBox::Cancel) {
                    // Cancel here stops the run without adding this callsign, unlike the not-found
                    // Cancel below.
                    stop = true;
                    return;
                }
                if (add == QMessageBox::No) {
                    report(e, QStringLiteral("Skipped(1) - Not Found and skipped"));
                    ++counts_.skipped;
                    return;
                }
            }
            addNew(e, *m);
        } else {
            report(e, QStringLiteral("Skipped(2) - Found -Cancelled update"));
            ++counts_.skipped;
        }
        return;
    }
    q.finish();

    // Longer callsigns are refused, in line with the 15-character PX limit of the cell rules.
    if (e.call.size() > 15) {
        report(e, QStringLiteral("Skipped(6) -ADD NEW - but Call too Long"));
        ++counts_.skipped;
        return;
    }
    const MainRecord* m = mainRecord(e.adif);
    if (!m)
        return;
    if (prompt) {
        const QMessageBox::StandardButton add = ask.message(QStringLiteral("NOT FOUND - ADD NEW:   ") + e.call + QStringLiteral("  ")
                                                                + shown(e.start) + QStringLiteral(" - ") + shown(e.end)
                                                                + QStringLiteral("  "),
                                                            QString(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                            QMessageBox::Question);
        if (add == QMessageBox::No) {
            report(e, QStringLiteral("Skipped(7) -Not Found but Cancelled"));
            ++counts_.skipped;
            return;
        }
        // Cancel sets stop but still adds and reports this exception, as the line's comment says.
        if (add == QMessageBox::Cancel)
            stop = true; // this one is still added
    }
    addNew(e, *m);
    report(e, QStringLiteral("Added New"));
}

bool PrefixMerge::mergeSeveral(const ClubLogException& e, const QString& px)
{
    struct Row {
        qlonglong rowid;
        QDateTime start;
        QDateTime end;
    };
    std::vector<Row> rows;
    std::vector<SameCallRecord> shown;
    QSqlQuery q = db_->exec(QStringLiteral("SELECT rowid, \"Date\", DelDate, PX, Country FROM UserCallsigns"
                                           " WHERE PX = ? AND Code = ? ORDER BY \"Date\" ASC"),
                            {px, e.adif});
    while (q.next()) {
        rows.push_back({q.value(0).toLongLong(), storedDate(q.value(1)), storedDate(q.value(2))});
        shown.push_back({q.value(3).toString(), q.value(4).toString(), q.value(1).toString(), q.value(2).toString()});
    }
    q.finish();
    // An existing row with exactly these dates means nothing to do; showSameCalls is then called
    // with an empty list.
    for (const Row& r : rows)
        if (r.start == e.start && r.end == e.end) {
            if (showSameCalls)
                showSameCalls({});
            return true;
        }
    if (showSameCalls)
        showSameCalls(shown);
    Prompter& ask = Prompter::instance();
    // Rows are numbered from 0 in Date order; the question offers 0 to last, or ADD.
    const int last = int(rows.size()) - 1;
    const QString question = QStringLiteral("MULTIPLE CALLSIGNS FOUND") + kCrLf + differences_ + kCrLf
        + QStringLiteral("Update table ref number # 0 - ") + QString::number(last) + QStringLiteral(" 'ADD'");
    for (;;) {
        bool ok = false;
        const QString answer = ask.input(question, QString(), QString(), &ok).trimmed();
        // A closed dialog, an empty answer or CANCEL ends without change or report.
        if (!ok || answer.isEmpty() || answer.compare(QLatin1String("CANCEL"), Qt::CaseInsensitive) == 0)
            return false;
        if (answer.compare(QLatin1String("ADD"), Qt::CaseInsensitive) == 0) {
            if (e.call.size() > 15) {
                report(e, QStringLiteral("Skipped(5) -Multi Call Found skipped -Call too Long"));
                ++counts_.skipped;
                return false;
            }
            // Without a main record for the code, ADD inserts nothing but still returns true.
            if (const MainRecord* m = mainRecord(e.adif))
                addNew(e, *m);
            return true;
        }
        bool number = false;
        const int n = answer.toInt(&number);
        if (number && n >= 0 && n <= last) {
            const Row& r = rows[size_t(n)];
            if (r.start != e.start || r.end != e.end) {
                // Only a chosen row whose dates differ is updated; this path does not count
                // pending_, so it never triggers a batch commit.
                begin();
                db_->exec(QStringLiteral("UPDATE UserCallsigns SET \"Date\" = ?, DelDate = ? WHERE rowid = ?"),
                          {stored(e.start), stored(e.end), r.rowid});
                ++counts_.updated;
            }
            return true;
        }
        // A number out of range and a text that is no number get different messages, then the
        // question is asked again.
        if (number)
            ask.message(QStringLiteral("Invalid Record Number [ ") + answer + QStringLiteral(" ]") + kCrLf
                        + QStringLiteral("Number is from table: 0 - ") + QString::number(last));
        else
            ask.message(QStringLiteral("Invalid character [ ") + answer + QStringLiteral(" ]") + kCrLf
                        + QStringLiteral("Select number from table: 0 - ") + QString::number(last));
    }
}

int UpdateVersionTable(const QString& kind, const QString& path, int version)
{
    // A missing file gives 0 without any message.
    if (!QFileInfo(path).isFile())
        return 0;
    try {
        auto db = Database::open(path);
        if (!db->tableExists(QStringLiteral("IssueNr")))
            throw QvError(JetError::TableNotFound, QStringLiteral("The release table IssueNr is missing"));
        const QString table = Database::quoteIdentifier(db->tableName(QStringLiteral("IssueNr")));
        QSqlQuery q = db->exec(QStringLiteral("SELECT rowid, Nr FROM ") + table + QStringLiteral(" ORDER BY rowid LIMIT 1"));
        // An empty IssueNr table gives 0 for both kinds.
        if (!q.next())
            return 0;
        const qlonglong row = q.value(0).toLongLong();
        const int stored = q.value(1).toInt();
        q.finish();
        if (kind.compare(QLatin1String("Info"), Qt::CaseInsensitive) == 0)
            return stored;
        if (kind.compare(QLatin1String("Update"), Qt::CaseInsensitive) != 0)
            return 0;
        // A positive version replaces the stored number before the increment: stored 41 with
        // version 0 writes 42, with version 50 writes 51.
        const int n = version > 0 ? version : stored;
        // Release_Date is written as today's local date in dd/MM/yyyy.
        db->exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET Nr = ?, Release_Date = ? WHERE rowid = ?"),
                 {n + 1, Clock::nowLocal().date().toString(QStringLiteral("dd/MM/yyyy")), row});
        return n + 1;
    } catch (const QvError& e) {
        // Errors are shown to the operator, logged only while error logging is on, and give 0.
        Prompter::instance().message(QStringLiteral("An Error occured Update Not Complete: Error ") + QString::number(e.number())
                                     + QStringLiteral("  ") + e.description());
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmUpdatePrefix_sub_UpdateVersionTable"), e.number(), e.description());
        return 0;
    }
}

} // namespace qv
