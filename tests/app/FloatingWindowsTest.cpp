// The frame's windows of their own on a desktop with a window manager
// (openbox on an X server of its own, see CMakeLists.txt): owned by the frame and kept in
// front of it through real clicks of the X server, a covered map brought
// forward by one click on its button, stored places off the screen brought
// back with their title bars; and windows opened while an MDI child is
// maximised keep their own state and frame (any platform).
#include "FloatingWindowsFixture.h"
#include "support/program/TitleBar.h"

#include "platform/Twips.h"
#include "registers/map/MapWindow.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <array>

using namespace qv;
using namespace qv::test::floating;

// With the map open, the frame still paints what a closed menu uncovers: the
// screen shows the frame's own drawing there, not the menu left behind.
TEST_F(FloatingWindows, TheFrameRepaintsWhereAMenuClosedOnceTheMapIsOpen)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kOneQso));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuMapDynamicEnable"));
    auto* map = static_cast<MapWindow*>(floating("frmMapDynamic"));
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->MapPageLoaded(); }, 60000)) << map->windowTitle().toStdString();
    QTest::qWait(500);

    QMenu* file = frame_->menu(QStringLiteral("mnuTopFile"));
    ASSERT_NE(file, nullptr);
    xClick(frame_->menuBar(), frame_->menuBar()->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 5000));
    const QRect where = file->geometry();
    xKey("Escape");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !file->isVisible(); }, 5000));
    QTest::qWait(800);

    // Where the menu was and no other window of the program lies, the screen
    // holds what the frame draws.
    const QImage onScreen = frame_->screen()->grabWindow(0, where.x(), where.y(), where.width(), where.height()).toImage()
                                .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = frame_->grab(QRect(frame_->mapFromGlobal(where.topLeft()), where.size())).toImage()
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(onScreen.size(), drawn.size());
    QRegion others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != frame_.data() && w->isVisible() && !w->isMinimized() && w->windowType() != Qt::Popup)
            others += w->frameGeometry().translated(-where.topLeft());
    int compared = 0, differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            if (others.contains(QPoint(x, y)))
                continue;
            ++compared;
            if (onScreen.pixel(x, y) != drawn.pixel(x, y))
                ++differing;
        }
    ASSERT_GT(compared, where.width() * where.height() / 4) << "the other windows cover the menu's place";
    // A blinking text cursor may differ; a menu left on the screen differs in most of its place.
    EXPECT_LT(differing, compared / 50) << differing << " of " << compared << " pixels still show the closed menu";
}

// The map is a window of the frame (transient for it) and in front of it; a
// band display opened over it covers it, and button 11 brings the map forward
// in one click; a second click hides the map in full view, a third shows it.
TEST_F(FloatingWindows, TheMapIsOwnedByTheFrameAndButton11BringsItForwardInOneClick)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    // The band display's stored place lies over the map's (the client area's top left).
    ASSERT_NO_FATAL_FAILURE(startWith({{"WINDOWPOSITION", "BandDisp_Left", "3500"},
                                       {"WINDOWPOSITION", "BandDisp_Top", "3000"}}, kOneQso));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuMapDynamicEnable"));
    auto* map = static_cast<MapWindow*>(floating("frmMapDynamic"));
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->MapPageLoaded(); }, 60000)) << map->windowTitle().toStdString();
    QTest::qWait(500);
    ASSERT_NO_FATAL_FAILURE(expectInFrontOfTheFrame(map, "map opened"));

    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuBandDisplayAuto"));
    QWidget* band = floating("frmBandDisplay");
    ASSERT_NE(band, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return above(band, map); }, 20000)) << "the band display opened under the map";
    ASSERT_TRUE(band->frameGeometry().intersects(map->frameGeometry()));
    // A rig window beside them; all three in front of the frame.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuRigType0"));
    QWidget* rig = floating("frmRigControl");
    ASSERT_NE(rig, nullptr);
    QTest::qWait(800);
    for (QWidget* w : {static_cast<QWidget*>(map), band, rig})
        ASSERT_NO_FATAL_FAILURE(expectInFrontOfTheFrame(w, "map, band display and rig window open"));
    // QV_DESKTOP_SHOT names a file for a picture of the screen at this point.
    if (const QString shot = qEnvironmentVariable("QV_DESKTOP_SHOT"); !shot.isEmpty()) {
        QTest::qWait(1500);
        QProcess import;
        import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
        // The program keeps painting while the picture is taken.
        EXPECT_TRUE(QTest::qWaitFor([&] { return import.state() == QProcess::NotRunning; }, 20000));
    }

    auto* toolbar = frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    QWidget* button11 = toolbar->widgetForAction(frame_->toolbarButton(11));
    ASSERT_NE(button11, nullptr);
    xClick(button11, button11->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return map->isVisible() && above(map, band); }, 20000))
        << "one click left the map covered";
    ASSERT_NO_FATAL_FAILURE(expectInFrontOfTheFrame(map, "button 11 once"));
    xClick(button11, button11->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !map->isVisible(); }, 20000)) << "a second click left the map shown";
    xClick(button11, button11->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return map->isVisible() && above(map, band); }, 20000))
        << "a third click left the map hidden or covered";
}

