#pragma once

#include "rig/links/icom/CivReceiver.h"
#include "rig/links/serial/LineDelay.h"
#include "rig/links/serial/SerialLine.h"

#include <QObject>
#include <QTimer>

namespace qv::rig {

// The protocol side of one Icom window: CI-V frames out through a serial line
// on its own thread, bytes in through the frame assembler and the decoder of
// the chosen model, reports out as signals on the user-interface thread.
class IcomLink : public QObject {
    Q_OBJECT
public:
    explicit IcomLink(QObject* parent = nullptr);

    // Settings the window keeps (`RigAddress`, `RigID`, `DelayCycles`).
    void setRigAddress(const QString& hex) { rigAddress_ = hex; }
    QString rigAddress() const { return rigAddress_; }
    void setRigModelId(const QString& id) { modelId_ = id; }
    QString rigModelId() const { return modelId_; }
    void setDelayCycles(double cycles) { delayCycles_ = cycles; }

    // setCommport: (re)opens the port; `opened` tells the outcome later.
    void setCommport(const SerialSettings& settings);
    void closePort();
    bool portOpen() const { return open_; }
    // Frames may be queued: the port is open, or an open is on its way (they
    // leave after it, in order, or are dropped when it fails).
    bool canSend() const { return open_ || opening_; }

    // Steps between begin and end leave the port as one unit.
    void beginSequence();
    void endSequence();

    void Getfreq(const QString& tenDigitHz);
    void SendMode(const QString& mode);
    void EnquireFreq();
    void EnquireMode();
    void delay();
    void delay(double cycles);
    // "VFO A/B": exchange (07 B0), or on an IC-735 select B then A in turn.
    void vfoAB();

    // Bytes handed in as they came off the line (also the receive path's seam
    // for the window's debug view).
    void receive(const QByteArray& bytes);

    // How long an enquiry on the wire may wait for the radio's first frame.
    static constexpr int kAnswerTimeoutMs = 1500;
    // The radio let an enquiry go unanswered, and has not spoken since.
    bool silent() const { return silent_; }
    // "Debug On": the received bytes are written out as text only while wanted.
    void setTrafficWanted(bool on) { traffic_ = on; }
    // Sequences still waiting for the wire.
    int waitingSequences() const { return line_.waitingSequences(); }

Q_SIGNALS:
    void opened(bool ok, const QString& error);
    // The line went away while open (device unplugged, pty closed).
    void lost(const QString& error);
    // An enquiry went unanswered for kAnswerTimeoutMs; later the radio spoke again.
    void noAnswer();
    void answered();
    void frequencyReport(double mhz);
    void modeReport(const QString& mode);
    // Traffic for "Debug On": each received byte as " XX", a line break at FD.
    void traffic(const QString& text);
    // Nothing could be sent: the rig address is no hex byte.
    void addressInvalid(const QString& address);

private:
    static unsigned kindOf(std::uint8_t command);
    bool frameOut(std::uint8_t command, const QByteArray& data = {});
    void pauseOut(int ms);
    void flush();

    SerialLine line_;
    civ::FrameAssembler assembler_;
    QString rigAddress_ = QStringLiteral("58");
    QString modelId_;
    double delayCycles_ = 10000000;
    bool open_ = false;
    bool opening_ = false;
    bool vfoBSelected_ = false;
    int sequenceDepth_ = 0;
    LineSequence pending_;
    unsigned pendingKinds_ = 0;
    QTimer answerTimer_;
    bool silent_ = false;
    bool traffic_ = false;
};

} // namespace qv::rig
