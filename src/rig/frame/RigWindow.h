#pragma once

#include <QString>

namespace qv::rig {

// What the rest of the program reaches in an open rig window: its public
// members and the family's operations. Each family's window implements it; the
// spot tuner, the return and the activation rule work only through it.
class RigWindow {
public:
    virtual ~RigWindow() = default;

    virtual int windowIndex() const = 0;

    // `Freq`: MHz without transverter offset.
    virtual double Freq() const = 0;
    virtual void setFreq(double mhz) = 0;
    // Writing `VFO` runs the window's VFOChange.
    virtual QString vfoText() const = 0;
    virtual void setVfoText(const QString& text) = 0;
    // `txtOffset` text and whether `mnuTransvert` carries the tag "ON".
    virtual QString offsetText() const = 0;
    virtual bool transverterOn() const = 0;

    // A sequence of calls that must leave the port as one unit (no other
    // traffic in between); windows without a queue ignore it.
    virtual void beginSequence() {}
    virtual void endSequence() {}
    // The family's set-frequency operation with the window's `Freq` (Icom:
    // Getfreq with ten digits of Hz).
    virtual void sendFrequency() = 0;
    // FLRig: Hz and mode in one call.
    virtual void sendFrequencyWithMode(double hz, const QString& mode) { (void)hz; (void)mode; }
    virtual void delay() = 0;
    // A pause of a given DelayCycles count instead of the window's own (the
    // beacon tune's fixed pause); windows without a pause ignore it.
    virtual void pauseFor(double cycles) { (void)cycles; delay(); }
    virtual void SendMode(const QString& mode) = 0;
    // The link can reach the radio now (FLRig: FlrigConnected); the frame's
    // tuning sends regardless, except where a window's row says otherwise.
    virtual bool linkUp() const { return true; }
    // False while the window's rig does not confirm its display (line lost,
    // no answer): a tune sent there may not have reached the radio.
    virtual bool answering() const { return true; }
    // Older Yaesu: the rig type code and polling; Ten-Tec: the file transport.
    virtual int rigType() const { return 0; }
    virtual void setPolling(bool on) { (void)on; }
    virtual bool fileTransport() const { return false; }
    virtual void SendFile(const QString& freq, const QString& mode) { (void)freq; (void)mode; }
    // Icom #3's bridge to CI-V Commander.
    virtual bool commanderLinkUp() const { return false; }
    virtual void sendDDE(double mhz, const QString& mode) { (void)mhz; (void)mode; }

    // Activation: colours of `VFO` and `txtMode`, the hand-over of the shown
    // frequency, the rig data box.
    virtual void paintDisplays(bool active) = 0;
    virtual void handOverFrequency() = 0;
    virtual QString rigDataText() const = 0;
};

} // namespace qv::rig
