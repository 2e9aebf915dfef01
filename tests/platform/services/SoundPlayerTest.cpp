#include "platform/SoundPlayer.h"
#include "support/Heartbeat.h"
#include "support/WaitFor.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qv;

TEST(SoundPlayer, SilentPlayerRecordsWhatItWasAskedToPlay)
{
    auto silent = std::make_shared<SilentSoundPlayer>();
    SoundPlayer::install(silent);
    SoundPlayer::instance().play(QStringLiteral("/x/PicSnd/pip.wav"));
    SoundPlayer::instance().play(QStringLiteral("/x/PicSnd/newone.wav"));
    SoundPlayer::instance().stop();
    EXPECT_EQ(silent->played(), (QStringList{QStringLiteral("/x/PicSnd/pip.wav"), QStringLiteral("/x/PicSnd/newone.wav")}));
    EXPECT_EQ(silent->stops(), 1);
    SoundPlayer::install(nullptr);
}

TEST(SoundPlayer, MultimediaPlayerSurvivesMissingFilesAndNoAudioOutput)
{
    // Headless: there may be no audio output at all. Playing must neither block
    // nor crash, whatever the file, and the program goes on answering.
    QTemporaryDir dir;
    test::Heartbeat beat;
    MultimediaSoundPlayer player;
    player.play(QString());
    player.play(dir.filePath(QStringLiteral("missing.wav")));
    player.play(dir.path());   // a folder, not a sound
    player.play(QStringLiteral(QV_TEST_DATA_DIR "/pip.wav"));
    player.play(QStringLiteral(QV_TEST_DATA_DIR "/pip.wav"));
    player.stop();
    player.stop();
    // Events posted after the alerts are still handled, promptly.
    const auto answers = [&beat] {
        bool answered = false;
        QTimer::singleShot(0, [&answered] { answered = true; });
        EXPECT_TRUE(test::waitFor([&] { return answered; }, 5000));
        EXPECT_LT(beat.longestGapMs(), 2000);
    };
    answers();
    // And the player still takes an alert after all that, as promptly.
    player.play(QStringLiteral(QV_TEST_DATA_DIR "/pip.wav"));
    answers();
    player.stop();
    answers();
}
