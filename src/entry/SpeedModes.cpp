// Speed Log and Super Speed: the fills that cut the keys per QSO, and the
// report-sent focus rules they end in.
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/EntryKeys.h"
#include "entry/ReportRules.h"

#include "convert/ContestText.h"
#include "convert/LikePattern.h"
#include "settings/ErrorTrap.h"

namespace qv {

namespace {
// Runs every step; the first failure is logged once at the end.
class StepAll {
public:
    // Runs each step it is handed and catches any exception the step throws, so the steps that
    // follow still run.
    explicit StepAll(QString label) : label_(std::move(label)) {}
    void operator()(const std::function<void()>& body)
    {
        try {
            body();
        } catch (...) {
            // Only the first failure is kept. Later ones are dropped.
            if (!failure_)
                failure_ = std::current_exception();
        }
    }
    ~StepAll()
    {
        if (failure_) {
            ErrorTrap trap(label_);
            // The kept exception is rethrown inside ErrorTrap, so it is reported under the label
            // only once, when the steps are done.
            trap.run([&] { std::rethrow_exception(failure_); });
        }
    }

private:
    QString label_;
    std::exception_ptr failure_;
};
} // namespace

void EntryCore::fillFromLists()
{
    // The band, mode and power fills are independent steps. A failure in one does not skip the
    // others.
    StepAll step(QStringLiteral("LOGFORM_Sub_Speed"));
    step([&] {
        // A rig frequency always replaces the Band box, even when it holds text. With 'g' and 10
        // digits, 14.074 is written as "14.074".
        if (RigLogFreq > 0)
            data1_.setText(QsoField::Band, QString::number(RigLogFreq, 'g', 10));
        else if (data1_.text(QsoField::Band).isEmpty())
            data1_.setText(QsoField::Band, bandRestore(lists.band, bandTag, BandRestoreVariant::Click));
    });
    step([&] {
        if (data1_.text(QsoField::Mode).isEmpty())
            data1_.setText(QsoField::Mode, lists.mode);
    });
    step([&] {
        // Power is filled from the list only when the box is empty and the list's power does not
        // match the pattern "OFF".
        if (data1_.text(QsoField::Pwr).isEmpty() && !MatchesLikePattern(lists.power, QStringLiteral("OFF")))
            data1_.setText(QsoField::Pwr, lists.power);
    });
}

void EntryCore::Speed()
{
    if (data1_.text(QsoField::Callsign).isEmpty())
        return;
    fillFromLists();
    // After the fills, the cursor goes to the report-sent box.
    Q_EMIT focusRequested(QStringLiteral("ROUTText"));
}

void EntryCore::SuperSpeed()
{
    // Runs only with toolbar button 2 down, a callsign entered and a new record.
    if (!frame_->isToolbarButtonDown(2) || data1_.text(QsoField::Callsign).isEmpty() || !data1_.isNewRecord())
        return;
    fillFromLists();
    // Both reports get the same default for the list's mode, and each is filled only when its box
    // is empty.
    const QString report = defaultReport(lists.mode);
    if (data1_.text(QsoField::ReportOut).isEmpty())
        data1_.setText(QsoField::ReportOut, report);
    if (data1_.text(QsoField::ReportIn).isEmpty())
        data1_.setText(QsoField::ReportIn, report);
    // Without AutoReports, the fill stops and the cursor goes to Remarks. With it, propagation is
    // filled and the QSO is saved at once.
    if (!frame_->isMenuChecked(QStringLiteral("AutoReports"))) {
        Q_EMIT focusRequested(QStringLiteral("RemarksText"));
        return;
    }
    if (propVisible && !lists.prop.isEmpty())
        data1_.setText(QsoField::Prop, lists.prop);
    QString locator;
    saveQSO(logContext().LocalComputerName, locator);
}

// Returns the name of the control to focus next, or an empty string to leave the focus where it
// is.
QString EntryCore::reportSentFocus()
{
    const bool isNew = data1_.isNewRecord();
    if (contestMode()) {
        if (!isNew)
            return {};
        // In contest mode a new record's sent report is always overwritten with the serial text.
        // The received report takes the report part of that text only when it is empty.
        data1_.setText(QsoField::ReportOut, txtserialno);
        if (data1_.text(QsoField::ReportIn).isEmpty()) {
            data1_.setText(QsoField::ReportIn, SplitExchange(txtserialno).Report);
            return QStringLiteral("RINText");
        }
        return {};
    }
    // Outside contest mode, reports are filled only when AutoReports is on, the sent report is
    // empty and a callsign is entered.
    if (frame_->isMenuChecked(QStringLiteral("AutoReports")) && data1_.text(QsoField::ReportOut).isEmpty()
        && !data1_.text(QsoField::Callsign).isEmpty()) {
        const QString report = defaultReport(lists.mode);
        data1_.setText(QsoField::ReportOut, report);
        if (data1_.text(QsoField::ReportIn).isEmpty())
            data1_.setText(QsoField::ReportIn, report);
        return QStringLiteral("RemarksText");
    }
    return {};
}

} // namespace qv
