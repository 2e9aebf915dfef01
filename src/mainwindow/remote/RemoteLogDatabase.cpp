/*
 * Connects to a PostgreSQL log database over the network and copies single QSO records into one of
 * its tables. It also holds helpers that parse a user@host:port/database address and find the host
 * of a stored log location. RemoteLogDatabase keeps one named Qt SQL connection in Impl, whose
 * name differs for each object, plus a prepared insert tied to the table it was prepared for. open
 * registers the connection, opens it and sets per-session time-outs; insertQso checks the table,
 * prepares or reuses the insert, binds fifteen values and runs it. After a failed insert, answers
 * probes the server and closes a dead connection, so the caller opens again, and every failure
 * comes back as "code - text" for remoteTimedOut to classify.
 */
#include "mainwindow/remote/RemoteLogDatabase.h"

#include "entry/EntryServices.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfigValues.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace qv {

namespace {

// "number - description", as the operator's questions show a failure.
QString remoteFailure(const QSqlError& e)
{
    // A driver that gives no native code still yields the "number - description" form, with 0 as
    // the number, so remoteTimedOut and the operator's message can rely on that shape.
    const QString code = e.nativeErrorCode().trimmed();
    return (code.isEmpty() ? QStringLiteral("0") : code) + QStringLiteral(" - ") + e.text().trimmed();
}

} // namespace

// Matches on the start of the text remoteFailure builds, so only failures whose native code is one
// of these two SQLSTATEs count; a "0 - ..." failure made in this file never does.
bool remoteTimedOut(const QString& why)
{
    // lock_not_available, query_canceled (the statement time-out)
    return why.startsWith(QLatin1String("55P03")) || why.startsWith(QLatin1String("57014"));
}

