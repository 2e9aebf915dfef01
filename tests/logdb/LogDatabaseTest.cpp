/*
 * Tests the log database functions: creating a log database from its template, adding log tables
 * with their column widths, and listing and matching tables and fields. It also covers adding
 * fields and upgrading an older table with AddCodeField. Each test makes a fresh database in the
 * fixture's home folder with makeLog, inspects it through Database and Recordset, and checks
 * texts() or the prompter for what the operator is told.
 */
#include "logdb/LogDatabase.h"
#include "LogDbTestSupport.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// These are the sixteen columns a log table has, in order. An upgraded older table must match them
// too, with Code placed just before QSONo.
const QStringList kSixteen = {"Callsign", "Date", "STime", "ETime", "Band", "Mode", "Pwr", "ReportOut",
                              "ReportIn", "Remarks", "User", "QSLIn", "QSLOut", "Prop", "Code", "QSONo"};

class LogDatabaseTest : public testing::Test, public test::LogDbFixture {
protected:
    // The true argument makes the database silently; EXPECT lets the path be returned even when
    // creation fails.
    QString makeLog(const QString& name = QStringLiteral("K1ABC"))
    {
        EXPECT_EQ(CreateLogDatabase(name, true), CreateLogDatabaseResult::Made);
        return home.file(QStringLiteral("Logs/") + name + QStringLiteral(".LOG"));
    }
};

TEST_F(LogDatabaseTest, WizardMakesDatabaseAndFirstLogSilently)
{
    const QString path = makeLog();
    EXPECT_TRUE(QFileInfo(path).isFile());
    // The template is not copied into Logs; the database is made straight at Logs/<name>.LOG, with
    // DXCC.MDB in a folder of the same name.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("Logs/LOG.TPL"))));
    EXPECT_TRUE(QFileInfo(home.file(QStringLiteral("Logs/K1ABC/DXCC.MDB"))).isFile());
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QLatin1Char('|')).toStdString();

    ASSERT_TRUE(CreateLogTable(path, QStringLiteral("LOG")));
    auto db = Database::open(path);
    EXPECT_EQ(db->tableNames(), QStringList{QStringLiteral("LOG")});
    EXPECT_EQ(db->columnNames(QStringLiteral("LOG")), kSixteen);
    // A width of 0 marks a column that is not text: Date, Band, Code and QSONo.
    const int widths[] = {15, 0, 4, 4, 0, 10, 4, 9, 9, 64, 30, 15, 15, 5, 0, 0};
    for (int i = 0; i < kSixteen.size(); ++i)
        EXPECT_EQ(db->columnWidth(QStringLiteral("LOG"), kSixteen.at(i)), widths[i]) << kSixteen.at(i).toStdString();
}

TEST_F(LogDatabaseTest, LogNameInAnotherCaseIsRefused)
{
    const QString path = makeLog();
    ASSERT_TRUE(CreateLogTable(path, QStringLiteral("LOG")));
    // Table names are compared without case, so "log" is refused next to LOG, the operator is told
    // once, and no table is added.
    EXPECT_FALSE(CreateLogTable(path, QStringLiteral("log"), QslWidthAddLog));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("LOG log EXISTS - USE DIFFERENT NAME!")});
    EXPECT_EQ(Database::open(path)->tableNames(), QStringList{QStringLiteral("LOG")});
}

