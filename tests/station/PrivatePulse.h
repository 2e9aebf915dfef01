#pragma once

// A sound server of the test's own: PulseAudio with a null sink and a source
// that hears the sink (what is played into the sink is what a recording hears),
// on a socket in a temporary folder. The process's PULSE_SERVER points at it,
// which has to happen before the first use of Qt's sound devices.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

namespace qv::test {

class PrivatePulse {
public:
    PrivatePulse()
    {
        const QString d = dir_.path();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), d);
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), d);
        env.insert(QStringLiteral("HOME"), d);
        env.remove(QStringLiteral("PULSE_SERVER"));
        daemon_.setProcessEnvironment(env);
        daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon_.setStandardOutputFile(QProcess::nullDevice());
        daemon_.start(QStringLiteral("pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
             QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
             QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket(),
             QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=qvsink"),
             QStringLiteral("-L"), QStringLiteral("module-remap-source master=qvsink.monitor source_name=qvmic")});
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(socket()) && t.elapsed() < 20000 && daemon_.state() != QProcess::NotRunning)
            QThread::msleep(20);
        ok_ = QFileInfo::exists(socket());
        qputenv("PULSE_SERVER", server().toLocal8Bit());
    }
    ~PrivatePulse()
    {
        stopTone();
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000))
            daemon_.kill();
        daemon_.waitForFinished(2000);
    }
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    bool ok() const { return ok_; }
    QString socket() const { return dir_.path() + QStringLiteral("/native"); }
    QString server() const { return QStringLiteral("unix:") + socket(); }

    // A sine tone of hz played into the sink for seconds (until stopTone());
    // returns once the server plays it.
    bool startTone(int hz, int seconds)
    {
        stopTone();
        const QString wav = dir_.path() + QStringLiteral("/tone.wav");
        if (QProcess::execute(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"),
                QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), wav,
                QStringLiteral("synth"), QString::number(seconds), QStringLiteral("sine"), QString::number(hz),
                QStringLiteral("vol"), QStringLiteral("0.5")}) != 0)
            return false;
        tone_.setProcessEnvironment(clientEnv());
        tone_.start(QStringLiteral("paplay"), {QStringLiteral("--device=qvsink"), wav});
        if (!tone_.waitForStarted(10000))
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            if (!pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}).trimmed().isEmpty())
                return true;
            QThread::msleep(20);
        }
        return false;
    }
    void stopTone()
    {
        if (tone_.state() == QProcess::NotRunning)
            return;
        tone_.kill();
        tone_.waitForFinished(5000);
    }

    QString pactl(const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(clientEnv());
        p.start(QStringLiteral("pactl"), args);
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }

private:
    QProcessEnvironment clientEnv() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), server());
        return env;
    }

    QTemporaryDir dir_;
    QProcess daemon_;
    QProcess tone_;
    bool ok_ = false;
};

// What sox makes of a WAV file: its length in seconds and the frequency it
// hears (0 when sox cannot read it).
struct SoxReading {
    double seconds = 0;
    int hz = 0;
    bool read = false;
};

inline SoxReading soxRead(const QString& wav)
{
    QProcess p;
    p.start(QStringLiteral("sox"), {wav, QStringLiteral("-n"), QStringLiteral("stat")});
    p.waitForFinished(30000);
    SoxReading r;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return r;
    for (const QString& line : QString::fromLocal8Bit(p.readAllStandardError()).split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char(':'), 1).trimmed();
        if (line.startsWith(QLatin1String("Length (seconds)")))
            r.seconds = value.toDouble();
        else if (line.startsWith(QLatin1String("Rough   frequency")))
            r.hz = value.toInt();
    }
    r.read = true;
    return r;
}

} // namespace qv::test
