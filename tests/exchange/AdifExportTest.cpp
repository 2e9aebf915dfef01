/*
 * Checks the ADIF export: which log rows the writer leaves out and the reason it gives for each,
 * the tagged fields built for one row, the file header, how a refused write is handled, and the
 * IOTA references found in remarks. Each row is built by row() from up to 16 columns, and good()
 * gives a valid row that a case changes in one column. Before record text is built, the mode table
 * must be loaded, either from the seed file or through a seeded program folder. The writer keeps
 * lists of skipped rows and of rows whose characters were replaced; each entry holds a line of
 * text and the QSO number taken from column 15.
 */
#include "convert/IotaText.h"
#include "exchange/AdifExport.h"
#include "exchange/ImportMapping.h"

#include "convert/ModeTable.h"
#include "support/TempProgramFolder.h"

#include "exchange/ExportFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A folder of its own for a written file.
class OutputFolder {
public:
    // False when the temporary folder could not be made; the tests stop there.
    bool ok() const { return dir_.isValid(); }
    // An empty name gives the folder itself, which is used to list every file left in it.
    QString path(const QString& name) const { return name.isEmpty() ? dir_.path() : dir_.filePath(name); }

private:
    // QTemporaryDir removes the folder and its contents when it is destroyed.
    QTemporaryDir dir_;
};

// A log row from its columns; "~" stands for a column with no value.
LogRow row(std::initializer_list<const char*> cells)
{
    // "~" becomes a null QVariant while "" becomes an empty string; the export treats these
    // differently, for example a null end time writes no TIME_OFF, but an empty one writes a
    // zero-length TIME_OFF.
    LogRow r;
    for (const char* c : cells)
        r.push_back(QString::fromUtf8(c) == QLatin1String("~") ? QVariant() : QVariant(QString::fromUtf8(c)));
    // Short rows are padded with nulls to 16 columns, so indexes up to 15 can be set.
    while (r.size() < 16)
        r.push_back(QVariant());
    return r;
}

LogRow good()
{
    // The columns, as the checks below use them: call, date, start and end time, frequency in MHz,
    // mode, power, reports sent and received, remarks, user text, card received, card sent,
    // propagation, DXCC, QSO number.
    return row({"DL1AB", "2021-03-12", "1200", "1203", "14.074", "FT8", "10", "-10", "-12", "JO31AB", "tnx", "~", "~",
                "~", "230", "1"});
}

TEST(AdifExport, LeftOutQsosAndTheirReasons)
{
    // The table is cleared before loading, so entries left by another test cannot change these
    // results.
    ModeTable::instance().clear();
    ModeTable::instance().load(QStringLiteral(QV_SEED_DIR "/Data/modes.txt"));
    // The log's rule first, in its words; then the file's own: placeholder calls.
    const struct {
        int col;
        const char* value;
        const char* reason;
    } cases[] = {
        {0, "CQ", " Invalid Callsign"},   {0, "TEST", " Invalid Callsign"}, {0, "K1?", " \"K1?\" is not a callsign"},
        {0, "AB", " Invalid Callsign"},   {0, "", " no callsign"},          {0, "CQA", ""},
        {0, "dl1ab", " \"dl1ab\" is not in upper case"},
        {2, "", " no start time"},        {1, "no date", " \"no date\" is not a date"},  {5, "", " no mode"},
        {4, "0", " \"0\" is no band"},    {4, "~", " no band"},             {4, "20", " 20 MHz is in no band"},
    };
    for (const auto& c : cases) {
        LogRow r = good();
        r[size_t(c.col)] = QString::fromUtf8(c.value) == QLatin1String("~") ? QVariant() : QVariant(QString::fromUtf8(c.value));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        AdifFileWriter w(buffer, true, true);
        // add returns true exactly when no reason is expected.
        EXPECT_EQ(w.add(r), !*c.reason) << c.value;
        // A skipped line is the call, two tabs, then the reason.
        EXPECT_EQ(w.skipped().empty() ? QString() : w.skipped().front().line,
                  *c.reason ? r[0].toString() + QStringLiteral("\t\t") + QLatin1String(c.reason) : QString())
            << c.value;
    }
    LogRow noReport = good();
    noReport[7] = QString();
    // A row with no report sent is left out only when the second argument is false.
    EXPECT_EQ(AdifSkipReason(noReport, false), QStringLiteral(" No ReportOut (opt. disabled)"));
    EXPECT_EQ(AdifSkipReason(noReport, true), QString());
}

