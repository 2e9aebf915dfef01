/*
 * Handles keys in the entry window's callsign box. keyPress filters each key and stamps an empty
 * date and start time. On Enter it runs enter, a chain of numbered steps under ErrorTrap: auto
 * texts, the contest duplicate test, trimming, the country look-up, the worked-before search, net
 * list, member lists, callbook, manager, info link, the speed modes, map, HamCap and the focus
 * hand-over. keyUp feeds the keyer and runs the search as the operator types. RoadServices is the
 * default route to windows that are not open, and notes gathered along the road end in the info
 * line.
 */
#include "entry/CallsignRoad.h"

#include "entry/DupeSearch.h"
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/EntryKeys.h"
#include "entry/EntryNeighbours.h"
#include "entry/LookupServices.h"
#include "entry/popups/PopWindows.h"
#include "entry/search/LogQuery.h"

#include "callsign/Wpx.h"
#include "convert/ContestText.h"
#include "convert/LikePattern.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QApplication>

namespace qv {

bool RoadServices::allowDuplicate(const QString& callsign)
{
    (void)callsign;
    // The callsign is not used; the question is asked over whichever window is active.
    return askDuplicateAllowed(QApplication::activeWindow());
}

void RoadServices::searchLogFast(const LogSearch& search)
{
    lastSearch = search;
    SearchLogFast(LogQuery{search.sql, search.binds, search.title}, search.callsign, !search.allowCopy);
}

namespace {

QString sortDirection()
{
    // Only "DESC", in any case, sorts downward; any other value, including empty, gives ascending.
    return userConfig().options.LookupSortDirection.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("DESC")
        : QStringLiteral("ASC");
}
} // namespace

int CallsignRoad::keyPress(int code)
{
    BoundRecord& rec = core_.Data1();
    // Every key marks the callsign as pending; only Enter clears it.
    core_.CallsignPending = true;
    const CallsignKey k = callsignKey(code);
    // A key that callsignKey maps to code 0 is swallowed before any other flag or stamp changes.
    if (k.code == 0)
        return 0;
    if (k.editsCallsign)
        core_.CallsignChanged = true;
    if (k.enter)
        core_.CallsignPending = false;

    // The QSO takes the frame's UTC date and time from the second key on.
    EntryFrame& frame = core_.frame();
    const bool hasText = !rec.text(QsoField::Callsign).isEmpty();
    // Date and time are set only when empty, so an earlier stamp is never overwritten. The box
    // text read here does not yet include the key being pressed.
    if (frame.isToolbarButtonDown(2)) {
        if (hasText) {
            if (rec.text(QsoField::Date).isEmpty())
                rec.setText(QsoField::Date, rec.dateText(frame.utcDate()));
            if (rec.text(QsoField::STime).isEmpty())
                rec.setText(QsoField::STime, TimeToHHMM(frame.utcTimeCaption()));
        }
    } else if (userConfig().options.KeepDateCurrent && rec.isNewRecord() && hasText
               && rec.text(QsoField::Date).isEmpty() && !core_.dateTag.isEmpty()) {
        rec.setText(QsoField::Date, core_.dateTag);
    }

    // Any key other than Enter clears the message label and the info line, and the box gets the
    // key's code.
    if (!k.enter) {
        lblinfo.clear();
        core_.setInfo(QString());
        return k.code;
    }
    // Enter returns 0 so the box never receives the Enter character itself.
    enter();
    return 0;
}

bool CallsignRoad::skipRule(const QString& call) const
{
    // "CQ" must match exactly, but TEST and STATION match anywhere in the call, so "W1TEST" is
    // skipped too.
    return call.isEmpty() || call.compare(QLatin1String("CQ"), Qt::CaseInsensitive) == 0
        || call.contains(QLatin1String("TEST"), Qt::CaseInsensitive)
        || call.contains(QLatin1String("STATION"), Qt::CaseInsensitive);
}

void CallsignRoad::enter()
{
    BoundRecord& rec = core_.Data1();
    EntryFrame& frame = core_.frame();
    RoadServices& services = core_.roadServices();
    const UserConfig& cfg = userConfig();

    // The notification is set even when the call is skipped below.
    core_.txtRemoteLogActive = QStringLiteral("REMOTE LOGGING");
    Q_EMIT core_.notificationChanged();
    core_.CallsignPending = false;
    if (skipRule(rec.text(QsoField::Callsign))) {
        Q_EMIT core_.tabRequested();
        return;
    }

    // Until a duplicate is allowed an error stops the road where it occurred;
    // after YES every later step is still tried.
    bool allowed = false;
    bool stopped = false;
    // Once a step fails, every later step is skipped unless step 4 set allowed, after which
    // failures are only trapped.
    auto step = [&](int n, const std::function<void()>& body) {
        if (stopped)
            return;
        ErrorTrap trap(QStringLiteral("LOGFORM_callsignKP "));
        trap.step(n);
        if (!trap.run(body) && !allowed)
            stopped = true;
    };

    step(3, [&] {
        if (!rec.isNewRecord())
            return;
        if (cfg.options.AutoTextRemarksOn && !cfg.options.AutoTextRemarks.isEmpty())
            rec.setText(QsoField::Remarks, cfg.options.AutoTextRemarks);
        if (cfg.options.AutoTextUserOn && !cfg.options.AutoTextUser.isEmpty())
            rec.setText(QsoField::User, cfg.options.AutoTextUser);
    });
    bool searched = false;
    bool go = true;
    // go is false when the operator refused the duplicate. searched tells step 8 that the search
    // page already shows the earlier QSO.
    step(4, [&] { go = duplicateTest(rec.text(QsoField::Callsign).trimmed(), searched, allowed); });
    // The road also ends here when step 4 itself failed.
    if (stopped || !go)
        return;
    step(5, [&] {
        const QString call = rec.text(QsoField::Callsign);
        if (call.trimmed() != call)
            rec.setText(QsoField::Callsign, call.trimmed());
    });
    // Read after step 5, so every later step uses the trimmed call.
    const QString call = rec.text(QsoField::Callsign);
    step(6, [&] {
        if (frame.isMenuChecked(QStringLiteral("mnuRovermode")) && rec.text(QsoField::User).isEmpty())
            rec.setText(QsoField::User, core_.RoverTitleText);
    });
    step(7, [&] { core_.lookUpCountry(); });
    step(8, [&] {
        if (!searched)
            workedBefore(call);
    });
    step(9, [&] { netList(call); });
    step(10, [&] { core_.memberListsLookUp(call); });
    QStringList notes;
    // Empty texts are dropped, so the joined line has no doubled blanks.
    auto note = [&notes](const QString& text) {
        if (!text.isEmpty())
            notes << text;
    };
    step(11, [&] { note(callbookStep(call)); });
    step(12, [&] { managerToRemarks(call); });
    step(13, [&] { note(managerWindowStep(call)); });
    step(14, [&] {
        if (!core_.checkinfolink(call))
            return;
        services.showInfoLink(call);
        if (lookupServices().infoLinks)
            lookupServices().infoLinks(call);
        else
            note(call + QStringLiteral(" has an InfoLink. ") + notAvailableText(QStringLiteral("The InfoLink window")));
    });
    bool ended = false;
    // In real-time mode a new QSO in a speed mode ends the road here, and the map, HamCap and
    // focus steps never run.
    step(15, [&] {
        if (!rec.isNewRecord() || !frame.isToolbarButtonDown(2))
            return;
        if (frame.isMenuChecked(QStringLiteral("mnuContestslick")) || frame.isMenuChecked(QStringLiteral("mnuContestPlus"))
            || frame.isMenuChecked(QStringLiteral("SpeedLog"))) {
            ended = true;
            core_.Speed();
        } else if (frame.isMenuChecked(QStringLiteral("SuperSpeed"))) {
            ended = true;
            core_.SuperSpeed();
        }
    });
    // Notes are shown only when no step failed.
    if (!stopped && ended)
        core_.setInfo(notes.join(QLatin1Char(' ')));
    if (stopped || ended)
        return;
    step(16, [&] { mapStep(); });
    step(17, [&] { hamCapStep(call); });
    step(18, [&] {
        if (frame.isToolbarButtonDown(2))
            Q_EMIT core_.focusRequested(QStringLiteral("BandList"));
        else
            Q_EMIT core_.tabRequested();
    });
    step(19, [&] {
        core_.CallsignPending = false;
        lblinfo.clear();
        // What the road could not do is told after it.
        core_.setInfo(notes.join(QLatin1Char(' ')));
    });
}

bool CallsignRoad::duplicateTest(const QString& call, bool& searched, bool& allowed)
{
    EntryFrame& frame = core_.frame();
    RoadServices& services = core_.roadServices();
    BoundRecord& rec = core_.Data1();
    // Outside the two contest modes there is no duplicate test.
    if (!frame.isMenuChecked(QStringLiteral("mnuContestslick")) && !frame.isMenuChecked(QStringLiteral("mnuContestPlus")))
        return true;
    // n stays 0 when contest duplicates are not checked, so the question below is never asked.
    double n = 0;
    if (core_.chkContestDuplicates) {
        const DatabasePtr db = rec.database();
        const QString path = db ? db->path() : QString();
        const QString table = logContext().LogTableName;
        // With this option the search passes the current band and mode; without it, 0 and an empty
        // mode.
        if (core_.chkIgnoreBandDuplicates)
            n = DupeSearchQSONo(path, table, call, core_.ContestStartQSONo, bandValue(core_.lists.band),
                                core_.lists.mode);
        else
            n = DupeSearchQSONo(path, table, call, core_.ContestStartQSONo, 0, QString());
        // The search page shows the earlier QSO (or nothing).
        const QString quoted = db ? Database::quoteIdentifier(db->tableName(table)) : table;
        services.searchLogFast({QStringLiteral("SELECT * FROM %1 WHERE QSONo = ?").arg(quoted), {n}, QString(),
                                QString(), true});
        searched = true;
    }
    // Only a new record with an earlier QSO found is questioned, and only when the keyer has not
    // already allowed the duplicate.
    if (n > 0 && rec.isNewRecord() && !core_.KeyerAllowDuplicate) {
        if (!services.allowDuplicate(call)) {
            if (services.keyerWindowOpen())
                services.sendToWinkey(QStringLiteral("Duplicate"));
            // NO empties the callsign, date and time so the QSO starts again.
            rec.setText(QsoField::Callsign, QString());
            rec.setText(QsoField::Date, QString());
            rec.setText(QsoField::STime, QString());
            Q_EMIT core_.focusRequested(QStringLiteral("CallsignText"));
            return false;
        }
        if (services.keyerWindowOpen())
            services.sendToWinkey(QStringLiteral("Contest1"));
        allowed = true;
        Q_EMIT core_.focusRequested(QStringLiteral("CallsignText"));
        return true;
    }
    if (services.keyerWindowOpen())
        services.sendToWinkey(QStringLiteral("Contest1"));
    return true;
}

void CallsignRoad::workedBefore(const QString& call)
{
    const QString table = logContext().LogTableName;
    const DatabasePtr db = core_.Data1().database();
    if (call.isEmpty() || table.isEmpty() || !db)
        return;
    // The pattern comes from GetBaseCall, which is told whether similar calls are on.
    const QString pattern = GetBaseCall(call, true, userConfig().options.SimilarCallsOn);
    const QString dir = sortDirection();
    // The newest or oldest QSO comes first, following the configured direction, and QSONo breaks
    // ties.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE jet_like(Callsign, ?) ORDER BY Date %2, STime %2, QSONo ASC")
                            .arg(Database::quoteIdentifier(db->tableName(table)), dir);
    core_.roadServices().searchLogFast({sql, {pattern}, pattern, QString(), true});
}

void CallsignRoad::netList(const QString& call)
{
    if (!core_.frame().isToolbarButtonDown(4) || call.isEmpty())
        return;
    // Each stored entry is used as a pattern, so a call matching any of them is not added again.
    for (const QString& entry : core_.NetList)
        if (MatchesLikePattern(call, entry))
            return;
    core_.NetList << call;
    Q_EMIT core_.netListChanged();
}

void CallsignRoad::keyUp()
{
    RoadServices& services = core_.roadServices();
    const QString call = core_.Data1().text(QsoField::Callsign);
    // The keyer gets the call on every key release, even when the typing-time search is off.
    if (services.keyerWindowOpen())
        services.keyerDxCallsign(call);
    if (!userConfig().options.ActiveSearchOn)
        return;
    const QString table = logContext().LogTableName;
    const DatabasePtr db = core_.Data1().database();
    const QString dir = sortDirection();
    // quoted is empty when there is no database or table, or when the table does not exist.
    const QString quoted = db && !table.isEmpty() && db->tableExists(table) ? Database::quoteIdentifier(db->tableName(table))
                                                                             : QString();
    if (call.size() <= 1 || quoted.isEmpty()) {
        // No callsign can match: the search page is emptied.
        services.searchLogFast({quoted.isEmpty() ? QString() : QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(quoted), {},
                                QString(), QStringLiteral("Not Found"), false});
        return;
    }
    // With similar calls on, a call of three or more characters matches anywhere, e.g. "K1A"
    // becomes "*K1A*". Otherwise it matches as a prefix, e.g. "K1" becomes "K1*".
    const QString pattern = userConfig().options.SimilarCallsOn && call.size() > 2
        ? QString(QLatin1Char('*') + call + QLatin1Char('*'))
        : QString(call + QLatin1Char('*'));
    services.searchLogFast({QStringLiteral("SELECT * FROM %1 WHERE jet_like(Callsign, ?) ORDER BY Callsign %2, Date, STime")
                                .arg(quoted, dir),
                            {pattern}, call, call, false});
}

} // namespace qv
