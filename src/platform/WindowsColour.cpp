/*
 * Converts between Windows colour numbers and QColor in both directions. Numbers with the top bit
 * set name a system colour, which is looked up through the palette role nearest to it.
 */
#include "platform/WindowsColour.h"

#include <QGuiApplication>
#include <QPalette>

namespace qv {

namespace {

// The system colour indexes the program's forms use, on the nearest palette role.
QColor systemColour(int index)
{
    // Without an application object, a default-constructed palette is used.
    const QPalette pal = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case 5: return pal.color(QPalette::Base);            // window background
    case 8: return pal.color(QPalette::Text);            // window text
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);         // button face
    case 16: return pal.color(QPalette::Dark);           // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return pal.color(QPalette::ButtonText);
    case 20: return pal.color(QPalette::Light);          // button highlight
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    // Any index not listed above falls back to the window colour.
    default: return pal.color(QPalette::Window);
    }
}

} // namespace

QColor colourFromWindowsNumber(qint64 number)
{
    const quint32 bits = static_cast<quint32>(number);
    // Only the low byte is kept as the index, so 0x80000008 gives 8, the window text colour.
    if (bits & 0x80000000u)
        return systemColour(static_cast<int>(bits & 0xFFu));
    // For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

qint64 windowsNumberFromColour(const QColor& colour)
{
    // Colours in HSV or CMYK are converted first. Each component fits in 0–255, so the top bit is
    // never set.
    const QColor c = colour.toRgb();
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

} // namespace qv
