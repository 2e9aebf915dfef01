/*
 * Builds one error-log line and appends it to Errorlog.txt in the program folder. errorLogLine
 * places the version, local time, label, number and description in print zones. ErrorLog encodes
 * that line in Windows-1252, adds CRLF and appends it. ErrorLogUnlessRepeated first reads the end
 * of the file and skips a line repeating the last one. The on/off switch is only stored here;
 * these writers never consult it.
 */
#include "settings/ErrorLog.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "settings/Cp1252.h"
#include "settings/PrintZones.h"
#include "settings/SafeFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QtGlobal>

#include "quorvane_config.h"

namespace qv {

namespace {
// Process-wide and off until setErrorLoggingOn(true); nothing here reads it before writing.
bool g_errorLoggingOn = false;
}

bool ErrorLoggingOn() { return g_errorLoggingOn; }
void setErrorLoggingOn(bool on) { g_errorLoggingOn = on; }

QString errorLogVersionText()
{
    QString v = QString::number(QUORVANE_VERSION_MAJOR) + QLatin1Char('.') + QString::number(QUORVANE_VERSION_MINOR);
    if (QUORVANE_VERSION_PATCH > 0)
        v += QLatin1Char('.') + QString::number(QUORVANE_VERSION_PATCH);
    return v;
}

namespace {

// One failure is one line: a description that spans lines (a database
// server's message with its context) is folded onto one, each break a blank.
QString oneLine(const QString& text)
{
    // Takes a run of breaks together with the whitespace around it, so "a \r\n  b" becomes "a b"
    // rather than "a  b"; trimmed() then drops a blank left by a break at either end.
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n\\x0B\\x0C\\x{85}\\x{2028}\\x{2029}]+\\s*"));
    if (!text.contains(breaks))
        return text;
    QString t = text;
    return t.replace(breaks, QStringLiteral(" ")).trimmed();
}

} // namespace

QString errorLogLine(const QString& label, double number, const QString& description, const QDateTime& localTime)
{
    return ZoneLine()
        .add(errorLogVersionText())
        .add(localTime.toString(QStringLiteral("dd/MM/yy HH:mm:ss")))
        .add(oneLine(label))
        .add(printedSingle(number))
        .add(oneLine(description))
        .text();
}

bool ErrorLog(const QString& label, double number, const QString& description)
{
    const QString line = errorLogLine(label, number, description, Clock::nowLocal());
    FileFailure failure;
    // On failure the line goes to the warning output instead, so the text is not lost entirely.
    if (!appendToFile(ProgramFolder::path(QStringLiteral("Errorlog.txt")), toCp1252(line + QStringLiteral("\r\n")), &failure)) {
        qWarning("Error log not written (%s): %s", qPrintable(failure.description), qPrintable(line));
        return false;
    }
    return true;
}

bool ErrorLogUnlessRepeated(const QString& label, double number, const QString& description)
{
    const QString path = ProgramFolder::path(QStringLiteral("Errorlog.txt"));
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        // Only the end of the file matters.
        if (f.size() > 4096)
            f.seek(f.size() - 4096);
        const QList<QByteArray> lines = f.readAll().split('\n');
        QByteArray last;
        // Walks back past empty pieces (a file ending in CRLF leaves one) to the last line with
        // text; a line cut by the 4096-byte seek can only be the first piece, never the one
        // compared.
        for (auto it = lines.crbegin(); it != lines.crend() && last.isEmpty(); ++it)
            last = it->trimmed();
        // The version and time stand before the label; what follows is compared.
        const QString line = errorLogLine(label, number, description, Clock::nowLocal());
        // Index 42 is column 43: the 17-character time starts at index 14 and ends at 31, so the
        // next zone starts at 42 while the version fits in its 14 columns.
        const QByteArray tail = toCp1252(line.mid(42)).trimmed();
        // An empty tail would match any line, so it never counts as a repeat.
        if (!last.isEmpty() && last.size() >= tail.size() && last.endsWith(tail) && !tail.isEmpty())
            return true;
    }
    return ErrorLog(label, number, description);
}

} // namespace qv
