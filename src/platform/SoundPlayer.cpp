/*
 * Keeps the program's alert player, a Qt Multimedia one unless another was installed. It plays
 * through one QSoundEffect that is made on the first play and then reused, so a new sound stops
 * the one playing.
 */
#include "platform/SoundPlayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace qv {

namespace {
std::shared_ptr<SoundPlayer>& installedPlayer()
{
    static std::shared_ptr<SoundPlayer> player;
    return player;
}
} // namespace

SoundPlayer& SoundPlayer::instance()
{
    auto& p = installedPlayer();
    if (!p)
        p = std::make_shared<MultimediaSoundPlayer>();
    return *p;
}

void SoundPlayer::install(std::shared_ptr<SoundPlayer> player)
{
    installedPlayer() = std::move(player);
}

MultimediaSoundPlayer::MultimediaSoundPlayer() = default;
MultimediaSoundPlayer::~MultimediaSoundPlayer() = default;

bool MultimediaSoundPlayer::outputAvailable()
{
    // Asked once: on a machine without sound hardware QSoundEffect would only
    // complain on every alert.
    if (outputChecked_ < 0)
        outputChecked_ = QMediaDevices::defaultAudioOutput().isNull() ? 0 : 1;
    return outputChecked_ == 1;
}

void MultimediaSoundPlayer::play(const QString& filePath)
{
    if (filePath.isEmpty() || !QFileInfo(filePath).isFile() || !outputAvailable())
        return;
    if (!effect_)
        effect_ = std::make_unique<QSoundEffect>();
    const QUrl source = QUrl::fromLocalFile(filePath);
    if (effect_->isPlaying())
        effect_->stop();
    // The source is reset only when the file changes, so repeating one alert reuses the sound
    // already loaded.
    if (effect_->source() != source)
        effect_->setSource(source);
    effect_->play();
}

void MultimediaSoundPlayer::stop()
{
    if (effect_)
        effect_->stop();
}

} // namespace qv
