/*
 * Rereads the QSO behind a waiting upload from its log and decides whether it is sent, dropped as
 * deleted, refused or left waiting. storedUploadQso reads one row by rowid into an UploadQso.
 * waitingUploadFate uses that row and, when the entry carries its record context, rebuilds the
 * service's record from the QSO as stored now.
 */
#include "online/follow/WaitingUpload.h"

#include "logdb/QsoRule.h"
#include "online/lotw/StoredDay.h"
#include "online/uploads/UploadRules.h"
#include "online/uploads/UploadServices.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

namespace {

QString numberText(const QVariant& v)
{
    if (v.isNull())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    // For example, a band stored as 14.074 gives "14.074" and a whole 7 gives "7". A value that is
    // no number keeps its text.
    return ok ? QString::number(d, 'g', 15) : v.toString();
}

} // namespace

std::optional<UploadQso> storedUploadQso(Database& log, const QString& table, qint64 rowid)
{
    // A missing table is treated like a missing row, not as an error.
    if (!log.tableExists(table))
        return std::nullopt;
    QSqlQuery q = log.exec(
        QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(Database::quoteIdentifier(log.tableName(table))), {rowid});
    if (!q.next())
        return std::nullopt;
    const QSqlRecord rec = q.record();
    // A column the table lacks reads as null, so its field stays empty or zero.
    auto value = [&](const char* name) {
        const int i = rec.indexOf(QLatin1String(name));
        return i < 0 ? QVariant() : q.value(i);
    };
    auto text = [&](const char* name) { return value(name).toString(); };
    UploadQso u;
    u.callsign = RuleCallsign(text("Callsign"));
    u.date = storedDay(value("Date")).value_or(QDate());
    // When storedDay cannot read the stored date, the stored text is kept as it is.
    u.dateText = u.date.isValid() ? u.date.toString(QStringLiteral("dd/MM/yyyy")) : text("Date");
    u.startTime = text("STime");
    u.endTime = text("ETime");
    u.mhz = value("Band").toDouble();
    u.bandText = numberText(value("Band"));
    u.mode = text("Mode");
    u.power = text("Pwr");
    u.reportSent = text("ReportOut");
    u.reportRcvd = text("ReportIn");
    u.remarks = text("Remarks");
    u.user = text("User");
    u.qslIn = text("QSLIn");
    u.qslOut = text("QSLOut");
    u.prop = text("Prop");
    u.code = numberText(value("Code"));
    return u;
}

WaitingUploadFate waitingUploadFate(const OutboxEntry& e, Database* given)
{
    WaitingUploadFate f;
    f.callsign = e.callsign;
    f.record = e.record;
    // An entry linked to no row keeps its stored record and kind Send.
    if (e.recordKey <= 0 || e.logFile.isEmpty())
        return f;
    std::optional<UploadQso> q;
    try {
        std::shared_ptr<Database> opened;
        Database* log = given;
        // Only a log opened here is held by opened, which releases it when it leaves scope; a
        // given log stays the caller's.
        if (!log) {
            opened = Database::open(e.logFile, Database::Mode::ReadOnly);
            log = opened.get();
        }
        q = storedUploadQso(*log, e.logTable, e.recordKey);
    } catch (const QvError& err) {
        f.kind = WaitingUploadFate::Unreadable;
        f.reason = QStringLiteral("its log could not be read: ") + err.description();
        return f;
    }
    if (!q) {
        f.kind = WaitingUploadFate::Deleted;
        return f;
    }
    // From here on the callsign is the one stored now, even where the stored record is kept.
    f.callsign = q->callsign.trimmed();
    if (!e.context)
        return f;
    // The upload rules are applied only when the record can be rebuilt, that is, when the entry
    // has its context.
    if (skippedUploadCall(q->callsign)) {
        f.kind = WaitingUploadFate::Refused;
        f.reason = QStringLiteral("a call that is never uploaded");
        return f;
    }
    const UploadDataCheck check = checkUploadData(e.service, *q);
    if (!check.ok) {
        f.kind = WaitingUploadFate::Refused;
        f.reason = check.reason;
        return f;
    }
    f.record = buildUploadRecord(e.service, *q, *e.context);
    return f;
}

} // namespace qv
