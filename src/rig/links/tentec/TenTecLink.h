#pragma once

#include "rig/links/serial/SerialLink.h"

namespace qv::rig {

// The serial side of the Ten-Tec window: commands out, received bytes cut
// into replies at each carriage return (an OMNI-VII frequency reply by its
// length, as its binary Hz may hold one), each decoded for the rig type.
class TenTecLink : public SerialLink {
    Q_OBJECT
public:
    explicit TenTecLink(QObject* parent = nullptr);

    void setRigType(int type) { rigType_ = type; }
    int rigType() const { return rigType_; }
    // `asks`: the radio answers it; `kind`: what it does (LineKind).
    void command(const QByteArray& bytes, bool asks = false, unsigned kind = LineKind::Other);
    // What waits on the line and the reply begun are thrown away.
    void discardInput();

    void receive(const QByteArray& bytes) override;

    // The longest reply kept while waiting for its carriage return.
    static constexpr int kMaxReply = 64;

Q_SIGNALS:
    void frequencyReport(double mhz);
    void modeReport(const QString& mode);

protected:
    void resetReceiver() override { buffer_.clear(); }

private:
    void replyDone(const QByteArray& reply);

    int rigType_ = 1;
    QByteArray buffer_;
};

} // namespace qv::rig
