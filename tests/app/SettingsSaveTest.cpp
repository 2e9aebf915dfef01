// What the operator learns when the settings cannot be written at the end.
#include "ProgramFixture.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace qv;

namespace {

// Makes the settings file unwritable for single tests, and TearDown gives the owner write access
// back before the base teardown runs.
class SettingsSave : public test::ProgramTest {
protected:
    QString iniPath() const { return folder_.file(QStringLiteral("Quorvane.ini")); }
    // Clears every write bit and keeps read access for owner, group and others, so the program can
    // still load its settings but not save them.
    void makeReadOnly() { QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther); }
    void TearDown() override
    {
        QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner);
        ProgramTest::TearDown();
    }
};

} // namespace

// The first run makes the settings file. The second run starts on the read-only file and quits
// through the menu. The test expects one notice, an unchanged file and a read-only note in the
// error log.
TEST_F(SettingsSave, ARefusedSaveAtQuitIsToldOnceAndTheFileStaysAsItWas)
{
    ASSERT_TRUE(firstStart());
    quit();
    makeReadOnly();
    const QByteArray before = folder_.read(QStringLiteral("Quorvane.ini"));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("SpeedLog"));
    // Clearing the prompter first means only this run's texts are counted. The queued Yes answers
    // the quit question.
    prompter_->clear();
    prompter_->answer(QMessageBox::Yes);   // QUIT QUORVANE?
    ASSERT_NO_FATAL_FAILURE(chooseMenu("FileExit"));
    EXPECT_FALSE(frame_->isVisible());
    EXPECT_FALSE(frame_->settingsSaved());
    int told = 0;
    for (const QString& text : shownTexts())
        if (text.contains(QStringLiteral("SETTINGS NOT SAVED")))
            ++told;
    EXPECT_EQ(told, 1) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(folder_.read(QStringLiteral("Quorvane.ini")), before);
    EXPECT_TRUE(folder_.read(QStringLiteral("Errorlog.txt")).contains("read-only"));
}

// Runs the real binary as its own process: offscreen, with this test's folder as home, quitting on
// its own after 300 ms and answering every prompt with Ok. A refused save must give exit code 1
// and the notice on standard error.
TEST_F(SettingsSave, TheProgramEndsWithAFailureWhenItsSettingsWereNotWritten)
{
    ASSERT_TRUE(firstStart());
    quit();
    makeReadOnly();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUORVANE_HOME"), folder_.path());
    env.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QStringLiteral("300"));
    env.insert(QStringLiteral("QUORVANE_PROMPT_ANSWERS"), QStringLiteral("Ok"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QV_BINARY_DIR "/src/app/quorvane"), {});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("SETTINGS NOT SAVED"));
}

TEST_F(SettingsSave, AFullSettingsFileIsToldOnceARunAndLoggedOnce)
{
    ASSERT_TRUE(firstStart());
    quit();
    // Filled up to the last section the file may hold, with the check marks'
    // section gone: the shut-down cannot put it back.
    QByteArray ini = folder_.read(QStringLiteral("Quorvane.ini"));
    // Cuts out the MENUOPTIONS section, from the line break before its header up to the next
    // header's line break, or to the end of the file when it is last.
    const qsizetype from = ini.indexOf("\r\n[MENUOPTIONS]");
    ASSERT_GE(from, 0);
    const qsizetype to = ini.indexOf("\r\n[", from + 2);
    ini.remove(from, (to < 0 ? ini.size() : to) - from);
    // Each appended FILL section follows a line break, so the count of line-break-plus-bracket
    // rises to 200. Example: with 30 counted, FILL30 to FILL199 are added.
    const int sections = int(ini.count("\r\n["));
    for (int i = sections; i < 200; ++i)
        ini += "[FILL" + QByteArray::number(i) + "]\r\nK=1\r\n";
    folder_.write(QStringLiteral("Quorvane.ini"), ini);
    // Each run must show the notice once, yet across both runs the error log must hold its line
    // only once.
    for (int run = 0; run < 2; ++run) {
        prompter_->clear();
        ASSERT_TRUE(start());
        quit();
        int told = 0;
        for (const QString& text : shownTexts())
            if (text.startsWith(QStringLiteral("SETTINGS FILE FULL")))
                ++told;
        EXPECT_EQ(told, 1) << "run " << run << ": " << shownTexts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(folder_.read(QStringLiteral("Errorlog.txt")).count("new settings are not stored"), 1)
        << folder_.read(QStringLiteral("Errorlog.txt")).constData();
}

// A plain kill (SIGTERM) of the real program ends it as the scripted quit
// does: nothing asked, the settings written, a normal exit.
TEST_F(SettingsSave, AKillEndsTheProgramWithItsSettingsWritten)
{
    ASSERT_TRUE(firstStart());
    quit();
    QFile ini(iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadWrite));
    // Backdating the file by a day lets the final check show that the write happened during this
    // run.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    ASSERT_TRUE(ini.setFileTime(old, QFileDevice::FileModificationTime));
    ini.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUORVANE_HOME"), folder_.path());
    env.insert(QStringLiteral("QUORVANE_TIMING"), QStringLiteral("1"));
    env.insert(QStringLiteral("QUORVANE_PROMPT_ANSWERS"), QStringLiteral("Ok"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QV_BINARY_DIR "/src/app/quorvane"), {});
    QByteArray err;
    // Gathers standard error until the ready line appears or the process ends, for up to 120 s.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        err += p.readAllStandardError();
        return err.contains("quorvane ready after") || p.state() == QProcess::NotRunning;
    }, 120000));
    // An early exit fails here and prints the standard error gathered so far.
    ASSERT_EQ(p.state(), QProcess::Running) << err.toStdString();
    // On Unix, terminate sends SIGTERM.
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_GT(QFileInfo(iniPath()).lastModified(), old.addSecs(60));
}
