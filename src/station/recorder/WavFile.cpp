/*
 * Builds and parses the header of uncompressed WAV files. wavHeader writes a fixed 44-byte RIFF
 * header with a 16-byte "fmt " chunk followed by the "data" chunk head. readWavInfo walks the
 * chunks of an existing file, takes the format from "fmt " and the sample range from "data", and
 * accepts only 8/16/32-bit PCM or 32-bit float with 1..8 channels at 1000..384000 Hz. Both use the
 * little-endian helpers and format tags below.
 */
#include "station/recorder/WavFile.h"

#include <QFile>
#include <QtEndian>

namespace qv::recorder {

namespace {

void putLe32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void putLe16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

quint32 le32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint16 le16(const char* p) { return qFromLittleEndian<quint16>(p); }

constexpr quint16 kPcm = 1;
constexpr quint16 kFloat = 3;
constexpr quint16 kExtensible = 0xFFFE;

} // namespace

QByteArray wavHeader(const WavFormat& f, qint64 dataBytes)
{
    // Clamped so that 36 + data still fits the 32-bit RIFF size field; a negative count becomes 0.
    const quint32 data = quint32(qBound<qint64>(0, dataBytes, 0xFFFFFFFFLL - 36));
    QByteArray b;
    b.reserve(44);
    b.append("RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes, which is the remaining 36 header
    // bytes plus the samples; for example, 44100 sample bytes give 44136.
    putLe32(b, 36 + data);
    b.append("WAVE", 4);
    b.append("fmt ", 4);
    putLe32(b, 16);
    putLe16(b, f.isFloat ? kFloat : kPcm);
    putLe16(b, quint16(f.channels));
    putLe32(b, quint32(f.sampleRate));
    // For example, 22050 Hz mono 16-bit gives 44100 bytes per second and a block alignment of 2.
    putLe32(b, quint32(f.bytesPerSecond()));
    putLe16(b, quint16(f.bytesPerFrame()));
    putLe16(b, quint16(f.bitsPerSample));
    b.append("data", 4);
    putLe32(b, data);
    return b;
}

bool readWavInfo(const QString& path, WavInfo* info, QString* error)
{
    // Fills *error only when a place for it was given, and returns false so that each check can
    // end with return fail(...).
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot be read: ") + file.errorString());
    const qint64 size = file.size();
    const QByteArray riff = file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return fail(QStringLiteral("is not a WAV recording"));
    WavInfo out;
    bool haveFormat = false;
    quint16 tag = 0;
    // The chunks one after the other; "fmt " before "data".
    while (file.pos() + 8 <= size) {
        const QByteArray head = file.read(8);
        if (head.size() < 8)
            break;
        const QByteArray id = head.left(4);
        // The chunk size is unsigned 32-bit, widened to qint64 so that the seek arithmetic below
        // cannot overflow.
        const qint64 chunk = le32(head.constData() + 4);
        const qint64 start = file.pos();
        if (id == "fmt ") {
            if (chunk < 16)
                return fail(QStringLiteral("is not a WAV recording"));
            // At most 40 bytes are read, which is enough to reach the subformat tag of an
            // extensible header at offset 24.
            const QByteArray fmt = file.read(qMin<qint64>(chunk, 40));
            if (fmt.size() < 16)
                return fail(QStringLiteral("is not a WAV recording"));
            tag = le16(fmt.constData());
            out.format.channels = le16(fmt.constData() + 2);
            out.format.sampleRate = int(le32(fmt.constData() + 4));
            out.format.bitsPerSample = le16(fmt.constData() + 14);
            // In an extensible header the real tag is the first two bytes of the subformat at
            // offset 24, so 26 bytes must have been read.
            if (tag == kExtensible && fmt.size() >= 26)
                tag = le16(fmt.constData() + 24);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return fail(QStringLiteral("is not a WAV recording"));
            out.dataOffset = start;
            // A data chunk that claims more than the file holds is cut to the file's end; for
            // example, a claimed 1000000 bytes with 5000 bytes left in the file gives 5000.
            out.dataBytes = qMin(chunk, size - start);
            // Chunks after "data" are never looked at.
            break;
        }
        // Chunks are padded to an even length.
        if (!file.seek(start + chunk + (chunk & 1)))
            break;
    }
    // dataOffset stays 0 when no "data" chunk was met, because a real data chunk starts at least
    // 20 bytes in.
    if (!haveFormat || out.dataOffset == 0)
        return fail(QStringLiteral("is not a WAV recording"));
    const WavFormat& f = out.format;
    const bool pcm = tag == kPcm && (f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 32);
    const bool flt = tag == kFloat && f.bitsPerSample == 32;
    if ((!pcm && !flt) || f.channels < 1 || f.channels > 8 || f.sampleRate < 1000 || f.sampleRate > 384000)
        return fail(QStringLiteral("holds a sound this recorder cannot play (only uncompressed WAV)"));
    // isFloat is set only after the tag and sample size have been accepted.
    out.format.isFloat = flt;
    // A trailing half frame is no sound.
    out.dataBytes -= out.dataBytes % f.bytesPerFrame();
    // By this point bytesPerFrame is at least 1 (bits 8..32, channels 1..8), so the modulo above
    // cannot divide by zero; for example, 16-bit stereo with 1003 data bytes keeps 1000.
    if (info)
        *info = out;
    return true;
}

} // namespace qv::recorder
