// A register window opened from the menu over a damaged database, on a
// desktop with a window manager (openbox, see CMakeLists.txt), as an operator
// meets it: the menu chosen and the message answered with the X server's mouse
// and keyboard, a log of some thousands of QSOs, the window manager stalling as
// a loaded machine's does. Once the message is gone the window stands in front
// with the keyboard, as it does when the database is whole, and a band report
// says in its caption that its database failed. A plug-in grid's cell edited
// over a damaged WAZ.MDB keeps its window in front once the edit's notice is
// answered.
#include "ProgramFixture.h"
#include "support/desktop/Desktop.h"
#include "support/program/MenuPath.h"
#include "support/program/TitleBar.h"

#include "awards/AwardRegister.h"
#include "platform/ProgramFolder.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>

#include <functional>

using namespace qv;

namespace {
namespace damaged_register {

// What the X server is told to do, as the operator's hands do it.
void xdotool(const QStringList& args)
{
    QProcess::execute(QStringLiteral("xdotool"), args);
}

void xClickAt(const QWidget* w, QPoint at)
{
    const QPoint p = w->mapToGlobal(at);
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
             QStringLiteral("1")});
}

// The window the window manager has made the active one.
quint64 xActiveWindow()
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
    p.waitForFinished(10000);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed().toULongLong();
}

bool xAbove(const QWidget* upper, const QWidget* lower)
{
    const QList<WId> order = test::desktop::stackingOrder();
    const int up = test::desktop::stackIndex(order, upper);
    return up >= 0 && up > test::desktop::stackIndex(order, lower);
}

// The process of the window manager, 0 without one.
qint64 windowManagerPid()
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_OPENBOX_PID")});
    p.waitForFinished(10000);
    return QString::fromLatin1(p.readAllStandardOutput()).section(QLatin1Char('='), 1).trimmed().toLongLong();
}

// True while the process is stopped.
bool stopped(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "T";
}

// The window manager stopped for a second from now, then going again.
void stallWindowManager(qint64 wm)
{
    QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-STOP"), QString::number(wm)});
    QProcess::startDetached(QStringLiteral("sh"),
                            {QStringLiteral("-c"), QStringLiteral("sleep 1; kill -CONT %1").arg(wm)});
}

// The widget the first key press went to.
class KeyWatch : public QObject {
public:
    KeyWatch() { qApp->installEventFilter(this); }
    ~KeyWatch() override { qApp->removeEventFilter(this); }
    QPointer<QWidget> receiver;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && receiver.isNull())
            if (auto* w = qobject_cast<QWidget*>(watched))
                receiver = w;
        return false;
    }
};

enum class Answer { None, Click, Enter };

struct Opening {
    const char* what;
    const char* menu;      // the menu entry chosen
    const char* window;    // the report's name
    bool damaged;          // its database damaged: the message comes first
    Answer answer;         // how the operator closes the message
    const char* message;   // the start of the message
    // The window manager stalls a second as the message goes, as on a loaded
    // machine: the program's windows show before it has moved the keyboard.
    bool stalled = false;
    // It stalls from the click on the menu entry instead, so the message shows
    // before it has given the frame the keyboard back.
    bool stalledFromTheChoice = false;
};

