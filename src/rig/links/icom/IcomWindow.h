#pragma once

#include "rig/frame/ui/RigWindowFrame.h"
#include "rig/links/icom/CommanderBridge.h"
#include "rig/links/icom/IcomLink.h"

class QCheckBox;
class QLabel;

namespace qv::rig {

// Icom #1, #2 and #3: the rig window frame over the CI-V link.
class IcomWindow : public RigWindowFrame {
    Q_OBJECT
public:
    IcomWindow(int index, RigContext& context, Services services, QWidget* parent = nullptr);

    IcomLink& link() { return link_; }

    // RigWindow
    void beginSequence() override { link_.beginSequence(); }
    void endSequence() override { link_.endSequence(); }
    void sendFrequency() override;
    void delay() override;
    void pauseFor(double cycles) override;
    void SendMode(const QString& mode) override;
    bool commanderLinkUp() const override;
    void sendDDE(double mhz, const QString& mode) override;

    // Getfreq: ten digits of Hz.
    void Getfreq(const QString& strfreq);
    // The model's name as captions show it ("ICOM IC-7300" -> "IC-7300").
    static QString captionModel(const QString& rigModelName);

protected:
    void setCommport(int port) override;
    void loadRigSettings() override;
    void EnquireFreq() override { link_.EnquireFreq(); }
    void EnquireMode() override { link_.EnquireMode(); }
    // With CI-V Commander's bridge up, the mode buttons go through it.
    bool portOpen() const override { return link_.portOpen() || commanderLinkUp(); }
    void vfoAB() override;
    void initialize() override;
    void applyModel() override;
    void modelChosen(const QString& id) override;
    void restoreLinkKeys() override;
    void storeLinkKeys() override;
    QStringList serialDevices() const override;
    QString portDevice(int port) const override;
    bool setPortDevice(int port, const QString& path, QString* why) override;
    void traceTraffic(bool on) override { link_.setTrafficWanted(on); }
    void loadFinished() override;
    void releasePort() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Icom #3's "Enable DDE (Commander)" and its "DDE" lamp.
    void buildCommanderControls();
    void commanderClicked(bool on);
    void showCaption(const QString& portCaption);
    QString label() const;
    void portOpened(bool ok, const QString& error);
    void portFailed(const QString& why);
    void portLost(const QString& why);
    // "Icom#1 IC-7300 on Com 3": the caption of an open port.
    QString openCaption() const;

    IcomLink link_;
    CommanderBridge commander_;
    QCheckBox* chkRCWDDE_ = nullptr;
    QLabel* lblDDEInitialised_ = nullptr;
    int port_ = 0;
    bool enquireOnOpen_ = false;
};

} // namespace qv::rig
