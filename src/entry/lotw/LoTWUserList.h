#pragma once

#include <QString>

#include <optional>

namespace qv {

// The LoTW user list: Data/lotw1.txt of the program folder (LoTWUserListPath),
// one line ":" + callsign + " " + date + " " + time of the station's last
// upload to LoTW. The list is read into memory at the first search and again
// whenever the file on disk is written, replaced or removed, so a new list
// counts from the next search on. Between changes a search looks nothing up on
// disk, whether the list is there or not.

// Turns Data/lotw-user-activity.csv (lines "call,date,time,...") into the list
// file and deletes the csv. 0 when done; 99 when the csv is missing; another
// error number when the csv could not be read, a line holds fewer than three
// fields or the list could not be written (the old list and the csv are then
// kept as they were).
qint16 ConvertLoTWUserList();

// True when the list holds the callsign (without regard to case).
bool SearchLoTWTextList(const QString& callsign);

// The last upload of a listed callsign ("date time"); nothing when the list
// does not hold it or there is no list.
std::optional<QString> SearchLoTWList(const QString& callsign);

// True when a list file exists.
bool LoTWUserListPresent();

} // namespace qv
