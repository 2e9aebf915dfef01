// Every window of the reachability table, opened by mouse on the real frame on
// an operator's desktop (run_on_desktop.sh: a 1600x1000 or 1280x800 X screen
// with openbox; the screen is the run's parameter) over a filled program
// folder, once as the program starts and once with another child window
// maximised, looked at as an operator looks at it: it opens on top and active,
// its frame with title bar lies inside the screen's free area, a floating
// window stays in sight when the operator clicks the frame, no control is cut
// off by its container or covers another, no caption, panel, list or box text
// is cut short, the first rows and headers of its grids fit their columns, on
// every tab page and in every window the row opens beside it; the message
// boxes it raises show their whole text, and a printed grid's words stand apart.
#include "../ReachClicks.h"
#include "../ReachTable.h"
#include "../SeededLog.h"
#include "../../cluster/ScriptedNode.h"
#include "support/desktop/Desktop.h"
#include "support/program/TitleBar.h"

#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/SpotGridModel.h"
#include "mainwindow/PageForm.h"
#include "logdb/LogLayout.h"
#include "platform/MessageBoxFit.h"
#include "platform/PlaceBeside.h"
#include "platform/SecretStore.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "online/lotw/LoTWSettings.h"
#include "mainwindow/LogEntryLink.h"
#include "settings/SettingsStore.h"
#include "platform/db/Database.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDirIterator>
#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLockFile>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QSqlQuery>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qv;

namespace {

QString dataFile(const char* name) { return QStringLiteral(QV_TEST_DATA_DIR "/") + QString::fromLatin1(name); }

// One run of a row: the row, and whether another child window of the frame
// is maximised when it is chosen.
struct GateCase {
    test::ReachRow row;
    bool maximisedChild = false;
};

void PrintTo(const GateCase& c, std::ostream* os)
{
    test::PrintTo(c.row, os);
    *os << (c.maximisedChild ? " (another child maximised)" : "");
}

// The rows about the start itself ("start/..."): the frame as the start-up
// leaves it ("start/Frame"); a window the start opens for an operator whose
// settings keep it open ("start/Open", its "with" settings), looked at as the
// start leaves it, or with "after <entry>" the window that entry then opens
// beside it; and the program quit and started again N times ("start/RestartN"),
// the frame and its windows of their own standing where they stood.
bool isStartRow(const test::ReachRow& r) { return r.path.first() == QLatin1String("start"); }
bool isFrameRow(const test::ReachRow& r) { return isStartRow(r) && r.entry() == QLatin1String("Frame"); }
int restartsOf(const test::ReachRow& r)
{
    static const QRegularExpression restart(QStringLiteral("^Restart(\\d+)$"));
    const auto m = restart.match(r.entry());
    return isStartRow(r) && m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The row for the frame as the start-up leaves it, then every row that opens
// something to look at; each in both states (a restart's rows in the normal
// one only: they look at the frame and its own windows, not at the children).
std::vector<GateCase> layoutCases()
{
    test::ReachRow start;
    start.path = {QStringLiteral("start"), QStringLiteral("Frame")};
    start.proof = QStringLiteral("window");
    start.target = QStringLiteral("LOGMDI");
    std::vector<test::ReachRow> rows{start};
    for (const test::ReachRow& r : test::readReachTable(dataFile("menu_built.txt"))) {
        if (isFrameRow(r))
            rows.front() = r;   // the frame's own row, for its allowances
        else if (r.opensWindow())
            rows.push_back(r);
    }
    std::vector<GateCase> cases;
    for (bool maximised : {false, true})
        for (const test::ReachRow& r : rows)
            if (!maximised || restartsOf(r) == 0)
                cases.push_back({r, maximised});
    return cases;
}

std::string rowName(const ::testing::TestParamInfo<GateCase>& info)
{
    // A second row for one entry is named by what it opens, too; a row about
    // the start by the window it looks at and the entry chosen after it.
    const test::ReachRow& row = info.param.row;
    QString name = row.entry();
    if (row.afterItself() || (isStartRow(row) && !isFrameRow(row)))
        name += QStringLiteral("_") + row.target;
    if (isStartRow(row) && !row.after.isEmpty())
        name += QStringLiteral("_after_") + row.after;
    return name.toStdString() + (info.param.maximisedChild ? "_MaximisedChild" : "_Normal");
}

const QSize kScreens[] = {{1600, 1000}, {1280, 800}};

// The QSOs whose words the printed log must show (the newest of the log).
const test::SeedQso kLog[] = {
    {"DL1ABC", "2026-12-28", "1300", 14.014, "CW", "JO31 nice sig"},
    {"VK9/W1ABC", "2026-12-29", "2359", 144.3, "RTTY", "Lord Howe Island"},
    {"OH0X", "2026-12-30", "0001", 1296.2, "SSB", "Aland"},
    {"DL1ABC", "2026-12-31", "1234", 7.074, "FT8", ""},
};

// The filled log: this many QSOs over every band and mode with a hundred
// entities, those with the longest names first.
constexpr int kFilledQsos = 3000;
constexpr int kEntities = 100;
// Frequencies as logs imported from real files hold them, to four to six
// decimals (a logging program fed by the rig), beside round ones.
const double kBands[] = {1.83, 3.525, 5.357, 7.012, 10.118, 14.025, 18.0815, 21.074, 24.915, 28.495,
                         50.125, 70.2, 144.300125, 432.1, 1296.2, 2320.1, 10368.1234};
// The reports other programs write beside the plain ones.
const char* const kReportsIn[] = {"579", "59+20", "-15", "599 QSB"};
const char* const kModes[] = {"CW", "SSB", "FM", "AM", "RTTY", "FT8", "FT4", "PSK31", "JT65", "SSTV", "MFSK", "OLIVIA"};

// The operator's DX-cluster node, a scripted one on 127.0.0.1: each log-on
// gets a burst of spots with the longest values a node sends (portable calls,
// ten-digit frequencies, full comments, skimmer spotters), one on every band
// the band table knows and a few at the foot of 20 m (the band the entry
// window shows, where the band view's first rows are), then the node holds
// the line until the program closes it.
struct GateSpot {
    const char* spotter;
    const char* freq;   // kHz, as the node writes it
    const char* call;
    const char* info;   // at most 31 characters: the node's comment field
};
const GateSpot kGateSpots[] = {
    {"DL8LAS-#", "136.5", "VP2V/W1ABCD", "QRSS3 BEACON 2190M TNX FER QSO"},
    {"W3LPL-2", "475.2", "VK9/DL1ABCD", "WSPR -28DB HRD IN EUROPE 630M"},
    {"OH6BG-#", "1830.5", "3B7/F5ABCDE", "CQ UP 1.5 NR DXCC AGALEGA 160M"},
    {"VE7CC-2", "3525.1", "FT5ZM/W1ABC", "AMSTERDAM ISLAND QSX 3527-3530"},
    {"K1TTT-#", "5357.0", "ZD9X/G4ABCD", "FT8 F/H TRISTAN DA CUNHA 60M"},
    {"G4ZFE-1", "7012.3", "VP8/GM3ABCD", "SOUTH SANDWICH ISL UP 1-3 LOUD"},
    {"JA1ZLO-#", "10118.7", "VK0/DL2ABCD", "HEARD ISLAND CW 28 WPM QSL LOTW"},
    {"N6TV-3", "18081.2", "3Y0J/LA3ABC", "BOUVET ISLAND CQ NA ONLY UP 2.5"},
    {"DK9IP-#", "21074.6", "KH8/DL1ABCD", "FT8 F/H AMERICAN SAMOA DF 1200"},
    {"OZ1AA-2", "24915.4", "PY0F/PP5ABC", "FERNANDO DE NORONHA SSB 59 TNX"},
    {"EA8BVP-#", "28495.3", "VP6/G3ABCDE", "PITCAIRN ISLAND LISTEN 28.505"},
    {"SM6FKF-9", "50125.0", "FO/F5ABCDEF", "MARQUESAS ES TO JA 559 QRZ.COM"},
    {"G4DBN-1", "70200.0", "ZB2/G4ABCDE", "GIBRALTAR 4M FM CALLING CHANNEL"},
    {"PA3FYM-5", "144300.0", "OH0/DL1ABCD", "ALAND TROPO 599 IN KP00 TO JO31"},
    {"DL7ANC-#", "432100.0", "SV5/DL2ABCD", "DODECANESE EME JT65B CQ EU SLOT"},
    {"OK1KIR-2", "1296123.4", "OJ0/OH2ABCD", "MARKET REEF EME 23CM QRV 1 HOUR"},
    {"PA0BAT-3", "2320123.4", "IS0/DL1ABCD", "SARDINIA AIRCRAFT SCATTER 13CM"},
    {"G3WDG-4", "3400123.4", "GJ/G4ABCDEF", "JERSEY 9CM NB SSB BEAM SOUTH"},
    {"DF9IC-5", "5760123.4", "GU/G3ABCDEF", "GUERNSEY 6CM TROPO 55 IN IN89"},
    {"F6BVA-11", "10368123.4", "EA6/DL2ABCD", "BALEARIC ISLANDS RAIN SCATTER"},
    {"DB6NT-12", "24048123.4", "HB0/DL1ABCD", "LIECHTENSTEIN 1.2CM EME CQ 599"},
    {"VE3ABC-#", "14003.5", "VP2M/W1ABCD", "MONTSERRAT CQ UP 5 PILEUP HUGE"},
    {"W1AW-12", "14002.5", "VP5/W1ABCDE", "TURKS AND CAICOS CW QSL VIA M0"},
    {"K3LR-#", "14001.5", "VP2E/W1ABCD", "ANGUILLA UP 2 QSL VIA OQRS ONLY"},
    {"DL1ABC-#", "14000.5", "VP9/W1ABCDE", "BERMUDA CQ DX LOUD ON LONG PATH"},
};
// The last spot of the burst: once a cluster window lists it, the burst is in.
const char* const kGateLastSpotCall = "VP9/W1ABCDE";

// A spot line in the node's fixed columns: the call in twelve, the comment
// in thirty-one, the time and the spotter's locator after it.
QString gateSpotLine(const GateSpot& s)
{
    return QStringLiteral("DX de %1:").arg(QString::fromLatin1(s.spotter)).leftJustified(17)
        + QString::fromLatin1(s.freq).rightJustified(10) + QStringLiteral("  ")
        + QString::fromLatin1(s.call).leftJustified(12) + QString::fromLatin1(s.info).leftJustified(31)
        + QStringLiteral(" 2359Z JO31");
}

std::unique_ptr<qv::test::ScriptedNode>& gateNodeSlot()
{
    static std::unique_ptr<qv::test::ScriptedNode> node;
    return node;
}

// The node, started once for the whole test program.
const qv::test::ScriptedNode& gateClusterNode()
{
    std::unique_ptr<qv::test::ScriptedNode>& node = gateNodeSlot();
    if (!node) {
        QStringList script;
        for (const GateSpot& s : kGateSpots)
            script << QStringLiteral("SEND ") + gateSpotLine(s);
        script << QStringLiteral("HOLD");
        node = std::make_unique<qv::test::ScriptedNode>(script);
    }
    return *node;
}

// Widgets whose inner parts the toolkit lays out itself.
bool toolkitInside(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenuBar*>(w)
        || qobject_cast<const QToolBar*>(w) || qobject_cast<const QStatusBar*>(w) || qobject_cast<const QCalendarWidget*>(w)
        || qobject_cast<const QMdiSubWindow*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QLineEdit*>(w);
}

QString nameOf(const QWidget* w)
{
    const QString n = w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName();
    return n + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className());
}

QString plain(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return caption;
}

// A printed word and where it stands.
struct Word {
    int page;
    QRectF box;
    QString text;
};

QList<Word> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<Word> words;
    int page = 0;
    static const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
        words << Word{page, QRectF(a, b), m.captured(5)};
    }
    return words;
}

