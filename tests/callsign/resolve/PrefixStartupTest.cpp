// Start-up intake of a prefix release and the opening of the prefix database,
// on real SQLite files in a temporary program folder.
#include "callsign/PrefixDatabaseFile.h"
#include "callsign/PrefixDatabaseOpen.h"
#include "callsign/PrefixInformation.h"
#include "callsign/PrefixResolver.h"
#include "callsign/PrefixState.h"
#include "callsign/PrefixUpdater.h"
#include "platform/Prompter.h"

#include "support/Immutable.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kTemplate = QStringLiteral(QV_SEED_DIR "/TPL/PFX.TPL");     // release number 1
const QString kRelease = QStringLiteral(QV_BINARY_DIR "/testdata/PrefixData.tpl"); // release number 2

// Returns an empty array when the file cannot be opened, so a comparison against a missing source
// fails instead of crashing.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the whole database only to get its release number. Tests use it to tell a template copy
// from a release copy.
int issueNumber(const QString& path)
{
    return readPrefixDatabase(path).issueNr;
}

// Adds one UserCallsigns row whose PLen is the length of the call, so a test can check whether a
// user allocation survives a swap or a restore.
void addUserCall(const QString& path, const QString& call)
{
    {
        // The named connection avoids clashing with connections held by the code under test. The
        // inner block ends db's life before removeDatabase, which Qt requires so the connection
        // can be dropped.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("startup_test"));
        db.setDatabaseName(path);
        // ASSERT_TRUE in a void helper only returns from the helper. The calling test goes on,
        // with the failure recorded.
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO UserCallsigns (PX, \"Date\", DelDate, Country, PLen, Code) "
                                 "VALUES (?, '1945-11-15', '9999-12-31', 'Mine', ?, 999)"));
        q.addBindValue(call);
        q.addBindValue(int(call.size()));
        ASSERT_TRUE(q.exec());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("startup_test"));
}

// A prefix database of an older, shorter layout.
void writeOldLayout(const QString& path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old_layout"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // Each table has six columns; OlderLayoutIsOpenedWithAWarning expects a field count of 12
        // for this file. No IssueNr table is created.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Prefix (PX TEXT, \"Date\" TEXT, DelDate TEXT, Country TEXT, Code INTEGER, PLen INTEGER)")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE UserCallsigns (PX TEXT, \"Date\" TEXT, DelDate TEXT, Country TEXT, Code INTEGER, PLen INTEGER)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Prefix VALUES ('G', '1945-11-15', '9999-12-31', 'England', 223, 0)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old_layout"));
}

// Each test runs in a fresh temporary program folder with Data and TPL subfolders. A scripted
// prompter records messages instead of showing them, and the process-wide prefix state is reset.
class PrefixStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every message the code under test shows then lands in prompter->shown(), which shown()
        // reads back.
        prompter = std::make_shared<ScriptedPrompter>();
        Prompter::install(prompter);
        QDir().mkpath(folder.file(QStringLiteral("Data")));
        QDir().mkpath(folder.file(QStringLiteral("TPL")));
        // prefixState() is shared and outlives each test. Readiness, the recordset and the field
        // count must be cleared, or an earlier test's table would answer look-ups.
        PrefixState& st = prefixState();
        st.PrefixDatabaseReady = false;
        st.PrefixRecordset.reset();
        st.PrefixFieldCount = 0;
        st.display = CountryDisplay();
        // Both hooks capture this. TearDown resets the display so they are never called after the
        // fixture is gone.
        st.display.setPrefixAutoEnabled = [this](bool on) { prefixAuto = on; };
        st.display.setSplashInfo = [this](const QString& t) { splash = t; };
    }
    void TearDown() override
    {
        Prompter::install(nullptr);
        prefixState().display = CountryDisplay();
        prefixState().PrefixRecordset.reset();
    }
    // QFile::copy does not overwrite an existing target, so copying onto an existing file fails
    // the assertion.
    void put(const QString& source, const QString& rel) { ASSERT_TRUE(QFile::copy(source, folder.file(rel))); }
    QStringList shown() const
    {
        QStringList out;
        for (const auto& s : prompter->shown())
            out << s.text;
        return out;
    }
    QStringList rejected() const
    {
        // Rejected releases are matched by wildcard, so tests count them and take the name from
        // the list.
        return QDir(folder.file(QStringLiteral("Data"))).entryList({QStringLiteral("PrefixData.tpl.rejected-*")});
    }
    QStringList aside() const
    {
        // Live databases moved aside as damaged are matched the same way.
        return QDir(folder.file(QStringLiteral("Data"))).entryList({QStringLiteral("Prefix.MDB.damaged-*")});
    }

    test::TempProgramFolder folder;
    std::shared_ptr<ScriptedPrompter> prompter;
    // Stays unset until setPrefixAutoEnabled is called, so a test can tell never set from set to
    // false.
    std::optional<bool> prefixAuto;
    QString splash;
};

} // namespace

