// Failures on the program's own paths: a log damaged beside its write-ahead
// log, a read-only Logs folder, a settings file that cannot be written at the
// options dialog's OK, secrets kept out of the settings file and its back-up,
// single-precision values other programs can find, and what the operator is
// told when there is no browser or no Club Log key. The first ones start the
// real quorvane program; the others drive the running frame with real clicks
// and keys.
#include "mainwindow/viewers/WebPageWindow.h"
#include "ProgramFixture.h"

#include "platform/SecretStore.h"
#include "platform/SoundPlayer.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsSecrets.h"
#include "support/Immutable.h"
#include "support/program/OptionsTabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <functional>

using namespace qv;

// Named, not anonymous: the test programs are built as unity batches.
namespace failure_paths {

const QString kBinary = QStringLiteral(QV_BINARY_DIR "/src/app/quorvane");

struct ProgramRun {
    int exitCode = -1;
    QString told; // the questions and messages the program echoed
};

// The real program in the program folder home, its questions answered from the
// script, quitting by itself once it has started.
ProgramRun runProgram(const QString& home, const QString& answers)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUORVANE_HOME"), home);
    env.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QStringLiteral("0"));
    env.insert(QStringLiteral("QUORVANE_PROMPT_ANSWERS"), answers);
    p.setProcessEnvironment(env);
    p.start(kBinary, {});
    ProgramRun r;
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.told = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A first start in an empty program folder: the wizard makes G4ABC's log.
bool firstStartOf(const QString& home)
{
    const ProgramRun r = runProgram(home, QStringLiteral("Yes|text:G4ABC"));
    EXPECT_EQ(r.exitCode, 0) << r.told.toStdString();
    return r.exitCode == 0 && QFileInfo::exists(home + QStringLiteral("/Logs/G4ABC.LOG"));
}

int exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// QSOs written through a write-ahead log that is never folded back: what a
// program killed while it logged leaves beside the file.
bool leaveWriteAheadLog(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    bool ok = exec(db, "PRAGMA journal_mode = WAL") == SQLITE_OK
        && exec(db, "PRAGMA wal_checkpoint(TRUNCATE)") == SQLITE_OK
        && sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < 3; ++i)
        ok = exec(db, "INSERT INTO LOG (Callsign, Date, STime, Band, Mode) "
                      "VALUES ('DL1ABC', '2026-12-01', '1200', 14.025, 'CW')") == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

int told(const QString& echo, const QString& what)
{
    return int(echo.count(what));
}

} // namespace failure_paths

namespace fp = failure_paths;

TEST(FailurePaths, ADamagedLogWithAWriteAheadLogBesideItIsLeftByteForByte)
{
    ASSERT_TRUE(QFileInfo(fp::kBinary).isExecutable()) << fp::kBinary.toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(fp::firstStartOf(home.path()));
    const QString log = home.filePath(QStringLiteral("Logs/G4ABC.LOG"));
    const QString wal = log + QStringLiteral("-wal");
    ASSERT_TRUE(fp::leaveWriteAheadLog(log));
    ASSERT_GT(QFileInfo(wal).size(), 0);
    QFile::remove(log + QStringLiteral("-shm"));
    // The table list of the file itself is overwritten (the write-ahead log
    // holds only the pages of the QSOs).
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(100));
        f.write(QByteArray(100, '\xff'));
    }
    const QByteArray logBefore = fp::fileBytes(log);
    const QByteArray walBefore = fp::fileBytes(wal);

    const fp::ProgramRun r = fp::runProgram(home.path(), QString());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(fp::told(r.told, QStringLiteral("LOG DATABASE CANNOT BE OPENED")), 1) << r.told.toStdString();
    EXPECT_TRUE(r.told.contains(QStringLiteral("The file is damaged"))) << r.told.toStdString();
    EXPECT_TRUE(r.told.contains(QStringLiteral("The file has not been changed."))) << r.told.toStdString();
    // It has not: neither the file nor its write-ahead log, and nothing was left beside them.
    EXPECT_EQ(fp::fileBytes(log), logBefore);
    ASSERT_TRUE(QFileInfo::exists(wal));
    EXPECT_EQ(fp::fileBytes(wal), walBefore);
    EXPECT_FALSE(QFileInfo::exists(log + QStringLiteral("-shm")));
}

