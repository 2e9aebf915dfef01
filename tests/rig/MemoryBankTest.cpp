// The memory buttons' captions and the layer over the rig database's
// Memories and Banks: what a bank step, a store and a comment leave in a real
// rig.MDB, and what a failure leaves (nothing changed, the reason told).
#include "QtPrint.h"

#include "platform/db/Database.h"
#include "rig/frame/MemoryBank.h"
#include "rig/frame/MemoryCaption.h"
#include "rig/frame/RigDatabase.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::rig;

namespace {

// The system's number format for one test.
struct LocaleScope {
    // Keeps the default locale that was in force before switching, so the destructor can put it
    // back and no later test inherits German or English number formatting.
    explicit LocaleScope(QLocale::Language l, QLocale::Territory t) : old_(QLocale()) { QLocale::setDefault(QLocale(l, t)); }
    ~LocaleScope() { QLocale::setDefault(old_); }
    QLocale old_;
};

// Each test seeds a fresh program folder first, so rows changed by one test never reach the next.
struct BankRows : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(folder.seed()); }
    // Opens a new read-only connection for every query, so the value seen is what was committed to
    // the file, not what a MemoryBank connection might still hold.
    QVariant cell(const QString& sql, const QVariantList& binds = {})
    {
        auto db = Database::open(rigDatabasePath(), Database::Mode::ReadOnly);
        return db->scalar(sql, binds);
    }
    // Every row of both tables, as text, to see that nothing else changed.
    QString allRows()
    {
        auto db = Database::open(rigDatabasePath(), Database::Mode::ReadOnly);
        QString out;
        QSqlQuery q = db->exec("SELECT Mem_Nr, Freq1, Mode, Remarks FROM Memories ORDER BY Mem_Nr");
        while (q.next())
            out += QStringLiteral("%1|%2|%3|%4\n").arg(q.value(0).toString(), q.value(1).toString(),
                                                        q.value(2).toString(), q.value(3).toString());
        QSqlQuery b = db->exec("SELECT Bank_Nr, Comment FROM Banks ORDER BY Bank_Nr");
        while (b.next())
            out += QStringLiteral("B%1|%2\n").arg(b.value(0).toString(), b.value(1).toString());
        return out;
    }
    test::TempProgramFolder folder;
};

} // namespace

TEST(MemoryCaption, FiveDecimalsInTheSystemsSeparator)
{
    struct Case { double mhz; const char* point; const char* comma; };
    // Each value is checked in both locales; zero and negative frequencies give an empty caption
    // in either.
    const Case cases[] = {{0.475, ".47500", ",47500"},         {14.074, "14.07400", "14,07400"},
                          {144.3, "144.30000", "144,30000"},   {7.0, "7.00000", "7,00000"},
                          {14074, "14074.00000", "14074,00000"}, {0, "", ""},
                          {-7, "", ""}};
    // The English scope sits in its own block so it is undone before the German one starts; the
    // German one ends with the loop pass.
    for (const Case& c : cases) {
        {
            LocaleScope en(QLocale::English, QLocale::UnitedKingdom);
            EXPECT_EQ(memoryCaption(c.mhz), QString::fromLatin1(c.point)) << c.mhz;
        }
        LocaleScope de(QLocale::German, QLocale::Germany);
        EXPECT_EQ(memoryCaption(c.mhz), QString::fromLatin1(c.comma)) << c.mhz;
    }
}

TEST(MemoryCaption, ReadBackWithEitherSeparator)
{
    LocaleScope de(QLocale::German, QLocale::Germany);
    struct Case { const char* text; double mhz; };
    // Parsed under a German locale, yet either separator is taken, as are surrounding spaces and a
    // minus sign; exponents, units, digit grouping, two separators or a lone point are refused.
    const Case good[] = {{"14,07400", 14.074}, {"14.07400", 14.074}, {",47500", 0.475}, {".475", 0.475},
                         {"7", 7}, {" 7.074 ", 7.074}, {"-7", -7}, {"14074.5", 14074.5}};
    for (const Case& c : good) {
        auto v = readFrequency(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.mhz) << c.text;
    }
    for (const char* bad : {"", "abc", "1e3", "14.074 MHz", "14 074.5", "1.2.3", "14,074.5", "."})
        EXPECT_FALSE(readFrequency(bad)) << bad;
    // An empty caption reads as 0 here, where readFrequency gives no value for the same text.
    EXPECT_DOUBLE_EQ(captionFreq1(""), 0);
    EXPECT_DOUBLE_EQ(captionFreq1("144,30000"), 144.3);
    EXPECT_EQ(inSystemSeparator("1.800"), QStringLiteral("1,800"));
}

