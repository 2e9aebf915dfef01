#include "station/winkey/KeyerSettings.h"

#include "settings/SettingsStore.h"

namespace qv::winkey {

namespace {
const QString kSection = QStringLiteral("WINKEY");

QString get(const QString& key) { return GetINIValue(key, kSection).trimmed(); }
void set(const QString& key, const QString& value) { SetINIValue(value, key, kSection); }

void number(const QString& key, int& into)
{
    bool ok = false;
    const int v = get(key).toInt(&ok);
    if (ok)
        into = v;
}
void check(const QString& key, bool& into)
{
    const QString v = get(key);
    if (!v.isEmpty())
        into = v.toInt() != 0;
}
void flag(const QString& key, bool& into) { into = TextToBoolean(get(key)); }
void text(const QString& key, QString& into)
{
    const QString v = GetINIValue(key, kSection);
    if (!v.trimmed().isEmpty())
        into = v;
}
QString bit(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
QString option(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }
} // namespace

KeyerSettings::KeyerSettings()
{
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
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 30 ? QString::number(n) : QStringLiteral("4");
}

KeyerSettings KeyerSettings::read()
{
    KeyerSettings s;
    number(QStringLiteral("WinkeyLeft"), s.left);
    number(QStringLiteral("WinkeyTop"), s.top);
    number(QStringLiteral("CWSpeed"), s.speed);
    flag(QStringLiteral("WinkeyType"), s.wk2);
    s.comport = keyerPortText(get(QStringLiteral("Comport")).isEmpty() ? QStringLiteral("4") : get(QStringLiteral("Comport")));
    for (int i = 0; i < 3; ++i)
        text(QStringLiteral("WKSettings") + QString::number(i), s.settings[size_t(i)]);
    text(QStringLiteral("WKSettings3"), s.settings[3]);
    if (s.settings[3].trimmed().compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0)
        s.settings[3] = QStringLiteral("0");
    flag(QStringLiteral("Paddle"), s.paddleReverse);
    flag(QStringLiteral("Iambic1"), s.iambicA);
    flag(QStringLiteral("Iambic2"), s.iambicB);
    flag(QStringLiteral("Bug"), s.bug);
    check(QStringLiteral("Ditdah"), s.ditdah);
    check(QStringLiteral("Autospace"), s.autospace);
    check(QStringLiteral("ContestSpacing"), s.contestSpacing);
    check(QStringLiteral("EchoBack"), s.echoBack);
    check(QStringLiteral("PaddleEcho"), s.paddleEcho);
    number(QStringLiteral("PTTLead"), s.pttLead);
    number(QStringLiteral("PTTTail"), s.pttTail);
    number(QStringLiteral("PotAdjustValue"), s.potAdjust);
    number(QStringLiteral("PotMin"), s.potMin);
    s.sidetone = 50;
    number(QStringLiteral("Sidetone"), s.sidetone);
    // The slider runs 1..10: a stored 50 (the old default) is its loudest.
    s.sidetone = qBound(1, s.sidetone, 10);
    s.pttLead = qBound(0, s.pttLead, 250);
    s.pttTail = qBound(0, s.pttTail, 250);
    s.potAdjust = qBound(100, s.potAdjust, 257);
    s.potMin = qBound(0, s.potMin, 67);
    for (int i = 0; i < 4; ++i)
        flag(QStringLiteral("PinMap") + QString::number(i + 1), s.pinMap[size_t(i)]);
    for (int i = 0; i < 12; ++i) {
        text(QStringLiteral("Memtag") + QString::number(i), s.tags[size_t(i)]);
        text(QStringLiteral("MemText") + QString::number(i), s.memories[size_t(i)]);
    }
    s.keyCallsign = get(QStringLiteral("KeyCallsign"));
    s.keyCallsignPresent = !s.keyCallsign.isEmpty();
    check(QStringLiteral("Takecallsign"), s.takeCallsign);
    check(QStringLiteral("AbreviateReports"), s.abbreviate);
    check(QStringLiteral("LoopPause"), s.loopPause);
    text(QStringLiteral("LoopPausePeriod"), s.loopPausePeriod);
    check(QStringLiteral("Winkey_Autostart"), s.autostart);
    flag(QStringLiteral("WK2_KeyOut2"), s.keyOut2);
    flag(QStringLiteral("WK2_PTT"), s.wk2Ptt);
    flag(QStringLiteral("WK2_SideTone"), s.wk2Sidetone);
    for (int i = 0; i < 3; ++i)
        text(QStringLiteral("Contest") + QString::number(i), s.contest[size_t(i)]);
    flag(QStringLiteral("SpeedSend"), s.speedSend);
    flag(QStringLiteral("IgnoreDuplicateQSO"), s.allowDuplicate);
    text(QStringLiteral("SpeedSendSpeed"), s.speedSendSpeed);
    flag(QStringLiteral("WK2_SendImmediate"), s.sendImmediate);
    return s;
}

void KeyerSettings::write(bool place) const
{
    if (place) {
        set(QStringLiteral("WinkeyLeft"), QString::number(left));
        set(QStringLiteral("WinkeyTop"), QString::number(top));
    }
    set(QStringLiteral("CWSpeed"), QString::number(speed));
    set(QStringLiteral("Comport"), comport);
    for (int i = 0; i < 4; ++i)
        set(QStringLiteral("WKSettings") + QString::number(i), settings[size_t(i)]);
    set(QStringLiteral("Paddle"), option(paddleReverse));
    set(QStringLiteral("Iambic1"), option(iambicA));
    set(QStringLiteral("Iambic2"), option(iambicB));
    set(QStringLiteral("Bug"), option(bug));
    set(QStringLiteral("Ditdah"), bit(ditdah));
    set(QStringLiteral("Autospace"), bit(autospace));
    set(QStringLiteral("ContestSpacing"), bit(contestSpacing));
    set(QStringLiteral("EchoBack"), bit(echoBack));
    set(QStringLiteral("PaddleEcho"), bit(paddleEcho));
    set(QStringLiteral("PotAdjustValue"), QString::number(potAdjust));
    set(QStringLiteral("PotMin"), QString::number(potMin));
    set(QStringLiteral("Sidetone"), QString::number(sidetone));
    for (int i = 0; i < 4; ++i)
        set(QStringLiteral("PinMap") + QString::number(i + 1), option(pinMap[size_t(i)]));
    set(QStringLiteral("PTTLead"), QString::number(pttLead));
    set(QStringLiteral("PTTTail"), QString::number(pttTail));
    for (int i = 0; i < 12; ++i) {
        set(QStringLiteral("Memtag") + QString::number(i), tags[size_t(i)]);
        set(QStringLiteral("MemText") + QString::number(i), memories[size_t(i)]);
    }
    set(QStringLiteral("KeyCallsign"), keyCallsign);
    set(QStringLiteral("Takecallsign"), bit(takeCallsign));
    set(QStringLiteral("AbreviateReports"), bit(abbreviate));
    set(QStringLiteral("LoopPause"), bit(loopPause));
    set(QStringLiteral("LoopPausePeriod"), loopPausePeriod);
    set(QStringLiteral("Winkey_Autostart"), bit(autostart));
    set(QStringLiteral("WinkeyType"), option(wk2));
    set(QStringLiteral("WK2_PTT"), bit(wk2Ptt));
    set(QStringLiteral("WK2_SideTone"), bit(wk2Sidetone));
    set(QStringLiteral("WK2_KeyOut2"), bit(keyOut2));
    set(QStringLiteral("WK2_SendImmediate"), bit(sendImmediate));
    for (int i = 0; i < 3; ++i)
        set(QStringLiteral("Contest") + QString::number(i), contest[size_t(i)]);
    set(QStringLiteral("SpeedSend"), bit(speedSend));
    set(QStringLiteral("SpeedSendSpeed"), speedSendSpeed);
    set(QStringLiteral("IgnoreDuplicateQSO"), bit(allowDuplicate));
}

} // namespace qv::winkey
