#include "exchange/ImportMapping.h"

#include "convert/ModeTable.h"
#include "convert/Satellites.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

AdifRecord rec(const QByteArray& fields)
{
    const auto all = AdifReader::readAll(fields + "<eor>");
    return all.empty() ? AdifRecord{} : all.front();
}

MappedQso mapOther(const QByteArray& fields, ImportOptions o = {})
{
    return ImportMapping(o, false).map(rec(fields));
}

QString col(const MappedQso& q, int i)
{
    return q.columns[size_t(i)].isNull() ? QStringLiteral("<null>") : q.columns[size_t(i)].toString();
}

TEST(ImportMapping, QslMarksOfOtherPrograms)
{
    const struct {
        const char* fields;
        const char* qslIn;
        const char* qslOut;
    } cases[] = {
        {"<QSL_RCVD:1>Y<QSL_RCVD_VIA:1>B<QSLRDATE:8>20210312", "B 12/03/21", "<null>"},
        {"<QSL_RCVD:1>Y<QSL_RCVD_VIA:1>B<QSLRDATE:8>20210312<LOTW_QSL_RCVD:1>Y", "BV 12/03/21", "<null>"},
        {"<QSL_RCVD:1>Y<QSL_RCVD_VIA:1>B<QSLRDATE:8>20210312<LOTW_QSL_RCVD:1>Y<EQSL_QSL_RCVD:1>Y", "BVE", "<null>"},
        {"<QSL_RCVD:1>Y<QSL_RCVD_VIA:1>E", "<null>", "<null>"},
        {"<QSL_RCVD:1>Y", "Y", "<null>"},
        {"<QSL_RCVD:1>Y<QSL_RCVD_VIA:1>D<QSLRDATE:8>20210101", "D 01/01/21", "<null>"},
        {"<QSL_RCVD:1>N<LOTW_QSL_RCVD:1>V", "V", "<null>"},
        {"<QSL_SENT:1>Y<QSL_SENT_VIA:1>E", "<null>", "<null>"},
        {"<QSL_SENT:1>Y<QSL_SENT_VIA:1>B<QSLSDATE:8>20220704", "<null>", "Y 04/07/22"},
        {"<QSL_SENT:1>N", "<null>", "<null>"},
    };
    for (const auto& c : cases) {
        const MappedQso q = mapOther(c.fields);
        EXPECT_EQ(col(q, 11), QLatin1String(c.qslIn)) << c.fields;
        EXPECT_EQ(col(q, 12), QLatin1String(c.qslOut)) << c.fields;
    }
}

TEST(ImportMapping, FrequenciesBandsAndSerials)
{
    const struct {
        const char* fields;
        double band;
        const char* reportIn;
    } cases[] = {
        {"<FREQ:6>14,074", 14.074, "<null>"},
        {"<FREQ:8>14.025.5", 14.0255, "<null>"},
        {"<FREQ:8> 7.0 30 ", 7.030, "<null>"},
        {"<BAND:4>630m", 0.475, "<null>"},
        {"<BAND:3>20M", 14, "<null>"},
        {"<BAND:4>11km", 0, "<null>"},
        {"<BAND:3>20m<FREQ:6>14.200", 14.2, "<null>"},
        {"<RST_RCVD:3>599<SRX:5>12345<SRX_STRING:7>ABCDEFG", 0, "599"},
        {"<RST_RCVD:3>599<SRX:7>1234567", 0, "599 34567"},
        {"<RST_RCVD:3>599<SRX:3>001<SRX_STRING:2>NY", 0, "599 NY"},
        {"<RST_RCVD:3>599<SRX_STRING:2>NY<SRX:3>002", 0, "599 002"},
    };
    for (const auto& c : cases) {
        const MappedQso q = mapOther(c.fields);
        EXPECT_NEAR(q.columns[4].toDouble(), c.band, 1e-9) << c.fields;
        EXPECT_EQ(col(q, 8), QLatin1String(c.reportIn)) << c.fields;
    }
    // A sent serial below 1 is dropped; serials can be left out of the log.
    EXPECT_EQ(col(mapOther("<RST_SENT:2>59<STX:1>0"), 7), QStringLiteral("59"));
    EXPECT_EQ(col(mapOther("<RST_SENT:2>59<STX:2>17"), 7), QStringLiteral("59 17"));
    ImportOptions noSerials;
    noSerials.excludeSerials = true;
    EXPECT_EQ(col(mapOther("<RST_SENT:2>59<STX:2>17", noSerials), 7), QStringLiteral("59"));
}