TEST_F(PrefixStartupTest, NoReleaseTouchesNothing)
{
    // With no release pending, the intake must open the live file without rewriting it and without
    // a message.
    put(kTemplate, QStringLiteral("Data/Prefix.MDB"));
    const QByteArray before = folder.read(QStringLiteral("Data/Prefix.MDB"));
    PrefixStartupIntake();
    EXPECT_TRUE(prefixState().PrefixDatabaseReady);
    EXPECT_EQ(folder.read(QStringLiteral("Data/Prefix.MDB")), before);
    EXPECT_TRUE(shown().isEmpty());
}

// The live database and the release both start from files whose contents are known. After intake
// the live file must equal the release byte for byte, so the release replaces the live file whole
// and is not merged into it.
TEST_F(PrefixStartupTest, ReleaseReplacesTheLiveDatabaseOnce)
{
    put(kTemplate, QStringLiteral("Data/Prefix.MDB"));
    put(kTemplate, QStringLiteral("TPL/PFX.TPL"));
    put(kRelease, QStringLiteral("Data/PrefixData.tpl"));
    // The user call goes into the live file before intake, so that the look-up at the end can show
    // the call is gone after the swap.
    addUserCall(folder.file(QStringLiteral("Data/Prefix.MDB")), QStringLiteral("Q9MINE"));
    PrefixStartupIntake();
    EXPECT_TRUE(prefixState().PrefixDatabaseReady);
    EXPECT_EQ(splash, QStringLiteral("UPDATED PREFIX DATABASE"));
    // The swap uses up the release file, so a later start has nothing pending to take in again.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Data/PrefixData.tpl"))));
    EXPECT_EQ(folder.read(QStringLiteral("Data/Prefix.MDB")), readAll(kRelease));
    EXPECT_EQ(issueNumber(folder.file(QStringLiteral("Data/Prefix.MDB"))), 2);
    // A user allocation of the old database does not survive the swap.
    PrefixTable rs(readPrefixDatabase(folder.file(QStringLiteral("Data/Prefix.MDB"))).records);
    // With a filter that accepts every record, peekPx returns null only when no record at all
    // carries this prefix.
    EXPECT_EQ(rs.peekPx(QStringLiteral("Q9MINE"), [](const PrefixRecord&) { return true; }), nullptr);
}

// With no live database, PrefixUpdater3 must first build one from TPL/PFX.TPL and then take in the
// release, ending at release number 2. No copy of the template is left behind in Data.
TEST_F(PrefixStartupTest, MissingLiveDatabaseComesFromTheTemplateThenTheRelease)
{
    put(kTemplate, QStringLiteral("TPL/PFX.TPL"));
    put(kRelease, QStringLiteral("Data/PrefixData.tpl"));
    PrefixUpdater3();
    EXPECT_TRUE(prefixState().PrefixDatabaseReady);
    EXPECT_EQ(issueNumber(folder.file(QStringLiteral("Data/Prefix.MDB"))), 2);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Data/PrefixData.tpl"))));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Data/PFX.TPL"))));
}

