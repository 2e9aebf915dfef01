#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSoundEffect;

namespace qv {

// Plays alert sounds. The program uses Qt Multimedia; tests install a silent
// player that only records what it was asked to play.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Starts playing a sound file and returns at once. A missing file or a
    // failure to play is not reported: an alert that cannot sound is dropped.
    virtual void play(const QString& filePath) = 0;
    virtual void stop() = 0;

    static SoundPlayer& instance();
    // Installs another player (tests); nullptr restores the Qt Multimedia one.
    static void install(std::shared_ptr<SoundPlayer> player);
};

// Qt Multimedia's QSoundEffect (uncompressed WAV, low latency). Without an audio
// output (a headless machine) it plays nothing.
class MultimediaSoundPlayer : public SoundPlayer {
public:
    MultimediaSoundPlayer();
    ~MultimediaSoundPlayer() override;
    void play(const QString& filePath) override;
    void stop() override;

private:
    bool outputAvailable();

    std::unique_ptr<QSoundEffect> effect_;
    int outputChecked_ = -1; // -1 not yet asked, 0 none, 1 present
};

// Plays nothing; remembers every file it was asked to play, in order.
class SilentSoundPlayer : public SoundPlayer {
public:
    void play(const QString& filePath) override { played_.append(filePath); }
    void stop() override { ++stops_; }

    const QStringList& played() const { return played_; }
    int stops() const { return stops_; }
    void clear() { played_.clear(); stops_ = 0; }

private:
    QStringList played_;
    int stops_ = 0;
};

} // namespace qv