TEST(FailurePaths, AReadOnlyLogsFolderIsToldAsReadOnly)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(fp::firstStartOf(home.path()));
    // A second start: the log is loaded and in use as every day.
    ASSERT_EQ(fp::runProgram(home.path(), QString()).exitCode, 0);
    const QString log = home.filePath(QStringLiteral("Logs/G4ABC.LOG"));
    const QByteArray before = fp::fileBytes(log);

    test::Immutable logs(home.filePath(QStringLiteral("Logs")));
    if (!logs.held())
        GTEST_SKIP() << "the immutable flag needs root and a file system that has it";
    const fp::ProgramRun r = fp::runProgram(home.path(), QString());
    logs.release();
    EXPECT_EQ(fp::told(r.told, QStringLiteral("LOG DATABASE CANNOT BE OPENED")), 1) << r.told.toStdString();
    EXPECT_TRUE(r.told.contains(QStringLiteral("read-only"))) << r.told.toStdString();
    EXPECT_FALSE(r.told.contains(QStringLiteral("locked by another program"))) << r.told.toStdString();
    EXPECT_EQ(fp::fileBytes(log), before);
}

TEST(FailurePaths, SecretsInASettingsFileFromBeforeLeaveIt)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(fp::firstStartOf(home.path()));
    // An older settings file (or one taken over from another installation)
    // holds the Club Log key and a password.
    const QString ini = home.filePath(QStringLiteral("Quorvane.ini"));
    QByteArray text = fp::fileBytes(ini);
    ASSERT_TRUE(text.contains("[LOGOPTIONS] \r\n") && text.contains("[USER] \r\n"));
    text.replace("[LOGOPTIONS] \r\n", "[LOGOPTIONS] \r\nCL_Password=pw-in-the-clear\r\n");
    text.replace("[USER] \r\n", "[USER] \r\nClublogAPIKey=0123456789abcdef0123456789abcdef01234567\r\n");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    const fp::ProgramRun r = fp::runProgram(home.path(), QString());
    ASSERT_EQ(r.exitCode, 0) << r.told.toStdString();
    const QByteArray after = fp::fileBytes(ini);
    EXPECT_FALSE(after.contains("0123456789abcdef0123456789abcdef01234567")) << after.constData();
    EXPECT_FALSE(after.contains("pw-in-the-clear"));
    // Without a desktop keyring the program's own store has them.
    const QString store = home.filePath(QString::fromLatin1(FileSecretStore::DefaultFileName));
    if (QFileInfo::exists(store)) {
        FileSecretStore secrets(store);
        EXPECT_EQ(secrets.value(QStringLiteral("ClubLogAPIKey")), QStringLiteral("0123456789abcdef0123456789abcdef01234567"));
        EXPECT_EQ(secrets.value(QStringLiteral("CL_Password")), QStringLiteral("pw-in-the-clear"));
        EXPECT_EQ(QFileInfo(store).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
}

namespace {

class FrameFailures : public test::ProgramTest {
protected:
    void SetUp() override
    {
        test::ProgramTest::SetUp();
        SecretStore::install(std::make_shared<FileSecretStore>());
    }
    void TearDown() override
    {
        test::ProgramTest::TearDown();
        SecretStore::install(nullptr);
        setErrorLoggingOn(false);
    }

    // Options > "Settin&gs" by the mouse; what to do in the dialog runs while it is up.
    void inOptions(const std::function<void(QDialog&)>& act)
    {
        bool done = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            act(*dlg);
            done = true;
        });
        ASSERT_NO_FATAL_FAILURE(chooseMenu("OptionsPref"));
        ASSERT_TRUE(done);
    }

    // Types into a box of the dialog as the operator does: a click, the old
    // text selected by keys and typed over.
    static void typeInto(QDialog& dlg, const char* name, const QString& text)
    {
        auto* e = dlg.findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(e, nullptr) << name;
        ASSERT_NO_FATAL_FAILURE(test::showTabOf(e));
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() / 2, e->height() / 2));
        QTest::keyClick(e, Qt::Key_End);
        QTest::keyClick(e, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(e, text);
    }

    static void clickOk(QDialog& dlg)
    {
        auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("Command2"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    QStringList filesHolding(const QByteArray& secret) const
    {
        QStringList out;
        QDirIterator it(folder_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String(FileSecretStore::DefaultFileName)))
                continue; // the secret store itself
            if (fp::fileBytes(path).contains(secret))
                out << path;
        }
        return out;
    }
};

} // namespace

