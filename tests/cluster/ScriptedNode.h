/*
 * Runs the scripted DX-cluster node as a child process and reads back what it recorded. The
 * constructor writes the script lines to script.txt in a temporary directory, then starts the peer
 * with the script path, the record path and, only when one is given, a password. received() later
 * reads the record file back line by line.
 */
#pragma once

#include "support/ScriptedPeer.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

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
        peer_.start(args);
    }

    int port() const { return peer_.port(); }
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
    // Declared before peer_, so the peer is destroyed first and the directory holding its files
    // outlives it.
    QTemporaryDir dir_;
    ScriptedPeer peer_;
};

} // namespace qv::test
