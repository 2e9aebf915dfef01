#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace qv {

class Database;
class ReadOnlyQuery;

// Duplicate QSOs of one log table: QSOs equal in Callsign, Date, STime and
// Mode (texts without regard to case) form a group; every other field is
// ignored. Works through the connection it is given (the finder window's own).
class DuplicateFinder {
public:
    // The table name is checked against the database and quoted; raises
    // QvError (TableNotFound) when the log has no such table.
    DuplicateFinder(std::shared_ptr<Database> db, const QString& logTable);
    ~DuplicateFinder();

    // Number of groups of two or more equal QSOs.
    int countGroups() const;

    // Every QSO that has at least one duplicate, equal QSOs next to each other
    // (ordered by Callsign, Date, STime, Mode, then QSONo): the log's columns.
    struct Listing {
        QStringList columns;
        QList<QVariantList> rows;
        int qsoNoColumn = -1;
    };
    Listing listDuplicates() const;

    // The QSOs Remove All deletes: all but the first (lowest QSONo) of each group.
    QList<qint64> surplusQsos() const;

    // Deletes one QSO by its QSONo; false when it was no longer there.
    bool removeQso(qint64 qsoNo);

    // Deletes the surplus QSOs in one transaction, a batch at a time; between
    // batches `carryOn` is asked (it lets the window's events run) and a false
    // answer stops: what was deleted so far is committed. A failure (a lock
    // held by another program) rolls everything back and raises QvError: no QSO
    // is then deleted. Returns the number deleted.
    int removeSurplus(const QList<qint64>& qsoNos, const std::function<bool(int deleted)>& carryOn = {});

private:
    QString groupKeys(const QString& alias) const;
    // FROM the log joined to its groups of equal QSOs (columns c, d, t, m and extra).
    QString groupsJoined(const QString& extra) const;
    std::shared_ptr<Database> db_;
    mutable std::unique_ptr<ReadOnlyQuery> reader_;
    QString table_;   // quoted
};

} // namespace qv
