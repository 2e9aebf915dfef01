#pragma once

#include "support/ScriptedPeer.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace qv::test {

// The scripted python3 server of tests/online on 127.0.0.1: started as a real
// process, told its modes over HTTP, and read back through the requests it logged.
class ScriptedServer {
public:
    explicit ScriptedServer(QString logPath = {})
        : log_(logPath.isEmpty() ? dir_.filePath(QStringLiteral("requests.jsonl")) : std::move(logPath))
    {
    }

    // Starts the server (on the port given, or any free one); with tls, over a
    // self-signed certificate made for the occasion.
    bool start(int port = 0, bool tls = false)
    {
        QStringList args{QStringLiteral(QV_TESTS_DIR "/online/scripted_server.py"), QStringLiteral("--log"), log_,
                         QStringLiteral("--port"), QString::number(port)};
        if (tls) {
            const QString crt = dir_.filePath(QStringLiteral("s.crt")), key = dir_.filePath(QStringLiteral("s.key"));
            const int rc = QProcess::execute(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), crt,
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
            if (rc != 0)
                return false;
            args << QStringLiteral("--tls") << crt << key;
        }
        return peer_.start(args);
    }
    void stop() { peer_.stop(); }
    int port() const { return peer_.port(); }
    QString base(bool tls = false) const
    {
        return (tls ? QStringLiteral("https://127.0.0.1:") : QStringLiteral("http://127.0.0.1:")) + QString::number(port());
    }

    bool setMode(const QString& service, const QString& mode, double delay = 0)
    {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port()));
        if (!s.waitForConnected(3000))
            return false;
        s.write("GET /_control?service=" + service.toUtf8() + "&mode=" + mode.toUtf8() + "&delay="
                + QByteArray::number(delay) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        s.waitForBytesWritten(3000);
        while (s.waitForReadyRead(3000))
            if (s.readAll().contains("ok"))
                return true;
        return false;
    }

    // The requests heard, oldest first.
    QList<QJsonObject> requests() const { return logged(false); }
    // The streamed answers that have ended, oldest first: "of" the service,
    // "sent" (the bytes the client's side took) and "length".
    QList<QJsonObject> streams() const { return logged(true); }
    // The streamed answers once more than `after` of them have ended, waited
    // for up to a minute; no more than `after` when they did not end.
    QList<QJsonObject> streamsAfter(qsizetype after) const
    {
        QList<QJsonObject> out;
        (void)waitFor([&] {
            out = streams();
            return out.size() > after;
        }, 60000);
        return out;
    }
    QList<QJsonObject> requestsOf(const QString& service) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject& o : requests())
            if (o.value(QStringLiteral("service")).toString() == service)
                out.append(o);
        return out;
    }
    static QByteArray body(const QJsonObject& o)
    {
        return QByteArray::fromBase64(o.value(QStringLiteral("body")).toString().toLatin1());
    }
    QString logPath() const { return log_; }

private:
    QList<QJsonObject> logged(bool streams) const
    {
        QList<QJsonObject> out;
        QFile f(log_);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty()) {
                    const QJsonObject o = QJsonDocument::fromJson(line).object();
                    if ((o.value(QStringLiteral("service")).toString() == QLatin1String("_stream")) == streams)
                        out.append(o);
                }
        return out;
    }

    QTemporaryDir dir_;
    QString log_;
    ScriptedPeer peer_;
};

} // namespace qv::test
