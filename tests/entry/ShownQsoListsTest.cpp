// Which entry of the band and mode lists a stored QSO's boxes name.
#include "entry/ShownQsoLists.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
const QStringList kBands = {"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28", "50", "144", "432"};
const QStringList kCommaBands = {"1,8", "3,5", "7", "14"};
const QStringList kModes = {"CW", "SSB", "FT8"};
const QStringList kIaruModes = {"A1A", "J3E", "FT8"};
} // namespace

TEST(ShownQsoLists, TheBandListNamesTheStoredFrequencysBand)
{
    struct Case {
        QStringList items;
        const char* band;
        int expected;
    };
    const Case cases[] = {
        {kBands, "14", 4},          // the entry itself
        {kBands, "14.025", 4},      // a frequency in its band
        {kBands, "3.795", 1},
        {kBands, "10.136", 3},
        {kBands, "28.5", 8},
        {kBands, "144.3", 10},
        {kBands, "432.2", 11},
        {kBands, "1.84", 0},
        {kBands, "5.36", -1},       // a band the list does not hold
        {kBands, "", -1},           // no frequency
        {kBands, "abc", -1},
        {kBands, "12", -1},         // outside every band
        {kCommaBands, "3.5", 1},    // the list in decimal commas
        {kCommaBands, "3,7", 1},
        {kCommaBands, "1.8", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bandListIndexFor(c.items, QString::fromLatin1(c.band)), c.expected) << c.band;
}

TEST(ShownQsoLists, TheModeListNamesTheStoredModeInItsOwnSpelling)
{
    struct Case {
        QStringList items;
        const char* mode;
        int expected;
    };
    const Case cases[] = {
        {kModes, "SSB", 1},      {kModes, "ssb", 1},     {kModes, "FT8", 2},
        {kModes, "J3E", 1},      // the list keeps the plain spelling
        {kIaruModes, "SSB", 1},  // the list keeps the IARU spelling
        {kIaruModes, "CW", 0},   {kModes, "RTTY", -1},   {kModes, "", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modeListIndexFor(c.items, QString::fromLatin1(c.mode)), c.expected) << c.mode;
}
