#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace qv {

class Database;

// The DXCC code check of the File Maintenance window: the QSOs of a log's
// DXCC award database (table Worked) whose entity code is no entity of its
// DXCC list, and their correction one row at a time. The database stays open
// between the window's clicks.
class DxccCodeCheck {
public:
    enum class Opened {
        Ok,
        NoDatabase,  // "Can not complete task - DXCC database not available"
        NeedsUpdate, // Worked has no Code field
    };
    struct Problem {
        qint64 row = 0;
        QString country;
        QString callsign;
        double code = 0;
        // country + "  [ " + callsign + " ]" + " Code [" + code + "]"
        QString entry() const;
    };
    struct Entity {
        QString country;
        double code = 0;
    };

    DxccCodeCheck();
    ~DxccCodeCheck();

    // Opens <program folder>/Logs/<logFolderName>/DXCC.MDB.
    Opened open(const QString& logFolderName);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // The rows whose code is not on the list; the first listing also holds
    // every row with code 0.
    QList<Problem> problems(bool withZeroCodes);
    QList<Entity> entities();
    // The country of a problem entry: its text before the first "[", trimmed.
    static QString countryOf(const QString& entry);
    // Gives the first problem row whose country matches (Jet LIKE, bound) the
    // entity's name and code. False when no such row is found: nothing changed.
    bool correct(const QString& country, const Entity& entity);

private:
    std::shared_ptr<Database> db_;
};

} // namespace qv