bool RemoteAddress::parse(const QString& text, RemoteAddress* out, QString* why)
{
    // Static, so it is compiled once. Capture 3 is the optional port, and five digits at most keep
    // toInt from overflowing; the character sets leave no room for spaces, quotes, ';' or '=' in
    // any part. Example: "log@server/qso" matches with capture 3 empty.
    static const QRegularExpression form(
        QStringLiteral("^([A-Za-z0-9_.-]{1,63})@([A-Za-z0-9.-]{1,253})(?::([0-9]{1,5}))?/([A-Za-z0-9_.-]{1,63})$"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch()) {
        *why = QStringLiteral("\"") + text.trimmed() + QStringLiteral("\" is not user@host:port/database");
        return false;
    }
    // Built in a local and copied to *out only at the end, so a failed parse leaves *out
    // untouched; *why is written on every failure and must not be null.
    RemoteAddress a;
    a.user = m.captured(1);
    a.host = m.captured(2);
    a.database = m.captured(4);
    // With no port in the text, a.port keeps its default of 5432. Example: "log@server:70000/qso"
    // passes the regex but is refused here.
    if (!m.captured(3).isEmpty()) {
        a.port = m.captured(3).toInt();
        if (a.port < 1 || a.port > 65535) {
            *why = QStringLiteral("port ") + m.captured(3) + QStringLiteral(" is not between 1 and 65535");
            return false;
        }
    }
    *out = a;
    return true;
}

QString RemoteAddress::text() const
{
    // Always writes the port, so an address parsed without one comes back as
    // "user@host:5432/database", which parse accepts again.
    return user + QLatin1Char('@') + host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + database;
}

QString GetHost(const QString& path)
{
    const QString text = path.trimmed();
    const QLatin1String label("OptionsForm;GetHost");
    if (text.startsWith(QLatin1String("\\\\"))) {
        // The name runs from index 2 up to the next backslash: "\\PC1\Logs" gives end 5 and "PC1".
        // For "\\PC1" indexOf gives -1, and for a text starting with three backslashes it gives 2;
        // both are logged and give empty.
        const qsizetype end = text.indexOf(QLatin1Char('\\'), 2);
        if (end <= 2) {
            ErrorLog(label, 5, QStringLiteral("no computer name followed by \"\\\" in ") + text);
            return {};
        }
        return text.mid(2, end - 2);
    }
    if (!text.contains(QLatin1Char('@')))
        return {};   // a path on this computer
    RemoteAddress address;
    QString why;
    // Only text holding '@' is taken for a remote address, so a badly formed one such as
    // "log@server" is logged with parse's reason rather than treated as local.
    if (!RemoteAddress::parse(text, &address, &why)) {
        ErrorLog(label, 5, why);
        return {};
    }
    return address.host;
}

QString GetIPFromHostName(const QString& host)
{
    if (host.isEmpty())
        return {};
    QHostAddress direct;
    // A literal IPv4 address is returned without a lookup. Any other text, an IPv6 literal
    // included, goes to QHostInfo::fromName, which blocks until the name lookup ends.
    if (direct.setAddress(host) && direct.protocol() == QAbstractSocket::IPv4Protocol)
        return direct.toString();
    const QHostInfo info = QHostInfo::fromName(host);
    // IPv6 results are skipped; the first IPv4 address in the resolver's order wins.
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return {};
}

struct RemoteLogDatabase::Impl {
    // A fresh UUID for each object keeps this connection name apart from every other
    // RemoteLogDatabase and from Qt's default connection, so several can be open at once.
    QString name = QStringLiteral("remote-log-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The table name as the server spells it, for which insert was prepared; empty when nothing is
    // prepared.
    QString preparedFor;
    bool added = false;   // a connection of this name is registered
    std::unique_ptr<QSqlQuery> insert;
    // Passing false looks up the registered connection without trying to open it.
    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }
};

RemoteLogDatabase::RemoteLogDatabase()
    : d_(std::make_unique<Impl>())
{
}

RemoteLogDatabase::~RemoteLogDatabase()
{
    // Removes the named connection from Qt's registry, which would otherwise outlive the object.
    close();
}

bool RemoteLogDatabase::open(const RemoteAddress& address, const QString& password, QString* why)
{
    // Drops any earlier connection first, so opening again replaces it rather than registering the
    // same name twice.
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), d_->name);
    d_->added = true;
    if (!db.isValid()) {
        *why = QStringLiteral("the PostgreSQL driver (QPSQL) is not installed");
        // Each local handle is released before removeDatabase, which Qt expects to be the last
        // user of a connection name.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d_->name);
        d_->added = false;
        return false;
    }
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    db.setPassword(password);
    // A server that does not answer is told within seconds, not minutes,
    // and so is one that went away while a copy was being sent.
    db.setConnectOptions(QStringLiteral("connect_timeout=3;tcp_user_timeout=2000"));
    if (!db.open()) {
        *why = remoteFailure(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d_->name);
        d_->added = false;
        return false;
    }
    // A table another program holds locked, or a server that has stopped
    // answering a statement, ends the statement rather than waiting on it.
    QString refused;
    {
        // Scoped so the query is gone before close() removes the connection on failure. PostgreSQL
        // reads these unit-less values as milliseconds, and they hold for every later statement of
        // this session. Example: a lock_timeout of 5000 ends an insert that waits more than 5 s on
        // a lock with 55P03.
        QSqlQuery limits(db);
        if (!limits.exec(QStringLiteral("SET lock_timeout = %1").arg(RemoteLockTimeoutMs))
            || !limits.exec(QStringLiteral("SET statement_timeout = %1").arg(RemoteStatementTimeoutMs)))
            refused = remoteFailure(limits.lastError());
    }
    if (!refused.isEmpty()) {
        *why = refused;
        db = QSqlDatabase();
        // close() rather than removeDatabase alone, because the connection is open and added is
        // still true.
        close();
        return false;
    }
    return true;
}

bool RemoteLogDatabase::isOpen() const
{
    // added alone is not enough: the registry and the driver's own open state must agree as well.
    return d_->added && QSqlDatabase::contains(d_->name) && d_->db().isOpen();
}

bool RemoteLogDatabase::answers()
{
    if (!isOpen())
        return false;
    // SELECT 1 needs a round trip to the server, so it tells whether the server still answers,
    // which the local open state cannot.
    QSqlQuery probe(d_->db());
    if (probe.exec(QStringLiteral("SELECT 1")))
        return true;
    // A failed probe closes the connection, so isOpen turns false and the next copy opens afresh.
    close();
    return false;
}

void RemoteLogDatabase::close()
{
    // The prepared insert is dropped first, and the handle in the block below goes out of scope
    // before removeDatabase, so no query or handle still uses the name when it is removed.
    d_->insert.reset();
    d_->preparedFor.clear();
    // Calling close with nothing registered only clears the prepared state.
    if (!d_->added || !QSqlDatabase::contains(d_->name))
        return;
    d_->added = false;
    {
        QSqlDatabase db = d_->db();
        db.close();
    }
    QSqlDatabase::removeDatabase(d_->name);
}

