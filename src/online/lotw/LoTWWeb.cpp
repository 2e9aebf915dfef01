/*
 * Talks to LoTW over the network, with at most one request open at a time. upload posts a file as
 * a one-part multipart form with base64 content, and the server's status comments are passed on as
 * text. download streams a report into a QSaveFile, commits it, then classifies it with
 * checkLoTWReport. Each outcome arrives through the failed, uploaded or downloaded signal, emitted
 * from the finished handler after it has cleared reply_. cancel aborts the open request and
 * discards an unfinished download, and the destructor calls it so no handler runs on a destroyed
 * object.
 */
#include "online/lotw/LoTWWeb.h"

#include "online/encode/WebEncodings.h"
#include "online/uploads/OnlineSettings.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace qv {

namespace {

// 27 dashes, then the digits.
const QByteArray kBoundary = QByteArray(27, '-') + "9876543210123";

// The text from just after marker to the blank before the next "-->".
QString commentAfter(const QString& reply, const QString& marker)
{
    // The marker is found ignoring case, so a reply holding "<!-- .UPL. accepted -->" gives
    // "accepted" for ".UPL.". A missing marker, or no "-->" after it, gives an empty string.
    const qsizetype p = reply.indexOf(marker, 0, Qt::CaseInsensitive);
    if (p < 0)
        return QString();
    const qsizetype from = p + marker.size();
    const qsizetype end = reply.indexOf(QLatin1String("-->"), from);
    if (end < 0)
        return QString();
    return reply.mid(from, end - from).trimmed();
}

QString reducedCall(const QString& callsign)
{
    QString call = callsign.trimmed();
    // "K1ABC/P" becomes "K1ABC-P". Any other character that is not an ASCII letter, a digit, '-'
    // or '_' becomes '_', so the call can form part of a file name.
    call.replace(QLatin1Char('/'), QLatin1Char('-'));
    for (QChar& c : call)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return call;
}

} // namespace

QByteArray lotwUploadContentType() { return QByteArray("multipart/form-data; boundary=") + kBoundary; }

QByteArray lotwUploadBody(const QString& fileName, const QByteArray& fileBytes)
{
    const QByteArray base64 = EncodeBase64(fileBytes).toLatin1();
    QByteArray b;
    b += "--" + kBoundary + "\r\n";
    // Only the file's base name goes into the form, never its folder.
    b += "Content-Disposition: form-data; name=\"upfile\"; filename=\"" + QFileInfo(fileName).fileName().toUtf8() + "\"\r\n";
    b += "Content-Transfer-Encoding: base64\r\n";
    // Content-Length counts the base64 text, not the original file bytes.
    b += "Content-Length: " + QByteArray::number(base64.size()) + "\r\n";
    b += "\r\n";
    b += base64 + "\r\n";
    // The closing delimiter is the same kBoundary with "--" after it, matching the boundary
    // announced in lotwUploadContentType.
    b += "--" + kBoundary + "--\r\n";
    b += "\r\n";
    return b;
}

QString parseString(const QString& reply)
{
    const QString status = commentAfter(reply, QStringLiteral(".UPL."));
    const QString message = commentAfter(reply, QStringLiteral(".UPLMESSAGE."));
    const QString result = status + QStringLiteral("   ") + message;
    // When both parts are empty the join is only spaces, so the trimmed test gives "Unknown
    // Response".
    return result.trimmed().isEmpty() ? QStringLiteral("Unknown Response") : result;
}

QString lotwReportFileName(const QString& callsign)
{
    const QString call = reducedCall(callsign);
    // An empty call gives "lotwreport.adi"; otherwise each call gets its own file in the Output
    // folder.
    const QString name = call.isEmpty() ? QStringLiteral("lotwreport.adi") : QStringLiteral("lotwreport_") + call + QStringLiteral(".adi");
    return ProgramFolder::path(QStringLiteral("Output")) + QLatin1Char('/') + name;
}

ReportCheck checkLoTWReport(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ReportCheck::Failed;
    if (f.size() == 0)
        return ReportCheck::Empty;
    const QByteArray firstLine = f.readLine();
    // A first line that contains "<html" in any case means a web page came back instead of a
    // report.
    if (firstLine.toUpper().contains("<HTML"))
        return ReportCheck::NotAReport;
    // A report has a header end; a short refusal ("Username/password
    // incorrect") has none and is no report either.
    f.seek(0);
    QByteArray chunk;
    QByteArray tail;
    // The file is read in 64 KiB chunks, in lower case. The last four bytes of each chunk go in
    // front of the next, so an "<eoh>" split between two chunks is still found.
    while (!(chunk = f.read(1 << 16)).isEmpty()) {
        const QByteArray look = (tail + chunk).toLower();
        if (look.contains("<eoh>"))
            return ReportCheck::Complete;
        tail = chunk.right(4);
    }
    return ReportCheck::NotAReport;
}

