#pragma once

#include "platform/db/Database.h"

#include <QString>

namespace qv {

// What the award updates write for a QSO that is not stored yet.
//
// The entry window's checks run before the save (Enter in Remarks, in User, a
// card marked), and the operator's answers to their questions write the
// registers at once, so the award windows show the new slot while the QSO is
// typed. The journal notes every row those writes add, change or remove, so
// that they can be taken back when the QSO never reaches the log (cleared,
// dropped at the program's end, its call changed): a register then never
// counts a QSO the log lacks. Once the QSO is stored its notes are let go.
//
// It listens on the connections RegisterConnections hands out while a
// Recording stands, through SQLite's pre-update hook, so every update of
// every register is covered without a word in the updates themselves.
class RegisterJournal {
public:
    // While one stands, what the updates write is noted for the QSO being typed.
    class Recording {
    public:
        Recording();
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;
    };

    // Called for each connection an update gets: it is listened to while a
    // Recording stands. detach stops listening (a table rebuild is no QSO's).
    static void attach(const QString& path, const DatabasePtr& db);
    static void detach(Database& db);

    // How many row changes are noted.
    static int pending();
    // The QSO is stored: what was written for it stays.
    static void keep();
    // The QSO is gone: every noted change is undone, newest first. A row
    // changed since by someone else is left as it is now (logged). Returns
    // the number of changes undone.
    static int takeBack();
};

} // namespace qv
