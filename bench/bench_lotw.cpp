// The LoTW manager's passes on a log of 100,000 QSOs: writing the export file
// of the whole log, updating the log from a report of 10,000 confirmations
// ("Auto" ticked: no questions) with the longest pause between two event runs,
// and the LoTW user list: converting an activity file of 134,350 stations
// (the calls of cqrlog-data's lotw1.txt when installed, else made up) and
// 20,000 searches, half of them for calls not in the list.
#include "LogFill.h"

#include "entry/EntryContext.h"
#include "entry/lotw/LoTWUserList.h"
#include "logdb/LogDatabase.h"
#include "logdb/LogLayout.h"
#include "online/lotw/LoTWExport.h"
#include "online/lotw/LoTWLogUpdate.h"
#include "convert/ModeTable.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace qv {
namespace {

// The shared fixture for every benchmark here. It sets up a temporary program folder with the seed
// files, installs a scripted prompter, loads the mode table, creates the BENCH log and its LOG
// table, points the user configuration and log context at it, fills it and keeps one open
// connection in db.
struct Setup {
    QTemporaryDir dir;
    QString log;
    std::shared_ptr<Database> db;
    Setup()
    {
        ProgramFolder::setRoot(dir.path());
        ProgramFolder::setSeedDir(QStringLiteral(QV_SEED_DIR));
        ProgramFolder::prepare();
        Prompter::install(std::make_shared<ScriptedPrompter>());
        LoadModeTable();
        CreateLogDatabase(QStringLiteral("BENCH"), true);
        log = LogDatabasePath(QStringLiteral("BENCH"));
        CreateLogTable(log, QStringLiteral("LOG"));
        userConfig().LogDatabaseName = QStringLiteral("BENCH.LOG");
        logContext().LogFolderName = QStringLiteral("BENCH");
        logContext().LogTableName = QStringLiteral("LOG");
        bench::LogFill f;
        // The callsign, band and start-time expressions use the same formulas as reportOf, so the
        // report's records name QSOs in this log. For example, x = 130 gives K130AB on 144.3 (x %
        // 4 = 2, "2M" in the report) at 0210. Code 291 matches the report's DXCC field.
        f.callsign = "'K' || x || 'AB'";
        f.band = "CASE x % 4 WHEN 0 THEN 14.074 WHEN 1 THEN 7.01 WHEN 2 THEN 144.3 ELSE 21.2 END";
        f.sTime = "printf('%02d%02d', (x / 60) % 24, x % 60)";
        f.code = "291";
        bench::fillLog(log, f);
        db = Database::open(log);
    }
};

// A function-local static, built on the first call from whichever benchmark runs first. Its
// QTemporaryDir lives until the program exits.
Setup& setup()
{
    static Setup s;
    return s;
}

void BM_ExportWholeLog(benchmark::State& state)
{
    Setup& s = setup();
    LoTWExportHeader h;
    h.stationCallsign = QStringLiteral("G4ABC");
    h.logPath = s.log;
    h.logTable = QStringLiteral("LOG");
    h.now = QDateTime::currentDateTime();
    int written = 0;
    for (auto _ : state) {
        const LoTWExportOutcome out = writefile2(*s.db, QStringLiteral("LOG"), {}, h, true,
                                                 s.dir.filePath(QStringLiteral("Output/LoTW_G4ABC.adi")));
        // Records plus errors counts every QSO the export went through, whether or not it was
        // written.
        written = out.records + out.errors;
    }
    state.counters["qsos"] = written;
}
BENCHMARK(BM_ExportWholeLog)->Unit(benchmark::kMillisecond)->Iterations(3);

// Builds an LoTW status report: a fixed header, then `records` confirmation records with each
// field's length computed from its value, then the EOF marker. The header's NUMREC always says
// 10000, which matches the only call, reportOf(10000).
QByteArray reportOf(int records)
{
    QByteArray r = "ARRL Logbook of the World Status Report\nGenerated at 2026-12-15 12:00:00\nfor g4abc\n\n"
                   "<APP_LoTW_LASTQSL:19>2026-12-01 14:05:59\n<APP_LoTW_NUMREC:5>10000\n<eoh>\n";
    for (int i = 1; i <= records; ++i) {
        // Every tenth QSO of the log, on its band.
        const int x = i * 10;
        // The same order as the band CASE in Setup, indexed by the same x % 4.
        const char* bands[] = {"20M", "40M", "2M", "15M"};
        const QDate d = QDate(2000, 1, 1).addDays(x % 9000);
        // Hours and minutes are zero-padded to two digits, and "00" seconds are appended at
        // TIME_ON, giving six digits.
        const QByteArray time = QStringLiteral("%1%2").arg((x / 60) % 24, 2, 10, QLatin1Char('0')).arg(x % 60, 2, 10, QLatin1Char('0')).toLatin1();
        const QByteArray call = "K" + QByteArray::number(x) + "AB";
        r += "<STATION_CALLSIGN:5>G4ABC\n<CALL:" + QByteArray::number(call.size()) + ">" + call + "\n<BAND:"
            + QByteArray::number(qstrlen(bands[x % 4])) + ">" + bands[x % 4] + "\n<MODE:2>CW\n<QSO_DATE:8>"
            + d.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "\n<TIME_ON:6>" + time + "00\n<QSL_RCVD:1>Y\n<DXCC:3>291\n<CQZ:2>05\n<eor>\n";
    }
    return r + "<APP_LoTW_EOF>\n";
}

void BM_UpdateFromReport(benchmark::State& state)
{
    Setup& s = setup();
    const QString path = s.dir.filePath(QStringLiteral("Output/lotwreport.adi"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(reportOf(10000));
    }
    qint64 longestGap = 0;
    // -2 stays only if no gap over 50 ms was ever seen.
    int longestAt = -2;   // records checked when the longest gap ended; -1: at the end
    int updated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed: clearing QSLIn gives each iteration the same confirmations to apply.
        s.db->exec(QStringLiteral("UPDATE LOG SET QSLIn = 'N'"));
        state.ResumeTiming();
        LoTWUpdateOptions o;
        o.autoUpdate = true;
        o.automated = true;
        o.today = QDate::currentDate();
        QElapsedTimer gap;
        gap.start();
        // The pass calls this between records. Only after more than 50 ms without an event run
        // does it record the gap, run events and restart the timer, so shorter gaps are never
        // counted. longestGap is not reset per iteration, so it holds the maximum over both runs.
        o.between = [&](int checked, int) {
            if (gap.elapsed() > 50) {
                // Compared before the maximum is updated, so longestAt marks where a new longest
                // gap ended.
                if (gap.elapsed() > longestGap)
                    longestAt = checked;
                longestGap = qMax(longestGap, gap.elapsed());
                QCoreApplication::processEvents();
                gap.restart();
            }
        };
        const LoTWUpdateOutcome out = Processfile2(*s.db, QStringLiteral("LOG"), path, o);
        // The stretch from the last event run to the end of the pass also counts, marked -1.
        if (gap.elapsed() > longestGap)
            longestAt = -1;
        longestGap = qMax(longestGap, gap.elapsed());
        updated = out.updated;
    }
    state.counters["updated"] = updated;
    state.counters["longest_gap_ms"] = double(longestGap);
    state.counters["longest_gap_at"] = double(longestAt);
}
BENCHMARK(BM_UpdateFromReport)->Unit(benchmark::kMillisecond)->Iterations(2);

// Reads cqrlog's lotw1.txt, one call per non-blank line, if it opens. It then pads with made-up
// K<i>AB calls up to 134,350; a longer file adds none. Every call gets the same date and time in
// the CSV. `calls` is returned for the searches.
QByteArray activityFile(QStringList& calls)
{
    QFile cq(QStringLiteral("/usr/share/cqrlog/ctyfiles/lotw1.txt"));
    if (cq.open(QIODevice::ReadOnly))
        for (const QByteArray& line : cq.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                calls << QString::fromLatin1(line.trimmed());
    // Numbering starts at the count already read, e.g. an empty file gives K0AB to K134349AB.
    for (int i = calls.size(); i < 134350; ++i)
        calls << QStringLiteral("K%1AB").arg(i);
    QByteArray csv;
    for (const QString& c : calls)
        csv += c.toLatin1() + ",2026-11-01,10:22:33\n";
    return csv;
}

void BM_ConvertUserList(benchmark::State& state)
{
    setup();
    logContext().LoTWUserListPath = ProgramFolder::path(QStringLiteral("Data/lotw1.txt"));
    QStringList calls;
    const QByteArray csv = activityFile(calls);
    for (auto _ : state) {
        // Untimed rewrite, so each timed conversion starts from the same CSV.
        state.PauseTiming();
        QFile f(ProgramFolder::path(QStringLiteral("Data/lotw-user-activity.csv")));
        f.open(QIODevice::WriteOnly);
        f.write(csv);
        f.close();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ConvertLoTWUserList());
    }
    state.counters["stations"] = calls.size();
}
BENCHMARK(BM_ConvertUserList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SearchUserList20k(benchmark::State& state)
{
    setup();
    logContext().LoTWUserListPath = ProgramFolder::path(QStringLiteral("Data/lotw1.txt"));
    QStringList calls;
    const QByteArray csv = activityFile(calls);
    QFile f(ProgramFolder::path(QStringLiteral("Data/lotw-user-activity.csv")));
    f.open(QIODevice::WriteOnly);
    f.write(csv);
    f.close();
    ConvertLoTWUserList();
    SearchLoTWTextList(QStringLiteral("G4ABC"));   // the list read once, as the first spot does
    QStringList asked;
    // Odd i asks for a listed call (i = 1 gives calls[7]), even i a ZZ<i>ZZ call (i = 2 gives
    // ZZ2ZZ).
    for (int i = 0; i < 20000; ++i)
        asked << (i % 2 ? calls[(i * 7) % calls.size()] : QStringLiteral("ZZ%1ZZ").arg(i));
    int found = 0;
    for (auto _ : state) {
        // Reset per iteration, so the counter reports the last pass.
        found = 0;
        for (const QString& c : asked)
            found += SearchLoTWTextList(c);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_SearchUserList20k)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace qv

int main(int argc, char** argv)
{
    // The QApplication exists before any benchmark builds Qt objects or runs events.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
