// The recorder on a computer without a sound server: Tools > "&Recorder" opens
// the window, which says NOT READY and why; Alt+Enter and Enter tell the
// operator instead of pretending to record, and no file is written.
#include "../app/ProgramFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace qv;

namespace {

// No test of this program has a sound server: the server named is a socket
// that does not exist, whatever the computer running the tests has.
class NoSoundServer : public ::testing::Environment {
public:
    void SetUp() override
    {
        qputenv("PULSE_SERVER", (dir_.path() + QStringLiteral("/no-server")).toLocal8Bit());
    }
    QTemporaryDir dir_;
};
[[maybe_unused]] ::testing::Environment* const kNoSoundServer = ::testing::AddGlobalTestEnvironment(new NoSoundServer);

class RecorderNoSound : public test::ProgramTest {
protected:
    QWidget* recorderWindow() const { return frame_->findChild<QWidget*>(QStringLiteral("frmRecorder")); }
};

TEST_F(RecorderNoSound, SaysNotReadyAndWhyAndWritesNothing)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuRecorder"));
    QWidget* w = recorderWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Recorder"));
    EXPECT_TRUE(w->isVisible());
    auto* mode = w->findChild<QLabel*>(QStringLiteral("ModeLabel"));
    EXPECT_EQ(mode->text(), QStringLiteral("NOT READY"));
    auto* why = w->findChild<QLabel*>(QStringLiteral("lblNoSound"));
    EXPECT_TRUE(why->isVisible());
    EXPECT_TRUE(why->text().startsWith(QLatin1String("No sound device"))) << why->text().toStdString();
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtRecordTime"))->text(), QStringLiteral("60"));

    prompter_->clear();
    QTest::keyClick(w->findChild<QLineEdit*>(QStringLiteral("txtRecordTime")), Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(mode->text(), QStringLiteral("NOT READY"));
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts().first().startsWith(QLatin1String("No sound device"))) << shownTexts().first().toStdString();
    QTest::keyClick(w, Qt::Key_Enter);
    EXPECT_EQ(mode->text(), QStringLiteral("NOT READY"));
    EXPECT_EQ(shownTexts().size(), 2);
    EXPECT_TRUE(QDir(folder_.file(QStringLiteral("Output"))).entryList({QStringLiteral("*.wav")}).isEmpty());

    // The maximum time typed is kept for the next time.
    auto* max = w->findChild<QLineEdit*>(QStringLiteral("txtRecordTime"));
    ASSERT_NO_FATAL_FAILURE(retype(max, QStringLiteral("45")));
    w->close();
    EXPECT_EQ(GetINIValue(QStringLiteral("RLength"), QStringLiteral("RECORDER")), QStringLiteral("45"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorderWindow() == nullptr; }, 5000));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuRecorder"));
    ASSERT_NE(recorderWindow(), nullptr);
    EXPECT_EQ(recorderWindow()->findChild<QLineEdit*>(QStringLiteral("txtRecordTime"))->text(), QStringLiteral("45"));
}

} // namespace
