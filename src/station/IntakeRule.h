#pragma once

#include "logdb/QsoRule.h"

#include <QDate>
#include <QString>

namespace qv {

class IntakeEntry;

// The parts of a QSO from another program that the one rule of a whole QSO
// judges, in the texts the entry window's boxes take. Every intake reads them
// first, asks the rule, and only for a whole QSO fills the boxes from them:
// what was judged is what the entry window's save stores.
struct IntakeQso {
    QString call;
    QDate date;         // the day, when the sender's date could be read
    QString dateText;   // the date as sent, for the words when it is none
    QString sTime;
    QString eTime;
    QString band;       // the Band box's text (MHz); empty for no frequency
    QString mode;       // the log's mode, or the mode as sent when the table knows none
};

namespace intake {

// Makes the QSO what the entry window would store (the call upper case, the
// mode spelled as the operator's mode list spells it, the date as the date box
// gives it back) and asks the one rule.
QsoRuleVerdict judge(const IntakeEntry& entry, IntakeQso& qso);
// Asks the rule of a QSO as it arrives, before it takes the intakes' road: one
// that breaks the rule is refused at once (told, and kept in the error log),
// not after the QSOs waiting before it. The rule's words; empty when the QSO
// goes on, as while the entry window is not loaded (the QSO is judged again
// when it reaches the window).
QString refuseOnArrival(IntakeEntry* entry, IntakeQso qso, const QString& source, const QString& label);
// Puts the judged parts into the entry window's boxes.
void fillJudged(IntakeEntry& entry, const IntakeQso& qso);
// The Band box's text for a frequency (MHz): its band alone when the intake is
// set to log bands and the frequency lies in one; empty when there is none.
QString bandText(double mhz, bool bandOnly);
// The log's mode for a received mode; the mode as sent when the mode table
// knows none, so the rule's words name it.
QString ruleMode(const QString& sent);

} // namespace intake

} // namespace qv
