/*
 * Maps between the OmniRig engine's mode flags and the window's mode texts. It also checks the
 * engine's interface version and builds the window caption.
 */
#include "rig/links/omnirig/OmniRigModes.h"

namespace qv::rig::omnirig {

namespace {

constexpr qint32 kCwU = 0x800000;
constexpr qint32 kCwL = 0x1000000;
constexpr qint32 kUsb = 0x2000000;
constexpr qint32 kLsb = 0x4000000;
constexpr qint32 kDigital = 0x8000000;
constexpr qint32 kAm = 0x20000000;
constexpr qint32 kFm = 0x40000000;

} // namespace

QString modeText(qint32 value)
{
    // Exact matches only: a value with more than one flag set, or the data flag kDigital, falls to
    // "RTTY".
    switch (value) {
    case kCwU: case kCwL: return QStringLiteral("CW");
    case kUsb: return QStringLiteral("USB");
    case kLsb: return QStringLiteral("LSB");
    case kAm: return QStringLiteral("AM");
    case kFm: return QStringLiteral("FM");
    default: return QStringLiteral("RTTY");
    }
}

std::optional<qint32> modeValue(const QString& mode, double mhz)
{
    // Comparisons are case-sensitive: "usb" yields nullopt.
    if (mode == QLatin1String("CW"))
        return kCwU;
    if (mode == QLatin1String("USB"))
        return kUsb;
    if (mode == QLatin1String("LSB"))
        return kLsb;
    if (mode == QLatin1String("SSB"))
        return mhz < 14 ? kLsb : kUsb;
    if (mode == QLatin1String("AM"))
        return kAm;
    if (mode == QLatin1String("FM"))
        return kFm;
    if (mode == QLatin1String("DIGI") || mode == QLatin1String("RTTY"))
        return kDigital;
    return std::nullopt;
}

// Both ends are excluded, so 256 and 666 are refused.
bool versionAccepted(int version) { return version > 256 && version < 666; }

QString caption(const QString& rigType, int rigNumber, const QString& status)
{
    // Two spaces separate the rig number from the status.
    return QStringLiteral("OMNIRIG ") + rigType + QStringLiteral(" #") + QString::number(rigNumber) + QStringLiteral("  ")
           + status;
}

} // namespace qv::rig::omnirig
