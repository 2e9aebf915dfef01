#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace qv {

// The LoTW host. The three addresses are settings made from it; their
// placeholders "xxxx" and "zzzz" stand for the user name and the password.
inline constexpr const char kLoTWHost[] = "https://lotw.arrl.org";
QString defaultLoTWLogOnAddress();
QString defaultLoTWReportAddress();
QString defaultLoTWUploadAddress();

// A stored address as the operator sees it: "\" back to "/"; empty, or naming
// the former LoTW host, gives the default.
QString lotwAddressFromStore(const QString& stored, const QString& defaultAddress);
QString lotwAddressForStore(const QString& shown);

// The report query: the stored report address with the query keys for the
// confirmations since the last one taken (one second on) or all of them, the
// own call when one is given, and the user name and password in place of the
// placeholders. Every value is percent-encoded; nothing else changes the
// address. An invalid URL when the address is no allowed one (HTTPS, or HTTP
// to this computer).
struct LoTWReportQuery {
    QString address;          // txtDownloadURL
    QString user;
    QString password;
    QDateTime lastQsl;        // invalid: all confirmations
    QString ownCall;          // empty: every own call
};
QUrl lotwReportUrl(const LoTWReportQuery& q);

// The last-QSL text as LoTW writes it ("YYYY-MM-DD HH:MM:SS", or a date).
QDateTime lotwDateTime(const QString& text);

// The upload address: the stored one without the placeholder keys (the signed
// file carries who sent it; no password goes along).
QUrl lotwUploadUrl(const QString& address);

// The log-on page of the host, without any credentials.
QUrl lotwLogOnPage(const QString& address);
// The certificate request page of the host.
QUrl lotwCertificatePage(const QString& address);

} // namespace qv