const Opening kOpenings[] = {
    {"WAZ, whole", "mnuReportWAZMap", "frmWAZBandDisplay", false, Answer::None, ""},
    {"WAZ, damaged, OK clicked", "mnuReportWAZMap", "frmWAZBandDisplay", true, Answer::Click,
     "WAZ DATABASE MAY BE CORRUPT"},
    {"WAZ, damaged, Enter", "mnuReportWAZMap", "frmWAZBandDisplay", true, Answer::Enter,
     "WAZ DATABASE MAY BE CORRUPT"},
    {"DXCC, damaged, OK clicked", "mnuDXCCBandDisplay", "frmDXCCBandDisplay", true, Answer::Click,
     "DXCC DATABASE MAY BE CORRUPT"},
    {"DXCC, whole", "mnuDXCCBandDisplay", "frmDXCCBandDisplay", false, Answer::None, ""},
    // The award window of the zones, a child window of the frame.
    {"WAZ award, whole", "mnuWAZEdit", "frmWAZ", false, Answer::None, ""},
    {"WAZ award, damaged, OK clicked", "mnuWAZEdit", "frmWAZ", true, Answer::Click, "WAZ DATABASE MAY BE CORRUPT"},
    {"WAZ award, damaged, Enter", "mnuWAZEdit", "frmWAZ", true, Answer::Enter, "WAZ DATABASE MAY BE CORRUPT"},
    {"WAZ award, damaged, Enter, stalled", "mnuWAZEdit", "frmWAZ", true, Answer::Enter, "WAZ DATABASE MAY BE CORRUPT",
     true},
    {"WAZ award, damaged, OK clicked, stalled", "mnuWAZEdit", "frmWAZ", true, Answer::Click,
     "WAZ DATABASE MAY BE CORRUPT", true},
    {"WAZ, damaged, Enter, stalled", "mnuReportWAZMap", "frmWAZBandDisplay", true, Answer::Enter,
     "WAZ DATABASE MAY BE CORRUPT", true},
    {"WAZ award, damaged, Enter, stalled from the choice", "mnuWAZEdit", "frmWAZ", true, Answer::Enter,
     "WAZ DATABASE MAY BE CORRUPT", false, true},
    {"WAZ, damaged, OK clicked, stalled from the choice", "mnuReportWAZMap", "frmWAZBandDisplay", true,
     Answer::Click, "WAZ DATABASE MAY BE CORRUPT", false, true},
    {"DXCC, damaged, OK clicked, stalled", "mnuDXCCBandDisplay", "frmDXCCBandDisplay", true, Answer::Click,
     "DXCC DATABASE MAY BE CORRUPT", true},
};

class DamagedRegister : public test::ProgramTest {
protected:
    void TearDown() override
    {
        // The quit asks nothing of a script.
        Prompter::install(prompter_);
        test::ProgramTest::TearDown();
    }

    // A log of some thousands of QSOs, written while the program is closed;
    // before the start, `closed` changes what else the folder holds.
    void startWithAFilledLog(const std::function<void()>& closed = {})
    {
        ASSERT_TRUE(firstStart());
        quit();
        if (closed)
            closed();
        {
            auto db = Database::open(folder_.file(QStringLiteral("Logs/G4ABC.LOG")));
            db->exec(QStringLiteral("BEGIN"));
            for (int i = 0; i < 3000; ++i)
                db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, "
                                        "ReportIn, Remarks, User, QSLIn, QSLOut, Prop, Code) VALUES (?, ?, '1200', "
                                        "'1201', 14.025, 'CW', '100', '599', '599', '', '', '', '', '', 230)"),
                         {QStringLiteral("DL%1AB").arg(i), QDate(2018, 1, 1).addDays(i).toString(Qt::ISODate)});
            db->exec(QStringLiteral("COMMIT"));
        }
        ASSERT_TRUE(start());
        ASSERT_TRUE(test::desktop::waitForFrame(frame_));
        ASSERT_NO_FATAL_FAILURE(activate());
    }

    // The report's database: the zones of the log's folder, or the program's
    // country list.
    static QString databaseOf(const Opening& o)
    {
        return QLatin1String(o.menu) != QLatin1String("mnuDXCCBandDisplay") ? awardRegisterPath(QStringLiteral("WAZ.MDB"))
                                                                          : ProgramFolder::path(QStringLiteral("TPL/DXCC.TPL"));
    }

    // The menus of the path opened and its entry clicked by the X server's
    // mouse; beforeTheEntry runs just before the entry's click.
    void clickMenuPathByX(const QList<QAction*>& path, const std::function<void()>& beforeTheEntry = {})
    {
        QWidget* from = frame_->menuBar();
        for (QAction* step : path) {
            const QRect r = from == frame_->menuBar() ? frame_->menuBar()->actionGeometry(step)
                                                       : static_cast<QMenu*>(from)->actionGeometry(step);
            if (step == path.last() && beforeTheEntry)
                beforeTheEntry();
            xClickAt(from, r.center());
            if (QMenu* sub = step->menu()) {
                EXPECT_TRUE(QTest::qWaitFor([sub] { return sub->isVisible(); }, 20000)) << step->text().toStdString();
                from = sub;
            }
        }
    }

    // The menu entry chosen by the X server's mouse, its message answered as
    // the opening says once it is the active window; the message's text.
    QString chooseByX(const Opening& o)
    {
        QString missing;
        const QList<QAction*> path = test::menuPath(*frame_, o.menu, &missing);
        EXPECT_FALSE(path.isEmpty()) << missing.toStdString();
        QString told;
        bool answered = false;
        const qint64 wm = o.stalled || o.stalledFromTheChoice ? windowManagerPid() : 0;
        QTimer answer;
        answer.setInterval(50);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (answered || !box || !box->isVisible() || QApplication::activeWindow() != box
                || test::desktop::frameExtents(box).isNull())
                return;
            answered = true;
            told = box->text();
            if (o.stalled && wm > 0)
                stallWindowManager(wm);
            if (o.answer == Answer::Enter)
                xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            else if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                xClickAt(ok, ok->rect().center());
        });
        answer.start();
        clickMenuPathByX(path, [&] {
            if (o.stalledFromTheChoice && wm > 0)
                stallWindowManager(wm);
        });
        // The menus close and the report opens, its message answered on the way.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QWidget* w = frame_->findChild<QWidget*>(QString::fromLatin1(o.window));
                return w && w->isVisible() && !QApplication::activePopupWidget() && !QApplication::activeModalWidget();
            },
            30000));
        // The window manager goes again.
        if (wm > 0)
            EXPECT_TRUE(QTest::qWaitFor([&] { return !stopped(wm); }, 20000));
        return told;
    }
};

} // namespace damaged_register
} // namespace

