// The member lists of the Data folder and their search.
#include "EntryFixture.h"

#include "entry/MemberLists.h"

#include <QDir>

namespace qv::test {
namespace {

// The fixture gives the tests a temporary folder and the prompter. The first test below uses plain
// TEST, because memberListFiles works only on the list of names it is given.
class MemberListsTest : public EntryFixture {};

TEST(MemberLists, ListFilesAreTheTextFilesButTheProgramsOwn)
{
    const struct {
        QStringList files;
        const char* m1;
        const char* m2;
    } cases[] = {
        {{}, "", ""},
        {{"modes.txt", "Satellites.TXT", "lotw.txt", "LoTW1.txt", "FISTS.LST"}, "", ""},
        {{"ten-ten.txt"}, "ten-ten.txt", ""},
        {{"C.txt", "a.txt", "B.TXT", "notes.doc"}, "a.txt", "C.txt"},
        {{"skcc.txt", "modes.txt", "ten-ten.txt"}, "skcc.txt", "ten-ten.txt"},
    };
    for (const auto& c : cases) {
        // At most two names come back, as list1 and list2, with an empty string for each one not
        // found.
        const MemberListFiles f = memberListFiles(c.files);
        EXPECT_EQ(f.list1, QString::fromLatin1(c.m1)) << c.files.join(u',').toStdString();
        EXPECT_EQ(f.list2, QString::fromLatin1(c.m2)) << c.files.join(u',').toStdString();
    }
    // The caption drops the extension whatever its case.
    EXPECT_EQ(memberListCaption(QStringLiteral("ten-ten.TXT")), QStringLiteral("ten-ten"));
}

TEST_F(MemberListsTest, SearchList)
{
    // DL1ABCD starts with the searched call, and the expected results show that only the whole
    // call DL1ABC is returned.
    folder.write(QStringLiteral("Data/FISTS.LST"), "G3ZQS 1 Geo\r\nDL1ABC 12345 Hans\r\nDL1ABCD 9 Other\r\n");
    folder.write(QStringLiteral("Data/ten-ten.txt"), "\xEF\xBB\xBFW1AW 7 Newington\nF5XYZ 55 Caf\xE9 \x80 club\n");
    // A directory under a list's name must give an empty result, the same as a missing file.
    QDir().mkpath(folder.file(QStringLiteral("Data/broken.txt")));   // a folder where a list should be
    const struct {
        const char* list;
        const char* text;
        const char* want;
    } cases[] = {
        {"FISTS.LST", "DL1ABC", "FISTS\r\nDL1ABC 12345 Hans"},
        {"FISTS.LST", "dl1abc", "FISTS\r\nDL1ABC 12345 Hans"},
        {"FISTS.LST", "K1ABC", ""},
        {"ten-ten.txt", "W1AW", "ten-ten\r\nW1AW 7 Newington"},
        {"ten-ten.txt", "F5XYZ", "ten-ten\r\nF5XYZ 55 Caf\u00e9 \u20ac club"},
        {"missing.txt", "W1AW", ""},
        {"broken.txt", "W1AW", ""},
    };
    // A hit is the caption, a CRLF, then the matching line. An empty string means no match or no
    // readable list. The lower-case case shows that matching ignores case.
    for (const auto& c : cases)
        EXPECT_EQ(SearchList(QString::fromLatin1(c.list), QString::fromLatin1(c.text)), QString::fromUtf8(c.want))
            << c.list << " " << c.text;
}

TEST_F(MemberListsTest, AnInfoLinkIsFoundInTheNotePadOrNotAtAll)
{
    EntryFrame frame;
    // The core is built without a parent, on a frame local to this test.
    EntryCore core(nullptr, &frame);
    // No note pad database: no link, no message.
    EXPECT_FALSE(core.checkinfolink(QStringLiteral("DL1ABC")));
    // A damaged one: the same.
    folder.write(QStringLiteral("Logs/Notepad.mdb"), "not a database");
    EXPECT_FALSE(core.checkinfolink(QStringLiteral("DL1ABC")));
    // The damaged file brought up no message either.
    EXPECT_TRUE(prompter->shown().empty());
    // Removed so that createFromTemplate can make a fresh database at the same path.
    QFile::remove(folder.file(QStringLiteral("Logs/Notepad.mdb")));
    {
        // The braces close the database before checkinfolink opens the file itself.
        auto db = Database::createFromTemplate(folder.file(QStringLiteral("TPL/LOG.TPL")), folder.file(QStringLiteral("Logs/Notepad.mdb")));
        db->exec(QStringLiteral("CREATE TABLE LINKS (Callsign VARCHAR(15), Notes VARCHAR(255), File VARCHAR(200))"));
        db->exec(QStringLiteral("INSERT INTO LINKS VALUES ('DL1ABC', 'met at Friedrichshafen', '')"));
    }
    EXPECT_TRUE(core.checkinfolink(QStringLiteral("DL1ABC")));
    EXPECT_TRUE(core.checkinfolink(QStringLiteral("dl1abc")));
    // A shorter call is not a match, so the lookup is by whole callsign.
    EXPECT_FALSE(core.checkinfolink(QStringLiteral("DL1AB")));
    // Quotes in the call are matched as part of the value and find no link.
    EXPECT_FALSE(core.checkinfolink(QStringLiteral("DL1ABC\" OR \"1\"=\"1")));
}

} // namespace
} // namespace qv::test
