#pragma once

// What the tests of the frame's windows of their own share on a desktop with a
// window manager (openbox under xvfb-run): the X server's stacking and
// ownership read with xprop, real clicks and keys through xdotool, the window
// manager held stopped, and a fixture that finds a floating window once it
// shows and stands still.
#include "SeededLog.h"
#include "support/desktop/Desktop.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

#include <array>

namespace qv::test::floating {

inline const test::SeedQso kOneQso[] = {{"DL1ABC", "2024-01-01", "1200", 14.0, "SSB", ""}};

inline QMdiSubWindow* openSub(const QMdiArea* area, const char* name)
{
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String(name))
            return sub;
    return nullptr;
}

inline bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// What the X server says, through the Debian tools a desktop has.
inline QString x11(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromLatin1(p.readAllStandardOutput());
}

inline QList<quint64> windowIds(const QString& xpropLine)
{
    QList<quint64> ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(xpropLine); it.hasNext();)
        ids << it.next().captured().toULongLong(nullptr, 16);
    return ids;
}

// The window manager's stacking order, bottom first.
inline QList<quint64> stacking()
{
    return windowIds(x11(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
}

inline quint64 transientFor(const QWidget* w)
{
    const QList<quint64> ids = windowIds(x11(QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("WM_TRANSIENT_FOR")}));
    return ids.isEmpty() ? 0 : ids.first();
}

// A click of the X server's mouse at a point of a widget: the window manager
// sees it (and raises and activates the window clicked), as with a hand.
inline void xClick(const QWidget* w, QPoint at)
{
    const QPoint p = w->mapToGlobal(at);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                                                  QStringLiteral("click"), QStringLiteral("1")});
    QTest::qWait(400);
}

// The process of the openbox managing this X server, 0 without one.
inline qint64 openboxPid()
{
    if (!onX())
        return 0;
    const QString line = x11(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_OPENBOX_PID")});
    return line.section(QLatin1Char('='), 1).trimmed().toLongLong();
}

// Sends a signal ("-STOP", "-CONT") to a process.
inline bool signalProcess(qint64 pid, const char* which)
{
    return QProcess::execute(QStringLiteral("kill"), {QString::fromLatin1(which), QString::number(pid)}) == 0;
}

// The window manager going `goingFirst` seconds, then stopped 0.8 s and
// going 0.5 s, over and over, while it lives; going again after it.
class StallsInBursts {
public:
    StallsInBursts(qint64 wm, double goingFirst) : wm_(wm)
    {
        loop_.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("sleep %2; while :; do kill -STOP %1; sleep 0.8; kill -CONT %1; sleep 0.5; done")
                         .arg(wm)
                         .arg(goingFirst)});
        loop_.waitForStarted(10000);
    }
    ~StallsInBursts()
    {
        loop_.kill();
        loop_.waitForFinished(10000);
        signalProcess(wm_, "-CONT");
    }
    bool running() const { return loop_.state() == QProcess::Running; }

private:
    qint64 wm_;
    QProcess loop_;
};

inline void xKey(const char* key)
{
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)});
    QTest::qWait(300);
}

