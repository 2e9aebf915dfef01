// Latest Updates on the real frame against a maker's site on loopback: the
// page read, a newer prefix release fetched and taken in at the next start, an
// unsound one refused, an equal one ticking the prefix auto check.
#include "SeededLog.h"

#include "platform/db/Database.h"
#include "support/program/LoTWLookUp.h"
#include "support/ScriptedPeer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QTemporaryDir>

using namespace qv;

namespace {

// One QSO is enough to start the seeded log. These tests only look at the update window.
const test::SeedQso kUpdateLog[] = {{"G3ABC", "2024-01-01", "1200", 14.0, "CW", ""}};

// Each test runs a scripted web site on loopback with site_ as its root. The site logs every
// request to requests.txt, which requests() reads back.
class UpdateStatus : public test::SeededLogTest {
protected:
    void SetUp() override
    {
        SeededLogTest::SetUp();
        // The files folder must exist before page() or serveRelease() writes into it.
        QDir().mkpath(site_.filePath(QStringLiteral("files")));
        // An ASSERT in SetUp stops the test before its body when the site cannot be started.
        ASSERT_TRUE(peer_.start({QStringLiteral(QV_TESTS_DIR "/support/web_site.py"), QStringLiteral("--root"), site_.path(),
                                 QStringLiteral("--log"), site_.filePath(QStringLiteral("requests.txt"))}));
    }
    // The port is the one the peer reports, so base() is valid only after SetUp has started it.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(peer_.port()); }
    // The site's address as the settings file keeps web addresses ("\" for "/").
    QString setting(const QString& path = QString()) const { return QString(base() + path).replace(QLatin1Char('/'), QLatin1Char('\\')); }
    void page(const QString& release, const QString& file, const QString& more = QString())
    {
        QFile f(site_.filePath(QStringLiteral("files/update.htm")));
        // Truncate makes a second call in the same test replace the page rather than extend it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("<html><body><h1>Quorvane updates</h1>\n<PREFIX_RELEASE>%1</PREFIX_RELEASE>"
                               "<PREFIX_UPDATED>01/12/2026</PREFIX_UPDATED><PREFIX_FILE>PrefixData.tpl</PREFIX_FILE>"
                               "<PREFIX_FILE_LOCATION>%2/files/%3</PREFIX_FILE_LOCATION>\n%4</body></html>")
                    .arg(release, base(), file, more)
                    .toUtf8());
    }
    // The seeded prefix database as release n.
    void serveRelease(const QString& name, int n)
    {
        const QString path = site_.filePath(QStringLiteral("files/") + name);
        // Copying the installed prefix database makes the served release a real database,
        // differing only in its IssueNr.
        ASSERT_TRUE(QFile::copy(folder_.file(QStringLiteral("Data/Prefix.MDB")), path));
        // Owner write permission is set so that the UPDATE on the copy can be made.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // IssueNr's Nr is the value installedRelease() later reads, so n is the release a restart
        // should show.
        Database::open(path)->exec(QStringLiteral("UPDATE IssueNr SET Nr = ?"), {n});
    }
    QString requests() const
    {
        QFile f(site_.filePath(QStringLiteral("requests.txt")));
        // Returns an empty string while the site has written no request yet.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QWidget* openWindow()
    {
        // Chooses the Updates entry and returns the subwindow widget named frmUpdateStatus, or
        // nullptr when none is open.
        chooseMenu("mnuUpdates");
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmUpdateStatus"))
                return sub->widget();
        return nullptr;
    }
    // There is no null check here: the label must exist in the window.
    static QString text(QWidget* w, const char* label) { return w->findChild<QLabel*>(QString::fromLatin1(label))->text(); }
    int installedRelease() const
    {
        // Opens the database read-only and reads Nr from IssueNr, so the value can be compared
        // before and after a restart.
        return Database::open(folder_.file(QStringLiteral("Data/Prefix.MDB")), Database::Mode::ReadOnly)
            ->scalar(QStringLiteral("SELECT Nr FROM IssueNr"))
            .toInt();
    }

    QTemporaryDir site_;
    test::ScriptedPeer peer_;
};

