#include "station/IntakeSettings.h"

#include "settings/SettingsStore.h"

namespace qv {

namespace {
const QString kSection = QStringLiteral("MixWOPTIONS");

QString value(const char* key, const QString& fallback)
{
    const QString v = GetINIValue(QString::fromLatin1(key), kSection).trimmed();
    return v.isEmpty() ? fallback : v;
}

bool flag(const char* key) { return TextToBoolean(GetINIValue(QString::fromLatin1(key), kSection)); }

QStringList addresses(const char* key)
{
    return GetINIValue(QString::fromLatin1(key), kSection)
        .split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
}

void put(const char* key, const QString& v) { SetINIValue(v, QString::fromLatin1(key), kSection); }
void putFlag(const char* key, bool on) { put(key, on ? QStringLiteral("1") : QStringLiteral("0")); }
} // namespace

IntakeSettings& intakeSettings()
{
    static IntakeSettings s;
    return s;
}

quint16 portNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 && n < 65536 ? quint16(n) : 0;
}

void readIntakeSettings(IntakeSettings& s)
{
    s = IntakeSettings();
    s.options.addInfoToUser = flag("MixW_ChkAddUser");
    if (s.options.addInfoToUser)
        s.options.addInfoToRemarks = false;
    s.options.addInfoToRemarks = flag("MixW_ChkAddRemarks");
    if (s.options.addInfoToRemarks)
        s.options.addInfoToUser = false;
    s.options.addBandOnly = flag("MixW_ChkFullFrequency");
    s.udpAddress = value("UDP_Address", s.udpAddress);
    s.udpPort[0] = value("UDP_Port", s.udpPort[0]);
    // 7825 was the port of an older default; it is read as WSJT-X's own.
    if (s.udpPort[0] == QLatin1String("7825"))
        s.udpPort[0] = QStringLiteral("2237");
    s.udpPort[1] = value("UDP_Port1", s.udpPort[1]);
    s.udpPort[2] = value("UDP_Port2", s.udpPort[2]);
    s.udpPort[3] = value("UDP_Port3", s.udpPort[3]);
    for (int i = 1; i <= 3; ++i)
        s.multiUdpEnable[size_t(i)] = flag(QStringLiteral("MultiUDPEnable%1").arg(i).toLatin1().constData());
    s.n1mmAddress = value("N1MMUDP_Address", s.n1mmAddress);
    s.n1mmPort = value("N1MMUDP_Port", s.n1mmPort);
    s.options.n1mmBandOnly = flag("N1MM_ChkFullFrequency");
    s.options.n1mmAddExchange = flag("N1MM_ChkAddExchange");
    s.options.n1mmCommentToRemarks = flag("N1MM_ChkAddRemarks");
    s.options.n1mmContestToUser = flag("N1MM_ChkAddContest");
    s.n1mmMode = flag("N1MM_ChkUDPN1MM");
    s.udpAllowedSenders = addresses("UDP_AllowedSenders");
    s.n1mmAllowedSenders = addresses("N1MMUDP_AllowedSenders");
    s.fldigiFolder = GetINIValue(QStringLiteral("FLDigiFolder"), kSection).trimmed();
    s.jtalertFolder = GetINIValue(QStringLiteral("JTAlertFolder"), kSection).trimmed();
}

void writeIntakeSettings(const IntakeSettings& s)
{
    putFlag("MixW_ChkAddUser", s.options.addInfoToUser);
    putFlag("MixW_ChkAddRemarks", s.options.addInfoToRemarks);
    putFlag("MixW_ChkFullFrequency", s.options.addBandOnly);
    put("UDP_Address", s.udpAddress);
    put("UDP_Port", s.udpPort[0]);
    put("UDP_Port1", s.udpPort[1]);
    put("UDP_Port2", s.udpPort[2]);
    put("UDP_Port3", s.udpPort[3]);
    for (int i = 1; i <= 3; ++i)
        putFlag(QStringLiteral("MultiUDPEnable%1").arg(i).toLatin1().constData(), s.multiUdpEnable[size_t(i)]);
    put("N1MMUDP_Address", s.n1mmAddress);
    put("N1MMUDP_Port", s.n1mmPort);
    putFlag("N1MM_ChkFullFrequency", s.options.n1mmBandOnly);
    putFlag("N1MM_ChkAddExchange", s.options.n1mmAddExchange);
    putFlag("N1MM_ChkAddRemarks", s.options.n1mmCommentToRemarks);
    putFlag("N1MM_ChkAddContest", s.options.n1mmContestToUser);
    putFlag("N1MM_ChkUDPN1MM", s.n1mmMode);
    put("UDP_AllowedSenders", s.udpAllowedSenders.join(QLatin1Char(',')));
    put("N1MMUDP_AllowedSenders", s.n1mmAllowedSenders.join(QLatin1Char(',')));
    put("FLDigiFolder", s.fldigiFolder);
    put("JTAlertFolder", s.jtalertFolder);
}

} // namespace qv
