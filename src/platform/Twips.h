#pragma once

namespace qv {

// Window positions and sizes are kept in twips (1440 to the inch). At 96 dpi a
// pixel is 15 twips; the screen's logical resolution scales that.
struct Twips {
    static constexpr double PerInch = 1440.0;
    static constexpr double ReferenceDpi = 96.0;

    // The primary screen's logical dots per inch (96 without a screen).
    static double screenDpi();

    // Conversions at a given resolution (rounded to whole pixels / twips).
    static int toPixels(double twips, double dpi);
    static double fromPixels(int pixels, double dpi);

    // Conversions at the screen's resolution.
    static int toPixels(double twips) { return toPixels(twips, screenDpi()); }
    static double fromPixels(int pixels) { return fromPixels(pixels, screenDpi()); }

    // Twips in one pixel at the resolution (15 at 96 dpi).
    static double perPixel(double dpi);
};

} // namespace qv
