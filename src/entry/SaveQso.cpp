// Saving a QSO and what follows it.
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"

#include "convert/ContestText.h"
#include "convert/LikePattern.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"

namespace qv {

namespace {

QString serialText(const QString& report, float serial)
{
    return report + QString::number(qint64(serial)).rightJustified(3, QLatin1Char('0'));
}

} // namespace

void EntryCore::saveQSO(const QString& computerName, QString& dxLocator)
{
    // 1.
    setNotification(QString());
    // 2. No call, no QSO: END on a blank record goes back to the call.
    if (data1_.text(QsoField::Callsign).trimmed().isEmpty()) {
        Q_EMIT focusRequested(QStringLiteral("CallsignText"));
        return;
    }

    // Typed while the data control stood on no record: saved as the new QSO it
    // is, never dropped.
    data1_.keepTypedAsNew();
    // A new QSO is stored whole or not at all: the one rule asked of it as it
    // would be stored, and what breaks it told in the rule's own words, the QSO
    // on screen until the box is corrected. A stored QSO's edit is asked the
    // same rule when END leaves it (Data1_Validate).
    if (data1_.isNewRecord()) {
        // A call typed over without Enter is stored with its own entity, not
        // the one of the call before it: the first write of the row is the one
        // the award registers count.
        ErrorTrap lookup(QStringLiteral("LOGFORM_sub_SaveQSO_"));
        lookup.run([&] { resolveTypedEntity(); });
        if (!shownQsoWholeOrTold(QStringLiteral("QSO NOT SAVED"),
                                 QStringLiteral(" and save again: the QSO stays on screen until then.")))
            return;
        // The power list shows the power the QSO is made with: saved before an
        // Enter reached the list, the QSO stores what the list shows, as the
        // speed keys do, not an empty power beside a list that says "10".
        if (data1_.text(QsoField::Pwr).isEmpty() && !lists.power.isEmpty()
            && !MatchesLikePattern(lists.power, QStringLiteral("OFF")))
            data1_.setText(QsoField::Pwr, lists.power);
    }
    ErrorTrap trap(QStringLiteral("LOGFORM_sub_SaveQSO_"));
    trap.alwaysLog();
    const bool isNew = data1_.isNewRecord();
    bool stored = false;   // steps 7: the browsed record was left
    bool keptOnScreen = false;   // ... or could not be: its box has the focus
    const bool ok = trap.run([&] {
        // 5. The end time is the clock's while logging live; an end time typed
        // or handed over with the QSO (a digital-mode program's) is kept.
        trap.step(5);
        if (isNew && !frame_->isToolbarButtonDown(4) && frame_->isToolbarButtonDown(2)
            && data1_.text(QsoField::ETime).trimmed().isEmpty())
            data1_.setText(QsoField::ETime, TimeToHHMM(frame_->utcTimeCaption()));
        // 6.
        trap.step(6);
        const QString rigData = followUps_->rigAddDataText();
        if (isNew && !rigData.isEmpty()) {
            if (followUps_->rigAddDataToUser())
                data1_.setText(QsoField::User, AppendRigData(2, data1_.text(QsoField::User), rigData));
            else
                data1_.setText(QsoField::Remarks, AppendRigData(1, data1_.text(QsoField::Remarks), rigData));
        }
        // 7. END on a stored record: its edits are written by leaving it.
        if (!isNew) {
            trap.step(7);
            stored = true;
            SavingQSO = true;
            const bool left = data1_.recordCount() == 0 || data1_.moveLast();
            SavingQSO = false;
            if (!left) {
                keptOnScreen = true;
                return;   // the operator was told why; the record stays on screen
            }
            const bool contestFree = contestMode() && !chkLockContestData;
            const QString lastReport = contestFree ? data1_.text(QsoField::ReportOut) : QString();
            data1_.addNew();
            if (contestFree) {
                const ContestExchange ex = SplitExchange(lastReport);
                if (ex.Serial > 0) {
                    txtserialno = serialText(ex.Report, StepSerial(ex.Serial, 0));
                    Q_EMIT serialChanged();
                }
            }
            data1_.setText(QsoField::ReportOut, txtserialno);
            return;
        }
        // 8. The write.
        trap.step(8);
        SavingQSO = true;
        try {
            data1_.updateRecord();
        } catch (...) {
            SavingQSO = false;
            throw;
        }
        data1_.moveLast();
        SavingQSO = false;
    });
    if (!ok) {
        SavingQSO = false;
        reportWriteFailure(trap.fullLabel(), trap.errorNumber(), trap.errorDescription());
        return;
    }
    if (stored) {
        if (!keptOnScreen)
            Q_EMIT focusRequested(QStringLiteral("CallsignText"));
        return;
    }

    runFollowUps(computerName, dxLocator);

    // 13. - 17. The next QSO.
    ErrorTrap next(QStringLiteral("LOGFORM_sub_SaveQSO_"));
    next.alwaysLog();
    next.step(13);
    next.run([&] { data1_.addNew(); });
    next.step(14);
    next.run([&] {
        if (contestMode() && !chkLockContestData) {
            const ContestExchange ex = SplitExchange(txtserialno);
            if (ex.Serial > 0) {
                txtserialno = serialText(ex.Report, StepSerial(ex.Serial, 0));
                Q_EMIT serialChanged();
            }
        }
        if (contestMode() && chkLockContestData)
            data1_.setText(QsoField::ReportOut, txtserialno);
    });
    next.step(16);
    next.run([&] {
        if (followUps_->keyerContestReady() && contestMode())
            followUps_->keyerContestMessage();
    });
    showRecordCount();
    Q_EMIT focusRequested(QStringLiteral("CallsignText"));
}

bool EntryCore::typedQsoPending() const
{
    return data1_.holdsTypedQso();
}

bool EntryCore::settleTypedQsoAtQuit(bool ask, const QString& computerName)
{
    if (!typedQsoPending())
        return true;
    const QString call = data1_.text(QsoField::Callsign).trimmed();
    if (!ask) {
        // A scripted or unattended end: nobody said to save it.
        ErrorLog(QStringLiteral("LOGFORM_quit QSO not saved: ") + call, 0,
                 QStringLiteral("The QSO being typed was not saved"));
        data1_.dropNew();
        return true;
    }
    const auto answer = Prompter::instance().message(
        QStringLiteral("Save the QSO being typed?") + QChar(13) + call, QStringLiteral("END QUORVANE SESSION"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
    if (answer == QMessageBox::No) {
        data1_.dropNew();
        return true;
    }
    if (answer != QMessageBox::Yes)
        return false;
    QString locator;
    saveQSO(computerName, locator);
    // A save refused (a box empty, a date no date) keeps the QSO and the program.
    return !typedQsoPending();
}

// Steps 9 to 12. Each follow-up runs under its own guard, so a failing upload
// neither skips the other uploads nor the remote copy and the hand-over: the
// QSO is already in the log and every copy of it should still be made.
void EntryCore::runFollowUps(const QString& computerName, QString& dxLocator)
{
    const QsoValues values = [&] {
        QsoValues v = boxValues();
        if (data1_.recordset())
            v.Bookmark = data1_.recordset()->bookmark();
        return v;
    }();
    struct Upload {
        const char* menu;
        void (QsoFollowUps::*run)(const QsoValues&);
    };
    static const Upload uploads[] = {
        {"mnueQSLRealTimeUpload", &QsoFollowUps::eqslUpload},
        {"mnuHRDLOGRealTimeUpload", &QsoFollowUps::hrdLogUpload},
        {"mnuQRZLOGRealTimeUpload", &QsoFollowUps::qrzLogUpload},
        {"mnuHAMQTHLogRealTimeUpload", &QsoFollowUps::hamQthUpload},
        {"mnuQSLDeskRealTimeUpload", &QsoFollowUps::qslDeskUpload},
        {"mnuCLRealTimeUpload", &QsoFollowUps::clubLogUpload},
    };
    int n = 0;
    for (const Upload& u : uploads) {
        ++n;
        if (!frame_->isMenuChecked(QString::fromLatin1(u.menu)))
            continue;
        if (n == 1)
            datasetBookmark = values.Bookmark;
        ErrorTrap t(QStringLiteral("LOGFORM_sub_SaveQSO_9"));
        t.step(n);
        t.run([&] { (followUps_->*u.run)(values); });
    }
    ErrorTrap map(QStringLiteral("LOGFORM_sub_SaveQSO_"));
    map.step(10);
    map.run([&] {
        if (followUps_->mapPageLoaded())
            followUps_->mapLine(values, dxLocator);
    });
    ErrorTrap remote(QStringLiteral("LOGFORM_sub_SaveQSO_"));
    remote.alwaysLog().step(11);
    bool copying = false;
    const bool remoteOk = remote.run([&] {
        if (!followUps_->remoteCopyOn())
            return;
        copying = true;
        txtRemoteLogActive = QStringLiteral("Updating Remote Log");
        Q_EMIT notificationChanged();
        if (!followUps_->remoteCopy(values))
            throw QvError(0, QStringLiteral("Remote log copy failed"));
    });
    // A copy still on its way keeps "Updating Remote Log" and tells its own end.
    if (copying && !(remoteOk && followUps_->remoteCopyPending())) {
        txtRemoteLogActive = remoteOk ? QStringLiteral("Updated Remote Log") : QStringLiteral("ERROR Remote Log");
        Q_EMIT notificationChanged();
    }
    ErrorTrap udp(QStringLiteral("LOGFORM_sub_SaveQSO_"));
    udp.step(12);
    udp.run([&] {
        // A QSO that came from another copy of the program is not sent on.
        if (followUps_->udpHandOverReady() && MatchesLikePattern(computerName, logContext().LocalComputerName))
            followUps_->udpHandOver(values);
    });
}

} // namespace qv
