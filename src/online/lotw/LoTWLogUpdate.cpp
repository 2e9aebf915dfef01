/*
 * Applies a downloaded LoTW confirmation report to a log table and to the award registers.
 * Processfile2 reads the report on a worker thread, turns away missing, empty, offline or
 * non-report files, lets the operator confirm the callsign, then hands the records to an
 * UpdateRun. UpdateRun indexes the log by call, date and time, finds each confirmed record within
 * its band, and may change the entity code, add grid, IOTA or county text to Remarks, mark QSLIn
 * with V and feed the registers. A run that does not ask batches its writes in a transaction,
 * which is committed before each prompt or pause for window events.
 */
#include "online/lotw/LoTWLogUpdate.h"

#include "logdb/QsoRemoval.h"

#include "awards/AwardUpdate.h"
#include "awards/GridAwardUpdate.h"
#include "awards/RobotState.h"
#include "awards/updates/ReferenceRowUpdates.h"
#include "awards/updates/SlotUpdates.h"
#include "awards/updates/UsCounty.h"
#include "callsign/CountryNameByCode.h"
#include "callsign/Locator.h"
#include "convert/BandPlans.h"
#include "convert/IotaText.h"
#include "convert/QslMarks.h"
#include "online/lotw/StoredDay.h"
#include "platform/LineEnds.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/SqliteStatement.h"
#include "settings/ErrorLog.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <chrono>
#include <future>
#include <map>

namespace qv {

namespace {

// Caps on how many not-matching and not-found QSOs are listed in the header; the counts go on past
// them, and lotwUpdateSummary notes when a cap was passed.
constexpr int kListedNotMatching = 20;
constexpr int kListedNotFound = 19;
// Remarks built by the grid and IOTA steps must be shorter than this, so 64 characters at most.
constexpr int kRemarksRoom = 65;

// Runs work on a thread of its own while the calling thread lets window
// events in every few milliseconds (between), and hands back its result or
// raises what it raised. Without between the work runs here.
template <class Work>
auto awayFromEvents(Work work, const std::function<void()>& between) -> decltype(work())
{
    // Without between, the work runs inline and its exceptions propagate directly. With it, the
    // work runs through std::async, the caller polls every 5 ms, and get() rethrows whatever the
    // work threw. The work is moved into the task, so objects captured by move are destroyed on
    // the worker thread.
    if (!between)
        return work();
    auto done = std::async(std::launch::async, std::move(work));
    while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        between();
    return done.get();
}

// One QSO of the log as the index keeps it.
struct IndexedQso {
    // The row is later read and updated by rowid, not by QSONo.
    qint64 rowId;
    // The Band column as a number, compared against the report record's band range.
    double band;
};

// The log by callsign, date and time: built once per run, so each report
// record costs one hash look-up instead of a search through the table.
class LogIndex {
public:
    // Rows whose Date storedDay cannot read are left out and can never be matched. Rows arrive in
    // QSONo order, so each key's list keeps that order and find returns the lowest QSONo within
    // the band.
    LogIndex(Database& db, const QString& table, const std::function<void(int, int)>& between)
    {
        SqliteStatement q(db.handle(), QStringLiteral("SELECT rowid, Callsign, \"Date\", STime, Band FROM ") + table
                                           + QStringLiteral(" ORDER BY QSONo"));
        while (q.step()) {
            const auto d = storedDay(q.value(2));
            if (!d)
                continue;
            map_[key(q.value(1).toString(), *d, q.value(3).toString())].push_back({q.int64(0), q.value(4).toDouble()});
            // A long log is read with window events let in between.
            if (++size_ % 2048 == 0 && between)
                between(0, 0);
        }
    }
    // Counts only the rows that entered the index.
    int size() const { return size_; }
    // The first QSO (in QSONo order) of the call, date and time within the band.
    std::optional<qint64> find(const QString& call, const QDate& date, const QString& time, const BandRange& band) const
    {
        const auto it = map_.constFind(key(call, date, time));
        if (it == map_.cend())
            return std::nullopt;
        for (const IndexedQso& q : *it)
            if (q.band >= band.Low && q.band <= band.High)
                return q.rowId;
        return std::nullopt;
    }

private:
    // The call is trimmed and upper-cased, the date becomes its Julian day number, and the time is
    // trimmed and cut to its first four characters. Example: " k1abc ", a date and "123456" give
    // "K1ABC|<julian day>|1234".
    static QString key(const QString& call, const QDate& date, const QString& time)
    {
        return call.trimmed().toUpper() + QLatin1Char('|') + QString::number(date.toJulianDay()) + QLatin1Char('|')
            + time.trimmed().left(4);
    }
    QHash<QString, std::vector<IndexedQso>> map_;
    int size_ = 0;
};

// The QSO as found, read fresh from the log.
struct LogQso {
    qint64 rowId = 0;
    QString callsign;
    QDate date;
    double band = 0;
    QString mode;
    QString qslIn;
    QString qslOut;
    QString remarks;
    QString prop;
    double code = 0;
};

// Asks through Prompter as a question. The result is true only when Yes was pressed; the button
// actually pressed goes back through pressed for three-way questions.
bool yes(const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
         QMessageBox::StandardButton* pressed = nullptr)
{
    const QMessageBox::StandardButton b = Prompter::instance().message(text, QString(), buttons, QMessageBox::Question);
    if (pressed)
        *pressed = b;
    return b == QMessageBox::Yes;
}

class UpdateRun {
public:
    // With autoUpdate, ask_ is false: the grid, IOTA, county and per-QSO questions are skipped and
    // writes are batched. The entity and own-call questions go through ask() and are asked either
    // way.
    UpdateRun(Database& db, const QString& table, const LoTWUpdateOptions& o) : db_(db), o_(o)
    {
        table_ = Database::quoteIdentifier(db.tableName(table));
        // Without between there is no events_, so buildIndex and the release of the index run
        // inline.
        if (o_.between)
            events_ = [this] { o_.between(0, 0); };
        ask_ = !o.autoUpdate;
        sinceEvents_.start();
    }
    // Whatever way the run ends, what it wrote stays.
    ~UpdateRun() { flush(); }
    UpdateRun(const UpdateRun&) = delete;
    UpdateRun& operator=(const UpdateRun&) = delete;

