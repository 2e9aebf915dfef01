#pragma once

#include "rig/links/icom/CivReceiver.h"
#include "rig/links/serial/LineDelay.h"
#include "rig/links/serial/SerialLink.h"

namespace qv::rig {

// The protocol side of one Icom window: CI-V frames out through a serial line
// on its own thread, bytes in through the frame assembler and the decoder of
// the chosen model, reports out as signals on the user-interface thread.
class IcomLink : public SerialLink {
    Q_OBJECT
public:
    explicit IcomLink(QObject* parent = nullptr);

    // Settings the window keeps (`RigAddress`, `RigID`, `DelayCycles`).
    void setRigAddress(const QString& hex) { rigAddress_ = hex; }
    QString rigAddress() const { return rigAddress_; }
    void setRigModelId(const QString& id) { modelId_ = id; }
    QString rigModelId() const { return modelId_; }
    void setDelayCycles(double cycles) { delayCycles_ = cycles; }

    void Getfreq(const QString& tenDigitHz);
    void SendMode(const QString& mode);
    void EnquireFreq();
    void EnquireMode();
    void delay();
    void delay(double cycles);
    // "VFO A/B": exchange (07 B0), or on an IC-735 select B then A in turn.
    void vfoAB();

    // Bytes handed in as they came off the line; the traffic for "Debug On"
    // is each received byte as " XX", a line break at FD.
    void receive(const QByteArray& bytes) override;
    // A tune is queued or on the wire and the line has not reached its
    // read-back yet: frequency reports now are answers to older enquiries.
    bool tuneOnItsWay() const { return markDone_ < markIssued_; }

Q_SIGNALS:
    void frequencyReport(double mhz);
    void modeReport(const QString& mode);
    // Nothing could be sent: the rig address is no hex byte.
    void addressInvalid(const QString& address);

protected:
    void resetReceiver() override
    {
        assembler_.reset();
        markIssued_ = markDone_ = 0;
    }

private:
    static unsigned kindOf(std::uint8_t command);
    bool frameOut(std::uint8_t command, const QByteArray& data = {});
    void pauseOut(int ms);

    civ::FrameAssembler assembler_;
    QString rigAddress_ = QStringLiteral("58");
    QString modelId_;
    double delayCycles_ = 10000000;
    bool vfoBSelected_ = false;
    // The discard marks of the tunes queued and of the last one the line reached.
    int markIssued_ = 0;
    int markDone_ = 0;
    qint64 tuneHz_ = 0;   // the newest tune's frequency
};

} // namespace qv::rig
