// The WPX report's fetch and exports on a real log file.
#include "registers/wpx/WpxReport.h"

#include "convert/ModeTable.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace qv {
namespace {

// The table name holds a single quote, so any SQL built from it has to quote it. The fifth QSO has
// an empty callsign.
class WpxLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("T.LOG"));
        sqlite3* raw = nullptr;
        // Raw sqlite lets the test choose this table name and layout directly.
        sqlite3_open(path_.toUtf8().constData(), &raw);
        sqlite3_exec(raw,
                     "CREATE TABLE \"W'Log\" (Callsign TEXT, Date DATETIME, STime TEXT, Band SINGLE, Mode TEXT, "
                     "ReportOut TEXT, ReportIn TEXT, QSLIn TEXT, Code SINGLE, QSONo INTEGER PRIMARY KEY);"
                     "INSERT INTO \"W'Log\" VALUES ('DL1XYZ', '2020-03-05', '1200', 14.2, 'CW', '599', '579', 'B', 230, 1);"
                     "INSERT INTO \"W'Log\" VALUES ('DL1ABC', '2020-03-06', '1300', 3.5, 'SSB', '59', '57', '', 230, 2);"
                     "INSERT INTO \"W'Log\" VALUES ('JA1ABC', '2020-03-07', '1400', 7.0, 'FT8', '-10', '-12', 'V', 339, 3);"
                     "INSERT INTO \"W'Log\" VALUES ('G3ABC', '2020-03-08', '1500', 50.1, 'PSK31', '599', '599', '', 223, 4);"
                     "INSERT INTO \"W'Log\" VALUES ('', '2020-03-08', '1500', 14.0, 'CW', '599', '599', '', 0, 5);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        // Opened writable, because a later test deletes a row through it.
        db_ = Database::open(path_);
    }
    QStringList prefixes(const std::vector<WpxEntry>& e) const
    {
        QStringList out;
        for (const auto& x : e)
            out << x.prefix + QLatin1Char('/') + QString::number(x.qsoNo);
        return out;
    }
    QTemporaryDir dir_;
    QString path_;
    std::shared_ptr<Database> db_;
    const QString table = QStringLiteral("W'Log");
};

TEST_F(WpxLog, EachPrefixOnceWithItsAlphabeticallyFirstCall)
{
    // DL1 takes QSONo 2 (DL1ABC), not 1 (DL1XYZ), because DL1ABC comes first alphabetically. The
    // empty callsign yields no prefix, and the list comes out sorted by prefix.
    EXPECT_EQ(prefixes(fetchWpx(*db_, table, QStringLiteral("ALL"), QStringLiteral("ALL"), false)),
              (QStringList{"DL1/2", "G3/4", "JA1/3"}));
    // HF leaves out G3ABC on 50.1, which only the "6m" band keeps.
    EXPECT_EQ(prefixes(fetchWpx(*db_, table, QStringLiteral("HF"), QStringLiteral("ALL"), false)),
              (QStringList{"DL1/2", "JA1/3"}));
    EXPECT_EQ(prefixes(fetchWpx(*db_, table, QStringLiteral("6m"), QStringLiteral("ALL"), false)), (QStringList{"G3/4"}));
    // "3,5" is read as 3.5 MHz.
    EXPECT_EQ(prefixes(fetchWpx(*db_, table, QStringLiteral("3,5"), QStringLiteral("ALL"), false)), (QStringList{"DL1/2"}));
    // With the last argument true only rows with a QSLIn mark are kept ('B' and 'V'). DL1ABC has
    // none, so DL1XYZ becomes the DL1 entry.
    EXPECT_EQ(prefixes(fetchWpx(*db_, table, QStringLiteral("14"), QStringLiteral("CW"), true)), (QStringList{"DL1/1"}));
    EXPECT_EQ(prefixes(fetchWpx(*db_, table, QStringLiteral("ALL"), QStringLiteral("ALL"), true)),
              (QStringList{"DL1/1", "JA1/3"}));
    EXPECT_EQ(prefixes(fetchWpx(*db_, table, QStringLiteral("ALL"), QStringLiteral("PSK*"), false)), (QStringList{"G3/4"}));
    // A mode holding a quote and a bracket simply matches nothing. An unknown band text, by
    // contrast, throws QvError.
    EXPECT_TRUE(fetchWpx(*db_, table, QStringLiteral("ALL"), QStringLiteral("C'W["), false).empty());
    EXPECT_THROW(fetchWpx(*db_, table, QStringLiteral("abc"), QStringLiteral("ALL"), false), QvError);
}