TEST_F(LogDatabaseTest, GetTableListsLogsButNotConversionErrors)
{
    const QString path = makeLog();
    // An empty name and a missing file give no value. An existing file with no log table gives an
    // empty list and selectIndex -1.
    EXPECT_FALSE(GetTable(QString()).has_value());
    EXPECT_FALSE(GetTable(QStringLiteral("NONE.LOG")).has_value());
    auto empty = GetTable(QStringLiteral("K1ABC.LOG"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->logs.isEmpty());
    EXPECT_EQ(empty->selectIndex, -1);

    CreateLogTable(path, QStringLiteral("LOG"));
    CreateLogTable(path, QStringLiteral("CONTEST"), QslWidthAddLog);
    // A "Conversion Errors" table must not appear among the logs.
    Database::open(path)->exec(QStringLiteral("CREATE TABLE \"Conversion Errors\" (x)"));
    auto list = GetTable(QStringLiteral("K1ABC.LOG"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->logs, (QStringList{"LOG", "CONTEST"}));
    EXPECT_EQ(list->selectIndex, 1);
    EXPECT_EQ(list->statusText, path + QStringLiteral("  LOAD LOG"));
    // QslWidthAddLog gives QSLOut a width of 12, against 15 in a plain log table.
    EXPECT_EQ(Database::open(path)->columnWidth(QStringLiteral("CONTEST"), QStringLiteral("QSLOut")), 12);
}

TEST_F(LogDatabaseTest, TooLongValueIsRefusedAndNothingWritten)
{
    const QString path = makeLog();
    CreateLogTable(path, QStringLiteral("CONTEST"), QslWidthAddLog);
    auto db = Database::open(path);
    auto rs = Recordset::openTable(db, QStringLiteral("CONTEST"));
    rs->addNew();
    rs->setValue(QStringLiteral("Callsign"), QStringLiteral("DL1ABC"));
    rs->setValue(QStringLiteral("QSLIn"), QStringLiteral("BDY 01/02/24")); // 12 fits
    rs->update();
    rs->addNew();
    rs->setValue(QStringLiteral("Callsign"), QStringLiteral("DL2ABC"));
    rs->setValue(QStringLiteral("QSLIn"), QStringLiteral("BDYV 01/02/24")); // 13 does not
    // Update throws FieldTooSmall for 13 characters in a 12-wide field. cancelUpdate drops the
    // pending row, so only the first row is stored, with Code defaulted to 0 and QSONo 1.
    EXPECT_EQ(test::errorOf([&] { rs->update(); }), JetError::FieldTooSmall);
    rs->cancelUpdate();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM CONTEST")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Code FROM CONTEST")).toInt(), 0); // default 0
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT QSONo FROM CONTEST")).toInt(), 1);
}

TEST_F(LogDatabaseTest, CreateLogDatabaseAsksBeforeTouchingAnExistingFile)
{
    // An empty name is refused and told before any file is looked at.
    EXPECT_EQ(CreateLogDatabase(QString(), false), CreateLogDatabaseResult::NameMissing);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("You require a Database Name before proceeding!")});
    const QString path = makeLog();
    Database::open(path)->exec(QStringLiteral("CREATE TABLE Keep (x)"));
    prompter->clear();
    // Answering No to the "exists" prompt gives ChooseAnotherName after exactly one prompt. Two
    // Yes answers then extend the file, and the Keep table shows it was not replaced.
    prompter->answer(QMessageBox::No);
    EXPECT_EQ(CreateLogDatabase(QStringLiteral("K1ABC"), false), CreateLogDatabaseResult::ChooseAnotherName);
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].title, QStringLiteral("LOG DATABASE EXISTS"));
    EXPECT_TRUE(prompter->shown()[0].text.startsWith(path + QStringLiteral(" ALREADY EXISTS\r")));
    prompter->answer(QMessageBox::Yes); // make the extension
    prompter->answer(QMessageBox::Yes); // unique databases
    EXPECT_EQ(CreateLogDatabase(QStringLiteral("K1ABC"), false), CreateLogDatabaseResult::ExtendedExisting);
    EXPECT_TRUE(Database::open(path)->tableExists(QStringLiteral("Keep"))); // never replaced
}

TEST_F(LogDatabaseTest, MissingTemplateIsReported)
{
    QFile::remove(home.file(QStringLiteral("TPL/LOG.TPL")));
    EXPECT_EQ(CreateLogDatabase(QStringLiteral("X1"), true), CreateLogDatabaseResult::Failed);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("ERROR - 'LOG.TPL' (Log template) file is missing")});
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("Logs/X1.LOG"))));
}

