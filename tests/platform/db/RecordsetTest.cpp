/*
 * Exercises the Recordset cursor over a six-row QSO table that is built afresh for each test. The
 * tests cover navigation, ordering and filters, finds relative to the current row, bookmarks and
 * clones, the edit buffer with its failures, requery, and how a Single is stored and read back.
 * The fixture opens the database and a table recordset. call() reads the current Callsign through
 * that recordset, while count() asks the connection directly, so each check can set the cursor's
 * view against what the file holds. Failures are compared as the JetError code that errorOf
 * captures.
 */
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"
#include "DbTestSupport.h"

#include <gtest/gtest.h>

using qv::Database;
using qv::Recordset;
namespace JetError = qv::JetError;

namespace {

using qv::test::errorOf;

// Six contacts; Callsign is unique, Band is a Text(6).
const char* kRecordsetLog = "CREATE TABLE QSO (ID INTEGER PRIMARY KEY AUTOINCREMENT, Callsign VARCHAR(12) NOT NULL UNIQUE, "
                   "Band VARCHAR(6), Freq SINGLE, Confirmed YESNO DEFAULT 0, QSODate DATETIME);"
                   "INSERT INTO QSO (Callsign, Band, Freq, QSODate) VALUES"
                   " ('DL1ABC', '20M', 14.074, '2024-03-01'), ('K1XYZ', '40M', 7.074, '2024-03-02'),"
                   " ('DL2DEF', '20M', 14.2, '2024-03-03'), ('G3ABC', '80M', 3.573, '2024-03-04'),"
                   " ('DK7GHI', '20M', 14.01, '2024-03-05'), ('JA1AAA', '15M', 21.074, '2024-03-06');";

// Each test gets a fresh temporary folder, database file and recordset, so no test sees another's
// edits.
class RecordsetTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test before any body runs against a database that could not
        // be made.
        ASSERT_TRUE(dir.isValid());
        db = Database::open(qv::test::makeSqliteFile(dir, QStringLiteral("log.LOG"), kRecordsetLog));
        // The table is asked for as "qso" while table() reports "QSO", so the name is matched
        // without regard to case.
        rs = Recordset::openTable(db, QStringLiteral("qso"));
    }
    // Reads through the recordset, so it raises NoCurrentRecord or RecordDeleted when there is no
    // valid current row; several tests rely on that.
    QString call() const { return rs->value(QStringLiteral("Callsign")).toString(); }
    int count(const char* where) const
    {
        // The where text is appended as raw SQL and skips the recordset and its cache, so it shows
        // only what was really written.
        return db->scalar(QStringLiteral("SELECT count(*) FROM QSO WHERE ") + QString::fromLatin1(where)).toInt();
    }
    QTemporaryDir dir;
    qv::DatabasePtr db;
    std::unique_ptr<Recordset> rs;
};

TEST_F(RecordsetTest, WalksTheRowsBothWays)
{
    EXPECT_EQ(rs->table(), QStringLiteral("QSO"));
    // A newly opened table set that has rows sits on the first row, not at BOF.
    EXPECT_EQ(rs->recordCount(), 6);
    EXPECT_FALSE(rs->isBOF());
    EXPECT_EQ(call(), QStringLiteral("DL1ABC"));
    // Field names are case-blind; a Single reads as its float32, however the file holds it.
    EXPECT_EQ(rs->value(QStringLiteral("freq")).toDouble(), double(14.074f));
    QStringList seen;
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
        seen << call();
    EXPECT_EQ(seen, (QStringList{"DL1ABC", "K1XYZ", "DL2DEF", "G3ABC", "DK7GHI", "JA1AAA"}));
    // After the loop the set is at EOF; a further moveNext or a value read there raises
    // NoCurrentRecord rather than returning false or an empty value.
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), JetError::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->value(QStringLiteral("Callsign")); }), JetError::NoCurrentRecord);
    // From EOF, movePrevious lands on the last row.
    EXPECT_TRUE(rs->movePrevious());
    EXPECT_EQ(call(), QStringLiteral("JA1AAA"));
    // Positions are zero-based: JA1AAA is the sixth row, so its position is 5.
    EXPECT_EQ(rs->absolutePosition(), 5);
    EXPECT_TRUE(rs->setAbsolutePosition(2));
    EXPECT_EQ(call(), QStringLiteral("DL2DEF"));
    // Column 0 is ID, so column 1 of row 3 is Callsign, G3ABC.
    EXPECT_EQ(rs->rowAt(3).at(1).toString(), QStringLiteral("G3ABC")); // read without moving
    EXPECT_EQ(rs->absolutePosition(), 2);
    // With six rows only positions 0 to 5 exist: rowAt(6) raises, while setAbsolutePosition(6)
    // just returns false.
    EXPECT_EQ(errorOf([&] { rs->rowAt(6); }), JetError::NoCurrentRecord);
    EXPECT_FALSE(rs->setAbsolutePosition(6));
    rs->moveFirst();
    // Stepping back from the first row returns false and leaves the set at BOF, where the position
    // is -1; a second step back raises.
    EXPECT_FALSE(rs->movePrevious());
    EXPECT_TRUE(rs->isBOF());
    EXPECT_EQ(rs->absolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), JetError::NoCurrentRecord);
}

