// The QSL card and manager registers without their windows: the manager look-up,
// the search builder, the GoWin list, the box values and the bulk QSL-sent marks.
#include "qsl/databases/GoWinList.h"
#include "qsl/databases/ManagerCheck.h"
#include "qsl/databases/ManagerSearch.h"
#include "qsl/databases/QslSentMarks.h"
#include "qsl/databases/RegisterKind.h"
#include "qsl/databases/RegisterStore.h"

#include "entry/EntryContext.h"
#include "logdb/AwardSet.h"
#include "platform/Clock.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace {

class QslRegisters : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.seed());
        resetLogContext();
        logContext().LogFolderName = QStringLiteral("K1ABC");
        ASSERT_EQ(MakeAwardSet(QStringLiteral("K1ABC"), true), AwardSetResult::Made);
        path = home.file(QStringLiteral("Logs/K1ABC/QSL.MDB"));
        auto db = Database::open(path);
        // Three managers. The first is an exact callsign with an address, bureau flag -1 (read
        // back as true) and a date. The second is a stored wildcard pattern with only the direct
        // flag set and no date. The third is a DX holding brackets, which a wildcard matcher would
        // read as a character list.
        const QVariantList managers[] = {
            {"ZS6XYZ", "DJ9ZZ", "Hans Meier,Hauptstr. 1,Berlin", -1, 0, "2024-05-01"},
            {"VP8*", "G3TXF", QVariant(), 0, -1, QVariant()},
            {"A[B]1", "K1BRK", QVariant(), 0, 0, QVariant()},
        };
        for (const QVariantList& m : managers)
            db->exec(QStringLiteral("INSERT INTO Manager (DX, Manager, Address, G_BUR, G_DIR, Updated) VALUES (?, ?, ?, ?, ?, ?)"),
                     m);
    }
    // Reset again so the next test does not inherit this log folder name.
    void TearDown() override { resetLogContext(); }
    // Counts rows through a fresh read-only connection. The tests compare the count with 3 to show
    // that no look-up or query added or removed a row.
    int managerCount() const
    {
        return Database::open(path, Database::Mode::ReadOnly)->scalar(QStringLiteral("SELECT COUNT(*) FROM Manager")).toInt();
    }
    test::TempProgramFolder home;
    QString path;
};

} // namespace

// Fixture for the manager and card registers. Each test gets a fresh program folder whose log has
// a QSL database holding three Manager rows. QuickCheckManager is given no path, so it reaches
// these rows through the log folder name set here.
TEST_F(QslRegisters, TheManagerOfACallsignComesFromTheLogsTableByBoundPattern)
{
    // Each case gives the callsign passed in, whether a manager should be found, and which one.
    // The quote-carrying callsigns find nothing because the callsign is matched as a value, not
    // run as SQL.
    struct Case {
        const char* call;
        bool found;
        const char* manager;
    } const cases[] = {
        {"ZS6XYZ", true, "DJ9ZZ"},
        {"zs6xyz", true, "DJ9ZZ"},          // letters without regard to case
        {"ZS6*", true, "DJ9ZZ"},            // the callsign keeps its pattern
        {"VP8*", true, "G3TXF"},
        {"G4ABC", false, ""},
        {"\"; DROP TABLE Manager; --", false, ""},
        {"'; DROP TABLE Manager", false, ""},
        {"*[?", false, ""},                 // an unclosed list matches nothing
        {"", false, ""},
    };
    // The callsign comes back unchanged in m.callsign even on a miss, and m.manager stays empty
    // then.
    for (const Case& c : cases) {
        const ManagerInfo m = QuickCheckManager(QString::fromLatin1(c.call));
        EXPECT_EQ(m.found, c.found) << c.call;
        EXPECT_EQ(m.manager, QString::fromLatin1(c.manager)) << c.call;
        EXPECT_EQ(m.callsign, QString::fromLatin1(c.call));
    }
    // All three rows survive the quote-carrying inputs above.
    EXPECT_EQ(managerCount(), 3);
    // G_BUR -1 reads as goodBureau true and G_DIR 0 as goodDirect false. The stored date text
    // comes back as a QDate.
    const ManagerInfo hans = QuickCheckManager(QStringLiteral("ZS6XYZ"));
    EXPECT_EQ(hans.address, QStringLiteral("Hans Meier,Hauptstr. 1,Berlin"));
    EXPECT_EQ(hans.updated, QDate(2024, 5, 1));
    EXPECT_TRUE(hans.goodBureau);
    EXPECT_FALSE(hans.goodDirect);
    // An entry without a date leaves the date empty.
    EXPECT_FALSE(QuickCheckManager(QStringLiteral("VP8*")).updated.isValid());
}

