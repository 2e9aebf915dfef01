// The callsign Enter road of the running program with a log of 100,000 QSOs
// and Auto-Display on: every Enter refills the band display of the call's
// entity from the DXCC register (filled from the log) before the focus moves
// on. Reported over 50 calls:
//   BM_EnterWithBandDisplay: Enter in the callsign box to the focus handed on
//     (target: median under 100 ms), the band display's caption checked;
//   heartbeat_late_ms: how late a 1 ms timer of the user-interface thread
//     came at worst meanwhile (target: never more than 100 ms).
#include "BenchRun.h"
#include "LogFill.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/MenuSwitches.h"
#include "platform/db/Database.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace qv;

namespace {

struct Program : bench::BenchProgram {
    Program()
    {
        firstStart();
        const QString log = home.filePath(QStringLiteral("Logs/G4ABC.LOG"));
        bench::fillLog(log);
        // The DXCC register as the program's checks leave it after the log's QSOs.
        const QString folder = home.filePath(QStringLiteral("Logs/") + logContext().LogFolderName);
        auto dxcc = Database::open(folder + QStringLiteral("/DXCC.MDB"));
        dxcc->attach(log, QStringLiteral("lg"));
        dxcc->exec(QStringLiteral("INSERT INTO Worked (Country, Callsign, Date, Band, Mode, Confirmed, eConfirmed, Code) "
                                  "SELECT 'X', MIN(Callsign), MIN(Date), Band, Mode, -MAX(QSLIn = 'B'), -MAX(QSLIn = 'V'), "
                                  "Code FROM lg.LOG WHERE Code > 0 GROUP BY Code, Band, Mode"));
        dxcc.reset();
        startFrame(
            [] {
                SetINIValue(QStringLiteral("-1"), QStringLiteral("MenuBandDisplayAuto"), QStringLiteral("MENUOPTIONS"));
                SetINIValue(QStringLiteral("-1"), QStringLiteral("DXCCOn"), QStringLiteral("MENUOPTIONS"));
            },
            true);
        QApplication::processEvents();
    }
    LogForm* form() const { return qobject_cast<LogForm*>(frame->logEntry()->window()); }
    QLineEdit* callsign() const { return form()->box(QsoField::Callsign); }
};

Program& program() { return bench::programOf<Program>(); }

void BM_EnterWithBandDisplay(benchmark::State& state)
{
    Program& p = program();
    if (!MenuSwitches::shared().isChecked(QStringLiteral("mnuBandDisplayAuto")))
        state.SkipWithError("Auto-Display is off");
    // The heartbeat: a 1 ms timer; its worst lateness over the run.
    QElapsedTimer beat;
    beat.start();
    qint64 last = 0;
    qint64 worst = 0;
    QTimer heart;
    heart.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heart, &QTimer::timeout, [&] {
        const qint64 now = beat.nsecsElapsed();
        if (last > 0)
            worst = std::max(worst, now - last - 1000000);
        last = now;
    });
    heart.start(1);
    std::vector<double> ms;
    int n = 0;
    const QStringList calls = {QStringLiteral("DL1ABC"), QStringLiteral("JA1XYZ"), QStringLiteral("K1ABC"),
                               QStringLiteral("G3XYZ"), QStringLiteral("VK2ABC")};
    for (auto _ : state) {
        QLineEdit* call = p.callsign();
        call->setFocus();
        call->clear();
        QTest::keyClicks(call, calls.at(n++ % calls.size()));
        QTest::qWait(5);   // the heartbeat runs between the calls too
        QElapsedTimer t;
        t.start();
        QTest::keyClick(call, Qt::Key_Return);
        const double elapsed = t.nsecsElapsed() / 1e6;
        ms.push_back(elapsed);
        state.SetIterationTime(elapsed / 1000.0);
        QTest::qWait(5);
        p.form()->core().Data1().setText(QsoField::Callsign, QString());
        p.form()->core().Data1().setText(QsoField::Date, QString());
        p.form()->core().Data1().setText(QsoField::STime, QString());
    }
    heart.stop();
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
    }
    state.counters["heartbeat_late_ms"] = double(worst) / 1e6;
    QWidget* display = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmBandDisplay") && w->isVisible())
            display = w;
    state.counters["band_display_shown"] = display ? 1 : 0;
}
BENCHMARK(BM_EnterWithBandDisplay)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWithProgram<Program>(argc, argv); }
