/*
 * Reads, writes and checks the frame window's saved position and size in the LOGPAGEVIEW settings
 * section, all in twips. Reading substitutes defaults for missing, unparsable or too-small values.
 * Writing stores rounded whole numbers and pulls far-off corners back. frameIsLost tells whether a
 * placement on a single monitor leaves the frame out of reach.
 */
#include "mainwindow/FramePlacement.h"

namespace qv {

namespace {

const QString kPlacementSection = QStringLiteral("LOGPAGEVIEW");

// Surrounding spaces are ignored; text that is not a number gives the fallback.
double storedMeasure(const SettingsAccess& settings, const char* key, double fallback)
{
    bool ok = false;
    const double v = settings.get(QLatin1String(key), kPlacementSection).trimmed().toDouble(&ok);
    return ok ? v : fallback;
}

// Rounds to the nearest whole number, so 1234.6 is stored as "1235".
QString measureText(double twips) { return QString::number(qRound64(twips)); }

} // namespace

FramePlacement readFramePlacement(const SettingsAccess& settings, double screenWidth, double screenHeight)
{
    FramePlacement p;
    p.left = storedMeasure(settings, "appLeft", 0);
    p.top = storedMeasure(settings, "appTop", 0);
    // For example, a 15360-twip-wide screen with no stored width gives a width of 13360.
    p.height = storedMeasure(settings, "appHeight", screenHeight - 2000);
    p.width = storedMeasure(settings, "appWidth", screenWidth - 2000);
    // A size too small to show the menu bar is no size the operator chose.
    if (p.height < 1000)
        p.height = screenHeight - 2000;
    if (p.width < 1000)
        p.width = screenWidth - 2000;
    // Any stored text other than "0" reads as maximised.
    p.maximised = settings.get(QStringLiteral("appWindow"), kPlacementSection).trimmed() != QLatin1String("0");
    return p;
}

void writeFramePlacement(const SettingsAccess& settings, const FramePlacement& frame, int monitors)
{
    // On a single monitor a left edge below -120 is stored as -120 (for example -500), while with
    // two or more monitors -500 is kept.
    settings.set(frame.left < -120 && monitors < 2 ? QStringLiteral("-120") : measureText(frame.left),
                 QStringLiteral("appLeft"), kPlacementSection);
    // A maximised frame writes only its left edge and state; the stored top and size stay as they
    // were.
    if (!frame.maximised) {
        settings.set(frame.top < -120 ? QStringLiteral("-120") : measureText(frame.top), QStringLiteral("appTop"),
                     kPlacementSection);
        settings.set(measureText(frame.height), QStringLiteral("appHeight"), kPlacementSection);
        settings.set(measureText(frame.width), QStringLiteral("appWidth"), kPlacementSection);
    }
    settings.set(frame.maximised ? QStringLiteral("2") : QStringLiteral("0"), QStringLiteral("appWindow"),
                 kPlacementSection);
}

bool frameIsLost(const FramePlacement& frame, double screenWidth, double screenHeight, int monitors)
{
    // Only a single-monitor setup is checked; with none or several monitors the placement is never
    // called lost.
    if (monitors != 1)
        return false;
    // For example, on a 15360-twip-wide screen a left edge of 14000 is lost, because 14000 + 2000
    // exceeds 15360.
    return frame.top < -150 || frame.left < -150 || frame.left + 2000 > screenWidth || frame.top + 2000 > screenHeight;
}

} // namespace qv