TEST_F(LogDatabaseTest, FieldAndTableQueries)
{
    const QString path = makeLog();
    CreateLogTable(path, QStringLiteral("LOG"));
    struct Case {
        const char* pattern;
        bool field;
        bool table;
    } cases[] = {
        {"Code", true, false}, {"qsl*", true, false}, {"LOG", false, true}, {"l?g", false, true},
        {"sqlite*", false, true}, {"Nothing", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldExists(path, QStringLiteral("LOG"), QString::fromLatin1(c.pattern)), c.field) << c.pattern;
        EXPECT_EQ(TableExists(path, QString::fromLatin1(c.pattern)), c.table) << c.pattern;
    }
    // A missing file gives false even for "*", while a missing table throws TableNotFound.
    EXPECT_FALSE(TableExists(home.file(QStringLiteral("Logs/none.LOG")), QStringLiteral("*")));
    EXPECT_EQ(test::errorOf([&] { FieldExists(path, QStringLiteral("NoTable"), QStringLiteral("*")); }),
              JetError::TableNotFound);

    // "log" finds LOG despite the case, and size 0 gives width 255. The second call finds Extra
    // already there and changes nothing. A missing table is passed over. None of the three calls
    // tells the operator anything.
    AddFieldToTable(path, QStringLiteral("log"), QStringLiteral("Extra"), DaoType::Text, 0);
    AddFieldToTable(path, QStringLiteral("LOG"), QStringLiteral("Extra"), DaoType::Text, 10); // there: passed over
    AddFieldToTable(path, QStringLiteral("Nowhere"), QStringLiteral("X"), DaoType::Long, 0);
    EXPECT_EQ(Database::open(path)->columnWidth(QStringLiteral("LOG"), QStringLiteral("Extra")), 255);
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(LogDatabaseTest, AYesNoFieldAddedLaterIsNoOnOldAndNewRows)
{
    const QString path = makeLog();
    CreateLogTable(path, QStringLiteral("LOG"));
    auto db = Database::open(path);
    db->exec(QStringLiteral("INSERT INTO LOG (Callsign) VALUES ('OLD1')"));
    db.reset();
    // A yes/no field added afterwards reads 0, not NULL, both on the row written before it and on
    // rows written after.
    AddFieldToTable(path, QStringLiteral("LOG"), QStringLiteral("Confirmed"), DaoType::Boolean, 0);
    db = Database::open(path);
    db->exec(QStringLiteral("INSERT INTO LOG (Callsign) VALUES ('NEW1')"));
    for (const char* call : {"OLD1", "NEW1"}) {
        const QVariant v = db->scalar(QStringLiteral("SELECT Confirmed FROM LOG WHERE Callsign = ?"), {QString::fromLatin1(call)});
        EXPECT_FALSE(v.isNull()) << call;
        EXPECT_EQ(v.toInt(), 0) << call;
    }
}

TEST_F(LogDatabaseTest, FindRemoteTableTakesTableNamesAsPatterns)
{
    const QString remote = makeLog(QStringLiteral("REMOTE"));
    CreateLogTable(remote, QStringLiteral("CONTEST"));
    // A table named LOG* acts as a pattern: "log2024" matches it regardless of case. No match, an
    // empty path and a missing file all give an empty string and no message.
    CreateLogTable(remote, QStringLiteral("LOG*"));
    EXPECT_EQ(FindRemoteTable(QStringLiteral("log2024"), remote), QStringLiteral("LOG*"));
    EXPECT_EQ(FindRemoteTable(QStringLiteral("contest"), remote), QStringLiteral("CONTEST"));
    EXPECT_EQ(FindRemoteTable(QStringLiteral("OTHER"), remote), QString());
    EXPECT_EQ(FindRemoteTable(QStringLiteral("LOG"), QString()), QString());
    EXPECT_EQ(FindRemoteTable(QStringLiteral("LOG"), home.file(QStringLiteral("nothere.LOG"))), QString());
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(LogDatabaseTest, AddCodeFieldUpgradesAnOlderLogOnce)
{
    const QString path = makeLog();
    {
        auto db = Database::open(path);
        // This is the older fifteen-column layout with no Code field; QSONo is AUTOINCREMENT, so
        // SQLite keeps its highest number in sqlite_sequence.
        db->exec(QStringLiteral(
            "CREATE TABLE OLD (Callsign VARCHAR(15), Date DATETIME, STime VARCHAR(4), ETime VARCHAR(4), Band SINGLE, "
            "Mode VARCHAR(10), Pwr VARCHAR(4), ReportOut VARCHAR(9), ReportIn VARCHAR(9), Remarks VARCHAR(64), "
            "User VARCHAR(30), QSLIn VARCHAR(12), QSLOut VARCHAR(12), Prop VARCHAR(5), "
            "QSONo INTEGER PRIMARY KEY AUTOINCREMENT)"));
        db->exec(QStringLiteral("INSERT INTO OLD (Callsign, Date, Band) VALUES ('DL1ABC', '2020-01-02', 14.074), "
                                "('K1XYZ', '2020-01-03', 7.074), ('G3ABC', '2020-01-04', 3.5)"));
        // Deleting G3ABC, number 3, leaves two rows but a counter at 3. A new row after the
        // upgrade must therefore get 4, which shows the counter survived.
        db->exec(QStringLiteral("DELETE FROM OLD WHERE Callsign = 'G3ABC'"));
    }
    EXPECT_FALSE(FieldExists(path, QStringLiteral("OLD"), QStringLiteral("Code")));
    // A lower-case "old" still finds table OLD, and the operator is shown one message.
    EXPECT_TRUE(AddCodeField(path, QStringLiteral("old")));
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].text,
              QStringLiteral("LOG FORMAT UPDATE COMPLETED\r\nLATER - RUN LOG CHECK ROBOT TO UPDATE THE LOG DATABASE "
                             "WITH NEW VALUES\r\nSOME NEW LOG FUNCTIONS WILL NOT BE AVAILABLE UNTIL THE LOG CHECK "
                             "ROBOT HAS UPDATED YOUR LOG\r\nNOW SELECT AND RE-LOAD YOUR LOG"));
    EXPECT_TRUE(FieldExists(path, QStringLiteral("OLD"), QStringLiteral("Code")));

    auto db = Database::open(path);
    EXPECT_EQ(db->columnNames(QStringLiteral("OLD")), kSixteen);
    EXPECT_EQ(db->columnWidth(QStringLiteral("OLD"), QStringLiteral("QSLIn")), 12); // sizes kept
    auto rs = Recordset::openTable(db, QStringLiteral("OLD"));
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->value(QStringLiteral("Code")).toInt(), 0);
    EXPECT_EQ(rs->value(QStringLiteral("QSONo")).toInt(), 1);
    rs->addNew();
    rs->setValue(QStringLiteral("Callsign"), QStringLiteral("JA1AAA"));
    rs->update();
    rs->setBookmark(rs->lastModified());
    EXPECT_EQ(rs->value(QStringLiteral("QSONo")).toInt(), 4); // the counter goes on past deleted numbers
    EXPECT_EQ(rs->value(QStringLiteral("Code")).toInt(), 0);

    prompter->clear();
    // A second upgrade returns false and says nothing. A missing table returns false with one
    // message starting "Can not update database 3078".
    EXPECT_FALSE(AddCodeField(path, QStringLiteral("OLD")));
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_FALSE(AddCodeField(path, QStringLiteral("NOSUCH")));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith(QStringLiteral("Can not update database 3078\r\n")));
}

} // namespace