TEST_F(BankRows, AStepStoresTheShownBankAndReadsTheNextInOneGo)
{
    MemoryBank bank(rigDatabasePath());
    ASSERT_TRUE(bank.isOpen()) << bank.error().toStdString();
    // Memory rows run twelve to a bank, Mem_Nr = bank * 12 + button: bank 3 button 0 is 36, button
    // 11 is 47, and bank 4 button 1 is 49.
    auto shown = bank.read(3);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name, QStringLiteral("Mem. Bank # 3"));
    shown->freq[0] = 7.074;
    shown->mode[0] = "LSB";
    shown->freq[11] = 144.3;
    shown->mode[11] = "SSB";
    shown->name = "Contest";
    {
        auto db = Database::open(rigDatabasePath());
        // Row 49 (bank 4, button 1) is changed through another connection before the step, so the
        // bank read by the step must come from the file, with a NULL mode.
        db->exec("UPDATE Memories SET Freq1 = 21.2, Mode = NULL WHERE Mem_Nr = 49");
    }
    // Taken after that update, so the only differences left are the ones the step writes.
    const QString before = allRows();
    auto next = bank.step(*shown, 4);
    ASSERT_TRUE(next) << bank.error().toStdString();
    EXPECT_EQ(next->bank, 4);
    EXPECT_DOUBLE_EQ(next->freq[1], 21.2);
    EXPECT_EQ(next->mode[1], QString()) << "a Null mode reads as none";
    EXPECT_DOUBLE_EQ(cell("SELECT Freq1 FROM Memories WHERE Mem_Nr = 36").toDouble(), 7.074);
    EXPECT_EQ(cell("SELECT Mode FROM Memories WHERE Mem_Nr = 36").toString(), QStringLiteral("LSB"));
    EXPECT_DOUBLE_EQ(cell("SELECT Freq1 FROM Memories WHERE Mem_Nr = 47").toDouble(), 144.3);
    EXPECT_EQ(cell("SELECT Comment FROM Banks WHERE Bank_Nr = 3").toString(), QStringLiteral("Contest"));
    // Only bank 3's rows changed.
    QStringList changed;
    // Equal line counts mean no row was added or removed, so the comparison below can pair lines
    // by index.
    const QStringList a = before.split('\n'), b = allRows().split('\n');
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            changed << b[i].section('|', 0, 0);
    // Buttons 0 and 11 of bank 3 and bank 3's name; nothing in bank 4 or elsewhere.
    EXPECT_EQ(changed, QStringList({"36", "47", "B3"}));
}

TEST_F(BankRows, AFailedStepChangesNeitherBankAndSaysWhy)
{
    // A mode too long for the column fails the whole step: no row of bank 2 moves.
    const int timeout = Database::busyTimeout();
    Database::setBusyTimeout(200);
    MemoryBank bank(rigDatabasePath());
    auto shown = bank.read(2);
    ASSERT_TRUE(shown);
    shown->freq[0] = 3.5;
    shown->mode[0] = "CW";
    shown->freq[5] = 14.2;
    shown->mode[5] = "USB-DIGITAL-WIDE";
    // modeFits flags the over-long mode, and the step below must then leave button 0 (row 24)
    // unwritten as well.
    EXPECT_FALSE(bank.modeFits(shown->mode[5]));
    const QString before = allRows();
    EXPECT_FALSE(bank.step(*shown, 3));
    EXPECT_TRUE(bank.error().contains("USB-DIGITAL-WIDE")) << bank.error().toStdString();
    EXPECT_EQ(allRows(), before);

    // Another program holds the file's write lock: told, nothing half-written.
    shown->mode[5] = "USB";
    {
        auto other = Database::open(rigDatabasePath());
        // An exclusive transaction on a second connection holds the write lock for the whole of
        // the failing attempt.
        other->exec("BEGIN EXCLUSIVE");
        EXPECT_FALSE(bank.step(*shown, 3));
        EXPECT_FALSE(bank.error().isEmpty());
        // Released before the retry, which has to succeed with the very same shown bank.
        other->exec("ROLLBACK");
    }
    Database::setBusyTimeout(timeout);
    EXPECT_EQ(allRows(), before);
    // Once free, the same step goes through.
    EXPECT_TRUE(bank.step(*shown, 3)) << bank.error().toStdString();
    EXPECT_EQ(cell("SELECT Mode FROM Memories WHERE Mem_Nr = 29").toString(), QStringLiteral("USB"));
}

