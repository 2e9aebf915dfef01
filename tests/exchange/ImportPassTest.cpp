/*
 * Tests the ADIF import pass against a freshly made log database. Each test writes ADIF text to a
 * numbered file in a temporary program folder and runs ImportPass against the LOG table, either as
 * a check-only pass or as a writing pass. It then inspects the returned ImportPassResult, the rows
 * in the table and the texts built from the result. The fixture installs a scripted prompter, and
 * the duplicate prompts consume its queued answers in order. The last test sends an exported log
 * through a node script and imports that program's own file back, expecting identical rows.
 */
#include "exchange/DuplicateSearch.h"
#include "exchange/AdifExport.h"
#include "exchange/ExportDataSet.h"
#include "exchange/ImportPass.h"

#include "convert/ModeTable.h"
#include "logdb/LogDatabase.h"
#include "logdb/LogLayout.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class ImportPassTest : public ::testing::Test {
protected:
    // Order matters here. The folder is seeded before the mode table is loaded and the database is
    // created, and the prompter is installed before any run so every prompt the pass raises
    // reaches it.
    void SetUp() override
    {
        ASSERT_TRUE(folder.seed());
        ASSERT_TRUE(LoadModeTable()); // as the entry window's load does
        prompter = std::make_shared<ScriptedPrompter>();
        Prompter::install(prompter);
        // The database must come back as newly Made; any other result stops the test before a path
        // or table exists.
        ASSERT_EQ(CreateLogDatabase(QStringLiteral("TEST"), true), CreateLogDatabaseResult::Made);
        path = LogDatabasePath(QStringLiteral("TEST"));
        ASSERT_TRUE(CreateLogTable(path, QStringLiteral("LOG")));
        db = Database::open(path);
    }
    // Uninstalls the prompter so the fixture's ScriptedPrompter is not left installed once the
    // test ends.
    void TearDown() override { Prompter::install(nullptr); }

    QString file(const QByteArray& text)
    {
        // The counter gives each call a fresh name, in1.adi, in2.adi and so on. A test that writes
        // several files, such as the nine in ValidityRules, therefore never overwrites one it
        // still reads.
        const QString name = QStringLiteral("in%1.adi").arg(++files);
        folder.write(name, text);
        return folder.file(name);
    }
    // Each call builds a new ImportPass aimed at LOG. The options hook returns a copy of o
    // captured by value, so a default ImportOptions is used unless a test passes one.
    ImportPassResult run(const QString& f, bool checkOnly, ImportOptions o = {})
    {
        ImportPass pass;
        pass.setTarget(db, QStringLiteral("LOG"));
        ImportPass::Hooks hooks;
        hooks.options = [o] { return o; };
        return pass.run(f, checkOnly, hooks);
    }
    int rows() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt(); }

    qv::test::TempProgramFolder folder;
    std::shared_ptr<ScriptedPrompter> prompter;
    QString path;
    DatabasePtr db;
    int files = 0;
};

// Three records; the third gives BAND instead of FREQ. The header's PROGRAMID is what lets the
// check pass report ownFile.
const QByteArray kThree = "hdr <PROGRAMID:8>QUORVANE ID_QUORVANE\n<EOH>\n"
                          "<CALL:5>DL1AB<QSO_DATE:8>20210312<TIME_ON:4>1200<FREQ:6>14.074<MODE:3>FT8<EOR>\n"
                          "<CALL:5>G3XYZ<QSO_DATE:8>20210312<TIME_ON:4>1201<FREQ:5>7.074<MODE:2>CW<EOR>\n"
                          "<CALL:4>K1AB<QSO_DATE:8>20210313<TIME_ON:4>0100<BAND:3>20m<MODE:3>SSB<EOR>\n";

// The start time, band and mode a record needs to become a whole row.
const QByteArray kWhole = "<TIME_ON:4>1200<BAND:3>20m<MODE:2>CW";

