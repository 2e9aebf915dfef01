// The prefix database manager on a Club Log country file of 25,000 callsign
// exceptions made from the shipped prefix database: LOAD FILE (the file read),
// and START with Prompt off where 1,000 exceptions are new, the window's events
// let through after each one as the window does (a 1 ms heartbeat timer runs
// alongside; its worst lateness is reported as heartbeat_late_ms).
#include "callsign/release/ClubLogExceptions.h"
#include "callsign/release/PrefixMerge.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace qv {
namespace {

// Builds, once, the whole program folder these benchmarks run in, and writes the country file into
// it. It seeds the folder and installs a scripted prompter, so nothing waits on a real dialog. It
// then writes up to 24,000 exceptions taken from the seeded prefix database and tops the file up
// to 25,000 with new calls.
struct CountryFile {
    QTemporaryDir dir;
    QString xml;
    QString live;
    CountryFile()
    {
        ProgramFolder::setRoot(dir.path());
        ProgramFolder::setSeedDir(QStringLiteral(QV_SEED_DIR));
        ProgramFolder::prepare();
        Prompter::install(std::make_shared<ScriptedPrompter>());
        live = dir.filePath(QStringLiteral("Data/Prefix.MDB"));
        xml = dir.filePath(QStringLiteral("Data/cty.xml"));
        QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<clublog date=\"2026-12-01T00:00:00+00:00\">\n<exceptions>\n";
        int record = 0;
        // Records are numbered from 1 by the pre-increment. Start and end must be bare yyyy-MM-dd
        // dates, because the time and offset are appended here, and this is why the values read
        // below are cut to 10 characters.
        auto add = [&](const QString& call, int adif, const QString& cqz, const QString& start, const QString& end) {
            out += QStringLiteral("<exception record=\"%1\"><call>%2</call><entity>X</entity><adif>%3</adif><cqz>%4</cqz>"
                                  "<cont>NA</cont><long>0</long><lat>0</lat><start>%5T00:00:00+00:00</start>"
                                  "<end>%6T00:00:00+00:00</end></exception>\n")
                       .arg(++record)
                       .arg(call)
                       .arg(adif)
                       .arg(cqz, start, end)
                       .toUtf8();
        };
        {
            // The read-only handle lives only in this block, so it is released before the
            // benchmarks copy the live file.
            auto db = Database::open(live, Database::Mode::ReadOnly);
            QSqlQuery q = db->exec(QStringLiteral("SELECT PX, Code, CQZ, \"Date\", DelDate FROM UserCallsigns"));
            // Stops at 24,000 records or when the table runs out. If the table holds fewer rows,
            // the loop below adds more than 1,000 new calls to reach 25,000.
            while (q.next() && record < 24000)
                add(q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString().left(10),
                    q.value(4).toString().left(10));
        }
        for (int i = 0; record < 25000; ++i)
            add(QStringLiteral("K%1NEW").arg(i), 291, QStringLiteral("4"), QStringLiteral("2026-01-01"), QStringLiteral("2030-12-31"));
        out += "</exceptions>\n</clublog>\n";
        QFile f(xml);
        f.open(QIODevice::WriteOnly);
        f.write(out);
    }
};

CountryFile& countryFile()
{
    // A function-local static builds the folder and file on first use, and both benchmarks share
    // them. The temporary folder is removed at program exit.
    static CountryFile f;
    return f;
}

void BM_LoadFile25k(benchmark::State& state)
{
    CountryFile& f = countryFile();
    size_t n = 0;
    for (auto _ : state)
        n = readClubLogExceptions(f.xml).exceptions.size();
    state.counters["exceptions"] = double(n);
}
BENCHMARK(BM_LoadFile25k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartPromptOff1000New(benchmark::State& state)
{
    CountryFile& f = countryFile();
    // Read once outside the loop, so only the merge and commit are timed.
    const std::vector<ClubLogException> exceptions = readClubLogExceptions(f.xml).exceptions;
    const QString copy = f.dir.filePath(QStringLiteral("Data/PrefixData.tpl"));
    qint64 worst = 0;
    int added = 0;
    for (auto _ : state) {
        // Untimed reset: each iteration starts from a fresh copy of the live database, so the same
        // new calls are added again every time.
        state.PauseTiming();
        QFile::remove(copy);
        Database::removeSideFiles(copy);
        Database::copyFile(f.live, copy);
        state.ResumeTiming();
        QElapsedTimer beat;
        beat.start();
        QTimer heartbeat;
        heartbeat.setInterval(1);
        heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            // restart() returns the milliseconds since the previous tick, so worst is the longest
            // gap between ticks. It is kept across iterations, so the counter is the maximum over
            // all of them.
            worst = std::max(worst, beat.restart());
        });
        heartbeat.start();
        PrefixMerge merge(copy, f.dir.filePath(QStringLiteral("PrefixUpdateReport.txt")));
        // With prompting off, mergeOne asks nothing and works through every exception without
        // stopping.
        merge.prompt = false;
        for (const ClubLogException& e : exceptions) {
            merge.mergeOne(e);
            // Without this the timer's ticks would wait until the loop ended, and the lateness
            // would measure the whole merge.
            QCoreApplication::processEvents();
        }
        merge.commit();
        heartbeat.stop();
        // Only the last iteration's count is reported.
        added = merge.counts().added;
    }
    state.counters["added"] = added;
    state.counters["heartbeat_late_ms"] = double(worst);
}
BENCHMARK(BM_StartPromptOff1000New)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace qv
