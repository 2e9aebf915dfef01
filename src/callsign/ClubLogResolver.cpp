/*
 * Resolves a callsign to its Club Log entity, zone and dates from the indexed country file, as of
 * a QSO date or of now. Func_PrefixXML tries, in order, the invalid-operation records, the
 * whole-call exceptions and zone exceptions, then the prefix records for the candidates
 * ParsePrefix cuts from the call, longest first. The entity record of the resulting code then
 * checks its own date window and, when a code is forced, supplies the country. GetCountryfromCode
 * reads one entity by number, and CheckRecord compares three date texts by parsing them fully.
 * Each entry point runs its work inside an ErrorTrap named after the routine.
 */
#include "callsign/ClubLogResolver.h"

#include "callsign/ClubLogCountryFile.h"
#include "callsign/ClubLogIndex.h"
#include "callsign/PrefixState.h"
#include "platform/Clock.h"
#include "settings/ErrorTrap.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

// Used both to write nowText and as the first format CheckRecord tries, so a full text reads with
// its seconds.
const char* const kDateFormat = "yyyy-MM-dd HH:mm:ss";

QString nowText()
{
    return Clock::nowUtc().toString(QLatin1String(kDateFormat));
}

bool isNumeric(const QString& s)
{
    bool ok = false;
    s.trimmed().toDouble(&ok);
    return ok;
}

// Null when the call has no records of that kind; the pointer refers into the index's hash, so it
// must not outlive a rebuild of the index.
const std::vector<CtyRecord>* recordsOf(const QHash<QString, std::vector<CtyRecord>>& map, const QString& call)
{
    auto it = map.constFind(call);
    return it == map.constEnd() ? nullptr : &*it;
}

const CtyRecord* entityRecord(int code)
{
    const ClubLogIndex& ix = CountryFileIndex();
    auto it = ix.entities.constFind(code);
    return it == ix.entities.constEnd() ? nullptr : &*it;
}

// The moment a look-up is made for: the date text with a "T" for the blank; a
// date without a time is midnight; anything that is no date is now.
CtyMoment lookupMoment(const QString& date, CtyMoment now)
{
    // exact is true, so only "YYYY-MM-DD" with optional hours, minutes and seconds counts; an
    // empty or malformed date text means the look-up is made for now.
    CtyMoment when = 0;
    return readCtyMoment(date, &when, true) ? when : now;
}

// The fields a prefix or exception record gives.
void copyRecord(const CtyRecord& n, CountryInfo& r)
{
    // RecordNumber, NodeKind and ZoneOverride are left alone; callers set or keep them themselves.
    r.MatchedCall = n.call;
    r.Country = n.country;
    r.Code = n.code;
    r.CQZone = n.cqz;
    r.Continent = n.cont;
    r.Latitude = n.latitude;
    r.Longitude = n.longitude;
    r.StartDate = n.startText;
    r.EndDate = n.endText;
}

QString cutDate(QString s)
{
    // An ISO "T" becomes the blank and the text is cut to 19 characters, so "YYYY-MM-DDTHH:MM:SSZ"
    // becomes "YYYY-MM-DD HH:MM:SS".
    s.replace(QLatin1Char('T'), QLatin1Char(' '));
    return s.left(19);
}

} // namespace

QString PrefixCandidates::candidate(int i) const
{
    // Indexes 1 to 7 map onto the seven fields; any other index reads as empty here and is ignored
    // by setCandidate.
    switch (i) {
    case 1: return Candidate1;
    case 2: return Candidate2;
    case 3: return Candidate3;
    case 4: return Candidate4;
    case 5: return Candidate5;
    case 6: return Candidate6;
    case 7: return Candidate7;
    default: return {};
    }
}

void PrefixCandidates::setCandidate(int i, const QString& v)
{
    switch (i) {
    case 1: Candidate1 = v; break;
    case 2: Candidate2 = v; break;
    case 3: Candidate3 = v; break;
    case 4: Candidate4 = v; break;
    case 5: Candidate5 = v; break;
    case 6: Candidate6 = v; break;
    case 7: Candidate7 = v; break;
    default: break;
    }
}

QString properCase(const QString& name)
{
    // Lower-cases, then capitalises the first character after each whitespace run: "UNITED STATES"
    // gives "United States", and "GUINEA-BISSAU" gives "Guinea-bissau", since a hyphen starts no
    // word.
    QString out = name.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return out;
}

