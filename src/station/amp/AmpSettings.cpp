/*
 * Reads and writes the amplifier window's keys in the AMPCONTROL section through one shared key
 * helper. read() starts from AmpSettings' defaults and replaces a text value only when its key is
 * non-blank after trimming, so a missing key keeps its default.
 */
#include "station/amp/AmpSettings.h"

#include "station/SectionKeys.h"

namespace qv::amp {

namespace {
const SectionKeys kAmpKeys{QString::fromLatin1(ampSection())};

// A whole number, or `fallback` when the key holds none.
int ampNumber(const char* key, int fallback)
{
    int v = fallback;
    kAmpKeys.readNumber(QString::fromLatin1(key), v);
    return v;
}
} // namespace

// Returns the stored text without trimming.
QString ampKey(const char* key) { return kAmpKeys.raw(QString::fromLatin1(key)); }

void writeAmpValue(const char* key, const QString& value) { kAmpKeys.put(QString::fromLatin1(key), value); }

void writeAmpFlag(const char* key, bool on) { kAmpKeys.putBit(QString::fromLatin1(key), on); }

bool ampStartsWithProgram() { return kAmpKeys.isOn(QStringLiteral("StartAmp")); }

AmpSettings AmpSettings::read()
{
    AmpSettings s;
    // Exact match: "ok" or any other text leaves the warning unanswered.
    s.warningAnswered = kAmpKeys.raw(QStringLiteral("msg")) == QLatin1String("OK");
    s.startMinimised = kAmpKeys.isOn(QStringLiteral("StartWindowMinimised"));
    // When the keys are absent, the window stays at 5000, 1000.
    s.left = ampNumber("Amp_Left", 5000);
    s.top = ampNumber("Amp_Top", 1000);
    s.udpInstance = kAmpKeys.raw(QStringLiteral("UDPInstance")).trimmed();
    if (const QString b = kAmpKeys.raw(QStringLiteral("Baud")).trimmed(); !b.isEmpty())
        s.baud = b;
    s.rts = kAmpKeys.isOn(QStringLiteral("EnableRTS"));
    s.dtr = kAmpKeys.isOn(QStringLiteral("EnableDTR"));
    if (const QString b = kAmpKeys.raw(QStringLiteral("StopBit")).trimmed(); !b.isEmpty())
        s.stopBits = b;
    s.comPort = ampNumber("ComPort", 1);
    // A stored 0 or -2 reads as COM 1.
    if (s.comPort < 1)
        s.comPort = 1;
    if (const QString d = kAmpKeys.raw(QStringLiteral("DelayValue")).trimmed(); !d.isEmpty())
        s.delayValue = d;
    s.startAmp = kAmpKeys.isOn(QStringLiteral("StartAmp"));
    return s;
}

} // namespace qv::amp
