/*
 * Builds the one description row that each award window is made from. Two base rows fill the
 * fields shared by the entity windows (DXCC, WAE) and by the reference windows (IOTA, WAZ, WAS).
 * Each window's function copies its base and sets its own file, tables, toolbar, views, texts and
 * sorts. It keeps the result in a function-local static built on the first call. Fields a row
 * never sets keep the zero, false, null or empty value of the value-initialised struct, so an
 * unset flag such as bandDisplay means off.
 */
#include "awards/AwardWindowKind.h"

#include "awards/AwardCommands.h"
#include "awards/AwardRegister.h"
#include "awards/AwardUpdate.h"
#include "awards/AwardView.h"
#include "awards/updates/SlotUpdates.h"
#include "awards/windows/RegisterViews.h"

#include <utility>

namespace qv {

namespace {

using K = AwardWindowKind;
using V = AwardWindowKind::View;
using T = AwardWindowKind::ToolButton;

// The entity windows' view buttons (the view each chooses is the entity
// state's own); their captions are their tips.
QVector<V> entityViews()
{
    // The entity windows' view buttons; button 7 is not among them, and the base's separators
    // stand before 4, before 8 and before the tool buttons that start at 20.
    const std::pair<int, const char*> buttons[] = {
        {4, "DXCC"}, {5, "Deleted"}, {6, "Edit Countries"}, {8, "All"}, {9, "Worked"}, {10, "Any Confirmed"},
        {11, "QSL Confirmed"}, {12, "QSL Confirmed Exclusive"}, {13, "eConfirmed"}, {14, "eConfirmed Exclusive"},
        {15, "Worked/Not Confirmed"}, {16, "Wanted"}};
    QVector<V> views;
    for (const auto& [button, tip] : buttons)
        views << V{button, tip, tip, tip};
    return views;
}

// The kind's newFilter points at one instance of this, so each window builds the filter state type
// its kind names: AwardViewState for entity lists, RegisterViewState for reference lists.
template <class State>
std::unique_ptr<AwardFilter> newState(const AwardWindowKind& kind)
{
    return std::make_unique<State>(kind);
}

AwardWindowKind entityKind()
{
    // The braces value-initialise every field, so whatever neither this base nor the window sets
    // stays zero, false, null or empty; allModes, for example, is set by the DXCC row ("ALL
    // MODES") and the WAE row ("ALL MODE").
    AwardWindowKind k{};
    k.listing = K::Listing::Entities;
    k.newFilter = &newState<AwardViewState>;
    k.workedTable = QStringLiteral("Worked");
    k.views = entityViews();
    k.separatorsBefore = {4, 8, 20};
    // Compact layout puts the band and mode boxes beside the toolbar and both count lines on one
    // line.
    k.compactLayout = true;
    k.allBands = QStringLiteral("ALL BAND");
    k.bandBoxText = QStringLiteral("BAND");
    k.modeBoxText = QStringLiteral("MODE");
    // The widths and heights are in twips, as are each window's gridHeightLess.
    k.listMinWidth = 4100;
    k.designWidth = 13100;
    k.designHeight = 4500;
    k.listLabelName = "lblinfo";
    k.workedLabelName = "lblinfo2";
    k.listClick = K::ListClick::EntityChart;
    k.workedEditable = true;
    // A chosen mode matches any stored mode it begins with; the WAZ and WAS rows leave this false,
    // so there it must equal the stored mode.
    k.modeGroup = true;
    k.exportQuestionTitle = QStringLiteral("CHOOSE EXPORT - Country or Data");
    k.exportListQuestion = QStringLiteral("DO YOU WANT TO EXPORT COUNTRY LIST?");
    k.printWorkedSuffix = QStringLiteral("\" 'NO' IF YOU WANT COUNTRY LIST");
    k.printListWords = QStringLiteral(" COUNTRY  ");
    return k;
}

AwardWindowKind referenceKind()
{
    // The reference base leaves compactLayout false, so these windows show the boxes below the
    // toolbar with a count line under each grid. It also leaves listMinWidth at 0 until each
    // window sets it. WAS keeps this designWidth of 13000 and the Nothing list click.
    AwardWindowKind k{};
    k.listing = K::Listing::References;
    k.newFilter = &newState<RegisterViewState>;
    k.workedTable = QStringLiteral("Worked");
    k.allBands = QStringLiteral("ALL BAND");
    k.allModes = QStringLiteral("ALL MODE");
    k.bandBoxText = QStringLiteral("Band");
    k.modeBoxText = QStringLiteral("Mode");
    k.designWidth = 13000;
    k.designHeight = 4500;
    k.listClick = K::ListClick::Nothing;
    k.workedEditable = true;
    return k;
}

// The corrections the DXCC register gets at every opening, through bringUpToDate.
void bringDxccUpToDate()
{
    UpdateNewDXCC();
}

void bringWaeUpToDate()
{
    // WAE runs UpdateWAEData before DoUpdates at every opening.
    UpdateWAEData();
    DoUpdates();
}

} // namespace

const AwardWindowKind& dxccWindowKind()
{
    // The lambda runs once, on the first call; every later call returns the same object, which
    // lives for the whole run, so the reference AwardWindow keeps stays valid.
    static const AwardWindowKind k = [] {
        AwardWindowKind k = entityKind();
        k.objectName = QStringLiteral("frmDXCC");
        k.caption = QStringLiteral("DXCC DATABASE");
        k.file = QStringLiteral("DXCC.MDB");
        k.listTable = QStringLiteral("DXCC");
        k.helpPage = QStringLiteral("hlp_databases_dxcc.aspx");
        // ExportAdif and UpdateList appear only in this row; tools 20 to 23 follow the base's
        // separator before 20.
        k.tools = {T{2, K::Tool::FindQso, "Find QSO in LOG", "Find QSO in LOG"},
                   T{20, K::Tool::ExportAdif, "Export ADIF", "Export ADIF"},
                   T{21, K::Tool::ExportText, "Export as Text", "Export as Text"}, T{22, K::Tool::Print, "Print", "Print"},
                   T{23, K::Tool::UpdateList, "Update DXCC List", "Update DXCC List"}};
        k.allModes = QStringLiteral("ALL MODES");
        k.workedNewRows = true;
        k.status = QStringLiteral("DXCC");
        k.listTitle = QStringLiteral("DXCC ");
        k.background = QColor(255, 255, 192);
        // DXCC's "CURRENT" list is not fixed to the current entities, whereas WAE's is (set true
        // below).
        k.fixedCurrentView = false;
        k.oldLayoutText = QStringLiteral(
            "DXCC DATABASE NEEDS UPDATING TO NEW FORMAT\r\nMenu/File/Maintenance/File Maintenance - UPDATE DXCC DATABASE");
        k.editStatus = QStringLiteral("DXCC");
        k.gridHeightLess = 1350;
        // Only DXCC sets bandDisplay, so only its entityRowChanged tries the band display before
        // the entry window.
        k.bandDisplay = true;
        k.bringUpToDate = bringDxccUpToDate;
        k.findByBandAndMode = true;
        k.exportTitle = QStringLiteral("DXCC");
        // registerCorruptText reads exportTitle, so this assignment has to follow it.
        k.corruptText = registerCorruptText(k.exportTitle);
        return k;
    }();
    return k;
}

const AwardWindowKind& waeWindowKind()
{
    static const AwardWindowKind k = [] {
        AwardWindowKind k = entityKind();
        k.objectName = QStringLiteral("frmWAE");
        k.caption = QStringLiteral("WAE DATABASE");
        k.file = QStringLiteral("WAE.MDB");
        k.listTable = QStringLiteral("WAE");
        k.helpPage = QStringLiteral("hlp_databases_wae.aspx");
        k.tools = {T{2, K::Tool::FindQso, "Find QSO in LOG", "Find QSO in LOG"},
                   T{20, K::Tool::ExportText, "Export", "Export"}, T{21, K::Tool::Print, "Print", "Print"}};
        // WAE sets no workedNewRows, so its worked grid has no new-row line and no pop-up menu,
        // and keeps no current column.
        k.allModes = QStringLiteral("ALL MODE");
        k.status = QStringLiteral("WAE");
        k.listTitle = QStringLiteral("WAE ");
        k.background = QColor(192, 208, 255);
        k.fixedCurrentView = true;
        k.oldLayoutText = QStringLiteral(
            "WAE DATABASE NEEDS UPDATING TO NEW FORMAT\r\nMenu/File/Maintenance/File Maintenance - UPDATE WAE DATABASE");
        k.editStatus = QStringLiteral("WAE");
        k.gridHeightLess = 1400;
        k.bringUpToDate = bringWaeUpToDate;
        k.findByBandAndMode = true;
        k.exportTitle = QStringLiteral("WAE");
        k.corruptText = registerCorruptText(k.exportTitle);
        return k;
    }();
    return k;
}

const AwardWindowKind& iotaWindowKind()
{
    static const AwardWindowKind k = [] {
        AwardWindowKind k = referenceKind();
        k.objectName = QStringLiteral("frmIOTA");
        k.caption = QStringLiteral("IOTA DATABASE");
        k.file = QStringLiteral("IOTA.MDB");
        k.listTable = QStringLiteral("IOTA");
        k.helpPage = QStringLiteral("hlp_databases_iota.aspx");
        // Each view row holds the button, the tip, the status name and the caption; button 7, for
        // example, has the tip "QSL Confirmed", the name "Confirmed" and the caption "QSL".
        k.views = {V{2, "Deleted", "Deleted", "Del"}, V{4, "ALL", "ALL", "All"}, V{5, "Worked", "Worked", "Wkd"},
                   V{6, "Any Confirmed", "Any Confirmed", "Any"}, V{7, "QSL Confirmed", "Confirmed", "QSL"},
                   V{8, "eConfirmed", "eConfirmed", "eQSL"}, V{9, "Worked - Not Confirmed", "Worked, Not Confirmed", "W/NC"},
                   V{10, "Wanted", "Wanted", "Want"}};
        k.tools = {T{1, K::Tool::FindQso, "Find QSO in Log", "Find"}, T{13, K::Tool::ExportText, "Export", "Export"},
                   T{14, K::Tool::ExportUpf, "Export UPF (IOTAMEM)", "UPF"}, T{15, K::Tool::Print, "Print", "Print"}};
        k.separatorsBefore = {2, 13};
        k.continentBox = true;
        k.listMinWidth = 5250;
        k.designWidth = 12500;
        k.listLabelName = "lblInfo";
        k.workedLabelName = "lbldata";
        k.listClick = K::ListClick::KeySlots;
        k.key = QStringLiteral("REF");
        k.listColumns = QStringLiteral("REF, Island, PFX, Lat, Lng, Zoom");
        // This condition joins the list's query in every view except Deleted.
        k.listNotDeleted = QStringLiteral("Deleted = 0");
        k.modeGroup = true;
        k.listSort = QStringLiteral("REF");
        k.workedSort = QStringLiteral("REF, Band");
        k.previousSort = QStringLiteral(", Callsign");
        k.listTrap = QStringLiteral("_Sub_GetIslands");
        k.listErrorDescribed = true;
        k.lastKey = LastIOTAReference;
        // The Deleted (2) and All (4) views put the continent, band and mode back to all. The UPF
        // export takes the slots of Worked (5) and QSL Confirmed (7).
        k.resettingViews = {2, 4};
        k.upfViews = {5, 7};
        k.background = QColor(192, 255, 255);
        k.exportTitle = QStringLiteral("IOTA");
        k.corruptText = registerCorruptText(k.exportTitle);
        k.exportQuestionTitle = QStringLiteral("EXPORT IOTA DATA");
        // IOTA leaves exportListQuestion empty, so only its worked grid is exported, while this
        // suffix lets the list be printed as well.
        k.printWorkedSuffix = QStringLiteral("\" 'NO' IF YOU WANT IOTA LIST ONLY");
        k.printListWords = QStringLiteral(" LIST  ");
        return k;
    }();
    return k;
}

const AwardWindowKind& wazWindowKind()
{
    static const AwardWindowKind k = [] {
        AwardWindowKind k = referenceKind();
        k.objectName = QStringLiteral("frmWAZ");
        k.caption = QStringLiteral("WAZ Database");
        k.file = QStringLiteral("WAZ.MDB");
        k.listTable = QStringLiteral("WAZ");
        // WAZ keeps its slots in WAZWorked instead of the base's Worked table.
        k.workedTable = QStringLiteral("WAZWorked");
        k.helpPage = QStringLiteral("hlp_databases_waz.aspx");
        k.views = {V{6, "All", "ALL", "All"}, V{7, "Worked", "Worked", "Wkd"}, V{8, "Any Confirmed", "ANY Confirmed", "Any"},
                   V{9, "QSL Confirmed", "QSL Confirmed", "QSL"}, V{10, "eConfirmed", "eConfirmed", "eQSL"},
                   V{11, "Worked/Not Confirmed", "Worked/NC", "W/NC"}, V{12, "Wanted", "Wanted", "Want"}};
        k.tools = {T{2, K::Tool::FindQso, "Find QSO in LOG", "Find"}, T{4, K::Tool::AddSlot, "Add QSO", "Add"},
                   T{14, K::Tool::ExportText, "Export", "Export"}, T{15, K::Tool::Print, "Print", "Print"}};
        k.separatorsBefore = {6, 14};
        k.allViewPlural = true;
        k.listMinWidth = 1400;
        k.designWidth = 11500;
        k.designHeight = 6500;
        k.listLabelName = "lblinfo";
        k.workedLabelName = "lblinfo2";
        // Columns 1 and 2, in listColumns' order Description and Prefix, are hidden, leaving the
        // Zone column.
        k.hiddenListColumns = {1, 2};
        // WAZ's slots are not edited in grid cells; zonePanel gives it the labels and edit panel
        // beside the grids instead.
        k.workedEditable = false;
        k.zonePanel = true;
        k.openingListLine = QStringLiteral("ALL 40 Zones");
        k.key = QStringLiteral("Zone");
        k.listColumns = QStringLiteral("Zone, Description, Prefix");
        k.workedNcBothWays = true;
        k.listSort = QStringLiteral("Zone");
        k.workedSort = QStringLiteral("Zone");
        k.previousSort = QStringLiteral(", Band");
        k.listTrap = QStringLiteral("_Sub_FilterZone");
        k.lastKey = WAZLastZone;
        // What a toolbar button ("1") and the All view ("0") leave as WAZ's last zone.
        k.lastKeyAfterButton = QStringLiteral("1");
        k.lastKeyAfterAll = QStringLiteral("0");
        k.exportTitle = QStringLiteral("WAZ");
        k.corruptText = registerCorruptText(k.exportTitle);
        // WAZ and WAS leave printWorkedSuffix empty, so their lists are not printed.
        k.exportQuestionTitle = QStringLiteral("CHOOSE EXPORT - Zone or Data");
        k.exportListQuestion = QStringLiteral("DO YOU WANT TO EXPORT ZONE LIST?");
        return k;
    }();
    return k;
}

const AwardWindowKind& wasWindowKind()
{
    static const AwardWindowKind k = [] {
        AwardWindowKind k = referenceKind();
        k.objectName = QStringLiteral("frmWAS");
        k.caption = QStringLiteral("WAS");
        // The WAS register is USA.MDB with its list in the States table.
        k.file = QStringLiteral("USA.MDB");
        k.listTable = QStringLiteral("States");
        k.helpPage = QStringLiteral("hlp_databases_was.aspx");
        k.views = {V{4, "All", "ALL", "All"}, V{5, "Worked", "Worked", "Wkd"}, V{6, "Any Confirmed", "Any Confirmed", "Any"},
                   V{7, "QSL Confirmed", "QSL Confirmed", "QSL"}, V{8, "eConfirmed", "eConfirmed", "eQSL"},
                   V{9, "Worked/Not Confirmed", "Worked/Not Confirmed", "W/NC"}, V{10, "Wanted", "Wanted", "Want"}};
        k.tools = {T{2, K::Tool::FindQso, "Find QSO in Log", "Find"}, T{12, K::Tool::ExportText, "Export", "Export"},
                   T{13, K::Tool::Print, "Print", "Print"}};
        k.separatorsBefore = {4, 12};
        k.allBands = QStringLiteral("ALL BANDS");
        k.allModes = QStringLiteral("ALL MODES");
        k.listMinWidth = 3340;
        k.listLabelName = "StateLabel";
        k.workedLabelName = "InfoLabel";
        // Only WAS asks before a slot is deleted.
        k.deleteQuestion = true;
        k.key = QStringLiteral("State");
        k.listColumns = QStringLiteral("State, Name");
        k.workedNcBothWays = true;
        k.listSort = QStringLiteral("State");
        k.workedSort = QStringLiteral("State");
        k.previousSort = QStringLiteral(", Band");
        // The name of the error trap around the list's rebuild.
        k.listTrap = QStringLiteral("_Sub_GetStates");
        k.exportTitle = QStringLiteral("WAS");
        k.corruptText = registerCorruptText(k.exportTitle);
        k.exportQuestionTitle = QStringLiteral("CHOOSE EXPORT - State or Data");
        k.exportListQuestion = QStringLiteral("DO YOU WANT TO EXPORT State LIST?");
        return k;
    }();
    return k;
}

} // namespace qv
