/*
 * Translates a VB date format into Qt's letters one character at a time, so the output is as long
 * as the input.
 */
#include "convert/VbDateFormat.h"

namespace qv {

QString VbDateFormatToQt(const QString& vb)
{
    QString out;
    out.reserve(vb.size());
    for (const QChar c : vb) {
        // Both cases of m mean the month; only lowercase n is the minute. So "DD.mmm.YY" gives
        // "dd.MMM.yy", and "N" passes through unchanged.
        if (c == QLatin1Char('m') || c == QLatin1Char('M'))
            out += QLatin1Char('M');
        else if (c == QLatin1Char('n'))
            out += QLatin1Char('m');
        else if (c == QLatin1Char('D'))
            out += QLatin1Char('d');
        else if (c == QLatin1Char('Y'))
            out += QLatin1Char('y');
        else
            out += c;
    }
    return out;
}

} // namespace qv
