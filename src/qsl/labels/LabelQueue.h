#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace qv {

// One queued QSO as the label window reads it.
struct QueuedQso {
    qint64 rowId = 0;
    QVariantList values;   // by the queue's fields
};

// The label queue: the QSOs of the open log whose QSLOut asks for a card ("B",
// "D", or "L " and a listener's call, any case), read by one statement.
struct LabelQueue {
    QStringList fields;                // the log table's columns, in order
    std::vector<QueuedQso> rows;
    int field(const char* name) const; // -1 when absent
    QVariant value(size_t row, const char* name) const;
    QString text(size_t row, const char* name) const { return value(row, name).toString(); }
};

// One row of the multi-QSO list: a callsign with more than one queued QSO.
struct MultiCall {
    QString callsign;
    int count = 0;
};

// Which queued marks are read (bureau, direct; both or neither: all). Listener
// cards are always in.
struct QueueSelection {
    bool buro = true;
    bool direct = true;
    QString sortFields = QStringLiteral("Date, Stime");   // as the sort box gives them
    QString direction = QStringLiteral("ASC");
};

// getQSLLabels: the single-QSO queue. Sort fields that are not the table's own
// columns are left out, so a setting can never become SQL.
LabelQueue readLabelQueue(Database& db, const QString& table, const QueueSelection& sel);
// getMultiQSO: the callsigns with several queued QSOs, and their QSOs ordered
// by callsign, band and date.
std::vector<MultiCall> readMultiCalls(Database& db, const QString& table, const QueueSelection& sel);
LabelQueue readMultiQueue(Database& db, const QString& table, const QueueSelection& sel);

// The sent mark of a queued mark: "B"/"D" -> that letter, a blank and the date
// "DD/MM/YY"; "L <call>" -> "LS-" and the listener's call; any other text ->
// "B " and the date; empty stays empty.
QString labelSentMark(const QString& queued, const QDate& today);

// Marks the records (by rowid) sent in one transaction; records whose QSLOut
// is Null are left alone. Returns how many changed. A failure raises QvError and
// changes nothing.
int markLabelsSent(Database& db, const QString& table, const std::vector<qint64>& rowIds, const QDate& today);
// The export's marking: only "B" and "D" (any case) become sent.
int markBureauDirectSent(Database& db, const QString& table, const std::vector<qint64>& rowIds, const QDate& today);

} // namespace qv
