/*
 * Checks that a text is a dotted IPv4 address, then pings it once with the system's ping program
 * and turns the program's exit into ICMP-style codes. parseDottedIPv4 gates PingHost, so only four
 * numeric parts ever reach the process; StartWinsock and StopWinsock do nothing.
 */
#include "convert/SystemPing.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace qv {

std::optional<quint32> parseDottedIPv4(const QString& text)
{
    // The anchored pattern must match the whole text. A part may have up to three digits, so "999"
    // passes here and is refused by the range check below.
    static const QRegularExpression rx(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})")));
    const auto m = rx.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    quint32 value = 0;
    for (int i = 1; i <= 4; ++i) {
        const int part = m.captured(i).toInt();
        if (part > 255)
            return std::nullopt;
        value = (value << 8) | quint32(part);
    }
    return value;
}

bool StartWinsock() { return true; }
void StopWinsock() {}

int PingHost(const QString& address)
{
    const auto ip = parseDottedIPv4(address);
    if (!ip || *ip == 0 || *ip == 0xFFFFFFFFu)
        return -1;
    QString ping = QStandardPaths::findExecutable(QStringLiteral("ping"));
    if (ping.isEmpty())
        ping = QStandardPaths::findExecutable(QStringLiteral("ping"), {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    if (ping.isEmpty())
        return -1;
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    // One request with two data bytes, numeric output, a one-second reply time-out.
    proc.start(ping, {QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("1"),
                          QStringLiteral("-s"), QStringLiteral("2"), QStringLiteral("-W"), QStringLiteral("1"),
                          QStringLiteral("--"), address});
    if (!proc.waitForStarted(2000))
        return -1;
    // If ping has not finished within three seconds it is killed and the ping counts as timed out.
    if (!proc.waitForFinished(3000)) {
        proc.kill();
        proc.waitForFinished(1000);
        return IcmpTimedOut;
    }
    if (proc.exitStatus() != QProcess::NormalExit)
        return IcmpGeneralFailure;
    // Exit code 0 means an answer and 1 a timeout; any other code is a general failure.
    switch (proc.exitCode()) {
    case 0: return IcmpSuccess;
    case 1: return IcmpTimedOut;
    default: return IcmpGeneralFailure;
    }
}

} // namespace qv