// A click on the frame's menu bar and one into the entry window (through the
// X server, so the window manager raises and activates the frame) leave the
// rig window and the band display in front of the frame.
TEST_F(FloatingWindows, AClickOnTheFrameKeepsTheRigWindowAndTheBandDisplayInFront)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kOneQso));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuRigType0"));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuBandDisplayAuto"));
    QWidget* rig = floating("frmRigControl");
    QWidget* band = floating("frmBandDisplay");
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(band, nullptr);
    QTest::qWait(500);
    for (QWidget* w : {rig, band})
        ASSERT_NO_FATAL_FAILURE(expectInFrontOfTheFrame(w, "opened"));

    // The File menu opened and closed again on the menu bar.
    QMenuBar* bar = frame_->menuBar();
    xClick(bar, bar->actionGeometry(bar->actions().first()).center());
    xKey("Escape");
    xKey("Escape");
    for (QWidget* w : {rig, band})
        ASSERT_NO_FATAL_FAILURE(expectInFrontOfTheFrame(w, "after a click on the menu bar"));
    QLineEdit* call = form()->box(QsoField::Callsign);
    xClick(call, call->rect().center());
    EXPECT_TRUE(frame_->isActiveWindow());
    for (QWidget* w : {rig, band})
        ASSERT_NO_FATAL_FAILURE(expectInFrontOfTheFrame(w, "after a click into the entry window"));
}

// A window chosen from the menu takes the keyboard, as the window manager
// sees it; a child window chosen next, from that window, takes it in turn
// (the frame that holds it, or the child come up over the first window as a
// window of its own), and the first window stays in front of the frame.
TEST_F(FloatingWindows, TheWindowChosenFromTheMenuTakesTheKeyboard)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({}, kOneQso));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWinkey"));
    QWidget* keyer = floating("frmWinkey");
    ASSERT_NE(keyer, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == keyer; }, 3000))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    EXPECT_EQ(x11(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed().toULongLong(), quint64(keyer->winId()));
    EXPECT_TRUE(keyer->isAncestorOf(QApplication::focusWidget()));
    // What the operator types goes to the line the keyer sends, not the speed.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("txtSend"));
    xKey("c");
    xKey("q");
    auto* send = keyer->findChild<QLineEdit*>(QStringLiteral("txtSend"));
    auto* speed = keyer->findChild<QLineEdit*>(QStringLiteral("txtCWSpeed"));
    ASSERT_TRUE(send && speed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return send->text().compare(QStringLiteral("cq"), Qt::CaseInsensitive) == 0; }, 3000))
        << send->text().toStdString();
    EXPECT_EQ(speed->text(), QStringLiteral("15"));
    // The speed box takes digits only: a letter would have read as 0 WPM.
    QTest::mouseClick(speed, Qt::LeftButton);
    xKey("End");
    xKey("x");
    EXPECT_EQ(speed->text(), QStringLiteral("15"));

    // Keys typed through the X server, as the operator reaches the menu from
    // the keyer: Alt+X, and Return on its first entry, "DXCluster-1 Start".
    xKey("alt+x");
    xKey("Return");
    // Where the keyer with its port panel open leaves the cluster window no
    // place in the frame's area with its title bar in sight (1280x800), it
    // comes up over the keyer as a window of the frame's own and takes the
    // keyboard there; else the frame that holds it as its active child does.
    QWidget* cluster = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            cluster = floating("frmDXCluster");
            if (!cluster || !cluster->isVisible())
                if (QMdiSubWindow* sub = openSub(frame_->mdiArea(), "frmDXCluster"))
                    cluster = sub->widget();
            return cluster && cluster->isVisible();
        },
        10000));
    QWidget* takesKeys = cluster->isWindow() ? cluster : frame_.data();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == takesKeys; }, 3000))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    if (!cluster->isWindow())
        EXPECT_EQ(frame_->mdiArea()->activeSubWindow(), cluster->parentWidget());
    // The telnet window it opened is there beside it.
    EXPECT_TRUE(floating("frmTelnet") || openSub(frame_->mdiArea(), "frmTelnet"));
    ASSERT_NO_FATAL_FAILURE(expectInFrontOfTheFrame(keyer, "after the cluster window took the keyboard"));
    if (cluster->isWindow())
        ASSERT_NO_FATAL_FAILURE(expectInFrontOfTheFrame(cluster, "after the cluster window took the keyboard"));
}

