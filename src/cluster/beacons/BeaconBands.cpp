/*
 * Holds the beacon window's fixed button tables. It also maps a frequency either to a service
 * button or to the MHz span a spotted beacon is searched in. The position of an entry in the
 * service table is the button index that beaconButtonForMHz returns.
 */
#include "cluster/beacons/BeaconBands.h"

namespace qv {

const std::array<BeaconService, kBeaconServiceCount>& beaconServices()
{
    static const std::array<BeaconService, kBeaconServiceCount> services{{
        {"LF", "BCNLF", " <LF Beacons"},
        {"14", "BCNHF20", " 20m Beacons"},
        {"18", "BCNHF17", " 17m Beacons"},
        {"21", "BCNHF15", " 15m Beacons"},
        {"24", "BCNHF12", " 12m Beacons"},
        {"28", "BCN10", " 10m Beacons"},
        {"50", "BCN6", " 6m Beacons"},
        {"70", "BCN4", " 4m Beacons"},
        {"144", "BCN2", " 2m Beacons"},
        {"220", "BCN1.5", " 1.5m Beacons"},
        {"432", "BCN70", " 70cm Beacons"},
        {"900", "BCN900", " 35cm Beacons"},
        {"1296", "BCN23", " 23cm Beacons"},
        {"2300", "BCN13", " 13cm Beacons"},
        {"3400", "BCN9", " 9cm Beacons"},
        {"5760", "BCN5760", " 6cm Beacons"},
        {"10GHz", "BCN3", " 3cm Beacons"},
        {"24GHz", "BCN24", " 1.2cm Beacons"},
        {"47GHz", "BCN47", " 70mm Beacons"},
        {"76GHz", "BCN76", " 45mm Beacons"},
        {"VOR", "VOR", " VOR"},
        {"UTIL", "UTE", " Utility"},
    }};
    return services;
}

const std::array<BeaconContinent, kBeaconContinentCount>& beaconContinents()
{
    static const std::array<BeaconContinent, kBeaconContinentCount> continents{{
        {"ALL", "*", "ALL"},
        {"EU", "EU", "Europe"},
        {"AF", "AF", "Africa"},
        {"AS", "AS", "Asia"},
        {"NA", "NA", "N.America"},
        {"SA", "SA", "S.America"},
        {"OC", "OC", "Oceania"},
    }};
    return continents;
}

int beaconButtonForMHz(double mhz)
{
    struct Band {
        double low, high;
        int button;
    };
    // Indexes match beaconServices: 0 is LF, 1 the 14 MHz button, and so on up to 19 for 76 GHz,
    // so VOR and UTIL are never chosen here; 7 MHz falls in the first range and takes the LF
    // button.
    static constexpr Band bands[] = {
        {0, 13, 0},         {14, 15, 1},       {18, 19, 2},       {21, 22, 3},       {24, 25, 4},
        {28, 30, 5},        {40, 60, 6},       {69, 80, 7},       {140, 150, 8},     {220, 230, 9},
        {430, 450, 10},     {900, 990, 11},    {1280, 1300, 12},  {2300, 2400, 13},  {3400, 3500, 14},
        {5700, 6000, 15},   {10000, 11000, 16}, {24000, 25000, 17}, {47000, 50000, 18}, {76000, 100000, 19},
    };
    for (const Band& b : bands)
        if (b.low <= mhz && mhz <= b.high)
            return b.button;
    // A frequency in a gap, such as 16 MHz, takes button 6, the 50 MHz button.
    return 6;
}

BeaconRange beaconSpotRange(double f)
{
    // Below 1800 kHz the span is low 1, high 0, which holds no frequency.
    if (f < 1800)
        return {1, 0};
    struct Band {
        double lowKHz, highKHz, lowMHz, highMHz;
    };
    static constexpr Band bands[] = {
        {1800, 2000, 1, 2},           {3500, 4500, 3, 4},         {5000, 6000, 5, 6},
        {7000, 7500, 7, 8},           {10000, 10500, 10, 10.5},   {14000, 14500, 14, 15},
        {18000, 19000, 18, 19},       {21000, 21500, 21, 22},     {24000, 25000, 24, 25},
        {28000, 30000, 28, 30},       {40000, 60000, 40, 60},     {70000, 75000, 70, 75},
        {140000, 150000, 140, 150},   {220000, 240000, 220, 240}, {430000, 450000, 430, 450},
        {1290000, 1300000, 1290, 1300},
    };
    // The input is kHz and the output MHz: 14060 kHz gives 14 to 15 MHz.
    for (const Band& b : bands)
        if (b.lowKHz <= f && f <= b.highKHz)
            return {b.lowMHz, b.highMHz};
    // Above 1300000 kHz the span runs from 1300 to 50000 MHz; any other gap searches 0 to 500000
    // MHz.
    if (f > 1300000)
        return {1300, 50000};
    return {0, 500000};
}

} // namespace qv
