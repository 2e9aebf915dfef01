#pragma once

// What the LoTW tests share: the loopback stand-in for the LoTW web service,
// an X display of its own for TQSL, a TQSL data folder and home of their own,
// and stand-in TQSL programs for the answers a real TQSL gives only online.
#include "support/ScriptedPeer.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace qv::test {

// tests/online/lotw/lotw_server.py on 127.0.0.1.
class LoTWServer {
public:
    bool start()
    {
        return peer_.start({QStringLiteral(QV_TESTS_DIR "/online/lotw/lotw_server.py"), QStringLiteral("--log"), log_,
                            QStringLiteral("--port"), QStringLiteral("0")});
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:") + QString::number(peer_.port()); }
    bool setMode(const QString& service, const QString& mode)
    {
        return request("GET /_control?service=" + service.toLatin1() + "&mode=" + mode.toLatin1(), QByteArray());
    }
    bool setReport(const QByteArray& bytes) { return request("PUT /_report", bytes); }
    // The requests the service received, oldest first.
    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        QFile f(log_);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                out << QJsonDocument::fromJson(line).object();
        return out;
    }

private:
    bool request(const QByteArray& head, const QByteArray& body)
    {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), quint16(peer_.port()));
        if (!s.waitForConnected(5000))
            return false;
        s.write(head + " HTTP/1.0\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        s.waitForBytesWritten(5000);
        while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(5000)) {
        }
        return true;
    }

    QTemporaryDir dir_;
    QString log_ = dir_.filePath(QStringLiteral("requests.jsonl"));
    ScriptedPeer peer_;
};

// An X server of its own (TQSL needs a display even in batch mode); DISPLAY
// points at it while the object lives, so the TQSL the program starts sees it.
class XDisplay {
public:
    XDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        old_ = qgetenv("DISPLAY");
        xvfb_.setProgram(xvfb);
        xvfb_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1024x768x24")});
        xvfb_.start();
        if (!xvfb_.waitForStarted(10000))
            return;
        QByteArray number;
        waitFor([&] {
            xvfb_.waitForReadyRead(100);
            number += xvfb_.readAllStandardOutput();
            return number.contains('\n');
        }, 30000);
        if (number.trimmed().isEmpty())
            return;
        qputenv("DISPLAY", ":" + number.trimmed());
        up_ = true;
    }
    ~XDisplay()
    {
        if (up_)
            qputenv("DISPLAY", old_);
        xvfb_.kill();
        xvfb_.waitForFinished(5000);
    }
    bool up() const { return up_; }

private:
    QProcess xvfb_;
    QByteArray old_;
    bool up_ = false;
};

// TQSLDIR and HOME in a temporary folder while the object lives, with one
// station location "HOME" for G4ABC (in capitals, as the program's Station
// Location window keeps a name) and no certificate.
class TqslHome {
public:
    TqslHome()
    {
        oldDir_ = qgetenv("TQSLDIR");
        oldHome_ = qgetenv("HOME");
        QDir().mkpath(path(QStringLiteral("tqsl")));
        QDir().mkpath(path(QStringLiteral("home")));
        qputenv("TQSLDIR", path(QStringLiteral("tqsl")).toLocal8Bit());
        qputenv("HOME", path(QStringLiteral("home")).toLocal8Bit());
        QFile f(path(QStringLiteral("tqsl/station_data")));
        if (f.open(QIODevice::WriteOnly))
            f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<StationDataFile>\n"
                    "  <StationData name=\"HOME\">\n    <CALL>G4ABC</CALL>\n    <DXCC>223</DXCC>\n  </StationData>\n"
                    "</StationDataFile>\n");
    }
    ~TqslHome()
    {
        qputenv("TQSLDIR", oldDir_);
        qputenv("HOME", oldHome_);
    }
    QString path(const QString& rel) const { return dir_.filePath(rel); }
    // A callsign certificate for G4ABC and its key, from a chain made for the test.
    bool withCertificate()
    {
        return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral(QV_TESTS_DIR "/online/lotw/make_tqsl_pki.sh"),
                                                             path(QStringLiteral("tqsl"))})
            == 0;
    }

private:
    QTemporaryDir dir_;
    QByteArray oldDir_;
    QByteArray oldHome_;
};

// The real TQSL of the system, or empty.
inline QString realTqsl() { return QStandardPaths::findExecutable(QStringLiteral("tqsl")); }

// A stand-in TQSL: records its arguments one a line in <folder>/args.txt, then
// does what `behaviour` says (shell text run after the recording).
inline QString writeStandIn(const QString& folder, const QString& name, const QString& behaviour)
{
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write("#!/bin/sh\n: > \"$(dirname \"$0\")/args.txt\"\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/args.txt\"; done\n"
            "for a in \"$@\"; do last=\"$a\"; done\n");
    f.write(behaviour.toUtf8());
    f.write("\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace qv::test
