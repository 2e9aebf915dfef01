#pragma once

#include <QString>

#include <array>

namespace qv {

// DAO type codes the log and award tables use.
namespace DaoType {
inline constexpr int Boolean = 1;
inline constexpr int Long = 4;
inline constexpr int Single = 6;
inline constexpr int DateTime = 8;
inline constexpr int Text = 10;
} // namespace DaoType

// One field of QSORecord, the log table.
struct LogField {
    const char* name;
    int daoType;
    int size; // Text width; 0 for other types
};

// The sixteen fields in their order (readers rely on positions 0 to 14).
// QSLIn/QSLOut carry the wizard's width 15 here; see logTableSql.
const std::array<LogField, 16>& qsoRecordLayout();

// QSLIn/QSLOut widths: the first-run wizard's log and tables added with the
// new-database window's "ADD LOG".
inline constexpr int QslWidthWizard = 15;
inline constexpr int QslWidthAddLog = 12;

// CREATE TABLE for a log table of the QSORecord layout (the name quoted).
QString logTableSql(const QString& logName, int qslWidth = QslWidthWizard);

// The SQLite column type for a DAO type code and size (Text with size 0 gets
// the engine's default width, 255).
QString columnTypeFor(int daoType, int size);

// <program folder>/Logs/<name>.LOG; the name is reduced to safe characters.
QString LogDatabasePath(const QString& name);
// The award folder name of a log database file name: the name less ".LOG".
QString LogFolderName(const QString& logDatabaseName);
// <program folder>/Logs/<folder>
QString LogFolderPath(const QString& folderName);

} // namespace qv
