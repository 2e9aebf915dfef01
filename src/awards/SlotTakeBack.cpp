#include "awards/SlotTakeBack.h"

#include "awards/AwardRegister.h"
#include "awards/AwardUpdate.h"
#include "awards/EntryAwardChecks.h"
#include "awards/RegisterConnections.h"
#include "callsign/Locator.h"
#include "convert/BandPlans.h"
#include "convert/ModeConversions.h"
#include "platform/db/SqliteStatement.h"

#include <QSqlQuery>

#include <optional>

namespace qv {

namespace {

// The slot keys one QSO backs in a register.
using Keys = QList<QVariant>;

// One register whose slots a QSO backs by a key, its band and its mode.
struct SlotRegister {
    const char* file;
    const char* table;
    const char* keyColumn;
    Keys (*keysOf)(const RemovedQso& q);
    // The log's QSOs that may back a key: a condition on the log table and its binds.
    QString (*candidates)(const QVariant& key, QVariantList& binds);
};

// The regions of the WAE list that count apart from their entity (code + 1000).
bool waeOwnRegion(const QString& region)
{
    static const QStringList regions = {"Bear Island", "Shetland Islands", "Kosovo", "Sicily", "United Nations Vienna"};
    for (const QString& r : regions)
        if (region.compare(r, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Keys dxccKeys(const RemovedQso& q)
{
    return q.code > 0 ? Keys{q.code} : Keys{};
}

Keys waeKeys(const RemovedQso& q)
{
    if (q.code <= 0)
        return {};
    const QString region = waeRegionFromRemarks(QString::number(q.code), q.remarks);
    return Keys{waeOwnRegion(region) ? q.code + 1000 : q.code};
}

Keys squareKeys(const RemovedQso& q)
{
    Keys keys;
    // The square the checks take from Remarks (or its first four characters,
    // as the intakes do) and the one Enter in User takes.
    for (const QString& text : {q.remarks, q.remarks.left(4), q.user}) {
        const QString square = text.size() > 3 ? CheckValidLocator(text).left(4).toUpper() : QString();
        if (!square.isEmpty() && !keys.contains(square))
            keys << square;
    }
    return keys;
}

QString byCode(const QVariant& key, QVariantList& binds)
{
    binds << key.toInt() % 1000;
    return QStringLiteral("Code = ?");
}

QString bySquare(const QVariant& key, QVariantList& binds)
{
    const QString pattern = QLatin1Char('%') + key.toString() + QLatin1Char('%');
    binds << pattern << pattern;
    return QStringLiteral("(Remarks LIKE ? OR \"User\" LIKE ?)");
}

const SlotRegister kRegisters[] = {
    {"DXCC.MDB", "Worked", "Code", dxccKeys, byCode},
    {"WAE.MDB", "Worked", "Code", waeKeys, byCode},
    {"VHF.MDB", "Worked", "Locator", squareKeys, bySquare},
};

// The slot the award update finds for a key, band and mode: its rowid.
std::optional<qint64> slotOf(Database& reg, const SlotRegister& r, const QVariant& key, double frequency,
                             const QString& mode)
{
    const double band = GetBandFromFreq(frequency);
    if (band <= 0 || mode.isEmpty())
        return std::nullopt;
    const BandRange range = GetBandRange(band);
    SqliteStatement st(reg.handle(),
                       QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? AND Band BETWEEN ? AND ? AND jet_like(Mode, ?)"
                                      " ORDER BY rowid LIMIT 1")
                           .arg(Database::quoteIdentifier(reg.tableName(QString::fromLatin1(r.table))),
                                Database::quoteIdentifier(QString::fromLatin1(r.keyColumn))));
    st.bind(QVariantList{key, QVariant(range.Low), QVariant(range.High), QVariant(likeLiteral(GetAwardMode(mode)) + QStringLiteral("*"))});
    if (!st.step())
        return std::nullopt;
    return st.int64(0);
}

// The log tables of the database: every table with a QSO's fields.
QStringList logTables(Database& log)
{
    QStringList out;
    for (const QString& t : log.tableNames()) {
        const QStringList cols = log.columnNames(t);
        const auto has = [&](const char* c) { return cols.contains(QString::fromLatin1(c), Qt::CaseInsensitive); };
        if (has("Callsign") && has("Band") && has("Mode") && has("Code") && has("Remarks") && has("User"))
            out << t;
    }
    return out;
}

bool backedInLog(Database& log, const QStringList& tables, Database& reg, const SlotRegister& r, const QVariant& key,
                 qint64 slot)
{
    for (const QString& t : tables) {
        QVariantList binds;
        const QString where = r.candidates(key, binds);
        QSqlQuery q = log.exec(QStringLiteral("SELECT Callsign, Band, Mode, Code, Remarks, \"User\" FROM %1 WHERE %2")
                                   .arg(Database::quoteIdentifier(t), where),
                               binds);
        while (q.next()) {
            RemovedQso other;
            other.callsign = q.value(0).toString();
            other.frequency = q.value(1).toDouble();
            other.mode = q.value(2).toString();
            other.code = int(q.value(3).toDouble());
            other.remarks = q.value(4).toString();
            other.user = q.value(5).toString();
            if (r.keysOf(other).contains(key) && slotOf(reg, r, key, other.frequency, other.mode) == slot)
                return true;
        }
    }
    return false;
}

} // namespace

void takeBackSlots(Database& log, const QList<RemovedQso>& removed)
{
    const QStringList tables = logTables(log);
    for (const SlotRegister& r : kRegisters) {
        const QString path = awardRegisterPath(QString::fromLatin1(r.file));
        if (path.isEmpty())
            continue;
        const DatabasePtr reg = RegisterConnections::forUpdate(path);
        for (const RemovedQso& q : removed)
            for (const QVariant& key : r.keysOf(q)) {
                const std::optional<qint64> slot = slotOf(*reg, r, key, q.frequency, q.mode);
                if (!slot || backedInLog(log, tables, *reg, r, key, *slot))
                    continue;
                reg->exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?")
                              .arg(Database::quoteIdentifier(reg->tableName(QString::fromLatin1(r.table)))),
                          {*slot});
            }
    }
}

} // namespace qv
