// The dynamic map's drawing apart from its page: zoom levels, labels, the line
// limit, the last few QSOs, the page-call script, the [MAP] settings and the
// check of the page files.
#include "registers/map/MapDrawing.h"
#include "registers/map/MapPage.h"
#include "registers/map/MapSettings.h"
#include "registers/map/MapWindow.h"
#include "settings/SettingsStore.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Each call is flattened to its name followed by compact JSON args, such as
// drawline[51.5,-0.12,40,-74,"blue","",false], joined by spaces. Whole call sequences can then be
// compared as one string.
QString text(const MapCalls& calls)
{
    QStringList out;
    for (const MapCall& c : calls)
        out << c.name + QString::fromUtf8(QJsonDocument(c.args).toJson(QJsonDocument::Compact));
    return out.join(QLatin1Char(' '));
}

TEST(MapZoom, DistancesGiveZoomLevels)
{
    const struct {
        double km;
        int zoom;
    } cases[] = {{0, 0}, {0.5, 0}, {1, 7}, {100, 7}, {1000, 7}, {1000.5, 5}, {2000, 5}, {2001, 3}, {5000, 3},
                 {5001, 2}, {10000, 2}, {10001, 1}, {20000, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(GetZoom(c.km), c.zoom) << c.km;
}

// When both boxes are on and both parts are present, they are joined with "<br>". An empty part is
// dropped. The callsign "291" never shows, though its country still does.
TEST(MapLabels, FromTheTwoBoxes)
{
    const struct {
        bool call, country;
        const char* callsign;
        const char* countryName;
        const char* label;
    } cases[] = {
        {true, true, "G3ABC", "England", "G3ABC<br>England"}, {true, true, "", "England", "England"},
        {true, true, "G3ABC", "", "G3ABC"},                   {true, false, "G3ABC", "England", "G3ABC"},
        {false, true, "G3ABC", "England", "England"},         {false, false, "G3ABC", "England", ""},
        {true, false, "291", "United States", ""},            {true, true, "291", "United States", "United States"},
        // A label is text: quotes and script tags pass as they are, to be shown as text.
        {true, false, "K1\"</script><b>", "", "K1\"</script><b>"},
    };
    for (const auto& c : cases) {
        GreatCircleOptions o;
        o.callsignLabel = c.call;
        o.countryLabel = c.country;
        EXPECT_EQ(greatCircleLabel(o, QString::fromUtf8(c.callsign), QString::fromUtf8(c.countryName)), QString::fromUtf8(c.label))
            << c.callsign;
    }
}

// With a limit of "5", the first five QSOs only draw. The sixth emits ClearLines before its own
// line, so LineCount restarts at 1. The first call pans to the DX at zoomToDx 8 and draws with an
// empty label (the labels are off by default). It then highlights only the first four characters
// of FN31pr.
TEST(MapLines, TheLineLimitAndPanning)
{
    GreatCircleOptions o;
    o.deleteLines = QStringLiteral("5");
    o.highlightGrids = true;
    o.zoomToDx = 8;
    GreatCircleState s;
    QStringList clears;
    for (int i = 1; i <= 6; ++i) {
        const MapCalls c = CreateGCLines(s, o, 51.5, -0.12, 40.0, -74.0, QStringLiteral("blue"), QStringLiteral("W1AW"),
                                         QStringLiteral("FN31pr"), QStringLiteral("United States"));
        clears << (text(c).contains(QStringLiteral("ClearLines")) ? QStringLiteral("clear") : QStringLiteral("-"));
        if (i == 1) {
            EXPECT_EQ(text(c), QStringLiteral("movemap[40,-74,8] drawline[51.5,-0.12,40,-74,\"blue\",\"\",false] "
                                              "HighlightSquare[\"FN31\",\"red\",0.4,false]"));
        }
    }
    // The sixth QSO starts a fresh map: five saves, then one line.
    EXPECT_EQ(clears, (QStringList{"-", "-", "-", "-", "-", "clear"}));
    EXPECT_EQ(s.LineCount, 1);
    // "NEVER" and text that is no number never clear.
    o.deleteLines = QStringLiteral("abc");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(text(CreateGCLines(s, o, 0, 0, 1, 1, "red", "A", "", "")).contains(QStringLiteral("ClearLines")));
    EXPECT_EQ(s.LineCount, 1);
    // A batch does not pan; no line without "Draw GC line to DX".
    s.RecentBatch = true;
    o.drawLine = false;
    o.highlightGrids = false;
    EXPECT_EQ(text(CreateGCLines(s, o, 0, 0, 1, 1, "red", "A", "", "")), QString());
}

TEST(MapLastFew, NewestFirstAtMostTwentyAndTheCaption)
{
    const QDate today(2026, 12, 15);
    // The position is a shared_ptr because the returned lambda is not mutable. Its const call can
    // still advance the int it points to.
    const auto reader = [](QVector<RecentQso> qsos) {
        auto at = std::make_shared<int>(0);
        return [qsos, at]() -> std::optional<RecentQso> {
            if (*at >= qsos.size())
                return std::nullopt;
            return qsos.at((*at)++);
        };
    };
    // ZZ9ZZ has no place. Every other call lands at the same spot, 5500 km away.
    const auto place = [](const RecentQso& q, const QDate&) -> std::optional<DxPlace> {
        if (q.callsign == QLatin1String("ZZ9ZZ"))
            return std::nullopt;
        return DxPlace{40, -74, 5500, QStringLiteral("United States")};
    };
    GreatCircleOptions o;
    o.highlightGrids = true;
    LastFewRequest r;
    r.computerDate = today;
    r.stationLatitude = 51.5;
    r.stationLongitude = -0.12;
    GreatCircleState s;

    // A count of 0 or less does nothing, not even the base marker.
    r.count = 0;
    // A count of 0 makes ran false. With a count of 5 but no QSOs, only the base marker is reset
    // and added, and the caption says there are none.
    EXPECT_FALSE(GetLastFew(r, s, o, reader({}), place).ran);
    r.count = 5;
    LastFewResult none = GetLastFew(r, s, o, reader({}), place);
    EXPECT_EQ(none.caption, QStringLiteral("Quorvane Mapping but No QSOs"));
    EXPECT_EQ(text(none.calls), QStringLiteral("ClearBaseMarker[] AddBaseMarker[51.5,-0.12,\"red\",3]"));

    const QVector<RecentQso> three = {{"W1AW", "2026-12-15", "FN31pr heard", "291"},
                                      {"G4XYZ", "2026-12-14", "", "223"},
                                      {"ZZ9ZZ", "2026-12-13 10:00:00", "", ""}};
    // W1AW's line ends near latitude 41, taken from FN31pr in the locator text, not the entity's
    // 40. Both colours appear and no movemap is made. The closing zoom is GetZoom(5500) = 2, since
    // 5500 falls in 5001–10000. RecentBatch is false again afterwards.
    LastFewResult lines = GetLastFew(r, s, o, reader(three), place);
    EXPECT_EQ(lines.counted, 3);
    EXPECT_EQ(lines.caption, QStringLiteral("Quorvane Mapping Last 3 QSOs"));
    const QString t = text(lines.calls);
    EXPECT_TRUE(t.contains(QStringLiteral("drawline[51.5,-0.12,41.")) ) << t.toStdString(); // FN31pr, not the entity
    EXPECT_TRUE(t.contains(QStringLiteral("\"Blue\""))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("\"Red\""))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("movemap")));
    // ZZ9ZZ is placed nowhere: counted, but no line to 0/0.
    EXPECT_EQ(t.count(QStringLiteral("drawline[")), 2) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral(",0,0,"))) << t.toStdString();
    EXPECT_TRUE(t.endsWith(QStringLiteral("setzoomlevel[2]"))) << t.toStdString();
    EXPECT_FALSE(s.RecentBatch);

    // At most twenty, however many are asked for.
    QVector<RecentQso> many(30, RecentQso{"K1ABC", "2026-12-01", "", ""});
    r.count = 50;
    // Asking for 50 of 30 QSOs still stops at 20.
    EXPECT_EQ(GetLastFew(r, s, o, reader(many), place).counted, 20);

    // Grids: only QSOs with a locator count, older ones are read until the count is reached.
    r.count = 2;
    r.lines = false;
    const QVector<RecentQso> grids = {{"A1A", "2026-12-15", "", ""}, {"B1B", "2026-12-14", "IO91wm", ""},
                                      {"C1C", "2026-12-13", "", ""}, {"D1D", "2026-12-12", "JO01", ""}};
    // A1A and C1C have no locator, so reading goes on to D1D to reach two. Squares keep all their
    // characters in upper case: IO91WM, not IO91.
    LastFewResult g = GetLastFew(r, s, o, reader(grids), place);
    EXPECT_EQ(g.counted, 2);
    EXPECT_EQ(text(g.calls), QStringLiteral("ClearBaseMarker[] AddBaseMarker[51.5,-0.12,\"red\",3] "
                                            "HighlightSquare[\"IO91WM\",\"red\",0.4,false] HighlightSquare[\"JO01\",\"red\",0.4,false] "
                                            "setzoomlevel[7]"));

    // A QSO without a date: the error in the caption, the lines drawn stay, no zoom.
    r.lines = true;
    r.count = 5;
    const QVector<RecentQso> broken = {{"W1AW", "2026-12-15", "", ""}, {"K9X", "", "", ""}, {"G4XYZ", "2026-12-14", "", ""}};
    // K9X has no date, so reading stops there. W1AW is the only QSO counted, and G4XYZ is not
    // drawn. The error replaces the caption, no zoom is sent, and RecentBatch is still cleared.
    LastFewResult e = GetLastFew(r, s, o, reader(broken), place);
    EXPECT_EQ(e.caption, QStringLiteral("Quorvane Mapping: K9X Error occured 94 Invalid use of Null"));
    EXPECT_EQ(e.counted, 1);
    EXPECT_FALSE(text(e.calls).contains(QStringLiteral("setzoomlevel")));
    EXPECT_FALSE(s.RecentBatch);
}

