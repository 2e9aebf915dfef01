#include "rig/links/yaesuold/YaesuOldLink.h"

#include "rig/links/yaesuold/YaesuOldCat.h"

namespace qv::rig {

namespace {

QString hexText(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

} // namespace

YaesuOldLink::YaesuOldLink(QObject* parent) : SerialLink(parent)
{
    connect(&line_, &SerialLine::discarded, this, [this](int mark) {
        if (mark > markDone_)
            markDone_ = mark;
        if (markDone_ >= markIssued_)
            reply_.clear();
    });
}

void YaesuOldLink::sendBlock(const QByteArray& block, unsigned kind, bool asks)
{
    if (block.isEmpty())
        return;
    queue({block, 0, asks}, kind);
}

void YaesuOldLink::discardHere()
{
    if (!canSend())
        return;
    markIssued_ = std::max(markIssued_, markDone_) + 1;
    queue({QByteArray(), 0, false, markIssued_}, 0);
}

void YaesuOldLink::closeWith(const LineSequence& farewell)
{
    // The line does what it is given in order: the farewell, then the close.
    line_.closeAfter(farewell);
    closePort();
    resetReceiver();
}

void YaesuOldLink::resetReceiver()
{
    reply_.clear();
    markIssued_ = markDone_ = 0;
}

void YaesuOldLink::receive(const QByteArray& bytes)
{
    // Bytes from before the command's discard step speak of nothing now.
    if (markDone_ < markIssued_)
        return;
    const int length = yaesuold::replyLength(rigType_);
    QString trace;
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (trafficWanted())
            trace += hexText(QByteArray(1, c)) + QLatin1Char(' ');
        if (length == 0)
            continue;   // no rig type: nothing is a reply
        reply_.append(c);
        if (rigType_ == 7) {
            if (ignoreByte_) {
                reply_.clear();
                continue;
            }
            if (reply_.size() == 5 && !echo_.isEmpty() && reply_ == echo_) {
                reply_.clear();
                continue;
            }
        }
        if (reply_.size() >= length) {
            const QByteArray whole = reply_;
            reply_.clear();
            if (!trace.isEmpty())
                Q_EMIT traffic(trace + QStringLiteral("\r\n") + hexText(whole) + QStringLiteral("\r\n"));
            trace.clear();
            replyDone(whole, int(bytes.size()) - i - 1);
            return;
        }
    }
    if (!trace.isEmpty())
        Q_EMIT traffic(trace);
}

void YaesuOldLink::replyDone(const QByteArray& bytes, int rest)
{
    // After a reply the line is emptied: what follows it in this chunk, and
    // what waits, is no reply to anything asked.
    line_.discardInput();
    const auto r = yaesuold::decode(rigType_, bytes);
    if (!r || rest > 0)
        Q_EMIT garbage();
    if (!r)
        return;
    heard();
    Q_EMIT report(r->mhz, r->mode);
}

} // namespace qv::rig
