// Which plug-in results take edits, and what an edited cell writes: a real
// SQLite file with a log table, a second table, a view and two odd tables.
#include "convert/ModeTable.h"
#include "mainwindow/plugins/PluginEdits.h"
#include "mainwindow/plugins/PluginSearchWindows.h"
#include "logdb/LogLayout.h"
#include "logdb/QsoRemoval.h"
#include "logdb/StoredQso.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/ReadOnlyQuery.h"
#include "support/TempProgramFolder.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Each test gets a new temporary program folder holding a SQLite file with the LOG table and its
// two rows. Other uses Jet-style column types, Calls is a view, Odd has a column named rowid, and
// Keyed has no row numbers at all.
class PluginEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mode table and the band plans the rule reads.
        ASSERT_TRUE(folder_.seed());
        ASSERT_TRUE(LoadModeTable());
        path_ = folder_.file(QStringLiteral("edits.LOG"));
        // The file is created and stamped through the raw sqlite3 API and closed before
        // Database::open reopens it to build the tables.
        sqlite3* raw = nullptr;
        // A new database file, as the program's templates are.
        ASSERT_EQ(sqlite3_open(path_.toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "PRAGMA user_version = 1", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        auto db = Database::open(path_);
        db->exec(logTableSql(QStringLiteral("LOG")));
        db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Remarks, Code) VALUES "
                                "('G3ABC', '2024-01-01', '1200', '1205', 14.025, 'CW', 'first', 230)"));
        db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Remarks, Code) VALUES "
                                "('K1AA', '2024-02-01', '1300', '1301', 7.05, 'SSB', 'second', 291)"));
        db->exec(QStringLiteral("CREATE INDEX ByCall ON LOG (Callsign)"));
        // The SINGLE, YESNO, INTEGER and DATETIME columns give AnotherTableTakesItsOwnKindsOfValue
        // one kind of value each to accept or refuse.
        db->exec(QStringLiteral("CREATE TABLE Other (Name VARCHAR(20), Band SINGLE, Worked YESNO, Count INTEGER, Day DATETIME)"));
        db->exec(QStringLiteral("INSERT INTO Other VALUES ('Kent', 14, 0, 3, '2024-05-01')"));
        db->exec(QStringLiteral("CREATE VIEW Calls AS SELECT Callsign, Band FROM LOG"));
        // A user column named rowid hides SQLite's own rowid name, so the trace has to reach the
        // row number by another alias.
        db->exec(QStringLiteral("CREATE TABLE Odd (rowid TEXT, Name TEXT)"));
        db->exec(QStringLiteral("INSERT INTO Odd VALUES ('x', 'odd')"));
        // WITHOUT ROWID leaves the table with no row number, which is the case that
        // pluginNoRowNumbers reports.
        db->exec(QStringLiteral("CREATE TABLE Keyed (K TEXT PRIMARY KEY, V TEXT) WITHOUT ROWID"));
    }

    // The mode table is shared program state loaded in SetUp, so it is cleared here to keep it out
    // of the next test.
    void TearDown() override { ModeTable::instance().clear(); }

    // Turns Jet-dialect SQL into SQLite SQL and asks tracePluginRows about it on a read-only query
    // of the fixture file. A failed translation marks the test failed but still traces the text it
    // got.
    PluginResultShape trace(const char* jet)
    {
        const jet::Translation t = jet::translateSql(QString::fromUtf8(jet));
        EXPECT_TRUE(t.ok()) << jet << ": " << t.error.toStdString();
        ReadOnlyQuery query(path_);
        return tracePluginRows(query, t.sql);
    }

    // Reads one value through its own read-only connection, so each check sees what the write put
    // in the file.
    QVariant stored(const QString& sql)
    {
        auto db = Database::open(path_, Database::Mode::ReadOnly);
        return db->scalar(sql);
    }

    test::TempProgramFolder folder_;
    QString path_;
};

