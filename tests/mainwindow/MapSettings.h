#pragma once

#include "mainwindow/SettingsAccess.h"

#include <QMap>

namespace qv::test {

// Settings in a map, keys compared without regard to case as the store does.
struct MapSettings {
    QMap<QString, QString> values;   // "SECTION/KEY" in upper case

    static QString id(const QString& key, const QString& section) { return (section + QLatin1Char('/') + key).toUpper(); }
    void put(const QString& section, const QString& key, const QString& value) { values[id(key, section)] = value; }
    QString at(const QString& section, const QString& key) const { return values.value(id(key, section)); }

    SettingsAccess access()
    {
        return SettingsAccess{
            [this](const QString& key, const QString& section) { return values.value(id(key, section)); },
            [this](const QString& value, const QString& key, const QString& section) { values[id(key, section)] = value; }};
    }
};

} // namespace qv::test
