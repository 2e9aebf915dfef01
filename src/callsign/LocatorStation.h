#pragma once

#include <QString>

#include <functional>

namespace qv {

// The station's position: the start of every distance and bearing. Set when a
// log is loaded, by the station-location and options windows, the locator
// calculator and SetHomeLocator.
struct StationPosition {
    QString StationLocator;       // the locator in force
    double StationLatitude = 0;   // degrees north
    double StationLongitude = 0;  // degrees east
    QString HomeLocator;          // the operator's own locator ([USER] UserLoc)
};

// The program-wide station position.
StationPosition& stationPosition();

// What SetHomeLocator needs of the main window; the main window installs these.
// Without them Rover Mode reads as off and no caption is rebuilt.
struct HomeLocatorHooks {
    std::function<bool()> roverMode;       // mnuRovermode checked
    std::function<void()> rebuildCaption;  // rebuild the caption (MainCaption), show mnuDXAtlas
};
HomeLocatorHooks& homeLocatorHooks();

// Moves the station to a locator: in Rover Mode the text as passed becomes
// StationLocator first; a valid locator becomes StationLocator (upper case) and
// sets StationLatitude/StationLongitude (a 4-character locator stands for its
// LL subsquare). Unless noCaption, the main window's caption is rebuilt.
// Returns true when the locator was valid.
bool SetHomeLocator(const QString& locator, bool noCaption);
bool SetHomeLocator(const QString& locator, bool noCaption, StationPosition& station,
                    const HomeLocatorHooks& hooks);

// The main window's caption: product and version, the operator, and the
// station callsign and locator.
QString MainCaption(const QString& versionText, const QString& operatorName,
                    const QString& operatorCallsign, const QString& stationCallsign,
                    const QString& stationLocator);

} // namespace qv
