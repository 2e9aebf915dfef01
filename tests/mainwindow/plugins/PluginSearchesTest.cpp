/*
 * Tests plug-in searches from filling their SQL through to running them. fillPluginSql puts typed
 * box values into a plug-in's SQL in the form each placeholder's place needs.
 * InitialiseSearchPlugins reads the .qvp files under Plugins into searches that pluginCategories
 * and pluginsOf group by category. PlugSearchResultWindow runs one search against a log file and
 * reports the outcome on its info bar and record count.
 */
#include "mainwindow/plugins/PluginSearchWindows.h"
#include "mainwindow/plugins/PluginSearches.h"
#include "logdb/LogLayout.h"
#include "platform/db/Database.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(PluginSql, TypedValuesTakeTheFormOfTheirPlace)
{
    struct Case {
        const char* sql;
        const char* typed;
        const char* filled;   // nullptr: refused
    } cases[] = {
        {"SELECT * FROM X WHERE Remarks LIKE \"*:BOX1:*\"", "O'BRIEN", "SELECT * FROM X WHERE Remarks LIKE \"*O'BRIEN*\""},
        {"SELECT * FROM X WHERE Remarks LIKE \"*:BOX1:*\"", "say \"hi\"", "SELECT * FROM X WHERE Remarks LIKE \"*say \"\"hi\"\"*\""},
        {"SELECT * FROM X WHERE Callsign = ':box1:'", "O'BRIEN", "SELECT * FROM X WHERE Callsign = 'O''BRIEN'"},
        {"SELECT * FROM X WHERE Band = :BOX1:", "14,2", "SELECT * FROM X WHERE Band = 14.2"},
        {"SELECT * FROM X WHERE Band = :BOX1:", "14; DELETE FROM LOG", nullptr},
        {"SELECT * FROM X WHERE Date >= #:BOX1:#", "31/12/2024", "SELECT * FROM X WHERE Date >= #2024-12-31#"},
        {"SELECT * FROM X WHERE Date >= #:BOX1:#", "31/02/2024", nullptr},
        {"SELECT * FROM X WHERE A = 'it''s' AND B = ':BOX1:'", "x'y", "SELECT * FROM X WHERE A = 'it''s' AND B = 'x''y'"},
        // A band's edges, from its name, its value or any frequency in it.
        {"SELECT * FROM X WHERE Band BETWEEN :BOX1LOW: AND :box1high:", "14", "SELECT * FROM X WHERE Band BETWEEN 13 AND 15"},
        {"SELECT * FROM X WHERE Band BETWEEN :BOX1LOW: AND :BOX1HIGH:", "20m", "SELECT * FROM X WHERE Band BETWEEN 13 AND 15"},
        {"SELECT * FROM X WHERE Band BETWEEN :BOX1LOW: AND :BOX1HIGH:", "14,025", "SELECT * FROM X WHERE Band BETWEEN 13 AND 15"},
        {"SELECT * FROM X WHERE Band BETWEEN :BOX1LOW: AND :BOX1HIGH:", "145.5", "SELECT * FROM X WHERE Band BETWEEN 140 AND 150"},
        {"SELECT * FROM X WHERE Band BETWEEN :BOX1LOW: AND :BOX1HIGH:", "abc", nullptr},
        {"SELECT * FROM X WHERE Band BETWEEN :BOX1LOW: AND :BOX1HIGH:", "300000", nullptr},
    };
    // The arguments are the SQL, the typed values, which boxes are shown, the table name and an
    // error out-parameter. Inside double quotes a value keeps its single quotes and doubles its
    // double quotes, while inside single quotes the single quotes are doubled. A bare place takes
    // only a number, with a comma read as the decimal point.
    for (const Case& c : cases) {
        QString error;
        const QString filled = fillPluginSql(QString::fromUtf8(c.sql), {QString::fromUtf8(c.typed)}, {true, false, false, false},
                                             QString(), &error);
        // A refused value is judged by the error text alone; what fillPluginSql returns then is
        // not checked.
        if (!c.filled)
            EXPECT_FALSE(error.isEmpty()) << c.sql << " with " << c.typed;
        else
            EXPECT_EQ(filled.toStdString(), std::string(c.filled));
    }
    // A box that is not shown leaves its placeholder; the table name goes in brackets.
    QString error;
    // Only box 1 is shown, so :BOX2: is left in place, and :TABLENAME: becomes the bracketed table
    // name.
    EXPECT_EQ(fillPluginSql(QStringLiteral("SELECT * FROM :TABLENAME: WHERE A = ':BOX2:'"), {}, {true, false, false, false},
                            QStringLiteral("LOG"), &error),
              QStringLiteral("SELECT * FROM [LOG] WHERE A = ':BOX2:'"));
    // An empty table name refuses the whole fill and gives an empty string.
    EXPECT_TRUE(fillPluginSql(QStringLiteral("SELECT * FROM :TABLENAME:"), {}, {}, QString(), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("No log is loaded"));
}

// Each test gets its own temporary program folder, so the plug-in files written in one test are
// not seen by another.
class PluginFiles : public ::testing::Test {
protected:
    test::TempProgramFolder folder_;
};

TEST_F(PluginFiles, SearchesAreListedByCategoryAndTheFirstFileWins)
{
    // With no plug-in file, only the (General) category is listed.
    EXPECT_EQ(pluginCategories(InitialiseSearchPlugins()), QStringList{QStringLiteral("(General)")}) << "no file";
    // S2 has no Category, so it falls under (General). The text after its semicolon is dropped
    // from the SQL.
    folder_.write(QStringLiteral("Plugins/a.qvp"),
                  "[PluginInfo]\r\nPluginName=A\r\n[S1]\r\nPlugInTitle=First\r\nCategory=Log\r\nSQL=SELECT 1\r\n"
                  "[S2]\r\nPlugInTitle=Second\r\nSQL=SELECT 2 ; a remark\r\nNoQuery=true\r\n");
    folder_.write(QStringLiteral("Plugins/b.qvp"),
                  "[S1]\r\nPlugInTitle=Shadowed\r\nCategory=Other\r\n[S3]\r\nPlugInTitle=Third\r\nCategory=LOG\r\n"
                  "Box1Title=Call\r\nBox3Title=Band\r\n");
    // Both files are read, a.qvp first. b.qvp's Category=LOG is listed under the same Log as
    // a.qvp's Category=Log.
    const QList<PluginSearch> all = InitialiseSearchPlugins();
    EXPECT_EQ(pluginCategories(all), (QStringList{"(General)", "Log"}));
    QStringList log;
    for (const PluginSearch& s : pluginsOf(all, QStringLiteral("Log")))
        log << s.title;
    // b.qvp's S1 shows the title First and does not add its Other category, so a repeated section
    // name takes its keys from the first file.
    EXPECT_EQ(log, (QStringList{"First", "First", "Third"})) << "a section of the same name reads the first file's keys";
    const QList<PluginSearch> general = pluginsOf(all, QStringLiteral("(General)"));
    ASSERT_EQ(general.size(), 1);
    EXPECT_TRUE(general.first().noQuery);
    EXPECT_EQ(general.first().sql, QStringLiteral("SELECT 2"));
}

TEST_F(PluginFiles, OnlyOneReadOnlyStatementRuns)
{
    ASSERT_TRUE(folder_.seed());
    const QString log = folder_.file(QStringLiteral("Logs/G4ABC.LOG"));
    // The log is a copy of the seeded template, given its LOG table and one row.
    ASSERT_TRUE(QFile::copy(folder_.file(QStringLiteral("TPL/LOG.TPL")), log));
    // The copy is made owner-writable so that the LOG table and its row can be written into it.
    QFile::setPermissions(log, QFile::ReadOwner | QFile::WriteOwner);
    {
        auto db = Database::open(log);
        db->exec(logTableSql(QStringLiteral("LOG")));
        db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Remarks) VALUES ('G3ABC', 'O''BRIEN')"));
    }
    PlugSearchResultWindow results;
    auto* info = results.findChild<QLineEdit*>(QStringLiteral("txtinfobar"));
    struct Case {
        const char* sql;
        bool runs;
    } cases[] = {
        {"SELECT Callsign FROM [LOG] WHERE Remarks LIKE \"*O'BRIEN*\"", true},
        {"DELETE FROM LOG", false},
        {"SELECT 1; DELETE FROM LOG", false},
        {"ATTACH DATABASE 'x.db' AS x", false},
        {"UPDATE LOG SET Callsign = 'X'", false},
    };
    for (const Case& c : cases) {
        results.SetDatabase(log, QString::fromUtf8(c.sql), true);
        // Every statement that is not a single read-only query must show the error text, and the
        // one SELECT must not.
        EXPECT_EQ(info->text() == QLatin1String("ERROR in Search criteria or SQL"), !c.runs) << c.sql;
    }
    results.SetDatabase(log, QStringLiteral("SELECT Callsign FROM [LOG]"), true);
    // The later check reads G3ABC back, showing that the refused DELETE and UPDATE left the row in
    // the file.
    EXPECT_EQ(results.findChild<QLabel*>(QStringLiteral("lblRecordsFound"))->text(), QStringLiteral("Records Found: 1"));
    auto db = Database::open(log, Database::Mode::ReadOnly);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Callsign FROM LOG")).toString(), QStringLiteral("G3ABC"));
    // A log file that does not exist is reported as an error and is not created.
    results.SetDatabase(folder_.file(QStringLiteral("Logs/NONE.LOG")), QStringLiteral("SELECT 1"), true);
    EXPECT_EQ(info->text(), QStringLiteral("ERROR in Search criteria or SQL"));
    EXPECT_FALSE(QFile::exists(folder_.file(QStringLiteral("Logs/NONE.LOG"))));
    // getdatabasename is given "X" as the ExclusiveDB name, and the search run on the result still
    // ends in the error text.
    results.SetDatabase(getdatabasename(QStringLiteral("X"), log, QStringLiteral("G4ABC")), QStringLiteral("SELECT 1"), true);
    EXPECT_EQ(info->text(), QStringLiteral("ERROR in Search criteria or SQL")) << "ExclusiveDB \"X\" names no database";
}

} // namespace
} // namespace qv
