#pragma once

#include "entry/CallbookFill.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace qv {

class CountryLookup;

// What the entry window's look-ups (the shared pop-up menu, the search panels)
// reach in other windows and subsystems. The program's wiring fills these; a
// look-up whose service is not set does nothing.
struct LookupServices {
    // The main window: owner of the windows the actions open.
    std::function<QWidget*()> owner;
    // The resolvers (the prefix database or the Club Log country file).
    std::function<CountryLookup*()> countries;
    // Main-menu check marks by objectName (mnuBandDisplayAuto, mnuHamCapEnabled,
    // mnuInternetLookupUseDefaultBrowser).
    std::function<bool(const QString& name)> menuChecked;
    // The entry window's hidden entity box CodeText (read and written).
    std::function<QString()> codeText;
    std::function<void(const QString&)> setCodeText;

    // Award look-ups: DXCCheckall2, IOTACheckAll, FindMultiLocator.
    std::function<void(int code, const QString& country, const QString& caller)> dxccWorked;
    std::function<void(const QString& reference)> iotaCheckAll;
    std::function<void(const QString& text)> findMultiLocator;
    // LocatorCheckAll: the text telling on which bands a locator's square was worked.
    std::function<QString(const QString& locator)> locatorCheckAll;
    // The Log Check Robot's frame is shown (the prefix look-ups then wait).
    std::function<bool()> robotFrameShown;
    // The band display filled with an entity and brought to the front.
    std::function<void(int code)> bandDisplay;
    // The band display filled with an entity as it stands: made (hidden) when
    // it is not loaded, neither shown nor raised (the Enter road, the record
    // change, the award windows' row changes).
    std::function<void(int code)> bandDisplayRefill;
    // The entry window's start-up with "Auto-Display" ticked: the band display is shown.
    std::function<void()> bandDisplayStartup;

    // Look-ups of the online subsystem: the Club Log log-search window, the
    // callbook window, the built-in browser's callbook page (service key, call),
    // the LoTW user list (found, last upload).
    std::function<void(const QString& call)> clubLogWindow;
    std::function<void(const QString& call)> callbookLookup;
    std::function<void(const QString& service, const QString& call)> webCallbookLookup;
    std::function<std::optional<QString>(const QString& call)> searchLoTWList;
    std::function<void(const QString& call)> hamCap;

    // The rotator: the configured type (1, 4 or 5 turn an antenna) and the turn.
    std::function<int()> rotatorType;
    std::function<void(int bearing)> rotateAntenna;

    // The dynamic map: loaded, and the three look-ups (Tag as the item holds it).
    std::function<bool()> mapPageLoaded;
    std::function<void(const QString& tag)> mapCall;
    std::function<void(const QString& tag)> mapIota;
    std::function<void(const QString& tag)> mapGrid;
    // The position (latitude, longitude) of an IOTA reference's island in the
    // log's IOTA register; none when the register does not know it.
    std::function<std::optional<std::pair<double, double>>(const QString& reference)> islandPosition;

    // Hand-backs to the cluster windows and the band view (item name, its Tag).
    std::function<void(const QString& item, const QString& tag)> clusterHandBack;

    // What the callsign road and the entry window's keys and buttons reach in
    // windows that come with other parts of the program. Each slot left empty is
    // answered by the entry window itself: the operator is told that the window
    // is not available (see EntryNeighbours.h), never a silent nothing.
    // The online callbook of a CallbookSource text: starts the look-up of the
    // base call in the callbook window; false when the text names no online one.
    std::function<bool(const QString& source, const QString& baseCall)> onlineCallbook;
    // A CD-ROM callbook ("QRZ Callbook", "Radio Amateurs Callbook", "Ham Call"):
    // shows the station in the callbook window and gives its record.
    std::function<std::optional<CallbookRecord>(const QString& source, const QString& call)> cdCallbook;
    // The QSL manager window (frmManagerlookup) for a callsign.
    std::function<void(const QString& call)> managerWindow;
    // The QSL manager of a station in the log's own manager table, or none.
    std::function<std::optional<QString>(const QString& call)> qslManagerOf;
    // The QSL card register (frmQSL) filled from the QSO on show, offering
    // "&ADD NEW": the answer Yes to "Update QSL Database?".
    std::function<void()> qslCardRegister;
    // Pans the dynamic map (latitude, longitude, zoom) and shows it when its
    // "Auto Show Map" is ticked.
    std::function<void(double latitude, double longitude, int zoom)> mapPan;
    // The entry window's start-up with the map switched on: the map loads (and
    // hides again when "Hide Map on start-up" is ticked).
    std::function<void()> mapStartup;
    // The send-spot window (F9).
    std::function<void()> spotWindow;
    // The main window's rotate: the antenna to the bearing the entry window shows.
    std::function<void()> rotate;
    // The entity chart (code, country).
    std::function<void(int code, const QString& country)> entityChart;
    // The info-link window with the links of a callsign.
    std::function<void(const QString& call)> infoLinks;
};

// The program's one set.
LookupServices& lookupServices();

} // namespace qv
