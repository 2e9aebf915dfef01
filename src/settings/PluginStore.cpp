/*
 * Keeps one process-wide plug-in store, an IniStore with ";" remarks. Every load adds one file's
 * sections to it, and setValue and save edit and write it back. Each public operation runs inside
 * an ErrorTrap set to always log. Any failure is therefore written to the error log even while
 * error logging is off, and is returned as false with the description in *error. The free
 * functions at the end forward to pluginStore().
 */
#include "settings/PluginStore.h"

#include "settings/BusyCursor.h"
#include "settings/Cp1252.h"
#include "settings/ErrorTrap.h"
#include "settings/SafeFile.h"

#include <QDir>
#include <QFile>

namespace qv {

namespace {

// After init, up to 400 named sections can be added through setValue. From the first file load on,
// the limit is 200 for all files together.
constexpr int kSectionsAfterInit = 400;
constexpr int kSectionsAfterLoad = 200;

void setPluginError(QString* out, const QString& text)
{
    if (out)
        *out = text;
}

} // namespace

PluginStore::PluginStore()
    : model_(QStringLiteral(";"), kSectionsAfterInit)
{
}

void PluginStore::init()
{
    model_.clear();
    model_.setMaxNamedSections(kSectionsAfterInit);
}

bool PluginStore::loadFile(const QString& path, QString* error)
{
    BusyCursor busy;
    ErrorTrap trap(QStringLiteral("Sub_LoadPlugFile"));
    trap.alwaysLog();
    trap.run([&] {
        // Checked before the limit is lowered, so a store already past 200 refuses the whole file
        // and nothing of it is read.
        if (model_.sectionCount() > kSectionsAfterLoad) {
            throw QvError(9, QStringLiteral("Subscript out of range: more than %1 plug-in sections, %2 not loaded")
                                 .arg(kSectionsAfterLoad)
                                 .arg(QDir::toNativeSeparators(path)));
        }
        model_.setMaxNamedSections(kSectionsAfterLoad);
        // Key lines of an earlier file before its first section are dropped; lines already added
        // to named sections stay.
        model_.clearNameless();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            // A permission failure is reported as 70; every other open failure as 53.
            const double number = f.error() == QFileDevice::PermissionsError ? 70 : 53;
            throw QvError(number, (number == 70 ? QStringLiteral("Permission denied: ") : QStringLiteral("File not found: "))
                                      + QDir::toNativeSeparators(path));
        }
        // Set only after the file opens. If parsing then throws, the path still points here and
        // the sections read so far stay in the store.
        filePath_ = path;
        model_.parse(fromCp1252(withoutByteOrderMark(f.readAll())));
    });
    if (trap.failed()) {
        setPluginError(error, trap.errorDescription());
        return false;
    }
    return true;
}

bool PluginStore::setValue(const QString& value, const QString& key, const QString& section,
                           const QString& remark, QString* error)
{
    ErrorTrap trap(QStringLiteral("Sub_SetPlugValue"));
    trap.alwaysLog();
    // setValue's QvError 5 (a line break, "=" or bracket in a name) or 9 (a limit) becomes false
    // here.
    if (!trap.run([&] { model_.setValue(value, key, section, remark); })) {
        setPluginError(error, trap.errorDescription());
        return false;
    }
    return true;
}

bool PluginStore::save(QString* error)
{
    ErrorTrap trap(QStringLiteral("Sub_SavePlugFile"));
    trap.alwaysLog();
    trap.run([&] {
        // filePath_ stays empty until a load has opened a file.
        if (filePath_.isEmpty())
            throw QvError(75, QStringLiteral("No plug-in file has been loaded, so there is nothing to write back to"));
        FileFailure failure;
        // The one-element header writes one empty line first. A write failure is rethrown with its
        // own number, so the trap logs it like the other failures.
        if (!writeFileReplacing(filePath_, model_.render({QString()}), &failure))
            throw QvError(failure.number, failure.description);
    });
    if (trap.failed()) {
        setPluginError(error, trap.errorDescription());
        return false;
    }
    return true;
}

PluginStore& pluginStore()
{
    static PluginStore store;
    return store;
}

void InitPlugINI()
{
    pluginStore().init();
}

bool LoadPlugFile(const QString& path, QString* error)
{
    return pluginStore().loadFile(path, error);
}

QString GetPlugValue(const QString& key, const QString& section)
{
    return pluginStore().value(key, section);
}

int FindPlugSection(const QString& name)
{
    return pluginStore().findSection(name);
}

int FindPlugKey(int section, const QString& key)
{
    return pluginStore().findKey(section, key);
}

bool SetPlugValue(const QString& value, const QString& key, const QString& section, const QString& remark)
{
    return pluginStore().setValue(value, key, section, remark);
}

bool SavePlugFile(QString* error)
{
    return pluginStore().save(error);
}

} // namespace qv
