#pragma once

#include "rig/frame/ui/RigWindowFrame.h"
#include "rig/links/cat/TextCatLink.h"

#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;

namespace qv::rig {

// What the polling part of a ";"-terminated window offers: its periods (ms)
// and the text shown when none is stored.
struct PollChoice {
    int first;
    int last;
    const char* designText;
};

// The frame over a ";"-terminated text link (Kenwood and Elecraft, the newer
// Yaesu radios): the port, its captions, the model list of the family, the
// polling page (period, lamp, the poll timer) and the radio going silent or
// away. Each family says what its replies mean and how it starts the radio.
class CatWindow : public RigWindowFrame {
    Q_OBJECT
public:
    TextCatLink& link() { return link_; }
    bool FormLoaded = false;

    // A stored or chosen period outside 100 to 10000 ms, or no number, polls
    // every 1000 ms.
    static int pollPeriod(const QString& text);

    // RigWindow
    void beginSequence() override { link_.beginSequence(); }
    void endSequence() override { link_.endSequence(); }
    void delay() override;
    void pauseFor(double cycles) override;

protected:
    CatWindow(int index, RigContext& context, Services services, QWidget* parent, const QString& familyName,
              PollChoice poll, const QString& modelPattern);

    // The family.
    virtual void InitRig() = 0;
    virtual void processdata(const QString& reply) = 0;
    virtual void pollTick() = 0;
    virtual QString openCaption() const = 0;
    virtual QString errorCaption() const = 0;
    // The polling box was clicked by the operator (never during the load).
    virtual void pollingClicked(bool on) = 0;

    // RigWindowFrame hooks shared by the families.
    void setCommport(int port) override;
    void loadRigSettings() override;
    void releasePort() override;
    bool portOpen() const override { return link_.portOpen(); }
    void initialize() override;
    void applyModel() override;
    void modelChosen(const QString& id) override;
    void restoreLinkKeys() override;
    void storeLinkKeys() override;
    void loadFinished() override;
    QStringList serialDevices() const override;
    QString portDevice(int port) const override;
    bool setPortDevice(int port, const QString& path, QString* why) override;
    void traceTraffic(bool on) override { link_.setTrafficWanted(on); }

    void send(const QString& text, bool asks = false, unsigned kind = LineKind::Other)
    {
        link_.command(text, asks, kind);
    }
    // The poll timer and its lamp.
    void startPolling(int ms);
    void stopPolling();
    void blinkLamp();
    // The display's frequency as the rig reported it, and the other VFO's.
    void reportFrequency(double mhz) { showFrequency(mhz); }
    void reportOtherVfo(double mhz);
    void reportMode(const QString& mode) { showMode(mode); }
    // The model's name as the set-up frame shows it.
    QString rigNameCaption() const;
    int port() const { return port_; }
    // Called by the model choice after the model's row was found.
    virtual void modelFound() {}

    TextCatLink link_;
    QTimer pollTimer_;
    QCheckBox* chkEnablePolling_ = nullptr;
    QComboBox* cmbPollingPeriod_ = nullptr;
    QLabel* PollingLED_ = nullptr;
    QWidget* pollPage_ = nullptr;
    const QString familyName_;
    const QString modelPattern_;

private:
    void portOpened(bool ok, const QString& error);
    void portLost(const QString& why);
    void setLamp(const QString& colour);
    int port_ = 0;
    bool initOnOpen_ = false;
    QString lamp_ = QStringLiteral("white");
};

} // namespace qv::rig
