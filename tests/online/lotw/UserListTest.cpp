// The LoTW user list: the activity file turned into Data/lotw1.txt and the two
// searches over it, on real files in a temporary program folder.
#include "entry/EntryContext.h"
#include "entry/lotw/LoTWUserList.h"
#include "platform/ProgramFolder.h"

#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace qv {
namespace {

const QString kCsv = QStringLiteral("Data/lotw-user-activity.csv");
const QString kList = QStringLiteral("Data/lotw1.txt");

class UserList : public ::testing::Test {
protected:
    void SetUp() override { pointAtList(); }
    // As the entry window's load does.
    void pointAtList() { logContext().LoTWUserListPath = ProgramFolder::path(kList); }

    test::TempProgramFolder folder;
};

struct ConvertCase {
    const char* name;
    QByteArray csv;
    QByteArray list;
};

TEST_F(UserList, ConvertsEachActivityLineIntoAListLine)
{
    const ConvertCase cases[] = {
        {"lf lines", "G4ABC,2026-11-01,10:22:33\nK1ABC,2026-10-02,01:02:03\n",
         ":G4ABC 2026-11-01 10:22:33\r\n:K1ABC 2026-10-02 01:02:03\r\n"},
        {"a CR stays at the end of the time", "G4ABC,2026-11-01,10:22:33\r\n",
         ":G4ABC 2026-11-01 10:22:33\r\r\n"},
        {"fields past the third are dropped", "DL1XYZ,2025-01-01,00:00:00,extra,more\n",
         ":DL1XYZ 2025-01-01 00:00:00\r\n"},
        {"the last line without LF is kept", "G4ABC,2026-11-01,10:22:33\nW1AW,2026-12-01,12:00:00",
         ":G4ABC 2026-11-01 10:22:33\r\n:W1AW 2026-12-01 12:00:00\r\n"},
        {"order and doubles kept", "B,2,3\nA,2,3\nB,4,5\n", ":B 2 3\r\n:A 2 3\r\n:B 4 5\r\n"},
        {"an empty file gives an empty list", "", ""},
    };
    for (const ConvertCase& c : cases) {
        folder.write(kCsv, c.csv);
        EXPECT_EQ(ConvertLoTWUserList(), 0) << c.name;
        EXPECT_EQ(folder.read(kList), c.list) << c.name;
        EXPECT_FALSE(QFileInfo::exists(folder.file(kCsv))) << c.name << ": the activity file is deleted";
    }
    EXPECT_EQ(ConvertLoTWUserList(), 99) << "a second conversion finds no activity file";
}

TEST_F(UserList, MissingOrBadActivityFileKeepsTheOldList)
{
    const QByteArray old = ":OLD1 2020-01-01 00:00:00\r\n";
    folder.write(kList, old);
    EXPECT_EQ(ConvertLoTWUserList(), 99);
    EXPECT_EQ(folder.read(kList), old);

    // A line of two fields stops the conversion: the list stays whole as it
    // was, the activity file stays for another try.
    const QByteArray bad = "G4ABC,2026-11-01,10:22:33\nBROKEN,2026-11-01\nK1ABC,2026-10-02,01:02:03\n";
    folder.write(kCsv, bad);
    EXPECT_EQ(ConvertLoTWUserList(), 9);
    EXPECT_EQ(folder.read(kList), old);
    EXPECT_EQ(folder.read(kCsv), bad);
    EXPECT_TRUE(SearchLoTWTextList(QStringLiteral("OLD1")));
    EXPECT_FALSE(SearchLoTWTextList(QStringLiteral("G4ABC")));
}

TEST_F(UserList, FullDiskKeepsTheOldListAndTheActivityFile)
{
    test::SmallDisk disk(QStringLiteral("64k"));
    if (!disk.mounted())
        GTEST_SKIP() << "needs a small tmpfs: " << disk.error().toStdString();
    ProgramFolder::setRoot(disk.path());
    pointAtList();
    QDir().mkpath(disk.path() + QStringLiteral("/Data"));
    auto write = [&](const QString& rel, const QByteArray& bytes) {
        QFile f(disk.path() + QLatin1Char('/') + rel);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    const QByteArray old = ":OLD1 2020-01-01 00:00:00\r\n";
    ASSERT_TRUE(write(kList, old));
    QByteArray csv;
    for (int i = 0; csv.size() < 36 * 1024; ++i)
        csv += "K" + QByteArray::number(i) + "AA,2026-11-01,10:22:33\n";
    ASSERT_TRUE(write(kCsv, csv));

    EXPECT_NE(ConvertLoTWUserList(), 0);
    QFile list(disk.path() + QLatin1Char('/') + kList);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), old);
    EXPECT_TRUE(QFileInfo::exists(disk.path() + QLatin1Char('/') + kCsv));
    EXPECT_TRUE(SearchLoTWTextList(QStringLiteral("OLD1")));
    ProgramFolder::setRoot(folder.path());
}

struct SearchCase {
    const char* call;
    bool listed;
    const char* lastUpload;
};