TEST_F(UpdateStatus, ANewerReleaseIsFetchedAndTakenInAtTheNextStart)
{
    serveRelease(QStringLiteral("PrefixData.tpl"), 58);
    page(QStringLiteral("58"), QStringLiteral("PrefixData.tpl"));
    // setting() hands the site's address over with backslashes, as the settings file keeps it.
    ASSERT_NO_FATAL_FAILURE(startWith({{"LOGOPTIONS", "UpdateSiteAddress", setting()}}, kUpdateLog));
    QWidget* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvane Update Availability Status"));
    // The page is fetched while the test waits, so it polls for up to 20 s. On failure it prints
    // the connection status.
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(w, "lblPrefixUpdateAvailable") == QLatin1String("Available"); }, 20000))
        << text(w, "lblConnectionStatus").toStdString();
    // The release is padded to three digits, "#058", and followed by the page's date.
    EXPECT_EQ(text(w, "lblPrefixUpdated"), QStringLiteral("#058 - 01/12/2026"));
    EXPECT_TRUE(requests().contains(QStringLiteral("GET /files/update.htm")));
    auto* download = w->findChild<QPushButton*>(QStringLiteral("Command4"));
    ASSERT_TRUE(download->isEnabled());
    QTest::mouseClick(download, Qt::LeftButton);
    // The status is read right after the click without a wait, so the download has finished by the
    // time mouseClick returns.
    EXPECT_EQ(text(w, "lblConnectionStatus"), QStringLiteral("Download Prefix Update Complete"));
    EXPECT_EQ(text(w, "lblUpdateNotice"), QStringLiteral("Prefix update will take place when next starting Quorvane"));
    EXPECT_FALSE(download->isEnabled());
    // The fetched file waits in Data. Only the restart below takes it in.
    EXPECT_TRUE(QFileInfo::exists(folder_.file(QStringLiteral("Data/PrefixData.tpl"))));

    quit();
    ASSERT_TRUE(start());
    EXPECT_EQ(installedRelease(), 58);
}

TEST_F(UpdateStatus, AnUnsoundReleaseChangesNothing)
{
    {
        QFile f(site_.filePath(QStringLiteral("files/Garbage.tpl")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 2 MiB of 'G' bytes, which is no database.
        f.write(QByteArray(2 * 1024 * 1024, 'G'));
    }
    page(QStringLiteral("58"), QStringLiteral("Garbage.tpl"));
    ASSERT_NO_FATAL_FAILURE(startWith({{"LOGOPTIONS", "UpdateSiteAddress", setting()}}, kUpdateLog));
    // Read after the start, so it is the release the program itself installed.
    const int before = installedRelease();
    QWidget* w = openWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(w, "lblPrefixUpdateAvailable") == QLatin1String("Available"); }, 20000));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
    EXPECT_EQ(text(w, "lblConnectionStatus"), QStringLiteral("Download Prefix NOT SUCCESSFUL"));
    EXPECT_TRUE(text(w, "lblUpdateNotice").startsWith(QStringLiteral("Prefix Update Not Possible"))) << text(w, "lblUpdateNotice").toStdString();
    // The refused file is not left in Data, so the next start has nothing to take in.
    EXPECT_FALSE(QFileInfo::exists(folder_.file(QStringLiteral("Data/PrefixData.tpl"))));
    quit();
    ASSERT_TRUE(start());
    EXPECT_EQ(installedRelease(), before);
}

TEST_F(UpdateStatus, AnEqualReleaseTicksThePrefixAutoCheck)
{
    // PXOn starts at 0, so the quit below can show it was ticked.
    ASSERT_NO_FATAL_FAILURE(startWith({{"LOGOPTIONS", "UpdateSiteAddress", setting()}, {"MENUOPTIONS", "PXOn", "0"}}, kUpdateLog));
    // The page is written after the start, since installedRelease() needs the seeded database. The
    // release equals the installed one.
    page(QString::number(installedRelease()), QStringLiteral("PrefixData.tpl"));
    QWidget* w = openWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(w, "lblPrefixUpdateAvailable") == QLatin1String("Up To Date"); }, 20000))
        << text(w, "lblPrefixUpdateAvailable").toStdString();
    EXPECT_EQ(text(w, "Label3"), QStringLiteral("Last Updated:"));
    // Up to date means there is nothing to download.
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("Command4"))->isEnabled());
    quit();
    // The equal release ticks the prefix auto check, and quit stores it as -1.
    EXPECT_TRUE(folder_.read(QStringLiteral("Quorvane.ini")).contains("PXOn=-1")) << folder_.read(QStringLiteral("Quorvane.ini")).constData();
}

TEST_F(UpdateStatus, AMissingPageIsTold)
{
    // With the address pointing at /nothing, the site has no page to give and answers 404.
    ASSERT_NO_FATAL_FAILURE(startWith({{"LOGOPTIONS", "UpdateSiteAddress", setting(QStringLiteral("/nothing"))}}, kUpdateLog));
    QWidget* w = openWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(w, "lblConnectionStatus").startsWith(QStringLiteral("Download failed")); }, 20000));
    EXPECT_EQ(text(w, "lblConnectionStatus"), QStringLiteral("Download failed. HTTP status: 404"));
    // After the failed fetch, neither this button nor Command2 is enabled.
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("Command4"))->isEnabled());
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
}

