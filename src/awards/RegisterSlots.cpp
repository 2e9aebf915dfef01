#include "awards/RegisterSlots.h"

#include "awards/AwardRegister.h"
#include "awards/AwardUpdate.h"
#include "awards/EntryAwardChecks.h"
#include "awards/updates/ReferenceTags.h"
#include "awards/updates/UsCounty.h"
#include "callsign/Locator.h"
#include "callsign/PrefixResolver.h"
#include "convert/BandPlans.h"
#include "convert/IotaText.h"
#include "convert/ModeConversions.h"
#include "platform/db/SqliteStatement.h"

#include <QHash>
#include <QSqlQuery>

#include <memory>

namespace qv {

namespace {

using SlotKeyList = QList<SlotKey>;

// A slot look-up's statement, prepared once while readings are kept; its
// register's connection is held until then.
struct KeptStatement {
    DatabasePtr reg;
    std::shared_ptr<SqliteStatement> statement;
};

// The readings kept while a SlotReadingsKept stands.
struct KeptReadings {
    bool on = false;
    QHash<QString, int> zones;
    QHash<QString, USCountyInfo> us;
    // The slot look-ups of a take-back, by connection and SQL text.
    QHash<QString, KeptStatement> statements;
};

KeptReadings& keptReadings()
{
    static KeptReadings k;
    return k;
}

QString readingId(const RemovedQso& q, bool withBandAndMode)
{
    QString id = q.callsign + QChar(0x1f) + q.date.toString(Qt::ISODate) + QChar(0x1f) + QString::number(q.code)
        + QChar(0x1f) + q.remarks;
    if (withBandAndMode)
        id += QChar(0x1f) + QString::number(q.frequency, 'g', 12) + QChar(0x1f) + q.mode;
    return id;
}

bool slotTextHas(const QString& text, const char* what)
{
    return text.contains(QLatin1String(what), Qt::CaseInsensitive);
}

QString slotTextAround(const char* what)
{
    return QLatin1Char('%') + QLatin1String(what) + QLatin1Char('%');
}

// The regions of the WAE list that count apart from their entity (code + 1000).
bool slotWaeOwnRegion(const QString& region)
{
    static const QStringList regions = {"Bear Island", "Shetland Islands", "Kosovo", "Sicily", "United Nations Vienna"};
    for (const QString& r : regions)
        if (region.compare(r, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

SlotKey slotByCode(const char* table, const char* column, int key, int code)
{
    return {QString::fromLatin1(table), QStringLiteral("%1 = ?").arg(QString::fromLatin1(column)), {key},
            QStringLiteral("Code = ?"), {code}};
}

SlotKeyList dxccKeys(Database&, const RemovedQso& q)
{
    return q.code > 0 ? SlotKeyList{slotByCode("Worked", "Code", q.code, q.code)} : SlotKeyList{};
}

SlotKeyList waeKeys(Database&, const RemovedQso& q)
{
    if (q.code <= 0)
        return {};
    const QString region = waeRegionFromRemarks(QString::number(q.code), q.remarks);
    return {slotByCode("Worked", "Code", slotWaeOwnRegion(region) ? q.code + 1000 : q.code, q.code)};
}

// The CQ zone the checks count: "waz=" in Remarks, else the zone of the call's
// entity at the QSO's date.
SlotKeyList wazKeys(Database&, const RemovedQso& q)
{
    int zone = GetWAZFromRemarks(q.remarks);
    if (zone <= 0 && !q.callsign.isEmpty()) {
        KeptReadings& kept = keptReadings();
        const QString id = readingId(q, false);
        if (kept.on && kept.zones.contains(id)) {
            zone = kept.zones.value(id);
        } else {
            const QDateTime when(q.date.isValid() ? q.date : QDate::currentDate(), QTime(0, 0));
            zone = Func_Prefix(q.callsign, when, q.code, q.code > 0, q.remarks).CQZone.toInt();
            if (kept.on)
                kept.zones.insert(id, zone);
        }
    }
    if (zone <= 0)
        return {};
    return {SlotKey{QString::fromLatin1(wazLayout().table), QStringLiteral("Zone = ?"), {zone}, {}, {}}};
}

SlotKeyList squareKeys(Database&, const RemovedQso& q)
{
    SlotKeyList keys;
    QStringList squares;
    // The square the checks take from Remarks (or its first four characters,
    // as the intakes do) and the one Enter in User takes.
    for (const QString& text : {q.remarks, q.remarks.left(4), q.user}) {
        const QString square = text.size() > 3 ? CheckValidLocator(text).left(4).toUpper() : QString();
        if (square.isEmpty() || squares.contains(square))
            continue;
        squares << square;
        const QString pattern = QLatin1Char('%') + square + QLatin1Char('%');
        keys << SlotKey{QStringLiteral("Worked"), QStringLiteral("Locator = ?"), {square},
                        QStringLiteral("(Remarks LIKE ? OR \"User\" LIKE ?)"), {pattern, pattern}};
    }
    return keys;
}

SlotKeyList iotaKeys(Database&, const RemovedQso& q)
{
    SlotKeyList keys;
    for (const QString& text : {q.remarks, q.user}) {
        if (!slotTextHas(text, "IOTA"))
            continue;
        const QString ref = CheckValidIOTA(text).remove(QLatin1Char('-')).toUpper();
        if (ref.isEmpty() || ref == QLatin1String("EU154") || ref == QLatin1String("EU155"))
            continue;
        const SlotKey key{QStringLiteral("Worked"), QStringLiteral("jet_like(REF, ?)"), {likeLiteral(ref)},
                          QStringLiteral("(Remarks LIKE ? OR \"User\" LIKE ?)"),
                          {slotTextAround("IOTA"), slotTextAround("IOTA")}};
        if (!keys.contains(key))
            keys << key;
    }
    return keys;
}

// The rows of US calls with a Remarks text: the only ones the state and county
// readings find anything in.
const char* const kSlotUsCalls = "substr(upper(Callsign), 1, 1) IN ('A', 'K', 'N', 'W') AND length(Remarks) > 2";

USCountyInfo slotUsReading(const RemovedQso& q)
{
    KeptReadings& kept = keptReadings();
    if (!kept.on)
        return ParseCounty(q.callsign, q.remarks, q.frequency, q.mode);
    const QString id = readingId(q, true);
    auto it = kept.us.find(id);
    if (it == kept.us.end())
        it = kept.us.insert(id, ParseCounty(q.callsign, q.remarks, q.frequency, q.mode));
    return it.value();
}

// The US rows whose Remarks name the state (both notations write its code).
QString usRows()
{
    return QString::fromLatin1(kSlotUsCalls) + QStringLiteral(" AND Remarks LIKE ?");
}

SlotKeyList stateKeys(Database&, const RemovedQso& q)
{
    const USCountyInfo us = slotUsReading(q);
    if (!us.stateFound || us.stateCode.isEmpty())
        return {};
    return {SlotKey{QStringLiteral("Worked"), QStringLiteral("jet_like(State, ?)"), {likeLiteral(us.stateCode)},
                    usRows(), {QString(QLatin1Char('%') + us.stateCode + QLatin1Char('%'))}}};
}

SlotKeyList countyKeys(Database&, const RemovedQso& q)
{
    const USCountyInfo us = slotUsReading(q);
    if (!us.countyFound || us.countyName.isEmpty())
        return {};
    return {SlotKey{QStringLiteral("Counties"), QStringLiteral("jet_like(County, ?) AND jet_like(Stab, ?)"),
                    {likeLiteral(us.countyName), likeLiteral(us.stateCode.toUpper())}, usRows(),
                    {QString(QLatin1Char('%') + us.stateCode + QLatin1Char('%'))}}};
}

SlotKeyList wabKeys(Database&, const RemovedQso& q)
{
    SlotKeyList keys;
    if (q.callsign.isEmpty())
        return keys;
    for (const QString& text : {q.remarks, q.user}) {
        const WabSquare wab = StripWAB(text);
        if (wab.square.isEmpty())
            continue;
        // The row's call begins with the call of each QSO that finds it: those
        // calls share their first three characters.
        const SlotKey key{QStringLiteral("WAB"), QStringLiteral("jet_like(Area, ?) AND jet_like(Callsign, ?)"),
                          {likeLiteral(wab.square), QString(likeLiteral(q.callsign) + QLatin1Char('*'))},
                          QStringLiteral("(Remarks LIKE ? OR \"User\" LIKE ?) AND upper(substr(Callsign, 1, 3)) = ?"),
                          {slotTextAround("WAB"), slotTextAround("WAB"), q.callsign.left(3).toUpper()}};
        if (!keys.contains(key))
            keys << key;
    }
    return keys;
}

SlotKeyList islandKeys(Database&, const RemovedQso& q)
{
    struct Island {
        const char* table;
        const char* tag;
        QString (*check)(const QString&);
    };
    static const Island islands[] = {{"IOSA", "IOSA ", CheckValidIOSA},
                                     {"USI", "USI ", CheckValidUSI},
                                     {"IIA", "IIA ", CheckValidIIA},
                                     {"IOCA", "IOCA CI", CheckValidIOCA}};
    SlotKeyList keys;
    // The readings remember the last reference found for the entry window:
    // what is read here is no QSO being typed.
    const QString iia = LastIIARef(), iosa = LastIOSARef(), usi = LastUSIRef();
    for (const Island& i : islands) {
        if (!slotTextHas(q.remarks, i.tag))
            continue;
        const QString ref = i.check(q.remarks);
        if (!ref.isEmpty())
            keys << SlotKey{QString::fromLatin1(i.table), QStringLiteral("jet_like(REF, ?)"), {likeLiteral(ref)},
                            QStringLiteral("Remarks LIKE ?"), {slotTextAround(i.tag)}};
    }
    LastIIARef() = iia;
    LastIOSARef() = iosa;
    LastUSIRef() = usi;
    return keys;
}

// "<award table> <reference>" at the start of Remarks or of User, as the user
// award update reads it, for an award that allows checking.
SlotKeyList userKeys(Database& reg, const RemovedQso& q)
{
    SlotKeyList keys;
    if (!reg.tableExists(QStringLiteral("Configure")))
        return keys;
    for (const QString& text : {q.remarks, q.user}) {
        const QStringList parts = text.trimmed().split(QLatin1Char(' '));
        if (parts.size() < 2 || parts.at(0).trimmed().isEmpty() || parts.at(1).trimmed().isEmpty())
            continue;
        const QString award = parts.at(0).trimmed();
        QSqlQuery c = reg.exec(QStringLiteral("SELECT Table_Name, Compare_Field, Allow_Checking FROM Configure"
                                              " WHERE jet_like(Table_Name, ?) LIMIT 1"),
                               {likeLiteral(award)});
        if (!c.next() || c.value(2).toInt() == 0)
            continue;
        const QString table = c.value(0).toString();
        const QString field = c.value(1).toString();
        // Names from Configure are used only when the register itself has them.
        if (table.isEmpty() || !reg.tableExists(table) || table.compare(QLatin1String("Configure"), Qt::CaseInsensitive) == 0
            || table.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
            continue;
        const QString stored = reg.tableName(table);
        if (!reg.columnNames(stored).contains(field, Qt::CaseInsensitive))
            continue;
        const QString pattern = QLatin1Char('%') + award + QLatin1Char('%');
        const SlotKey key{stored, QStringLiteral("jet_like(%1, ?)").arg(Database::quoteIdentifier(field)),
                          {likeLiteral(parts.at(1).trimmed())}, QStringLiteral("(Remarks LIKE ? OR \"User\" LIKE ?)"),
                          {pattern, pattern}};
        if (!keys.contains(key))
            keys << key;
    }
    return keys;
}

// A card recorded as received for the QSO: its call on its day.
SlotKeyList cardKeys(Database&, const RemovedQso& q)
{
    if (q.callsign.isEmpty() || !q.date.isValid())
        return {};
    return {SlotKey{QStringLiteral("QSLCards"), QStringLiteral("jet_like(Callsign, ?) AND date(\"Date\") = date(?)"),
                    {likeLiteral(q.callsign), q.date}, QStringLiteral("upper(Callsign) = upper(?)"), {q.callsign}}};
}

// The rows of the key the update's band and mode match finds, in the table's
// order; at most limit of them (-1: every one).
QList<qint64> matchingRows(Database& reg, const RegisterSlots& r, const SlotKey& key, const RemovedQso& qso, int limit);

} // namespace

SlotReadingsKept::SlotReadingsKept() : outer_(!keptReadings().on)
{
    keptReadings().on = true;
}

SlotReadingsKept::~SlotReadingsKept()
{
    if (!outer_)
        return;
    KeptReadings& kept = keptReadings();
    kept.on = false;
    kept.zones.clear();
    kept.us.clear();
    kept.statements.clear();
}

// The DXCC, WAE and WAZ updates read their mode match from here as well
// (groupsModes in AwardUpdate.cpp): one entry says which slot a mode is, for
// the update that writes it and for the take-back that rewrites it.
const QList<RegisterSlots>& registerSlots()
{
    static const QList<RegisterSlots> all = {
        {"DXCC.MDB", SlotBand::Limits, SlotMode::Group, false, true, false, CardCount::CardAndLotw, dxccKeys},
        {"WAE.MDB", SlotBand::Limits, SlotMode::Group, false, true, false, CardCount::CardAndLotw, waeKeys},
        {"WAZ.MDB", SlotBand::Limits, SlotMode::AsEntered, false, true, false, CardCount::CardAndLotw, wazKeys},
        {"VHF.MDB", SlotBand::Limits, SlotMode::Group, false, true, false, CardCount::CardAndLotw, squareKeys},
        {"IOTA.MDB", SlotBand::Exact, SlotMode::Group, false, true, false, CardCount::CardAndLotw, iotaKeys},
        {"USA.MDB", SlotBand::Exact, SlotMode::AsEntered, false, true, false, CardCount::CardAndLotw, stateKeys},
        {"USA.MDB", SlotBand::Any, SlotMode::Any, true, true, false, CardCount::CardOnly, countyKeys},
        {"WAB.MDB", SlotBand::Any, SlotMode::Any, false, true, false, CardCount::None, wabKeys},
        {"ISLANDS.MDB", SlotBand::Any, SlotMode::Any, true, true, false, CardCount::LotwOnlyIgnored, islandKeys},
        {"USER.MDB", SlotBand::Any, SlotMode::Any, true, true, false, CardCount::LotwConfirms, userKeys},
        {"QSL.MDB", SlotBand::Exact, SlotMode::AsEntered, false, false, true, CardCount::None, cardKeys},
    };
    return all;
}

double slotBandOf(const RemovedQso& qso)
{
    return qso.frequency > 0 ? GetBandFromFreq(qso.frequency) : 0;
}

std::optional<qint64> findSlot(Database& reg, const RegisterSlots& r, const SlotKey& key, const RemovedQso& qso)
{
    const QList<qint64> rows = matchingRows(reg, r, key, qso, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front();
}

QList<qint64> findSlots(Database& reg, const RegisterSlots& r, const SlotKey& key, const RemovedQso& qso)
{
    return matchingRows(reg, r, key, qso, -1);
}

namespace {

QList<qint64> matchingRows(Database& reg, const RegisterSlots& r, const SlotKey& key, const RemovedQso& qso, int limit)
{
    QString where = QLatin1Char('(') + key.where + QLatin1Char(')');
    QVariantList binds = key.binds;
    const double band = slotBandOf(qso);
    if (r.band != SlotBand::Any && band <= 0)
        return {};
    if (r.band == SlotBand::Limits) {
        const BandRange range = GetBandRange(band);
        where += QStringLiteral(" AND Band BETWEEN ? AND ?");
        binds << range.Low << range.High;
    } else if (r.band == SlotBand::Exact) {
        where += QStringLiteral(" AND Band = ?");
        binds << band;
    }
    if (r.mode != SlotMode::Any) {
        if (qso.mode.isEmpty())
            return {};
        where += QStringLiteral(" AND jet_like(Mode, ?)");
        binds << (r.mode == SlotMode::Group ? likeLiteral(GetAwardMode(qso.mode)) + QLatin1Char('*') : likeLiteral(qso.mode));
    }
    if (r.listRows)
        where += QStringLiteral(" AND Callsign <> ''");
    binds << limit;
    QList<qint64> rows;
    KeptReadings& kept = keptReadings();
    if (!kept.on) {
        QSqlQuery q = reg.exec(QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid LIMIT ?")
                                   .arg(Database::quoteIdentifier(reg.tableName(key.table)), where),
                               binds);
        while (q.next())
            rows << q.value(0).toLongLong();
        return rows;
    }
    // A take-back looks up thousands of slots in few shapes: each shape is
    // prepared once (the register's tables stay as they are meanwhile).
    const QString id = QString::number(quintptr(reg.handle())) + QChar(0x1e) + key.table + QChar(0x1e) + where;
    auto it = kept.statements.find(id);
    if (it == kept.statements.end()) {
        KeptStatement made;
        made.reg = reg.shared_from_this();
        made.statement = std::make_shared<SqliteStatement>(
            reg.handle(), QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid LIMIT ?")
                              .arg(Database::quoteIdentifier(reg.tableName(key.table)), where));
        it = kept.statements.insert(id, made);
    }
    SqliteStatement& st = *it->statement;
    st.reset();
    st.bind(binds);
    while (st.step())
        rows << st.int64(0);
    st.reset();
    return rows;
}

} // namespace

} // namespace qv
