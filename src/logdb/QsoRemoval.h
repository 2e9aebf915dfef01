#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace qv {

// A stored QSO that leaves the log, as its row held it.
struct RemovedQso {
    qint64 rowid = 0;       // QSONo
    QString callsign;
    QDate date;
    QString startTime;      // STime, HHMM or HHMMSS
    double frequency = 0;   // the Band field, MHz
    QString mode;
    int code = 0;           // DXCC entity
    QString remarks;
    QString user;
    QString qslIn;          // the cards received: what a slot's confirmation counts
    QString table;          // the log table it was read from (plain name)
};

// Every door that deletes QSOs from a log (the entry window's delete, the
// log maintenance, the duplicate finder) reads the rows before the delete
// and tells after it, so what follows the log (the award registers) can take
// back what only those QSOs backed.

// The rows of table (its name, plain or quoted as in SQL) with these rowids
// (QSONo), as they stand now.
QList<RemovedQso> readQsos(Database& log, const QString& table, const QList<qint64>& rowids);

// These QSOs are gone from the log: the listener is told (with the log, now
// without them). A listener's failure is logged, never raised: the delete is done.
void tellQsosRemoved(Database& log, const QList<RemovedQso>& removed);

// The program's listener (the award bookkeeping); none: nothing follows.
void setQsoRemovalListener(std::function<void(Database& log, const QList<RemovedQso>& removed)> listener);

// One more listener, told after the program's one (the waiting uploads). A
// QSO told here may still be in the log, as an edit's reading it left: a
// listener that follows whole QSOs looks at the log to tell which.
void addQsoRemovalListener(std::function<void(Database& log, const QList<RemovedQso>& removed)> listener);

// Whether two readings of one QSO differ in nothing the registers read (its
// call, date, band, mode, entity, Remarks, User and the cards received).
bool sameForRegisters(const RemovedQso& a, const RemovedQso& b);

// The one step after a bulk edit of stored QSOs (Search & Replace, the log
// maintenance's fills, the plug-in grid): before holds the rows as readQsos
// read them before the update. Each whose register readings changed has left
// the log as it was (told as removed), and is counted as it stands now (the
// edit listener, told after the take-back; without one nothing is counted).
void tellQsosEdited(Database& log, const QString& table, const QList<RemovedQso>& before);

// The program's listener for the count of edited QSOs (table as plain name).
void setQsoEditListener(
    std::function<void(Database& log, const QString& table, const QList<qint64>& rowids)> listener);

} // namespace qv
