#include "settings/ErrorLog.h"

#include "platform/ProgramFolder.h"

#include <QDateTime>
#include <QFile>

#include "quorvane_config.h"

namespace qv {

namespace {
bool g_errorLoggingOn = false;
}

bool ErrorLoggingOn() { return g_errorLoggingOn; }
void setErrorLoggingOn(bool on) { g_errorLoggingOn = on; }

// Placeholder line format; the print-zone layout is built with the text logs.
void ErrorLog(const QString& label, double number, const QString& description)
{
    QFile f(ProgramFolder::path(QStringLiteral("Errorlog.txt")));
    if (!f.open(QIODevice::Append))
        return;
    const QString line = QStringLiteral(QUORVANE_VERSION) + QLatin1Char(' ')
        + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss")) + QLatin1Char(' ')
        + label + QLatin1Char(' ') + QString::number(number) + QLatin1Char(' ') + description + QStringLiteral("\r\n");
    f.write(line.toLatin1());
}

} // namespace qv
