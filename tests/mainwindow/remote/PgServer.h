/*
 * Runs a throwaway PostgreSQL cluster in a temporary folder and gives the tests helpers to reach
 * it. The constructor picks the port. start() then writes the password file, runs initdb, launches
 * the server through startServer() and creates the database, each step needing the one before.
 * exec() and rows() each open their own uniquely named QPSQL connection, use it and remove it, so
 * no connection outlives a call. After stop(), startServer() can run again on the same data
 * folder, and the tables made earlier are still there.
 */
#pragma once

// A real PostgreSQL server for the remote log tests: Debian's initdb and
// postgres in a temporary folder (as the postgres user when the tests run as
// root: the server refuses root), listening on 127.0.0.1 only, on a free port,
// with a scram password for its one role.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <unistd.h>

namespace qv::test {

class PgServer {
public:
    static constexpr const char* User = "quorvane";
    static constexpr const char* Password = "pg-secret-9";
    static constexpr const char* Database = "station";

    PgServer()
    {
        dir_.setAutoRemove(true);
        // Group and others may enter the folder, and others may write in it, so the postgres user
        // that runuser switches to can create the data folder, the log and the socket here.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther | QFile::WriteOther);
        // Listening on port 0 lets the system choose a free port; closing the probe frees it again
        // for postgres.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
    }
    // stop() runs before the members are destroyed, so the server has ended before dir_ deletes
    // its folder.
    ~PgServer() { stop(); }

