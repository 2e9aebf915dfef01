/*
 * Checks PlaySoundFile, which plays <name>.wav from the PicSnd folder through an installable
 * SoundPlayer, and only while SoundOn reports true. SilentSound records what would have been
 * played. On destruction it removes both the player and any sound-on source the test set.
 */
#include "convert/SystemSound.h"

#include "platform/SoundPlayer.h"
#include "settings/SettingsStore.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

struct SilentSound {
    SilentSound()
    {
        SoundPlayer::install(player);
    }
    ~SilentSound()
    {
        SoundPlayer::install(nullptr);
        setSoundOnSource({});
    }
    std::shared_ptr<SilentSoundPlayer> player = std::make_shared<SilentSoundPlayer>();
};

} // namespace

TEST(PlaySoundFile, PlaysFromPicSndOnlyWhileSoundsAreOn)
{
    test::TempProgramFolder folder;
    folder.write(QStringLiteral("PicSnd/pip.wav"), "RIFF");
    SilentSound sound;

    bool on = false;
    // The callback is read on each call, so flipping on later takes effect without setting the
    // source again.
    setSoundOnSource([&] { return on; });
    PlaySoundFile(QStringLiteral("pip"));
    EXPECT_TRUE(sound.player->played().isEmpty());

    on = true;
    PlaySoundFile(QStringLiteral("pip"));
    PlaySoundFile(QString());
    PlaySoundFile(QStringLiteral("missing"));      // the player drops what it cannot find
    PlaySoundFile(QStringLiteral("../Quorvane"));  // no folder parts in a sound name
    PlaySoundFile(QStringLiteral("x/y"));
    // The empty name and names with a folder part never reach the player; a missing file still
    // does.
    EXPECT_EQ(sound.player->played(), (QStringList{folder.file(QStringLiteral("PicSnd/pip.wav")),
                                          folder.file(QStringLiteral("PicSnd/missing.wav"))}));
}

TEST(PlaySoundFile, FindsTheFolderWithoutRegardToCase)
{
    test::TempProgramFolder folder;
    folder.write(QStringLiteral("PICSND/Alert.wav"), "RIFF");
    SilentSound sound;
    setSoundOnSource([] { return true; });
    PlaySoundFile(QStringLiteral("Alert"));
    EXPECT_EQ(sound.player->played(), QStringList{folder.file(QStringLiteral("PICSND/Alert.wav"))});
}

TEST(PlaySoundFile, WithoutTheMainWindowTheStoredMarkDecides)
{
    test::TempProgramFolder folder;
    SilentSound sound;
    // With no sound-on source set, SoundOn reads SoundsON in MENUOPTIONS, which is off after a
    // reset and on for "-1".
    settingsStore().reset();
    EXPECT_FALSE(SoundOn());
    PlaySoundFile(QStringLiteral("pip"));
    EXPECT_TRUE(sound.player->played().isEmpty());

    SetINIValue(QStringLiteral("-1"), QStringLiteral("SoundsON"), QStringLiteral("MENUOPTIONS"));
    EXPECT_TRUE(SoundOn());
    PlaySoundFile(QStringLiteral("pip"));
    EXPECT_EQ(sound.player->played().size(), 1);
    settingsStore().reset();
}
