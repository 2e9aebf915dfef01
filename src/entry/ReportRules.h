#pragma once

#include <QString>

namespace qv {

// Signal reports and the contest exchange behind them ("599 001", "59 ON").

// "USB", "LSB", "SSB", "AM", "FM", "J3E", "F3E", "A3E" in any case.
bool isPhoneMode(const QString& mode);

// The strength digit one up (at most 9) or one down (at least 1), then a blank and
// the exchange (unless empty or "0"), else the serial as "000" (unless 0). A report
// of other than 2 or 3 characters comes back unchanged; a non-digit among them is
// refused (std::nullopt is not used: the report comes back unchanged and ok is false).
QString ReportAdd(const QString& report, int serial, const QString& exchange, bool* ok = nullptr);
QString reportSubtract(const QString& report, int serial, const QString& exchange, bool* ok = nullptr);

// A report box stepped by the window's plus or minus keys: the box's new text.
// ok is false when its report part is not a number (the box keeps its text).
QString stepReportText(const QString& text, bool up, bool lockExchange, bool* ok);

// The quick report of Ctrl + a number pad digit (2 to 9): "339"/"33", "579"/"57";
// empty for other digits.
QString quickReport(int digit, bool phone);
// The quick report put in front of a box's tail ("599 012" + digit 4 -> "449 012").
QString withQuickReport(const QString& boxText, const QString& report);

// The default reports of the fill modes: "59" for a phone mode (or "Phone"), else "599".
QString defaultReport(const QString& mode);

// The exchange to send rebuilt when a contest mode starts: the box's own text when
// its serial is above 1, else "59 001" (phone mode) or "599 001".
QString contestStartExchange(const QString& serialBox, const QString& mode);
// The exchange to send after a mode change: "599 " or "59 " and the serial as "000".
QString exchangeForMode(const QString& serialBox, const QString& mode);

} // namespace qv