TEST(MapPageScript, ArgumentsAreJsonNeverScript)
{
    // The calls go out as a JSON array of [name, args] pairs. The label's quote and script-end
    // text appear only as an escaped JSON string. The script runs each name through window[name]
    // inside a try.
    const QString script = mapCallScript({{QStringLiteral("drawline"),
                                          {1.5, -2, 3, 4, QStringLiteral("blue"), QStringLiteral("K1\"');alert(1);//</script>"), true}},
                                         {QStringLiteral("ClearLines"), {}}});
    EXPECT_TRUE(script.contains(QStringLiteral("[[\"drawline\",[1.5,-2,3,4,\"blue\",\"K1\\\"');alert(1);//</script>\",true]],"
                                               "[\"ClearLines\",[]]]")))
        << script.toStdString();
    EXPECT_TRUE(script.contains(QStringLiteral("try {")));
    EXPECT_TRUE(script.contains(QStringLiteral("window[name]")));
}

// Every test seeds its own program folder, and the [MAP] settings are read and written there.
class MapSettingsFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.seed()); }
    test::TempProgramFolder home;
};

TEST_F(MapSettingsFile, WrittenAndReadBackWithTheirDefaults)
{
    // Nothing stored: the defaults of the settings table.
    MapSettings d = MapSettings::read();
    EXPECT_TRUE(d.IncludeGrids);
    EXPECT_TRUE(d.DrawLine);
    EXPECT_TRUE(d.PanToDX);
    EXPECT_EQ(d.DeleteLines, QStringLiteral("NEVER"));
    EXPECT_EQ(d.ZoomToDX, QStringLiteral("5"));
    EXPECT_EQ(d.DefaultZoom, QStringLiteral("5"));

    MapSettings s;
    s.IncludeGrids = false;
    s.PanToDX = false;
    s.DeleteLines = QStringLiteral("15");
    s.ZoomToDX = QStringLiteral("9");
    s.DefaultWidth = 7000;
    s.DefaultHeight = 5000;
    s.LoadLast = true;
    s.LoadOpt1 = true;
    s.LoadOpt2 = false;
    s.write(true);
    // Keys and sections are found regardless of case ("PantoDX", "map"). Booleans are stored as
    // "0" for false and "-1" for true.
    EXPECT_EQ(GetINIValue(QStringLiteral("PantoDX"), QStringLiteral("MAP")), QStringLiteral("0"));
    EXPECT_EQ(GetINIValue(QStringLiteral("Defaultwidth"), QStringLiteral("map")), QStringLiteral("7000"));
    EXPECT_EQ(GetINIValue(QStringLiteral("LoadOpt1"), QStringLiteral("MAP")), QStringLiteral("-1"));
    const MapSettings back = MapSettings::read();
    EXPECT_FALSE(back.IncludeGrids);
    EXPECT_FALSE(back.PanToDX);
    EXPECT_EQ(back.DeleteLines, QStringLiteral("15"));
    EXPECT_EQ(back.ZoomToDX, QStringLiteral("9"));
    EXPECT_EQ(back.DefaultWidth, 7000);
    EXPECT_EQ(back.DefaultHeight, 5000);
    EXPECT_TRUE(back.LoadLast && back.LoadOpt1 && !back.LoadOpt2);

    // Maximised: the geometry keys keep their values, the rest is written.
    s.DefaultWidth = 100;
    s.Last = QStringLiteral("20");
    // write(false) leaves the stored geometry alone, so the width stays 7000 while Last is
    // written.
    s.write(false);
    EXPECT_EQ(MapSettings::read().DefaultWidth, 7000);
    EXPECT_EQ(MapSettings::read().Last, QStringLiteral("20"));

    // Values of the wrong form fall back to the defaults.
    for (const char* key : {"DeleteLines", "ZoomToDX", "DefaultZoom", "Last", "PanToDX"})
        SetINIValue(QStringLiteral("abc"), QString::fromLatin1(key), QStringLiteral("MAP"));
    // Each value that is not valid falls back to its default: DeleteLines to "NEVER", both zooms
    // and Last to "5", and PanToDX to true.
    const MapSettings wrong = MapSettings::read();
    EXPECT_EQ(wrong.DeleteLines, QStringLiteral("NEVER"));
    EXPECT_EQ(wrong.ZoomToDX, QStringLiteral("5"));
    EXPECT_EQ(wrong.DefaultZoom, QStringLiteral("5"));
    EXPECT_EQ(wrong.Last, QStringLiteral("5"));
    EXPECT_TRUE(wrong.PanToDX);
}