using namespace damaged_register;

TEST_F(DamagedRegister, TheWindowComesUpInFrontWithTheKeyboardAfterItsMessage)
{
    if (!test::desktop::onDesktop())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWithAFilledLog());
    // The real message boxes, as the operator sees them.
    Prompter::install(nullptr);
    QLineEdit* call = form()->box(QsoField::Callsign);
    ASSERT_NE(call, nullptr);

    for (const Opening& o : kOpenings) {
        SCOPED_TRACE(o.what);
        const QString file = databaseOf(o);
        ASSERT_FALSE(file.isEmpty());
        QFile db(file);
        ASSERT_TRUE(db.open(QIODevice::ReadOnly));
        const QByteArray whole = db.readAll();
        db.close();
        if (o.damaged) {
            // Not a database at all: what a disk that lost the file's pages leaves.
            ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
            db.write(QByteArray(whole.size(), 'x'));
            db.close();
        }
        // The keyboard is in the entry window's callsign box, as after a QSO.
        xClickAt(call, call->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == call; }, 20000));

        const QString told = chooseByX(o);
        if (o.damaged) {
            ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
            db.write(whole);
            db.close();
        }
        if (o.damaged)
            EXPECT_TRUE(told.startsWith(QLatin1String(o.message))) << told.toStdString();
        else
            EXPECT_EQ(told, QString()) << "a message over a whole database";
        QPointer<QWidget> report = frame_->findChild<QWidget*>(QString::fromLatin1(o.window));
        ASSERT_NE(report, nullptr);
        // A band report over a damaged database says so in its caption, not
        // that it is ready to generate.
        if (o.damaged && report->isWindow())
            EXPECT_TRUE(report->windowTitle().startsWith(QLatin1String("An Error Occured in Processing")))
                << report->windowTitle().toStdString();

        // In front and with the keyboard, for the window manager and for the
        // program: a window of its own above the frame and the active one; a
        // child window the frame's active child, above the entry window.
        QMdiSubWindow* entrySub = qobject_cast<QMdiSubWindow*>(form()->parentWidget());
        ASSERT_NE(entrySub, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(report->parentWidget());
        QWidget* top = report->isWindow() ? report.data() : frame_.data();
        auto inFront = [&] {
            if (!report->isVisible() || (report->isWindow() && !xAbove(report, frame_.data()))
                || xActiveWindow() != quint64(top->winId()) || QApplication::activeWindow() != top)
                return false;
            if (report->isWindow())
                return true;
            const QList<QMdiSubWindow*> order = frame_->mdiArea()->subWindowList(QMdiArea::StackingOrder);
            return sub && frame_->mdiArea()->activeSubWindow() == sub && order.indexOf(sub) > order.indexOf(entrySub);
        };
        const bool front = QTest::qWaitFor(inFront, 20000);
        if (!front)
            test::desktop::screenshot(QStringLiteral("%1-%2").arg(QString::fromLatin1(o.window)).arg(int(&o - kOpenings)));
        EXPECT_TRUE(front) << "active: "
                           << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                                            : "none")
                           << ", active child: "
                           << (frame_->mdiArea()->activeSubWindow()
                                   ? frame_->mdiArea()->activeSubWindow()->objectName().toStdString()
                                   : "none");
        EXPECT_TRUE(report->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == report)
            << "the keyboard is in "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        // A key the operator presses now goes to the window (Shift: it
        // changes nothing there), not to the callsign box.
        const QString before = call->text();
        KeyWatch keys;
        xdotool({QStringLiteral("key"), QStringLiteral("shift")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !keys.receiver.isNull(); }, 20000));
        EXPECT_TRUE(keys.receiver && (keys.receiver == report || report->isAncestorOf(keys.receiver)))
            << "the key went to " << (keys.receiver ? keys.receiver->objectName().toStdString() : "nothing");
        EXPECT_EQ(call->text(), before);

        // Closed as the operator does: the window manager's key, or a click
        // on the X of the child's frame.
        if (report->isWindow())
            xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
        else
            xClickAt(sub, test::mdiCloseButton(sub).center());
        if (!QTest::qWaitFor([&] { return report.isNull() || !report->isVisible(); }, 20000)) {
            ADD_FAILURE() << "the report did not close";
            report->close();
        }
        QTest::qWait(200);
    }
}

