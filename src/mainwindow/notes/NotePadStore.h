#pragma once

#include <QDate>
#include <QString>

#include <memory>

namespace qv {

class Database;

// The note pad's diary: table NP of Logs/Notepad.mdb, one note a day. DATE
// holds the day as "yyyy-MM-dd", NOTE the text. Notes are addressed by their
// row id, in the order they were made (the order the window walks them).
class NotePadStore {
public:
    // The database file of the program folder (whether it exists or not).
    static QString filePath();
    // Opens it; raises QvError (3024) when it is missing.
    static std::unique_ptr<NotePadStore> open();
    explicit NotePadStore(std::shared_ptr<Database> db);
    ~NotePadStore();

    // The first note of the day, -1 when it has none.
    qint64 noteOf(const QDate& day) const;
    // The note of the day, made (empty) when there is none.
    qint64 noteOrNew(const QDate& day);
    QString text(qint64 note) const;
    QDate day(qint64 note) const;
    void setText(qint64 note, const QString& text);
    void remove(qint64 note);
    qint64 firstNote() const;
    qint64 lastNote() const;
    int count() const;
    // The next note after `after` (-1: from the first) whose text matches the
    // pattern "*" + text + "*" (the program's text pattern, any case); -1 when none.
    qint64 findText(const QString& text, qint64 after) const;

    // True when the day has a note that is not empty (the start-up check).
    bool hasNoteFor(const QDate& day) const;

private:
    std::shared_ptr<Database> db_;
};

// A day as the operator types it: "yyyy-mm-dd", "dd/mm/yyyy", "dd/mm/yy",
// "dd.mm.yyyy" or the system's short date. Invalid when none of them fits.
QDate parseNoteDay(const QString& text);

// CheckNotepad: the note pad's file exists and today's note has text. A
// failure is logged as "Func_CheckNotepad" while error logging is on, and
// answers false.
bool CheckNotepad(const QDate& today);

} // namespace qv
