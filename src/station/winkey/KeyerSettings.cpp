/*
 * Loads and stores the keyer window's settings in the WINKEY section through one SectionKeys
 * instance. read starts from the defaults of a fresh KeyerSettings, overwrites each value the
 * section holds and clamps the numbers. write puts every value back under the same keys.
 * Check-style values go through keyerCheck on read and putBit on write; switch-style values go
 * through keyerSwitch and putOption.
 */
#include "station/winkey/KeyerSettings.h"

#include "station/SectionKeys.h"

namespace qv::winkey {

namespace {
const SectionKeys kWinkeyKeys{QStringLiteral("WINKEY")};

void keyerCheck(const QString& key, bool& into)
{
    // An absent or blank key keeps the default. Any other text counts as set when it reads as a
    // non-zero integer, so "1" and "-1" set it while "yes" clears it.
    const QString v = kWinkeyKeys.trimmed(key);
    if (!v.isEmpty())
        into = v.toInt() != 0;
}
// Unlike keyerCheck, this always assigns, whatever TextToBoolean makes of a missing key.
void keyerSwitch(const QString& key, bool& into) { into = TextToBoolean(kWinkeyKeys.trimmed(key)); }
} // namespace

KeyerSettings::KeyerSettings()
{
    // All twelve memories get a tag. Only memories 0, 1 and 7 get default text; the rest start
    // empty.
    const char* const tagDefaults[12] = {"CQ", "RP", "M2", "M3", "M4", "M5", "M6", "73", "M8", "M9", "MA", "MB"};
    for (int i = 0; i < 12; ++i)
        tags[size_t(i)] = QString::fromLatin1(tagDefaults[i]);
    memories[0] = QStringLiteral("CQ CQ DE $0 $0 CQ CQ DE $0 $0 <K");
    memories[1] = QStringLiteral("$1 DE $0 - UR RST $2");
    memories[7] = QStringLiteral("TNX QSO ES 73 < $1 DE $0 >");
}

QString keyerPortText(const QString& text)
{
    bool ok = false;
    // The number is read after trimming: " 7 " gives "7", while "0", "31" or "COM3" give "4".
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 30 ? QString::number(n) : QStringLiteral("4");
}

KeyerSettings KeyerSettings::read()
{
    KeyerSettings s;
    kWinkeyKeys.readNumber(QStringLiteral("WinkeyLeft"), s.left);
    kWinkeyKeys.readNumber(QStringLiteral("WinkeyTop"), s.top);
    kWinkeyKeys.readNumber(QStringLiteral("CWSpeed"), s.speed);
    keyerSwitch(QStringLiteral("WinkeyType"), s.wk2);
    // A missing port falls back to "4" before the range check, so the stored text always ends as a
    // number 1..30.
    s.comport = keyerPortText(kWinkeyKeys.trimmedOr(QStringLiteral("Comport"), QStringLiteral("4")));
    for (int i = 0; i < 3; ++i)
        kWinkeyKeys.readText(QStringLiteral("WKSettings") + QString::number(i), s.settings[size_t(i)]);
    // The fourth setting is read on its own so that a stored "OFF", in any case and with blanks
    // around it, becomes "0".
    kWinkeyKeys.readText(QStringLiteral("WKSettings3"), s.settings[3]);
    if (s.settings[3].trimmed().compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0)
        s.settings[3] = QStringLiteral("0");
    keyerSwitch(QStringLiteral("Paddle"), s.paddleReverse);
    keyerSwitch(QStringLiteral("Iambic1"), s.iambicA);
    keyerSwitch(QStringLiteral("Iambic2"), s.iambicB);
    keyerSwitch(QStringLiteral("Bug"), s.bug);
    keyerCheck(QStringLiteral("Ditdah"), s.ditdah);
    keyerCheck(QStringLiteral("Autospace"), s.autospace);
    keyerCheck(QStringLiteral("ContestSpacing"), s.contestSpacing);
    keyerCheck(QStringLiteral("EchoBack"), s.echoBack);
    keyerCheck(QStringLiteral("PaddleEcho"), s.paddleEcho);
    kWinkeyKeys.readNumber(QStringLiteral("PTTLead"), s.pttLead);
    kWinkeyKeys.readNumber(QStringLiteral("PTTTail"), s.pttTail);
    kWinkeyKeys.readNumber(QStringLiteral("PotAdjustValue"), s.potAdjust);
    kWinkeyKeys.readNumber(QStringLiteral("PotMin"), s.potMin);
    // Set to 50 before reading, so a missing key is treated like a stored 50.
    s.sidetone = 50;
    kWinkeyKeys.readNumber(QStringLiteral("Sidetone"), s.sidetone);
    // The slider runs 1..10: a stored 50 (the old default) is its loudest.
    s.sidetone = qBound(1, s.sidetone, 10);
    // Out-of-range values are pulled to the nearest bound; a PTT lead of 300 becomes 250 and a pot
    // adjust of 20 becomes 100.
    s.pttLead = qBound(0, s.pttLead, 250);
    s.pttTail = qBound(0, s.pttTail, 250);
    s.potAdjust = qBound(100, s.potAdjust, 257);
    s.potMin = qBound(0, s.potMin, 67);
    // Pin-map keys count from 1 while the array counts from 0.
    for (int i = 0; i < 4; ++i)
        keyerSwitch(QStringLiteral("PinMap") + QString::number(i + 1), s.pinMap[size_t(i)]);
    for (int i = 0; i < 12; ++i) {
        kWinkeyKeys.readText(QStringLiteral("Memtag") + QString::number(i), s.tags[size_t(i)]);
        kWinkeyKeys.readText(QStringLiteral("MemText") + QString::number(i), s.memories[size_t(i)]);
    }
    s.keyCallsign = kWinkeyKeys.trimmed(QStringLiteral("KeyCallsign"));
    // The flag follows the text: a blank key callsign counts as absent.
    s.keyCallsignPresent = !s.keyCallsign.isEmpty();
    keyerCheck(QStringLiteral("Takecallsign"), s.takeCallsign);
    keyerCheck(QStringLiteral("AbreviateReports"), s.abbreviate);
    keyerCheck(QStringLiteral("LoopPause"), s.loopPause);
    kWinkeyKeys.readText(QStringLiteral("LoopPausePeriod"), s.loopPausePeriod);
    keyerCheck(QStringLiteral("Winkey_Autostart"), s.autostart);
    keyerSwitch(QStringLiteral("WK2_KeyOut2"), s.keyOut2);
    keyerSwitch(QStringLiteral("WK2_PTT"), s.wk2Ptt);
    keyerSwitch(QStringLiteral("WK2_SideTone"), s.wk2Sidetone);
    for (int i = 0; i < 3; ++i)
        kWinkeyKeys.readText(QStringLiteral("Contest") + QString::number(i), s.contest[size_t(i)]);
    keyerSwitch(QStringLiteral("SpeedSend"), s.speedSend);
    keyerSwitch(QStringLiteral("IgnoreDuplicateQSO"), s.allowDuplicate);
    // Kept as the stored text; no range is applied here.
    kWinkeyKeys.readText(QStringLiteral("SpeedSendSpeed"), s.speedSendSpeed);
    keyerSwitch(QStringLiteral("WK2_SendImmediate"), s.sendImmediate);
    return s;
}

void KeyerSettings::write(bool place) const
{
    // The window position is written only when place is set; the other values always are.
    if (place) {
        kWinkeyKeys.put(QStringLiteral("WinkeyLeft"), QString::number(left));
        kWinkeyKeys.put(QStringLiteral("WinkeyTop"), QString::number(top));
    }
    kWinkeyKeys.put(QStringLiteral("CWSpeed"), QString::number(speed));
    kWinkeyKeys.put(QStringLiteral("Comport"), comport);
    // All four settings go out in one loop, although read takes the fourth apart.
    for (int i = 0; i < 4; ++i)
        kWinkeyKeys.put(QStringLiteral("WKSettings") + QString::number(i), settings[size_t(i)]);
    kWinkeyKeys.putOption(QStringLiteral("Paddle"), paddleReverse);
    kWinkeyKeys.putOption(QStringLiteral("Iambic1"), iambicA);
    kWinkeyKeys.putOption(QStringLiteral("Iambic2"), iambicB);
    kWinkeyKeys.putOption(QStringLiteral("Bug"), bug);
    kWinkeyKeys.putBit(QStringLiteral("Ditdah"), ditdah);
    kWinkeyKeys.putBit(QStringLiteral("Autospace"), autospace);
    kWinkeyKeys.putBit(QStringLiteral("ContestSpacing"), contestSpacing);
    kWinkeyKeys.putBit(QStringLiteral("EchoBack"), echoBack);
    kWinkeyKeys.putBit(QStringLiteral("PaddleEcho"), paddleEcho);
    kWinkeyKeys.put(QStringLiteral("PotAdjustValue"), QString::number(potAdjust));
    kWinkeyKeys.put(QStringLiteral("PotMin"), QString::number(potMin));
    kWinkeyKeys.put(QStringLiteral("Sidetone"), QString::number(sidetone));
    for (int i = 0; i < 4; ++i)
        kWinkeyKeys.putOption(QStringLiteral("PinMap") + QString::number(i + 1), pinMap[size_t(i)]);
    kWinkeyKeys.put(QStringLiteral("PTTLead"), QString::number(pttLead));
    kWinkeyKeys.put(QStringLiteral("PTTTail"), QString::number(pttTail));
    for (int i = 0; i < 12; ++i) {
        kWinkeyKeys.put(QStringLiteral("Memtag") + QString::number(i), tags[size_t(i)]);
        kWinkeyKeys.put(QStringLiteral("MemText") + QString::number(i), memories[size_t(i)]);
    }
    kWinkeyKeys.put(QStringLiteral("KeyCallsign"), keyCallsign);
    kWinkeyKeys.putBit(QStringLiteral("Takecallsign"), takeCallsign);
    kWinkeyKeys.putBit(QStringLiteral("AbreviateReports"), abbreviate);
    kWinkeyKeys.putBit(QStringLiteral("LoopPause"), loopPause);
    kWinkeyKeys.put(QStringLiteral("LoopPausePeriod"), loopPausePeriod);
    kWinkeyKeys.putBit(QStringLiteral("Winkey_Autostart"), autostart);
    kWinkeyKeys.putOption(QStringLiteral("WinkeyType"), wk2);
    kWinkeyKeys.putBit(QStringLiteral("WK2_PTT"), wk2Ptt);
    kWinkeyKeys.putBit(QStringLiteral("WK2_SideTone"), wk2Sidetone);
    kWinkeyKeys.putBit(QStringLiteral("WK2_KeyOut2"), keyOut2);
    kWinkeyKeys.putBit(QStringLiteral("WK2_SendImmediate"), sendImmediate);
    for (int i = 0; i < 3; ++i)
        kWinkeyKeys.put(QStringLiteral("Contest") + QString::number(i), contest[size_t(i)]);
    kWinkeyKeys.putBit(QStringLiteral("SpeedSend"), speedSend);
    // Written as text, matching how read takes it.
    kWinkeyKeys.put(QStringLiteral("SpeedSendSpeed"), speedSendSpeed);
    kWinkeyKeys.putBit(QStringLiteral("IgnoreDuplicateQSO"), allowDuplicate);
}

} // namespace qv::winkey