// A check pass counts the records but writes no row. firstFields lists the first record's tags in
// file order, EOR included, and a file under 1 KB is shown as 0 KB.
TEST_F(ImportPassTest, CheckPassCountsWithoutWriting)
{
    const ImportPassResult r = run(file(kThree), true);
    EXPECT_TRUE(r.valid);
    EXPECT_TRUE(r.headerFound);
    EXPECT_TRUE(r.ownFile);
    EXPECT_EQ(r.recordsRead, 3);
    EXPECT_EQ(r.firstFields, (QStringList{"CALL", "QSO_DATE", "TIME_ON", "FREQ", "MODE", "EOR"}));
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(ImportInfoText(r, true).startsWith(QStringLiteral("Checked 3 QSO records - completed in: ")));
    EXPECT_TRUE(ImportInfoText(r, true).endsWith(QStringLiteral(" seconds - OK IMPORT NOW?")));
    EXPECT_EQ(ImportSizeText(r), QStringLiteral("File size: 0 KB    Valid ADIF: Yes "));
}

TEST_F(ImportPassTest, ValidityRules)
{
    // The file's structure decides, not how far into it the records begin.
    QByteArray bigHeader = "Exported by a logger with a long header\n";
    // Each appended line adds a 40-character application field plus text, repeated until the
    // header reaches 24 KB before its EOH.
    while (bigHeader.size() < 24 * 1024)
        bigHeader += "<APP_X_NOTE:40>" + QByteArray(40, 'n') + " some words about the log\n";
    bigHeader += "<EOH>\n<CALL:4>G3XY<QSO_DATE:8>20210101" + kWhole + "<eor>\n";
    QByteArray wide = "<CALL:4>G3XY<QSO_DATE:8>20210101" + kWhole;
    // One record with 10,000 one-character application fields, followed by a second ordinary
    // record.
    for (int i = 0; i < 10000; ++i)
        wide += "<APP_X_F" + QByteArray::number(i) + ":1>x";
    wide += "<eor>\n<CALL:4>G3XZ<QSO_DATE:8>20210101" + kWhole + "<eor>\n";
    QByteArray padded = "<CALL:4>G3XY<QSO_DATE:8>20210101" + kWhole + "<eor>\n" + QByteArray(25000, ' ') +
                        "<CALL:4>G4XY<QSO_DATE:8>20210101" + kWhole + "<eor>\n";
    // For each case: the expected validity, the number of records read, and the number of those
    // refused.
    const struct {
        const char* what;
        QByteArray text;
        bool valid;
        int records;
        int refused;
    } cases[] = {
        {"empty file", "", false, 0, 0},
        {"binary junk", QByteArray(30000, '\x01'), false, 0, 0},
        {"no record with CALL and QSO_DATE", "<CALL:4>G3XY<eor><QSO_DATE:8>20210101<eor>", false, 2, 2},
        {"a header of 24 KB", bigHeader, true, 1, 0},
        {"a record of 10,000 fields", wide, true, 2, 0},
        {"two records spread over 25,000 bytes", padded, true, 2, 0},
        {"no header", "<CALL:4>G3XY<QSO_DATE:8>20210101" + kWhole + "<eor>", true, 1, 0},
        {"sound but for the mode", "<CALL:4>G3XY<QSO_DATE:8>20210101<TIME_ON:4>1200<BAND:3>20m<eor>", true, 1, 1},
    };
    // Every case runs as a check pass only; an invalid file's info text must open with the NOT
    // VALID wording.
    for (const auto& c : cases) {
        const ImportPassResult r = run(file(c.text), true);
        EXPECT_EQ(r.valid, c.valid) << c.what;
        EXPECT_EQ(r.recordsRead, c.records) << c.what;
        EXPECT_EQ(r.refused, c.refused) << c.what;
        if (!c.valid) {
            EXPECT_TRUE(ImportInfoText(r, true).startsWith(QStringLiteral("NOT VALID ADIF FILE OR "))) << c.what;
        }
    }
    // A file that does not exist is reported through opened and readError rather than through the
    // validity fields.
    const ImportPassResult missing = run(folder.file(QStringLiteral("nothere.adi")), true);
    EXPECT_FALSE(missing.opened);
    EXPECT_FALSE(missing.readError.isEmpty());

    // UTF-16 text is named, not read as junk.
    QByteArray utf16("\xFF\xFE");
    // Following each ASCII byte with a zero byte, after the FF FE byte order mark, gives
    // little-endian UTF-16. The pass flags it as utf16 and reports the file invalid.
    for (char c : QByteArray("<CALL:4>G3XY<QSO_DATE:8>20210101<eor>"))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    const ImportPassResult wideText = run(file(utf16), true);
    EXPECT_TRUE(wideText.utf16);
    EXPECT_FALSE(wideText.valid);
    EXPECT_TRUE(ImportInfoText(wideText, true).contains(QStringLiteral("UTF-16")));
}

