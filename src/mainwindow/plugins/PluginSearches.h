#pragma once

#include "convert/BandPlans.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qv {

// One plug-in search: a section of a Plugins/*.qvp file.
struct PluginSearch {
    QString section;
    QString title;      // PlugInTitle
    QString category;   // Category; empty: "(General)"
    QString help;       // HelpString
    std::array<QString, 4> boxTitles;   // Box1Title .. Box4Title; empty: box hidden
    QString sql;        // SQL, Jet's dialect, with :BOX1: .. :BOX4: and :TABLENAME:
    QString database;   // ExclusiveDB
    bool noQuery = false;
};

// Empties the plug-in store and reads every Plugins/*.qvp file into it (in
// name order), then lists the searches (sections other than PluginInfo and
// SubHeadingInit) in store order.
QList<PluginSearch> InitialiseSearchPlugins();

// "(General)" then each category in the order first met.
QStringList pluginCategories(const QList<PluginSearch>& searches);
// The searches listed under a category.
QList<PluginSearch> pluginsOf(const QList<PluginSearch>& searches, const QString& category);

// The database file a search runs on (ExclusiveDB); empty for an unknown name.
// logDatabase: the open log's file; logFolder: its award folder name.
QString getdatabasename(const QString& exclusiveDb, const QString& logDatabase, const QString& logFolder);

// The edges of a band typed as its name ("20M") or a frequency in it (14,
// 14.025); none for a text outside every band.
std::optional<BandRange> pluginBandRange(const QString& typed);

// The query with the typed values put in, each in the form its place asks
// for: inside quotes with that quote doubled, between "#" as a date, anywhere
// else as a number; :BOXnLOW: and :BOXnHIGH: as the edges of the band typed
// in box n (pluginBandRange). :TABLENAME: becomes the log table's name in brackets,
// which must be a table of that database (checked by the caller). Empty, with
// *error set, when a value does not fit its place.
QString fillPluginSql(const QString& sql, const std::array<QString, 4>& values, const std::array<bool, 4>& shown,
                      const QString& logTable, QString* error);

} // namespace qv
