#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

// What makes a QSO whole. Every door to the log asks this one rule of the
// whole QSO before it stores or changes a row (the entry window's save and the
// edit of a stored QSO, the save a reload asks for, every intake, the import,
// the bulk edits), and every export asks it of each stored row before it
// writes one: a row that breaks it is skipped and listed, never written half.
//
// A QSO is whole when it has
// - a call of callsign characters (letters, digits and "/"), stored upper case;
// - a valid date, in the years 1900 to 2100;
// - a start time of HHMM or HHMMSS within 0000-2359, and an end time of the
//   same form when one is given;
// - a band that is a frequency inside a band plan (the one the ADIF BAND
//   field is written from);
// - a mode the mode table knows (its own modes and the emission designators
//   the table's conversions read, A1A for CW and the like).
struct QsoRuleInput {
    QString call;
    QDate date;
    QString dateText;   // the date as given, for the words when it is no date
    QString sTime;
    QString eTime;
    double bandMHz = 0;
    QString bandText;   // the band as given, for the words when it is no number
    QString mode;
};

inline constexpr int kQsoFirstYear = 1900;
inline constexpr int kQsoLastYear = 2100;

enum class QsoRuleField { None, Callsign, Date, STime, ETime, Band, Mode };

struct QsoRuleVerdict {
    QsoRuleField field = QsoRuleField::None;
    // The rule's own words, the same at every door: "20 MHz is in no band",
    // "WIBBLE is not in the mode table".
    QString words;
    bool whole() const { return field == QsoRuleField::None; }
};

// The first part of the QSO that breaks the rule, in the order call, date,
// start time, end time, band, mode; whole() when none does. The call is judged
// as it would be stored (trimmed, upper case).
QsoRuleVerdict CheckWholeQso(const QsoRuleInput& qso);
// Every part of the QSO that breaks the rule, in that order, each in the
// rule's words (the first is CheckWholeQso's); empty when the QSO is whole.
QList<QsoRuleVerdict> QsoRuleBreaks(const QsoRuleInput& qso);

// The call as the log stores it: trimmed, upper case.
QString RuleCallsign(const QString& call);
// A stored call: letters, digits and "/", at least one letter or digit.
bool IsCallsignText(const QString& call);
// HHMM or HHMMSS, a time of the day.
bool IsQsoTime(const QString& time);
// A frequency (MHz) inside a band of the plan the ADIF BAND field comes from.
bool IsBandFrequency(double mhz);
// A mode the mode table knows, without regard to case.
bool IsKnownMode(const QString& mode);

// The spelling of a mode to store when the operator's mode list names it
// otherwise: "CW" where the list says "A1A" stores "A1A", as the rig hand-over
// does; "A1A" where the list says "CW" stores "CW". A mode the list holds, or
// one with no other spelling in the list, is returned as given (upper case).
QString ModeAsListed(const QString& mode, const QStringList& list);

} // namespace qv
