// The LoTW export file from a real log database.
#include "online/lotw/LoTWExport.h"

#include "LogFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace qv {
namespace {

// Tests the LoTW export against a log database filled through the fixture's add, with a fixed
// header, a set output path and a reader that turns a file into text. The cases cover the file
// name built from the station callsign, which log numbers a range selects, the records and the
// separate error log that writefile2 writes, the frequency's decimal point under another locale,
// and that a stopped export leaves the earlier file in place.
class LoTWExport : public test::LogFixture {
protected:
    LoTWExportHeader header() const
    {
        LoTWExportHeader h;
        h.stationCallsign = QStringLiteral("G4ABC");
        h.tqslLocation = QStringLiteral("Home");
        h.logPath = path;
        h.logTable = QStringLiteral("LOG");
        // The fixed time shows up as "2026-12-15 10:11:12" in the file's first header line and
        // matches the 20261215 written into outFile's name.
        h.now = QDateTime(QDate(2026, 12, 15), QTime(10, 11, 12));
        return h;
    }
    QString outFile() const { return folder.file(QStringLiteral("Output/LoTW_G4ABC_20261215.adi")); }
    QString text(const QString& file) const
    {
        // Reads bytes as Latin-1, one character per byte; a file that cannot be opened, such as a
        // removed error log, reads as empty.
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

TEST_F(LoTWExport, FileNameFromTheStationCallsign)
{
    const QDate day(2026, 12, 15);
    // The slash becomes a hyphen, giving G4ABC-P; with no callsign the name keeps only the prefix
    // and the date.
    EXPECT_TRUE(decideFileName(QStringLiteral("G4ABC/P"), day).endsWith(QLatin1String("/Output/LoTW_G4ABC-P_20261215.adi")));
    EXPECT_TRUE(decideFileName(QString(), day).endsWith(QLatin1String("/Output/LoTW_20261215.adi")));
    // Each dot and the space become underscores and the slash a hyphen, so "../G4 ABC" gives
    // "__-G4_ABC".
    EXPECT_TRUE(decideFileName(QStringLiteral("../G4 ABC"), day).endsWith(QLatin1String("/Output/LoTW___-G4_ABC_20261215.adi")));
}

// A range to select, with the count and the first and last log numbers expected back, where 0 and
// 0 mean nothing was selected.
struct RangeCase {
    const char* name;
    LoTWRange range;
    int count;
    qint64 first;
    qint64 last;
};

TEST_F(LoTWExport, SelectionLeavesOutCqTestAndQueriesAndEmptyReports)
{
    add({"K1ABC", "2026-11-01", "1200", 14.074, "CW"});                       // 1
    add({"CQ", "2026-11-01", "1201", 14.074, "CW"});                          // 2
    add({"W1TEST", "2026-11-01", "1202", 14.074, "CW"});                      // 3
    add({"K1?", "2026-11-01", "1203", 14.074, "CW"});                         // 4
    add({"K2ABC", "2026-11-01", "1204", 14.074, "CW", QString()});            // 5: no report sent
    add({"K3ABC", "2026-11-01", "1205", 7.0, "CW"});                          // 6
    // Contacts 2 to 5 drop out as CQ, a test call, a query and an empty report, so "all" keeps 1
    // and 6; counting empty reports adds 5. "to 5" leaves only 1, while a high end below the low
    // end or a start past 6 selects nothing, still without an error.
    const RangeCase cases[] = {
        {"all", {1, std::nullopt, false}, 2, 1, 6},
        {"with empty reports", {1, std::nullopt, true}, 3, 1, 6},
        {"from 2", {2, std::nullopt, false}, 1, 6, 6},
        {"to 5", {1, 5, false}, 1, 1, 1},
        {"high below low", {6, 1, false}, 0, 0, 0},
        {"beyond the log", {7, std::nullopt, false}, 0, 0, 0},
    };
    for (const RangeCase& c : cases) {
        const LoTWSelection s = selectLoTWRange(*db, QStringLiteral("log"), c.range);
        EXPECT_EQ(s.count, c.count) << c.name;
        EXPECT_EQ(s.firstNo, c.first) << c.name;
        EXPECT_EQ(s.lastNo, c.last) << c.name;
        EXPECT_TRUE(s.error.isEmpty()) << c.name;
    }
    // The table named in capitals is found as well as "log"; the first contact is shown as number,
    // call, day/month/year date and time.
    const LoTWSelection one = selectLoTWRange(*db, QStringLiteral("LOG"), {1, 1, false});
    EXPECT_EQ(one.firstText, QStringLiteral("(1)  K1ABC  01/11/2026  1200"));
    EXPECT_FALSE(selectLoTWRange(*db, QStringLiteral("NoSuchLog"), {}).error.isEmpty());
}

TEST_F(LoTWExport, RecordsAndErrorLog)
{
    add({"K1ABC", "2026-11-01", "1200", 14.074, "CW"});                        // written
    add({"DL1XYZ", "2026-11-02", "0005", 0.1357, "USB"});                      // SSB, written
    add({"K2ABC", "2026-11-03", "2599", 14.074, "CW"});                        // bad time: error log
    add({"K3ABC", "2026-11-04", "1300", 14.074, "NOSUCHMODE"});                // no ADIF mode: error log
    add({"K4ABC", "2026-11-05", "1400", 99999.0, "CW"});                       // outside every band: error log
    add({"K5ABC", "2026-11-06", "1500", 7.0, "CW", QString()});                // no report: marked, still written
    const LoTWRange all{1, std::nullopt, true};
    // Of six selected, contacts 1, 2 and 6 are written and three go to the error log: time 2599,
    // an unknown mode, and 99999 lying in no band.
    const LoTWExportOutcome out = writefile2(*db, QStringLiteral("LOG"), all, header(), true, outFile());
    ASSERT_TRUE(out.written) << out.error.toStdString();
    EXPECT_EQ(out.selected, 6);
    EXPECT_EQ(out.records, 3);
    EXPECT_EQ(out.errors, 3);
    EXPECT_EQ(out.lastQsoNo, 6);
    const QString file = text(outFile());
    EXPECT_TRUE(file.startsWith(QStringLiteral("\r\nEXPORTED ADIF LOG FOR LoTW on 2026-12-15 10:11:12\r\n\r\n<PROGRAMID:8>QUORVANE\r\n")))
        << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("RECORDS: 6\r\n\r\nStation Location Name: Home\r\nCALL: G4ABC\r\n\r\n<EOH>\r\n\r\n")));
    EXPECT_TRUE(file.contains(QStringLiteral("<CALL:5>K1ABC\t<QSO_DATE:8>20261101\t<TIME_ON:4>1200\t<FREQ:6>14.074\t"
                                             "<BAND:3>20m\t<MODE:2>CW\t<RST_SENT:3>599\t<EOR>\r\n\r\n")))
        << file.toStdString();
    // 0.1357 is written without its leading zero, five characters long, in band 2190m, and USB is
    // written as SSB.
    EXPECT_TRUE(file.contains(QStringLiteral("<FREQ:5>.1357\t<BAND:5>2190m\t<MODE:3>SSB\t<RST_SENT:3>599\t"))) << file.toStdString();
    // A missing report keeps the record but writes an empty RST_SENT followed by " ***".
    EXPECT_TRUE(file.contains(QStringLiteral("<CALL:5>K5ABC\t<QSO_DATE:8>20261106\t<TIME_ON:4>1500\t<FREQ:5>7.000\t"
                                             "<BAND:3>40m\t<MODE:2>CW\t<RST_SENT:0> ***\t<EOR>")));
    EXPECT_FALSE(file.contains(QLatin1String("K2ABC")));
    const QString errors = text(out.errorFile);
    // The field at fault carries " ***" after its value.
    EXPECT_TRUE(errors.contains(QStringLiteral("<CALL:5>K2ABC\t<QSO_DATE:8>20261103\t<TIME_ON:4>2599 ***\t")));
    EXPECT_TRUE(errors.contains(QStringLiteral("<MODE:10>NOSUCHMODE ***\t")));
    EXPECT_TRUE(errors.contains(QStringLiteral("<BAND:0> ***\t")));
    EXPECT_TRUE(errors.contains(QStringLiteral("<EOR>\r\n\r\n")));

