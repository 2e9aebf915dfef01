/*
 * Builds the text of an alert mail: its subject line, its body, and the DATA section that carries
 * both to the server. Values from the spot and the options pass through oneLineText before they
 * are joined, so only the CR LF breaks added here shape the message.
 */
#include "cluster/mail/MailText.h"

#include "convert/OneLineText.h"

#include <QRegularExpression>
#include <QStringList>

namespace qv {

QString alertSubject(const QString& header, const SpotAlert& a, int number)
{
    // Example: header "DX", call "K1ABC", kHz "14025", time "1234" and number 3 give "DX K1ABC
    // 14025 1234 #3".
    return oneLineText(header + QLatin1Char(' ') + a.call + QLatin1Char(' ') + a.kHz + QLatin1Char(' ') + a.time
                          + QStringLiteral(" #") + QString::number(number));
}

QString alertBody(const SpotAlert& a, const QString& ownCall)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString spot = a.kHz + QLatin1Char(' ') + a.call + QLatin1Char(' ') + a.time + QLatin1Char(' ') + a.spotter
        + QLatin1Char(' ') + a.info + QLatin1Char(' ') + a.country;
    return oneLineText(a.reason) + crlf + crlf + oneLineText(spot) + crlf + crlf + QStringLiteral("From: ")
        + oneLineText(ownCall);
}

QByteArray smtpMessageData(const QString& from, const QString& to, const QString& timeText, const QString& subject,
                           const QString& body)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("From: <") + oneLineText(from).trimmed() + QLatin1Char('>') + crlf
        + QStringLiteral("To: <") + oneLineText(to).trimmed() + QLatin1Char('>') + crlf + QStringLiteral("Time: ")
        + oneLineText(timeText) + crlf + QStringLiteral("Subject: ") + oneLineText(subject) + crlf
        + QStringLiteral("MIME-Version: 1.0") + crlf + QStringLiteral("Content-Type: text/plain; charset=UTF-8") + crlf
        + crlf;
    // Every line break of the body is CR LF, and a line that begins with a
    // dot gets another, so no line of it can end the message early.
    const QStringList lines = QString(body).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& line : lines)
        text += (line.startsWith(QLatin1Char('.')) ? QStringLiteral(".") + line : line) + crlf;
    // After the last body line's CR LF this adds an empty line and then the lone dot that ends
    // DATA; body "a" ends as "a\r\n\r\n.\r\n".
    text += crlf + QStringLiteral(".") + crlf;
    // UTF-8 bytes, matching the charset named in the Content-Type header.
    return text.toUtf8();
}

} // namespace qv
