#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace qv {

struct SyncHttp;

// The whole text of a file as bytes (ADIF files are Windows-1252 and their
// field lengths count those bytes, so the file goes out as it lies on disk);
// empty when there is no file at the path or it cannot be read.
QByteArray File2string(const QString& path);

// The boundary of the log upload: 27 "-" and "9876543210123".
QByteArray clubLogUploadBoundary();

// What the log upload sends besides the file.
struct ClubLogLogin {
    QString email, password, callsign, apiKey;
    QUrl site; // the Club Log site, "/putlogs.php" is joined to it
};
// The current log-in: e-mail from the settings, password and application key
// from the secret store, the station's callsign (else the operator's).
ClubLogLogin currentClubLogLogin();

// The multipart body: email, password, callsign, clear ("1" replace, "0"
// merge), api, then the file under its name, then the closing line.
QByteArray clubLogUploadBody(const ClubLogLogin& login, bool clear, const QString& fileName, const QByteArray& file);

// What the upload does to the export window.
struct ClubLogUploadWindow {
    std::function<void()> hideUploadButton;
    std::function<void(const QString&)> setDoneLabel;
};

// Sends a Club Log export file to Club Log, after asking whether to send it and
// whether it replaces or joins the log held there. Returns what the window's
// caption shows: a missing log-in or file at once, else what came of it
// ("Upload Successful", "Upload cancelled", "Upload Not Sucessful - " + why,
// "Upload Not Confirmed - " + the reply); the operator is also told in a
// message. The password and key never appear in any message or log.
QString ClublogUpload(const QString& path, const ClubLogUploadWindow& window, const ClubLogLogin& login,
                      const SyncHttp& http);
QString ClublogUpload(const QString& path, const ClubLogUploadWindow& window);

} // namespace qv
