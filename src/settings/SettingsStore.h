#pragma once

#include "settings/IniStore.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace qv {

// The settings store: the in-memory copy of Quorvane.ini that every window reads
// and changes; the file is written only when the store is saved. The program uses
// the one instance settingsStore(); tests may make their own.
class SettingsStore {
public:
    static constexpr int MaxNamedSections = 200;

    SettingsStore();

    // Replaces the content with the file at path (Windows-1252) and remembers the
    // path for save(). A file that cannot be read, or one past the limits (a 502nd
    // key in a section, a 201st section), stops the load: false, the reason in
    // *error and one error-log line. What was read before the failure stays in the
    // store, but save() then refuses to write, so the file is never cut down to
    // the part that was read.
    bool load(const QString& path, QString* error = nullptr);

    // Writes the whole store over the file loaded (header block, sections, remark
    // column), through a temporary file renamed over the old one. Does nothing
    // while frozen. A failure is logged, reported in *error and returns false; the
    // old file is then untouched.
    bool save(QString* error = nullptr);

    // The value of the first matching key (see IniStore::value): null when absent.
    QString value(const QString& key, const QString& section) const { return model_.value(key, section); }
    // False, with one error-log line, when the change is refused; a full file is
    // told to the operator once a run.
    bool setValue(const QString& value, const QString& key, const QString& section,
                  const QString& remark = QString(), QString* error = nullptr);
    int findSection(const QString& name) const { return model_.findSection(name); }
    int findKey(int section, const QString& key) const { return model_.findKey(section, key); }

    const IniStore& model() const { return model_; }
    QString filePath() const { return filePath_; }

    // True after another installation's settings were taken over: nothing is
    // written back for the rest of the run.
    bool frozen() const { return frozen_; }
    void setFrozen(bool on) { frozen_ = on; }

    // False after a load that stopped part-way (save() then refuses).
    bool loadedCompletely() const { return complete_; }

    // Back to the state at program start: empty, no file, not frozen.
    void reset();

    // The 35 lines written at the head of every save.
    static QStringList headerLines(const QDate& today);

private:
    IniStore model_;
    bool limitTold_ = false;
    QString filePath_;
    QString loadFailure_;
    bool frozen_ = false;
    bool complete_ = true;
};

// The program's settings store.
SettingsStore& settingsStore();

// The date as the program writes it into the settings file (the system's short
// date format).
QString settingsDateText(const QDate& date);

// The settings procedures every window uses, over settingsStore().
bool LoadINIFile(const QString& path, QString* error = nullptr);
bool SaveINIFile(QString* error = nullptr);
QString GetINIValue(const QString& key, const QString& section);
bool SetINIValue(const QString& value, const QString& key, const QString& section, const QString& remark = QString());
int FindINISection(const QString& name);
int FindINIKey(int section, const QString& key);

// SettingsFrozen of the program (set after a settings file was taken over).
bool SettingsFrozen();
void setSettingsFrozen(bool on);

// The one reading of a setting's text as a Boolean: "-1", "1" and "true" (blanks
// around and letter case do not matter) are true, everything else false.
bool TextToBoolean(const QString& text);

} // namespace qv
