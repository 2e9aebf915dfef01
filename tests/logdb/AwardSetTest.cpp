/*
 * Tests the making and checking of a log's award databases inside the fixture's temporary program
 * folder. CreateLogDatabase and MakeAwardSet copy the TPL templates into Logs/K1ABC as .MDB files.
 * CheckValidDatabase reports which databases it found as flags, plus an ordered list of menu
 * follow-ups for the main window. The fixture's prompter gives queued answers to questions, and
 * texts() holds the messages shown, so tests can count them. Several tests first age a file with
 * makeOldDb and expect the check to bring it up to date just once without losing rows.
 */
#include "logdb/AwardCheck.h"
#include "logdb/AwardSet.h"
#include "logdb/LogDatabase.h"
#include "LogDbTestSupport.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Order matters: the missing-template test expects every file listed before WAB to be made and WAB
// and everything after it to be missing.
const QStringList kNine = {"DXCC", "IOTA", "VHF", "USA", "WAZ", "WAE", "QSL", "WAB", "ISLANDS"};

class AwardSetTest : public testing::Test, public test::LogDbFixture {
protected:
    QString folderFile(const QString& name) const { return home.file(QStringLiteral("Logs/K1ABC/") + name); }
    // Matches name, index and action exactly, so an entry expected without an index must carry the
    // default -1.
    bool has(const AwardSetCheck& c, const char* name, MenuFollowUp::Action action, int index = -1) const
    {
        const MenuFollowUp wanted{QString::fromLatin1(name), index, action};
        return std::find(c.followUps.begin(), c.followUps.end(), wanted) != c.followUps.end();
    }
    // The action the main window ends with for one entry (later follow-ups win).
    std::optional<MenuFollowUp::Action> last(const AwardSetCheck& c, const char* name, bool enabling) const
    {
        std::optional<MenuFollowUp::Action> a;
        for (const auto& f : c.followUps) {
            if (f.name != QLatin1String(name))
                continue;
            // Enable, Disable and the two check-box actions count as enabling. Every other action,
            // such as marks or Show, is judged separately, so a later mark never hides an earlier
            // disable.
            const bool isEnabling = f.action == MenuFollowUp::Enable || f.action == MenuFollowUp::Disable
                || f.action == MenuFollowUp::EnableCheckBox || f.action == MenuFollowUp::ClearCheckBox;
            if (isEnabling == enabling)
                a = f.action;
        }
        return a;
    }
    // Replaces the file with a copy of the log template, makes it owner-writable and then runs the
    // SQL to add an older table layout.
    void makeOldDb(const QString& path, const char* sql)
    {
        QFile::remove(path);
        QFile::copy(home.file(QStringLiteral("TPL/LOG.TPL")), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Database::open(path)->exec(QString::fromLatin1(sql));
    }
};

TEST_F(AwardSetTest, NewLogDatabaseGetsTheNineDatabases)
{
    // Passing true makes the award set without asking, so no prompter answers are queued.
    ASSERT_EQ(CreateLogDatabase(QStringLiteral("K1ABC"), true), CreateLogDatabaseResult::Made);
    for (const QString& n : kNine) {
        EXPECT_TRUE(QFileInfo(folderFile(n + QStringLiteral(".MDB"))).isFile()) << n.toStdString();
        // The templates are copied to .MDB names, so no .TPL file may be left in the folder.
        EXPECT_FALSE(QFileInfo::exists(folderFile(n + QStringLiteral(".TPL")))) << n.toStdString();
    }
    EXPECT_TRUE(Database::open(folderFile(QStringLiteral("DXCC.MDB")))->tableExists(QStringLiteral("Worked")));

    const AwardSetCheck c = CheckValidDatabase(QStringLiteral("K1ABC"));
    EXPECT_TRUE(c.dxcc && c.iota && c.vhf && c.usa && c.waz && c.wae && c.qsl && c.wab && c.islands);
    // No user.MDB is made with the nine, so the user flag stays false.
    EXPECT_FALSE(c.user);
    EXPECT_FALSE(c.iotaUpgraded);
    EXPECT_TRUE(has(c, "mnuDXCCDisplay", MenuFollowUp::Enable, 0));
    EXPECT_TRUE(has(c, "mnuDXCCAuto", MenuFollowUp::MarkFromSwitch));
    EXPECT_EQ(last(c, "chkDXCC", true), MenuFollowUp::EnableCheckBox); // step 4 wins over step 1
    // Without user.MDB the USER menu stays open: its manager makes the register.
    EXPECT_EQ(last(c, "mnuUser", true), MenuFollowUp::Enable);
    EXPECT_EQ(last(c, "mnuQSLManagerGowin", true), MenuFollowUp::Disable); // no library
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(AwardSetTest, ExistingFolderOnlyGetsItsMissingFiles)
{
    ASSERT_EQ(CreateLogDatabase(QStringLiteral("K1ABC"), true), CreateLogDatabaseResult::Made);
    QFile::remove(folderFile(QStringLiteral("WAE.MDB")));
    // A table added only here shows, below, that an existing DXCC.MDB is kept, not overwritten.
    Database::open(folderFile(QStringLiteral("DXCC.MDB")))->exec(QStringLiteral("CREATE TABLE Mine (x)"));
    test::TempProgramFolder* h = &home;
    // A leftover template in the folder must be removed by the repair.
    h->write(QStringLiteral("Logs/K1ABC/QSL.TPL"), "leftover");

    // Only WAE.MDB is missing, so only it is copied, after the single notice about the existing
    // extension.
    EXPECT_EQ(MakeAwardSet(QStringLiteral("K1ABC"), true), AwardSetResult::ExistingFolder);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("EXTENSION ALREADY EXISTS\rWILL CHECK AND REPLACE ANY MISSING "
                                                  "ANCILLARY DATABASES")});
    EXPECT_TRUE(QFileInfo(folderFile(QStringLiteral("WAE.MDB"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(folderFile(QStringLiteral("QSL.TPL"))));
    EXPECT_TRUE(Database::open(folderFile(QStringLiteral("DXCC.MDB")))->tableExists(QStringLiteral("Mine")));
}

TEST_F(AwardSetTest, MissingTemplateStopsTheMakingAfterTheFilesBeforeIt)
{
    // Without the WAB template, making stops at WAB. The log database is still reported as Made,
    // and ISLANDS, listed after WAB, is never reached.
    QFile::remove(home.file(QStringLiteral("TPL/WAB.TPL")));
    ASSERT_EQ(CreateLogDatabase(QStringLiteral("K1ABC"), true), CreateLogDatabaseResult::Made);
    for (const QString& n : kNine) {
        const bool before = kNine.indexOf(n) < kNine.indexOf(QStringLiteral("WAB"));
        EXPECT_EQ(QFileInfo::exists(folderFile(n + QStringLiteral(".MDB"))), before) << n.toStdString();
    }
    ASSERT_EQ(texts().size(), 2);
    EXPECT_EQ(texts()[0], QStringLiteral(" MAKING EXTENSION WAS NOT SUCCESFUL (NO TEMPLATE FOR WAB database)"));
    EXPECT_TRUE(texts()[1].startsWith(QStringLiteral("Can not continue making extension")));
}

TEST_F(AwardSetTest, DeclinedSetLeavesEveryAwardMenuOff)
{
    // Answers are used in the order asked: the path notice is acknowledged, then the award set is
    // declined.
    prompter->answer(QMessageBox::Ok); // "Full Path and Name of Database:"
    prompter->answer(QMessageBox::No); // no unique databases
    ASSERT_EQ(CreateLogDatabase(QStringLiteral("K1ABC"), false), CreateLogDatabaseResult::Made);
    // Declining leaves no Logs/K1ABC folder at all.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("Logs/K1ABC"))));
    ASSERT_EQ(texts().size(), 3);
    EXPECT_TRUE(texts()[2].startsWith(QStringLiteral("YOU HAVE CHOSEN NOT TO MAKE A DATABASE EXTENSION\r")));

    const AwardSetCheck c = CheckValidDatabase(QStringLiteral("K1ABC"));
    for (const char* menu : {"mnuUSCH", "mnuWAS", "mnuDXCC", "mnuIOTA", "mnuWAZ", "mnuQSL", "mnuLocator", "mnuWAB",
                             "mnuWAE", "mnuIslands", "mnuUser"})
        EXPECT_EQ(last(c, menu, true), MenuFollowUp::Disable) << menu;
    for (const char* box : {"chkUSCH", "chkWAS", "chkDXCC", "chkIOTA", "chkWAZ", "chkManagers", "chkVHF", "chkWAB",
                            "chkWAE", "chkIOSA", "chkIIA", "chkUSI", "chkIOCA"})
        EXPECT_EQ(last(c, box, true), MenuFollowUp::ClearCheckBox) << box;
    // Even with no databases, the DXCC mark still follows its switch, while the IOTA mark is
    // removed.
    EXPECT_EQ(last(c, "mnuDXCCAuto", false), MenuFollowUp::MarkFromSwitch); // the DXCC mark follows its switch
    EXPECT_EQ(last(c, "mnuIOTAAuto", false), MenuFollowUp::RemoveMark);
}

TEST_F(AwardSetTest, OlderAwardTablesGetEConfirmedOnce)
{
    ASSERT_EQ(CreateLogDatabase(QStringLiteral("K1ABC"), true), CreateLogDatabaseResult::Made);
    makeOldDb(folderFile(QStringLiteral("DXCC.MDB")),
              "CREATE TABLE Worked (Country VARCHAR(50), Callsign VARCHAR(15), Code INTEGER)");
    makeOldDb(folderFile(QStringLiteral("WAZ.MDB")), "CREATE TABLE WAZWorked (Zone INTEGER)");
    // Checking twice must still add eConfirmed only once, appended after the existing columns.
    CheckValidDatabase(QStringLiteral("K1ABC"));
    CheckValidDatabase(QStringLiteral("K1ABC"));
    EXPECT_EQ(Database::open(folderFile(QStringLiteral("DXCC.MDB")))->columnNames(QStringLiteral("Worked")),
              (QStringList{"Country", "Callsign", "Code", "eConfirmed"}));
    EXPECT_EQ(Database::open(folderFile(QStringLiteral("WAZ.MDB")))->columnNames(QStringLiteral("WAZWorked")),
              (QStringList{"Zone", "eConfirmed"}));
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(AwardSetTest, OlderIotaDatabaseIsUpgradedOnceKeepingItsQsos)
{
    ASSERT_EQ(CreateLogDatabase(QStringLiteral("K1ABC"), true), CreateLogDatabaseResult::Made);
    makeOldDb(folderFile(QStringLiteral("IOTA.MDB")),
              "CREATE TABLE IOTA (Ref VARCHAR(6), Callsign VARCHAR(15), Date DATETIME, Band SINGLE, Mode VARCHAR(10), "
              "Confirmed YESNO)");
    // The middle row has an empty callsign. The expected Worked content shows that only rows with
    // a callsign are copied, in their original order.
    Database::open(folderFile(QStringLiteral("IOTA.MDB")))
        ->exec(QStringLiteral("INSERT INTO IOTA VALUES ('EU005', 'G3ABC', '2001-02-03', 14.2, 'SSB', -1), "
                              "('EU001', '', NULL, NULL, NULL, 0), ('OC001', 'VK2AB', '2002-03-04', 7.0, 'CW', 0)"));

    const AwardSetCheck c = CheckValidDatabase(QStringLiteral("K1ABC"));
    EXPECT_TRUE(c.iotaUpgraded);
    EXPECT_TRUE(c.iota);
    ASSERT_EQ(texts().size(), 2);
    EXPECT_EQ(texts()[0], QStringLiteral("YOUR IOTA DATABASE REQUIRES UPDATING TO THE NEW MULTI-BAND VERSION\r\n"
                                         "QUORVANE WILL ATTEMPT TO COPY QSO DATA TO NEW DATABASE"));
    EXPECT_EQ(texts()[1], QStringLiteral("IOTA DATABASE VERSION UPDATE SUCCESSFUL"));
    // The old file is kept as IOTA.OLD beside the new one, which gains a VERSION table and a
    // Worked table.
    EXPECT_TRUE(QFileInfo(folderFile(QStringLiteral("IOTA.OLD"))).isFile());
    auto db = Database::open(folderFile(QStringLiteral("IOTA.MDB")));
    EXPECT_TRUE(db->tableExists(QStringLiteral("VERSION")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Ref || ':' || Callsign, ',') FROM Worked")).toString(),
              QStringLiteral("EU005:G3ABC,OC001:VK2AB"));

    prompter->clear();
    // After the prompter is cleared, a second check finds the current layout: no upgrade and no
    // message.
    EXPECT_FALSE(CheckValidDatabase(QStringLiteral("K1ABC")).iotaUpgraded);
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(AwardSetTest, ACurrentIotaDatabaseThatIsOnlyBusyIsLeftAlone)
{
    ASSERT_EQ(CreateLogDatabase(QStringLiteral("K1ABC"), true), CreateLogDatabaseResult::Made);
    const QString iota = folderFile(QStringLiteral("IOTA.MDB"));
    // A marker table shows below that the file was neither replaced nor rebuilt.
    Database::open(iota)->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Mine (x)"));
    // An earlier upgrade's copy, still someone's data.
    home.write(QStringLiteral("Logs/K1ABC/IOTA.OLD"), "earlier copy");
    const QByteArray before = home.read(QStringLiteral("Logs/K1ABC/IOTA.MDB"));
    {
        auto other = Database::open(iota);
        // A second connection holds an exclusive lock while the check runs, so IOTA.MDB cannot be
        // read. A database that is only busy must not be taken for an old one.
        other->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        const AwardSetCheck c = CheckValidDatabase(QStringLiteral("K1ABC"));
        EXPECT_FALSE(c.iotaUpgraded);
        // The rollback and the end of the block release the lock and the connection before the
        // file bytes are compared.
        other->exec(QStringLiteral("ROLLBACK"));
    }
    EXPECT_EQ(home.read(QStringLiteral("Logs/K1ABC/IOTA.MDB")), before);
    // An IOTA.OLD that is already there must not be overwritten when no upgrade happens.
    EXPECT_EQ(home.read(QStringLiteral("Logs/K1ABC/IOTA.OLD")), QByteArray("earlier copy"));
    EXPECT_TRUE(Database::open(iota)->tableExists(QStringLiteral("Mine")));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(AwardSetTest, IslandsFollowTheirFile)
{
    ASSERT_EQ(CreateLogDatabase(QStringLiteral("K1ABC"), true), CreateLogDatabaseResult::Made);
    const QString islands = folderFile(QStringLiteral("ISLANDS.MDB"));
    const QString aside = folderFile(QStringLiteral("ISLANDS.BAK"));
    // Moving ISLANDS.MDB aside, rather than deleting it, lets the same file come back for the
    // second check.
    QFile::rename(islands, aside);
    AwardSetCheck c = CheckValidDatabase(QStringLiteral("K1ABC"));
    for (const char* box : {"chkIOSA", "chkIIA", "chkUSI", "chkIOCA"})
        EXPECT_EQ(last(c, box, true), MenuFollowUp::ClearCheckBox) << box;
    for (const char* mark : {"mnuIIAAuto", "mnuUSIauto", "mnuIOSAAuto", "mnuIOCAAuto"})
        EXPECT_EQ(last(c, mark, false), MenuFollowUp::RemoveMark) << mark;
    QFile::rename(aside, islands);
    // With the file back, a fresh check enables the four island check boxes again, so nothing
    // carries over from the previous result.
    c = CheckValidDatabase(QStringLiteral("K1ABC"));
    for (const char* box : {"chkIOSA", "chkIIA", "chkUSI", "chkIOCA"})
        EXPECT_EQ(last(c, box, true), MenuFollowUp::EnableCheckBox) << box;
}

TEST_F(AwardSetTest, OutsideFilesPeersNotepadAndPlugins)
{
    // The Plugins folder is removed to show that the check makes it again.
    QDir(home.file(QStringLiteral("Plugins"))).removeRecursively();
    home.write(QStringLiteral("Data/FISTS.LST"), "K1ABC\r\n");
    // A note pad of an older installation (in place of the shipped one), without LINKS.
    QFile::remove(home.file(QStringLiteral("Logs/Notepad.mdb")));
    makeOldDb(home.file(QStringLiteral("Logs/NOTEPAD.MDB")), "CREATE TABLE Notes (x)");
    QString askedPath;
    int memberLookups = 0;
    AwardCheckPeers peers;
    // The peer returns true, which the check reports as c.goWin. It is asked with the program's
    // Data folder.
    peers.goSetPath = [&](const QString& p) {
        askedPath = p;
        return true;
    };
    peers.setMembersFileName = [&] { ++memberLookups; };

    // An empty callsign checks only the files outside a log folder: the FISTS list, the note pad,
    // the plugins and the peers.
    const AwardSetCheck c = CheckValidDatabase(QString(), peers);
    EXPECT_TRUE(c.goWin);
    EXPECT_EQ(askedPath, home.file(QStringLiteral("Data/")));
    EXPECT_EQ(memberLookups, 1);
    EXPECT_TRUE(c.fists);
    EXPECT_TRUE(has(c, "mnuFists", MenuFollowUp::Show));
    EXPECT_TRUE(c.notepad);
    // The older note pad gains a links table, and columnWidth reports 255 for LINKS and Notes.
    EXPECT_TRUE(Database::open(home.file(QStringLiteral("Logs/NOTEPAD.MDB")))->tableExists(QStringLiteral("links")));
    EXPECT_EQ(Database::open(home.file(QStringLiteral("Logs/NOTEPAD.MDB")))
                  ->columnWidth(QStringLiteral("LINKS"), QStringLiteral("Notes")),
              255);
    EXPECT_TRUE(QFileInfo(home.file(QStringLiteral("Plugins"))).isDir());
    EXPECT_FALSE(c.dxcc); // no folder named: nothing of it is present
}

} // namespace
