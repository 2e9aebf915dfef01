#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace qv {

struct QsoValues;

// Where the remote log database lives: "user@host:port/database" (the port may
// be left out). Names are kept to the characters a PostgreSQL role, host and
// database use, so nothing from the text can reach a connection option.
struct RemoteAddress {
    QString user, host, database;
    int port = 5432;

    // False, with the reason, for a text that is not such an address.
    static bool parse(const QString& text, RemoteAddress* out, QString* why);
    QString text() const;
};

// The computer a remote log database lives on: the host of
// "user@host:port/database", or the computer name of a network path
// \\name\share... (as an older settings file may hold). Empty for a path on
// this computer; a text naming no host in either form is logged
// ("OptionsForm;GetHost") and gives empty.
QString GetHost(const QString& path);

// The first IPv4 address of a host name as four numbers joined by "."; empty
// when it does not resolve.
QString GetIPFromHostName(const QString& host);

// How long one statement on the remote log may take, and how long it waits
// for a table another connection holds locked: a copy that would wait longer
// ends with a time-out the operator is asked about.
inline constexpr int RemoteLockTimeoutMs = 5000;
inline constexpr int RemoteStatementTimeoutMs = 15000;

// True for a failure ("number - description") the time-outs above ended.
bool remoteTimedOut(const QString& why);

// The remote log database: a PostgreSQL server reached over the network (many
// computers writing one SQLite file on a share would corrupt it). One
// connection is kept while copying is on and opened again after a failure; the
// insert is prepared once per table.
class RemoteLogDatabase {
public:
    RemoteLogDatabase();
    ~RemoteLogDatabase();
    RemoteLogDatabase(const RemoteLogDatabase&) = delete;
    RemoteLogDatabase& operator=(const RemoteLogDatabase&) = delete;

    // Connects (a failure gives false and the reason); the password is used
    // for this connection only.
    bool open(const RemoteAddress& address, const QString& password, QString* why);
    bool isOpen() const;
    // Open and the server answering; a connection the server dropped is closed.
    bool answers();
    void close();

    // Log tables of the database (schema public).
    QStringList tableNames(QString* why = nullptr) const;
    // FindRemoteTable: the table of that name regardless of case; empty when none.
    QString findTable(const QString& name) const;

    // Adds one QSO to a table of the database; the table must be one of its
    // own (checked against its list, quoted), every value bound. A value too
    // long for its column is refused by the server and reported.
    bool insertQso(const QString& table, const QsoValues& q, const QString& user, QString* why);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace qv
