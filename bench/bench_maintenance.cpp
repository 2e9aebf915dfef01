// File maintenance on a log of 100,000 QSOs: "Transfer LOG Database" to another
// installation's folder (replacing the copy there, as a repeated transfer does),
// the back-up of the log, and the repair's integrity check of a sound log.
#include "LogFill.h"
#include "logdb/DatabaseRepair.h"
#include "logdb/LogBackup.h"
#include "logdb/LogDatabase.h"
#include "logdb/Transfers.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "settings/UserConfig.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace qv {
namespace {

struct BigLog {
    QTemporaryDir dir;
    QTemporaryDir away;
    QString path;
    BigLog()
    {
        ProgramFolder::setRoot(dir.path());
        ProgramFolder::setSeedDir(QStringLiteral(QV_SEED_DIR));
        ProgramFolder::prepare();
        // Every question is answered with its first button (Ok, Yes: replace).
        Prompter::install(std::make_shared<ScriptedPrompter>());
        CreateLogDatabase(QStringLiteral("BENCH"), true);
        path = dir.path() + QStringLiteral("/Logs/BENCH.LOG");
        CreateLogTable(path, QStringLiteral("LOG"));
        bench::fillLog(path);
        userConfig().LogDatabaseName = QStringLiteral("BENCH.LOG");
        QDir().mkpath(away.path() + QStringLiteral("/Quorvane/Logs"));
    }
};

BigLog& bigLog()
{
    static BigLog log;
    return log;
}

void BM_TransferLog100k(benchmark::State& state)
{
    BigLog& log = bigLog();
    TransferLinks links;
    links.logDatabaseName = QStringLiteral("BENCH.LOG");
    for (auto _ : state)
        Transfers(links).backuplogDB(log.away.path() + QStringLiteral("/Quorvane"));
}
BENCHMARK(BM_TransferLog100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BackupLog100k(benchmark::State& state)
{
    BigLog& log = bigLog();
    for (auto _ : state)
        BackupLogFiles(true, log.away.path() + QStringLiteral("/Backup"), QStringLiteral("LOG"));
}
BENCHMARK(BM_BackupLog100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RepairCheckSound100k(benchmark::State& state)
{
    BigLog& log = bigLog();
    for (auto _ : state)
        benchmark::DoNotOptimize(RepairDatabase(log.path).kind);
}
BENCHMARK(BM_RepairCheckSound100k)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace qv
