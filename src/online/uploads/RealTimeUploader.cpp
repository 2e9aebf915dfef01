#include "online/uploads/RealTimeUploader.h"

#include "entry/EntryContext.h"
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

namespace qv {

QString uploadDisplayName(UploadService s)
{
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
    place = [] {
        SavedQsoPlace p;
        if (!userConfig().LogDatabaseName.isEmpty())
            p.logFile = ProgramFolder::path(QStringLiteral("Logs/") + userConfig().LogDatabaseName);
        p.logTable = logContext().LogTableName;
        return p;
    };
    connect(&sender_, &UploadSender::answered, this, &RealTimeUploader::answered);
    connect(&sender_, &UploadSender::waiting, this, &RealTimeUploader::waiting);
    connect(&sender_, &UploadSender::paused, this, [this](UploadService, const QString& reason) {
        line_.setCaption(reason);
        line_.setRed(true);
        line_.setVisible(true);
    });
}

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
        Prompter::instance().message(QStringLiteral("ERROR: Modes.txt file mising"));
        return;
    }
    if (s == UploadService::Eqsl || s == UploadService::QslDesk)
        line_.setCaption(QString());
    const UploadQso q = UploadQso::fromBoxes(values);
    if (skippedUploadCall(q.callsign))
        return;
    line_.setRed(false);
    const bool promptOn = onlineSwitch(onlinekeys::UploadPrompt);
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
        if (onlineSwitch(onlinekeys::EqslAskMessage))
            ctx.eqslMessage = Prompter::instance().input(QStringLiteral("Include a QSL Message"), QStringLiteral("eQSL UPLOAD"));
        const QString configured = onlineSetting(onlinekeys::EqslMessage);
        if (ctx.eqslMessage.isEmpty() && onlineSwitch(onlinekeys::EqslMessageAll) && !configured.isEmpty())
            ctx.eqslMessage = configured;
    }

    OutboxEntry e;
    e.service = s;
    e.callsign = q.callsign.trimmed();
    e.record = buildUploadRecord(s, q, ctx);
    e.promptOn = promptOn;
    if (s == UploadService::Eqsl && !onlineSwitch(onlinekeys::EqslKeepQslOut) && values.Bookmark.isValid()) {
        const SavedQsoPlace p = place();
        e.logFile = p.logFile;
        e.logTable = p.logTable;
        e.recordKey = values.Bookmark.toLongLong();
    }
    if (outbox_.add(e) == 0) {
        line_.setCaption(QString::fromLatin1(rules.trappedLine));
        line_.setRed(rules.red);
        line_.setVisible(true);
        return;
    }
    if (s != UploadService::Eqsl)
        line_.setCaption(uploadDisplayName(s) + QStringLiteral(": ") + e.callsign + QStringLiteral(" queued"));
    sender_.kick();
}

void RealTimeUploader::answered(const OutboxEntry& e, const UploadOutcome& answer)
{
    UploadOutcome o = answer;
    // A reply's own text is shown plain and cut to fit on the screen.
    o.caption = replyForOperator(o.caption);
    if (o.markEqsl && e.recordKey > 0 && !e.logFile.isEmpty())
        markEqslSent(e.logFile, e.logTable, e.recordKey);
    const bool note = o.accepted && qsoBeingTyped && qsoBeingTyped();
    if (note && !o.messageBox.isEmpty())
        o.show = true;
    line_.apply(o);
    if (!o.errorLog.isEmpty() && ErrorLoggingOn())
        ErrorLog(o.errorLog, 0, QString());
    if (!o.messageBox.isEmpty() && !note)
        Prompter::instance().message(replyForOperator(o.messageBox));
}

void RealTimeUploader::waiting(const OutboxEntry& e, const QString& reason)
{
    line_.setCaption(uploadDisplayName(e.service) + QStringLiteral(": ") + e.callsign + QStringLiteral(" waits to be sent again (")
                     + replyForOperator(reason, 2, 200) + QLatin1Char(')'));
    line_.setRed(true);
    line_.setVisible(true);
}

} // namespace qv