TEST_F(FrameFailures, OptionsOkThatCannotWriteTheSettingsFileSaysSo)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    const QString ini = folder_.file(QStringLiteral("Quorvane.ini"));
    const QByteArray before = folder_.read(QStringLiteral("Quorvane.ini"));
    test::Immutable stuck(ini);
    if (!stuck.held())
        GTEST_SKIP() << "the immutable flag needs root and a file system that has it";
    prompter_->clear();
    inOptions([](QDialog& dlg) {
        typeInto(dlg, "txteQSLUserName", QStringLiteral("G4ABC"));
        clickOk(dlg);
    });
    stuck.release();
    QStringList notSaved;
    for (const QString& t : shownTexts())
        if (t.startsWith(QStringLiteral("SETTINGS NOT SAVED")))
            notSaved << t;
    ASSERT_EQ(notSaved.size(), 1) << shownTexts().join(u'|').toStdString();
    // With the reason.
    EXPECT_GT(notSaved[0].size(), QStringLiteral("SETTINGS NOT SAVED").size() + 5) << notSaved[0].toStdString();
    EXPECT_EQ(folder_.read(QStringLiteral("Quorvane.ini")), before);

    // Once it can be written, the next OK writes it and says nothing.
    prompter_->clear();
    inOptions([](QDialog& dlg) { clickOk(dlg); });
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(folder_.read(QStringLiteral("Quorvane.ini")).contains("eQSLUserName=G4ABC"));
}

