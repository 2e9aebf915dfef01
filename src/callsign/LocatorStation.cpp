/*
 * Holds the program-wide station position and main-window hooks as function-local statics, created
 * on first use, and moves the station to a new locator. The short SetHomeLocator forwards to the
 * form that takes the state explicitly, so a different station and hooks can be passed in.
 * MainCaption only builds the title text; installing it is left to the rebuildCaption hook.
 */
#include "callsign/LocatorStation.h"

#include "callsign/Locator.h"
#include "callsign/PathCalc.h"

namespace qv {

StationPosition& stationPosition()
{
    static StationPosition station;
    return station;
}

HomeLocatorHooks& homeLocatorHooks()
{
    static HomeLocatorHooks hooks;
    return hooks;
}

bool SetHomeLocator(const QString& locator, bool noCaption)
{
    return SetHomeLocator(locator, noCaption, stationPosition(), homeLocatorHooks());
}

bool SetHomeLocator(const QString& locator, bool noCaption, StationPosition& station,
                    const HomeLocatorHooks& hooks)
{
    // A rover keeps whatever it was told, even a text that is no locator.
    if (hooks.roverMode && hooks.roverMode())
        station.StationLocator = locator;
    // CheckValidLocator trims and case-folds the text. A failed check returns before the position
    // changes, so in Rover Mode only the raw text has been stored.
    const QString valid = CheckValidLocator(locator.trimmed());
    if (valid.isEmpty())
        return false;
    station.StationLocator = valid;
    // The position is read from the DX end of a path from 0 N 1 E. The home end has no effect on
    // the result, since only DXLatitude and DXLongitude are used.
    const PathInfo path = GetPathFromLocator(valid, 0, 1);
    station.StationLatitude = path.DXLatitude;
    station.StationLongitude = path.DXLongitude;
    if (!noCaption && hooks.rebuildCaption)
        hooks.rebuildCaption();
    return true;
}

QString MainCaption(const QString& versionText, const QString& operatorName,
                    const QString& operatorCallsign, const QString& stationCallsign,
                    const QString& stationLocator)
{
    QString caption = QStringLiteral("QUORVANE  v") + versionText + QString(8, QLatin1Char(' '))
        + operatorName + QString(5, QLatin1Char(' ')) + operatorCallsign;
    if (!stationCallsign.isEmpty())
        caption += QStringLiteral("   [ ") + stationCallsign + QStringLiteral("   ") + stationLocator
            + QStringLiteral(" ]  ");
    else
        caption += QStringLiteral("   ") + stationLocator + QStringLiteral("   ");
    return caption;
}

} // namespace qv
