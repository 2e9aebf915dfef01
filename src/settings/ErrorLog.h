#pragma once

#include <QString>

namespace qv {

// Appends one line to Errorlog.txt in the program folder and closes it again.
void ErrorLog(const QString& label, double number, const QString& description);

// Error_Logger of LOGOPTIONS: most error handlers write only while it is on.
bool ErrorLoggingOn();
void setErrorLoggingOn(bool on);

} // namespace qv