TEST(ImportMapping, GridRuleOnHfBands)
{
    const struct {
        const char* fields;
        bool includeHf;
        const char* remarks;
    } cases[] = {
        {"<GRIDSQUARE:6>jo01ab<FREQ:4>29.6", false, "JO01AB"},
        {"<GRIDSQUARE:6>JO01AB<FREQ:4>28.4", false, ""},
        {"<GRIDSQUARE:6>JO01AB<FREQ:4>28.4", true, "JO01AB"},
        {"<GRIDSQUARE:4>JO01<FREQ:4>29.5", false, "JO01"},   // 29.5 rounds to 30 (the even neighbour)
        {"<GRIDSQUARE:4>JO01<FREQ:4>28.5", false, ""},       // 28.5 rounds to 28
        {"<GRIDSQUARE:4>JO01<BAND:2>2m", false, "JO01"},
        {"<GRIDSQUARE:4>JO01", false, ""},                   // no frequency at all
        {"<GRIDSQUARE:8>JO01AB12<FREQ:3>144", false, "JO01AB"},
    };
    for (const auto& c : cases) {
        ImportOptions o;
        o.includeGridHf = c.includeHf;
        EXPECT_EQ(mapOther(c.fields, o).columns[9].toString(), QLatin1String(c.remarks)) << c.fields;
    }
}

TEST(ImportMapping, RemarksAndUserText)
{
    ImportOptions o;
    o.includeGridHf = true;
    o.includeStateCounty = true;
    const MappedQso q = mapOther("<GRIDSQUARE:4>FN42<CNTY:12>MA,Middlesex<STATE:2>ma<IOTA:6>NA-046"
                                 "<NAME:10>john SMITH<QTH:6>Boston<COMMENT:5>tnx73", o);
    EXPECT_EQ(col(q, 9), QStringLiteral("FN42 STATE MA,Middlesex IOTA NA-046 John Smith Boston"));
    EXPECT_EQ(col(q, 10), QStringLiteral("tnx73"));

    o.addNameQthToUser = true;
    o.addComment = true;
    o.commentText = QStringLiteral("Import");
    const MappedQso u = mapOther("<NAME:4>john<QTH:6>Boston<COMMENT:5>tnx73<STATE:2>ma", o);
    EXPECT_EQ(col(u, 9), QStringLiteral("STATE MA"));
    EXPECT_EQ(col(u, 10), QStringLiteral("Import John tnx73 Boston"));

    // The User field holds 30 characters; a satellite name takes its place.
    o = {};
    o.addComment = true;
    o.commentText = QString(20, QLatin1Char('c'));
    EXPECT_EQ(col(mapOther("<COMMENT:20>abcdefghijklmnopqrst", o), 10).size(), 30);
    // An IOTA of seven characters or more is no reference.
    EXPECT_EQ(col(mapOther("<IOTA:7>EU-0051"), 9), QString());

    // A QRZ download leaves name and QTH out unless asked for.
    o = {};
    o.qrzDownload = true;
    EXPECT_EQ(col(mapOther("<NAME:4>john<QTH:6>Boston", o), 9), QString());
    o.includeName = true;
    EXPECT_EQ(col(mapOther("<NAME:4>john<QTH:6>Boston", o), 9), QStringLiteral("John"));
}

TEST(ImportMapping, DistanceGoesWhereTheOperatorSaid)
{
    auto distance = [](const QString&) { return ImportMapping::Distance{true, 1000, 621}; };
    const struct {
        bool toRemarks;
        const char* unit;
        const char* remarks;
        const char* user;
    } cases[] = {
        {true, "Km", "JO01AB 1000 Km", ""},
        {true, "Mls", "JO01AB 621 Mls", ""},
        {true, "", "JO01AB 1000", ""},
        {false, "Km", "JO01AB", "1000 Km hi"},
        {false, "Mls", "JO01AB", "621 Mls hi"},
    };
    for (const auto& c : cases) {
        ImportOptions o;
        o.includeGridHf = true;
        o.addDistance = true;
        o.distanceToRemarks = c.toRemarks;
        o.unit = QLatin1String(c.unit);
        const MappedQso q = ImportMapping(o, false, {}, distance).map(rec("<GRIDSQUARE:6>JO01AB<COMMENT:2>hi"));
        EXPECT_EQ(col(q, 9), QLatin1String(c.remarks)) << c.unit;
        EXPECT_EQ(col(q, 10), c.toRemarks ? QStringLiteral("hi") : QLatin1String(c.user)) << c.unit;
    }
    EXPECT_EQ(NextDistanceUnit(QStringLiteral("Km")), QStringLiteral("Mls"));
    EXPECT_EQ(NextDistanceUnit(QStringLiteral("Mls")), QString());
    EXPECT_EQ(NextDistanceUnit(QString()), QStringLiteral("Km"));
}

