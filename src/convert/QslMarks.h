#pragma once

#include <QDate>
#include <QString>

namespace qv {

// Received-flags from the first word of QSLIn: V LoTW, E eQSL, B bureau, D direct.
struct QSLReceivedFlags {
    bool LoTWReceived = false;
    bool EQSLReceived = false;
    bool BureauReceived = false;
    bool DirectReceived = false;
    bool operator==(const QSLReceivedFlags&) const = default;
};

// Merges a new mark ("B", "D", "E", "Y", "V" or a blank) into a QSL field. The
// field is trimmed and every "YES" in it becomes "Y", written back whatever the
// result. Returns the new field text, or empty text when the field is to stay as
// it is. Dates are written DD/MM/YY; today is the local date of the program's clock.
QString MergeQSLMark(const QString& mark, QString& field);
// "Y" when the field begins with B, D or Y (any case), else "N".
QString QSLSentToADIF(const QString& field);
QSLReceivedFlags GetQSLReceivedFlags(const QString& qslIn);
// 1 when QSLIn begins with B, D or Y (card), plus 2 when it holds a V (LoTW).
int GetConfirmFlags(const QString& qslIn);
// The manager's call after "QSL via " (or "QSL v") in the remarks, else empty text.
QString GetQSLVia(const QString& remarks);
// The card comment between the first "[" and the following "]", trimmed.
QString StripQSLComment(const QString& text);
// The listener's call of a QSLOut listener mark ("L DL1ABC/P" -> "DL1ABC-P",
// at most 9 characters), else empty text.
QString StripListener(const QString& qslOut);

// Whether a text stands for a calendar date by itself (DD/MM/YY, DD/MM/YYYY with
// "/", "-" or "." between, or YYYY-MM-DD).
bool IsDateText(const QString& text);

} // namespace qv
