#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace qv {

// A synchronous HTTP GET: the body of a successful reply, nothing on any failure.
class HttpGetter {
public:
    virtual ~HttpGetter() = default;
    virtual std::optional<QByteArray> get(const QUrl& url) = 0;
};

// The real one: QNetworkAccessManager in a nested event loop with a time-out.
class NetworkHttpGetter : public HttpGetter {
public:
    explicit NetworkHttpGetter(int timeoutMs = 15000) : timeoutMs_(timeoutMs) {}
    std::optional<QByteArray> get(const QUrl& url) override;

private:
    int timeoutMs_;
};

// The Club Log entity service: its address and application key come from the
// settings ([USER] ClublogDXCCURL, stored with "\" for "/", defaulting to the
// public service; [USER] ClublogAPIKey, empty until the operator enters it).
struct ClubLogService {
    QUrl dxccUrl;
    QString apiKey;

    static QString defaultDxccUrl() { return QStringLiteral("https://clublog.org/dxcc"); }
    // Read from the settings store at the moment of the query.
    static ClubLogService fromSettings();
};

// The request GetClubLogEntity sends (values percent-encoded by QUrlQuery).
QUrl clubLogEntityUrl(const ClubLogService& service, const QString& callsign, const QDate& qsoDate,
                      const QString& startTime);

// The entity number Club Log reports for the callsign at that moment (start
// time "HHMM"), or 0 on any failure or a reply above 900. Without a key, or
// with an address that is not http(s), nothing is sent and the answer is 0.
int GetClubLogEntity(const QString& callsign, const QDate& qsoDate, const QString& startTime);

} // namespace qv