// Each query is traced, then its rewritten SQL is run. The expected text in each case is the
// reason the trace gives, and an empty reason means the rows can be edited.
TEST_F(PluginEdits, OnlyRowsOfOneTableTakeEdits)
{
    struct Case {
        const char* sql;
        QString why;   // empty: editable
    } cases[] = {
        {"SELECT * FROM [LOG]", {}},
        {"select callsign, remarks from log where Band > 10", {}},
        {"SELECT L.Callsign AS C, L.Remarks FROM LOG AS L ORDER BY L.Callsign", {}},
        {"SELECT ALL Callsign FROM LOG INDEXED BY ByCall", {}},
        {"SELECT Callsign FROM LOG WHERE QSONo IN (SELECT QSONo FROM LOG WHERE Band > 10)", {}},
        {"SELECT Callsign FROM LOG WHERE Remarks <> 'FROM Other, LOG JOIN x' ORDER BY Date", {}},
        {"SELECT Callsign FROM [LOG] WHERE Remarks LIKE \"*GROUP BY*\"", {}},
        {"SELECT * FROM Odd", {}},
        {"SELECT DISTINCT Callsign FROM LOG", pluginGroupedRows()},
        {"SELECT DISTINCTROW Callsign FROM LOG", pluginGroupedRows()},
        {"SELECT Callsign, Count(*) AS N FROM LOG GROUP BY Callsign", pluginGroupedRows()},
        {"SELECT Count(*) FROM LOG", pluginWorkedOutColumn()},
        {"SELECT Callsign, Band * 1000 AS kHz FROM LOG", pluginWorkedOutColumn()},
        {"SELECT Callsign & '/P' FROM LOG", pluginWorkedOutColumn()},
        {"SELECT Callsign, (SELECT Name FROM Other) FROM LOG", pluginWorkedOutColumn()},
        {"SELECT Callsign, (SELECT Remarks FROM LOG WHERE QSONo = 2) AS R FROM LOG", pluginWorkedOutColumn()},
        {"SELECT UCase(Callsign) FROM LOG", pluginWorkedOutColumn()},
        {"SELECT LOG.Callsign FROM LOG, Other", pluginMoreThanOneTable()},
        {"SELECT LOG.Callsign FROM LOG INNER JOIN Other ON LOG.Band = Other.Band", pluginMoreThanOneTable()},
        {"SELECT Callsign FROM LOG UNION SELECT Name FROM Other", pluginMoreThanOneTable()},
        {"SELECT * FROM (SELECT * FROM LOG)", pluginMoreThanOneTable()},
        {"SELECT * FROM Calls", pluginFromView()},
        {"SELECT 1", pluginFromNoTable()},
        {"SELECT * FROM Keyed", pluginNoRowNumbers()},
    };
    // Quoted text containing FROM, JOIN or GROUP BY stays editable, so the trace must not read
    // inside strings. A subquery in WHERE is allowed, but one in the select list counts as a
    // worked-out column.
    for (const Case& c : cases) {
        const PluginResultShape shape = trace(c.sql);
        EXPECT_EQ(shape.editable, c.why.isEmpty()) << c.sql;
        EXPECT_EQ(shape.why.toStdString(), c.why.toStdString()) << c.sql;
        // Editable or not, the search runs and gives its own rows.
        ReadOnlyQuery query(path_);
        EXPECT_NO_THROW(query.run(shape.sql)) << c.sql;
    }
    // An editable result carries each row's number first and names the stored columns.
    const PluginResultShape shape = trace("SELECT L.Callsign AS C, L.Remarks FROM LOG AS L ORDER BY L.Callsign");
    EXPECT_EQ(shape.table, QStringLiteral("LOG"));
    EXPECT_EQ(shape.origins, (QStringList{"Callsign", "Remarks"}));
    ReadOnlyQuery query(path_);
    const QueryRows rows = query.run(shape.sql);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows.at(1), (QVariantList{2, "K1AA", "second"}));
    // mid(1) skips the row-number column. The fields keep the names the search gave, while origins
    // gives the stored column names behind them.
    EXPECT_EQ(rows.fields.mid(1), (QStringList{"C", "Remarks"}));
    EXPECT_EQ(trace("SELECT * FROM Odd").rowidName, QStringLiteral("_rowid_")) << "its own column rowid is no row number";
}

