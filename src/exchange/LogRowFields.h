#pragma once

#include "exchange/LogRow.h"
#include "logdb/StoredQso.h"   // StoredQsoDate, the one reader of a row's Date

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

} // namespace qv::logrow
