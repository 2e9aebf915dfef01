#pragma once

#include "settings/SettingsStore.h"

#include <QString>

#include <utility>

namespace qv {

// The keys of one section of the settings file, as the station's windows and
// links read and write them. A read into a field leaves the field's default
// where the key is blank or holds no whole number.
class SectionKeys {
public:
    explicit SectionKeys(QString section) : section_(std::move(section)) {}
    const QString& section() const { return section_; }

    QString raw(const QString& key) const { return GetINIValue(key, section_); }
    QString trimmed(const QString& key) const { return raw(key).trimmed(); }
    QString trimmedOr(const QString& key, const QString& fallback) const
    {
        const QString v = trimmed(key);
        return v.isEmpty() ? fallback : v;
    }
    bool isOn(const QString& key) const { return TextToBoolean(raw(key)); }

    void readNumber(const QString& key, int& into) const
    {
        bool ok = false;
        const int v = trimmed(key).toInt(&ok);
        if (ok)
            into = v;
    }
    // The text as stored, when it is not blank.
    void readText(const QString& key, QString& into) const
    {
        const QString v = raw(key);
        if (!v.trimmed().isEmpty())
            into = v;
    }
    void readTrimmed(const QString& key, QString& into) const
    {
        const QString v = trimmed(key);
        if (!v.isEmpty())
            into = v;
    }

    void put(const QString& key, const QString& value) const { SetINIValue(value, key, section_); }
    // A switch as "1" or "0".
    void putBit(const QString& key, bool on) const { put(key, on ? QStringLiteral("1") : QStringLiteral("0")); }
    // A switch as "-1" or "0" (true as the older settings wrote it).
    void putOption(const QString& key, bool on) const { put(key, on ? QStringLiteral("-1") : QStringLiteral("0")); }

private:
    QString section_;
};

} // namespace qv