// The cases run in order against row 1, and the final true asks for the log's rule to be checked.
// A refused case therefore expects the value left by the last accepted one: Band "20" is refused
// and still reads 14.2 from the "14,2" case.
TEST_F(PluginEdits, AnEditOfTheLogPassesTheRule)
{
    // The static_assert pins the remark at 65 characters plus the terminator, which the Remarks
    // case then expects to be refused.
    static const char kLongRemark[] = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";   // 65
    static_assert(sizeof(kLongRemark) == 66);
    struct Case {
        const char* column;
        const char* typed;
        const char* stored;   // what the row then holds (SQL text of the column)
        bool written;
    } cases[] = {
        {"Remarks", "changed here", "changed here", true},
        {"Callsign", " g3xyz ", "G3XYZ", true},
        {"Date", "01/03/2024", "2024-03-01", true},
        {"Band", "14,2", "14.2", true},
        {"Mode", "ssb", "SSB", true},
        {"Band", "20", "14.2", false},       // no band
        {"Mode", "WIBBLE", "SSB", false},                // not in the mode table
        {"STime", "2567", "1200", false},                // no time of the day
        {"Callsign", "", "G3XYZ", false},                // no call
        {"Date", "31/02/2024", "2024-03-01", false},     // no date
        {"Code", "abc", "230", false},                 // no number
        {"Remarks", kLongRemark, "changed here", false},   // longer than the field
        {"NoSuch", "x", nullptr, false},
    };
    auto db = Database::open(path_);
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        // The table is named "log" in lower case here and the writes still reach LOG.
        const PluginCellWritten w =
            writePluginCell(*db, {QStringLiteral("log"), QStringLiteral("rowid"), 1, column, QString::fromUtf8(c.typed)}, true);
        EXPECT_EQ(w.written(), c.written) << c.column << " = " << c.typed << ": " << w.refusal.toStdString();
        EXPECT_EQ(w.refusal.isEmpty(), c.written) << c.column << " = " << c.typed;
        if (c.stored) {
            // CAST to TEXT lets the check compare numbers and dates as the same strings the cases
            // list, for example Band as "14.2".
            EXPECT_EQ(stored(QStringLiteral("SELECT CAST(") + column + QStringLiteral(" AS TEXT) FROM LOG WHERE QSONo = 1")).toString(),
                      QString::fromUtf8(c.stored))
                << c.column << " = " << c.typed;
        }
    }
    // A refusal says the rule's own words.
    StoredQsoValues broken = *ReadStoredQso(*db, QStringLiteral("LOG"), 1);
    SetStoredColumn(broken, QStringLiteral("Band"), 20.0);
    const PluginCellWritten w = writePluginCell(*db, {QStringLiteral("LOG"), QStringLiteral("rowid"), 1, QStringLiteral("Band"), QStringLiteral("20")}, true);
    EXPECT_TRUE(w.refusal.endsWith(CheckStoredQso(broken).words)) << w.refusal.toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT Remarks FROM LOG WHERE QSONo = 2")).toString(), QStringLiteral("second"))
        << "the other row is left as it was";
}

