#pragma once

#include "entry/CallsignRoad.h"
#include "entry/EntryServices.h"

#include <QObject>
#include <QPointer>

namespace qv {

class LogMdi;
class EntryCore;
class WinkeyWindow;

// The keyer as the running program has it: Tools > "&Winkey", the start with
// the log, and what the log-entry window reaches of it while it is loaded
// (KeyerWindowOpen): F1 to F7, the stop keys, the DX call and report, the
// contest messages after a callsign, a save and a duplicate.
class KeyerProgram : public QObject, public RoadServices, public QsoFollowUps {
    Q_OBJECT
public:
    KeyerProgram();
    ~KeyerProgram() override;

    void install(LogMdi& frame);
    void entryCreated(EntryCore& core);
    void startWithLog();
    WinkeyWindow* showKeyer();
    WinkeyWindow* keyer() const;
    bool KeyerWindowOpen() const { return open_; }

    // RoadServices
    bool keyerWindowOpen() const override { return open_; }
    void sendToWinkey(const QString& message) override;
    void keyerDxCallsign(const QString& callsign) override;
    // QsoFollowUps: the message after a save in contest mode.
    bool keyerContestReady() const override;
    void keyerContestMessage() override;
    // The entry window's hot keys that reach the keyer; false for the others.
    bool hotKey(int action, int memory);

private:
    QPointer<LogMdi> frame_;
    EntryCore* core_ = nullptr;
    QPointer<WinkeyWindow> window_;
    bool open_ = false;
};

} // namespace qv