namespace {

// The visible message box whose text starts so, if one is up.
QMessageBox* shownBox(const QString& start)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w))
            if (box->isVisible() && box->text().startsWith(start))
                return box;
    return nullptr;
}

// WAZ.MDB of the open log overwritten: not a database at all.
void damageWazRegister()
{
    QFile db(awardRegisterPath(QStringLiteral("WAZ.MDB")));
    ASSERT_TRUE(db.open(QIODevice::ReadWrite));
    const qint64 size = db.size();
    ASSERT_TRUE(db.seek(0));
    db.write(QByteArray(size, 'x'));
}

// A modal box nobody answers (a question the test did not expect) would hold
// the test for ever: one left up for a long while is noted and closed.
class StuckBoxes {
public:
    StuckBoxes()
    {
        timer_.setInterval(250);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != current_) {
                current_ = modal;
                since_.start();
                return;
            }
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box && since_.elapsed() > 15000) {
                texts << box->text();
                box->done(QMessageBox::Cancel);
            }
        });
        timer_.start();
    }
    QStringList texts;

private:
    QTimer timer_;
    QPointer<QWidget> current_;
    QElapsedTimer since_;
};

} // namespace

// A QSO saved with Alt+E while WAZ.MDB is damaged: the QSO is stored, the
// register cannot count it, and the operator is told so, while already
// typing the next call. The notice takes none of those keys: the call and its
// Return reach the entry window's callsign box, and the notice stays until
// its OK is clicked.
TEST_F(DamagedRegister, KeysTypedWhileItsNoticeIsUpAfterASaveReachTheEntryWindow)
{
    if (!test::desktop::onDesktop())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_TRUE(firstStart());
    quit();
    // The zones counted on each save (the mark of WAZ > Auto Check).
    editSetting(QStringLiteral("WAZOn"), QStringLiteral("-1"));
    ASSERT_TRUE(start());
    ASSERT_TRUE(test::desktop::waitForFrame(frame_));
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(damageWazRegister());
    // The real message boxes, as the operator sees them.
    Prompter::install(nullptr);
    QLineEdit* call = form()->box(QsoField::Callsign);
    QLineEdit* remarks = form()->box(QsoField::Remarks);
    ASSERT_TRUE(call && remarks);

    const StuckBoxes stuck;

    // The QSO typed through the X server: the call, band and mode each with
    // its Return, the Return in Remarks that runs the award checks, then Alt+E.
    xClickAt(call, call->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == call; }, 20000));
    for (const char* typed : {"DL1ABC", "14", "J"}) {
        QWidget* box = QApplication::focusWidget();
        xdotool({QStringLiteral("type"), QString::fromLatin1(typed)});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != box; }, 20000)) << typed;
    }
    QLineEdit* reportIn = form()->box(QsoField::ReportIn);
    ASSERT_NE(reportIn, nullptr);
    xClickAt(reportIn, reportIn->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == reportIn; }, 20000));
    xdotool({QStringLiteral("type"), QStringLiteral("579")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return reportIn->text().endsWith(QLatin1String("579")); }, 20000));
    xClickAt(remarks, remarks->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == remarks; }, 20000));
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_EQ(call->text(), QStringLiteral("DL1ABC"));

    // The notice comes once the QSO is stored; the next call is typed while
    // it is up (from a timer: a box that holds the program in a loop of its
    // own gets the keys as the operator's would).
    const QString corrupt = QStringLiteral("WAZ DATABASE MAY BE CORRUPT");
    bool typed = false;
    QTimer typist;
    typist.setInterval(50);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (typed || !shownBox(corrupt))
            return;
        typed = true;
        EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")), QList<QStringList>{{QStringLiteral("DL1ABC")}});
        xdotool({QStringLiteral("type"), QStringLiteral("DL2XYZ")});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    });
    typist.start();
    xdotool({QStringLiteral("key"), QStringLiteral("alt+e")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed; }, 30000))
        << "stored: " << logRows(QStringLiteral("SELECT Callsign FROM LOG")).size() << ", questions: "
        << stuck.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return call->text() == QLatin1String("DL2XYZ") && QApplication::focusWidget() != call; },
                                20000))
        << "the callsign box holds \"" << call->text().toStdString() << "\"";
    // Nothing lost: the saved QSO stored once, the notice still there to read.
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")), QList<QStringList>{{QStringLiteral("DL1ABC")}});
    QMessageBox* box = shownBox(corrupt);
    ASSERT_NE(box, nullptr) << "the notice went with the keys";
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    xClickAt(ok, ok->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownBox(corrupt) == nullptr; }, 20000));
    EXPECT_EQ(call->text(), QStringLiteral("DL2XYZ"));
    EXPECT_EQ(stuck.texts, QStringList()) << "questions nobody expected";
}