// A band display stored off the screen (another monitor) opens inside the
// screen with its title bar; a frame stored at appLeft=-5000 comes back with
// its status bar on the screen.
TEST_F(FloatingWindows, PlacesOffTheScreenComeBackWithTheirFrames)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWith({{"WINDOWPOSITION", "BandDisp_Left", "-30000"},
                                       {"WINDOWPOSITION", "BandDisp_Top", "40000"},
                                       {"LOGPAGEVIEW", "appWindow", "0"},
                                       {"LOGPAGEVIEW", "appLeft", "-5000"},
                                       {"LOGPAGEVIEW", "appTop", "0"},
                                       {"LOGPAGEVIEW", "appWidth", "15000"},
                                       {"LOGPAGEVIEW", "appHeight", "11000"}},
                                      kOneQso));
    QTest::qWait(1200);
    ASSERT_NO_FATAL_FAILURE(expectOnScreen(frame_));
    const QRect status(frame_->statusBar()->mapToGlobal(QPoint(0, 0)), frame_->statusBar()->size());
    EXPECT_TRUE(frame_->screen()->availableGeometry().contains(status))
        << "status bar at " << status.y() << ", bottom " << status.bottom();

    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuBandDisplayAuto"));
    QWidget* band = floating("frmBandDisplay");
    ASSERT_NE(band, nullptr);
    QTest::qWait(1200);
    ASSERT_NO_FATAL_FAILURE(expectOnScreen(band));

    // Window > Show Missing Windows keeps it there.
    prompter_->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWindowsLost"));
    QTest::qWait(1200);
    ASSERT_NO_FATAL_FAILURE(expectOnScreen(band));
    ASSERT_NO_FATAL_FAILURE(expectOnScreen(frame_));
}

namespace {

// The log page maximised (a double click on its title bar), then a window
// opened from the menu: it opens in its normal state with its title bar, the
// size it needs, and its companions (the card designer's Toolbox) shown.
struct OverMaximised {
    const char* menu;
    const char* window;
    const char* companion;
};

class OverAMaximisedChild : public test::SeededLogTest, public ::testing::WithParamInterface<OverMaximised> {};

int titleBarHeight(const QMdiSubWindow* sub)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    return sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
}

} // namespace

TEST_P(OverAMaximisedChild, TheWindowOpensInItsNormalStateWithItsFrame)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kOneQso));
    QMdiArea* area = frame_->mdiArea();
    auto* page = qobject_cast<QMdiSubWindow*>(frame_->pageForm()->parentWidget());
    ASSERT_NE(page, nullptr);
    // Maximised by a double click on its title bar.
    ASSERT_NO_FATAL_FAILURE(test::doubleClickMdiTitle(page));

    ASSERT_NO_FATAL_FAILURE(chooseMenu(GetParam().menu));
    QMdiSubWindow* sub = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sub = openSub(area, GetParam().window)) != nullptr; }, 5000));
    QTest::qWait(100);
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_TRUE(sub->isVisible());
    // Its title bar above its panel, and all of it inside the frame's area.
    EXPECT_GE(sub->widget()->y(), titleBarHeight(sub) / 2);
    EXPECT_GE(sub->widget()->width(), sub->widget()->minimumSizeHint().width());
    EXPECT_GE(sub->widget()->height(), sub->widget()->minimumSizeHint().height());
    EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()))
        << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height();
    EXPECT_EQ(area->activeSubWindow(), sub);
    if (GetParam().companion) {
        QMdiSubWindow* other = openSub(area, GetParam().companion);
        ASSERT_NE(other, nullptr) << GetParam().companion;
        EXPECT_TRUE(other->isVisible());
        EXPECT_FALSE(other->isMaximized());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, OverAMaximisedChild,
                         ::testing::Values(OverMaximised{"mnuToolsCarddesigner", "frmCardDesign", "frmToolbox"},
                                           OverMaximised{"mnuLoTWManager", "frmLoTWManager", nullptr},
                                           OverMaximised{"mnuFileSearchnReplace", "frmSearchandReplace", nullptr}),
                         [](const auto& info) { return std::string(info.param.window); });

