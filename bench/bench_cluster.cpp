// Cluster-1 under a node's burst: 10,000 DXSpider spot lines from the scripted
// node through the telnet window into cluster-1 with every check on, every band
// stored, a log of 100,000 QSOs and its award registers, and (in the second
// run) the band view engaged on 14 MHz with "Show Worked Before". Reports
// spots/s from the node's first byte to the last spot shown, the longest stall
// of the user-interface thread's event loop meanwhile (a 1 ms heartbeat) and,
// with the band view, the time of its switch to 28 MHz after the burst. A
// third case has no band view but mails the alerts of seven watched calls to
// a server that takes the connection and never answers. Each
// case first takes a warm-up of 501 spots untimed, so neither pays the
// process's first spots.
#include "BenchHands.h"
#include "BenchProgram.h"
#include "LogFill.h"
#include "cluster/ScriptedNode.h"
#include "cluster/ui/ClusterOptionsPanel.h"
#include "support/ScriptedPeer.h"
#include "app/StartupServices.h"
#include "callsign/PrefixUpdater.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/bandview/BandMatrixModel.h"
#include "cluster/ui/BandMatrixWindow.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/SpotGridModel.h"
#include "cluster/ui/TelnetWindow.h"
#include "entry/EntryContext.h"
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace qv;

namespace {

constexpr int kLogRows = 100000;
constexpr int kPerBurst = 2000;   // five bursts of different bands and comments
constexpr int kSpots = 5 * kPerBurst + 1;
constexpr int kWarmUpPerKind = 100;

QString spotLine(const QString& freq, const QString& call, const QString& comment, const QString& locator)
{
    QString s = QStringLiteral("DX de DL1ABC:").leftJustified(16, u' ');
    s += freq.rightJustified(8, u' ') + QStringLiteral("  ") + call.leftJustified(13, u' ');
    s += comment.leftJustified(30, u' ', true) + QStringLiteral(" 1200Z ") + locator;
    return s;
}

void sql(const QString& file, const char* text)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    char* error = nullptr;
    if (sqlite3_exec(db, text, nullptr, nullptr, &error) != SQLITE_OK)
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), error);
    sqlite3_free(error);
    sqlite3_close(db);
}

struct Program : bench::BenchProgram {
    std::unique_ptr<test::ScriptedNode> node;
    int port = 0;

    Program()
    {
        firstStart();
        const QString folder = home.filePath(QStringLiteral("Logs/") + logContext().LogFolderName);
        fillLogAndRegisters(folder);
        startNode();
        startFrame();
    }

    // 100,000 QSOs over the DXCC entities, bands and modes, and the registers
    // that say what is worked and confirmed.
    void fillLogAndRegisters(const QString& folder)
    {
        bench::fillLog(home.filePath(QStringLiteral("Logs/G4ABC.LOG")),
                       {.rows = kLogRows,
                        .band = "CASE x % 5 WHEN 0 THEN 14.025 WHEN 1 THEN 7.074 WHEN 2 THEN 21.295 WHEN 3 THEN 50.313 "
                                "ELSE 3.525 END",
                        .mode = "CASE x % 3 WHEN 0 THEN 'CW' WHEN 1 THEN 'FT8' ELSE 'SSB' END",
                        .code = "1 + x % 500"});
        sql(folder + QStringLiteral("/DXCC.MDB"),
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) "
            "INSERT INTO Worked (Country, Callsign, Date, Band, Mode, Confirmed, eConfirmed, Code) "
            "SELECT 'X', 'DL' || x || 'AB', '2024-01-01', "
            "CASE x % 5 WHEN 0 THEN 14.025 WHEN 1 THEN 7.074 WHEN 2 THEN 21.295 WHEN 3 THEN 50.313 ELSE 3.525 END, "
            "CASE x % 3 WHEN 0 THEN 'CW' WHEN 1 THEN 'FT8' ELSE 'SSB' END, -(x % 2), 0, 1 + x % 500 FROM c;");
        sql(folder + QStringLiteral("/WAZ.MDB"),
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
            "INSERT INTO WAZWorked (Zone, Callsign, Date, Band, Mode) "
            "SELECT 1 + x % 40, 'DL' || x || 'AB', '2024-01-01', 14.025, 'CW' FROM c;");
        sql(folder + QStringLiteral("/IOTA.MDB"),
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
            "INSERT INTO Worked (Ref, Callsign, Date, Band, Mode) "
            "SELECT 'EU' || substr('00' || (x % 200), -3), 'DL' || x || 'AB', '2024-01-01', 3.525, 'CW' FROM c;");
        sql(folder + QStringLiteral("/VHF.MDB"),
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
            "INSERT INTO Worked (Locator, Field, Callsign, Date, Band, Mode) "
            "SELECT 'JO' || (x % 10) || ((x / 10) % 10), 'JO', 'DL' || x || 'AB', '2024-01-01', 50.313, 'FT8' FROM c;");
    }

    void startNode()
    {
        QStringList script;
        const struct {
            const char* freq;
            const char* call;
            const char* comment;
            const char* locator;
        } bursts[] = {
            {"14025.0", "JA{n}XYZ", "CQ up 2", "JO31"},
            {"7074.0", "VK{n}AB", "FT8 -12dB", "QF56"},
            {"21295.0", "ZS{n}A", "SSB 59 both ways", "KG33"},
            {"50313.0", "EA{n}XX", "FT8 IN80 JO31 tnx", "IN80"},
            {"3525.0", "G{n}ABC", "IOTA EU-005 CW", "IO91"},
        };
        // A warm-up of every kind of line first (the first spots of a process
        // open the registers and fill the caches), its last line a mark; the
        // timed bursts then wait for "go".
        script << QStringLiteral("EXPECT warm");
        for (const auto& b : bursts)
            script << QStringLiteral("BURST %1 ").arg(kWarmUpPerKind)
                          + spotLine(QLatin1String(b.freq), QString::fromLatin1(b.call).replace(QLatin1String("{n}"),
                                                                                                QLatin1String("{n}W")),
                                     QLatin1String(b.comment), QLatin1String(b.locator));
        script << QStringLiteral("SEND ") + spotLine(QStringLiteral("14031.0"), QStringLiteral("W1WARM"),
                                                     QStringLiteral("end of the warm-up"), QStringLiteral("FN31"))
               << QStringLiteral("EXPECT go");
        for (const auto& b : bursts)
            script << QStringLiteral("BURST %1 ").arg(kPerBurst)
                          + spotLine(QLatin1String(b.freq), QLatin1String(b.call), QLatin1String(b.comment),
                                     QLatin1String(b.locator));
        script << QStringLiteral("SEND ") + spotLine(QStringLiteral("14030.0"), QStringLiteral("W1AW"),
                                                     QStringLiteral("last of the burst"), QStringLiteral("FN31"))
               << QStringLiteral("HOLD");
        node = std::make_unique<test::ScriptedNode>(script);
        port = node->port();
    }
};

