#pragma once

#include <QString>

namespace qv {

// The QSL-manager list behind Database > MANAGER > GoWin: a list file in the
// program's Data folder, "qslmgr.csv", one "DX call;manager call;yyyy-mm" a line.
// Two calls with result codes, as the look-up window and the menu check use them.

// Reads the list in folder (ending "/"); 1 when it is there and usable, else 0.
int GoSetPath(const QString& folder);

// Looks a callsign up as the list files it (without regard to case). 1 to 99:
// found, answer holds a first line, CR LF, then one line per manager, its call
// first; 0: not found; 301: the list file is not
// valid; 302: there is no list file (GoSetPath was not called or found none).
int GoFindFull(const QString& callsign, QString& answer);

// The answer's limit in characters, as the caller's buffer holds it.
constexpr int GoAnswerSize = 3000;

} // namespace qv
