// The window layout gate's fixture, its run: the shared program taken over
// from the row before or started afresh on a copy of the filled program
// folder (the log and its award registers, the cluster node as the
// operator's site), the frame's state and its putting back after the row,
// and the faults found reported against the row's allowances.
#include "WindowLayoutFixture.h"

#include "support/desktop/Desktop.h"
#include "support/program/TitleBar.h"

#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/SpotGridModel.h"
#include "logdb/LogLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/SecretStore.h"
#include "platform/db/Database.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlQuery>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace qv::gate {

namespace {

const QSize kScreens[] = {{1600, 1000}, {1280, 800}};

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

} // namespace

void WindowLayout::SetUp()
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
    if (QFile::exists(templateFolder() + QStringLiteral("/.filled"))) {
        // The program folder is a copy of the filled one (fillProgramFolder):
        // the fixture's own folder is not seeded for nothing at every start.
        prompter_ = std::make_shared<ScriptedPrompter>();
        Prompter::install(prompter_);
    } else {
        ProgramTest::SetUp();
    }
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

void WindowLayout::TearDown()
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

QString WindowLayout::withSetting() const
{
    return GetParam().row.withText();
}

QString WindowLayout::whyANewProgram() const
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

QString WindowLayout::frameState() const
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

QString WindowLayout::settledFrameState(const QString& wanted) const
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

QString WindowLayout::putBack()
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

QStringList WindowLayout::lossesSince(const QString& was, const QString& is)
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

void WindowLayout::fillProgramFolder()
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
        // The operator has used the filled log before: the log page's columns
        // and its width are stored as a start over the filled log leaves them
        // (the gate's starts then lay the frame out as the one before).
        ASSERT_TRUE(start());
        QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);   // LOAD
        ASSERT_GT(frame_->pageForm()->PageGrid()->model()->rowCount(), 0);
        quit();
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

void WindowLayout::waitForClusterSpots()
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

void WindowLayout::fillLog(const QString& logFolder)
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

QString WindowLayout::where() const
{
    const QSize s = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2%3 ").arg(s.width()).arg(s.height())
        .arg(GetParam().maximisedChild ? QStringLiteral(" (another child maximised)") : QString());
}

QString WindowLayout::screenSize() const
{
    const QSize s = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

void WindowLayout::fault(const QString& check, const QString& text)
{
    for (const auto& f : faults_)
        if (f.first == check && f.second == text)
            return;
    faults_ << qMakePair(check, text);
}

void WindowLayout::report()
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

} // namespace qv::gate
