#pragma once

#include "rig/links/icom/CommanderBridge.h"
#include "rig/links/icom/IcomLink.h"
#include "rig/links/serial/PolledLinkWindow.h"

class QCheckBox;
class QLabel;

namespace qv::rig {

// Icom #1, #2 and #3: the polled link's window over the CI-V link.
class IcomWindow : public PolledLinkWindow {
    Q_OBJECT
public:
    IcomWindow(int index, RigContext& context, Services services, QWidget* parent = nullptr);

    IcomLink& link() { return link_; }

    // RigWindow
    void sendFrequency() override;
    void SendMode(const QString& mode) override;
    bool commanderLinkUp() const override;
    void sendDDE(double mhz, const QString& mode) override;

    // Getfreq: ten digits of Hz.
    void Getfreq(const QString& strfreq);
    // The model's name as captions show it ("ICOM IC-7300" -> "IC-7300").
    static QString captionModel(const QString& rigModelName);

protected:
    void setCommport(int port) override;
    void EnquireFreq() override { link_.EnquireFreq(); }
    void EnquireMode() override { link_.EnquireMode(); }
    // With CI-V Commander's bridge up, the mode buttons go through it.
    bool portOpen() const override { return link_.portOpen() || commanderLinkUp(); }
    void vfoAB() override;
    void initialize() override;
    void applyModel() override;
    void modelFound(const RigModel& model) override;
    QString menuModel() const override { return captionModel(rigModelName_); }
    void restoreLinkKeys() override;
    void storeLinkKeys() override;
    void loadFinished() override;
    void releasePort() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Icom #3's "Enable DDE (Commander)" and its "DDE" lamp.
    void buildCommanderControls();
    void commanderClicked(bool on);
    void showOpenCaption(const QString& portCaption) override;
    QString label() const;
    void linkOpened() override;
    void portFailed(const QString& why) override;
    void portLost(const QString& why) override;
    // "Icom#1 IC-7300 on Com 3": the caption of an open port.
    QString openCaption() const override;

    IcomLink link_;
    CommanderBridge commander_;
    QCheckBox* chkRCWDDE_ = nullptr;
    QLabel* lblDDEInitialised_ = nullptr;
    bool enquireOnOpen_ = false;
};

} // namespace qv::rig