TEST_F(RecordsetTest, OrderAndFilterAreChecked)
{
    // Three rows are 20M (DL1ABC, DL2DEF, DK7GHI); in descending callsign order they read DL2DEF,
    // DK7GHI, DL1ABC, so the set opens on DL2DEF.
    auto sorted = Recordset::openWhere(db, QStringLiteral("QSO"), QStringLiteral("Band = ?"), {QStringLiteral("20M")},
                                       QStringLiteral("[Callsign] DESC"));
    EXPECT_EQ(sorted->recordCount(), 3);
    EXPECT_EQ(sorted->value(QStringLiteral("Callsign")).toString(), QStringLiteral("DL2DEF"));
    // An order text that is not a plain field reference is refused with ItemNotFound rather than
    // passed on as SQL.
    EXPECT_EQ(errorOf([&] { Recordset::openTable(db, QStringLiteral("QSO"), QStringLiteral("Callsign; DROP")); }),
              JetError::ItemNotFound);
    EXPECT_EQ(errorOf([&] { Recordset::openTable(db, QStringLiteral("Nowhere")); }), JetError::TableNotFound);
    // The filter "0" is never true, so the set is empty: BOF and EOF at once, and moveFirst
    // returns false.
    auto empty = Recordset::openWhere(db, QStringLiteral("QSO"), QStringLiteral("0"));
    EXPECT_TRUE(empty->isBOF());
    EXPECT_TRUE(empty->isEOF());
    EXPECT_FALSE(empty->moveFirst());
    EXPECT_EQ(empty->recordCount(), 0);
}