TEST_F(WpxLog, ExportsReplaceTheirFilesAndSkipQsosThatLeftTheLog)
{
    const auto entries = fetchWpx(*db_, table, QStringLiteral("ALL"), QStringLiteral("ALL"), false);
    const QString list = dir_.filePath(QStringLiteral("WPX.txt"));
    const QString adif = dir_.filePath(QStringLiteral("WPX_ADIF.adi"));
    // Each export is written twice, and the single header and three records checked below show
    // that files are replaced, not appended to.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(writeWpxList(list, entries), 3);
        int missing = -1;
        // The return value counts the records written. missing counts the entries whose QSO is no
        // longer in the log.
        EXPECT_EQ(writeWpxAdif(adif, *db_, table, entries, QStringLiteral("1.0"), &missing), 3);
        EXPECT_EQ(missing, 0);
    }
    QFile l(list);
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    EXPECT_EQ(l.readAll(), QByteArray("DL1\r\nG3\r\nJA1\r\n"));
    QFile a(adif);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QByteArray text = a.readAll();
    EXPECT_EQ(text.count("<EOH>"), 1);
    EXPECT_EQ(text.count("<EOR>"), 3);
    EXPECT_TRUE(text.startsWith("Unique WPX QSO Export from Quorvane\r\n\r\n<PROGRAMID:8>QUORVANE\r\n<PROGRAMVERSION:3>1.0\r\n<EOH>\r\n\r\n"));
    // Fields are separated by two spaces with a blank line between groups. FREQ comes from Band,
    // and DXCC from Code.
    EXPECT_TRUE(text.contains("<CALL:6>DL1ABC  <QSO_DATE:8>20200306  <TIME_ON:4>1300  <FREQ:3>3.5  <MODE:3>SSB\r\n\r\n"
                              "<RST_SENT:2>59  <RST_RCVD:2>57  <DXCC:3>230  <PFX:3>DL1\r\n\r\n<EOR>\r\n\r\n"))
        << text.constData();
    // A mode without a submode writes no SUBMODE field (the SSB record above neither).
    EXPECT_FALSE(text.contains("<SUBMODE:0>")) << text.constData();

    // G3ABC's QSO (QSONo 4) is removed after the fetch, so its entry is skipped on the next export
    // and counted as missing.
    db_->exec(QStringLiteral("DELETE FROM \"W'Log\" WHERE QSONo = 4"));
    int missing = 0;
    EXPECT_EQ(writeWpxAdif(adif, *db_, table, entries, QStringLiteral("1.0"), &missing), 2);
    EXPECT_EQ(missing, 1);
}

// The ADIF export, written twice as the operator may, read by an independent
// ADIF reader (npm adif-parser-ts, installed by scripts/setup.sh): one header,
// one record per prefix with its call and prefix.
TEST_F(WpxLog, TheAdifExportReadsBackInAnIndependentParser)
{
    // Asks npm for its global module folder. A failed or missing npm yields an empty path, and the
    // test is skipped.
    const QString npmRoot = [] {
        QProcess npm;
        npm.start(QStringLiteral("npm"), {QStringLiteral("root"), QStringLiteral("-g")});
        return npm.waitForFinished(60000) && npm.exitCode() == 0
            ? QString::fromLocal8Bit(npm.readAllStandardOutput()).trimmed()
            : QString();
    }();
    if (npmRoot.isEmpty() || !QFileInfo::exists(npmRoot + QStringLiteral("/adif-parser-ts/package.json")))
        GTEST_SKIP() << "node/npm or the npm package adif-parser-ts is not installed (scripts/setup.sh installs them)";
    // The modes go out as the program's start loads them: the shipped table
    // gives PSK31 its ADIF mode PSK (and submode), FT8 its own.
    struct ShippedModes {
        // Clears the shared ModeTable and loads the shipped modes file. The destructor clears it
        // again when the test ends, so the loaded table does not outlast this test.
        ShippedModes()
        {
            ModeTable::instance().clear();
            loaded = ModeTable::instance().load(QStringLiteral(QV_SEED_DIR "/Data/modes.txt"));
        }
        ~ShippedModes() { ModeTable::instance().clear(); }
        bool loaded = false;
    } modes;
    ASSERT_TRUE(modes.loaded);
    const auto entries = fetchWpx(*db_, table, QStringLiteral("ALL"), QStringLiteral("ALL"), false);
    const QString adif = dir_.filePath(QStringLiteral("WPX_ADIF.adi"));
    // The file is written twice, the second run over the first. A nullptr is passed because the
    // missing count is not wanted here.
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(writeWpxAdif(adif, *db_, table, entries, QStringLiteral("1.0"), nullptr), 3);

    QProcess node;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // NODE_PATH lets the script find the globally installed parser package.
    env.insert(QStringLiteral("NODE_PATH"), npmRoot);
    node.setProcessEnvironment(env);
    node.start(QStringLiteral("node"), {QStringLiteral(QV_TEST_DATA_DIR "/adif_records.js"), adif});
    ASSERT_TRUE(node.waitForFinished(60000));
    ASSERT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    // The script prints JSON with a header object and a records array, and its keys are read here
    // in lower case.
    const QJsonObject parsed = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    const QJsonObject header = parsed.value(QStringLiteral("header")).toObject();
    EXPECT_EQ(header.value(QStringLiteral("programid")).toString(), QStringLiteral("QUORVANE"));
    EXPECT_EQ(header.value(QStringLiteral("programversion")).toString(), QStringLiteral("1.0"));
    QStringList records;
    for (const QJsonValue& r : parsed.value(QStringLiteral("records")).toArray()) {
        const QJsonObject o = r.toObject();
        records << o.value(QStringLiteral("call")).toString() + QLatin1Char(' ') + o.value(QStringLiteral("pfx")).toString()
                       + QLatin1Char(' ') + o.value(QStringLiteral("mode")).toString();
    }
    // PSK31 goes out under the ADIF mode PSK taken from the loaded table, while FT8 keeps its own
    // name.
    EXPECT_EQ(records, (QStringList{"DL1ABC DL1 SSB", "G3ABC G3 PSK", "JA1ABC JA1 FT8"}));
}

} // namespace
} // namespace qv
