#pragma once

#include "rig/links/serial/SerialLink.h"

namespace qv::rig {

// The line side of the older Yaesu windows: five-byte blocks out, received
// bytes collected one at a time into a status reply of the rig type's length
// and decoded; the FT-767 family's echo of each block is dropped. What the
// radio sent while a command was on its way is thrown away at the step the
// command marks, as its polling restarts.
class YaesuOldLink : public SerialLink {
    Q_OBJECT
public:
    explicit YaesuOldLink(QObject* parent = nullptr);

    void setRigType(int type) { rigType_ = type; }
    int rigType() const { return rigType_; }

    void sendBlock(const QByteArray& block, unsigned kind = LineKind::Other, bool asks = false);
    // Everything received before this point of the sequence is thrown away,
    // and nothing is collected until the line has done so.
    void discardHere();
    // The expected echo of a type-7 radio (five bytes) or none.
    void setEcho(const QByteArray& echo) { echo_ = echo; }
    QByteArray echo() const { return echo_; }
    // While set, a type-7 window throws every received byte away.
    void setIgnoreByte(bool on) { ignoreByte_ = on; }
    bool ignoreByte() const { return ignoreByte_; }
    // The farewell blocks leave before the port closes.
    void closeWith(const LineSequence& farewell);

    void receive(const QByteArray& bytes) override;
    // The bytes of the reply collected so far.
    QByteArray collected() const { return reply_; }

Q_SIGNALS:
    // A whole status reply; `mode` empty leaves the mode shown.
    void report(double mhz, const QString& mode);

protected:
    void resetReceiver() override;

private:
    void replyDone(const QByteArray& bytes, int rest);

    int rigType_ = 0;
    QByteArray reply_;
    QByteArray echo_;
    bool ignoreByte_ = false;
    int markIssued_ = 0;
    int markDone_ = 0;
};

} // namespace qv::rig
