#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <deque>
#include <functional>
#include <optional>


namespace qv::rig {

// The calls of one FLRig window to FLRig's XML-RPC server: each call is one
// HTTP POST, posted in order, one at a time, never waiting on the caller's
// thread. A post answered at all counts as connected (`FlrigConnected`); one
// refused, unanswered or over-long does not.
//
// A setting call ("rig.set_vfo", "rig.set_mode") is never lost to a slow
// start: one whose request had not left when the connect time-out struck is
// posted again, for up to kSetReachMs, before FLRig counts as gone. A newer
// setting call of the same method stands in for an older one still waiting
// (the older one's callback is not called). Enquiries keep the short
// connect time-out and are not repeated: the next poll asks again.
class FlrigLink : public QObject {
    Q_OBJECT
public:
    // Whether the post was answered, and the answer's value (none for an
    // answer that is no XML-RPC value, a fault among them).
    using Done = std::function<void(bool answered, const std::optional<QString>& value)>;

    // Time to connect to FLRig and hand it the request, then time for its
    // answer. FLRig 1.4.7 took 670 ms to answer rig.set_mode on loopback (it
    // waits for the radio): an answer gets three seconds, so a working FLRig
    // is never called gone.
    static constexpr int kConnectTimeoutMs = 300;
    static constexpr int kAnswerTimeoutMs = 3000;
    // How long a setting call keeps trying to get its request out.
    static constexpr int kSetReachMs = 3000;

    // A call that sets a value: sending it twice does no harm, and a newer
    // one of the same method makes an older one unneeded.
    static bool isSetting(const QString& method);

    explicit FlrigLink(QObject* parent = nullptr);
    ~FlrigLink() override;

    // `txtURL` and `txtPort`: FlrigUrl is made of them at every call.
    void setAddress(const QString& url, const QString& port);
    // An address the link can post to; the reason when not.
    static bool validAddress(const QString& url, const QString& port, QString* why = nullptr);
    // Where the link posts: the address with the port set.
    static QUrl endpoint(const QString& url, const QString& port);

    void call(const QString& method, const QVariant& param, Done done = {});
    bool FlrigConnected() const { return connected_; }
    // A call is out or waiting.
    bool busy() const { return out_ || !queue_.empty(); }
    // Calls not yet posted are dropped (closing, a new set-up).
    void clear();

Q_SIGNALS:
    // The answer's text, for "Debug On".
    void traffic(const QString& text);
    void connectedChanged(bool connected);

private:
    struct Call {
        QString method;
        QVariant param;
        Done done;
        // Started at the first post: how long the request has tried to leave.
        QElapsedTimer tried;
    };
    void next();
    // The request of the call out did not leave in time: true when it was
    // queued to be posted again (or a newer one stands in for it).
    bool postAgain();
    void finish(bool answered, const QByteArray& body);
    void setConnected(bool on);

    QNetworkAccessManager nam_;
    std::deque<Call> queue_;
    Call current_;
    QPointer<QNetworkReply> out_;
    QTimer timeout_;
    QByteArray body_;
    bool tooLong_ = false;
    bool sent_ = false;
    bool timedOut_ = false;
    bool connected_ = false;
    QString url_;
    QString port_;
};

} // namespace qv::rig