TEST(AdifExport, RecordFields)
{
    // The shipped modes table maps the log's modes to ADIF MODE and SUBMODE.
    test::TempProgramFolder folder;
    ASSERT_TRUE(folder.seed());
    ASSERT_TRUE(LoadModeTable());
    // A tab separator is passed so the fields can be matched one by one; the prefix, the
    // eight-digit date and the 20m band are derived from the row.
    const QString t = AdifRecordText(good(), QStringLiteral("\t"));
    SCOPED_TRACE(t.toStdString());
    EXPECT_TRUE(t.startsWith(QStringLiteral("<CALL:5>DL1AB\t<PFX:3>DL1\t<QSO_DATE:8>20210312\t<TIME_ON:4>1200\t"
                                            "<TIME_OFF:4>1203\t<FREQ:6>14.074\t<BAND:3>20m\t<MODE:3>FT8\t")));
    EXPECT_TRUE(t.contains(QStringLiteral("<APP_QVNE_MODE:3>FT8\t<TX_PWR:2>10\t<RST_SENT:3>-10\t<RST_RCVD:3>-12\t"
                                          "<APP_QVNE_REMARKS:6>JO31AB<GRIDSQUARE:6>JO31AB\t<COMMENT:3>tnx<DXCC:3>230")));

    // In each case the text listed under contains must appear and the text under absent must not;
    // an empty string skips that check.
    const struct {
        const char* what;
        std::initializer_list<const char*> cells;
        const char* contains;
        const char* absent;
    } cases[] = {
        {"empty ETime gives TIME_OFF of length 0", {"DL1AB", "2021-03-12", "1200", ""}, "<TIME_OFF:0>", ""},
        {"null ETime gives none", {"DL1AB", "2021-03-12", "1200", "~"}, "", "TIME_OFF"},
        {"serial from the report", {"DL1AB", "2021-03-12", "1200", "~", "14", "CW", "~", "59 001"},
         "<RST_SENT:2>59\t<STX:3>001\t", ""},
        {"no serial in 599", {"DL1AB", "2021-03-12", "1200", "~", "14", "CW", "~", "599"}, "<RST_SENT:3>599\t", "STX"},
        {"a received exchange", {"DL1AB", "2021-03-12", "1200", "~", "14", "CW", "~", "~", "59 NY"},
         "<RST_RCVD:2>59\t<SRX_STRING:2>NY\t", "<SRX:"},
        {"card received with a date",
         {"DL1AB", "2021-03-12", "1200", "~", "14", "CW", "~", "~", "~", "~", "~", "B 12/03/21"},
         "<QSL_RCVD:1>Y\t<QSL_RCVD_VIA:1>B\t<APP_QVNE_QSLIN:10>B 12/03/21\t", "LOTW"},
        {"LoTW only", {"DL1AB", "2021-03-12", "1200", "~", "14", "CW", "~", "~", "~", "~", "~", "V"},
         "<LOTW_QSL_RCVD:1>Y\t<APP_QVNE_QSLIN:1>V", "<QSL_RCVD:"},
        {"card sent", {"DL1AB", "2021-03-12", "1200", "~", "14", "CW", "~", "~", "~", "~", "~", "~", "B 01/04/21"},
         "<QSL_SENT:1>Y\t<APP_QVNE_QSLOUT:10>B 01/04/21", ""},
        {"QSL via and IOTA from the remarks",
         {"DL1AB", "2021-03-12", "1200", "~", "14", "CW", "~", "~", "~", "IOTA EU-005 QSL via G3ABC"},
         "<QSL_VIA:5>G3ABC\t<IOTA:6>EU-005\t", ""},
        {"WARC band frequency", {"DL1AB", "2021-03-12", "1200", "~", "10", "CW"}, "<FREQ:6>10.100\t<BAND:3>30m", ""},
        {"USB is SSB with its submode", {"DL1AB", "2021-03-12", "1200", "~", "14", "USB"}, "<MODE:3>SSB\t", ""},
        {"satellite name once", {"DL1AB", "2021-03-12", "1200", "~", "145.9", "FM", "~", "~", "~", "~", "AO-91",
                                 "~", "~", "SAT"}, "<PROP_MODE:3>SAT\t", ""},
        {"cp1252 lengths", {"DL1AB", "2021-03-12", "1200", "~", "14", "CW", "~", "~", "~", "J\u00FCrgen \u20AC"},
         "<APP_QVNE_REMARKS:8>J\u00FCrgen \u20AC", ""},
    };
    for (const auto& c : cases) {
        LogRow r = row(c.cells);
        const QString text = AdifRecordText(r, QStringLiteral("\t"));
        if (*c.contains) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.contains))) << c.what << "\n" << text.toStdString();
        }
        if (*c.absent) {
            EXPECT_FALSE(text.contains(QString::fromUtf8(c.absent))) << c.what << "\n" << text.toStdString();
        }
    }
    // The satellite row is built again because contains() cannot show that SAT_NAME appears only
    // once.
    const QString sat = AdifRecordText(row({"DL1AB", "2021-03-12", "1200", "~", "145.9", "FM", "~", "~", "~", "~",
                                            "AO-91", "~", "~", "SAT"}),
                                       QStringLiteral("\t"));
    EXPECT_EQ(sat.count(QStringLiteral("<SAT_NAME:")), 1) << sat.toStdString();
}

