#include "MapSettings.h"
#include "mainwindow/GridLayout.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(GridLayout, FreshSettingsShowColumnsUpToPropWithDefaultWidths)
{
    test::MapSettings s;
    GridLayout layout;
    layout.SetColumns(s.access());
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(layout.GridColumnVisible[n], n <= 13) << n;
        EXPECT_EQ(layout.GridColumnWidth[n], defaultColumnWidth(n)) << n;
    }
    EXPECT_FALSE(layout.callsignColumnLost());
}

struct ColumnCase {
    const char* key;
    const char* value;
    int column;
    bool shown;
    double width;
};

class GridLayoutKeys : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(GridLayoutKeys, ReadsOneKey)
{
    const ColumnCase c = GetParam();
    test::MapSettings s;
    for (int n = 0; n < 16; ++n) {
        s.put(QStringLiteral("LOGPAGEVIEW"), QStringLiteral("PageView%1").arg(n), QStringLiteral("-1"));
        s.put(QStringLiteral("LOGPAGEVIEW"), QStringLiteral("PageColW%1").arg(n), QStringLiteral("777"));
    }
    // Keys are matched without regard to case ("LogPageView" is the same section).
    s.put(QStringLiteral("LogPageView"), QString::fromLatin1(c.key), QString::fromLatin1(c.value));
    GridLayout layout;
    layout.SetColumns(s.access());
    EXPECT_EQ(layout.GridColumnVisible[c.column], c.shown);
    EXPECT_EQ(layout.GridColumnWidth[c.column], c.width);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridLayoutKeys, ::testing::Values(
    ColumnCase{"PageColW5", "", 5, true, 450},          // missing width: that column's default only
    ColumnCase{"PageView3", "true", 3, true, 777},
    ColumnCase{"PageView3", " TRUE ", 3, true, 777},
    ColumnCase{"PageView3", "yes", 3, false, 777},
    ColumnCase{"PageView3", "1", 3, true, 777},
    ColumnCase{"PageColW9", "3100.7", 9, true, 3100},   // whole-number part
    ColumnCase{"PageColW9", "wide", 9, true, 0},        // no leading number
    ColumnCase{"PageView14", "", 14, false, 777},       // Code hidden when missing
    ColumnCase{"PageView15", "-1", 15, true, 777}),
    [](const ::testing::TestParamInfo<ColumnCase>& info) {
        return test::caseName(info.index, {info.param.key, info.param.value});
    });

TEST(GridLayout, OtherWidthsStayWhenOneIsMissing)
{
    test::MapSettings s;
    for (int n = 0; n < 16; ++n)
        if (n != 5)
            s.put(QStringLiteral("LOGPAGEVIEW"), QStringLiteral("PageColW%1").arg(n), QString::number(1000 + n));
    GridLayout layout;
    layout.SetColumns(s.access());
    EXPECT_EQ(layout.GridColumnWidth[5], 450);
    EXPECT_EQ(layout.GridColumnWidth[4], 1004);
    EXPECT_EQ(layout.GridColumnWidth[6], 1006);
}

TEST(GridLayout, RestoreDefaultsShowsCodeAndHidesQsoNo)
{
    GridLayout layout;
    layout.GridColumnVisible[0] = false;
    layout.GridColumnWidth[9] = 12;
    layout.GridLeftColumn = 7;
    layout.RestoreDefaults();
    for (int n = 0; n <= 14; ++n)
        EXPECT_TRUE(layout.GridColumnVisible[n]) << n;
    EXPECT_FALSE(layout.GridColumnVisible[15]);
    EXPECT_EQ(layout.GridColumnWidth[15], 0);
    EXPECT_EQ(layout.GridColumnWidth[9], 2500);
    EXPECT_EQ(layout.GridLeftColumn, 0);
}

TEST(GridLayout, CallsignHiddenOrNarrowCountsAsLost)
{
    test::MapSettings s;
    s.put(QStringLiteral("LOGPAGEVIEW"), QStringLiteral("PageColW0"), QStringLiteral("29"));
    GridLayout layout;
    layout.SetColumns(s.access());
    EXPECT_TRUE(layout.callsignColumnLost());
    s.put(QStringLiteral("LOGPAGEVIEW"), QStringLiteral("PageColW0"), QStringLiteral("30"));
    s.put(QStringLiteral("LOGPAGEVIEW"), QStringLiteral("PageView0"), QStringLiteral("0"));
    layout.SetColumns(s.access());
    EXPECT_TRUE(layout.callsignColumnLost());
}

TEST(GridLayout, StoreWritesMinusOneOrZeroAndWholeTwips)
{
    test::MapSettings s;
    GridLayout layout;
    layout.GridColumnWidth[2] = 512.6;
    layout.store(s.access());
    EXPECT_EQ(s.at(QStringLiteral("LOGPAGEVIEW"), QStringLiteral("PageView0")), QStringLiteral("-1"));
    EXPECT_EQ(s.at(QStringLiteral("LOGPAGEVIEW"), QStringLiteral("PageView15")), QStringLiteral("0"));
    EXPECT_EQ(s.at(QStringLiteral("LOGPAGEVIEW"), QStringLiteral("PageColW2")), QStringLiteral("513"));
    GridLayout back;
    back.SetColumns(s.access());
    EXPECT_EQ(back.GridColumnVisible, layout.GridColumnVisible);
}

TEST(GridLayout, HeadersAndAlignments)
{
    const char* names[] = {"Callsign", "Date", "STime", "ETime", "Band", "Mode", "Pwr", "ReportOut",
                           "ReportIn", "Remarks", "User", "QSLIn", "QSLOut", "Prop", "Code", "QSONo"};
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(GetHeader(n), QString::fromLatin1(names[n]));
    EXPECT_EQ(GetHeader(16), QString());
    EXPECT_EQ(GetHeader(-1), QString());
    EXPECT_EQ(pageGridAlignment(13), CellAlign::Centre);   // Prop centred in the log grid
    EXPECT_EQ(searchGridAlignment(QStringLiteral("prop")), CellAlign::Left);   // left in the search grid
    EXPECT_EQ(searchGridAlignment(QStringLiteral("QSONO")), CellAlign::Right);
    EXPECT_EQ(searchGridAlignment(QStringLiteral("Country")), CellAlign::Default);
}

TEST(GridLayout, CellFormats)
{
    GridFormats f;
    f.frequencyFormat = QStringLiteral("#.000");
    f.logDateFormat = QStringLiteral("dd/mm/yyyy");
    EXPECT_EQ(columnNumberFormat(QStringLiteral("band"), f), QString());   // "Allow KHz" off: no format
    f.allowKHz = true;
    EXPECT_EQ(columnNumberFormat(QStringLiteral("Band"), f), QStringLiteral("#.000"));
    EXPECT_EQ(formatGridCell(14.025, QStringLiteral("Band"), QStringLiteral("#.000")), QStringLiteral("14.025"));
    EXPECT_EQ(formatGridCell(7.0f, QStringLiteral("Band"), QString()), QStringLiteral("7"));
    EXPECT_EQ(formatGridCell(QStringLiteral("2026-03-09"), QStringLiteral("Date"), QStringLiteral("dd/mm/yyyy")),
              QStringLiteral("09/03/2026"));
    EXPECT_EQ(formatGridCell(QStringLiteral("G4ABC"), QStringLiteral("Callsign"), QString()), QStringLiteral("G4ABC"));
}