// An edit of a stored QSO in what the registers read leaves the log as it was
// (told as removed, with its old values) and is counted as it stands now; an
// edit of anything else, or one refused, tells nothing.
TEST_F(PluginEdits, AnEditOfWhatTheRegistersReadIsFollowedByThem)
{
    // The cases run in order on row 1, so each "removed" line carries the values before that edit.
    // The Band edit reports the old 14.025, and the Callsign edit that follows already reports
    // 7.025.
    QStringList told;
    setQsoRemovalListener([&told](Database&, const QList<RemovedQso>& removed) {
        for (const RemovedQso& q : removed)
            told << QStringLiteral("removed %1 %2 %3 %4").arg(q.rowid).arg(q.callsign).arg(q.frequency).arg(q.mode);
    });
    // The edit listener gets the table and row numbers after a change. The expected text shows the
    // table name as stored, LOG, although the write names it "log".
    setQsoEditListener([&told](Database&, const QString& table, const QList<qint64>& rowids) {
        for (const qint64 r : rowids)
            told << QStringLiteral("counted %1 %2").arg(table).arg(r);
    });
    struct Case {
        const char* column;
        const char* typed;
        const char* told;
    } const cases[] = {
        {"Band", "7.025", "removed 1 G3ABC 14.025 CW|counted LOG 1"},
        {"Callsign", "g4abc", "removed 1 G3ABC 7.025 CW|counted LOG 1"},
        {"Mode", "ssb", "removed 1 G4ABC 7.025 CW|counted LOG 1"},
        {"Remarks", "KP05", "removed 1 G4ABC 7.025 SSB|counted LOG 1"},
        {"ETime", "1210", ""},      // no register reads it
        {"Band", "7.025", ""},      // the same value again
        {"Band", "20", ""},         // refused: no band
    };
    auto db = Database::open(path_);
    for (const Case& c : cases) {
        told.clear();
        writePluginCell(*db, {QStringLiteral("log"), QStringLiteral("rowid"), 1, QString::fromLatin1(c.column),
                              QString::fromLatin1(c.typed)},
                        true);
        // A case with no listener call expects an empty join, as for ETime, for an unchanged Band
        // and for a refused Band.
        EXPECT_EQ(told.join(QLatin1Char('|')), QString::fromLatin1(c.told)) << c.column << " = " << c.typed;
    }
    // Both listeners capture the local list by reference, so they are cleared before it goes out
    // of scope.
    setQsoRemovalListener({});
    setQsoEditListener({});
}

// The false flag skips the log rule, so Other's values are checked only against their column
// types. A Band of 20 is taken as it is.
TEST_F(PluginEdits, AnotherTableTakesItsOwnKindsOfValue)
{
    auto db = Database::open(path_);
    struct Case {
        const char* column;
        const char* typed;
        const char* stored;
        bool written;
    } cases[] = {
        {"Band", "20", "20", true},   // no QSO here: no band plan asked
        {"Worked", "Yes", "-1", true},
        {"Worked", "maybe", "-1", false},
        {"Count", "4", "4", true},
        {"Count", "4.5", "4", false},
        {"Day", "2/3/2024", "2024-03-02", true},
        {"Name", "", nullptr, true},   // an emptied cell holds no value
    };
    // The cases run in order on Other's single row. A refused case keeps the earlier value, so
    // Count stays 4 after "4.5" is refused.
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        const PluginCellWritten w =
            writePluginCell(*db, {QStringLiteral("Other"), QStringLiteral("rowid"), 1, column, QString::fromUtf8(c.typed)}, false);
        EXPECT_EQ(w.written(), c.written) << c.column << " = " << c.typed << ": " << w.refusal.toStdString();
        // Other has one row, so the query needs no WHERE. An emptied Name must read back as NULL,
        // not as an empty string.
        const QVariant now = stored(QStringLiteral("SELECT CAST(") + column + QStringLiteral(" AS TEXT) FROM Other"));
        if (c.stored) {
            EXPECT_EQ(now.toString(), QString::fromUtf8(c.stored)) << c.column << " = " << c.typed;
        } else {
            EXPECT_TRUE(now.isNull()) << c.column;
        }
    }
    // The names come from the table: a name that only looks like one is refused.
    EXPECT_FALSE(writePluginCell(*db, {QStringLiteral("Other"), QStringLiteral("rowid"), 1, QStringLiteral("Name\" = 'x' --"),
                                       QStringLiteral("y")},
                                 false)
                     .written());
    // The row-number name here is a whole statement, and the COUNT check below shows that no row
    // was deleted.
    EXPECT_FALSE(writePluginCell(*db, {QStringLiteral("Other"), QStringLiteral("1; DELETE FROM Other"), 1,
                                       QStringLiteral("Name"), QStringLiteral("y")},
                                 false)
                     .written());
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Other")).toInt(), 1);
    // A row gone since the search is told, not written.
    EXPECT_FALSE(writePluginCell(*db, {QStringLiteral("Other"), QStringLiteral("rowid"), 99, QStringLiteral("Name"),
                                       QStringLiteral("y")},
                                 false)
                     .written());
}

