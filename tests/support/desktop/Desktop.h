#pragma once

// The desktop a gate test runs on (run_on_desktop.sh: Xvfb with openbox, the
// xcb platform): what the window system says about the program's windows, and
// the operator's real mouse on the X server (xdotool), whose clicks the window
// manager sees as an operator's.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QList>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace qv::test::desktop {

// True on an X display with a window manager (the gate's own desktop).
inline bool onDesktop()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && !qEnvironmentVariableIsEmpty("DISPLAY");
}

// The size the desktop was started with ("1280x800"), empty elsewhere.
inline QString desktopSize() { return qEnvironmentVariable("QV_DESKTOP_SIZE"); }

// The program's managed windows from the bottom of the stack to the top
// (_NET_CLIENT_LIST_STACKING of the root window). The gate's X server runs
// this program alone, so every window listed is one of its own.
inline QList<WId> stackingOrder()
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-notype"),
                                      QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    p.waitForFinished(10000);
    QList<WId> ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    const QString out = QString::fromLatin1(p.readAllStandardOutput());
    for (auto it = hex.globalMatch(out.mid(out.indexOf(QLatin1Char('#')))); it.hasNext();)
        ids << WId(it.next().captured(0).toULongLong(nullptr, 16));
    return ids;
}

// The top-level widget of a managed X window, if it is one of ours.
inline QWidget* widgetOf(WId id)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId() == id)
            return w;
    return nullptr;
}

// Where a window stands in the stack (-1 when the window manager does not list it).
inline int stackIndex(const QList<WId>& stack, const QWidget* w)
{
    return w && w->internalWinId() ? int(stack.indexOf(w->internalWinId())) : -1;
}

// The frame the window manager put round a window (its title bar and
// borders), as the window manager states it on the window
// (_NET_FRAME_EXTENTS); null before it is framed. Read from the X server: Qt
// keeps a widget's frame from its last move, so a window framed where it
// already stood reads as bare there.
inline QMargins frameExtents(const QWidget* w)
{
    if (!w || !w->internalWinId())
        return {};
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->internalWinId()), QStringLiteral("-notype"),
                                      QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!p.waitForFinished(10000))
        return {};
    // "_NET_FRAME_EXTENTS = left, right, top, bottom"
    const QString out = QString::fromLatin1(p.readAllStandardOutput());
    const qsizetype eq = out.indexOf(QLatin1Char('='));
    const QStringList parts = eq < 0 ? QStringList() : out.mid(eq + 1).split(QLatin1Char(','));
    if (parts.size() != 4)
        return {};
    return QMargins(parts[0].trimmed().toInt(), parts[2].trimmed().toInt(), parts[1].trimmed().toInt(),
                    parts[3].trimmed().toInt());
}

// True when the window manager states the window maximised both ways
// (_NET_WM_STATE), read from the X server rather than from Qt's copy.
inline bool maximisedByTheWindowManager(const QWidget* w)
{
    if (!w || !w->internalWinId())
        return false;
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->internalWinId()), QStringLiteral("-notype"),
                                      QStringLiteral("_NET_WM_STATE")});
    if (!p.waitForFinished(10000))
        return false;
    const QString out = QString::fromLatin1(p.readAllStandardOutput());
    return out.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT")) && out.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// A top-level window with the window manager's frame, in screen co-ordinates.
inline QRect outerGeometry(const QWidget* w)
{
    const QMargins m = frameExtents(w);
    return m.isNull() ? w->frameGeometry() : w->geometry().marginsAdded(m);
}

// Waits until the window manager has framed a shown window (its title bar and
// borders stated by the window manager); false for a window it leaves bare.
// The wait ends as the frame comes; its bound is long because a loaded machine
// frames a window seconds late.
inline bool waitForFrame(QWidget* w, int ms = 20000)
{
    if (!w || !w->isWindow())
        return false;
    return QTest::qWaitFor([w] { return !w->isVisible() || !frameExtents(w).isNull(); }, ms);
}

// A real click of the left button at a point of the screen, through the X
// server: the window manager raises and activates what it lands on. Returns
// once the program has had the click's release from the server and the
// window under the point is the active one and framed (the window manager's
// answer), or after 2 s without them (a click outside the program's windows
// waits 300 ms).
inline void realClick(const QPoint& global)
{
    class ReleaseSeen : public QObject
    {
    public:
        bool seen = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonRelease)
                seen = true;
            return false;
        }
    } release;
    QWidget* under = QApplication::topLevelAt(global);
    qApp->installEventFilter(&release);
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                       QStringLiteral("click"), QStringLiteral("1")});
    if (under) {
        (void)QTest::qWaitFor([&] { return release.seen; }, 2000);
        (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == under->window(); }, 2000);
        // A window the program has only just shown may be active (Qt's own
        // activation) before the window manager has framed and placed it.
        (void)waitForFrame(under->window(), 2000);
    } else {
        // Outside the program's windows nothing comes back to it to wait for.
        QTest::qWait(300);
    }
    qApp->removeEventFilter(&release);
    QApplication::processEvents();
}

// The whole screen as a picture, under the test's output folder
// (QV_GATE_OUTPUT); the path written, or empty.
inline QString screenshot(const QString& name)
{
    const QString dir = qEnvironmentVariable("QV_GATE_OUTPUT");
    if (dir.isEmpty() || !onDesktop())
        return {};
    QDir().mkpath(dir);
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
    const QString path = dir + QLatin1Char('/') + file + QStringLiteral(".png");
    return QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}) == 0
        ? path
        : QString();
}

// The font the window manager draws an active window's title in, as its
// configuration names it (openbox: <font place="ActiveWindow">; sans 8 bold,
// its own default, when none is found).
inline QFont titleBarFont()
{
    QFont font(QStringLiteral("Sans"));
    font.setPointSizeF(8);
    font.setBold(true);
    for (const QString& path : QStringList{QDir::homePath() + QStringLiteral("/.config/openbox/rc.xml"),
                                QStringLiteral("/etc/xdg/openbox/rc.xml")}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString rc = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch m = QRegularExpression(
            QStringLiteral("<font place=\"ActiveWindow\">(.*?)</font>"),
            QRegularExpression::DotMatchesEverythingOption).match(rc);
        if (!m.hasMatch())
            continue;
        const auto field = [&](const char* name) {
            return QRegularExpression(QStringLiteral("<%1>\\s*([^<]*?)\\s*</%1>").arg(QLatin1String(name)))
                .match(m.captured(1)).captured(1);
        };
        if (!field("name").isEmpty())
            font.setFamily(field("name"));
        if (field("size").toDouble() > 0)
            font.setPointSizeF(field("size").toDouble());
        font.setBold(field("weight").compare(QLatin1String("normal"), Qt::CaseInsensitive) != 0);
        break;
    }
    return font;
}

// How many pixels of a framed window's title the window manager has no room
// for (0: it shows whole): the title's width in the window manager's title
// font against the frame's width less its borders and the title bar's four
// buttons (icon, minimise, maximise, close: each as wide as the bar is high at
// most), with the padding between them.
inline int titleShortBy(const QWidget* w)
{
    const QMargins frame = frameExtents(w);
    const int text = QFontMetrics(titleBarFont()).horizontalAdvance(w->windowTitle());
    const int label = outerGeometry(w).width() - frame.left() - frame.right() - 4 * frame.top() - 6 * 3;
    return std::max(0, text - label);
}

} // namespace qv::test::desktop
