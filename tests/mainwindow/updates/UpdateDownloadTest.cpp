// Files fetched from a web site on loopback for the update-status window: a
// sound file replaces its destination whole; a failed, stalled or unsound
// download leaves the destination as it was and nothing behind.
#include "mainwindow/updates/UpdateDownload.h"
#include "platform/db/Database.h"
#include "support/ScriptedPeer.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Fixture for every test here. Each test gets a seeded program folder, a temporary site root, and
// a scripted peer that runs web_site.py on that root and logs each request to requests.txt.
class UpdateDownload : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder must be seeded first, because serveDatabase copies from it and
        // updateDestination points into it.
        ASSERT_TRUE(home.seed());
        // The files subfolder must exist before the server starts, because every served file is
        // written below it.
        QDir().mkpath(site.filePath(QStringLiteral("files")));
        ASSERT_TRUE(peer.start({QStringLiteral(QV_TESTS_DIR "/support/web_site.py"), QStringLiteral("--root"), site.path(),
                                QStringLiteral("--log"), site.filePath(QStringLiteral("requests.txt"))}));
    }
    QUrl url(const QString& path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(peer.port()).arg(path)); }
    // A file of the site made from a seeded database, changed by sql.
    void serveDatabase(const QString& name, const QString& seeded, const QStringList& sql)
    {
        // Removing the old file first lets a test serve the same name again, since QFile::copy
        // does not overwrite an existing file.
        const QString path = site.filePath(QStringLiteral("files/") + name);
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(home.file(seeded), path));
        // The copy may keep a read-only mode from the seeded file, so owner write is set before
        // the database is opened and changed.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        auto db = Database::open(path);
        for (const QString& s : sql)
            db->exec(s);
    }
    // Writes raw bytes as a served file and truncates anything already there. It is used for files
    // that are not databases at all.
    void serveBytes(const QString& name, const QByteArray& bytes)
    {
        QFile f(site.filePath(QStringLiteral("files/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Gives an empty array when the file cannot be opened, so a missing destination compares as
    // empty instead of failing.
    QByteArray bytesOf(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Lists plain and hidden files matching .download-* in a folder of the program folder. Every
    // download, whether taken or refused, must leave this list empty.
    QStringList leftovers(const QString& folder) const
    {
        return QDir(home.file(folder)).entryList({QStringLiteral(".download-*")}, QDir::Files | QDir::Hidden);
    }

    test::TempProgramFolder home;
    QTemporaryDir site;
    test::ScriptedPeer peer;
    // The installed prefix release is 057. The prefix test checks releases 58, 12 and 60 against
    // it.
    const InstalledPrefix installed{QStringLiteral("057"), QStringLiteral("02/05/2026")};
};

// The one inserted row, Code 999, marks the served copy. Reading 999 back from the destination
// shows that the downloaded file now stands in place of the shipped one.
TEST_F(UpdateDownload, ASoundDxccListReplacesTheShippedOne)
{
    serveDatabase(QStringLiteral("DXCC.tpl"), QStringLiteral("TPL/DXCC.TPL"),
                  {QStringLiteral("INSERT INTO DXCC (Country, Prefix, Code) VALUES ('TESTLAND', 'T9Z', 999)")});
    const DownloadOutcome out = downloadUpdateFile(UpdateFile::Dxcc, url(QStringLiteral("files/DXCC.tpl")), installed);
    EXPECT_TRUE(out.taken) << out.fault.toStdString();
    EXPECT_EQ(out.status, 200);
    const QString dest = updateDestination(UpdateFile::Dxcc);
    EXPECT_EQ(QFileInfo(dest).fileName(), QStringLiteral("DXCC.TPL"));   // the shipped file, found without regard to case
    EXPECT_EQ(Database::open(dest, Database::Mode::ReadOnly)->scalar(QStringLiteral("SELECT Code FROM DXCC WHERE Country = 'TESTLAND'")).toInt(), 999);
    EXPECT_TRUE(leftovers(QStringLiteral("TPL")).isEmpty());
}

// Five failures, one per case below. They are a database lacking table Worked, 2 MiB of 'G' bytes,
// the first 3000 bytes of a real database, a missing file (404), and a 500 that the server makes
// on request.
TEST_F(UpdateDownload, AnUnsoundOrFailedDownloadChangesNothing)
{
    serveDatabase(QStringLiteral("NoWorked.tpl"), QStringLiteral("TPL/DXCC.TPL"), {QStringLiteral("DROP TABLE Worked")});
    serveBytes(QStringLiteral("Garbage.tpl"), QByteArray(2 * 1024 * 1024, 'G'));
    serveBytes(QStringLiteral("Torn.tpl"), bytesOf(home.file(QStringLiteral("TPL/DXCC.TPL"))).left(3000));
    // An empty fault in a case means only that some fault must be given, since the wording for the
    // torn file is not pinned.
    const struct {
        const char* path;
        int status;
        const char* fault;
    } cases[] = {
        {"files/NoWorked.tpl", 200, "the file has no table Worked"},
        {"files/Garbage.tpl", 200, "not a database file"},
        {"files/Torn.tpl", 200, ""},
        {"files/missing.tpl", 404, "HTTP status: 404"},
        {"_status/500", 500, "HTTP status: 500"},
    };
    const QString dest = updateDestination(UpdateFile::Dxcc);
    // The bytes are taken once, before any case runs. Every case must leave the destination byte
    // for byte as it was.
    const QByteArray before = bytesOf(dest);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const DownloadOutcome out = downloadUpdateFile(UpdateFile::Dxcc, url(QString::fromLatin1(c.path)), installed);
        EXPECT_FALSE(out.taken);
        EXPECT_EQ(out.status, c.status);
        EXPECT_FALSE(out.fault.isEmpty());
        // *c.fault is false only for the empty string, so the torn case skips the exact
        // comparison.
        if (*c.fault) {
            EXPECT_EQ(out.fault, QString::fromLatin1(c.fault));
        }
        EXPECT_EQ(bytesOf(dest), before);
        EXPECT_TRUE(leftovers(QStringLiteral("TPL")).isEmpty());
    }
}

// The fourth argument, 1500, is the limit that the "no answer within" fault reports. The _stall
// path must not answer within it.
TEST_F(UpdateDownload, AStalledAnswerIsGivenUp)
{
    const QString dest = updateDestination(UpdateFile::Iota);
    const QByteArray before = bytesOf(dest);
    const DownloadOutcome out = downloadUpdateFile(UpdateFile::Iota, url(QStringLiteral("_stall")), installed, 1500);
    EXPECT_FALSE(out.taken);
    EXPECT_TRUE(out.fault.startsWith(QStringLiteral("no answer within"))) << out.fault.toStdString();
    EXPECT_EQ(bytesOf(dest), before);
}

// Three copies of the shipped Prefix.MDB are served: release 58, release 12, and release 60 with
// UserCallsigns emptied. Only release 58 may be taken; the emptied one is refused despite its
// higher number.
TEST_F(UpdateDownload, APrefixReleaseIsTakenOnlyWhenNewer)
{
    serveDatabase(QStringLiteral("PrefixData58.tpl"), QStringLiteral("Data/Prefix.MDB"), {QStringLiteral("UPDATE IssueNr SET Nr = 58")});
    serveDatabase(QStringLiteral("PrefixData12.tpl"), QStringLiteral("Data/Prefix.MDB"), {QStringLiteral("UPDATE IssueNr SET Nr = 12")});
    serveDatabase(QStringLiteral("PrefixEmpty.tpl"), QStringLiteral("Data/Prefix.MDB"),
                  {QStringLiteral("UPDATE IssueNr SET Nr = 60"), QStringLiteral("DELETE FROM UserCallsigns")});
    const QString dest = updateDestination(UpdateFile::Prefix);
    // The destination is expected not to exist yet, so a refused prefix download must not create
    // it.
    for (const char* refused : {"files/PrefixData12.tpl", "files/PrefixEmpty.tpl"}) {
        const DownloadOutcome out = downloadUpdateFile(UpdateFile::Prefix, url(QString::fromLatin1(refused)), installed);
        EXPECT_FALSE(out.taken) << refused;
        EXPECT_FALSE(QFileInfo::exists(dest)) << refused;
    }
    const DownloadOutcome out = downloadUpdateFile(UpdateFile::Prefix, url(QStringLiteral("files/PrefixData58.tpl")), installed);
    ASSERT_TRUE(out.taken) << out.fault.toStdString();
    EXPECT_EQ(Database::open(dest, Database::Mode::ReadOnly)->scalar(QStringLiteral("SELECT Nr FROM IssueNr")).toInt(), 58);
    EXPECT_TRUE(leftovers(QStringLiteral("Data")).isEmpty());
}

TEST_F(UpdateDownload, AnAddressThatIsNeitherHttpsNorLoopbackIsNotAskedFor)
{
    // These are plain http to a remote host, a file address, a script address and an empty
    // address. Status 0 shows each is refused before any request is made.
    for (const char* address : {"http://www.quorvane.org/files/DXCC.tpl", "file:///etc/passwd", "javascript:x", ""}) {
        const DownloadOutcome out = downloadUpdateFile(UpdateFile::Dxcc, QUrl(QString::fromLatin1(address)), installed);
        EXPECT_FALSE(out.taken);
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.fault, QStringLiteral("no address to download from"));
    }
}

} // namespace
} // namespace qv
