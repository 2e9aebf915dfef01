// The recorder's own rules: the mode texts, the names of new recordings (a
// second one in the same minute gets its own), and the WAV headers it writes
// and reads, including files that are no WAV recording at all.
#include "station/recorder/Recorder.h"
#include "station/recorder/WavFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv::recorder;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Copies the four bytes of v as they lie in memory, so RIFF and chunk sizes can be spelled out by
// hand below.
QByteArray le32(quint32 v)
{
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

} // namespace

// Each mode number from 524 to 530 has its own text; the neighbours 523 and 531, and 0, all fall
// back to "Unknown error" with the number.
TEST(RecorderRules, ModeTexts)
{
    const struct {
        int mode;
        const char* text;
    } cases[] = {{524, "NOT READY"}, {525, "STOPPED"}, {526, "PLAYING"}, {527, "RECORDING"}, {528, "SEEKING"},
                 {529, "PAUSED"}, {530, "READY"}, {523, "Unknown error 523"}, {531, "Unknown error 531"}, {0, "Unknown error 0"}};
    for (const auto& c : cases)
        EXPECT_EQ(Recorder::modeText(c.mode), QString::fromLatin1(c.text)) << c.mode;
}

TEST(RecorderRules, ASecondRecordingInTheSameMinuteGetsItsOwnName)
{
    QTemporaryDir dir;
    // The seconds play no part in the name: 09:05:41 on 14 March 2024 gives 20240314_0905.
    const QDateTime at(QDate(2024, 3, 14), QTime(9, 5, 41));
    const QString first = Recorder::newFileName(dir.path(), at);
    EXPECT_EQ(first, dir.filePath(QStringLiteral("20240314_0905.wav")));
    // With that name taken, the next call adds _2; with _2 also taken it adds _3, so each existing
    // file pushes the suffix one further.
    writeBytes(first, "x");
    const QString second = Recorder::newFileName(dir.path(), at);
    EXPECT_EQ(second, dir.filePath(QStringLiteral("20240314_0905_2.wav")));
    writeBytes(second, "x");
    EXPECT_EQ(Recorder::newFileName(dir.path(), at), dir.filePath(QStringLiteral("20240314_0905_3.wav")));
    // The next minute starts afresh.
    EXPECT_EQ(Recorder::newFileName(dir.path(), at.addSecs(60)), dir.filePath(QStringLiteral("20240314_0906.wav")));
}

// The length comes from bytes per second, rate times channels times bytes per sample: 22050×1×2 =
// 44100 a second, so 44100 bytes is 1000 ms; 8000×1×1 = 8000 a second, so 4000 bytes is 500 ms;
// 48000×2×4 = 384000 a second for the float case.
TEST(RecorderRules, TheHeaderWrittenIsTheHeaderRead)
{
    QTemporaryDir dir;
    const struct {
        WavFormat format;
        qint64 bytes;
        qint64 ms;
    } cases[] = {{{22050, 1, 16, false}, 44100, 1000}, {{44100, 2, 16, false}, 176400 * 3, 3000},
                 {{8000, 1, 8, false}, 4000, 500}, {{48000, 2, 32, true}, 384000, 1000}};
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("t.wav"));
        writeBytes(path, wavHeader(c.format, c.bytes) + QByteArray(int(c.bytes), '\0'));
        WavInfo info;
        QString error;
        ASSERT_TRUE(readWavInfo(path, &info, &error)) << error.toStdString();
        EXPECT_EQ(info.format.sampleRate, c.format.sampleRate);
        EXPECT_EQ(info.format.channels, c.format.channels);
        EXPECT_EQ(info.format.bitsPerSample, c.format.bitsPerSample);
        EXPECT_EQ(info.format.isFloat, c.format.isFloat);
        // The header written is 44 bytes, so the samples always start at offset 44 here.
        EXPECT_EQ(info.dataOffset, 44);
        EXPECT_EQ(info.dataBytes, c.bytes);
        EXPECT_EQ(info.lengthMs(), c.ms);
    }
}

TEST(RecorderRules, FilesThatAreNoPlayableWavAreRefusedWithTheReason)
{
    QTemporaryDir dir;
    const WavFormat pcm;
    QByteArray adpcm = wavHeader(pcm, 100) + QByteArray(100, '\1');
    // In the 44-byte header, offset 20 holds the format tag; 1 would be plain PCM.
    adpcm[20] = 2;  // format tag 2: compressed
    // A data chunk of size 0 comes first, then bytes 12 to 35 of a real header, which are its fmt
    // chunk, so the format arrives after the data.
    QByteArray lateFormat = QByteArray("RIFF") + le32(112) + "WAVE" + "data" + le32(0) + wavHeader(pcm, 0).mid(12, 24);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"text", "20240314 0905 a log, not a sound\n", "is not a WAV recording"},
        {"empty", "", "is not a WAV recording"},
        {"riff of another kind", QByteArray("RIFF") + le32(4) + "AVI ", "is not a WAV recording"},
        {"no data chunk", wavHeader(pcm, 0).left(36), "is not a WAV recording"},
        {"data before format", lateFormat, "is not a WAV recording"},
        {"compressed", adpcm, "cannot play"},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("x.wav"));
        writeBytes(path, c.bytes);
        QString error;
        // A null info pointer is allowed when only the verdict and the reason are wanted.
        EXPECT_FALSE(readWavInfo(path, nullptr, &error)) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << error.toStdString();
    }
    QString error;
    // A file that does not exist gets its own reason, "cannot be read", not the one for a file
    // that is no WAV.
    EXPECT_FALSE(readWavInfo(dir.filePath(QStringLiteral("missing.wav")), nullptr, &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("cannot be read"))) << error.toStdString();
}

TEST(RecorderRules, ARecordingCutShortCountsAsFarAsTheFileGoes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.wav"));
    // The header still says nothing was written (the program stopped before it
    // could say more), or more than there is: the samples there count.
    const WavFormat f;
    // The header claims 1000000 data bytes, but only 22051 follow it; the count is taken from what
    // the file holds, and the one odd trailing byte is dropped, giving 22050 bytes, or 500 ms.
    writeBytes(path, wavHeader(f, 1000000) + QByteArray(22051, '\0'));
    WavInfo info;
    QString error;
    ASSERT_TRUE(readWavInfo(path, &info, &error)) << error.toStdString();
    EXPECT_EQ(info.dataBytes, 22050);
    EXPECT_EQ(info.lengthMs(), 500);
}

TEST(RecorderRules, OpeningAFileThatIsNoWavLeavesNothingOpenAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.wav"));
    writeBytes(path, "not a sound");
    Recorder r;
    QString told;
    QObject::connect(&r, &Recorder::failed, [&](const QString& text) { told = text; });
    EXPECT_FALSE(r.open(path));
    EXPECT_FALSE(r.isOpen());
    // The message names the file without its folder.
    EXPECT_EQ(told, QStringLiteral("notes.wav is not a WAV recording."));
    // Nothing to play or record into.
    r.play();
    r.record();
    EXPECT_NE(r.mode(), Recorder::Recording);
    EXPECT_NE(r.mode(), Recorder::Playing);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a sound")) << "the file is left as it was";
}