// One connection holds the write lock while another tries an edit. The edit must come back refused
// and leave the stored value unchanged.
TEST_F(PluginEdits, ALockedFileIsToldAndKeepsItsValue)
{
    auto holder = Database::open(path_);
    // BEGIN IMMEDIATE takes the file's write lock on holder's connection before the second
    // connection is opened.
    holder->exec(QStringLiteral("BEGIN IMMEDIATE"));
    auto db = Database::open(path_);
    const PluginCellWritten w =
        writePluginCell(*db, {QStringLiteral("LOG"), QStringLiteral("rowid"), 2, QStringLiteral("Remarks"), QStringLiteral("late")}, true);
    // The lock is dropped only after writePluginCell has returned, so the refusal was given while
    // the lock was held.
    holder->exec(QStringLiteral("ROLLBACK"));
    EXPECT_FALSE(w.written());
    EXPECT_FALSE(w.refusal.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("SELECT Remarks FROM LOG WHERE QSONo = 2")).toString(), QStringLiteral("second"));
}

// SetDatabase's third argument says whether edits are allowed at all. The grid's editable flag and
// the lblEditing line must follow both that argument and the shape of the query.
TEST_F(PluginEdits, TheResultWindowSaysWhyItsGridIsReadOnly)
{
    PlugSearchResultWindow results;
    auto* line = results.findChild<QLabel*>(QStringLiteral("lblEditing"));
    auto* grid = results.findChild<QTableView*>(QStringLiteral("dbgrid1"));
    ASSERT_NE(line, nullptr);
    struct Case {
        const char* sql;
        bool allowed;
        bool editable;
        QString line;
    } cases[] = {
        {"SELECT Callsign, Remarks FROM LOG", true, true,
         QStringLiteral("Double-click a cell to change it: the change is written to LOG at once.")},
        {"SELECT LOG.Callsign FROM LOG INNER JOIN Other ON LOG.Code > Other.Count", true, false, pluginMoreThanOneTable()},
        {"SELECT Callsign, Count(*) FROM LOG GROUP BY Callsign", true, false, pluginGroupedRows()},
        // The prefix and beacon databases: no edits, nothing to say of the rows.
        {"SELECT Callsign, Remarks FROM LOG", false, false, QString()},
    };
    for (const Case& c : cases) {
        results.SetDatabase(path_, QString::fromUtf8(c.sql), c.allowed);
        // The first cell of a non-empty grid is needed to read the model's flags.
        ASSERT_GT(grid->model()->rowCount(), 0) << c.sql;
        const QModelIndex cell = grid->model()->index(0, 0);
        EXPECT_EQ(bool(grid->model()->flags(cell) & Qt::ItemIsEditable), c.editable) << c.sql;
        // The line is hidden when there is nothing to say, as for the last case, where edits are
        // not allowed at all.
        EXPECT_EQ(line->isVisibleTo(&results), !c.line.isEmpty()) << c.sql;
        if (!c.line.isEmpty()) {
            EXPECT_EQ(line->text().toStdString(), c.line.toStdString()) << c.sql;
        }
    }
}

} // namespace
} // namespace qv