    // Without the exact frequency and without errors the error log goes.
    const LoTWExportOutcome again = writefile2(*db, QStringLiteral("LOG"), {1, 2, false}, header(), false, outFile());
    ASSERT_TRUE(again.written);
    EXPECT_FALSE(text(outFile()).contains(QLatin1String("<FREQ:")));
    EXPECT_FALSE(QFileInfo::exists(again.errorFile));
}

TEST_F(LoTWExport, FrequencyKeepsItsPointUnderADecimalCommaLocale)
{
    const QLocale before;
    // The old locale is put back right after the write, before any assertion can stop the test
    // with German still set.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    add({"K1ABC", "2026-11-01", "1200", 14.074, "CW"});
    const LoTWExportOutcome out = writefile2(*db, QStringLiteral("LOG"), {}, header(), true, outFile());
    QLocale::setDefault(before);
    ASSERT_TRUE(out.written);
    EXPECT_TRUE(text(outFile()).contains(QLatin1String("<FREQ:6>14.074\t")));
}

TEST_F(LoTWExport, AStoppedOrFailedExportKeepsTheOldFile)
{
    for (int i = 0; i < 20; ++i)
        add({QStringLiteral("K%1ABC").arg(i), "2026-11-01", "1200", 14.074, "CW"});
    folder.write(QStringLiteral("Output/LoTW_G4ABC_20261215.adi"), "the old export");
    // The callback gets the count handled and returns whether to go on, so it stops at the tenth
    // of twenty contacts.
    const LoTWExportOutcome stopped = writefile2(*db, QStringLiteral("LOG"), {}, header(), false, outFile(),
                                                 [](int handled) { return handled < 10; });
    EXPECT_FALSE(stopped.written);
    EXPECT_EQ(stopped.lastQsoNo, -1) << "the start point does not move";
    EXPECT_EQ(text(outFile()), QStringLiteral("the old export"));
}

} // namespace
} // namespace qv
