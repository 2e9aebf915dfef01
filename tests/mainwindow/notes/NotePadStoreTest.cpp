/*
 * Tests the day-notes store against a real database file in a seeded temporary program folder.
 * Notes are keyed by day, found by a text search that runs from a given note onward, checked by
 * the start-up function and parsed from typed dates. Each test opens the store through
 * NotePadStore::open. rows() reads the file back over a separate read-only connection, so the
 * assertions see what reached the file.
 */
#include "mainwindow/notes/NotePadStore.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"
#include "support/TempProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qv {
namespace {

class NotePadStoreTest : public ::testing::Test {
protected:
    // Seeding must succeed before any test runs; an ASSERT in SetUp ends the test at once.
    void SetUp() override { ASSERT_TRUE(folder_.seed()); }
    QList<QStringList> rows() const
    {
        auto db = Database::open(NotePadStore::filePath(), Database::Mode::ReadOnly);
        QList<QStringList> out;
        // Ordering by rowid returns the notes in the order they were created, so the expected list
        // is stable.
        QSqlQuery q = db->exec(QStringLiteral("SELECT DATE, NOTE FROM NP ORDER BY rowid"));
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString()};
        return out;
    }
    test::TempProgramFolder folder_;
};

TEST_F(NotePadStoreTest, ADayWithoutANoteGetsOneStoredAsItsIsoDay)
{
    auto store = NotePadStore::open();
    const qint64 a = store->noteOrNew(QDate(2024, 3, 14));
    // A second call for a day that already has a note hands back the same id instead of making
    // another row.
    EXPECT_EQ(store->noteOrNew(QDate(2024, 3, 14)), a);
    store->setText(a, QStringLiteral("sked with VK9X 14.195 at 1300"));
    EXPECT_EQ(rows(), (QList<QStringList>{{QStringLiteral("2024-03-14"), QStringLiteral("sked with VK9X 14.195 at 1300")}}));
    EXPECT_EQ(store->day(a), QDate(2024, 3, 14));
    EXPECT_TRUE(store->hasNoteFor(QDate(2024, 3, 14)));
    EXPECT_FALSE(store->hasNoteFor(QDate(2024, 3, 15)));
    const qint64 b = store->noteOrNew(QDate(2024, 3, 15));
    // noteOrNew makes a note with empty text, and hasNoteFor does not count an empty note as a
    // note for that day.
    EXPECT_FALSE(store->hasNoteFor(QDate(2024, 3, 15))) << "an empty note is no note for the start-up check";
    store->remove(b);
    // Removing b leaves only the note for the 14th.
    EXPECT_EQ(store->count(), 1);
}

TEST_F(NotePadStoreTest, SearchWalksTheNotesInTheirOrderAsAPattern)
{
    auto store = NotePadStore::open();
    const qint64 n1 = store->noteOrNew(QDate(2024, 1, 1));
    store->setText(n1, QStringLiteral("QSL from O'BRIEN"));
    const qint64 n2 = store->noteOrNew(QDate(2024, 1, 2));
    store->setText(n2, QStringLiteral("nothing"));
    const qint64 n3 = store->noteOrNew(QDate(2024, 1, 3));
    store->setText(n3, QStringLiteral("o'brien again, 50% done"));
    // after is the note the search starts behind, with -1 meaning the start; found is the expected
    // note id, or -1 for no match.
    struct Case {
        const char* text;
        qint64 after;
        qint64 found;
    } cases[] = {
        {"O'BRIEN", -1, n1}, {"o'brien", n1, n3}, {"o'brien", n3, -1}, {"*", -1, n1}, {"*", n2, n3},
        {"50%", -1, n3},     {"#", -1, n3},       {"[", -1, -1},       {"QSL", n1, -1},
    };
    // Per the cases, the match ignores case; "*" matches any note; "[" matches none; the search
    // never wraps back to the start, so "QSL" searched after n1 finds nothing.
    for (const Case& c : cases)
        EXPECT_EQ(store->findText(QString::fromUtf8(c.text), c.after), c.found) << c.text << " after " << c.after;
}

TEST_F(NotePadStoreTest, TheStartUpCheckAnswersFalseWithoutTheFile)
{
    // Before any note exists, the check answers false.
    EXPECT_FALSE(CheckNotepad(QDate(2024, 3, 14)));
    auto store = NotePadStore::open();
    store->setText(store->noteOrNew(QDate(2024, 3, 14)), QStringLiteral("call G3ABC"));
    // The store is released before the check runs, so the check reads the file as it stands on
    // disk.
    store.reset();
    EXPECT_TRUE(CheckNotepad(QDate(2024, 3, 14)));
    EXPECT_FALSE(CheckNotepad(QDate(2024, 3, 13)));
    ASSERT_TRUE(QFile::remove(NotePadStore::filePath()));
    // With the file deleted, the check answers false.
    EXPECT_FALSE(CheckNotepad(QDate(2024, 3, 14)));
    // The check only reads; it must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(NotePadStore::filePath())) << "the check never makes the file";
}

TEST_F(NotePadStoreTest, TypedDaysAreReadInTheUsualForms)
{
    struct Case {
        const char* typed;
        QDate day;
    } cases[] = {
        {"2024-03-14", QDate(2024, 3, 14)}, {"14/03/2024", QDate(2024, 3, 14)}, {"14/03/24", QDate(2024, 3, 14)},
        {"1/2/2025", QDate(2025, 2, 1)},    {"14.03.2024", QDate(2024, 3, 14)}, {"31/02/2024", QDate()},
        {"tomorrow", QDate()},              {"", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseNoteDay(QString::fromLatin1(c.typed)), c.day) << c.typed;
}

} // namespace
} // namespace qv
