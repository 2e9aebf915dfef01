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
inline constexpr int VbFileNotFound = 53;
inline constexpr int VbPermissionDenied = 70;
inline constexpr int VbPathNotFound = 76;
inline constexpr int VbFileExists = 58;
} // namespace JetError

QString JetErrorText(int number);

} // namespace qv
