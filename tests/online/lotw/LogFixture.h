/*
 * Gives each test a G4ABC log database made through the program's own creation calls in a
 * temporary program folder, with a LOG table and an open connection to it. SetUp seeds the folder
 * and loads the mode table before making the database. It installs a scripted prompter so that any
 * question the code asks takes the next queued answer, and it sets the user config and log context
 * as the entry window's load would. Tests then write rows with add and read single columns back
 * with value by QSONo, and TearDown removes the prompter.
 */
#pragma once

// A log database made as the program makes one (its template, its award
// folder, a log table LOG) in a temporary program folder, with QSOs written in.
#include "convert/ModeTable.h"
#include "entry/EntryContext.h"
#include "logdb/LogDatabase.h"
#include "logdb/LogLayout.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "settings/UserConfig.h"

#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace qv::test {

// One row for add. Members left out keep these defaults, so a test names only call, date, time,
// band (in megahertz, e.g. 14.074) and mode. Code 291 matches the DXCC value the tests' report
// rows carry.
struct LogQso {
    QString call{};
    QString date{};      // yyyy-MM-dd
    QString time{};      // hhmm
    double band = 0;
    QString mode{};
    QString reportOut = QStringLiteral("599");
    QString reportIn = QStringLiteral("579");
    QString qslIn{};
    QString remarks{};
    QString prop{};
    QString user{};
    int code = 291;
};

class LogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each ASSERT ends SetUp at the first failure, so later steps never run on a half-made
        // folder.
        ASSERT_TRUE(folder.seed());
        ASSERT_TRUE(LoadModeTable());
        prompter = std::make_shared<ScriptedPrompter>();
        Prompter::install(prompter);
        ASSERT_EQ(CreateLogDatabase(QStringLiteral("G4ABC"), true), CreateLogDatabaseResult::Made);
        path = LogDatabasePath(QStringLiteral("G4ABC"));
        ASSERT_TRUE(CreateLogTable(path, QStringLiteral("LOG")));
        // As the entry window's load of the log sets them.
        userConfig().LogDatabaseName = QStringLiteral("G4ABC.LOG");
        logContext().LogFolderName = QStringLiteral("G4ABC");
        logContext().LogTableName = QStringLiteral("LOG");
        // Opened only after the LOG table exists; the tests hand this connection to the code they
        // test.
        db = Database::open(path);
    }
    void TearDown() override { Prompter::install(nullptr); }

    void add(const LogQso& q)
    {
        // Pwr is always '100', QSLOut empty and ETime the same as STime. QSONo is not given; the
        // tests rely on rows being numbered 1, 2, 3 in insert order.
        db->exec(QStringLiteral("INSERT INTO LOG (Callsign, \"Date\", STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn, "
                                "Remarks, User, QSLIn, QSLOut, Prop, Code) VALUES (?, ?, ?, ?, ?, ?, '100', ?, ?, ?, ?, ?, '', ?, ?)"),
                 {q.call, q.date, q.time, q.time, q.band, q.mode, q.reportOut, q.reportIn, q.remarks, q.user, q.qslIn,
                  q.prop, q.code});
    }
    QVariant value(qint64 qsoNo, const char* column)
    {
        // column goes straight into the SQL text, so it must be a real column name.
        return db->scalar(QStringLiteral("SELECT ") + QLatin1String(column) + QStringLiteral(" FROM LOG WHERE QSONo = ?"), {qsoNo});
    }

    TempProgramFolder folder;
    std::shared_ptr<ScriptedPrompter> prompter;
    QString path;
    std::shared_ptr<Database> db;
};

} // namespace qv::test
