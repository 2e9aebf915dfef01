/*
 * Builds the designed starting options of one cluster window, which the settings reader then
 * overlays with stored values, and names the settings section each window is stored under. Every
 * alarm band starts with the button face, meaning no colour chosen.
 */
#include "cluster/options/ClusterOptions.h"

namespace qv {

ClusterOptions ClusterOptions::defaults(ClusterWindowId window)
{
    ClusterOptions o;
    o.window = window;
    o.alarmBackColour.fill(kButtonFace);
    // Designed widths of FREQ, CALL, INFO, TIME, DATE, SPOTTER, QTH (cluster-1)
    // and of the nine spot grid columns (cluster-2).
    if (window == ClusterWindowId::One)
        o.columnWidths = {800, 1000, 3000, 600, 1000, 1000, 650, 0, 0};
    else
        o.columnWidths = {540, 1000, 1200, 3000, 600, 30, 1000, 650, 30};
    o.specificModeBackColour = window == ClusterWindowId::One ? 5436282 : 0xFFFF00;
    const double lows[3] = {1.8, 50, 144};
    const double highs1[3] = {30, 75, 440};
    const double highs2[3] = {30, 70, 146};
    // Both windows get the same three lows but different highs, e.g. range 1 runs 50 to 75 MHz in
    // cluster-1 and 50 to 70 MHz in cluster-2. The text copies are what the option boxes show, so
    // 1.8 starts as "1.8".
    for (int n = 0; n < 3; ++n) {
        o.tuneRanges[n].lowMHz = lows[n];
        o.tuneRanges[n].highMHz = window == ClusterWindowId::One ? highs1[n] : highs2[n];
        o.tuneLowText[n] = QString::number(lows[n]);
        o.tuneHighText[n] = QString::number(o.tuneRanges[n].highMHz);
    }
    return o;
}

QString clusterSection(ClusterWindowId window)
{
    return window == ClusterWindowId::One ? QStringLiteral("CLUSTER") : QStringLiteral("CLUSTER-2");
}

} // namespace qv
