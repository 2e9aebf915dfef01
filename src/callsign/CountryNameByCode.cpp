/*
 * Looks up an entity's name by its number. It uses the country file when CountryFileInUse says so,
 * and otherwise the record for that code in the loaded prefix table.
 */
#include "callsign/CountryNameByCode.h"

#include "callsign/PrefixDatabaseOpen.h"
#include "callsign/ClubLogCountryFile.h"
#include "callsign/ClubLogResolver.h"
#include "callsign/PrefixState.h"

namespace qv {

QString GetCountryNameByCode(int code)
{
    if (CountryFileInUse())
        return GetCountryfromCode(code).Country;
    const std::shared_ptr<PrefixTable> rs = prefixTable();
    if (!rs)
        return {};
    const PrefixRecord* r = rs->findCode(code);
    return r ? r->Country : QString();
}

} // namespace qv
