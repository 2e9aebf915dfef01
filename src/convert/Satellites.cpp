/*
 * Maps satellite and propagation names from a log to ADIF SAT_NAME and PROP_MODE text. A
 * program-wide SatelliteList singleton holds up to Entries names read from a text file.
 * GetADIFSatName first tries the given name as a pattern against those entries and then falls back
 * to the built-in alias table. GetADIFPropMode uses only its own table. LoadSatelliteList has to
 * run before lookups can see the file's names; until then every entry is empty.
 */
#include "convert/Satellites.h"

#include "convert/LikePattern.h"
#include "convert/TextLines.h"
#include "platform/ProgramFolder.h"
#include "platform/db/JetFunctions.h"
#include "settings/ErrorTrap.h"
#include "convert/SameText.h"

#include <initializer_list>

namespace qv {

namespace {

// Returned by name() for an index out of range, so callers always get a reference that stays
// valid; it is empty.
const QString kNoSatellite;

// One row of the alias table: the ADIF SAT_NAME and the other spellings that map to it. Rows are
// searched in table order and the first match wins.
struct AliasRow {
    const char* satName;
    // May be empty (as for "ARISS"); then only the SAT_NAME itself matches the row.
    std::initializer_list<const char*> aliases;
};

// SAT_NAME and the other names that give it; each SAT_NAME also gives itself.
const AliasRow kSatAliases[] = {
    {"AO-10", {"AMSAT-OSCAR 10", "Oscar 10", "Oscar-10"}},
    {"AO-13", {"AMSAT-OSCAR 13", "Oscar 13", "Oscar-13"}},
    {"AO-16", {"AMSAT-OSCAR 16", "Oscar 16", "Oscar-16"}},
    {"AO-21", {"OSCAR 21/RS-14", "Oscar 21", "Oscar-21"}},
    {"AO-24", {"Oscar 24", "Oscar-24", "Arsene-Oscar 24", "Arsene"}},
    {"AO-27", {"AMRAD-OSCAR 27", "Oscar 27", "Oscar-27"}},
    {"AO-3", {"AMSAT-OSCAR 3", "Oscar 3", "Oscar-3"}},
    {"AO-4", {"AMSAT-OSCAR 4", "Oscar 4", "Oscar-4"}},
    {"AO-40", {"AMSAT-OSCAR 40", "Oscar 40", "Oscar-40"}},
    {"AO-51", {"AMSAT-OSCAR 51", "Oscar 51", "Oscar-51"}},
    {"AO-6", {"AMSAT-OSCAR 6", "Oscar 6", "Oscar-6"}},
    {"AO-7", {"AMSAT-OSCAR 7", "Oscar 7", "Oscar-7"}},
    {"AO-73", {"FUNcube-1"}},
    {"AO-8", {"AMSAT-OSCAR 8", "Oscar 8", "Oscar-8"}},
    {"AO-85", {"Fox-1A"}},
    {"AO-91", {"RadFXSat", "Fox-1B"}},
    {"AO-92", {"Fox-1D"}},
    {"ARISS", {}},
    {"BY70-1", {"Bayi Kepu Weixing-1", "Bayi Kepu Weixing 1"}},
    {"CAS-3H", {"LilacSat 2", "LilacSat-2", "LilacSat2"}},
    {"CAS-4A", {"CAMSAT 4A"}},
    {"CAS-4B", {}},
    {"DO-64", {"Delfi OSCAR-64", "Oscar 64", "Oscar-64"}},
    {"EO-79", {"QB50p1", "FUNcube-3"}},
    {"EO-88", {"Nayif-1", "Funcube on Nayif-1"}},
    {"FO-12", {"Fuji-OSCAR 12", "Oscar 12", "Oscar-12"}},
    {"FO-20", {"Fuji-OSCAR 20", "Oscar 20", "Oscar-20"}},
    {"FO-29", {"Fuji-OSCAR 29", "Oscar 29", "Oscar-29"}},
    {"FO-99", {"Fuji-OSCAR 99", "Oscar 99", "Oscar-99"}},
    {"FS-3", {"FalconSat 3", "FalconSat-3", "FalcanSAT-3"}},
    {"HO-68", {"Hope Oscar 68", "Oscar 68", "Oscar-68"}},
    {"IO-86", {"LAPAN-A2"}},
    {"JO-97", {"Jordan-OSCAR 97", "Jordan OSCAR 97", "OSCAR 97", "OSCAR-97"}},
    {"KEDR", {"ARISSat1", "ARISSat-1"}},
    {"LO-19", {"Lusat-OSCAR 19", "Oscar 19", "Oscar-19"}},
    {"LO-75", {"Cape-2"}},
    {"LO-78", {"LituanicaSat-1"}},
    {"LO-87", {"LUSEX", "NuSat-1", "LUSEX-OSCAR 87"}},
    {"LO-90", {"LilacSAT-Oscar 90", "LilacSAT-1"}},
    {"NO-44", {"Navy-OSCAR 44", "Oscar 44", "Oscar-44", "PCSat"}},
    {"NO-83", {"BRICSat"}},
    {"NO-84", {"PSSat"}},
    {"QO-100", {"Qatar-OSCAR 100", "Qatar OSCAR 100", "OSCAR 100"}},
    {"PO-101", {"PO101"}},
    {"RS-1", {"Radio Sputnik 1", "Sputnik 1", "Sputnik-1"}},
    {"RS-10", {"Radio Sputnik 10", "Sputnik 10", "Sputnik-10"}},
    {"RS-11", {"Radio Sputnik 11", "Sputnik 11", "Sputnik-11"}},
    {"RS-12", {"Radio Sputnik 12", "Sputnik 12", "Sputnik-12"}},
    {"RS-13", {"Radio Sputnik 13", "Sputnik 13", "Sputnik-13"}},
    {"RS-15", {"Radio Sputnik 15", "Sputnik 15", "Sputnik-15"}},
    {"RS-2", {"Radio Sputnik 2", "Sputnik 2", "Sputnik-2"}},
    {"RS-5", {"Radio Sputnik 5", "Sputnik 5", "Sputnik-5"}},
    {"RS-6", {"Radio Sputnik 6", "Sputnik 6", "Sputnik-6"}},
    {"RS-7", {"Radio Sputnik 7", "Sputnik 7", "Sputnik-7"}},
    {"RS-8", {"Radio Sputnik 8", "Sputnik 8", "Sputnik-8"}},
    {"RS-44", {"RS44"}},
    {"SO-35", {"Sunsat-OSCAR 35", "Oscar 35", "Oscar-35"}},
    {"SO-41", {"Saudi-OSCAR 41", "Oscar 41", "Oscar-41"}},
    {"SO-50", {"Saudi-OSCAR 50", "OSCAR 50", "Oscar-50", "SaudiSat-1C"}},
    {"SO-67", {"Sumbandila Oscar 67", "Oscar 67", "Oscar-67"}},
    {"SAREX", {}},
    {"UO-14", {"UOSAT-OSCAR 14", "Oscar 14", "Oscar-14"}},
    {"UBAKUSAT", {}},
    {"UKube1", {"UKube-1", "FUNcube-2"}},
    {"VO-52", {"VUsat-OSCAR 52", "Oscar 52", "Oscar-52", "Hamsat"}},
    {"XW-E2", {"CAS-3E"}},
    {"XW-2A", {"CAS-3A", "Hope 2A", "Hope-2A"}},
    {"XW-2B", {"CAS-3B", "Hope 2B", "Hope-2B"}},
    {"XW-2C", {"CAS-3C", "Hope 2C", "Hope-2C"}},
    {"XW-2D", {"CAS-3D", "Hope 2D", "Hope-2D"}},
    {"XW-2E", {"Hope 2E", "Hope-2E"}},
    {"XW-2F", {"CAS-3F", "Hope 2F", "Hope-2F"}},
};

// One propagation row: the spellings, compared without regard to case, and the PROP_MODE they
// give.
struct PropRow {
    std::initializer_list<const char*> texts;
    const char* result; // nullptr: the text as written
};

// Searched top to bottom, and the first matching spelling wins. For example "tropo" matches the TR
// row and gives "TR", while "f2" matches the nullptr row and comes back as "f2" in the caller's
// case.
const PropRow kPropModes[] = {
    {{"MS"}, "MS"},
    {{"AR", "AUR", "Aurora"}, "AUR"},
    {{"AE", "AUE", "Aurora-E"}, "AUE"},
    {{"BS"}, "BS"},
    {{"EME", "E-M-E", "Moonbounce"}, "EME"},
    {{"ECH", "ECHO", "ECHOLINK"}, "ECH"},
    {{"ES", "SPE", "SP-E", "E-SP"}, "ES"},
    {{"FAI", "F2", "RS", "TEP", "INTERNET"}, nullptr},
    {{"ION", "IS", "IONO", "IONOSCATTER"}, "ION"},
    {{"IRL", "IRLP"}, "IRL"},
    {{"SAT"}, "SAT"},
    {{"TR", "TROPO", "TROP"}, "TR"},
};

} // namespace

// A function-local static, built on the first call, so the whole program shares one list.
SatelliteList& SatelliteList::instance()
{
    static SatelliteList list;
    return list;
}

// The range check lets callers such as GetADIFSatName loop over 0..Entries-1 without indexing past
// the array; -1 or 301 gives empty text.
const QString& SatelliteList::name(int entry) const
{
    return entry >= 0 && entry < Entries ? names_[entry] : kNoSatellite;
}

// An index outside 0..Entries-1 is ignored without any report.
void SatelliteList::setName(int entry, const QString& name)
{
    if (entry >= 0 && entry < Entries)
        names_[entry] = name;
}

// Empties every entry; the number of entries is fixed by the array and does not change.
void SatelliteList::clear()
{
    for (QString& n : names_)
        n.clear();
}

// Skips empty entries, so an entry blanked by setName in the middle leaves no gap here; the order
// is the array order.
QStringList SatelliteList::names() const
{
    QStringList out;
    for (const QString& n : names_) {
        if (!n.isEmpty())
            out << n;
    }
    return out;
}

bool SatelliteList::load(const QString& path)
{
    ErrorTrap trap(QStringLiteral("sub_loadSats"));
    trap.alwaysLog();
    // Read a line at a time and no further than the list reaches. A reload
    // starts from an empty list (once the file is open), so that a removed name
    // does not live on.
    int entry = 0;
    // The line callback captures entry by reference, so the count of stored names carries from one
    // line to the next.
    return LoadTableLines(path, trap, [this] { clear(); }, [&](const QString& line) {
        const QString name = line.trimmed();
        // A blank line is taken but uses no entry, so the stored names stay packed from entry 0 in
        // file order.
        if (name.isEmpty())
            return TableLine::Taken;
        // Tested only after a non-blank line. A file of exactly 301 names followed by blank lines
        // therefore loads normally; only a 302nd name gives Full.
        if (entry >= Entries)
            return TableLine::Full;
        // Stores at the current index and then advances it.
        names_[entry++] = name;
        return TableLine::Taken;
    });
}

// Resolves the file under the program folder. When DataFilePresent reports it missing, its lines
// are the warning for the operator, and the function returns false without touching the list.
bool LoadSatelliteList()
{
    const QString path = ProgramFolder::path(QStringLiteral("Data/satellites.txt"));
    if (!DataFilePresent(path, QStringList{
        QStringLiteral("Warning 'satellites.txt' file is missing"),
        QStringLiteral("This file should be installed into the ") + ProgramFolder::shown(QStringLiteral("Data"))
            + QStringLiteral(" folder."),
        QStringLiteral("Re-install Quorvane or copy the file from the Update file. "),
        QStringLiteral("Without this file IMPORTING or UPLOADING and log satellite data will be affected!"),
        QStringLiteral("If your Log does NOT contain satellite QSOs the software will perform normally"),
        QStringLiteral("BUT you need this file to prevent this message"),
    }))
        return false;
    return SatelliteList::instance().load(path);
}

// Calls LoadSatelliteList and drops its result.
void loadSats()
{
    LoadSatelliteList();
}

// Uses the program-wide list; the two-argument form lets a caller pass a different list.
QString GetADIFSatName(const QString& name)
{
    return GetADIFSatName(name, SatelliteList::instance());
}

QString GetADIFSatName(const QString& name, const SatelliteList& list)
{
    // The given name is the pattern; an empty name matching an empty entry is no
    // match. The pattern is made once for the whole list, and one that cannot be
    // made (such as "[Z-A]") matches nothing rather than failing at every entry.
    if (!name.isEmpty()) {
        // Built once from the given name. If the pattern matches an entry, the caller's text is
        // returned, not the entry; for example, with "*" as a wildcard, "AO-*" matching "AO-7"
        // gives back "AO-*".
        const QRegularExpression pattern = jet::likeExpression(name);
        if (pattern.isValid()) {
            for (int i = 0; i < SatelliteList::Entries; ++i) {
                // The first matching entry ends the search; empty entries are tested too.
                if (pattern.match(list.name(i)).hasMatch())
                    return name;
            }
        }
    }
    // The alias fallback also runs for an empty name and for an invalid pattern. An exact,
    // case-insensitive match of the SAT_NAME or any of its aliases returns the SAT_NAME as the
    // table spells it, so "oscar-10" gives "AO-10".
    for (const AliasRow& row : kSatAliases) {
        if (sameText(name, row.satName))
            return QString::fromLatin1(row.satName);
        for (const char* alias : row.aliases) {
            if (sameText(name, alias))
                return QString::fromLatin1(row.satName);
        }
    }
    // Neither a list match nor an alias was found.
    return QString();
}

QString GetADIFPropMode(const QString& prop)
{
    for (const PropRow& row : kPropModes) {
        for (const char* text : row.texts) {
            // A nullptr result returns prop exactly as given, keeping the caller's case.
            if (sameText(prop, text))
                return row.result ? QString::fromLatin1(row.result) : prop;
        }
    }
    // Also reached for an empty prop, since no spelling in the table is empty.
    return QString();
}

} // namespace qv