QString Swap(const QString& callsign)
{
    QString result = callsign;
    ErrorTrap trap(QStringLiteral("Func_Swap"));
    trap.run([&] {
        // a ends one past the last digit among the first three characters. For "G4ZZ/1", a is 2, r
        // is "1", rest "ZZ/1" is cut to "ZZ", and the result is "G" + "1" + "ZZ" = "G1ZZ"; a call
        // without such a digit or without "/" comes back unchanged.
        int a = 0;
        for (int i = 0; i < qMin(3, callsign.size()); ++i) {
            if (callsign.at(i).isDigit())
                a = i + 1;
        }
        const int slash = callsign.indexOf(QLatin1Char('/'));
        if (a == 0 || slash < 0)
            return;
        // The new area is what follows the last "/" (G4ZZ/P/1 is in area 1);
        // only the rest of the call is cut at its "/", so G4ZZ/P/1 gives G1ZZ.
        const QString r = callsign.mid(callsign.lastIndexOf(QLatin1Char('/')) + 1);
        QString rest = callsign.mid(a);
        const int cut = rest.indexOf(QLatin1Char('/'));
        if (cut >= 0)
            rest.truncate(cut);
        result = callsign.left(a - 1) + r + rest;
    });
    return result;
}

bool CheckRecord(const QString& date, const QString& start, const QString& end)
{
    bool accepted = false;
    ErrorTrap trap(QStringLiteral("Func_CheckRecord[XML]"));
    trap.run([&] {
        // A blank date or end means now and a blank start means 1945-01-01; a text that reads
        // neither with seconds nor as a date alone throws error 13 before accepted is set, so
        // accepted is only ever set true by the comparison.
        const QString d = date.trimmed().isEmpty() ? nowText() : cutDate(date.trimmed());
        const QString s = start.trimmed().isEmpty() ? QStringLiteral("1945-01-01 00:00:00") : cutDate(start.trimmed());
        const QString e = end.trimmed().isEmpty() ? nowText() : cutDate(end.trimmed());
        auto read = [](const QString& t) {
            QDateTime v = QDateTime::fromString(t, QLatin1String(kDateFormat));
            if (!v.isValid())
                v = QDateTime(QDate::fromString(t.left(10), Qt::ISODate), QTime(0, 0));
            if (!v.isValid())
                throw QvError(13, QStringLiteral("Type mismatch: '%1' is not a date").arg(t));
            return v;
        };
        const QDateTime dv = read(d), sv = read(s), ev = read(e);
        accepted = sv <= dv && dv <= ev;
    });
    return accepted;
}

