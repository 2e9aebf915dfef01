#pragma once

namespace qv {

class LogMdi;

// The grid-square window (GRID LOCATOR > View) and its summary, given to the frame.
void installGridSquareCommands(LogMdi& frame);

} // namespace qv