TEST_F(RecordsetTest, FindsRelativeToThePosition)
{
    // The pattern "d[kl]*" matches DL1ABC, DL2DEF and DK7GHI, which shows the match ignores case,
    // treats [kl] as one of those letters and * as any run of characters.
    const QString crit = QStringLiteral("jet_like(Callsign, ?)");
    const QVariantList dl = {QStringLiteral("d[kl]*")};
    // findFirst searches from the top whatever the current row is.
    EXPECT_TRUE(rs->findFirst(crit, dl));
    EXPECT_EQ(call(), QStringLiteral("DL1ABC"));
    EXPECT_TRUE(rs->findNext(crit, dl));
    EXPECT_EQ(call(), QStringLiteral("DL2DEF"));
    EXPECT_TRUE(rs->findNext(crit, dl));
    EXPECT_EQ(call(), QStringLiteral("DK7GHI"));
    // After DK7GHI no later row matches, so findNext returns false and sets noMatch.
    EXPECT_FALSE(rs->findNext(crit, dl));
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(call(), QStringLiteral("DK7GHI")); // a failed find leaves the position
    // findPrevious searches backwards from the current row and skips G3ABC, which does not match.
    EXPECT_TRUE(rs->findPrevious(crit, dl));
    EXPECT_FALSE(rs->noMatch());
    EXPECT_EQ(call(), QStringLiteral("DL2DEF"));
    EXPECT_TRUE(rs->findLast(QStringLiteral("Band = ?"), {QStringLiteral("20M")}));
    EXPECT_EQ(call(), QStringLiteral("DK7GHI"));
    EXPECT_TRUE(rs->findPrevious(QStringLiteral("Band = ?"), {QStringLiteral("20M")}));
    EXPECT_EQ(call(), QStringLiteral("DL2DEF"));
    // No row is 2M, so noMatch is set and the set stays on DL2DEF.
    EXPECT_FALSE(rs->findFirst(QStringLiteral("Band = ?"), {QStringLiteral("2M")}));
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(call(), QStringLiteral("DL2DEF"));
    // A criterion that does not parse raises SyntaxError rather than counting as no match.
    EXPECT_EQ(errorOf([&] { rs->findFirst(QStringLiteral("Nonsense("), {}); }), JetError::SyntaxError);

    // Rows added behind the set's back are not part of it until a requery.
    db->exec(QStringLiteral("INSERT INTO QSO (Callsign) VALUES ('DL9ZZZ')"));
    // DL9ZZZ matches the pattern, but the set's rows were fixed when it opened, so findLast still
    // stops at DK7GHI.
    EXPECT_TRUE(rs->findLast(crit, dl));
    EXPECT_EQ(call(), QStringLiteral("DK7GHI"));
    EXPECT_FALSE(rs->findNext(crit, dl));
    // requery rebuilds the row list from the table, so the new row becomes the last match.
    rs->requery();
    EXPECT_TRUE(rs->findLast(crit, dl));
    EXPECT_EQ(call(), QStringLiteral("DL9ZZZ"));
}

TEST_F(RecordsetTest, BookmarksAndClonesShareRowsNotPositions)
{
    // Position 3 is G3ABC; the bookmark names that row, not the position.
    rs->setAbsolutePosition(3);
    const QVariant mark = rs->bookmark();
    // The clone shares the row list, so its count is 6, but it keeps its own position, which
    // starts at BOF.
    auto copy = rs->clone();
    EXPECT_TRUE(copy->isBOF()); // a clone starts with no current record
    EXPECT_EQ(copy->recordCount(), 6);
    ASSERT_TRUE(copy->findFirst(QStringLiteral("Callsign = ?"), {QStringLiteral("JA1AAA")}));
    EXPECT_EQ(call(), QStringLiteral("G3ABC"));
    // A bookmark taken from the clone is valid in the original, since both hold the same rows.
    EXPECT_TRUE(rs->setBookmark(copy->bookmark()));
    EXPECT_EQ(call(), QStringLiteral("JA1AAA"));
    EXPECT_TRUE(rs->setBookmark(mark));
    EXPECT_EQ(call(), QStringLiteral("G3ABC"));
    // A bookmark that names no row returns false instead of raising.
    EXPECT_FALSE(rs->setBookmark(99999));

    // A row deleted through the clone is gone for both; positions follow their rows.
    copy->setBookmark(mark);
    // The delete removes the row from the shared list: rs's count drops to 5, and rs, still on
    // G3ABC, now raises RecordDeleted.
    copy->deleteRecord();
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_EQ(errorOf([&] { rs->value(QStringLiteral("Callsign")); }), JetError::RecordDeleted);
    copy->moveFirst();
    // A row added through the clone is appended to the shared list, so it becomes rs's last row as
    // well.
    copy->addNew();
    copy->setValue(QStringLiteral("Callsign"), QStringLiteral("VK2AB"));
    copy->update();
    rs->moveLast();
    EXPECT_EQ(call(), QStringLiteral("VK2AB"));
}

