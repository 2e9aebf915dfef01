#include "awards/SlotTakeBack.h"

#include "awards/AwardPlan.h"
#include "awards/AwardRegister.h"
#include "awards/AwardUpdate.h"
#include "awards/RegisterConnections.h"
#include "awards/RegisterSlots.h"
#include "convert/BandPlans.h"
#include "convert/ModeConversions.h"
#include "logdb/StoredQso.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/SqliteStatement.h"
#include "settings/ErrorTrap.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>
#include <QTimer>

#include <memory>

namespace qv {

namespace {

// The log tables of the database: every table with a QSO's fields.
QStringList takeBackLogTables(Database& log)
{
    QStringList out;
    for (const QString& t : log.tableNames()) {
        const QStringList cols = log.columnNames(t);
        const auto with = [&](const char* c) { return cols.contains(QString::fromLatin1(c), Qt::CaseInsensitive); };
        if (with("Callsign") && with("Date") && with("STime") && with("Band") && with("Mode") && with("Code")
            && with("Remarks") && with("User"))
            out << t;
    }
    return out;
}

// What a take-back reads of one register's tables, read once: their stored
// names and columns (a take-back changes rows, never a table).
class RegisterTables {
public:
    explicit RegisterTables(Database& reg)
    {
        for (const QString& t : reg.tableNames())
            names_.insert(t.toLower(), t);
        reg_ = &reg;
    }
    // The stored spelling of a table; empty when the register has none.
    QString stored(const QString& name) const { return names_.value(name.toLower()); }
    QList<Database::Column> columns(const QString& table)
    {
        auto it = columns_.find(table);
        if (it == columns_.end())
            it = columns_.insert(table, reg_->columns(table));
        return it.value();
    }
    bool has(const QString& table, const char* column)
    {
        for (const Database::Column& c : columns(table))
            if (c.name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

private:
    Database* reg_ = nullptr;
    QHash<QString, QString> names_;
    QHash<QString, QList<Database::Column>> columns_;
};

// The rows a key's log condition selects, in time order, read as far as a
// take-back walks them: most find the slot's first backer among the first
// few, and a key of a large log selects thousands.
class LogRowsCursor {
public:
    LogRowsCursor(Database& log, const QString& table, const SlotKey& key)
    {
        const QString where = key.logWhere.isEmpty() ? QStringLiteral("1") : key.logWhere;
        const bool withQsl = log.columnNames(table).contains(QStringLiteral("QSLIn"), Qt::CaseInsensitive);
        read_ = std::make_unique<SqliteStatement>(
            log.handle(), QStringLiteral("SELECT rowid, Callsign, \"Date\", STime, Band, Mode, Code, Remarks, \"User\", %3"
                                         " FROM %1 WHERE %2 ORDER BY (\"Date\" IS NULL), \"Date\", STime, rowid")
                              .arg(Database::quoteIdentifier(table), where,
                                   withQsl ? QStringLiteral("QSLIn") : QStringLiteral("''")));
        read_->bind(key.logBinds);
    }
    // The row at i in time order; false past the last.
    bool at(qsizetype i, RemovedQso& row)
    {
        while (rows_.size() <= i && read_) {
            if (!read_->step()) {
                read_.reset();
                break;
            }
            RemovedQso other;
            other.rowid = read_->int64(0);
            other.callsign = read_->value(1).toString();
            other.date = StoredQsoDate(read_->value(2));
            other.startTime = read_->value(3).toString();
            other.frequency = read_->value(4).toDouble();
            other.mode = read_->value(5).toString();
            other.code = int(read_->value(6).toDouble());
            other.remarks = read_->value(7).toString();
            other.user = read_->value(8).toString();
            other.qslIn = read_->value(9).toString();
            rows_ << other;
        }
        if (i >= rows_.size())
            return false;
        row = rows_.at(i);
        return true;
    }

private:
    std::unique_ptr<SqliteStatement> read_;   // none once every row is read
    QList<RemovedQso> rows_;
};

// What one take-back reads of the log, read once: the rows a key's log
// condition selects, and each row's keys in each register.
struct LogReadings {
    QHash<QString, std::shared_ptr<LogRowsCursor>> rows;
    QHash<QString, QList<SlotKey>> keys;
};

QString bindsText(const QVariantList& binds)
{
    QStringList out;
    for (const QVariant& b : binds)
        out << b.toString();
    return out.join(QChar(0x1f));
}

LogRowsCursor& logRows(Database& log, const QString& table, const SlotKey& key, LogReadings& read)
{
    const QString id = table + QChar(0x1e) + key.logWhere + QChar(0x1e) + bindsText(key.logBinds);
    auto it = read.rows.find(id);
    if (it == read.rows.end())
        it = read.rows.insert(id, std::make_shared<LogRowsCursor>(log, table, key));
    return *it.value();
}

// The QSO a fresh fill would have written the slot from: the first in time.
bool earlier(const RemovedQso& a, const RemovedQso& b)
{
    if (a.date != b.date)
        return a.date.isValid() && (!b.date.isValid() || a.date < b.date);
    if (a.startTime != b.startTime)
        return a.startTime < b.startTime;
    return a.rowid < b.rowid;
}

// What a slot holds of the band and mode it counts, and its confirmation.
struct SlotHeld {
    double band = 0;
    QString mode;
    SlotConfirmation marks;
};

SlotHeld heldIn(Database& reg, RegisterTables& layout, const QString& table, qint64 slot)
{
    SlotHeld held;
    const auto has = [&](const char* c) { return layout.has(table, c); };
    QSqlQuery q = reg.exec(QStringLiteral("SELECT Band, %1, %2, %3 FROM %4 WHERE rowid = ?")
                               .arg(has("Mode") ? QStringLiteral("Mode") : QStringLiteral("''"),
                                    has("Confirmed") ? QStringLiteral("Confirmed") : QStringLiteral("0"),
                                    has("eConfirmed") ? QStringLiteral("eConfirmed") : QStringLiteral("0"),
                                    Database::quoteIdentifier(table)),
                           {slot});
    if (q.next()) {
        held.band = q.value(0).toDouble();
        held.mode = q.value(1).toString();
        held.marks = {q.value(2).toInt() != 0, q.value(3).toInt() != 0};
    }
    return held;
}

// Whether the QSO's band and mode can count in the slot at all (the update's
// own match, below, decides): most QSOs of a key are on other bands.
bool mayCount(const RegisterSlots& r, const SlotHeld& held, const RemovedQso& q)
{
    const double band = slotBandOf(q);
    if (r.band == SlotBand::Limits) {
        const BandRange range = GetBandRange(band);
        if (band <= 0 || held.band < range.Low || held.band > range.High)
            return false;
    } else if (r.band == SlotBand::Exact && (band <= 0 || held.band != band)) {
        return false;
    }
    if (r.mode == SlotMode::Group)
        return !q.mode.isEmpty() && jet::like(held.mode, likeLiteral(GetAwardMode(q.mode)) + QLatin1Char('*'));
    if (r.mode == SlotMode::AsEntered)
        return !q.mode.isEmpty() && jet::like(held.mode, likeLiteral(q.mode));
    return true;
}

// The stored QSOs that back a slot, the confirmation the slot holds, and as
// much of it as their QSLIn marks carry by the register's own count.
struct Backing {
    QList<RemovedQso> qsos;
    SlotConfirmation held;
    SlotConfirmation carried;
};

// Whether the QSOs read so far carry every mark the slot holds.
bool carriesHeld(const Backing& b)
{
    return (b.carried.confirmed || !b.held.confirmed) && (b.carried.eConfirmed || !b.held.eConfirmed);
}

// The stored QSOs of the log that back the slot the key found: their own key
// in the register finds the same slot. With firstOnly the first of them in
// time alone (none: nothing backs it); the confirmation is that of them all.
Backing backersOf(Database& log, const QStringList& tables, Database& reg, RegisterTables& layout, const RegisterSlots& r,
                  const SlotKey& key, qint64 slot, LogReadings& read, bool firstOnly)
{
    const SlotHeld held = heldIn(reg, layout, layout.stored(key.table), slot);
    Backing out;
    out.held = held.marks;
    for (const QString& t : tables) {
        bool tableHasFirst = false;
        LogRowsCursor& rows = logRows(log, t, key, read);
        RemovedQso other;
        for (qsizetype i = 0; rows.at(i, other); ++i) {
            if (!mayCount(r, held, other))
                continue;
            const QString id = QString::number(quintptr(&r)) + QChar(0x1e) + t + QChar(0x1e) + QString::number(other.rowid);
            auto keys = read.keys.find(id);
            if (keys == read.keys.end())
                keys = read.keys.insert(id, r.keysOf(reg, other));
            bool backs = false;
            for (const SlotKey& k : keys.value())
                // The same key (a WAB key's call pattern may differ) finding the same slot.
                if (k.table.compare(key.table, Qt::CaseInsensitive) == 0 && k.where == key.where
                    && k.binds.value(0) == key.binds.value(0) && findSlot(reg, r, k, other) == slot) {
                    backs = true;
                    break;
                }
            if (!backs)
                continue;
            const SlotConfirmation carried =
                slotConfirmationOf(r.cards, countedConfirmFlags(r.cards, other.qslIn));
            out.carried.confirmed = out.carried.confirmed || carried.confirmed;
            out.carried.eConfirmed = out.carried.eConfirmed || carried.eConfirmed;
            if (!firstOnly) {
                out.qsos << other;
                continue;
            }
            // The table's rows come in time order: its first backer is its earliest.
            if (!tableHasFirst) {
                tableHasFirst = true;
                if (out.qsos.isEmpty())
                    out.qsos << other;
                else if (earlier(other, out.qsos.front()))
                    out.qsos.front() = other;
            }
            // The others are read only for a mark the first ones do not carry.
            if (carriesHeld(out))
                break;
        }
    }
    return out;
}

int columnIndex(const QList<Database::Column>& columns, const char* name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Sets the named columns the table has, by the values given (null: emptied).
void setColumns(Database& reg, RegisterTables& layout, const QString& table, qint64 slot,
                const QList<std::pair<const char*, QVariant>>& values)
{
    if (values.isEmpty())
        return;
    const QList<Database::Column> columns = layout.columns(table);
    QStringList sets;
    QVariantList binds;
    for (const auto& [name, value] : values) {
        const int i = columnIndex(columns, name);
        if (i < 0)
            continue;
        sets << Database::quoteIdentifier(columns.at(i).name) + QStringLiteral(" = ?");
        binds << (value.isNull() ? value : Database::storageValue(columns.at(i), value));
    }
    if (sets.isEmpty())
        return;
    binds << slot;
    reg.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                 .arg(Database::quoteIdentifier(table), sets.join(QStringLiteral(", "))),
             binds);
}

// The slot no stored QSO backs goes: its row, or in a list its QSO's fields.
void takeBack(Database& reg, RegisterTables& layout, const RegisterSlots& r, const QString& table, qint64 slot)
{
    if (!r.listRows) {
        reg.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Database::quoteIdentifier(table)), {slot});
        return;
    }
    setColumns(reg, layout, table, slot,
               {{"Callsign", QVariant()}, {"Date", QVariant()}, {"Band", QVariant()}, {"Mode", QVariant()},
                {"Confirmed", false}});
}

// The slot shows the QSO that left: it shows the one that backs it now.
void rewrite(Database& reg, RegisterTables& layout, const RegisterSlots& r, const QString& table, qint64 slot,
             const RemovedQso& gone, const RemovedQso& backer)
{
    QSqlQuery shown = reg.exec(QStringLiteral("SELECT Callsign FROM %1 WHERE rowid = ?").arg(Database::quoteIdentifier(table)),
                               {slot});
    if (!shown.next() || shown.value(0).toString().compare(gone.callsign, Qt::CaseInsensitive) != 0)
        return;
    const double band = slotBandOf(backer);
    const QString mode = r.mode == SlotMode::Group ? GetAwardModeField(backer.mode) : backer.mode;
    setColumns(reg, layout, table, slot,
               {{"Callsign", backer.callsign},
                {"Date", backer.date.isValid() ? QVariant(backer.date) : QVariant()},
                {"Band", band > 0 ? QVariant(band) : QVariant()},
                {"Mode", mode.isEmpty() ? QVariant() : QVariant(mode)}});
}

// The slot that stays keeps a confirmation (and an e-confirmation) only while
// a QSO that backs it now carries it, by the register's own count. A slot is
// confirmed only by its update (asked, or unasked for a bulk edit's count), which
// also names the carded QSO: a mark the take-back finds unset stays unset.
void dropUncarriedConfirmation(Database& reg, RegisterTables& layout, const RegisterSlots& r, const QString& table,
                               qint64 slot, const Backing& backing)
{
    if (r.cards == CardCount::None)
        return;
    QList<std::pair<const char*, QVariant>> dropped;
    if (backing.held.confirmed && !backing.carried.confirmed)
        dropped.append({"Confirmed", false});
    if (backing.held.eConfirmed && !backing.carried.eConfirmed)
        dropped.append({"eConfirmed", false});
    setColumns(reg, layout, table, slot, dropped);
}

void followRegister(Database& log, const QStringList& tables, const RegisterSlots& r, const QList<RemovedQso>& removed,
                    LogReadings& read)
{
    const QString path = awardRegisterPath(QString::fromLatin1(r.file));
    if (path.isEmpty())
        return;
    const DatabasePtr reg = RegisterConnections::forUpdate(path);
    RegisterTables layout(*reg);
    for (const RemovedQso& q : removed)
        for (const SlotKey& key : r.keysOf(*reg, q)) {
            const QString table = layout.stored(key.table);
            if (table.isEmpty())
                continue;
            if (r.rowPerQso) {
                // As many of the key's rows stay as stored QSOs back them.
                const QList<qint64> rows = findSlots(*reg, r, key, q);
                if (rows.isEmpty())
                    continue;
                const auto backers = backersOf(log, tables, *reg, layout, r, key, rows.front(), read, false).qsos.size();
                for (auto i = rows.size() - 1; i >= backers; --i)
                    takeBack(*reg, layout, r, table, rows.at(i));
                continue;
            }
            const std::optional<qint64> slot = findSlot(*reg, r, key, q);
            if (!slot)
                continue;
            const Backing backing = backersOf(log, tables, *reg, layout, r, key, *slot, read, true);
            if (backing.qsos.isEmpty()) {
                takeBack(*reg, layout, r, table, *slot);
                continue;
            }
            if (r.showsQso)
                rewrite(*reg, layout, r, table, *slot, q, backing.qsos.front());
            dropUncarriedConfirmation(*reg, layout, r, table, *slot, backing);
        }
}

// The registers' transactions of an edited QSO's take-back, open until its count.
struct EditedQso {
    std::unique_ptr<RegisterBatch> batch;
    QList<qint64> rowids;
};

EditedQso& editedQso()
{
    static EditedQso e;
    return e;
}

// Once the events run again, the count is over: unless the checks of a
// stored row are still running (a notice of theirs runs the events).
void endEditedQsoCountLater()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (AwardPlan::storing())
            endEditedQsoCountLater();
        else
            endEditedQsoCount();
    });
}

