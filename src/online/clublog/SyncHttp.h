#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

namespace qv {

// What a synchronous request brought back.
struct SyncReply {
    bool answered = false; // the server sent a whole reply (any status)
    int status = 0;        // its HTTP status
    QByteArray body;
    QString error;         // why there is no reply: refused, timed out, too long, address refused
};

// One HTTP request on the user-interface thread, waited for in a nested event
// loop that lets no operator input through (the window it came from cannot be
// used meanwhile, as the request is the operator's own act). Only HTTPS
// addresses, and plain HTTP to this computer, are used; a reply longer than
// maxBytes or slower than timeoutMs is given up. Nothing of the request is logged.
struct SyncHttp {
    int timeoutMs = 60000;
    qint64 maxBytes = 4 * 1024 * 1024;

    SyncReply get(const QUrl& url) const;
    SyncReply post(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& body) const;
};

// The same request without any wait: the program runs on, and done gets the
// reply (or why there is none) on the window thread. Nothing is called once
// owner is gone; the request goes with it.
void askHttp(QObject* owner, const SyncHttp& limits, const QUrl& url, std::function<void(const SyncReply&)> done);

// The address less its query (which may hold a key or a password), for messages.
QString addressForMessages(const QUrl& url);

} // namespace qv