    // The index is moved into the lambda, so it is destroyed on the worker while window events
    // run; without events_ it is destroyed here.
    void walk(const LoTWReport& rep, LoTWUpdateOutcome& out)
    {
        std::unique_ptr<LogIndex> index = buildIndex();
        walkWith(*index, rep, out);
        // What is left is written, then window events run while the index
        // (a hundred thousand entries) is let go elsewhere.
        flush();
        awayFromEvents([gone = std::move(index)]() mutable { gone.reset(); }, events_);
    }

private:
    // Records whose QSL_RCVD is not Y are skipped without being counted. total counts the rest,
    // and checked counts those that pass the own-call test.
    void walkWith(const LogIndex& index, const LoTWReport& rep, LoTWUpdateOutcome& out)
    {
        ownCall_ = rep.ownCall;
        if (!ownCall_.isEmpty())
            ownCallPattern_.emplace(ownCall_);
        for (const LoTWReportRecord& r : rep.records) {
            if (r.qslRcvd.compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0)
                continue;
            ++out.total;
            letEventsIn(out.checked, out.total);
            if (!ownCallGoesOn(r, out))
                continue;
            ++out.checked;
            // An empty index ends the walk at the first checked record, with one note in the
            // header.
            if (index.size() == 0) {
                out.header += QStringLiteral("NOTHING TO DO!") + kCrLf;
                return;
            }
            // A record without a valid date counts as not found without a look-up. The band range
            // comes from the record's MHz value turned into text.
            const std::optional<qint64> row
                = r.date.isValid() ? index.find(r.call, r.date, r.time, GetBandRangeFromText(QString::number(r.mhz)))
                                   : std::nullopt;
            if (!row) {
                ++out.notFound;
                if (out.notFound <= kListedNotFound)
                    out.header += QStringLiteral("QSO NOT FOUND for: ") + r.stationCallsign + QStringLiteral(" with ")
                        + r.call + kCrLf + detailLines(r) + kCrLf;
                continue;
            }
            if (!record(r, *row, out)) {
                out.cancelled = true;
                return;
            }
        }
    }

    // The log index, built from a read-only connection of its own on another
    // thread while window events run here; built here, with events let in
    // between rows, where the file cannot be opened a second time.
    std::unique_ptr<LogIndex> buildIndex()
    {
        // Only QvError from the worker is caught. With no path, no events_, or a failed second
        // connection, the index is built here on db_ with o_.between called every 2048 rows.
        const QString path = db_.path();
        if (events_ && !path.isEmpty()) {
            try {
                return awayFromEvents(
                    [path, table = table_] {
                        const std::shared_ptr<Database> reader = Database::open(path, Database::Mode::ReadOnly);
                        return std::make_unique<LogIndex>(*reader, table, nullptr);
                    },
                    events_);
            } catch (const QvError&) {
                // Read here below, as a second connection could not.
            }
        }
        return std::make_unique<LogIndex>(db_, table_, o_.between);
    }