bool waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A click on the tab of the caption.
bool clickTab(QTabWidget* tabs, const QString& caption)
{
    QTabBar* bar = tabs ? tabs->tabBar() : nullptr;
    for (int i = 0; bar && i < bar->count(); ++i)
        if (bar->tabText(i) == caption) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            return tabs->currentIndex() == i;
        }
    return bench::handMissed("no tab", caption);
}

// Cluster-1's options as the operator types them: seven calls of the burst
// watched, and the mail server a scripted one on 127.0.0.1 that holds every
// connection open in silence (the mailing itself is ticked with every check).
bool silentMailOptions(ClusterWindow* one, const QTemporaryDir& dir, test::ScriptedPeer& mail)
{
    QFile script(dir.filePath(QStringLiteral("script.txt")));
    if (!script.open(QIODevice::WriteOnly) || script.write("HOLD\n") < 0)
        return false;
    script.close();
    if (!mail.start({QStringLiteral(QV_TESTS_DIR "/cluster/smtppeer.py"), QStringLiteral("script"), script.fileName(),
                     dir.filePath(QStringLiteral("record.txt"))}))
        return false;
    if (!bench::runUntil([one] { return one->isVisible(); }, 5000))
        return bench::handMissed("cluster-1 is not shown", one->window()->objectName());
    if (!bench::pressAction(one->findChild<QAction*>(QStringLiteral("Toolbar1_Button4"))))
        return false;
    ClusterOptionsPanel* panel = one->optionsPanel();
    auto type = [one](const char* name, const QString& text) {
        auto* box = one->findChild<QLineEdit*>(QLatin1String(name));
        if (!bench::retype(box, text))
            return false;
        QTest::keyClick(box, Qt::Key_Tab);
        return true;
    };
    if (!clickTab(panel, QStringLiteral("Alerts")))
        return false;
    for (int i = 0; i < 7; ++i)
        if (!type(qPrintable(QStringLiteral("txtWatchCallsign_%1").arg(i)), QStringLiteral("JA%1XYZ").arg(i + 1)))
            return false;
    return clickTab(panel, QStringLiteral("SMTP/POP3 service")) && type("txtOutgoingSMTPAddress", QStringLiteral("127.0.0.1"))
           && type("txtSMTPPort", QString::number(mail.port())) && type("txtFromMailAddress", QStringLiteral("g4abc@example.net"))
           && type("txtMailAddress", QStringLiteral("op@example.net"));
}

