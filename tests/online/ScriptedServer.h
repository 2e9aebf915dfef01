#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

namespace qv::test {

// The scripted python3 server of tests/online on 127.0.0.1: started as a real
// process, told its modes over HTTP, and read back through the requests it logged.
class ScriptedServer {
public:
    explicit ScriptedServer(QString logPath = {})
        : log_(logPath.isEmpty() ? dir_.filePath(QStringLiteral("requests.jsonl")) : std::move(logPath))
    {
    }
    ~ScriptedServer() { stop(); }

    static QString python() { return QStandardPaths::findExecutable(QStringLiteral("python3")); }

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
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(python(), args);
        if (!process_.waitForStarted(5000) || !process_.waitForReadyRead(10000))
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
    QString base(bool tls = false) const
    {
        return (tls ? QStringLiteral("https://127.0.0.1:") : QStringLiteral("http://127.0.0.1:")) + QString::number(port_);
    }

    bool setMode(const QString& service, const QString& mode, double delay = 0)
    {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port_));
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

    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        QFile f(log_);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    out.append(QJsonDocument::fromJson(line).object());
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
    QTemporaryDir dir_;
    QString log_;
    QProcess process_;
    int port_ = 0;
};

// Runs the event loop until pred holds or ms pass.
template <class Pred>
bool waitFor(Pred pred, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace qv::test
