/*
 * Cuts one received cluster line into a ClusterLine. Control characters become blanks first. The
 * line is then tested in a fixed order: administrator log, solar reports (window one only), talk,
 * personal talk, and last the "DX de " marker of a spot. A spot's fields are cut from the text
 * after that marker and then run through the band-box and comment filters of SpotRules. Any return
 * before kind is set leaves the line Dropped.
 */
#include "cluster/spots/SpotLine.h"

#include "cluster/spots/SpotRules.h"
#include "convert/BandPlans.h"

#include <cfenv>
#include <cmath>

namespace qv {

namespace {

const QLatin1String kMarker("DX de ");

// VB's Mid$(text, start, length) with start counted from 1.
QString mid1(const QString& text, int start, int length)
{
    // A start past the end gives an empty string; otherwise it is Qt's mid with a 0-based start,
    // so mid1("ABCDE", 2, 3) is "BCD".
    if (start - 1 >= text.size())
        return {};
    return text.mid(start - 1, length);
}

QString trimLeft(const QString& s)
{
    int i = 0;
    while (i < s.size() && s.at(i) == u' ')
        ++i;
    return s.mid(i);
}

QString trimRight(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

} // namespace

QString cleanClusterLine(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    // Each control character becomes one blank: the fields after the call are
    // cut at fixed columns, which a removed character would shift.
    for (QChar c : raw)
        out.append(c.unicode() < 0x20 || c.unicode() == 0x7F ? QChar(u' ') : c);
    return out;
}

double leadingNumber(const QString& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i) == u' ')
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    bool digits = false;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

qint32 roundKhz(double value)
{
    if (!std::isfinite(value) || value > 2147483647.0 || value < -2147483648.0)
        return 0;
    // The rounding mode is set for this call only and then restored, so nearbyint rounds halves to
    // even whatever mode the program had.
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(old);
    return static_cast<qint32>(r);
}

ClusterLine cutClusterLine(const QString& rawLine, const ClusterOptions& o, const QString& logOnCall,
                           const QString& operatorCall, const QString& adminCall)
{
    ClusterLine out;
    // The tests and cuts use the cleaned copy; the spot keeps the line as it was received.
    const QString line = cleanClusterLine(rawLine);
    out.spot.line = rawLine;

    // The administrator keeps a log of node broadcasts about the network itself.
    if (!adminCall.isEmpty() && operatorCall.compare(adminCall, Qt::CaseInsensitive) == 0
        && line.contains(QLatin1String("ALL "), Qt::CaseInsensitive)
        && (line.contains(QLatin1String("telnet"), Qt::CaseInsensitive)
            || line.contains(QLatin1String("dxcluster"), Qt::CaseInsensitive)))
        out.adminLog = true;

    if (o.window == ClusterWindowId::One) {
        if (line.contains(QLatin1String("WWV de "), Qt::CaseInsensitive)) {
            out.kind = ClusterLine::Kind::Wwv;
            return out;
        }
        if (line.contains(QLatin1String("WCY de "), Qt::CaseInsensitive)) {
            out.kind = ClusterLine::Kind::Wcy;
            return out;
        }
    }

    if (o.showTalk && (line.left(4).compare(QLatin1String("ALL "), Qt::CaseInsensitive) == 0
                       || line.contains(QLatin1String("To ALL "), Qt::CaseInsensitive))) {
        out.kind = ClusterLine::Kind::Talk;
        return out;
    }

    // An empty log-on call would make every " DE " a personal talk line.
    if (!logOnCall.isEmpty() && line.contains(logOnCall + QLatin1String(" DE "), Qt::CaseInsensitive)) {
        // A personal talk line holding ">" is dropped whatever showTalk says; without showTalk,
        // any other personal talk line falls through to the spot search.
        if (line.contains(u'>'))
            return out;
        if (o.showTalk) {
            out.kind = ClusterLine::Kind::PersonalTalk;
            return out;
        }
    }

    // p is 1-based and 0 when the marker is absent. p 1 means the line starts with the marker, p 2
    // means one character comes before it (Connected), and anything later is Monitoring.
    const int p = line.indexOf(kMarker, 0, Qt::CaseInsensitive) + 1;
    if (p <= 0)
        return out;
    QString r = line.mid(p - 1 + kMarker.size());
    if (p > 1)
        r = trimRight(r);
    if (p == 2)
        out.linkWord = ClusterLine::LinkWord::Connected;
    else if (p > 2)
        out.linkWord = ClusterLine::LinkWord::Monitoring;

    ParsedSpot& s = out.spot;
    // The spotter ends at a colon, or at the first blank when there is no colon; a colon-less
    // remainder with no blank is dropped.
    const int colon = r.indexOf(u':');
    if (colon >= 0) {
        s.spotter = r.left(colon).trimmed();
        r = trimLeft(r.mid(colon + 1));
    } else {
        r = trimRight(r);
        const int blank = r.indexOf(u' ');
        if (blank < 0)
            return out;
        s.spotter = r.left(blank).trimmed();
        r = trimLeft(r.mid(blank + 1));
    }

    // Without a blank after the frequency, kHz stays 0 and the band is looked up from 0 MHz.
    const int fb = r.indexOf(u' ');
    if (fb >= 0) {
        s.freqText = r.left(fb).trimmed();
        s.kHz = roundKhz(leadingNumber(s.freqText));
        r = trimLeft(r.mid(fb));
    }
    s.band = GetBandFromFreq(s.kHz / 1000.0);

    if (o.showSelectedBands && droppedByBandBoxes(o, s.band))
        return out;

    const int cb = r.indexOf(u' ');
    s.call = cb >= 0 ? r.left(cb).trimmed() : QString();
    // Columns are counted from the call's first character: info is characters 13 to 43, time 45 to
    // 48 and locator 51 to 54. A short remainder gives empty fields.
    s.info = mid1(r, 13, 31).trimmed();
    if (!DecideShowSpot(o, s.kHz, s.info))
        return out;
    s.time = mid1(r, 45, 4);
    s.locator = mid1(r, 51, 4);
    s.shownInfo = s.info.isEmpty() ? QStringLiteral(" ") : s.info;
    out.kind = ClusterLine::Kind::Spot;
    return out;
}

} // namespace qv
