#include "rig/links/flrig/FlrigLink.h"

#include "rig/links/flrig/FlrigXml.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace qv::rig {

FlrigLink::FlrigLink(QObject* parent) : QObject(parent)
{
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        if (out_)
            out_->abort();
    });
}

FlrigLink::~FlrigLink()
{
    queue_.clear();
    if (out_) {
        out_->disconnect(this);
        out_->abort();
        out_->deleteLater();
    }
}

void FlrigLink::setAddress(const QString& url, const QString& port)
{
    url_ = url.trimmed();
    port_ = port.trimmed();
}

bool FlrigLink::validAddress(const QString& url, const QString& port, QString* why)
{
    bool ok = false;
    const int p = port.trimmed().toInt(&ok);
    const QUrl u(url.trimmed() + QLatin1Char(':') + port.trimmed());
    const bool web = u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https");
    if (!ok || p < 1 || p > 65535 || !u.isValid() || !web || u.host().isEmpty() || (!u.path().isEmpty() && u.path() != QLatin1String("/"))) {
        if (why)
            *why = QStringLiteral("FLRig address \"%1:%2\" is no web address").arg(url.trimmed(), port.trimmed());
        return false;
    }
    return true;
}

void FlrigLink::call(const QString& method, const QVariant& param, Done done)
{
    queue_.push_back({method, param, std::move(done)});
    if (!out_)
        next();
}

void FlrigLink::clear() { queue_.clear(); }

void FlrigLink::next()
{
    if (out_ || queue_.empty())
        return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    if (!validAddress(url_, port_)) {
        // No post can leave: as refused.
        QMetaObject::invokeMethod(this, [this] { finish(false, {}); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(QUrl(url_ + QLatin1Char(':') + port_));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml"));
    const QByteArray doc = flrig::buildXMLRPCCall(current_.method, flrig::buildXMLRPCParams(current_.param));
    body_.clear();
    tooLong_ = false;
    QNetworkReply* reply = nam_.post(request, doc);
    out_ = reply;
    timeout_.start(kConnectTimeoutMs);
    connect(reply, &QNetworkReply::requestSent, this, [this] { timeout_.start(kAnswerTimeoutMs); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        body_ += reply->readAll();
        if (body_.size() > flrig::kMaxAnswerBytes) {
            // No answer of FLRig is this long: it is not FLRig's.
            tooLong_ = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        timeout_.stop();
        const bool gotAnswer = tooLong_ || reply->error() == QNetworkReply::NoError
                               || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (!tooLong_)
            body_ += reply->readAll();
        reply->deleteLater();
        out_ = nullptr;
        finish(gotAnswer, tooLong_ ? QByteArray() : body_);
    });
}

void FlrigLink::finish(bool answered, const QByteArray& body)
{
    Call c = std::move(current_);
    current_ = {};
    setConnected(answered);
    if (answered)
        Q_EMIT traffic(QStringLiteral("\n") + QString::fromUtf8(body.left(4000)));
    if (c.done)
        c.done(answered, answered ? flrig::parseXMLRPCValue(body) : std::nullopt);
    next();
}

void FlrigLink::setConnected(bool on)
{
    if (connected_ == on)
        return;
    connected_ = on;
    Q_EMIT connectedChanged(on);
}

} // namespace qv::rig
