/*
 * Reads a QSO's US state and county from its remarks and checks them against the log's USA.MDB
 * register. Each public entry opens the register for reading inside an error trap, so a missing
 * register or a failing query gives back a default or partly filled result instead of an error.
 * ParseCounty chooses the path: remarks with a "STATE XX" tag go to checkCounty, and the rest go
 * through convertCounty, which rewrites the "CTY" notation before the county and state rows are
 * looked up. USCheck serves the QSL card records and leaves its result in the shared strings
 * RemarksState and RemarksCounty, which it clears on every call.
 */
#include "awards/updates/UsCounty.h"

#include "awards/AwardRegister.h"
#include "awards/AwardUpdate.h"
#include "awards/RegisterConnections.h"
#include "awards/updates/ReferenceTags.h"
#include "callsign/ClubLogResolver.h"
#include "convert/BandPlans.h"
#include "platform/db/Database.h"
#include "settings/ErrorTrap.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

namespace qv {

namespace {

// Null when awardRegisterPath gives an empty path, i.e. the log has no USA.MDB; every caller then
// leaves its result as it is.
DatabasePtr openUsa()
{
    const QString path = awardRegisterPath(QStringLiteral("USA.MDB"));
    return path.isEmpty() ? nullptr : RegisterConnections::forReading(path);
}

// Every "SAINT " in any case becomes st, e.g. "SAINT LOUIS" with "St. " gives "St. LOUIS"; the
// callers pass "St. " or "ST. ".
QString saintToSt(QString text, const QString& st)
{
    static const QRegularExpression saint(QStringLiteral("SAINT "), QRegularExpression::CaseInsensitiveOption);
    return text.replace(saint, st);
}

// The county's row: found, worked, confirmed.
struct CountyRow {
    bool found = false;
    bool worked = false;
    bool confirmed = false;
};

// Only the first matching row is read; worked means a non-empty Callsign and confirmed a non-zero
// Confirmed, and with no row all three stay false.
CountyRow countyRow(Database& db, const QString& state, const QString& county)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT County, Stab, Callsign, Confirmed FROM Counties"
                                         " WHERE jet_like(Stab, ?) AND jet_like(County, ?) LIMIT 1"),
                          {likeLiteral(state), likeLiteral(county)});
    CountyRow r;
    if (q.next()) {
        r.found = true;
        r.worked = !q.value(2).toString().isEmpty();
        r.confirmed = q.value(3).toInt() != 0;
    }
    return r;
}

// The state's row of States and, with it, its slot on the QSO's band and mode.
bool lookUpState(Database& db, USCountyInfo& info, double band, const QString& mode)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT State, Name FROM States WHERE jet_like(State, ?) LIMIT 1"),
                          {likeLiteral(info.stateCode)});
    // A state not in States returns false and leaves info as it was.
    if (!q.next())
        return false;
    info.stateFound = true;
    // The code is replaced with the register's own spelling before it is used to search Worked.
    info.stateCode = q.value(0).toString();
    info.stateName = q.value(1).toString();
    QSqlQuery w = db.exec(QStringLiteral("SELECT State, Callsign, Confirmed, eConfirmed FROM Worked"
                                         " WHERE jet_like(State, ?) AND Band = ? AND jet_like(Mode, ?) LIMIT 1"),
                          {likeLiteral(info.stateCode), GetBandFromFreq(band), likeLiteral(mode)});
    // A Worked row with an empty Callsign counts as not worked; the state still counts as found
    // and the function returns true even with no Worked row.
    if (w.next() && !w.value(1).toString().isEmpty()) {
        info.stateWorked = true;
        info.stateConfirmed = w.value(2).toInt() != 0;
        info.stateEConfirmed = w.value(3).toInt() != 0;
    }
    return true;
}

// Splitting on single spaces keeps an empty field for each doubled space, and such an empty field
// ends checkCounty's county extension.
QStringList spaceFields(const QString& text)
{
    return text.split(QLatin1Char(' '));
}

