/*
 * Builds and steps the text of signal report boxes: a two- or three-digit report, optionally
 * followed by a contest exchange or a zero-padded serial. SplitExchange does the parsing of a box.
 * These functions choose the report a mode gets, step the strength digit and put the text back
 * together.
 */
#include "entry/ReportRules.h"

#include "convert/ContestText.h"

#include <QStringList>

namespace qv {

namespace {
// Pads to at least three digits: 7 gives "007", and 1234 stays "1234".
QString serial000(qint64 serial)
{
    return QString::number(serial).rightJustified(3, QLatin1Char('0'));
}

QString stepped(const QString& report, int serial, const QString& exchange, int delta, bool* ok)
{
    if (ok)
        *ok = true;
    const QString r = report.trimmed();
    if (r.size() != 2 && r.size() != 3)
        return report;
    for (QChar c : r)
        if (!c.isDigit()) {
            if (ok)
                *ok = false;
            return report;
        }
    QString digits = r;
    // The second digit is the strength and is kept within 1..9: "579" stepped up gives "589",
    // "599" stepped up stays "599", and "51" stepped down stays "51".
    const int strength = qBound(1, digits.at(1).digitValue() + delta, 9);
    digits[1] = QChar(u'0' + strength);
    // The blank is added even when nothing follows it, so "57" stepped down with no exchange and a
    // serial of 0 gives "56 ".
    QString out = digits + QLatin1Char(' ');
    if (!exchange.isEmpty() && exchange != QLatin1String("0"))
        out += exchange;
    else if (serial != 0)
        out += serial000(serial);
    return out;
}
} // namespace

bool isPhoneMode(const QString& mode)
{
    static const QStringList phone{"USB", "LSB", "SSB", "AM", "FM", "J3E", "F3E", "A3E"};
    return phone.contains(mode.trimmed(), Qt::CaseInsensitive);
}

QString ReportAdd(const QString& report, int serial, const QString& exchange, bool* ok)
{
    return stepped(report, serial, exchange, +1, ok);
}

QString reportSubtract(const QString& report, int serial, const QString& exchange, bool* ok)
{
    return stepped(report, serial, exchange, -1, ok);
}

QString stepReportText(const QString& text, bool up, bool lockExchange, bool* ok)
{
    const ContestExchange ex = SplitExchange(text, lockExchange);
    const QString report = ex.Report.trimmed();
    bool numeric = false;
    report.toInt(&numeric);
    if (!numeric) {
        *ok = false;
        return text;
    }
    QString exchange;
    int serial = int(ex.Serial);
    // When locked, the exchange text (or else the serial as a plain, unpadded number) is carried
    // over, and the serial itself is not used.
    if (lockExchange) {
        exchange = ex.Exchange.isEmpty() ? QString::number(qint64(ex.Serial)) : ex.Exchange;
        serial = 0;
    }
    return up ? ReportAdd(report, serial, exchange, ok) : reportSubtract(report, serial, exchange, ok);
}

QString quickReport(int digit, bool phone)
{
    if (digit < 2 || digit > 9)
        return {};
    const QChar d(u'0' + digit);
    // Digits 2 to 4 are doubled and 5 to 9 follow a 5, so 3 gives "33" and 8 gives "58"; non-phone
    // modes add a "9".
    const QString two = digit <= 4 ? QString(d) + d : QStringLiteral("5") + d;
    return phone ? two : two + QLatin1Char('9');
}

QString withQuickReport(const QString& boxText, const QString& report)
{
    const QString tail = SplitExchange(boxText).Tail.trimmed();
    return tail.isEmpty() ? report : report + QLatin1Char(' ') + tail;
}

QString defaultReport(const QString& mode)
{
    return isPhoneMode(mode) || mode.trimmed().compare(QLatin1String("Phone"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("59")
        : QStringLiteral("599");
}

QString contestStartExchange(const QString& serialBox, const QString& mode)
{
    const ContestExchange ex = SplitExchange(serialBox);
    // A serial above 1 keeps the box's report followed by the padded serial; a serial of 0 or 1
    // starts again at 001.
    if (ex.Serial > 1)
        return ex.Report + serial000(qint64(ex.Serial));
    return isPhoneMode(mode) ? QStringLiteral("59 001") : QStringLiteral("599 001");
}

QString exchangeForMode(const QString& serialBox, const QString& mode)
{
    const ContestExchange ex = SplitExchange(serialBox);
    return (isPhoneMode(mode) ? QStringLiteral("59 ") : QStringLiteral("599 ")) + serial000(qint64(ex.Serial));
}

} // namespace qv
