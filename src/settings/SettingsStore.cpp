#include "settings/SettingsStore.h"

#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"
#include "settings/BusyCursor.h"
#include "settings/Cp1252.h"
#include "settings/ErrorTrap.h"
#include "settings/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace qv {

namespace {
// The number IniStore gives a section or key beyond its limits.
constexpr int kLimitReached = 9;
} // namespace

namespace {

void setError(QString* out, const QString& text)
{
    if (out)
        *out = text;
}

} // namespace

SettingsStore::SettingsStore()
    : model_(QStringLiteral("//"), MaxNamedSections)
{
}

void SettingsStore::reset()
{
    model_.clear();
    filePath_.clear();
    loadFailure_.clear();
    frozen_ = false;
    complete_ = true;
    limitTold_ = false;
}

bool SettingsStore::load(const QString& path, QString* error)
{
    BusyCursor busy;
    model_.clear();
    filePath_ = path;
    complete_ = false;
    loadFailure_.clear();

    ErrorTrap trap(QStringLiteral("Sub_LoadINIFile"));
    trap.alwaysLog();
    trap.run([&] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            const double number = f.error() == QFileDevice::PermissionsError ? 70 : 53;
            throw QvError(number, (number == 70 ? QStringLiteral("Permission denied: ") : QStringLiteral("File not found: "))
                                      + QDir::toNativeSeparators(path));
        }
        const QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            throw QvError(75, QStringLiteral("Path/File access error: ") + QDir::toNativeSeparators(path));
        model_.parse(fromCp1252(withoutByteOrderMark(bytes)));
    });
    if (trap.failed()) {
        loadFailure_ = trap.errorDescription();
        setError(error, loadFailure_);
        return false;
    }
    complete_ = true;
    return true;
}

bool SettingsStore::save(QString* error)
{
    if (frozen_)
        return true;
    ErrorTrap trap(QStringLiteral("Sub_SaveINIFile"));
    trap.alwaysLog();
    trap.run([&] {
        if (filePath_.isEmpty())
            throw QvError(75, QStringLiteral("No settings file has been loaded, so there is nothing to write back to"));
        if (!complete_) {
            throw QvError(75, QStringLiteral("The settings file %1 was not read completely (%2); it is not written "
                                             "back, so nothing in it is lost")
                                  .arg(QDir::toNativeSeparators(filePath_), loadFailure_));
        }
        const QByteArray bytes = model_.render(headerLines(Clock::nowLocal().date()));
        FileFailure failure;
        if (!writeFileReplacing(filePath_, bytes, &failure))
            throw QvError(failure.number, failure.description);
    });
    if (trap.failed()) {
        setError(error, trap.errorDescription());
        return false;
    }
    return true;
}

bool SettingsStore::setValue(const QString& value, const QString& key, const QString& section,
                             const QString& remark, QString* error)
{
    try {
        model_.setValue(value, key, section, remark);
        return true;
    } catch (const QvError& e) {
        setError(error, e.description());
        if (int(e.number()) != kLimitReached) {
            ErrorLog(QStringLiteral("Sub_SetINIValue"), e.number(), e.description());
            return false;
        }
        // A full file refuses every new section the same way: told once a run,
        // and logged only when the error log does not end with it already, so it
        // does not grow at every start.
        if (!limitTold_) {
            limitTold_ = true;
            ErrorLogUnlessRepeated(QStringLiteral("Sub_SetINIValue"), e.number(),
                                   QStringLiteral("The settings file holds as many sections and keys as it can; "
                                                  "new settings are not stored"));
            Prompter::instance().message(QStringLiteral("SETTINGS FILE FULL") + QChar(13)
                                             + QDir::toNativeSeparators(filePath_) + QChar(13)
                                             + QStringLiteral("New settings cannot be stored: ") + e.description(),
                                         QStringLiteral("Quorvane"), QMessageBox::Ok, QMessageBox::Warning);
        }
        return false;
    }
}

QStringList SettingsStore::headerLines(const QDate& today)
{
    return {
        QString(),
        QStringLiteral("// Quorvane INI File.."),
        QStringLiteral("// Controls all user defined options within Quorvane"),
        QString(),
        QStringLiteral("// Last Wrote by Program - ") + settingsDateText(today),
        QStringLiteral("// Pure ASCII only - edit only with a 'TEXT' editor"),
        QStringLiteral("// Do not edit this INI File unless you think you know"),
        QStringLiteral("// what you are doing..."),
        QStringLiteral("// be careful when changing any values"),
        QStringLiteral("// You CAN delete ANY final values without concern"),
        QStringLiteral("// but not ' = ' or Keys"),
        QStringLiteral("// You CAN delete ANY COMPLETE LINE without concern"),
        QStringLiteral("// EXCEPT '[HEADING]' LINES"),
        QString(),
        QStringLiteral("// You can add your own remarks ANYWHERE in this ini file"),
        QStringLiteral("// providing they are in EXACT format of these remarks lines"),
        QStringLiteral("// and adjacent to the section to which it applies."),
        QStringLiteral("// e.g.  Key=Value  //remarks added to this line."),
        QStringLiteral("// Blank Lines ARE PERMITTED"),
        QString(),
        QStringLiteral("// This file is auto created when starting Quorvane"),
        QStringLiteral("// for first time and is updated when quiting Quorvane"),
        QStringLiteral("// and at other times during execution"),
        QStringLiteral("// DO NOT DELETE THIS FILE WHEN QUORVANE IS RUNNING"),
        QStringLiteral("// If you have problems that can be associated with the"),
        QStringLiteral("// 'Quorvane.ini' file it IS OK to DELETE it"),
        QStringLiteral("// but first quit Quorvane"),
        QStringLiteral("// Quorvane will reset to all Defaults where available"),
        QStringLiteral("// on next Start-up"),
        QStringLiteral("// You will then need to reset ALL user options/settings"),
        QStringLiteral("// when running Quorvane next time"),
        QString(),
        QString(),
        QStringLiteral("// START OF INI SETTINGS"),
        QString(),
    };
}

QString settingsDateText(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

SettingsStore& settingsStore()
{
    static SettingsStore store;
    return store;
}

bool LoadINIFile(const QString& path, QString* error)
{
    return settingsStore().load(path, error);
}

bool SaveINIFile(QString* error)
{
    return settingsStore().save(error);
}

QString GetINIValue(const QString& key, const QString& section)
{
    return settingsStore().value(key, section);
}

bool SetINIValue(const QString& value, const QString& key, const QString& section, const QString& remark)
{
    return settingsStore().setValue(value, key, section, remark);
}

int FindINISection(const QString& name)
{
    return settingsStore().findSection(name);
}

int FindINIKey(int section, const QString& key)
{
    return settingsStore().findKey(section, key);
}

bool SettingsFrozen()
{
    return settingsStore().frozen();
}

void setSettingsFrozen(bool on)
{
    settingsStore().setFrozen(on);
}

bool TextToBoolean(const QString& text)
{
    // Blanks only, as the settings file pads with blanks; a tab is part of the text.
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    const QString t = text.mid(b, e - b).toLower();
    return t == QLatin1String("-1") || t == QLatin1String("1") || t == QLatin1String("true");
}

} // namespace qv
