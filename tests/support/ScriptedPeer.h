#pragma once

#include "support/ChildProcess.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace qv::test {

// A scripted peer for the loopback tests: a python3 script of the tests run as a
// real process that listens on a free 127.0.0.1 port and names it on its first
// line of output. The process is killed when the peer goes.
class ScriptedPeer {
public:
    ScriptedPeer() = default;
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;
    ~ScriptedPeer() { stop(); }

    static QString python() { return QStandardPaths::findExecutable(QStringLiteral("python3")); }

    // Runs python3 with the script and its arguments; true once it named its port.
    bool start(const QStringList& scriptAndArgs)
    {
        endWithTheTest(process_);
        process_.start(python(), scriptAndArgs);
        if (!process_.waitForStarted(30000) || !process_.waitForReadyRead(60000))
            return false;
        port_ = QString::fromLatin1(process_.readLine()).trimmed().toInt();
        return port_ > 0;
    }
    void stop()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

} // namespace qv::test
