#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

// One telnet cluster site of table Sites (Data/net.mdb).
struct ClusterSite {
    QString site;
    QString address;
    int port = 0;
    QString location;
    QString cont;
    QString comments;   // node software, used for the retro-spot command
};

// The site list file Data/DXClusters.dat taken apart: one site a line,
// "name,address,port[,comments]", double quotes ignored.
struct SiteListFile {
    std::vector<ClusterSite> sites;
    QStringList rejected;     // lines that could not be taken apart (reported)
    bool failed = false;      // unreadable file, or a bad line before any good one
};

// Parses one line: nothing for a line to pass over silently (empty, VERSION,
// port below 1 or not a number, empty name or address); *bad set when the line
// cannot be taken apart (fewer than two commas).
std::optional<ClusterSite> parseSiteLine(const QString& line, bool* bad);
SiteListFile readSiteListFile(const QString& path);

// Replaces every row of Sites by the list, in one transaction: on any failure
// the old rows stay. A site already listed (by name, without regard to case)
// keeps its Location and Cont. The status texts of the "Admin. Update" frame.
struct SiteUpdateResult {
    bool ok = false;
    QString status;     // "Update Complete " or "An Error Occured During Update"
    QString report;     // rejected lines, for the error box (empty when none)
    qint64 count = 0;   // rows of Sites afterwards
};
SiteUpdateResult UpdateFile(Database& netDb, const QString& path);

// Rows of Sites sorted by the given column (Site when empty or unknown).
std::vector<ClusterSite> loadSites(Database& netDb, const QString& orderBy = {});
std::optional<ClusterSite> findSite(Database& netDb, const QString& name);

} // namespace qv
