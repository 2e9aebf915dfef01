/*
 * Records from the default sound input to a WAV file and plays it back through the default output,
 * with Qt Multimedia moving the samples. WavTake streams captured bytes to disk and rewrites the
 * 44-byte header with the final size when a take ends. WavPlayback hands the sink the data section
 * from a chosen byte on. Recorder holds the mode, the file path and its WavInfo; open() must come
 * before record() or play(). A 100 ms ticker watches write errors, device errors and the end of
 * playback, emitting statusUpdate for the window, and stop() finishes whichever of recording or
 * playing is running.
 */
#include "station/recorder/Recorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTimer>

namespace qv::recorder {

// The recorder's own file devices, named (not file-local) because its Audio
// part holds them.
namespace wavio {

// What the sound input writes into: the samples go straight to the file, the
// header is written again with the sizes when the take ends.
class WavTake : public QIODevice {
public:
    // Writes a header with zero data size first, so the file is a WAV from the start; finish()
    // puts in the real sizes.
    bool begin(const QString& path, const WavFormat& f, QString* error)
    {
        format_ = f;
        bytes_ = 0;
        writeError_.clear();
        file_.setFileName(path);
        // Unbuffered: a disk that fills up fails the very write, and what did
        // reach the disk is counted exactly.
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            *error = file_.errorString();
            return false;
        }
        if (file_.write(wavHeader(f, 0)) != 44) {
            *error = file_.errorString();
            file_.close();
            return false;
        }
        return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // Writes the sizes into the header and closes; false when the file could
    // not take them.
    bool finish()
    {
        // A take never begun, or already finished, only reports whether a write failed earlier.
        if (!file_.isOpen())
            return writeError_.isEmpty();
        close();
        // Every step must succeed: flush, seek to 0, a full 44-byte header and a final flush. For
        // example, 10 s of 22050 Hz mono 16-bit writes 441000 into the header as the data size.
        bool ok = file_.flush() && file_.seek(0) && file_.write(wavHeader(format_, bytes_)) == 44 && file_.flush();
        if (!ok && writeError_.isEmpty())
            writeError_ = file_.errorString();
        file_.close();
        return ok && writeError_.isEmpty();
    }
    qint64 bytes() const { return bytes_; }
    QString writeError() const { return writeError_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 n) override
    {
        // Data after a failure is reported as written and dropped; tick then ends the take.
        if (!writeError_.isEmpty())
            return n;  // already failed: the take is stopped on the next tick
        // Whole frames only, so that the samples stay aligned.
        const qint64 w = file_.write(data, n);
        if (w != n) {
            writeError_ = file_.errorString();
            // On a short write only whole frames are counted: with 2-byte frames, w = 1001 counts
            // 1000.
            if (w > 0)
                bytes_ += w - w % format_.bytesPerFrame();
            return n;
        }
        bytes_ += n;
        return n;
    }

private:
    QFile file_;
    WavFormat format_;
    qint64 bytes_ = 0;
    QString writeError_;
};

// The samples of a WAV file from a point on, for the sound output to read.
class WavPlayback : public QIODevice {
public:
    bool begin(const QString& path, const WavInfo& info, qint64 fromBytes, QString* error)
    {
        file_.setFileName(path);
        if (!file_.open(QIODevice::ReadOnly)) {
            *error = file_.errorString();
            return false;
        }
        // end_ stops reading at the end of the data section, so anything after it in the file is
        // never played.
        end_ = info.dataOffset + info.dataBytes;
        if (!file_.seek(info.dataOffset + fromBytes)) {
            *error = file_.errorString();
            return false;
        }
        return open(QIODevice::ReadOnly);
    }
    bool atEnd() const override { return file_.pos() >= end_; }
    qint64 bytesAvailable() const override { return qMax<qint64>(0, end_ - file_.pos()) + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 n) override
    {
        const qint64 left = end_ - file_.pos();
        if (left <= 0)
            return 0;
        return file_.read(data, qMin(n, left));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile file_;
    qint64 end_ = 0;
};

} // namespace wavio

using wavio::WavPlayback;
using wavio::WavTake;

namespace {

// Int16 and any format not listed map to 16 bits; Float maps to 32 bits with isFloat set.
WavFormat wavFormatOf(const QAudioFormat& a)
{
    WavFormat f;
    f.sampleRate = a.sampleRate();
    f.channels = a.channelCount();
    switch (a.sampleFormat()) {
    case QAudioFormat::UInt8: f.bitsPerSample = 8; break;
    case QAudioFormat::Int32: f.bitsPerSample = 32; break;
    case QAudioFormat::Float: f.bitsPerSample = 32; f.isFloat = true; break;
    default: f.bitsPerSample = 16; break;
    }
    return f;
}

// The inverse of wavFormatOf; any width other than 8 or 32 bits becomes Int16.
QAudioFormat audioFormatOf(const WavFormat& f)
{
    QAudioFormat a;
    a.setSampleRate(f.sampleRate);
    a.setChannelCount(f.channels);
    if (f.isFloat)
        a.setSampleFormat(QAudioFormat::Float);
    else if (f.bitsPerSample == 8)
        a.setSampleFormat(QAudioFormat::UInt8);
    else if (f.bitsPerSample == 32)
        a.setSampleFormat(QAudioFormat::Int32);
    else
        a.setSampleFormat(QAudioFormat::Int16);
    return a;
}

// Indexed by mode minus NotReady, so the order must follow the mode values from NotReady to Ready.
const char* const kModeTexts[] = {"NOT READY", "STOPPED", "PLAYING", "RECORDING", "SEEKING", "PAUSED", "READY"};

const QString kNoDevice = QStringLiteral(
    "No sound device: the sound server (PulseAudio) is not running or has no input, so nothing can be recorded or played.");

} // namespace

struct Recorder::Audio {
    QTimer ticker;
    std::unique_ptr<QAudioSource> source;
    std::unique_ptr<QAudioSink> sink;
    WavTake take;
    WavPlayback playback;
    qint64 playFromMs = 0;
};

QString Recorder::modeText(int mode)
{
    if (mode >= NotReady && mode <= Ready)
        return QString::fromLatin1(kModeTexts[mode - NotReady]);
    return QStringLiteral("Unknown error ") + QString::number(mode);
}

QString Recorder::newFileName(const QString& folder, const QDateTime& local)
{
    // If "<stem>.wav" exists, "<stem>_2.wav", "<stem>_3.wav" and so on are tried until a name is
    // free; the stem is the local time to the minute.
    const QString stem = QDir(folder).filePath(local.toString(QStringLiteral("yyyyMMdd_hhmm")));
    QString path = stem + QStringLiteral(".wav");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".wav");
    return path;
}

Recorder::Recorder(QObject* parent) : QObject(parent), audio_(std::make_unique<Audio>())
{
    audio_->ticker.setInterval(100);
    connect(&audio_->ticker, &QTimer::timeout, this, [this] { tick(); });
}

Recorder::~Recorder()
{
    // Stopping first lets a running take rewrite its header with the final size.
    stop();
}

void Recorder::fail(const QString& text)
{
    lastError_ = text;
    Q_EMIT failed(text);
}

bool Recorder::open(const QString& path)
{
    close();
    lastError_.clear();
    info_ = WavInfo();
    positionMs_ = 0;
    // An existing file must read as WAV, or nothing is held; a missing file is accepted as the
    // target of a new recording.
    if (QFileInfo::exists(path)) {
        QString why;
        if (!readWavInfo(path, &info_, &why)) {
            info_ = WavInfo();
            fail(QFileInfo(path).fileName() + QLatin1Char(' ') + why + QLatin1Char('.'));
            return false;
        }
    }
    path_ = path;
    open_ = true;
    // NotReady only when there is neither a default input nor a default output.
    mode_ = QMediaDevices::defaultAudioInput().isNull() && QMediaDevices::defaultAudioOutput().isNull() ? NotReady : Stopped;
    return true;
}

void Recorder::close()
{
    stop();
    open_ = false;
    if (mode_ != NotReady)
        mode_ = Stopped;
}

qint64 Recorder::lengthMs() const
{
    // While recording, length and position are both the bytes written so far, in milliseconds.
    if (mode_ == Recording)
        return info_.format.msOf(audio_->take.bytes());
    return info_.lengthMs();
}

qint64 Recorder::positionMs() const
{
    if (mode_ == Recording)
        return info_.format.msOf(audio_->take.bytes());
    // The start point plus what the sink has processed, capped at the file's length.
    if (mode_ == Playing && audio_->sink)
        return qMin(info_.lengthMs(), audio_->playFromMs + audio_->sink->processedUSecs() / 1000);
    return positionMs_;
}

void Recorder::record()
{
    if (!open_ || mode_ == Recording)
        return;
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        fail(kNoDevice);
        return;
    }
    QAudioFormat format;
    // 22050 Hz mono 16-bit is asked for; a device that refuses it records in its preferred format,
    // which the header then follows.
    format.setSampleRate(22050);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    const WavFormat wav = wavFormatOf(format);
    QString why;
    if (!audio_->take.begin(path_, wav, &why)) {
        fail(QStringLiteral("Cannot record to ") + QDir::toNativeSeparators(path_) + QStringLiteral(": ") + why);
        return;
    }
    // The take truncated the file, so the old info is dropped: data starts after the 44-byte
    // header and holds nothing yet.
    info_ = WavInfo();
    info_.format = wav;
    info_.dataOffset = 44;
    audio_->source = std::make_unique<QAudioSource>(device, audioFormatOf(wav));
    audio_->source->start(&audio_->take);
    if (audio_->source->error() != QAudio::NoError) {
        audio_->source.reset();
        audio_->take.finish();
        info_.dataBytes = 0;
        fail(QStringLiteral("The sound input could not start: nothing was recorded."));
        return;
    }
    mode_ = Recording;
    positionMs_ = 0;
    audio_->ticker.start();
    Q_EMIT recordStarted();
}