TEST_F(PrefixStartupTest, FailedSwapKeepsTheLiveDatabaseAndTheRelease)
{
    put(kTemplate, QStringLiteral("Data/Prefix.MDB"));
    put(kRelease, QStringLiteral("Data/PrefixData.tpl"));
    const QByteArray live = folder.read(QStringLiteral("Data/Prefix.MDB"));
    // The release cannot be renamed (an immutable file): the live database has
    // been set aside already when the swap fails.
    test::Immutable stuck(folder.file(QStringLiteral("Data/PrefixData.tpl")));
    // Setting the immutable flag needs privileges and file system support. Where it cannot be set,
    // the test is skipped rather than failed.
    if (!stuck.held())
        GTEST_SKIP() << "the immutable flag needs root and a file system that has it";
    PrefixUpdater3();
    // The flag is cleared before the checks so the release can be read back and the temporary
    // folder can be removed afterwards.
    stuck.release();
    // The live database is sound, so the start does not wait for the flag.
    EXPECT_TRUE(prefixState().PrefixDatabaseReady);
    // The live database that had been set aside is back in place unchanged, and no .previous file
    // is left behind.
    EXPECT_EQ(folder.read(QStringLiteral("Data/Prefix.MDB")), live);
    EXPECT_EQ(folder.read(QStringLiteral("Data/PrefixData.tpl")), readAll(kRelease));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Data/Prefix.MDB.previous"))));
    ASSERT_EQ(shown().size(), 1);
    // The single message carries the system's reason for the failed rename. For an immutable file
    // that reason reads as not permitted.
    EXPECT_TRUE(shown().first().contains(QStringLiteral("could not replace the prefix database")));
    EXPECT_TRUE(shown().first().contains(QStringLiteral("not permitted"), Qt::CaseInsensitive))
        << shown().first().toStdString();
    // The splash stays empty, so the update is never reported as done.
    EXPECT_TRUE(splash.isEmpty());
}

TEST_F(PrefixStartupTest, DamagedReleaseIsSetAsideOnce)
{
    put(kTemplate, QStringLiteral("Data/Prefix.MDB"));
    const QByteArray live = folder.read(QStringLiteral("Data/Prefix.MDB"));
    // The first 70000 bytes of the release make a truncated SQLite file, which the intake must
    // refuse.
    const QByteArray damaged = readAll(kRelease).left(70000); // a download cut short
    folder.write(QStringLiteral("Data/PrefixData.tpl"), damaged);
    PrefixStartupIntake();
    EXPECT_TRUE(prefixState().PrefixDatabaseReady);
    EXPECT_EQ(folder.read(QStringLiteral("Data/Prefix.MDB")), live);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Data/PrefixData.tpl"))));
    // The damaged release is renamed, not deleted. Exactly one rejected file holds the damaged
    // bytes unchanged, and the message names that file.
    const QStringList rejected = this->rejected();
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_EQ(folder.read(QStringLiteral("Data/") + rejected.first()), damaged);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().startsWith(QStringLiteral("The prefix update PrefixData.tpl is damaged")));
    EXPECT_TRUE(shown().first().contains(rejected.first()));

    // The next start neither tries it again nor tells the operator again.
    prefixState().PrefixDatabaseReady = false;
    // Readiness is cleared, as at a fresh start. The second intake must make the database ready
    // again, with no new message and the live file unchanged.
    PrefixStartupIntake();
    EXPECT_TRUE(prefixState().PrefixDatabaseReady);
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(folder.read(QStringLiteral("Data/Prefix.MDB")), live);
}