// A window the operator sees: a top-level window, or the MDI child holding it.
QWidget* outerOf(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return sub;
    return window;
}

// The folder a filled program folder is made in once per test program (and
// copied for each test): beside the build, named by the program's build.
QString templateFolder()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return QStringLiteral(QV_BINARY_DIR "/gate-template-%1").arg(program.lastModified().toSecsSinceEpoch());
}

bool copyFolder(const QString& from, const QString& to)
{
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from + QStringLiteral("/."), to}) == 0;
}

// Gathers every window of the program that becomes visible while a row is
// walked: its top-level windows and the frame's child windows (by the child's
// own widget), shown for the first time or again.
class WindowsShownDuringRow : public QObject {
public:
    WindowsShownDuringRow() { qApp->installEventFilter(this); }
    ~WindowsShownDuringRow() override { qApp->removeEventFilter(this); }
    const QList<QPointer<QWidget>>& windows() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            w = sub->widget();
        else if (!w->isWindow())
            return false;
        if (w && !shown_.contains(w))
            shown_ << w;
        if (w)
            names_.insert(w->objectName());
        return false;
    }

public:
    // The names of the windows shown, kept when a window is gone again.
    const QSet<QString>& names() const { return names_; }

private:
    QList<QPointer<QWidget>> shown_;
    QSet<QString> names_;
};

// The program the rows of one test program share, one row after another (a
// shard's rows in one process): every row finds the frame as a new start
// leaves it, with the windows the row before opened closed again. It is
// started afresh for the frame's own row, when the state (a maximised child,
// a setting a row needs) differs, after a row that failed or left the frame
// other than it started (a window that stays, a switch, a setting, the log),
// and before a row whose window an earlier row of this program has opened
// (each window is looked at as it opens the first time).
struct SharedProgram {
    std::unique_ptr<test::TempProgramFolder> folder;
    std::shared_ptr<ScriptedPrompter> prompter;
    QPointer<LogMdi> frame;
    bool maximisedChild = false;
    QString with;                                   // "SECTION/Key=value" of its start
    QSet<QWidget*> startWindows;                    // shown as it started
    QPointer<QMdiSubWindow> startActive;            // the child window in front then
    QSet<QString> startNames;
    std::unique_ptr<WindowsShownDuringRow> shown;   // every window shown since
    QString startState;                             // frameState() as it started
};

std::unique_ptr<SharedProgram>& sharedProgram()
{
    static std::unique_ptr<SharedProgram> program;
    return program;
}

void endSharedProgram()
{
    std::unique_ptr<SharedProgram>& program = sharedProgram();
    if (!program)
        return;
    program->shown.reset();
    if (program->frame) {
        Prompter::install(program->prompter);
        test::closeFrame(*program->frame);
        delete program->frame.data();
        Prompter::install(nullptr);
    }
    program.reset();
}

// The last row's program ends before the application object does.
class EndSharedProgram : public ::testing::Environment {
public:
    void TearDown() override
    {
        endSharedProgram();
        gateNodeSlot().reset();
    }
};
[[maybe_unused]] ::testing::Environment* const kEndSharedProgram =
    ::testing::AddGlobalTestEnvironment(new EndSharedProgram);

// The window each entry names in its row, for the rows that come after it.
QString windowOfEntry(const QString& entry)
{
    static const QList<test::ReachRow> rows =
        test::readReachTable(QStringLiteral(QV_TEST_DATA_DIR "/menu_built.txt"));
    for (const test::ReachRow& r : rows)
        if (r.entry() == entry && r.opensWindow())
            return r.target;
    return {};
}

