/*
 * Answers the prefix search panel's country look-up and reads the DXCC entity list of the open
 * log's award database. Func_Country runs its work inside an ErrorTrap, so a failure leaves the
 * result holding whatever fields were already copied. readEntities is shared by DXCCEntities and
 * FillCountryCombo. Besides the list, it reports how many rows it read, so the combo filler can
 * tell an empty table from one whose rows merely lack names.
 */
#include "entry/CountryPanelLookups.h"

#include "callsign/ClubLogCountryFile.h"
#include "callsign/ClubLogResolver.h"
#include "callsign/PrefixResolver.h"
#include "callsign/PrefixState.h"
#include "entry/EntryContext.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "settings/ErrorTrap.h"

#include <QComboBox>

namespace qv {

CountryAndCode Func_Country(const QString& text, bool, const QDate&)
{
    // The panel asks about the present moment, whatever date it shows.
    CountryAndCode result;
    ErrorTrap trap(QStringLiteral("Func_Country"));
    trap.run([&] {
        const QDateTime now = Clock::nowUtc();
        CountryInfo info;
        // The Club Log resolver takes the moment as "yyyy-MM-dd HH:mm:ss" text. Only the
        // prefix-database branch sets DXTimeOffset and makes the DX local time visible.
        if (CountryFileInUse()) {
            bool byCode = false;
            int code = 0;
            info = Func_PrefixXML(text, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), byCode, code);
        } else {
            info = Func_Prefix(text, now, 0, false, QString());
            CountryDisplay& d = prefixState().display;
            d.DXTimeOffset = info.LocalTimeOffset;
            d.setLocaltimeVisible(true);
        }
        result.Country = info.Country;
        result.Code = info.Code;
    });
    return result;
}

namespace {

std::vector<CountryAndCode> readEntities(int* rows)
{
    const QString path = ProgramFolder::path(QStringLiteral("Logs/") + logContext().LogFolderName
                                             + QStringLiteral("/DXCC.MDB"));
    const DatabasePtr db = Database::open(path, Database::Mode::ReadOnly);
    // Alphabetical as the operator reads it, whatever the letter case.
    QSqlQuery q = db->exec(QStringLiteral("SELECT Country, Code FROM DXCC ORDER BY Country COLLATE NOCASE"));
    std::vector<CountryAndCode> list;
    *rows = 0;
    while (q.next()) {
        ++*rows;
        const QString country = q.value(0).toString();
        if (country.isEmpty())
            continue;
        list.push_back({country, q.value(1).toInt()});
    }
    return list;
}

} // namespace

std::vector<CountryAndCode> DXCCEntities()
{
    int rows = 0;
    return readEntities(&rows);
}

void FillCountryCombo(QComboBox* combo)
{
    int rows = 0;
    const std::vector<CountryAndCode> list = readEntities(&rows);
    combo->addItem(QStringLiteral("Unspecified/Invalid"), 0);
    // The error comes after "Unspecified/Invalid" was added, so the combo keeps that item. A table
    // with only nameless rows raises nothing and adds no entities.
    if (rows == 0)
        throwJetError(JetError::NoCurrentRecord);
    for (const CountryAndCode& e : list)
        combo->addItem(e.Country, e.Code);
}

} // namespace qv
