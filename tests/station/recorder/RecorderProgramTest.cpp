// The recorder in the running program with a sound server of its own: a 700 Hz
// tone played into the server is what Alt+Enter records and Enter stops, into a
// WAV file in Output that sox reads as 700 Hz; the maximum time stops a take by
// itself; "&Save" keeps it under the name chosen. Failures on the write path
// (Output unusable, the disk full) stop the take, keep what was recorded and
// tell the operator.
#include "../../app/ProgramFixture.h"
#include "../PrivatePulse.h"
#include "station/recorder/Recorder.h"
#include "station/ui/RecorderWindow.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace qv;

namespace {

// One sound server for the process; ctest runs each test in its own.
class SoundServer : public ::testing::Environment {
public:
    void SetUp() override { pulse = std::make_unique<test::PrivatePulse>(); }
    void TearDown() override { pulse.reset(); }
    static inline std::unique_ptr<test::PrivatePulse> pulse;
};
[[maybe_unused]] ::testing::Environment* const kSoundServer = ::testing::AddGlobalTestEnvironment(new SoundServer);

class RecorderProgram : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(SoundServer::pulse && SoundServer::pulse->ok()) << "pulseaudio could not start";
    }
    void TearDown() override
    {
        SoundServer::pulse->stopTone();
        ProgramTest::TearDown();
    }
    RecorderWindow* window() const { return frame_->findChild<RecorderWindow*>(QStringLiteral("frmRecorder")); }
    template <class W>
    W* in(const char* name) const
    {
        return window() ? window()->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }
    QString mode() const { return in<QLabel>("ModeLabel")->text(); }
    QString shownFile() const { return folder_.file(QStringLiteral("Output/")) + in<QLabel>("FileLabel")->text(); }
    void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }
    void altEnter() { QTest::keyClick(window(), Qt::Key_Return, Qt::AltModifier); }
    void enter() { QTest::keyClick(window(), Qt::Key_Return); }
    bool waitForMode(const char* text, int ms)
    {
        return QTest::qWaitFor([&] { return window() && mode() == QLatin1String(text); }, ms);
    }
    void openRecorder()
    {
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuRecorder"));
        ASSERT_NE(window(), nullptr);
        ASSERT_EQ(mode(), QStringLiteral("STOPPED"));
        EXPECT_FALSE(in<QLabel>("lblNoSound")->isVisible());
    }
};

TEST_F(RecorderProgram, AltEnterRecordsTheToneEnterStopsAndTheMaximumTimeStopsByItself)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(openRecorder());
    const QString name = in<QLabel>("FileLabel")->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}_\\d{4}\\.wav$")).match(name).hasMatch()) << name.toStdString();
    ASSERT_TRUE(SoundServer::pulse->startTone(700, 120));

    altEnter();
    ASSERT_EQ(mode(), QStringLiteral("RECORDING"));
    EXPECT_EQ(in<QLabel>("ModeLabel")->palette().color(QPalette::WindowText), QColor(Qt::red));
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>("Text1")->text().toInt() >= 3; }, 20000))
        << in<QLineEdit>("Text1")->text().toStdString();
    enter();
    EXPECT_EQ(mode(), QStringLiteral("STOPPED"));
    EXPECT_EQ(in<QLabel>("ModeLabel")->palette().color(QPalette::WindowText), QColor(Qt::black));
    const test::SoxReading take = test::soxRead(shownFile());
    ASSERT_TRUE(take.read) << shownFile().toStdString();
    EXPECT_NEAR(take.hz, 700, 15);
    EXPECT_GE(take.seconds, 2.5);
    EXPECT_LE(take.seconds, 8.0);
    EXPECT_EQ(in<QLineEdit>("Text1")->text().toInt(), qRound(take.seconds));

    // Enter plays the take from the start; it stops by itself at its end.
    enter();
    EXPECT_EQ(mode(), QStringLiteral("PLAYING"));
    ASSERT_TRUE(waitForMode("STOPPED", 30000)) << mode().toStdString();

    // A maximum of 10 seconds: the take stops by itself after 10 seconds and
    // the bar stands full.
    ASSERT_NO_FATAL_FAILURE(retype(in<QLineEdit>("txtRecordTime"), QStringLiteral("10")));
    EXPECT_EQ(in<QProgressBar>("ProgressBar1")->maximum(), 10000);
    altEnter();
    ASSERT_EQ(mode(), QStringLiteral("RECORDING"));
    ASSERT_TRUE(waitForMode("STOPPED", 40000)) << mode().toStdString();
    auto* bar = in<QProgressBar>("ProgressBar1");
    EXPECT_GE(bar->maximum(), 10000);
    EXPECT_EQ(bar->value(), bar->maximum());
    const test::SoxReading limited = test::soxRead(shownFile());
    EXPECT_NEAR(limited.seconds, 10.0, 0.5);
    EXPECT_NEAR(limited.hz, 700, 15);

    // "&Save" keeps the take under the name chosen; the next take gets a new file.
    const QString chosen = folder_.file(QStringLiteral("Output/cq contest.wav"));
    const QString dated = shownFile();
    prompter_->answerSaveFile(chosen);
    click(in<QPushButton>("Command1"));
    const test::SoxReading saved = test::soxRead(chosen);
    ASSERT_TRUE(saved.read);
    EXPECT_NEAR(saved.seconds, 10.0, 0.5);
    EXPECT_NEAR(saved.hz, 700, 15);
    EXPECT_FALSE(QFile::exists(dated)) << "moved, not copied";
    EXPECT_EQ(mode(), QStringLiteral("STOPPED"));
    EXPECT_NE(in<QLabel>("FileLabel")->text(), QStringLiteral("cq contest.wav"));
    EXPECT_FALSE(QFile::exists(shownFile())) << "the new file is made when it records";
    // The time kept for the next start.
    window()->close();
    EXPECT_EQ(GetINIValue(QStringLiteral("RLength"), QStringLiteral("RECORDER")), QStringLiteral("10"));
}

