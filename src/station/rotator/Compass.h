#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv::rotator {

// Bearing of a point from the compass centre, dx and dy being the centre minus
// the point (dx grows to the left, dy upwards): 0 up, 90 right, 180 down,
// 270 left, a whole number 0..359.
int bearingFromXY(double dx, double dy);

// The end of a line of length L from (x0, y0) at a bearing, screen y growing
// downwards (0 points up, 90 to the right).
QPointF lineEnd(double x0, double y0, double length, double bearing);

// A bearing text as the controller gets it: a number (with or without a
// trailing degree sign) becomes three digits ("45°" -> "045"); anything else
// stays as it is.
QString bearingDigits(const QString& text);

// A park or preset text the list may turn to: a number 0..450.
std::optional<int> presetBearing(const QString& text);

// A bearing the operator typed into the target box: a whole number 0..450.
std::optional<int> typedBearing(const QString& text);

// The rows of the right-click list, in order.
QStringList popupRows(int goBack, const QString& park, const QString& preset1, const QString& preset2, int pointer);

// What a chosen row does.
struct PopupChoice {
    enum class Kind { Nothing, GoBack, GoTo, AddPreset1, AddPreset2 } kind = Kind::Nothing;
    QString text;   // GoTo: the box's text to turn to
};
PopupChoice popupChoice(int row, const QString& park, const QString& preset1, const QString& preset2);

// Three digits ("000") of a whole bearing.
QString threeDigits(int bearing);

} // namespace qv::rotator
