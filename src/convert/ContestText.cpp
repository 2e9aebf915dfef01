/*
 * Stand-alone helpers for contest entry fields; each takes text or numbers and returns a new
 * value, with no state shared between calls. Number reading comes from DecimalText: ReadDecimal
 * accepts a comma or a point, LeadingNumber reads the leading value as Val() does, and
 * RoundHalfEven rounds powers that fall between the tidy label rows.
 */
#include "convert/ContestText.h"

#include "convert/DecimalText.h"

#include <cfloat>
#include <cmath>

namespace qv {

namespace {

bool allDigits(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

struct WattRow {
    double from;
    double to;
    qint16 watts;
};

// Tidy label values for the powers amateurs run; limits inclusive, first row wins.
constexpr WattRow kWattRows[] = {
    {851, 1200, 1000},
    {651, 850, 750},
    {551, 650, 600},
    {451, 550, 500},
    {350, 450, 400},
    {170, 190, 175},
    {191, 250, 175},
    {145, 159, 150},
    {120, 130, 125},
    {76, 84, 80},
    {27, 34, 30},
    {14, 16, 15},
    {8, 13, 10},
};

// 37 dBW is about 5012 W, so larger inputs are taken as watts.
constexpr qint16 kWattsAlready = 37;

} // namespace

// Examples: "59 001" gives Report "59 ", Serial 1, Tail "001" and Exchange empty ("001" when
// locked). "599 NY" gives Exchange and Tail "NY". "59 001 X" stops after the report because more
// than one word follows. A text with no blank is all Report.
ContestExchange SplitExchange(const QString& text, bool lockExchange)
{
    ContestExchange x;
    const QString t = text.trimmed();
    x.Report = t;
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return x;
    x.Report = t.left(blank + 1);
    const QString rest = t.mid(blank + 1).trimmed();
    if (rest.contains(QLatin1Char(' ')))
        return x;
    const std::optional<double> number = ReadDecimal(rest);
    // A number beyond float's range is kept as an exchange word rather than cast.
    if (number && std::fabs(*number) <= FLT_MAX) {
        x.Serial = static_cast<float>(*number);
        if (lockExchange)
            x.Exchange = rest;
    } else {
        x.Exchange = rest;
    }
    x.Tail = rest;
    return x;
}

float StepSerial(float serial, qint16 direction)
{
    if (direction == 0)
        return serial + 1;
    // A fractional serial (typed, not stepped) must not step below 0 either.
    return serial > 1 ? serial - 1 : 0;
}

QString AppendRigData(qint16 kind, const QString& fieldText, const QString& addData)
{
    const QString field = fieldText.trimmed();
    const QString add = addData.trimmed();
    qsizetype width = 0;
    if (kind == 1)
        width = 64;
    else if (kind == 2)
        width = 30;
    else
        return field;
    // With an empty field the final trim leaves only the add-data. The text is cut before it is
    // trimmed, so the result may be shorter than width.
    QString joined = field + QStringLiteral("  ") + add;
    if (joined.size() > width)
        joined.truncate(width);
    return joined.trimmed();
}

qint16 DBWToWatts(qint16 power)
{
    if (power > kWattsAlready)
        return power;
    // Examples: 30 dBW is 1000 W (row 851-1200 gives 1000); 23 dBW is 199.5 W (gives 175); 20 dBW
    // is 100 W, which no row covers, so it is rounded to 100.
    const double w = std::pow(10.0, power / 10.0);
    for (const WattRow& r : kWattRows) {
        if (w >= r.from && w <= r.to)
            return r.watts;
    }
    return static_cast<qint16>(RoundHalfEven(w));
}

QString ContinentName(const QString& code)
{
    static const struct {
        const char* code;
        const char* name;
    } names[] = {
        {"EU", "EUROPE"}, {"AS", "ASIA"}, {"AF", "AFRICA"}, {"NA", "NORTH AMERICA"},
        {"SA", "SOUTH AMERICA"}, {"OC", "OCEANIA"}, {"AN", "ANTARCTICA"},
    };
    for (const auto& n : names) {
        if (code.compare(QLatin1String(n.code), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(n.name);
    }
    return QString();
}

QString CheckValidHHMM(const QString& time)
{
    if (time.size() != 4 || !allDigits(time))
        return QString();
    const int hh = time.left(2).toInt();
    const int mm = time.mid(2).toInt();
    // "2360" and "2400" give empty text.
    return hh <= 23 && mm <= 59 ? time : QString();
}

QString CheckTimeDigits(const QString& time)
{
    if (time.size() != 4)
        return QString();
    // LeadingNumber skips blanks, and only the first and third characters are range-checked below;
    // the second and fourth need only keep the leading number at or below 2359.
    if (LeadingNumber(time) > 2359)
        return QString();
    const QChar first = time[0];
    const QChar third = time[2];
    if (first < QLatin1Char('0') || first > QLatin1Char('2'))
        return QString();
    if (third < QLatin1Char('0') || third > QLatin1Char('5'))
        return QString();
    return time;
}

QString TimeToHHMM(const QString& time)
{
    QString t = time;
    t.remove(QLatin1Char(':'));
    t.remove(QLatin1Char('.'));
    // A decimal-comma keyboard writes 12,30 for 12.30.
    t.remove(QLatin1Char(','));
    if (!allDigits(t))
        return t;
    // Padding only lengthens: "12:30:15" stays the six digits "123015", and empty text comes back
    // empty because it is not all digits.
    while (t.size() < 4)
        t.prepend(QLatin1Char('0'));
    return t;
}

QString FormatHHMM(const QTime& value)
{
    return value.isValid() ? value.toString(QStringLiteral("HHmm")) : QStringLiteral("0000");
}

QString FormatHHMM(const QDateTime& value)
{
    return value.isValid() ? FormatHHMM(value.time()) : QStringLiteral("0000");
}

QString GetMiddleTwo(const QString& text)
{
    return text.size() == 3 ? text.mid(1, 2) : QString();
}

} // namespace qv
