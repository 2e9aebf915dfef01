// Cabrillo QSO lines: the column formatter, the modes, the IOTA form and one
// line per layout, and the columns checked against another contest logger's
// description of the format.
#include "exchange/cabrillo/CabrilloLines.h"
#include "exchange/cabrillo/ContestDatabase.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A QSO as the log holds it (Band is the single-precision frequency).
LogRow qso(const char* call, const char* freq, const char* mode, const char* out, const char* in, const char* remarks,
           const char* time = "0932")
{
    // Sixteen columns, of which these tests fill call (0), date (1), start time (2), frequency
    // (4), mode (5), sent (7), received (8) and remarks (9). The date is fixed, so every expected
    // line carries 2024-03-09.
    LogRow r(16);
    r[0] = QString::fromLatin1(call);
    r[1] = QDate(2024, 3, 9);
    r[2] = QString::fromLatin1(time);
    // The frequency goes through a float before it becomes a double, so 7.025 arrives with
    // single-precision error, just as the formatter cases built from double(…f) expect.
    r[4] = double(QString::fromLatin1(freq).toFloat());
    r[5] = QString::fromLatin1(mode);
    r[7] = QString::fromLatin1(out);
    r[8] = QString::fromLatin1(in);
    r[9] = QString::fromLatin1(remarks);
    return r;
}

// Each value shows up in some expected line: callsign G4ABC in most layouts, baseInfo "14" in
// IARU, NEQP and RSGB-COMMONWEALTH, and operatorCallsign G4OPR only in the ARRL/CQ layout.
CabrilloStation station()
{
    CabrilloStation s;
    s.callsign = QStringLiteral("G4ABC");
    s.baseInfo = QStringLiteral("14");
    s.operatorCallsign = QStringLiteral("G4OPR");
    return s;
}