LoTWWeb::LoTWWeb(QObject* parent) : QObject(parent) {}

LoTWWeb::~LoTWWeb() { cancel(); }

void LoTWWeb::cancel()
{
    if (reply_) {
        // Disconnecting before abort keeps the finished handlers from running for the aborted
        // request.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    reply_.clear();
    // Deleting an uncommitted QSaveFile discards its temporary file, so no partial report takes
    // the target's place.
    delete target_;
    target_ = nullptr;
}

bool LoTWWeb::upload(const QUrl& url, const QString& file)
{
    // Returns false only while a request is open. Otherwise it returns true, even when failed has
    // already been emitted here for a refused address or an unreadable file.
    if (busy())
        return false;
    if (!addressAllowed(url)) {
        Q_EMIT failed(QStringLiteral("The upload address is not a secure (https) address"));
        return true;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        Q_EMIT failed(f.errorString());
        return true;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, lotwUploadContentType());
    request.setTransferTimeout(timeoutMs_);
    // The whole file is read into memory and base64-encoded before it is posted.
    reply_ = nam_.post(request, lotwUploadBody(file, f.readAll()));
    connect(reply_, &QNetworkReply::finished, this, &LoTWWeb::uploadFinished);
    return true;
}

void LoTWWeb::uploadFinished()
{
    QNetworkReply* r = reply_;
    reply_.clear();
    r->deleteLater();
    // Only a transport failure with no HTTP status goes to failed; an HTTP error status still has
    // its body parsed and passed to uploaded.
    if (r->error() != QNetworkReply::NoError && r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 0) {
        Q_EMIT failed(r->errorString());
        return;
    }
    // Only the body: the headers tell nothing and go nowhere.
    Q_EMIT uploaded(parseString(QString::fromUtf8(r->readAll())));
}

bool LoTWWeb::download(const QUrl& url, const QString& file)
{
    if (busy())
        return false;
    if (!addressAllowed(url)) {
        Q_EMIT failed(QStringLiteral("The report address is not a secure (https) address"));
        return true;
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The old report goes first: a failed download leaves none to be taken for new.
    QFile::remove(file);
    targetPath_ = file;
    target_ = new QSaveFile(file);
    // If the save file cannot be opened, the download still runs. Its data is dropped and
    // downloadFinished reports the write failure.
    writeFailed_ = !target_->open(QIODevice::WriteOnly);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("text/plain; charset=utf-8"));
    request.setTransferTimeout(timeoutMs_);
    reply_ = nam_.get(request);
    // Chunks are written as they arrive, and after the first short write writeFailed_ stops any
    // more writing.
    connect(reply_, &QNetworkReply::readyRead, this, [this] {
        if (!reply_ || !target_)
            return;
        const QByteArray chunk = reply_->readAll();
        if (!writeFailed_ && target_->write(chunk) != chunk.size())
            writeFailed_ = true;
    });
    connect(reply_, &QNetworkReply::finished, this, &LoTWWeb::downloadFinished);
    return true;
}

void LoTWWeb::downloadFinished()
{
    QNetworkReply* r = reply_;
    reply_.clear();
    r->deleteLater();
    QSaveFile* target = target_;
    target_ = nullptr;
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Anything but a clean 200 discards the partial file. The message is "failed-status: " with
    // the number when an HTTP status came back (for example "failed-status: 404"), else the
    // network error text.
    if (r->error() != QNetworkReply::NoError || status != 200) {
        target->cancelWriting();
        delete target;
        Q_EMIT downloaded(ReportCheck::Failed,
                        status > 0 ? QStringLiteral("failed-status: ") + QString::number(status) : r->errorString());
        return;
    }
    // Bytes that readyRead did not consume are written before the commit.
    const QByteArray rest = r->readAll();
    if (!writeFailed_ && target->write(rest) != rest.size())
        writeFailed_ = true;
    // Only commit puts the file at the target path. errorString is read before the save file is
    // deleted.
    const bool written = !writeFailed_ && target->commit();
    const QString why = target->errorString();
    delete target;
    if (!written) {
        Q_EMIT downloaded(ReportCheck::Failed, QStringLiteral("The report could not be written: ") + why);
        return;
    }
    // Once the file is written, its content decides the result: Complete, Empty or NotAReport, or
    // Failed if it cannot be reopened.
    Q_EMIT downloaded(checkLoTWReport(targetPath_), QString());
}

} // namespace qv
