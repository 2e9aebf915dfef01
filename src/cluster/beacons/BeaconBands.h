#pragma once

#include <QString>

#include <array>

namespace qv {

// One service button of the beacon window: its caption, the service code the
// FREQ rows carry and the label the information line shows.
struct BeaconService {
    const char* caption;
    const char* code;
    const char* label;
};
inline constexpr int kBeaconServiceCount = 22;
const std::array<BeaconService, kBeaconServiceCount>& beaconServices();

// One continent button: caption, the code the rows are filtered on ("*": any)
// and the name the information line shows.
struct BeaconContinent {
    const char* caption;
    const char* filter;
    const char* name;
};
inline constexpr int kBeaconContinentCount = 7;
const std::array<BeaconContinent, kBeaconContinentCount>& beaconContinents();

// The service button for a frequency in MHz (setButton): the band ranges
// inclusive, tested in order; a frequency in no range takes the 6 m button.
int beaconButtonForMHz(double mhz);

// The band edges (MHz) a beacon spotted on kHz is looked up between, for the
// spot grid's double-click on a "/B" call.
struct BeaconRange {
    double lowMHz = 0;
    double highMHz = 0;
};
BeaconRange beaconSpotRange(double kHz);

} // namespace qv