TEST_F(FrameFailures, TheClubLogKeyStaysOutOfTheSettingsFileAndItsBackUp)
{
    const QByteArray key = "0123456789abcdef0123456789abcdef01234567";
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    inOptions([&](QDialog& dlg) {
        auto* box = dlg.findChild<QLineEdit*>(QStringLiteral("txtClubLogAPIKey"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        typeInto(dlg, "txtClubLogAPIKey", QString::fromLatin1(key));
        clickOk(dlg);
    });
    EXPECT_EQ(clubLogApiKey(), QString::fromLatin1(key));
    // File > Back Up Log copies the settings file with the log.
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuBackuplog"));
    quit();
    const QString backups = folder_.file(QStringLiteral("Backup"));
    bool settingsBackedUp = false;
    QDirIterator it(backups, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        settingsBackedUp |= it.next().endsWith(QLatin1String("Quorvane.ini"), Qt::CaseInsensitive);
    EXPECT_TRUE(settingsBackedUp) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(filesHolding(key), QStringList());
    // The dialog's words are true.
    ASSERT_TRUE(start());
    inOptions([&](QDialog& dlg) {
        bool said = false;
        for (QLabel* l : dlg.findChildren<QLabel*>())
            said |= l->text().contains(QStringLiteral("never in Quorvane.ini"));
        EXPECT_TRUE(said);
        EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("txtClubLogAPIKey"))->text(), QString::fromLatin1(key));
        dlg.reject();
    });
}

// File > Back Up Log a second time, No to each "already exists. Replace it?":
// nothing was copied, so nothing reads as backed up; the operator is told
// which files were not copied and why, and the first copies stay as they were.
TEST_F(FrameFailures, ABackUpWhoseCopiesWereNotReplacedSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuBackuplog"));
    const QString backups = folder_.file(QStringLiteral("Backup"));
    const QString where = QDir::toNativeSeparators(backups);
    ASSERT_EQ(shownTexts(), QStringList{QStringLiteral("LOG BACKED UP TO: ") + where});
    const QStringList copied = QDir(backups).entryList(QDir::Files);
    ASSERT_TRUE(copied.contains(QStringLiteral("G4ABC.LOG"))) << copied.join(u' ').toStdString();
    QMap<QString, QByteArray> first;
    for (const QString& name : copied)
        first[name] = fp::fileBytes(backups + QLatin1Char('/') + name);

    // A QSO logged since: the log no longer matches its copy.
    clickInto(form()->box(QsoField::Callsign));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("DL1ABC"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    retype(form()->box(QsoField::Band), QStringLiteral("14"));
    retype(form()->box(QsoField::Mode), QStringLiteral("CW"));
    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    ASSERT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")), QList<QStringList>{{QStringLiteral("DL1ABC")}})
        << shownTexts().join(u'|').toStdString();

    prompter_->clear();
    for (int i = 0; i < copied.size(); ++i)
        prompter_->answer(QMessageBox::No);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuBackuplog"));
    const QStringList said = shownTexts();
    EXPECT_EQ(said.filter(QStringLiteral("already exists. Replace it?")).size(), copied.size()) << said.join(u'|').toStdString();
    EXPECT_TRUE(said.filter(QStringLiteral("BACKED UP TO")).filter(QRegularExpression(QStringLiteral("^LOG BACKED"))).isEmpty())
        << said.join(u'|').toStdString();
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().startsWith(QStringLiteral("LOG NOT BACKED UP TO: ") + where + QChar(13) + QStringLiteral("NOT copied: ")))
        << said.last().toStdString();
    for (const QString& name : copied)
        EXPECT_TRUE(said.last().contains(name)) << name.toStdString();
    EXPECT_TRUE(said.last().contains(QStringLiteral("as you chose not to replace it")));
    for (const QString& name : copied)
        EXPECT_EQ(fp::fileBytes(backups + QLatin1Char('/') + name), first[name]) << name.toStdString();
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")), QList<QStringList>{{QStringLiteral("DL1ABC")}});
}

TEST_F(FrameFailures, ABandIsStoredAsTheDecimalTypedForOtherPrograms)
{
    startWithAutoDate();
    clickInto(form()->box(QsoField::Callsign));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("DL1ABC"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    clickInto(form()->box(QsoField::Band));
    selectAllByKeys();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("14.025"));
    retype(form()->box(QsoField::Mode), QStringLiteral("A1A"));
    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    ASSERT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")).size(), 1) << shownTexts().join(u'|').toStdString();
    // The program reads back the single it stored.
    QTest::mouseClick(child<QPushButton>("Data1_First"), Qt::LeftButton);
    EXPECT_EQ(form()->box(QsoField::Band)->text(), QStringLiteral("14.025"));
    end();

    // Another program's SQL finds it by the number typed.
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {folder_.file(QStringLiteral("Logs/G4ABC.LOG")),
                                             QStringLiteral("SELECT Callsign, Band FROM LOG WHERE Band=14.025")});
    if (!sqlite.waitForStarted())
        GTEST_SKIP() << "sqlite3 is missing (scripts/setup.sh installs it)";
    ASSERT_TRUE(sqlite.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed(), QStringLiteral("DL1ABC|14.025"))
        << sqlite.readAllStandardError().constData();
}

TEST_F(FrameFailures, F1ShowsTheWindowsHelpPageInTheHelpWindow)
{
    // The help site is out of reach here: the page is asked for all the same,
    // in the program's own help window, and no message stands in the way.
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    clickInto(form()->box(QsoField::Callsign));
    prompter_->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    WebPageWindow* help = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmHelp"))
                help = qobject_cast<WebPageWindow*>(sub->widget());
        return help != nullptr;
    }, 10000));
    EXPECT_TRUE(help->url().path().endsWith(QStringLiteral("/hlp_newuser.aspx"))) << help->url().toString().toStdString();
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    // Out of reach, the window says why above the browser's own error page.
    auto* why = help->findChild<QLabel*>(QStringLiteral("lblUnreachable"));
    ASSERT_NE(why, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return why->isVisible(); }, 60000));
    EXPECT_TRUE(why->text().contains(QStringLiteral("needs a network connection"))) << why->text().toStdString();
}

TEST_F(FrameFailures, DownloadXmlWithoutAClubLogKeyIsTold)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("PrefixUpdate"));
    QPushButton* download = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmPrefixInformation") && w->isVisible())
                download = w->findChild<QPushButton*>(QStringLiteral("Command3"));
        return download != nullptr;
    }, 5000));
    ASSERT_TRUE(download->isEnabled());
    prompter_->clear();
    QTest::mouseClick(download, Qt::LeftButton);
    ASSERT_EQ(shownTexts().size(), 1) << shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(shownTexts()[0].startsWith(QStringLiteral("NO CLUB LOG KEY")));
}

