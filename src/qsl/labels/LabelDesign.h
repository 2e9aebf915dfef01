#pragma once

#include <QString>

#include <array>
#include <vector>

namespace qv {

// One element of a label design: a text line or a data field, placed in twips
// from the label's top-left corner.
struct LabelElement {
    QString text;
    double left = 0;
    double top = 0;
};

// The font group an element prints with.
enum class LabelFontGroup { Text = 1, Data = 2, Callsign = 3, QslVia = 4 };

// One of the eight label designs: 1 to 6 chosen by frequency, 7 for a listener,
// 8 for several QSOs with one station. Every design has ten text lines
// (addressee, title, five captions, station line, greeting, sign-off); the data
// fields differ (6, 7 or 26).
struct LabelDesign {
    int number = 1;
    std::array<LabelElement, 10> lines;
    std::vector<LabelElement> fields;

    bool isListener() const { return number == 7; }
    bool isMulti() const { return number == 8; }
    // The group of a data field: the callsign (field 0; design 7's field 6, the
    // listener) or the QSO's data.
    LabelFontGroup fieldGroup(int index) const;
};

// How the eight designs differ: their controls and tab, and where they start from.
struct LabelDesignKind {
    int number;
    const char* frame;         // frLabel1 ... frameMULTILABEL
    const char* tabCaption;    // "LABEL 1" ... "Multi-QSO label"
    const char* textArray;     // LabelText1 ... LabelText8
    const char* dataArray;     // LabelData1 ... LabelData8
    int fieldCount;            // 6, 7 or 26
};
const std::array<LabelDesignKind, 8>& labelDesignKinds();

// A design as it stands before any setting exists: its default wording,
// sample values and layout.
LabelDesign defaultLabelDesign(int number);

} // namespace qv