// Only trailing blanks are cut, because a line may begin with a blank (VHF_DX_REPORT starts with
// one) and the leading columns must still count. The padding that fixed-width fields leave at the
// end then does not matter.
QString trimmed(const QString& line)
{
    QString t = line;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

TEST(CabrilloLines, FormatterColumns)
{
    // BAND writes kilohertz right-aligned in width - 1 and then a blank: 7.025 at width 6 gives "
    // 7025 ", and width 7 adds one more blank. From 50 MHz up it writes whole MHz four wide
    // (145.5014 rounds to 146). Values outside the listed bands, and text that is not a number,
    // give width blanks. A comma as decimal mark is accepted. REMARKS upper-cases the first width
    // - 1 characters, GRID keeps four of them, and any other kind cuts to width - 1.
    const struct {
        QVariant value;
        const char* kind;
        int width;
        const char* expected;
    } cases[] = {
        {7.025, "BAND", 6, " 7025 "},
        {7.025, "BAND", 7, " 7025  "},
        {1.83, "BAND", 6, " 1830 "},
        {28.5, "BAND", 6, "28500 "},
        {50.150, "BAND", 6, " 50 "},   // 6 m to 70 cm: whole MHz, four wide whatever was asked
        {432.2, "BAND", 7, "432 "},
        {double(144.3177f), "BAND", 6, "144 "},
        {double(145.5014f), "BAND", 7, "146 "}, // the nearest whole MHz, not the band's name
        {double(10368.1f), "BAND", 7, "       "},
        {double(14.0255f), "BAND", 6, "14026 "},
        {4.5, "BAND", 6, "      "},    // between the bands: blank
        {1296.0, "BAND", 7, "       "},
        {30.5, "BAND", 6, "      "},
        {QStringLiteral("x"), "BAND", 6, "      "},
        {QStringLiteral("14,074"), "BAND", 6, "14074 "},
        {QDate(2024, 3, 9), "DATE", 11, "2024-03-09 "},
        {QStringLiteral("2024-03-09"), "DATE", 11, "2024-03-09 "},
        {QStringLiteral("ma middlesex"), "REMARKS", 6, "MA MI "},
        {QStringLiteral("jo31ab"), "GRID", 5, "JO31 "},
        {QStringLiteral("G4ABCDEFGHIJKLMN"), "", 14, "G4ABCDEFGHIJK "},  // cut to width - 1
        {QStringLiteral("599"), "OTHER", 4, "599 "},
        {QStringLiteral("5999"), "", 4, "599 "},
    };
    // The value and kind are streamed so that a failing row can be told apart from the others in
    // the table.
    for (const auto& c : cases)
        EXPECT_EQ(formatContestOutput(c.value, QLatin1String(c.kind), c.width), QLatin1String(c.expected))
            << c.value.toString().toStdString() << " " << c.kind;
}

TEST(CabrilloLines, Modes)
{
    // changeContestMode gives CW for A1A and cw and PH for the voice modes, and every other mode,
    // empty included, goes to RY. GetStraightMode only renames J3E to SSB and F3E to FM and passes
    // the rest through unchanged, lower case included.
    const struct {
        const char* mode;
        const char* contest;
        const char* straight;
    } cases[] = {
        {"A1A", "CW", "CW"},   {"cw", "CW", "cw"},    {"J3E", "PH", "SSB"}, {"F3E", "PH", "FM"},
        {"SSB", "PH", "SSB"},  {"FM", "PH", "FM"},    {"AM", "PH", "AM"},   {"USB", "PH", "USB"},
        {"LSB", "PH", "LSB"},  {"A3E", "PH", "A3E"},  {"RTTY", "RY", "RTTY"}, {"FT8", "RY", "FT8"},
        {"PSK31", "RY", "PSK31"}, {"FT4", "RY", "FT4"}, {"JT65", "RY", "JT65"}, {"", "RY", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(changeContestMode(QLatin1String(c.mode)), QLatin1String(c.contest)) << c.mode;
        EXPECT_EQ(GetStraightMode(QLatin1String(c.mode)), QLatin1String(c.straight)) << c.mode;
    }
}

TEST(CabrilloLines, IotaReferenceForm)
{
    // A bare reference gets a hyphen and a three-digit number ("EU05" becomes "EU-005"). "EU-05"
    // passes unchanged, and the other inputs give six dashes.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"EU005", "EU-005"}, {"EU05", "EU-005"}, {"EU-05", "EU-05"}, {"EU-005", "------"}, {"", "------"}, {"E", "------"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCorrectIOTAFormat(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
}

TEST(CabrilloLines, Dispatch)
{
    // Names match regardless of case ("cq-ww-cw", "rsgb-nfd"). Empty, the placeholder "Select
    // Contest" and unknown names all fall to the standard builder.
    const struct {
        const char* contest;
        const char* builder;
    } cases[] = {
        {"cq-ww-cw", "CONTEST_CQ_WW"}, {"RSGB-21/28-SSB", "RSGB-COMMONWEALTH"}, {"rsgb-nfd", "RSGB-BASIC"},
        {"WW-DIGI-DX", "CONTEST_WW_DIGI"}, {"Select Contest", "CONTEST_STANDARD"}, {"", "CONTEST_STANDARD"},
        {"OCEANIA-DX-CW", "CONTEST_STANDARD"}, {"Some New Contest", "CONTEST_STANDARD"}, {"stew-perry", "CONTEST_ARRL_VHF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CabrilloBuilderName(QLatin1String(c.contest)), QLatin1String(c.builder)) << c.contest;
}

// One QSO through every layout: the line as the file gets it.
TEST(CabrilloLines, OneLinePerLayout)
{
    // The remarks carry a locator, an IOTA reference and "14", so each layout can pick the
    // exchange it needs from the same row.
    const LogRow r = qso("DL1AB", "7.025", "CW", "599 001", "599 023", "jo31ab iota eu-005 14");
    CabrilloStation st = station();
    st.exchangeFixed = QStringLiteral("5");
    const struct {
        const char* contest;
        const char* line;
    } cases[] = {
        {"Standard", "QSO:  7025 CW 2024-03-09 0932 G4ABC         599 0001 DL1AB         599 0023"},
        {"IARU", "QSO:  7025 CW 2024-03-09 0932 G4ABC         599 14 DL1AB         599 JO"},
        {"ARRL-10", "QSO:  7025 CW 2024-03-09 0932 G4ABC         599 001 DL1AB         599 JO"},
        {"ARRL/CQ", "QSO:  7025  CW 2024-03-09 0932 G4OPR         599 0001   DL1AB         599 0023   0"},
        {"CQ-WW-CW", "QSO:  7025  CW 2024-03-09 0932 G4ABC         599 01     DL1AB         599 23     0"},
        {"CQ-WPX-RTTY", "QSO:  7025  CW 2024-03-09 0932 G4ABC         599 0001   DL1AB         599 0023"},
        {"NRRL_FYLKESTEST", "QSO:  7025  CW 2024-03-09 0932 G4ABC         599   0001   DL1AB         599   0023"},
        {"CQ-VHF", "QSO:  7025  CW 2024-03-09 0932 G4ABC                    DL1AB             JO31AB"},
        {"TMC-RTTY", "QSO:  7025  CW 2024-03-09 0932 G4ABC             599        DL1AB             599 JO31AB"},
        {"NEQP", "QSO:  7025 CW 2024-03-09 0932 G4ABC         599 14    DL1AB         599 JO31A"},
        {"MI-QSO-PARTY", "QSO:  7025 CW 2024-03-09 0932 G4ABC         001 14    DL1AB         023 JO31A"},
        {"BARTG-RTTY", "QSO:  7025 CW 2024-03-09 0932 G4ABC      599 0001 0932 DL1AB      599 0023 JO31"},
        {"WW-DIGI-DX", "QSO:  7025  DG 2024-03-09 0932 G4ABC             14   DL1AB             JO31 0"},
        {"VHF_DX_REPORT", " 7025  CW   0932 599 599 DL1AB     JO31AB"},
        {"NOT SPECIFIC", ""},
        {"RSGB-AFS-CW", "QSO:  7025 CW 2024-03-09 0932 G4ABC         599 001 DL1AB         599 023"},
        {"RSGB-IOTA", "QSO:  7025 CW 2024-03-09 0932 G4ABC         599 0001 ------ DL1AB         599 0023 EU-005"},
        {"RSGB-COMMONWEALTH", "QSO:  7025 CW 2024-03-09 0932 G4ABC         599 001 14 DL1AB         599 023 --"},
        {"RSGB-LOW-POWER", "QSO:  7025 CW 2024-03-09 0932 G4ABC         599 001 14  DL1AB         599 023 JO3"},
        {"RSGB-CLUB-CALLS", "QSO:  7025 CW 2024-03-09 0932 G4ABC         599 001 DL1AB         599 023 -------------------------"},
    };
    // Each layout shapes the serials its own way. Sent "001" becomes 0001 in the standard line,
    // stays 001 in RSGB and ARRL-10, and is cut to 01 in CQ-WW. The CQ layouts use a seven-wide
    // frequency column (two blanks after 7025), WW-DIGI-DX writes the mode as DG, and NOT SPECIFIC
    // yields an empty line.
    for (const auto& c : cases)
        EXPECT_EQ(trimmed(getstring(QLatin1String(c.contest), r, st)), QLatin1String(c.line)) << c.contest;
}

TEST(CabrilloLines, ReportsSerialsAndExchanges)
{
    const CabrilloStation st = station();
    // Each case overwrites only the two report columns of one base row, and compares the line from
    // the own callsign onwards, so the fixed front of the line cannot hide a difference.
    const struct {
        const char* what;
        const char* contest;
        const char* out;
        const char* in;
        const char* expectedTail; // the line from the own callsign on
    } cases[] = {
        {"report only: no serial", "Standard", "599", "599", "G4ABC         599      DL1AB         599"},
        {"two words after the report", "Standard", "59 001 x", "59 1 2", "G4ABC         59       DL1AB         59"},
        {"serial cut to four digits", "Standard", "59 12345", "59 7", "G4ABC         59  1234 DL1AB         59  0007"},
        {"exchange word in place of a serial", "CQ-WPX-RTTY", "599 NY", "599 ma", "G4ABC         599 NY     DL1AB         599 ma"},
        {"RSGB serial cut to three digits", "RSGB-AFS-CW", "59 1000", "59 7", "G4ABC         59  100 DL1AB         59  007"},
        {"IOTA serial in five", "RSGB-IOTA", "59 7", "59 8", "G4ABC         59  0007 ------ DL1AB         59  0008 ------"},
        {"empty reports", "Standard", "", "", "G4ABC                  DL1AB"},
    };
    const LogRow base = qso("DL1AB", "7.025", "CW", "", "", "");
    for (const auto& c : cases) {
        LogRow r = base;
        r[7] = QString::fromLatin1(c.out);
        r[8] = QString::fromLatin1(c.in);
        const QString line = trimmed(getstring(QLatin1String(c.contest), r, st));
        // indexOf finds the own callsign, and mid keeps everything after it, which drops the
        // frequency, mode, date and time.
        EXPECT_EQ(line.mid(line.indexOf(QLatin1String("G4ABC"))), QLatin1String(c.expectedTail)) << c.what;
    }
    // With "Lock exchange" ticked a number after the report is also the exchange word.
    CabrilloStation locked = st;
    // The sent and received words "5" and "6" are single digits, and the expected line shows them
    // padded to 0005 and 0006 in the serial column.
    locked.lockExchange = true;
    EXPECT_EQ(trimmed(getstring(QStringLiteral("Standard"), qso("DL1AB", "7.025", "CW", "599 5", "599 6", ""), locked)),
              QStringLiteral("QSO:  7025 CW 2024-03-09 0932 G4ABC         599 0005 DL1AB         599 0006"));
}

TEST(CabrilloLines, RsgbExchanges)
{
    // The expected RSGB lines: IOTA takes the reference after the word IOTA and upper-cases it,
    // COMMONWEALTH keeps a two-letter entry and writes "--" for anything longer, and LOW-POWER
    // gives "5 W", "QRP" or "---". CLUB-CALLS spreads the remarks over fixed columns or writes 25
    // dashes when they are empty. RSGB-BASIC adds nothing after the serials.
    const struct {
        const char* variant;
        const char* base;
        const char* remarks;
        const char* sentExchange;   // between the sent serial and the other callsign
        const char* receivedTail;   // after the received serial
    } cases[] = {
        {"RSGB-IOTA", "", "no island", "------ ", "------"},
        {"RSGB-IOTA", "IOTA EU-005", "worked IOTA na-123 today", "EU-005 ", "NA-123"},
        {"RSGB-COMMONWEALTH", "gw", "vk", "GW ", "VK"},
        {"RSGB-COMMONWEALTH", "GWX", "VKX", "-- ", "--"},
        {"RSGB-LOW-POWER", "5 watts", "", "5 W ", "---"},
        {"RSGB-LOW-POWER", "", "qrp", "--- ", "QRP"},
        {"RSGB-CLUB-CALLS", "", "club member G3XYZ", "", "CLUB   MEMBER G3XYZ"},
        {"RSGB-CLUB-CALLS", "", "None", "", "NON"},
        {"RSGB-CLUB-CALLS", "", "member", "", "MEMBER"},
        {"RSGB-CLUB-CALLS", "", "", "", "-------------------------"},
        {"RSGB-BASIC", "anything", "anything", "", ""},
    };
    for (const auto& c : cases) {
        // Reports "59 7" and "59 8" make the serials 7 and 8. IOTA writes them four digits wide
        // and the other variants three, which the two serial strings below follow.
        const LogRow r = qso("DL1AB", "3.525", "CW", "59 7", "59 8", c.remarks);
        const QString line = trimmed(OutputRSGBContest(QLatin1String(c.variant), r, QStringLiteral("G4ABC"),
                                                       QLatin1String(c.base), false));
        const bool iota = QLatin1String(c.variant) == QLatin1String("RSGB-IOTA");
        const QString serialOut = iota ? QStringLiteral("0007 ") : QStringLiteral("007 ");
        const QString serialIn = iota ? QStringLiteral("0008 ") : QStringLiteral("008 ");
        // The expected line is assembled from its parts and trimmed like the actual one, so an
        // empty exchange leaves no trailing blank to match.
        const QString expected = QStringLiteral("QSO:  3525 CW 2024-03-09 0932 G4ABC         59  ") + serialOut +
                                 QLatin1String(c.sentExchange) + QStringLiteral("DL1AB         59  ") + serialIn +
                                 QLatin1String(c.receivedTail);
        EXPECT_EQ(line, trimmed(expected)) << c.variant << " / " << c.remarks;
    }
}

TEST(CabrilloHeader, TextAndFileName)
{
    // A header line whose text ends in a colon and names the callsign is filled with the call, and
    // every line ends in CR LF. The CREATED-BY line is checked only up to the program name,
    // because the version follows it.
    const QString header = CabrilloHeaderText(QStringLiteral("CQ-WW-CW"),
                                              {QStringLiteral("CALLSIGN:"), QString(), QStringLiteral("callsign:"),
                                               QStringLiteral("CATEGORY-MODE: CW")},
                                              QStringLiteral("G3ABC/P"));
    EXPECT_TRUE(header.startsWith(QStringLiteral("START-OF-LOG: 2.0\r\nCONTEST: CQ-WW-CW\r\nCALLSIGN: G3ABC/P\r\n\r\n"
                                                 "CALLSIGN: G3ABC/P\r\nCATEGORY-MODE: CW\r\nCREATED-BY: QUORVANE v")))
        << header.toStdString();
    EXPECT_TRUE(header.endsWith(QStringLiteral("\r\n")));

    // File names replace a slash with a dash and a dot with an underscore ("../../x" gives
    // "__-__-x"), and a blank in the contest with an underscore. They trim blanks from the call,
    // and use LOG for an empty call and Cabrillo for an empty contest.
    const struct {
        const char* call;
        const char* contest;
        const char* file;
    } names[] = {
        {"G3ABC/P", "CQ-WW-CW", "G3ABC-P-CQ-WW-CW.cbr"},
        {"", "IARU", "LOG-IARU.cbr"},
        {" G4ABC ", "", "G4ABC-Cabrillo.cbr"},
        {"G4ABC", "RSGB-21/28-SSB", "G4ABC-RSGB-21-28-SSB.cbr"},
        {"../../x", "IARU", "__-__-x-IARU.cbr"},
        {"G4ABC", "NOT SPECIFIC", "G4ABC-NOT_SPECIFIC.cbr"},
    };
    for (const auto& n : names)
        EXPECT_EQ(CabrilloFileName(QLatin1String(n.call), QLatin1String(n.contest)), QLatin1String(n.file)) << n.call;
}

// Another contest logger's description of the QSO line ([UNIVERSAL] and [CQWW]
// of Debian tlf's cabrillo.fmt): where each field starts. Our standard line
// starts its fields at the same columns up to the sent serial, which is five
// wide where tlf keeps six and a blank, so the other station's fields sit two
// columns to the left; the seven-wide frequency column of the CQ layouts puts
// every field after the frequency one column to the right.
TEST(CabrilloLines, ColumnsMatchTlfWhereTheyShouldAndDifferWhereWeChose)
{
    // The file is read from the system path where tlf installs it, and the test stops at once if
    // that file is absent.
    QFile fmt(QStringLiteral("/usr/share/tlf/cabrillo.fmt"));
    ASSERT_TRUE(fmt.open(QIODevice::ReadOnly)) << "tlf is missing: run scripts/setup.sh";
    QMap<QString, QMap<QString, int>> starts; // section -> field -> column
    QString section;
    // A bracketed line opens a section. A QSO= line holds semicolon-separated "name,width" items,
    // and each field starts one blank after the last one ends: a width-5 field at column 5 puts
    // the next field at 11.
    for (const QByteArray& raw : fmt.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            section = line.mid(1, line.size() - 2);
        else if (line.startsWith(QLatin1String("QSO="))) {
            int column = 5; // after "QSO: "
            for (const QString& item : line.mid(4).split(QLatin1Char(';'))) {
                const QStringList parts = item.split(QLatin1Char(','));
                starts[section][parts[0]] = column;
                column += parts[1].toInt() + 1;
            }
        }
    }
    ASSERT_TRUE(starts.contains(QStringLiteral("UNIVERSAL")));
    ASSERT_TRUE(starts.contains(QStringLiteral("CQWW")));

    // Values that fill their columns, so each field's first character shows its start.
    LogRow r = qso("DL1ABC", "14.025", "CW", "599 123", "579 45", "", "0932");
    CabrilloStation st = station();
    st.callsign = QStringLiteral("G4ABCD");
    const struct {
        const char* contest;
        const char* section;
        int afterFrequency; // shift of every field after FREQ
        int afterSentExchange; // and, on top, of the other station's fields
        const char* sentExchange;
        const char* receivedExchange;
    } layouts[] = {
        {"Standard", "UNIVERSAL", 0, -2, "0123", "0045"},
        {"CQ-WPX-RTTY", "UNIVERSAL", 1, 0, "0123", "0045"},
        {"CQ-WW-CW", "CQWW", 1, 0, "123", "45"},
    };
    // Expected start = tlf's column, plus afterFrequency for every field but FREQ, plus
    // afterSentExchange for the other station's fields. In the standard line HISCALL is found two
    // columns left of tlf's start.
    for (const auto& l : layouts) {
        const QString line = getstring(QLatin1String(l.contest), r, st);
        const QMap<QString, int>& tlf = starts[QLatin1String(l.section)];
        const struct {
            const char* field;
            QString text;
            bool received;
        } fields[] = {
            {"FREQ", QStringLiteral("14025"), false},
            {"MODE", QStringLiteral("CW"), false},
            {"DATE", QStringLiteral("2024-03-09"), false},
            {"TIME", QStringLiteral("0932"), false},
            {"MYCALL", QStringLiteral("G4ABCD"), false},
            {"RST_S", QStringLiteral("599"), false},
            {"EXC_S", QLatin1String(l.sentExchange), false},
            {"HISCALL", QStringLiteral("DL1ABC"), true},
            {"RST_R", QStringLiteral("579"), true},
            {"EXCH", QLatin1String(l.receivedExchange), true},
        };
        for (const auto& f : fields) {
            int expected = tlf.value(QLatin1String(f.field));
            if (QLatin1String(f.field) != QLatin1String("FREQ"))
                expected += l.afterFrequency;
            if (f.received)
                expected += l.afterSentExchange;
            // The search begins at 5 so that "QSO: " cannot match.
            EXPECT_EQ(line.indexOf(f.text, 5), expected) << l.contest << " " << f.field << "\n" << line.toStdString();
        }
        // In the CQWW layout, the last '0' on the line is the transmitter field, which must sit at
        // tlf's TX column after the frequency shift.
        if (QLatin1String(l.section) == QLatin1String("CQWW")) {
            EXPECT_EQ(line.lastIndexOf(QLatin1Char('0')), tlf.value(QStringLiteral("TX")) + l.afterFrequency) << line.toStdString();
        }
    }
}

} // namespace
