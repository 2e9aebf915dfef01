#pragma once

// A serial line made of two pseudo-terminals joined by socat: the program
// opens one end as its rig port, the scripted radio the other.
#include "support/ChildProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

class PtyPair {
public:
    PtyPair()
    {
        program_ = QStringLiteral("socat");
        a_ = dir_.filePath(QStringLiteral("rig"));
        b_ = dir_.filePath(QStringLiteral("radio"));
        start();
    }
    ~PtyPair()
    {
        close();
    }
    bool ok() const { return QFileInfo::exists(a_) && QFileInfo::exists(b_); }
    // The program's end and the radio's end.
    QString rigEnd() const { return QFileInfo(a_).canonicalFilePath(); }
    QString radioEnd() const { return QFileInfo(b_).canonicalFilePath(); }
    // The program's end by a link that outlives the line: after restart() it
    // leads to the new line, as /dev/serial/by-id does for a replugged adapter.
    QString rigLink() const { return a_; }
    // Pulls the line away, as an unplugged adapter does.
    void close()
    {
        if (socat_.state() != QProcess::NotRunning) {
            socat_.terminate();
            socat_.waitForFinished(3000);
        }
    }
    // The adapter plugged in again: a new line under the same links.
    bool restart()
    {
        close();
        QFile::remove(a_);
        QFile::remove(b_);
        start();
        return ok();
    }

private:
    void start()
    {
        qv::test::endWithTheTest(socat_);
        socat_.start(program_, {QStringLiteral("pty,raw,echo=0,link=") + a_,
                                QStringLiteral("pty,raw,echo=0,link=") + b_});
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000 && !(QFileInfo::exists(a_) && QFileInfo::exists(b_)))
            QThread::msleep(10);
    }

    QTemporaryDir dir_;
    QString program_;
    QString a_, b_;
    QProcess socat_;
};
