// Timed eQSL and Club Log exports of a 100,000-QSO log, as the export window
// makes them: the selection (the eQSL queries, or the copy of the open log for
// Club Log), every QSO written through its writer into a file put in place
// whole, and for the tagged file the marking of every QSO written. Target:
// each under 3 s.
#include "LogFill.h"

#include "convert/ModeTable.h"
#include "exchange/EqslSelection.h"
#include "exchange/ExportDataSet.h"
#include "exchange/ExportFile.h"
#include "exchange/OnlineAdifWriters.h"
#include "logdb/LogDatabase.h"
#include "logdb/LogLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace qv;

namespace {

struct Run {
    double seconds = 0;
    int exported = 0;
    int marked = 0;
    qint64 bytes = 0;
    QString failed;
};

Run exportKind(const QString& logPath, OnlineExportKind kind, const QString& out)
{
    Run r;
    QElapsedTimer t;
    t.start();
    auto db = Database::open(logPath);
    ExportDataSet data;
    if (kind == OnlineExportKind::ClubLog) {
        auto rs = Recordset::openTable(db, QStringLiteral("LOG"));
        data.take(rs.get());
    } else {
        data.take(eqslSelection(*db, QStringLiteral("LOG"), kind == OnlineExportKind::EqslTagged));
    }
    QSaveFile file(out);
    OpenExportFile(file, QStringLiteral("bench"));
    OnlineAdifOptions o;
    o.includeEmptyReports = true;
    OnlineAdifWriter w(file, kind, o);
    OnlineAdifHeader h;
    h.kind = kind;
    w.header(h);
    for (int p = 0; p < data.count(); ++p)
        w.add(data.row(p));
    r.failed = CommitExportFile(file, QStringLiteral("bench"));
    if (kind == OnlineExportKind::EqslTagged)
        r.marked = markEqslSent(*db, QStringLiteral("LOG"), w.writtenQsoNumbers(), QDate::currentDate());
    r.seconds = t.elapsed() / 1000.0;
    r.exported = w.exported();
    r.bytes = QFile(out).size();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
    ProgramFolder::setSeedDir(QStringLiteral(QV_SEED_DIR));
    if (!ProgramFolder::prepare() || !LoadModeTable()) {
        std::fprintf(stderr, "cannot prepare the program folder\n");
        return 1;
    }
    Prompter::install(std::make_shared<ScriptedPrompter>());
    CreateLogDatabase(QStringLiteral("BENCH"), true);
    const QString log = LogDatabasePath(QStringLiteral("BENCH"));
    CreateLogTable(log, QStringLiteral("LOG"));
    bench::LogFill fill;
    // Every third QSO is tagged for eQSL.
    fill.qslOut = "CASE WHEN x % 3 = 0 THEN 'BE' ELSE 'B' END";
    if (!bench::fillLog(log, fill))
        return 1;
    const struct {
        OnlineExportKind kind;
        const char* name;
    } kinds[] = {{OnlineExportKind::Eqsl, "eQSL"},
                 {OnlineExportKind::EqslTagged, "eQSL tagged (and marking)"},
                 {OnlineExportKind::ClubLog, "Club Log"}};
    int failures = 0;
    for (const auto& k : kinds) {
        const Run r = exportKind(log, k.kind, dir.filePath(QStringLiteral("out.adi")));
        std::printf("%-28s %6.2f s  %6d QSOs written, %6d marked, %9lld bytes%s\n", k.name, r.seconds, r.exported,
                    r.marked, (long long)r.bytes, r.failed.isEmpty() ? "" : qPrintable(QStringLiteral(" - ") + r.failed));
        failures += r.failed.isEmpty() && r.seconds < 3.0 ? 0 : 1;
    }
    std::printf("%s\n", failures == 0 ? "all under 3 s" : "TARGET MISSED");
    return failures == 0 ? 0 : 2;
}
