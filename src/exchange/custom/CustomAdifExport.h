#pragma once

#include "exchange/AdifExport.h"

#include <QString>

#include <array>
#include <vector>

class QIODevice;

namespace qv {

// The boxes of "Include:", by their index.
enum CustomInclude {
    IncludeHeader, IncludeIota, IncludeGrid, IncludeDxcc, IncludeFrequency, IncludeTxPower, IncludePropMode,
    IncludeQslInfo, IncludeRstIn, IncludeRstOut, IncludeSerialIn, IncludeSerialOut, IncludeSerialDataIn,
    IncludeSerialDataOut, IncludeUsStateCounty, IncludeMode, IncludeTimeOff, IncludePfx, IncludeCount
};

// What the operator composed: the optional parts, the fixed tags and the tags
// cut out of a QSO's remarks or user text. Kept in the settings section
// CUSTOM_EXPORT.
struct CustomAdifComposition {
    std::array<bool, IncludeCount> include{};
    std::array<QString, 5> fixedTag;
    std::array<QString, 5> fixedData;
    std::array<QString, 4> dynamicTag;
    std::array<QString, 4> dynamicKey;   // the parse key; its word is word 1
    std::array<QString, 4> dynamicField; // "Remarks" or "User"
    std::array<QString, 4> dynamicPos;   // the word number

    CustomAdifComposition();
    static CustomAdifComposition ReadSettings();
    void WriteSettings() const;
};

// Why a whole QSO is still left out of the custom file (a placeholder call),
// empty when it goes in; the log's rule is asked before it.
QString CustomAdifSkipReason(const LogRow& row);

// The record text of one QSO (without "<EOR>"); each field followed by the
// separator (a Tab, or nothing for the unformatted file).
QString CustomAdifRecordText(const LogRow& row, const CustomAdifComposition& c, const QString& separator);

// What the generated header names.
struct CustomAdifHeaderInfo {
    QString dateText;       // today in the system's short form
    QString currentYear;
    bool dataSetReady = false;
    int records = 0;
    QString stationCallsign; // StationCallsign, else OperatorCallsign
    QString stationLocator;
    QString operatorName;
};
// GetHeader: the lines end in CR LF except the last.
QString CustomAdifHeaderText(const CustomAdifHeaderInfo& info);

// Writes the custom file: the header as the operator left it, then the QSOs.
class CustomAdifFileWriter : public AdifRecordWriter {
public:
    CustomAdifFileWriter(QIODevice& out, const CustomAdifComposition& c, bool unformatted);
    // headerText and extraLines are the two header boxes; nothing is written
    // for them when "Header" is unticked.
    void header(const QString& headerText, const QString& extraLines);

protected:
    QString skipReason(const LogRow& row) const override;
    QString recordText(const LogRow& row, const QString& separator) const override;

private:
    const CustomAdifComposition& c_;
};

} // namespace qv
