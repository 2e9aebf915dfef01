#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace qv {

struct QsoValues;

// The six real-time upload services, in the order a save tries them.
enum class UploadService { Eqsl = 0, HrdLog, QrzLog, HamQth, QslDesk, ClubLog };
inline constexpr int UploadServiceCount = 6;

// One saved QSO as the uploads read it from the entry window's boxes.
struct UploadQso {
    QString callsign;   // as the log stores it: trimmed, upper case
    QDate date;
    QString dateText;   // the date as the box gave it, for the rule's words
    QString startTime, endTime;
    double mhz = 0;
    QString bandText;   // the band as the box gave it
    QString mode, power, reportSent, reportRcvd, remarks, user, qslIn, qslOut, prop, code;

    static UploadQso fromBoxes(const QsoValues& v);
};

// The accounts and addresses a request is built with. The secrets are read from
// the secret store when a request is about to go out and never kept elsewhere.
struct UploadAccounts {
    QString eqslUser, eqslPassword;
    bool eqslStationAccounts = false;
    QString stationCallsign, operatorCallsign;
    QString hrdLogCallsign, hrdLogCode;
    QString qrzLogCallsign, qrzLogKey;
    QString hamQthCallsign, hamQthPassword;
    QString qslDeskKey;
    QString clubLogEmail, clubLogPassword, clubLogApiKey;
    QString programVersion;   // "major.minor"

    QUrl eqslUrl, hrdLogUrl, qrzLogUrl, hamQthUrl, qslDeskUrl, clubLogUrl;
};

// One HTTP request, ready to send.
struct HttpRequest {
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
    void addHeader(const QByteArray& name, const QByteArray& value) { headers.append(qMakePair(name, value)); }
};

// What a reply does to the message line and the log.
struct UploadOutcome {
    bool setCaption = false;   // false: the caption stays as it was
    QString caption;
    bool red = false;
    bool colourSet = false;    // false: the colour stays as it was
    bool show = true;          // make the line visible
    bool markEqsl = false;     // eQSL accepted the QSO: add the "E" mark
    QString messageBox;        // shown to the operator when not empty
    QString errorLog;          // error-log label (written while error logging is on)
    // false: not an answer the service gives (a proxy's page, an empty or cut
    // reply): the upload stays in the outbox and goes again later.
    bool understood = true;
    // The service holds the QSO (taken now, or already there): a note on the
    // message line, never a question over the QSO being typed.
    bool accepted = false;
};

} // namespace qv
