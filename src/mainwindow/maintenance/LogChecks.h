#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace qv {

class Database;
class EntityResolver;
class ReadOnlyQuery;

// The field checks and repairs of Log Maintenance, on the log table through a
// connection of their own.
class LogChecks {
public:
    // What a check found and what the window offers with it.
    struct Result {
        QString field;             // as the operator chose it
        bool available = true;     // false: no check for this field
        bool emptyLog = false;     // "No QSOs in Log"
        int total = 0;             // QSOs in the log
        QStringList columns;       // of the log table, as rowsOf gives them
        QList<qint64> qsos;        // the QSONo of each QSO found, by Date, STime, QSONo
        // For a part of a QSO the log's rule judges (Callsign, Date, STime,
        // ETime, Band, Mode): why each QSO found is listed, in the rule's words.
        QStringList reasons;
        int qsoNoColumn = -1;
        QString info, error, remedy;
        bool offerDelete = false;  // Command2 "DELETE"
        bool offerETime = false;   // Command1, txtMin
        bool offerMode = false;    // Command3, txtMode
        bool offerPwr = false;     // Command4, txtPWR
        bool offerQslIn = false;   // Command5
        bool offerQslOut = false;  // Command6
        bool offerCodes = false;   // Command7
    };

    // The table name is checked against the database and quoted (QvError
    // TableNotFound when absent). An empty name is a log not loaded.
    LogChecks(std::shared_ptr<Database> db, const QString& logTable);
    ~LogChecks();

    // The fields in table order, as the toolbar names them.
    static QStringList fields();
    Result check(const QString& field) const;
    // The whole rows of the given QSOs, in that order, with Result::columns: the
    // grid reads the QSOs found as it shows them. A QSO no longer in the log
    // gives an empty row.
    QList<QVariantList> rowsOf(const QList<qint64>& qsoNos) const;

    // The repairs; each returns the number of QSOs changed and lands whole
    // (one transaction) or not at all.
    bool deleteQso(qint64 qsoNo);
    // ETime of the QSOs without one = STime + minutes (wrapping past midnight).
    // A row that would not be a whole QSO by the log's rule is not changed;
    // refused gets a line for each.
    int fillETime(int minutes, QStringList* refused = nullptr);
    // Mode or Pwr of the QSOs without one = value, likewise.
    int fillEmpty(const QString& field, const QString& value, QStringList* refused = nullptr);
    // The long dates of QSLIn or QSLOut shortened, a bare date marked "Y ".
    int repairQsl(const QString& field);
    // Code of the QSOs whose Code is 0 = the entity of the callsign at the
    // QSO's date; a QSO the resolver finds no entity for, or whose Code is
    // another or none, is left alone. Rows are asked the rule as the fills.
    int fillEntityCodes(EntityResolver& resolver, QStringList* refused = nullptr);

    // A QSL field's repaired text ("B 12/03/2005" -> "B 12/03/05", a bare
    // date -> "Y 12/03/05"); the text itself when its end is no date.
    static QString repairedQslText(const QString& value);
    // What a bulk repair of a field did: "11 QSOs changed in Mode field".
    static QString changedText(const QString& field, int changed);
    // STime (HHMM or HHMMSS) plus minutes as "HHMM"; empty when STime is no time.
    static QString endTime(const QString& startTime, int minutes);

private:
    ReadOnlyQuery& reader() const;
    // Writes column = value into each QSONo in one transaction, each row
    // asked the rule first; the number changed.
    int writeEach(const QString& column, const QList<std::pair<QVariant, QVariant>>& changes, QStringList* refused);

    std::shared_ptr<Database> db_;
    mutable std::unique_ptr<ReadOnlyQuery> reader_;
    QString tableName_;
    QString table_;   // quoted; empty when no log is loaded
};

} // namespace qv
