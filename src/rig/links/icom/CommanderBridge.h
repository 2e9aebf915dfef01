#pragma once

#include <QString>

namespace qv::rig {

// Icom #3's bridge to the outside program CI-V Commander. That program talks
// Windows DDE only, so on this system the bridge is never up: the window uses
// its serial port, as it does whenever the bridge is down.
class CommanderBridge {
public:
    virtual ~CommanderBridge() = default;
    virtual bool up() const { return false; }
    virtual bool initialise(bool on) { (void)on; return false; }
    virtual void send(double mhz, const QString& mode) { (void)mhz; (void)mode; }
};

} // namespace qv::rig
