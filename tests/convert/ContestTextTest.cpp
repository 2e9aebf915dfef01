/*
 * These tests cover the contest text helpers: splitting a received exchange into report, serial
 * and exchange text, stepping serials, appending rig data within a width, turning dBW into rounded
 * watts, naming continents, and checking and formatting HHMM times. The suites are parameterised
 * over locales, so decimal parsing and text forms must not change with the locale.
 */
#include "convert/ContestText.h"

#include "LocaleParam.h"

using namespace qv;

namespace {

class ContestText : public qv::test::LocaleTest {};
QV_LOCALE_SUITE(ContestText);

// The first word becomes the report, with a trailing space when a second word follows. A numeric
// second word becomes the serial and is copied to Exchange only when lock is true. A non-numeric
// word, such as 1e3 or an overflowing digit string, gives serial 0 and becomes the exchange. Three
// words leave everything empty except the report.
TEST_P(ContestText, SplitsReportAndExchange)
{
    const struct {
        const char* text;
        bool lock;
        ContestExchange x;
    } cases[] = {
        {"59 001", false, {"59 ", 1, "", "001"}},
        {"59 001", true, {"59 ", 1, "001", "001"}},
        {" 599  123 ", false, {"599 ", 123, "", "123"}},
        {"59 NY", false, {"59 ", 0, "NY", "NY"}},
        {"59 NY", true, {"59 ", 0, "NY", "NY"}},
        {"59 001 NY", false, {"59 ", 0, "", ""}},
        {"599", false, {"599", 0, "", ""}},
        {"", false, {"", 0, "", ""}},
        {"59 12,5", false, {"59 ", 12.5f, "", "12,5"}},
        {"59 12.5", false, {"59 ", 12.5f, "", "12.5"}},
        {"59 1e3", false, {"59 ", 0, "1e3", "1e3"}},
        {"59 99999999999999999999999999999999999999999", false,
            {"59 ", 0, "99999999999999999999999999999999999999999", "99999999999999999999999999999999999999999"}},
    };
    for (const auto& c : cases) {
        const ContestExchange got = SplitExchange(QString::fromLatin1(c.text), c.lock);
        EXPECT_EQ(got.Report, c.x.Report) << c.text;
        EXPECT_FLOAT_EQ(got.Serial, c.x.Serial) << c.text;
        EXPECT_EQ(got.Exchange, c.x.Exchange) << c.text;
        EXPECT_EQ(got.Tail, c.x.Tail) << c.text;
    }
}

TEST_P(ContestText, SerialStepsAndRigData)
{
    // A second argument of 0 counts up and 1 counts down. In these cases the result never goes
    // below 0.
    EXPECT_FLOAT_EQ(StepSerial(5, 0), 6);
    EXPECT_FLOAT_EQ(StepSerial(5, 1), 4);
    EXPECT_FLOAT_EQ(StepSerial(0, 1), 0);
    EXPECT_FLOAT_EQ(StepSerial(0.5f, -1), 0);
    EXPECT_FLOAT_EQ(StepSerial(-3, 1), 0);

    const QString sixty(60, QLatin1Char('r'));
    // With mode 1, the 60-character text, two spaces and the rig name are cut to 64 characters, so
    // only "IC" of the rig fits.
    const QString joined = AppendRigData(1, sixty, QStringLiteral("IC7"));
    EXPECT_EQ(joined, sixty + QStringLiteral("  IC"));
    EXPECT_EQ(joined.size(), 64);
    EXPECT_EQ(AppendRigData(2, QStringLiteral(" name "), QStringLiteral(" FT-991 ")), QStringLiteral("name  FT-991"));
    // In mode 2 a 28-character text leaves no room for a rig name, so the text stays unchanged.
    // Mode 3 and an empty rig both give only the trimmed text, and an empty text gives the rig
    // alone.
    EXPECT_EQ(AppendRigData(2, QString(28, QLatin1Char('u')), QStringLiteral("X")), QString(28, QLatin1Char('u')));
    EXPECT_EQ(AppendRigData(1, QStringLiteral(" text "), QString()), QStringLiteral("text"));
    EXPECT_EQ(AppendRigData(3, QStringLiteral(" text "), QStringLiteral("X")), QStringLiteral("text"));
    EXPECT_EQ(AppendRigData(1, QString(), QStringLiteral("IC7")), QStringLiteral("IC7"));
}

TEST_P(ContestText, DbwToTidyWatts)
{
    // The dBW value is turned into tidy watts, for example 20 dBW gives 100 W and 13 dBW gives 20
    // W. 31 and 37 dBW come out unrounded. From 38 up the input is returned as it is, and negative
    // values give 0.
    const qint16 cases[][2] = {
        {0, 1}, {1, 1}, {10, 10}, {11, 10}, {13, 20}, {14, 25}, {17, 50}, {18, 63}, {20, 100}, {22, 150},
        {23, 175}, {24, 251}, {25, 316}, {26, 400}, {27, 500}, {28, 600}, {29, 750}, {30, 1000}, {31, 1259},
        {37, 5012}, {38, 38}, {100, 100}, {-10, 0}, {-32768, 0}, {32767, 32767},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DBWToWatts(c[0]), c[1]) << c[0];
}

TEST_P(ContestText, ContinentNames)
{
    // Two-letter codes are matched without regard to case. Unknown codes, empty text and three
    // letters give an empty name.
    const char* cases[][2] = {{"EU", "EUROPE"}, {"as", "ASIA"}, {"Af", "AFRICA"}, {"NA", "NORTH AMERICA"},
        {"SA", "SOUTH AMERICA"}, {"OC", "OCEANIA"}, {"AN", "ANTARCTICA"}, {"XX", ""}, {"", ""}, {"EUR", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ContinentName(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

TEST_P(ContestText, TimeTexts)
{
    const struct {
        const char* time;
        const char* valid;
        const char* digits;
        const char* hhmm;
    } cases[] = {
        {"2359", "2359", "2359", "2359"},
        {"0000", "0000", "0000", "0000"},
        {"2400", "", "", "2400"},
        {"2460", "", "", "2460"},
        {"0960", "", "", "0960"},
        {"1960", "", "", "1960"},
        {"2a00", "", "2a00", "2a00"},
        {"9:05", "", "", "0905"},
        {"12.30", "", "", "1230"},
        {"12,30", "", "", "1230"},
        {"12:30", "", "", "1230"},
        {"5", "", "", "0005"},
        {"", "", "", ""},
        {"abcd", "", "", "abcd"},
        {"-100", "", "", "-100"},
        {" 123", "", "", " 123"},
        {"1E30", "", "", "1E30"},
        {"123456", "", "", "123456"},
    };
    // CheckValidHHMM returns only four digits forming a real time. TimeToHHMM removes a colon,
    // point or comma and pads short numbers to four digits, for example "9:05" becomes "0905" and
    // "5" becomes "0005". Any other text is returned unchanged.
    for (const auto& c : cases) {
        const QString t = QString::fromLatin1(c.time);
        EXPECT_EQ(CheckValidHHMM(t), QString::fromLatin1(c.valid)) << c.time;
        EXPECT_EQ(CheckTimeDigits(t), QString::fromLatin1(c.digits)) << c.time;
        EXPECT_EQ(TimeToHHMM(t), QString::fromLatin1(c.hhmm)) << c.time;
    }
    // Seconds are dropped rather than rounded, and an invalid date-time gives "0000".
    EXPECT_EQ(FormatHHMM(QDateTime(QDate(2024, 1, 1), QTime(7, 5, 59), Qt::UTC)), QStringLiteral("0705"));
    EXPECT_EQ(FormatHHMM(QDateTime(QDate(2024, 1, 1), QTime(23, 59), Qt::UTC)), QStringLiteral("2359"));
    EXPECT_EQ(FormatHHMM(QDateTime()), QStringLiteral("0000"));
    // Only a three-character report gives its last two characters; any other length gives an empty
    // string.
    EXPECT_EQ(GetMiddleTwo(QStringLiteral("599")), QStringLiteral("99"));
    EXPECT_EQ(GetMiddleTwo(QStringLiteral("59")), QString());
    EXPECT_EQ(GetMiddleTwo(QStringLiteral("5999")), QString());
}

} // namespace
