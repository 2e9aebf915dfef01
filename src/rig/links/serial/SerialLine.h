#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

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
struct LineStep {
    QByteArray bytes;
    int pauseMs = 0;
};
using LineSequence = std::vector<LineStep>;

class SerialWorker;

// A serial port on its own I/O thread. The user-interface thread only queues:
// an open, a sequence of writes and pauses (which leaves as one unit, in
// order, with nothing in between), a close. Received bytes and the outcome of
// an open come back as queued signals, in order. Nothing here ever blocks the
// caller.
class SerialLine : public QObject {
    Q_OBJECT
public:
    explicit SerialLine(QObject* parent = nullptr);
    ~SerialLine() override;

    void open(const SerialSettings& settings);
    void send(const LineSequence& sequence);
    void close();

Q_SIGNALS:
    void opened(bool ok, const QString& error);
    void received(const QByteArray& bytes);
    // The device went away or failed while open (a pty closed mid-session).
    void lost(const QString& error);

private:
    QThread thread_;
    SerialWorker* worker_;
};

} // namespace qv::rig
