/*
 * Posts queued XML-RPC calls to FLRig one at a time. call appends a call, dropping any waiting
 * setting call of the same method. next moves the front call into current_, posts it and arms the
 * connect time-out; requestSent re-arms the timer with the answer time-out. When the post
 * finishes, the handler decides whether anything answered and may hand the call to postAgain.
 * Otherwise finish updates the connected state, runs the callback and starts the next call. A
 * non-null out_ marks a post in flight and keeps next from posting twice.
 */
#include "rig/links/flrig/FlrigLink.h"

#include "rig/links/flrig/FlrigXml.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>

namespace qv::rig {

FlrigLink::FlrigLink(QObject* parent) : QObject(parent)
{
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        // out_ is a QPointer, so a time-out after the reply is gone does nothing. timedOut_ lets
        // postAgain tell this abort from a refusal.
        if (out_) {
            timedOut_ = true;
            out_->abort();
        }
    });
}

FlrigLink::~FlrigLink()
{
    queue_.clear();
    if (out_) {
        // The reply is disconnected before the abort, so its finished handler cannot run against
        // this object while it is being destroyed.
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

QUrl FlrigLink::endpoint(const QString& url, const QString& port)
{
    // The port joins the address as its own part: an address typed with a
    // closing "/" still takes it.
    QUrl u(url.trimmed());
    if (u.path() == QLatin1String("/"))
        u.setPath(QString());
    bool ok = false;
    const int p = port.trimmed().toInt(&ok);
    // A port outside 1 to 65535, or no number, leaves the URL as typed.
    if (ok && p >= 1 && p <= 65535)
        u.setPort(p);
    return u;
}

bool FlrigLink::validAddress(const QString& url, const QString& port, QString* why)
{
    bool ok = false;
    const int p = port.trimmed().toInt(&ok);
    const QUrl typed(url.trimmed());
    const QUrl u = endpoint(url, port);
    const bool web = u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https");
    if (!ok || p < 1 || p > 65535 || !typed.isValid() || !u.isValid() || !web || u.host().isEmpty() || !u.path().isEmpty()
        || typed.port() != -1) {
        // Said as the operator typed it, the address and the port apart.
        if (why)
            *why = QStringLiteral("FLRig address \"%1\" with port \"%2\" is no web address (such as http://127.0.0.1)")
                       .arg(url.trimmed(), port.trimmed());
        return false;
    }
    return true;
}

bool FlrigLink::isSetting(const QString& method)
{
    return method.startsWith(QLatin1String("rig.set_"));
}

void FlrigLink::call(const QString& method, const QVariant& param, Done done)
{
    // Only calls still waiting are dropped, and their callbacks never run. A call already posted
    // still completes.
    if (isSetting(method))
        std::erase_if(queue_, [&method](const Call& c) { return c.method == method; });
    queue_.push_back({method, param, std::move(done), {}});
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
    // tried keeps running across re-posts, because postAgain puts the same Call back in the queue.
    if (!current_.tried.isValid())
        current_.tried.start();
    if (!validAddress(url_, port_)) {
        // No post can leave: as refused.
        QMetaObject::invokeMethod(this, [this] { finish(false, {}); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(endpoint(url_, port_));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml"));
    const QByteArray doc = flrig::buildXMLRPCCall(current_.method, flrig::buildXMLRPCParams(current_.param));
    // Per-post state is reset, because the handlers below read it to judge this post alone.
    body_.clear();
    tooLong_ = false;
    sent_ = false;
    timedOut_ = false;
    QNetworkReply* reply = nam_.post(request, doc);
    out_ = reply;
    timeout_.start(kConnectTimeoutMs);
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        sent_ = true;
        timeout_.start(kAnswerTimeoutMs);
    });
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
        // Any HTTP status counts as an answer, even an error status. An over-long body also counts
        // as answered but is passed on empty. A time-out abort before any status does not count.
        const bool gotAnswer = tooLong_ || reply->error() == QNetworkReply::NoError
                               || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (!tooLong_ && reply->isOpen())
            body_ += reply->readAll();
        reply->deleteLater();
        // out_ is cleared before postAgain and finish, so next can post again.
        out_ = nullptr;
        if (!gotAnswer && postAgain())
            return;
        finish(gotAnswer, tooLong_ ? QByteArray() : body_);
    });
}

bool FlrigLink::postAgain()
{
    // A retry needs all of these: the timer aborted the post, the request never left, the call is
    // a setting, and less than 3000 ms have passed since the first post. At 300 ms per connect
    // time-out, that allows roughly ten attempts.
    if (!timedOut_ || sent_ || !isSetting(current_.method) || current_.tried.elapsed() >= kSetReachMs)
        return false;
    // When a newer call of the same method is waiting, this one is dropped and its callback is not
    // called.
    const bool newer = std::any_of(queue_.begin(), queue_.end(),
                                   [this](const Call& c) { return c.method == current_.method; });
    Q_EMIT traffic(QStringLiteral("\n%1 did not reach FLRig in time: %2")
                       .arg(current_.method, newer ? QStringLiteral("a newer one follows") : QStringLiteral("sent again")));
    if (!newer)
        queue_.push_front(std::move(current_));
    current_ = {};
    // Posted from the event loop, not from inside the abort.
    QMetaObject::invokeMethod(this, [this] { next(); }, Qt::QueuedConnection);
    return true;
}

void FlrigLink::finish(bool answered, const QByteArray& body)
{
    Call c = std::move(current_);
    current_ = {};
    // connectedChanged fires before the callback runs.
    setConnected(answered);
    if (answered)
        Q_EMIT traffic(QStringLiteral("\n") + QString::fromUtf8(body.left(4000)));
    if (c.done)
        c.done(answered, answered ? flrig::parseXMLRPCValue(body) : std::nullopt);
    next();
}

void FlrigLink::setConnected(bool on)
{
    // The signal fires only on a change, so repeated answers do not re-emit it.
    if (connected_ == on)
        return;
    connected_ = on;
    Q_EMIT connectedChanged(on);
}

} // namespace qv::rig
