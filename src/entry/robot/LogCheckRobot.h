#pragma once

#include "entry/robot/RobotState.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace qv {

class EntryCore;
class RobotAwardCalls;
struct CountryInfo;
struct RobotQso;

// The Log Check Robot of the entry window: it walks the open log (or the QSOs
// of the search page), moving the window's own record Data1 so each QSO passes
// through the window's record-change handling, records each one in the award
// registers whose boxes are ticked, checks its entity number against the
// country resolver, writes problem lines to ErrorCallLog.txt and offers to
// correct entity numbers. Corrections go into the record's boxes and are
// written when the walk moves on.
//
// This class is the panel's logic: its boxes live in RobotState::checkBoxes
// under their objectNames, its buttons' captions and states below; the panel
// widgets (RobotPanel) show them and forward the clicks.
class LogCheckRobot : public QObject {
    Q_OBJECT
public:
    struct Services {
        // The QSO numbers of the search page's set, in its order (none: no set).
        std::function<QList<double>()> searchPageQsoNumbers;
        // Lets queued window events run between two QSOs (a STOP click reaches
        // the walk this way). Unset: the application's event queue.
        std::function<void()> yield;
    };

    // Without calls, the program's (robotAwardCalls()) at the time of each check.
    LogCheckRobot(EntryCore& core, RobotAwardCalls* calls, Services services, RobotState& state = robotState());
    ~LogCheckRobot() override;

    RobotState& state() { return state_; }

    // ---- What the panel shows ---------------------------------------------------
    static const QString kSearchPageCaption;   // "Check Search Page Only"
    QString command5Caption() const { return state_.command5Caption; }
    QString command28Caption() const { return command28_; }
    QString directionCaption() const { return direction_; }
    bool closeEnabled() const { return closeEnabled_; }
    bool moreEnabled() const { return moreEnabled_; }
    bool endEnabled() const { return endEnabled_; }
    bool startEnabled() const;        // START while no search-page walk runs
    bool searchPageEnabled() const;   // "Check Search Page Only" while no whole-log walk runs
    bool logVisible() const { return logVisible_; }
    bool errorsVisible() const { return errorsVisible_; }
    bool ledVisible() const { return ledVisible_; }

    bool isChecked(const QString& box) const;
    bool isEnabled(const QString& box) const;
    // A check takes part only when its box is both ticked and enabled.
    bool takesPart(const QString& box) const { return isChecked(box) && isEnabled(box); }
    // A click on a box (ignored while it is disabled); the boxes with their own
    // click handling (Auto, Log All, Log Errors) run it.
    void setChecked(const QString& box, bool on);
    void setEnabled(const QString& box, bool on);
    // The boxes of both frames, by objectName.
    static const QStringList& boxNames();
    // The boxes whose state is kept in the settings, with their keys.
    struct SavedBox {
        const char* box;
        const char* key;
    };
    static const std::vector<SavedBox>& savedBoxes();

    // ---- Commands ---------------------------------------------------------------
    // mnuLCR: the first frame shown, boxes of disabled registers disabled.
    void open();
    void more();
    void back();
    void close();
    void toggleDirection();
    void startClicked();        // Command5 START/STOP
    void searchPageClicked();   // Command28
    void errorsClicked();       // txtErrors
    void logClicked();          // Command29

    // ---- The walks and the check of one QSO ----------------------------------------
    void Robotcheck(bool reverse);
    void RobotcheckSearchPage(bool reverse);
    void RobotUpdate();

    // The day the last header block was written to ErrorCallLog.txt (DD/MM/YYYY).
    QString ErrorLogHeaderDate;

Q_SIGNALS:
    // Something the panel shows changed.
    void changed();

private:
    bool walkStopped(bool searchPage) const;
    bool skipQso() const;
    void correctEntity(double loggedCode, bool searchPage);
    // The checked QSO's row stands as the robot left it unless its edit waits
    // unsaved on screen: the register calls kept for it write from the row.
    void countStored(qint64 row);
    // The QSO on screen now has newCode: its register slots follow it.
    void entityChanged(int oldCode, int newCode);
    RobotQso shownQso();
    void finishWalk(bool completed, bool searchPage);
    void afterWalk();
    // Moves the record; false when the move could not leave the QSO (its write failed).
    bool step(bool reverse, bool& atEnd);
    void entityGroup();
    void logProblem(const CountryInfo& info);
    CountryInfo lookUp(const QString& callsign, const QDateTime& when, int code, bool byCode, const QString& remarks,
                       bool clubLogFile);
    void showCountry(const CountryInfo& info, bool allLabels);
    void syncSwitches();
    bool fileExists(const QString& name) const;
    void setCommand28(const QString& caption);

    EntryCore& core_;
    RobotAwardCalls& calls() const;
    RobotAwardCalls* calls_;
    Services services_;
    RobotState& state_;
    QString command28_;
    QString direction_ = QStringLiteral(">");
    bool closeEnabled_ = true;
    bool moreEnabled_ = true;
    bool endEnabled_ = true;
    bool logVisible_ = false;
    bool errorsVisible_ = false;
    bool ledVisible_ = false;
    bool wholeLogRunning_ = false;
    bool searchPageRunning_ = false;
    bool writeFailed_ = false;
    // The last look-up's result (its remarks name the WAE region when none is given).
    QString lastRemarks_, lastStationRemark_;
};

// The program's services for every robot (the search page's set), filled by
// the program's wiring.
LogCheckRobot::Services& robotServices();

} // namespace qv
