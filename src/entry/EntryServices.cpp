/*
 * Holds the out-of-line members of EntryFrame, CountryLookup and StandardLogDatabases. The frame's
 * clock reads Clock::nowUtc on each call. CountryLookup chooses, per call, between the Club Log
 * XML resolver and the prefix resolver. StandardLogDatabases passes each LogDatabaseService call
 * on to the log database library, turning the library's failure results into QvError throws.
 */
#include "entry/EntryServices.h"

#include "callsign/ClubLogCountryFile.h"
#include "callsign/ClubLogResolver.h"
#include "callsign/PrefixResolver.h"
#include "logdb/AwardCheck.h"
#include "logdb/LogBackup.h"
#include "logdb/LogDatabase.h"
#include "logdb/LogLayout.h"
#include "platform/Clock.h"
#include "platform/db/JetErrors.h"
#include "settings/ErrorTrap.h"

#include <QFileInfo>

namespace qv {

// Hours and minutes in 24-hour form, e.g. "14:05".
QString EntryFrame::utcTimeCaption() const { return Clock::nowUtc().toString(QStringLiteral("HH:mm")); }

QDate EntryFrame::utcDate() const { return Clock::nowUtc().date(); }

bool CountryLookup::usesClubLog() const
{
    return CountryFileInUse();
}

CountryInfo CountryLookup::resolve(const QString& callsign, const QDateTime& date, int code, bool byCode,
                                   const QString& remarks)
{
    // The choice is made again on every call, so ticking or unticking the XML switch takes effect
    // on the next look-up.
    if (usesClubLog()) {
        int xmlCode = code;
        bool xmlByCode = byCode;
        // The Club Log path takes the date as text in the form yyyy-MM-dd HH:mm:ss, and never sees
        // remarks.
        return Func_PrefixXML(callsign, date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), xmlByCode, xmlCode);
    }
    return Func_Prefix(callsign, date, code, byCode, remarks);
}

void StandardLogDatabases::createLogDatabase(const QString& name)
{
    const CreateLogDatabaseResult r = CreateLogDatabase(name, true);
    // "No" to "ALREADY EXISTS" keeps the file there as it is: nothing failed.
    if (r == CreateLogDatabaseResult::ChooseAnotherName)
        return;
    // Any other result throws FileNotFound with the missing-template message.
    if (r != CreateLogDatabaseResult::Made && r != CreateLogDatabaseResult::ExtendedExisting)
        throw QvError(JetError::FileNotFound, QStringLiteral("ERROR - 'LOG.TPL' (Log template) file is missing"));
}

void StandardLogDatabases::createLogTable(const QString& databasePath, const QString& logName)
{
    CreateLogTable(databasePath, logName);
}

QStringList StandardLogDatabases::logTables(const QString& databasePath)
{
    // Only the file name goes to GetTable, so "Logs/X.LOG" is looked up as "X.LOG".
    const auto list = GetTable(QFileInfo(databasePath).fileName());
    // A list reporting a nonzero error becomes a thrown QvError; a null result gives an empty
    // list.
    if (list && list->errorNumber != 0)
        throw QvError(list->errorNumber, list->errorDescription);
    return list ? list->logs : QStringList();
}

bool StandardLogDatabases::fieldExists(const QString& databasePath, const QString& table, const QString& pattern)
{
    return FieldExists(databasePath, table, pattern);
}

void StandardLogDatabases::addCodeField(const QString& databasePath, const QString& table)
{
    AddCodeField(databasePath, table);
}

bool StandardLogDatabases::backupLog(const QString& logTable)
{
    return BackupLogFiles(false, QString(), logTable);
}

void StandardLogDatabases::addFields(const QString& databasePath, const QString& table, const QStringList& names)
{
    // Walks the QSO layout in order, adding each field whose name appears in names, ignoring case;
    // a name that matches no layout field adds nothing.
    for (const LogField& f : qsoRecordLayout())
        if (names.contains(QString::fromLatin1(f.name), Qt::CaseInsensitive))
            AddFieldToTable(databasePath, table, QString::fromLatin1(f.name), f.daoType, f.size);
}

AwardSetCheck StandardLogDatabases::checkValidDatabase(const QString& logFolderName)
{
    return CheckValidDatabase(logFolderName);
}

} // namespace qv
