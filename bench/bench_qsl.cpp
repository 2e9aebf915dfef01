// The QSL label window on a busy log: 100,000 QSOs, 2,000 of them queued for a
// card, 600 callsigns with several queued QSOs. "Print &QSL" up to the filled
// preview, a mixed-mode A4 3 x 8 sheet printed to PDF and marked, and the
// queue's export for an outside printing program.
#include "BenchRun.h"
#include "LogFill.h"

#include "qsl/ui/PrintQslWindow.h"
#include "qsl/ui/QslProgram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace qv;

namespace {

struct Program : bench::BenchProgram {
    Program()
    {
        firstStart();
        bench::fillLog(home.filePath(QStringLiteral("Logs/G4ABC.LOG")),
                       {.callsign = "CASE WHEN x % 50 = 0 THEN 'W' || ((x / 50) % 600) || 'Q' ELSE 'DL' || x || 'AB' END",
                        .band = "CASE x % 3 WHEN 0 THEN 14.195 WHEN 1 THEN 144.3 ELSE 7.05 END",
                        .remarks = "CASE WHEN x % 700 = 0 THEN 'QSL via K1ABC' ELSE '' END",
                        .qslOut = "CASE WHEN x % 50 = 0 THEN (CASE x % 3 WHEN 0 THEN 'B' WHEN 1 THEN 'D' ELSE 'B' END) "
                                  "ELSE 'B 01/01/20' END"});
        // A sheet of A4 with 3 x 8 labels, single and multi-QSO labels together.
        startFrame([] {
            SetINIValue(QStringLiteral("8"), QStringLiteral("LabelsDown"), QStringLiteral("QSLLABELS"));
            SetINIValue(QStringLiteral("3"), QStringLiteral("LabelsAcross"), QStringLiteral("QSLLABELS"));
            SetINIValue(QStringLiteral("63"), QStringLiteral("LabelWidth"), QStringLiteral("QSLLABELS"));
            SetINIValue(QStringLiteral("35"), QStringLiteral("LabelHeight"), QStringLiteral("QSLLABELS"));
            SetINIValue(QStringLiteral("1"), QStringLiteral("SingleAndMulti"), QStringLiteral("QSLLABELS"));
        },
                   true);
    }
    PrintQslWindow* open()
    {
        return QslProgram::current()->openPrintQsl();
    }
    void close(PrintQslWindow* w)
    {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->close();
        QApplication::processEvents();
    }
};

// Built on first use and stopped by main while the application still stands:
// a frame left to the statics' teardown would go after the application.
Program& program() { return bench::programOf<Program>(); }

// The longest gap of a 1 ms heartbeat while the body runs.
template <typename Body>
double longestStallMs(Body body)
{
    QElapsedTimer clock;
    qint64 last = 0, worst = 0;
    QTimer beat;
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    clock.start();
    beat.start();
    body();
    worst = std::max(worst, clock.elapsed() - last);
    return double(worst);
}

void BM_PrintQslToPreview(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state) {
        PrintQslWindow* w = p.open();
        benchmark::DoNotOptimize(w);
        state.PauseTiming();
        state.counters["queued"] = double(w->queue().rows.size());
        p.close(w);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrintQslToPreview)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MixedSheetToPdfAndMarked(benchmark::State& state)
{
    Program& p = program();
    PrintQslWindow* w = p.open();
    double stall = 0;
    for (auto _ : state) {
        p.prompter->answer(QMessageBox::Ok);
        p.prompter->answer(QMessageBox::Yes);
        p.prompter->answer(QMessageBox::Yes);
        stall = std::max(stall, longestStallMs([&] { w->Toolbar1_ButtonClick(14); }));
    }
    state.counters["queued_after"] = double(w->queue().rows.size());
    state.counters["max_stall_ms"] = stall;
    p.close(w);
}
BENCHMARK(BM_MixedSheetToPdfAndMarked)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_QueueExport(benchmark::State& state)
{
    Program& p = program();
    PrintQslWindow* w = p.open();
    for (auto _ : state) {
        p.prompter->answer(QMessageBox::Yes);   // export?
        p.prompter->answer(QMessageBox::Ok);    // done
        p.prompter->answer(QMessageBox::No);    // update the log? no
        w->Toolbar1_ButtonClick(16);
    }
    state.counters["queued"] = double(w->queue().rows.size());
    p.close(w);
}
BENCHMARK(BM_QueueExport)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) { return bench::runWithProgram<Program>(argc, argv); }
