/*
 * Converts values to and from the dates the Jet functions work with. parseDate turns a QVariant
 * into a QDateTime and reports whether it carried a date and a time; the QVariant may be a Qt date
 * or time type, a VB day number, or text in one of a fixed list of C-locale formats. dateText
 * writes such a value back in the stored text forms. datePart takes one field out of it by VB's
 * interval letters, including week numbers under three first-week rules. Numbers and date-less
 * times share one day zero.
 */
#include "platform/db/JetFunctions.h"
#include "platform/db/IsoDay.h"

#include <QLocale>

#include <cmath>

namespace qv::jet {

namespace {

// Day numbers count from here: 0 is this day and 1.5 is noon on 31 December 1899. A time with no
// date is also placed on this day.
const QDate kDayZero(1899, 12, 30); // VB's day number 0

// VB's window for two-digit years: 00-29 are 2000-2029, 30-99 are 1930-1999.
QDate fixTwoDigitYear(QDate d, const QString& format)
{
    // Only a format with "yy" but not "yyyy" read two digits. Whatever century Qt chose for them,
    // only the last two digits are kept and windowed again.
    if (!d.isValid() || format.contains(QStringLiteral("yyyy")) || !format.contains(QStringLiteral("yy")))
        return d;
    // For example, "1/2/05" read as 1905 gives yy 5, hence 2005; "1/2/45" gives 1945.
    const int yy = d.year() % 100;
    return QDate(yy < 30 ? 2000 + yy : 1900 + yy, d.month(), d.day());
}

std::optional<QDateTime> fromDayNumber(double days)
{
    // NaN, infinities and numbers outside this range give nullopt instead of an out-of-range date.
    if (!std::isfinite(days) || days < -657434 || days > 2958465) // VB's range: years 100 to 9999
        return std::nullopt;
    // floor, not truncation, so a negative number still splits into a day and a positive fraction:
    // -1.25 is day -2 plus 0.75 of a day, 18:00 on 28 December 1899.
    const double whole = std::floor(days);
    qint64 secs = std::llround((days - whole) * 86400.0);
    QDate d = kDayZero.addDays(qint64(whole));
    // Rounding to whole seconds reaches 86400 for a fraction just under 1 (0.999999), which a
    // QTime cannot hold, so it rolls over to midnight of the next day.
    if (secs >= 86400) {
        d = d.addDays(1);
        secs -= 86400;
    }
    return QDateTime(d, QTime(0, 0).addSecs(int(secs)));
}

// "yyyy-MM-dd" with digits only; an invalid date for any other text.
QDate storedFormDate(const QString& t)
{
    // Only a text of exactly ten characters qualifies, so "2024-03-05 10:00" falls through to the
    // split below and keeps its time.
    if (t.size() != 10)
        return {};
    return leadingIsoDay(t).value_or(QDate());
}

} // namespace

std::optional<QDateTime> parseDate(const QVariant& value, bool allowNumbers, bool* hasDate, bool* hasTime)
{
    // Null out-pointers are aimed at locals so the code below can always write through them; the
    // default answer is a date without a time.
    bool dummyDate, dummyTime;
    if (!hasDate)
        hasDate = &dummyDate;
    if (!hasTime)
        hasTime = &dummyTime;
    *hasDate = true;
    *hasTime = false;
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    // A QDate becomes midnight with no time, a QDateTime keeps both, and a QTime is put on day
    // zero and flagged as having no date.
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        *hasTime = true;
        return value.toDateTime();
    case QMetaType::QTime:
        *hasDate = false;
        *hasTime = true;
        return QDateTime(kDayZero, value.toTime());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        // Numbers are VB day numbers only when the caller allows them. hasTime is set only by a
        // non-zero fraction: 45000.5 gives noon with a time, 45000 gives midnight without one.
        if (!allowNumbers)
            return std::nullopt;
        auto dt = fromDayNumber(value.toDouble());
        if (dt)
            *hasTime = dt->time() != QTime(0, 0);
        return dt;
    }
    default:
        break;
    }

    // Any other type, such as a string, is read through its text.
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The stored form "yyyy-MM-dd", which nearly every date of a log has, read
    // directly; the formats below give it the same answer, slowly.
    if (const QDate stored = storedFormDate(text); stored.isValid())
        return QDateTime(stored, QTime(0, 0));
    // Formats are tried in order and the first valid one wins, so "1/2/2024" is 2 January. The C
    // locale makes month names English whatever the user's locale.
    static const char* dateFormats[] = {"yyyy-MM-dd", "yyyy/M/d", "M/d/yyyy", "M/d/yy", "d-MMM-yyyy", "d-MMM-yy",
                                        "d MMM yyyy", "MMM d, yyyy", "d MMMM yyyy", "MMMM d, yyyy", "d.M.yyyy"};
    static const char* timeFormats[] = {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP"};
    const QLocale c = QLocale::c();

    // A date, then perhaps a time after a space or "T".
    QString datePart = text, timePart;
    // An ISO "T" counts only between two digits, searched from index 8, so "2024-03-05T10:15:00"
    // splits into "2024-03-05" and "10:15:00".
    const qsizetype t = text.indexOf(QLatin1Char('T'), 8);
    if (t > 0 && text.at(t - 1).isDigit() && t + 1 < text.size() && text.at(t + 1).isDigit()) {
        datePart = text.left(t);
        timePart = text.mid(t + 1);
    } else {
        // Otherwise a colon marks a time, and the last space before it ends the date: "March 5,
        // 2024 10:15 AM" gives "March 5, 2024" and "10:15 AM". With no space, the whole text is a
        // time.
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            const qsizetype space = text.lastIndexOf(QLatin1Char(' '), colon);
            if (space >= 0) {
                datePart = text.left(space).trimmed();
                timePart = text.mid(space + 1).trimmed();
            } else {
                datePart.clear();
                timePart = text;
            }
        }
    }

    // A time-only text keeps day zero as its date.
    QDate date = kDayZero;
    if (!datePart.isEmpty()) {
        date = QDate();
        // If no format reads the date part, the whole value fails; an unreadable time part below
        // fails it the same way.
        for (const char* f : dateFormats) {
            const QString format = QString::fromLatin1(f);
            date = fixTwoDigitYear(c.toDate(datePart, format), format);
            if (date.isValid())
                break;
        }
        if (!date.isValid())
            return std::nullopt;
    } else {
        *hasDate = false;
    }
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        time = QTime();
        // ISO times may carry fractions or a zone; keep hours, minutes, seconds.
        QString tp = timePart;
        // "10:15:00.250Z" becomes "10:15:00" before the formats are tried.
        if (tp.endsWith(QLatin1Char('Z')))
            tp.chop(1);
        const qsizetype dot = tp.indexOf(QLatin1Char('.'));
        if (dot > 0)
            tp.truncate(dot);
        for (const char* f : timeFormats) {
            time = c.toTime(tp, QString::fromLatin1(f));
            if (time.isValid())
                break;
        }
        if (!time.isValid())
            return std::nullopt;
        *hasTime = true;
    }
    return QDateTime(date, time);
}

