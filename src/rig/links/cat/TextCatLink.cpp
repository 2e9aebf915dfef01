/*
 * Adds the ";" to each outgoing command and queues it on the serial link. Received bytes go
 * through the splitter and come out as one reply signal per piece, and both directions are echoed
 * to traffic when it is wanted.
 */
#include "rig/links/cat/TextCatLink.h"

namespace qv::rig {

TextCatLink::TextCatLink(QObject* parent) : SerialLink(parent) {}

void TextCatLink::command(const QString& text, bool asks, unsigned kind)
{
    // When the link cannot send, the command is dropped without any signal.
    if (!canSend())
        return;
    const QByteArray bytes = text.toLatin1() + ';';
    if (trafficWanted())
        Q_EMIT traffic(QStringLiteral("> ") + QString::fromLatin1(bytes) + QLatin1Char('\n'));
    queue({bytes, 0, asks}, kind);
}

void TextCatLink::receive(const QByteArray& bytes)
{
    const QStringList replies = splitter_.feed(bytes);
    // garbage is emitted before the replies cut from the same chunk.
    if (splitter_.takeDropped())
        Q_EMIT garbage();
    for (const QString& r : replies) {
        if (trafficWanted())
            Q_EMIT traffic(r + QStringLiteral(";\n"));
        Q_EMIT reply(r);
    }
}

} // namespace qv::rig
