#pragma once

namespace qv {

// Starts the program: prepares the program folder, loads or creates the settings
// file, runs the windows and writes the settings back when the operator quits.
int runQuorvane(int argc, char** argv);

} // namespace qv
