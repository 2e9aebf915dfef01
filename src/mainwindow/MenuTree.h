#pragma once

#include <vector>

namespace qv {

// The frame's menu tree as data: every entry with its name (the QAction's or
// QMenu's objectName), caption and parent. The frame builds its menu bar from
// it; entries whose windows are not part of the program yet stay disabled.
struct MenuTreeEntry {
    enum Kind { Menu, Command, Check, Separator };
    const char* parent;    // name of the parent menu; nullptr for the menu bar
    const char* name;
    const char* caption;
    Kind kind;
};

const std::vector<MenuTreeEntry>& menuTree();

} // namespace qv