void Recorder::play()
{
    if (!open_ || mode_ == Playing || mode_ == Recording)
        return;
    // Nothing happens at or past the end; prev() rewinds to 0.
    if (info_.dataBytes <= 0 || positionMs_ >= info_.lengthMs())
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        fail(kNoDevice);
        return;
    }
    const qint64 from = info_.format.bytesPerSecond() * positionMs_ / 1000;
    // Rounded down to a whole frame: at 44100 bytes/s with 2-byte frames, 1234 ms gives 54419 and
    // then 54418, and playFromMs records where that lands.
    const qint64 fromBytes = from - from % info_.format.bytesPerFrame();
    QString why;
    if (!audio_->playback.begin(path_, info_, fromBytes, &why)) {
        fail(QStringLiteral("Cannot play ") + QDir::toNativeSeparators(path_) + QStringLiteral(": ") + why);
        return;
    }
    audio_->playFromMs = info_.format.msOf(fromBytes);
    audio_->sink = std::make_unique<QAudioSink>(device, audioFormatOf(info_.format));
    audio_->sink->start(&audio_->playback);
    if (audio_->sink->error() != QAudio::NoError) {
        audio_->sink.reset();
        audio_->playback.close();
        fail(QStringLiteral("The sound output could not start."));
        return;
    }
    mode_ = Playing;
    audio_->ticker.start();
    Q_EMIT playStarted();
}

