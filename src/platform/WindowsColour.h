#pragma once

#include <QColor>

namespace qv {

// Colours kept as Windows colour numbers: 0x00BBGGRR (red in the low byte, blue
// in the high one), as the settings file and the colour settings store them.
// Numbers with the top bit set (0x80000000 + n) name a system colour; they map
// to the application palette.
QColor colourFromWindowsNumber(qint64 number);
// The Windows colour number of an opaque colour (alpha is dropped).
qint64 windowsNumberFromColour(const QColor& colour);

} // namespace qv
