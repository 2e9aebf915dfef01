#pragma once

namespace qv::rig {

// A `DelayCycles` count as a real pause: the old busy loop's counts (1e6 to
// 1e8) become 10 ms to 1 s, one millisecond per 100,000 counts, at most 2 s.
int delayMs(double cycles);

} // namespace qv::rig
