// The options dialog in the running program:
//   BM_OptionsShown: Options > "Settin&gs" chosen to the dialog shown with every
//     tab filled (target: under 200 ms);
//   BM_OkToIniWritten: OK pressed with a changed function-key text to
//     Quorvane.ini written on disk (target: under 200 ms).
#include "BenchProgram.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/options/OptionsForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace qv;

namespace {

// Builds the program once on the first call and hands the same static instance to every later
// caller, so the first start and the opening of the frame happen once per process, before any
// timing, because main calls this before the benchmarks run.
bench::BenchProgram& program()
{
    static bench::BenchProgram p;
    static bool started = false;
    if (!started) {
        started = true;
        p.firstStart();
        p.startFrame({}, true);
    }
    return p;
}

void BM_OptionsShown(benchmark::State& state)
{
    LogMdi* frame = program().frame.get();
    for (auto _ : state) {
        QElapsedTimer t;
        double ms = 0;
        // The zero-delay timer is queued before the menu entry is triggered, so it fires inside
        // the event loop of the modal dialog. It takes the time from the trigger to the dialog
        // being active, then rejects the dialog so that trigger() returns.
        QTimer::singleShot(0, [&] {
            QWidget* dlg = QApplication::activeModalWidget();
            ms = t.nsecsElapsed() / 1e6;
            if (dlg)
                static_cast<QDialog*>(dlg)->reject();
        });
        t.start();
        frame->menuEntry(QStringLiteral("OptionsPref"))->trigger();
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_OptionsShown)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_OkToIniWritten(benchmark::State& state)
{
    LogMdi* frame = program().frame.get();
    const QString ini = ProgramFolder::path(QStringLiteral("Quorvane.ini"));
    int n = 0;
    for (auto _ : state) {
        double ms = 0;
        // Runs inside the dialog's own loop in the same way. It changes the F5 text, clicks
        // Command2 and times the click, then reads Quorvane.ini back to check that the new text
        // reached the disk.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            auto* f5 = dlg->findChild<QLineEdit*>(QStringLiteral("F5Text"));
            // The counter makes every iteration write a different text, so text left by an earlier
            // run cannot satisfy the check below.
            f5->setText(QStringLiteral("TEXT %1").arg(++n));
            QElapsedTimer t;
            t.start();
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
            ms = t.nsecsElapsed() / 1e6;
            QFile written(ini);
            if (!written.open(QIODevice::ReadOnly) || !written.readAll().contains(QStringLiteral("TEXT %1").arg(n).toLatin1()))
                state.SkipWithError("Quorvane.ini not written");
        });
        frame->menuEntry(QStringLiteral("OptionsPref"))->trigger();
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_OkToIniWritten)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform has to be set before QApplication is constructed, or it has no
    // effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Starts the program here so that its start-up cost stays outside every timed iteration.
    program();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program().stopFrame();
    return 0;
}
