#pragma once

#include "cluster/options/ClusterOptions.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace qv {

// The spot a cluster window acts on: read from a grid row by a click.
struct SelectedSpot {
    double kHz = 0;          // the number at the start of the FREQ cell (0 when none)
    QString call;            // CALL without "/QRP" (cluster-2 also without a final "/P")
    QString info;            // INFO without surrounding blanks
    QString spotter;         // SPOTTER as shown ("<DL1ABC>")
    qint32 entityCode = 0;   // DXCC cell
};

// The spot of a row's cells; nothing when the DXCC cell is empty or not a
// number (such a row offers no pop-up menu).
std::optional<SelectedSpot> selectedSpot(const std::array<QString, 9>& cells, ClusterWindowId window);

// What the pop-up menu offers beyond the row: the program's services.
struct SpotMenuContext {
    ClusterWindowId window = ClusterWindowId::One;
    bool modifierHeld = false;     // Shift, Ctrl or Alt at the right click
    int rotatorType = 0;           // 1, 4 and 5 turn an antenna
    bool hamCapEnabled = false;    // the main menu's "HamCap" check mark
    QString callbookSource;        // the callbook named in its item
    QString qrzSite;               // the QRZ and QRZCQ services' web names
    QString qrzcqSite;
    // Services present in the running program; an item whose service is
    // missing is shown greyed.
    bool tuning = false;
    bool callbook = false;
    bool clubLogWindow = false;
    bool map = false;
    bool hamCap = false;
    bool rotator = false;
};

// One item of the shared pop-up menu as the cluster window sets it. An empty
// caption leaves the item's caption as it is.
struct SpotMenuItem {
    QString name;
    QString caption;
    QString tag;
    bool visible = true;
    bool enabled = true;
};

// The items for a right click on a column (the column last clicked with the
// left button). Items not named are hidden. Invisible entries carry tags that
// every right click sets. No visible entry: no menu.
std::vector<SpotMenuItem> spotMenuItems(const SelectedSpot& spot, int column, const SpotMenuContext& context);

// The spotter of a SPOTTER cell without the angle brackets it is shown with.
QString spotterCall(const QString& cell);

} // namespace qv
