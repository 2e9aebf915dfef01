/*
 * Turns a callsign into lookup keys kept in prefixState and looks them up in the prefix table.
 * Stripprefix runs first. It fills PrefixCandidateFull, PrefixCandidateBase, the 4-, 3- and
 * 2-character candidates and a station-type note. The one-argument SearchPrefix reads those
 * globals and tries the keys from the full call down to the shortest. It fills the country display
 * through the display hooks, then clears the candidates. Each routine runs inside an ErrorTrap
 * named after it.
 */
#include "callsign/PrefixPanelSearch.h"

#include "callsign/PrefixDatabaseOpen.h"
#include "callsign/PrefixCallNormaliser.h"
#include "callsign/PrefixState.h"
#include "settings/ErrorTrap.h"

namespace qv {

namespace {

bool onlyDigits(const QString& s)
{
    // Empty text is not digits, so an empty part after a slash never passes the test below.
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

} // namespace

void Stripprefix(const QString& callsign)
{
    PrefixState& st = prefixState();
    // Cleared first, so an early return leaves no keys from an earlier call.
    st.PrefixCandidateFull.clear();
    st.PrefixCandidateBase.clear();
    st.PrefixCandidate4.clear();
    st.PrefixCandidate3.clear();
    st.PrefixCandidate2.clear();
    st.StationTypeNote.clear();
    ErrorTrap trap(QStringLiteral("Sub_Stripprefix"));
    trap.run([&] {
        QString s = callsign.trimmed().toUpper();
        // "CQ", or any call holding '?', leaves every key empty.
        if (s == QLatin1String("CQ") || s.contains(QLatin1Char('?')))
            return;
        bool baseSet = false;
        // A call under three characters gets only the short candidates built from its first four
        // characters.
        if (s.size() >= 3) {
            st.PrefixCandidateFull = callsign;
            if (s.size() >= 2 && s.at(s.size() - 2) == QLatin1Char('/')) {
                const QString ending = s.right(2);
                const char c = char(ending.at(1).unicode());
                const char* remark = nullptr;
                bool remove = false;
                // Example: "DL1ABC/P" becomes "DL1ABC" with the note "Portable Station". /A on SV
                // calls and /J on FR calls stay, with no note. /D and /L are removed only on LU
                // calls, also without a note.
                switch (c) {
                case 'B': remove = true; remark = "Beacon"; break;
                case 'P': remove = true; remark = "Portable Station"; break;
                case 'M': remove = true; remark = "Mobile Station"; break;
                case 'A':
                    remove = !s.startsWith(QLatin1String("SV"));
                    remark = remove ? "Alternative QTH" : nullptr;
                    break;
                case 'J':
                    remove = !s.startsWith(QLatin1String("FR"));
                    remark = remove ? "Scout JOTA ('Jamboree On The Air') Station" : nullptr;
                    break;
                case 'D':
                case 'L': remove = s.startsWith(QLatin1String("LU")); break;
                default: break;
                }
                if (remove)
                    s.remove(ending);
                if (remark)
                    st.StationTypeNote = QString::fromLatin1(remark);
            }
            // /MM and /AM return before the base and the short candidates are set, so only the
            // full call is left as a key.
            if (s.endsWith(QLatin1String("/MM"))) {
                st.StationTypeNote = QStringLiteral("Maritime Mobile Station");
                return;
            }
            if (s.endsWith(QLatin1String("/AM"))) {
                st.StationTypeNote = QStringLiteral("Aeronautical Mobile Station");
                return;
            }
            // /LH stays on VK calls.
            if (s.endsWith(QLatin1String("/LH")) && !s.startsWith(QLatin1String("VK"))) {
                st.StationTypeNote = QStringLiteral("Lighthouse Operation");
                s.chop(3);
            }
            if (s.endsWith(QLatin1String("/LGT")) || s.endsWith(QLatin1String("/LHT"))) {
                st.StationTypeNote = QStringLiteral("Lighthouse Operation");
                s.chop(4);
            }
            // A marker between two parts collapses, e.g. "G/P/DL1ABC" becomes "G/DL1ABC".
            s.replace(QLatin1String("/P/"), QLatin1String("/"));
            s.replace(QLatin1String("/M/"), QLatin1String("/"));
            s = prefixApplyCallArea(s);
            const int slash = s.indexOf(QLatin1Char('/'));
            if (slash >= 0) {
                const QString b = s.left(slash);
                const QString a = s.mid(slash + 1);
                // The part before the slash wins when it is not longer, e.g. "G/DL1ABC" gives "G".
                if (b.size() <= a.size()) {
                    s = b;
                } else {
                    int f = prefixFirstDigitFrom2(s);
                    // f is used as a 1-based position; 0 becomes size+1, which keeps all of s in
                    // the base.
                    if (f == 0)
                        f = s.size() + 1;
                    st.PrefixCandidateBase = s.left(f - 1) + QLatin1Char('/') + a;
                    // baseSet keeps this base from being overwritten by s after the split.
                    baseSet = true;
                    if (a == QLatin1String("MM")) {
                        st.StationTypeNote = QStringLiteral("Maritime Mobile");
                        return;
                    }
                    if (a == QLatin1String("QRP")) {
                        st.StationTypeNote = QStringLiteral("QRP (low power) Station");
                        s = b;
                    } else {
                        // An empty part after the slash, as in "DL1ABC/", leaves the part before
                        // it.
                        s = a.isEmpty() ? b : a;
                    }
                    // A two- or three-digit ending falls back to the call: "DL1ABC/12" gives
                    // "DL1ABC", not "12".
                    if ((a.size() == 2 || a.size() == 3) && onlyDigits(a))
                        s = b;
                }
            }
        }
        if (!baseSet)
            st.PrefixCandidateBase = s;
        const QString cut = s.left(4);
        const int f = prefixFirstDigitFrom2(s);
        // With f equal to 2 the candidates step down one character, e.g. "K1AB" gives "K1A", "K1"
        // and "K". Otherwise they are "K1AB", "K1A" and "K1". Three characters give "K1A", "K1"
        // and "K".
        switch (cut.size()) {
        case 4:
            if (f != 2) {
                st.PrefixCandidate4 = cut;
                st.PrefixCandidate3 = cut.left(3);
                st.PrefixCandidate2 = cut.left(2);
            } else {
                st.PrefixCandidate4 = cut.left(3);
                st.PrefixCandidate3 = cut.left(2);
                st.PrefixCandidate2 = cut.left(1);
            }
            break;
        case 3:
            st.PrefixCandidate4 = cut;
            st.PrefixCandidate3 = cut.left(2);
            st.PrefixCandidate2 = cut.left(1);
            break;
        case 2:
            st.PrefixCandidate4 = cut;
            st.PrefixCandidate3 = cut.left(1);
            break;
        case 1:
            st.PrefixCandidate4 = cut;
            break;
        default:
            break;
        }
    });
}

void SearchPrefix(const QDate& date)
{
    const PrefixState& st = prefixState();
    SearchPrefix(st.PrefixCandidate2, st.PrefixCandidate3, st.PrefixCandidate4, st.PrefixCandidateBase,
                 st.PrefixCandidateFull, date);
}

void SearchPrefix(const QString& candidate2, const QString& candidate3, const QString& candidate4,
                  const QString& candidateBase, const QString& candidateFull, const QDate& date)
{
    PrefixState& st = prefixState();
    // The keys are copied first: they may be the very globals emptied below.
    const QString keys[] = {candidateFull, candidateBase, candidate4, candidate3, candidate2};
    ErrorTrap trap(QStringLiteral("Sub_SearchPrefix"));
    trap.run([&] {
        CountryDisplay& show = st.display;
        if (show.ClearCountryLabels)
            show.ClearCountryLabels();
        if (show.ClearPathLabels)
            show.ClearPathLabels();
        // p is the base key's length, against which PLen is tested.
        const int p = keys[1].size();
        // This can block until a read still under way on its own thread is in place.
        const std::shared_ptr<PrefixTable> table = prefixTable();
        // The length test needs at least 13 fields and never applies to the full call (i == 0).
        const bool lengthTest = st.PrefixFieldCount >= 13;
        const PrefixRecord* found = nullptr;
        if (PrefixTable* rs = table.get()) {
            // No end-date test here: among the records begun by the date the newest wins.
            for (int i = 0; i < 5 && !found; ++i) {
                if (keys[i].isEmpty())
                    continue;
                const bool test = lengthTest && i > 0;
                found = rs->findPx(keys[i], [&](const PrefixRecord& r) {
                    return r.Date <= date && (!test || r.PLen == 0 || r.PLen == p);
                });
            }
        }
        if (found) {
            // The offset is used only when the record has one, multiplied by 60.
            if (found->TimeOffset)
                show.DXTimeOffset = 60.0 * *found->TimeOffset;
            if (show.ShowContryData)
                show.ShowContryData();
            // The full call is cleared only on a hit; without one it stays set.
            st.PrefixCandidateFull.clear();
        } else if (!st.StationTypeNote.isEmpty() && show.setCountryRemark) {
            show.setCountryRemark(st.StationTypeNote);
        }
        // The other candidates are cleared whether or not a record was found.
        st.PrefixCandidateBase.clear();
        st.PrefixCandidate4.clear();
        st.PrefixCandidate3.clear();
        st.PrefixCandidate2.clear();
    });
}

} // namespace qv
