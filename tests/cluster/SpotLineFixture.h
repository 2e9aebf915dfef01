#pragma once

#include <QString>

namespace qv::test {

// A spot line in the fixed-column layout nodes send: the call at column 27, the
// comment in columns 40 to 69, the time at 71 and the spotter's locator at 77.
inline QString fixedSpotLine(const QString& spotter, const QString& freq, const QString& call,
                             const QString& comment, const QString& time = QStringLiteral("1234"),
                             const QString& locator = QStringLiteral("JO21"))
{
    QString s = QString(QStringLiteral("DX de ") + spotter + u':').leftJustified(16, u' ');
    s += freq.rightJustified(8, u' ');
    s += QStringLiteral("  ");
    s += call.leftJustified(13, u' ');
    s += comment.leftJustified(30, u' ', true);
    s += u' ' + time + u'Z';
    if (!locator.isEmpty())
        s += u' ' + locator;
    return s;
}

} // namespace qv::test
