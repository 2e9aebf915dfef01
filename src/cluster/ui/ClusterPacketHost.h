#pragma once

namespace qv {

class ClusterWindow;
class LogMdi;

// Cluster-1's packet host as the window opens: the host programs started
// when their boxes are ticked (the packet terminal 3 s after the engine), the
// host's link opened and, when asked, connected. The link's status box,
// "Connect" button and caption words follow the link; its lines go to the
// cluster windows.
void openPacketHost(ClusterWindow& window, LogMdi& frame);

} // namespace qv
