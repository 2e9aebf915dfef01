#pragma once

#include <QString>

namespace qv {

// The fifteen bound boxes of the entry window and the log fields they show, in
// the log table's order (QSONo has no box).
namespace QsoField {
enum : int {
    Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn, Remarks, User, QSLIn, QSLOut, Prop, Code,
    Count
};
}

// The log field a box is bound to ("Callsign", "Date", ...).
QString qsoFieldName(int field);
// The box's object name ("CallsignText", "DateText", ...).
QString qsoControlName(int field);
// The caption label of the box (Loglabel 0..13; the code box has none).
QString qsoFieldCaption(int field);

// The entry window's QSL boxes take at most 12 characters whatever the table's width.
inline constexpr int QslBoxMaxLength = 12;

} // namespace qv