class FloatingWindows : public test::SeededLogTest {
protected:
    QWidget* floating(const char* name) const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name))
                return w;
        return nullptr;
    }

    // The window of that name once it shows: the start opens its windows once
    // the window manager has framed the frame.
    QWidget* shownFloating(const char* name) const
    {
        QWidget* w = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                w = floating(name);
                return w && w->isVisible();
            },
            60000);
        return w;
    }

    // The frame's outer rectangle (title bar and borders included) once the
    // window manager has framed it in the state asked for and it has stood
    // still a while; an invalid rectangle when it does not come to it.
    static QRect frameStandingStill(const QWidget* frame, bool maximised)
    {
        QRect now;
        QElapsedTimer still;
        still.start();
        const bool came = QTest::qWaitFor(
            [&] {
                const QRect outer = test::desktop::frameExtents(frame).isNull() || frame->isMaximized() != maximised
                                        ? QRect()
                                        : test::desktop::outerGeometry(frame);
                if (outer != now) {
                    now = outer;
                    still.restart();
                }
                return now.isValid() && still.elapsed() > 1500;
            },
            60000);
        return came ? now : QRect();
    }

    // A start of a program folder whose frame was left maximised over the
    // operator's normal measures (at 100,60 px, the width and height given
    // in twips): the frame as the window manager framed it, maximised.
    void startMaximisedOver(const char* widthTwips, const char* heightTwips, QRect* maximised)
    {
        ASSERT_NO_FATAL_FAILURE(afterAFirstStart({{"LOGPAGEVIEW", "appWindow", "2"},
                                                  {"LOGPAGEVIEW", "appLeft", "1500"},
                                                  {"LOGPAGEVIEW", "appTop", "900"},
                                                  {"LOGPAGEVIEW", "appWidth", widthTwips},
                                                  {"LOGPAGEVIEW", "appHeight", heightTwips}}));
        ASSERT_TRUE(start());
        *maximised = frameStandingStill(frame_, true);
        ASSERT_TRUE(maximised->isValid()) << "the frame is not framed maximised";
    }

    // The window manager's maximise toggle, as the operator works it: a
    // double click on the maximised frame's title bar through the X server.
    // The frame's outer rectangle once it stands still in the normal state.
    void unmaximiseByTitleBar(const QRect& maximised, QRect* normal)
    {
        const QRect screen = frame_->screen()->availableGeometry();
        const QMargins extents = test::desktop::frameExtents(frame_);
        ASSERT_GT(extents.top(), 0) << "the maximised frame has no title bar to double-click";
        const QPoint title(maximised.center().x(), std::max(screen.top(), maximised.top()) + extents.top() / 2);
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y()),
                           QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                           QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
        *normal = frameStandingStill(frame_, false);
        ASSERT_TRUE(normal->isValid()) << "the double click on the title bar left the frame maximised";
    }

    // The program started once and quit, then these settings (section, key,
    // value) written for the next start to read.
    void afterAFirstStart(std::initializer_list<std::array<const char*, 3>> settings)
    {
        ASSERT_TRUE(firstStart());
        quit();
        for (const auto& [section, key, value] : settings)
            setIni(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(value));
    }

    // Where the window of that name stands once it shows, is framed and has
    // stood still a while, its frame included (as the X server has it).
    QRect standingStill(const char* name) const
    {
        QWidget* w = shownFloating(name);
        if (!w)
            return QRect();
        QRect now;
        QElapsedTimer still;
        still.start();
        (void)QTest::qWaitFor(
            [&] {
                const QRect outer = test::desktop::frameExtents(w).isNull() ? QRect() : test::desktop::outerGeometry(w);
                if (outer != now) {
                    now = outer;
                    still.restart();
                }
                return now.isValid() && still.elapsed() > 1500;
            },
            60000);
        return now;
    }

    // Mapped, owned by the frame, and above it in the window manager's stack.
    void expectInFrontOfTheFrame(const QWidget* w, const char* when)
    {
        SCOPED_TRACE(when);
        ASSERT_NE(w, nullptr);
        // The window manager restacks a moment after the click or the show.
        (void)QTest::qWaitFor([&] { return w->isVisible() && transientFor(w) == quint64(frame_->winId()) && above(w, frame_); },
                              20000);
        EXPECT_TRUE(w->isVisible() && !w->isMinimized()) << w->objectName().toStdString();
        EXPECT_EQ(transientFor(w), quint64(frame_->winId())) << w->objectName().toStdString();
        const QList<quint64> order = stacking();
        EXPECT_GT(order.indexOf(quint64(w->winId())), order.indexOf(quint64(frame_->winId())))
            << w->objectName().toStdString() << " is under the frame";
    }

    bool above(const QWidget* upper, const QWidget* lower) const
    {
        const QList<quint64> order = stacking();
        return order.indexOf(quint64(upper->winId())) > order.indexOf(quint64(lower->winId()));
    }

    // The whole window, its title bar and borders included, on the screen,
    // once the window manager has framed it and the program has placed it
    // (a loaded machine frames a window seconds late).
    static void expectOnScreen(const QWidget* w)
    {
        const QRect area = w->screen()->availableGeometry();
        (void)QTest::qWaitFor([&] { return !test::desktop::frameExtents(w).isNull() && area.contains(test::desktop::outerGeometry(w)); },
                              20000);
        const QRect outer = test::desktop::outerGeometry(w);
        EXPECT_TRUE(area.contains(outer)) << w->objectName().toStdString() << " at " << outer.x() << "," << outer.y() << " "
                                          << outer.width() << "x" << outer.height() << " on " << area.width() << "x"
                                          << area.height();
        EXPECT_GT(outer.height(), w->height()) << w->objectName().toStdString() << " has no title bar";
    }
};


} // namespace qv::test::floating
