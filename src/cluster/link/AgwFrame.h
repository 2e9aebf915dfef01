#pragma once

#include <QByteArray>

namespace qv {

// One frame of the AGWPE TCP interface: a 36-byte header (port, kind, PID,
// the two callsigns of 10 bytes each, the data length, little-endian) and the
// data.
struct AgwFrame {
    quint8 port = 0;
    char kind = 0;
    quint8 pid = 0;
    QByteArray callFrom;   // without the NUL padding
    QByteArray callTo;
    QByteArray data;
};

constexpr int kAgwHeaderBytes = 36;

QByteArray encodeAgwFrame(const AgwFrame& frame);

// What the front of a receive buffer holds.
struct AgwTake {
    enum Result {
        Frame,        // a whole frame, taken off the buffer
        Incomplete,   // a frame has begun but not all of it is here yet
        Oversized,    // the header declares more data than a frame may carry
    };
    Result result = Incomplete;
    AgwFrame frame;
    // The data length the header declares (Incomplete, Oversized: 0 when the
    // header itself is not complete).
    quint32 declared = 0;
};

// Takes the first frame off the buffer when it is complete. A header that
// declares more than maxData bytes is Oversized and nothing is taken.
AgwTake takeAgwFrame(QByteArray& buffer, quint32 maxData);

} // namespace qv
