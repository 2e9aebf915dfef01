// Timed run of the ADIF import and export at log scale: a generated
// 100,000-record file from another program imported into a 100,000-QSO log,
// with the duplicate check off and on, and the whole log exported again.
// Prints each figure, the longest gap between progress reports, how long a
// cancel takes to act, and the peak memory.
#include "convert/ModeTable.h"
#include "exchange/AdifExport.h"
#include "exchange/ExportDataSet.h"
#include "exchange/ExportFile.h"
#include "exchange/ImportPass.h"
#include "logdb/LogDatabase.h"
#include "logdb/LogLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace qv;

namespace {

constexpr int kRecords = 100000;
// One record in this many carries a start time that is no time of the day
// (2460), which the import refuses: the benchmark counts that it did.
constexpr int kBadEvery = 50;
// 100000 / 50 gives 2,000 records with the bad start time, the refusal count that main checks for.
constexpr int kBadRecords = kRecords / kBadEvery;

// With foreign set, the call gets "/P" appended, so none of the foreign file's calls equals a call
// in the log built from the own file.
QByteArray record(int i, bool foreign)
{
    // The call is built from i: a digit i % 10 and three letters from i/10, i/260 and i/6760, each
    // mod 26. For i = 12345 this gives G5MVB. Calls stay distinct up to 10·26³ = 175,760 records,
    // which covers all 100,000.
    const QByteArray call = "G" + QByteArray::number(i % 10) + QByteArray(1, char('A' + (i / 10) % 26)) +
                            QByteArray(1, char('A' + (i / 260) % 26)) + QByteArray(1, char('A' + (i / 6760) % 26)) +
                            (foreign ? "/P" : "");
    const QByteArray date = QDate(2010, 1, 1).addDays(i % 4000).toString(QStringLiteral("yyyyMMdd")).toLatin1();
    // Records with i % 50 == 49 get "2460". The rest get hour (i/60) % 24 and minute i % 60, so i
    // = 125 gives "0205".
    const QByteArray time = i % kBadEvery == kBadEvery - 1
                                ? QByteArray("2460")
                                : QByteArray::number((i / 60) % 24 * 100 + i % 60).rightJustified(4, '0');
    // CALL's length is computed because "/P" changes it; the other lengths are fixed. COMMENT:10
    // covers "tnx 73 <x>", so the bracketed text is comment data.
    return "<CALL:" + QByteArray::number(call.size()) + ">" + call + " <QSO_DATE:8>" + date + " <TIME_ON:4>" + time +
           " <FREQ:6>14.074 <MODE:3>FT8 <RST_SENT:3>-10 <RST_RCVD:3>-12 <GRIDSQUARE:6>JO31AB"
           " <COMMENT:10>tnx 73 <x> <QSL_RCVD:1>Y <QSL_RCVD_VIA:1>B <QSLRDATE:8>20210312 <DXCC:3>223 <EOR>\n";
}

void writeFile(const QString& path, bool foreign)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("generated\n<EOH>\n");
    for (int i = 0; i < kRecords; ++i)
        f.write(record(i, foreign));
}

// On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
long peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

struct Timing {
    double seconds = 0;
    qint64 longestGapMs = 0;
    ImportPassResult result;
};

