#pragma once

#include <QString>

namespace qv {

class LogMdi;

// Opens the InfoLink window in the frame (or brings it to the front) on the
// links of a callsign (empty: all, as "InfoLink" of the File menu opens it).
// With Notepad.mdb missing the operator is told and nothing opens.
void openInfoLinks(LogMdi& frame, const QString& callsign);

} // namespace qv
