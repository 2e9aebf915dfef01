#pragma once

#include <QDate>
#include <QStringList>

class QAction;
class QLineEdit;
class QToolBar;
class QWidget;

namespace qv {

// The pieces the DXCC band report and the DXCC log report share: the mode
// toolbar ("Toolbar3", one checkable button a mode of the mode list) and the
// check of the date range the operator typed.

QToolBar* buildModeToolbar(QWidget* parent);
QAction* modeToolbarButton(const QToolBar* modes, const QString& mode);
QStringList pressedModeButtons(const QToolBar* modes);

// Reads the two boxes as dates; tells the operator and answers false when
// either is no date or the lower is after the upper.
bool readReportDates(const QLineEdit* lower, const QLineEdit* higher, QDate& from, QDate& to);

} // namespace qv