QStringList RemoteLogDatabase::tableNames(QString* why) const
{
    QStringList out;
    // A closed connection gives an empty list and leaves *why unset.
    if (!isOpen())
        return out;
    QSqlQuery q(d_->db());
    if (!q.exec(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' "
                               "AND table_type = 'BASE TABLE' ORDER BY table_name"))) {
        if (why)
            *why = remoteFailure(q.lastError());
        return out;
    }
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString RemoteLogDatabase::findTable(const QString& name) const
{
    // Asks the server on each call. The list is sorted, so of two tables differing only in case
    // the alphabetically first wins, and the server's spelling is returned, not the argument's.
    for (const QString& t : tableNames())
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

bool RemoteLogDatabase::insertQso(const QString& table, const QsoValues& v, const QString& user, QString* why)
{
    if (!isOpen()) {
        *why = QStringLiteral("0 - not connected");
        return false;
    }
    // The table must be one of the database's own (checked against its list,
    // then quoted); the list is asked for again only for another table.
    const QString stored = d_->insert && d_->preparedFor.compare(table, Qt::CaseInsensitive) == 0 ? d_->preparedFor
                                                                                              : findTable(table);
    // stored is the cached spelling when an insert is already prepared and the asked name matches
    // it in any case. Example: with "MyLog" prepared, "mylog" reuses it without a query, while
    // "Other" costs a findTable round trip.
    if (stored.isEmpty()) {
        *why = QStringLiteral("0 - the remote database has no log \"") + table + QStringLiteral("\"");
        return false;
    }
    // Prepares only when nothing is prepared or the table has changed.
    if (!d_->insert || d_->preparedFor != stored) {
        QString quoted = stored;
        // Doubling any '"' keeps the name one quoted identifier, and quoting keeps the case found
        // in the table list; "user" in the column list is quoted because it is a reserved word in
        // PostgreSQL.
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        d_->insert = std::make_unique<QSqlQuery>(d_->db());
        if (!d_->insert->prepare(QStringLiteral("INSERT INTO public.\"") + quoted
                                 + QStringLiteral("\" (callsign, date, stime, etime, band, mode, pwr, reportout, reportin, "
                                                  "remarks, \"user\", qslin, qslout, prop, code) "
                                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
            *why = remoteFailure(d_->insert->lastError());
            d_->insert.reset();
            return false;
        }
        d_->preparedFor = stored;
    }
    QString bandText = v.Band.trimmed();
    // A decimal comma is accepted: "14,074" becomes 14.074. Text that is not a number, an empty
    // band included, binds a null.
    bandText.replace(QLatin1Char(','), QLatin1Char('.'));
    bool bandOk = false;
    const float band = bandText.toFloat(&bandOk);
    bool codeOk = false;
    // The same holds for the code: "" or "A1" binds null, so the server stores NULL rather than 0.
    const int code = v.Code.trimmed().toInt(&codeOk);
    // The date as the log keeps it (ISO), whatever the entry box shows.
    // A date already in that form (a copy queued for the copying thread) is taken as it is.
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // Text already in ISO form skips the conversion. Otherwise the user's date format is applied,
    // and a date it cannot read is sent as typed, for the server to take or refuse.
    const QDateTime date = iso.match(v.Date).hasMatch() ? QDateTime() : userconfig::toDate(v.Date);
    const QString dateText = date.isValid() ? date.date().toString(Qt::ISODate) : v.Date;
    QSqlQuery& q = *d_->insert;
    // Fifteen values in the order of the fifteen columns and placeholders above; the positional
    // binding below depends on that order.
    const QVariantList values{v.Callsign,  dateText,    v.STime,  v.ETime,  bandOk ? QVariant(band) : QVariant(),
                              v.Mode,      v.Pwr,     v.ReportOut, v.ReportIn, v.Remarks,
                              user,        v.QSLIn,   v.QSLOut, v.Prop,   codeOk ? QVariant(code) : QVariant()};
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    // On failure *why already holds the insert's reason; answers() runs only to close a connection
    // the server dropped, and its result is not used.
    if (!q.exec()) {
        *why = remoteFailure(q.lastError());
        // Prepared afresh next time: the table may have been dropped and made again.
        d_->insert.reset();
        d_->preparedFor.clear();
        // A server that went away is connected afresh at the next copy.
        answers();
        return false;
    }
    return true;
}

} // namespace qv
