/*
 * Drives the log check robot. It keeps a panel's state (ticks, enabled flags, captions,
 * visibility) and runs two walks over the bound log record Data1, applying RobotUpdate and
 * correctEntity to each QSO that skipQso lets through. Robotcheck walks the whole log forward or
 * backward until the end, Stop, or a failed write. RobotcheckSearchPage visits the QSO numbers the
 * search page service lists. Both walks wrap their award register calls in RobotAwardWalk and
 * RobotQsoCheck, count a QSO as stored only after the move away has written its edit, and end in
 * finishWalk. Start and search page refuse to run while the other walk runs, and changed is
 * emitted after each state change.
 */
#include "entry/robot/LogCheckRobot.h"

#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/QsoFields.h"
#include "entry/robot/RobotAwardCalls.h"
#include "convert/SystemLaunch.h"
#include "platform/LineEnds.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/ProgramFolder.h"
#include "settings/ErrorTrap.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>
#include <utility>

namespace qv {

namespace {
// The award registers' part of a walk: begun with it, told of each QSO done,
// ended on every way out (before the walk's end is shown).
class RobotAwardWalk {
public:
    // beginWalk in the constructor and endWalk in the destructor pair up on any exit from the
    // walk's scope.
    explicit RobotAwardWalk(RobotAwardCalls& calls) : calls_(calls) { calls_.beginWalk(); }
    ~RobotAwardWalk() { calls_.endWalk(); }
    RobotAwardWalk(const RobotAwardWalk&) = delete;
    RobotAwardWalk& operator=(const RobotAwardWalk&) = delete;
    void step() { calls_.walkStep(); }

private:
    RobotAwardCalls& calls_;
};

// One QSO's check: the register calls it makes are rehearsed and kept until
// the QSO's row stands as the robot left it (countStored).
class RobotQsoCheck {
public:
    // endQso runs when the check's scope closes, right after RobotUpdate and correctEntity, before
    // the move that writes the edit.
    RobotQsoCheck(RobotAwardCalls& calls, qint64 rowid) : calls_(calls) { calls_.beginQso(rowid); }
    ~RobotQsoCheck() { calls_.endQso(); }
    RobotQsoCheck(const RobotQsoCheck&) = delete;
    RobotQsoCheck& operator=(const RobotQsoCheck&) = delete;

private:
    RobotAwardCalls& calls_;
};

// The stored QSO the record stands on.
qint64 currentRow(const BoundRecord& rec)
{
    // The recordset bookmark serves as the row id; 0 when there is no recordset.
    return rec.recordset() ? rec.recordset()->bookmark().toLongLong() : 0;
}
} // namespace


namespace {

// Button captions; same compares them case-insensitively, and a caption other than these means a
// walk is running.
const QString kStart = QStringLiteral("START");
const QString kStop = QStringLiteral("STOP");

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The award registers behind the boxes: a box whose update the program lacks
// stays disabled.
const QStringList& registerBoxes()
{
    // isEnabled reports these boxes disabled while calls().hasUpdate(box) is false, whatever their
    // stored flag says.
    static const QStringList boxes = {"chkDXCC", "chkVHF",  "chkIOTA",       "chkWAZ",  "chkWAS", "chkWAB",
                                      "chkWAE",  "chkUSCH", "chkManagers",   "chkUser", "chkIOCA", "chkAutoAddQSL",
                                      "chkUSI",  "chkIOSA", "chkIIA"};
    return boxes;
}

// The main-menu entries whose registers the boxes record in: a disabled entry
// disables its boxes when the panel opens.
struct MenuBoxes {
    const char* menu;
    QStringList boxes;
};
const std::vector<MenuBoxes>& menuBoxes()
{
    // Example: mnuIslands disabled disables chkIIA, chkIOSA and chkUSI together.
    static const std::vector<MenuBoxes> table = {
        {"mnuDXCC", {"chkDXCC"}},          {"mnuIOTA", {"chkIOTA"}},
        {"mnuIslands", {"chkIIA", "chkIOSA", "chkUSI"}},
        {"mnuLocator", {"chkVHF"}},        {"mnuManager", {"chkManagers"}},
        {"mnuUSCH", {"chkUSCH"}},          {"mnuWAS", {"chkWAS"}},
        {"mnuWAZ", {"chkWAZ"}},            {"mnuWAE", {"chkWAE"}},
    };
    return table;
}

} // namespace

// Command28's idle caption; walkStopped treats the search page walk as stopped whenever the button
// shows it.
const QString LogCheckRobot::kSearchPageCaption = QStringLiteral("Check Search Page Only");

const QStringList& LogCheckRobot::boxNames()
{
    static const QStringList names = {
        // LCRFrame
        "chkDXCC", "chkVHF", "chkIOTA", "chkWAZ", "chkWAS", "chkWAB", "chkWAE", "chkSkip", "chkAutoRobot",
        "chkPrefixError", "chkLCRLogAll",
        // LCRFrame2
        "chkUSCH", "chkManagers", "chkAutoAddOutgoingQSL", "chkUser", "chkIOCA", "chkAutoAddQSL", "chkAutoaddDXCC",
        "chkUSI", "chkIOSA", "chkIIA"};
    return names;
}

// Pairs each box with the settings key it is stored under.
const std::vector<LogCheckRobot::SavedBox>& LogCheckRobot::savedBoxes()
{
    static const std::vector<SavedBox> boxes = {
        {"chkDXCC", "LCR_ChkDXCC"}, {"chkIOTA", "LCR_ChkIOTA"},   {"chkVHF", "LCR_ChkVHF"},
        {"chkWAS", "LCR_ChkWAS"},   {"chkWAZ", "LCR_ChkWAZ"},     {"chkWAE", "LCR_ChkWAE"},
        {"chkUSCH", "LCR_ChkUSCH"}, {"chkWAB", "LCR_ChkWAB"},     {"chkManagers", "LCR_ChkManagers"},
        {"chkAutoAddOutgoingQSL", "LCR_chkOutgoingQSL"}};
    return boxes;
}

// One Services instance shared through a function-local static.
LogCheckRobot::Services& robotServices()
{
    static LogCheckRobot::Services services;
    return services;
}

LogCheckRobot::LogCheckRobot(EntryCore& core, RobotAwardCalls* calls, Services services, RobotState& state)
    : core_(core), calls_(calls), services_(std::move(services)), state_(state), command28_(kSearchPageCaption)
{
    // The default yield processes events between QSOs, so the panel repaints and a Stop click can
    // be handled during the synchronous walk.
    if (!services_.yield)
        services_.yield = [] { QCoreApplication::processEvents(); };
    // "Log All" waits for "Auto".
    state_.checkBoxes[QStringLiteral("chkLCRLogAll")].enabled = false;
    state_.command5Caption = kStart;
    // A failed write during a record move only raises this flag; step and the walks read it right
    // after each move.
    connect(&core_.Data1(), &BoundRecord::writeFailed, this, [this] { writeFailed_ = true; });
    syncSwitches();
}

// Clears the shared RobotState so code reading it does not see the robot as still active, auto or
// logging.
LogCheckRobot::~LogCheckRobot()
{
    state_.page1Visible = false;
    state_.page2Visible = false;
    state_.autoRobot = false;
    state_.logAll = false;
    state_.flagQslForAnyNew = false;
    state_.lamp = nullptr;
    // A new entry window's robot starts with every box unticked.
    state_.checkBoxes.clear();
}

RobotAwardCalls& LogCheckRobot::calls() const
{
    // With no calls object given, the global robotAwardCalls() is used.
    return calls_ ? *calls_ : robotAwardCalls();
}

bool LogCheckRobot::isChecked(const QString& box) const
{
    return state_.checkBoxes.value(box).checked;
}

bool LogCheckRobot::isEnabled(const QString& box) const
{
    if (registerBoxes().contains(box) && !calls().hasUpdate(box))
        return false;
    return state_.checkBoxes.value(box).enabled;
}

bool LogCheckRobot::startEnabled() const
{
    // One walk at a time: both would move the same record.
    return !searchPageRunning_;
}

bool LogCheckRobot::searchPageEnabled() const
{
    return !wholeLogRunning_;
}

void LogCheckRobot::setEnabled(const QString& box, bool on)
{
    state_.checkBoxes[box].enabled = on;
    syncSwitches();
    Q_EMIT changed();
}

void LogCheckRobot::setChecked(const QString& box, bool on)
{
    // Requests for disabled boxes are ignored, including registers that lack an update.
    if (!isEnabled(box))
        return;
    state_.checkBoxes[box].checked = on;
    // Unticking Auto also unticks and disables Log All, so Log All is never left ticked on its
    // own.
    if (box == QLatin1String("chkAutoRobot")) {
        ledVisible_ = on;
        state_.checkBoxes[QStringLiteral("chkLCRLogAll")].enabled = on;
        if (!on)
            state_.checkBoxes[QStringLiteral("chkLCRLogAll")].checked = false;
    } else if (box == QLatin1String("chkLCRLogAll") && on) {
        // A new "Log All" run starts an empty robot log.
        const QString log = ProgramFolder::findCaseInsensitive(ProgramFolder::root(), QStringLiteral("LCRlog.txt"));
        QFile file(log);
        if (QFileInfo(log).isFile() && !file.remove())
            Prompter::instance().message(QStringLiteral("Error deleting existing file 'LCRLog.txt' failed") + kCrLf
                                         + QStringLiteral("Delete file manually before using this function") + kCrLf
                                         + file.errorString());
    } else if (box == QLatin1String("chkPrefixError")) {
        // The errors button shows only when Prefix Error is ticked and the error file exists.
        errorsVisible_ = on && fileExists(QStringLiteral("ErrorCallLog.txt"));
    }
    syncSwitches();
    Q_EMIT changed();
}

// Copies the ticks into the shared RobotState switches that other code reads.
void LogCheckRobot::syncSwitches()
{
    state_.autoRobot = isChecked(QStringLiteral("chkAutoRobot"));
    state_.logAll = takesPart(QStringLiteral("chkLCRLogAll"));
    state_.flagQslForAnyNew = takesPart(QStringLiteral("chkAutoAddOutgoingQSL"));
}

bool LogCheckRobot::fileExists(const QString& name) const
{
    return QFileInfo(ProgramFolder::findCaseInsensitive(ProgramFolder::root(), name)).isFile();
}

// ---- The panel's commands --------------------------------------------------------

void LogCheckRobot::open()
{
    EntryFrame& frame = core_.frame();
    // What the last look at the log's award folder found decides each box;
    // a register whose menu is disabled keeps its boxes disabled.
    for (const QString& box : registerBoxes())
        state_.checkBoxes[box].enabled = frame.isMenuEnabled(box);
    for (const MenuBoxes& m : menuBoxes())
        if (!frame.isMenuEnabled(QString::fromLatin1(m.menu)))
            for (const QString& box : m.boxes)
                state_.checkBoxes[box].enabled = false;
    state_.page1Visible = true;
    state_.page2Visible = false;
    state_.command5Caption = kStart;
    logContext().HelpPage = QStringLiteral("hlp_tools_lcr_overview.aspx");
    syncSwitches();
    Q_EMIT changed();
}

void LogCheckRobot::more()
{
    state_.page1Visible = false;
    state_.page2Visible = true;
    Q_EMIT changed();
}

void LogCheckRobot::back()
{
    state_.page2Visible = false;
    state_.page1Visible = true;
    Q_EMIT changed();
}

void LogCheckRobot::close()
{
    command28_ = kSearchPageCaption;
    logVisible_ = false;
    errorsVisible_ = false;
    state_.page1Visible = false;
    state_.page2Visible = false;
    Q_EMIT changed();
}

void LogCheckRobot::toggleDirection()
{
    // Toggles between ">" and "<"; any other value becomes ">". Start walks in reverse whenever
    // the value is not ">".
    direction_ = direction_ == QLatin1String(">") ? QStringLiteral("<") : QStringLiteral(">");
    Q_EMIT changed();
}

void LogCheckRobot::setCommand28(const QString& caption)
{
    command28_ = caption;
    Q_EMIT changed();
}

void LogCheckRobot::startClicked()
{
    if (searchPageRunning_)
        return;
    command28_ = kSearchPageCaption;
    // A caption other than START means a walk is running and this click is Stop. Resetting the
    // caption is what walkStopped sees at the next QSO. The Log button shows if Log All is ticked,
    // the file exists and the log has records.
    if (!same(state_.command5Caption, kStart)) {
        state_.command5Caption = kStart;
        closeEnabled_ = true;
        endEnabled_ = true;
        moreEnabled_ = true;
        if (isChecked(QStringLiteral("chkLCRLogAll")) && fileExists(QStringLiteral("LCRlog.txt"))
            && core_.Data1().recordCount() > 0)
            logVisible_ = true;
        Q_EMIT changed();
        return;
    }
    // STOP goes up and Close, End and More go dark before the synchronous walk. Its yields let a
    // second click re-enter here as Stop.
    state_.command5Caption = kStop;
    closeEnabled_ = false;
    endEnabled_ = false;
    moreEnabled_ = false;
    logVisible_ = false;
    Q_EMIT changed();
    Robotcheck(direction_ != QLatin1String(">"));
}

void LogCheckRobot::searchPageClicked()
{
    if (wholeLogRunning_)
        return;
    // Any caption but the idle one means the search page walk is running, so this click stops it.
    if (!same(command28_, kSearchPageCaption)) {
        command28_ = kSearchPageCaption;
        endEnabled_ = true;
        Q_EMIT changed();
        return;
    }
    endEnabled_ = false;
    command28_ = kStop;
    Q_EMIT changed();
    RobotcheckSearchPage(false);
}

void LogCheckRobot::errorsClicked()
{
    const QString path = ProgramFolder::findCaseInsensitive(ProgramFolder::root(), QStringLiteral("ErrorCallLog.txt"));
    if (QFileInfo(path).isFile())
        ShellExecuteFile(path, QString(), QStringLiteral("open"));
    else
        Prompter::instance().message(ProgramFolder::root()
                                     + QStringLiteral("/ErrorCallLog.txt file not Found (no errors reported)"));
}

void LogCheckRobot::logClicked()
{
    const QString path = ProgramFolder::findCaseInsensitive(ProgramFolder::root(), QStringLiteral("LCRlog.txt"));
    if (QFileInfo(path).isFile())
        ShellExecuteFile(path, QString(), QStringLiteral("open"));
    else
        Prompter::instance().message(QStringLiteral("File ") + ProgramFolder::root() + QStringLiteral("/lcrlog.txt")
                                     + QStringLiteral(" Not Found"));
}

// ---- The walks ------------------------------------------------------------------

bool LogCheckRobot::walkStopped(bool searchPage) const
{
    return searchPage ? same(command28_, kSearchPageCaption) : same(state_.command5Caption, kStart);
}

// writeFailed_ is cleared before the move because leaving the record writes its pending edit.
// Forward: failing to move is a failure, and landing on the new record means the end. Reverse:
// failing to move is the end, unless the record is still past the first one, which means it could
// not be left. Example: at position 0, movePrevious fails, atEnd becomes true and true is
// returned.
bool LogCheckRobot::step(bool reverse, bool& atEnd)
{
    BoundRecord& rec = core_.Data1();
    writeFailed_ = false;
    const int before = rec.absolutePosition();
    const bool moved = reverse ? rec.movePrevious() : rec.moveNext();
    if (writeFailed_)
        return false;
    if (reverse) {
        atEnd = !moved;
        // Kept on a later record: it could not be left.
        return moved || before <= 0 || rec.absolutePosition() <= 0;
    }
    if (!moved)
        return false;
    atEnd = rec.isNewRecord();
    return true;
}

void LogCheckRobot::Robotcheck(bool reverse)
{
    BoundRecord& rec = core_.Data1();
    wholeLogRunning_ = true;
    Q_EMIT changed();
    ErrorTrap start(QStringLiteral("LOGFORM_Sub_RobotCheck"));
    bool atEnd = false;
    writeFailed_ = false;
    // Inside the trap, a closed record raises error 3021. A walk that starts on the new record or
    // on no record is moved to the first one, or to the last for a reverse walk.
    const bool started = start.run([&] {
        if (!rec.isOpen())
            throw QvError(3021, QStringLiteral("No current record."));
        if (rec.recordCount() > 0 && (rec.isNewRecord() || !rec.hasCurrentRecord())) {
            if (reverse)
                rec.moveLast();
            else
                rec.moveFirst();
        }
        // An empty log, or no record after positioning, ends the walk before its first QSO.
        atEnd = rec.recordCount() == 0 || rec.isNewRecord() || !rec.hasCurrentRecord();
    });
    logVisible_ = false;
    bool failed = !started || writeFailed_;
    {
        RobotAwardWalk awards(calls());
        while (!failed && !atEnd && !walkStopped(false)) {
            std::optional<qint64> checked;
            // Skipped QSOs are just moved past: nothing is checked or counted for them.
            if (!skipQso()) {
                const QString logged = rec.text(QsoField::Code);
                checked = currentRow(rec);
                const RobotQsoCheck check(calls(), *checked);
                RobotUpdate();
                correctEntity(logged.toDouble(), false);
            }
            core_.panel().ClearCountryLabels();
            core_.panel().ClearPathLabels();
            // The move asks the rule of the robot's edit and writes it; the
            // registers then count the QSO as stored.
            if (!step(reverse, atEnd))
                failed = true;
            if (checked) {
                // Counted after the move, which wrote the edit; countStored still holds back the
                // count if the record never left the QSO with its changes.
                countStored(*checked);
                awards.step();
            }
            Q_EMIT changed();
            services_.yield();
        }
    }
    if (failed) {
        // The QSO that could not be written stays on screen with its
        // corrections; the operator was told why.
        state_.command5Caption = kStart;
    }
    // Completed only when the end was reached, with no failure and no Stop.
    finishWalk(started && !failed && atEnd && !walkStopped(false), false);
}

void LogCheckRobot::RobotcheckSearchPage(bool reverse)
{
    // The search page walk always follows the order of the listed numbers.
    Q_UNUSED(reverse);
    BoundRecord& rec = core_.Data1();
    const QList<double> numbers = services_.searchPageQsoNumbers ? services_.searchPageQsoNumbers() : QList<double>();
    if (numbers.isEmpty() || !rec.isOpen()) {
        // Nothing to walk: said at once, and the button is ready again.
        Prompter::instance().message(QStringLiteral("The search page holds no QSO to check."));
        command28_ = kSearchPageCaption;
        endEnabled_ = true;
        Q_EMIT changed();
        return;
    }
    searchPageRunning_ = true;
    Q_EMIT changed();
    bool failed = false;
    int done = 0;
    auto awards = std::make_unique<RobotAwardWalk>(calls());
    // The QSO checked last, counted once the move on has written its edit.
    std::optional<qint64> checked;
    for (double number : numbers) {
        if (walkStopped(true))
            break;
        QVariant bookmark;
        {
            ErrorTrap find(QStringLiteral("LOGFORM_Sub_RobotCheckSearchPage"));
            find.run([&] {
                // A clone does the search so the bound record stays put, its edit unwritten, until
                // moveToBookmark.
                auto finder = rec.recordset()->clone();
                if (finder->findFirst(QStringLiteral("QSONo = ?"), {number}))
                    bookmark = finder->bookmark();
            });
        }
        // A listed QSO missing from the log stops the walk with a message.
        if (!bookmark.isValid()) {
            Prompter::instance().message(QStringLiteral("QSO ") + QString::number(number, 'f', 0)
                                         + QStringLiteral(" of the search page is no longer in the log."));
            failed = true;
            break;
        }
        writeFailed_ = false;
        // A refused or failed write keeps the record (and the walk) on the QSO.
        const bool moved = rec.moveToBookmark(bookmark);
        // The previous QSO is counted once this move has tried to write its edit.
        if (checked)
            countStored(*std::exchange(checked, std::nullopt));
        if (writeFailed_ || !moved) {
            failed = true;
            break;
        }
        if (!skipQso()) {
            const QString logged = rec.text(QsoField::Code);
            checked = currentRow(rec);
            {
                const RobotQsoCheck check(calls(), *checked);
                RobotUpdate();
                correctEntity(logged.toDouble(), true);
            }
            awards->step();
        }
        ++done;
        Q_EMIT changed();
        services_.yield();
    }
    // Reset before finishWalk so endWalk runs before the end of the walk is announced.
    awards.reset();
    // A Stop leaves done below the count of numbers, so the walk is not completed.
    const bool completed = !failed && done == numbers.size();
    if (failed)
        command28_ = kSearchPageCaption;
    finishWalk(completed, true);
    // The last QSO's edit is written by the walk's end, or stays on screen
    // until the operator's move writes it (its count comes with that write).
    if (checked)
        countStored(*checked);
}

void LogCheckRobot::countStored(qint64 row)
{
    BoundRecord& rec = core_.Data1();
    // Still on the QSO with the robot's edit unsaved (refused, or its write
    // failed): nothing is counted until the edit is stored.
    if (rec.hasCurrentRecord() && !rec.isNewRecord() && currentRow(rec) == row && rec.anyChanged())
        return;
    calls().qsoStored(rec, row);
}

void LogCheckRobot::finishWalk(bool completed, bool searchPage)
{
    // On completion the walk announces itself, resets its caption, then moves to the last QSO and
    // saves it through saveQSO; the locator it fills is not used.
    if (completed) {
        Prompter::instance().message(QStringLiteral("FINISHED UPDATE"));
        if (searchPage) {
            command28_ = kSearchPageCaption;
        } else {
            state_.command5Caption = kStart;
            closeEnabled_ = true;
            moreEnabled_ = true;
            endEnabled_ = true;
        }
        core_.panel().ClearCountryLabels();
        core_.panel().ClearPathLabels();
        BoundRecord& rec = core_.Data1();
        if (rec.recordCount() > 0 && rec.moveLast()) {
            QString locator;
            core_.saveQSO(logContext().LocalComputerName, locator);
        }
        if (isChecked(QStringLiteral("chkLCRLogAll")) && fileExists(QStringLiteral("LCRlog.txt")))
            logVisible_ = true;
    }
    // Runs on every end, completed or not, before the running flag is cleared.
    afterWalk();
    if (searchPage)
        searchPageRunning_ = false;
    else
        wholeLogRunning_ = false;
    Q_EMIT changed();
}

void LogCheckRobot::afterWalk()
{
    closeEnabled_ = true;
    endEnabled_ = true;
    // A walk stopped by a question's answer or a failed write leaves MORE usable too.
    if (same(state_.command5Caption, kStart))
        moreEnabled_ = true;
    // Shown whenever the error file exists, whether or not this walk wrote to it.
    errorsVisible_ = fileExists(QStringLiteral("ErrorCallLog.txt"));
}

bool LogCheckRobot::skipQso() const
{
    const BoundRecord& rec = core_.Data1();
    const QString call = rec.text(QsoField::Callsign);
    // "CQ" is skipped only as the whole call. A call containing TEST, /AM or ? is skipped
    // anywhere, so "W1AW/AM" and "K1TEST" are both passed over.
    if (call.isEmpty() || same(call, QStringLiteral("CQ")) || rec.text(QsoField::Band).isEmpty())
        return true;
    for (const char* part : {"TEST", "/AM", "?"})
        if (call.contains(QLatin1String(part), Qt::CaseInsensitive))
            return true;
    // An empty incoming report skips the QSO unless chkIgnorezeroreport is set; an unparsable date
    // always skips it.
    if (rec.text(QsoField::ReportIn).isEmpty() && !core_.chkIgnorezeroreport)
        return true;
    return !rec.parseDate(rec.text(QsoField::Date)).isValid();
}

} // namespace qv
