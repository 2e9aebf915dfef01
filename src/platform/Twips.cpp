/*
 * Converts between twips and pixels. It uses 96 dpi when there is no application, no primary
 * screen or no positive resolution.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace qv {

double Twips::screenDpi()
{
    if (QGuiApplication::instance()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const double dpi = screen->logicalDotsPerInch();
            if (dpi > 0)
                return dpi;
        }
    }
    return ReferenceDpi;
}

double Twips::perPixel(double dpi)
{
    // Example: at 144 dpi a pixel is 1440 / 144 = 10 twips, so toPixels(300) gives 30.
    return PerInch / (dpi > 0 ? dpi : ReferenceDpi);
}

int Twips::toPixels(double twips, double dpi)
{
    return static_cast<int>(std::lround(twips / perPixel(dpi)));
}

double Twips::fromPixels(int pixels, double dpi)
{
    return std::round(pixels * perPixel(dpi));
}

} // namespace qv