TEST(ImportMapping, OwnFilesKeepTheirOwnTexts)
{
    const AdifRecord r = rec("<CALL:5>DL1AB<QSO_DATE:8>20210312<TIME_ON:4>1200<APP_QVNE_MODE:3>USB<MODE:3>SSB"
                             "<APP_QVNE_REMARKS:9>JO31 Bonn<GRIDSQUARE:4>JO31<QSL_RCVD:1>Y"
                             "<APP_QVNE_QSLIN:15>BV 12/03/21 xyz<APP_QVNE_QSLOUT:1>B<QSL_SENT:1>Y");
    const MappedQso own = ImportMapping({}, true).map(r);
    EXPECT_EQ(col(own, 5), QStringLiteral("USB"));
    EXPECT_EQ(col(own, 9), QStringLiteral("JO31 Bonn"));
    EXPECT_EQ(col(own, 11), QStringLiteral("BV 12/03/21 "));
    EXPECT_EQ(col(own, 12), QStringLiteral("B"));
    // The same record from another program: remarks are built, QSL from the marks.
    const MappedQso other = ImportMapping({}, false).map(r);
    EXPECT_EQ(col(other, 11), QStringLiteral("Y"));
    EXPECT_EQ(col(other, 12), QStringLiteral("Y"));
    EXPECT_EQ(col(other, 9), QString());
}

TEST(ImportMapping, DatesTimesAndEntityCodes)
{
    // The import refuses such a record before the mapping; the mapping alone
    // still gives every column a value. Callsigns are kept in capitals.
    const MappedQso bad = mapOther("<CALL:20>dl1abc/p/mm/0123456789<QSO_DATE:8>20211340<TIME_ON:6>123456");
    EXPECT_EQ(bad.columns[1].toDate(), QDate(1900, 1, 1));
    EXPECT_EQ(col(bad, 0), QStringLiteral("DL1ABC/P/MM/012"));
    EXPECT_EQ(col(bad, 2), QStringLiteral("1234"));
    EXPECT_EQ(col(bad, 14), QStringLiteral("<null>"));

    EXPECT_EQ(mapOther("<DXCC:5>230.6").columns[14].toDouble(), 231);
    EXPECT_EQ(mapOther("<DXCC:3>abc").columns[14].toDouble(), 0);

    ImportOptions o;
    o.addEntityCode = true;
    QString seen;
    auto resolver = [&](const QString& call, const QDate& d, const QString& t) {
        seen = call + QLatin1Char(' ') + d.toString(Qt::ISODate) + QLatin1Char(' ') + t;
        return 230;
    };
    const AdifRecord r = rec("<CALL:5>DL1AB<QSO_DATE:8>20210312<TIME_ON:4>1200<DXCC:1>0");
    EXPECT_EQ(ImportMapping(o, false, resolver).map(r).columns[14].toDouble(), 230);
    EXPECT_EQ(seen, QStringLiteral("DL1AB 2021-03-12 1200"));
    EXPECT_EQ(ImportMapping(o, false, resolver).map(rec("<CALL:5>DL1AB<DXCC:3>281")).columns[14].toDouble(), 281);
}

TEST(ImportMapping, BandAndEmissionTables)
{
    const struct {
        const char* band;
        double mhz;
    } bands[] = {{"2190m", 0.136}, {"600", 0.475}, {"75M", 3.5}, {"60m", 5}, {"1.25M", 220}, {"35cm", 902},
                 {"70", 432}, {"6cm", 5680}, {"1.25cm", 24000}, {".25", 120000}, {"1mm", 241000}, {"xx", 0}};
    for (const auto& b : bands)
        EXPECT_DOUBLE_EQ(getBand(QLatin1String(b.band)), b.mhz) << b.band;
    const struct {
        const char* designator;
        const char* mode;
    } modes[] = {{"a1a", "CW"}, {"F2A", "CW"}, {"A3J", "SSB"}, {"A3E", "AM"}, {"C7W", "ATV"}, {"F3E", "FM"},
                 {"J2C", "FAX"}, {"F2B", "PKT"}, {"J2F", "SSTV"}, {"F1D", "RTTY"}, {"G1B", "PSK"}, {"FT8", ""}};
    for (const auto& m : modes)
        EXPECT_EQ(getmode(QLatin1String(m.designator)), QLatin1String(m.mode)) << m.designator;
}

} // namespace