// A seeded mapping folder is complete, so the result is empty. The bare folder names all three
// page files in the message. A directory in a file's place counts as missing, and an empty file is
// enough to be present.
TEST_F(MapSettingsFile, MissingOrBlockedPageFilesAreNamed)
{
    // The seed ships the page files; a folder of its own starts bare.
    EXPECT_EQ(missingMapFiles(home.file(QStringLiteral("mapping"))), QString());
    const QString folder = home.file(QStringLiteral("bare"));
    QDir().mkpath(folder);
    EXPECT_EQ(missingMapFiles(folder), QStringLiteral("file(s) missing or blockedl eaflet.js L.Terminator map.html\r\n"
                                                      "You can not use this option (restore files)"));
    home.write(QStringLiteral("bare/map.html"), "<html></html>");
    home.write(QStringLiteral("bare/L.Terminator.js"), "");
    // A folder in leaflet.js's place blocks it.
    QDir().mkpath(folder + QStringLiteral("/leaflet.js"));
    EXPECT_EQ(missingMapFiles(folder), QStringLiteral("file(s) missing or blockedl eaflet.js\r\nYou can not use this option (restore files)"));
    QDir(folder + QStringLiteral("/leaflet.js")).removeRecursively();
    home.write(QStringLiteral("bare/leaflet.js"), "");
    EXPECT_EQ(missingMapFiles(folder), QString());
}

} // namespace