// A page that answers 200 but holds none of the update tags (a moved site's
// notice) is no offer: said as such, no version "v" and nothing to download.
TEST_F(UpdateStatus, APageWithoutUpdateTagsIsToldAsSuch)
{
    {
        // Written by hand without page(), so none of the update tags are in it.
        QFile f(site_.filePath(QStringLiteral("files/update.htm")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><h1>This site has moved</h1><p>See our new home.</p></body></html>");
    }
    ASSERT_NO_FATAL_FAILURE(startWith({{"LOGOPTIONS", "UpdateSiteAddress", setting()}}, kUpdateLog));
    QWidget* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Waits only until the status leaves "Connecting", whatever it says next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text(w, "lblConnectionStatus").startsWith(QStringLiteral("Connecting")); }, 20000));
    EXPECT_EQ(text(w, "lblConnectionStatus"), QStringLiteral("The update page holds no update information"));
    // The notice names the full address it fetched: base() plus /files/update.htm.
    EXPECT_TRUE(text(w, "lblUpdateNotice").contains(base() + QStringLiteral("/files/update.htm")))
        << text(w, "lblUpdateNotice").toStdString();
    EXPECT_FALSE(text(w, "lblVersionAvailable").startsWith(QStringLiteral("v")));
    EXPECT_TRUE(requests().contains(QStringLiteral("GET /files/update.htm")));
    // Each of these five buttons stays disabled.
    for (const char* b : {"Command2", "Command3", "Command4", "Command5", "Command6"})
        EXPECT_FALSE(w->findChild<QPushButton*>(QString::fromLatin1(b))->isEnabled()) << b;
}

// The LoTW user list the page offers: downloaded from the site, converted into
// the list the program reads, and answering the log page's look-up at once.
TEST_F(UpdateStatus, TheLoTWUserListIsDownloadedConvertedAndAnswersTheLookUp)
{
    {
        QFile f(site_.filePath(QStringLiteral("files/lotw-user-activity.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two rows of callsign, date and time. The date and time of G3ABC come back in the
        // look-up's answer below.
        f.write("W1AW,2026-11-02,11:00:00\nG3ABC,2026-11-01,10:22:33\n");
    }
    ASSERT_NO_FATAL_FAILURE(startWith({{"LOGOPTIONS", "UpdateSiteAddress", setting()}}, kUpdateLog));
    // The prefix release equals the installed one, so the only thing on offer is the LoTW list,
    // added through page()'s more.
    page(QString::number(installedRelease()), QStringLiteral("PrefixData.tpl"),
         QStringLiteral("<LoTW_UPDATE>3</LoTW_UPDATE><LoTW_FILE>lotw-user-activity.csv</LoTW_FILE>"
                        "<LoTW_FILE_LOCATION>%1/files/lotw-user-activity.csv</LoTW_FILE_LOCATION>\n")
             .arg(base()));
    QWidget* w = openWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(w, "lblLoTWAvailable") == QLatin1String("YES"); }, 20000))
        << text(w, "lblConnectionStatus").toStdString();
    auto* download = w->findChild<QPushButton*>(QStringLiteral("Command8"));
    ASSERT_TRUE(download->isEnabled());
    QTest::mouseClick(download, Qt::LeftButton);
    EXPECT_EQ(text(w, "lblUpdateNotice"), QStringLiteral("LoTW User List Downloaded Sucessfully"))
        << text(w, "lblConnectionStatus").toStdString();
    EXPECT_TRUE(requests().contains(QStringLiteral("GET /files/lotw-user-activity.csv")));
    const QByteArray list = folder_.read(QStringLiteral("Data/lotw1.txt"));
    // In the converted list each callsign follows a colon.
    EXPECT_TRUE(list.contains(":G3ABC")) << list.constData();
    EXPECT_TRUE(list.contains(":W1AW")) << list.constData();

    // The log page's right button on the QSO: the list answers for its callsign.
    QString told;
    // Drives the look-up on the log page's grid for G3ABC and stores the prompter's message in
    // told.
    ASSERT_NO_FATAL_FAILURE(test::lookUpInLoTWList(frame_->pageForm()->PageGrid(), *prompter_, QStringLiteral("G3ABC"), told));
    EXPECT_EQ(told, QStringLiteral("G3ABC has uploaded QSOs to LoTW\r\n\r\nG3ABC QSOs Last Uploaded: 2026-11-01 10:22:33"));
}

} // namespace