TEST_F(QslRegisters, WithoutTheLogsQslDatabaseNoManagerIsFound)
{
    // With the file gone, the look-up must report no manager rather than throw.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(QuickCheckManager(QStringLiteral("ZS6XYZ")).found);
    EXPECT_FALSE(QFile::exists(path));   // the look-up never makes the file
}

TEST(ManagerSearchSql, TheBuilderJoinsTheFilledRowsFromTheLeftAndQuotesEveryValue)
{
    using R = ManagerSearchRow;
    // Each of the three search rows holds a field, a value and an optional flag that joins the row
    // to the one before with OR instead of AND. Example, the first case: Manager G3* becomes
    // Manager LIKE "G3*", G_DIR -1 becomes G_DIR = -1, the empty third row is dropped, and the
    // order is by the first row's field.
    struct Case {
        std::array<R, 3> rows;
        const char* sql;
    } const cases[] = {
        {{R{"Manager", "G3*"}, R{"G_DIR", "-1"}, R{"G_BUR", ""}},
         "Select * FROM Manager WHERE Manager LIKE \"G3*\" AND G_DIR = -1 ORDER BY Manager"},
        {{R{"Updated", "1/1/20"}, R{"Manager", ""}, R{"G_BUR", ""}},
         "Select * FROM Manager WHERE Updated > datevalue('1/1/20') ORDER BY Updated"},
        // Row 1 empty: nothing, whatever rows 2 and 3 hold.
        {{R{"DX", ""}, R{"Manager", "G3*"}, R{"G_BUR", "-1"}}, ""},
        // Row 3 only counts when rows 1 and 2 are filled.
        {{R{"DX", "VP8*"}, R{"Manager", ""}, R{"G_BUR", "-1"}}, "Select * FROM Manager WHERE DX LIKE \"VP8*\" ORDER BY DX"},
        {{R{"DX", "VP8*"}, R{"Manager", "G*", true}, R{"G_BUR", "Yes", true}},
         "Select * FROM Manager WHERE DX LIKE \"VP8*\" OR Manager LIKE \"G*\" OR G_BUR = Yes ORDER BY DX"},
        // A value can never close its quotes and add SQL of its own.
        {{R{"DX", "\" OR 1=1 --"}, R{"Manager", ""}, R{"G_BUR", ""}},
         "Select * FROM Manager WHERE DX LIKE \"\"\" OR 1=1 --\" ORDER BY DX"},
        {{R{"Updated", "1/1/20') OR ('1"}, R{"Manager", ""}, R{"G_BUR", ""}},
         "Select * FROM Manager WHERE Updated > datevalue('1/1/20'') OR (''1') ORDER BY Updated"},
        {{R{"G_DIR", "'; DROP TABLE Manager"}, R{"Manager", ""}, R{"G_BUR", ""}},
         "Select * FROM Manager WHERE G_DIR = '''; DROP TABLE Manager' ORDER BY G_DIR"},
    };
    // Values without quotes stand bare, as -1 and Yes show. Double quotes inside a LIKE value and
    // single quotes inside datevalue or a quoted value are doubled.
    for (const Case& c : cases)
        EXPECT_EQ(generateManagerSql(c.rows), QString::fromLatin1(c.sql)) << c.sql;
    // Hints are chosen by field name without regard to case, so "updated" gets the date hint. An
    // unknown field gets no hint.
    EXPECT_EQ(managerSearchHint(QStringLiteral("updated")), QStringLiteral("12/12/90"));
    EXPECT_EQ(managerSearchHint(QStringLiteral("DX")), QStringLiteral("Callsign*"));
    EXPECT_EQ(managerSearchHint(QStringLiteral("Address")), QStringLiteral("*xxx*"));
    EXPECT_EQ(managerSearchHint(QStringLiteral("G_BUR")), QStringLiteral("Yes/No"));
    EXPECT_EQ(managerSearchHint(QStringLiteral("Other")), QString());
}

