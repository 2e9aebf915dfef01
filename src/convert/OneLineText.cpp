/*
 * Works on a copy, swapping each control character and line or paragraph separator for one blank.
 */
#include "convert/OneLineText.h"

namespace qv {

QString oneLineText(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return out;
}

} // namespace qv
