// The remote log copy in the running program: a log of 100,000 QSOs, every
// saved QSO copied to a PostgreSQL server on 127.0.0.1 (Debian's postgres in a
// temporary folder, as the tests run it):
//   BM_RemoteStep: one QSO typed and saved through the entry window, timed from
//     the label's "Updating Remote Log" to "Updated Remote Log" (the remote
//     step, the address test included), 1,000 QSOs (target: p99 under 50 ms);
//   BM_ServerGoneToQuestion: the server stopped, the next save timed from the
//     start of its remote step to the operator's question (target: under 1 s).
//     The copy runs on a thread of its own: the save itself never waits for it.
// Needs postgresql-15 and libqt6sql6-psql (scripts/setup.sh).
#include "BenchHands.h"
#include "BenchRun.h"
#include "LogFill.h"
#include "entry/EntryCore.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/remote/PgServer.h"
#include "mainwindow/remote/RemoteCopy.h"
#include "platform/SecretStore.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qv;

namespace {

// Answers as the scripted prompter does and notes when the copy's question came.
class TimingPrompter : public ScriptedPrompter {
public:
    QMessageBox::StandardButton message(const QString& text, const QString& title, QMessageBox::StandardButtons buttons,
                                        QMessageBox::Icon icon) override
    {
        if (text.startsWith(QStringLiteral("Unable to Connect to remote Database")) && askedAt < 0)
            askedAt = clock.nsecsElapsed();
        return ScriptedPrompter::message(text, title, buttons, icon);
    }
    QElapsedTimer clock;
    qint64 askedAt = -1;
};

struct Program : bench::BenchProgram {
    test::PgServer server;
    std::shared_ptr<TimingPrompter> timing = std::make_shared<TimingPrompter>();
    qint64 updatingAt = 0;
    bool inStep = false;
    std::vector<double> steps;
    bool ready = false;
    int n = 0;

    Program()
    {
        timing->clock.start();
        prompter = timing;
        firstStart();
        bench::fillLog(home.filePath(QStringLiteral("Logs/G4ABC.LOG")));
        QString why;
        if (!test::PgServer::available() || !server.start(&why) || !server.createLog(QStringLiteral("LOG"), &why)) {
            std::fprintf(stderr, "no PostgreSQL server: %s\n", qPrintable(why));
            return;
        }
        SecretStore::instance().set(QLatin1String(remotekeys::PasswordSecret), QLatin1String(test::PgServer::Password));
        const QString address = server.address();
        startFrame({}, true);
        // As the options dialog's Set Connection and Remote Database ON leave them.
        remotekeys::set(remotekeys::Address, address);
        remotekeys::set(remotekeys::Log, QStringLiteral("LOG"));
        remotekeys::set(remotekeys::Ip, QStringLiteral("127.0.0.1"));
        remotekeys::set(remotekeys::CopyOn, QStringLiteral("-1"));
        EntryCore* core = &form()->core();
        QObject::connect(core, &EntryCore::notificationChanged, [this, core] {
            // Other notices of the entry window come too: only the step's own
            // change from "Updating" to "Updated" is timed.
            if (core->txtRemoteLogActive == QLatin1String("Updating Remote Log")) {
                updatingAt = timing->clock.nsecsElapsed();
                inStep = true;
            } else if (inStep && core->txtRemoteLogActive == QLatin1String("Updated Remote Log")) {
                steps.push_back((timing->clock.nsecsElapsed() - updatingAt) / 1e6);
                inStep = false;
            }
        });
        ready = true;
    }

    LogForm* form() const { return qobject_cast<LogForm*>(frame->logEntry()->window()); }

    void type(int field, const QString& text) { bench::retype(form()->box(field), text); }

    // One QSO typed into the entry window and saved with END.
    void saveOne()
    {
        type(QsoField::Callsign, QStringLiteral("K%1XYZ").arg(++n));
        QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_Return);
        type(QsoField::Date, QStringLiteral("14/12/2026"));
        type(QsoField::STime, QStringLiteral("0930"));
        type(QsoField::Band, QStringLiteral("14.025"));
        type(QsoField::Mode, QStringLiteral("CW"));
        bench::press(form()->findChild<QPushButton*>(QStringLiteral("ENDButton")));
    }
};

// Built before any timing and destroyed while the application still stands
// (the frame's windows cannot outlive it).
Program& program() { return bench::programOf<Program>(); }

void BM_RemoteStep(benchmark::State& state)
{
    Program& p = program();
    if (!p.ready) {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    p.steps.clear();
    for (auto _ : state) {
        const size_t before = p.steps.size();
        p.saveOne();
        // The copy runs on its own thread: its end is told a moment later.
        RemoteCopy::shared().finishCopies(10000);
        if (p.steps.size() != before + 1) {
            for (const auto& shown : p.timing->shown())
                std::fprintf(stderr, "shown: %s\n", qPrintable(shown.text));
            std::fprintf(stderr, "label: %s, call box: %s\n", qPrintable(p.form()->core().txtRemoteLogActive),
                         qPrintable(p.form()->box(QsoField::Callsign)->text()));
            state.SkipWithError("a QSO was not copied");
            return;
        }
        state.SetIterationTime(p.steps.back() / 1000.0);
    }
    std::vector<double> ms = p.steps;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["worst_ms"] = ms.back();
    state.counters["server_rows"] = p.server.rows(QStringLiteral("SELECT count(*) FROM \"LOG\""))[0][0].toDouble();
}
BENCHMARK(BM_RemoteStep)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMillisecond);

void BM_ServerGoneToQuestion(benchmark::State& state)
{
    Program& p = program();
    if (!p.ready) {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    for (auto _ : state) {
        p.server.stop();
        p.timing->askedAt = -1;
        p.timing->answer(QMessageBox::No);
        p.saveOne();
        RemoteCopy::shared().finishCopies(20000);
        if (p.timing->askedAt < 0) {
            state.SkipWithError("the operator was not asked");
            return;
        }
        const double ms = (p.timing->askedAt - p.updatingAt) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        state.counters["to_question_ms"] = ms;
        QString why;
        p.server.startServer(&why);
    }
}
BENCHMARK(BM_ServerGoneToQuestion)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWithProgram<Program>(argc, argv); }
