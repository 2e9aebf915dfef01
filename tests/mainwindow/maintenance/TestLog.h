#pragma once

// A real log file for the maintenance tests: the shipped empty log database
// with one log table "LOG" in the program's layout.
#include "logdb/LogLayout.h"
#include "platform/db/Database.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace qv::test {

class TestLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.seed());
        path_ = folder_.file(QStringLiteral("Logs/TEST.LOG"));
        ASSERT_TRUE(QFile::copy(folder_.file(QStringLiteral("TPL/LOG.TPL")), path_));
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        // A held lock is told after a short wait.
        Database::setBusyTimeout(300);
        db_ = Database::open(path_);
        db_->exec(logTableSql(QStringLiteral("LOG"), 20));
    }
    void TearDown() override { Database::setBusyTimeout(5000); }

    // Rows of column values by name; the rest stay empty.
    void insert(const QStringList& columns, const QList<QVariantList>& rows)
    {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO LOG (") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
            + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        Database::Transaction t(*db_);
        for (const QVariantList& r : rows)
            db_->exec(sql, r);
        t.commit();
    }

    QList<QStringList> rows(const QString& sql) const
    {
        auto db = Database::open(path_, Database::Mode::ReadOnly);
        QList<QStringList> out;
        QSqlQuery q = db->exec(sql);
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i).toString();
            out << r;
        }
        return out;
    }

    TempProgramFolder folder_;
    QString path_;
    std::shared_ptr<Database> db_;
};

} // namespace qv::test