TEST_F(RecordsetTest, AddNewUpdateKeepsThePositionAsDaoDid)
{
    // Position 1 is K1XYZ; that is where the set must be again after the add.
    rs->setAbsolutePosition(1);
    rs->addNew();
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::AddNew);
    // addNew fills the buffer with the column defaults, so Confirmed reads 0 before anything is
    // set.
    EXPECT_EQ(rs->value(QStringLiteral("Confirmed")).toInt(), 0); // default in the buffer
    rs->setValue(QStringLiteral("Callsign"), QStringLiteral("VK2AB"));
    rs->setValue(QStringLiteral("Freq"), 7.1);
    rs->setValue(QStringLiteral("Confirmed"), true);
    rs->setValue(QStringLiteral("QSODate"), QDate(2024, 4, 1));
    rs->update();
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
    EXPECT_EQ(call(), QStringLiteral("K1XYZ"));
    EXPECT_EQ(rs->recordCount(), 7);
    // lastModified gives the bookmark of the added row. That row was appended at position 6, and
    // the autoincrement gave it ID 7 after the six seeded rows.
    ASSERT_TRUE(rs->setBookmark(rs->lastModified()));
    EXPECT_EQ(rs->absolutePosition(), 6);
    EXPECT_EQ(call(), QStringLiteral("VK2AB"));
    EXPECT_EQ(rs->value(QStringLiteral("ID")).toInt(), 7);
    // A true written to a YESNO field reads back as -1.
    EXPECT_EQ(rs->value(QStringLiteral("Confirmed")).toInt(), -1);
    // A QDate is stored and read back as ISO date text.
    EXPECT_EQ(rs->value(QStringLiteral("QSODate")).toString(), QStringLiteral("2024-04-01"));
    EXPECT_EQ(rs->value(QStringLiteral("Freq")).toDouble(), double(7.1f)); // Single holds a float32
}

TEST_F(RecordsetTest, EditUpdateCancelAndDelete)
{
    // update, setValue and cancelUpdate all need a pending edit or add; without one each raises
    // UpdateWithoutEdit.
    EXPECT_EQ(errorOf([&] { rs->update(); }), JetError::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("Band"), QStringLiteral("2M")); }),
              JetError::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs->cancelUpdate(); }), JetError::UpdateWithoutEdit);

    rs->edit();
    // edit alone does not mark the buffer dirty; only setValue does.
    EXPECT_FALSE(rs->isDirty());
    rs->setValue(QStringLiteral("Band"), QStringLiteral("17M"));
    EXPECT_TRUE(rs->isDirty());
    // During an edit, value() reads the buffer, not the table.
    EXPECT_EQ(rs->value(QStringLiteral("Band")).toString(), QStringLiteral("17M")); // the buffer
    // cancelUpdate drops the buffer: the old 20M reads again, and nothing was written.
    rs->cancelUpdate();
    EXPECT_EQ(rs->value(QStringLiteral("Band")).toString(), QStringLiteral("20M"));
    EXPECT_EQ(count("Band = '17M'"), 0);

    rs->edit();
    rs->setValue(QStringLiteral("band"), QStringLiteral("17M"));
    // update writes the row and leaves the set on it; the lower-case field name on the line above
    // shows setValue ignores case too.
    rs->update();
    EXPECT_EQ(call(), QStringLiteral("DL1ABC"));
    EXPECT_EQ(rs->value(QStringLiteral("Band")).toString(), QStringLiteral("17M"));
    EXPECT_EQ(count("Callsign = 'DL1ABC' AND Band = '17M'"), 1);

    // Moving away with a pending edit drops it.
    rs->edit();
    rs->setValue(QStringLiteral("Band"), QStringLiteral("6M"));
    // Moving with a pending edit discards it: the mode goes back to None and 6M is never written.
    rs->moveNext();
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
    EXPECT_EQ(count("Band = '6M'"), 0);

    EXPECT_EQ(call(), QStringLiteral("K1XYZ"));
    // After a delete the set stays on the dead row, so edit there raises RecordDeleted, and
    // moveNext goes on to the next surviving row, DL2DEF.
    rs->deleteRecord();
    EXPECT_EQ(count("Callsign = 'K1XYZ'"), 0);
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_EQ(errorOf([&] { rs->edit(); }), JetError::RecordDeleted);
    EXPECT_TRUE(rs->moveNext());
    EXPECT_EQ(call(), QStringLiteral("DL2DEF"));
    // An unknown field name raises ItemNotFound.
    EXPECT_EQ(errorOf([&] { rs->value(QStringLiteral("NoSuchField")); }), JetError::ItemNotFound);
}

