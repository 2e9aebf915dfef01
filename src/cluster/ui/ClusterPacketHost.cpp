/*
 * Opens cluster-1's packet host link. A PacketLink owned by the window is created and recorded in
 * the shared session with the host type, and its callbacks are wired: received lines go to the
 * session's queue, unparsed text goes to the window's status, and every change reaches the
 * session's caption words and the options panel's status box. Host programs start when their boxes
 * are ticked, the packet terminal after the engine. The link itself opens from a zero-delay timer
 * once control is back in the event loop. Lambdas hold the window and frame through QPointer, so a
 * window closed meanwhile is skipped.
 */
#include "cluster/ui/ClusterPacketHost.h"

#include "cluster/link/HostProgram.h"
#include "cluster/link/PacketLink.h"
#include "cluster/ui/ClusterOptionsPanel.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "settings/UserConfig.h"

#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace qv {

namespace {

// How long a freshly started engine may take before it listens.
constexpr int kEngineStartMs = 15000;

// Every failure the link or a program start reports reaches the operator as a warning box titled
// "DX CLUSTER".
void tellOperator(const QString& text)
{
    Prompter::instance().message(text, QStringLiteral("DX CLUSTER"), QMessageBox::Ok, QMessageBox::Warning);
}

} // namespace

void openPacketHost(ClusterWindow& window, LogMdi& frame)
{
    ClusterSession& s = ClusterSession::instance();
    ClusterOptions& o = window.options();
    auto* link = new PacketLink(&window);
    link->setObjectName(QStringLiteral("PacketLink"));
    s.packet = link;
    // The session keeps the host text trimmed and upper-cased, while the link's host kind is
    // classified from the raw option text.
    s.ClusterHostType = o.host.trimmed().toUpper();
    link->host = clusterHostOf(o.host);
    link->agwAddress = o.agwAddress;
    link->tell = tellOperator;
    link->lineReceived = [](const QString& line) { ClusterSession::instance().deliver(line); };
    // Each callback checks through this QPointer that the window still exists before touching it.
    QPointer<ClusterWindow> w(&window);
    link->unparsedText = [w](const QString& text) {
        if (w)
            w->setStatusText(text);
    };
    // Each change copies the link's kind, state and site name into the session, where the cluster
    // windows' captions read them, then updates the panel's status box and every caption.
    QObject::connect(link, &PacketLink::changed, &window, [w, link] {
        ClusterSession& session = ClusterSession::instance();
        session.ClusterLinkKind = link->linkKind;
        session.ClusterLinkState = link->linkState;
        session.ClusterSiteName = link->siteName;
        if (w && w->optionsPanel())
            w->optionsPanel()->setPacketStatus(link->statusText(), link->buttonCaption());
        session.refreshCaptions();
    });
    // The node and cluster are read as the button is pressed: the operator
    // may have typed them since the window opened.
    auto connectNow = [w, link] {
        if (!w)
            return;
        link->node = w->options().node;
        link->clusterCall = w->options().clusterCall;
        // The wait cursor covers the whole connectButton call and is restored right after it.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        link->connectButton();
        QGuiApplication::restoreOverrideCursor();
    };
    // The link is the context, so the button stops connecting once the link is destroyed.
    QObject::connect(window.optionsPanel(), &ClusterOptionsPanel::connectClicked, link, connectNow);

    // The programs: the engine first, the packet terminal 3 s later.
    bool engineStarted = false;
    if (o.agwAuto) {
        QString why;
        // A non-null result means the program started; otherwise why holds the reason shown to the
        // operator.
        engineStarted = startHostProgram(o.agwPath, o.agwProgram, o.agwArguments, &frame, &why) != nullptr;
        if (!engineStarted)
            tellOperator(QStringLiteral("Cannot start the AGW packet engine.\r") + why);
    }
    if (o.winpackAuto) {
        QPointer<LogMdi> f(&frame);
        const QString folder = o.winpackPath;
        const QString file = o.winpackProgram;
        // With the engine started here, the terminal waits 3000 ms; with no engine started (box
        // unticked or start failed) it starts on the next event-loop pass.
        QTimer::singleShot(engineStarted ? 3000 : 0, &frame, [f, folder, file] {
            QString why;
            if (f && !startHostProgram(folder, file, QString(), f, &why))
                tellOperator(QStringLiteral("Cannot start Winpack.\r") + why);
        });
    }

    // The link, once the window shows.
    const bool autoAgw = o.autoConnectAgw;
    const bool autoWinpack = o.autoConnectWinpack;
    // The auto-connect flags are copied now, so the deferred start uses the options as they were
    // when the window opened.
    QTimer::singleShot(0, link, [w, link, engineStarted, autoAgw, autoWinpack, connectNow] {
        switch (link->host) {
        case ClusterHost::Agw:
            // A freshly started engine gets kEngineStartMs (15 s) to begin listening; otherwise
            // the wait is 0. An automatic connect follows only while the link reports it is
            // polling.
            link->AGW(userConfig().identity.OperatorCallsign, engineStarted ? kEngineStartMs : 0);
            if (autoAgw && link->polling() && w) {
                link->node = w->options().node;
                link->clusterCall = w->options().clusterCall;
                connectNow();
            }
            break;
        case ClusterHost::Winpack:
            // Winpack connects whenever its auto-connect box is ticked, with no polling test.
            link->Winpack();
            if (autoWinpack)
                connectNow();
            break;
        case ClusterHost::DxTelnet:
            // DX-Telnet is opened but never connected automatically here.
            link->DXTELNET();
            break;
        // Any other host kind opens no link.
        default:
            break;
        }
    });
}

} // namespace qv
