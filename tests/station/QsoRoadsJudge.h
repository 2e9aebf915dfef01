#pragma once

// A judge of a whole QSO that the randomised QSO roads hold the program to,
// written apart from the program's rule and conversions: the mode table is
// read from the program folder's own Data/modes.txt, the band plan's edges
// are the test's own table, and the call, the date and the times are judged
// here. It also says how the log spells what it stores (the call upper case,
// the mode in the spelling of the operator's mode list) and which stored QSO
// backs each slot of the award registers, by call, band, mode and key, read
// from the register files with plain SQL.
#include "QsoRoadsLog.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>

namespace qv::test {

// The bands of the plan the log's ADIF BAND is written from: a band is a
// frequency (MHz) between a row's edges, both included. No band plan ships
// as a data file (the program holds its plans as fixed tables), so the edges
// of the ADIF BAND plan are written down here and never taken from the
// program's conversions. The CB range (26 to 27.999 MHz) has
// no ADIF band.
struct JudgeBand {
    double low;
    double high;
};

inline const std::vector<JudgeBand>& judgeBandPlan()
{
    static const std::vector<JudgeBand> plan = {
        {0.1, 0.2},       {0.4, 0.6},       {1, 2},           {3, 4},           {5, 6},
        {7, 8},           {10, 11},         {14, 15},         {18, 19},         {21, 22},
        {24, 25},         {28, 30},         {40, 45},         {50, 54},         {54.00001, 69.9},
        {69.00001, 80},   {140, 150},       {220, 230},       {420, 450},       {900, 950},
        {1200, 1400},     {2300, 2500},     {3300, 3600},     {5600, 5950},     {10000, 10500},
        {24000, 25000},   {47000, 48000},   {75500, 82000},   {119000, 125000}, {142000, 155000},
        {240000, 250000},
    };
    return plan;
}

// The row of the plan holding the frequency (the first, where rows meet), -1 for none.
inline int judgeBandRow(double mhz)
{
    const auto& plan = judgeBandPlan();
    for (size_t i = 0; i < plan.size(); ++i)
        if (mhz >= plan[i].low && mhz <= plan[i].high)
            return int(i);
    return -1;
}

// The two spellings of the modes an operator's list may name either way: the
// mode and its IARU emission designator. Sidebands are SSB.
inline QString judgeOtherSpelling(const QString& mode)
{
    static const QHash<QString, QString> other = {
        {"CW", "A1A"}, {"A1A", "CW"}, {"SSB", "J3E"}, {"USB", "J3E"}, {"LSB", "J3E"}, {"J3E", "SSB"},
        {"FM", "F3E"}, {"F3E", "FM"}, {"AM", "A3E"}, {"A3E", "AM"},
    };
    return other.value(mode.trimmed().toUpper());
}

// A QSO as the entry window shows it, in the texts of its boxes.
struct ScreenQso {
    QString call;
    QString dateText;
    QString sTime;
    QString eTime;
    QString bandText;
    QString mode;
};

// The QSO as the log must store it when the judge finds it whole.
struct JudgedQso {
    QString call;    // upper case
    QDate date;
    QString sTime;
    double band = 0;
    QString mode;    // in the operator's list's spelling
    QString typed;   // the mode as the box held it

    std::string describe() const
    {
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(call, date.toString(Qt::ISODate), sTime, QString::number(band, 'g', 10), mode)
            .toStdString();
    }
};

class QsoJudge {
public:
    // modesFile: the program folder's Data/modes.txt; dateFormat: the Qt form
    // the entry window writes its dates in.
    QsoJudge(const QString& modesFile, const QString& dateFormat) : dateFormat_(dateFormat)
    {
        QFile f(modesFile);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString first = in.readLine().section(QLatin1Char(','), 0, 0).trimmed();
            if (!first.isEmpty())
                modes_.insert(first.toUpper());
        }
    }
    int modeCount() const { return int(modes_.size()); }