    // A run that asks no questions writes its changes in batches: each batch
    // is committed before window events run or the operator is told anything,
    // so no other window ever waits for the log, and a stopped run keeps what
    // it wrote. A run that asks writes each change at once.
    void flush()
    {
        // A failed commit is only logged. The batch is dropped either way, so the next write opens
        // a new one.
        if (!batch_)
            return;
        try {
            batch_->commit();
        } catch (const QvError& e) {
            if (ErrorLoggingOn())
                ErrorLog(QStringLiteral("frmLoTWManager_Sub _Processfile2"), e.number(), e.description());
        }
        batch_.reset();
    }

    void letEventsIn(int checked, int total)
    {
        // At most one pause every 20 ms. Each pause first commits the batch, so the log is not
        // held open while events run.
        if (!o_.between || sinceEvents_.elapsed() < 20)
            return;
        flush();
        o_.between(checked, total);
        sinceEvents_.restart();
    }

    bool ask(const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
             QMessageBox::StandardButton* pressed = nullptr)
    {
        // Commits the batch before any prompt, so nothing stays uncommitted while the operator
        // answers.
        flush();
        return yes(text, buttons, pressed);
    }

    void tell(const QString& text)
    {
        flush();
        Prompter::instance().message(text);
    }

    static QString detailLines(const LoTWReportRecord& r)
    {
        return QStringLiteral("Date: ") + r.date.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\t')
            + QStringLiteral("Time: ") + r.time + kCrLf + QStringLiteral("Band: ") + QString::number(r.mhz)
            + QLatin1Char('\t') + QStringLiteral("Mode: ") + r.mode + QLatin1Char('\t') + QStringLiteral("LoTW QSL: ")
            + r.qslRcvd + kCrLf;
    }

    // The record goes on when no own call is set, when its station call matches the own-call LIKE
    // pattern, or when the operator already answered Yes. The question is asked once per run;
    // after No, each further mismatch is counted and only the first 20 are listed.
    bool ownCallGoesOn(const LoTWReportRecord& r, LoTWUpdateOutcome& out)
    {
        if (ownCall_.isEmpty() || ownCallPattern_->matches(r.stationCallsign) || anyOwnCall_)
            return true;
        if (!askedOwnCall_) {
            askedOwnCall_ = true;
            anyOwnCall_ = ask(QStringLiteral("You are about to Update the current Log Database for Callsign: ")
                              + r.stationCallsign + kCrLf
                              + QStringLiteral("ARE YOU SURE YOU WANT TO UPDATE THIS LOG WITH THESE QSOs?") + kCrLf
                              + QStringLiteral("'YES' will Continue to update the current Log for any own Callsign in LoTW Report")
                              + kCrLf
                              + QStringLiteral("'NO' will IGNORE any further QSOs not matching own Callsign in the LoTW report"));
            if (anyOwnCall_)
                return true;
        }
        ++out.notMatching;
        if (out.notMatching <= kListedNotMatching)
            out.header += QStringLiteral("LoTW CALLSIGN: ") + ownCall_ + QStringLiteral(" not matching: ")
                + r.stationCallsign + QStringLiteral(" for ") + r.call + kCrLf + detailLines(r) + kCrLf;
        return false;
    }

    // The SELECT is prepared on first use and reused. It is reset before binding and again after
    // stepping, so it does not stay active between records.
    LogQso read(qint64 rowId)
    {
        LogQso q;
        if (!readQso_)
            readQso_ = std::make_unique<SqliteStatement>(
                db_.handle(), QStringLiteral("SELECT Callsign, \"Date\", Band, Mode, QSLIn, QSLOut, Remarks, Prop, Code FROM ")
                                  + table_ + QStringLiteral(" WHERE rowid = ?"));
        SqliteStatement& s = *readQso_;
        s.reset();
        s.bindInt64(1, rowId);
        const bool found = s.step();
        if (found) {
            q.rowId = rowId;
            q.callsign = s.value(0).toString();
            q.date = storedDay(s.value(1)).value_or(QDate());
            q.band = s.value(2).toDouble();
            q.mode = s.value(3).toString();
            q.qslIn = s.value(4).toString();
            q.qslOut = s.value(5).toString();
            q.remarks = s.value(6).toString();
            q.prop = s.value(7).toString();
            q.code = s.value(8).toDouble();
        }
        s.reset();
        return q;
    }

