/*
 * Holds one constant RigWindowTraits row for each of the fourteen rig windows, and derives
 * settings keys and the start-up order from these rows. A row's index equals its position in the
 * array, and rigWindow, memoryTraits and RigContext's per-window slots all rely on that. A new
 * window therefore needs a row here, a row at the same position in the memory table, and an unused
 * startupOrder value. Lookups by index use at() and throw on a bad index; the lookup by form name
 * returns nullptr instead.
 */
#include "rig/frame/RigWindowTable.h"

#include <algorithm>

namespace qv::rig {

namespace {

using F = Family;
using T = TuneOrder;

// clang-format off
const std::array<RigWindowTraits, kRigWindowCount> kWindows{{
    //  menu            caption            nr      window        form                      family      designed caption                       section              prefix     open flag                 active flag                trv    c1     c2     ret    order              start  data   help                          built
    //      serial link: baud, models, by name, supported, label, before a chosen model, periods, shown, dropped,
    //          caption name, port error, polling error, Elecraft by name, pause in poll, box runs init, trims id
    {0, "mnuRigType0", "#1: Icom CI-V",   "#1: ", "Icom #1",    "frmRigControl",          F::Icom,    "ICOM RIG INTERFACE #1",               "RIGCONTROL",        "",        "RigWindowOpenIcom1",     "RigWindowActiveIcom1",    true,  true,  false, true,  T::FreqDelayMode,  0,     true,  "hlp_rcw_icom.aspx",          true,
        {9600,  "ICOM*", true,  false, "Rig 1",   "Rig 1 ", 0,   0,    nullptr, "bytes",
            "",           "",                     "",                                     false, false, false, false}},
    {1, "mnuRigType1", "#2: Icom CI-V",   "#2: ", "Icom #2",    "frmRigControl2",         F::Icom,    "ICOM RIG INTERFACE #2",               "RIGCONTROL2",       "",        "RigWindowOpenIcom2",     "RigWindowActiveIcom2",    true,  false, false, true,  T::FreqDelayMode,  1,     true,  "hlp_rcw_icom.aspx",          true,
        {9600,  "ICOM*", true,  false, "Rig 1",   "Rig 1 ", 0,   0,    nullptr, "bytes",
            "",           "",                     "",                                     false, false, false, false}},
    {2, "mnuRigType2", "#3: Icom CI-V",   "#3: ", "Icom #3",    "frmRigControl3",         F::Icom,    "ICOM RIG INTERFACE #3",               "RIGCONTROL3",       "",        "RigWindowOpenIcom3",     "RigWindowActiveIcom3",    true,  false, false, true,  T::FreqDelayMode,  2,     true,  "hlp_rcw_icom.aspx",          true,
        {9600,  "ICOM*", true,  false, "Rig 1",   "Rig 1 ", 0,   0,    nullptr, "bytes",
            "",           "",                     "",                                     false, false, false, false}},
    {3, "mnuRigType3", "#1: Kenwood",     "#1: ", "Kenwood #1", "frmKenwoodRigControl",   F::Kenwood, " RIG INTERFACE #1 - KENWOOD",         "RIGCONTROL",        "K_",      "RigWindowOpenKenwood1",  "RigWindowActiveKenwood1", false, false, true,  true,  T::FreqDelayMode,  3,     true,  "hlp_rcw_kenwood.aspx",       true,
        {9600,  "TS*",   false, false, "Kenwood", "",       500, 2000, "1000",  "text",
            "",           "",                     "",                                     true,  false, false, false}},
    {4, "mnuRigType4", "#2: Kenwood",     "#2: ", "Kenwood #2", "frmKenwoodRigControl2",  F::Kenwood, "KENWOOD RIG INTERFACE #2",            "RIGCONTROL2",       "K_",      "RigWindowOpenKenwood2",  "RigWindowActiveKenwood2", true,  false, true,  true,  T::FreqDelayMode,  4,     true,  "hlp_rcw_kenwood.aspx",       true,
        {9600,  "TS*",   false, false, "Kenwood", "",       500, 2000, "1000",  "text",
            "",           "",                     "",                                     false, false, false, false}},
    {5, "mnuRigType5", "#1: FLRIG",       "#1: ", "FLRig #1",   "frmRigControlFLRIG",     F::FLRig,   " RIG INTERFACE - FLRIG#1 XML-RPC",    "RIGCONTROL_FLRIG",  "FLRIG_",  "RigWindowOpenFLRig1",    "RigWindowActiveFLRig1",   false, false, true,  false, T::FreqWithMode,   12,    false, "hlp_rcw_flrig.aspx",         true,
        {0,     "",      false, false, "",        "",       0,   0,    nullptr, "",
            "",           "",                     "",                                     false, false, false, false}},
    {6, "mnuRigType6", "#2: FLRIG",       "#2: ", "FLRig #2",   "frmRigControlFLRIG2",    F::FLRig,   " RIG INTERFACE - FLRIG#2 XML-RPC",    "RIGCONTROL_FLRIG",  "FLRIG2_", "RigWindowOpenFLRig2",    "RigWindowActiveFLRig2",   false, false, true,  false, T::FreqWithMode,   13,    false, "hlp_rcw_flrig.aspx",         true,
        {0,     "",      false, false, "",        "",       0,   0,    nullptr, "",
            "",           "",                     "",                                     false, false, false, false}},
    {7, "mnuRigType7", "#1: OmniRig",     "#1: ", "OmniRig",    "frmRigControlOmniRig",   F::OmniRig, "OMNIRIG INTERFACE",                   "RIGCONTROLOMNIRIG", "",        "RigWindowOpenOmniRig",   "RigWindowActiveOmniRig",  true,  false, false, true,  T::ModeThenFreq,   11,    false, "hlp_rcw_icom.aspx",          true,
        {0,     "",      false, false, "",        "",       0,   0,    nullptr, "",
            "",           "",                     "",                                     false, false, false, false}},
    {8, "mnuRigType8", "#1: TenTec",      "#1: ", "Ten-Tec",    "frmTenTecRigControl",    F::TenTec,  "Ten Tec RIG CONTROL",                 "RIGCONTROL",        "T_",      "RigWindowOpenTenTec",    "RigWindowActiveTenTec",   false, false, false, true,  T::FreqDelayMode,  10,    true,  "hlp_rcw_tentec.aspx",        true,
        {57600, "TEN*",  false, true,  "Rig 1",   "Rig 1 ", 0,   0,    nullptr, "text",
            "",           "",                     "",                                     false, false, false, false}},
    {9, "mnuRigType9", "#1: Yaesu",       "#1: ", "Yaesu #1",   "frmYAESURigControl",     F::YaesuOld,"YAESU RIG CONTROL",                   "RIGCONTROL",        "Y_",      "RigWindowOpenYaesu1",    "RigWindowActiveYaesu1",   false, false, false, true,  T::ByRigType,      5,     true,  "hlp_rcw_yaesu.aspx",         true,
        {9600,  "FT*",   false, true,  "Rig 1",   "Rig 1 ", 0,   0,    nullptr, "bytes",
            "#1 Yaesu ",  " Error on Com Port: ", " error - Port Not Open Polling error", false, false, false, false}},
    {10,"mnuRigType10","#2: Yaesu",       "#2: ", "Yaesu #2",   "frmYAESURigControl2",    F::YaesuOld,"YAESU RIG CONTROL #2",                "RIGCONTROL2",       "Y2_",     "RigWindowOpenYaesu2",    "RigWindowActiveYaesu2",   true,  false, false, true,  T::ByRigType,      6,     true,  "hlp_rcw_yaesu.aspx",         true,
        {9600,  "FT*",   false, true,  "Rig 1",   "Rig 1 ", 0,   0,    nullptr, "bytes",
            "#2 Yaesu ", " error on Com Port: ", " error - Port Not Open error Polling", false, false, false, false}},
    {11,"mnuRigType11","#1: Yaesu V",     "#1: ", "Yaesu V #1", "frmNewYaesuRigControl",  F::YaesuNew,"YAESU V INTERFACE #1",                "RIGCONTROL",        "NY_",     "RigWindowOpenYaesuV1",   "RigWindowActiveYaesuV1",  false, true,  false, false, T::FreqDelayMode,  7,     true,  "hlp_rcw_yaesu_vertex.aspx",  true,
        {9600,  " FT*",  false, false, "Yaesu",   "",       200, 1000, "1000",  "text",
            "Yaesu V #1", " - error on Com Port: ", "",                                 false, false, false, true}},
    {12,"mnuRigType12","#2: Yaesu V",     "#2: ", "Yaesu V #2", "frmNewYaesuRigControl2", F::YaesuNew,"YAESU V INTERFACE #2",                "RIGCONTROL",        "NY2_",    "RigWindowOpenYaesuV2",   "RigWindowActiveYaesuV2",  false, false, false, false, T::FreqDelayMode,  8,     true,  "hlp_rcw_yaesu_vertex.aspx",  true,
        {9600,  " FT*",  false, false, "Yaesu",   "",       200, 1000, "2000",  "text",
            "Yaesu V #2", " error on Com Port: ",  "",                                  false, true,  true,  false}},
    {13,"mnuRigType13","#3: Yaesu V",     "#3: ", "Yaesu V #3", "frmNewYaesuRigControl3", F::YaesuNew,"YAESU V INTERFACE #3",                "RIGCONTROL",        "NY3_",    "RigWindowOpenYaesuV3",   "RigWindowActiveYaesuV3",  false, false, false, true,  T::FreqDelayMode,  9,     true,  "hlp_rcw_yaesu_vertex.aspx",  true,
        {9600,  " FT*",  false, false, "Yaesu",   "",       200, 2000, "1000",  "text",
            "Yaesu V #3", " - error on Com Port: ", "",                                 false, true,  false, true}},
}};
// clang-format on

} // namespace

// The whole table in index order, for loops over every window.
const std::array<RigWindowTraits, kRigWindowCount>& rigWindows() { return kWindows; }

// Throws std::out_of_range for an index outside 0..13 rather than returning a default row.
const RigWindowTraits& rigWindow(int index) { return kWindows.at(std::size_t(index)); }

// A linear scan comparing each row's form name case-sensitively; the form names are all distinct,
// so at most one row matches. Example: "frmRigControl2" gives Icom #2 (index 1), while
// "frmrigcontrol2" gives nullptr.
const RigWindowTraits* rigWindowByForm(const QString& form)
{
    for (const auto& w : kWindows)
        if (form == QLatin1String(w.form))
            return &w;
    return nullptr;
}

// No separator is added. Kenwood's "K_" with "Baud" gives "K_Baud", while Icom and OmniRig, whose
// prefix is empty, get the bare stem. So the three Icom windows and OmniRig use the same key names
// and differ only by their settings section.
QString windowKey(const RigWindowTraits& w, const QString& stem)
{
    return QLatin1String(w.prefix) + stem;
}

QString startMinimisedKey(const RigWindowTraits& w)
{
    // Kenwood #2 (index 4) has the same "K_" prefix as Kenwood #1, so the generic form would give
    // both of them "StartK_RCWMinimised"; Kenwood #2 gets its own key instead.
    if (w.index == 4)
        return QStringLiteral("StartK_RCWMinimised2");
    // Example: Yaesu #1's "Y_" gives "StartY_RCWMinimised", and an empty prefix gives
    // "StartRCWMinimised".
    return QStringLiteral("Start") + QLatin1String(w.prefix) + QStringLiteral("RCWMinimised");
}

QString memoryBankKey(const RigWindowTraits& w)
{
    // The same prefix clash as in the start-minimised key: Kenwood #1 keeps "K_MemoryBank", and
    // Kenwood #2 uses "K2_MemoryBank".
    if (w.index == 4)
        return QStringLiteral("K2_MemoryBank");
    return windowKey(w, QStringLiteral("MemoryBank"));
}

// Inverts the startupOrder column, so slot n holds the index of the window opened n-th. Example:
// FLRig #1 (index 5) has startupOrder 12, so order[12] = 5; Yaesu #1 (index 9) has 5, so order[5]
// = 9.
std::array<int, kRigWindowCount> startupOrder()
{
    std::array<int, kRigWindowCount> order{};
    // The startupOrder values must be distinct and within 0..13, and the current rows use each of
    // them once. A duplicate would leave some slot at its initial 0, which names Icom #1. A value
    // outside the range would write past the array, since operator[] does no check.
    for (const auto& w : kWindows)
        order[std::size_t(w.startupOrder)] = w.index;
    return order;
}

} // namespace qv::rig
