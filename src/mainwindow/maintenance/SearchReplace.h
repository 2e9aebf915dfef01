#pragma once

#include <QDate>
#include <QString>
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

} // namespace searchreplace
} // namespace qv
