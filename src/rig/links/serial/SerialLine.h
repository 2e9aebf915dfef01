#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include <memory>
#include <vector>

namespace qv::rig {

struct SerialSettings {
    QString device;
    qint32 baud = 9600;
    int stopBits = 1;
    bool rts = false;
    bool dtr = false;
    int settleMs = 500;   // wait after opening before anything is sent
};

// One step of what a window sends: bytes, or a pause before the next bytes.
// `asks` marks bytes the radio is expected to answer (an enquiry). A step
// with a `discardMark` throws away what the line received so far (before its
// bytes) and reports the mark, so that the window knows from which byte on
// the line speaks of what it sent since.
struct LineStep {
    QByteArray bytes;
    int pauseMs = 0;
    bool asks = false;
    int discardMark = 0;
};
using LineSequence = std::vector<LineStep>;

// What a sequence does, so that a newer one can stand in for an older one that
// has not reached the wire yet: a tune, a mode, a frequency or mode enquiry.
// Anything else (a VFO exchange) is kept whatever follows it.
namespace LineKind {
inline constexpr unsigned SetFreq = 1;
inline constexpr unsigned SetMode = 2;
inline constexpr unsigned ReadFreq = 4;
inline constexpr unsigned ReadMode = 8;
inline constexpr unsigned Other = 16;
} // namespace LineKind

class SerialWorker;
struct SendQueue;

// A serial port on its own I/O thread. The user-interface thread only queues:
// an open, a sequence of writes and pauses (which leaves as one unit, in
// order, with nothing in between), a close. A sequence still waiting its turn
// is replaced by a newer one that does all it does (a newer tune replaces a
// tune not yet sent). Received bytes come back in chunks, one at a time: the
// next chunk is handed over only after the previous one was taken, and what
// waits meanwhile is bounded (a line that floods faster than any baud rate
// loses its oldest bytes, never the window's time). A device that goes away or
// hangs up is reported at once, while idle too. Nothing here ever blocks the
// caller.
class SerialLine : public QObject {
    Q_OBJECT
public:
    // The most bytes held for the window between two chunks.
    static constexpr int kMaxWaitingBytes = 4096;

    explicit SerialLine(QObject* parent = nullptr);
    ~SerialLine() override;

    void open(const SerialSettings& settings);
    void send(const LineSequence& sequence, unsigned kinds = LineKind::Other);
    void close();
    // The last words before a close: the steps leave (pauses included) ahead
    // of the close, even when the line object goes away right after.
    void closeAfter(const LineSequence& farewell);
    // What was received and not yet handed over is thrown away.
    void discardInput();

    // Bytes handed over ahead of time: they leave from the line's own thread
    // the moment the device sends `ready` (a keyer's idle report), one held
    // entry for each such byte, with no round trip through the window. A
    // received byte among `cancel` drops them all. Sequences sent before a
    // held entry leave before it.
    void hold(const QByteArray& bytes, char ready, const QByteArray& cancel = {});
    // The held entries that have not left, taken back in their order.
    QByteArray takeBackHeld();
    int heldCount() const;

    // Sequences waiting for the wire (not yet begun).
    int waitingSequences() const;

Q_SIGNALS:
    void opened(bool ok, const QString& error);
    void received(const QByteArray& bytes);
    // Bytes were dropped before the next chunk (a flood): what came before it
    // does not join up with what follows.
    void skipped();
    // An enquiry is on the wire: the answer is due from now on.
    void asked();
    // A step's discard was done: what follows was received after it.
    void discarded(int mark);
    // The device went away, hung up or failed while open. What was received
    // before is handed over first.
    void lost(const QString& error);
    // Held entries that left on ready bytes of the chunk handed over next.
    void heldSent(int count);

private:
    QThread thread_;
    std::shared_ptr<SendQueue> queue_;
    SerialWorker* worker_;
};

} // namespace qv::rig