TEST_F(BankRows, MissingRowsAndFilesAreToldNeverWrittenElsewhere)
{
    {
        auto db = Database::open(rigDatabasePath());
        // Row 50 is bank 4 button 2; bank 5's row goes too, so both a memory and a bank name have
        // nowhere to be stored.
        db->exec("DELETE FROM Memories WHERE Mem_Nr = 50");
        db->exec("DELETE FROM Banks WHERE Bank_Nr = 5");
    }
    MemoryBank bank(rigDatabasePath());
    auto b4 = bank.read(4);
    ASSERT_TRUE(b4);
    EXPECT_DOUBLE_EQ(b4->freq[2], 0) << "a missing row shows an empty button";
    // Storing an empty button without its row loses nothing; a filled one would.
    EXPECT_TRUE(bank.write(*b4)) << bank.error().toStdString();
    b4->freq[2] = 10.1;
    const QString before = allRows();
    EXPECT_FALSE(bank.write(*b4));
    EXPECT_TRUE(bank.error().contains("50")) << bank.error().toStdString();
    EXPECT_EQ(allRows(), before);
    EXPECT_FALSE(bank.setBankName(5, "Nowhere"));
    EXPECT_FALSE(bank.read(19));
    EXPECT_FALSE(bank.read(-1));

    // A path to a file that does not exist leaves the bank closed, and the file is not created.
    MemoryBank none(folder.file("Data/nothing.MDB"));
    EXPECT_FALSE(none.isOpen());
    EXPECT_TRUE(none.error().contains("missing")) << none.error().toStdString();
    EXPECT_FALSE(QFile::exists(folder.file("Data/nothing.MDB")));
}

TEST_F(BankRows, ReadOnlyFileShowsBanksAndRefusesWrites)
{
    // When the file stays writable after its permissions drop, as for an administrator, the test
    // cannot show a refused write and is skipped.
    QFile::setPermissions(rigDatabasePath(), QFile::ReadOwner | QFile::ReadGroup);
    if (QFileInfo(rigDatabasePath()).isWritable())
        GTEST_SKIP() << "running as a user who may write any file";
    MemoryBank bank(rigDatabasePath());
    ASSERT_TRUE(bank.isOpen()) << bank.error().toStdString();
    auto b = bank.read(0);
    ASSERT_TRUE(b);
    b->freq[0] = 1.8;
    EXPECT_FALSE(bank.write(*b));
    EXPECT_FALSE(bank.error().isEmpty());
}

TEST_F(BankRows, CommentsAndBankNamesAreCutToWhatTheyHold)
{
    MemoryBank bank(rigDatabasePath());
    EXPECT_TRUE(bank.setRemarks(43, "Twelve chars"));
    // Remarks keep ten characters, so "Twelve chars" is stored and read back as "Twelve cha"; bank
    // names keep fifty.
    EXPECT_EQ(cell("SELECT Remarks FROM Memories WHERE Mem_Nr = 43").toString(), QStringLiteral("Twelve cha"));
    EXPECT_EQ(*bank.remarks(43), QStringLiteral("Twelve cha"));
    const QString longName(80, QLatin1Char('N'));
    EXPECT_EQ(bank.fitBankName(longName).size(), 50);
    EXPECT_TRUE(bank.setBankName(7, longName));
    EXPECT_EQ(cell("SELECT Comment FROM Banks WHERE Bank_Nr = 7").toString(), QString(50, QLatin1Char('N')));
    // A bank step with that name goes on working.
    auto b7 = bank.read(7);
    ASSERT_TRUE(b7);
    b7->name = longName;
    EXPECT_TRUE(bank.step(*b7, 8)) << bank.error().toStdString();
}