class WindowLayout : public test::SeededLogTest, public ::testing::WithParamInterface<GateCase> {
protected:
    void SetUp() override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        if (std::find(std::begin(kScreens), std::end(kScreens), screen->size()) == std::end(kScreens))
            GTEST_SKIP() << "runs on a 1600x1000 or a 1280x800 screen (tests/support/desktop/run_on_desktop.sh)";
        const QString why = whyANewProgram();
        if (why.isEmpty()) {
            // The program the row before left as it started.
            SharedProgram& run = *sharedProgram();
            prompter_ = run.prompter;
            Prompter::install(prompter_);
            ProgramFolder::setRoot(run.folder->path());
            SecretStore::install(std::make_shared<FileSecretStore>());
            frame_ = run.frame;
            return;
        }
        std::printf("gate: a new program for this row: %s\n", why.toLocal8Bit().constData());
        endSharedProgram();
        ProgramTest::SetUp();
        // Passwords in the program folder's own file, copied with the folder:
        // never in the keyring of the desktop the tests run on.
        SecretStore::install(std::make_shared<FileSecretStore>());
        sharedProgram() = std::make_unique<SharedProgram>();
        SharedProgram& run = *sharedProgram();
        run.maximisedChild = GetParam().maximisedChild;
        run.with = withSetting();
        run.prompter = prompter_;
        ASSERT_NO_FATAL_FAILURE(fillProgramFolder());
        ASSERT_TRUE(start());
        run.frame = frame_;
        // The windows the start opened are framed and placed before the
        // operator's first click.
        awaitWindowsStill();
        ASSERT_NO_FATAL_FAILURE(activate());
        QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);   // LOAD
        ASSERT_EQ(frame_->pageForm()->PageGrid()->model()->rowCount() > 0, true);
        // The search page lists the QSOs of the callsign clicked twice on the
        // log page: a QSO on 20 m, so the entry window's band list says 14 and
        // the beacon list opens on that band's beacons.
        QTableView* page = frame_->pageForm()->PageGrid();
        QAbstractItemModel* qsos = page->model();
        int bandColumn = -1;
        for (int c = 0; c < qsos->columnCount() && bandColumn < 0; ++c)
            if (qsos->headerData(c, Qt::Horizontal).toString().startsWith(QLatin1String("Band")))
                bandColumn = c;
        ASSERT_GE(bandColumn, 0) << "the log page has no Band column";
        int row = 0;
        while (row < qsos->rowCount() && !qsos->index(row, bandColumn).data().toString().startsWith(QLatin1String("14.")))
            ++row;
        ASSERT_LT(row, qsos->rowCount()) << "the log page lists no QSO on 20 m";
        page->scrollTo(qsos->index(row, 0));
        const QRect cell = page->visualRect(qsos->index(row, 0));
        QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(page->viewport(), Qt::LeftButton, {}, cell.center());
        if (GetParam().maximisedChild) {
            // The operator maximises the log page with a double click on its title bar.
            auto* sub = qobject_cast<QMdiSubWindow*>(frame_->pageForm()->parentWidget());
            ASSERT_NE(sub, nullptr) << "the log page is no child window";
            ASSERT_NO_FATAL_FAILURE(test::doubleClickMdiTitle(sub));
        }
        run.startActive = frame_->mdiArea()->activeSubWindow();
        run.startWindows = shownWindows();
        for (QWidget* w : run.startWindows)
            run.startNames.insert(w->objectName());
        // The look-up of the call clicked fills the entry window's panels a
        // moment later: the start is what it settles to.
        run.startState = settledFrameState();
        run.shown = std::make_unique<WindowsShownDuringRow>();
    }

    void TearDown() override
    {
        const bool failed = HasFailure();
        // QV_GATE_SHOTS=all keeps a picture of every row, for a look by eye.
        if ((failed || qEnvironmentVariable("QV_GATE_SHOTS") == QLatin1String("all")) && frame_) {
            const std::string shot = test::desktop::screenshot(
                QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name())).toStdString();
            if (!shot.empty())
                std::printf("screenshot: %s\n", shot.c_str());
        }
        std::unique_ptr<SharedProgram>& run = sharedProgram();
        if (run && run->frame && run->frame == frame_) {
            // A failed row's program ends with it: its fault does not spill
            // into the next row.
            const QString why = failed ? QStringLiteral("the row before failed") : putBack();
            // What the row took from the operator unasked fails it.
            if (!failed && !why.isEmpty()) {
                for (const QString& loss : lossesSince(run->startState, frameState()))
                    fault(QStringLiteral("left"), loss);
                report();
            }
            frame_ = nullptr;
            if (!why.isEmpty()) {
                if (!failed)
                    std::printf("gate: the program ends after this row: %s\n", why.toLocal8Bit().constData());
                endSharedProgram();
            }
        } else {
            endSharedProgram();
        }
        SeededLogTest::TearDown();
        SecretStore::install(nullptr);
    }

    // The row's setting as the program must have started with it.
    QString withSetting() const
    {
        return GetParam().row.withText();
    }

    // Why the row cannot go on with the program the row before left; empty
    // when it can.
    QString whyANewProgram() const
    {
        const std::unique_ptr<SharedProgram>& run = sharedProgram();
        const test::ReachRow& row = GetParam().row;
        if (!run || !run->frame || !run->shown)
            return QStringLiteral("no program is running");
        if (isStartRow(row))
            return QStringLiteral("the frame as the start-up leaves it");
        if (run->maximisedChild != GetParam().maximisedChild)
            return QStringLiteral("another state");
        if (run->with != withSetting())
            return QStringLiteral("other settings (%1)").arg(withSetting());
        QStringList windows{row.target};
        if (!row.after.isEmpty())
            windows << windowOfEntry(row.after);
        for (const QString& name : windows)
            if (!name.isEmpty() && run->shown->names().contains(name) && !run->startNames.contains(name))
                return QStringLiteral("%1 was opened by an earlier row").arg(name);
        return {};
    }

    // What the operator would find different from the frame as it started:
    // the windows shown, each control shown in them and where, the boxes'
    // texts, the grids' rows, the frame's switches and entries, the
    // settings, and the log's files.
    QString frameState() const
    {
        QStringList lines;
        const auto rect = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        lines << QStringLiteral("frame %1 %2").arg(rect(frame_->geometry())).arg(int(frame_->windowState()));
        QList<QWidget*> widgets;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && (top->windowFlags() & Qt::WindowType_Mask) != Qt::ToolTip)
                widgets << top << top->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            if (!w->isVisible())
                continue;
            QString line = QStringLiteral("%1 %2 %3").arg(nameOf(w), rect(w->geometry())).arg(int(w->windowState()));
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                line += QStringLiteral(" \"%1\"").arg(edit->text());
            if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
                line += QStringLiteral(" rows %1").arg(view->model()->rowCount());
            lines << line;
            // The widths of a grid's columns (0: hidden), as the operator set them.
            if (auto* grid = qobject_cast<QTableView*>(w); grid && grid->model()) {
                QStringList widths;
                for (int c = 0; c < grid->model()->columnCount(); ++c)
                    widths << QString::number(grid->isColumnHidden(c) ? 0 : grid->columnWidth(c));
                lines << QStringLiteral("columns %1 %2").arg(nameOf(w), widths.join(QLatin1Char(',')));
            }
        }
        // Raising a window reorders its siblings: the order says nothing.
        lines.sort();
        if (QMdiSubWindow* active = frame_->mdiArea()->activeSubWindow(); active && active->widget())
            lines << QStringLiteral("active child ") + nameOf(active->widget());
        // The frame's own entries: a window of its own (the keyer) has a
        // toolbar of the same names, and goes with its window.
        const auto frameOwn = [this](const QAction* a) {
            for (const QObject* p = a->parent(); p; p = p->parent())
                if (p->isWidgetType())
                    return static_cast<const QWidget*>(p)->window() == frame_;
            return true;
        };
        for (QAction* a : frame_->findChildren<QAction*>())
            if (!a->objectName().isEmpty() && frameOwn(a))
                lines << QStringLiteral("entry %1 %2%3%4").arg(a->objectName()).arg(int(a->isChecked()))
                             .arg(int(a->isVisible())).arg(int(a->isEnabled()));
        // The settings, but the places a closed window stores for itself:
        // only that window reads them, and a row whose window an earlier row
        // opened has a new program anyway.
        static const QRegularExpression place(QStringLiteral("(left|top|width|height)$"), QRegularExpression::CaseInsensitiveOption);
        QString section;
        for (const QString& raw : QString::fromLatin1(settingsStore().model().render({})).split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                section = line;
                continue;
            }
            const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
            if (line.isEmpty() || section == QLatin1String("[WINDOWPOSITION]") || place.match(key).hasMatch())
                continue;
            lines << QStringLiteral("setting ") + section + line;
        }
        QDirIterator files(ProgramFolder::root() + QStringLiteral("/Logs"), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            files.next();
            lines << QStringLiteral("file %1 %2 %3").arg(files.fileName()).arg(files.fileInfo().size())
                         .arg(files.fileInfo().lastModified().toMSecsSinceEpoch());
        }
        return lines.join(QLatin1Char('\n'));
    }

    // The frame's state once it has stood still for 300 ms (or reached
    // `wanted`), awaited for at most 5 s.
    QString settledFrameState(const QString& wanted = {}) const
    {
        QString state = frameState();
        QElapsedTimer still;
        still.start();
        QElapsedTimer all;
        all.start();
        while (state != wanted && still.elapsed() < 300 && all.elapsed() < 5000) {
            QTest::qWait(50);
            const QString now = frameState();
            if (now != state) {
                state = now;
                still.restart();
            }
        }
        return state;
    }

    // The frame put back as the row found it: every window the row opened
    // closed as the operator closes it, the frame active again. Empty when it
    // is as it started; else what differs.
    QString putBack()
    {
        SharedProgram& run = *sharedProgram();
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return QStringLiteral("a modal window or menu is still open");
        QList<QPointer<QWidget>> opened;
        for (QWidget* w : shownWindows())
            if (!run.startWindows.contains(w))
                opened << outerOf(w);
        for (const QPointer<QWidget>& w : opened)
            if (w)
                w->close();
        QTest::qWaitFor([&] { return std::none_of(opened.cbegin(), opened.cend(), [](const QPointer<QWidget>& w) { return w && w->isVisible(); }); }, 3000);
        // The child window that was in front is clicked: on its title bar,
        // or maximised (no title bar), on a bare spot of the window itself.
        if (QMdiSubWindow* sub = run.startActive; sub && sub->isVisible() && frame_->mdiArea()->activeSubWindow() != sub) {
            if (!sub->isMaximized()) {
                const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
                QTest::mouseClick(sub, Qt::LeftButton, {}, QPoint(sub->width() / 2, title / 2));
            } else if (QAbstractItemView* grid = sub->widget() ? sub->widget()->findChild<QAbstractItemView*>() : nullptr;
                       grid && grid->isVisible() && grid->currentIndex().isValid()
                       && grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()).center())) {
                // Its grid's current cell once more: the same QSO stays chosen.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
            } else if (QWidget* inside = sub->widget()) {
                bool clicked = false;
                for (int y = 1; y < inside->height() && !clicked; y += 4)
                    for (int x = 1; x < inside->width() && !clicked; x += 4)
                        if (!inside->childAt(x, y)) {
                            QTest::mouseClick(inside, Qt::LeftButton, {}, QPoint(x, y));
                            clicked = true;
                        }
            }
        }
        frame_->activateWindow();
        QApplication::setActiveWindow(frame_);
        if (!QTest::qWaitForWindowActive(frame_))
            return QStringLiteral("the frame is not active again");
        const QString now = settledFrameState(run.startState);
        if (now == run.startState)
            return {};
        const QStringList was = run.startState.split(QLatin1Char('\n'));
        const QStringList is = now.split(QLatin1Char('\n'));
        QStringList gone;
        QStringList come;
        for (const QString& line : was)
            if (!is.contains(line))
                gone << line.left(160);
        for (const QString& line : is)
            if (!was.contains(line))
                come << line.left(160);
        return QStringLiteral("\"%1\" is now \"%2\"").arg(gone.mid(0, 4).join(QStringLiteral("; ")),
                                                             come.mid(0, 4).join(QStringLiteral("; ")));
    }

    // What the operator lost between two states of the frame without asking
    // for it: an entry or toolbar button hidden or disabled, a column of a
    // grid narrowed or hidden.
    static QStringList lossesSince(const QString& was, const QString& is)
    {
        const auto keyed = [](const QString& state, const QString& kind) {
            QMap<QString, QString> out;
            for (const QString& line : state.split(QLatin1Char('\n')))
                if (line.startsWith(kind + QLatin1Char(' '))) {
                    const qsizetype last = line.lastIndexOf(QLatin1Char(' '));
                    out.insert(line.left(last), line.mid(last + 1));
                }
            return out;
        };
        QStringList losses;
        const QMap<QString, QString> entriesWere = keyed(was, QStringLiteral("entry"));
        const QMap<QString, QString> entriesAre = keyed(is, QStringLiteral("entry"));
        for (auto it = entriesWere.cbegin(); it != entriesWere.cend(); ++it) {
            // "<checked><visible><enabled>"
            const QString now = entriesAre.value(it.key());
            if (now.size() != 3 || it.value().size() != 3)
                continue;
            if (it.value()[1] == QLatin1Char('1') && now[1] == QLatin1Char('0'))
                losses << QStringLiteral("%1 is gone after the row").arg(it.key());
            else if (it.value()[2] == QLatin1Char('1') && now[2] == QLatin1Char('0'))
                losses << QStringLiteral("%1 is disabled after the row").arg(it.key());
        }
        const QMap<QString, QString> columnsWere = keyed(was, QStringLiteral("columns"));
        const QMap<QString, QString> columnsAre = keyed(is, QStringLiteral("columns"));
        for (auto it = columnsWere.cbegin(); it != columnsWere.cend(); ++it) {
            if (!columnsAre.contains(it.key()))
                continue;
            const QStringList before = it.value().split(QLatin1Char(','));
            const QStringList after = columnsAre.value(it.key()).split(QLatin1Char(','));
            for (int c = 0; c < std::min(before.size(), after.size()); ++c)
                if (after.at(c).toInt() < before.at(c).toInt())
                    losses << QStringLiteral("%1: column %2 is %3 px after the row, was %4")
                                  .arg(it.key()).arg(c).arg(after.at(c), before.at(c));
        }
        return losses;
    }

    // The program folder of a station with a filled log: made once per test
    // program (the wizard answered, the log and its award registers filled as
    // an operator's would be after some years), copied for each program the
    // rows start.
    void fillProgramFolder()
    {
        const QString made = templateFolder();
        QLockFile lock(made + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        ASSERT_TRUE(lock.lock());
        if (!QFile::exists(made + QStringLiteral("/.filled"))) {
            ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
            const QString logFolder = LogFolderPath(logContext().LogFolderName);
            ASSERT_NO_FATAL_FAILURE(fillLoTWAccount());
            quit();
            ASSERT_NO_FATAL_FAILURE(fillLog(logFolder));
            folder_.write(QStringLiteral(".filled"), folder_.path().toUtf8());
            QDir().mkpath(made);
            ASSERT_TRUE(copyFolder(folder_.path(), made));
        }
        // The shared program's own folder, a copy of the made one.
        SharedProgram& run = *sharedProgram();
        run.folder = std::make_unique<test::TempProgramFolder>();
        const test::TempProgramFolder& home = *run.folder;
        ASSERT_TRUE(copyFolder(made, home.path()));
        // The settings name the folder they were made in.
        const QString origin = QString::fromUtf8(home.read(QStringLiteral(".filled"))).trimmed();
        for (const QString& ini : QDir(home.path()).entryList({QStringLiteral("*.ini"), QStringLiteral("*.INI")}, QDir::Files)) {
            QByteArray text = home.read(ini);
            text.replace(origin.toUtf8(), home.path().toUtf8());
            home.write(ini, text);
        }
        // The operator's DX-cluster site is the scripted node: picked from
        // the site list once (so it stands there), kept in the settings as the
        // telnet window stores a site, so a cluster start logs on to it.
        const test::ScriptedNode& node = gateClusterNode();
        ASSERT_GT(node.port(), 0) << "the scripted cluster node did not start";
        {
            auto net = Database::open(home.file(QStringLiteral("Data/net.mdb")));
            net->exec(QStringLiteral("INSERT INTO Sites (Site, Address, Port, LoginPass, Location, Cont, Comments) "
                                     "VALUES ('GB7TST', '127.0.0.1', ?, '', 'Testland', 'EU', 'DXSpider')"),
                      {node.port()});
        }
        test::freshRun();
        ASSERT_TRUE(LoadINIFile(home.file(QStringLiteral("Quorvane.ini"))));
        const QString qvnet = QStringLiteral("QVNET");
        ASSERT_TRUE(SetINIValue(QStringLiteral("GB7TST"), QStringLiteral("Site"), qvnet));
        ASSERT_TRUE(SetINIValue(QStringLiteral("127.0.0.1"), QStringLiteral("Address"), qvnet));
        ASSERT_TRUE(SetINIValue(QString::number(node.port()), QStringLiteral("Port"), qvnet));
        ASSERT_TRUE(SetINIValue(QStringLiteral("DXSpider"), QStringLiteral("ClusterType"), qvnet));
        // The settings some entries need, as this operator keeps them.
        const test::ReachRow& row = GetParam().row;
        for (const test::ReachRow::Setting& with : row.with)
            ASSERT_TRUE(SetINIValue(with.value, with.key, with.section));
        ASSERT_TRUE(SaveINIFile());
    }

    // Every cluster window open lists the node's burst: its grid is looked
    // at with the spots in, not as it opened.
    void waitForClusterSpots()
    {
        ClusterSession& session = ClusterSession::instance();
        const auto lists = [](SpotGridModel* m) {
            for (int r = 0; r < m->rowCount(); ++r)
                if (const SpotGridModel::Row* spot = m->spotAt(r); spot && spot->cells[2] == QLatin1String(kGateLastSpotCall))
                    return true;
            return false;
        };
        for (ClusterWindow* w : {session.clusterOne.data(), session.clusterTwo.data()})
            if (w && w->isVisible())
                EXPECT_TRUE(QTest::qWaitFor([&] { return lists(w->spotModel()); }, 30000))
                    << nameOf(w).toStdString() << " lists none of the spots of the node at 127.0.0.1:"
                    << gateClusterNode().port();
    }

    void fillLog(const QString& logFolder)
    {
        // A hundred entities of the prefix database, the longest names first.
        struct Entity {
            QString prefix, country;
            int code, zone;
        };
        QList<Entity> entities;
        {
            auto px = Database::open(folder_.file(QStringLiteral("Data/Prefix.MDB")), Database::Mode::ReadOnly);
            QSqlQuery q = px->exec(QStringLiteral(
                "SELECT PX, Country, Code, CQZ FROM Prefix WHERE Status = 'DXCC' AND PX GLOB '[A-Z0-9]*' "
                "AND PX NOT LIKE '%/%' GROUP BY Code ORDER BY length(Country) DESC, Code LIMIT ?"),
                {kEntities});
            while (q.next())
                entities << Entity{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt()};
        }
        ASSERT_GE(entities.size(), kEntities / 2) << "the prefix database lists too few entities";
        auto db = Database::open(logPath());
        db->exec(QStringLiteral("BEGIN"));
        QDate day(2019, 1, 1);
        for (int i = 0; i < kFilledQsos; ++i) {
            const Entity& e = entities.at(i % entities.size());
            const QString call = e.prefix + QString::number(i % 10) + QString(QChar('A' + i % 26))
                + QString(QChar('A' + (i / 26) % 26)) + QString(QChar('A' + (i / 7) % 26));
            const QString time = QStringLiteral("%1%2").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
            const QString remarks = i % 5 ? QString() : QStringLiteral("QSL via bureau");
            const QString user = i % 3 ? QString() : QStringLiteral("QSL via bureau");
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, "
                                    "ReportIn, Remarks, User, QSLIn, QSLOut, Prop, Code) "
                                    "VALUES (?, ?, ?, ?, ?, ?, '1500', '599', ?, ?, ?, ?, ?, '', ?)"),
                     {call, day.addDays(i / 3).toString(Qt::ISODate), time, time, kBands[i % std::size(kBands)],
                      QString::fromLatin1(kModes[(i / 3) % std::size(kModes)]),
                      QString::fromLatin1(kReportsIn[i % std::size(kReportsIn)]), remarks, user,
                      i % 3 ? QStringLiteral("Y") : QString(), i % 4 ? QStringLiteral("Y") : QString(), e.code});
        }
        for (const test::SeedQso& q : kLog)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, "
                                    "ReportIn, Remarks, User, QSLIn, QSLOut, Prop, Code) "
                                    "VALUES (?, ?, ?, ?, ?, ?, '100', '59', '57', ?, '', '', '', '', 230)"),
                     {QString::fromUtf8(q.call), QString::fromUtf8(q.date), QString::fromUtf8(q.time),
                      QString::fromUtf8(q.time), q.band, QString::fromUtf8(q.mode), QString::fromUtf8(q.remarks)});
        db->exec(QStringLiteral("COMMIT"));
        db.reset();

        // The award registers the log's checks would have filled.
        for (const QString& file : QDir(logFolder).entryList({QStringLiteral("*.MDB"), QStringLiteral("*.mdb")}, QDir::Files)) {
            auto reg = Database::open(logFolder + QLatin1Char('/') + file);
            const bool worked = reg->tableExists(QStringLiteral("Worked"))
                && reg->columnNames(QStringLiteral("Worked")).contains(QStringLiteral("Code"), Qt::CaseInsensitive);
            const bool zones = reg->tableExists(QStringLiteral("WAZWorked"));
            if (!worked && !zones)
                continue;
            reg->exec(QStringLiteral("BEGIN"));
            for (int i = 0; i < 600; ++i) {
                const Entity& e = entities.at(i % entities.size());
                const QVariantList common{QStringLiteral("%1%2ZZ").arg(e.prefix).arg(i % 10),
                                          QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate), kBands[i % std::size(kBands)],
                                          QString::fromLatin1(kModes[i % std::size(kModes)]), i % 2 ? 1 : 0, i % 3 ? 0 : 1};
                if (worked)
                    reg->exec(QStringLiteral("INSERT INTO Worked (Country, Callsign, Date, Band, Mode, Confirmed, eConfirmed, Code) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                              QVariantList{e.country} + common + QVariantList{e.code});
                else
                    reg->exec(QStringLiteral("INSERT INTO WAZWorked (Zone, Callsign, Date, Band, Mode, Confirmed, eConfirmed) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                              QVariantList{1 + i % 40} + common);
            }
            reg->exec(QStringLiteral("COMMIT"));
        }

        // A month of solar readings: the solar window opens on its day chart.
        auto cluster = Database::open(folder_.file(QStringLiteral("Data/Cluster.MDB")));
        const QDate today = QDate::currentDate();
        for (int d = 1; d <= today.daysInMonth(); ++d)
            cluster->exec(QStringLiteral("INSERT INTO WWV VALUES (?, ?, ?, ?, 'No Storms')"),
                          {QDate(today.year(), today.month(), d).toString(Qt::ISODate), 60 + d, d % 9, d % 5});
    }

    QString where() const
    {
        const QSize s = QGuiApplication::primaryScreen()->size();
        return QStringLiteral("%1x%2%3 ").arg(s.width()).arg(s.height())
            .arg(GetParam().maximisedChild ? QStringLiteral(" (another child maximised)") : QString());
    }
    QString screenSize() const
    {
        const QSize s = QGuiApplication::primaryScreen()->size();
        return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
    }

    // A fault found: the check that found it and what the operator sees.
    void fault(const QString& check, const QString& text)
    {
        for (const auto& f : faults_)
            if (f.first == check && f.second == text)
                return;
        faults_ << qMakePair(check, text);
    }

    // Every fault found, as failures of the row, save those its table row allows.
    void report()
    {
        const GateCase& c = GetParam();
        QStringList failed;
        for (const auto& [check, text] : faults_) {
            const auto allowed = std::find_if(c.row.allowances.cbegin(), c.row.allowances.cend(), [&](const test::Allowance& a) {
                return a.excuses(check, screenSize(), c.maximisedChild, text);
            });
            if (allowed != c.row.allowances.cend()) {
                std::printf("ALLOWED [%s: %s] %s%s: %s\n", check.toLocal8Bit().constData(), allowed->fault.toLocal8Bit().constData(),
                            where().toLocal8Bit().constData(), c.row.entry().toLocal8Bit().constData(), text.toLocal8Bit().constData());
                continue;
            }
            failed << QStringLiteral("[%1] %2").arg(check, text);
        }
        EXPECT_TRUE(failed.isEmpty()) << "menu_built.txt:" << c.row.line << ' ' << c.row.entry().toStdString() << " on "
                                      << where().toStdString() << ":\n  " << failed.join(QStringLiteral("\n  ")).toStdString();
        faults_.clear();
    }

    // Everything an operator would see wrong in one window, on each of its tab pages.
    void lookAt(QWidget* window)
    {
        const bool scrolls = GetParam().row.scrolls();
        QWidget* outer = outerOf(window);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(outer); sub && sub->mdiArea()) {
            // Its place: inside the frame's client area.
            const QRect area = sub->mdiArea()->viewport()->rect();
            if (!area.contains(sub->geometry()))
                fault(QStringLiteral("place"), QStringLiteral("window %1 at (%2,%3 %4x%5) outside the frame's area %6x%7")
                              .arg(nameOf(window)).arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())
                              .arg(area.width()).arg(area.height()));
        } else if (outer->isWindow()) {
            lookAtPlace(outer);
        }
        lookInside(window, scrolls);
        // Every tab page, chosen on its tab by mouse as the operator reads them.
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue;
            const int first = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == first || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i) || !tabs->isVisible())
                    continue;
                QTabBar* bar = tabs->tabBar();
                for (int step = 0; step < tabs->count() && !bar->rect().contains(bar->tabRect(i).center()); ++step) {
                    const Qt::ArrowType towards = bar->tabRect(i).center().x() > bar->width() / 2 ? Qt::RightArrow : Qt::LeftArrow;
                    for (QToolButton* b : bar->findChildren<QToolButton*>())
                        if (b->arrowType() == towards && b->isVisible() && b->isEnabled()) {
                            QTest::mouseClick(b, Qt::LeftButton);
                            break;
                        }
                }
                if (!bar->rect().contains(bar->tabRect(i).center())) {
                    fault(QStringLiteral("text"), QStringLiteral("%1: the tab \"%2\" cannot be reached").arg(nameOf(tabs), plain(tabs->tabText(i))));
                    continue;
                }
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                QTest::qWait(20);
                if (tabs->currentIndex() != i)
                    continue;
                lookInside(window, scrolls);
            }
        }
    }

    // Its place on the screen: the whole window with the window manager's
    // frame inside the free area, and the frame's menu bar and toolbar left in sight.
    void lookAtPlace(QWidget* outer, bool framed = true)
    {
        const QRect screen = outer->screen()->availableGeometry();
        QRect placed = outer->geometry();
        if (framed && test::desktop::onDesktop() && !(outer->windowFlags() & Qt::FramelessWindowHint)
            && (outer->windowFlags() & Qt::WindowType_Mask) != Qt::Popup) {
            if (test::desktop::waitForFrame(outer))
                placed = test::desktop::outerGeometry(outer);
            else if (outer->isVisible())
                fault(QStringLiteral("frame"), QStringLiteral("window %1 has no title bar or border from the window manager").arg(nameOf(outer)));
        }
        if (!screen.contains(placed))
            fault(QStringLiteral("place"), QStringLiteral("window %1 with its frame at (%2,%3 %4x%5) off the screen's free area (%6,%7 %8x%9)")
                          .arg(nameOf(outer)).arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())
                          .arg(screen.x()).arg(screen.y()).arg(screen.width()).arg(screen.height()));
        if (outer != frame_ && frame_->isVisible())
            for (QWidget* bar : {static_cast<QWidget*>(frame_->menuBar()),
                                 static_cast<QWidget*>(frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1"), Qt::FindDirectChildrenOnly))})
                if (bar && bar->isVisible() && placed.intersects(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())))
                    fault(QStringLiteral("place"), QStringLiteral("window %1 at (%2,%3 %4x%5) covers the frame's %6")
                                  .arg(nameOf(outer)).arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())
                                  .arg(nameOf(bar)));
    }

    void lookInside(QWidget* w, bool scrolls)
    {
        QList<QWidget*> shown;
        for (QObject* o : w->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            // The toolkit's own parts are its business, but a tab widget's
            // pages (in its "qt_" stack) are the window's controls.
            if (!c || c->isWindow() || !c->isVisible()
                || (c->objectName().startsWith(QLatin1String("qt_")) && !qobject_cast<QStackedWidget*>(c)))
                continue;
            // A box of a pixel or two with no frame is no control the operator sees.
            if (c->width() <= 2 || c->height() <= 2)
                continue;
            shown << c;
        }
        for (int i = 0; i < shown.size(); ++i) {
            QWidget* c = shown[i];
            if (!w->rect().contains(c->geometry()) && !scrolls)
                fault(QStringLiteral("cut"), QStringLiteral("%1 (%2,%3 %4x%5) cut off by %6 (%7x%8)")
                              .arg(nameOf(c)).arg(c->x()).arg(c->y()).arg(c->width()).arg(c->height())
                              .arg(nameOf(w)).arg(w->width()).arg(w->height()));
            for (int j = i + 1; j < shown.size(); ++j)
                if (c->geometry().intersects(shown[j]->geometry()) && !qobject_cast<QStackedWidget*>(w))
                    fault(QStringLiteral("overlap"), QStringLiteral("%1 and %2 overlap").arg(nameOf(c), nameOf(shown[j])));
            checkText(c, QStringLiteral("text"));
            if (auto* grid = qobject_cast<QTableView*>(c)) {
                checkGrid(grid);
                if (!scrolls)
                    checkKeyColumns(grid);
            }
            if (auto* view = qobject_cast<QGraphicsView*>(c))
                checkDrawnText(view);
            if (auto* box = qobject_cast<QComboBox*>(c))
                checkCombo(box);
            if (auto* edit = qobject_cast<QLineEdit*>(c))
                checkEdit(edit);
            if (auto* bar = qobject_cast<QStatusBar*>(c))
                checkStatusBar(bar);
            if (auto* bar = qobject_cast<QToolBar*>(c))
                checkToolBar(bar);
            if (auto* tabs = qobject_cast<QTabWidget*>(c))
                checkTabBar(tabs->tabBar());
            if (!toolkitInside(c))
                lookInside(c, scrolls);
            // What a scroll area holds is read by scrolling: its own parts
            // must still not cover each other or be cut short.
            if (auto* area = qobject_cast<QScrollArea*>(c); area && area->widget())
                lookInside(area->widget(), true);
        }
    }

    void checkText(QWidget* c, const QString& check)
    {
        QString text;
        QSize need;
        if (auto* l = qobject_cast<QLabel*>(c); l && !l->text().isEmpty()) {
            text = l->text();
            need = l->wordWrap() ? QSize(0, l->heightForWidth(l->width())) : l->sizeHint();
        } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
            text = static_cast<QAbstractButton*>(c)->text();
            need = c->sizeHint();
        } else if (auto* b = qobject_cast<QAbstractButton*>(c); b && !b->text().isEmpty()) {
            // A button's text with the margins of its bevel; the style's least
            // width of a push button is not asked for.
            text = b->text();
            const int margin = c->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, c);
            need = QSize(c->fontMetrics().horizontalAdvance(plain(text)) + margin, c->fontMetrics().height());
        } else if (auto* g = qobject_cast<QGroupBox*>(c); g && !g->title().isEmpty()) {
            text = g->title();
            need = QSize(c->fontMetrics().horizontalAdvance(plain(text)) + 12, 0);
        }
        if (text.isEmpty())
            return;
        if (need.width() > c->width() + 1 || need.height() > c->height() + 1)
            fault(check, QStringLiteral("%1 \"%2\" is %3x%4, its text needs %5x%6")
                          .arg(nameOf(c), plain(text).left(40)).arg(c->width()).arg(c->height())
                          .arg(need.width()).arg(need.height()));
    }

    // The panels of a status bar show their whole text.
    void checkStatusBar(QStatusBar* bar)
    {
        for (QWidget* panel : bar->findChildren<QWidget*>()) {
            if (!panel->isVisible() || panel->objectName().startsWith(QLatin1String("qt_")))
                continue;
            checkText(panel, QStringLiteral("status"));
            if (auto* box = qobject_cast<QComboBox*>(panel))
                checkCombo(box);
            if (auto* edit = qobject_cast<QLineEdit*>(panel))
                checkEdit(edit);
        }
        const QString message = bar->currentMessage();
        if (!message.isEmpty() && bar->fontMetrics().horizontalAdvance(message) > bar->width())
            fault(QStringLiteral("status"), QStringLiteral("%1 message \"%2\" needs %3 px, the bar has %4")
                          .arg(nameOf(bar), message.left(60)).arg(bar->fontMetrics().horizontalAdvance(message)).arg(bar->width()));
    }

    // A tab bar shows every tab whole: none waits behind its arrows, no
    // caption is cut short.
    void checkTabBar(QTabBar* bar)
    {
        if (!bar->isVisible())
            return;
        struct Peek : QTabBar {
            using QTabBar::tabSizeHint;
        };
        const auto hint = &Peek::tabSizeHint;
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QRect r = bar->tabRect(i);
            const QString caption = plain(bar->tabText(i));
            if (!bar->rect().contains(r))
                fault(QStringLiteral("cut"), QStringLiteral("%1: the tab \"%2\" stands behind the tab bar's end (%3 px of %4)")
                                              .arg(nameOf(bar), caption).arg(r.right() + 1).arg(bar->width()));
            else if (r.width() + 1 < (bar->*hint)(i).width())
                fault(QStringLiteral("cut"), QStringLiteral("%1: the tab \"%2\" is %3 px, its caption needs %4")
                                              .arg(nameOf(bar), caption).arg(r.width()).arg((bar->*hint)(i).width()));
        }
        for (QToolButton* arrow : bar->findChildren<QToolButton*>())
            if (arrow->isVisible() && (arrow->arrowType() == Qt::LeftArrow || arrow->arrowType() == Qt::RightArrow)) {
                fault(QStringLiteral("cut"), QStringLiteral("%1 scrolls its tabs behind arrows").arg(nameOf(bar)));
                break;
            }
    }

    // A toolbar shows all its buttons: none waits behind its "»".
    void checkToolBar(QToolBar* bar)
    {
        auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        if (!more || !more->isVisible())
            return;
        QStringList hidden;
        for (QAction* a : bar->actions())
            if (a->isVisible() && !a->isSeparator() && !a->text().isEmpty()) {
                QWidget* b = bar->widgetForAction(a);
                if (!b || !b->isVisible())
                    hidden << plain(a->text());
            }
        fault(QStringLiteral("cut"), QStringLiteral("%1 hides %2 behind its \u00bb: %3")
                                      .arg(nameOf(bar)).arg(hidden.size()).arg(hidden.join(QStringLiteral(", "))));
    }

    // The choice a combo box shows fits its box.
    void checkCombo(QComboBox* box)
    {
        const QString text = box->currentText();
        if (text.isEmpty())
            return;
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.frame = box->hasFrame();
        option.currentText = text;
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        const int need = box->fontMetrics().horizontalAdvance(text) + (box->isEditable() ? 4 : 0)
            + (box->currentIndex() >= 0 && !box->itemIcon(box->currentIndex()).isNull() ? box->iconSize().width() + 4 : 0);
        if (need > field.width())
            fault(QStringLiteral("combo"), QStringLiteral("%1 shows \"%2\" cut: it needs %3 px, the box has %4")
                          .arg(nameOf(box), text.left(60)).arg(need).arg(field.width()));
    }

    // The text a box shows fits it (a box's own editor in a combo or spin box
    // is the combo's or spin box's).
    void checkEdit(QLineEdit* edit)
    {
        if (qobject_cast<QComboBox*>(edit->parentWidget()) || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            return;
        const QString text = edit->displayText();
        if (text.isEmpty())
            return;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins());
        // The box keeps two pixels clear on either side of its text.
        const int room = contents.width() - 4;
        const int need = edit->fontMetrics().horizontalAdvance(text);
        if (need > room)
            fault(QStringLiteral("edit"), QStringLiteral("%1 shows \"%2\" cut: it needs %3 px, the box has %4")
                          .arg(nameOf(edit), text.left(60)).arg(need).arg(room));
    }

    // Texts drawn in a picture (a chart's title, axis labels and legend): none
    // is cut short with an ellipsis.
    void checkDrawnText(QGraphicsView* view)
    {
        if (!view->scene())
            return;
        for (QGraphicsItem* item : view->scene()->items()) {
            auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            if (!text || !text->isVisible())
                continue;
            const QString t = text->toPlainText();
            if (t.endsWith(QLatin1String("...")) || t.endsWith(QChar(0x2026)))
                fault(QStringLiteral("drawn"), QStringLiteral("%1 draws \"%2\" cut short").arg(nameOf(view), t));
        }
    }

    // A register's grid of worked slots opens with its Mode and Confirmed
    // columns in view, without scrolling.
    void checkKeyColumns(QTableView* grid)
    {
        QAbstractItemModel* model = grid->model();
        if (!model || !grid->isVisible())
            return;
        QMap<QString, int> columns;
        for (int c = 0; c < model->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                columns.insert(model->headerData(c, Qt::Horizontal).toString(), c);
        if (!columns.contains(QStringLiteral("Confirmed")))
            return;
        for (const QString& key : {QStringLiteral("Mode"), QStringLiteral("Confirmed")}) {
            if (!columns.contains(key))
                continue;
            const int c = columns.value(key);
            const int right = grid->horizontalHeader()->sectionPosition(c) + grid->columnWidth(c);
            if (right > grid->viewport()->width() + 1)
                fault(QStringLiteral("grid"), QStringLiteral("%1 column \"%2\" ends at %3 px, out of its view of %4")
                                                  .arg(nameOf(grid), key).arg(right).arg(grid->viewport()->width()));
        }
    }

    void checkGrid(QTableView* grid)
    {
        QAbstractItemModel* model = grid->model();
        if (!model)
            return;
        QHeaderView* header = grid->horizontalHeader();
        const int margin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // A heading over chosen cells is drawn bold.
        QFont headingFont = header->font();
        headingFont.setBold(header->highlightSections());
        const QFontMetrics heading(headingFont);
        for (int c = 0; c < model->columnCount(); ++c) {
            if (grid->isColumnHidden(c) || grid->columnWidth(c) <= 1)
                continue;
            if (header->isVisible()) {
                const QString caption = model->headerData(c, Qt::Horizontal).toString();
                const int need = heading.horizontalAdvance(caption) + margin;
                if (need > grid->columnWidth(c))
                    fault(QStringLiteral("grid"), QStringLiteral("%1 heading \"%2\" needs %3 px, its column has %4")
                                  .arg(nameOf(grid), caption).arg(need).arg(grid->columnWidth(c)));
            }
            // Every row in view: a long value further down (a frequency of six
            // decimals, a bold new entity, a note) is cut as plainly.
            const int first = qMax(0, grid->rowAt(0));
            const int bottom = grid->rowAt(grid->viewport()->height() - 1);
            const int last = qMin(model->rowCount() - 1, bottom < 0 ? model->rowCount() - 1 : bottom);
            for (int r = first; r <= last && r < first + 80; ++r) {
                if (grid->isRowHidden(r))
                    continue;
                const QModelIndex index = model->index(r, c);
                QStyleOptionViewItem option;
                option.initFrom(grid);
                option.font = grid->font();
                const int need = grid->itemDelegateForIndex(index)->sizeHint(option, index).width();
                if (need > grid->columnWidth(c))
                    fault(QStringLiteral("grid"), QStringLiteral("%1 row %2 \"%3\" needs %4 px, its column \"%5\" has %6")
                                  .arg(nameOf(grid)).arg(r + 1).arg(index.data().toString())
                                  .arg(need).arg(model->headerData(c, Qt::Horizontal).toString())
                                  .arg(grid->columnWidth(c)));
            }
        }
    }

    // Every program window shown now: its own top-level windows and the
    // frame's child windows.
    QSet<QWidget*> shownWindows() const
    {
        QSet<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != frame_ && (w->windowFlags() & Qt::WindowType_Mask) != Qt::Popup
                && (w->windowFlags() & Qt::WindowType_Mask) != Qt::ToolTip && !qobject_cast<QMenu*>(w))
                out.insert(w);
        if (frame_)
            for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
                if (sub->isVisible() && sub->widget())
                    out.insert(sub->widget());
        return out;
    }

    // The windows the row opened beside the one it names: every program
    // window shown now that was not shown before the row, or that the row
    // showed again (a Toolbox, a site list, a chart, search results), whoever
    // opened it and at which step of the row.
    QSet<QWidget*> openedBeside(const QSet<QWidget*>& before, const QList<QPointer<QWidget>>& shownDuringRow) const
    {
        const QSet<QWidget*> now = shownWindows();
        QSet<QWidget*> out = now - before;
        for (const QPointer<QWidget>& w : shownDuringRow)
            if (w && now.contains(w))
                out.insert(w);
        return out;
    }

    // How long until the soonest of the program's pending single-shot timers
    // (QTimer::singleShot, kept by the event dispatcher) runs; -1 when none is.
    static int soonestSingleShot()
    {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        int soonest = -1;
        for (QObject* timer : dispatcher->children())
            for (const QAbstractEventDispatcher::TimerInfo& t : dispatcher->registeredTimers(timer))
                if (const int left = dispatcher->remainingTime(t.timerId); left >= 0 && (soonest < 0 || left < soonest))
                    soonest = left;
        return soonest;
    }

    // The windows a row opens beside its own come up a moment after it, and
    // the program puts its own windows clear of the frame's bars once framed
    // (timers after the show and after the frame comes): awaited until every
    // window of its own shown is framed (a loaded machine's window manager
    // frames one seconds late), then for at least 400 ms, until the timers
    // due by then have run and the shown windows have stood still for 150 ms
    // (at most 3 s). Shorter waits let a loaded two-core run look at a window
    // before the program had put it clear of the toolbar.
    void awaitWindowsStill() const
    {
        if (test::desktop::onDesktop())
            (void)QTest::qWaitFor(
                [&] {
                    const QSet<QWidget*> shown = shownWindows();
                    return std::all_of(shown.cbegin(), shown.cend(), [](const QWidget* w) {
                        return !w->isWindow() || !w->isVisible() || (w->windowFlags() & Qt::FramelessWindowHint)
                               || !test::desktop::frameExtents(w).isNull();
                    });
                },
                60000);
        // The program places its windows again once it has learnt their
        // frames itself, which a loaded machine tells it later than the X
        // server tells this test: its watches over them have ended.
        (void)QTest::qWaitFor(
            [&] {
                const QSet<QWidget*> shown = shownWindows();
                return !placingWhenFramed(frame_)
                       && std::none_of(shown.cbegin(), shown.cend(), [](const QWidget* w) { return placingWhenFramed(w); });
            },
            60000);
        QSet<QWidget*> seen = shownWindows();
        QElapsedTimer still;
        still.start();
        QElapsedTimer all;
        all.start();
        const auto timerDue = [&] {
            const int soonest = soonestSingleShot();
            return soonest >= 0 && all.elapsed() + soonest <= 400;
        };
        while ((all.elapsed() < 400 || still.elapsed() < 150 || timerDue()) && all.elapsed() < 3000) {
            QTest::qWait(20);
            const QSet<QWidget*> now = shownWindows();
            if (now != seen) {
                seen = now;
                still.restart();
            }
        }
    }

    // Looks at each window the row opened beside the one already looked at;
    // they come up a moment after it, as the operator sees them.
    void lookAtOpenedBeside(const QWidget* looked, const QSet<QWidget*>& before,
                            const QList<QPointer<QWidget>>& shownDuringRow)
    {
        awaitWindowsStill();
        for (QWidget* w : openedBeside(before, shownDuringRow))
            if (w != looked && !w->isAncestorOf(looked))
                lookAt(w);
    }

    // The window the row opened is the one the operator works in: the active
    // window, its child window the active child, and no window that was open
    // before stands over it.
    void lookAtTop(QWidget* window, const QSet<QWidget*>& opened)
    {
        QWidget* top = window->window();
        const QRect mine = outerOf(window) == window && window->isWindow()
            ? test::desktop::outerGeometry(window)
            : QRect(outerOf(window)->mapToGlobal(QPoint(0, 0)), outerOf(window)->size());
        if (auto* sub = qobject_cast<QMdiSubWindow*>(outerOf(window)); sub && sub->mdiArea()) {
            if (sub->mdiArea()->activeSubWindow() != sub)
                fault(QStringLiteral("top"), QStringLiteral("window %1 is not the active child window (%2 is)")
                              .arg(nameOf(window), sub->mdiArea()->activeSubWindow() && sub->mdiArea()->activeSubWindow()->widget()
                                                         ? nameOf(sub->mdiArea()->activeSubWindow()->widget()) : QStringLiteral("none")));
            const QList<QMdiSubWindow*> order = sub->mdiArea()->subWindowList(QMdiArea::StackingOrder);
            for (qsizetype i = order.indexOf(sub) + 1; i < order.size(); ++i)
                if (order[i]->isVisible() && order[i]->widget() && !opened.contains(order[i]->widget())
                    && order[i]->geometry().intersects(sub->geometry()))
                    fault(QStringLiteral("top"), QStringLiteral("window %1 is covered by child window %2")
                                  .arg(nameOf(window), nameOf(order[i]->widget())));
        }
        if (!test::desktop::onDesktop())
            return;
        const auto isOurs = [&](QWidget* w) {
            return w && (w == top || opened.contains(w) || (w->parentWidget() && opened.contains(w->parentWidget())));
        };
        if (!QTest::qWaitFor([&] { return isOurs(QApplication::activeWindow()); }, 20000))
            fault(QStringLiteral("top"), QStringLiteral("window %1 is not the active window (%2 is)")
                          .arg(nameOf(window), QApplication::activeWindow() ? nameOf(QApplication::activeWindow()) : QStringLiteral("none")));
        const QList<WId> stack = test::desktop::stackingOrder();
        const int at = test::desktop::stackIndex(stack, top);
        if (at < 0)
            return;
        for (int i = at + 1; i < stack.size(); ++i) {
            QWidget* over = test::desktop::widgetOf(stack[i]);
            if (over && over->isVisible() && !isOurs(over) && test::desktop::outerGeometry(over).intersects(mine))
                fault(QStringLiteral("top"), QStringLiteral("window %1 is covered by window %2").arg(nameOf(window), nameOf(over)));
        }
    }

    // Blank places of the frame's menu bar, right of its last menu (the far
    // right holds a maximised child's buttons).
    QList<QPoint> menuBarBlanks() const
    {
        QMenuBar* bar = frame_->menuBar();
        int right = 0;
        for (QAction* a : bar->actions())
            if (a->isVisible())
                right = std::max(right, bar->actionGeometry(a).right());
        QList<QPoint> out;
        for (int x = right + 20; x < bar->width() - 150; x += 40)
            out << bar->mapToGlobal(QPoint(x, bar->height() / 2));
        return out;
    }

    // A click on the frame's menu bar and one on the entry window, as the
    // operator goes back to logging: every floating window the row opened
    // stays in sight over the frame.
    void lookAtFloatingAfterClicks(const QList<QWidget*>& floating)
    {
        if (!test::desktop::onDesktop() || floating.isEmpty())
            return;
        // Clear of every window over the frame, the row's and those the start
        // opened: a click on another's title bar icon opens the window
        // manager's menu, which takes the next clicks.
        QList<QRect> taken;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != frame_ && w->isVisible() && !w->isMinimized() && w->isWindow())
                taken << test::desktop::outerGeometry(w).adjusted(-2, -2, 2, 2);
        const auto free = [&](const QPoint& p) {
            return std::none_of(taken.cbegin(), taken.cend(), [&](const QRect& r) { return r.contains(p); });
        };
        for (const QPoint& p : menuBarBlanks())
            if (free(p)) {
                test::desktop::realClick(p);
                break;
            }
        if (auto* entry = qobject_cast<QMdiSubWindow*>(outerOf(form()))) {
            const int title = entry->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, entry);
            for (int x = entry->width() / 3; x < entry->width() - 60; x += 40)
                if (const QPoint p = entry->mapToGlobal(QPoint(x, title / 2)); free(p)) {
                    test::desktop::realClick(p);
                    break;
                }
        }
        const QList<WId> stack = test::desktop::stackingOrder();
        const int frameAt = test::desktop::stackIndex(stack, frame_);
        for (QWidget* w : floating) {
            if (!w->isVisible()) {
                fault(QStringLiteral("behind"), QStringLiteral("window %1 is gone after a click on the frame").arg(nameOf(w)));
                continue;
            }
            const int at = test::desktop::stackIndex(stack, w);
            if (at >= 0 && frameAt >= 0 && at < frameAt && test::desktop::outerGeometry(w).intersects(test::desktop::outerGeometry(frame_)))
                fault(QStringLiteral("behind"), QStringLiteral("window %1 goes behind the frame after a click on the frame "
                                                               "(it is not owned by the frame)").arg(nameOf(w)));
        }
    }

    // The message boxes the row raised, as the program would show them: the
    // whole text, the box on the screen.
    void lookAtMessages(size_t from)
    {
        const auto& shown = prompter_->shown();
        for (size_t i = from; i < shown.size(); ++i) {
            if (shown[i].isInput)
                continue;
            QString whole = shown[i].text;
            whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            const std::unique_ptr<QMessageBox> box = fittedMessageBox(shown[i].text, shown[i].title,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, frame_);
            const QString first = whole.left(50).simplified();
            if (box->text() != whole)
                fault(QStringLiteral("message"), QStringLiteral("the message \"%1...\" (%2 characters) is cut to \"%3\"")
                              .arg(first).arg(whole.size()).arg(box->text().right(60).simplified()));
            box->setWindowModality(Qt::NonModal);
            box->show();
            if (!QTest::qWaitForWindowExposed(box.get(), 3000))
                continue;
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                const int need = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
                if ((label->wordWrap() ? 0 : label->sizeHint().width()) > label->width() + 1 || need > label->height() + 1
                    || !box->rect().contains(label->geometry()))
                    fault(QStringLiteral("message"), QStringLiteral("the message \"%1...\" does not fit its box (%2x%3, the text needs %4x%5)")
                                  .arg(first).arg(label->width()).arg(label->height())
                                  .arg(label->wordWrap() ? label->width() : label->sizeHint().width()).arg(need));
            }
            // The window manager's title bar shows the box's title whole.
            if (test::desktop::onDesktop() && test::desktop::waitForFrame(box.get(), 5000))
                if (const int short_ = test::desktop::titleShortBy(box.get()); short_ > 0)
                    fault(QStringLiteral("message"), QStringLiteral("the title \"%1\" of the message \"%2...\" is cut: "
                                                                    "its box is %3 px too narrow for it")
                                  .arg(shown[i].title, first).arg(short_));
            // The box is this test's copy of the program's, shown for a
            // moment: its place counts, the window manager's frame on it not.
            lookAtPlace(box.get(), false);
            box->hide();
        }
    }

    // The printed document's words, two by two: none stands over another.
    void lookAtPrint(const QString& pdf, bool wholeLog)
    {
        const QList<Word> words = pdfWords(pdf);
        ASSERT_GT(words.size(), 10) << pdf.toStdString();
        QStringList faults;
        for (int i = 0; i < words.size(); ++i)
            for (int j = i + 1; j < words.size() && words[j].page == words[i].page; ++j) {
                const Word& a = words[i];
                const Word& b = words[j];
                // A word's box takes the line's full height: only side by side
                // on one line do two words meet.
                if (a.box.bottom() <= b.box.top() + 0.5 || b.box.bottom() <= a.box.top() + 0.5)
                    continue;
                const double gap = qMax(a.box.left(), b.box.left()) - qMin(a.box.right(), b.box.right());
                if (gap < 2.0)
                    faults << QStringLiteral("\"%1\" and \"%2\" on page %3 stand %4 pt apart")
                                  .arg(a.text, b.text).arg(a.page).arg(gap, 0, 'f', 1);
            }
        // Two values printed without room between them read as one word: each
        // heading and each value of the log must stand as a word of its own.
        QSet<QString> texts;
        for (const Word& w : words)
            texts.insert(w.text);
        QStringList expected{QStringLiteral("Callsign"), QStringLiteral("STime"), QStringLiteral("ETime"),
                             QStringLiteral("Band"),     QStringLiteral("Mode"),  QStringLiteral("ReportOut"),
                             QStringLiteral("ReportIn")};
        for (const test::SeedQso& q : kLog)
            if (wholeLog)
                expected << QString::fromUtf8(q.time) << QString::fromUtf8(q.mode)
                     << QString::number(double(float(q.band)), 'g', 7);
        for (const QString& e : expected)
            if (!texts.contains(e))
                faults << QStringLiteral("\"%1\" is not printed as a word of its own").arg(e);
        EXPECT_TRUE(faults.isEmpty()) << where().toStdString() << faults.join(QLatin1Char('\n')).toStdString();
    }

    // A row about the start with "after <entry>": the row of that entry,
    // chosen once the start is over, looking at the window the row names.
    static test::ReachRow chosenAfterStart(const test::ReachRow& startRow)
    {
        test::ReachRow row = startRow;
        row.path = {QStringLiteral("start"), startRow.after};
        row.after.clear();
        row.afterClicks.clear();
        return row;
    }

    // The frame's windows of their own shown now (not the message boxes).
    QList<QWidget*> floatingShown() const
    {
        QList<QWidget*> out;
        for (QWidget* w : shownWindows())
            if (w->isWindow() && w != frame_ && !qobject_cast<QMessageBox*>(w))
                out << w;
        return out;
    }

    // A window the row opened covers none of the title bars of the windows of
    // its own open before: the operator still reaches each of them.
    void lookAtTitleBarsOf(const QList<QWidget*>& openBefore, QWidget* opened)
    {
        if (!test::desktop::onDesktop() || !opened || !opened->isWindow())
            return;
        const QRect mine = test::desktop::outerGeometry(opened);
        for (QWidget* w : openBefore) {
            if (w == opened || !w->isVisible() || w->isMinimized())
                continue;
            const QMargins m = test::desktop::frameExtents(w);
            const QRect outer = test::desktop::outerGeometry(w);
            const QRect title(outer.topLeft(), QSize(outer.width(), std::max(m.top(), 1)));
            if (mine.intersects(title))
                fault(QStringLiteral("top"), QStringLiteral("window %1 at (%2,%3 %4x%5) covers the title bar of window %6 at (%7,%8)")
                              .arg(nameOf(opened)).arg(mine.x()).arg(mine.y()).arg(mine.width()).arg(mine.height())
                              .arg(nameOf(w)).arg(outer.x()).arg(outer.y()));
        }
    }

    // The window the start opened for this operator: framed, inside the
    // screen, above the frame in the window manager's stack with nothing of
    // the program over it, its controls whole, and still above the frame
    // after the operator clicks the frame.
    void lookAtStartWindow(const QString& name)
    {
        QWidget* w = nullptr;
        for (QWidget* shown : floatingShown())
            if (shown->objectName() == name)
                w = shown;
        ASSERT_NE(w, nullptr) << "the start opened no window " << name.toStdString();
        awaitWindowsStill();
        if (test::desktop::onDesktop()) {
            const QList<WId> stack = test::desktop::stackingOrder();
            const int at = test::desktop::stackIndex(stack, w);
            const int frameAt = test::desktop::stackIndex(stack, frame_);
            if (at < 0 || at < frameAt)
                fault(QStringLiteral("top"), QStringLiteral("window %1, opened by the start, stands under the frame").arg(nameOf(w)));
            for (int i = at + 1; at >= 0 && i < stack.size(); ++i)
                if (QWidget* over = test::desktop::widgetOf(stack[i]); over && over->isVisible()
                    && test::desktop::outerGeometry(over).intersects(test::desktop::outerGeometry(w)))
                    fault(QStringLiteral("top"), QStringLiteral("window %1 is covered by window %2").arg(nameOf(w), nameOf(over)));
        }
        lookAt(w);
        lookAtFloatingAfterClicks({w});
    }

    // The frame and its windows of their own as they stand, title bars and
    // borders included, once they have stood still for a second (the
    // program places them again once the window manager has framed them).
    QMap<QString, QRect> settledPlaces() const
    {
        const auto places = [this] {
            QMap<QString, QRect> out;
            out.insert(frame_->objectName(), test::desktop::outerGeometry(frame_));
            for (QWidget* w : floatingShown())
                if (!(w->windowFlags() & Qt::FramelessWindowHint))
                    out.insert(w->objectName(), test::desktop::outerGeometry(w));
            return out;
        };
        (void)test::desktop::waitForFrame(frame_);
        awaitWindowsStill();
        QMap<QString, QRect> now = places();
        QElapsedTimer still;
        still.start();
        QElapsedTimer all;
        all.start();
        while (still.elapsed() < 1000 && all.elapsed() < 20000) {
            QTest::qWait(100);
            const QMap<QString, QRect> again = places();
            if (again != now) {
                now = again;
                still.restart();
            }
        }
        return now;
    }

    // Where each stands on one start: inside the screen, the frame's status
    // bar in sight, and where it stood the start before.
    void lookAtPlaces(int run, const QMap<QString, QRect>& places, const QMap<QString, QRect>& before)
    {
        const QRect screen = frame_->screen()->availableGeometry();
        const auto text = [](const QRect& r) {
            return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        for (auto it = places.cbegin(); it != places.cend(); ++it) {
            if (!screen.contains(it.value()))
                fault(QStringLiteral("place"), QStringLiteral("start %1: window %2 with its frame at %3 off the screen's free area %4")
                              .arg(run).arg(it.key(), text(it.value()), text(screen)));
            const QRect was = before.value(it.key());
            if (!before.isEmpty() && before.contains(it.key())
                && ((it.value().topLeft() - was.topLeft()).manhattanLength() > 1 || std::abs(it.value().width() - was.width()) > 1
                    || std::abs(it.value().height() - was.height()) > 1))
                fault(QStringLiteral("place"), QStringLiteral("start %1: window %2 stands at %3, the start before at %4")
                              .arg(run).arg(it.key(), text(it.value()), text(was)));
        }
        if (QStatusBar* bar = frame_->statusBar(); bar && bar->isVisible() && !screen.contains(screenRectOf(bar)))
            fault(QStringLiteral("place"), QStringLiteral("start %1: the frame's status bar at %2 is off the screen's free area %3")
                          .arg(run).arg(text(screenRectOf(bar)), text(screen)));
    }

    static QRect screenRectOf(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

    // The frame's place as the row's settings store it, in pixels; invalid
    // when they store none.
    QRect storedFramePlace() const
    {
        QMap<QString, double> twips;
        for (const test::ReachRow::Setting& s : GetParam().row.with)
            if (s.section == QLatin1String("LOGPAGEVIEW"))
                twips.insert(s.key, s.value.toDouble());
        if (!twips.contains(QStringLiteral("appLeft")) || !twips.contains(QStringLiteral("appHeight")))
            return {};
        return QRect(Twips::toPixels(twips.value(QStringLiteral("appLeft"))), Twips::toPixels(twips.value(QStringLiteral("appTop"))),
                     Twips::toPixels(twips.value(QStringLiteral("appWidth"))), Twips::toPixels(twips.value(QStringLiteral("appHeight"))));
    }

    // The program quit and started again, `restarts` times, as the operator
    // does day by day (after the row's entry, when it names one): the frame
    // and each window of its own stand where they stood, whole on the screen,
    // the first time where the settings put the frame.
    void restartAndLook(int restarts)
    {
        const test::ReachRow& row = GetParam().row;
        if (!row.after.isEmpty()) {
            QAction* a = frame_->entryAction(row.after);
            ASSERT_NE(a, nullptr) << row.after.toStdString();
            prompter_->answer(QMessageBox::Yes);
            ASSERT_NO_FATAL_FAILURE(chooseEntry(a));
        }
        QMap<QString, QRect> before = settledPlaces();
        if (const QRect stored = storedFramePlace(); stored.isValid() && row.after.isEmpty())
            lookAtPlaces(0, before, {{frame_->objectName(), stored}});
        else
            lookAtPlaces(0, before, {});
        for (int run = 1; run <= restarts; ++run) {
            ASSERT_NO_FATAL_FAILURE(quit());
            ASSERT_TRUE(start());
            awaitWindowsStill();
            ASSERT_NO_FATAL_FAILURE(activate());
            const QMap<QString, QRect> now = settledPlaces();
            lookAtPlaces(run, now, before);
            before = now;
        }
    }

    QList<QPair<QString, QString>> faults_;
};

} // namespace

