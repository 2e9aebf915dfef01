/*
 * Checks a QSO's fields against the rule of a whole QSO and puts each break into words.
 * QsoRuleBreaks walks call, date, start time, end time, band and mode in that order, using
 * RuleCallsign, IsCallsignText, IsQsoTime, IsBandFrequency and IsKnownMode, and CheckWholeQso
 * keeps only the first break it finds. Band and mode are judged by the conversion code's band plan
 * (GetADIFBand) and mode table (GetADIFMode). ModeAsListed stands apart from the check: it picks
 * the spelling of a mode that an operator's list uses, trying the conversions between mode and
 * emission.
 */
#include "logdb/QsoRule.h"

#include "convert/BandPlans.h"
#include "convert/ModeConversions.h"

namespace qv {

namespace {

// Only the ASCII digits 0-9 count, and an empty text passes, so callers check the length first.
bool allDigits(const QString& text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A value as the words quote it: short, on one line.
QString quoted(const QString& text)
{
    // The text is trimmed and cut to 20 characters, then each control character (below 0x20, or
    // DEL) becomes a space so the words stay on one line: "  AB\tC  " comes out as "AB C" in
    // double quotes.
    QString t = text.trimmed().left(20);
    for (QChar& c : t) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString bandWords(const QsoRuleInput& q)
{
    // A positive frequency that reaches here lies outside every band; 'g' with 10 digits prints 20
    // as "20" and 14.35 as "14.35".
    if (q.bandMHz > 0)
        return QString::number(q.bandMHz, 'g', 10) + QStringLiteral(" MHz is in no band");
    // With no frequency, the given text tells an empty band apart from text that is no number.
    if (q.bandText.trimmed().isEmpty())
        return QStringLiteral("no band");
    return quoted(q.bandText) + QStringLiteral(" is no band");
}

} // namespace

QString RuleCallsign(const QString& call)
{
    return call.trimmed().toUpper();
}

bool IsCallsignText(const QString& call)
{
    // any stays false until a letter or digit is seen, so "" and "///" are refused while "F/K1ABC"
    // passes; only upper-case ASCII letters pass, so callers hand over RuleCallsign's result.
    bool any = false;
    for (QChar c : call) {
        const char16_t u = c.unicode();
        const bool alnum = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!alnum && u != '/')
            return false;
        any = any || alnum;
    }
    return any;
}

bool IsQsoTime(const QString& time)
{
    // The size is checked before allDigits, which would pass an empty text.
    if ((time.size() != 4 && time.size() != 6) || !allDigits(time))
        return false;
    // Hours must be below 24, minutes below 60, and seconds below 60 when there are six digits:
    // "2359" and "235959" pass, "2400" and "1260" do not.
    return time.left(2).toInt() < 24 && time.mid(2, 2).toInt() < 60
           && (time.size() == 4 || time.mid(4, 2).toInt() < 60);
}

bool IsBandFrequency(double mhz)
{
    // A frequency of zero or less is refused before the band plan is asked; an empty band name
    // means the plan has no band for that frequency.
    return mhz > 0 && !GetADIFBand(mhz).isEmpty();
}

bool IsKnownMode(const QString& mode)
{
    const QString m = mode.trimmed();
    // An empty ADIF mode from the table means the mode is not known.
    return !m.isEmpty() && !GetADIFMode(m).AdifMode.isEmpty();
}

QList<QsoRuleVerdict> QsoRuleBreaks(const QsoRuleInput& q)
{
    QList<QsoRuleVerdict> breaks;
    // The call is judged in its stored form, but the words quote it as it was given.
    const QString call = RuleCallsign(q.call);
    if (call.isEmpty())
        breaks.append({QsoRuleField::Callsign, QStringLiteral("no callsign")});
    else if (!IsCallsignText(call))
        breaks.append({QsoRuleField::Callsign, quoted(q.call) + QStringLiteral(" is not a callsign")});
    // An invalid date is told apart by its given text: empty text gives "no date", and any other
    // text is quoted.
    if (!q.date.isValid()) {
        if (q.dateText.trimmed().isEmpty())
            breaks.append({QsoRuleField::Date, QStringLiteral("no date")});
        else
            breaks.append({QsoRuleField::Date, quoted(q.dateText) + QStringLiteral(" is not a date")});
    } else if (q.date.year() < kQsoFirstYear || q.date.year() > kQsoLastYear) {
        // A day a log can hold and an ADIF file can carry: no QSO before radio,
        // and none from a clock or a day count gone wild.
        breaks.append({QsoRuleField::Date, QStringLiteral("the date %1 is outside the years %2 to %3")
                                               .arg(q.date.toString(Qt::ISODate))
                                               .arg(kQsoFirstYear)
                                               .arg(kQsoLastYear)});
    }
    const QString st = q.sTime.trimmed();
    if (st.isEmpty())
        breaks.append({QsoRuleField::STime, QStringLiteral("no start time")});
    else if (!IsQsoTime(st))
        breaks.append({QsoRuleField::STime,
                       QStringLiteral("start time ") + quoted(st) + QStringLiteral(" is not a time (HHMM or HHMMSS)")});
    const QString et = q.eTime.trimmed();
    // An empty end time is allowed; only one that is given must be a time.
    if (!et.isEmpty() && !IsQsoTime(et))
        breaks.append({QsoRuleField::ETime,
                       QStringLiteral("end time ") + quoted(et) + QStringLiteral(" is not a time (HHMM or HHMMSS)")});
    // A bandMHz of 0 (no number given) fails here too, and bandWords chooses the words for it.
    if (!IsBandFrequency(q.bandMHz))
        breaks.append({QsoRuleField::Band, bandWords(q)});
    const QString mode = q.mode.trimmed();
    if (mode.isEmpty())
        breaks.append({QsoRuleField::Mode, QStringLiteral("no mode")});
    else if (!IsKnownMode(mode))
        breaks.append({QsoRuleField::Mode, mode.toUpper().left(20) + QStringLiteral(" is not in the mode table")});
    return breaks;
}

QsoRuleVerdict CheckWholeQso(const QsoRuleInput& q)
{
    const QList<QsoRuleVerdict> breaks = QsoRuleBreaks(q);
    // A default verdict has field None, which is whole().
    return breaks.isEmpty() ? QsoRuleVerdict{} : breaks.front();
}

QString ModeAsListed(const QString& mode, const QStringList& list)
{
    // The mode is compared trimmed and upper case; an empty mode, or one the list holds in any
    // case, comes back as it is.
    const QString m = mode.trimmed().toUpper();
    if (m.isEmpty() || list.contains(m, Qt::CaseInsensitive))
        return m;
    // Both conversions are tried, and a result equal to the mode itself is skipped: if
    // ModeToEmission("CW") gives "A1A" and the list holds " a1a ", "A1A" is returned.
    for (const QString& other : {ModeToEmission(m), EmissionToMode(m)}) {
        if (other.compare(m, Qt::CaseInsensitive) == 0)
            continue;
        for (const QString& listed : list) {
            if (listed.trimmed().compare(other, Qt::CaseInsensitive) == 0)
                return listed.trimmed().toUpper();
        }
    }
    // When no other spelling is in the list, the trimmed upper-case mode is kept.
    return m;
}

} // namespace qv
