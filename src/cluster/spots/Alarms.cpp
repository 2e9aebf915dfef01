/*
 * Plays a kind's alert WAV and holds the caller for the sound's length. alarmFile maps the kind to
 * a path under PicSnd, and Alarms resolves that path in the program folder and starts playback.
 * wavDurationMs then reads the length from the RIFF header, and a local event loop runs until a
 * single-shot timer of that length fires, capped at 10 seconds.
 */
#include "cluster/spots/Alarms.h"

#include "platform/ProgramFolder.h"
#include "platform/SoundPlayer.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtEndian>

namespace qv {

QString alarmFile(int kind)
{
    static const char* const files[] = {"Pip.wav", "DX.wav", "NEW.wav", "LOC.wav",
                                        "IOTA.wav", "PIP.wav", "QUE.wav", "WAZ.wav"};
    // A kind outside 0 to 7 gives an empty name, which Alarms takes as no sound.
    if (kind < 0 || kind > 7)
        return {};
    return QStringLiteral("PicSnd/") + QLatin1String(files[kind]);
}

int wavDurationMs(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(4096);
    // 44 bytes is the smallest canonical header. Only the first 4096 bytes are searched, so a data
    // chunk beyond them gives 0 and no wait.
    if (head.size() < 44 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return 0;
    quint32 byteRate = 0;
    int pos = 12;
    while (pos + 8 <= head.size()) {
        const QByteArray id = head.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(head.constData() + pos + 4);
        if (id == "fmt " && pos + 20 <= head.size())
            byteRate = qFromLittleEndian<quint32>(head.constData() + pos + 16);
        if (id == "data")
            return byteRate ? int(qint64(size) * 1000 / byteRate) : 0;
        // RIFF chunks are padded to even length, so an odd size skips one more byte.
        pos += 8 + int(size) + int(size & 1);
    }
    return 0;
}

void Alarms(int kind, bool noSound)
{
    if (noSound)
        return;
    const QString rel = alarmFile(kind);
    if (rel.isEmpty())
        return;
    const QString path = ProgramFolder::path(rel);
    if (!QFileInfo::exists(path))
        return;
    SoundPlayer::instance().play(path);
    // The line waits until the sound has ended; lines arriving meanwhile are
    // queued by the session, not parsed inside this wait.
    const int ms = wavDurationMs(path);
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(qMin(ms, 10000), &loop, &QEventLoop::quit);
    // During the wait, keyboard and mouse input is held back, but timers and other events are
    // still handled.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace qv