    // A mode the mode table holds, or the emission designator of one of them.
    bool knownMode(const QString& mode) const
    {
        const QString m = mode.trimmed().toUpper();
        if (m.isEmpty())
            return false;
        if (modes_.contains(m))
            return true;
        const QString other = judgeOtherSpelling(m);
        return !other.isEmpty() && judgeOtherSpelling(other) == m && modes_.contains(other);
    }
    static bool callText(const QString& call)
    {
        static const QRegularExpression re(QStringLiteral("^[A-Z0-9/]*[A-Z0-9][A-Z0-9/]*$"));
        return re.match(call).hasMatch();
    }
    static bool timeText(const QString& t)
    {
        static const QRegularExpression re(QStringLiteral("^([01][0-9]|2[0-3])[0-5][0-9]([0-5][0-9])?$"));
        return re.match(t).hasMatch();
    }
    QDate date(const QString& text) const
    {
        const QDate d = QDate::fromString(text.trimmed(), dateFormat_);
        return d.isValid() && d.year() >= 1900 && d.year() <= 2100 ? d : QDate();
    }
    static double bandMHz(const QString& text)
    {
        bool ok = false;
        const double mhz = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
        return ok ? mhz : 0;
    }
    // The mode as the log stores it: upper case, in the list's spelling where
    // the list names the mode the other way (CW as A1A, SSB as J3E).
    static QString spelled(const QString& mode, const QStringList& list)
    {
        const QString m = mode.trimmed().toUpper();
        const auto listed = [&](const QString& x) {
            return std::any_of(list.begin(), list.end(), [&](const QString& l) { return l.trimmed().compare(x, Qt::CaseInsensitive) == 0; });
        };
        if (m.isEmpty() || listed(m))
            return m;
        const QString other = judgeOtherSpelling(m);
        return !other.isEmpty() && listed(other) ? other : m;
    }

    // Why the QSO is not whole, empty when it is.
    QString broken(const ScreenQso& q) const
    {
        const QString call = q.call.trimmed().toUpper();
        if (!callText(call))
            return QStringLiteral("call \"%1\"").arg(q.call);
        if (!date(q.dateText).isValid())
            return QStringLiteral("date \"%1\"").arg(q.dateText);
        if (!timeText(q.sTime.trimmed()))
            return QStringLiteral("start time \"%1\"").arg(q.sTime);
        if (!q.eTime.trimmed().isEmpty() && !timeText(q.eTime.trimmed()))
            return QStringLiteral("end time \"%1\"").arg(q.eTime);
        if (judgeBandRow(bandMHz(q.bandText)) < 0)
            return QStringLiteral("band \"%1\"").arg(q.bandText);
        if (!knownMode(q.mode))
            return QStringLiteral("mode \"%1\"").arg(q.mode);
        return {};
    }
    // The QSO as the log stores it, when it is whole.
    std::optional<JudgedQso> whole(const ScreenQso& q, const QStringList& modeList) const
    {
        if (!broken(q).isEmpty())
            return std::nullopt;
        return JudgedQso{q.call.trimmed().toUpper(), date(q.dateText), q.sTime.trimmed(), bandMHz(q.bandText),
                         spelled(q.mode, modeList), q.mode};
    }
    // Why a stored row is not whole as the log stores it, empty when it is.
    QString brokenRow(const StoredQso& s) const
    {
        if (!callText(s.call))
            return QStringLiteral("call \"%1\" (stored upper case, of letters, digits and /)").arg(s.call);
        if (!s.date().isValid() || s.date().year() < 1900 || s.date().year() > 2100)
            return QStringLiteral("date \"%1\"").arg(s.dateText);
        if (!timeText(s.sTime) || (!s.eTime.isEmpty() && !timeText(s.eTime)))
            return QStringLiteral("times \"%1\" \"%2\"").arg(s.sTime, s.eTime);
        if (judgeBandRow(s.band) < 0)
            return QStringLiteral("band %1").arg(s.band);
        if (!knownMode(s.mode) || s.mode != s.mode.trimmed().toUpper())
            return QStringLiteral("mode \"%1\"").arg(s.mode);
        return {};
    }

private:
    QString dateFormat_;
    QSet<QString> modes_;
};

// A counted slot of an award register, as its file holds it.
struct JudgeSlot {
    QString file;
    QString table;
    QString call;
    std::optional<double> band;   // none where the table keeps no band
    std::optional<QString> mode;  // none where the table keeps no mode
    QString keyName;              // the key's columns, joined by "|"
    QString key;                  // their values, joined alike

    std::string describe() const
    {
        return QStringLiteral("%1 %2 slot %3 %4 MHz \"%5\" %6 %7")
            .arg(file, table, call, band ? QString::number(*band, 'g', 10) : QStringLiteral("-"),
                 mode ? *mode : QStringLiteral("-"), keyName, key)
            .toStdString();
    }
};

// The query of a register file's counted slots, one row per slot: the part
// (its table and key columns, in parts), the call, the band and mode (null
// where the table keeps none) and the key columns' values, joined by "|".
// The files' tables do not change while the program runs, so their layout
// is read once.
struct JudgeSlotQuery {
    QString sql;
    QList<std::pair<QString, QStringList>> parts;   // table, key columns
};

