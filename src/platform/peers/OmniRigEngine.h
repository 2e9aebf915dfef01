#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace qv {

// One of the OmniRig engine's two rig objects, by the members the rig window
// uses. Frequencies in Hz, modes as the engine's 32-bit mode values.
class OmniRigRig {
public:
    virtual ~OmniRigRig() = default;
    virtual QString rigType() const = 0;
    virtual QString statusText() const = 0;
    virtual qint32 getRxFrequency() = 0;
    virtual void setFreq(qint32 hz) = 0;
    virtual qint32 mode() const = 0;
    virtual void setMode(qint32 mode) = 0;
    virtual void setVfo(qint32 vfo) = 0;
};

// The OmniRig automation engine ("OmniRig.OmniRigX"). It owns the serial port
// and tells of changes by its two events.
class OmniRigEngine : public QObject {
    Q_OBJECT
public:
    virtual int interfaceVersion() const = 0;
    virtual OmniRigRig* rig1() = 0;
    virtual OmniRigRig* rig2() = 0;
    virtual void setDialogVisible(bool visible) = 0;

    // Creates the engine; nullptr when it is not installed. OmniRig is a
    // Windows automation server: on this system none is, unless a stand-in
    // was installed (tests).
    static std::unique_ptr<OmniRigEngine> create();
    using Factory = std::function<std::unique_ptr<OmniRigEngine>()>;
    static void installFactory(Factory factory);

Q_SIGNALS:
    void ParamsChange(int RigNumber, int Params);
    void StatusChange(int RigNumber);
};

} // namespace qv
