#pragma once

#include <QString>
#include <QStringList>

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

// A node's script: whoever logs on is sent one spot of JA1XYZ by DL1ABC on
// freq (kHz), and the line is then held open.
inline QStringList oneSpotScript(const QString& freq)
{
    return {QStringLiteral("EXPECT sh/fdx"),
            QStringLiteral("SEND ") + fixedSpotLine(QStringLiteral("DL1ABC"), freq, QStringLiteral("JA1XYZ"),
                                                    QStringLiteral("CQ"), QStringLiteral("1200"), QString()),
            QStringLiteral("HOLD")};
}

} // namespace qv::test
