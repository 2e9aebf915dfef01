#pragma once

#include "support/ScriptedPeer.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace qv::test {

// The scripted AGW packet engine (agwengine.py) on a free 127.0.0.1 port,
// playing the cluster node behind it.
class ScriptedEngine {
public:
    explicit ScriptedEngine(const QStringList& script)
    {
        QFile s(dir_.filePath("script.txt"));
        if (s.open(QIODevice::WriteOnly))
            s.write(script.join(u'\n').toLatin1() + '\n');
        s.close();
        peer_.start({QStringLiteral(QV_TESTS_DIR "/cluster/agwengine.py"), s.fileName(), recordPath()});
    }

    int port() const { return peer_.port(); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    QString recordPath() const { return dir_.filePath("record.txt"); }

    // The frames the engine received, one line each: kind, from, to, length, data.
    QStringList received() const
    {
        QFile f(recordPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLatin1(f.readAll()).split(u'\n');
        lines.removeLast();
        return lines;
    }
    // The kinds of the frames received, in order ("XC...").
    QString kinds() const
    {
        QString k;
        for (const QString& l : received())
            k += l.left(1);
        return k;
    }

private:
    QTemporaryDir dir_;
    ScriptedPeer peer_;
};

} // namespace qv::test
