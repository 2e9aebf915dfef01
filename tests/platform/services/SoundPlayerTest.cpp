#include "platform/SoundPlayer.h"

#include <QTemporaryDir>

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
    // nor crash, whatever the file.
    QTemporaryDir dir;
    MultimediaSoundPlayer player;
    player.play(QString());
    player.play(dir.filePath(QStringLiteral("missing.wav")));
    player.play(QStringLiteral(QV_TEST_DATA_DIR "/pip.wav"));
    player.play(QStringLiteral(QV_TEST_DATA_DIR "/pip.wav"));
    player.stop();
    SUCCEED();
}