// A release must bring prefixes, calls and its number: an empty one with the
// right tables would otherwise replace a good database by nothing.
TEST_F(PrefixStartupTest, ReleaseWithoutContentIsNotTakenIn)
{
    // Each case empties one table of an otherwise valid release and names itself in the failure
    // trace.
    struct Case {
        const char* name;
        const char* emptied;
    };
    for (const Case c : {Case{"no prefixes", "DELETE FROM Prefix"}, Case{"no calls", "DELETE FROM UserCallsigns"},
                         Case{"no release number", "DELETE FROM IssueNr"}}) {
        SCOPED_TRACE(c.name);
        // Each pass starts from a fresh live database with no rejected file left by the previous
        // pass. This is needed because put fails when the target already exists.
        QFile::remove(folder.file(QStringLiteral("Data/Prefix.MDB")));
        for (const QString& f : rejected())
            QFile::remove(folder.file(QStringLiteral("Data/") + f));
        put(kTemplate, QStringLiteral("Data/Prefix.MDB"));
        put(kRelease, QStringLiteral("Data/PrefixData.tpl"));
        {
            // The release is edited under its own connection name. That connection is closed and
            // removed before the updater runs, so no connection held by the test stays open on the
            // file.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("empty_release"));
            db.setDatabaseName(folder.file(QStringLiteral("Data/PrefixData.tpl")));
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(QSqlQuery(db).exec(QLatin1String(c.emptied)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("empty_release"));
        const QByteArray live = folder.read(QStringLiteral("Data/Prefix.MDB"));
        // Messages accumulate across passes, so the count is taken first to check that each pass
        // adds exactly one.
        const int before = int(shown().size());
        PrefixUpdater3();
        EXPECT_EQ(folder.read(QStringLiteral("Data/Prefix.MDB")), live);
        // The live file still reads the template's number, 1, so the emptied release was not taken
        // in.
        EXPECT_EQ(issueNumber(folder.file(QStringLiteral("Data/Prefix.MDB"))), 1);
        EXPECT_EQ(rejected().size(), 1);
        EXPECT_EQ(shown().size(), before + 1);
        EXPECT_TRUE(splash.isEmpty());
        EXPECT_TRUE(prefixState().PrefixDatabaseReady);
    }
}

// A start cut off in the middle of a swap: the set-aside database is live again
// (not replaced by the template), then the release goes in.
TEST_F(PrefixStartupTest, InterruptedSwapGetsTheOldDatabaseBack)
{
    // A .previous file with no live database is the state a start cut off in the middle of a swap
    // leaves behind.
    put(kTemplate, QStringLiteral("Data/Prefix.MDB.previous"));
    put(kTemplate, QStringLiteral("TPL/PFX.TPL"));
    // The user call marks this file as the old database. The look-up at 255 can then tell it apart
    // from a fresh copy of TPL/PFX.TPL.
    addUserCall(folder.file(QStringLiteral("Data/Prefix.MDB.previous")), QStringLiteral("Q9MINE"));
    PrefixStartupIntake();
    EXPECT_TRUE(prefixState().PrefixDatabaseReady);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Data/Prefix.MDB.previous"))));
    // No release was pending: the old database itself is live, with its own call.
    PrefixTable rs(readPrefixDatabase(folder.file(QStringLiteral("Data/Prefix.MDB"))).records);
    EXPECT_NE(rs.peekPx(QStringLiteral("Q9MINE"), [](const PrefixRecord&) { return true; }), nullptr);

    put(kRelease, QStringLiteral("Data/PrefixData.tpl"));
    // This recreates the interrupted state, now with a release pending. The updater must bring the
    // .previous file back, then take in the release, and show no message.
    QFile::rename(folder.file(QStringLiteral("Data/Prefix.MDB")), folder.file(QStringLiteral("Data/Prefix.MDB.previous")));
    PrefixUpdater3();
    EXPECT_EQ(issueNumber(folder.file(QStringLiteral("Data/Prefix.MDB"))), 2);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Data/Prefix.MDB.previous"))));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(PrefixStartupTest, DamagedLiveDatabaseIsMovedAsideAndRepaired)
{
    // The text repeated 200 times gives 6800 bytes that are not a SQLite database.
    folder.write(QStringLiteral("Data/Prefix.MDB"), QByteArray("not a database at all, just bytes\n").repeated(200));
    put(kTemplate, QStringLiteral("TPL/PFX.TPL"));
    put(kRelease, QStringLiteral("Data/PrefixData.tpl"));
    PrefixUpdater3();
    // After the repair the database is not reported ready, and a copy of the template is live. The
    // damaged file is kept under a .damaged- name, and the release stays in place untaken.
    EXPECT_FALSE(prefixState().PrefixDatabaseReady);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().startsWith(QStringLiteral("Prefix Database error - Attempting repair ")));
    EXPECT_EQ(folder.read(QStringLiteral("Data/Prefix.MDB")), readAll(kTemplate));
    EXPECT_EQ(aside().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("Data/PrefixData.tpl"))));
}

