#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace qv {

// One callsign exception of the Club Log country file (cty.xml), as the prefix
// database manager merges it.
struct ClubLogException {
    QString record;   // the record reference
    QString call;
    QString entity;   // shown only
    int adif = 0;     // the entity code; 0 when the text is no number
    QString cqz;
    QString cont;
    QDateTime start;  // 1945-01-01 when the file gives none
    QDateTime end;    // 2050-01-01 when the file gives none
};

// The validity of an element: "2020-01-31T12:00:00+00:00" read as date and
// time, the zone dropped. An empty text gives the open end's date (1945-01-01
// 00:00:00 for a start, 2050-01-01 23:59:59 for an end); a date that is no date
// ("2020-13-45T...") gives an invalid QDateTime.
QDateTime clubLogValidity(const QString& text, bool isEnd);

struct ClubLogExceptionFile {
    std::vector<ClubLogException> exceptions;
    QString parseError;     // empty when the file was read; else the parser's words
    QString parseTitle;     // "Error: <code> : <reason>" with line and position, as the manager shows it
};

// Every exception element of the file, in document order.
ClubLogExceptionFile readClubLogExceptions(const QString& path);

} // namespace qv
