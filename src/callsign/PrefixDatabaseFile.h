#pragma once

#include "callsign/PrefixTable.h"

#include <QString>

#include <vector>

namespace qv {

// The prefix database file as read at start-up: both tables in memory plus the
// counts and release facts the prefix information window shows.
struct PrefixDatabaseContent {
    std::vector<PrefixRecord> records; // Prefix and UserCallsigns together
    int fieldCount = 0;                // fields of Prefix plus UserCallsigns (30 current)
    int masterCount = 0;               // records of Prefix
    int userCount = 0;                 // records of UserCallsigns
    bool hasIssueTable = false;
    bool hasIssueRecord = false;
    int issueNr = 0;
    QString releaseDate;
    // Why the release facts could not be read (they only label a window);
    // readPrefixDatabase logs it, readPrefixDatabaseQuietly leaves that to the caller.
    double issueErrorNumber = 0;
    QString issueError;
};

// The fifteen fields of Prefix and UserCallsigns, in the shipped column order.
const QStringList& prefixFieldNames();

// Reads an existing prefix database read-only (never creating it). A file that
// is missing, not a database, damaged or without the two tables raises QvError.
PrefixDatabaseContent readPrefixDatabase(const QString& path);
// The same without touching the settings or the error log: safe off the
// window thread.
PrefixDatabaseContent readPrefixDatabaseQuietly(const QString& path);
// Logs content.issueError as readPrefixDatabase does.
void logPrefixIssueFailure(const PrefixDatabaseContent& content);

// The check a file must pass to be used as the prefix database: opened
// read-only, PRAGMA integrity_check "ok", both tables with the same number of
// fields, and with requireAllFields all fifteen named fields (what a new release
// must have). Returns false with the error number and text when it fails.
bool checkPrefixDatabaseFile(const QString& path, int* errorNumber, QString* errorText,
                             bool requireAllFields = true);

// What a new release must hold besides a sound layout: records in Prefix and
// in UserCallsigns, and its release number in IssueNr. Returns false with the
// error number and text when it lacks any of them.
bool checkPrefixReleaseContent(const QString& path, int* errorNumber, QString* errorText);

} // namespace qv
