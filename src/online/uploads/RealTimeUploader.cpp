/*
 * Runs the operator's side of each real-time upload and keeps waiting uploads in step with their
 * QSO. upload does the steps that need the operator at once, builds the ADIF record, adds it to
 * the outbox and kicks the sender. Before each request the sender calls checkBeforeSend; its
 * results come back through answered, waiting and paused, and all of these write to the message
 * line. checkBeforeSend and qsosRemoved both ask waitingUploadFate what became of an entry's row,
 * so an entry goes as its row now stands or is withdrawn. Two id sets carry state between calls:
 * withdrawLater_ holds entries the outbox could not give up, and deletedInFlight_ holds those
 * whose request was already out when their QSO was deleted.
 */
#include "online/uploads/RealTimeUploader.h"

#include "entry/EntryContext.h"
#include "logdb/QsoRemoval.h"
#include "online/follow/WaitingUpload.h"
#include "online/uploads/EqslMark.h"
#include "online/uploads/MessageLine.h"
#include "online/uploads/OnlineSettings.h"
#include "online/uploads/Outbox.h"
#include "online/uploads/ReplyText.h"
#include "online/uploads/UploadRecord.h"
#include "online/uploads/UploadRules.h"
#include "online/uploads/UploadSender.h"
#include "online/uploads/UploadServices.h"
#include "online/uploads/UploadSwitches.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QFileInfo>
#include <QHash>

#include <map>