// Example "STATE NY,New York": the fields are "STATE", "NY,New", "York" and an empty one; "STATE"
// sets NY, "NY,New" gives candidate "New", and if the register has no "New" the next word is
// appended and "New York" is looked up.
USCountyInfo checkCounty(Database& db, const QString& remarks, double band, const QString& mode)
{
    USCountyInfo info;
    info.examinedText = remarks;
    // The added space gives an empty last field, which also ends the extension loop.
    const QStringList w = spaceFields(remarks + QLatin1Char(' '));
    static const QRegularExpression adif(QStringLiteral("^[A-Z][A-Z],[A-Z][A-Z].*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The scan stops at the first county the register knows.
    for (int i = 0; i < w.size() && !info.countyFound; ++i) {
        // A "STATE" word sets the code from the next word's first two letters; a later "XX,..."
        // word overrides it with its own state part.
        if (w.at(i).compare(QLatin1String("STATE"), Qt::CaseInsensitive) == 0 && i + 1 < w.size())
            info.stateCode = w.at(i + 1).left(2);
        if (!adif.match(w.at(i)).hasMatch())
            continue;
        info.stateCode = w.at(i).section(QLatin1Char(','), 0, 0);
        QString candidate = w.at(i).section(QLatin1Char(','), 1);
        // j starts at the word that matched; each failed lookup appends the next word to the
        // candidate.
        for (int j = i;;) {
            candidate = saintToSt(candidate.trimmed(), QStringLiteral("St. "));
            const QString st = info.stateCode.toUpper();
            // In IL and IN "De Kalb" and "Du Page" are looked up without their space, as "DeKalb"
            // and "DuPage".
            if ((st == QLatin1String("IL") || st == QLatin1String("IN"))
                && (candidate.compare(QLatin1String("De Kalb"), Qt::CaseInsensitive) == 0
                    || candidate.compare(QLatin1String("Du Page"), Qt::CaseInsensitive) == 0))
                candidate.remove(QLatin1Char(' '));
            // "Lake of the" is completed at once, so the full name is looked up at this step.
            if (st == QLatin1String("MN") && candidate.compare(QLatin1String("Lake of the"), Qt::CaseInsensitive) == 0)
                candidate = QStringLiteral("Lake of the Woods");
            const CountyRow row = countyRow(db, info.stateCode, candidate);
            if (row.found) {
                info.countyFound = true;
                info.countyName = properCase(candidate);
                info.adifCounty = info.stateCode.toUpper() + QLatin1Char(',') + info.countyName;
                info.countyWorked = row.worked;
                info.countyConfirmed = row.confirmed;
                break;
            }
            // A failed candidate leaves no name behind.
            info.countyName.clear();
            info.adifCounty.clear();
            if (++j >= w.size() || w.at(j).isEmpty())
                break;
            candidate += QLatin1Char(' ') + w.at(j);
        }
    }
    // The state is looked up even when no county was found; an unknown state leaves stateCode
    // empty.
    if (!lookUpState(db, info, band, mode))
        info.stateCode.clear();
    return info;
}

// Example "TNX Kings CTY NY 73": cty is 2, state NY, rest "73"; if "Kings" is a county of NY,
// adifCounty becomes "NY,Kings" and convertedRemarks "TNX STATE NY,Kings 73".
USCountyInfo convertCounty(Database& db, const QString& remarks)
{
    USCountyInfo info;
    // Without "CTY" the first word shaped like "XX,YYY" is taken as it stands, with no register
    // lookup.
    if (!remarks.contains(QLatin1String("CTY"), Qt::CaseInsensitive)) {
        static const QRegularExpression adif(QStringLiteral("^[A-Z][A-Z],[A-Z][A-Z][A-Z].*$"),
                                             QRegularExpression::CaseInsensitiveOption);
        for (const QString& word : spaceFields(remarks))
            if (adif.match(word).hasMatch()) {
                info.adifCounty = word;
                break;
            }
        return info;
    }
    const QStringList w = spaceFields(remarks);
    // The first "CTY" that is not the last word; with two, the first wins.
    int cty = -1;
    // A "CTY" that is the last word has no state after it and is passed over.
    for (int i = 0; i + 1 < w.size(); ++i)
        if (w.at(i).compare(QLatin1String("CTY"), Qt::CaseInsensitive) == 0) {
            cty = i;
            break;
        }
    if (cty < 0)
        return info;
    const QString state = w.at(cty + 1).toUpper();
    // A state unknown to States returns with nothing set.
    if (!db.exec(QStringLiteral("SELECT State FROM States WHERE jet_like(State, ?) LIMIT 1"), {likeLiteral(state)}).next())
        return info;
    info.stateCode = state;
    const QString rest = w.mid(cty + 2).join(QLatin1Char(' '));
    QString candidate;
    // The candidate grows backwards from the word before "CTY", so the shortest name ending there
    // that the register knows wins.
    for (int start = cty - 1; start >= 0; --start) {
        candidate = candidate.isEmpty() ? w.at(start) : w.at(start) + QLatin1Char(' ') + candidate;
        candidate = saintToSt(candidate, QStringLiteral("ST. "));
        if (countyRow(db, state, candidate).found) {
            info.countyName = properCase(candidate);
            info.adifCounty = state + QLatin1Char(',') + info.countyName;
            QString before;
            for (int k = 0; k < start; ++k)
                before += w.at(k) + QLatin1Char(' ');
            info.convertedRemarks = QString(before + QStringLiteral("STATE ") + state + QLatin1Char(',') + candidate
                                             + QLatin1Char(' ') + rest)
                                        .trimmed();
            return info;
        }
    }
    // With no county found, the words before "CTY" are kept and "CTY NY" becomes "STATE NY", e.g.
    // "Foo CTY NY 73" gives "Foo STATE NY 73", and adifCounty stays empty.
    const QString before = w.mid(0, cty).join(QLatin1Char(' '));
    const QString converted = cty == 0 ? QString(QStringLiteral("STATE ") + state + QLatin1Char(' ') + rest)
                                       : QString(before + QStringLiteral(" STATE ") + state + QLatin1Char(' ') + rest);
    info.convertedRemarks = converted.trimmed();
    return info;
}

} // namespace

USCountyInfo CheckCounty(const QString& remarks, double band, const QString& mode)
{
    // examinedText is set before the trap, so it survives a missing register or a failed query.
    USCountyInfo info;
    info.examinedText = remarks;
    ErrorTrap trap(QStringLiteral("Func_CheckCounty"));
    trap.run([&] {
        if (auto db = openUsa())
            info = checkCounty(*db, remarks, band, mode);
    });
    return info;
}

USCountyInfo ConvertCounty(const QString& remarks)
{
    USCountyInfo info;
    ErrorTrap trap(QStringLiteral("Func_ConvertCounty"));
    trap.run([&] {
        if (auto db = openUsa())
            info = convertCounty(*db, remarks);
    });
    return info;
}

USCountyInfo ParseCounty(const QString& callsign, const QString& remarks, double band, const QString& mode)
{
    USCountyInfo info;
    if (remarks.size() <= 2)
        return info;
    static const QString us = QStringLiteral("AKNVW");
    // Only callsigns starting with A, K, N, V or W, in any case, are examined.
    if (callsign.isEmpty() || !us.contains(callsign.at(0).toUpper()))
        return info;
    ErrorTrap trap(QStringLiteral("Func_ParseCounty"));
    trap.run([&] {
        auto db = openUsa();
        if (!db)
            return;
        // The tag may stand anywhere in the remarks, not only as whole words.
        static const QRegularExpression stateTag(QStringLiteral("STATE [A-Z][A-Z]"), QRegularExpression::CaseInsensitiveOption);
        if (stateTag.match(remarks).hasMatch()) {
            info = checkCounty(*db, remarks, band, mode);
            return;
        }
        info.examinedText = remarks;
        const USCountyInfo converted = convertCounty(*db, remarks);
        info.convertedRemarks = converted.convertedRemarks;
        info.stateCode = converted.stateCode;
        info.adifCounty = converted.adifCounty;
        QString state;
        QString county;
        // adifCounty comes from the "CTY" rewrite or from a plain "XX,YYY" word; it is split at
        // its first comma.
        if (info.adifCounty.contains(QLatin1Char(','))) {
            state = info.adifCounty.section(QLatin1Char(','), 0, 0);
            county = saintToSt(info.adifCounty.section(QLatin1Char(','), 1), QStringLiteral("ST. "));
        }
        // Without a county there is no county row to look for (most remarks name none).
        const CountyRow row = county.isEmpty() ? CountyRow{} : countyRow(*db, state, county);
        if (row.found) {
            info.countyFound = true;
            info.stateFound = true;
            info.countyName = properCase(county);
            info.countyWorked = row.worked;
            info.countyConfirmed = row.confirmed;
        }
        // Without a county the state comes from the "CTY" notation alone, and may be empty.
        if (state.isEmpty())
            state = info.stateCode;
        info.stateCode = state;
        // The result is ignored: an unknown state keeps the code as written in the remarks, unlike
        // checkCounty, which clears it.
        lookUpState(*db, info, band, mode);
    });
    return info;
}

// Written by USCheck and read by the QSL card updates after it.
QString& RemarksState()
{
    static QString state;
    return state;
}

QString& RemarksCounty()
{
    static QString county;
    return county;
}

// Empty on no match, no register or an error.
QString CheckValidUSCounty(const QString& county, const QString& state)
{
    QString found;
    ErrorTrap trap(QStringLiteral("Func_CheckValidUSCounty ") + county + QLatin1Char(' ') + state);
    trap.run([&] {
        if (auto db = openUsa()) {
            QSqlQuery q = db->exec(QStringLiteral("SELECT County FROM Counties WHERE jet_like(County, ?)"
                                                  " AND jet_like(Stab, ?) LIMIT 1"),
                                   {likeLiteral(county), likeLiteral(state)});
            if (q.next())
                found = q.value(0).toString();
        }
    });
    return found;
}

// Example "TNX Kings Cty NY": the state is checked from "NY", then "TNX Kings" is tried and,
// failing that, "KINGS"; at most three candidates are tried, each dropping the leading word.
void USCheck(const QString& remarksIn, bool withCounty)
{
    QString& state = RemarksState();
    QString& county = RemarksCounty();
    state.clear();
    county.clear();
    // Both results stay empty unless the remarks hold "CTY" followed by a space.
    if (!remarksIn.contains(QLatin1String("CTY "), Qt::CaseInsensitive))
        return;
    ErrorTrap trap(QStringLiteral("Sub_USCheck"));
    const bool ok = trap.run([&] {
        const QString remarks = remarksIn.trimmed();
        const qsizetype at = remarks.indexOf(QLatin1String("Cty"), 0, Qt::CaseInsensitive);
        state = CheckValidUSState(remarks.mid(at + 4, 2));
        if (state.isEmpty() || !withCounty)
            return;
        // left(at - 1) drops the blank before "Cty"; with "Cty" at the start there is no county to
        // try.
        QString candidate = at > 0 ? remarks.left(at - 1) : QString();
        for (int attempt = 0; attempt < 3 && !candidate.isEmpty(); ++attempt) {
            if (!CheckValidUSCounty(candidate, state).isEmpty()) {
                county = candidate.toUpper();
                return;
            }
            const qsizetype blank = candidate.indexOf(QLatin1Char(' '));
            if (blank < 0)
                break;
            candidate = candidate.mid(blank + 1).toUpper();
        }
        // With no county found the state is kept, trimmed and in upper case.
        county.clear();
        state = state.trimmed().toUpper();
    });
    // On an error neither value is kept.
    if (!ok) {
        state.clear();
        county.clear();
    }
}

} // namespace qv