TEST_F(ImportPassTest, GarbageRecordsAreRefusedWithTheirReason)
{
    // An empty reason marks a record that must be imported; any other reason is the expected end
    // of its refusal line.
    const struct {
        const char* what;
        QByteArray record;
        const char* reason; // empty: imported
    } cases[] = {
        {"sound", "<CALL:5>DL1AB<QSO_DATE:8>20210312<TIME_ON:4>1200", ""},
        {"callsign in lower case is taken", "<CALL:6>dl1abc<QSO_DATE:8>20210312<TIME_ON:4>1201", ""},
        {"length into the next tag", "<CALL:12>DL2AB<QSO_DATE:8>20210312<TIME_ON:4>1202", "CALL: length 12 runs into the next tag"},
        {"length past the record's end", "<CALL:5>DL3AB<QSO_DATE:8>20210312<TIME_ON:9>1203", "TIME_ON: length 9 runs past the record's end"},
        {"no CALL", "<QSO_DATE:8>20210312<TIME_ON:4>1204", "no callsign"},
        {"empty CALL", "<CALL:0><QSO_DATE:8>20210312", "no callsign"},
        {"no QSO_DATE", "<CALL:5>DL4AB<TIME_ON:4>1205", "no date"},
        {"QSO_DATE no date", "<CALL:5>DL5AB<QSO_DATE:8>20210230", "\"20210230\" is not a date"},
        {"QSO_DATE not digits", "<CALL:5>DL6AB<QSO_DATE:8>12/03/21", "\"12/03/21\" is not a date"},
        {"NUL in a value", QByteArray("<CALL:5>DL7AB<QSO_DATE:8>20210312<NAME:3>A") + QByteArray(1, '\0') + "b", "NAME: NUL character in the value"},
        {"control byte in a value", "<CALL:5>DL8\x1b" "B<QSO_DATE:8>20210312", "CALL: control character in the value"},
        // The row would not be a whole QSO by the log's rule, told in its
        // words (each record starts with a band and a mode, which a later tag
        // of the same name replaces).
        {"no start time", "<CALL:5>DL9AA<QSO_DATE:8>20210312", "no start time"},
        {"empty start time", "<CALL:5>DL9BA<QSO_DATE:8>20210312<TIME_ON:0>", "no start time"},
        {"BAND not in the band list", "<CALL:5>DL9AB<QSO_DATE:8>20210312<TIME_ON:4>1206<BAND:3>11m",
         "\"11m\" is no band"},
        {"MODE empty", "<CALL:5>DL9AC<QSO_DATE:8>20210312<TIME_ON:4>1207<MODE:0>", "no mode"},
        {"MODE not in the mode table", "<CALL:5>DL9BB<QSO_DATE:8>20210312<TIME_ON:4>1211<MODE:2>ZZ",
         "ZZ is not in the mode table"},
        {"FREQ 20 MHz, in no band", "<CALL:5>DL9BC<QSO_DATE:8>20210312<TIME_ON:4>1212<FREQ:6>20.000",
         "20 MHz is in no band"},
        {"TIME_OFF past the day's end", "<CALL:5>DL9BE<QSO_DATE:8>20210312<TIME_ON:4>1214<TIME_OFF:4>2460",
         "end time \"2460\" is not a time (HHMM or HHMMSS)"},
        {"FREQ 0 leaves BAND to name the band", "<CALL:5>DL9AD<QSO_DATE:8>20210312<TIME_ON:4>1208<FREQ:1>0", ""},
        // Values that are there but wrong: ADIF's TIME_ON is HHMM or HHMMSS.
        {"TIME_ON past the day's end", "<CALL:5>DL9AE<QSO_DATE:8>20210312<TIME_ON:4>2460",
         "start time \"2460\" is not a time (HHMM or HHMMSS)"},
        {"TIME_ON of an hour alone", "<CALL:5>DL9AF<QSO_DATE:8>20210312<TIME_ON:2>12",
         "start time \"12\" is not a time (HHMM or HHMMSS)"},
        {"TIME_ON with 60 seconds", "<CALL:5>DL9AG<QSO_DATE:8>20210312<TIME_ON:6>120060",
         "start time \"120060\" is not a time (HHMM or HHMMSS)"},
        {"TIME_ON with seconds", "<CALL:5>DL9AH<QSO_DATE:8>20210312<TIME_ON:6>235959", ""},
        {"FREQ in no band", "<CALL:5>DL9AI<QSO_DATE:8>20210312<TIME_ON:4>1209<FREQ:6>99.999", "99.999 MHz is in no band"},
        {"FREQ gives the band", "<CALL:5>DL9AJ<QSO_DATE:8>20210312<TIME_ON:4>1210<FREQ:6>10.136", ""},
    };
    // The header has no PROGRAMID, so this file is read as one made by another program.
    QByteArray text = "made elsewhere\n<EOH>\n";
    for (const auto& c : cases)
        text += "<BAND:3>20m<MODE:2>CW" + c.record + "<EOR>\n";
    const QString f = file(text);

    const ImportPassResult checked = run(f, true);
    EXPECT_TRUE(checked.valid);
    // The expected refusals are derived from the table: 25 cases, 5 with an empty reason, so 20
    // are refused and 5 become rows.
    int refused = 0;
    for (const auto& c : cases)
        refused += *c.reason ? 1 : 0;
    EXPECT_EQ(checked.refused, refused);
    EXPECT_EQ(rows(), 0);

    // The same file is run again, now writing, so the counts must agree with the check pass above.
    const ImportPassResult r = run(f, false);
    EXPECT_EQ(r.imported, int(std::size(cases)) - refused);
    EXPECT_EQ(r.refused, refused);
    ASSERT_EQ(r.refusals.size(), refused);
    // at walks the refusals in file order while i walks every case. For example, the third case,
    // "length into the next tag", must yield a refusal beginning "record 3 ".
    int at = 0;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        if (!*cases[i].reason)
            continue;
        EXPECT_TRUE(r.refusals[at].startsWith(QStringLiteral("record %1 ").arg(i + 1))) << r.refusals[at].toStdString();
        EXPECT_TRUE(r.refusals[at].endsWith(QLatin1String(cases[i].reason))) << cases[i].what << ": "
                                                                            << r.refusals[at].toStdString();
        ++at;
    }
    // The problem summary must carry the refusal count line, here "20 record(s) refused:".
    const QStringList lines = ImportProblemLines(r, false);
    EXPECT_TRUE(lines.contains(QStringLiteral("%1 record(s) refused:").arg(refused))) << lines.join('|').toStdString();

    // Only the sound records are rows, their callsigns in capitals, no 1900 dates.
    QSqlQuery q = db->exec(QStringLiteral("SELECT Callsign, Date FROM LOG ORDER BY QSONo"));
    // Rows come back in QSONo order, and each is dated 2021-03-12 from QSO_DATE.
    QStringList calls;
    while (q.next()) {
        calls << q.value(0).toString();
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("2021-03-12"));
    }
    EXPECT_EQ(calls, (QStringList{"DL1AB", "DL1ABC", "DL9AD", "DL9AH", "DL9AJ"}));
}

