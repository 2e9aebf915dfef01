// The DXCC, WAE and WAZ updates write their registers through kept
// connections. These tests hold the program to what that gives the operator:
// a register is opened once while the operator logs; once the updates pause
// the register file alone holds every slot and nothing of the award folder
// stays open; a register replaced between two QSOs is the one written next;
// and a register that cannot be written is left as it was.
#include "AwardFixture.h"
#include "support/Unwritable.h"
#include "awards/AwardRegister.h"
#include "awards/RegisterConnections.h"
#include "awards/AwardUpdate.h"
#include "settings/ErrorLog.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <fcntl.h>
#include <sys/time.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace qv;

namespace {

// Rows of Worked in a file, read by a connection of its own (no program code).
int slotsIn(const QString& path)
{
    const QString name = QStringLiteral("slots_%1").arg(quintptr(&path));
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM Worked")) && q.next())
                n = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return n;
}

// The main file's bytes alone, as a file manager copies the one file.
int slotsInPlainCopy(const QString& path, const QString& folder)
{
    QDir().mkpath(folder);
    const QString copy = QDir(folder).filePath(QStringLiteral("plain-%1.MDB").arg(QDateTime::currentMSecsSinceEpoch()));
    if (!QFile::copy(path, copy))
        return -1;
    return slotsIn(copy);
}

// Files of the award folder this process holds open, as the kernel lists them.
QStringList openFilesIn(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    QStringList out;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
        if (target.startsWith(canonical + QLatin1Char('/')))
            out << QFileInfo(target).fileName();
    }
    return out;
}

// The descriptors this process holds on a file, as the kernel lists them.
QStringList descriptorsOf(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    QStringList out;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == canonical)
            out << fd;
    return out;
}

using Unwritable = test::Unwritable;

class AwardRegisterFilesTest : public test::AwardFixture {
protected:
    void TearDown() override
    {
        RegisterConnections::release();
        AwardFixture::TearDown();
    }
    // The updates pause while the event loop runs: the kept connections go.
    static bool pauseUntilReleased()
    {
        return QTest::qWaitFor([] { return RegisterConnections::keptCount() == 0; },
                               RegisterConnections::IdleReleaseMs + 15000);
    }
    // n updates, each a new entity from firstCode on, so each writes a new slot.
    void newSlots(int n, int firstCode = 1)
    {
        if (codes_.isEmpty()) {
            auto db = open("DXCC.MDB");
            QSqlQuery q = db->exec(QStringLiteral("SELECT Code FROM DXCC ORDER BY Code"));
            while (q.next())
                codes_ << q.value(0).toInt();
        }
        QList<int> codes;
        for (int c : codes_)
            if (c >= firstCode)
                codes << c;
        ASSERT_GE(codes.size(), n);
        RobotState closed;
        for (int i = 0; i < n; ++i) {
            double code = codes.at(i);
            QuickDXCCUpdate(QStringLiteral("X"), QStringLiteral("K%1AA").arg(i), QDate(2024, 1, 1), 14,
                            QStringLiteral("CW"), QString(), false, false, code, {}, closed);
        }
    }
    QList<int> codes_;
    QString folder() const { return home.file(QStringLiteral("Logs/K1ABC")); }
};