TEST_F(FrameFailures, SoundsOnActsTheMomentItIsTicked)
{
    auto player = std::make_shared<SilentSoundPlayer>();
    SoundPlayer::install(player);
    startWithAutoDate();
    auto callAndEnter = [&] {
        clickInto(form()->box(QsoField::Callsign));
        selectAllByKeys();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("DL1ABC"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    callAndEnter();
    retype(form()->box(QsoField::Band), QStringLiteral("14"));
    retype(form()->box(QsoField::Mode), QStringLiteral("A1A"));
    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    ASSERT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")).size(), 1) << shownTexts().join(u'|').toStdString();

    // Worked before: the search finds the QSO, silently while sounds are off.
    player->clear();
    callAndEnter();
    EXPECT_TRUE(player->played().isEmpty()) << player->played().join(u'|').toStdString();

    ASSERT_FALSE(frame_->menuEntry(QStringLiteral("SoundON"))->isChecked());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("SoundON"));
    ASSERT_TRUE(frame_->menuEntry(QStringLiteral("SoundON"))->isChecked());
    callAndEnter();
    ASSERT_EQ(player->played().size(), 1);
    EXPECT_TRUE(player->played()[0].endsWith(QStringLiteral("pip.wav"), Qt::CaseInsensitive))
        << player->played()[0].toStdString();
    SoundPlayer::install(nullptr);
}

TEST_F(FrameFailures, TheDebugBoxOfFileMaintenanceSwitchesTheErrorLog)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    // A torn IOTA list makes the window's IOTA update fail: a failure its trap
    // logs while error logging is on.
    folder_.write(QStringLiteral("TPL/IOTA.TPL"), QByteArray("SQLite format 3") + QByteArray(3000, '\x01'));
    auto openWindow = [&] {
        QWidget* window = nullptr;
        chooseMenu("mnuMaintenance");
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmRestoreBackup"))
                window = sub->widget();
        return window;
    };
    auto updateIota = [&](QWidget* window) {
        prompter_->answer(QMessageBox::Ok);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command5")), Qt::LeftButton);
        EXPECT_TRUE(shownTexts().last().startsWith(QStringLiteral("IOTA Update Aborted "))) << shownTexts().join(u'|').toStdString();
    };
    QWidget* window = openWindow();
    ASSERT_NE(window, nullptr);
    updateIota(window);
    EXPECT_FALSE(folder_.read(QStringLiteral("Errorlog.txt")).contains("Sub_IOTAUpdater2"));

    auto* debug = window->findChild<QCheckBox*>(QStringLiteral("chkDebug"));
    ASSERT_NE(debug, nullptr);
    EXPECT_FALSE(debug->isChecked());
    QTest::mouseClick(debug, Qt::LeftButton, {}, QPoint(5, debug->height() / 2));
    ASSERT_TRUE(debug->isChecked());
    // Not before the window closes.
    updateIota(window);
    EXPECT_FALSE(folder_.read(QStringLiteral("Errorlog.txt")).contains("Sub_IOTAUpdater2"));
    // It takes effect when the window closes (Ctrl+F4, as for any window of the frame).
    QPointer<QWidget> open = window;
    QTest::keyClick(debug, Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }, 5000));
    window = openWindow();
    ASSERT_NE(window, nullptr);
    updateIota(window);
    const QByteArray log = folder_.read(QStringLiteral("Errorlog.txt"));
    EXPECT_TRUE(log.contains("Sub_IOTAUpdater2")) << log.constData();

    // Kept for the next start.
    quit();
    EXPECT_TRUE(folder_.read(QStringLiteral("Quorvane.ini")).contains("Error_Logger=1")
                || folder_.read(QStringLiteral("Quorvane.ini")).contains("Error_Logger=-1"));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuMaintenance"));
    bool shown = false;
    for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmRestoreBackup"))
            shown = sub->widget()->findChild<QCheckBox*>(QStringLiteral("chkDebug"))->isChecked();
    EXPECT_TRUE(shown);
}
