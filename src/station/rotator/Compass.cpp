/*
 * Helpers for the rotator compass, with no state of their own. They convert a click offset to a
 * whole bearing and a bearing to the end of a screen line, and put bearing texts into three-digit
 * form. They also build the right-click list's rows and map a chosen row to an action, both
 * functions using the same row order.
 */
#include "station/rotator/Compass.h"

#include <cmath>

namespace qv::rotator {

namespace {
constexpr double kDegreesPerRadian = 57.2957795130823;
constexpr double kTwoPi = 6.2831854820251465;
constexpr double kHalfPi = 1.5707963705062866;
const QChar kDegreeSign(0xB0);
} // namespace

int bearingFromXY(double dx, double dy)
{
    if (dx == 0)
        return dy < 0 ? 180 : 0;
    // atan gives -90..90 degrees, and adding 90 makes it 0..180. For example, dx=-10, dy=0 (a
    // point to the right) gives 90, while dx=10 gives 90+180=270 (left).
    int b = int(std::lround(std::atan(dy / dx) * kDegreesPerRadian)) + 90;
    // The left half lies half a turn on.
    if (dx > 0)
        b += 180;
    // b can reach 360 (a point straight above, just left of centre), which folds to 0.
    return ((b % 360) + 360) % 360;
}

QPointF lineEnd(double x0, double y0, double length, double bearing)
{
    // The angle passes through float, so it keeps only single precision; it is then folded once
    // into 0..2π.
    double r = float(bearing / kDegreesPerRadian);
    if (r >= kTwoPi)
        r -= kTwoPi;
    if (r < 0)
        r += kTwoPi;
    // A quarter turn back makes bearing 0 point up: q=-π/2 gives (x0, y0-L), and bearing 90 gives
    // q=0, so (x0+L, y0).
    const double q = r - kHalfPi;
    return {x0 + length * std::cos(q), y0 + length * std::sin(q)};
}

QString threeDigits(int bearing) { return QStringLiteral("%1").arg(bearing, 3, 10, QLatin1Char('0')); }

// "12.6" gives "013". Text that is not a number, such as "abc", comes back untouched, including
// its spaces.
QString bearingDigits(const QString& text)
{
    QString t = text.trimmed();
    if (t.endsWith(kDegreeSign))
        t.chop(1);
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    if (!ok || t.trimmed().isEmpty())
        return text;
    return threeDigits(int(std::lround(v)));
}

// Decimals are accepted and rounded, and values up to 450 (beyond a full turn) pass.
std::optional<int> presetBearing(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || text.trimmed().isEmpty() || v < 0 || v > 450)
        return std::nullopt;
    return int(std::lround(v));
}

// Unlike presetBearing, only whole numbers are accepted: "12.5" is refused.
std::optional<int> typedBearing(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0 || v > 450)
        return std::nullopt;
    return v;
}

namespace {
QString formatted(const QString& text)
{
    const std::optional<int> v = presetBearing(text);
    return v ? threeDigits(*v) : text;
}
} // namespace

// The row order must match popupChoice's indices; row 4 is a blank separator. Park and preset
// texts that are not valid bearings are shown as typed.
QStringList popupRows(int goBack, const QString& park, const QString& preset1, const QString& preset2, int pointer)
{
    return {QStringLiteral("Go Back to ") + threeDigits(goBack),
            QStringLiteral("Go Park at ") + formatted(park),
            QStringLiteral("Go Pre-set  ") + formatted(preset1),
            QStringLiteral("Go Pre-set  ") + formatted(preset2),
            QString(),
            QStringLiteral("Add Pre-set(1) ") + threeDigits(pointer),
            QStringLiteral("Add Pre-set(2) ") + threeDigits(pointer),
            QStringLiteral("Cancel")};
}

PopupChoice popupChoice(int row, const QString& park, const QString& preset1, const QString& preset2)
{
    PopupChoice c;
    // A park or preset row gives GoTo only when its text is a valid preset bearing; otherwise the
    // choice stays Nothing, as it does for rows 4 and 7.
    auto goTo = [&c](const QString& text) {
        if (presetBearing(text)) {
            c.kind = PopupChoice::Kind::GoTo;
            c.text = text.trimmed();
        }
    };
    switch (row) {
    case 0:
        c.kind = PopupChoice::Kind::GoBack;
        break;
    case 1:
        goTo(park);
        break;
    case 2:
        goTo(preset1);
        break;
    case 3:
        goTo(preset2);
        break;
    case 5:
        c.kind = PopupChoice::Kind::AddPreset1;
        break;
    case 6:
        c.kind = PopupChoice::Kind::AddPreset2;
        break;
    default:
        break;
    }
    return c;
}

} // namespace qv::rotator
