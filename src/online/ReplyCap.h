#pragma once

#include <QtGlobal>

class QNetworkReply;

namespace qv {

// The one cap on what an online service's reply may bring, for readers that
// take a reply only once it has ended. capReply sets it on a reply just made
// (before the event loop runs again): no more than maxBytes + 1 bytes are
// taken in (the network thread stops reading there, so the rest of a GET's
// reply waits on the line, never in this process, however late this thread
// hears of it; Qt 6.4 holds a POST's reply back less surely, so there the
// check below is what ends it), every arrival is measured as it comes
// (readyRead tells of each one; the progress signal is held back to one in
// 100 ms and may never tell of the arrival that fills the buffer), and a reply
// past the limit is given up at once: it ends, aborted, and its finished
// signal comes as for any other end.
void capReply(QNetworkReply* reply, qint64 maxBytes);

// The outcome, asked once the reply has ended: true when it brought more than
// its limit, whether it was given up on the way or came whole before any of
// its arrivals was heard. The caller tells the operator in its own words and
// reads nothing of such a reply.
bool replyPastCap(const QNetworkReply* reply);

} // namespace qv
