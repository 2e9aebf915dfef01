#pragma once

#include <QColor>
#include <QString>
#include <QVector>

#include <memory>

namespace qv {

class AwardFilter;

// How the award windows (frmDXCC, frmWAE, frmIOTA, frmWAZ, frmWAS) differ: one
// row each. The window itself is one design (AwardWindow) over these rows.
struct AwardWindowKind {
    // What the list beside the worked slots holds: the entities of the
    // award's list (DXCC, WAE), each with its status, or the references of a
    // fixed table (islands, zones, states).
    enum class Listing { Entities, References };
    // What a toolbar button that is no view does.
    enum class Tool { FindQso, AddSlot, ExportAdif, ExportText, ExportUpf, Print, UpdateList };
    // What a double click on the list does.
    enum class ListClick { EntityChart, KeySlots, Nothing };
    struct View {
        int button;
        const char* tip;
        const char* name;   // the status view the button chooses ("Worked", ...)
        const char* text;   // the button's caption
    };
    struct ToolButton {
        int button;
        Tool tool;
        const char* tip;
        const char* text;
    };

    Listing listing;
    // The filter state the window keeps: the entity lists' or the reference lists'.
    std::unique_ptr<AwardFilter> (*newFilter)(const AwardWindowKind& kind);
    QString objectName;     // "frmIOTA"
    QString caption;
    QString file;           // "IOTA.MDB"
    QString listTable;      // "IOTA"
    QString workedTable;    // "Worked"
    QString helpPage;

    // The toolbar: the view buttons, the others, and the buttons a separator stands before.
    QVector<View> views;
    QVector<ToolButton> tools;
    QVector<int> separatorsBefore;
    // The filter boxes beside the toolbar and both count lines on one line
    // (else the boxes on the line below the toolbar, a count line each).
    bool compactLayout;
    bool continentBox;      // IOTA's continent filter
    QString allBands, allModes; // the boxes' catch-all entries
    QString bandBoxText, modeBoxText; // what the boxes show before a choice
    // "ALL BAND" turned to "ALL BANDS" (and the mode box likewise) by the All view.
    bool allViewPlural;

    // The grids and count lines.
    int listMinWidth, designWidth, designHeight; // twips
    const char* listLabelName;
    const char* workedLabelName;
    QVector<int> hiddenListColumns;
    ListClick listClick;
    bool workedEditable;    // cells edited in the grid (DXCC, WAE, IOTA, WAS); WAZ edits in its panel
    bool workedNewRows;     // the worked grid takes new rows on its new-row line (DXCC)
    bool zonePanel;         // WAZ: the zone's labels and the edit panel beside the grids
    bool deleteQuestion;    // WAS asks before a slot goes
    QString openingListLine; // the list's count line after the opening, when fixed

    // The entity lists (DXCC, WAE).
    QString status;         // "DXCC": status pattern of the current entities
    QString listTitle;      // "DXCC "
    QColor background;      // entity list at opening and after button 4; IOTA's list after each button
    bool fixedCurrentView;  // the "CURRENT" list is always the current entities
    QString oldLayoutText;  // error 3061 on the worked grid
    QString corruptText;    // error 3343 on either grid (empty: no message)
    QString editStatus;     // the entity list's position-2 word besides "DELETED"
    int gridHeightLess;     // twips taken from the window height for the grids
    bool bandDisplay;       // with "Auto-Display" the band display shows the entity chosen (DXCC)
    void (*bringUpToDate)(); // the register's corrections run at every opening

    // The reference lists (IOTA, WAZ, WAS).
    QString key;            // "REF", "Zone", "State"
    QString listColumns;    // the list's columns in their order
    QString listNotDeleted; // a list condition of every view but "Deleted" (IOTA)
    bool modeGroup;         // a mode chosen matches the stored mode it begins (IOTA); else it must equal it
    bool workedNcBothWays;  // Worked/NC slots exclude only keys confirmed both ways (WAZ, WAS)
    QString listSort, workedSort, previousSort;
    QString listTrap;       // the error trap's name of the list's rebuild
    bool listErrorDescribed; // the list's error line carries the description
    QString& (*lastKey)();  // the key the last QSO named, the list's opening row (nullptr: none)
    QString lastKeyAfterButton, lastKeyAfterAll; // WAZ: what a toolbar button, and the All view, leave as the last zone
    QVector<int> resettingViews; // views that put the continent, band and mode back to all (IOTA)
    QVector<int> upfViews;  // the views whose slots the UPF export takes

    // Finding, exporting and printing.
    bool findByBandAndMode; // the slot's QSO found by band and mode first
    QString exportTitle;    // the file title and print name: "IOTA", "WAZ", "WAS", "DXCC", "WAE"
    QString exportQuestionTitle;
    QString exportListQuestion; // empty: only the worked grid is exported
    QString printWorkedSuffix;  // after the first print question (empty: the list is not printed)
    QString printListWords;     // the list's print question between the name and the prompt
};
const AwardWindowKind& dxccWindowKind();
const AwardWindowKind& waeWindowKind();
const AwardWindowKind& iotaWindowKind();
const AwardWindowKind& wazWindowKind();
const AwardWindowKind& wasWindowKind();

} // namespace qv