    void write(const LogQso& q, const char* column, const QVariant& value)
    {
        // QSLIn is the confirmation the run records itself; the entity and
        // the Remarks are what the registers read of the QSO.
        if (qstrcmp(column, "QSLIn") != 0)
            aboutToEdit(q);
        try {
            // In a run that does not ask, the first write opens the batch transaction, which stays
            // open until the next flush.
            if (!ask_ && !batch_)
                batch_.emplace(db_);
            // One prepared UPDATE is kept per column name. The name becomes part of the SQL text,
            // so only the fixed column names of this file are passed in.
            std::unique_ptr<SqliteStatement>& st = writeQso_[QLatin1String(column)];
            if (!st)
                st = std::make_unique<SqliteStatement>(db_.handle(), QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ")
                                                                         + QLatin1String(column)
                                                                         + QStringLiteral(" = ? WHERE rowid = ?"));
            st->reset();
            st->bind(1, value);
            st->bindInt64(2, q.rowId);
            st->step();
            st->reset();
        } catch (const QvError& e) {
            // The walk goes on with the next step, as it always has.
            if (ErrorLoggingOn())
                ErrorLog(QStringLiteral("frmLoTWManager_Sub _Processfile2"), e.number(), e.description());
        }
    }

    // A run that asks no questions hands each DXCC or WAZ slot (entity or zone,
    // band, mode and kind of confirmation) to its register once: the register
    // holds it confirmed from the first time on, so a later QSO of the same
    // slot would find nothing to change.
    bool firstForSlot(const char* award, int key, double band, const QString& mode, const QString& qslIn)
    {
        // An asking run always hands the slot on. Example slot key: "DXCC|5|14|CW|" followed by
        // the confirmation flags of QSLIn, so the same entity, band and mode with other flags is a
        // new slot.
        if (ask_)
            return true;
        const QString slot = QLatin1String(award) + QLatin1Char('|') + QString::number(key) + QLatin1Char('|')
            + QString::number(band, 'g', 10) + QLatin1Char('|') + mode + QLatin1Char('|')
            + QString::number(GetConfirmFlags(qslIn));
        if (slotsDone_.contains(slot))
            return false;
        slotsDone_.insert(slot);
        return true;
    }

    void dxccUpdate(const LogQso& q)
    {
        // The entity name is looked up from q.code, which already holds the report's code when the
        // operator accepted it.
        if (!firstForSlot("DXCC", int(q.code), awardBand(q), q.mode, q.qslIn))
            return;
        double code = q.code;
        QuickDXCCUpdate(GetCountryNameByCode(int(q.code)), q.callsign, q.date, awardBand(q), q.mode, q.qslIn, ask_, false, code);
    }

    void wazUpdate(const LoTWReportRecord& r, const LogQso& q)
    {
        if (!firstForSlot("WAZ", r.cqz.toInt(), awardBand(q), q.mode, q.qslIn))
            return;
        QuickWAZUpdate(r.cqz.toInt(), q.callsign, q.date, awardBand(q), q.mode, q.qslIn, ask_);
    }

    double awardBand(const LogQso& q) const { return GetBandFromFreq(q.band); }

    // One confirmed QSO found in the log. False: the operator cancelled the run.
    // A QSO whose entity or Remarks it changed is told edited, as a bulk
    // edit's are: the registers take back what its old reading backed (the
    // old entity's slot) and count it as it stands now.
    bool record(const LoTWReportRecord& r, qint64 rowId, LoTWUpdateOutcome& out)
    {
        // before_ is cleared for each record. If recordRow changed the entity or Remarks, the
        // batch is committed before tellQsosEdited gets the row's old state.
        before_.reset();
        const bool goesOn = recordRow(r, rowId, out);
        if (before_) {
            flush();
            tellQsosEdited(db_, table_, *before_);
            before_.reset();
        }
        return goesOn;
    }

    // The row as it stood before this record's first change of a field the
    // registers read.
    void aboutToEdit(const LogQso& q)
    {
        // Only the first edit of a record takes the snapshot, so before_ keeps the row as it stood
        // before any change.
        if (!before_)
            before_ = readQsos(db_, table_, {q.rowId});
    }

