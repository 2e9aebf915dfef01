#pragma once

#include "station/recorder/WavFile.h"

#include <QObject>
#include <QString>

#include <memory>

class QDateTime;

namespace qv::recorder {

// The station's sound recorder: one file open at a time, recorded from the
// default sound input into a WAV file written as it records (so nothing is lost
// when the program stops), played back through the default sound output.
// Its state is one of the mode numbers below; without any sound device it is
// NOT READY and neither records nor plays.
class Recorder : public QObject {
    Q_OBJECT
public:
    enum Mode { NotReady = 524, Stopped = 525, Playing = 526, Recording = 527, Seeking = 528, Paused = 529, Ready = 530 };

    // "NOT READY", "STOPPED", ...; "Unknown error <n>" for any other number.
    static QString modeText(int mode);
    // A new recording's path in folder: the local date and time "yyyyMMdd_hhmm.wav";
    // when that file exists already (a second recording in the same minute)
    // "_2", "_3", ... is added before the extension.
    static QString newFileName(const QString& folder, const QDateTime& local);

    explicit Recorder(QObject* parent = nullptr);
    ~Recorder() override;

    // Opens path (an existing WAV file or the name a recording will get). False
    // with lastError() when path holds something that is no playable WAV file.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return open_; }
    QString fileName() const { return path_; }

    void play();    // from the position
    void record();  // a new take from the start, over what the file held
    void stop();
    void prev();    // back to the start

    // Keeps the recording under target (the chosen name) and closes. False with
    // the reason when there is nothing recorded or it cannot be written there.
    bool saveAs(const QString& target, QString* error);

    int mode() const { return mode_; }
    QString modeText() const { return modeText(mode_); }
    qint64 lengthMs() const;
    qint64 positionMs() const;
    QString lastError() const { return lastError_; }

Q_SIGNALS:
    void playStarted();
    void recordStarted();
    // Every tenth of a second while playing or recording, and when either ends.
    void statusUpdate();
    // Something went wrong; the text says what, for the operator.
    void failed(const QString& text);

private:
    struct Audio;
    void fail(const QString& text);
    void finishRecording();
    void finishPlaying(qint64 atMs);
    void tick();

    std::unique_ptr<Audio> audio_;
    QString path_;
    bool open_ = false;
    int mode_ = NotReady;
    WavInfo info_;
    qint64 positionMs_ = 0;
    QString lastError_;
};

} // namespace qv::recorder
