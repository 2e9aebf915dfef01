#pragma once

#include "convert/ModeTable.h"
#include "online/uploads/UploadTypes.h"

#include <QFile>
#include <QString>

namespace qv::test {

// The modes table of the shipped program folder, which every upload needs.
inline void loadShippedModes()
{
    ModeTable::instance().clear();
    ModeTable::instance().load(QStringLiteral(QV_SEED_DIR "/Data/modes.txt"));
}

inline QByteArray readData(const QString& rel)
{
    QFile f(QStringLiteral(QV_TEST_DATA_DIR "/") + rel);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The QSO the goldens are made of: a call with "/" and remarks holding the
// characters a form body must carry unchanged.
inline UploadQso goldenQso()
{
    UploadQso q;
    q.callsign = QStringLiteral("DL1ABC/P");
    q.date = QDate(2026, 12, 14);
    q.startTime = QStringLiteral("0930");
    q.mhz = 14.025;
    q.mode = QStringLiteral("CW");
    q.reportSent = QStringLiteral("599");
    q.reportRcvd = QStringLiteral("579");
    q.remarks = QStringLiteral("JO31 & p=+5% #1 caf\u00e9");
    q.user = QStringLiteral("Hans");
    q.qslIn = QString();
    q.qslOut = QStringLiteral("B");
    q.prop = QString();
    q.code = QStringLiteral("230");
    return q;
}

// The accounts of every service, with passwords holding the characters a form
// body must escape, all pointed at one base address.
inline UploadAccounts goldenAccounts(const QString& base = QStringLiteral("http://127.0.0.1:8080"))
{
    UploadAccounts a;
    a.eqslUser = QStringLiteral("G4ABC");
    a.eqslPassword = QStringLiteral("pa+ss&w=rd%");
    a.operatorCallsign = QStringLiteral("G4ABC");
    a.hrdLogCallsign = QStringLiteral("G4ABC");
    a.hrdLogCode = QStringLiteral("code+1&x");
    a.qrzLogCallsign = QStringLiteral("G4ABC");
    a.qrzLogKey = QStringLiteral("ABCD-1234");
    a.hamQthCallsign = QStringLiteral("G4ABC");
    a.hamQthPassword = QStringLiteral("ham#qth pw");
    a.qslDeskKey = QStringLiteral("desk-key");
    a.clubLogEmail = QStringLiteral("g4abc@example.org");
    a.clubLogPassword = QStringLiteral("cl&pw");
    a.clubLogApiKey = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
    a.programVersion = QStringLiteral("1.0");
    a.eqslUrl = a.hrdLogUrl = a.qrzLogUrl = a.hamQthUrl = QUrl(base);
    a.qslDeskUrl = QUrl(base + QStringLiteral("/api/v1/"));
    a.clubLogUrl = QUrl(base + QStringLiteral("/realtime.php"));
    return a;
}

} // namespace qv::test
