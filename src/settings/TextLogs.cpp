/*
 * Appends single lines to text log files in the program folder. Each public function formats its
 * line and hands it to appendLine, which adds CRLF, converts the text to Windows-1252 and appends
 * it to the named file. DXCTelnetLog and BeaconErrorLog go through appendOrLog, which records a
 * failure in the error log. ErrorCallLog and LCRLog only return the result. lcrLogLine builds the
 * LCR line on its own, so the line can be produced without writing it.
 */
#include "settings/TextLogs.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "settings/Cp1252.h"
#include "settings/ErrorLog.h"
#include "settings/PrintZones.h"
#include "settings/SafeFile.h"

namespace qv {

namespace {

bool appendLine(const QString& fileName, const QString& line, FileFailure* failure = nullptr)
{
    return appendToFile(ProgramFolder::path(fileName), toCp1252(line + QStringLiteral("\r\n")), failure);
}

// These two log their own failure whatever the error-logging switch says.
bool appendOrLog(const QString& fileName, const QString& line, const QString& label)
{
    FileFailure failure;
    if (appendLine(fileName, line, &failure))
        return true;
    ErrorLog(label, failure.number, failure.description);
    return false;
}

} // namespace

bool ErrorCallLog(const QString& text)
{
    return appendLine(QStringLiteral("ErrorCallLog.txt"), text);
}

bool DXCTelnetLog(const QString& text)
{
    const QString line = ZoneLine().add(Clock::nowLocal().toString(QStringLiteral("dd/MM/yy"))).add(text).text();
    return appendOrLog(QStringLiteral("DXCTelnetLog.txt"), line, QStringLiteral("sub_DXCTelnetLog"));
}

bool BeaconErrorLog(const QString& callsign, double frequencyMHz, const QString& text1, const QString& text2,
                    const QString& status)
{
    const QString line = ZoneLine()
                             .add(Clock::nowLocal().toString(QStringLiteral("dd/MM/yy HH:mm:ss")))
                             .add(callsign)
                             .add(formatHashPoint4(frequencyMHz))
                             .add(status)
                             .add(text1)
                             .add(text2)
                             .text();
    return appendOrLog(QStringLiteral("BeaconErrorReport.txt"), line, QStringLiteral("sub_BeaconErrorLog"));
}

QString lcrLogLine(const QString& status, const QString& callsign, const QString& message, QString& extra)
{
    // Cut or padded to exactly 14 characters, so "AB1" becomes "AB1" followed by eleven blanks.
    const QString call = callsign.left(14).leftJustified(14, QLatin1Char(' '));
    // An ERROR line keeps the whole message, carriage returns included, and leaves extra
    // untouched.
    if (status.compare(QLatin1String("ERROR"), Qt::CaseInsensitive) == 0)
        return status + QStringLiteral(":  ") + call + message;
    QString line = status + QStringLiteral(":   ") + call;
    const qsizetype cr = message.indexOf(QLatin1Char('\r'));
    line += cr < 0 ? message : message.left(cr);
    if (!extra.isEmpty()) {
        // Written back through the reference, so the caller sees the prefixed form. For example,
        // message "hi\rthere" with extra "x" gives a line ending "hi; x", and extra becomes "; x".
        extra = QStringLiteral("; ") + extra;
        line += extra;
    }
    return line;
}

bool LCRLog(const QString& status, const QString& callsign, const QString& message, QString& extra)
{
    return appendLine(QStringLiteral("LCRlog.txt"), lcrLogLine(status, callsign, message, extra));
}

bool LCRLog(const QString& status, const QString& callsign, const QString& message, const QString& extra)
{
    // Copies extra so the const overload can reuse the reference version without changing the
    // caller's string.
    QString copy = extra;
    return LCRLog(status, callsign, message, copy);
}

} // namespace qv
