#pragma once

// The way to a menu entry of the frame: the menus from the menu bar down, then
// the entry itself. Shared by the tests' and the benchmarks' mouse hands, so it
// holds no test framework.
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuTree.h"

#include <QAction>
#include <QList>
#include <QMenu>

namespace qv::test {

// The actions to click, menu bar first; empty when the entry or a menu on the
// way is missing or the entry is disabled, with *missing naming which.
inline QList<QAction*> menuPath(LogMdi& frame, const char* name, QString* missing)
{
    QAction* a = frame.menuEntry(QString::fromLatin1(name));
    if (!a || !a->isEnabled()) {
        *missing = QStringLiteral("no enabled menu entry %1").arg(QLatin1String(name));
        return {};
    }
    QList<QAction*> path{a};
    for (const char* at = name; at;) {
        const char* parent = nullptr;
        for (const MenuTreeEntry& e : menuTree())
            if (qstrcmp(e.name, at) == 0)
                parent = e.parent;
        if (parent) {
            QMenu* m = frame.menu(QString::fromLatin1(parent));
            if (!m) {
                *missing = QStringLiteral("no menu %1").arg(QLatin1String(parent));
                return {};
            }
            path.prepend(m->menuAction());
        }
        at = parent;
    }
    return path;
}

} // namespace qv::test
