// The program killed during its first session starts again where the operator left it.
#include "ProgramFixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

using namespace qv;

namespace {
const QString kBinary = QStringLiteral(QV_BINARY_DIR "/src/app/quorvane");

class CrashRecovery : public test::ProgramTest {};
} // namespace

TEST_F(CrashRecovery, AKillRightAfterTheFirstRunWizardKeepsTheLogAndTheOperator)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUORVANE_HOME"), folder_.path());
    // The scripted answers let the first-run wizard finish with no one at the keyboard, and G4ABC
    // is the callsign the checks after the restart expect.
    env.insert(QStringLiteral("QUORVANE_PROMPT_ANSWERS"), QStringLiteral("Yes|text:G4ABC"));
    p.setProcessEnvironment(env);
    p.start(kBinary, {});
    ASSERT_TRUE(p.waitForStarted());
    // The wizard has made the log once the settings file names it.
    bool written = false;
    // Polls every 20 ms for at most 60 s and stops early if the process exits on its own; in that
    // case written stays false and the assertion prints the process's stderr.
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired() && p.state() == QProcess::Running;) {
        if (folder_.read(QStringLiteral("Quorvane.ini")).contains("LogDBName=G4ABC.LOG")) {
            written = true;
            break;
        }
        QTest::qWait(20);
    }
    p.kill();   // SIGKILL: no shut-down runs
    p.waitForFinished();
    ASSERT_TRUE(written) << p.readAllStandardError().constData();

    // The fixture's start reuses the same folder, so it must find the operator, the log table and
    // no repeated first-time question.
    ASSERT_TRUE(start());
    EXPECT_EQ(userConfig().identity.OperatorCallsign, QStringLiteral("G4ABC"));
    EXPECT_EQ(logContext().LogTableName, QStringLiteral("LOG"));
    EXPECT_TRUE(frame_->windowTitle().contains(QStringLiteral("G4ABC"))) << frame_->windowTitle().toStdString();
    for (const QString& shown : shownTexts())
        EXPECT_FALSE(shown.contains(QStringLiteral("FIRST TIME USER"))) << shown.toStdString();
}
