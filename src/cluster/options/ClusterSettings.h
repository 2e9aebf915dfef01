#pragma once

#include "cluster/options/ClusterOptions.h"

namespace qv {

// Reads a window's section (CLUSTER or CLUSTER-2) and the shared tuning ranges
// of CLUSTER. A value that cannot be read leaves only that option at its
// default; the keys after it are still read.
void readClusterSettings(ClusterOptions& o);
// Writes the window's section; cluster-1 also writes the shared tuning ranges.
// Nothing secret is written: the SMTP password lives in the secret store.
void writeClusterSettings(const ClusterOptions& o);

// The three shared direct-tuning ranges of CLUSTER as the band view and the
// beacon list read them at their opening: a key that is missing or no number
// takes its default, the others are still read.
std::vector<DirectTuneRange> readSharedTuneRanges(double lowDefaultMHz, double highDefaultMHz);

// The administrator callsign that may keep the telnet log ([CLUSTER] AdminCallsign).
QString clusterAdministratorCallsign();

} // namespace qv
