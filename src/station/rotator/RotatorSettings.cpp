#include "station/rotator/RotatorSettings.h"

#include "settings/SettingsStore.h"

namespace qv::rotator {

namespace {
const QString kSection = QStringLiteral("ROTOR");

QString get(const char* key) { return GetINIValue(QString::fromLatin1(key), kSection); }
void set(const char* key, const QString& value) { SetINIValue(value, QString::fromLatin1(key), kSection); }

void text(const char* key, QString& into)
{
    const QString v = get(key);
    if (!v.trimmed().isEmpty())
        into = v.trimmed();
}

void twips(const char* key, int& into)
{
    bool ok = false;
    const int v = get(key).trimmed().toInt(&ok);
    if (ok)
        into = v;
}
} // namespace

RotatorSettings RotatorSettings::read()
{
    RotatorSettings s;
    text("RType", s.type);
    text("RComport", s.comport);
    text("RBaud", s.baud);
    text("RPollingperiod", s.pollingPeriod);
    text("RTotaldegrees", s.totalDegrees);
    text("REndstop", s.endStop);
    text("RPark", s.park);
    const QString a = get("Autopark").trimmed();
    s.autopark = a == QLatin1String("-1") || a == QLatin1String("1") || a.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    text("Preset1", s.preset1);
    text("Preset2", s.preset2);
    s.picture = get("RPicture").trimmed();
    twips("RLpos", s.left);
    twips("RTPos", s.top);
    twips("RWidth", s.width);
    return s;
}

void RotatorSettings::writeOptions() const
{
    set("RBaud", baud);
    set("RComport", comport);
    set("RPollingperiod", pollingPeriod);
    set("RTotaldegrees", totalDegrees);
    set("REndstop", endStop);
    set("RType", type);
    set("RPark", park);
    set("RPicture", picture);
    set("Autopark", autopark ? QStringLiteral("1") : QStringLiteral("0"));
    set("Preset1", preset1);
    set("Preset2", preset2);
}

void RotatorSettings::writePlace() const
{
    set("RLpos", QString::number(left));
    set("RTPos", QString::number(top));
    set("RWidth", QString::number(width));
}

} // namespace qv::rotator