namespace qv {

namespace {
// The line for uploads withdrawn as their QSO was deleted (who: "QSL Desk: ").
QString withdrawnLine(const QString& who, const QString& call)
{
    // who carries its own ": ", so "QSL Desk: " and "K1ABC" give "QSL Desk: upload of K1ABC
    // withdrawn, as the QSO was deleted"; qsosRemoved passes a joined list such as "eQSL, Club
    // Log: ".
    return who + QStringLiteral("upload of ") + call + QStringLiteral(" withdrawn, as the QSO was deleted");
}
} // namespace

QString uploadDisplayName(UploadService s)
{
    // Indexed by the service's number, like kRules in UploadRules.cpp, so both lists must keep the
    // order of UploadService and a new service needs an entry in each.
    static const char* names[] = {"eQSL", "HRDLog", "QRZ Log", "HamQTH Log", "QSL Desk", "Club Log"};
    return QString::fromLatin1(names[int(s)]);
}

RealTimeUploader::RealTimeUploader(Outbox& outbox, UploadSender& sender, MessageLine& line, UploadSwitches& switches,
                                   QObject* parent)
    : QObject(parent)
    , outbox_(outbox)
    , sender_(sender)
    , line_(line)
    , switches_(switches)
{
    // Read at each upload, so a change of log or table is seen. With no log name set, logFile
    // stays empty, and answered then marks nothing for eQSL.
    place = [] {
        SavedQsoPlace p;
        if (!userConfig().LogDatabaseName.isEmpty())
            p.logFile = ProgramFolder::path(QStringLiteral("Logs/") + userConfig().LogDatabaseName);
        p.logTable = logContext().LogTableName;
        return p;
    };
    // Runs before every request, so an entry can be rebuilt from its row or withdrawn at the last
    // moment.
    sender_.setCheck([this](OutboxEntry& e) { return checkBeforeSend(e); });
    connect(&sender_, &UploadSender::answered, this, &RealTimeUploader::answered);
    connect(&sender_, &UploadSender::waiting, this, &RealTimeUploader::waiting);
    // The paused service's entries stay in the outbox; only the reason is shown, in red.
    connect(&sender_, &UploadSender::paused, this, [this](UploadService, const QString& reason) {
        line_.setCaption(reason);
        line_.setRed(true);
        line_.setVisible(true);
    });
}

// Returns true when the upload must stop, after telling the operator why. Most checks run only
// with the upload question on. The QRZ Log key is always checked, and eQSL is never checked here.
// The HamQTH password case returns on its own, because it also calls PromptHamQTHLogMessage on the
// switches.
bool RealTimeUploader::credentialsMissing(UploadService s, bool promptOn)
{
    using namespace onlinekeys;
    using namespace onlinesecrets;
    QString message;
    switch (s) {
    case UploadService::Eqsl:
        break;
    case UploadService::HrdLog:
        if (!promptOn)
            break;
        if (onlineSetting(HrdLogCallsign).isEmpty())
            message = QStringLiteral("HRDLog; Callsign not set");
        else if (onlineSecret(HrdLogCode).isEmpty())
            message = QStringLiteral("HRDLog User Code not set");
        break;
    case UploadService::QrzLog:
        if (onlineSecret(QrzLogKey).isEmpty())
            message = QStringLiteral("No QRZ LOG Key set");
        break;
    case UploadService::HamQth:
        if (!promptOn)
            break;
        if (onlineSetting(HamQthCallsign).isEmpty()) {
            message = QStringLiteral("HamQTH Log; Callsign not set");
        } else if (onlineSecret(onlinesecrets::HamQthPassword).isEmpty()) {
            Prompter::instance().message(QStringLiteral("HamQTH Log Password not set"));
            switches_.PromptHamQTHLogMessage();
            return true;
        }
        break;
    case UploadService::QslDesk:
        if (promptOn && userConfig().identity.OperatorCallsign.isEmpty())
            message = QStringLiteral("QSL Desk; Callsign not set");
        break;
    case UploadService::ClubLog: {
        if (!promptOn)
            break;
        const bool noPassword = onlineSecret(ClubLogPassword).isEmpty();
        const bool noEmail = onlineSetting(ClubLogEmail).isEmpty();
        if (noPassword && noEmail)
            message = QStringLiteral("No Club Log email and Password set");
        else if (noPassword)
            message = QStringLiteral("No Club Log Password set");
        else if (noEmail)
            message = QStringLiteral("No Club Log email set");
        break;
    }
    }
    if (message.isEmpty())
        return false;
    Prompter::instance().message(message);
    return true;
}

void RealTimeUploader::upload(UploadService s, const QsoValues& values, bool merge)
{
    const UploadRules& rules = uploadRules(s);
    // 1. Without the modes table no mode can be checked.
    if (!QFileInfo::exists(ProgramFolder::path(QStringLiteral("Data/modes.txt")))) {
        // Stops before the question, so the operator is asked nothing when no mode can be checked.
        Prompter::instance().message(QStringLiteral("ERROR: Modes.txt file mising"));
        return;
    }
    // Only eQSL and QSL Desk clear an old caption here; the others keep theirs until they set a
    // new one.
    if (s == UploadService::Eqsl || s == UploadService::QslDesk)
        line_.setCaption(QString());
    const UploadQso q = UploadQso::fromBoxes(values);
    // Skipped calls such as "CQ" or "TEST1" return silently, with the line untouched.
    if (skippedUploadCall(q.callsign))
        return;
    line_.setRed(false);
    const bool promptOn = onlineSwitch(onlinekeys::UploadPrompt);
    // The question comes before the credential checks, so answering No never brings up a settings
    // message. The merge question replaces the service's own.
    if (promptOn) {
        const QString question = merge ? QStringLiteral("Do you want to merge this QSO at Club Log?")
                                       : QString::fromLatin1(rules.question);
        if (Prompter::instance().message(question, {}, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes)
            return;
    }
    if (credentialsMissing(s, promptOn))
        return;
    const UploadDataCheck check = checkUploadData(s, q);
    // The caption is set for every service, but the line is made visible for all except eQSL. A
    // log entry is written only when checkUploadData gave a label, which happens for eQSL, QRZ Log
    // and Club Log.
    if (!check.ok) {
        line_.setCaption(QString::fromLatin1(rules.dataErrorLine) + QStringLiteral(": ") + check.reason);
        line_.setRed(rules.red);
        if (s != UploadService::Eqsl)
            line_.setVisible(true);
        if (!check.logLabel.isEmpty() && ErrorLoggingOn())
            ErrorLog(check.logLabel, 0, QStringLiteral("QSO data error"));
        return;
    }

    UploadRecordContext ctx;
    ctx.stationCallsign = logContext().StationCallsign;
    ctx.operatorCallsign = userConfig().identity.OperatorCallsign;
    ctx.qrzLogCallsign = onlineSetting(onlinekeys::QrzLogCallsign);
    ctx.hamQthCallsign = onlineSetting(onlinekeys::HamQthCallsign);
    ctx.merge = merge;
    if (s == UploadService::Eqsl) {
        line_.setCaption(QStringLiteral("uploading to eQSL"));
        // An asked message wins. The configured one fills in only when nothing was typed,
        // EqslMessageAll is on and a message is configured.
        if (onlineSwitch(onlinekeys::EqslAskMessage))
            ctx.eqslMessage = Prompter::instance().input(QStringLiteral("Include a QSL Message"), QStringLiteral("eQSL UPLOAD"));
        const QString configured = onlineSetting(onlinekeys::EqslMessage);
        if (ctx.eqslMessage.isEmpty() && onlineSwitch(onlinekeys::EqslMessageAll) && !configured.isEmpty())
            ctx.eqslMessage = configured;
    }

    OutboxEntry e;
    e.service = s;
    e.callsign = q.callsign.trimmed();
    // The record is built now. The context is stored with it so the record can be built again from
    // the row as stored when its turn comes.
    e.record = buildUploadRecord(s, q, ctx);
    e.promptOn = promptOn;
    e.context = ctx;
    // Every upload knows its QSO's row, so it follows the QSO's edits and
    // delete while it waits; eQSL's acceptance marks that row unless kept out.
    if (values.Bookmark.isValid()) {
        const SavedQsoPlace p = place();
        e.logFile = p.logFile;
        e.logTable = p.logTable;
        e.recordKey = values.Bookmark.toLongLong();
        e.markEqsl = s == UploadService::Eqsl && !onlineSwitch(onlinekeys::EqslKeepQslOut);
    }
    // add gives 0 when the entry could not be stored; the upload is then lost, and the service's
    // own line says so.
    if (outbox_.add(e) == 0) {
        line_.setCaption(QString::fromLatin1(rules.trappedLine));
        line_.setRed(rules.red);
        line_.setVisible(true);
        return;
    }
    // eQSL keeps its "uploading to eQSL" caption; the others show, for example, "Club Log: K1ABC
    // queued".
    if (s != UploadService::Eqsl)
        line_.setCaption(uploadDisplayName(s) + QStringLiteral(": ") + e.callsign + QStringLiteral(" queued"));
    sender_.kick();
}

void RealTimeUploader::answered(const OutboxEntry& e, const UploadOutcome& answer)
{
    UploadOutcome o = answer;
    // A reply's own text is shown plain and cut to fit on the screen.
    o.caption = replyForOperator(o.caption);
    // Taken out of the set at every answer, so an id is never kept past its reply.
    const bool qsoGone = deletedInFlight_.remove(e.id);
    // eQSL is marked only when the service asks for it, the entry allowed it, the row and file are
    // known and the QSO was not deleted while the request was out.
    if (o.markEqsl && e.markEqsl && e.recordKey > 0 && !e.logFile.isEmpty() && !qsoGone)
        markEqslSent(e.logFile, e.logTable, e.recordKey);
    // While a QSO is being typed, an accepted answer's box text goes on the line instead of into a
    // message box, so the typed keys stay in the boxes.
    const bool note = o.accepted && qsoBeingTyped && qsoBeingTyped();
    if (note && !o.messageBox.isEmpty())
        o.show = true;
    line_.apply(o);
    if (!o.errorLog.isEmpty() && ErrorLoggingOn())
        ErrorLog(o.errorLog, 0, QString());
    if (!o.messageBox.isEmpty() && !note)
        Prompter::instance().message(replyForOperator(o.messageBox));
}

void RealTimeUploader::tell(const QString& text, bool red)
{
    line_.setCaption(text);
    line_.setRed(red);
    line_.setVisible(true);
}

bool RealTimeUploader::withdraw(const OutboxEntry& e)
{
    // When removal fails, the id is remembered; checkBeforeSend then refuses to send it and tries
    // the removal again, and the failure is logged.
    if (outbox_.remove(e.id)) {
        withdrawLater_.remove(e.id);
        return true;
    }
    withdrawLater_.insert(e.id);
    if (ErrorLoggingOn())
        ErrorLog(QStringLiteral("Sub_WithdrawUpload"), 0, QStringLiteral("Uploads.db: entry %1 not taken out").arg(e.id));
    return false;
}

SendCheck RealTimeUploader::checkBeforeSend(OutboxEntry& e)
{
    const QString service = uploadDisplayName(e.service) + QStringLiteral(": ");
    // Checked first. The entry is reported Withdrawn even if this second removal fails too, so it
    // is never sent.
    if (withdrawLater_.contains(e.id)) {
        // Withdrawn at its QSO's delete while the outbox could not be written.
        if (withdraw(e))
            tell(withdrawnLine(service, e.callsign), false);
        return {SendCheck::Withdrawn, {}};
    }
    const WaitingUploadFate f = waitingUploadFate(e);
    switch (f.kind) {
    case WaitingUploadFate::Send:
        // The outbox is written before the request goes, so a retry after a failed send uses the
        // rebuilt record.
        if (f.record != e.record) {
            // Kept as it goes, so the outbox holds what the service was sent.
            outbox_.replaceRecord(e.id, f.callsign, f.record);
            e.record = f.record;
            e.callsign = f.callsign;
        }
        return {};
    case WaitingUploadFate::Deleted:
        if (withdraw(e))
            tell(withdrawnLine(service, e.callsign), false);
        return {SendCheck::Withdrawn, {}};
    case WaitingUploadFate::Refused:
        if (withdraw(e))
            tell(service + f.callsign + QStringLiteral(" not uploaded: as edited, ") + f.reason, true);
        return {SendCheck::Withdrawn, {}};
    // An unreadable row is not a verdict: the entry waits, and the reason goes back to the sender.
    case WaitingUploadFate::Unreadable:
        break;
    }
    return {SendCheck::Later, f.reason};
}

void RealTimeUploader::qsosRemoved(Database& log, const QList<RemovedQso>& removed)
{
    // What became of a QSO's waiting uploads, in the order the line tells it:
    // the last, the one the operator most needs, stays on the line.
    enum Told { Follows, AsSaved, Withdrawn, Refused, OnItsWay, OnItsWayEdited, NotWithdrawn };
    // The log's waiting entries read once, by the row they wait for (a bulk
    // edit tells thousands of QSOs, most with none).
    QHash<qint64, std::vector<OutboxEntry>> waiting;
    // Keyed by row id. For each removed QSO the lookup is then a hash probe, not an outbox query.
    for (OutboxEntry& e : outbox_.linkedToLog(log.path()))
        waiting[e.recordKey].push_back(std::move(e));
    for (const RemovedQso& r : removed) {
        const auto linked = waiting.constFind(r.rowid);
        if (linked == waiting.constEnd())
            continue;
        // One line for each fate, naming every service it befell.
        std::map<std::pair<Told, QString>, QStringList> told;
        QString call = r.callsign.trimmed();
        for (const OutboxEntry& e : linked.value()) {
            // The row id is matched only within the same log table, compared without case.
            if (e.logTable.compare(r.table, Qt::CaseInsensitive) != 0)
                continue;
            const QString name = uploadDisplayName(e.service);
            const WaitingUploadFate f = waitingUploadFate(e, &log);
            // An entry whose request is out is left in the outbox. Its answer arrives as usual; a
            // deleted QSO is recorded in deletedInFlight_ so that answered marks nothing.
            if (sender_.sendingId(e.service) == e.id) {
                // Its request is out already: the answer comes as ever, and
                // marks nothing when the QSO is gone.
                if (f.kind == WaitingUploadFate::Deleted)
                    deletedInFlight_.insert(e.id);
                told[{f.kind == WaitingUploadFate::Deleted ? OnItsWay : OnItsWayEdited, QString()}] << name;
                continue;
            }
            switch (f.kind) {
            case WaitingUploadFate::Send:
                if (f.record != e.record)
                    outbox_.replaceRecord(e.id, f.callsign, f.record);
                call = f.callsign;
                // An entry of an earlier version has no context to build its
                // record again: it goes as it was saved.
                told[{e.context ? Follows : AsSaved, QString()}] << name;
                break;
            case WaitingUploadFate::Deleted:
                // A failed withdrawal becomes NotWithdrawn, which tells the operator the entry
                // will still not be sent.
                told[{withdraw(e) ? Withdrawn : NotWithdrawn, QString()}] << name;
                break;
            case WaitingUploadFate::Refused:
                call = f.callsign;
                // The reason is part of the map key, so two different refusals give two lines.
                told[{withdraw(e) ? Refused : NotWithdrawn, f.reason}] << name;
                break;
            case WaitingUploadFate::Unreadable:
                // Read again at its turn.
                break;
            }
        }
        // std::map orders the lines by Told, then by reason. Each tell replaces the caption, so
        // the last fate in the enum's order is the one left on the line.
        for (const auto& [what, services] : told) {
            const QString who = services.join(QStringLiteral(", ")) + QStringLiteral(": ");
            const QString upload = who + QStringLiteral("upload of ") + call;
            switch (what.first) {
            case Follows:
                tell(who + call + QStringLiteral(" waits to go as edited"), false);
                break;
            case AsSaved:
                tell(who + call + QStringLiteral(" waits to go as first saved, not as edited"), true);
                break;
            case Withdrawn:
                tell(withdrawnLine(who, call), false);
                break;
            case Refused:
                tell(who + call + QStringLiteral(" not uploaded: as edited, ") + what.second, true);
                break;
            case OnItsWay:
                tell(upload + QStringLiteral(" was already on its way when the QSO was deleted"), true);
                break;
            case OnItsWayEdited:
                tell(upload + QStringLiteral(" was already on its way before the edit"), true);
                break;
            case NotWithdrawn:
                tell(upload + QStringLiteral(" could not be withdrawn now (Uploads.db busy); it will not be sent"), true);
                break;
            }
        }
    }
}

void RealTimeUploader::waiting(const OutboxEntry& e, const QString& reason)
{
    line_.setCaption(uploadDisplayName(e.service) + QStringLiteral(": ") + e.callsign + QStringLiteral(" waits to be sent again (")
                     + replyForOperator(reason, 2, 200) + QLatin1Char(')'));
    line_.setRed(true);
    line_.setVisible(true);
}

} // namespace qv
