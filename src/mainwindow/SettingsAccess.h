#pragma once

#include <QString>

#include <functional>

namespace qv {

// How the main window's logic reads and writes settings: the program passes the
// settings store; tests pass a map. Keeps the layout and menu-switch rules free of
// any window and of the store's globals.
struct SettingsAccess {
    // (key, section) -> value; empty when missing.
    std::function<QString(const QString& key, const QString& section)> get;
    // (value, key, section)
    std::function<void(const QString& value, const QString& key, const QString& section)> set;

    // The program's settings store.
    static SettingsAccess store();
};

} // namespace qv