TEST_F(AwardRegisterFilesTest, ARegisterIsOpenedOnceWhileLoggingAndWholeOnceTheUpdatesPause)
{
    const QString dxcc = reg("DXCC.MDB");
    QStringList kept;
    for (int round = 1; round <= 3; ++round) {
        newSlots(1, round * 100);
        // Held open, by the same descriptors from the first call on: never opened again.
        const QStringList now = descriptorsOf(dxcc);
        ASSERT_FALSE(now.isEmpty());
        if (round == 1)
            kept = now;
        EXPECT_EQ(now, kept);
        EXPECT_EQ(RegisterConnections::keptCount(), 1);
    }
    // Another connection sees every slot at once.
    EXPECT_EQ(slotsIn(dxcc), 3);
    // WAE and WAZ alike.
    double wae = 230;
    RobotState closed;
    for (int round = 0; round < 2; ++round) {
        QuickWAEUpdate(QStringLiteral("Germany"), QString(), QStringLiteral("DL%1AA").arg(round), 14 + 7 * round,
                       QStringLiteral("CW"), QString(), wae, {}, closed);
        QuickWAZUpdate(14, QStringLiteral("DL%1AA").arg(round), QDate(2024, 1, 1), 14 + 7 * round, QStringLiteral("CW"),
                       QString(), false, {}, closed);
    }
    EXPECT_EQ(RegisterConnections::keptCount(), 3);
    EXPECT_FALSE(descriptorsOf(reg("WAE.MDB")).isEmpty());
    EXPECT_FALSE(descriptorsOf(reg("WAZ.MDB")).isEmpty());

    ASSERT_TRUE(pauseUntilReleased());
    // A plain copy of each one file holds every slot; no log beside it, nothing open.
    EXPECT_EQ(slotsInPlainCopy(dxcc, home.file(QStringLiteral("plain"))), 3);
    EXPECT_TRUE(openFilesIn(folder()).isEmpty()) << openFilesIn(folder()).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*-wal"), QStringLiteral("*-shm"), QStringLiteral("*-journal")},
                                       QDir::Files),
              QStringList());
    EXPECT_EQ(rows("WAE.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("2"));
    EXPECT_EQ(rows("WAZ.MDB", "SELECT COUNT(*) FROM WAZWorked"), QStringLiteral("2"));
}

TEST_F(AwardRegisterFilesTest, AnAwardWindowsOpenConnectionDoesNotHoldTheSlotsBack)
{
    // The DXCC window reads the register while the operator goes on logging.
    auto window = open("DXCC.MDB");
    ASSERT_EQ(window->scalar(QStringLiteral("SELECT COUNT(*) FROM Worked")).toInt(), 0);
    newSlots(5);
    EXPECT_EQ(window->scalar(QStringLiteral("SELECT COUNT(*) FROM Worked")).toInt(), 5);
    ASSERT_TRUE(pauseUntilReleased());
    EXPECT_EQ(slotsInPlainCopy(reg("DXCC.MDB"), home.file(QStringLiteral("plain"))), 5);
}

// The operator puts an old-layout register in place of the one in use between
// two QSOs: the next update replaces it by the template and writes its slot
// there; nothing of the file that was there before comes back.
TEST_F(AwardRegisterFilesTest, ARegisterReplacedBetweenTwoCallsIsTheOneWritten)
{
    newSlots(30);
    const QString dxcc = reg("DXCC.MDB");
    const QString old = home.file(QStringLiteral("old.MDB"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(old).constData(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "CREATE TABLE DXCC (Country VARCHAR(30), Prefix VARCHAR(5), Status VARCHAR(10), Code INTEGER);"
                     "CREATE TABLE Worked (Callsign VARCHAR(15), Country VARCHAR(30), Band SINGLE, Mode VARCHAR(10));",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ASSERT_EQ(std::rename(QFile::encodeName(old).constData(), QFile::encodeName(dxcc).constData()), 0);

    newSlots(1, 500);
    auto db = open("DXCC.MDB");
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_TRUE(hasLayout(*db, dxccLayout()));
    // The template's entity list and only the slot written after the swap.
    EXPECT_GT(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DXCC")).toInt(), 300);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Worked")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Callsign FROM Worked")).toString(), QStringLiteral("K0AA"));
}

// An update finds its register anew once the award folder's files change,
// also right after a look-up that was kept: a register taken away is no
// longer found, one put back under another spelling is found under that one,
// and one come back under the name asked for is that one again.
TEST_F(AwardRegisterFilesTest, ARegisterIsFoundAgainOnceTheFolderChanges)
{
    const QString waz = reg("WAZ.MDB");
    ASSERT_EQ(awardRegisterPath(QStringLiteral("WAZ.MDB")), waz);
    ASSERT_EQ(awardRegisterPath(QStringLiteral("WAZ.MDB")), waz);

    const QString aside = home.file(QStringLiteral("waz-aside.bin"));
    ASSERT_TRUE(QFile::rename(waz, aside));
    EXPECT_EQ(awardRegisterPath(QStringLiteral("WAZ.MDB")), QString());

    const QString lower = QDir(folder()).filePath(QStringLiteral("waz.mdb"));
    ASSERT_TRUE(QFile::copy(aside, lower));
    EXPECT_EQ(awardRegisterPath(QStringLiteral("WAZ.MDB")), lower);
    EXPECT_EQ(awardRegisterPath(QStringLiteral("WAZ.MDB")), lower);

    ASSERT_TRUE(QFile::rename(aside, waz));
    EXPECT_EQ(awardRegisterPath(QStringLiteral("WAZ.MDB")), waz);
    ASSERT_TRUE(QFile::remove(lower));
    ASSERT_TRUE(QFile::rename(waz, aside));
    EXPECT_EQ(awardRegisterPath(QStringLiteral("WAZ.MDB")), QString());

    // None kept as none, the folder last changed a minute before: a register
    // put into it is found.
    struct timeval times[2] {};
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 60;
    times[1] = times[0];
    ASSERT_EQ(::utimes(QFile::encodeName(folder()).constData(), times), 0);
    EXPECT_EQ(awardRegisterPath(QStringLiteral("WAZ.MDB")), QString());
    EXPECT_EQ(awardRegisterPath(QStringLiteral("WAZ.MDB")), QString());
    ASSERT_TRUE(QFile::rename(aside, lower));
    EXPECT_EQ(awardRegisterPath(QStringLiteral("WAZ.MDB")), lower);
}

// A register the operator made read-only (or a read-only share): the update
// tells the error log, writes nothing and leaves the file as it was.
TEST_F(AwardRegisterFilesTest, AReadOnlyRegisterIsLoggedAndLeftAlone)
{
    newSlots(2);
    const QString dxcc = reg("DXCC.MDB");
    const QByteArray before = home.read(QStringLiteral("Logs/K1ABC/DXCC.MDB"));
    {
        Unwritable readOnly(dxcc);
        if (!readOnly.held())
            GTEST_SKIP() << "this file system lets the file be written";
        setErrorLoggingOn(true);
        prompter->clear();
        newSlots(1, 400);
        setErrorLoggingOn(false);
    }
    EXPECT_TRUE(home.read(QStringLiteral("Errorlog.txt")).contains("Sub_QuickDXCCUpdate"));
    // Nothing is asked or shown for it.
    EXPECT_EQ(prompts(), QStringList());
    EXPECT_EQ(home.read(QStringLiteral("Logs/K1ABC/DXCC.MDB")), before);
    EXPECT_EQ(slotsIn(dxcc), 2);
    EXPECT_TRUE(openFilesIn(folder()).isEmpty());
}

} // namespace