TEST_P(WindowLayout, OpensWhereTheOperatorCanReadIt)
{
    const test::ReachRow& param = GetParam().row;
    SCOPED_TRACE("menu_built.txt:" + std::to_string(param.line) + " " + param.entry().toStdString() + " on "
                 + where().toStdString());
    if (isFrameRow(param)) {
        if (!GetParam().maximisedChild && test::desktop::onDesktop() && !frame_->isMaximized())
            fault(QStringLiteral("frame"), QStringLiteral("the frame does not start maximised"));
        lookAt(frame_);
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget())
                lookAt(sub->widget());
        report();
        return;
    }
    if (const int restarts = restartsOf(param); restarts > 0) {
        ASSERT_NO_FATAL_FAILURE(restartAndLook(restarts));
        report();
        return;
    }
    if (isStartRow(param) && param.after.isEmpty()) {
        ASSERT_NO_FATAL_FAILURE(lookAtStartWindow(param.target));
        report();
        return;
    }
    // A row about the start with an entry chosen after it: that entry's row,
    // over the windows the start opened.
    const test::ReachRow row = isStartRow(param) ? chosenAfterStart(param) : param;
    const QList<QWidget*> openBefore = isStartRow(param) ? floatingShown() : QList<QWidget*>();
    // Watched from the row's first click: a window an earlier step of the row
    // opened beside the one it names is checked as well.
    const WindowsShownDuringRow shownDuringRow;
    const QSet<QWidget*> beforeRow = shownWindows();
    QAction* a = frame_->entryAction(row.entry());
    if (!a && !row.after.isEmpty())   // made by the entry it comes after
        a = frame_->findChild<QAction*>(row.entry());
    ASSERT_TRUE(a != nullptr || !row.after.isEmpty()) << row.entry().toStdString();
    if (!row.after.isEmpty() && !row.afterItself()) {
        // Shown once the other entry is chosen.
        bool clicked = row.afterClicks.isEmpty();
        ASSERT_NO_FATAL_FAILURE(chooseEntry(frame_->entryAction(row.after), [&](QWidget* window) {
            if (clicked)
                return;
            clicked = true;
            test::clickControls(window, row.afterClicks);
        }));
        ASSERT_TRUE(clicked) << row.after.toStdString() << " opened no window to click";
        // A toolbar button is laid out once its action shows.
        auto* toolbar = frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (!a)
                    a = frame_->findChild<QAction*>(row.entry());
                QWidget* button = toolbar && a ? toolbar->widgetForAction(a) : nullptr;
                return a && a->isVisible() && a->isEnabled() && (!button || button->isVisible());
            },
            60000))
            << row.entry().toStdString() << " is not shown after " << row.after.toStdString();
        waitForClusterSpots();
    }
    // The operator's last real click is on the frame (the window manager
    // gives a window opened now the keyboard, as after the operator's click).
    if (test::desktop::onDesktop() && !menuBarBlanks().isEmpty())
        test::desktop::realClick(menuBarBlanks().first());
    const QSet<QWidget*> before = shownWindows();
    const size_t messagesBefore = prompter_->shown().size();
    bool seen = false;
    if (row.afterItself()) {
        // Chosen once, then its window's controls clicked or the entry chosen again.
        bool clicked = row.afterClicks.isEmpty();
        ASSERT_NO_FATAL_FAILURE(chooseEntry(a, [&](QWidget* modal) {
            if (clicked)
                return;
            clicked = true;
            test::clickControls(modal, row.afterClicks);
        }));
        if (!clicked) {
            QList<QWidget*> opened;
            for (QWidget* w : shownWindows())
                if (!before.contains(w))
                    opened << w;
            QWidget* first = test::windowToClick(opened, row.afterClicks, row.target);
            ASSERT_NE(first, nullptr) << row.entry().toStdString() << " opened no window to click";
            ASSERT_NO_FATAL_FAILURE(test::clickControls(first, row.afterClicks));
            QTest::qWait(50);
        } else if (row.afterClicks.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(chooseEntry(a));
        }
    } else {
        ASSERT_NO_FATAL_FAILURE(chooseEntry(a, [&](QWidget* modal) {
            lookAtTop(modal, {modal});
            if (modal->objectName() == row.target) {
                seen = true;
                lookAt(modal);
            }
        }));
    }
    if (row.proof == QLatin1String("print")) {
        const QString pdf = ProgramFolder::root() + QStringLiteral("/Output/") + row.target + QStringLiteral(".pdf");
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        lookAtPrint(pdf, row.target == QLatin1String("LOG"));
        lookAtOpenedBeside(nullptr, beforeRow, shownDuringRow.windows());
        lookAtMessages(messagesBefore);
        report();
        return;
    }
    if (row.proof == QLatin1String("panel")) {
        QWidget* panel = form()->findChild<QWidget*>(row.target);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        lookAt(form());
        lookAtOpenedBeside(form(), beforeRow, shownDuringRow.windows());
        lookAtMessages(messagesBefore);
        report();
        return;
    }
    if (seen) {
        lookAtOpenedBeside(nullptr, beforeRow, shownDuringRow.windows());
        lookAtMessages(messagesBefore);
        report();
        return;
    }
    if (row.proof == QLatin1String("toggles")) {
        // The window the entry hid is looked at once the entry shows it again.
        QWidget* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == row.target)
                w = top;
        ASSERT_NE(w, nullptr) << "no window " << row.target.toStdString();
        if (!w->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(chooseEntry(a));
        }
        ASSERT_TRUE(w->isVisible()) << row.target.toStdString();
    }
    QWidget* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == row.target)
            opened = w;
    for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
        if (sub->isVisible() && sub->widget() && sub->widget()->objectName() == row.target)
            opened = sub->widget();
    ASSERT_NE(opened, nullptr) << "no window " << row.target.toStdString() << " opened";
    waitForClusterSpots();
    // The windows the row opened beside it (a site list, a Toolbox, a chart):
    // they come up a moment after the window itself, as the operator sees them.
    awaitWindowsStill();
    QSet<QWidget*> opens = openedBeside(beforeRow, shownDuringRow.windows());
    opens.insert(opened);
    lookAtTop(opened, opens);
    if (GetParam().maximisedChild)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(outerOf(opened)); sub && sub->isMaximized())
            fault(QStringLiteral("maximised"), QStringLiteral("window %1 opens maximised as the maximised child was, "
                                                              "not in its own normal state").arg(nameOf(opened)));
    lookAt(opened);
    QList<QWidget*> floating;
    for (QWidget* w : opens) {
        if (w != opened)
            lookAt(w);
        if (w->isWindow() && w != frame_)
            floating << w;
    }
    lookAtTitleBarsOf(openBefore, opened);
    if (row.behind.isEmpty())
        lookAtFloatingAfterClicks(floating);
    // Last: the boxes shown take the keyboard while they are up.
    lookAtMessages(messagesBefore);
    report();
}

INSTANTIATE_TEST_SUITE_P(Table, WindowLayout, ::testing::ValuesIn(layoutCases()), rowName);
