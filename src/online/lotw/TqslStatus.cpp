/*
 * Turns what a TQSL run leaves behind into one status number and its text. SuccessReadFile scans
 * the standard-error report for the first Final Status line. tqslStatus prefers that number over
 * the process exit code. tqslStatusText maps the number to the wording of the automated log or of
 * the sign panel.
 */
#include "online/lotw/TqslStatus.h"

#include "settings/ErrorLog.h"

#include <QFile>

namespace qv {

std::optional<int> SuccessReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // A missing file is the ordinary case of no report and is not logged; only a file that
        // exists but cannot be opened is.
        if (f.exists() && ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmLoTWManager_func_sucessreadfile"), 75, f.errorString());
        return std::nullopt;
    }
    while (!f.atEnd()) {
        const QString line = QString::fromLocal8Bit(f.readLine());
        // Only the first matching line counts: whatever it yields is returned, and later lines are
        // never read.
        const qsizetype at = line.indexOf(QLatin1String("Final Status:"), 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        const qsizetype open = line.indexOf(QLatin1Char('('), at);
        if (open < 0)
            return kTqslUnknownStatus;
        // Everything after the first parenthesis is kept and every parenthesis removed. So "Final
        // Status: Success (0)" leaves "0" and gives 0, while "(abc)" fails to convert and gives
        // kTqslUnknownStatus.
        QString number = line.mid(open + 1);
        number.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        bool ok = false;
        const int n = number.trimmed().toInt(&ok);
        return ok ? n : kTqslUnknownStatus;
    }
    return std::nullopt;
}

int tqslStatus(const std::optional<int>& reported, const TqslEnd& end)
{
    if (reported)
        return *reported;
    // An exit code of 0 with no report is not taken as success: it falls to kTqslUnknownStatus, as
    // do a start failure and a crash.
    if (end.started && !end.crashed && end.exitCode != 0)
        return end.exitCode;
    return kTqslUnknownStatus;
}

QString tqslStatusText(int status, bool automated)
{
    struct Row {
        int status;
        const char* automated;
        const char* manual;
    };
    static const Row rows[] = {
        {0, "TQSL: SUCCESS", "SUCCESS"},
        {1, "TQSL: Cancelled by User", "Cancelled by User"},
        {2, "TQSL: Rejected by LoTW", "Rejected by LoTW"},
        {3, "TQSL: Unexpected response from LoTW", "Unexpected response from LoTW"},
        {4, "TQSL: TQSL Error", "TQSL error"},
        {5, "TQSL: TQSLlib eror", "TQSLlib eror"},
        {6, "TQSL: Unabled to open input file", "Unabled to open input file"},
        {7, "TQSL: Unabled to open output file", "Unabled to open output file"},
        {8, "TQSL: No QSO processed - duplicates", "No QSO processed - duplicates"},
        {9, "TQSL: Some QSO processed, duplicates ignored", "Some QSO processed, duplicates ignored"},
        {10, "TQSL: Command syntax error", "Command syntax error"},
        {11, "TQSL: No connection or LoTW offline", "No internet connection/LoTW offline"},
        {101, "QV: Error in function\"", "Error in function\""},
    };
    // A linear scan of the fixed table. Any status not listed, kTqslUnknownStatus included, gets
    // the "Unexpected error value" text.
    for (const Row& r : rows)
        if (r.status == status)
            return QString::fromLatin1(automated ? r.automated : r.manual);
    return automated ? QStringLiteral("TQSL: Unexpected error value") : QStringLiteral("Unexpected error value");
}

} // namespace qv
