/*
 * Keeps a byte cap and a past-the-cap flag as dynamic properties on the reply itself, so no other
 * state is needed. Each arrival and the end are measured. The first time the buffered bytes exceed
 * the cap, the flag is set and a reply that is still running is aborted.
 */
#include "online/ReplyCap.h"

#include <QNetworkReply>

namespace qv {

namespace {
constexpr const char* kCap = "qv_cap_bytes";
constexpr const char* kPast = "qv_past_cap";

bool holdsMore(const QNetworkReply* reply)
{
    const QVariant cap = reply->property(kCap);
    return cap.isValid() && reply->bytesAvailable() > cap.toLongLong();
}

void measure(QNetworkReply* reply)
{
    // The flag stops a second abort once the reply has already been marked past the cap.
    if (!reply->property(kPast).toBool() && holdsMore(reply)) {
        reply->setProperty(kPast, true);
        if (reply->isRunning())
            reply->abort();
    }
}
} // namespace

void capReply(QNetworkReply* reply, qint64 maxBytes)
{
    reply->setProperty(kCap, maxBytes);
    // The buffer holds one byte more than the cap, so an over-long reply can be told apart from
    // one exactly at the cap: with a cap of 10, 11 buffered bytes mark it past.
    reply->setReadBufferSize(maxBytes + 1);
    // Connected to the reply itself, so they run before any finished handler
    // the caller connects afterwards.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] { measure(reply); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply] { measure(reply); });
}

bool replyPastCap(const QNetworkReply* reply)
{
    return reply->property(kPast).toBool() || holdsMore(reply);
}

} // namespace qv
