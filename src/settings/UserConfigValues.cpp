/*
 * Converts settings-file texts to numbers, dates and flags, and flags back to text. toWhole builds
 * on toNumber, and both raise QvError when they fail. toDate tries the fixed date-time forms, then
 * the date-only forms, then the system's short date format, and passes two-digit-year results
 * through twoDigitYearWindow. Dates signal failure with an invalid value, and leadingNumber with
 * zero.
 */
#include "settings/UserConfigValues.h"

#include "settings/ErrorTrap.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace qv::userconfig {

double toNumber(const QString& text)
{
    QString t = text.trimmed();
    // Both ',' and '.' become a decimal point, so "1,5" and "1.5" both give 1.5.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw QvError(13, QStringLiteral("Type mismatch"));
    return v;
}

int toWhole(const QString& text)
{
    const double v = toNumber(text);
    const double r = std::nearbyint(v);   // default rounding mode: halves to even
    // The range test is on the rounded value: "32767.4" passes as 32767, but "32767.5" rounds to
    // 32768 and overflows.
    if (r < -32768 || r > 32767)
        throw QvError(6, QStringLiteral("Overflow"));
    return static_cast<int>(r);
}

double leadingNumber(const QString& text)
{
    // Leading blanks, an optional sign, digits with an optional fraction or a bare fraction, then
    // an optional exponent; ".5e2x" gives 50.
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?)"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QDateTime zeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

QDateTime toDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Forms with a time keep that time; the first form that parses wins.
    static const char* const dateTimeForms[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "dd/MM/yyyy HH:mm:ss",
                                                "dd/MM/yyyy HH:mm"};
    for (const char* f : dateTimeForms) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    static const char* const dateForms[] = {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy", "dd.MM.yyyy", "d.M.yyyy",
                                            "dd-MM-yyyy", "dd/MM/yy", "yyyy/MM/dd", "d MMM yyyy", "dd MMM yyyy"};
    for (const char* f : dateForms) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            return QDateTime(twoDigitYearWindow(d, QString::fromLatin1(f)), QTime(0, 0));
        }
    }
    const QDate sys = QLocale::system().toDate(t, QLocale::ShortFormat);
    if (sys.isValid())
        return QDateTime(twoDigitYearWindow(sys, QLocale::system().dateFormat(QLocale::ShortFormat)), QTime(0, 0));
    return {};
}

QDate twoDigitYearWindow(const QDate& date, const QString& qtFormat)
{
    // Every "yyyy" format also contains "yy", so the third test leaves four-digit years unchanged.
    if (!date.isValid() || !qtFormat.contains(QLatin1String("yy")) || qtFormat.contains(QLatin1String("yyyy")))
        return date;
    // Adding 100 before the second modulo keeps yy in 0..99 for any year; 1926 gives 26 and so
    // 2026.
    const int yy = ((date.year() % 100) + 100) % 100;
    return QDate(yy < 30 ? 2000 + yy : 1900 + yy, date.month(), date.day());
}

QString boolText(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }
QString stateText(bool down) { return down ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace qv::userconfig
