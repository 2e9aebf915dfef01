/*
 * Builds the fixed texts of the start-up from settings values and the compiled-in version numbers,
 * and holds the one program-wide StartupValues object that the splash fills. Each text function
 * only joins strings and keeps no state.
 */
#include "mainwindow/StartupTexts.h"

#include "quorvane_config.h"

namespace qv {

namespace startup {

QString anniversaryText(int year)
{
    // The number is the year less 2000, so it grows by one each calendar year and is zero or
    // negative for an earlier clock.
    return QStringLiteral("~   ") + QString::number(year - 2000) + QStringLiteral(" Years   ~");
}

QString nameLabel(const QString& operatorCallsign, const QString& operatorName)
{
    return operatorCallsign + QStringLiteral("   ") + operatorName;
}

QString programVersion(bool withRevision)
{
    QString v = QString::number(QUORVANE_VERSION_MAJOR) + QLatin1Char('.') + QString::number(QUORVANE_VERSION_MINOR);
    // The revision is added only when asked for and above zero, so a zero revision gives just
    // major.minor.
    if (withRevision && QUORVANE_VERSION_PATCH > 0)
        v += QLatin1Char('.') + QString::number(QUORVANE_VERSION_PATCH);
    return v;
}

QString versionLabel()
{
    return QStringLiteral("v ") + programVersion(true);
}

QString agentText()
{
    return QStringLiteral("Quorvanev") + programVersion(true);
}

QString printPromptText()
{
    // The lines are separated by a lone CR with no LF.
    return QStringLiteral("DATA FROM SELECTED ROW TO LAST ROW ") + QLatin1Char('\r')
           + QStringLiteral("IF THIS IS NOT CORRECT - SELECT START ROW BEFORE PRINTING") + QLatin1Char('\r')
           + QStringLiteral("ZERO FIELD WIDTH TO EXCLUDE FIELD FROM PRINTING");
}

} // namespace startup

StartupValues& startupValues()
{
    // Created on first call; every call returns the same object, so values set by the splash are
    // seen everywhere.
    static StartupValues values;
    return values;
}

} // namespace qv
