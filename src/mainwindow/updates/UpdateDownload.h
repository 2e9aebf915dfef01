#pragma once

#include "mainwindow/updates/UpdatePage.h"

#include <QString>
#include <QUrl>

class QIODevice;

namespace qv {

// A synchronous GET on the user-interface thread (a nested event loop): the
// body goes to sink as it arrives. A reply that sends nothing for timeoutMs is
// abandoned, and so is one longer than maxBytes.
struct HttpFetch {
    int status = 0;   // the HTTP status; 0 when none came
    QString error;    // why no whole answer came; empty on a whole answer
    qint64 bytes = 0;
};
HttpFetch fetchInto(const QUrl& url, QIODevice* sink, int timeoutMs, qint64 maxBytes);

// The page text of the update page (status 200 only); the status and error of
// anything else.
HttpFetch fetchPage(const QUrl& url, QString* text, int timeoutMs = 5000);

// Where a downloaded file goes in the program folder (found without regard to
// case): Data/PrefixData.tpl, TPL/DXCC.tpl, TPL/IOTA.tpl, Data/RigData.tpl,
// Data/lotw-user-activity.csv.
QString updateDestination(UpdateFile file);

// Why a downloaded file must not be taken: empty when it is sound for its kind
// (a prefix release: a sound database with records and a release number newer
// than the installed one; a DXCC, IOTA or rig list: a sound database holding
// the tables its working database needs; the LoTW list: text with
// comma-separated lines).
QString downloadedFileFault(UpdateFile file, const QString& path, const InstalledPrefix& installed);

struct DownloadOutcome {
    bool taken = false;  // the destination now holds the new file
    int status = 0;      // HTTP status
    QString fault;       // why not taken (HTTP, time-out, or the file's fault)
};

// Downloads the file to a temporary file beside its destination, checks it and
// only then renames it over the destination; a failed or unsound download
// leaves the destination as it was and removes the temporary file.
DownloadOutcome downloadUpdateFile(UpdateFile file, const QUrl& url, const InstalledPrefix& installed,
                                   int timeoutMs = 10000);

} // namespace qv
