/*
 * Describes the sixteen-field log table, turns it into a SQLite CREATE TABLE and builds paths
 * under the program's Logs folder. logTableSql walks qsoRecordLayout in order and passes each
 * field's type code and width through columnTypeFor. QSONo, QSLIn/QSLOut and Code are the only
 * fields it treats apart from that mapping.
 */
#include "logdb/LogLayout.h"

#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"

#include <QFileInfo>

namespace qv {

const std::array<LogField, 16>& qsoRecordLayout()
{
    // A function-local static, built once on the first call, so the returned reference stays valid
    // for the whole run.
    static const std::array<LogField, 16> fields = {{
        {"Callsign", DaoType::Text, 15},
        {"Date", DaoType::DateTime, 0},
        {"STime", DaoType::Text, 4},
        {"ETime", DaoType::Text, 4},
        {"Band", DaoType::Single, 0},
        {"Mode", DaoType::Text, 10},
        {"Pwr", DaoType::Text, 4},
        {"ReportOut", DaoType::Text, 9},
        {"ReportIn", DaoType::Text, 9},
        {"Remarks", DaoType::Text, 64},
        {"User", DaoType::Text, 30},
        {"QSLIn", DaoType::Text, QslWidthWizard},
        {"QSLOut", DaoType::Text, QslWidthWizard},
        {"Prop", DaoType::Text, 5},
        {"Code", DaoType::Single, 0},
        {"QSONo", DaoType::Long, 0},
    }};
    return fields;
}

QString columnTypeFor(int daoType, int size)
{
    switch (daoType) {
    case DaoType::Boolean:
        return QStringLiteral("YESNO");
    case DaoType::Long:
        return QStringLiteral("INTEGER");
    case DaoType::Single:
        return QStringLiteral("SINGLE");
    case DaoType::DateTime:
        return QStringLiteral("DATETIME");
    case DaoType::Text:
        // Example: Text with size 64 gives VARCHAR(64); a size of 0 or less gives VARCHAR(255).
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    default:
        // An unknown code gives an empty type, so the column definition ends in the name and a
        // space.
        return QString(); // no declared type: SQLite keeps any value
    }
}

QString logTableSql(const QString& logName, int qslWidth)
{
    QStringList cols;
    for (const LogField& f : qsoRecordLayout()) {
        const QString name = QString::fromLatin1(f.name);
        QString col = Database::quoteIdentifier(name) + QLatin1Char(' ');
        // QSONo's Long code is ignored: INTEGER PRIMARY KEY makes it the rowid, and AUTOINCREMENT
        // keeps the number of a deleted last row from being given out again.
        if (name == QLatin1String("QSONo"))
            col += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        else if (name == QLatin1String("QSLIn") || name == QLatin1String("QSLOut"))
            col += columnTypeFor(f.daoType, qslWidth);
        else
            col += columnTypeFor(f.daoType, f.size);
        // The same default insertCodeField gives Code when it upgrades an older table, so new and
        // upgraded logs agree.
        if (name == QLatin1String("Code"))
            col += QStringLiteral(" DEFAULT 0");
        cols << col;
    }
    return QStringLiteral("CREATE TABLE ") + Database::quoteIdentifier(logName) + QStringLiteral(" (")
        + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString LogDatabasePath(const QString& name)
{
    return ProgramFolder::path(QStringLiteral("Logs/") + ProgramFolder::safeFileName(name)
                               + QStringLiteral(".LOG"));
}

QString LogFolderName(const QString& logDatabaseName)
{
    // fileName drops any folder first, so "Logs/Main.log" gives "Main"; a name without ".LOG"
    // comes back whole.
    QString name = QFileInfo(logDatabaseName).fileName();
    if (name.endsWith(QStringLiteral(".LOG"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QString LogFolderPath(const QString& folderName)
{
    return ProgramFolder::path(QStringLiteral("Logs/") + ProgramFolder::safeFileName(folderName));
}

} // namespace qv
