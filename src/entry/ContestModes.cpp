// The contest modes of the entry window: switching on and off, the SUS button
// and the options frame. Their effects elsewhere read contestMode().
#include "entry/EntryCore.h"
#include "entry/ReportRules.h"

#include "convert/ContestText.h"
#include "platform/db/Database.h"

namespace qv {

namespace {
const QString kSlick = QStringLiteral("mnuContestslick");
const QString kPlus = QStringLiteral("mnuContestPlus");
} // namespace

double EntryCore::currentQsoNumber() const
{
    Recordset* rs = data1_.recordset();
    // Without a recordset the number is 0.
    if (!rs)
        return 0;
    // A saved record returns its own number. A new one gets the next number: 41 in sqlite_sequence
    // gives 42.
    if (!data1_.isNewRecord() && data1_.hasCurrentRecord())
        return rs->value(QStringLiteral("QSONo")).toDouble();
    // A new record: the number the log will give it.
    const DatabasePtr db = rs->database();
    const QString table = rs->table();
    QVariant seq;
    if (db->tableExists(QStringLiteral("sqlite_sequence")))
        seq = db->scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {table});
    // When sqlite_sequence has no row for the table, the highest QSONo is used instead.
    if (!seq.isValid())
        seq = db->scalar(QStringLiteral("SELECT MAX(QSONo) FROM %1").arg(Database::quoteIdentifier(table)));
    return seq.toDouble() + 1;
}

void EntryCore::cutReportSent()
{
    // Only a new record is cut. An empty callsign clears ReportOut; otherwise only the report part
    // of the exchange remains.
    if (!data1_.isNewRecord())
        return;
    if (data1_.text(QsoField::Callsign).isEmpty())
        data1_.setText(QsoField::ReportOut, QString());
    else
        data1_.setText(QsoField::ReportOut, SplitExchange(data1_.text(QsoField::ReportOut)).Report.trimmed());
}

void EntryCore::contestMenu(bool slick)
{
    const QString mine = slick ? kSlick : kPlus;
    const QString other = slick ? kPlus : kSlick;
    // Choosing the checked mode again switches it off and unlocks the sent report.
    if (frame_->isMenuChecked(mine)) {
        frame_->setMenuChecked(mine, false);
        contest.serialFrameShown = false;
        contest.reportSentLocked = false;
        cutReportSent();
        Q_EMIT contestChanged();
        return;
    }
    frame_->setMenuChecked(mine, true);
    // The two contest modes exclude each other, and toolbar button 2 turns on the real-time
    // stamping that keyPress does.
    frame_->setMenuChecked(other, false);
    frame_->setToolbarButtonDown(2, true);
    contest.optionsShown = false;
    // The starting number is kept for the label and as the duplicate search's starting QSO.
    ContestStartQSONo = currentQsoNumber();
    contest.label = QStringLiteral("Contest Mode ") + QString::number(ContestStartQSONo);
    contest.labelRed = false;
    // A locked exchange keeps its serial text.
    if (!chkLockContestData) {
        txtserialno = contestStartExchange(txtserialno, lists.mode);
        Q_EMIT serialChanged();
    }
    contest.serialFrameShown = true;
    contest.reportSentLocked = true;
    contest.suspended = false;
    Q_EMIT contestChanged();
}

void EntryCore::contestOptions()
{
    contest.optionsShown = true;
    Q_EMIT contestChanged();
}

void EntryCore::cmdsuspend()
{
    if (contestMode()) {
        // 0 remembers Contestslick and 1 ContestPlus, so resuming re-checks the same menu.
        contest.suspendedMode = frame_->isMenuChecked(kSlick) ? 0 : 1;
        contest.reportSentLocked = false;
        frame_->setMenuChecked(kSlick, false);
        frame_->setMenuChecked(kPlus, false);
        contest.label = QStringLiteral("Contest Mode Suspended");
        contest.labelRed = true;
        contest.suspended = true;
        cutReportSent();
    } else {
        frame_->setMenuChecked(contest.suspendedMode == 0 ? kSlick : kPlus, true);
        contest.label = QStringLiteral("Contest Mode ") + QString::number(ContestStartQSONo);
        contest.labelRed = false;
        contest.reportSentLocked = true;
        contest.suspended = false;
        if (!chkLockContestData) {
            // Resuming uses exchangeForMode rather than contestStartExchange and keeps the
            // existing start number.
            txtserialno = exchangeForMode(txtserialno, lists.mode);
            Q_EMIT serialChanged();
        }
    }
    Q_EMIT contestChanged();
}

} // namespace qv
