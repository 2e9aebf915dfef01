#pragma once

// What the QSO-roads tests read of the log folder after each road: the stored
// QSOs of the .LOG file, each judged by the one rule of a whole QSO, and the
// slots of the award registers (DXCC.MDB, WAE.MDB, VHF.MDB), each matched to
// the stored QSO that backs it.
//
// The program runs on the test's thread. A read that waited on a lock the
// program holds would hold the program too (it cannot commit while the test
// sleeps in SQLite's busy wait), so every read here opens without a busy
// wait, and a file found locked is read again once the program has run its
// events, up to a bound; then the read fails the road and says why.
#include "convert/BandPlans.h"
#include "convert/ModeConversions.h"
#include "logdb/QsoRule.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace qv::test {

// The rows of a query on the file, read as soon as the program leaves the file
// unlocked (within boundMs); nullopt, with the reason in error, when it never did.
inline std::optional<std::vector<QVariantList>> readRowsWhenFree(const QString& path, const QString& sql,
                                                                 const QVariantList& binds, QString* error,
                                                                 int boundMs = 20000)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QDir::toNativeSeparators(path) + QStringLiteral(": no such file");
        return std::nullopt;
    }
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int busy = Database::busyTimeout();
        try {
            Database::setBusyTimeout(0);
            auto db = Database::open(path, Database::Mode::ReadOnly);
            Database::setBusyTimeout(busy);
            QSqlQuery q = db->exec(sql, binds);
            std::vector<QVariantList> rows;
            while (q.next()) {
                QVariantList row;
                for (int c = 0; c < q.record().count(); ++c)
                    row << q.value(c);
                rows.push_back(row);
            }
            if (q.lastError().isValid())
                throw QvError(0, q.lastError().text());
            return rows;
        } catch (const QvError& e) {
            Database::setBusyTimeout(busy);
            if (error)
                *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + e.description();
        }
        if (clock.elapsed() > boundMs)
            return std::nullopt;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// The rows of the query, or a failure of the running test (its reason given)
// and no rows.
inline std::vector<QVariantList> readRows(const QString& path, const QString& sql, const QVariantList& binds = {})
{
    QString error;
    auto rows = readRowsWhenFree(path, sql, binds, &error);
    if (!rows) {
        ADD_FAILURE() << "the file could not be read (missing, or locked all along): " << error.toStdString();
        return {};
    }
    return *rows;
}

inline QVariant readScalar(const QString& path, const QString& sql, const QVariantList& binds = {})
{
    const auto rows = readRows(path, sql, binds);
    return rows.empty() || rows.front().isEmpty() ? QVariant() : rows.front().front();
}

// A row of the log as stored.
struct StoredQso {
    qint64 number = 0;   // QSONo
    QString call;
    QString dateText;
    QString sTime;
    QString eTime;
    double band = 0;
    QString bandText;
    QString mode;
    int code = 0;
    QString remarks;
    QString user;

    QDate date() const { return QDate::fromString(dateText.left(10), QStringLiteral("yyyy-MM-dd")); }
    // The rule's words for the row as stored (empty when it is whole); a
    // stored call must already be as the log stores it (upper case, trimmed).
    QString brokenRule() const
    {
        QsoRuleInput in;
        in.call = call;
        in.date = date();
        in.dateText = dateText;
        in.sTime = sTime;
        in.eTime = eTime;
        in.bandMHz = band;
        in.bandText = bandText;
        in.mode = mode;
        const QsoRuleVerdict verdict = CheckWholeQso(in);
        if (!verdict.whole())
            return verdict.words;
        if (call != RuleCallsign(call))
            return QStringLiteral("call \"") + call + QStringLiteral("\" is not stored as the log stores calls");
        return {};
    }
    std::string describe() const
    {
        return QStringLiteral("#%1 %2 %3 %4 %5 %6")
            .arg(number)
            .arg(call, dateText.left(10), sTime, bandText, mode)
            .toStdString();
    }
};