// The QSOs still in a log table: edits, not deletes.
QList<qint64> stillStored(Database& log, const QStringList& tables, const QList<RemovedQso>& removed)
{
    QList<std::shared_ptr<SqliteStatement>> finds;
    for (const QString& t : tables)
        finds << std::make_shared<SqliteStatement>(
            log.handle(), QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(Database::quoteIdentifier(t)));
    QList<qint64> out;
    for (const RemovedQso& q : removed)
        for (const auto& find : finds) {
            find->reset();
            find->bindInt64(1, q.rowid);
            const bool found = find->step();
            find->reset();
            if (found) {
                out << q.rowid;
                break;
            }
        }
    return out;
}

} // namespace

bool takeEditedQso(qint64 rowid)
{
    return editedQso().rowids.removeAll(rowid) > 0;
}

void endEditedQsoCount()
{
    EditedQso& e = editedQso();
    e.rowids.clear();
    e.batch.reset();
}

void takeBackSlots(Database& log, const QList<RemovedQso>& removed)
{
    if (removed.isEmpty())
        return;
    const QStringList tables = takeBackLogTables(log);
    const QList<qint64> edited = stillStored(log, tables, removed);
    // Each register follows in one transaction of its own; an edited QSO's is
    // held open for its count as it stands now.
    EditedQso& e = editedQso();
    const bool hold = !edited.isEmpty() && QCoreApplication::instance();
    if (hold && !e.batch) {
        e.batch = std::make_unique<RegisterBatch>();
        endEditedQsoCountLater();
    }
    if (hold)
        e.rowids << edited;
    RegisterBatch batch;
    LogReadings read;
    const SlotReadingsKept readings;
    for (const RegisterSlots& r : registerSlots()) {
        // One register that cannot be read leaves the others to follow.
        ErrorTrap trap(QStringLiteral("Sub_TakeBackSlots_") + QString::fromLatin1(r.file));
        trap.alwaysLog();
        trap.run([&] { followRegister(log, tables, r, removed, read); });
    }
}

} // namespace qv