// The store runs the operator's SQL on the manager register and sorts by the given field, with ",
// DX" as further sort text.
TEST_F(QslRegisters, TheOperatorsQueryRunsReadOnlyAndShowsOnlyWhatItSelects)
{
    RegisterStore store(managerRegisterKind(), path);
    store.load(QStringLiteral("Select * FROM Manager WHERE Manager LIKE \"G3*\" ORDER BY Manager"), QStringLiteral("Manager"),
               QStringLiteral(", DX"));
    // Only G3TXF matches G3*. Column 0 is DX, so the row read back is the VP8* entry.
    ASSERT_EQ(store.rowCount(), 1);
    EXPECT_EQ(store.value(0, 0).toString(), QStringLiteral("VP8*"));
    EXPECT_GT(store.rowId(0), 0);   // the rows found stay editable
    // Generated with a quote in the value: the value is matched, nothing else runs.
    std::array<ManagerSearchRow, 3> rows{ManagerSearchRow{"DX", "\"; DELETE FROM Manager; --"}, {}, {}};
    rows[1].field = QStringLiteral("Manager");
    rows[2].field = QStringLiteral("G_BUR");
    store.load(generateManagerSql(rows), QStringLiteral("Manager"), QString());
    EXPECT_EQ(store.rowCount(), 0);
    // Anything but a single SELECT is refused with QvError. The count check after the loop shows
    // none of these statements ran.
    for (const char* sql : {"DELETE FROM Manager", "Select * FROM Manager; DROP TABLE Manager",
                            "UPDATE Manager SET Manager = 'X'", "DROP TABLE Manager"}) {
        EXPECT_THROW(store.load(QString::fromLatin1(sql), QStringLiteral("Manager"), QString()), QvError) << sql;
        EXPECT_EQ(store.rowCount(), 0) << sql;   // the rows shown before stay
    }
    EXPECT_EQ(managerCount(), 3);
    // A sort key that is not one of the window's fields is refused.
    EXPECT_THROW(store.load(QString(), QStringLiteral("Manager; DROP TABLE Manager"), QString()), QvError);
    // An empty query loads every row ordered by Manager: DJ9ZZ, G3TXF, K1BRK. So row 0, column 1
    // is DJ9ZZ.
    store.load(QString(), QStringLiteral("Manager"), QStringLiteral(", DX"));
    EXPECT_EQ(store.rowCount(), 3);
    EXPECT_EQ(store.value(0, 1).toString(), QStringLiteral("DJ9ZZ"));
}

TEST_F(QslRegisters, BoxesBecomeTheStoredValuesOfACard)
{
    // The card register's kind decides how each box's text becomes a stored value.
    const RegisterKind& k = cardRegisterKind();
    struct Case {
        const char* band;
        QVariant stored;
    } const bands[] = {{"14.195", 14.0}, {"14,195", 14.0}, {"0.137", 0.136}, {"abc", QVariant()}, {"0", QVariant()},
                       {"", QVariant()}, {"99999", QVariant()}};
    // Box 1 is the callsign and box 3 the band. Both "14.195" and "14,195" are stored as 14.0, so
    // a comma works as the decimal mark. Text, zero, empty and an out-of-range number all give
    // Null.
    for (const Case& c : bands) {
        // QStringList(12) gives twelve empty strings, one per box. Only the boxes under test are
        // filled.
        QStringList t(12);
        t[1] = QStringLiteral("G4XYZ");
        t[3] = QString::fromLatin1(c.band);
        const QVariantList v = boxValues(k, t, {});
        EXPECT_EQ(v.value(3), c.stored) << c.band;
        EXPECT_TRUE(v.value(0).isNull());   // an empty box is Null, never ""
    }
    struct DateCase {
        const char* text;
        QDate date;
    } const dates[] = {{"14/12/2026", QDate(2026, 12, 14)}, {"2026-12-14", QDate(2026, 12, 14)},
                       {"14/12/26", QDate(2026, 12, 14)}, {"31/02/2026", QDate()}, {"next week", QDate()}};
    // Day-first dates with a four- or two-digit year and ISO dates are accepted. 31 February and
    // free text give Null rather than some other date.
    for (const DateCase& c : dates) {
        QStringList t(12);
        t[2] = QString::fromLatin1(c.text);
        const QVariant v = boxValues(k, t, {}).value(2);
        EXPECT_EQ(v.isNull(), !c.date.isValid()) << c.text;
        if (c.date.isValid()) {
            EXPECT_EQ(v.toDate(), c.date) << c.text;
        }
    }
    // Adding the converted boxes writes a row, which is read back through a read-only connection:
    // band 14.0, and country, date and member stored as NULL.
    RegisterStore store(k, path);
    QStringList t(12);
    t[1] = QStringLiteral("G4XYZ");
    t[3] = QStringLiteral("14.195");
    t[4] = QStringLiteral("SSB");
    // add returns the new row's No, which the query below uses to find it.
    const qint64 id = store.add(boxValues(k, t, {}));
    auto db = Database::open(path, Database::Mode::ReadOnly);
    // Date is double-quoted so it is read as a column name.
    QSqlQuery q = db->exec(QStringLiteral("SELECT Callsign, Band, Mode, Country, \"Date\", Member FROM QSLCards WHERE No = ?"), {id});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("G4XYZ"));
    EXPECT_EQ(q.value(1).toDouble(), 14.0);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("SSB"));
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_TRUE(q.value(4).isNull());
    EXPECT_TRUE(q.value(5).isNull());
}

