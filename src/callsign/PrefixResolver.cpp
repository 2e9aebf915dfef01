#include "callsign/PrefixResolver.h"

#include "callsign/PrefixDatabaseOpen.h"
#include "callsign/PrefixCallNormaliser.h"
#include "callsign/PrefixTable.h"
#include "callsign/PrefixState.h"
#include "settings/ErrorTrap.h"

namespace qv {

namespace {

void readRecord(const PrefixRecord& r, const QString& remarks, CountryInfo& info)
{
    if (r.TimeOffset) {
        info.LocalTimeOffset = float(60.0 * *r.TimeOffset);
        prefixState().display.setLocaltimeVisible(true);
    }
    info.Found = true;
    info.Found2 = true;
    info.Country = r.Country;
    info.Continent = r.Continent;
    info.Status = r.Status;
    info.ITUZone = r.ITUZ;
    info.Capital = r.Capital;
    info.Map = r.Map;
    info.Remarks = r.Remarks;
    info.Position = r.Position;
    info.Code = r.Code;
    // A record of entity code 0 is an operation that counts for no entity: it is
    // shown, but it is not a country found.
    if (r.Code == 0) {
        info.Found = false;
        info.Found2 = false;
    }
    if (remarks.contains(QLatin1String("waz="), Qt::CaseInsensitive))
        info.CQZone = QString::number(GetWAZFromRemarks(remarks));
    else
        info.CQZone = r.CQZ;
}

// The candidate search: the special key or whole normalised call with the length
// test, then the call cut down to its prefix.
const PrefixRecord* searchCandidates(PrefixTable& rs, const PrefixNormalised& norm, const QDate& day,
                                     bool move)
{
    const QString w = norm.keyFormed ? norm.key : norm.call;
    const int len = w.size();
    auto withLength = [&](const PrefixRecord& r) { return r.validOn(day) && (r.PLen == 0 || r.PLen == len); };
    auto withoutLength = [&](const PrefixRecord& r) { return r.validOn(day); };
    auto find = [&](const QString& x, bool lengthTest) -> const PrefixRecord* {
        if (x.isEmpty())
            return nullptr;
        if (move)
            return lengthTest ? rs.findPx(x, withLength) : rs.findPx(x, withoutLength);
        return lengthTest ? rs.peekPx(x, withLength) : rs.peekPx(x, withoutLength);
    };

    if (const PrefixRecord* r = find(w, true))
        return r;
    // The call cut down to its prefix, longest first. The cut goes as far as the
    // longest prefix in the table (at least four characters): the shipped data
    // has five-character prefixes (RI1AN, PP0ZF, VK9ZY), and four-character ones
    // whose digit is second (L20V), which a fixed cut at four would never reach.
    const int n = norm.call.size();
    const int longest = qMin(n, qMax(4, rs.longestCandidatePx()));
    for (int k = longest; k >= 2; --k) {
        if (const PrefixRecord* r = find(norm.call.left(k), true))
            return r;
    }
    if (n == 0)
        return nullptr;
    // The first letter alone takes any length from three characters on.
    return find(norm.call.left(1), n < 3);
}

} // namespace

bool isCallsignText(const QString& call)
{
    if (call.size() > kLogCallsignWidth)
        return false;
    for (QChar c : call) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '/'))
            return false;
    }
    return true;
}

qint16 GetWAZFromRemarks(const QString& remarks)
{
    const int at = remarks.indexOf(QLatin1String("waz="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return 0;
    const QString two = remarks.mid(at + 4, 2).trimmed();
    if (two.isEmpty())
        return 0;
    for (QChar c : two) {
        if (!c.isDigit())
            return 0;
    }
    const int zone = two.toInt();
    return zone > 50 ? 0 : qint16(zone);
}

CountryInfo Func_Prefix(const QString& callsign, const QDateTime& qsoDate, int code, bool byCode,
                        const QString& remarks)
{
    return Func_Prefix(prefixTable().get(), callsign, qsoDate, code, byCode, remarks);
}

CountryInfo Func_Prefix(PrefixTable* rs, const QString& callsign, const QDateTime& qsoDate, int code,
                        bool byCode, const QString& remarks)
{
    PrefixState& state = prefixState();
    CountryInfo info;
    info.Callsign = callsign;
    ErrorTrap trap(QStringLiteral("Func_Prefix "));
    trap.step(0);
    trap.run([&] {
        state.StationTypeNote.clear();
        state.display.setLabel5(QStringLiteral("ITU Zone"));
        trap.step(1);
        // Compared without regard to case; blanks around the call are not part of it.
        const QString call = callsign.trimmed().toUpper();
        if (call == QLatin1String("CQ"))
            return;
        // The whole QSO day counts: a record's validity bounds are inclusive days.
        const QDate day = qsoDate.date();
        auto notFound = [&] {
            trap.step(10);
            if (info.StationRemark.isEmpty())
                info.StationRemark = state.StationTypeNote;
            info.Found = false;
            info.Found2 = false;
        };
        auto byCodeSearch = [&] {
            trap.step(9);
            const PrefixRecord* r = rs ? rs->findMainRecord(code, day) : nullptr;
            if (!r)
                return notFound();
            trap.step(11);
            readRecord(*r, remarks, info);
            info.CodeDiffers = false;
        };
        if (byCode && code >= 1 && call.isEmpty())
            return byCodeSearch();
        trap.step(2);
        if (call.startsWith(QLatin1String("TEST")) || call.contains(QLatin1Char('?')))
            return;
        trap.step(3);
        if (byCode && code > 0)
            return byCodeSearch();
        // Only letters, digits and "/" make a callsign, and none is longer than
        // the log's callsign column: anything else is no station at all.
        if (!isCallsignText(call))
            return notFound();
        if (!rs)
            return notFound();
        const bool take = !byCode;

        trap.step(4);
        PrefixNormalised n;
        if (call.size() >= 3) {
            const int len = call.size();
            const PrefixRecord* whole = take
                ? rs->findPx(call, [&](const PrefixRecord& r) { return r.validOn(day) && r.PLen == len; })
                : nullptr;
            if (whole) {
                trap.step(11);
                readRecord(*whole, remarks, info);
                info.CodeDiffers = true;
                return;
            }
            trap.step(5);
            n = normalisePrefixCall(call);
            info.StationRemark = n.stationRemark;
            state.StationTypeNote = n.stationTypeNote;
            if (n.stop)
                return notFound();
        } else {
            n.call = call;
        }
        trap.step(8);
        const PrefixRecord* r = searchCandidates(*rs, n, day, take);
        if (!r || !take)
            return notFound();
        trap.step(11);
        readRecord(*r, remarks, info);
        info.CodeDiffers = true;
    });
    return info;
}

} // namespace qv