TEST(AdifExport, UnformattedFileIsOneLine)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    AdifFileWriter w(buffer, true, true);
    // The header is given no station data, and this writer writes no <EOH>, as checked below.
    w.header({});
    EXPECT_TRUE(w.add(good()));
    EXPECT_TRUE(w.add(good()));
    LogRow cq = good();
    cq[0] = QStringLiteral("CQ");
    // Column 15 supplies the QSO number that the skipped entry carries.
    cq[15] = 77;
    EXPECT_FALSE(w.add(cq));
    ASSERT_EQ(w.skipped().size(), 1u);
    EXPECT_EQ(w.skipped()[0].line, QStringLiteral("CQ\t\t Invalid Callsign"));
    EXPECT_EQ(w.skipped()[0].qsoNo.toInt(), 77);
    const QByteArray out = buffer.data();
    EXPECT_FALSE(out.contains('\n'));
    EXPECT_FALSE(out.contains('\t'));
    EXPECT_FALSE(out.contains("<EOH>"));
    EXPECT_EQ(out.count("<EOR>"), 2);
    // What we write, we read back the same way.
    const auto records = AdifReader::readAll(out);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].value(QStringLiteral("APP_QVNE_REMARKS")), QStringLiteral("JO31AB"));
}

TEST(AdifExport, ARefusedWriteIsSeenAndNotCommitted)
{
    // /dev/full takes nothing: the writer sees the first refused write.
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered, so the first refused write fails at once instead of when a buffer is flushed.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "/dev/full cannot be opened here";
    AdifFileWriter w(full, false, true);
    w.header({});
    w.add(good());
    EXPECT_FALSE(w.error().isEmpty());

    // Through the export's file: the failure is told and the old file stays.
    OutputFolder folder;
    ASSERT_TRUE(folder.ok());
    const QString path = folder.path(QStringLiteral("LOG.ADI"));
    QFile old(path);
    // An old file with known content is written first, so it can be checked after the failed
    // export.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\r\n");
    old.close();
    QSaveFile file(path);
    ASSERT_TRUE(OpenExportFile(file, QStringLiteral("test")).isEmpty());
    file.write("partial");
    // Once writing is cancelled, the commit must fail and leave the file at path as it was.
    file.cancelWriting(); // what the writer does when a write fails
    // The message begins with "ERROR 61 " and then the path of the file.
    EXPECT_TRUE(CommitExportFile(file, QStringLiteral("test")).startsWith(QStringLiteral("ERROR 61 ") + path));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old\r\n"));
    // Hidden files are listed too, so any temporary file left behind by the save would show up
    // here.
    EXPECT_EQ(QDir(folder.path({})).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("LOG.ADI")});
}

