// Moving the station with SetHomeLocator, and the main caption it asks for.

#include "callsign/LocatorStation.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(SetHomeLocator, AValidLocatorMovesTheStationToItsLLSubsquare)
{
    StationPosition station;
    int captions = 0;
    HomeLocatorHooks hooks;
    hooks.rebuildCaption = [&] { ++captions; };
    // Spaces are trimmed and the text is upper-cased. A four-character locator is placed at the
    // centre of its LL subsquare (IO91LL), and the caption is rebuilt once.
    EXPECT_TRUE(SetHomeLocator(QStringLiteral("  io91 "), false, station, hooks));
    EXPECT_EQ(station.StationLocator, QStringLiteral("IO91"));
    EXPECT_DOUBLE_EQ(station.StationLatitude, 51.479166666666664);
    EXPECT_DOUBLE_EQ(station.StationLongitude, -1.0416666666666667);
    EXPECT_EQ(captions, 1);
    // With true as the second argument the station moves, but no caption is asked for.
    EXPECT_TRUE(SetHomeLocator(QStringLiteral("JN18EU"), true, station, hooks));
    EXPECT_EQ(station.StationLocator, QStringLiteral("JN18EU"));
    EXPECT_EQ(captions, 1); // no caption asked
}

TEST(SetHomeLocator, AnInvalidLocatorLeavesThePositionAndOnlyARoverKeepsTheText)
{
    struct Case {
        bool rover;
        const char* expectedLocator;
    };
    // An invalid locator returns false and keeps the position. A rover keeps the typed text as its
    // locator; otherwise the old locator stays. No caption is asked for in either case.
    for (const Case c : {Case{false, "IO91WM"}, Case{true, "XX99 rover"}}) {
        StationPosition station;
        station.StationLocator = QStringLiteral("IO91WM");
        station.StationLatitude = 51.5;
        station.StationLongitude = -0.12;
        HomeLocatorHooks hooks;
        int captions = 0;
        hooks.roverMode = [&] { return c.rover; };
        hooks.rebuildCaption = [&] { ++captions; };
        EXPECT_FALSE(SetHomeLocator(QStringLiteral("XX99 rover"), false, station, hooks));
        EXPECT_EQ(station.StationLocator, QString::fromUtf8(c.expectedLocator));
        EXPECT_DOUBLE_EQ(station.StationLatitude, 51.5);
        EXPECT_DOUBLE_EQ(station.StationLongitude, -0.12);
        EXPECT_EQ(captions, 0);
    }
}

TEST(SetHomeLocator, TheProgramWideStationIsTheDefault)
{
    // The overload without station or hooks works on the program-wide stationPosition(), which is
    // saved and restored so later tests see it unchanged.
    const StationPosition saved = stationPosition();
    EXPECT_TRUE(SetHomeLocator(QStringLiteral("JO01"), true));
    EXPECT_EQ(stationPosition().StationLocator, QStringLiteral("JO01"));
    EXPECT_NEAR(stationPosition().StationLatitude, 51.479, 0.001);
    stationPosition() = saved;
}

TEST(MainCaption, NamesTheOperatorAndTheStation)
{
    // With the fourth argument empty, the bracketed part is left out and only the locator follows
    // the call.
    EXPECT_EQ(MainCaption(QStringLiteral("1.0"), QStringLiteral("Ann"), QStringLiteral("G4ZZ"),
                          QStringLiteral("GB4ZZ"), QStringLiteral("IO91WM")),
              QStringLiteral("QUORVANE  v1.0        Ann     G4ZZ   [ GB4ZZ   IO91WM ]  "));
    EXPECT_EQ(MainCaption(QStringLiteral("1.0"), QStringLiteral("Ann"), QStringLiteral("G4ZZ"),
                          QString(), QStringLiteral("IO91WM")),
              QStringLiteral("QUORVANE  v1.0        Ann     G4ZZ   IO91WM   "));
}

} // namespace
