/*
 * Fetches the update page and downloads update files into the program folder. fetchInto runs one
 * GET in a nested event loop, streaming the body into any QIODevice up to a byte cap. fetchPage
 * collects the body in memory, while downloadUpdateFile writes it to a temporary file beside the
 * destination. downloadUpdateFile then asks downloadedFileFault whether the file is sound for its
 * kind and only then renames it over the destination. The order is fixed: fetch, flush, close,
 * check, rename.
 */
#include "mainwindow/updates/UpdateDownload.h"

#include "callsign/PrefixDatabaseFile.h"
#include "logdb/ReferenceIntake.h"
#include "platform/ProgramFolder.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qv {

HttpFetch fetchInto(const QUrl& url, QIODevice* sink, int timeoutMs, qint64 maxBytes)
{
    HttpFetch out;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quorvane"));
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    bool tooLong = false;
    // Each chunk is checked against maxBytes before it is written, so the sink never gets more
    // than maxBytes. Example: with maxBytes 100 and 80 already written, a 30-byte chunk gives 110
    // > 100; it is dropped and the reply aborted.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray chunk = reply->readAll();
        if (out.bytes + chunk.size() > maxBytes) {
            tooLong = true;
            // abort() makes the reply emit finished, which ends the loop below.
            reply->abort();
            return;
        }
        out.bytes += chunk.size();
        if (sink->write(chunk) != chunk.size()) {
            out.error = QStringLiteral("the file could not be written: ") + sink->errorString();
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // User input is held back while the loop runs, so no window action starts mid-download; timers
    // and network events still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Picks up data that arrived after the last readyRead was handled, so the tail of the body is
    // not lost.
    const QByteArray rest = reply->readAll();
    if (!rest.isEmpty() && out.error.isEmpty() && !tooLong) {
        out.bytes += rest.size();
        sink->write(rest);
    }
    // 0 when no HTTP answer arrived, as with a refused connection or a time-out.
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The size cap wins over other reasons, and an abort after a failed write keeps its own
    // message. Qt reports a transfer time-out as OperationCanceledError; 10000 ms gives "no answer
    // within 10 seconds". An HTTP error status such as 404 sets no error text, so callers read
    // status.
    if (tooLong)
        out.error = QStringLiteral("the answer is longer than %1 bytes").arg(maxBytes);
    else if (out.error.isEmpty() && reply->error() == QNetworkReply::OperationCanceledError)
        out.error = QStringLiteral("no answer within %1 seconds").arg(timeoutMs / 1000);
    else if (out.error.isEmpty() && reply->error() != QNetworkReply::NoError && out.status == 0)
        out.error = reply->errorString();
    reply->deleteLater();
    return out;
}

HttpFetch fetchPage(const QUrl& url, QString* text, int timeoutMs)
{
    QByteArray body;
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    // 4 << 20 is 4,194,304 bytes (4 MiB).
    HttpFetch f = fetchInto(url, &buffer, timeoutMs, 4 << 20);
    // *text stays untouched for any other status or on an error.
    if (f.status == 200 && f.error.isEmpty())
        *text = QString::fromUtf8(body);
    return f;
}

QString updateDestination(UpdateFile file)
{
    switch (file) {
    case UpdateFile::Prefix: return ProgramFolder::path(QStringLiteral("Data/PrefixData.tpl"));
    case UpdateFile::Dxcc: return ProgramFolder::path(QStringLiteral("TPL/DXCC.tpl"));
    case UpdateFile::Iota: return ProgramFolder::path(QStringLiteral("TPL/IOTA.tpl"));
    case UpdateFile::Rig: return ProgramFolder::path(QStringLiteral("Data/RigData.tpl"));
    case UpdateFile::LoTW: return ProgramFolder::path(QStringLiteral("Data/lotw-user-activity.csv"));
    // FullVersion, Update and Maps have no destination; they are not installed by the program, and
    // downloadUpdateFile refuses them.
    default: return QString();
    }
}

QString downloadedFileFault(UpdateFile file, const QString& path, const InstalledPrefix& installed)
{
    switch (file) {
    case UpdateFile::Prefix: {
        int number = 0;
        QString text;
        // Both checks put their reason in text; the second runs only when the first passes.
        if (!checkPrefixDatabaseFile(path, &number, &text, true) || !checkPrefixReleaseContent(path, &number, &text))
            return text;
        try {
            auto db = Database::open(path, Database::Mode::ReadOnly);
            // Keeps SQLite from running side-effecting functions through views or triggers of the
            // downloaded schema while it is queried.
            db->exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
            const int release = db->scalar(QStringLiteral("SELECT Nr FROM IssueNr")).toInt();
            // Example: an installed "057" is 57, so a download of release 57 or lower is refused
            // and 58 is taken; a non-numeric installed number counts as 0.
            if (release <= installed.number.trimmed().toInt())
                return QStringLiteral("release %1 is not newer than the installed %2").arg(release).arg(installed.number);
        } catch (const QvError& e) {
            return e.description();
        }
        return {};
    }
    case UpdateFile::Dxcc: return referenceFileFault(path, {QStringLiteral("DXCC"), QStringLiteral("Worked")});
    case UpdateFile::Iota:
        return referenceFileFault(path, {QStringLiteral("IOTA"), QStringLiteral("Worked"), QStringLiteral("VERSION")});
    case UpdateFile::Rig: return referenceFileFault(path, {QStringLiteral("Rig")});
    case UpdateFile::LoTW: {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return f.errorString();
        // Only the first 64 KiB is read. A NUL byte marks the file as binary, and the first line
        // must hold a comma.
        const QByteArray head = f.read(64 * 1024);
        if (head.isEmpty())
            return QStringLiteral("the list is empty");
        if (head.contains('\0') || !head.left(head.indexOf('\n')).contains(','))
            return QStringLiteral("not a list of callsigns with their dates");
        return {};
    }
    default: return QStringLiteral("not a file the program takes in");
    }
}

DownloadOutcome downloadUpdateFile(UpdateFile file, const QUrl& url, const InstalledPrefix& installed, int timeoutMs)
{
    DownloadOutcome out;
    const QString destination = updateDestination(file);
    if (destination.isEmpty() || !downloadAddressAllowed(url)) {
        out.fault = QStringLiteral("no address to download from");
        return out;
    }
    // Created beside the destination so the rename below stays within one folder; on each early
    // return the destructor removes the partial file.
    QTemporaryFile temp(QFileInfo(destination).absolutePath() + QStringLiteral("/.download-XXXXXX"));
    if (!temp.open()) {
        out.fault = QStringLiteral("no temporary file: ") + temp.errorString();
        return out;
    }
    // qint64(256) << 20 caps the download at 268,435,456 bytes (256 MiB), with the shift done in
    // 64 bits.
    const HttpFetch f = fetchInto(url, &temp, timeoutMs, qint64(256) << 20);
    out.status = f.status;
    if (!f.error.isEmpty()) {
        out.fault = f.error;
        return out;
    }
    // The error branch above leaves HTTP error statuses through, so a 404 ends here as "HTTP
    // status: 404".
    if (f.status != 200) {
        out.fault = QStringLiteral("HTTP status: %1").arg(f.status);
        return out;
    }
    // Flushing before close makes a failed write of buffered data show up here as a fault.
    if (!temp.flush()) {
        out.fault = temp.errorString();
        return out;
    }
    // Closed before the check, which opens the file again by its name.
    temp.close();
    out.fault = downloadedFileFault(file, temp.fileName(), installed);
    if (!out.fault.isEmpty())
        return out;
    // One rename over the old file: it is replaced whole or not at all.
    if (file != UpdateFile::LoTW)
        Database::removeSideFiles(destination);
    // std::rename puts the new file in place in one step; when it fails, errno gives the system's
    // reason, the destination keeps its old content and the temporary file is removed on return.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(destination).constData()) != 0) {
        out.fault = QStringLiteral("the file could not be put in place: ") + QString::fromLocal8Bit(std::strerror(errno));
        return out;
    }
    // After the rename the temporary name no longer exists, so automatic removal is turned off.
    temp.setAutoRemove(false);
    // Owner may read and write; group and others may only read.
    QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    out.taken = true;
    return out;
}

} // namespace qv
