#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace qv::test {

// The scripted DX-cluster node (dxnode.py) on a free 127.0.0.1 port.
class ScriptedNode {
public:
    explicit ScriptedNode(const QStringList& script, const QString& password = {})
    {
        QFile s(dir_.filePath("script.txt"));
        if (s.open(QIODevice::WriteOnly))
            s.write(script.join(u'\n').toLatin1() + '\n');
        s.close();
        QStringList args{QStringLiteral(QV_TESTS_DIR "/cluster/dxnode.py"), s.fileName(), recordPath()};
        if (!password.isEmpty())
            args << password;
        proc_.start(QStringLiteral("python3"), args);
        proc_.waitForStarted(5000);
        if (proc_.waitForReadyRead(10000))
            port_ = proc_.readLine().trimmed().toInt();
    }
    ~ScriptedNode()
    {
        proc_.kill();
        proc_.waitForFinished(3000);
    }

    int port() const { return port_; }
    QString recordPath() const { return dir_.filePath("record.txt"); }

    // Lines the node received so far.
    QStringList received() const
    {
        QFile f(recordPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLatin1(f.readAll()).split(u'\n');
        lines.removeLast();   // after the last line end
        return lines;
    }

private:
    QTemporaryDir dir_;
    QProcess proc_;
    int port_ = 0;
};

// Runs the event loop until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace qv::test
