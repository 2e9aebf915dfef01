/*
 * Lists the current DXCC entities of the program's DXCC template (Status matching 'DXCC'), sorted
 * by country name, with their codes.
 */
#include "cluster/options/CountryList.h"

#include "platform/ProgramFolder.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"

#include <QFileInfo>

namespace qv {

std::vector<CountryListItem> GetCountryList()
{
    std::vector<CountryListItem> out;
    const QString path = ProgramFolder::path(QStringLiteral("TPL/DXCC.TPL"));
    // A missing template gives an empty list without opening anything; a failed open or query
    // gives an empty list too and is logged only when error logging is on.
    if (!QFileInfo::exists(path))
        return out;
    try {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(QStringLiteral("SELECT Country, Code FROM DXCC WHERE Status LIKE 'DXCC' ORDER BY Country"));
        while (q.next())
            out.push_back({q.value(0).toString(), q.value(1).toInt()});
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmDXCluster_sub_Getcountrylist"), e.number(), e.description());
    }
    return out;
}

} // namespace qv