    // available() needs both the version 15 binaries and the QPSQL driver.
    static QString bin(const char* tool) { return QStringLiteral("/usr/lib/postgresql/15/bin/") + QLatin1String(tool); }
    static bool available() { return QFile::exists(bin("initdb")) && QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")); }
    int port() const { return port_; }
    QString logPath() const { return dir_.filePath(QStringLiteral("server.log")); }
    QString address(const QString& database = QLatin1String(Database)) const
    {
        return QLatin1String(User) + QStringLiteral("@127.0.0.1:") + QString::number(port_) + QLatin1Char('/') + database;
    }

    // Makes the cluster, starts the server and creates the database; false with the reason.
    bool start(QString* why)
    {
        const QString data = dir_.filePath(QStringLiteral("data"));
        const QString pwfile = dir_.filePath(QStringLiteral("pw"));
        QFile pw(pwfile);
        if (!pw.open(QIODevice::WriteOnly))
            return fail(why, QStringLiteral("cannot write the password file"));
        // No newline follows the password.
        pw.write(Password);
        pw.close();
        // Others may read the file because, under root, initdb runs as postgres while root owns
        // this file.
        QFile::setPermissions(pwfile, QFile::ReadOwner | QFile::ReadOther);
        // The superuser gets User's name and scram authentication, so every later connection must
        // send Password; --no-sync skips flushing to disk.
        if (!run({bin("initdb"), QStringLiteral("-D"), data, QStringLiteral("-U"), QLatin1String(User),
                  QStringLiteral("--auth=scram-sha-256"), QStringLiteral("--pwfile=") + pwfile, QStringLiteral("-E"),
                  QStringLiteral("UTF8"), QStringLiteral("--no-sync")},
                 why))
            return false;
        if (!startServer(why))
            return false;
        QString error;
        // Runs in the built-in "postgres" database, because Database does not exist until this
        // statement.
        if (!exec(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE ") + QLatin1String(Database), &error))
            return fail(why, error);
        return true;
    }

    bool startServer(QString* why)
    {
        server_ = std::make_unique<QProcess>();
        // The socket goes in the temporary folder rather than a system directory, and fsync is off
        // to make the tests faster.
        QStringList args{bin("postgres"), QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-p"),
                         QString::number(port_), QStringLiteral("-c"), QStringLiteral("listen_addresses=127.0.0.1"),
                         QStringLiteral("-c"), QStringLiteral("unix_socket_directories=") + dir_.path(),
                         QStringLiteral("-c"), QStringLiteral("fsync=off")};
        asPostgres(args);
        // Into a file: a full pipe nobody reads would stop the server.
        server_->setProcessChannelMode(QProcess::MergedChannels);
        server_->setStandardOutputFile(dir_.filePath(QStringLiteral("server.log")), QIODevice::Append);
        // asPostgres may have put runuser in front, so takeFirst splits off whichever program now
        // leads the list.
        server_->start(args.takeFirst(), args);
        if (!server_->waitForStarted(10000))
            return fail(why, QStringLiteral("postgres did not start"));
        // Polls until the server answers: 300 tries 50 ms apart, at least 15 s in all, since each
        // connect may add up to 2 s. qWait keeps the event loop running between tries.
        for (int i = 0; i < 300; ++i) {
            QString error;
            if (exec(QStringLiteral("postgres"), QStringLiteral("SELECT 1"), &error))
                return true;
            QTest::qWait(50);
        }
        QFile log(dir_.filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        return fail(why, QStringLiteral("postgres did not answer: ") + QString::fromLocal8Bit(log.readAll()));
    }

    // Stops the server at once (the operator's network going away).
    void stop()
    {
        if (!server_)
            return;
        // Immediate mode ends the server without a clean shutdown. Its result is ignored because
        // the server may already be gone.
        QStringList args{bin("pg_ctl"), QStringLiteral("stop"), QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")),
                         QStringLiteral("-m"), QStringLiteral("immediate")};
        QString ignored;
        run(args, &ignored);
        // If terminate does not end the process within 10 s, kill does, so the QProcess has
        // finished before it is destroyed.
        server_->terminate();
        if (!server_->waitForFinished(10000))
            server_->kill();
        server_.reset();
    }

    // Runs one statement as the role; false with the reason.
    bool exec(const QString& database, const QString& sql, QString* why = nullptr)
    {
        // A fresh UUID name keeps this connection apart from every other one, the program's
        // included.
        const QString name = QStringLiteral("pgfixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(port_);
            db.setDatabaseName(database);
            db.setUserName(QLatin1String(User));
            db.setPassword(QLatin1String(Password));
            db.setConnectOptions(QStringLiteral("connect_timeout=2"));
            if (db.open()) {
                QSqlQuery q(db);
                ok = q.exec(sql);
                // why is written only on failure; on success it keeps its old text.
                if (!ok && why)
                    *why = q.lastError().text();
            } else if (why) {
                *why = db.lastError().text();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    }

    // The rows of a query, every value as text.
    QList<QStringList> rows(const QString& sql)
    {
        // Any failure to open or query yields an empty list. A NULL value comes back as an empty
        // string.
        const QString name = QStringLiteral("pgfixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QList<QStringList> out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(port_);
            db.setDatabaseName(QLatin1String(Database));
            db.setUserName(QLatin1String(User));
            db.setPassword(QLatin1String(Password));
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(sql);
                while (q.next()) {
                    QStringList r;
                    for (int i = 0; i < q.record().count(); ++i)
                        r << q.value(i).toString();
                    out << r;
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return out;
    }

    // The shipped schema of a remote log table, for a log of that name.
    bool createLog(const QString& log, QString* why)
    {
        QFile f(QStringLiteral(QV_SEED_DIR "/TPL/REMOTE.pgsql"));
        if (!f.open(QIODevice::ReadOnly))
            return fail(why, QStringLiteral("no REMOTE.pgsql in the seed"));
        QString sql = QString::fromUtf8(f.readAll());
        QString quoted = log;
        // Doubling each " and wrapping the name in quotes makes it a quoted identifier, so a"b
        // becomes "a""b" where the schema has :"log".
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        sql.replace(QStringLiteral(":\"log\""), QLatin1Char('"') + quoted + QLatin1Char('"'));
        QStringList lines;
        // Only lines that start with -- are dropped; a comment after code on the same line stays.
        for (const QString& l : sql.split(QLatin1Char('\n')))
            if (!l.trimmed().startsWith(QLatin1String("--")))
                lines << l;
        return exec(QLatin1String(Database), lines.join(QLatin1Char('\n')), why);
    }

private:
    static bool fail(QString* why, const QString& text)
    {
        if (why)
            *why = text;
        return false;
    }
    static void asPostgres(QStringList& args)
    {
        // When running as root, the command is prefixed with "runuser -u postgres --".
        if (geteuid() == 0)
            args = QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")}
                + args;
    }
    bool run(QStringList args, QString* why)
    {
        asPostgres(args);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(dir_.path());
        p.start(args.takeFirst(), args);
        // A call fails if it outlasts 60 s, crashes or exits non-zero; the reason is the merged
        // output.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return fail(why, QString::fromLocal8Bit(p.readAll()));
        return true;
    }

    QTemporaryDir dir_;
    int port_ = 0;
    std::unique_ptr<QProcess> server_;
};

} // namespace qv::test