// A window manager that frames the program's windows seconds after they are
// shown, as on a loaded machine (here openbox held stopped through the start):
// the frame stored off the screen and a band display stored on another
// monitor still come inside the screen with their title bars.
TEST_F(FloatingWindows, WindowsFramedSecondsLateStillComeInsideTheScreen)
{
    const qint64 wm = openboxPid();
    if (wm <= 0)
        GTEST_SKIP() << "needs openbox as the window manager on an X server";
    ASSERT_NO_FATAL_FAILURE(afterAFirstStart({
        {"WINDOWPOSITION", "BandDisp_Left", "-30000"},
        {"WINDOWPOSITION", "BandDisp_Top", "40000"},
        {"LOGPAGEVIEW", "appWindow", "0"},
        {"LOGPAGEVIEW", "appLeft", "-5000"},
        {"LOGPAGEVIEW", "appTop", "0"},
        {"LOGPAGEVIEW", "appWidth", "15000"},
        {"LOGPAGEVIEW", "appHeight", "11000"},
        {"MENUOPTIONS", "MenuBandDisplayAuto", "1"}}));
    // The window manager stopped: what the program shows waits for it.
    const auto signal = [wm](const char* which) { return signalProcess(wm, which); };
    ASSERT_TRUE(signal("-STOP"));
    const bool started = start();
    QTest::qWait(2000);
    ASSERT_TRUE(signal("-CONT"));
    ASSERT_TRUE(started);
    for (QWidget* w : {static_cast<QWidget*>(frame_.data()), shownFloating("frmBandDisplay")}) {
        ASSERT_NE(w, nullptr);
        EXPECT_NO_FATAL_FAILURE(expectOnScreen(w));
    }
    const QRect status(frame_->statusBar()->mapToGlobal(QPoint(0, 0)), frame_->statusBar()->size());
    EXPECT_TRUE(frame_->screen()->availableGeometry().contains(status))
        << "status bar at " << status.y() << ", bottom " << status.bottom();
}

// A rig window the start opens stands where it stood at the last quit, its
// frame's corner there, also when the window manager frames it seconds late;
// and it stores that corner again, not its inside's.
TEST_F(FloatingWindows, ARigWindowFramedLateStandsWhereItStoodAndStoresThatPlace)
{
    const qint64 wm = openboxPid();
    if (wm <= 0)
        GTEST_SKIP() << "needs openbox as the window manager on an X server";
    const auto signal = [wm](const char* which) { return signalProcess(wm, which); };
    ASSERT_NO_FATAL_FAILURE(afterAFirstStart({{"RIGCONTROL", "StartRig", "1"}}));
    const auto standing = [this] { return standingStill("frmRigControl"); };
    // The first start places it; each later start, the window manager
    // stopped for a while or not, finds it there.
    ASSERT_TRUE(start());
    const QRect first = standing();
    ASSERT_TRUE(first.isValid()) << "the rig window is not framed";
    quit();
    const QString left = ini(QStringLiteral("RIGCONTROL"), QStringLiteral("Rig_Left"));
    const QString top = ini(QStringLiteral("RIGCONTROL"), QStringLiteral("Rig_Top"));
    for (const int stoppedMs : {2000, 0, 4000}) {
        SCOPED_TRACE("window manager stopped " + std::to_string(stoppedMs) + " ms at the start");
        if (stoppedMs > 0)
            ASSERT_TRUE(signal("-STOP"));
        const bool started = start();
        QTest::qWait(stoppedMs);
        if (stoppedMs > 0)
            ASSERT_TRUE(signal("-CONT"));
        ASSERT_TRUE(started);
        const QRect now = standing();
        EXPECT_EQ(now.topLeft(), first.topLeft()) << "at " << now.x() << "," << now.y() << ", first at " << first.x() << ","
                                                  << first.y();
        quit();
        EXPECT_EQ(ini(QStringLiteral("RIGCONTROL"), QStringLiteral("Rig_Left")), left);
        EXPECT_EQ(ini(QStringLiteral("RIGCONTROL"), QStringLiteral("Rig_Top")), top);
    }
}

