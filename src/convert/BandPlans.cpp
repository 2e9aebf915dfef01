/*
 * Maps frequencies in MHz and band texts to band values, ADIF band names and band limits, each
 * conversion through its own fixed table. Frequency lookups go through findRow, which scans a
 * table from the top with inclusive limits and returns the first row holding the frequency, so
 * where rows overlap the earlier row decides. Text lookups compare the text with each entry in
 * table order. Each public function supplies its own result for a frequency or text that no row
 * covers.
 */
#include "convert/BandPlans.h"

#include "convert/DecimalText.h"
#include "convert/SameText.h"

#include <array>
#include <initializer_list>

namespace qv {

namespace {

struct ValueRow {
    double from;
    double to;
    double value;
};

struct NameRow {
    double from;
    double to;
    const char* name;
};

// testFrom..testTo decides whether a frequency belongs to the row; low..high are the limits handed
// back, which in the wide plan are often wider than the test range (7-8 is tested, 6-8 is
// returned).
struct RangeRow {
    double testFrom;
    double testTo;
    double low;
    double high;
};

// Any one of texts selects the row; low..high are the limits returned for it.
struct TextRangeRow {
    std::initializer_list<const char*> texts;
    double low;
    double high;
};

struct NamedValue {
    const char* name;
    double value;
};

// Both ends are included, so a frequency on a shared edge goes to the first row that lists it.
bool within(double v, double from, double to) { return v >= from && v <= to; }

// Band value stored in the log.
constexpr ValueRow kBandValue[] = {
    {0.1, 0.2, 0.136},
    {0.4, 0.6, 0.475},
    {1, 2, 1.8},
    {3, 4, 3.5},
    {5, 6, 5},
    {7, 8, 7},
    {10, 11, 10},
    {14, 15, 14},
    {18, 19, 18},
    {21, 22, 21},
    {24, 25, 24},
    {26, 27.999, 27},
    {28, 30, 28},
    {40, 45, 40},
    {50, 54, 50},
    {54.00001, 69.9, 60},
    {68, 80, 70},
    {140, 150, 144},
    {220, 230, 220},
    {430, 450, 432},
    {1200, 1400, 1296},
    {2300, 2500, 2300},
    {3400, 3600, 3400},
    {5600, 5900, 5600},
    {10000, 10500, 10368},
    {24000, 25000, 24000},
    {47000, 48000, 47000},
    {74000, 80000, 75000},
    {110000, 120000, 120000},
    {130000, 150000, 142000},
    {230000, 250000, 241000},
};

// ADIF band names; the CB range 26-27.999 has none.
constexpr NameRow kAdifBand[] = {
    {0.1, 0.2, "2190m"},
    {0.4, 0.6, "630m"},
    {1, 2, "160m"},
    {3, 4, "80m"},
    {5, 6, "60m"},
    {7, 8, "40m"},
    {10, 11, "30m"},
    {14, 15, "20m"},
    {18, 19, "17m"},
    {21, 22, "15m"},
    {24, 25, "12m"},
    {28, 30, "10m"},
    {40, 45, "8m"},
    {50, 54, "6m"},
    {54.00001, 69.9, "5m"},
    {69.00001, 80, "4m"},
    {140, 150, "2m"},
    {220, 230, "1.25m"},
    {420, 450, "70cm"},
    {900, 950, "33cm"},
    {1200, 1400, "23cm"},
    {2300, 2500, "13cm"},
    {3300, 3600, "9cm"},
    {5600, 5950, "6cm"},
    {10000, 10500, "3cm"},
    {24000, 25000, "1.25cm"},
    {47000, 48000, "6mm"},
    {75500, 82000, "4mm"},
    {119000, 125000, "2.5mm"},
    {142000, 155000, "2mm"},
    {240000, 250000, "1mm"},
};

// ADIF band name to band value; 33 cm is known here only as "35CM".
constexpr NamedValue kFreqFromAdifBand[] = {
    {"2190M", 0.136}, {"600M", 0.475}, {"630M", 0.475}, {"160M", 1.8}, {"80M", 3.5},
    {"60M", 5}, {"40M", 7}, {"30M", 10.1}, {"20M", 14}, {"17M", 18.1}, {"15M", 21},
    {"12M", 24.9}, {"10M", 28}, {"8M", 40}, {"6M", 50}, {"5M", 60}, {"4M", 70},
    {"2M", 144}, {"1.25M", 220}, {"70CM", 432}, {"35CM", 902}, {"23CM", 1300},
    {"13CM", 2300}, {"9CM", 3300}, {"6CM", 5660}, {"3CM", 10000}, {"1.25CM", 24000},
    {"6MM", 47000}, {"4MM", 75000}, {"2.5MM", 120000}, {"2MM", 142000}, {"1MM", 241000},
};

// Matched by text, not by value: the entry is compared with each text in row order, and the limits
// here need not equal those of any frequency table.
const TextRangeRow kRangeFromText[] = {
    {{"2190M", ".135", ".136", ".137", "0.135", "0.136", "0.137"}, 0.1, 0.3},
    {{"600M", "630M", ".475", "0.475", ".473", "0.473", ".472", "0.472"}, 0.4, 0.6},
    {{"160M", "1.8"}, 1, 2},
    {{"80M", "3.5"}, 3, 4},
    {{"60M", "5", "5.3"}, 5, 6},
    {{"40M", "7"}, 6, 8},
    {{"30M", "10", "10.1"}, 9, 11},
    {{"20M", "14"}, 13, 15},
    {{"17M", "18", "18.1"}, 17, 19},
    {{"15M", "21"}, 20, 22},
    {{"12M", "24", "24.9"}, 24, 25},
    {{"10M", "28", "29"}, 27, 30},
    {{"27"}, 26, 27.999},
    {{"8M", "40", "45"}, 40, 45},
    {{"6M", "50"}, 49, 54},
    {{"5M", "54", "55", "60"}, 54.000001, 69.9},
    {{"4M", "70"}, 60, 80},
    {{"2M", "144"}, 140, 150},
    {{"1.25M", "220"}, 210, 250},
    {{"70CM", "432"}, 400, 450},
    {{"35CM", "900", "902"}, 800, 950},
    {{"23CM", "1296"}, 1200, 1400},
    {{"13CM", "2300", "2320"}, 2000, 2500},
    {{"9CM", "3300"}, 3000, 3500},
    {{"6CM", "5660", "5600", "5760"}, 5000, 6000},
    {{"3CM", "10000"}, 9000, 11000},
    {{"1.25CM", "24000"}, 20000, 25000},
    {{"6MM", "47000"}, 45000, 50000},
    {{"4MM", "75000"}, 70000, 81000},
    {{"2.5MM", "100000"}, 110000, 130000},
    {{"2MM", "142000", "140000"}, 140000, 149000},
    {{"1MM", "230000", "240000", "241000"}, 230000, 250000},
};

// Narrow plan: the limits equal the test range except 54.00001-69.9 (54-69.9)
// and 430-450 (430-440).
constexpr RangeRow kNarrow[] = {
    {0.1, 0.2, 0.1, 0.2},
    {0.4, 0.6, 0.4, 0.6},
    {1, 2, 1, 2},
    {3, 4, 3, 4},
    {5, 6, 5, 6},
    {7, 8, 7, 8},
    {10, 11, 10, 11},
    {14, 15, 14, 15},
    {18, 19, 18, 19},
    {21, 22, 21, 22},
    {24, 25, 24, 25},
    {26, 27.999, 26, 27.999},
    {28, 30, 28, 30},
    {40, 45, 40, 45},
    {49, 54, 49, 54},
    {54.00001, 69.9, 54, 69.9},
    {69.91, 80, 69.91, 80},
    {140, 150, 140, 150},
    {220, 230, 220, 230},
    {430, 450, 430, 440},
    {1200, 1400, 1200, 1400},
    {2300, 2500, 2300, 2500},
    {3400, 3600, 3400, 3600},
    {5600, 5900, 5600, 5900},
    {10000, 10500, 10000, 10500},
    {24000, 25000, 24000, 25000},
    {47000, 48000, 47000, 48000},
    {74000, 80000, 74000, 80000},
    {110000, 120000, 110000, 120000},
    {130000, 150000, 130000, 150000},
    {230000, 250000, 230000, 250000},
};

// Wide plan: a frequency between two test ranges lies outside the plan, e.g. 21.7, because the 15
// m row tests only 21 to 21.5.
constexpr RangeRow kWide[] = {
    {0.1, 0.3, 0.1, 0.3},
    {0.4, 0.6, 0.4, 0.6},
    {1, 2, 1, 2},
    {3, 4, 3, 4},
    {5, 6, 5, 6},
    {7, 8, 6, 8},
    {10, 11, 9, 11},
    {14, 15, 13, 15},
    {18, 19, 17, 19},
    {21, 21.5, 20, 22},
    {24, 25, 24, 25},
    {26, 27.999, 26, 27.999},
    {28, 30, 28, 30},
    {40, 45, 40, 45},
    {50, 54, 46, 54},
    {54.00001, 69.9, 54, 69.9},
    {70, 75, 70, 75},
    {144, 148, 140, 150},
    {220, 230, 210, 250},
    {430, 440, 400, 450},
    {900, 950, 800, 950},
    {1200, 1400, 1200, 1400},
    {2200, 2500, 2000, 2500},
    {3000, 3500, 3000, 3500},
    {5500, 6000, 5000, 6000},
    {9000, 11000, 9000, 11000},
    {20000, 25000, 20000, 25000},
    {45000, 50000, 45000, 50000},
    {75000, 81000, 70000, 81000},
    {110000, 130000, 110000, 130000},
    {140000, 149000, 140000, 149000},
    {230000, 250000, 230000, 250000},
};

// CheckInBand recognises the CB row of kWide by these two limits, so they must stay equal to that
// row's testFrom and testTo.
constexpr double kCbFrom = 26;
constexpr double kCbTo = 27.999;

// The requires-expression picks the member names at compile time: RangeRow tables test
// testFrom..testTo, the other row types from..to. It gives nullptr when no row holds mhz, and each
// caller turns that into its own fallback.
template <typename Row, size_t N>
const Row* findRow(const Row (&rows)[N], double mhz)
{
    for (const Row& r : rows) {
        if constexpr (requires { r.testFrom; }) {
            if (within(mhz, r.testFrom, r.testTo))
                return &r;
        } else {
            if (within(mhz, r.from, r.to))
                return &r;
        }
    }
    return nullptr;
}

} // namespace

double GetBandFromFreq(double mhz)
{
    // Rows overlap here: 69 lies in both 54.00001-69.9 and 68-80, and the earlier row gives 60.
    const ValueRow* r = findRow(kBandValue, mhz);
    return r ? r->value : 0;
}

QString GetADIFBand(double mhz)
{
    // 69.5 lies in both "5m" and "4m" rows and gets "5m"; 27 lies in no row and gets empty text.
    const NameRow* r = findRow(kAdifBand, mhz);
    return r ? QString::fromLatin1(r->name) : QString();
}

double GetFreqFromADIFBand(const QString& name)
{
    // The first name that sameText accepts wins; "600M" and "630M" both give 0.475.
    for (const NamedValue& r : kFreqFromAdifBand) {
        if (sameText(name, r.name))
            return r.value;
    }
    return 0;
}

BandRange GetBandRangeFromText(const QString& text)
{
    // Only the separator is normalised: "10,1" becomes "10.1" and selects 9 to 11.
    const QString t = CommaToDot(text);
    for (const TextRangeRow& r : kRangeFromText) {
        for (const char* entry : r.texts) {
            if (sameText(t, entry))
                return {r.low, r.high};
        }
    }
    // 0 to 250000 spans every band in the tables, so an unknown text filters nothing out.
    return {0, 250000};
}

BandRange GetBandRange(double mhz)
{
    const RangeRow* r = findRow(kNarrow, mhz);
    // Example: 435 lies in the test range 430-450 and gives 430 to 440; 6.5 lies in no row and
    // gives 0 to 500000.
    return r ? BandRange{r->low, r->high} : BandRange{0, 500000};
}

BandRange GetBandRangeWide(double mhz)
{
    const RangeRow* r = findRow(kWide, mhz);
    return r ? BandRange{r->low, r->high} : BandRange{0, 250000};
}

double CheckInBand(double mhz)
{
    // 27.5 finds the CB row and gives 0, 14.2 gives 14.2, and 21.7 gives 0 because it is in no
    // wide test range.
    const RangeRow* r = findRow(kWide, mhz);
    if (!r || (r->testFrom == kCbFrom && r->testTo == kCbTo))
        return 0;
    return mhz;
}

double WARCBandValue(double band)
{
    // Inclusive ranges: any stored value from 10 up to 11 becomes 10.1.
    if (within(band, 10, 11))
        return 10.1;
    if (within(band, 18, 19))
        return 18.1;
    if (within(band, 24, 25))
        return 24.9;
    return band;
}

QString WARCBandText(const QString& text)
{
    // Exact text comparison: "10.0" or "10" comes back unchanged.
    if (text == QLatin1String("10.000"))
        return QStringLiteral("10.100");
    if (text == QLatin1String("18.000"))
        return QStringLiteral("18.100");
    if (text == QLatin1String("24.000"))
        return QStringLiteral("24.900");
    return text;
}

double GetTransverterIF(double offset)
{
    // Exact comparison of doubles, so an offset of 116.5 gives 0.
    if (offset == 22 || offset == 42 || offset == 116 || offset == 404)
        return 28;
    if (offset == 288 || offset == 1152)
        return 144;
    if (offset == 864)
        return 432;
    return 0;
}

QString AllFilterText(const QString& text)
{
    for (const char* entry : {"*", "BAND", "MODE", "ALL BANDS", "ALL MODES", "ALL PROP", "0"}) {
        if (sameText(text, entry))
            return QStringLiteral("ALL");
    }
    return text;
}

} // namespace qv