    bool recordRow(const LoTWReportRecord& r, qint64 rowId, LoTWUpdateOutcome& out)
    {
        LogQso q = read(rowId);
        // A rowid that no longer reads is skipped quietly, and the walk goes on.
        if (q.rowId == 0)
            return true;
        // Entity: always asked.
        if (r.dxcc > 0 && r.dxcc != int(q.code)) {
            const QString lotwCountry = GetCountryNameByCode(r.dxcc);
            const QString logCountry = GetCountryNameByCode(int(q.code));
            if (ask(QStringLiteral("LoTW report for ") + r.call + QStringLiteral(" indicates entity ") + lotwCountry
                    + QStringLiteral(" ( ") + QString::number(r.dxcc) + QStringLiteral(" )") + kCrLf
                    + QStringLiteral("This is different from the QSO currently in the log...") + kCrLf
                    + QStringLiteral("Where ") + r.call + QStringLiteral(" = ") + logCountry + QStringLiteral(" ( ")
                    + QString::number(int(q.code)) + QStringLiteral(" )") + kCrLf + QStringLiteral("Do You wish to change to ")
                    + r.call + QStringLiteral(" = ") + lotwCountry + QStringLiteral(" ( ") + QString::number(r.dxcc)
                    + QStringLiteral(" )"))) {
                q.code = r.dxcc;
                write(q, "Code", r.dxcc);
            }
        }
        QString locator;
        // Only above 30 MHz, with importGrid, and when Remarks holds no locator yet. locator is
        // kept even when it is not added, so confirmAwards can use it.
        if (!r.grid.isEmpty() && o_.importGrid && r.mhz > 30) {
            QString g = r.grid.trimmed();
            g.remove(QLatin1Char(' '));
            locator = CheckValidLocator(g);
            if (!locator.isEmpty() && Findlocator(q.remarks).isEmpty()) {
                if (!ask_
                    || ask(QStringLiteral("LoTW report for ") + r.call + QStringLiteral(" indicates Grid = ") + locator + kCrLf
                           + QStringLiteral("Do You wish to add this grid locator to the Log"))) {
                    // The locator goes in front of the old Remarks. Example: "FN31" with 58
                    // characters of remarks gives 63 and is written; with 61 it gives 66 and is
                    // refused, yet the VHF register update and gridsAdded still happen.
                    const QString remarks = QString(locator + QLatin1Char(' ') + q.remarks).trimmed();
                    if (remarks.size() < kRemarksRoom) {
                        q.remarks = remarks;
                        write(q, "Remarks", remarks);
                    } else {
                        tell(QStringLiteral("Sorry, Can not fit this Grid Locator into Remarks field"));
                    }
                    QuickVHFUpdate(locator, q.callsign, q.date, q.qslIn, q.qslOut, awardBand(q), q.mode, q.prop, ask_,
                                   false, false);
                    ++out.gridsAdded;
                }
            }
        }
        QString iotaRef;
        if (!r.iota.isEmpty() && o_.importIOTA) {
            QString t = r.iota.trimmed();
            t.remove(QLatin1Char(' '));
            // The text is checked with an "IOTA " prefix. iotaRef prefers IOTACheck's form without
            // a dash and the shown text its form with a dash; both fall back to the checked text.
            const QString normal = CheckValidIOTA(QStringLiteral("IOTA ") + t);
            const IOTAInfo info = normal.isEmpty() ? IOTAInfo{} : IOTACheck(normal);
            iotaRef = info.withoutDash.isEmpty() ? normal : info.withoutDash;
            const QString shown = info.withDash.isEmpty() ? normal : info.withDash;
            if (!iotaRef.isEmpty() && !info.worked && FindIOTA(q.remarks).isEmpty()) {
                if (!ask_
                    || ask(QStringLiteral("LoTW report for ") + r.call + QStringLiteral(" indicates IOTA = ") + shown + kCrLf
                           + QStringLiteral("Do You wish to add this to the Log"))) {
                    // The IOTA text goes at the end of Remarks. Unlike gridsAdded, iotaWritten
                    // counts only when the text fits.
                    const QString remarks = QString(q.remarks + QStringLiteral(" IOTA ") + shown).trimmed();
                    if (remarks.size() < kRemarksRoom) {
                        q.remarks = remarks;
                        write(q, "Remarks", remarks);
                        ++out.iotaWritten;
                    } else {
                        tell(QStringLiteral("Sorry, can not fit this IOTA data into Remarks field"));
                    }
                    QuickIOTAUpdate(iotaRef, q.callsign, q.date, awardBand(q), q.mode, q.qslIn, false);
                }
            }
        }
        // Only for report entity codes 291 and 110 with a county given, and only when importUSCH
        // is set.
        if ((r.dxcc == 291 || r.dxcc == 110) && !r.county.isEmpty() && o_.importUSCH)
            county(r, q, out);
        if (!q.qslIn.contains(QLatin1Char('V'), Qt::CaseInsensitive)) {
            // updated is counted before the question, so a No still counts.
            ++out.updated;
            if (ask_) {
                QMessageBox::StandardButton pressed = QMessageBox::NoButton;
                ask(QStringLiteral("Update QSO with ") + r.call + QStringLiteral(" on ") + q.date.toString(QStringLiteral("dd/MM/yyyy"))
                        + QStringLiteral("  ") + QString::number(q.band) + QStringLiteral(" MHz"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &pressed);
                if (pressed == QMessageBox::Cancel)
                    return false;
                if (pressed != QMessageBox::Yes)
                    return true;
            }
            // A blank QSLIn becomes "V " followed by today as dd/MM/yy. Otherwise MergeQSLMark
            // adds V, and an empty result leaves the field as it was.
            const bool wasEmpty = q.qslIn.trimmed().isEmpty();
            if (wasEmpty) {
                q.qslIn = QStringLiteral("V ") + o_.today.toString(QStringLiteral("dd/MM/yy"));
                write(q, "QSLIn", q.qslIn);
            } else {
                QString field = q.qslIn;
                const QString merged = MergeQSLMark(QStringLiteral("V"), field);
                if (!merged.isEmpty()) {
                    q.qslIn = merged;
                    write(q, "QSLIn", merged);
                }
            }
            confirmAwards(r, q, iotaRef, locator, wasEmpty);
        } else {
            // The QSO already holds V. With forceUpdate, the DXCC register, and the WAZ register
            // when wazAllowed(false) agrees, get the QSO again.
            ++out.alreadyUpdated;
            if (o_.forceUpdate) {
                dxccUpdate(q);
                if (!r.cqz.isEmpty() && o_.wazAllowed && o_.wazAllowed(false))
                    wazUpdate(r, q);
            }
        }
        return true;
    }

    void confirmAwards(const LoTWReportRecord& r, const LogQso& q, const QString& iotaRef, const QString& locator,
                       bool qslInWasEmpty)
    {
        dxccUpdate(q);
        // The IOTA reference is the one from the import step, or else the report's IOTA checked
        // here, even when importIOTA is off.
        QString ref = iotaRef;
        if (ref.isEmpty() && !r.iota.isEmpty()) {
            QString t = r.iota.trimmed();
            t.remove(QLatin1Char(' '));
            ref = CheckValidIOTA(QStringLiteral("IOTA ") + t);
        }
        if (!ref.isEmpty())
            QuickIOTAUpdate(ref, q.callsign, q.date, awardBand(q), q.mode, q.qslIn, true);
        if (!r.cqz.isEmpty() && o_.wazAllowed && o_.wazAllowed(qslInWasEmpty))
            wazUpdate(r, q);
        QString grid = locator;
        if (grid.isEmpty() && !r.grid.isEmpty())
            grid = r.grid.trimmed();
        // Grid squares count above 30 MHz only: an HF grid is no award square.
        if (!grid.isEmpty() && r.mhz > 30)
            QuickVHFUpdate(grid, q.callsign, q.date, q.qslIn, q.qslOut, awardBand(q), q.mode, q.prop, ask_, false, false);
    }

    void county(const LoTWReportRecord& r, LogQso& q, LoTWUpdateOutcome& out)
    {
        // ParseCounty reads what Remarks already hold. With a state but no county, a "CTY <state>"
        // token is removed first; a QSO that already has a county stops here.
        const USCountyInfo have = ParseCounty(q.callsign, q.remarks, awardBand(q), q.mode);
        if (have.stateFound && !have.countyFound) {
            const QString cty = QStringLiteral("CTY ") + have.stateCode;
            if (q.remarks.contains(cty)) {
                q.remarks = q.remarks.remove(cty).simplified();
                write(q, "Remarks", q.remarks);
            }
        }
        if (have.countyFound)
            return;
        const QString stateName = have.stateName;
        if (ask_
            && !ask(QStringLiteral("LoTW report for ") + r.call + QStringLiteral(" indicates US County = ") + r.county
                    + QLatin1Char(' ') + stateName + kCrLf
                    + QStringLiteral("Do You wish to add this to the Log and update USCH Database")))
            return;
        const double band = GetBandFromFreq(r.mhz);
        // The report's county is parsed as a "STATE <county>" remark, with the band taken from the
        // report's MHz value.
        const USCountyInfo lotw = ParseCounty(r.call, QStringLiteral("STATE ") + r.county, band, r.mode);
        if (lotw.countyFound) {
            const EntryQso qso{r.call, r.date, r.mhz, r.mode};
            QuickUSCHCountyUpdate(r.state, lotw.countyName, qso, band, QStringLiteral("V"), !ask_);
            QuickWASUpdate(r.state, r.call, band, r.mode, QStringLiteral("V"), !ask_);
            ++out.countiesAdded;
            // The 7 is the " STATE " the county needs. Example: 50 characters of remarks and an
            // 8-character county give 65, which is not below 64, so Remarks stay as they were
            // although the registers were updated.
            if (q.remarks.size() + r.county.size() + 7 < 64) {
                const QString was = QStringLiteral("STATE ") + r.state;
                const QString now = QStringLiteral("STATE ") + r.county;
                // "STATE <state>" is replaced by "STATE <county>" where present; otherwise the
                // county is appended.
                q.remarks = (q.remarks.contains(was) ? QString(q.remarks).replace(was, now) : q.remarks + QLatin1Char(' ') + now)
                                .trimmed();
                write(q, "Remarks", q.remarks);
            }
        } else if (ask_) {
            tell(QStringLiteral("US COUNTY ") + r.county + QStringLiteral(" Not Found in USCH Database"));
        }
    }

    Database& db_;
    LoTWUpdateOptions o_;
    QString table_;
    QString ownCall_;
    std::optional<jet::LikeMatcher> ownCallPattern_;
    std::unique_ptr<SqliteStatement> readQso_;
    std::map<QString, std::unique_ptr<SqliteStatement>> writeQso_;
    // Slot keys already handed to a register in this run; only a run that does not ask fills it.
    QSet<QString> slotsDone_;
    // Open only in a run that does not ask, from the first write until the next flush.
    std::optional<Database::Transaction> batch_;
    // The snapshot of the current record's row before its first entity or Remarks change; empty
    // when nothing was changed.
    std::optional<QList<RemovedQso>> before_;
    QElapsedTimer sinceEvents_;
    std::function<void()> events_;
    bool ask_ = true;
    bool askedOwnCall_ = false;
    bool anyOwnCall_ = false;
};

} // namespace

LoTWUpdateOutcome Processfile2(Database& log, const QString& logTable, const QString& reportPath,
                               const LoTWUpdateOptions& o)
{
    LoTWUpdateOutcome out;
    // The old last-QSL value stays unless a complete report brings a new one.
    out.lastQsl = o.oldLastQsl;
    // Read on a thread of its own while window events run.
    std::function<void()> events;
    if (o.between)
        events = [&o] { o.between(0, 0); };
    LoTWReport rep = awayFromEvents([&reportPath] { return readLoTWReport(reportPath); }, events);
    if (!rep.exists) {
        out.state = QStringLiteral("File does not Exist");
        return out;
    }
    out.state = QStringLiteral("Processing file: ") + reportPath;
    if (rep.empty) {
        Prompter::instance().message(QStringLiteral("The update file is empty"));
        out.state = QStringLiteral("The update file is empty");
        return out;
    }
    if (rep.firstLine.contains(QLatin1String("Offline"), Qt::CaseInsensitive)) {
        out.state = QStringLiteral("LoTW is Offline - try later");
        return out;
    }
    // A web page, or a text with nothing of a report (a refused log-on's short answer).
    const bool nothingOfAReport = rep.records.empty() && !rep.complete && rep.numRec == 0 && rep.lastQsl.isEmpty();
    if (rep.firstLine.contains(QLatin1String("<HTML"), Qt::CaseInsensitive) || nothingOfAReport) {
        out.state = QStringLiteral("Incorrect Format - Username or Password Not Set?");
        return out;
    }
    out.header = rep.line1 + kCrLf + rep.line2;
    // The report's own record count is used when it gives one, otherwise the number of records
    // read; "QSO" for 0 or 1, "QSOs" above.
    const int n = rep.numRec > 0 ? rep.numRec : int(rep.records.size());
    out.header += kCrLf + rep.ownCall + kCrLf + QStringLiteral("Process: ") + QString::number(n)
        + (n <= 1 ? QStringLiteral(" QSO") : QStringLiteral(" QSOs")) + kCrLf + kCrLf;
    LoTWReport report = std::move(rep);
    // No and then No cancels. No and then Yes lets the operator type a call, which is upper-cased;
    // a cancelled or blank input keeps the report's call, and the run goes on.
    if (!o.automated) {
        if (!yes(QStringLiteral("You are about to Update this Log Database for Callsign: ") + report.ownCall + kCrLf
                 + QStringLiteral("ARE YOU SURE YOU ARE UPDATING THE CORRECT LOG DATABASE?"))) {
            if (!yes(QStringLiteral("Do you wish to update for a differnt callsign?"))) {
                out.state = QStringLiteral("Action Cancelled!");
                out.header += kCrLf + QStringLiteral("Cancelled Update for ") + report.ownCall;
                return out;
            }
            bool ok = false;
            const QString call = Prompter::instance().input(QStringLiteral("Input NEW Callsign?"),
                                                             QStringLiteral("Change update callsign"), report.ownCall, &ok);
            if (ok && !call.trimmed().isEmpty())
                report.ownCall = call.trimmed().toUpper();
        }
    }
    // "Auto" answers the award questions itself while it is ticked.
    RobotState& robot = robotState();
    // The robot's award flag is set for the run and restored afterwards, whether the run ended
    // normally or with a QvError.
    const bool robotAuto = robot.lotwAutoUpdateAwards;
    robot.lotwAutoUpdateAwards = o.autoUpdate;
    try {
        UpdateRun run(log, logTable, o);
        run.walk(report, out);
        out.ran = true;
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmLoTWManager_Sub _Processfile2"), e.number(), e.description());
        out.state = QStringLiteral("Error: ") + e.description();
    }
    robot.lotwAutoUpdateAwards = robotAuto;
    // An incomplete report gets the warning in front of the header and leaves lastQsl at the old
    // value.
    if (!report.complete) {
        out.header = QStringLiteral("* * * W A R N I N G * * *") + kCrLf + QStringLiteral("The Processed ADIF File may not be complete")
            + kCrLf + QStringLiteral("Download the report and try again") + kCrLf + kCrLf + out.header;
    } else if (!report.lastQsl.isEmpty()) {
        out.lastQsl = report.lastQsl;
    }
    // The report's records are let go elsewhere while window events run.
    awayFromEvents([gone = std::move(report)]() mutable { gone = LoTWReport(); }, events);
    return out;
}

// Lines for IOTA, grid and county appear only when that import is on. The listing note appears
// when a count passed its cap, for example 25 not-found QSOs against a cap of 19.
QString lotwUpdateSummary(const LoTWUpdateOutcome& o, const LoTWUpdateOptions& options)
{
    const bool moreNotFoundThanListed = o.notFound > kListedNotFound;
    const bool moreNotMatchingThanListed = o.notMatching > kListedNotMatching;
    const QString note = QStringLiteral("Not all errors can be listed");
    QString t;
    t += QStringLiteral("FINISHED LOG AND DATABASE CHECK ROUTINES") + kCrLf;
    t += QStringLiteral("- - - - - - - - - - - - - - - - -") + kCrLf;
    t += QStringLiteral("Checked:  ") + QString::number(o.checked) + QStringLiteral(" from total:  ") + QString::number(o.total) + kCrLf;
    t += QStringLiteral("Updated:  ") + QString::number(o.updated) + kCrLf;
    if (options.importIOTA)
        t += QStringLiteral("Updated IOTA:  ") + QString::number(o.iotaWritten) + kCrLf;
    if (options.importGrid)
        t += QStringLiteral("Added Grid:  ") + QString::number(o.gridsAdded) + kCrLf;
    if (options.importUSCH)
        t += QStringLiteral("Added USCH:  ") + QString::number(o.countiesAdded) + kCrLf;
    t += QStringLiteral("Already Updated: ") + QString::number(o.alreadyUpdated) + kCrLf;
    t += QStringLiteral("'Not Found' errors:  ") + QString::number(o.notFound)
        + (moreNotFoundThanListed ? QStringLiteral("   ") + note : QString()) + kCrLf;
    t += QStringLiteral("'Not Matching' Errors:  ") + QString::number(o.notMatching)
        + (moreNotMatchingThanListed ? QStringLiteral("  ") + note : QString()) + kCrLf;
    t += QStringLiteral("Last QSL downloaded ") + o.lastQsl + kCrLf + kCrLf;
    return t;
}

} // namespace qv