// A time-only value is written as HH:mm:ss and a date-only one as yyyy-MM-dd, otherwise both.
// Passing parseDate's flags turns "10:15" into "10:15:00".
QString dateText(const QDateTime& dt, bool hasDate, bool hasTime)
{
    if (!hasDate)
        return dt.time().toString(QStringLiteral("HH:mm:ss"));
    if (!hasTime)
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<int> datePart(const QString& interval, const QDateTime& dt, int firstDayOfWeek, int firstWeekOfYear)
{
    // The interval is trimmed and case-blind; an unknown one gives nullopt. firstDayOfWeek uses
    // VB's numbering, and anything outside 1-7 means Sunday.
    const QString iv = interval.trimmed().toLower();
    const QDate d = dt.date();
    if (firstDayOfWeek < 1 || firstDayOfWeek > 7)
        firstDayOfWeek = 1;
    // Days since the start of the week: Qt counts Monday=1..Sunday=7, VB Sunday=1..Saturday=7.
    auto sinceWeekStart = [&](QDate day) { return ((day.dayOfWeek() % 7 + 1) - firstDayOfWeek + 7) % 7; };

    if (iv == QLatin1String("yyyy"))
        return d.year();
    // August gives (8 - 1) / 3 + 1 = 3.
    if (iv == QLatin1String("q"))
        return (d.month() - 1) / 3 + 1;
    if (iv == QLatin1String("m"))
        return d.month();
    // "y" is the day of the year, not the year.
    if (iv == QLatin1String("y"))
        return d.dayOfYear();
    if (iv == QLatin1String("d"))
        return d.day();
    // A Wednesday (VB 4) in weeks starting Monday (2) gives (4 - 2 + 7) % 7 + 1 = 3.
    if (iv == QLatin1String("w"))
        return sinceWeekStart(d) + 1;
    if (iv == QLatin1String("h"))
        return dt.time().hour();
    if (iv == QLatin1String("n"))
        return dt.time().minute();
    if (iv == QLatin1String("s"))
        return dt.time().second();
    if (iv == QLatin1String("ww")) {
        // The first day of a year's week one, which may lie in the previous December.
        auto weekOneStart = [&](int year) {
            const QDate jan1(year, 1, 1);
            const int off = sinceWeekStart(jan1);
            switch (firstWeekOfYear) {
            case 2: // the first week with at least four days
                // 1 January 2026 is a Thursday; with Sunday weeks, off is 4, so week one starts on
                // 4 January.
                return off <= 3 ? jan1.addDays(-off) : jan1.addDays(7 - off);
            case 3: // the first full week
                return off == 0 ? jan1 : jan1.addDays(7 - off);
            default: // the week of 1 January
                return jan1.addDays(-off);
            }
        };
        // A day before its year's week one is counted in the previous year's weeks. Under rules 2
        // and 3, a late-December day may already be in next year's week one.
        QDate start = weekOneStart(d.year());
        if (d < start)
            start = weekOneStart(d.year() - 1);
        else if (firstWeekOfYear == 2 || firstWeekOfYear == 3) {
            const QDate next = weekOneStart(d.year() + 1);
            if (d >= next)
                start = next;
        }
        // Whole weeks since the start, plus one: from 4 January, 17 January gives 13 / 7 + 1 = 2.
        return int(start.daysTo(d) / 7) + 1;
    }
    return std::nullopt;
}

} // namespace qv::jet
