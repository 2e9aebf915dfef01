#include "cluster/mail/MailText.h"

#include <QRegularExpression>
#include <QStringList>

namespace qv {

QString mailHeaderText(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return out;
}

QString alertSubject(const QString& header, const SpotAlert& a, int number)
{
    return mailHeaderText(header + QLatin1Char(' ') + a.call + QLatin1Char(' ') + a.kHz + QLatin1Char(' ') + a.time
                          + QStringLiteral(" #") + QString::number(number));
}

QString alertBody(const SpotAlert& a, const QString& ownCall)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString spot = a.kHz + QLatin1Char(' ') + a.call + QLatin1Char(' ') + a.time + QLatin1Char(' ') + a.spotter
        + QLatin1Char(' ') + a.info + QLatin1Char(' ') + a.country;
    return mailHeaderText(a.reason) + crlf + crlf + mailHeaderText(spot) + crlf + crlf + QStringLiteral("From: ")
        + mailHeaderText(ownCall);
}

QByteArray smtpMessageData(const QString& from, const QString& to, const QString& timeText, const QString& subject,
                           const QString& body)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("From: <") + mailHeaderText(from).trimmed() + QLatin1Char('>') + crlf
        + QStringLiteral("To: <") + mailHeaderText(to).trimmed() + QLatin1Char('>') + crlf + QStringLiteral("Time: ")
        + mailHeaderText(timeText) + crlf + QStringLiteral("Subject: ") + mailHeaderText(subject) + crlf
        + QStringLiteral("MIME-Version: 1.0") + crlf + QStringLiteral("Content-Type: text/plain; charset=UTF-8") + crlf
        + crlf;
    // Every line break of the body is CR LF, and a line that begins with a
    // dot gets another, so no line of it can end the message early.
    const QStringList lines = QString(body).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& line : lines)
        text += (line.startsWith(QLatin1Char('.')) ? QStringLiteral(".") + line : line) + crlf;
    text += crlf + QStringLiteral(".") + crlf;
    return text.toUtf8();
}

} // namespace qv