TEST_F(RecordsetTest, TooLongValueIsRefusedAndNothingWritten)
{
    rs->edit();
    rs->setValue(QStringLiteral("Band"), QStringLiteral("20M"));
    rs->setValue(QStringLiteral("Callsign"), QStringLiteral("VERYLONGCALL1")); // 13 > 12
    // The length check fails the whole update before anything is written. The mode stays Edit, so
    // the caller can correct the value or cancel.
    EXPECT_EQ(errorOf([&] { rs->update(); }), JetError::FieldTooSmall);
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::Edit); // the caller may mend or cancel
    rs->cancelUpdate();
    EXPECT_EQ(count("Callsign = 'DL1ABC'"), 1);

    rs->addNew();
    rs->setValue(QStringLiteral("Callsign"), QStringLiteral("W1AW"));
    // Band is six characters wide, so "2200M!" (six) is accepted.
    rs->setValue(QStringLiteral("Band"), QStringLiteral("2200M!"));  // 6 fits
    rs->update();
    rs->addNew();
    rs->setValue(QStringLiteral("Callsign"), QStringLiteral("W2AW"));
    rs->setValue(QStringLiteral("Band"), QStringLiteral("2200M!!"));  // 7 does not
    // Seven characters fail, and the row is not written. The count of 7 is the six seeded rows
    // plus W1AW.
    EXPECT_EQ(errorOf([&] { rs->update(); }), JetError::FieldTooSmall);
    EXPECT_EQ(count("Callsign = 'W2AW'"), 0);
    EXPECT_EQ(rs->recordCount(), 7);
}

TEST_F(RecordsetTest, DuplicateKeyAndMissingRequiredValue)
{
    rs->addNew();
    rs->setValue(QStringLiteral("Callsign"), QStringLiteral("K1XYZ"));
    // K1XYZ already exists and Callsign is UNIQUE, so the insert fails with DuplicateKey.
    EXPECT_EQ(errorOf([&] { rs->update(); }), JetError::DuplicateKey);
    rs->cancelUpdate();
    rs->addNew();
    // An add with no Callsign breaks its NOT NULL rule and fails with FieldRequired.
    EXPECT_EQ(errorOf([&] { rs->update(); }), JetError::FieldRequired);
    rs->cancelUpdate();
    // Both failed adds were cancelled, so the set and the table each still hold six rows.
    EXPECT_EQ(rs->recordCount(), 6);
    EXPECT_EQ(count("1"), 6);
}

TEST_F(RecordsetTest, RequerySeesRowsAddedElsewhere)
{
    db->exec(QStringLiteral("INSERT INTO QSO (Callsign) VALUES (?)"), {QStringLiteral("ZL1AA")});
    // A row inserted through the connection does not change the set's count until requery.
    EXPECT_EQ(rs->recordCount(), 6);
    rs->moveLast();
    // requery puts the set back on its first row, position 0, even though it was on the last one.
    rs->requery();
    EXPECT_EQ(rs->recordCount(), 7);
    EXPECT_EQ(rs->absolutePosition(), 0);
    // A change made through the connection is read afresh, not from the cache.
    db->exec(QStringLiteral("UPDATE QSO SET Band = '10M' WHERE Callsign = 'DL1ABC'"));
    // The current row's value comes from the database on each read, so an update made through the
    // connection shows up at once.
    EXPECT_EQ(rs->value(QStringLiteral("Band")).toString(), QStringLiteral("10M"));
}

