#pragma once

#include "rig/frame/ui/RigWindowFrame.h"
#include "rig/links/serial/SerialLine.h"

#include <optional>

namespace qv::rig {

class SerialLink;
struct RigModel;

// The frame over a serial link the program drives and polls itself (Icom,
// Kenwood and Yaesu V, Ten-Tec, the older Yaesu radios): the port opened
// from the port frame's settings, the devices a port number may name, the
// radio going silent, coming back or its line going away, and the family's
// model list. What sets the families apart is in the table's serial columns;
// each family adds its frames, its replies and its captions.
class PolledLinkWindow : public RigWindowFrame {
    Q_OBJECT
public:
    // RigWindow
    void beginSequence() override;
    void endSequence() override;
    void delay() override;
    void pauseFor(double cycles) override;

protected:
    PolledLinkWindow(int index, RigContext& context, Services services, QWidget* parent);

    // Called by the family's constructor once its link is built.
    void watchLink(SerialLink& link);

    // The family's captions and its port's outcome.
    virtual QString openCaption() const = 0;
    virtual void showOpenCaption(const QString& caption) { setWindowTitle(caption); }
    // The port is open (its caption shown, an earlier failure cleared).
    virtual void linkOpened() = 0;
    virtual void portFailed(const QString& why) = 0;
    virtual void portLost(const QString& why) = 0;
    // The chosen model's row was found.
    virtual void modelFound(const RigModel& model) { (void)model; }
    // The model as the rig menu shows it behind "#1: ".
    virtual QString menuModel() const { return rigModelName_; }

    // Closes the link and finds the device of the port: its settings from the
    // port frame, or nullopt when the port names no device (portFailed said why).
    std::optional<SerialSettings> portSettings(int port);
    int port() const { return port_; }
    // Once the radio is reached: the port settings give the window back its room.
    void putSettingsAway();

    // RigWindowFrame hooks the families share.
    bool portOpen() const override;
    void loadRigSettings() override;
    void modelChosen(const QString& id) override;
    void applyModel() override;
    void initialize() override;
    QStringList serialDevices() const override;
    QString portDevice(int port) const override;
    bool setPortDevice(int port, const QString& path, QString* why) override;
    void traceTraffic(bool on) override;

    SerialLink* serial_ = nullptr;
    int port_ = 0;
};

} // namespace qv::rig
