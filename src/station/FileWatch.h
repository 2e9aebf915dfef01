#pragma once

#include "station/IntakeSettings.h"
#include "station/IntakeSteps.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

namespace qv {

class IntakeQueue;

// The hidden window frmFileChangeNotify: follows FLDigi's or JTAlert's
// hand-over file on a timer, logs the QSO it holds and deletes it.
class FileWatch : public QObject {
    Q_OBJECT
public:
    FileWatch(std::function<IntakeEntry*()> entry, QObject* parent = nullptr);

    std::function<QString()> computerName;
    // The JTAlert start check's question; true for Yes.
    std::function<bool(const QString& text, const QString& title)> ask;
    // The operator's message boxes.
    std::function<void(const QString& text)> message;
    // shUDP after the watch starts or stops.
    std::function<void(bool on)> indicator;
    // Whether the WSJT-X intake keeps shUDP lit when the watch is unloaded.
    std::function<bool()> udpMarked;
    // The other intakes' road to the entry window: while it holds a QSO its
    // save refused, the file waits with them.
    void setQueue(IntakeQueue* queue) { queue_ = queue; }

    void load(bool jtalert);
    void unload();
    bool isLoaded() const { return loaded_; }
    bool jtalert() const { return jtalert_; }
    bool busy() const { return busy_; }
    QString folder() const { return folder_; }   // Text1
    int interval() const { return timer_.interval(); }
    bool timerActive() const { return timer_.isActive(); }
    QString fileName() const;

    // The folders on this system: a setting, else the programs' usual places.
    static QString UserName(const IntakeSettings& s);
    static QString UserNameJTAlert(const IntakeSettings& s, const QString& ownCallsign);

    void Timer1_Timer();
    // True when the file was logged and deleted.
    bool ImportFile(const QString& fileName);

    // How long a file without a whole record may stay unchanged before it is
    // set aside (its writer died half-way).
    static constexpr int kUnfinishedSeconds = 30;

Q_SIGNALS:
    // A tick of the watch has looked for the file (and taken it, left it or
    // set it aside).
    void looked();

private:
    void checkfileexits(const QString& folder);
    void waitForWholeRecord(IntakeEntry& entry, const QString& path, const QString& source);

    std::function<IntakeEntry*()> entry_;
    IntakeQueue* queue_ = nullptr;
    QTimer timer_;
    QString folder_;
    bool loaded_ = false;
    bool jtalert_ = false;
    bool busy_ = false;
    QString unfinished_;   // the unfinished file as last seen: path, size, time
    QDateTime unfinishedSince_;
};

} // namespace qv
