// The custom ADIF export's record text, left-out QSOs, header and remembered
// composition.
#include "convert/ModeTable.h"
#include "exchange/custom/CustomAdifExport.h"
#include "settings/SettingsStore.h"
#include "support/TempProgramFolder.h"

#include <QBuffer>
#include <QDate>

#include <gtest/gtest.h>

using namespace qv;

namespace {

LogRow qso()
{
    // Column 3 holds the end time, 6 the power and 10 a user text. Column 15 holds QSO number 7,
    // which reappears as qsoNo for a left-out row.
    LogRow r(16);
    r[0] = QStringLiteral("DL1AB");
    r[1] = QDate(2024, 3, 9);
    r[2] = QStringLiteral("0932");
    r[3] = QStringLiteral("0935");
    r[4] = 14.074;
    r[5] = QStringLiteral("FT8");
    r[6] = QStringLiteral("100");
    r[7] = QStringLiteral("-10 001");
    r[8] = QStringLiteral("-12 NY");
    r[9] = QStringLiteral("JO31AB IOTA EU-005 qsl via DL2XX");
    r[10] = QStringLiteral("user words here");
    r[15] = 7;
    return r;
}

// Marks each given box in a default composition. Anything not listed stays at its default.
CustomAdifComposition ticked(std::initializer_list<CustomInclude> boxes)
{
    CustomAdifComposition c;
    for (CustomInclude b : boxes)
        c.include[size_t(b)] = true;
    return c;
}

TEST(CustomAdifExport, NothingTickedGivesTheFourFields)
{
    // Call, date, start time and band are written even with no box ticked. The band is derived
    // from 14.074 MHz as 20m, and the date is written as yyyyMMdd.
    EXPECT_EQ(CustomAdifRecordText(qso(), CustomAdifComposition(), QString()),
              QStringLiteral("<CALL:5>DL1AB<QSO_DATE:8>20240309<TIME_ON:4>0932<BAND:3>20m"));
}

TEST(CustomAdifExport, EachBoxAddsItsFields)
{
    // The mode table is loaded from the seeded folder before any record, so the Mode box has a
    // table to check against.
    test::TempProgramFolder folder;
    ASSERT_TRUE(folder.seed());
    ASSERT_TRUE(LoadModeTable()); // as the entry window's load does
    const struct {
        CustomInclude box;
        const char* adds;
    } cases[] = {
        {IncludePfx, "<PFX:3>DL1"},
        {IncludeTimeOff, "<TIME_OFF:4>0935"},
        {IncludeFrequency, "<FREQ:6>14.074"},
        {IncludeMode, "<MODE:3>FT8"},
        {IncludeTxPower, "<TX_PWR:3>100"},
        {IncludeRstOut, "<RST_SENT:3>-10"},
        {IncludeSerialOut, "<STX:3>001"},
        {IncludeRstIn, "<RST_RCVD:3>-12"},
        {IncludeSerialDataIn, "<SRX_STRING:2>NY"},
        {IncludeGrid, "<GRIDSQUARE:6>JO31AB"},
        {IncludeIota, "<IOTA:6>EU-005"},
        {IncludeQslInfo, "<QSL_SENT:1>N<QSL_VIA:5>DL2XX"},
    };
    const QString plain = CustomAdifRecordText(qso(), CustomAdifComposition(), QString());
    for (const auto& c : cases) {
        const QString t = CustomAdifRecordText(qso(), ticked({c.box}), QString());
        EXPECT_TRUE(t.contains(QLatin1String(c.adds))) << c.adds << "\n" << t.toStdString();
        // The length check proves a box adds exactly its text and changes no other field. Sent
        // "-10 001" splits into RST_SENT -10 and STX 001, received "-12 NY" gives SRX_STRING NY,
        // and the remarks yield the locator, the IOTA reference and the QSL route after "via".
        EXPECT_EQ(t.size() - plain.size(), qsizetype(qstrlen(c.adds))) << c.adds << "\n" << t.toStdString();
    }
    // Serial boxes with nothing to write add nothing.
    EXPECT_EQ(CustomAdifRecordText(qso(), ticked({IncludeSerialIn, IncludeSerialDataOut}), QString()), plain);
    // A separator follows every field.
    EXPECT_EQ(CustomAdifRecordText(qso(), CustomAdifComposition(), QStringLiteral("\t")),
              QStringLiteral("<CALL:5>DL1AB\t<QSO_DATE:8>20240309\t<TIME_ON:4>0932\t<BAND:3>20m\t"));
}

TEST(CustomAdifExport, FixedAndDynamicTags)
{
    // Fixed slot 0 has both a tag and data and is written. Slot 1 has a tag but no data, and slot
    // 4 holds only the placeholder tag, so neither appears in any expected text.
    CustomAdifComposition c;
    c.fixedTag[0] = QStringLiteral("CONTEST_ID");
    c.fixedData[0] = QStringLiteral("RSGB-IOTA");
    c.fixedTag[1] = QStringLiteral("MY_SIG");          // no data: not written
    c.fixedTag[4] = QStringLiteral("APP_(USER_SPECIFIED_TAG)");
    const struct {
        const char* tag;
        const char* key;
        const char* field;
        const char* pos;
        const char* adds;
    } cases[] = {
        {"IOTA", "IOTA", "Remarks", "2", "<IOTA:6>EU-005"},
        {"QSL_VIA", "via", "Remarks", "2", "<QSL_VIA:5>DL2XX"},
        {"NOTES", "", "Remarks", "0", "<NOTES:32>JO31AB IOTA EU-005 qsl via DL2XX"},
        {"NOTES", "IOTA", "Remarks", "0", ""},
        {"NOTES", "", "Remarks", "2", ""},
        {"COMMENT", "words", "User", "2", "<COMMENT:4>here"},
        {"COMMENT", "absent", "User", "2", ""},
        {"", "IOTA", "Remarks", "2", ""},
        {"IOTA", "IOTA", "Remarks", "", ""},
    };
    for (const auto& d : cases) {
        // Each case starts from a copy of the fixed tags and changes only dynamic slot 2.
        CustomAdifComposition dc = c;
        dc.dynamicTag[2] = QLatin1String(d.tag);
        dc.dynamicKey[2] = QLatin1String(d.key);
        dc.dynamicField[2] = QLatin1String(d.field);
        dc.dynamicPos[2] = QLatin1String(d.pos);
        EXPECT_EQ(CustomAdifRecordText(qso(), dc, QString()),
                  QStringLiteral("<CALL:5>DL1AB<QSO_DATE:8>20240309<TIME_ON:4>0932<BAND:3>20m<CONTEST_ID:9>RSGB-IOTA") +
                      QLatin1String(d.adds))
            << CustomAdifRecordText(qso(), dc, QString()).toStdString() << " " << d.tag << " " << d.key << " " << d.pos;
    }
}

TEST(CustomAdifExport, LeftOutQsos)
{
    ModeTable::instance().clear();
    // The mode table is cleared and loaded straight from the seed file, so the "ZZ" case is judged
    // against a known table.
    ModeTable::instance().load(QStringLiteral(QV_SEED_DIR "/Data/modes.txt"));
    const struct {
        int column;
        QVariant value;
        const char* reason;
    } cases[] = {
        {0, QStringLiteral("CQ"), " Invalid Callsign"},
        {0, QStringLiteral("TEST1"), " Invalid Callsign"},
        {0, QStringLiteral("G?ABC"), " \"G?ABC\" is not a callsign"},
        {0, QStringLiteral("G4"), " Invalid Callsign"},
        {0, QString(), " no callsign"},
        {4, QVariant(), " no band"},
        {4, 0.0, " \"0\" is no band"},
        {4, 20.0, " 20 MHz is in no band"},
        {2, QString(), " no start time"},
        {2, QStringLiteral("2460"), " start time \"2460\" is not a time (HHMM or HHMMSS)"},
        {1, QVariant(), " no date"},
        {5, QString(), " no mode"},
        {5, QStringLiteral("ZZ"), " ZZ is not in the mode table"},
        {7, QString(), ""}, // no report test here
    };
    for (const auto& c : cases) {
        LogRow r = qso();
        // Each case breaks one column of a good row. Column 7 emptied is still accepted, because
        // reports are not checked here.
        r[size_t(c.column)] = c.value;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const CustomAdifComposition composition;
        CustomAdifFileWriter w(buffer, composition, true);
        // The reason is empty exactly when the row is accepted, so !*c.reason is what add must
        // return.
        EXPECT_EQ(w.add(r), !*c.reason) << c.column;
        // The skipped line is tab-separated. The third section holds the reason with its leading
        // blank: "CQ\t\t Invalid Callsign" gives " Invalid Callsign".
        EXPECT_EQ(w.skipped().empty() ? QString() : w.skipped().front().line.section(QLatin1Char('\t'), 2),
                  QLatin1String(c.reason))
            << c.column;
    }
    // A callsign and a frequency both wrong: the callsign is named.
    LogRow r = qso();
    r[0] = QStringLiteral("CQ");
    r[4] = QVariant();
    // The callsign check comes before the band check, so its reason is the one reported.
    EXPECT_EQ(CustomAdifSkipReason(r), QStringLiteral(" Invalid Callsign"));
}

TEST(CustomAdifExport, HeaderText)
{
    CustomAdifHeaderInfo h;
    h.dateText = QStringLiteral("09/03/2024");
    h.currentYear = QStringLiteral("2024");
    h.dataSetReady = true;
    h.records = 6;
    h.stationCallsign = QStringLiteral("G4ABC");
    h.stationLocator = QStringLiteral(" io91vl ");
    h.operatorName = QStringLiteral("Ann");
    const QStringList lines = CustomAdifHeaderText(h).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("Exported custom ADIF on 09/03/2024"));
    EXPECT_EQ(lines[1], QStringLiteral("Custom -User Modified File"));
    EXPECT_EQ(lines[2], QStringLiteral("<PROGRAMID:8>QUORVANE"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("<PROGRAMVERSION:")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Quorvane 2024  version ")));
    EXPECT_EQ(lines[5], QString());
    EXPECT_EQ(lines[6], QStringLiteral("QSO RECORDS: 6"));
    EXPECT_EQ(lines[7], QStringLiteral("CALL \tG4ABC"));
    EXPECT_EQ(lines[8], QStringLiteral("GRIDSQUARE \tIO91VL"));
    EXPECT_EQ(lines[9], QStringLiteral("NAME \tAnn")); // the last line has no line end

    // With no record count and no station data, those lines are left out, and the blank lines they
    // would surround do not pile up.
    CustomAdifHeaderInfo bare;
    bare.dateText = QStringLiteral("d");
    const QString t = CustomAdifHeaderText(bare);
    EXPECT_FALSE(t.contains(QStringLiteral("QSO RECORDS")));
    EXPECT_FALSE(t.contains(QStringLiteral("CALL")));
    EXPECT_FALSE(t.contains(QStringLiteral("\r\n\r\n\r\n")));
}

TEST(CustomAdifExport, CompositionIsRemembered)
{
    test::TempProgramFolder folder;
    ASSERT_TRUE(folder.seed());
    // A reset store yields the default composition, with the placeholder APP_ tag in fixed slot 4
    // and the Remarks field and position 2 among the dynamic defaults.
    settingsStore().reset();
    CustomAdifComposition first = CustomAdifComposition::ReadSettings();
    EXPECT_EQ(first.fixedTag[4], QStringLiteral("APP_(USER_SPECIFIED_TAG)"));
    EXPECT_EQ(first.dynamicField[0], QStringLiteral("Remarks"));
    EXPECT_EQ(first.dynamicPos[3], QStringLiteral("2"));

    CustomAdifComposition c;
    c.include[IncludeHeader] = true;
    c.include[IncludePfx] = true;
    c.fixedTag[0] = QStringLiteral("CONTEST_ID");
    c.fixedData[0] = QStringLiteral("IARU");
    c.fixedTag[4] = QStringLiteral("APP_");
    c.dynamicTag[1] = QStringLiteral("IOTA");
    c.dynamicKey[1] = QStringLiteral("IOTA");
    c.dynamicField[1] = QStringLiteral("User");
    c.dynamicPos[1] = QStringLiteral("3");
    // Include flags are stored as "1" or "0" under Include_N in the CUSTOM_EXPORT section. A bare
    // "APP_" tag reads back as the placeholder.
    c.WriteSettings();
    EXPECT_EQ(GetINIValue(QStringLiteral("Include_0"), QStringLiteral("CUSTOM_EXPORT")), QStringLiteral("1"));
    EXPECT_EQ(GetINIValue(QStringLiteral("Include_1"), QStringLiteral("CUSTOM_EXPORT")), QStringLiteral("0"));
    const CustomAdifComposition back = CustomAdifComposition::ReadSettings();
    EXPECT_EQ(back.include, c.include);
    EXPECT_EQ(back.fixedData, c.fixedData);
    EXPECT_EQ(back.fixedTag[4], QStringLiteral("APP_(USER_SPECIFIED_TAG)")); // a bare "APP_" is no tag
    EXPECT_EQ(back.dynamicField, c.dynamicField);
    EXPECT_EQ(back.dynamicPos, c.dynamicPos);
}

TEST(CustomAdifExport, FileWithAndWithoutHeader)
{
    // The header path turns each \n into CR LF and closes with <EOH>. The formatted mode puts a
    // tab after each field and a blank line after <EOR>, even with no header, where it begins with
    // one CR LF. The unformatted mode adds no tabs and no line ends after <EOR>.
    const struct {
        bool header;
        bool unformatted;
        const char* expected;
    } cases[] = {
        {true, false, "H1\r\nH2\r\n<X:1>y\r\n\r\n<EOH>\r\n\r\n<CALL:5>DL1AB\t<QSO_DATE:8>20240309\t<TIME_ON:4>0932\t<BAND:3>20m\t<EOR>\r\n\r\n"},
        {false, false, "\r\n<CALL:5>DL1AB\t<QSO_DATE:8>20240309\t<TIME_ON:4>0932\t<BAND:3>20m\t<EOR>\r\n\r\n"},
        {false, true, "<CALL:5>DL1AB<QSO_DATE:8>20240309<TIME_ON:4>0932<BAND:3>20m<EOR>"},
        {true, true, "H1\r\nH2\r\n<X:1>y\r\n\r\n<EOH>\r\n\r\n<CALL:5>DL1AB<QSO_DATE:8>20240309<TIME_ON:4>0932<BAND:3>20m<EOR>"},
    };
    for (const auto& c : cases) {
        CustomAdifComposition comp;
        comp.include[IncludeHeader] = c.header;
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        CustomAdifFileWriter w(buf, comp, c.unformatted);
        w.header(QStringLiteral("H1\nH2"), QStringLiteral("\n<X:1>y\n"));
        EXPECT_TRUE(w.add(qso()));
        LogRow bad = qso();
        bad[0] = QStringLiteral("CQ");
        // A rejected row is not written to the file but is kept in skipped(), with its call, an
        // empty middle field and the reason, and with its QSO number from column 15.
        EXPECT_FALSE(w.add(bad));
        EXPECT_EQ(QString::fromLatin1(buf.data()), QLatin1String(c.expected)) << c.header << c.unformatted;
        ASSERT_EQ(w.skipped().size(), 1u);
        EXPECT_EQ(w.skipped()[0].line, QStringLiteral("CQ\t\t Invalid Callsign"));
        EXPECT_EQ(w.skipped()[0].qsoNo, QVariant(7));
    }
}

} // namespace
