#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

class Database;

// The DXCC band chart (frmBandMap) as data: for each band of a band set, the
// number of current DXCC entities worked ("W") and confirmed ("C"), in all
// modes and per mode of the operator's list, from the log's DXCC.MDB.

// A band set by its layout name ("QuorvaneBandList", "5BandDXCC",
// "9BandDXCC", "VHFDXCC", any case): the band labels as the grid shows them
// ("3,5" on a comma system for the fixed sets), each band's value in MHz,
// and the caption's word.
struct BandMapSet {
    QString layout;
    QString captionWord;
    QStringList labels;
    std::vector<double> values;
    bool known = false;
};
BandMapSet bandMapSet(const QString& layout, const QStringList& bandList, bool decimalComma);

struct BandMapCounts {
    int worked = 0;      // distinct entities worked on the set's bands
    int confirmed = 0;   // of them, with a card or LoTW confirmation there
    // [band][column]: column 0 every mode, column k the mode list's entry k - 1.
    std::vector<std::vector<int>> workedCells;
    std::vector<std::vector<int>> confirmedCells;
};

// One pass over the worked slots of current entities. A slot's band matches a
// band of the set when both read the same in single precision (1.7999999523
// is 1.8); its mode matches a mode list entry read as a pattern.
BandMapCounts countBandMap(Database& dxcc, const BandMapSet& set, const QStringList& modes);

} // namespace qv
