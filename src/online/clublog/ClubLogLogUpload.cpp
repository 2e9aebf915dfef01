/*
 * Sends an ADIF export file to Club Log's putlogs page as one multipart POST and tells the
 * operator what came of it. ClublogUpload first checks the log-in and the file with refusal. It
 * then asks through the Prompter whether to send and whether to clear or merge, reads the file,
 * builds the body with clubLogUploadBody, and posts it through SyncHttp under a busy cursor. The
 * reply is judged by its HTTP status and by whether it holds "=>". The optional window callbacks
 * hide the button and set the done label along the way. The step counter appears only in error
 * messages and error-log entries.
 */
#include "online/clublog/ClubLogLogUpload.h"

#include "entry/EntryContext.h"
#include "online/clublog/ClubLogSettings.h"
#include "online/clublog/SyncHttp.h"
#include "online/uploads/OnlineSettings.h"
#include "platform/LineEnds.h"
#include "platform/Prompter.h"
#include "settings/BusyCursor.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

const QString kUploadTitle = QStringLiteral("UPLOAD LOG ADIF TO CLUB LOG");
// Longest part of a reply the operator is shown (a web page is no answer of Club Log's).
constexpr qsizetype kReplyShown = 400;

QString shortened(const QString& t)
{
    // A 1000-character web page, for example, is shown as its first 400 characters followed by
    // "...".
    return t.size() > kReplyShown ? t.left(kReplyShown) + QStringLiteral("...") : t;
}

// The missing log-in or file, or empty when the upload may go ahead.
QString refusal(const QString& path, const ClubLogLogin& login)
{
    // Each later check overwrites the earlier text. With both log-in values missing, the combined
    // text wins, and a path that is not a file replaces any log-in message.
    QString status;
    if (login.email.isEmpty())
        status = QStringLiteral("No email log-in set in 'Settings'");
    if (login.password.isEmpty())
        status = QStringLiteral("No Password set in 'Settings'");
    if (login.email.isEmpty() && login.password.isEmpty())
        status = QStringLiteral("No email Log-in or Password set in settings");
    // An empty path reports the log-in problem when there is one, else "No such File " with no
    // name after it.
    if (path.isEmpty())
        return status.isEmpty() ? QStringLiteral("No such File ") : status;
    if (!QFileInfo(path).isFile())
        status = QStringLiteral("No such File ") + path;
    return status;
}

} // namespace

QByteArray File2string(const QString& path)
{
    QFile f(path);
    // A path that exists but is not a readable file, such as a folder, is logged when error
    // logging is on; a missing path returns empty without a log entry.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        if (QFileInfo::exists(path) && ErrorLoggingOn())
            ErrorLog(QStringLiteral("Func_File2string"), 53, f.errorString());
        return {};
    }
    return f.readAll();
}

QByteArray clubLogUploadBoundary()
{
    // The same bytes feed the Content-Type header and every part delimiter, so both must come from
    // this one function.
    return QByteArray(27, '-') + "9876543210123";
}

ClubLogLogin currentClubLogLogin()
{
    ClubLogLogin l;
    l.email = onlineSetting(onlinekeys::ClubLogEmail).trimmed();
    l.password = onlineSecret(onlinesecrets::ClubLogPassword);
    l.apiKey = onlineSecret(onlinesecrets::ClubLogApiKey).trimmed();
    // The station callsign is used when set; otherwise the operator's callsign from the user
    // configuration is used.
    l.callsign = logContext().StationCallsign.isEmpty() ? userConfig().identity.OperatorCallsign
                                                        : logContext().StationCallsign;
    l.site = onlineAddress(onlinekeys::ClubLogSite);
    return l;
}

QByteArray clubLogUploadBody(const ClubLogLogin& login, bool clear, const QString& fileName, const QByteArray& file)
{
    const QByteArray crlf("\r\n");
    const QByteArray open = "--" + clubLogUploadBoundary() + crlf;
    QByteArray body;
    // Each form field becomes one part: delimiter, header, blank line, the UTF-8 value, then CRLF.
    auto part = [&](const char* name, const QString& value) {
        body += open + "Content-Disposition: form-data; name=\"" + name + "\";" + crlf + crlf + value.toUtf8() + crlf;
    };
    part("email", login.email);
    part("password", login.password);
    part("callsign", login.callsign);
    part("clear", clear ? QStringLiteral("1") : QStringLiteral("0"));
    part("api", login.apiKey);
    // The name goes inside quotes: a quote or line end in it would end the header.
    QString name = fileName;
    name.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    body += open + "Content-Disposition: form-data; name=\"file\"; filename=\"" + name.toUtf8() + "\"" + crlf + crlf
        + file + crlf;
    // The closing delimiter is the boundary with "--" on both sides.
    body += "--" + clubLogUploadBoundary() + "--" + crlf + crlf;
    return body;
}

QString ClublogUpload(const QString& path, const ClubLogUploadWindow& window)
{
    SyncHttp http;
    // 300000 ms is five minutes.
    http.timeoutMs = 300000; // a large log takes Club Log minutes to take in
    return ClublogUpload(path, window, currentClubLogLogin(), http);
}

