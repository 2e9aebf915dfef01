#pragma once

namespace qv {

// Writes the settings file at once, for a change the operator would not want to
// lose (an options window's OK). When it cannot be written the operator is told
// "SETTINGS NOT SAVED" with the reason, and false is returned; the file on disk
// is then the one from before.
bool saveSettingsTelling();

} // namespace qv
