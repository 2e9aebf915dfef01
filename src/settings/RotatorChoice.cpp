/*
 * Keeps the program's one rotator choice in a function-local static and copies it to and from the
 * settings store's LOGOPTIONS section. readRotatorChoice overwrites each field from the stored
 * text, and writeRotatorChoice stores every field back.
 */
#include "settings/RotatorChoice.h"

#include "settings/SettingsStore.h"

namespace qv {

namespace {
const QString kSection = QStringLiteral("LOGOPTIONS");
QString get(const char* key) { return GetINIValue(QLatin1String(key), kSection); }
void set(const char* key, const QString& value) { SetINIValue(value, QLatin1String(key), kSection); }
// "-1" means on; TextToBoolean reads both "-1" and "1" as true, so RotatorOn, written as "1",
// reads back the same way.
QString flag(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }
} // namespace

RotatorChoice& rotatorChoice()
{
    static RotatorChoice c;
    return c;
}

int rotatorTypeFromText(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Anything that is not a whole number from 0 to 5 becomes 0: " 3 " gives 3, while "7" or "abc"
    // gives 0.
    return ok && v >= 0 && v <= 5 ? v : 0;
}

void readRotatorChoice()
{
    RotatorChoice& c = rotatorChoice();
    c.RotatorOn = TextToBoolean(get("RotatorOn"));
    // An empty path keeps the one in effect.
    const QString path = get("ARSPath");
    if (!path.isEmpty())
        c.RotatorProgramPathSetting = path;
    c.ArsAutoStart = TextToBoolean(get("RunARS"));
    c.RotatorType = rotatorTypeFromText(get("RotorType"));
    c.InternalRotatorSetting = TextToBoolean(get("UseInternalRotator"));
}

void writeRotatorChoice()
{
    const RotatorChoice& c = rotatorChoice();
    set("RotatorOn", c.RotatorOn ? QStringLiteral("1") : QStringLiteral("0"));
    set("ARSPath", c.RotatorProgramPathSetting);
    set("RunARS", flag(c.ArsAutoStart));
    set("RotorType", QString::number(c.RotatorType));
    set("UseInternalRotator", flag(c.InternalRotatorSetting));
}

} // namespace qv
