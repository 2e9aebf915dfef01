/*
 * Reads and writes the rotator window's settings in the ROTOR section through SectionKeys. read
 * starts from the struct's defaults and takes each key over them, applying two conversions: the
 * old type name becomes "GS-232A", and Autopark becomes a bool. writeOptions writes the options
 * back as text, and writePlace writes the window's position and width separately, so the place can
 * be saved apart from the options.
 */
#include "station/rotator/RotatorSettings.h"

#include "station/SectionKeys.h"

namespace qv::rotator {

namespace {
const SectionKeys kRotorKeys{QStringLiteral("ROTOR")};
} // namespace

RotatorSettings RotatorSettings::read()
{
    RotatorSettings s;
    kRotorKeys.readTrimmed(QStringLiteral("RType"), s.type);
    // Maps the plain "GS-232" to "GS-232A", which names a known controller row.
    if (s.type == QLatin1String("GS-232"))
        s.type = QStringLiteral("GS-232A");
    kRotorKeys.readTrimmed(QStringLiteral("RComport"), s.comport);
    kRotorKeys.readTrimmed(QStringLiteral("RBaud"), s.baud);
    kRotorKeys.readTrimmed(QStringLiteral("RPollingperiod"), s.pollingPeriod);
    kRotorKeys.readTrimmed(QStringLiteral("RTotaldegrees"), s.totalDegrees);
    kRotorKeys.readTrimmed(QStringLiteral("REndstop"), s.endStop);
    kRotorKeys.readTrimmed(QStringLiteral("RPark"), s.park);
    const QString a = kRotorKeys.raw(QStringLiteral("Autopark")).trimmed();
    // Autopark is true for "-1", "1" or "true" in any letter case; anything else, including empty,
    // is false. writeOptions writes it back as "1" or "0", so "-1" or "true" never returns.
    s.autopark = a == QLatin1String("-1") || a == QLatin1String("1") || a.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    kRotorKeys.readTrimmed(QStringLiteral("Preset1"), s.preset1);
    kRotorKeys.readTrimmed(QStringLiteral("Preset2"), s.preset2);
    s.picture = kRotorKeys.raw(QStringLiteral("RPicture")).trimmed();
    // The place is read as numbers into ints, and writePlace writes it back as decimal text.
    kRotorKeys.readNumber(QStringLiteral("RLpos"), s.left);
    kRotorKeys.readNumber(QStringLiteral("RTPos"), s.top);
    kRotorKeys.readNumber(QStringLiteral("RWidth"), s.width);
    return s;
}

void RotatorSettings::writeOptions() const
{
    kRotorKeys.put(QStringLiteral("RBaud"), baud);
    kRotorKeys.put(QStringLiteral("RComport"), comport);
    kRotorKeys.put(QStringLiteral("RPollingperiod"), pollingPeriod);
    kRotorKeys.put(QStringLiteral("RTotaldegrees"), totalDegrees);
    kRotorKeys.put(QStringLiteral("REndstop"), endStop);
    kRotorKeys.put(QStringLiteral("RType"), type);
    kRotorKeys.put(QStringLiteral("RPark"), park);
    kRotorKeys.put(QStringLiteral("RPicture"), picture);
    // Autopark is normalised on write to "1" or "0", which read accepts.
    kRotorKeys.put(QStringLiteral("Autopark"), autopark ? QStringLiteral("1") : QStringLiteral("0"));
    kRotorKeys.put(QStringLiteral("Preset1"), preset1);
    kRotorKeys.put(QStringLiteral("Preset2"), preset2);
}

void RotatorSettings::writePlace() const
{
    kRotorKeys.put(QStringLiteral("RLpos"), QString::number(left));
    kRotorKeys.put(QStringLiteral("RTPos"), QString::number(top));
    kRotorKeys.put(QStringLiteral("RWidth"), QString::number(width));
}

} // namespace qv::rotator
