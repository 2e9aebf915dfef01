#pragma once

#include <QString>

namespace qv {

// Plays the alert sound of a kind from the program folder's PicSnd folder and
// returns when it has ended (the caller's line waits meanwhile): 0 Pip, 1 DX,
// 2 NEW, 3 LOC, 4 IOTA, 5 PIP, 6 QUE, 7 WAZ. Nothing when noSound is set, for
// other kinds, or when the file is missing.
void Alarms(int kind, bool noSound);

// The file of a kind ("PicSnd/NEW.wav"), empty for a kind outside the table.
QString alarmFile(int kind);

// How long a WAV file plays, from its header; 0 when it cannot be read.
int wavDurationMs(const QString& path);

} // namespace qv