TEST(GoWinList, TheManagerListAnswersWithItsCodes)
{
    // Each run uses its own empty temporary folder, handed to GoSetPath with a trailing slash.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    QString answer;
    // No list file: the menu stays off and a look-up says why.
    EXPECT_EQ(GoSetPath(folder), 0);
    // Code 302 means no list file. Code 301, below, means a file that is not a list.
    EXPECT_EQ(GoFindFull(QStringLiteral("ZS6XYZ"), answer), 302);
    // A file of another kind under the list's name.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_TEST_DATA_DIR "/qslmgr-notalist.csv"), folder + QStringLiteral("qslmgr.csv")));
    EXPECT_EQ(GoSetPath(folder), 0);
    EXPECT_EQ(GoFindFull(QStringLiteral("ZS6XYZ"), answer), 301);
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("qslmgr.csv")));
    // The lower-case file is removed first, so only the upper-case copy is there.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_TEST_DATA_DIR "/qslmgr-small.csv"), folder + QStringLiteral("QSLMGR.CSV")));
    EXPECT_EQ(GoSetPath(folder), 1);   // found without regard to case
    struct Case {
        const char* call;
        int code;
        const char* answer;
    } const cases[] = {
        {"VK9XX", 1, "QSL manager list: VK9XX\r\nVK2ABC  (listed 2019-07)"},
        {"vk9xx", 1, "QSL manager list: VK9XX\r\nVK2ABC  (listed 2019-07)"},
        {"3B8/OK1BIL", 1, "QSL manager list: 3B8/OK1BIL\r\nOK1BIL  (listed 2018-11)"},
        {"ZS6XYZ", 2, "QSL manager list: ZS6XYZ\r\nDJ9ZZ  (listed 2019-01)\r\nG3TXF  (listed 2018-03)"},
        {"G4ABC", 0, ""},
        {"*", 0, ""},
    };
    // The code is the number of managers listed for the call, 2 for one station here and 0 for
    // none. The answer is a header line plus one line per manager, joined with CRLF. It is emptied
    // on a miss even after a hit. A bare * finds nothing, so the call is not treated as a
    // wildcard.
    for (const Case& c : cases) {
        EXPECT_EQ(GoFindFull(QString::fromLatin1(c.call), answer), c.code) << c.call;
        EXPECT_EQ(answer, QString::fromLatin1(c.answer)) << c.call;
    }
}

TEST(GoWinList, TheShippedListIsDebiansManagerList)
{
    const QString seedData = QStringLiteral(QV_SEED_DIR "/Data/");
    // Skipped where the seed data folder has no list file.
    if (!QFile::exists(seedData + QStringLiteral("qslmgr.csv")))
        GTEST_SKIP() << "cqrlog-data is not installed";
    ASSERT_EQ(GoSetPath(seedData), 1);
    QString answer;
    // The call must have at least one manager, and one of the answer's lines must begin with the
    // expected manager.
    EXPECT_GE(GoFindFull(QStringLiteral("3B7A"), answer), 1);
    EXPECT_TRUE(answer.contains(QStringLiteral("\r\nF5CWU"))) << answer.toStdString();
}

