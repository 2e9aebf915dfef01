#include "station/amp/AmpSettings.h"

#include "settings/SettingsStore.h"

namespace qv::amp {

namespace {
QString section() { return QString::fromLatin1(ampSection()); }
QString get(const char* key) { return GetINIValue(QString::fromLatin1(key), section()); }

int number(const QString& text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}
} // namespace

QString ampKey(const char* key) { return get(key); }

void writeAmpValue(const char* key, const QString& value) { SetINIValue(value, QString::fromLatin1(key), section()); }

void writeAmpFlag(const char* key, bool on) { writeAmpValue(key, on ? QStringLiteral("1") : QStringLiteral("0")); }

bool ampStartsWithProgram() { return TextToBoolean(get("StartAmp")); }

AmpSettings AmpSettings::read()
{
    AmpSettings s;
    s.warningAnswered = get("msg") == QLatin1String("OK");
    s.startMinimised = TextToBoolean(get("StartWindowMinimised"));
    s.left = number(get("Amp_Left"), 5000);
    s.top = number(get("Amp_Top"), 1000);
    s.udpInstance = get("UDPInstance").trimmed();
    if (const QString b = get("Baud").trimmed(); !b.isEmpty())
        s.baud = b;
    s.rts = TextToBoolean(get("EnableRTS"));
    s.dtr = TextToBoolean(get("EnableDTR"));
    if (const QString b = get("StopBit").trimmed(); !b.isEmpty())
        s.stopBits = b;
    s.comPort = number(get("ComPort"), 1);
    if (s.comPort < 1)
        s.comPort = 1;
    if (const QString d = get("DelayValue").trimmed(); !d.isEmpty())
        s.delayValue = d;
    s.startAmp = TextToBoolean(get("StartAmp"));
    return s;
}

} // namespace qv::amp
