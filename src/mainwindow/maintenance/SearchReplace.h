#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace qv {

// The rules of Log Search and Replace for one field: which QSOs a search text
// finds and what a replacement makes of a value. Texts compare without regard
// to case; patterns take the program's wildcards (* ? # [..]).
namespace searchreplace {

// A field of that name, without regard to case.
bool isField(const QString& field, const char* name);

// The longest replacement a field takes (0: no limit).
int CheckFieldLength(const QString& field);

// The Ø (code 216) a printed callsign may carry for a zero.
inline constexpr char16_t LatinZero = 0x00D8;

// True when a QSO whose field holds value is found by the search text.
// replacement matters only for the Ø-to-zero case of Callsign.
bool matches(const QString& field, const QString& search, const QString& replacement, const QVariant& value);

// The value stored after the replacement; nothing when the value is kept
// (a QSL field whose result passes 12 characters).
std::optional<QVariant> replaced(const QString& field, const QString& search, const QString& replacement,
                                 const QVariant& value);

// The Band and Code fields take numbers: "14.2" and "14,2" both read 14.2.
std::optional<double> number(const QString& text);
// A date as the operator types it (day/month/year or yyyy-mm-dd).
std::optional<QDate> date(const QString& text);

// True for a replacement on one QSO only (a plain callsign change).
bool oneQsoOnly(const QString& field, const QString& search, const QString& replacement);

// A QSO the search found: its row in the grid, the field's value and QSONo.
struct Found {
    int row;
    QVariant value;
    QVariant qsoNo;
};

// What a run wrote: each changed row with the value stored, and a line for
// each row left unchanged because it would not be a whole QSO.
struct Written {
    QList<std::pair<int, QVariant>> rows;
    QStringList refused;
};

// Writes the replacement into each QSO found, in one transaction, every value
// bound. Each row is first asked the log's rule as it would be written (a
// callsign stored upper case): a row that would break it is not changed.
Written writeReplacements(Database& db, const QString& storedTable, const Database::Column& target,
                          const QString& search, const QString& replacement, const QList<Found>& found);

// What the operator is told of a run: "DONE" for a replace-all that changed
// every row found, else how many changed and how many did not, with why.
QString writtenText(const Written& w, bool everyOne);

} // namespace searchreplace
} // namespace qv
