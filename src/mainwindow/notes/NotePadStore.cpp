/*
 * Keeps the note pad's diary in table NP and reads the start-up flag from table ALLDATES. Each
 * method runs one SQL statement through the shared Database and addresses notes by rowid. Days are
 * stored as ISO text, so equality on DATE compares whole days. parseNoteDay turns what the
 * operator types into a QDate, and CheckNotepad wraps the start-up test in an error trap.
 */
#include "mainwindow/notes/NotePadStore.h"

#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"
#include "settings/ErrorTrap.h"

#include <QFileInfo>
#include <QLocale>

namespace qv {

namespace {
QString isoDay(const QDate& day) { return day.toString(Qt::ISODate); }
} // namespace

QString NotePadStore::filePath() { return ProgramFolder::path(QStringLiteral("Logs/Notepad.mdb")); }

std::unique_ptr<NotePadStore> NotePadStore::open()
{
    return std::make_unique<NotePadStore>(Database::open(filePath()));
}

NotePadStore::NotePadStore(std::shared_ptr<Database> db) : db_(std::move(db)) {}
NotePadStore::~NotePadStore() = default;

qint64 NotePadStore::noteOf(const QDate& day) const
{
    // When a day has several rows, the lowest rowid is returned. An empty result gives an invalid
    // QVariant and so -1.
    const QVariant id = db_->scalar(QStringLiteral("SELECT rowid FROM NP WHERE DATE = ? ORDER BY rowid LIMIT 1"),
                                    {isoDay(day)});
    return id.isValid() ? id.toLongLong() : -1;
}

qint64 NotePadStore::noteOrNew(const QDate& day)
{
    if (const qint64 id = noteOf(day); id >= 0)
        return id;
    // The new note starts with empty text; the window removes it again on closing if it is still
    // empty.
    db_->exec(QStringLiteral("INSERT INTO NP (DATE, NOTE) VALUES (?, '')"), {isoDay(day)});
    return db_->lastInsertRowId();
}

QString NotePadStore::text(qint64 note) const
{
    return db_->scalar(QStringLiteral("SELECT NOTE FROM NP WHERE rowid = ?"), {note}).toString();
}

QDate NotePadStore::day(qint64 note) const
{
    return QDate::fromString(db_->scalar(QStringLiteral("SELECT DATE FROM NP WHERE rowid = ?"), {note}).toString(),
                             Qt::ISODate);
}

void NotePadStore::setText(qint64 note, const QString& text)
{
    db_->exec(QStringLiteral("UPDATE NP SET NOTE = ? WHERE rowid = ?"), {text, note});
}

void NotePadStore::remove(qint64 note) { db_->exec(QStringLiteral("DELETE FROM NP WHERE rowid = ?"), {note}); }

qint64 NotePadStore::firstNote() const
{
    const QVariant id = db_->scalar(QStringLiteral("SELECT MIN(rowid) FROM NP"));
    // MIN over an empty table yields NULL, which maps to -1 just like no result.
    return id.isNull() || !id.isValid() ? -1 : id.toLongLong();
}

qint64 NotePadStore::lastNote() const
{
    const QVariant id = db_->scalar(QStringLiteral("SELECT MAX(rowid) FROM NP"));
    return id.isNull() || !id.isValid() ? -1 : id.toLongLong();
}

int NotePadStore::count() const { return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM NP")).toInt(); }

qint64 NotePadStore::findText(const QString& text, qint64 after) const
{
    const QVariant id = db_->scalar(
        QStringLiteral("SELECT rowid FROM NP WHERE rowid > ? AND jet_like(NOTE, ?) ORDER BY rowid LIMIT 1"),
        {QVariant(after), QVariant(QStringLiteral("*") + text + QStringLiteral("*"))});
    return id.isValid() && !id.isNull() ? id.toLongLong() : -1;
}

bool NotePadStore::hasNoteFor(const QDate& day) const
{
    // Counts the day's rows in ALLDATES whose NOTE is neither NULL nor empty text.
    return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM ALLDATES WHERE DATE = ? AND COALESCE(NOTE, '') <> ''"),
                       {isoDay(day)})
               .toInt()
        > 0;
}

QDate parseNoteDay(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    // Four-digit-year forms are tried first, so a full year is never cut down to two digits.
    for (const char* format : {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy", "dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    for (const char* format : {"dd/MM/yy", "d/M/yy"}) {
        QDate d = QDate::fromString(text, QString::fromLatin1(format));
        // Qt reads yy as a year in the 1900s, so years before 1950 are moved a century on: 24
        // becomes 2024, while 75 stays 1975.
        if (d.isValid())
            return d.year() < 1950 ? d.addYears(100) : d;
    }
    // Last comes the system locale's short date; text that fits none of the forms returns an
    // invalid QDate.
    return QLocale().toDate(text, QLocale::ShortFormat);
}

bool CheckNotepad(const QDate& today)
{
    bool has = false;
    ErrorTrap trap(QStringLiteral("Func_CheckNotepad"));
    trap.run([&] {
        // Checking for the file first makes a missing note pad a plain false rather than a failure
        // raised by open().
        if (!QFileInfo::exists(NotePadStore::filePath()))
            return;
        has = NotePadStore::open()->hasNoteFor(today);
    });
    // If the trap catches a failure, the answer is false even when has was set.
    return has && !trap.failed();
}

} // namespace qv