TEST_F(PrefixStartupTest, NoTemplateNoDatabase)
{
    put(kRelease, QStringLiteral("Data/PrefixData.tpl"));
    PrefixUpdater3();
    // With neither a live database nor a template, exactly one message asks for a reinstall. The
    // auto switch is turned off and no database file is created.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("PFX.TPL file Missing, Re-Install Quorvane")});
    EXPECT_EQ(prefixAuto, std::optional<bool>(false));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Data/Prefix.MDB"))));
    EXPECT_FALSE(prefixState().PrefixDatabaseReady);
}

TEST_F(PrefixStartupTest, OpeningFillsTheCountersAndResolves)
{
    put(kTemplate, QStringLiteral("Data/Prefix.MDB"));
    // Readiness is set by hand because these tests call Initiateprefix directly, without the
    // updater.
    prefixState().PrefixDatabaseReady = true;
    Initiateprefix(0);
    // The checks below expect the table, the counters and the auto switch to be in place once
    // finishPrefixOpening returns.
    finishPrefixOpening();
    PrefixState& st = prefixState();
    const PrefixInformation& info = prefixInformation();
    // The current layout gives 30 fields; the older layout in OlderLayoutIsOpenedWithAWarning
    // gives 12.
    EXPECT_EQ(st.PrefixFieldCount, 30);
    ASSERT_TRUE(st.PrefixRecordset);
    EXPECT_EQ(prefixAuto, std::optional<bool>(true));
    EXPECT_EQ(info.lblVersion, QStringLiteral("4"));
    EXPECT_EQ(info.lblUpdateNumber, QStringLiteral("001"));
    EXPECT_FALSE(info.lblDateUpdated.isEmpty());
    // The total entries shown is the sum of the master and user entries.
    EXPECT_EQ(info.lblEntries.toInt(), info.lblMasterEntries.toInt() + info.lblUserEntries.toInt());
    // The union drops rows that are the same in both tables.
    EXPECT_LE(st.PrefixRecordset->recordCount(), info.lblEntries.toInt());
    // More than 30000 records shows the whole file was read, not just part of it.
    EXPECT_GT(st.PrefixRecordset->recordCount(), 30000);
    EXPECT_TRUE(shown().isEmpty());
    // The position expected for this call is six characters long.
    const CountryInfo r = Func_Prefix(QStringLiteral("DL1ABC"), QDateTime(QDate(2020, 1, 1), QTime()), 0, false, {});
    EXPECT_EQ(r.Code, 230);
    EXPECT_EQ(r.Position.size(), 6);
}

// The file is read and sorted off the window thread: a look-up made at once
// waits for it and gets the right country, never an empty answer.
TEST_F(PrefixStartupTest, ALookUpBeforeTheReadIsDoneWaitsForIt)
{
    put(kTemplate, QStringLiteral("Data/Prefix.MDB"));
    prefixState().PrefixDatabaseReady = true;
    Initiateprefix(0);
    const QDateTime when(QDate(2020, 1, 1), QTime());
    // The look-up is made straight after Initiateprefix, before any event loop has run, so
    // Func_Prefix has to wait for the read itself.
    EXPECT_EQ(Func_Prefix(QStringLiteral("DL1ABC"), when, 0, false, {}).Code, 230);
    EXPECT_EQ(Func_Prefix(QStringLiteral("JA1ABC"), when, 0, false, {}).Code, 339);
    // The look-up also put the table in place: the field count is already 30 without
    // finishPrefixOpening.
    EXPECT_EQ(prefixState().PrefixFieldCount, 30);
    EXPECT_TRUE(shown().isEmpty());
}

