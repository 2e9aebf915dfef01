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

} // namespace qv::test