PrefixCandidates ParsePrefix(const QString& callsign)
{
    PrefixCandidates out;
    ErrorTrap trap(QStringLiteral("Func_ParsePrefix[XML]"));
    trap.run([&] {
        const QString c = callsign.trimmed().toUpper();
        // /MM and /AM calls count for no entity: Callsign becomes "Invalid" with the reason, and
        // no candidate is set.
        if (c.endsWith(QLatin1String("/MM"))) {
            out.Callsign = QStringLiteral("Invalid");
            out.InvalidReason = QStringLiteral("Maritime Mobile");
            return;
        }
        if (c.endsWith(QLatin1String("/AM"))) {
            out.Callsign = QStringLiteral("Invalid");
            out.InvalidReason = QStringLiteral("Aeronautical Mobile");
            return;
        }
        out.Callsign = c;
        if (c.startsWith(QLatin1String("KG4"))) {
            // Guantanamo Bay only with a two-letter suffix, as the prefix
            // database has it: KG4 alone is a United States prefix there too.
            out.Candidate4 = c.size() == 5 ? QStringLiteral("KG4") : QStringLiteral("K");
            // Only Candidate4 is set, so the look-up tries just that one key.
            return;
        }
        QString s = c;
        const int n = c.size();
        // A trailing "/digit" moves the call to that area: calls starting K, N, W, AH or AL all
        // resolve as "K", while others go through Swap, so "G4ZZ/1" becomes "G1ZZ".
        if (n >= 2 && c.at(n - 2) == QLatin1Char('/') && c.at(n - 1).isDigit()) {
            const bool us = c.startsWith(QLatin1Char('K')) || c.startsWith(QLatin1Char('N')) || c.startsWith(QLatin1Char('W'))
                || c.startsWith(QLatin1String("AH")) || c.startsWith(QLatin1String("AL"));
            s = us ? QStringLiteral("K") : Swap(c);
        }
        const QStringList parts = c.split(QLatin1Char('/'));
        const QString p1 = parts.value(0);
        const QString p2 = parts.value(1);
        QString special;
        bool skipEndingRule = false;
        if (s.contains(QLatin1Char('/'))) {
            // A second part at least as long as the first, or numeric, leaves the first part as
            // the prefix; otherwise the second part is examined as the likely prefix t.
            if (p2.size() >= p1.size() || isNumeric(p2)) {
                s = p1;
            } else {
                QString t = p2;
                bool decided = false;
                if ((p2 == QLatin1String("2K") || p2 == QLatin1String("NHS"))
                    && (c.startsWith(QLatin1Char('G')) || c.startsWith(QLatin1Char('M')) || c.startsWith(QLatin1Char('2')))) {
                    // "/2K" and "/NHS" after a call starting G, M or 2, and "/D" or "/X" after LU
                    // or LW, are removed, so "G4ZZ/NHS" leaves t as "G4ZZ", which holds a digit
                    // and becomes s.
                    t = QString(c).remove(QLatin1Char('/') + p2);
                } else if ((p2 == QLatin1String("D") || p2 == QLatin1String("X"))
                           && (c.startsWith(QLatin1String("LU")) || c.startsWith(QLatin1String("LW")))) {
                    t = QString(c).remove(QLatin1Char('/') + p2);
                } else if (p2 != QLatin1String("R") && p2 != QLatin1String("C")) {
                    // /ANT and /KC4 add the key "ANT" and /FJL adds "FJL" as a special candidate
                    // to the home call's prefixes, skipping the ending rule; /B only marks a
                    // beacon and goes on.
                    if (p2 == QLatin1String("ANT") || p2 == QLatin1String("KC4") || p2 == QLatin1String("FJL")) {
                        special = p2 == QLatin1String("FJL") ? QStringLiteral("FJL") : QStringLiteral("ANT");
                        s = p1;
                        skipEndingRule = true;
                        decided = true;
                    } else if (p2 == QLatin1String("B")) {
                        out.StationRemark = QStringLiteral("Beacon");
                    }
                } else if (c.startsWith(QLatin1String("3D2"))) {
                    // Reached only for /R or /C after a 3D2 call: s becomes "3D2/R" or "3D2/C",
                    // which is also placed as a special candidate.
                    t = QStringLiteral("3D2/") + p2;
                    special = t;
                }
                if (!decided) {
                    const bool lettersOnly = std::all_of(t.begin(), t.end(), [](QChar ch) {
                        return (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
                            || (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'));
                    });
                    // A second part under three characters becomes s; a longer one becomes s only
                    // when it holds a non-letter, so "DL1ABC/EA8" gives "EA8" while a letters-only
                    // part keeps the first.
                    if (t.size() < 3)
                        s = t;
                    else
                        s = lettersOnly ? p1 : t;
                }
            }
        }
        if (!skipEndingRule && !c.startsWith(QLatin1String("M/"))) {
            static const QStringList endings = QStringLiteral("/B /P /M /A /LH /LS /ND /J").split(QLatin1Char(' '));
            // An operating ending that ended up as s is swapped for the other part: for "G4ZZ/P",
            // t is "P", s becomes "P", and this rule turns it back into "G4ZZ". Calls starting
            // "M/" skip the rule.
            if (endings.contains(QLatin1Char('/') + s))
                s = (p1 == s) ? p2 : p1;
        }
        // Argentine Antarctic calls: L[O-W] or A[X-Y], a digit, Z and the area letter.
        if (s.size() == 5 && s.at(2).isDigit() && s.at(3) == QLatin1Char('Z')
            && ((s.at(0) == QLatin1Char('L') && s.at(1) >= QLatin1Char('O') && s.at(1) <= QLatin1Char('W'))
                || (s.at(0) == QLatin1Char('A') && (s.at(1) == QLatin1Char('X') || s.at(1) == QLatin1Char('Y'))))) {
            const char16_t area = s.at(4).unicode();
            const char* key = nullptr;
            if (area == 'A' || area == 'G' || area == 'M')
                key = "VP8/O";
            else if (area == 'Y')
                key = "VP8/S";
            else if (area == 'C' || area == 'I' || area == 'O' || area == 'S' || area == 'T')
                key = "VP8/H";
            if (key) {
                // Only Candidate5 is set for these calls; any other area letter falls through to
                // the ordinary candidates.
                out.Candidate5 = QString::fromLatin1(key);
                return;
            }
        }
        const int upto = qMin(5, s.size());
        // Candidates 1..5 are the first one to five characters of s, so "G4ZZ" gives "G", "G4",
        // "G4Z", "G4ZZ" with slot 5 empty; a special key takes the slot after the last one, or 7
        // when s is longer than five.
        for (int i = 1; i <= upto; ++i)
            out.setCandidate(i, s.left(i));
        if (!special.isEmpty())
            out.setCandidate(s.size() > 5 ? 7 : upto + 1, special);
    });
    return out;
}

CountryInfo Func_PrefixXML(const QString& callsign, const QString& date, bool& byCode, int& code)
{
    CountryInfo r;
    CountryDisplay& display = prefixState().display;
    ErrorTrap trap(QStringLiteral("Func_PrefixXML "));
    trap.run([&] {
        r.CodeDiffers = false;
        r.Status.clear();
        display.setLabel5(QStringLiteral("Clublog Data"));
        display.setLocaltimeVisible(false);
        const QString c = callsign.trimmed().toUpper();
        const ClubLogIndex& ix = CountryFileIndex();

        // Both moments come from the same clock reading, so a record with no end compares against
        // this now.
        const CtyMoment now = ctyMoment(Clock::nowUtc());
        const CtyMoment when = lookupMoment(date, now);

        bool visited = false;
        bool decided = false;
        // Invalid operations: the call counted for no entity during the window.
        if (const std::vector<CtyRecord>* ops = recordsOf(ix.invalid, c)) {
            // The first invalid record whose window holds the moment decides; its country
            // "INVALID" later makes Found false.
            for (const CtyRecord& op : *ops) {
                if (!op.accepts(when, now))
                    continue;
                visited = true;
                r.MatchedCall = op.call;
                r.Country = QStringLiteral("INVALID");
                r.Code = 0;
                r.CQZone = QStringLiteral("0");
                r.StartDate = op.startText;
                r.EndDate = op.endText;
                r.Remarks = QStringLiteral("Invalid operation");
                r.RecordNumber = op.record;
                r.NodeKind = QStringLiteral("invalid");
                decided = true;
                break;
            }
        }

        // Whole-call exceptions and zone exceptions, in document order.
        if (!decided) {
            if (const std::vector<CtyRecord>* list = recordsOf(ix.exceptions, c)) {
                // Records are tried in document order; one whose window misses sets CQZone "0" and
                // the next is tried. An accepted zone exception only records the zone and stops,
                // leaving decided false so the prefix search still fills the rest; an accepted
                // exception decides the answer.
                for (const CtyRecord& rec : *list) {
                    visited = true;
                    const bool zone = rec.kind == QLatin1String("zone_exception");
                    if (!rec.accepts(when, now)) {
                        r.CQZone = QStringLiteral("0");
                        continue;
                    }
                    r.RecordNumber = rec.record;
                    r.NodeKind = rec.kind;
                    if (zone) {
                        r.MatchedCall = rec.call;
                        r.StartDate = rec.startText;
                        r.EndDate = rec.endText;
                        r.ZoneOverride = qint16(rec.zone);
                        r.CQZone = QString::number(r.ZoneOverride);
                        break;
                    }
                    copyRecord(rec, r);
                    decided = true;
                    break;
                }
            }
        }

        if (!decided) {
            const PrefixCandidates pc = ParsePrefix(c);
            r.Remarks = pc.Remarks;
            r.StationRemark = pc.StationRemark;
            if (!pc.InvalidReason.isEmpty()) {
                r.Country = QStringLiteral("INVALID");
                r.Status = QStringLiteral("INVALID");
                r.Code = 0;
                r.StationRemark = pc.InvalidReason;
            } else {
                bool done = false;
                // Slots are tried from 7 down to 1, so a special key and then the longest prefix
                // come first; within a key the first record whose window holds the moment wins,
                // and any zone override from a zone exception is kept across copyRecord.
                for (int i = 7; i >= 1 && !done; --i) {
                    const QString key = pc.candidate(i);
                    if (key.isEmpty())
                        continue;
                    const std::vector<CtyRecord>* list = recordsOf(ix.prefixes, key);
                    if (!list)
                        continue;
                    for (const CtyRecord& rec : *list) {
                        visited = true;
                        if (!rec.accepts(when, now)) {
                            r.CQZone = QStringLiteral("0");
                            continue;
                        }
                        const qint16 zone = r.ZoneOverride;
                        copyRecord(rec, r);
                        r.ZoneOverride = zone;
                        r.RecordNumber = rec.record;
                        r.NodeKind = QStringLiteral("prefix");
                        done = true;
                        break;
                    }
                }
            }
        }

        // Found needs a country other than "Invalid" in any letter case. CodeDiffers compares with
        // the caller's code before byCode replaces r.Code with it.
        r.Found = !r.Country.isEmpty() && r.Country.compare(QLatin1String("Invalid"), Qt::CaseInsensitive) != 0;
        r.Status = r.Found ? QStringLiteral("DXCC") : QStringLiteral("Invalid");
        r.Found2 = r.Found;
        r.CodeDiffers = r.Code != code;
        if (byCode)
            r.Code = code;
        bool numeric = false;
        // A call that is a positive whole number, such as "291", is taken as an entity code, and
        // byCode is switched on for the caller too, since it is passed by reference.
        const int asNumber = c.toInt(&numeric);
        if (numeric && asNumber > 0) {
            byCode = true;
            r.Code = asNumber;
        }
        if (const CtyRecord* entity = entityRecord(r.Code)) {
            // Status is "DXCC" only when the entity's <deleted> text is exactly "false".
            r.Status = entity->deletedText != QLatin1String("false") ? QStringLiteral("Deleted") : QStringLiteral("DXCC");
            const QString& start = entity->startText;
            const QString& end = entity->endText;
            if (byCode) {
                r.Country = entity->country;
                r.CQZone = entity->cqz;
                r.Continent = entity->cont;
                r.Latitude = entity->latitude;
                r.Longitude = entity->longitude;
            }
            // When the entity's own window misses the moment, the whole answer is cleared to
            // invalid and carries the entity's dates.
            if (entity->accepts(when, now)) {
                r.Found = true;
                r.Found2 = true;
            } else {
                r.Country.clear();
                r.Found = false;
                r.Status = QStringLiteral("Invalid");
                r.Found2 = false;
                r.Code = 0;
                r.CQZone = QStringLiteral("0");
                r.Continent.clear();
                r.Latitude = 0;
                r.Longitude = 0;
                r.NodeKind = QStringLiteral("entity");
                r.Remarks = QStringLiteral("Invalid due to Entity DATE");
                r.StartDate = start;
                r.EndDate = end;
            }
        }
        // Nothing in the file matched the call and no positive code was forced, so Found2 drops
        // and a non-zero code is marked Invalid.
        if (!visited && !(byCode && r.Code > 0)) {
            r.Found2 = false;
            if (r.Code != 0)
                r.Status = QStringLiteral("Invalid");
        }
        // Applied last so a zone exception wins over any zone copied from a prefix or entity
        // record.
        if (r.ZoneOverride > 0)
            r.CQZone = QString::number(r.ZoneOverride);
    });
    return r;
}

CountryInfo GetCountryfromCode(int code)
{
    CountryInfo r;
    CountryDisplay& display = prefixState().display;
    // The display is set before the trap runs, so it changes even when the code is not found.
    display.setLabel5(QStringLiteral("Clublog Data"));
    display.setLocaltimeVisible(false);
    ErrorTrap trap(QStringLiteral("Func_GetCountryfromCode[XML]"));
    trap.run([&] {
        const CtyRecord* e = entityRecord(code);
        if (!e) {
            r.Found = false;
            r.Country = QStringLiteral("NOT FOUND");
            return;
        }
        r.Code = e->code;
        r.Country = e->country;
        r.Prefix = e->prefix;
        r.CQZone = e->cqz;
        r.Continent = e->cont;
        // "DELETED" only when a <deleted> element exists and its text is not exactly "false"; an
        // entity without one counts as DXCC.
        r.Status = (!e->hasDeleted || e->deletedText == QLatin1String("false")) ? QStringLiteral("DXCC")
                                                                              : QStringLiteral("DELETED");
        r.Latitude = e->latitude;
        r.Longitude = e->longitude;
        r.StartDate = e->startText;
        r.EndDate = e->endText;
        r.Found = true;
    });
    return r;
}

} // namespace qv