// Without any look-up the table is put in place by the event loop, the
// information window's counters with it.
TEST_F(PrefixStartupTest, TheReadIsPutInPlaceOnceDoneWithoutALookUp)
{
    put(kTemplate, QStringLiteral("Data/Prefix.MDB"));
    prefixState().PrefixDatabaseReady = true;
    Initiateprefix(0);
    // Initiateprefix turns the auto switch on at once, without waiting for the read to end.
    EXPECT_EQ(prefixAuto, std::optional<bool>(true));
    // qWaitFor runs the event loop for up to 60 seconds. That lets the read's posted completion
    // put the table in place.
    ASSERT_TRUE(QTest::qWaitFor([] { return prefixState().PrefixRecordset != nullptr; }, 60000));
    EXPECT_GT(prefixState().PrefixRecordset->recordCount(), 30000);
    EXPECT_GT(prefixInformation().lblEntries.toInt(), 30000);
}

// The start does not wait for the table: what needs it (the operator's own
// station) is called once the window thread has put it in place, and once
// only, also when an earlier opening's read, finished by a look-up, has its
// word still waiting in the event queue.
TEST_F(PrefixStartupTest, WhatWaitsForTheTableIsCalledOnceItIsInPlace)
{
    put(kTemplate, QStringLiteral("Data/Prefix.MDB"));
    prefixState().PrefixDatabaseReady = true;
    Initiateprefix(0);
    // The read of this first opening is finished by this look-up. Its completion word may still be
    // queued when the hook is set below.
    EXPECT_EQ(Func_Prefix(QStringLiteral("DL1ABC"), QDateTime(QDate(2020, 1, 1), QTime()), 0, false, {}).Code, 230);
    int called = 0;
    int recordsThen = 0;
    // The hook is installed only after the first opening. It counts its calls and records the
    // table size at the moment it runs.
    prefixState().display.tableInPlace = [&] {
        ++called;
        recordsThen = prefixState().PrefixRecordset ? prefixState().PrefixRecordset->recordCount() : 0;
    };
    Initiateprefix(0);
    // Initiateprefix returns before the table is in place, so the hook has not run yet.
    EXPECT_EQ(called, 0);
    // Reading and sorting the table on a loaded machine takes its time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return called > 0; }, 60000));
    EXPECT_GT(recordsThen, 30000);
    EXPECT_FALSE(prefixReadUnderWay());
    // The read posted its word before it ended: whatever else is queued runs now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // After the queue is flushed there is still one call. A queued word left by the first opening
    // must not run the hook a second time.
    EXPECT_EQ(called, 1);
}

// A damaged file found by the read off the window thread is still told and
// replaced by the template, when the first look-up asks for the table.
TEST_F(PrefixStartupTest, ADamagedFileFoundOffTheWindowThreadIsReplacedAtTheFirstLookUp)
{
    // 4096 bytes of a single repeated value, which is not a SQLite file.
    folder.write(QStringLiteral("Data/Prefix.MDB"), QByteArray(4096, '\x7f'));
    put(kTemplate, QStringLiteral("TPL/PFX.TPL"));
    prefixState().PrefixDatabaseReady = true;
    Initiateprefix(0);
    EXPECT_EQ(Func_Prefix(QStringLiteral("DL1ABC"), QDateTime(QDate(2020, 1, 1), QTime()), 0, false, {}).Code, 230);
    // The look-up that asks for the table reports the damage, moves the file aside and still
    // resolves from the template.
    EXPECT_EQ(shown(), QStringList{QStringLiteral(" BAD or MISSING PREFIX DATABASE - REPLACING BAD FILE")});
    EXPECT_EQ(aside().size(), 1);
}

