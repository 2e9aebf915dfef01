/*
 * Reads the site list file into ClusterSite records, loads them into table Sites in one
 * transaction, and reads rows back sorted or by name. parseSiteLine splits a line at its first
 * three commas. readSiteListFile collects the good sites and the rejected lines. UpdateFile
 * replaces the table contents and carries Location and Cont over by upper-cased site name.
 */
#include "cluster/link/SiteList.h"

#include "platform/QvError.h"

#include <QFile>
#include <QHash>
#include <QPair>
#include <QSqlQuery>
#include <QTextStream>

namespace qv {

std::optional<ClusterSite> parseSiteLine(const QString& raw, bool* bad)
{
    *bad = false;
    QString line = raw;
    // Quotes are removed everywhere in the line, not only around fields, and a CR left by a line
    // ending is dropped.
    line.remove(u'"');
    line.remove(u'\r');
    if (line.trimmed().isEmpty())
        return std::nullopt;
    const int c1 = line.indexOf(u',');
    // Fewer than two commas is the only case that sets *bad; every other skipped line returns
    // nothing with *bad false.
    const int c2 = c1 < 0 ? -1 : line.indexOf(u',', c1 + 1);
    if (c2 < 0) {
        *bad = true;
        return std::nullopt;
    }
    // Comments are everything after the third comma, commas included: "A,host,7300,x,y" gives
    // comments "x,y".
    const int c3 = line.indexOf(u',', c2 + 1);
    ClusterSite s;
    s.site = line.left(c1).trimmed();
    s.address = line.mid(c1 + 1, c2 - c1 - 1).trimmed();
    const QString portText = (c3 < 0 ? line.mid(c2 + 1) : line.mid(c2 + 1, c3 - c2 - 1)).trimmed();
    s.comments = c3 < 0 ? QString() : line.mid(c3 + 1).trimmed();
    bool ok = false;
    s.port = portText.toInt(&ok);
    if (!ok || s.port < 1 || s.port > 65535 || s.site.isEmpty() || s.address.isEmpty()
        || s.site.compare(QLatin1String("VERSION"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return s;
}

SiteListFile readSiteListFile(const QString& path)
{
    SiteListFile out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        out.failed = true;
        return out;
    }
    QTextStream in(&f);
    // Read as Latin-1, so any byte decodes to a character.
    in.setEncoding(QStringConverter::Latin1);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        bool bad = false;
        auto site = parseSiteLine(line, &bad);
        if (bad) {
            // A file whose first real line cannot be read is not a site list.
            if (out.sites.empty()) {
                out.failed = true;
                return out;
            }
            // Bad lines after a good one are kept for the report, and reading goes on.
            out.rejected.append(line);
            continue;
        }
        if (site)
            out.sites.push_back(*site);
    }
    return out;
}

SiteUpdateResult UpdateFile(Database& netDb, const QString& path)
{
    SiteUpdateResult r;
    const SiteListFile file = readSiteListFile(path);
    const QString failed = QStringLiteral("An Error Occured During Update");
    // An unreadable file leaves the table untouched and reports its current row count.
    if (file.failed) {
        r.status = failed;
        r.count = netDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Sites")).toLongLong();
        return r;
    }
    try {
        Database::Transaction t(netDb);
        // The file names sites only by name and address: the location and
        // continent a site already has stay with it.
        QHash<QString, QPair<QString, QString>> known;
        {
            QSqlQuery q = netDb.exec(QStringLiteral("SELECT Site, Location, Cont FROM Sites"));
            while (q.next())
                known.insert(q.value(0).toString().trimmed().toUpper(), {q.value(1).toString(), q.value(2).toString()});
        }
        netDb.exec(QStringLiteral("DELETE FROM Sites"));
        for (const ClusterSite& s : file.sites) {
            // The lookup upper-cases the same 50-character prefix that is stored, so a long name
            // still finds its kept values.
            const QPair<QString, QString> kept = known.value(s.site.left(50).toUpper());
            // LoginPass is always written empty; Site, Address and Comments are cut to 50, 100 and
            // 100 characters.
            netDb.exec(QStringLiteral("INSERT INTO Sites (Site, Address, Port, LoginPass, Location, Cont, Comments) "
                                      "VALUES (?, ?, ?, '', ?, ?, ?)"),
                       {s.site.left(50), s.address.left(100), s.port, kept.first, kept.second, s.comments.left(100)});
        }
        t.commit();
    } catch (const QvError&) {
        r.status = failed;
        r.count = netDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Sites")).toLongLong();
        return r;
    }
    r.ok = true;
    r.status = QStringLiteral("Update Complete ");
    // Rejected lines do not fail the update; report lists them, each followed by a blank line.
    if (!file.rejected.isEmpty()) {
        r.report = QStringLiteral("Error(s) found in file and removed - \r\n");
        for (const QString& l : file.rejected)
            r.report += l + QStringLiteral("\r\n\r\n");
    }
    r.count = netDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Sites")).toLongLong();
    return r;
}

std::vector<ClusterSite> loadSites(Database& netDb, const QString& orderBy)
{
    // orderBy never goes into the SQL itself. It only selects a column name of Sites, compared
    // without case, so an empty or unknown value leaves Site.
    QString order = QStringLiteral("Site");
    for (const QString& c : netDb.columnNames(QStringLiteral("Sites")))
        if (c.compare(orderBy, Qt::CaseInsensitive) == 0)
            order = c;
    std::vector<ClusterSite> out;
    QSqlQuery q = netDb.exec(QStringLiteral("SELECT Site, Address, Port, Location, Cont, Comments FROM Sites ORDER BY ")
                             + Database::quoteIdentifier(order) + QStringLiteral(", Site"));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString(),
                       q.value(4).toString(), q.value(5).toString()});
    return out;
}

std::optional<ClusterSite> findSite(Database& netDb, const QString& name)
{
    // The name matches without regard to case; only the first row found is returned.
    QSqlQuery q = netDb.exec(QStringLiteral("SELECT Site, Address, Port, Location, Cont, Comments FROM Sites "
                                            "WHERE Site = ? COLLATE NOCASE"),
                             {name});
    if (!q.next())
        return std::nullopt;
    return ClusterSite{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString(),
                       q.value(4).toString(), q.value(5).toString()};
}

} // namespace qv