TEST(RecordsetLarge, FetchesRowsAcrossBlocks)
{
    QTemporaryDir dir;
    // The recursive CTE fills T with the numbers 1 to 5000.
    auto db = Database::open(qv::test::makeSqliteFile(
        dir, QStringLiteral("big.LOG"),
        "CREATE TABLE T (N INTEGER);"
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5000) "
        "INSERT INTO T SELECT x FROM c;"));
    auto rs = Recordset::openTable(db, QStringLiteral("T"), QStringLiteral("N DESC"));
    EXPECT_EQ(rs->recordCount(), 5000);
    int expected = 5000, bad = 0;
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
        bad += rs->value(0).toInt() != expected--;
    EXPECT_EQ(bad, 0);
    // In descending order the rows with N % 1000 = 7 run 4007, 3007, 2007, 1007, 7. So findLast
    // gives 7, findPrevious 1007, findFirst 4007 and findNext 3007.
    EXPECT_TRUE(rs->findLast(QStringLiteral("N % 1000 = ?"), {7}));
    EXPECT_EQ(rs->value(0).toInt(), 7);
    EXPECT_TRUE(rs->findPrevious(QStringLiteral("N % 1000 = ?"), {7}));
    EXPECT_EQ(rs->value(0).toInt(), 1007);
    EXPECT_TRUE(rs->findFirst(QStringLiteral("N % 1000 = ?"), {7}));
    EXPECT_EQ(rs->value(0).toInt(), 4007);
    EXPECT_TRUE(rs->findNext(QStringLiteral("N % 1000 = ?"), {7}));
    EXPECT_EQ(rs->value(0).toInt(), 3007);
}

} // namespace

namespace {

TEST_F(RecordsetTest, AnUpdateOfARowAClonedSetDeletedIsRefused)
{
    // The clone is taken while rs is still on its first row; it starts at BOF.
    auto copy = rs->clone();
    rs->moveFirst();
    rs->moveNext();   // K1XYZ
    ASSERT_TRUE(copy->findFirst(QStringLiteral("Callsign = 'K1XYZ'")));
    rs->edit();
    // The buffer changes the primary key as well, so a refused update must neither move the row to
    // ID 99 nor touch any other row.
    rs->setValue(QStringLiteral("ID"), 99);
    rs->setValue(QStringLiteral("Band"), QStringLiteral("30M"));
    // The clone deletes K1XYZ while rs still has its edit pending; the update that follows must
    // raise RecordDeleted.
    copy->deleteRecord();
    EXPECT_EQ(errorOf([&] { rs->update(); }), JetError::RecordDeleted);
    rs->cancelUpdate();
    // The other rows are untouched, in both sets.
    QStringList seen;
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
        seen << call();
    // K1XYZ is gone from the walk and the other five rows keep their order.
    EXPECT_EQ(seen, (QStringList{"DL1ABC", "DL2DEF", "G3ABC", "DK7GHI", "JA1AAA"}));
    EXPECT_EQ(count("ID = 99"), 0);
    EXPECT_EQ(count("Band = '30M'"), 0);
}

TEST_F(RecordsetTest, AnUpdateOfARowDeletedThroughAnotherConnectionIsRefused)
{
    // A second connection to the same file, whose delete the first set has not seen.
    auto other = Database::open(db->path());
    other->exec(QStringLiteral("DELETE FROM QSO WHERE Callsign = 'DL1ABC'"));
    // Refused when the row is read for the edit, or at the latest when it is written.
    EXPECT_EQ(errorOf([&] {
                  rs->moveFirst();
                  rs->edit();
                  rs->setValue(QStringLiteral("Band"), QStringLiteral("30M"));
                  rs->update();
              }),
              JetError::RecordDeleted);
    EXPECT_EQ(count("Band = '30M'"), 0);
}

TEST_F(RecordsetTest, ACommitThroughAnotherConnectionIsSeen)
{
    rs->moveFirst();
    EXPECT_EQ(rs->value(QStringLiteral("Band")).toString(), QStringLiteral("20M"));
    auto other = Database::open(db->path());
    other->exec(QStringLiteral("UPDATE QSO SET Band = '17M' WHERE Callsign = 'DL1ABC'"));
    // The next value read shows a change committed by another connection.
    EXPECT_EQ(rs->value(QStringLiteral("Band")).toString(), QStringLiteral("17M"));
}

TEST_F(RecordsetTest, TextThatIsNoNumberOrDateIsRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char* field;
        const char* text;
    } refused[] = {{"Freq", "fourteen"}, {"ID", "12a"}, {"QSODate", "31/02/2024"}, {"QSODate", "yesterday"}};
    for (const auto& c : refused) {
        rs->addNew();
        rs->setValue(QStringLiteral("Callsign"), QStringLiteral("NEW1"));
        rs->setValue(QString::fromLatin1(c.field), QString::fromLatin1(c.text));
        // Conversion is checked at update, before any write, so the cancelled add leaves no NEW1
        // row.
        EXPECT_EQ(errorOf([&] { rs->update(); }), JetError::ConversionError) << c.field << ' ' << c.text;
        rs->cancelUpdate();
        EXPECT_EQ(count("Callsign = 'NEW1'"), 0) << c.text;
    }
    rs->addNew();
    rs->setValue(QStringLiteral("Callsign"), QStringLiteral("NEW2"));
    // Spaces around a number are accepted.
    rs->setValue(QStringLiteral("Freq"), QStringLiteral(" 14.025 "));
    // This day/month/year text is stored as the ISO date 2026-12-14, which the SQL check below
    // matches.
    rs->setValue(QStringLiteral("QSODate"), QStringLiteral("14/12/2026"));
    rs->update();
    // Freq is compared within a tolerance, since it holds a Single.
    EXPECT_EQ(count("Callsign = 'NEW2' AND abs(Freq - 14.025) < 0.0001 AND QSODate = '2026-12-14'"), 1);
}

} // namespace

