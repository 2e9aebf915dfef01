#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

namespace qv::recorder {

// The sound in a WAV file: PCM samples of 8, 16 or 32 bits, or 32-bit floats.
struct WavFormat {
    int sampleRate = 22050;
    int channels = 1;
    int bitsPerSample = 16;
    bool isFloat = false;

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
    qint64 bytesPerSecond() const { return qint64(sampleRate) * bytesPerFrame(); }
    // Milliseconds of sound in so many bytes of samples.
    qint64 msOf(qint64 bytes) const { return bytesPerSecond() > 0 ? bytes * 1000 / bytesPerSecond() : 0; }
};

// What the header of a WAV file says: the format and where the samples are.
struct WavInfo {
    WavFormat format;
    qint64 dataOffset = 0;
    qint64 dataBytes = 0;
    qint64 lengthMs() const { return format.msOf(dataBytes); }
};

// The 44-byte header of a WAV file holding dataBytes of samples.
QByteArray wavHeader(const WavFormat& format, qint64 dataBytes);

// Reads the header of the file at path. False with the reason in *error for a
// file that cannot be read, is no WAV file, or holds a sound we cannot play
// (compressed or of another sample size). A data chunk longer than the file
// (a recording cut short) counts as far as the file goes.
bool readWavInfo(const QString& path, WavInfo* info, QString* error);

} // namespace qv::recorder
