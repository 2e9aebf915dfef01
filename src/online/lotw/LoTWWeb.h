#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkReply;
class QSaveFile;

namespace qv {

// The body of a signed-file upload: one part "upfile" holding the file in
// Base64, under the fixed boundary; and its Content-Type.
QByteArray lotwUploadBody(const QString& fileName, const QByteArray& fileBytes);
QByteArray lotwUploadContentType();

// The upload reply's verdict: the word after ".UPL." and the message after
// ".UPLMESSAGE.", three blanks between; "Unknown Response" when neither is there.
QString parseString(const QString& reply);

// The report file for a callsign: Output/lotwreport_<call>.adi, or
// Output/lotwreport.adi without one; the call reduced to letters, digits, "-"
// and "_" ("/" as "-").
QString lotwReportFileName(const QString& callsign);

// What a downloaded report turned out to be.
enum class ReportCheck {
    Complete,     // an ADIF report
    Empty,        // "The file is empty"
    NotAReport,   // a web page (a refused log-on) or a body without a header end
    Failed,       // no answer, an error status, or the file could not be written
};

// Checks a downloaded report file.
ReportCheck checkLoTWReport(const QString& path);

// The requests of the LoTW manager, one at a time, without waiting on the
// user-interface thread. Addresses carry passwords: they are never logged.
class LoTWWeb : public QObject {
    Q_OBJECT
public:
    explicit LoTWWeb(QObject* parent = nullptr);
    ~LoTWWeb() override;

    // Longest silence of a request, in ms.
    void setTimeout(int ms) { timeoutMs_ = ms; }
    bool busy() const { return !reply_.isNull(); }
    // Abandons the request under way (no signal follows).
    void cancel();

    // Sends a signed file; uploaded() follows with parseString's text, or
    // failed() with why.
    bool upload(const QUrl& url, const QString& file);
    // Fetches a report into file (replacing it only with a whole answer of
    // status 200); downloaded() follows with the check of the file.
    bool download(const QUrl& url, const QString& file);

Q_SIGNALS:
    void uploaded(const QString& verdict);
    void downloaded(qv::ReportCheck check, const QString& detail);
    void failed(const QString& why);

private:
    void uploadFinished();
    void downloadFinished();

    QNetworkAccessManager nam_;
    QPointer<QNetworkReply> reply_;
    QSaveFile* target_ = nullptr;
    QString targetPath_;
    bool writeFailed_ = false;
    int timeoutMs_ = 30000;
};

} // namespace qv