QString ClublogUpload(const QString& path, const ClubLogUploadWindow& window, const ClubLogLogin& login,
                      const SyncHttp& http)
{
    // A refusal returns before any prompt or callback, so the window is left untouched.
    if (const QString refused = refusal(path, login); !refused.isEmpty())
        return refused;
    Prompter& p = Prompter::instance();
    int step = 1;
    const QString fileName = QFileInfo(path).fileName();
    step = 2;
    if (window.hideUploadButton)
        window.hideUploadButton();
    step = 3;
    // Any answer but Yes returns "Upload cancelled". The upload button has already been hidden by
    // then, and the done label is not set.
    if (p.message(QStringLiteral("Upload - ") + fileName + QStringLiteral(" FOR ") + login.callsign
                      + QStringLiteral("  - To Club Log?"),
                  kUploadTitle, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return QStringLiteral("Upload cancelled");
    // Yes sends clear as "1", which replaces the log held at Club Log; No sends "0" and merges.
    const bool clear = p.message(QStringLiteral("Clear existing ") + login.callsign
                                     + QStringLiteral(" Log from Club Log?") + kCrLf
                                     + QStringLiteral("'YES' = CLEAR, 'NO' = MERGE"),
                                 kUploadTitle, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        == QMessageBox::Yes;
    if (window.setDoneLabel)
        window.setDoneLabel(QStringLiteral("UPLOADING"));
    step = 4;
    QFile f(path);
    // On a read failure, the message, the error log and the returned text all carry step 4 and the
    // file's own error text. The label stays at "UPLOADING".
    if (!f.open(QIODevice::ReadOnly)) {
        const QString why = f.errorString();
        p.message(QStringLiteral("An Error Occurred In Club Log Upload ") + QString::number(step) + kCrLf + why, kUploadTitle);
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("Func_CublogUpload_error= ") + QString::number(step), 53, why);
        return QStringLiteral("Upload Not Sucessful - ") + why;
    }
    const QByteArray file = f.readAll();
    step = 5;
    const QByteArray body = clubLogUploadBody(login, clear, fileName, file);
    step = 6;
    // Bodies over 10000 bytes get a notice before the post starts.
    if (body.size() > 10000)
        p.message(QStringLiteral("Large file, Please wait for upload to complete") + kCrLf
                      + QStringLiteral("This may take a few minutes"),
                  kUploadTitle);
    step = 7;
    QUrl url(login.site.toString() + QStringLiteral("/putlogs.php"));
    SyncReply reply;
    {
        // The busy cursor lives only for the post, so it is gone before any message box that
        // follows.
        BusyCursor busy;
        reply = http.post(url,
                          {{QByteArray("Content-Type"), "multipart/form-data; boundary=" + clubLogUploadBoundary()}},
                          body);
    }
    step = 12;
    // When there is no answer and the site setting is empty, the reason names the setting rather
    // than the transport error.
    if (!reply.answered) {
        const QString why = login.site.isEmpty() ? QStringLiteral("no usable Club Log address in the settings")
                                                 : reply.error;
        p.message(QStringLiteral("An Error Occurred In Club Log Upload ") + QString::number(step) + kCrLf + why, kUploadTitle,
                  QMessageBox::Ok, QMessageBox::Warning);
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("Func_CublogUpload_error= ") + QString::number(step), 0, why);
        return QStringLiteral("Upload Not Sucessful - ") + why;
    }
    // Line ends are dropped so the "=>" search and the shown text treat the reply as one line.
    QString text = QString::fromUtf8(reply.body);
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    const qsizetype at = text.indexOf(QLatin1String("=>"), 0, Qt::CaseInsensitive);
    const bool ok = reply.status >= 200 && reply.status < 300;
    QString outcome;
    // Success needs both a 2xx status and "=>". The text before "=>" is shown as the file name,
    // and the rest from "=>" on, less its last character, is shown as the detail.
    if (ok && at >= 0) {
        p.message(QStringLiteral("File: ") + text.left(at) + QStringLiteral(" upload complete for ")
                      + shortened(text.mid(at, text.size() - at - 1)),
                  kUploadTitle);
        outcome = QStringLiteral("Upload Successful");
    } else {
        // Club Log refuses with a status and a short text; both are told.
        const QString shown = text.trimmed().isEmpty() ? QStringLiteral("(empty reply)") : shortened(text);
        // A 2xx reply without "=>" shows only the reply text. Any other status shows the HTTP
        // status line above it, and an empty reply appears as "(empty reply)".
        p.message(ok ? shown : QStringLiteral("Club Log refused the upload (HTTP ") + QString::number(reply.status)
                      + QStringLiteral(")") + kCrLf + shown,
                  kUploadTitle, QMessageBox::Ok, QMessageBox::Warning);
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("func_ClublogUpload: ") + shortened(text), reply.status, QString());
        outcome = ok ? QStringLiteral("Upload Not Confirmed - ") + shortened(text)
                     : QStringLiteral("Upload Not Sucessful - HTTP ") + QString::number(reply.status);
    }
    // Only answered uploads reach this line; the earlier error returns leave the label at
    // "UPLOADING".
    if (window.setDoneLabel)
        window.setDoneLabel(QStringLiteral("DONE"));
    return outcome;
}

} // namespace qv