TEST_F(UserList, SearchesAnswerForWholeCallsignsOnly)
{
    folder.write(kCsv, "G4ABC,2026-11-01,10:22:33\r\n"
                       "K1ABCD,2026-10-02,01:02:03\n"
                       "VP2E/W1AW,2026-09-03,23:59:59\n"
                       "G4ABC,2019-01-01,00:00:00\n");
    ASSERT_EQ(ConvertLoTWUserList(), 0);
    const SearchCase cases[] = {
        {"G4ABC", true, "2026-11-01 10:22:33"}, // the CR ends the line; the first line answers
        {"g4abc", true, "2026-11-01 10:22:33"},
        {" K1ABCD ", true, "2026-10-02 01:02:03"},
        {"K1ABC", false, ""}, // only the beginning of a listed call
        {"K1ABCDE", false, ""},
        {"VP2E/W1AW", true, "2026-09-03 23:59:59"},
        {"W1AW", false, ""},
        {"", false, ""},
        {"2026-11-01", false, ""},
    };
    for (const SearchCase& c : cases) {
        const QString call = QString::fromLatin1(c.call);
        EXPECT_EQ(SearchLoTWTextList(call), c.listed) << c.call;
        const std::optional<QString> last = SearchLoTWList(call);
        EXPECT_EQ(last.has_value(), c.listed) << c.call;
        if (last) {
            EXPECT_EQ(*last, QString::fromLatin1(c.lastUpload)) << c.call;
        }
    }
}

TEST_F(UserList, ANewListCountsFromTheNextSearch)
{
    EXPECT_FALSE(LoTWUserListPresent());
    EXPECT_FALSE(SearchLoTWTextList(QStringLiteral("G4ABC")));
    EXPECT_FALSE(SearchLoTWList(QStringLiteral("G4ABC")).has_value());

    folder.write(kCsv, "G4ABC,2026-11-01,10:22:33\n");
    ASSERT_EQ(ConvertLoTWUserList(), 0);
    EXPECT_TRUE(LoTWUserListPresent());
    EXPECT_TRUE(SearchLoTWTextList(QStringLiteral("G4ABC")));

    // Same length, other station: the file is read again, not the old hash.
    folder.write(kCsv, "G4ABD,2026-11-01,10:22:33\n");
    ASSERT_EQ(ConvertLoTWUserList(), 0);
    EXPECT_FALSE(SearchLoTWTextList(QStringLiteral("G4ABC")));
    EXPECT_TRUE(SearchLoTWTextList(QStringLiteral("G4ABD")));

    // A list copied in over the old one in place (as a shipped fallback is).
    folder.write(kList, ":G4ABE 2026-11-01 10:22:33\r\n:G4ABG 2026-11-01 10:22:33\r\n");
    EXPECT_TRUE(SearchLoTWTextList(QStringLiteral("G4ABE")));
    EXPECT_FALSE(SearchLoTWTextList(QStringLiteral("G4ABD")));

    QFile::remove(folder.file(kList));
    EXPECT_FALSE(SearchLoTWTextList(QStringLiteral("G4ABE")));
    EXPECT_FALSE(LoTWUserListPresent());

    // The same list under another spelling of its name is found too.
    folder.write(QStringLiteral("Data/LoTW1.txt"), ":G4ABF 2026-11-01 10:22:33\r\n");
    EXPECT_EQ(SearchLoTWList(QStringLiteral("G4ABF")).value_or(QString()), QStringLiteral("2026-11-01 10:22:33"));
}

TEST_F(UserList, AListInAFolderMadeAfterTheFirstSearchIsFound)
{
    // The list named in a folder that does not exist yet.
    logContext().LoTWUserListPath = folder.file(QStringLiteral("Lists/lotw1.txt"));
    EXPECT_FALSE(LoTWUserListPresent());
    EXPECT_FALSE(SearchLoTWTextList(QStringLiteral("G4ABC")));

    folder.write(QStringLiteral("Lists/lotw1.txt"), ":G4ABC 2026-11-01 10:22:33\r\n");
    EXPECT_TRUE(SearchLoTWTextList(QStringLiteral("G4ABC")));

    // Other files of the folder come and go: the list stays as it is.
    folder.write(QStringLiteral("Lists/Cluster.MDB-journal"), "x");
    QFile::remove(folder.file(QStringLiteral("Lists/Cluster.MDB-journal")));
    EXPECT_TRUE(SearchLoTWTextList(QStringLiteral("G4ABC")));

    // The folder goes with the list, and comes back with another.
    ASSERT_TRUE(QDir(folder.file(QStringLiteral("Lists"))).removeRecursively());
    EXPECT_FALSE(SearchLoTWTextList(QStringLiteral("G4ABC")));
    EXPECT_FALSE(LoTWUserListPresent());
    folder.write(QStringLiteral("Lists/LOTW1.TXT"), ":G4ABD 2026-11-01 10:22:33\r\n");
    EXPECT_TRUE(SearchLoTWTextList(QStringLiteral("G4ABD")));
    EXPECT_FALSE(SearchLoTWTextList(QStringLiteral("G4ABC")));
}

} // namespace
} // namespace qv