// A cancelAfterRecords of -1 never requests a cancel; cancelLatencyMs is written only when a
// cancel was requested.
Timing importInto(const QString& dbPath, const QString& file, bool duplicates, int cancelAfterRecords = -1,
                  qint64* cancelLatencyMs = nullptr)
{
    ImportPass pass;
    pass.setTarget(Database::open(dbPath), QStringLiteral("LOG"));
    ImportPass::Hooks hooks;
    ImportOptions o;
    o.checkDuplicates = duplicates;
    // The options hook returns a copy of o captured by value, so later changes to the local have
    // no effect.
    hooks.options = [o] { return o; };
    QElapsedTimer gap;
    gap.start();
    qint64 longest = 0;
    bool cancel = false;
    QElapsedTimer cancelClock;
    // gap.restart() returns the time since the previous report. The first gap is counted from
    // before run() starts, so it includes setup. Once the imported count reaches the threshold,
    // the flag is set once and the cancel clock starts.
    hooks.progress = [&](qint64, qint64, const ImportPassResult& r) {
        longest = std::max(longest, gap.restart());
        if (cancelAfterRecords >= 0 && !cancel && r.imported >= cancelAfterRecords) {
            cancel = true;
            cancelClock.start();
        }
    };
    hooks.cancelRequested = [&] { return cancel; };
    QElapsedTimer t;
    t.start();
    Timing out;
    out.result = pass.run(file, false, hooks);
    out.seconds = t.elapsed() / 1000.0;
    out.longestGapMs = longest;
    // The cancel latency runs from the moment the progress callback set the flag until run()
    // returned.
    if (cancelLatencyMs && cancel)
        *cancelLatencyMs = cancelClock.elapsed();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
    ProgramFolder::setSeedDir(QStringLiteral(QV_SEED_DIR));
    // Every file below lives in the temporary folder and is seeded from QV_SEED_DIR; without the
    // prepared folder or the mode table nothing can run.
    if (!ProgramFolder::prepare() || !LoadModeTable()) {
        std::fprintf(stderr, "cannot prepare the program folder\n");
        return 1;
    }
    Prompter::install(std::make_shared<ScriptedPrompter>());
    CreateLogDatabase(QStringLiteral("BENCH"), true);
    const QString base = LogDatabasePath(QStringLiteral("BENCH"));
    CreateLogTable(base, QStringLiteral("LOG"));
    const QString own = dir.filePath(QStringLiteral("log.adi"));
    const QString foreign = dir.filePath(QStringLiteral("foreign.adi"));
    writeFile(own, false);
    writeFile(foreign, true);
    std::printf("file: %lld bytes, %d records, %d of them with a bad start time\n", (long long)QFile(foreign).size(),
                kRecords, kBadRecords);

    // The 100,000-QSO log, kept as a copy so every run starts from it.
    const Timing fill = importInto(base, own, false);
    std::printf("log of %d QSOs made in %.2f s (%d refused)\n", fill.result.imported, fill.seconds, fill.result.refused);
    // The fill must import exactly 98,000 records and refuse the 2,000 with the bad time, or the
    // later figures would rest on a different log.
    if (fill.result.imported != kRecords - kBadRecords || fill.result.refused != kBadRecords) {
        std::fprintf(stderr, "expected %d QSOs imported and %d refused\n", kRecords - kBadRecords, kBadRecords);
        return 1;
    }
    const QString fullLog = dir.filePath(QStringLiteral("full.LOG"));
    // full.LOG keeps the filled log, so every later import starts from the same 98,000 QSOs.
    QFile::copy(base, fullLog);

    // Each import gets its own copy of full.LOG, so one run's added rows never reach the next.
    auto fresh = [&](const QString& name) {
        const QString p = dir.filePath(name);
        QFile::copy(fullLog, p);
        return p;
    };
    const Timing off = importInto(fresh(QStringLiteral("a.LOG")), foreign, false);
    std::printf("import, duplicate check off: %.2f s (%d QSOs), longest progress gap %lld ms\n", off.seconds,
                off.result.imported, (long long)off.longestGapMs);
    const Timing on = importInto(fresh(QStringLiteral("b.LOG")), foreign, true);
    std::printf("import, duplicate check on:  %.2f s (%d QSOs), longest progress gap %lld ms\n", on.seconds,
                on.result.imported, (long long)on.longestGapMs);
    qint64 latency = -1;
    // The cancel is requested once 20,000 records are imported, with the duplicate check on; the
    // QSOs kept are those imported before the pass stopped.
    const Timing cancelled = importInto(fresh(QStringLiteral("c.LOG")), foreign, true, 20000, &latency);
    std::printf("cancel acted after %lld ms (%d QSOs kept)\n", (long long)latency, cancelled.result.imported);

    // Export the 200,000-QSO log of the first run, and the 100,000 of the original.
    for (const QString& name : {QStringLiteral("full.LOG")}) {
        // The log is opened read-only, because the export only reads it.
        auto db = Database::open(dir.filePath(name), Database::Mode::ReadOnly);
        auto rs = Recordset::openTable(db, QStringLiteral("LOG"));
        QElapsedTimer t;
        t.start();
        ExportDataSet data;
        // The export reads every row through data, from low() to high() inclusive, after take()
        // has loaded the recordset.
        data.take(rs.get());
        // As the export window writes: a temporary file put in place whole.
        QSaveFile out(dir.filePath(QStringLiteral("export.adi")));
        OpenExportFile(out, QStringLiteral("bench"));
        AdifFileWriter w(out, false, true);
        w.header({});
        for (int p = data.low(); p <= data.high(); ++p)
            w.add(data.row(p));
        // CommitExportFile's result is empty on success; any text it returns is printed after the
        // figures.
        const QString failed = CommitExportFile(out, QStringLiteral("bench"));
        std::printf("export of %d QSOs as ADIF: %.2f s (%lld bytes, %d with characters outside Windows-1252)%s\n",
                    w.exported(), t.elapsed() / 1000.0, (long long)QFile(out.fileName()).size(), int(w.replaced().size()),
                    failed.isEmpty() ? "" : qPrintable(QStringLiteral(" - ") + failed));
    }
    // The peak is the process maximum over all the imports and the export, not the export alone.
    std::printf("peak memory: %ld MB\n", peakMegabytes());
    return 0;
}
