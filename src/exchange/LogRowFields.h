#pragma once

#include "platform/db/IsoDay.h"
#include "exchange/LogRow.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace qv::logrow {

// The columns of a log row as the exports read it (the 16-field layout).
enum Col { Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn, Remarks, User, QSLIn, QSLOut, Prop,
           Code, QSONo };

inline QVariant at(const LogRow& row, int i)
{
    return i < int(row.size()) ? row[size_t(i)] : QVariant();
}

inline QString text(const LogRow& row, int i)
{
    return at(row, i).toString();
}

// A stored date, whether the driver hands it over as a date, a date-time or ISO text.
inline QDate dateOf(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString();
    if (const auto day = leadingIsoDay(t))
        return *day;
    return QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace qv::logrow