TEST_F(PrefixStartupTest, OpeningReplacesADamagedFileButKeepsIt)
{
    folder.write(QStringLiteral("Data/Prefix.MDB"), QByteArray(4096, '\x7f'));
    put(kTemplate, QStringLiteral("TPL/PFX.TPL"));
    prefixState().PrefixDatabaseReady = true;
    Initiateprefix(0);
    // The opening moves the damaged file aside, rather than deleting it, and opens the template in
    // its place with all 30 fields.
    finishPrefixOpening();
    EXPECT_EQ(shown(), QStringList{QStringLiteral(" BAD or MISSING PREFIX DATABASE - REPLACING BAD FILE")});
    EXPECT_EQ(aside().size(), 1);
    EXPECT_EQ(prefixState().PrefixFieldCount, 30);
    EXPECT_TRUE(prefixState().PrefixRecordset);
}

TEST_F(PrefixStartupTest, OpeningWithoutDatabaseOrTemplate)
{
    prefixState().PrefixDatabaseReady = true;
    Initiateprefix(0);
    finishPrefixOpening();
    // The two messages come in this order: first the damaged-or-missing notice, then the reinstall
    // notice. Nothing is opened, the auto switch goes off and look-ups report not found.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral(" BAD or MISSING PREFIX DATABASE - REPLACING BAD FILE"),
                                    QStringLiteral(" PFX.TPL FILE MISSING - RE-INSTALL QUORVANE TO REPLACE MISSING FILE")}));
    EXPECT_EQ(prefixState().PrefixFieldCount, 0);
    EXPECT_FALSE(prefixState().PrefixRecordset);
    EXPECT_EQ(prefixAuto, std::optional<bool>(false));
    const CountryInfo r = Func_Prefix(QStringLiteral("DL1ABC"), QDateTime(QDate(2020, 1, 1), QTime()), 0, false, {});
    EXPECT_FALSE(r.Found);
}

TEST_F(PrefixStartupTest, OlderLayoutIsOpenedWithAWarning)
{
    // The old-layout file is opened directly, not through the updater, so it is kept rather than
    // replaced.
    writeOldLayout(folder.file(QStringLiteral("Data/Prefix.MDB")));
    prefixState().PrefixDatabaseReady = true;
    Initiateprefix(0);
    finishPrefixOpening();
    EXPECT_EQ(prefixState().PrefixFieldCount, 12);
    EXPECT_EQ(prefixInformation().lblVersion, QStringLiteral("Out of Date"));
    EXPECT_EQ(prefixInformation().lblDateUpdated, QStringLiteral("Required"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral(
        "INCORRECT PREFIX DATABASE FOR THIS QUORVANE VERSION, REINSTALL OR DOWNLOAD LATEST PREFIX UPDATE")});
    // The old layout still answers look-ups, here from the single row written by writeOldLayout.
    EXPECT_EQ(Func_Prefix(QStringLiteral("G4ABC"), QDateTime(QDate(2020, 1, 1), QTime()), 0, false, {}).Code, 223);
}

TEST_F(PrefixStartupTest, OlderLiveLayoutIsReplacedByTheRelease)
{
    // An older layout is replaced by the release without being moved aside, unlike a damaged file.
    writeOldLayout(folder.file(QStringLiteral("Data/Prefix.MDB")));
    put(kRelease, QStringLiteral("Data/PrefixData.tpl"));
    PrefixUpdater3();
    EXPECT_TRUE(prefixState().PrefixDatabaseReady);
    EXPECT_EQ(issueNumber(folder.file(QStringLiteral("Data/Prefix.MDB"))), 2);
    EXPECT_TRUE(aside().isEmpty());
}

TEST_F(PrefixStartupTest, ReleaseOfAnOlderLayoutIsNotTakenIn)
{
    put(kTemplate, QStringLiteral("Data/Prefix.MDB"));
    // A release in the old layout is rejected and renamed. The live file keeps release number 1.
    writeOldLayout(folder.file(QStringLiteral("Data/PrefixData.tpl")));
    PrefixUpdater3();
    EXPECT_TRUE(prefixState().PrefixDatabaseReady);
    EXPECT_EQ(issueNumber(folder.file(QStringLiteral("Data/Prefix.MDB"))), 1);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Data/PrefixData.tpl"))));
    EXPECT_EQ(rejected().size(), 1);
}
