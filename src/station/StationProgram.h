#pragma once

#include "station/DdeItems.h"
#include "station/FileWatch.h"
#include "station/IntakeEntry.h"
#include "station/LoggingInterfaces.h"
#include "station/ProgramAwards.h"
#include "station/RemoteExchange.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QMdiSubWindow;

namespace qv {

class LogMdi;
class EntryCore;
class InterfaceFrame;
class N1mmOptionsFrame;
class RemoteUdpWindow;
class UdpTestWindow;
class DdeWindow;
class AmpControlWindow;

// The program links as the running program has them: the intakes and their
// switching on the frame's "Logging interface" menu, the file watch, the
// exchange between copies (also the save's UDP hand-over) and the two test
// windows. One per frame.
class StationProgram : public QObject {
    Q_OBJECT
public:
    StationProgram();
    ~StationProgram() override;

    // Gives the menu entries their commands; the intakes start once the entry
    // window has loaded.
    void install(LogMdi& frame);
    // The save's hand-over step (ProgramFollowUps::udp).
    QsoFollowUps* handOver() { return &remote_; }
    void setAwards(IntakeAwards* awards);

    LoggingInterfaces& links() { return links_; }
    FileWatch& fileWatch() { return watch_; }
    RemoteExchange& remote() { return remote_; }
    DdeItems& ddeItems() { return ddeItems_; }
    DdeServer& ddeServer() { return ddeServer_; }
    // The local socket the DDE items are poked through, one per program folder.
    static QString ddeServerName();
    // The entry window as the intakes reach it; nullptr while not loaded.
    IntakeEntry* entry();

    void showInterfaceFrame(int use);
    void showN1mmFrame();
    void showRemoteWindow(bool show);
    void showUdpTestWindow();
    void showDdeWindow();
    // frmAmpControl, loaded on first showing; the start-up shows it when
    // StartAmp is set.
    void showAmpControl();
    void startAmpWithProgram();
    bool AmpControlOpen() const { return ampControlOpen_; }
    AmpControlWindow* ampWindow() const;

private:
    void startUp();
    QWidget* showChild(QWidget* window);
    // The entry's band box passes its band to the amplifier window while it is loaded.
    void hookBandList();

    QPointer<LogMdi> frame_;
    ProgramAwards awards_;
    std::unique_ptr<EntryCoreIntake> intake_;
    EntryCore* intakeCore_ = nullptr;
    LoggingInterfaces links_;
    FileWatch watch_;
    RemoteExchange remote_;
    DdeItems ddeItems_;
    DdeServer ddeServer_;
    QPointer<InterfaceFrame> interfaceFrame_;
    QPointer<N1mmOptionsFrame> n1mmFrame_;
    QPointer<RemoteUdpWindow> remoteWindow_;
    QPointer<UdpTestWindow> udpTest_;
    QPointer<DdeWindow> ddeWindow_;
    QPointer<AmpControlWindow> amp_;
    bool ampControlOpen_ = false;
    QPointer<QObject> bandList_;
    int settingsHook_ = -1;
    bool started_ = false;
};

} // namespace qv
