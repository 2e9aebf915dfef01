/*
 * Checks the conversions between log modes and ADIF modes against a small ModeTable built in the
 * fixture rather than the shared instance, under both the C and German locales. Export and import
 * each return mode, submode, emission designator and note together. Emission and award modes are
 * checked without a table, and the last test checks that the mode list takes in a row placed after
 * an empty one.
 */
#include "convert/ModeConversions.h"
#include "convert/ModeTable.h"

#include "LocaleParam.h"

using namespace qv;

namespace {

class ModeConversions : public qv::test::LocaleTest {
protected:
    void SetUp() override
    {
        LocaleTest::SetUp();
        const char* rows[][2] = {{"PSK31", "PSK"}, {"CW", ""}, {"FT8", ""}, {"USB", "SSB"}, {"OL 8/250", "OLIVIA"},
            {"JT65B", "JT65"}};
        // After the loop i is 6, so the ROS row goes to row 7 and row 6 stays empty.
        int i = 0;
        for (const auto& r : rows)
            table.setRow(i++, QString::fromLatin1(r[0]), QString::fromLatin1(r[1]));
        // After a gap: seen by the import and the mode list, never by the export.
        table.setRow(i + 1, QStringLiteral("ROS"), QString());
    }
    ModeTable table;
};
QV_LOCALE_SUITE(ModeConversions);

// One expected conversion: the input mode, whether truncation is asked for, and the four
// ADIFModeInfo fields in the order info() builds them.
struct Expect {
    const char* mode;
    bool truncate;
    const char* adif;
    const char* sub;
    const char* designator;
    const char* note;
};

// Builds the expected ADIFModeInfo so a whole result can be compared with a single EXPECT_EQ.
ADIFModeInfo info(const Expect& e)
{
    return {QString::fromLatin1(e.adif), QString::fromLatin1(e.sub), QString::fromLatin1(e.designator),
        QString::fromLatin1(e.note)};
}

TEST_P(ModeConversions, LogModeToAdif)
{
    // The truncate flag changes results: USB becomes SSB silently without it but carries the
    // discard note with it, and DV and DIGITALVOICE swap between the long and short names.
    // "Truncated" marks a name rewritten to its other form, "IARU" marks an emission designator
    // kept in the designator field, and all-empty rows, such as ROS past the gap, are modes the
    // export does not resolve.
    const Expect cases[] = {
        {"psk31", false, "PSK", "PSK31", "", ""},
        {" CW ", false, "CW", "", "", ""},
        {"FT8", true, "FT8", "", "", ""},
        {"A1A", false, "CW", "", "A1A", "IARU"},
        {"j3e", false, "SSB", "", "j3e", "IARU"},
        {"C7W", false, "ATV", "", "C7W", "IARU"},
        {"G1B", true, "PSK", "", "G1B", "IARU"},
        {"PACKET", false, "PKT", "", "", ""},
        {"USB", false, "SSB", "", "", ""},
        {"USB", true, "SSB", "", "", "Discarding LSB/USB, using SSB: "},
        {"lsb", true, "SSB", "", "", "Discarding LSB/USB, using SSB: "},
        {"SSB", true, "SSB", "", "", ""},
        {"OL 8/250", false, "OLIVIA", "OLIVIA 8/250", "", "Truncated"},
        {"OLIVIA 8/250", true, "OLIVIA", "OL 8/250", "", "OLIVIA 8/250 truncated"},
        {"OLIVIA 8/250", false, "", "", "", ""},
        {"BPSK-63", false, "PSK", "PSK63", "", "Truncated"},
        {"BPSK", false, "PSK", "", "", "Truncated"},
        {"DV", false, "DIGITALVOICE", "", "", "Truncated"},
        {"DV", true, "DV", "", "", "DV truncated"},
        {"DIGITALVOICE", true, "DV", "", "", "DIGITALVOICE truncated"},
        {"VARA FM 9", false, "DYNAMIC", "VARA FM 9600", "", "Truncated"},
        {"VARA FM 9600", true, "DYNAMIC", "VARA FM 9", "", "VARA FM 9600 truncated"},
        {"SCAMP_00_S", false, "MTONE", "SCAMP_OO_SLW", "", "Truncated"},
        {"SCAMP_VSLOW", true, "FSK", "SCAMP_VS", "", "SCAMP_VSLOW truncated"},
        {"OPERA BEAC", true, "OPERA", "OPERA-BEAC", "", "OPERA BEAC truncated"},
        {"ROS", false, "", "", "", ""},
        {"JT65B", false, "JT65", "JT65B", "", ""},
        {"", false, "", "", "", ""},
        {"NOSUCH", true, "", "", "", ""},
    };
    for (const Expect& e : cases)
        EXPECT_EQ(GetADIFMode(QString::fromLatin1(e.mode), e.truncate, table), info(e)) << e.mode << " " << e.truncate;
}

TEST_P(ModeConversions, IncomingModeToLog)
{
    // Unlike the export, the import finds ROS past the gap and adds the discard note to USB even
    // without truncation; an unknown mode gives an all-empty result.
    const Expect cases[] = {
        {"PSK", false, "PSK", "", "", ""},
        {"psk31", false, "PSK31", "", "", ""},
        {"ROS", false, "ROS", "", "", ""}, // rows after a gap count here
        {"SSB", false, "SSB", "", "", ""},
        {"USB", false, "SSB", "", "", "Discarding LSB/USB, using SSB: "},
        {"VARA", false, "DYNAMIC", "", "", ""},
        {"BPSK-10", false, "PSK10", "", "", "Truncated"},
        {"OLIVIA 8/5", false, "OL 8/500", "", "", "Truncated"},
        {"SCAMP_00_SLW", false, "SCAMP_OO_S", "", "", "Truncated"},
        {"SCAMP_VSLOW", false, "SCAMP_VS", "", "", "Truncated"},
        {"F1B", false, "RTTY", "", "F1B", "IARU"},
        {"packet", false, "PKT", "", "", ""},
        {"DIGITALVOICE", true, "DV", "", "", "Truncated"},
        {"FOOBAR", false, "", "", "", ""},
        {"", false, "", "", "", ""},
    };
    for (const Expect& e : cases)
        EXPECT_EQ(GetImportMode(QString::fromLatin1(e.mode), e.truncate, table), info(e)) << e.mode;
}

TEST_P(ModeConversions, EmissionsAndAwardModes)
{
    // Each input goes through four functions; the award field pads some modes with a trailing
    // blank, as FT8 giving "FT8 " and the empty input giving " " show, while designators such as
    // A3E and C3F count as SSB for awards.
    const struct {
        const char* in;
        const char* emission;
        const char* card;
        const char* award;
        const char* field;
    } cases[] = {
        {"SSB", "J3E", "SSB", "SSB", "SSB"},
        {"usb", "J3E", "usb", "SSB", "SSB"},
        {"LSB", "J3E", "LSB", "SSB", "SSB"},
        {"CW", "A1A", "CW", "CW", "CW"},
        {"A1A", "A1A", "CW", "A1A", "A1A"},
        {"FM", "F3E", "FM", "FM", "FM"},
        {"AM", "A3E", "AM", "AM", "AM"},
        {"A3E", "A3E", "AM", "SSB", "SSB"},
        {"C3F", "C3F", "AM", "SSB", "SSB"},
        {"J2B", "J2B", "RTTY", "J2B", "J2B "},
        {"PKT", "PKT", "PACKET", "PKT", "PKT "},
        {"J2I", "J2I", "SSTV", "J2I", "J2I "},
        {"SSTV", "SSTV", "SSTV", "SSTV", "SSTV"},
        {"FT8", "FT8", "FT8", "FT8", "FT8 "},
        {"", "", "", "", " "},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromLatin1(c.in);
        EXPECT_EQ(ModeToEmission(in), QString::fromLatin1(c.emission)) << c.in;
        EXPECT_EQ(EmissionToMode(in), QString::fromLatin1(c.card)) << c.in;
        EXPECT_EQ(GetAwardMode(in), QString::fromLatin1(c.award)) << c.in;
        EXPECT_EQ(GetAwardModeField(in), QString::fromLatin1(c.field)) << c.in;
    }
}

TEST_P(ModeConversions, ListsEveryFilledRow)
{
    // The list runs to the last filled row, so ROS after the empty row is included and the gap
    // itself is not.
    EXPECT_EQ(table.logModes(),
        QStringList({"PSK31", "CW", "FT8", "USB", "OL 8/250", "JT65B", "ROS"}));
}

} // namespace