TEST_F(ImportPassTest, ImportWritesColumnsAndCutsLongValues)
{
    // FREQ uses a decimal comma (14,074), which must be stored as 14.074. MFSK with SUBMODE FT4
    // stores FT4 as the mode.
    const QByteArray text = "<CALL:5>DL1AB<QSO_DATE:8>20210312<TIME_ON:4>1200<TIME_OFF:4>1203<FREQ:6>14,074"
                            "<MODE:4>MFSK<SUBMODE:3>FT4<TX_PWR:3>100<RST_SENT:3>-10<RST_RCVD:3>-12"
                            "<PROP_MODE:2>F2<DXCC:3>230<EOR>"
                            // A sent report with its exchange is longer than the 9-character column.
                            "<CALL:4>G3XY<QSO_DATE:8>20210312<TIME_ON:4>1300<BAND:3>40m<MODE:2>CW<RST_SENT:9>599999999"
                            "<STX:5>12345<EOR>"
                            // A truncated record at the end.
                            "<CALL:4>K1AB<QSO_DATE:8>20210312";
    const ImportPassResult r = run(file(text), false);
    // The record after the last EOR is not imported; it is reported through truncatedTail together
    // with its callsign.
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(r.valuesCut, 1);
    EXPECT_TRUE(r.truncatedTail);
    EXPECT_EQ(r.truncatedCall, QStringLiteral("K1AB"));
    // Column positions read below: 0 call, 1 date, 2 start, 3 end, 4 frequency, 5 mode, 6 power, 7
    // sent report, 13 propagation, 14 DXCC.
    QSqlQuery q = db->exec(QStringLiteral("SELECT * FROM LOG ORDER BY QSONo"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("DL1AB"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("2021-03-12"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("1200"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("1203"));
    EXPECT_NEAR(q.value(4).toDouble(), 14.074, 1e-5);
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("FT4"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("100"));
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("-10"));
    EXPECT_EQ(q.value(13).toString(), QStringLiteral("F2"));
    EXPECT_EQ(q.value(14).toDouble(), 230);
    ASSERT_TRUE(q.next());
    // The second record's report column holds the 9-character cut counted once in valuesCut. With
    // no FREQ, its 40m band yields frequency 7.
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("599999999"));
    EXPECT_NEAR(q.value(4).toDouble(), 7, 1e-9);
}

TEST_F(ImportPassTest, DuplicatePromptSkipsImportsAndCancels)
{
    ImportOptions dup;
    dup.checkDuplicates = true;
    // Seeds the log with kThree's three rows, so the edited copy below repeats each of them.
    ASSERT_EQ(run(file(kThree), false).imported, 3);
    // Same QSOs again, on other frequencies of the same bands, callsigns in lower case (taken in capitals).
    QByteArray again = kThree;
    // 14.300 stays on the 20m band like 14.074, so the search still treats DL1AB's QSO as a match.
    again.replace("14.074", "14.300").replace("DL1AB", "dl1ab");
    again += "<CALL:4>W1AW<QSO_DATE:8>20210314<TIME_ON:4>0100<BAND:3>20m<MODE:3>SSB<EOR>\n";
    const QString f = file(again);

    // Yes (skip) for the first; the second Yes asks about skipping all: Yes.
    prompter->answer(QMessageBox::Yes);
    prompter->answer(QMessageBox::Yes);
    prompter->answer(QMessageBox::Yes);
    // Answers are consumed in order: Yes skips DL1AB, Yes skips G3XYZ and raises the skip-all
    // question, and Yes there skips K1AB without asking. W1AW matches nothing and is imported,
    // giving 3 + 1 = 4 rows.
    ImportPassResult r = run(f, false, dup);
    EXPECT_EQ(r.skipped, 3);
    EXPECT_EQ(r.imported, 1);
    ASSERT_EQ(prompter->shown().size(), 3u);
    EXPECT_TRUE(prompter->shown()[0].text.startsWith(
        QStringLiteral("DL1AB Appears to already be in the log and may be a duplicate or data error")));
    EXPECT_TRUE(prompter->shown()[0].text.contains(QStringLiteral("DL1AB : 2021-03-12 : 1200")));
    EXPECT_TRUE(prompter->shown()[1].text.contains(QStringLiteral("G3XYZ")));
    EXPECT_EQ(prompter->shown()[2].text, SkipAllPromptText());
    EXPECT_EQ(rows(), 4);

    // No imports it anyway; Cancel ends the pass after that record.
    prompter->clear();
    // No imports DL1AB anyway, making 5 rows. Cancel comes on G3XYZ, the second duplicate prompt.
    prompter->answer(QMessageBox::No);
    prompter->answer(QMessageBox::Cancel);
    r = run(f, false, dup);
    EXPECT_EQ(r.imported, 1);
    EXPECT_TRUE(r.cancelled);
    // The cancelled record counts neither as skipped nor as imported.
    EXPECT_EQ(r.skipped, 0);
    EXPECT_EQ(rows(), 5);
}

TEST_F(ImportPassTest, DuplicateSearchBindsEveryValue)
{
    ASSERT_EQ(run(file("<CALL:5>DL1AB<QSO_DATE:8>20210312<TIME_ON:4>1200<FREQ:6>14.020<MODE:2>CW<EOR>"), false).imported, 1);
    // The table is named in lower case while the table was created as LOG.
    DuplicateSearch s(db, QStringLiteral("log"));
    const QDate d(2021, 3, 12);
    const struct {
        const char* what;
        QString call, time, freq, band;
        bool duplicate;
    } cases[] = {
        {"same band, other frequency", "DL1AB", "1200", "14.300", "", true},
        {"band text given", "DL1AB", "1200", "", "14", true},
        {"case differs", "dl1ab", "1200", "14.020", "", true},
        {"a pattern is no match", "DL1A%", "1200", "14.020", "", false},
        {"a Jet pattern is no match", "DL1A*", "12*", "14.020", "", false},
        {"a quote is only a character", "DL1AB\" OR \"1\"=\"1", "1200", "14.020", "", false},
        {"other band", "DL1AB", "1200", "7.020", "", false},
        {"band not in the table compares the whole range", "DL1AB", "1200", "", "0", true},
        {"no start time", "K1ABC", "", "14.020", "", true},
        {"no band and no frequency", "K1ABC", "1200", "", "", true},
        {"frequency outside every band", "K1ABC", "1200", "99999", "", true},
    };
    // Wildcards and quotes must match only as literal characters, so they find nothing. A record
    // with no start time, no band or frequency, or a frequency outside every band is still
    // reported as a duplicate, even for K1ABC, which is not in the log.
    for (const auto& c : cases)
        EXPECT_EQ(s.search(c.call, d, c.time, c.freq, c.band, QStringLiteral("CW")), c.duplicate) << c.what;
    // After such a search, detail carries the reason, here the missing start time.
    s.search(QStringLiteral("K1ABC"), d, QString(), QStringLiteral("14.020"), QString(), QStringLiteral("CW"));
    EXPECT_TRUE(s.detail().contains(QStringLiteral("Error: No Start Time")));
}

// Runs data/adif_roundtrip.js under node, with NODE_PATH set to npm's global module root so
// globally installed packages resolve. Each process gets up to 60 s, and a nonzero exit fails the
// test with the script's stderr.
QByteArray node(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess npm;
    npm.start(QStringLiteral("npm"), {QStringLiteral("root"), QStringLiteral("-g")});
    npm.waitForFinished(60000);
    env.insert(QStringLiteral("NODE_PATH"), QString::fromLocal8Bit(npm.readAllStandardOutput()).trimmed());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("node"), QStringList{QStringLiteral(QV_TEST_DATA_DIR "/adif_roundtrip.js")} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

std::vector<QStringList> logRows(const DatabasePtr& db, const QString& table)
{
    std::vector<QStringList> rows;
    // The table name is quoted as an identifier, since it is put into the SQL text.
    QSqlQuery q = db->exec(QStringLiteral("SELECT * FROM %1 ORDER BY QSONo").arg(Database::quoteIdentifier(table)));
    while (q.next()) {
        QStringList r;
        // Reads the first 15 columns. Frequency (4) and DXCC (14) go through the same
        // 7-significant-digit form, so numbers stored in different ways compare equal as text.
        for (int i = 0; i < 15; ++i)
            r << ((i == 4 || i == 14) ? QString::number(q.value(i).toDouble(), 'g', 7) : q.value(i).toString());
        rows.push_back(r);
    }
    return rows;
}

// Our ADIF as an independent parser (npm adif-parser-ts 0.7.7) reads it, and its
// own file back through our import.
TEST_F(ImportPassTest, RoundTripThroughAnotherParser)
{
    QFile fixture(QStringLiteral(QV_TEST_DATA_DIR "/foreign.adi"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The fixture file must import all three of its QSOs before its rows become the reference.
    ASSERT_EQ(run(file(fixture.readAll()), false).imported, 3);
    const std::vector<QStringList> rows = logRows(db, QStringLiteral("LOG"));

    // Rows are taken in QSONo order, matching the order logRows uses for the comparison.
    auto rs = Recordset::openTable(db, QStringLiteral("LOG"), QStringLiteral("QSONo"));
    ExportDataSet data;
    ASSERT_TRUE(data.take(rs.get()));
    const QString ours = folder.file(QStringLiteral("ours.adi"));
    {
        // The QFile lives only in this block, so the file is closed and complete before node reads
        // it.
        QFile out(ours);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        AdifFileWriter w(out, false, true);
        AdifHeaderInfo h;
        h.records = data.count();
        w.header(h);
        // Positions run from low to high inclusive, and every row must be accepted by the writer.
        for (int p = data.low(); p <= data.high(); ++p)
            ASSERT_TRUE(w.add(data.row(p)));
    }

    // The script prints JSON whose records array holds each QSO as an object keyed by lower-case
    // ADIF field names.
    const QJsonObject parsed = QJsonDocument::fromJson(node({QStringLiteral("read"), ours})).object();
    const QJsonArray records = parsed.value(QStringLiteral("records")).toArray();
    ASSERT_EQ(records.size(), int(rows.size()));
    for (int i = 0; i < records.size(); ++i) {
        const QJsonObject r = records.at(i).toObject();
        const QStringList& row = rows[size_t(i)];
        auto v = [&](const char* f) { return r.value(QLatin1String(f)).toString(); };
        EXPECT_EQ(v("call"), row[0]) << i;
        // The log returns dates as yyyy-MM-dd, while ADIF's QSO_DATE is yyyyMMdd, so the dashes
        // are removed before comparing.
        EXPECT_EQ(v("qso_date"), QString(row[1]).remove(QLatin1Char('-'))) << i;
        EXPECT_EQ(v("time_on"), row[2]) << i;
        // The parsed frequency text is formatted like logRows' column 4, so 14.074 compares equal
        // however it was written.
        EXPECT_EQ(QString::number(v("freq").toDouble(), 'g', 7), row[4]) << i;
        EXPECT_EQ(v("app_qvne_mode"), row[5]) << i;
        EXPECT_EQ(v("tx_pwr"), row[6]) << i;
        EXPECT_EQ(v("app_qvne_remarks"), row[9]) << i;
        EXPECT_EQ(v("comment"), row[10]) << i;
        EXPECT_EQ(v("app_qvne_qslin"), row[11]) << i;
        EXPECT_EQ(v("app_qvne_qslout"), row[12]) << i;
        EXPECT_EQ(v("dxcc"), row[14]) << i;
    }

    // The other parser's own file of the same QSOs imports to the same rows.
    const QString theirs = folder.file(QStringLiteral("theirs.adi"));
    // The script writes its own ADIF rendering of our file to theirs.
    node({QStringLiteral("format"), ours, theirs});
    // A second table in the same database keeps the reference rows in LOG untouched.
    ASSERT_TRUE(CreateLogTable(path, QStringLiteral("AGAIN")));
    ImportPass pass;
    pass.setTarget(db, QStringLiteral("AGAIN"));
    // No hooks are given, so the pass runs with whatever defaults ImportPass uses when none are
    // set.
    const ImportPassResult again = pass.run(theirs, false, {});
    EXPECT_TRUE(again.ownFile);
    EXPECT_EQ(again.imported, 3);
    EXPECT_EQ(logRows(db, QStringLiteral("AGAIN")), rows);
}

} // namespace
