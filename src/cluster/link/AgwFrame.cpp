/*
 * Converts AGW frames to and from raw bytes. encodeAgwFrame writes the 36-byte header followed by
 * the data. takeAgwFrame cuts the first whole frame off a receive buffer and leaves the buffer
 * untouched when that frame is incomplete or oversized.
 */
#include "cluster/link/AgwFrame.h"

#include <QtEndian>

namespace qv {

namespace {

constexpr int kAgwCallBytes = 10;

void putAgwCall(QByteArray& out, const QByteArray& call)
{
    // At most 9 characters are kept, so the 10-byte field always ends in at least one NUL. For
    // example, "G4ABC" is written as five bytes and five NULs.
    QByteArray c = call.left(kAgwCallBytes - 1);
    c.append(QByteArray(kAgwCallBytes - c.size(), '\0'));
    out.append(c);
}

QByteArray agwCallAt(const QByteArray& header, int at)
{
    const QByteArray raw = header.mid(at, kAgwCallBytes);
    // A field without a NUL is read as all 10 bytes.
    const int end = raw.indexOf('\0');
    return end < 0 ? raw : raw.left(end);
}

} // namespace

QByteArray encodeAgwFrame(const AgwFrame& frame)
{
    QByteArray out;
    out.reserve(kAgwHeaderBytes + frame.data.size());
    out.append(char(frame.port));
    out.append(3, '\0');
    out.append(frame.kind);
    out.append('\0');
    out.append(char(frame.pid));
    out.append('\0');
    putAgwCall(out, frame.callFrom);
    putAgwCall(out, frame.callTo);
    char len[4];
    qToLittleEndian<quint32>(quint32(frame.data.size()), len);
    out.append(len, 4);
    out.append(4, '\0');
    out.append(frame.data);
    return out;
}

AgwTake takeAgwFrame(QByteArray& buffer, quint32 maxData)
{
    AgwTake t;
    if (buffer.size() < kAgwHeaderBytes)
        return t;
    // Offset 28 comes after the port, kind and PID bytes with their padding (8 bytes) and the two
    // 10-byte callsign fields.
    t.declared = qFromLittleEndian<quint32>(buffer.constData() + 28);
    if (t.declared > maxData) {
        t.result = AgwTake::Oversized;
        return t;
    }
    // Example: with 40 bytes buffered and 10 declared, 46 are needed, so the result is Incomplete
    // with declared 10 and nothing removed.
    if (buffer.size() < kAgwHeaderBytes + qsizetype(t.declared))
        return t;
    t.result = AgwTake::Frame;
    t.frame.port = quint8(buffer.at(0));
    t.frame.kind = buffer.at(4);
    t.frame.pid = quint8(buffer.at(6));
    t.frame.callFrom = agwCallAt(buffer, 8);
    t.frame.callTo = agwCallAt(buffer, 18);
    t.frame.data = buffer.mid(kAgwHeaderBytes, qsizetype(t.declared));
    buffer.remove(0, kAgwHeaderBytes + qsizetype(t.declared));
    return t;
}

} // namespace qv
