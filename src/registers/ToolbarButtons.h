#pragma once

#include <QAction>
#include <QToolBar>

namespace qv {

// One button of a register window's toolbar: its number (the action is named
// "Toolbar1_Button<number>"), caption and tip. The band map's buttons also
// name the layout they pick; some buttons stay down until pressed again.
struct ToolbarButtonDef {
    int n;
    const char* text;
    const char* tip;
    const char* layout = nullptr;
    bool check = false;
};

// Adds the button's action to bar, named, with its tip, checkable when defined so.
inline QAction* addToolbarButton(QToolBar* bar, const ToolbarButtonDef& b)
{
    QAction* a = bar->addAction(QString::fromLatin1(b.text));
    a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(b.n));
    a->setToolTip(QString::fromLatin1(b.tip));
    a->setCheckable(b.check);
    return a;
}

} // namespace qv
