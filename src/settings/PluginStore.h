#pragma once

#include "settings/IniStore.h"

#include <QString>

namespace qv {

// The plug-in definition store: every ".qvp" file of the Plugins folder merged
// into one model with the settings file's syntax, where ";" starts a remark.
// Each file's sections are added after those already loaded; key lines before a
// file's first section line join the last section in the store.
class PluginStore {
public:
    PluginStore();

    // Empties the store (room for 400 named sections until the next file load).
    void init();
    // Adds one file's sections and keys. The store then holds at most 200 named
    // sections for all files together; a file past that, or a 502nd key in a
    // section, stops the load with false, the reason in *error and one error-log
    // line, keeping what was read before.
    bool loadFile(const QString& path, QString* error = nullptr);

    QString value(const QString& key, const QString& section) const { return model_.value(key, section); }
    int findSection(const QString& name) const { return model_.findSection(name); }
    int findKey(int section, const QString& key) const { return model_.findKey(section, key); }
    bool setValue(const QString& value, const QString& key, const QString& section,
                  const QString& remark = QString(), QString* error = nullptr);
    // Writes the store to the file loaded last: one empty line, then the sections
    // as the settings file has them; replaced safely like the settings file.
    bool save(QString* error = nullptr);

    const IniStore& model() const { return model_; }
    QString filePath() const { return filePath_; }

private:
    IniStore model_;
    QString filePath_;
};

// The program's plug-in definition store.
PluginStore& pluginStore();

// The plug-in procedures of the plug-in search window, over pluginStore().
void InitPlugINI();
bool LoadPlugFile(const QString& path, QString* error = nullptr);
QString GetPlugValue(const QString& key, const QString& section);
int FindPlugSection(const QString& name);
int FindPlugKey(int section, const QString& key);
bool SetPlugValue(const QString& value, const QString& key, const QString& section, const QString& remark = QString());
bool SavePlugFile(QString* error = nullptr);

} // namespace qv
