#pragma once

#include <QDateTime>
#include <QString>

namespace qv {

// Appends one line to Errorlog.txt in the program folder and closes it again:
// version, local time "DD/MM/YY HH:MM:SS" from column 15, label from column 43,
// the number as a printed Single, the description; print zones, Windows-1252,
// CRLF. Returns false when the error log cannot be written (a warning then goes
// to the program's standard error, as the error log itself is unreachable).
bool ErrorLog(const QString& label, double number, const QString& description);

// As ErrorLog, unless the error log already ends with the same label, number and
// description (a condition met again at every start is kept once).
bool ErrorLogUnlessRepeated(const QString& label, double number, const QString& description);

// The line ErrorLog writes for the given local time, without its line end.
QString errorLogLine(const QString& label, double number, const QString& description, const QDateTime& localTime);

// The program version as the error log writes it: major and minor joined by ".",
// with "." and the revision when the revision is above 0 ("7.3.57").
QString errorLogVersionText();

// Error_Logger of LOGOPTIONS: most error handlers write only while it is on.
bool ErrorLoggingOn();
void setErrorLoggingOn(bool on);

} // namespace qv