TEST_F(RecordsetTest, ASingleIsStoredAsItsShortestDecimalAndReadBackAsItsFloat)
{
    const struct {
        double typed;
        const char* stored; // as another program's SQL sees it
    } cases[] = {
        {14.025, "14.025"}, {7.1, "7.1"}, {10.1, "10.1"}, {0.1357, "0.1357"},
        {1296.2, "1296.2"}, {double(14.025f), "14.025"}, {3.5, "3.5"}, {14.0, "14"},
    };
    // n gives each add its own callsign, T0 to T7, so the UNIQUE rule never fires.
    int n = 0;
    for (const auto& c : cases) {
        rs->addNew();
        rs->setValue(QStringLiteral("Callsign"), QString(QStringLiteral("T") + QString::number(n++)));
        rs->setValue(QStringLiteral("Freq"), c.typed);
        rs->update();
        ASSERT_TRUE(rs->setBookmark(rs->lastModified()));
        // The program reads the float it always read.
        EXPECT_EQ(rs->value(QStringLiteral("Freq")).toDouble(), double(float(c.typed))) << c.stored;
        // Plain SQL finds it by the decimal typed, and sees that decimal.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT CAST(Freq AS TEXT) FROM QSO WHERE rowid = ?"), {rs->lastModified()})
                      .toString(),
                  QLatin1String(c.stored));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM QSO WHERE rowid = ? AND Freq = ")
                                 + QLatin1String(c.stored),
                             {rs->lastModified()})
                      .toInt(),
                  1)
            << c.stored;
    }
    // A row another version stored as the float's exact value reads the same.
    db->exec(QStringLiteral("INSERT INTO QSO (Callsign, Freq) VALUES ('OLD1', 14.024999618530273)"));
    // A new set is opened because the existing one would not include OLD1, which was inserted
    // through the connection.
    auto again = Recordset::openTable(db, QStringLiteral("qso"));
    ASSERT_TRUE(again->findFirst(QStringLiteral("Callsign = ?"), {QStringLiteral("OLD1")}));
    // The float's exact expansion, stored as such, reads back as the same float32 as the value
    // stored as "14.025".
    EXPECT_EQ(again->value(QStringLiteral("Freq")).toDouble(), double(14.025f));
    // A criterion built from a Single read back finds the row stored the new way.
    ASSERT_TRUE(again->findFirst(QStringLiteral("Callsign = ?"), {QStringLiteral("T0")}));
    const QVariant read = again->value(QStringLiteral("Freq"));
    // The float read from T0, bound as a parameter, matches T0's stored decimal. ORDER BY ID puts
    // T0 first even if OLD1 compares equal as well.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Callsign FROM QSO WHERE Freq = ? ORDER BY ID"), {read}).toString(),
              QStringLiteral("T0"));
}
