#pragma once

#include "rig/frame/ui/PollingPage.h"
#include "rig/links/cat/TextCatLink.h"
#include "rig/links/serial/PolledLinkWindow.h"

#include <QTimer>

#include <memory>

class QCheckBox;
class QComboBox;

namespace qv::rig {

// The frame over a ";"-terminated text link (Kenwood and Elecraft, the newer
// Yaesu radios): the polled link's port, captions and model list, and the
// polling page of the family (its periods, the lamp, the poll timer). Each
// family says what its replies mean and how it starts the radio.
class CatWindow : public PolledLinkWindow {
    Q_OBJECT
public:
    TextCatLink& link() { return link_; }
    bool FormLoaded = false;

    // A stored or chosen period outside 100 to 10000 ms, or no number, polls
    // every 1000 ms.
    static int pollPeriod(const QString& text);

protected:
    CatWindow(int index, RigContext& context, Services services, QWidget* parent);

    // The family.
    virtual void InitRig() = 0;
    virtual void processdata(const QString& reply) = 0;
    virtual void pollTick() = 0;
    virtual QString errorCaption() const = 0;
    // The polling box was clicked by the operator (never during the load).
    virtual void pollingClicked(bool on) = 0;

    // RigWindowFrame hooks shared by the families.
    void setCommport(int port) override;
    void loadRigSettings() override;
    void releasePort() override;
    void modelChosen(const QString& id) override;
    void restoreLinkKeys() override;
    void storeLinkKeys() override;
    void loadFinished() override;
    void linkOpened() override;
    void portFailed(const QString& why) override;
    void portLost(const QString& why) override;

    void send(const QString& text, bool asks = false, unsigned kind = LineKind::Other)
    {
        link_.command(text, asks, kind);
    }
    // The poll timer and its lamp.
    void startPolling(int ms);
    void stopPolling();
    // The display's frequency as the rig reported it, and the other VFO's.
    void reportFrequency(double mhz) { showFrequency(mhz); }
    void reportOtherVfo(double mhz);
    void reportMode(const QString& mode) { showMode(mode); }
    // The model's name as the set-up frame shows it.
    QString rigNameCaption() const;

    TextCatLink link_;
    QTimer pollTimer_;
    QCheckBox* chkEnablePolling_ = nullptr;
    QComboBox* cmbPollingPeriod_ = nullptr;
    QWidget* pollPage_ = nullptr;

private:
    std::unique_ptr<PollLamp> lamp_;
    bool initOnOpen_ = false;
};

} // namespace qv::rig
