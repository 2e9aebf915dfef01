/*
 * Looks one callsign up in the log's QSL manager view and returns its first match, read-only. Any
 * error thrown inside the trap leaves found false and whatever fields were already set.
 */
#include "qsl/databases/ManagerCheck.h"

#include "qsl/databases/QslDatabase.h"

#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "settings/ErrorTrap.h"

#include <QSqlQuery>

namespace qv {

ManagerInfo QuickCheckManager(const QString& callsign)
{
    ManagerInfo info;
    info.callsign = callsign;
    // An empty callsign returns at once, without opening the database.
    if (callsign.isEmpty())
        return info;
    ErrorTrap trap(QStringLiteral("Func_QuickCheckManager"));
    trap.run([&] {
        const QString path = qslDatabasePath();
        // Throwing here lets the trap log a missing register under the same name as database
        // errors.
        if (path.isEmpty())
            throw QvError(3024, qslDatabaseMissingText());
        const DatabasePtr db = Database::open(path, Database::Mode::ReadOnly);
        // The callsign is bound: it may come from a datagram, not only the keyboard.
        QSqlQuery q = db->exec(QStringLiteral("SELECT Manager, Address, G_BUR, G_DIR, Updated FROM ShowManager"
                                              " WHERE jet_like(DX, ?) LIMIT 1"),
                               {callsign});
        // No matching row leaves found false and the other fields empty.
        if (!q.next())
            return;
        info.manager = q.value(0).toString();
        info.address = q.value(1).toString();
        info.goodBureau = q.value(2).toInt() != 0;
        info.goodDirect = q.value(3).toInt() != 0;
        // An Updated value that parses but reads as empty text leaves updated invalid.
        if (const auto d = jet::parseDate(q.value(4), false); d && !q.value(4).toString().isEmpty())
            info.updated = d->date();
        info.found = true;
    });
    return info;
}

} // namespace qv