inline JudgeSlotQuery judgeSlotQuery(const QString& file, const QString& path)
{
    static QHash<QString, JudgeSlotQuery> made;
    if (const auto it = made.constFind(path); it != made.constEnd())
        return *it;
    QHash<QString, QStringList> columns;   // by table
    for (const QVariantList& r : readRows(path, QStringLiteral("SELECT m.name, c.name FROM sqlite_master m, "
                                                               "pragma_table_info(m.name) c WHERE m.type = 'table'")))
        columns[r.at(0).toString()] << r.at(1).toString();
    const auto column = [&](const QString& table, const QString& name) {
        for (const QString& c : columns.value(table))
            if (c.compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return QString();
    };
    const auto tableNamed = [&](const QString& name) {
        for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.key();
        return QString();
    };
    // The tables of slots and their key columns.
    QList<std::pair<QString, QStringList>> parts;
    const auto add = [&](const QString& table, const QStringList& keys) {
        if (!table.isEmpty() && !column(table, QStringLiteral("Callsign")).isEmpty())
            parts.append({table, keys});
    };
    if (file == QLatin1String("DXCC.MDB") || file == QLatin1String("WAE.MDB"))
        add(tableNamed(QStringLiteral("Worked")), {QStringLiteral("Code")});
    else if (file == QLatin1String("WAZ.MDB"))
        add(tableNamed(QStringLiteral("WAZWorked")), {QStringLiteral("Zone")});
    else if (file == QLatin1String("VHF.MDB"))
        add(tableNamed(QStringLiteral("Worked")), {QStringLiteral("Locator")});
    else if (file == QLatin1String("IOTA.MDB"))
        add(tableNamed(QStringLiteral("Worked")), {QStringLiteral("REF")});
    else if (file == QLatin1String("USA.MDB")) {
        add(tableNamed(QStringLiteral("Worked")), {QStringLiteral("State")});
        add(tableNamed(QStringLiteral("Counties")), {QStringLiteral("County"), QStringLiteral("Stab")});
    } else if (file == QLatin1String("WAB.MDB")) {
        add(tableNamed(QStringLiteral("WAB")), {QStringLiteral("Area")});
    } else if (file == QLatin1String("ISLANDS.MDB")) {
        // Every list of references.
        for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
            if (!column(it.key(), QStringLiteral("REF")).isEmpty())
                add(it.key(), {QStringLiteral("REF")});
    } else if (file == QLatin1String("USER.MDB")) {
        // Each award of the list, keyed by its own column.
        for (const QVariantList& c : readRows(path, QStringLiteral("SELECT Table_Name, Compare_Field FROM Configure"))) {
            const QString field = c.at(1).toString().trimmed();
            add(tableNamed(c.at(0).toString()), {field.isEmpty() ? QStringLiteral("REF") : field});
        }
    }
    QStringList selects;
    for (int i = 0; i < parts.size(); ++i) {
        const auto& [table, keys] = parts.at(i);
        const auto valueOf = [&](const QString& name) {
            const QString c = column(table, name);
            return c.isEmpty() ? QStringLiteral("NULL") : Database::quoteIdentifier(c);
        };
        QStringList keyValues;
        for (const QString& k : keys)
            keyValues << QStringLiteral("coalesce(CAST(%1 AS TEXT), '')").arg(valueOf(k));
        selects << QStringLiteral("SELECT %1, Callsign, %2, %3, %4 FROM %5 WHERE trim(coalesce(Callsign, '')) <> ''")
                       .arg(QString::number(i), valueOf(QStringLiteral("Band")), valueOf(QStringLiteral("Mode")),
                            keyValues.join(QStringLiteral(" || '|' || ")), Database::quoteIdentifier(table));
    }
    return made[path] = JudgeSlotQuery{selects.join(QStringLiteral(" UNION ALL ")), parts};
}

// Every counted slot of the registers the store writes from a stored QSO:
// DXCC, WAE, WAZ, the grid squares, IOTA, the US states and counties, WAB,
// the islands and the user awards (list registers count a row once it names
// a call). A register the log folder lacks has none.
inline std::vector<JudgeSlot> readJudgeSlots(const QString& logFolder)
{
    std::vector<JudgeSlot> slots;
    const QDir dir(logFolder);
    for (const char* name : {"DXCC.MDB", "WAE.MDB", "WAZ.MDB", "VHF.MDB", "IOTA.MDB", "USA.MDB", "WAB.MDB",
                             "ISLANDS.MDB", "USER.MDB"}) {
        const QString file = QString::fromLatin1(name);
        const QStringList found = dir.entryList({file}, QDir::Files);
        if (found.isEmpty())
            continue;
        const QString path = dir.filePath(found.front());
        const JudgeSlotQuery query = judgeSlotQuery(file, path);
        if (query.sql.isEmpty())
            continue;
        for (const QVariantList& r : readRows(path, query.sql)) {
            const auto& [table, keys] = query.parts.at(r.at(0).toInt());
            JudgeSlot s;
            s.file = file;
            s.table = table;
            s.call = r.at(1).toString();
            if (!r.at(2).isNull())
                s.band = r.at(2).toDouble();
            if (!r.at(3).isNull())
                s.mode = r.at(3).toString();
            s.keyName = keys.join(QLatin1Char('|'));
            s.key = r.at(4).toString();
            slots.push_back(s);
        }
    }
    return slots;
}

// What a stored QSO backs in the registers: the QSO as the model holds it
// (call, band, mode) and the stored row's readings (its entity's code, its
// Remarks and User).
struct BackingQso {
    JudgedQso qso;
    StoredQso row;
};

// Whether the QSO backs the slot: the same call; the same band of the plan;
// the same mode (an award counts a sideband as SSB); and the key the QSO
// gives that register: its entity (WAE: a region counts its entity + 1000),
// the CQ zone ("waz=" in Remarks, else its entity's zone in the DXCC list,
// zoneOf), the square of a locator in Remarks or User, or a reference those
// texts name.
inline bool judgeBacks(const JudgeSlot& s, const BackingQso& b, const std::function<int(int)>& zoneOf)
{
    const JudgedQso& q = b.qso;
    const QString call = s.call.trimmed().toUpper();
    if (s.file == QLatin1String("WAB.MDB") ? !call.startsWith(q.call) : call != q.call)
        return false;
    if (s.band && (judgeBandRow(*s.band) < 0 || judgeBandRow(*s.band) != judgeBandRow(q.band)))
        return false;
    if (s.mode) {
        const auto group = [](const QString& m) {
            const QString u = m.trimmed().toUpper();
            return u == QLatin1String("USB") || u == QLatin1String("LSB") ? QStringLiteral("SSB") : u;
        };
        if (group(*s.mode) != group(q.mode))
            return false;
    }
    const int number = int(std::lround(s.key.toDouble()));
    const QString texts = b.row.remarks + QLatin1Char(' ') + b.row.user;
    const auto named = [&](const QString& key) {
        const QString k = key.trimmed();
        if (k.isEmpty())
            return false;
        QString flat = texts;
        flat.remove(QLatin1Char('-'));
        return texts.contains(k, Qt::CaseInsensitive) || flat.contains(QString(k).remove(QLatin1Char('-')), Qt::CaseInsensitive);
    };
    if (s.file == QLatin1String("DXCC.MDB"))
        return b.row.code > 0 && number == b.row.code;
    if (s.file == QLatin1String("WAE.MDB"))
        return b.row.code > 0 && (number == b.row.code || number == b.row.code + 1000);
    if (s.file == QLatin1String("WAZ.MDB")) {
        static const QRegularExpression waz(QStringLiteral("waz\\s*=\\s*(\\d+)"), QRegularExpression::CaseInsensitiveOption);
        const auto m = waz.match(b.row.remarks);
        const int zone = m.hasMatch() ? m.captured(1).toInt() : zoneOf(b.row.code);
        return zone > 0 && number == zone;
    }
    if (s.file == QLatin1String("VHF.MDB")) {
        static const QRegularExpression locator(QStringLiteral("^[A-R]{2}[0-9]{2}([A-X]{2})?"), QRegularExpression::CaseInsensitiveOption);
        for (const QString& text : {b.row.remarks.trimmed(), b.row.user.trimmed()})
            if (locator.match(text).hasMatch() && text.left(4).compare(s.key.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    if (s.file == QLatin1String("IOTA.MDB"))
        return texts.contains(QLatin1String("IOTA"), Qt::CaseInsensitive) && named(s.key);
    // The US state, the county and its state, the WAB area, an island's and a
    // user award's reference: each named in the QSO's texts.
    const QStringList keys = s.key.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (s.table == QLatin1String("Counties"))
        return keys.size() == 2 && named(keys.at(0)) && named(keys.at(1));
    return !keys.isEmpty() && std::all_of(keys.begin(), keys.end(), named);
}

} // namespace qv::test
