/*
 * Reads a callsign the way the prefix-database lookup needs it. normalisePrefixCall strips
 * operating suffixes in a fixed order (two-, three-, four- and then five-character endings) and
 * records the remark each ending gives; a later ending overwrites an earlier remark. It then
 * applies a trailing call-area digit through prefixApplyCallArea. Finally it splits a remaining
 * "/" into either the call to search or a special CALL/AREA key. Maritime and aeronautical forms
 * return early with stop set.
 */
#include "callsign/PrefixCallNormaliser.h"

namespace qv {

namespace {

bool beginsWithAny(const QString& s, std::initializer_list<const char*> heads)
{
    for (const char* h : heads) {
        if (s.startsWith(QLatin1String(h)))
            return true;
    }
    return false;
}

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

struct Ending {
    const char* text;
    const char* remark;  // nullptr: leaves the remark as it is; "": empties it
};

} // namespace

// Index 0 is skipped, so a leading digit is not counted; the result is 1-based, so "W1ZZ" gives 2.
int prefixFirstDigitFrom2(const QString& s)
{
    for (int i = 1; i < s.size(); ++i) {
        if (s.at(i).isDigit())
            return i + 1;
    }
    return 0;
}

QString prefixApplyCallArea(const QString& call)
{
    const int n = call.size();
    // Only a call ending in "/" plus one digit changes; "W1ZZ/P" or a one-character text comes
    // back as it was.
    if (n < 2 || call.at(n - 2) != QLatin1Char('/') || !call.at(n - 1).isDigit())
        return call;
    const QChar d = call.at(n - 1);
    QString s = call.left(n - 2);
    const int f = prefixFirstDigitFrom2(s);
    // With no digit after the first character, the area digit is appended: "ABC/5" gives "ABC5".
    if (f == 0)
        return s + d;
    int idx = f - 1;
    // f is 1-based, so idx starts on the first digit and moves to a second adjacent digit:
    // "KC14AB/7" gives f = 3, idx 3, and "KC17AB".
    if (idx + 1 < s.size() && s.at(idx + 1).isDigit())
        ++idx;
    s[idx] = d;
    return s;
}

PrefixNormalised normalisePrefixCall(const QString& callsign)
{
    PrefixNormalised out;
    QString s = callsign;

    // Inner /P/ and /M/ collapse to a single slash and give no remark; only the trailing endings
    // below do.
    s.replace(QLatin1String("/P/"), QLatin1String("/"));
    s.replace(QLatin1String("/M/"), QLatin1String("/"));

    // Two-character endings.
    const QString e2 = s.right(2);
    if (s.size() >= 2 && e2.at(0) == QLatin1Char('/')) {
        const QChar c = e2.at(1);
        bool remove = false;
        const char* remark = nullptr;
        switch (c.unicode()) {
        case 'B': remove = true; remark = "Beacon"; break;
        case 'P': remove = true; remark = "Portable Station"; break;
        case 'M': remove = true; remark = "Mobile Station"; break;
        case 'A': remove = true; remark = "Alternative QTH"; break;
        // /J is kept on calls starting "FR", /D is removed only on "LU" calls and /R only on K, N
        // or W calls; /L is removed with no remark. An ending that is kept stays for the slash
        // split at the end.
        case 'J':
            if (!s.startsWith(QLatin1String("FR"))) {
                remove = true;
                remark = "Scout JOTA ('Jamboree On The Air') Station";
            }
            break;
        case 'D': remove = s.startsWith(QLatin1String("LU")); break;
        case 'L': remove = true; break;
        case 'R': remove = beginsWithAny(s, {"K", "N", "W"}); break;
        default: break;
        }
        if (remove)
            s.chop(2);
        if (remark)
            out.stationRemark = QString::fromLatin1(remark);
    }

    // Three-character endings.
    const QString e3 = s.right(3);
    if (s.size() >= 3 && e3.at(0) == QLatin1Char('/')) {
        // /MM and /MI, like /AM below, return at once with the ending still on the call; nothing
        // later runs.
        if (e3 == QLatin1String("/MM") || e3 == QLatin1String("/MI")) {
            out.stationRemark = QStringLiteral("Maritime Mobile Station");
            out.stop = true;
            out.call = s;
            return out;
        }
        if (e3 == QLatin1String("/AM")) {
            out.stationRemark = QStringLiteral("Aeronautical Mobile Station");
            out.stop = true;
            out.call = s;
            return out;
        }
        if (e3 == QLatin1String("/LH")) {
            // On a VK call /LH stays, and the slash split later treats LH as a suffix that names
            // no place.
            if (!s.startsWith(QLatin1String("VK"))) {
                s.chop(3);
                out.stationRemark = QStringLiteral("Lighthouse Operation");
            }
        } else if (e3 == QLatin1String("/LT")) {
            s.chop(3);
            out.stationRemark = QStringLiteral("Lighthouse Operation");
        } else if (e3 == QLatin1String("/LS")) {
            s.chop(3);
            out.stationRemark = QStringLiteral("Light Ship Operation");
        } else if (e3 == QLatin1String("/YL")) {
            s.chop(3);
            out.stationRemark.clear();
        } else if (e3 == QLatin1String("/ND") || e3 == QLatin1String("/RD")) {
            s.chop(3);
            out.stationRemark = QStringLiteral("'National Day' Operation");
        } else if (e3.at(1) == QLatin1Char('P') && e3.at(2).isDigit()) {
            // Dropping the P lets prefixApplyCallArea use the digit: "W1ZZ/P5" becomes "W1ZZ/5"
            // and then "W5ZZ".
            s.remove(s.size() - 2, 1); // "/P5" -> "/5"
        }
    }

    // Four-character endings: removed wherever they occur.
    static const Ending fours[] = {
        {"/2ZE", "Transalantic Centenary"}, {"/Y2K", "Centenary Celebration"},
        {"/LGT", "Lighthouse Operation"}, {"/LHT", "Lighthouse Operation"},
        {"/LHS", "Lightship Operation"}, {"/ANT", "AAW activity probably not Antartica"},
        {"/AAW", "AAW activiy"}, {"/NFD", ""}, {"/NLD", ""}, {"/WAP", "WAP activiy"},
        {"/BCN", "Beacon"}, {"/IMD", "International Marconi Day activity"},
    };
    // Taken before the table strips anything; s.endsWith(before4) below then fails when a table
    // entry has already removed this ending.
    const QString before4 = s.right(4);
    for (const Ending& e : fours) {
        if (s.endsWith(QLatin1String(e.text))) {
            s.remove(QLatin1String(e.text));
            // An empty remark, as for /NFD and /NLD, clears any earlier one.
            out.stationRemark = QString::fromLatin1(e.remark);
            break;
        }
    }
    if (before4.size() == 4 && before4.startsWith(QLatin1String("/P")) && before4.at(2).isDigit()
        && before4.at(3).isDigit() && (s.startsWith(QLatin1Char('T')) || s.startsWith(QLatin1Char('F')))
        && s.endsWith(before4)) {
        // "F4ABC/P75" gives the remark "French Dept.75" and the call "F4ABC".
        out.stationRemark = QStringLiteral("French Dept.") + before4.mid(2);
        s.chop(4);
    }

    // Five-character endings.
    if (s.endsWith(QLatin1String("/QRPP"))) {
        s.remove(QLatin1String("/QRPP"));
        out.stationRemark = QStringLiteral("QRP");
    } else if (s.endsWith(QLatin1String("/JOTA"))) {
        s.remove(QLatin1String("/JOTA"));
        out.stationRemark = QStringLiteral("Scout JOTA ('Jamboree On The Air') Station");
    }

    // Runs before the split, so "W1ZZ/4" leaves no slash behind.
    s = prefixApplyCallArea(s);

    // One "/" left: the part that names the place wins.
    const int slash = s.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const QString b = s.left(slash);
        const QString a = s.mid(slash + 1);
        // The shorter side, or the left one on a tie, is the call: "F/G4ABC" gives "F".
        if (b.size() <= a.size()) {
            s = b;
        } else {
            int f = prefixFirstDigitFrom2(s);
            if (f == 0)
                f = s.size() + 1;
            const QString whole = s;
            // The key is the whole text up to its first digit (the digit itself kept when it is
            // the second character), then "/" and the suffix: "W1ABC/KH6" gives "W1/KH6", and
            // "KH6ABC/W" gives "KH/W".
            out.key = (f < 3 ? whole.left(f) : whole.left(f - 1)) + QLatin1Char('/') + a;
            out.keyFormed = true;
            if (a == QLatin1String("QRP") || a == QLatin1String("LH") || a == QLatin1String("R")) {
                // Low power, a lighthouse or a rover says how the station works,
                // not where: the call before the slash is searched whole, as
                // with /P, so an exact-call record still applies (KG4OR/QRP is
                // Guantanamo Bay, VK2ABC/LH is not Norway, G4ABC/R not Russia).
                s = b;
                out.key.clear();
                out.keyFormed = false;
                if (a == QLatin1String("QRP"))
                    out.stationTypeNote = QStringLiteral("QRP (low power) Station");
                else if (a == QLatin1String("LH"))
                    out.stationRemark = QStringLiteral("Lighthouse Operation");
                out.call = s;
                return out;
            } else if (a == QLatin1String("MM")) {
                out.stationTypeNote = QStringLiteral("Maritime Mobile");
                out.stop = true;
                out.call = s;
                return out;
            } else {
                // Otherwise the suffix names the place and is searched; a trailing empty suffix
                // keeps the left side.
                s = a.isEmpty() ? b : a;
            }
            // Two or three digits name no prefix: the left call is searched, and the key drops the
            // digit even when f is 2, so "W1ABC/12" gives the call "W1ABC" and the key "W/12";
            // keyFormed stays true.
            if ((a.size() == 2 || a.size() == 3) && allDigits(a)) {
                s = b;
                out.key = whole.left(f - 1) + QLatin1Char('/') + a;
            }
        }
    }
    out.call = s;
    return out;
}

} // namespace qv
