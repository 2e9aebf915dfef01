/*
 * Turns an SQLite failure into a Jet error number by walking an ordered rule table where the first
 * match wins, and then throws it as QvError. jetErrorForSqlite tests each rule's primary code and
 * a case-insensitive message fragment. A matching rule can pull the table or column that the
 * message names out of it. throwSqliteError then adjusts that item for a few error kinds, builds
 * the text with JetErrorText and throws. throwSqlError takes the code and text out of a QSqlError
 * and sends them down the same path.
 */
#include "platform/db/SqliteErrors.h"

#include "platform/db/JetErrors.h"
#include "platform/QvError.h"

#include <sqlite3.h>

namespace qv {

namespace {

// A rule matches only when both of its tests pass. A primaryCode of -1 or a null fragment turns
// off that test.
struct Rule {
    int primaryCode;       // SQLite's primary result code, or -1 for any
    const char* fragment;  // text the message must contain, or nullptr
    int jetNumber;
    const char* itemAfter; // the item is what follows this text in the message
};

// Most specific first.
constexpr Rule rules[] = {
    {SQLITE_CONSTRAINT, "UNIQUE constraint failed", JetError::DuplicateKey, nullptr},
    {SQLITE_CONSTRAINT, "PRIMARY KEY", JetError::DuplicateKey, nullptr},
    {SQLITE_CONSTRAINT, "NOT NULL constraint failed", JetError::FieldRequired, "failed: "},
    {-1, "no such table", JetError::TableNotFound, "no such table: "},
    {-1, "already exists", JetError::TableExists, "table "},
    {-1, "duplicate column name", JetError::FieldDefinedTwice, nullptr},
    {-1, "no such column", JetError::TooFewParameters, nullptr},
    {-1, "syntax error", JetError::SyntaxError, nullptr},
    {-1, "unrecognized token", JetError::SyntaxError, nullptr},
    {-1, "incomplete input", JetError::SyntaxError, nullptr},
    {-1, "Data type mismatch", JetError::DataTypeMismatch, nullptr},
    {SQLITE_MISMATCH, nullptr, JetError::DataTypeMismatch, nullptr},
    {SQLITE_NOTADB, nullptr, JetError::UnrecognizedFormat, nullptr},
    {SQLITE_CORRUPT, nullptr, JetError::UnrecognizedFormat, nullptr},
    {-1, "file is not a database", JetError::UnrecognizedFormat, nullptr},
    {SQLITE_READONLY, nullptr, JetError::ReadOnlyDatabase, nullptr},
    {SQLITE_FULL, nullptr, JetError::DiskFull, nullptr},
    {-1, "database or disk is full", JetError::DiskFull, nullptr},
    {SQLITE_BUSY, nullptr, JetError::RecordLocked, nullptr},
    {SQLITE_LOCKED, nullptr, JetError::RecordLocked, nullptr},
    {SQLITE_CANTOPEN, nullptr, JetError::CouldNotOpen, nullptr},
    {SQLITE_PERM, nullptr, JetError::CouldNotOpen, nullptr},
    {SQLITE_AUTH, nullptr, JetError::CouldNotOpen, nullptr},
};

// Takes the first word after marker, up to the next space, and keeps what follows its last dot.
// Example: "NOT NULL constraint failed: Log.Call" with marker "failed: " gives "Log.Call", then
// "Call". The marker search is case-sensitive, unlike the fragment test, so if the marker is not
// found the item is empty.
QString itemAfter(const QString& message, const char* marker)
{
    const QString m = QString::fromLatin1(marker);
    const int at = message.indexOf(m);
    if (at < 0)
        return {};
    QString rest = message.mid(at + m.size()).trimmed();
    const int space = rest.indexOf(QLatin1Char(' '));
    if (space >= 0)
        rest.truncate(space);
    // "t.col" names the column; the main. prefix of a table likewise.
    const int dot = rest.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? rest.mid(dot + 1) : rest;
}

} // namespace

JetErrorMatch jetErrorForSqlite(int sqliteCode, const QString& message)
{
    // An extended code keeps its primary code in the low 8 bits, so SQLITE_CONSTRAINT_UNIQUE
    // reduces to SQLITE_CONSTRAINT and the rules need list only primary codes.
    const int primary = sqliteCode & 0xff;
    // The table is walked top to bottom. Example: an error "no such table: main.Log" skips the
    // three constraint rules, because its code differs, and stops at the fourth with the item
    // "Log".
    for (const Rule& r : rules) {
        if (r.primaryCode != -1 && r.primaryCode != primary)
            continue;
        if (r.fragment && !message.contains(QLatin1String(r.fragment), Qt::CaseInsensitive))
            continue;
        return {r.jetNumber, r.itemAfter ? itemAfter(message, r.itemAfter) : QString()};
    }
    // When no rule matches, the whole engine message becomes the item of ReservedError.
    return {JetError::ReservedError, message};
}

void throwSqliteError(int sqliteCode, const QString& message, const QString& file)
{
    JetErrorMatch m = jetErrorForSqlite(sqliteCode, message);
    // The engine text for a damaged file names no file, so the caller's file name fills the item.
    if (m.number == JetError::UnrecognizedFormat && m.item.isEmpty())
        m.item = file;
    // For a syntax error the item is the full engine message. For an unknown column it is the
    // count "1", and the message is appended to the text below.
    if (m.number == JetError::SyntaxError)
        m.item = message;
    else if (m.number == JetError::TooFewParameters)
        m.item = QStringLiteral("1");
    QString text = JetErrorText(m.number, m.item);
    if (m.number == JetError::TooFewParameters || m.number == JetError::DataTypeMismatch)
        text += QStringLiteral(" (") + message + QLatin1Char(')');
    throw QvError(m.number, text);
}

void throwSqlError(const QSqlError& error, const QString& file)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    throwSqliteError(ok ? code : SQLITE_ERROR, error.databaseText().isEmpty() ? error.text() : error.databaseText(),
                     file);
}

} // namespace qv