TEST(AdifExport, TextOutsideTheCodePageIsListed)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    AdifFileWriter w(buffer, false, true);
    LogRow r = good();
    // "Łódź" has four characters: Ł and ź become "?", ó is byte F3 and d stays, so the declared
    // length is 4.
    r[9] = QStringLiteral("\u0141\u00F3d\u017A");  // Ł has no byte in Windows-1252; ó has
    // The emoji is two UTF-16 units but one character, so it is written as a single "?" of length
    // 1.
    r[10] = QStringLiteral("\U0001F600");            // a character outside the BMP
    r[15] = 5;
    EXPECT_TRUE(w.add(r));
    EXPECT_TRUE(w.add(good()));
    // Only the first row is listed, because good() holds only characters from the code page.
    ASSERT_EQ(w.replaced().size(), 1u);
    EXPECT_EQ(w.replaced()[0].line, QStringLiteral("DL1AB\t\t Characters written as ? in Remarks, User"));
    EXPECT_EQ(w.replaced()[0].qsoNo.toInt(), 5);
    // One "?" a character, so the declared lengths stay true.
    EXPECT_TRUE(buffer.data().contains("<APP_QVNE_REMARKS:4>?\xF3" "d?")) << buffer.data().toStdString();
    EXPECT_TRUE(buffer.data().contains("<COMMENT:1>?"));
}

TEST(AdifExport, HeaderNamesTheProgramAndTheStation)
{
    AdifHeaderInfo h;
    h.dateText = QStringLiteral("14/12/2026");
    h.currentYear = QStringLiteral("2026");
    h.databasePath = QStringLiteral("/x/Logs/G4ABC.LOG");
    h.records = 12;
    h.stationCallsign = QStringLiteral("G4ABC");
    // The locator's blanks are trimmed and its letters are upper-cased in the GRIDSQUARE line.
    h.stationLocator = QStringLiteral(" io91wm ");
    const QString t = AdifHeaderText(h);
    EXPECT_TRUE(t.startsWith(QStringLiteral("EXPORTED LOG ADIF FORMAT on 14/12/2026\r\nID_QUORVANE\r\n<PROGRAMID:8>QUORVANE\r\n<PROGRAMVERSION:")));
    EXPECT_TRUE(t.contains(QStringLiteral("\r\nFile: /x/Logs/G4ABC.LOG\r\nLogName: LOG\r\n\r\nRECORDS: 12\r\n\r\nCALL G4ABC\r\nGRIDSQUARE IO91WM\r\n\r\n<EOH>\r\n\r\n")));
    // No operator name is set, so no NAME line is written.
    EXPECT_FALSE(t.contains(QStringLiteral("NAME ")));
    h.fromSearch = true;
    // The search flag changes only the first line's wording.
    EXPECT_TRUE(AdifHeaderText(h).startsWith(QStringLiteral("EXPORTED LOG SEARCH ADIF FORMAT on ")));
}

TEST(Iota, ReferencesInRemarks)
{
    // CheckValidIOTA needs the word IOTA, in any case and followed by a blank or colon, and it
    // accepts a blank between continent and number. FindIOTA needs the hyphen but not the word.
    // Both return the reference without its hyphen and refuse an unknown continent or a fifth
    // digit.
    const struct {
        const char* text;
        const char* check;
        const char* find;
    } cases[] = {
        {"JO31 IOTA EU-005 John", "EU005", "EU005"},
        {"iota oc-001", "OC001", "OC001"},
        {"IOTA EU 005", "EU005", ""},
        {"IOTA XX-005", "", ""},
        {"on EU-123, nice", "", "EU123"},
        {"IOTA:NA-046", "NA046", "NA046"},
        {"IOTA EU-0051", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckValidIOTA(QString::fromUtf8(c.text)), QLatin1String(c.check)) << c.text;
        EXPECT_EQ(FindIOTA(QString::fromUtf8(c.text)), QLatin1String(c.find)) << c.text;
    }
}

} // namespace
