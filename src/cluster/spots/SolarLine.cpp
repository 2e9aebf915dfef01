/*
 * Cuts WWV and WCY cluster announcements into SFI, A and K readings and a remark of at most 30
 * characters. Both parsers find the marker with solarMarkerText, drop the text up to its first
 * colon, then peel fields off the front: WWV by commas, WCY by blanks. A field that is too short
 * or has no trailing digits leaves its reading at 0. SolarRepeatGuard keeps one last text per kind
 * in a single instance for the whole process.
 */
#include "cluster/spots/SolarLine.h"

namespace qv {

namespace {

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The longest run of at most n digits ending the token.
qint16 lastUpTo(const QString& token, int n)
{
    int found = 0;
    // Lengths 1 to n are tried, and the longest all-digit tail is kept. For "A=12" with n 3, the
    // tails "2" and "12" are digits but "=12" is not, so the result is 12.
    for (int k = 1; k <= n && k <= token.size(); ++k)
        if (allDigits(token.right(k)))
            found = k;
    return found ? static_cast<qint16>(token.right(found).toInt()) : 0;
}

// The last 3 characters when all are digits, else the last 2 when both are.
qint16 last3Else2(const QString& token)
{
    // For example, "SFI=140" gives 140. For "SFI=95" the last three characters "=95" are not all
    // digits, so the last two give 95.
    if (token.size() >= 3 && allDigits(token.right(3)))
        return static_cast<qint16>(token.right(3).toInt());
    if (token.size() >= 2 && allDigits(token.right(2)))
        return static_cast<qint16>(token.right(2).toInt());
    return 0;
}

// From the marker on, the text after its first ":" (leading blanks removed).
QString announcementBody(const QString& markerText)
{
    const int colon = markerText.indexOf(u':');
    if (colon < 0)
        return markerText;
    QString t = markerText.mid(colon + 1);
    int i = 0;
    while (i < t.size() && t.at(i) == u' ')
        ++i;
    return t.mid(i);
}

} // namespace

QString solarMarkerText(const QString& line, bool wcy)
{
    QString l = line;
    // Only CR LF pairs are removed; a lone CR or LF stays.
    l.remove(QLatin1String("\r\n"));
    // The marker is found anywhere, without regard to case, and any text before it is dropped.
    const int p = l.indexOf(wcy ? QLatin1String("WCY de") : QLatin1String("WWV de"), 0, Qt::CaseInsensitive);
    return p < 0 ? QString() : l.mid(p);
}

std::optional<SolarReport> parseWwvLine(const QString& line)
{
    const QString marker = solarMarkerText(line, false);
    if (marker.isEmpty())
        return std::nullopt;
    SolarReport r;
    QString text = announcementBody(marker);
    r.captionText = text;
    // Trace: "SFI=140, A=12, K=3, quiet" gives SFI 140, A 12, K 3 and remarks "quiet". With fewer
    // than three commas, the text left after the last comma found becomes the remarks.
    int c = text.indexOf(u',');
    if (c >= 0) {
        const QString t1 = text.left(c).trimmed();
        if (t1.size() > 2)
            r.sfi = last3Else2(t1);
        text = text.mid(c + 1);
        c = text.indexOf(u',');
        if (c >= 0) {
            const QString t2 = text.left(c).trimmed();
            text = text.mid(c + 1);
            if (t2.size() > 2)
                r.aIndex = lastUpTo(t2, 3);
            c = text.indexOf(u',');
            if (c >= 0) {
                const QString t3 = text.left(c).trimmed();
                text = text.mid(c + 1).trimmed();
                if (t3.size() > 1)
                    r.kIndex = lastUpTo(t3, 2);
            }
        }
    }
    // The cap of 30 characters matches the width of the REMARKS column.
    r.remarks = text.left(30);
    return r;
}

std::optional<SolarReport> parseWcyLine(const QString& line)
{
    const QString marker = solarMarkerText(line, true);
    if (marker.isEmpty())
        return std::nullopt;
    SolarReport r;
    QString text = announcementBody(marker);
    r.captionText = text;
    // Trace: "K=3 expK=2 A=12 R=50 SFI=140 rest" gives K 3. The expK field is skipped, then A is
    // 12, R is skipped, SFI is 140 and the remarks are "rest".
    int b = text.indexOf(u' ');
    if (b >= 0) {
        const QString t1 = text.left(b).trimmed();
        text = text.mid(b + 1).trimmed();
        if (t1.size() > 1)
            r.kIndex = lastUpTo(t1, 2);
    }
    b = text.indexOf(u' ');
    if (b >= 0) {
        text = text.mid(b + 1).trimmed();
        b = text.indexOf(u' ');
        if (b >= 0) {
            const QString t3 = text.left(b).trimmed();
            text = text.mid(b + 1);
            if (t3.size() > 2)
                r.aIndex = lastUpTo(t3, 3);
        }
    }
    b = text.indexOf(u' ');
    if (b >= 0) {
        text = text.mid(b + 1).trimmed();
        b = text.indexOf(u' ');
        if (b >= 0) {
            const QString t5 = text.left(b).trimmed();
            if (t5.size() > 2)
                r.sfi = last3Else2(t5);
            text = text.mid(b + 1);
        }
    }
    r.remarks = text.left(30);
    return r;
}

bool SolarRepeatGuard::isNew(bool wcy, const QString& text)
{
    // WWV and WCY each keep their own last text, so alternating kinds both pass. The comparison
    // ignores case.
    QString& last = wcy ? lastWcy_ : lastWwv_;
    if (text.compare(last, Qt::CaseInsensitive) == 0)
        return false;
    last = text;
    return true;
}

SolarRepeatGuard& SolarRepeatGuard::instance()
{
    static SolarRepeatGuard guard;
    return guard;
}

} // namespace qv
