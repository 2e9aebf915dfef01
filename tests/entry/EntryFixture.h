#pragma once

#include "support/TempProgramFolder.h"

#include "callsign/LocatorStation.h"
#include "convert/ModeTable.h"
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "logdb/LogDatabase.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace qv::test {

// A program folder seeded from the shipped files (its modes table read), an
// empty settings store, a scripted prompter, and a log database G4TST.LOG with the log "LOG" made by
// the log database library from the seed template.
class EntryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.seed());
        settingsStore().reset();
        resetUserConfig();
        resetLogContext();
        stationPosition() = StationPosition();
        setErrorLoggingOn(false);
        prompter = std::make_shared<ScriptedPrompter>();
        Prompter::install(prompter);
        // The modes table of the program folder, read as the program's start does.
        ASSERT_TRUE(LoadModeTable());
    }
    void TearDown() override
    {
        Prompter::install(nullptr);
        settingsStore().reset();
        ModeTable::instance().clear();
    }

    // Makes Logs/<name>.LOG with the log LOG and names it in the configuration.
    QString makeLog(const QString& name = QStringLiteral("G4TST"))
    {
        EXPECT_EQ(CreateLogDatabase(name, true), CreateLogDatabaseResult::Made);
        const QString path = folder.file(QStringLiteral("Logs/") + name + QStringLiteral(".LOG"));
        EXPECT_TRUE(CreateLogTable(path, QStringLiteral("LOG")));
        userConfig().LogDatabaseName = name + QStringLiteral(".LOG");
        return path;
    }

    // Rows of a log table read straight from the SQLite file, on a connection of its own.
    static QList<QStringList> readRows(const QString& path, const QString& sql)
    {
        QList<QStringList> rows;
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
            while (q.next()) {
                QStringList r;
                for (int i = 0; i < q.record().count(); ++i)
                    r << q.value(i).toString();
                rows << r;
            }
        }
        QSqlDatabase::removeDatabase(name);
        return rows;
    }

    QStringList shownTexts() const
    {
        QStringList t;
        for (const auto& s : prompter->shown())
            t << s.text;
        return t;
    }

    TempProgramFolder folder;
    std::shared_ptr<ScriptedPrompter> prompter;
};

} // namespace qv::test