inline std::vector<StoredQso> readStoredQsos(const QString& logPath)
{
    std::vector<StoredQso> qsos;
    const auto rows = readRows(logPath, QStringLiteral(
        "SELECT QSONo, coalesce(Callsign, ''), coalesce(Date, ''), coalesce(STime, ''), coalesce(ETime, ''), "
        "coalesce(Band, 0), coalesce(CAST(Band AS TEXT), ''), coalesce(Mode, ''), coalesce(Code, 0), "
        "coalesce(Remarks, ''), coalesce(User, '') FROM LOG ORDER BY QSONo"));
    for (const QVariantList& r : rows) {
        StoredQso q;
        q.number = r.at(0).toLongLong();
        q.call = r.at(1).toString();
        q.dateText = r.at(2).toString();
        q.sTime = r.at(3).toString();
        q.eTime = r.at(4).toString();
        q.band = r.at(5).toDouble();
        q.bandText = r.at(6).toString();
        q.mode = r.at(7).toString();
        q.code = int(r.at(8).toDouble());
        q.remarks = r.at(9).toString();
        q.user = r.at(10).toString();
        qsos.push_back(q);
    }
    return qsos;
}

// A slot of an award register: what it counts as worked.
struct RegisterSlot {
    QString file;     // DXCC.MDB, WAE.MDB, VHF.MDB
    QString call;
    double band = 0;
    QString mode;
    int code = 0;     // the entity (DXCC, WAE: its code; WAE's regions add 1000)
    QString locator;  // VHF: the square

    std::string describe() const
    {
        return QStringLiteral("%1 slot %2 %3 MHz %4 %5")
            .arg(file, call, QString::number(band, 'g', 10), mode.trimmed(),
                 locator.isEmpty() ? QStringLiteral("entity ") + QString::number(code) : locator)
            .toStdString();
    }

    // Backed by the stored QSO: the same call, band, mode and entity. A slot
    // keeps the band as the band plan names it (14 for 14.2), the mode as the
    // award counts it (SSB for USB; a mode padded with a blank), the entity
    // by its code, a square as the first four letters of the QSO's locator.
    bool backedBy(const StoredQso& q) const
    {
        if (call.trimmed().compare(q.call.trimmed(), Qt::CaseInsensitive) != 0)
            return false;
        const auto same = [](double a, double b) { return std::fabs(a - b) < 1e-3; };
        if (!same(band, q.band) && !same(band, GetBandFromFreq(q.band)))
            return false;
        const QString m = mode.trimmed();
        bool modeOk = false;
        for (const QString& spelling : {q.mode, GetAwardModeField(q.mode), GetAwardMode(q.mode)})
            modeOk = modeOk || m.compare(spelling.trimmed(), Qt::CaseInsensitive) == 0;
        if (!modeOk)
            return false;
        if (!locator.isEmpty())
            return QString(q.remarks + QLatin1Char(' ') + q.user).contains(locator.trimmed().left(4), Qt::CaseInsensitive);
        return code == q.code || (file == QLatin1String("WAE.MDB") && code - 1000 == q.code);
    }
};

// The slots of the log folder's DXCC, WAE and VHF registers (those present).
inline std::vector<RegisterSlot> readRegisterSlots(const QString& logFolder)
{
    std::vector<RegisterSlot> slots;
    const QDir dir(logFolder);
    for (const char* name : {"DXCC.MDB", "WAE.MDB", "VHF.MDB"}) {
        const QStringList found = dir.entryList({QString::fromLatin1(name)}, QDir::Files);
        if (found.isEmpty())
            continue;
        const bool vhf = qstrcmp(name, "VHF.MDB") == 0;
        const QString sql = vhf ? QStringLiteral("SELECT Callsign, Band, Mode, 0, Locator FROM Worked")
                                : QStringLiteral("SELECT Callsign, Band, Mode, Code, '' FROM Worked");
        for (const QVariantList& r : readRows(dir.filePath(found.front()), sql)) {
            if (r.at(0).toString().trimmed().isEmpty())
                continue;
            RegisterSlot s;
            s.file = QString::fromLatin1(name);
            s.call = r.at(0).toString();
            s.band = r.at(1).toDouble();
            s.mode = r.at(2).toString();
            s.code = int(r.at(3).toDouble());
            s.locator = r.at(4).toString();
            slots.push_back(s);
        }
    }
    return slots;
}

} // namespace qv::test
