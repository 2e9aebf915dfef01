#pragma once

#include <QString>

namespace qv {

// The error numbers the program's callers test, as Jet/DAO and VB gave them. The
// data layer raises QvError with one of these; JetErrorText gives the text.
namespace JetError {
inline constexpr int NoCurrentRecord = 3021;       // "No current record."
inline constexpr int DuplicateKey = 3022;          // duplicate value in an index or key
inline constexpr int FileNotFound = 3024;          // "Could not find file '...'."
inline constexpr int NotValidPath = 3044;          // not a valid path
inline constexpr int CouldNotOpen = 3051;          // locked, or no permission
inline constexpr int TableNotFound = 3078;         // no such table or query
inline constexpr int FieldTooSmall = 3163;         // value too long for its field
inline constexpr int TableExists = 3010;           // table already exists
inline constexpr int FieldDefinedTwice = 3191;     // "Can't define field more than once."
inline constexpr int ItemNotFound = 3265;          // "Item not found in this collection."
inline constexpr int UnrecognizedFormat = 3343;    // not a database file
inline constexpr int SyntaxError = 3075;           // syntax error in an expression
inline constexpr int DataTypeMismatch = 3464;      // data type mismatch in criteria
inline constexpr int OperationNotSupported = 3251; // not updatable and the like
inline constexpr int UpdateWithoutEdit = 3020;     // Update without AddNew or Edit
inline constexpr int ReservedError = 3000;         // an engine failure with no number of its own
inline constexpr int ReadOnlyDatabase = 3027;      // "Cannot update. Database or object is read-only."
inline constexpr int TooFewParameters = 3061;      // an unknown column name in SQL
inline constexpr int InvalidBookmark = 3159;       // "Not a valid bookmark."
inline constexpr int RecordDeleted = 3167;         // "Record is deleted."
inline constexpr int RecordLocked = 3218;          // "Could not update; currently locked."
inline constexpr int FieldRequired = 3314;         // a NOT NULL field left empty
inline constexpr int ConversionError = 3421;       // "Data type conversion error."
inline constexpr int DiskFull = 3026;              // "Not enough space on disk."
inline constexpr int VbFileNotFound = 53;
inline constexpr int VbPermissionDenied = 70;
inline constexpr int VbPathNotFound = 76;
inline constexpr int VbFileExists = 58;
} // namespace JetError

// The engine's text for an error number; "|" in it stands for the item (a file,
// a table) that the two-argument form fills in.
QString JetErrorText(int number);
QString JetErrorText(int number, const QString& item);

// Raises QvError(number, JetErrorText(number, item)).
[[noreturn]] void throwJetError(int number, const QString& item = {});

} // namespace qv
