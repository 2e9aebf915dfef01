/*
 * Turns the current local time into the frame's clock texts. UTC is found by treating the local
 * wall time as if it were UTC and adding an offset in minutes: the user's offset text when it
 * gives non-zero hours, otherwise offsetMinutes_, which starts as the system bias and is read
 * again at each full hour through utcTimeChanged. tick stores a non-zero user offset into
 * offsetMinutes_, while utcNow only uses it. The other station's time is the UTC time plus
 * dxOffset_ minutes.
 */
#include "mainwindow/UtcClock.h"

#include "platform/Clock.h"
#include "platform/TimeZoneBias.h"

#include <QLocale>

namespace qv {

namespace {
// Local time with the system's short date or the long form; "AP" gives AM/PM.
QString amPm(const QTime& t)
{
    return QLocale::c().toString(t, QStringLiteral("h:mm AP"));
}
} // namespace

int UtcClock::systemBiasMinutes()
{
    return systemUtcBiasMinutes();
}

double UtcClock::offsetHours(const QString& text)
{
    QString t = text.trimmed();
    // A comma is taken as the decimal point: "0,5" gives 0.5 hours, that is 30 minutes; unparsable
    // text gives 0.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

QDateTime UtcClock::utcNow() const
{
    const QDateTime local = Clock::nowLocal();
    // The same wall time labelled UTC, so addSecs is plain arithmetic with no time-zone
    // conversion.
    const QDateTime naiveLocal(local.date(), local.time(), Qt::UTC);
    const double hours = offsetHours(userOffset_);
    // For example "5.5" gives qRound(330.0) = 330 minutes; "0" or empty falls back to the stored
    // offset.
    const int minutes = hours != 0.0 ? qRound(hours * 60.0) : offsetMinutes_;
    return naiveLocal.addSecs(qint64(minutes) * 60);
}

UtcClock::Labels UtcClock::tick()
{
    Labels out;
    const QDateTime local = Clock::nowLocal();
    const QDateTime naiveLocal(local.date(), local.time(), Qt::UTC);
    out.DateLabel = amPm(local.time()) + QStringLiteral("   ")
                    + QLocale::c().toString(local.date(), QStringLiteral("dddd, dd MMMM, yyyy"));

    const double hours = offsetHours(userOffset_);
    if (hours != 0.0)
        offsetMinutes_ = qRound(hours * 60.0);

    const QDateTime utc = naiveLocal.addSecs(qint64(offsetMinutes_) * 60);
    out.UTCTime = utc.toString(QStringLiteral("HH:mm"));
    // The date uses the system locale's short form, while the other texts use the fixed C locale.
    out.UTCDate = QLocale::system().toString(utc.date(), QLocale::ShortFormat);
    if (localTimeVisible_)
        out.localtime = amPm(utc.addSecs(qint64(dxOffset_) * 60).time());
    return out;
}

void UtcClock::utcTimeChanged(const QString& utcTime)
{
    // At each "HH:00" text the bias is read again, so a daylight-saving change shows within the
    // hour; a non-zero user offset still replaces it at the next tick.
    if (utcTime.endsWith(QLatin1String(":00")))
        offsetMinutes_ = systemBiasMinutes();
}

} // namespace qv
