#pragma once

#include "cluster/options/ClusterOptions.h"

namespace qv {

// Where the two cluster windows differ; everything else is one component.
struct ClusterTraits {
    ClusterWindowId id;
    const char* objectName;          // frmDXCluster / frmDXClusterD
    const char* designCaption;       // "DX CLUSTER" / "DX CLUSTER-2"
    const char* captionWord;         // "DXCluster " / "DXCluster-2 "
    const char* monitorWord;         // link word when "DX de " stands after position 2
    int firstSpotRow;                // 0: no header row; 1: newest spot under the header
    bool countBeforeCallTest;        // running number taken before the call and continent tests
    const char* formatString;        // column captions and alignment
    bool solarLines;                 // WWV/WCY lines go to the solar table
    bool spotDatabase;               // spots stored, database grid, DELETE
    bool feedsLogWindow;             // always (cluster-1) or only while cluster-1 is closed
    qint32 gridBackColour;           // 0xBBGGRR
};

inline const ClusterTraits& clusterTraits(ClusterWindowId id)
{
    static const ClusterTraits one{ClusterWindowId::One, "frmDXCluster", "DX CLUSTER", "DXCluster ", "Monitoring ",
                                   0, false,
                                   "Nr.|>FREQ  |<CALL   |<INFO   |^TIME   |<DATE  |SPOTTER  |>QTH |<DXCC",
                                   true, true, true, 0xC0FFC0};
    static const ClusterTraits two{ClusterWindowId::Two, "frmDXClusterD", "DX CLUSTER-2", "DXCluster-2 ", "Monitor ",
                                   1, true,
                                   "Nr.|>FREQ  |<CALL   |<INFO   |<TIME   |<DATE  |SPOTTER  |>QTH |<DXCC ",
                                   false, false, false, 0xFFFFC0};
    return id == ClusterWindowId::One ? one : two;
}

} // namespace qv
