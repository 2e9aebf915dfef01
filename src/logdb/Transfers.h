#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

// What the transfers need of the running program.
struct TransferLinks {
    QString logDatabaseName; // LogDatabaseName: the open log database's file name
    QString logTableName;    // LogTableName: the loaded log
    // The file-open dialog: a path, or "" when the operator cancelled.
    std::function<QString(const QString& title, const QString& filter)> chooseFile;
    // Shows the window's folder picker (a destination that does not exist).
    std::function<void()> showFolderPicker;
    // The open log database is about to be replaced: close it, input off.
    std::function<void()> closeOpenLog;
    // Unloads the main window with its quit question; false when the operator declined.
    std::function<bool()> quitProgram;
};

// The File Maintenance window's six transfers between installations of the
// program: the log, its award databases and the essential files copied to
// another installation's folder, and a log database, award databases or the
// settings file taken from another place into this one. Questions and
// reports go through the prompter; copies through the one file copier. A file
// taken in must be a sound database of the kind it replaces.
class Transfers {
public:
    explicit Transfers(TransferLinks links);

    // "Transfer LOG Database", "Transfer Ancillary Database", "Transfer Essential Files".
    void backuplogDB(const QString& destination);
    void backupAncillaries(const QString& destination);
    void backupOtherFiles(const QString& destination);
    // "Get LOG Database", "Get Ancillary Database", "Get User Settings File".
    void getLogDatabase();
    void getAncillaryDatabases();
    void getUserSettingsFile();

    // The nine award database names "Get Ancillary Database" takes.
    static const QStringList& ancillaryNames();

private:
    TransferLinks links_;
};

// Why a file cannot be taken in as a database: empty when it is a SQLite
// file that opens read-only (its schema not trusted), passes the engine's
// integrity check and holds a table; otherwise the reason.
QString unsoundDatabase(const QString& path);

} // namespace qv