// The WAZ award window over a damaged WAZ.MDB says in words, under its list,
// which file is damaged and what is wrong with it, not a bare error number.
TEST_F(DamagedRegister, TheWazWindowNamesTheDamagedFileInWords)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    const QString path = awardRegisterPath(QStringLiteral("WAZ.MDB"));
    ASSERT_NO_FATAL_FAILURE(damageWazRegister());
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWAZEdit"));
    EXPECT_TRUE(shownTexts().filter(QStringLiteral("WAZ DATABASE MAY BE CORRUPT")).size() == 1)
        << shownTexts().join(QLatin1Char('|')).toStdString();
    auto* window = frame_->findChild<QWidget*>(QStringLiteral("frmWAZ"));
    ASSERT_NE(window, nullptr);
    auto* info = window->findChild<QLabel*>(QStringLiteral("lblinfo"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text(), QStringLiteral("Error: 3343 - the file ") + QDir::toNativeSeparators(path)
                                + QStringLiteral(" is damaged: it cannot be read as a database. Repair it with File > "
                                                 "Maintenance > File Maintenance - REPAIR, or restore it from a back-up."));
}

namespace {

// A plug-in search of the QSOs of one call: each row is one row of the log,
// so its cells take edits. Without a category it is listed under (General),
// the category the search window opens on.
const char kCallsPlugin[] = "[PluginInfo]\r\nPluginName=Calls\r\n"
                            "[CallQsos]\r\nPlugInTitle=QSOs of a call\r\nBox1Title=Call\r\n"
                            "SQL=SELECT Callsign, Remarks FROM :TABLENAME: WHERE Callsign LIKE ':BOX1:'\r\n"
                            "ExclusiveDB=LOG\r\n";

struct GridEdit {
    const char* what;
    const char* call;   // the QSO whose Remarks the operator edits
    bool damaged;       // WAZ.MDB damaged: the edit's notice comes
};

// The damaged register first, as the program meets it at its first count
// after the start; then the same edit over the register made whole again.
const GridEdit kGridEdits[] = {
    {"WAZ.MDB damaged, the notice's OK clicked", "DL6AB", true},
    {"WAZ.MDB whole", "DL5AB", false},
};

// The child window of the frame a widget stands in.
QMdiSubWindow* childWindowOf(QWidget* w)
{
    while (w && !qobject_cast<QMdiSubWindow*>(w))
        w = w->parentWidget();
    return qobject_cast<QMdiSubWindow*>(w);
}

std::string nameOf(const QWidget* w)
{
    if (!w)
        return "nothing";
    const QMdiSubWindow* sub = childWindowOf(const_cast<QWidget*>(w));
    const QString name = w->objectName() + QStringLiteral(" (") + QString::fromLatin1(w->metaObject()->className())
                         + QStringLiteral(") in ")
                         + (sub && sub->widget() ? sub->widget()->objectName() : QStringLiteral("no child window"));
    return name.toStdString();
}

} // namespace

