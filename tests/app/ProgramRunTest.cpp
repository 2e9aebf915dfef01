// Starts the real quorvane program in an empty program folder and checks what it
// leaves behind when it has quit by itself.
#include "settings/SettingsStore.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <sys/types.h>

namespace {

const QString kBinary = QStringLiteral(QV_BINARY_DIR "/src/app/quorvane");

struct RunResult {
    int exitCode = -1;
    QByteArray errors;
};

RunResult runProgram(const QString& home, const QString& answers, int quitAfterMs = 300)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUORVANE_HOME"), home);
    env.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QString::number(quitAfterMs));
    env.insert(QStringLiteral("QUORVANE_PROMPT_ANSWERS"), answers);
    p.setProcessEnvironment(env);
    p.start(kBinary, {});
    RunResult r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.errors = p.readAllStandardError();
    return r;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ProgramRun, FirstStartSeedsTheFolderAndWritesTheSettingsAtQuit)
{
    ASSERT_TRUE(QFileInfo(kBinary).isExecutable()) << kBinary.toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The first-run wizard asks for the operator's callsign.
    const RunResult r = runProgram(home.path(), QStringLiteral("text:G4ABC"));
    ASSERT_EQ(r.exitCode, 0) << r.errors.constData();

    for (const char* folder : {"Logs", "Data", "TPL", "Output", "Plugins"})
        EXPECT_TRUE(QFileInfo(home.filePath(QString::fromLatin1(folder))).isDir()) << folder;
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("TPL/LOG.TPL"))));

    const QByteArray ini = readFile(home.filePath(QStringLiteral("Quorvane.ini")));
    ASSERT_FALSE(ini.trimmed().isEmpty()) << "the settings file was not written back";
    // The header block, line by line (the date line is the day it was written).
    const QStringList header = qv::SettingsStore::headerLines(QDate::currentDate());
    for (const QString& line : header)
        if (!line.isEmpty() && !line.startsWith(QLatin1String("// Last Wrote"))) {
            EXPECT_TRUE(ini.contains(line.toLatin1())) << line.toStdString();
        }
    EXPECT_TRUE(ini.contains("// Last Wrote by Program - "));
    EXPECT_TRUE(ini.contains("[FILENAME]"));
    EXPECT_TRUE(ini.contains("INICreated"));
    EXPECT_TRUE(ini.contains("[MENUOPTIONS]"));
    EXPECT_TRUE(ini.contains("[LOGPAGEVIEW]"));
}

TEST(ProgramRun, SecondStartKeepsTheSettingsAndMarksTheUserKnown)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(runProgram(home.path(), QStringLiteral("text:G4ABC")).exitCode, 0);
    const RunResult second = runProgram(home.path(), QString());
    ASSERT_EQ(second.exitCode, 0) << second.errors.constData();
    const QByteArray ini = readFile(home.filePath(QStringLiteral("Quorvane.ini")));
    EXPECT_TRUE(ini.contains("[INIFILE]"));
    EXPECT_TRUE(ini.contains("INICreated"));
}

// Neither the browser plug-in with Chromium nor an OpenGL driver is mapped into
// a started program before a map or browser window opens. Runs on the platform
// the test runs on (offscreen, and xcb in its run under Xvfb).
TEST(ProgramRun, AStartMapsNeitherTheBrowserNorAnOpenGlDriver)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(runProgram(home.path(), QStringLiteral("text:G4ABC"), 0).exitCode, 0);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")));
    env.insert(QStringLiteral("QUORVANE_HOME"), home.path());
    env.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QStringLiteral("3000"));
    env.insert(QStringLiteral("QUORVANE_TIMING"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kBinary, {});
    ASSERT_TRUE(p.waitForStarted(10000));
    QByteArray said;
    while (!said.contains("quorvane ready after") && p.state() == QProcess::Running) {
        p.waitForReadyRead(200);
        said += p.readAll();
    }
    ASSERT_TRUE(said.contains("quorvane ready after")) << said.constData();
    const QByteArray maps = readFile(QStringLiteral("/proc/%1/maps").arg(p.processId()));
    ASSERT_FALSE(maps.isEmpty());
    EXPECT_TRUE(maps.contains("libQt6Widgets")) << "the maps of the program itself were read";
    for (const char* part : {"libquorvane_browser", "libQt6WebEngine", "libLLVM", "swrast_dri", "_dri.so", "libGLX_mesa"})
        EXPECT_FALSE(maps.contains(part)) << part;
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << said.constData() << p.readAll().constData();
}