void BM_ClusterBurst(benchmark::State& state)
{
    Program p;
    if (p.port == 0) {
        state.SkipWithError("the scripted node did not start (python3)");
        return;
    }
    // The mail case types its options: its frame is shown.
    if (state.range(0) == 2) {
        p.frame->show();
        QTest::qWaitForWindowExposed(p.frame.get());
    }
    p.frame->menuEntry(QStringLiteral("mnuDXClusterOpen"))->trigger();
    ClusterSession& s = ClusterSession::instance();
    ClusterWindow* one = s.clusterOne;
    TelnetWindow* telnet = s.telnet;
    // The third case mails alerts to a server that takes the connection and
    // never says a word: the program must go on answering meanwhile.
    QTemporaryDir mailDir;
    test::ScriptedPeer silentMail;
    if (state.range(0) == 2 && !silentMailOptions(one, mailDir, silentMail)) {
        state.SkipWithError("the mail options could not be set");
        return;
    }
    // Every check and every stored band on, as an operator ticks them; sounds
    // off, and no filter that drops spots.
    const QStringList keepOff{QStringLiteral("SoundOn"), QStringLiteral("chkAlarmSound"),
                              QStringLiteral("chkSpotArrivalSoundON"), QStringLiteral("chkAlarmTalk"),
                              QStringLiteral("chkShowSelectedBands"), QStringLiteral("chkShowOutsideCont"),
                              QStringLiteral("chkShowSpottedFromCont"), QStringLiteral("chkSpecificMode"),
                              QStringLiteral("SpotsCheck_15"), QStringLiteral("chkIgnoreComments")};
    for (QCheckBox* box : one->findChildren<QCheckBox*>())
        box->setChecked(!keepOff.contains(box->objectName()));
    // (Mailing alerts and forwarding watched calls are among the checks.)
    if (state.range(0) == 2 && !(one->options().emailAlert && one->options().emailAlertCallsign)) {
        state.SkipWithError("the alerts are not mailed");
        return;
    }
    const bool bandView = state.range(0) == 1;
    BandMatrixWindow* view = nullptr;
    if (bandView) {
        p.frame->menuEntry(QStringLiteral("mnuDXClusterBandMatrix"))->trigger();
        view = openBandMatrix();
        if (!view) {
            state.SkipWithError("the band view did not open");
            return;
        }
        for (const char* name : {"chkEngageCluster", "chkWorkedBefore"})
            view->findChild<QCheckBox*>(QLatin1String(name))->setChecked(true);
        for (const char* name : {"chkCurrentBand", "chkAutoScroll", "chkClearSpot", "chkPopulate"})
            view->findChild<QCheckBox*>(QLatin1String(name))->setChecked(false);
        view->drawmatrix(14);
    }
    telnet->link().settings.site = QStringLiteral("BENCH");
    telnet->link().settings.address = QStringLiteral("127.0.0.1");
    telnet->link().settings.port = p.port;
    telnet->ConnectToCluster();
    if (!waitUntil([&] { return telnet->link().isConnected(); }, 10000)
        || !waitUntil([&] { return telnet->terminal()->toPlainText().contains(QLatin1String("dxspider >")); }, 10000)) {
        state.SkipWithError("no link to the node");
        return;
    }
    SpotGridModel* grid = one->spotModel();
    auto topIs = [&](const char* call) {
        const SpotGridModel::Row* top = grid->spotAt(0);
        return top && top->cells[2] == QLatin1String(call) && s.queued() == 0;
    };
    // Both cases warmed up the same way before the clock starts.
    telnet->link().sendLine(QStringLiteral("warm"));
    if (!waitUntil([&] { return topIs("W1WARM"); }, 60000)) {
        state.SkipWithError("the warm-up did not reach the grid");
        return;
    }
    const int before = grid->spotCount();

    QElapsedTimer beat;
    qint64 last = 0, stall = 0;
    QTimer heart;
    heart.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heart, &QTimer::timeout, [&] {
        const qint64 now = beat.nsecsElapsed();
        stall = std::max(stall, now - last);
        last = now;
    });
    double seconds = 0;
    int shown = 0;
    for (auto _ : state) {
        beat.start();
        heart.start(1);
        QElapsedTimer t;
        t.start();
        telnet->link().sendLine(QStringLiteral("go"));
        const bool done = waitUntil([&] { return topIs("W1AW"); }, 300000);
        seconds = t.nsecsElapsed() / 1e9;
        heart.stop();
        shown = grid->spotCount() - before;
        state.SetIterationTime(seconds);
        if (!done)
            state.SkipWithError("the burst did not reach the grid");
    }
    state.counters["spots_shown"] = shown;
    state.counters["spots_per_s"] = shown / seconds;
    state.counters["max_stall_ms"] = stall / 1e6;
    if (state.range(0) == 2) {
        // The first alert's subject shows while its message waits on the server.
        auto* subject = one->findChild<QLineEdit*>(QStringLiteral("txtSubject"));
        state.counters["alert_under_way"] = subject && subject->text().startsWith(QLatin1String("DX Alert")) ? 1 : 0;
    }
    if (view) {
        QElapsedTimer t;
        t.start();
        view->drawmatrix(28);
        state.counters["band_switch_28_ms"] = t.nsecsElapsed() / 1e6;
        state.counters["band_rows_28"] = view->model()->rowCount();
    }
    auto db = Database::open(ProgramFolder::path(QStringLiteral("Data/Cluster.MDB")), Database::Mode::ReadOnly);
    state.counters["spots_stored"] = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Cluster")).toDouble();
    p.frame->setQuitWithoutAsking(true);
    p.frame->close();
    p.frame.reset();
}
BENCHMARK(BM_ClusterBurst)->ArgName("case")->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
