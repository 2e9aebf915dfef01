/*
 * Answers the filter, mode and band questions for each spot from fixed kHz tables and the window's
 * ClusterOptions. Each lookup walks its table in order and takes the first range holding the
 * value, with both ends inclusive, so where ranges overlap the earlier row wins. A value in no
 * range gets the function's fallback: a mode read from the comment, false or nullopt.
 */
#include "cluster/spots/SpotRules.h"

#include "convert/LikePattern.h"

#include <limits>

namespace qv {

namespace {

struct KhzWindow {
    qint32 low;
    qint32 high;
};

// FT8 calling frequencies: spots here are FT8 whatever their comment says.
constexpr KhzWindow kFt8Windows[] = {
    {3573, 3576}, {7074, 7077}, {10136, 10139}, {14074, 14077},
    {18100, 18103}, {21074, 21077}, {24915, 24918}, {28074, 28077},
};

// None marks a segment with no fixed mode: getModeFromSpot returns an empty string there without
// reading the comment.
enum class SegMode { Cw, Ssb, Ft8, None };

struct ModeSegment {
    qint32 low;
    qint32 high;
    SegMode mode;
};

// Fixed band segments; a kHz in none of them takes its mode from the comment.
constexpr ModeSegment kModeSegments[] = {
    {1800, 1834, SegMode::Cw},       {1840, 1841, SegMode::Ft8},     {1850, 2000, SegMode::Ssb},
    {3500, 3570, SegMode::Cw},       {3573, 3574, SegMode::Ft8},     {3601, 4500, SegMode::Ssb},
    {7000, 7035, SegMode::Cw},       {7075, 7076, SegMode::Ft8},     {7085, 7500, SegMode::Ssb},
    {10000, 10129, SegMode::Cw},     {10136, 10138, SegMode::Ft8},
    {14000, 14060, SegMode::Cw},     {14074, 14076, SegMode::Ft8},   {14111, 14350, SegMode::Ssb},
    {18000, 18099, SegMode::Cw},     {18100, 18101, SegMode::Ft8},   {18111, 19000, SegMode::Ssb},
    {21000, 21060, SegMode::Cw},     {21074, 21076, SegMode::Ft8},   {21110, 21500, SegMode::Ssb},
    {24800, 24910, SegMode::Cw},     {24915, 24916, SegMode::Ft8},   {24930, 25000, SegMode::Ssb},
    {28000, 28050, SegMode::Cw},     {28074, 28076, SegMode::Ft8},   {28151, 28650, SegMode::Ssb},
    {50000, 50109, SegMode::Cw},     {50110, 50300, SegMode::Ssb},   {50313, 50314, SegMode::Ft8},
    {50323, 50324, SegMode::Ft8},
    {70000, 70150, SegMode::None},   {70154, 70156, SegMode::Ft8},   {70158, 70500, SegMode::Ssb},
    {140000, 144150, SegMode::Cw},   {144174, 144175, SegMode::Ft8}, {144180, 144400, SegMode::Ssb},
    {220000, 240000, SegMode::None},
    {432000, 432150, SegMode::Cw},   {432200, 432400, SegMode::Ssb},
    {1290000, std::numeric_limits<qint32>::max(), SegMode::None},
};

// Spot-database band boxes by kHz range (box 15 "BCN" is not a band).
constexpr struct {
    qint32 low;
    qint32 high;
    int box;
} kStoreBands[] = {
    {1800, 2000, 0},       {3500, 4500, 1},       {5000, 6000, 16},     {7000, 7500, 2},
    {10000, 10500, 3},     {14000, 14500, 4},     {18000, 19000, 5},    {21000, 21500, 6},
    {24000, 25000, 7},     {28000, 30000, 8},     {50000, 60000, 9},    {69000, 75000, 10},
    {144000, 150000, 11},  {420000, 450000, 12},  {1290000, 1300000, 13},
};

// The bounds in kHz find the row; the row itself carries its band in MHz and its AlarmCheck box.
struct NeededRowDef {
    double lowKHz;
    double highKHz;
    NeededBandRow row;
};

constexpr NeededRowDef kNeededRows[] = {
    {1800, 2000, {1, 2, 0}},          {3500, 4500, {3, 4, 1}},        {5000, 6000, {5, 6, 16}},
    {7000, 7500, {6, 8, 2}},          {10000, 10500, {9, 11, 3}},     {14000, 14500, {13, 15, 4}},
    {18000, 19000, {17, 19, 5}},      {21000, 21500, {20, 22, 6}},    {24000, 25000, {23, 25, 7}},
    {28000, 30000, {27, 30, 8}},      {40000, 48000, {40, 48, 17}},   {50000, 60000, {49, 60, 9}},
    {70000, 75000, {69, 75, 10}},     {140000, 150000, {139, 150, 11}}, {220000, 240000, {219, 240, 12}},
    {430000, 450000, {420, 450, 13}}, {1290000, 1300000, {1100, 1300, 14}},
};

constexpr NeededRowDef kVhfRows[] = {
    {50000, 60000, {50, 60, 9}},      {70000, 72000, {70, 72, 10}},   {140000, 150000, {140, 150, 11}},
    {220000, 250000, {220, 250, 12}}, {430000, 450000, {430, 450, 13}}, {1280000, 1300000, {1200, 1400, 14}},
};

// Band captions of the AlarmCheck boxes as numbers; box 15 (">1296") is special.
constexpr double kAlarmBands[18] = {1.8, 3.5, 7, 10, 14, 18, 21, 24, 28, 50, 70, 144, 220, 432, 1296, 1296.5, 5, 40};

bool containsNoCase(const QString& text, const QString& part)
{
    return text.contains(part, Qt::CaseInsensitive);
}

} // namespace

// The tests run in order and the first that decides wins: ignore words (only for a non-empty
// comment), then the FT8 windows, then HF/VHF. With both HF and VHF unticked, every spot that got
// this far shows. 14025 kHz follows showHF, 144300 follows showVHF, and 0 or anything above
// 10000000 kHz always shows.
bool DecideShowSpot(const ClusterOptions& o, qint32 kHz, const QString& comment)
{
    if (o.ignoreComments && !comment.isEmpty()) {
        // The ignore words are patterns: "FT#" hides FT8 and FT4 alike.
        if (!o.ignoreText.isEmpty() && MatchesLikePattern(comment, u'*' + o.ignoreText + u'*'))
            return false;
        if (!o.ignoreText2.isEmpty() && MatchesLikePattern(comment, u'*' + o.ignoreText2 + u'*'))
            return false;
    }
    // The windows apply only when the first ignore word is exactly FT8, and they apply even to an
    // empty comment: a spot at 14075 kHz with no comment is hidden.
    if (o.ignoreComments && o.ignoreText.compare(QLatin1String("FT8"), Qt::CaseInsensitive) == 0) {
        for (const auto& w : kFt8Windows)
            if (kHz >= w.low && kHz <= w.high)
                return false;
    }
    if (!o.showHF && !o.showVHF)
        return true;
    if (kHz > 0 && kHz <= 30000)
        return o.showHF;
    if (kHz <= 0 || kHz > 10000000)
        return true;
    return o.showVHF;
}

// The segments decide first. 14025 kHz gives the log's CW word, 14075 gives FT8, and 70100 gives
// empty with the comment unread. Outside every segment the comment decides, and a later word in
// the list replaces an earlier one, so "FT8 and RTTY" gives RTTY.
QString getModeFromSpot(const ClusterOptions& o, qint32 kHz, const QString& comment, bool forLog)
{
    if (!o.allowModeSplit && !o.checkSpecificMode && !forLog)
        return QStringLiteral("*");
    for (const auto& s : kModeSegments) {
        if (kHz < s.low || kHz > s.high)
            continue;
        switch (s.mode) {
        case SegMode::Cw: return o.cwWord;
        case SegMode::Ssb: return o.ssbWord;
        case SegMode::Ft8: return QStringLiteral("FT8");
        case SegMode::None: return QString();
        }
    }
    QString mode;
    if (containsNoCase(comment, QStringLiteral("FT8")) || containsNoCase(comment, QStringLiteral("FT-8")))
        mode = QStringLiteral("FT8");
    for (const char* word : {"RTTY", "PSK31", "SSTV", "JT65", "FSK441", "WSPR", "MFSK16"})
        if (containsNoCase(comment, QLatin1String(word)))
            mode = QLatin1String(word);
    return mode;
}

// Both words are cleared first, so a list without CW or SSB leaves that word empty. Each entry is
// kept in its own case, and a later match replaces an earlier one.
void SetModeList(ClusterOptions& o, const QStringList& modeList)
{
    o.cwWord.clear();
    o.ssbWord.clear();
    for (const QString& m : modeList) {
        const QString u = m.toUpper();
        if (u == QLatin1String("CW") || u == QLatin1String("A1A"))
            o.cwWord = m;
        else if (u == QLatin1String("SSB") || u == QLatin1String("J3E"))
            o.ssbWord = m;
    }
}

// Above 1300000 kHz the 1296 box (14) decides. 5360 kHz falls in the 5 MHz range and reads box 16,
// while a frequency between ranges, such as 9000, is not stored.
bool checkFreq(const ClusterOptions& o, qint32 kHz)
{
    if (kHz > 1300000)
        return o.spotsBand[14];
    for (const auto& b : kStoreBands)
        if (kHz >= b.low && kHz <= b.high)
            return o.spotsBand[b.box];
    return false;
}

// An n outside the watch list, an empty call or an empty box gives empty text. The box text may
// carry wildcards, so a box of "DL1" matches "DL1ABC/P".
QString checkForCallsign(const ClusterOptions& o, const QString& call, int n)
{
    if (n < 0 || n >= int(o.watchCall.size()))
        return {};
    const QString& box = o.watchCall[n];
    if (call.isEmpty() || box.isEmpty())
        return {};
    if (!MatchesLikePattern(call, u'*' + box + u'*'))
        return {};
    return QString::number(o.watchCallColour[n]);
}

// Unlike the watch boxes, this is a plain substring test without wildcards.
QString checkForUserAlert(const ClusterOptions& o, const QString& comment, int n)
{
    if (n < 0 || n >= int(o.userAlarm.size()))
        return {};
    const QString& box = o.userAlarm[n];
    if (comment.isEmpty() || box.isEmpty() || !containsNoCase(comment, box))
        return {};
    return QString::number(o.userAlarmColour[n]);
}

// Arrows are replaced before their single characters, and colons and dashes become two blanks,
// which the split skips. "JO31->IO91" gives JO31 and IO91. A text still shorter than 4 characters
// after adding the blank and replacing, such as "AB", gives no words.
QStringList locatorWords(const QString& comment)
{
    QString t = comment.trimmed() + u' ';
    for (const char* sep : {"->", "=>", ">", "<", ",", "/", "=", ";"})
        t.replace(QLatin1String(sep), QLatin1String(" "));
    t.replace(u':', QLatin1String("  "));
    t.replace(u'-', QLatin1String("  "));
    if (t.size() < 4)
        return {};
    return t.split(u' ', Qt::SkipEmptyParts);
}

// Above 1300000 kHz a fixed row for box 15 is returned. 7050 kHz gives the 6 to 8 MHz row with box
// 2. 45000 kHz gives nullopt when with40m is false, and a kHz between rows gives nullopt.
std::optional<NeededBandRow> neededBandRow(double kHz, bool with40m)
{
    if (kHz > 1300000)
        return NeededBandRow{1400, 500000, 15};
    for (const auto& r : kNeededRows) {
        if (kHz < r.lowKHz || kHz > r.highKHz)
            continue;
        if (r.row.box == 17 && !with40m)
            return std::nullopt;
        return r.row;
    }
    return std::nullopt;
}

std::optional<NeededBandRow> vhfBandRow(double kHz)
{
    for (const auto& r : kVhfRows)
        if (kHz >= r.lowKHz && kHz <= r.highKHz)
            return r.row;
    return std::nullopt;
}

double alarmBoxBand(int box)
{
    return box >= 0 && box < 18 ? kAlarmBands[box] : 0;
}

// Above 1296 MHz only box 15 decides. Otherwise each other caption is compared, and the spot is
// dropped when its band equals the value of an unticked box, such as 14 with box 4 unticked. A
// band that matches no caption, such as 0, is kept.
bool droppedByBandBoxes(const ClusterOptions& o, double band)
{
    if (band > 1296)
        return !o.alarmBand[15];
    for (int i = 0; i < 18; ++i) {
        if (i == 15)
            continue;
        if (qFuzzyCompare(band, kAlarmBands[i]) && !o.alarmBand[i])
            return true;
    }
    return false;
}

} // namespace qv