// With QUORVANE_TIMING the program says when its frame is first shown, on the
// monotonic clock a timing script samples the process's CPU time by.
TEST(ProgramRun, TheTimingSaysWhenTheFrameIsFirstShownOnTheMonotonicClock)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(runProgram(home.path(), QStringLiteral("text:G4ABC"), 0).exitCode, 0);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")));
    env.insert(QStringLiteral("QUORVANE_HOME"), home.path());
    env.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QStringLiteral("0"));
    env.insert(QStringLiteral("QUORVANE_TIMING"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const qint64 before = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    p.start(kBinary, {});
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(p.waitForFinished(60000));
    clock_gettime(CLOCK_MONOTONIC, &now);
    const qint64 after = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000 + 1;
    ASSERT_EQ(p.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(p.readAll());
    const QRegularExpressionMatch mapped =
        QRegularExpression(QStringLiteral("quorvane frame mapped after (\\d+) ms, monotonic (\\d+) ms")).match(said);
    ASSERT_TRUE(mapped.hasMatch()) << said.toStdString();
    EXPECT_GE(mapped.captured(2).toLongLong(), before) << said.toStdString();
    EXPECT_LE(mapped.captured(2).toLongLong(), after) << said.toStdString();
    EXPECT_LE(mapped.captured(1).toLongLong(), after - before) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("quorvane ready after"))) << said.toStdString();
}

namespace {

// A copy of the program left running in a folder until the test ends it.
struct RunningCopy {
    QProcess p;
    QByteArray said;
    bool start(const QString& home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUORVANE_HOME"), home);
        env.insert(QStringLiteral("QUORVANE_TIMING"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(kBinary, {});
        if (!p.waitForStarted(10000))
            return false;
        QDeadlineTimer deadline(120000);
        while (!said.contains("quorvane ready after") && p.state() == QProcess::Running && !deadline.hasExpired()) {
            p.waitForReadyRead(200);
            said += p.readAll();
        }
        return said.contains("quorvane ready after");
    }
    ~RunningCopy()
    {
        if (p.state() != QProcess::NotRunning) {
            ::kill(pid_t(p.processId()), SIGCONT);
            p.kill();
            p.waitForFinished(30000);
        }
    }
};

} // namespace

// A second start on a program folder in use says so, offers to bring the
// running copy forward, and ends without touching the folder's settings; a
// running copy that does not answer is named; once the first copy is gone (even
// killed), the folder starts as usual.
TEST(ProgramRun, ASecondCopyOnTheSameFolderSaysSoAndEndsWithoutWriting)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(runProgram(home.path(), QStringLiteral("text:G4ABC"), 0).exitCode, 0);
    RunningCopy first;
    ASSERT_TRUE(first.start(home.path())) << first.said.constData();
    const QString ini = home.filePath(QStringLiteral("Quorvane.ini"));
    const QByteArray before = readFile(ini);
    const QDateTime writtenBefore = QFileInfo(ini).lastModified();

    const RunResult second = runProgram(home.path(), QStringLiteral("Yes"));
    EXPECT_EQ(second.exitCode, 0) << second.errors.constData();
    const QByteArray pid = QByteArray::number(first.p.processId());
    const QByteArray told = QByteArray("quorvane message [Quorvane is already running] Quorvane is already running on this "
                                       "program folder (")
        + home.path().toUtf8() + ", process " + pid + ")";
    EXPECT_TRUE(second.errors.contains(told))
        << second.errors.constData();
    EXPECT_TRUE(second.errors.contains("Bring the running copy to the front? -> Yes")) << second.errors.constData();
    // The first copy answered the call forward.
    EXPECT_FALSE(second.errors.contains("did not answer")) << second.errors.constData();
    EXPECT_FALSE(second.errors.contains("quorvane ready after"));
    EXPECT_EQ(readFile(ini), before);
    EXPECT_EQ(QFileInfo(ini).lastModified(), writtenBefore);

    // A first copy that hangs: the second one says so rather than wait.
    ASSERT_EQ(::kill(pid_t(first.p.processId()), SIGSTOP), 0);
    const RunResult third = runProgram(home.path(), QStringLiteral("Yes"));
    ::kill(pid_t(first.p.processId()), SIGCONT);
    EXPECT_EQ(third.exitCode, 0) << third.errors.constData();
    const QByteArray noAnswer = QByteArray("The running copy of Quorvane (process ") + pid + ") did not answer.";
    EXPECT_TRUE(third.errors.contains(noAnswer))
        << third.errors.constData();
    EXPECT_EQ(readFile(ini), before);

    // A copy that died leaves its lock behind; the next start takes the folder.
    first.p.kill();
    ASSERT_TRUE(first.p.waitForFinished(30000));
    const RunResult after = runProgram(home.path(), QString());
    EXPECT_EQ(after.exitCode, 0) << after.errors.constData();
    EXPECT_FALSE(after.errors.contains("already running")) << after.errors.constData();
    EXPECT_GT(QFileInfo(ini).lastModified(), writtenBefore);
}