void Recorder::stop()
{
    if (mode_ == Recording)
        finishRecording();
    else if (mode_ == Playing)
        finishPlaying(positionMs());
}

void Recorder::prev()
{
    if (mode_ == Playing || mode_ == Recording)
        stop();
    // After a recording the position sits at the end; this sets it back to 0.
    positionMs_ = 0;
}

void Recorder::finishRecording()
{
    audio_->ticker.stop();
    if (audio_->source) {
        audio_->source->stop();
        audio_->source.reset();
    }
    // The error is read before finish(), which may set one of its own, so the message names the
    // first failure.
    const QString writeError = audio_->take.writeError();
    const bool ok = audio_->take.finish();
    info_.dataBytes = audio_->take.bytes();
    positionMs_ = info_.lengthMs();
    mode_ = Stopped;
    if (!ok)
        fail(QStringLiteral("The recording could not be written completely to ") + QDir::toNativeSeparators(path_)
             + QStringLiteral(": ") + (writeError.isEmpty() ? audio_->take.writeError() : writeError));
    Q_EMIT statusUpdate();
}

// atMs is where a later play resumes: stop passes the live position, and the natural end passes
// the full length.
void Recorder::finishPlaying(qint64 atMs)
{
    audio_->ticker.stop();
    if (audio_->sink) {
        audio_->sink->stop();
        audio_->sink.reset();
    }
    audio_->playback.close();
    positionMs_ = atMs;
    mode_ = Stopped;
    Q_EMIT statusUpdate();
}

void Recorder::tick()
{
    if (mode_ == Recording) {
        // A failed disk write or a source error ends the take; the generic message appears only
        // when no error has been recorded yet.
        if (!audio_->take.writeError().isEmpty() || (audio_->source && audio_->source->error() != QAudio::NoError)) {
            finishRecording();
            if (lastError_.isEmpty())
                fail(QStringLiteral("The sound input stopped: the recording ends here."));
            return;
        }
    } else if (mode_ == Playing && audio_->sink) {
        // Playback ends once the file is exhausted and the sink has left the active state, or once
        // the processed time reaches the length.
        const bool drained = audio_->playback.atEnd() && audio_->sink->state() != QAudio::ActiveState;
        if (drained || audio_->sink->processedUSecs() / 1000 + audio_->playFromMs >= info_.lengthMs()) {
            finishPlaying(info_.lengthMs());
            return;
        }
        // An underrun alone does not end playback; any other error stops it where it is.
        if (audio_->sink->error() != QAudio::NoError && audio_->sink->error() != QAudio::UnderrunError) {
            finishPlaying(positionMs());
            fail(QStringLiteral("The sound output stopped."));
            return;
        }
    }
    Q_EMIT statusUpdate();
}

bool Recorder::saveAs(const QString& target, QString* error)
{
    // Stopping and closing first completes the file; afterwards the recorder is closed either way
    // and must be opened again.
    stop();
    const QString from = path_;
    const bool recorded = info_.dataBytes > 0 && QFileInfo::exists(from);
    close();
    if (!recorded) {
        *error = QStringLiteral("Nothing has been recorded yet.");
        return false;
    }
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(from).absoluteFilePath())
        return true;
    // The chosen name: a file already there gives way (the dialog asked).
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        *error = QStringLiteral("Cannot replace ") + QDir::toNativeSeparators(target) + QStringLiteral(": the recording stays in ")
                 + QDir::toNativeSeparators(from);
        return false;
    }
    // On failure the recording stays at its old path, and the error says so.
    if (!QFile::rename(from, target)) {
        *error = QStringLiteral("Cannot write ") + QDir::toNativeSeparators(target) + QStringLiteral(": the recording stays in ")
                 + QDir::toNativeSeparators(from);
        return false;
    }
    return true;
}

} // namespace qv::recorder
