#pragma once

#include <QString>

namespace qv {

// The limits of a band in MHz, for "Band BETWEEN low AND high" filters. Bind the
// two values, or write them with PointDecimal(): never with the locale's comma.
struct BandRange {
    double Low = 0;
    double High = 0;
    bool operator==(const BandRange&) const = default;
};

// Each conversion below has its own fixed band plan; they differ on purpose
// (edges and bands covered) and none is derived from another. Frequencies are
// MHz; every range includes both ends; the first row that holds a frequency wins.

// The band value the log stores in its Band field; 0 outside every band.
double GetBandFromFreq(double mhz);
// The ADIF band name in lower case ("20m"); empty outside every band.
QString GetADIFBand(double mhz);
// The band value for an ADIF band name (any case); 0 for a name not known.
double GetFreqFromADIFBand(const QString& name);
// The limits for a band as typed or listed ("20M", "14", "14,0" is read as
// "14.0"); 0 to 250000 (every QSO) for a text not in the plan.
BandRange GetBandRangeFromText(const QString& text);
// The narrow plan (award registers, band display, WPX report); 0 to 500000 outside.
BandRange GetBandRange(double mhz);
// The wide plan (search form, band view worked-before, DXCC graph); 0 to 250000 outside.
BandRange GetBandRangeWide(double mhz);
// The frequency itself when it lies in a band of the wide plan (not the CB
// range), else 0.
double CheckInBand(double mhz);
// 10 to 11 -> 10.1, 18 to 19 -> 18.1, 24 to 25 -> 24.9; anything else unchanged.
double WARCBandValue(double band);
// "10.000" -> "10.100", "18.000" -> "18.100", "24.000" -> "24.900"; else unchanged.
QString WARCBandText(const QString& text);
// The rig's intermediate band (MHz) for a transverter offset; 0 when not known.
double GetTransverterIF(double offset);
// "ALL" for a catch-all filter entry ("*", "ALL BANDS", "MODE", ...), else the text.
QString AllFilterText(const QString& text);

} // namespace qv
