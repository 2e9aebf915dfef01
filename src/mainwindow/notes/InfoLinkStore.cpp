/*
 * Reads and writes table LINKS by position. Each 0-based position becomes a rowid by counting rows
 * in rowid order, so positions stay without gaps after a delete. Every call goes to the database;
 * nothing is cached.
 */
#include "mainwindow/notes/InfoLinkStore.h"

#include "mainwindow/notes/NotePadStore.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"

namespace qv {

namespace {
// An empty box becomes a null value.
QVariant stored(const QString& box) { return box.isEmpty() ? QVariant() : QVariant(box); }
} // namespace

std::unique_ptr<InfoLinkStore> InfoLinkStore::open()
{
    return std::make_unique<InfoLinkStore>(Database::open(NotePadStore::filePath()));
}

InfoLinkStore::InfoLinkStore(std::shared_ptr<Database> db) : db_(std::move(db)) {}
InfoLinkStore::~InfoLinkStore() = default;

int InfoLinkStore::count() const { return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM LINKS")).toInt(); }

qint64 InfoLinkStore::rowidAt(int position) const
{
    // OFFSET gives the rowid at that position; past the end no row comes back and NoCurrentRecord
    // is thrown.
    const QVariant id = db_->scalar(QStringLiteral("SELECT rowid FROM LINKS ORDER BY rowid LIMIT 1 OFFSET ?"), {position});
    if (!id.isValid() || id.isNull())
        throw QvError(JetError::NoCurrentRecord, QStringLiteral("No current record."));
    return id.toLongLong();
}

int InfoLinkStore::find(const QString& pattern) const
{
    // A null callsign is matched as empty text by jet_like; the first match by rowid is taken.
    const QVariant id = db_->scalar(
        QStringLiteral("SELECT rowid FROM LINKS WHERE jet_like(COALESCE(Callsign, ''), ?) ORDER BY rowid LIMIT 1"), {pattern});
    if (!id.isValid() || id.isNull())
        return -1;
    // The position is the number of rows before it: with rowids 3, 7 and 9 and a match at 7 this
    // gives 1, and rowidAt(1) gives 7 again.
    return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM LINKS WHERE rowid < ?"), {id}).toInt();
}

InfoLinkStore::Link InfoLinkStore::at(int position) const
{
    QSqlQuery q = db_->exec(QStringLiteral("SELECT Callsign, Notes, File FROM LINKS WHERE rowid = ?"), {rowidAt(position)});
    Link l;
    // With no row the Link stays empty.
    if (q.next())
        l = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return l;
}

void InfoLinkStore::add(const Link& link)
{
    db_->exec(QStringLiteral("INSERT INTO LINKS (Callsign, Notes, File) VALUES (?, ?, ?)"),
              {stored(link.callsign), stored(link.notes), stored(link.file)});
}

void InfoLinkStore::update(int position, const Link& link)
{
    db_->exec(QStringLiteral("UPDATE LINKS SET Callsign = ?, Notes = ?, File = ? WHERE rowid = ?"),
              {stored(link.callsign), stored(link.notes), stored(link.file), rowidAt(position)});
}

void InfoLinkStore::remove(int position)
{
    db_->exec(QStringLiteral("DELETE FROM LINKS WHERE rowid = ?"), {rowidAt(position)});
}

} // namespace qv
