#pragma once

#include "exchange/AdifExport.h"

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
    // The stored form "yyyy-MM-dd" read directly: a whole log's export reads
    // each date twice, and the format parser costs many times more.
    if (t.size() >= 10 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-')) {
        int parts[3] = {0, 0, 0};
        const int starts[3] = {0, 5, 8};
        const int lengths[3] = {4, 2, 2};
        bool digits = true;
        for (int p = 0; p < 3 && digits; ++p)
            for (int i = starts[p]; i < starts[p] + lengths[p] && digits; ++i) {
                const char16_t c = t.at(i).unicode();
                digits = c >= u'0' && c <= u'9';
                parts[p] = parts[p] * 10 + (c - u'0');
            }
        if (digits)
            return QDate(parts[0], parts[1], parts[2]);
    }
    return QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace qv::logrow
