#pragma once

#include <QString>

class QObject;
class QWidget;

namespace qv {

// Centres a window: a top-level window on its screen, an MDI child (or any
// other child window) in its parent's area. A failure is logged as
// "Func_CenterForm" while error logging is on.
void CenterForm(QWidget* window);

// True when a window (top level or MDI child) of that object name is loaded,
// shown or not; the name is compared without regard to case.
bool IsFormLoaded(const QString& windowName);

// The flat toolbar look: the buttons of a QToolBar rise only under the pointer.
// Other objects are left alone. A failure is logged as "Sub_TBar97".
void TBar97(QObject* toolbar);

// Whether the dynamic map page has finished loading: the map window
// frmMapDynamic carries the property "MapPageLoaded" true once its page has
// loaded. Without that window the page counts as not loaded.
bool MapPageLoaded();

// While a report or award window is maximised inside the main window: hides
// every button of the toolbar "Toolbar1" and the top-level menus mnuFile, Window,
// Searchoption, Options, Graph, Database, mnuCallbook, mnuDXClux, mnuRigs and
// Toolbox ("Help" stays). Otherwise shows them all again, but keeps button 10
// (send a spot) and 12 (turn the rotator) hidden unless their Tag is "1" and
// button 11 (the map) hidden unless the map page has loaded. Buttons are the
// toolbar's actions named "Toolbar1_Button<n>" (n from 1); a Tag is the
// action's "Tag" property. Works on the main window "LOGMDI"; errors are ignored.
void SetMaximisedMenus(bool maximised);
void SetMaximisedMenus(QWidget* mainWindow, bool maximised, bool mapPageLoaded);

} // namespace qv
