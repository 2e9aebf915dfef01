/*
 * Maps the intake settings between an IntakeSettings struct and the keys of configuration section
 * MixWOPTIONS. readIntakeSettings resets the struct to its defaults and then overwrites each field
 * from its key; for the address and port texts, the default is passed to trimmedOr as the
 * fallback. writeIntakeSettings puts every field back under the same key names, so a written
 * struct reads back the same. intakeSettings() hands out the one shared instance, and portNumber
 * turns a port box's text into the number the socket binds use.
 */
#include "station/IntakeSettings.h"

#include "station/SectionKeys.h"

namespace qv {

namespace {
const SectionKeys kIntakeKeys{QStringLiteral("MixWOPTIONS")};

QStringList addresses(const char* key)
{
    // A sender list is split on any run of commas, semicolons or whitespace, and empty pieces are
    // dropped, so "a;b,, c" gives three entries; the write path joins with commas, which this
    // split reads back.
    return kIntakeKeys.raw(QString::fromLatin1(key)).split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
}
} // namespace

IntakeSettings& intakeSettings()
{
    // A function-local static: one instance for the whole program, built on the first call and
    // holding the struct's defaults until something reads into it.
    static IntakeSettings s;
    return s;
}

quint16 portNumber(const QString& text)
{
    bool ok = false;
    // Trimmed text that is an integer in 1..65535 is the port: " 80 " gives 80, while "0",
    // "65536", "abc" or an empty box give 0, which the binds treat as no port.
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 && n < 65536 ? quint16(n) : 0;
}

void readIntakeSettings(IntakeSettings& s)
{
    // Resetting first means a field with no key here (addDxccToUser) and any value from an earlier
    // read do not survive.
    s = IntakeSettings();
    s.options.addInfoToUser = kIntakeKeys.isOn(QStringLiteral("MixW_ChkAddUser"));
    if (s.options.addInfoToUser)
        s.options.addInfoToRemarks = false;
    // User and Remarks exclude each other; Remarks is read after the first check, so a
    // configuration with both keys on ends with Remarks on and User off.
    s.options.addInfoToRemarks = kIntakeKeys.isOn(QStringLiteral("MixW_ChkAddRemarks"));
    if (s.options.addInfoToRemarks)
        s.options.addInfoToUser = false;
    s.options.addBandOnly = kIntakeKeys.isOn(QStringLiteral("MixW_ChkFullFrequency"));
    s.udpAddress = kIntakeKeys.trimmedOr(QStringLiteral("UDP_Address"), s.udpAddress);
    s.udpPort[0] = kIntakeKeys.trimmedOr(QStringLiteral("UDP_Port"), s.udpPort[0]);
    // 7825 was the port of an older default; it is read as WSJT-X's own.
    if (s.udpPort[0] == QLatin1String("7825"))
        s.udpPort[0] = QStringLiteral("2237");
    s.udpPort[1] = kIntakeKeys.trimmedOr(QStringLiteral("UDP_Port1"), s.udpPort[1]);
    s.udpPort[2] = kIntakeKeys.trimmedOr(QStringLiteral("UDP_Port2"), s.udpPort[2]);
    s.udpPort[3] = kIntakeKeys.trimmedOr(QStringLiteral("UDP_Port3"), s.udpPort[3]);
    // Only sockets 1..3 have an enable key; socket 0 keeps its default, true.
    for (int i = 1; i <= 3; ++i)
        s.multiUdpEnable[size_t(i)] = kIntakeKeys.isOn(QStringLiteral("MultiUDPEnable%1").arg(i));
    s.n1mmAddress = kIntakeKeys.trimmedOr(QStringLiteral("N1MMUDP_Address"), s.n1mmAddress);
    s.n1mmPort = kIntakeKeys.trimmedOr(QStringLiteral("N1MMUDP_Port"), s.n1mmPort);
    s.options.n1mmBandOnly = kIntakeKeys.isOn(QStringLiteral("N1MM_ChkFullFrequency"));
    s.options.n1mmAddExchange = kIntakeKeys.isOn(QStringLiteral("N1MM_ChkAddExchange"));
    s.options.n1mmCommentToRemarks = kIntakeKeys.isOn(QStringLiteral("N1MM_ChkAddRemarks"));
    s.options.n1mmContestToUser = kIntakeKeys.isOn(QStringLiteral("N1MM_ChkAddContest"));
    s.n1mmMode = kIntakeKeys.isOn(QStringLiteral("N1MM_ChkUDPN1MM"));
    s.udpAllowedSenders = addresses("UDP_AllowedSenders");
    s.n1mmAllowedSenders = addresses("N1MMUDP_AllowedSenders");
    s.fldigiFolder = kIntakeKeys.trimmed(QStringLiteral("FLDigiFolder"));
    s.jtalertFolder = kIntakeKeys.trimmed(QStringLiteral("JTAlertFolder"));
}

void writeIntakeSettings(const IntakeSettings& s)
{
    kIntakeKeys.putBit(QStringLiteral("MixW_ChkAddUser"), s.options.addInfoToUser);
    kIntakeKeys.putBit(QStringLiteral("MixW_ChkAddRemarks"), s.options.addInfoToRemarks);
    kIntakeKeys.putBit(QStringLiteral("MixW_ChkFullFrequency"), s.options.addBandOnly);
    kIntakeKeys.put(QStringLiteral("UDP_Address"), s.udpAddress);
    kIntakeKeys.put(QStringLiteral("UDP_Port"), s.udpPort[0]);
    kIntakeKeys.put(QStringLiteral("UDP_Port1"), s.udpPort[1]);
    kIntakeKeys.put(QStringLiteral("UDP_Port2"), s.udpPort[2]);
    kIntakeKeys.put(QStringLiteral("UDP_Port3"), s.udpPort[3]);
    for (int i = 1; i <= 3; ++i)
        kIntakeKeys.putBit(QStringLiteral("MultiUDPEnable%1").arg(i), s.multiUdpEnable[size_t(i)]);
    kIntakeKeys.put(QStringLiteral("N1MMUDP_Address"), s.n1mmAddress);
    kIntakeKeys.put(QStringLiteral("N1MMUDP_Port"), s.n1mmPort);
    kIntakeKeys.putBit(QStringLiteral("N1MM_ChkFullFrequency"), s.options.n1mmBandOnly);
    kIntakeKeys.putBit(QStringLiteral("N1MM_ChkAddExchange"), s.options.n1mmAddExchange);
    kIntakeKeys.putBit(QStringLiteral("N1MM_ChkAddRemarks"), s.options.n1mmCommentToRemarks);
    kIntakeKeys.putBit(QStringLiteral("N1MM_ChkAddContest"), s.options.n1mmContestToUser);
    // An option button's value, as the choice has always been stored: "-1" or "0".
    kIntakeKeys.putOption(QStringLiteral("N1MM_ChkUDPN1MM"), s.n1mmMode);
    // The lists are joined with commas, one of the separators addresses() splits on, so the list
    // reads back entry for entry.
    kIntakeKeys.put(QStringLiteral("UDP_AllowedSenders"), s.udpAllowedSenders.join(QLatin1Char(',')));
    kIntakeKeys.put(QStringLiteral("N1MMUDP_AllowedSenders"), s.n1mmAllowedSenders.join(QLatin1Char(',')));
    kIntakeKeys.put(QStringLiteral("FLDigiFolder"), s.fldigiFolder);
    kIntakeKeys.put(QStringLiteral("JTAlertFolder"), s.jtalertFolder);
}

} // namespace qv