// The band display stores its frame's corner, title bar included, and the
// next start puts that corner there: over restarts it never creeps up by a
// title bar (nor aside by a border), at the frame's left edge too.
TEST_F(FloatingWindows, TheBandDisplayStandsWhereItStoodOverRestarts)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(afterAFirstStart({{"MENUOPTIONS", "MenuBandDisplayAuto", "1"},
                                              {"WINDOWPOSITION", "BandDisp_Left", "0"},
                                              {"WINDOWPOSITION", "BandDisp_Top", "4455"}}));
    QRect before;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("start " + std::to_string(run + 1));
        ASSERT_TRUE(start());
        const QRect now = standingStill("frmBandDisplay");
        ASSERT_TRUE(now.isValid()) << "the band display is not framed";
        if (before.isValid())
            EXPECT_EQ(now.topLeft(), before.topLeft()) << "at " << now.x() << "," << now.y() << ", the start before at "
                                                       << before.x() << "," << before.y();
        quit();
        EXPECT_EQ(Twips::toPixels(ini(QStringLiteral("WINDOWPOSITION"), QStringLiteral("BandDisp_Left")).toDouble()), now.x());
        EXPECT_EQ(Twips::toPixels(ini(QStringLiteral("WINDOWPOSITION"), QStringLiteral("BandDisp_Top")).toDouble()), now.y());
        before = now;
    }
}

// A window manager that stops and goes on in bursts through the start, as on
// a machine busy with other work: the frame and the windows the start opens
// (a rig window, the keyer, the band display) stand at every start where they
// stood at the first, each framed once where it belongs.
TEST_F(FloatingWindows, StartWindowsStandWhereTheyStoodWhenTheWindowManagerStallsInBursts)
{
    const qint64 wm = openboxPid();
    if (wm <= 0)
        GTEST_SKIP() << "needs openbox as the window manager on an X server";
    ASSERT_NO_FATAL_FAILURE(afterAFirstStart({
        {"RIGCONTROL", "StartRig", "1"},
        {"WINKEY", "Winkey_Autostart", "1"},
        {"MENUOPTIONS", "MenuBandDisplayAuto", "1"},
        {"LOGPAGEVIEW", "appWindow", "0"},
        {"LOGPAGEVIEW", "appLeft", "1485"},
        {"LOGPAGEVIEW", "appTop", "1200"},
        {"LOGPAGEVIEW", "appWidth", "12030"},
        {"LOGPAGEVIEW", "appHeight", "9375"}}));
    const char* const windows[] = {"frmRigControl", "frmWinkey", "frmBandDisplay"};
    // Each window once still, then the frame (still by then too).
    const auto places = [&] {
        QStringList out;
        const auto add = [&out](const char* name, const QRect& at) {
            out << QStringLiteral("%1 %2,%3 %4x%5").arg(QLatin1String(name)).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
        };
        for (const char* name : windows)
            add(name, standingStill(name));
        add("frame", test::desktop::outerGeometry(frame_.data()));
        return out.join(QStringLiteral("; ")).toStdString();
    };
    ASSERT_TRUE(start());
    const std::string first = places();
    quit();
    // Each start meets the first stop at another moment of its course.
    for (const double goingFirst : {0.0, 0.2, 0.4, 0.6, 0.8, 1.0}) {
        SCOPED_TRACE("the window manager stopped first after " + std::to_string(goingFirst) + " s");
        bool started = false;
        bool shown = false;
        {
            const StallsInBursts stalls(wm, goingFirst);
            ASSERT_TRUE(stalls.running());
            started = start();
            shown = std::all_of(std::begin(windows), std::end(windows), [&](const char* n) { return shownFloating(n); });
            QTest::qWait(1500);
        }
        ASSERT_TRUE(started);
        ASSERT_TRUE(shown) << "a window of the start did not show";
        EXPECT_EQ(places(), first);
        quit();
    }
}
