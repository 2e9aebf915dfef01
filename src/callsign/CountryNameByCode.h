#pragma once

#include <QString>

namespace qv {

// The entity's name from the store in use: the Club Log country file when the
// resolver switch is on ("NOT FOUND" when the file lacks it), else the first
// record of the prefix database with that code (empty when none).
QString GetCountryNameByCode(int code);

} // namespace qv
