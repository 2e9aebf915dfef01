#pragma once

#include <QList>
#include <QString>

namespace qv {

// Reading a damaged database file around its damage into a new one.
//
// The schema is taken over as the damaged file states it; then each table is
// read by ranges of row numbers, in order. A range whose reading fails (a
// page of the table's tree unreadable) keeps the rows read before the failure
// and is split in two, each half read again, down to single row numbers: so
// every row that can still be read is kept, and the row numbers that could not
// be read at all are counted. Indexes, views and triggers are made last, over
// the rows kept. The damaged file is never written to.
struct DamagedRead {
    struct Table {
        QString table;
        qint64 kept = 0;    // rows written into the new file
        qint64 before = -1; // rows the damaged table counted, -1 when it could not be counted
        qint64 highest = -1; // its highest row number, -1 when that could not be read
        // Row numbers between the lowest and the highest that could not be
        // read (damaged parts of the table): at most this many rows were
        // lost. -1: the table could not be read by row numbers at all.
        qint64 unread = -1;
    };
    bool done = false; // false: the schema could not be read, or the new file not made (why)
    QString why;
    QList<Table> tables;
};

// Reads damaged into rebuilt (a new file, which must not exist).
DamagedRead ReadAroundDamage(const QString& damaged, const QString& rebuilt);

} // namespace qv
