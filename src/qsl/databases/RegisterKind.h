#pragma once

#include <QString>

#include <vector>

namespace qv {

// frmQSL (the cards received) and frmManager (the QSL managers) are one window
// over one table of the log's QSL.MDB; this row says how the two differ.
struct RegisterKind {
    enum class BoxType { Text, Date, Band, Check };
    struct Box {
        const char* name;        // Text1 ... / Check1
        const char* label;       // caption beside it ("" for none)
        const char* labelName;   // objectName of the label
        int position;            // field position in the list
        bool upper;              // typed letters made capitals
        BoxType type;
    };

    const char* objectName;
    const char* caption;
    const char* table;           // the table written to
    const char* view;            // the saved query the list shows
    std::vector<Box> boxes;
    std::vector<int> widths;     // grid column widths, twips
    int widthTwips, heightTwips, gridLeftTwips;
    const char* firstKey;        // the list's sort keys at load
    const char* secondKey;
    bool headingKeepsPreviousKey;   // a heading click sorts by it, then by the one before
    const char* countLabel;      // NumberLabel / Recordlabel
    const char* countStart;
    const char* exportTitle;     // the question's title
    const char* exportFile;      // Output/<file>.TXT
    const char* printQuestion;
    const char* printTitle;      // "%1" takes the operator's callsign
    const char* helpPage;
    bool searchPanel;            // button 6 shows the search builder
    bool updateFromLog;          // "&Update from LOG"
};

const RegisterKind& cardRegisterKind();
const RegisterKind& managerRegisterKind();

} // namespace qv