namespace {

class QslSentBulk : public testing::Test {
protected:
    // Builds a minimal log table in a temporary file, fills it with QSOs in known mark states and
    // fixes the clock. The dates the marks write then depend only on that fixed time.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("bulk.LOG"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // A database file made empty, then given the columns the marks touch.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("qslsentbulk"));
        raw.setDatabaseName(path);
        ASSERT_TRUE(raw.open());
        QSqlQuery(raw).exec(QStringLiteral("CREATE TABLE LOG (Callsign VARCHAR(15), \"Date\" DATETIME, STime VARCHAR(4), "
                                           "QSLOut VARCHAR(12), QSONo INTEGER PRIMARY KEY)"));
        raw.close();
        // The handle is dropped before removeDatabase, since Qt expects no QSqlDatabase to still
        // refer to a connection it removes.
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("qslsentbulk"));
        db = Database::open(path);
        // Seven QSOs in QSONo order. Six are for G0ABC: no mark, an empty mark, queued B, sent
        // direct with a date (under a lower-case call), sent bureau with a date, and a listener
        // mark. The seventh is for G0ABD with no mark.
        const QVariantList rows[] = {
            {"G0ABC", "2026-01-02", "1000", QVariant()}, {"G0ABC", "2026-02-02", "1000", ""},
            {"G0ABC", "2026-03-02", "1000", "B"},        {"g0abc", "2026-04-02", "1000", "D 02/01/25"},
            {"G0ABC", "2026-05-02", "1000", "B 02/01/25"}, {"G0ABC", "2026-06-02", "1000", "L G4XYZ/P"},
            {"G0ABD", "2026-07-02", "1000", QVariant()},
        };
        for (const QVariantList& r : rows)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, \"Date\", STime, QSLOut) VALUES (?, ?, ?, ?)"), r);
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 13), QTime(12, 0), Qt::UTC); });
    }
    void TearDown() override { Clock::setSource(nullptr); }
    // Reads every QSLOut in QSONo order. NULL is written as <null> so it stays distinct from an
    // empty mark.
    QStringList marks()
    {
        QSqlQuery q = db->exec(QStringLiteral("SELECT QSLOut FROM LOG ORDER BY QSONo"));
        QStringList out;
        while (q.next())
            out << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        return out;
    }
    QTemporaryDir dir;
    QString path;
    DatabasePtr db;
};

} // namespace

TEST_F(QslSentBulk, QueueingMarksOnlyTheUnsentQsosOfTheCallsign)
{
    // Queueing (last argument true) marks only rows whose QSLOut is NULL or empty, here the first
    // two G0ABC rows. A table name in lower case is accepted.
    EXPECT_EQ(writeQslSentMarks(*db, QStringLiteral("log"), QStringLiteral("G0ABC"), QStringLiteral("D"), true), 2);
    EXPECT_EQ(marks(), (QStringList{"D", "D", "B", "D 02/01/25", "B 02/01/25", "L G4XYZ/P", "<null>"}));
    // Nothing left to queue.
    EXPECT_EQ(writeQslSentMarks(*db, QStringLiteral("LOG"), QStringLiteral("G0ABC"), QStringLiteral("B"), true), 0);
}

TEST_F(QslSentBulk, MarkingAllAsSentMergesAndDatesEveryQsoOfTheCallsign)
{
    // Today is the fixed clock's date in dd/MM/yy.
    const QString today = Clock::nowLocal().date().toString(QStringLiteral("dd/MM/yy"));
    // Marking as sent (false) reaches all six G0ABC rows, including the lower-case one. An
    // existing D mark keeps its letter and gains B, giving DB. The listener mark becomes a plain
    // B, and every mark gets today's date.
    EXPECT_EQ(writeQslSentMarks(*db, QStringLiteral("LOG"), QStringLiteral("G0ABC"), QStringLiteral("B"), false), 6);
    const QString b = QStringLiteral("B ") + today;
    EXPECT_EQ(marks(), (QStringList{b, b, b, QStringLiteral("DB ") + today, b, b, "<null>"}));
}

TEST_F(QslSentBulk, TheCallsignIsABoundPattern)
{
    // ? stands for one character, so G0AB? also reaches G0ABD. Its unmarked last row is one of the
    // three that get B.
    EXPECT_EQ(writeQslSentMarks(*db, QStringLiteral("LOG"), QStringLiteral("G0AB?"), QStringLiteral("B"), true), 3);
    EXPECT_EQ(marks().last(), QStringLiteral("B"));
    // Strings carrying quotes or an open bracket match no callsign and change nothing.
    for (const char* call : {"'; DROP TABLE LOG; --", "*[?", "\" OR 1=1 --"})
        EXPECT_EQ(writeQslSentMarks(*db, QStringLiteral("LOG"), QString::fromLatin1(call), QStringLiteral("D"), false), 0) << call;
    EXPECT_EQ(marks().size(), 7);
    // sentMarkFor builds the new mark from an existing one. A listener mark given B turns into a
    // mark starting "B ".
    EXPECT_EQ(sentMarkFor(QStringLiteral("B"), QStringLiteral("LS-G4XYZ-P")).left(2), QStringLiteral("B "));
}
