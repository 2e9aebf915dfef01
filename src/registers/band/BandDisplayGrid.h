#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

class Database;

// The band status display of one entity (frmBandDisplay) as data: the band
// rows of the chosen set, the mode columns of the operator's mode list, and a
// mark per cell telling how the entity was worked there.

inline constexpr int BandDisplayOptions = 9;

// The band labels of a band-display option (0 "Default Bands" ... 8 "HF
// Only"); option 1 is the operator's band list. Labels are written with the
// decimal mark of the system ("1,8" with a comma); an option outside 0 to 8
// has no bands.
QStringList bandDisplayBands(int option, const QStringList& bandList, bool decimalComma);

// A band of the log or of a register (kept in single precision) as the band
// display writes it: its shortest text ("1.8", never "1.7999999523"), below
// 1 MHz without its leading zero (".136"), with a comma on a comma system.
QString bandDisplayText(double band, bool decimalComma);

// The mark of a worked slot, and its cell colour as a Windows colour number.
struct BandMark {
    QString text;                 // "", "W", "C", "V", "CV"
    unsigned colour = 16777215;   // white
    bool operator==(const BandMark&) const = default;
};
BandMark bandMark(bool confirmed, bool eConfirmed);

struct BandDisplayFill {
    QString caption;
    std::vector<std::vector<BandMark>> cells;   // [band row][mode column]
};

// Fills the grid for one entity from the log's DXCC.MDB: its worked slots on
// a current (status "DXCC") entity, in band order, a later slot overwriting
// an earlier one in the same cell. A slot's mode marks every column whose
// mode name begins with it. Raises QvError (3061 for a register without the
// Code field) when the register cannot be read.
BandDisplayFill fillBandDisplay(Database& dxcc, int code, const QStringList& bands, const QStringList& modes,
                                bool decimalComma);

// The caption of an entity with worked slots: "W/C: GERMANY (230)".
QString bandDisplayCaption(const QString& country, int code);

// The names of the current entities of a DXCC.MDB, for the window to be as
// wide as its widest caption from the start. Raises QvError when the
// register cannot be read.
QStringList bandDisplayCountries(Database& dxcc);

} // namespace qv
