#pragma once

#include "entry/EntryContext.h"
#include "logdb/AwardSet.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <memory>

#include <ostream>


namespace qv::test {

// A seeded program folder with the award folder of log K1ABC and a scripted
// operator.
class AwardFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // Settings of an earlier test in this process (a window's stored
        // place) are none of this one's.
        settingsStore().reset();
        ASSERT_TRUE(home.seed());
        resetLogContext();
        logContext().LogFolderName = QStringLiteral("K1ABC");
        ASSERT_EQ(MakeAwardSet(QStringLiteral("K1ABC"), true), AwardSetResult::Made);
        prompter = std::make_shared<ScriptedPrompter>();
        Prompter::install(prompter);
    }
    void TearDown() override
    {
        Prompter::install(nullptr);
        resetLogContext();
        settingsStore().reset();
    }
    QString reg(const char* name) const { return home.file(QStringLiteral("Logs/K1ABC/") + QString::fromLatin1(name)); }
    DatabasePtr open(const char* name) const { return Database::open(reg(name)); }
    // One column of every row of a query, joined with "|".
    QString rows(const char* name, const char* sql) const
    {
        auto db = open(name);
        QSqlQuery q = db->exec(QString::fromLatin1(sql));
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char('|'));
    }
    QStringList prompts() const
    {
        QStringList out;
        for (const auto& s : prompter->shown())
            out << s.text;
        return out;
    }

    TempProgramFolder home;
    std::shared_ptr<ScriptedPrompter> prompter;
};

} // namespace qv::test
