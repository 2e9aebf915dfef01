/*
 * Holds the default layouts of the eight label designs and the table of their per-design controls.
 * defaultLabelDesign places the ten text lines from kLines and the captions. It then fills the
 * wording and data fields by design number: six fields for 1 to 6, seven for 7, and 26 for 8, a
 * callsign plus a five-by-five grid. fieldGroup tells composeLabel's callers which font group a
 * field prints with, and it follows the field order those defaults set.
 */
#include "qsl/labels/LabelDesign.h"

namespace qv {

LabelFontGroup LabelDesign::fieldGroup(int index) const
{
    // Design 7's field 0 is the worked station and prints as data; its field 6, SWLCALL, is the
    // listener's call.
    if (number == 7)
        return index == 6 ? LabelFontGroup::Callsign : LabelFontGroup::Data;
    return index == 0 ? LabelFontGroup::Callsign : LabelFontGroup::Data;
}

const std::array<LabelDesignKind, 8>& labelDesignKinds()
{
    static const std::array<LabelDesignKind, 8> kinds{{
        {1, "frLabel1", "LABEL 1", "LabelText1", "LabelData1", 6},
        {2, "frLabel2", "LABEL 2", "LabelText2", "LabelData2", 6},
        {3, "frLabel3", "LABEL 3", "LabelText3", "LabelData3", 6},
        {4, "frLabel4", "LABEL 4", "LabelText4", "LabelData4", 6},
        {5, "frLabel5", "LABEL 5", "LabelText5", "LabelData5", 6},
        {6, "frlabel6", "LABEL 6", "Labeltext6", "LabelData6", 6},
        {7, "frameSWL", "SWL Label", "LabelText7", "labeldata7", 7},
        {8, "frameMULTILABEL", "Multi-QSO label", "LabelText8", "LabelData8", 26},
    }};
    return kinds;
}

namespace {

// The single-QSO arrangement (designs 1 to 7): lines, then fields.
constexpr double kLines[10][2] = {{105, 195}, {2130, 195}, {105, 570},  {2400, 570},  {105, 915},
                                  {1290, 915}, {2400, 915}, {105, 1245}, {90, 1575}, {1440, 1575}};
// Field positions in twips, in the order of kSamples: callsign, date, time, MHz, mode, report.
constexpr double kFields[6][2] = {{990, 195}, {675, 570}, {2910, 570}, {705, 915}, {1830, 915}, {3000, 915}};
const char* const kCaptions[5] = {"Date", "UTC", "MHz", "Mode", "Report"};
const char* const kSamples[6] = {"CALLSIGN", "01/01/1999", "2100", "144", "SSB", "59+"};

// The multi-QSO design's columns and rows.
constexpr double kColumns[5] = {105, 1260, 1845, 2370, 3000};
// Tops of the five QSO rows; a grid cell takes its left from kColumns and its top from kRows.
constexpr double kRows[5] = {810, 1080, 1365, 1650, 1920};
const char* const kRowSamples[5] = {"01/01/2005", "2100", "144", "SSB", "59+"};

QString stationLine(int n)
{
    // Only design 1 keeps the @PWR placeholder, which composeLabel replaces with the QSO's power;
    // the other designs carry fixed wording.
    if (n == 1)
        return QStringLiteral("Rig FTXXX, @PWRw,  Antenna: Dipole");
    if (n <= 4)
        return QStringLiteral("Rig FTXXX, 100w,  Antenna: Dipole");
    return QStringLiteral("Rig ICXXX, 100w,  Antenna: Dipole");
}

} // namespace

LabelDesign defaultLabelDesign(int number)
{
    LabelDesign d;
    d.number = number;
    for (int i = 0; i < 10; ++i) {
        d.lines[size_t(i)].left = kLines[i][0];
        d.lines[size_t(i)].top = kLines[i][1];
    }
    for (int i = 0; i < 5; ++i)
        d.lines[size_t(i + 2)].text = QString::fromLatin1(kCaptions[i]);
    // Any number up to 6 gets the single-QSO wording; the numbers are not checked against 1.
    if (number <= 6) {
        d.lines[0].text = QStringLiteral("To Radio:");
        d.lines[1].text = QStringLiteral("Confirming QSO");
        d.lines[7].text = stationLine(number);
        // Designs 4 and 5 to 6 differ from the rest only in their greeting and sign-off wording.
        d.lines[8].text = number == 4 ? QStringLiteral("Please QSL L4") : QStringLiteral("Please QSL");
        d.lines[9].text = number >= 5 ? QStringLiteral("73 MYNAME") : QStringLiteral("73 de MYNAME");
        for (int i = 0; i < 6; ++i)
            d.fields.push_back({QString::fromLatin1(kSamples[i]), kFields[i][0], kFields[i][1]});
        return d;
    }
    if (number == 7) {
        d.lines[0].text = QStringLiteral("To SWL:");
        d.lines[1].text = QStringLiteral("Confirming Report");
        d.lines[7].text = QStringLiteral("My QSO with:");
        d.lines[8].text = QStringLiteral("Thanks Report");
        d.lines[9].text = QStringLiteral("73 de MYNAME");
        for (int i = 0; i < 6; ++i)
            d.fields.push_back({QString::fromLatin1(kSamples[i]), kFields[i][0], kFields[i][1]});
        // The worked station behind the station line; the listener where the
        // other designs have the callsign.
        d.fields[0] = {QStringLiteral("WORKED"), 1260, 1230};
        d.fields.push_back({QStringLiteral("SWLCALL"), 975, 195});
        return d;
    }
    // Every number above 7 falls through to the multi-QSO layout, which moves all ten lines to its
    // own positions.
    d.lines[0] = {QStringLiteral("To Radio:"), 105, 150};
    d.lines[1] = {QStringLiteral("Confirming QSOs"), 2130, 150};
    for (int i = 0; i < 5; ++i)
        d.lines[size_t(i + 2)] = {QString::fromLatin1(kCaptions[i]), kColumns[i], 450};
    d.lines[7] = {QStringLiteral("Rig,   Antenna: "), 90, 2205};
    d.lines[8] = {QStringLiteral("Please QSL"), 90, 2505};
    d.lines[9] = {QStringLiteral("73 de MYNAME"), 2010, 2505};
    // Field 0 is the callsign; each grid cell then follows at index 1 + 5*row + column, so row 2's
    // mode (column 3) is field 14.
    d.fields.push_back({QStringLiteral("CALLSIGN"), 990, 165});
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            d.fields.push_back({QString::fromLatin1(kRowSamples[c]), kColumns[c], kRows[r]});
    return d;
}

} // namespace qv
