#pragma once

// A stand-in for FLRig's XML-RPC server on 127.0.0.1: answers each POST by a
// script (a value, a fault, HTML, silence, a huge body) and keeps the method
// names and bodies it was sent, in order. It can also take no new connection
// for a while, as a server too busy to accept: its accept queue is filled by
// connections nobody takes, so a newcomer's knock goes unanswered.
#include <QByteArray>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

class FlrigServer : public QObject {
public:
    enum class Answer { Value, Fault, Html, Silent, Huge, Close };

    // `backlog`: how many connections wait to be accepted (a short one can be
    // filled by holdNewConnections()).
    explicit FlrigServer(int backlog = 50)
    {
        server_.setListenBacklogSize(backlog);
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    void setAnswer(Answer a) { answer_ = a; }
    // The value a method answers with ("rig.get_vfo" -> "<double>14074000</double>").
    void setValue(const QString& method, const QString& valueXml) { values_[method] = valueXml; }

    // Stops accepting and fills the accept queue: true once a connection
    // knocked in vain, so the next ones do too until release().
    bool holdNewConnections()
    {
        server_.pauseAccepting();
        for (int i = 0; i < 64; ++i) {
            auto* filler = new QTcpSocket(this);
            filler->connectToHost(QHostAddress::LocalHost, port());
            if (!filler->waitForConnected(1500)) {
                filler->abort();
                delete filler;
                return true;
            }
        }
        return false;
    }
    // Takes the waiting connections and every new one again.
    void release() { server_.resumeAccepting(); }

    const QStringList& methods() const { return methods_; }
    const QList<QByteArray>& bodies() const { return bodies_; }

private:
    void onData(QTcpSocket* s)
    {
        QByteArray& buf = buffers_[s];
        buf += s->readAll();
        const int headerEnd = int(buf.indexOf("\r\n\r\n"));
        if (headerEnd < 0)
            return;
        const QRegularExpression lengthRe(QStringLiteral("Content-Length:\\s*(\\d+)"),
                                          QRegularExpression::CaseInsensitiveOption);
        const auto m = lengthRe.match(QString::fromLatin1(buf.left(headerEnd)));
        const int length = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (buf.size() < headerEnd + 4 + length)
            return;
        const QByteArray body = buf.mid(headerEnd + 4, length);
        buf.clear();
        bodies_ << body;
        const QRegularExpression nameRe(QStringLiteral("<methodName>([^<]*)</methodName>"));
        const QString method = nameRe.match(QString::fromUtf8(body)).captured(1);
        methods_ << method;
        respond(s, method);
    }

    void respond(QTcpSocket* s, const QString& method)
    {
        QByteArray payload;
        QByteArray type = "text/xml";
        switch (answer_) {
        case Answer::Silent: return;
        case Answer::Close: s->abort(); return;
        case Answer::Value:
            payload = "<?xml version=\"1.0\"?>\r\n<methodResponse><params><param><value>"
                      + values_.value(method, QStringLiteral("<string></string>")).toUtf8()
                      + "</value></param></params></methodResponse>";
            break;
        case Answer::Fault:
            payload = "<?xml version=\"1.0\"?>\r\n<methodResponse><fault><value><struct><member><name>faultCode</name>"
                      "<value><int>-1</int></value></member><member><name>faultString</name><value>no such "
                      "method</value></member></struct></value></fault></methodResponse>";
            break;
        case Answer::Html:
            payload = "<html><body><h1>It works!</h1></body>";
            type = "text/html";
            break;
        case Answer::Huge: payload = QByteArray(10 * 1024 * 1024, 'x'); break;
        }
        s->write("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(payload.size())
                 + "\r\n\r\n" + payload);
    }

    QTcpServer server_;
    Answer answer_ = Answer::Value;
    QMap<QString, QString> values_;
    QMap<QTcpSocket*, QByteArray> buffers_;
    QStringList methods_;
    QList<QByteArray> bodies_;
};
