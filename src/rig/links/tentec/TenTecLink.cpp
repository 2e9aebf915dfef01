/*
 * Carries Ten-Tec traffic over the serial link. command logs and queues outgoing bytes; receive
 * gathers incoming bytes one at a time in buffer_ and hands each finished reply to replyDone,
 * which decodes it for rigType_ and emits frequencyReport or modeReport. The rig type has to be
 * set before replies arrive, since it decides both where a reply is cut and how it is decoded.
 */
#include "rig/links/tentec/TenTecLink.h"

#include "rig/links/tentec/TenTecCat.h"

namespace qv::rig {

TenTecLink::TenTecLink(QObject* parent) : SerialLink(parent) {}

void TenTecLink::command(const QByteArray& bytes, bool asks, unsigned kind)
{
    // Empty bytes are how TenTecCat marks a type that has no such command; they are neither logged
    // nor queued.
    if (bytes.isEmpty())
        return;
    if (trafficWanted())
        Q_EMIT traffic(QStringLiteral("> ") + QString::fromLatin1(bytes.toHex(' ').toUpper()) + QLatin1Char('\n'));
    queue({bytes, 0, asks}, kind);
}

void TenTecLink::discardInput()
{
    buffer_.clear();
    line_.discardInput();
}

void TenTecLink::receive(const QByteArray& bytes)
{
    QString trace;
    for (char c : bytes) {
        if (trafficWanted())
            trace += QString::fromLatin1(QByteArray(1, c).toHex().toUpper()) + QLatin1Char(' ');
        buffer_.append(c);
        const bool omniFrequency = rigType_ == 2 && buffer_.startsWith("@A");
        // An OMNI-VII frequency reply ends by count, not by carriage return. With 7 bytes gathered
        // it is cut, even when one of its Hz bytes was 0x0D.
        if (omniFrequency ? buffer_.size() == tentec::kOmniFrequencyReply : c == '\r') {
            QByteArray reply = buffer_;
            buffer_.clear();
            // If the seventh byte is not the carriage return, the reply becomes "?", which decode
            // refuses and replyDone reports as garbage.
            if (reply.endsWith('\r'))
                reply.chop(1);
            else
                reply = "?";   // a frequency reply without its end: none
            if (trafficWanted())
                trace += QLatin1Char('\n');
            replyDone(reply);
        } else if (buffer_.size() > kMaxReply) {
            buffer_.clear();
            Q_EMIT garbage();
        }
    }
    if (!trace.isEmpty())
        Q_EMIT traffic(trace);
}

void TenTecLink::replyDone(const QByteArray& reply)
{
    const auto r = tentec::decode(rigType_, reply);
    if (!r) {
        // Replies of other names are the radio's own business; text that is
        // no reply at all, or one cut short, is told.
        if (!reply.isEmpty() && (!reply.startsWith('@') || reply.startsWith("@A") || reply.startsWith("@RMM")))
            Q_EMIT garbage();
        return;
    }
    heard();
    if (r->mhz)
        Q_EMIT frequencyReport(*r->mhz);
    if (r->mode)
        Q_EMIT modeReport(*r->mode);
}

} // namespace qv::rig