TEST_F(RecorderProgram, ACancelledSaveKeepsTheTakeAndTheNextTakeGetsItsOwnFile)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(openRecorder());
    ASSERT_TRUE(SoundServer::pulse->startTone(700, 120));
    altEnter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window()->recorder().positionMs() >= 1500; }, 20000));
    altEnter();
    ASSERT_EQ(mode(), QStringLiteral("STOPPED"));
    const QString first = shownFile();
    const qint64 size = QFileInfo(first).size();
    ASSERT_GT(size, 44);

    prompter_->cancelSaveFile();
    click(in<QPushButton>("Command1"));
    EXPECT_EQ(QFileInfo(first).size(), size) << "the take stays where it was recorded";
    const QString second = shownFile();
    ASSERT_NE(second, first);
    const QString stem = QFileInfo(first).completeBaseName();
    if (QFileInfo(second).completeBaseName().startsWith(stem)) {
        EXPECT_EQ(QFileInfo(second).fileName(), stem + QStringLiteral("_2.wav"));
    }
    altEnter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window()->recorder().positionMs() >= 1000; }, 20000));
    enter();
    EXPECT_EQ(QFileInfo(first).size(), size) << "the second take left the first alone";
    EXPECT_NEAR(test::soxRead(second).hz, 700, 15);

    // "Open" on something that is no recording: said, nothing open, the keys do nothing.
    const QString notes = folder_.file(QStringLiteral("Output/notes.wav"));
    folder_.write(QStringLiteral("Output/notes.wav"), "QSO notes, not a sound");
    window()->chooseFile = [&](const QString&, const QString&, const QString&, const QString&) { return notes; };
    prompter_->clear();
    click(in<QPushButton>("Command2"));
    ASSERT_FALSE(shownTexts().isEmpty());
    EXPECT_EQ(shownTexts().last(), QStringLiteral("notes.wav is not a WAV recording."));
    EXPECT_TRUE(in<QLabel>("FileLabel")->text().isEmpty());
    altEnter();
    enter();
    EXPECT_NE(mode(), QStringLiteral("RECORDING"));
    EXPECT_EQ(folder_.read(QStringLiteral("Output/notes.wav")), QByteArray("QSO notes, not a sound"));

    // "Open" on the first take plays it.
    window()->chooseFile = [&](const QString&, const QString&, const QString&, const QString&) { return first; };
    click(in<QPushButton>("Command2"));
    EXPECT_EQ(shownFile(), first);
    enter();
    EXPECT_EQ(mode(), QStringLiteral("PLAYING"));
    ASSERT_TRUE(waitForMode("STOPPED", 30000));
}

TEST_F(RecorderProgram, AnOutputThatCannotBeWrittenIsNamedAndAFullDiskKeepsWhatWasRecorded)
{
    ASSERT_TRUE(firstStart());
    ASSERT_TRUE(SoundServer::pulse->startTone(700, 120));
    // Output is a file here, not a folder.
    const QString output = folder_.file(QStringLiteral("Output"));
    ASSERT_TRUE(QDir(output).removeRecursively());
    folder_.write(QStringLiteral("Output"), "in the way");
    ASSERT_NO_FATAL_FAILURE(openRecorder());
    prompter_->clear();
    altEnter();
    EXPECT_EQ(mode(), QStringLiteral("STOPPED"));
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts().first().startsWith(QStringLiteral("Cannot record to ") + QDir::toNativeSeparators(output)))
        << shownTexts().first().toStdString();
    window()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window() == nullptr; }, 5000));

    // Output on a disk with room for about a second and a half.
    test::SmallDisk disk(QStringLiteral("64k"));
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk: " << disk.error().toStdString();
    ASSERT_TRUE(QFile::remove(output));
    ASSERT_TRUE(QFile::link(disk.path(), output));
    ASSERT_NO_FATAL_FAILURE(openRecorder());
    prompter_->clear();
    altEnter();
    ASSERT_EQ(mode(), QStringLiteral("RECORDING"));
    ASSERT_TRUE(waitForMode("STOPPED", 20000)) << "the full disk stops the take";
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts().first().startsWith(QLatin1String("The recording could not be written completely")))
        << shownTexts().first().toStdString();
    const test::SoxReading kept = test::soxRead(shownFile());
    ASSERT_TRUE(kept.read);
    EXPECT_GT(kept.seconds, 0.5);
    EXPECT_NEAR(kept.hz, 700, 15);
    window()->close();
}

} // namespace