// A cell of a plug-in search's grid edited on a log whose WAZ.MDB is damaged,
// the zones counted on each save: the edit is stored, the register cannot
// count it and says so in its notice. Once the operator has clicked the
// notice's OK, the grid's window is still the frame's front child with the
// keyboard and the entry window stays behind it, as after the same edit over
// a whole WAZ.MDB, which shows no notice.
TEST_F(DamagedRegister, ThePluginGridStaysInFrontWithTheKeyboardAfterTheNoticeOfItsEdit)
{
    if (!test::desktop::onDesktop())
        GTEST_SKIP() << "needs an X server with a window manager";
    ASSERT_NO_FATAL_FAILURE(startWithAFilledLog([this] {
        // The zones counted on each save (the mark of WAZ > Auto Check).
        editSetting(QStringLiteral("WAZOn"), QStringLiteral("-1"));
        folder_.write(QStringLiteral("Plugins/Calls.qvp"), kCallsPlugin);
    }));
    // The real message boxes, as the operator sees them.
    Prompter::install(nullptr);
    const StuckBoxes stuck;

    // Search > Custom by the X server's mouse, then the search in its list.
    QString missing;
    const QList<QAction*> path = test::menuPath(*frame_, "mnuSearch1", &missing);
    ASSERT_FALSE(path.isEmpty()) << missing.toStdString();
    clickMenuPathByX(path);
    QWidget* search = nullptr;
    QWidget* results = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            search = frame_->findChild<QWidget*>(QStringLiteral("frmPluginSearch"));
            results = frame_->findChild<QWidget*>(QStringLiteral("frmPlugSearchResult"));
            return search && results && search->isVisible() && results->isVisible() && !QApplication::activePopupWidget();
        },
        30000))
        << "Search > Custom opened no search window";
    auto* list = search->findChild<QListWidget*>(QStringLiteral("ListPlugs"));
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> items = list->findItems(QStringLiteral("QSOs of a call"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    xClickAt(list->viewport(), list->visualItemRect(items.first()).center());
    auto* callBox = search->findChild<QLineEdit*>(QStringLiteral("txtInput_0"));
    ASSERT_NE(callBox, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return callBox->isVisible(); }, 20000)) << "the search asks for no call";
    auto* grid = results->findChild<QTableView*>(QStringLiteral("dbgrid1"));
    QMdiSubWindow* resultsSub = childWindowOf(results);
    QMdiSubWindow* entrySub = childWindowOf(form());
    ASSERT_TRUE(grid && resultsSub && entrySub);
    const QString corrupt = QStringLiteral("WAZ DATABASE MAY BE CORRUPT");
    QFile waz(awardRegisterPath(QStringLiteral("WAZ.MDB")));
    ASSERT_TRUE(waz.open(QIODevice::ReadOnly));
    const QByteArray wholeWaz = waz.readAll();
    waz.close();

    for (const GridEdit& e : kGridEdits) {
        SCOPED_TRACE(e.what);
        const QString call = QString::fromLatin1(e.call);
        // The call typed into the search's box, and Return: the QSO's one row.
        xClickAt(callBox, callBox->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == callBox; }, 20000));
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        xdotool({QStringLiteral("type"), call});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return grid->model()->rowCount() == 1 && grid->model()->index(0, 0).data().toString() == call; }, 20000))
            << "the search did not find " << e.call;
        if (e.damaged)
            ASSERT_NO_FATAL_FAILURE(damageWazRegister());

        // A double click on the Remarks cell, its text replaced, and Return.
        const QPoint cell = grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(0, 1)).center());
        xdotool({QStringLiteral("mousemove"), QString::number(cell.x()), QString::number(cell.y()), QStringLiteral("click"),
                 QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
                 QStringLiteral("1")});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QWidget* f = QApplication::focusWidget();
                return f && f != grid && grid->isAncestorOf(f);
            },
            20000))
            << "no editor opened in the cell; the keyboard is in " << nameOf(QApplication::focusWidget());
        const QString typed = QStringLiteral("edited on the grid ") + call;
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        xdotool({QStringLiteral("type"), typed});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        const QString stored = QStringLiteral("SELECT Remarks FROM LOG WHERE Callsign = '") + call + QLatin1Char('\'');
        EXPECT_TRUE(QTest::qWaitFor([&] { return logRows(stored) == QList<QStringList>{{typed}}; }, 20000))
            << "the edit is not in the log";

        if (e.damaged) {
            // The notice, answered as the operator does: a click on its OK.
            QMessageBox* box = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return (box = shownBox(corrupt)) != nullptr && !test::desktop::frameExtents(box).isNull(); },
                20000))
                << "no notice of the damaged WAZ.MDB";
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            ASSERT_NE(ok, nullptr);
            xClickAt(ok, ok->rect().center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return shownBox(corrupt) == nullptr; }, 20000)) << "the notice stayed";
            ASSERT_TRUE(waz.open(QIODevice::WriteOnly | QIODevice::Truncate));
            waz.write(wholeWaz);
            waz.close();
        } else {
            EXPECT_EQ(shownBox(corrupt), nullptr) << "a notice over a whole WAZ.MDB";
        }

        // The grid's window in front with the keyboard, for the window manager
        // and for the program: the frame the active window, the grid's window
        // its active child above the entry window, the keyboard in the grid.
        auto inFront = [&] {
            const QList<QMdiSubWindow*> order = frame_->mdiArea()->subWindowList(QMdiArea::StackingOrder);
            return xActiveWindow() == quint64(frame_->winId()) && QApplication::activeWindow() == frame_.data()
                && frame_->mdiArea()->activeSubWindow() == resultsSub && order.indexOf(resultsSub) > order.indexOf(entrySub)
                && resultsSub->isAncestorOf(QApplication::focusWidget());
        };
        const bool front = QTest::qWaitFor(inFront, 20000);
        if (!front)
            test::desktop::screenshot(QStringLiteral("plugin-grid-%1").arg(int(&e - kGridEdits)));
        EXPECT_TRUE(front) << "active child: "
                           << nameOf(frame_->mdiArea()->activeSubWindow() ? frame_->mdiArea()->activeSubWindow()->widget()
                                                                          : nullptr)
                           << ", the keyboard in " << nameOf(QApplication::focusWidget());
        // A key the operator presses now goes to the grid (Shift: it changes
        // nothing there), not to the entry window.
        KeyWatch keys;
        xdotool({QStringLiteral("key"), QStringLiteral("shift")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !keys.receiver.isNull(); }, 20000));
        EXPECT_TRUE(keys.receiver && resultsSub->isAncestorOf(keys.receiver)) << "the key went to " << nameOf(keys.receiver);
        EXPECT_EQ(grid->model()->index(0, 1).data().toString(), typed);
    }
    EXPECT_EQ(stuck.texts, QStringList()) << "questions nobody expected";
}
