#pragma once

#include <QString>

#include <optional>

// The OmniRig engine's mode values as the OmniRig window reads and writes them.
namespace qv::rig::omnirig {

// 800000 and 1000000 "CW", 2000000 "USB", 4000000 "LSB", 20000000 "AM",
// 40000000 "FM" (hexadecimal); every other value "RTTY".
QString modeText(qint32 value);
// The value written for a mode text (compared exactly): "SSB" is LSB below
// 14 MHz of `mhz`, else USB; "DIGI" and "RTTY" write the engine's data mode
// (hexadecimal 8000000). nullopt for another text: nothing is written.
std::optional<qint32> modeValue(const QString& mode, double mhz);
// The interface versions the window accepts: above 256 and below 666.
bool versionAccepted(int version);
// The caption with a rig selected: "OMNIRIG <type> #<n>  <status>".
QString caption(const QString& rigType, int rigNumber, const QString& status);

inline constexpr qint32 kVfoSwap = 0x4000;

} // namespace qv::rig::omnirig
