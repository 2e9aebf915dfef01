/*
 * Translates mode names between the log's forms, ADIF MODE/SUBMODE pairs, emission designators and
 * award groups. GetADIFMode and GetImportMode first search the modes table (the program-wide one
 * unless a table is passed), then let the fixed tables below override that result, so a
 * fixed-table hit wins over the table. Lookups go through findForm, which returns the first row
 * listing the text, so row order decides between duplicates. The smaller converters each read one
 * fixed table or list and hand back the input unchanged when nothing matches.
 */
#include "convert/ModeConversions.h"

#include "convert/ModeTable.h"
#include "convert/SameText.h"

#include <initializer_list>

namespace qv {

namespace {

// A row mapping any of several spellings to one value; the spellings are compared with sameText
// through oneOf.
struct TextRow {
    std::initializer_list<const char*> forms;
    const char* value;
};

// Like TextRow but yielding a MODE and SUBMODE; an empty subMode becomes an empty AdifSubMode.
struct PairRow {
    std::initializer_list<const char*> forms;
    const char* mode;
    const char* subMode;
};

// True when a matches any entry; an empty list gives false.
bool oneOf(const QString& a, std::initializer_list<const char*> list)
{
    for (const char* b : list) {
        if (sameText(a, b))
            return true;
    }
    return false;
}

// Emission designators, shared by the export and the import.
const TextRow kDesignators[] = {
    {{"A1A", "A1B", "A2A", "A2B", "F2A"}, "CW"},
    {{"J3E"}, "SSB"},
    {{"A3E"}, "AM"},
    {{"C3F", "C7W"}, "ATV"},
    {{"F1B", "F1D"}, "RTTY"},
    {{"F3E"}, "FM"},
    {{"F2B", "F2D", "J2D"}, "PKT"},
    {{"F1C", "J2C"}, "FAX"},
    {{"J2B", "G1B"}, "PSK"},
};

// Log forms to ADIF MODE and SUBMODE on export.
const PairRow kExportAliases[] = {
    {{"BPSK"}, "PSK", ""},
    {{"BPSK10", "BPSK-10"}, "PSK", "PSK10"},
    {{"BPSK31", "BPSK-31"}, "PSK", "PSK31"},
    {{"BPSK63", "BPSK-63"}, "PSK", "PSK63"},
    {{"BPSK125", "BPSK-125"}, "PSK", "PSK125"},
    {{"BPSK250", "BPSK-250"}, "PSK", "PSK250"},
    {{"BPSK500", "BPSK-500"}, "PSK", "PSK500"},
    {{"BPSK1000", "BPSK-1000"}, "PSK", "PSK1000"},
    {{"DV", "DIGITALVOI"}, "DIGITALVOICE", ""},
    {{"OL 4/125"}, "OLIVIA", "OLIVIA 4/125"},
    {{"OL 4/250"}, "OLIVIA", "OLIVIA 4/250"},
    {{"OL 8/250", "OLIVIA-8/250"}, "OLIVIA", "OLIVIA 8/250"},
    {{"OL 8/500"}, "OLIVIA", "OLIVIA 8/500"},
    {{"OL 16/500"}, "OLIVIA", "OLIVIA 16/500"},
    {{"OL 16/1000"}, "OLIVIA", "OLIVIA 16/1000"},
    {{"OL 32/1000"}, "OLIVIA", "OLIVIA 32/1000"},
    {{"OPERA-BEAC"}, "OPERA", "OPERA-BEACON"},
    {{"VARA SAT"}, "DYNAMIC", "VARA SATELLITE"},
    {{"VARA FM 1"}, "DYNAMIC", "VARA FM 1200"},
    {{"VARA FM 9"}, "DYNAMIC", "VARA FM 9600"},
    {{"SCAMP_OO_S", "SCAMP_00_S", "SCAMP_OO_SLW"}, "MTONE", "SCAMP_OO_SLW"},
    {{"SCAMP_VS", "SCAMP_VSLOW"}, "FSK", "SCAMP_VSLOW"},
};

// Long forms to a pair that fits the log's Mode field.
const PairRow kLogAliases[] = {
    {{"DIGITALVOICE", "DV", "DIGITALVOI"}, "DV", ""},
    {{"OLIVIA 4/125", "OLIVIA-4/125"}, "OLIVIA", "OL 4/125"},
    {{"OLIVIA 4/250", "OLIVIA-4/250"}, "OLIVIA", "OL 4/250"},
    {{"OLIVIA 8/250", "OLIVIA-8/250"}, "OLIVIA", "OL 8/250"},
    {{"OLIVIA 8/500", "OLIVIA-8/500", "OLIVIA 8/5"}, "OLIVIA", "OL 8/500"},
    {{"OLIVIA 16/500", "OLIVIA-16/500"}, "OLIVIA", "OL 16/500"},
    {{"OLIVIA 16/1000"}, "OLIVIA", "OL 16/1000"},
    {{"OLIVIA 32/1000"}, "OLIVIA", "OL 32/1000"},
    {{"OPERA-BEACON", "OPERA-BEAC", "OPERA BEAC"}, "OPERA", "OPERA-BEAC"},
    {{"VARA SAT", "VARA SATELLITE"}, "DYNAMIC", "VARA SAT"},
    {{"VARA FM 1", "VARA FM 1200"}, "DYNAMIC", "VARA FM 1"},
    {{"VARA FM 9", "VARA FM 9600"}, "DYNAMIC", "VARA FM 9"},
    {{"SCAMP_OO_S", "SCAMP_OO_SLW"}, "MTONE", "SCAMP_OO_S"},
    {{"SCAMP_VSLOW", "SCAMP_VS"}, "FSK", "SCAMP_VS"},
};

// Incoming forms to the mode stored in the log.
const TextRow kImportAliases[] = {
    {{"BPSK"}, "PSK"},
    {{"BPSK10", "BPSK-10"}, "PSK10"},
    {{"BPSK63", "BPSK-63"}, "PSK63"},
    {{"BPSK31", "BPSK-31"}, "PSK31"},
    {{"BPSK125", "BPSK-125"}, "PSK125"},
    {{"BPSK250", "BPSK-250"}, "PSK250"},
    {{"BPSK500", "BPSK-500"}, "PSK500"},
    {{"BPSK1000", "BPSK-1000"}, "PSK1000"},
    {{"DIGITALVOICE", "DV", "DIGITALVOI"}, "DV"},
    {{"OLIVIA 4/125", "OLIVIA-4/125"}, "OL 4/125"},
    {{"OLIVIA 4/250", "OLIVIA-4/250"}, "OL 4/250"},
    {{"OLIVIA 8/250", "OLIVIA-8/250"}, "OL 8/250"},
    {{"OLIVIA 8/500", "OLIVIA-8/500", "OLIVIA 8/5"}, "OL 8/500"},
    {{"OLIVIA 16/500", "OLIVIA-16/500"}, "OL 16/500"},
    {{"OLIVIA 16/1000"}, "OL 16/1000"},
    {{"OLIVIA 32/1000"}, "OL 32/1000"},
    {{"OPERA-BEACON", "OPERA-BEAC", "OPERA BEAC"}, "OPERA-BEAC"},
    {{"VARA SAT", "VARA SATELLITE"}, "VARA SAT"},
    {{"VARA FM 1", "VARA FM 1200"}, "VARA FM 1"},
    {{"VARA FM 9", "VARA FM 9600"}, "VARA FM 9"},
    {{"SCAMP_OO_SLW", "SCAMP_00_SLW"}, "SCAMP_OO_S"},
    {{"SCAMP_VSLOW"}, "SCAMP_VS"},
};

// EmissionToMode's table: designators and mode names to the mode shown on cards.
const TextRow kEmissionToMode[] = {
    {{"A1A", "CW"}, "CW"},
    {{"J3E", "SSB"}, "SSB"},
    {{"F3E", "FM"}, "FM"},
    {{"A3E", "AM", "C3F"}, "AM"},
    {{"F2E", "RTTY", "J2B"}, "RTTY"},
    {{"F2C", "FAX", "J2C"}, "FAX"},
    {{"F2D", "PACKET", "PKT", "J2D"}, "PACKET"},
    {{"F2I", "SSTV", "J2I"}, "SSTV"},
};

// ModeToEmission's table; USB and LSB give J3E just as SSB does.
const TextRow kModeToEmission[] = {
    {{"SSB", "USB", "LSB"}, "J3E"},
    {{"CW"}, "A1A"},
    {{"FM"}, "F3E"},
    {{"AM"}, "A3E"},
};

// Rows are tried in order and the first whose forms hold the text wins, so an earlier row shadows
// a later one with the same form; nullptr when none holds it.
template <typename Row, size_t N>
const Row* findForm(const Row (&rows)[N], const QString& text)
{
    for (const Row& r : rows) {
        if (oneOf(text, r.forms))
            return &r;
    }
    return nullptr;
}

QString lit(const char* s) { return QString::fromLatin1(s); }

} // namespace

ADIFModeInfo GetADIFMode(const QString& mode, bool truncateForLog)
{
    return GetADIFMode(mode, truncateForLog, ModeTable::instance());
}

ADIFModeInfo GetADIFMode(const QString& mode, bool truncateForLog, const ModeTable& table)
{
    // Trimmed once so that the table search and every fixed-table lookup see " USB " as "USB".
    const QString m = mode.trimmed();
    ADIFModeInfo info;

    // The walk stops at the first empty row: rows after a gap are not seen here.
    for (int row = 0; row < ModeTable::Rows; ++row) {
        const QString& logMode = table.logMode(row);
        if (logMode.isEmpty())
            break;
        if (logMode.compare(m, Qt::CaseInsensitive) == 0) {
            const QString& adif = table.adifMode(row);
            if (!adif.isEmpty()) {
                // A table row with column 1 filled makes the log mode the SUBMODE: a row
                // "PSK31,PSK" gives MODE PSK, SUBMODE PSK31.
                info.AdifMode = adif;
                info.AdifSubMode = logMode;
            } else {
                info.AdifMode = logMode;
            }
            break;
        }
    }

    // The fixed tables override the table result in this order: designator, PACKET, export alias,
    // sideband. A designator such as "F1B" gives MODE RTTY, keeps "F1B" as Designator and notes
    // IARU.
    if (const TextRow* d = findForm(kDesignators, m)) {
        info.AdifMode = lit(d->value);
        // Cleared because the table search above may have set a SUBMODE.
        info.AdifSubMode.clear();
        info.Designator = m;
        info.Note = QStringLiteral("IARU");
    } else if (sameText(m, "PACKET")) {
        info.AdifMode = QStringLiteral("PKT");
        info.AdifSubMode.clear();
    } else if (const PairRow* a = findForm(kExportAliases, m)) {
        info.AdifMode = lit(a->mode);
        info.AdifSubMode = lit(a->subMode);
        info.Note = QStringLiteral("Truncated");
    } else if (oneOf(m, {"LSB", "USB", "SSB"})) {
        info.AdifMode = QStringLiteral("SSB");
        info.AdifSubMode.clear();
    }

    // Applied after the export mapping so it overrides it: "OLIVIA 8/250" becomes OLIVIA / "OL
    // 8/250" with the note "OLIVIA 8/250 truncated", and USB becomes SSB with the sideband note.
    if (truncateForLog) {
        if (const PairRow* a = findForm(kLogAliases, m)) {
            info.AdifMode = lit(a->mode);
            info.AdifSubMode = lit(a->subMode);
            info.Note = m + QStringLiteral(" truncated");
        } else if (oneOf(m, {"LSB", "USB"})) {
            info.AdifMode = QStringLiteral("SSB");
            info.AdifSubMode.clear();
            info.Note = QStringLiteral("Discarding LSB/USB, using SSB: ");
        }
    }
    return info;
}

ADIFModeInfo GetImportMode(const QString& mode, bool unused)
{
    return GetImportMode(mode, unused, ModeTable::instance());
}

// The flag is ignored. Column 1 (ADIF MODE) is searched before column 0, so an incoming mode that
// names a MODE is stored in the table's spelling of it.
ADIFModeInfo GetImportMode(const QString& mode, bool, const ModeTable& table)
{
    const QString m = mode.trimmed();
    ADIFModeInfo info;

    // Every row is looked at here, empty ones included.
    for (int row = 0; row < ModeTable::Rows && info.AdifMode.isEmpty(); ++row) {
        if (table.adifMode(row).compare(m, Qt::CaseInsensitive) == 0) {
            info.AdifMode = table.adifMode(row);
            break;
        }
    }
    if (info.AdifMode.isEmpty()) {
        for (int row = 0; row < ModeTable::Rows; ++row) {
            if (table.logMode(row).compare(m, Qt::CaseInsensitive) == 0) {
                info.AdifMode = table.logMode(row);
                break;
            }
        }
    }

    // As in GetADIFMode the fixed tables override whatever the table search found, in this order;
    // an incoming "BPSK31" becomes "PSK31" with the note Truncated.
    if (const TextRow* d = findForm(kDesignators, m)) {
        info.AdifMode = lit(d->value);
        info.Designator = m;
        info.Note = QStringLiteral("IARU");
    } else if (sameText(m, "PACKET")) {
        info.AdifMode = QStringLiteral("PKT");
    } else if (oneOf(m, {"LSB", "USB"})) {
        info.AdifMode = QStringLiteral("SSB");
        info.Note = QStringLiteral("Discarding LSB/USB, using SSB: ");
    } else if (sameText(m, "VARA")) {
        info.AdifMode = QStringLiteral("DYNAMIC");
    } else if (const TextRow* a = findForm(kImportAliases, m)) {
        info.AdifMode = lit(a->value);
        info.Note = QStringLiteral("Truncated");
    }
    return info;
}

// Example: "USB" gives "J3E"; "RTTY" has no row and comes back as "RTTY".
QString ModeToEmission(const QString& mode)
{
    const TextRow* r = findForm(kModeToEmission, mode);
    return r ? lit(r->value) : mode;
}

// "PKT" and "J2D" both give "PACKET"; the input comes back unchanged when no row lists it.
QString EmissionToMode(const QString& mode)
{
    const TextRow* r = findForm(kEmissionToMode, mode);
    return r ? lit(r->value) : mode;
}

// Only the four listed forms are regrouped; "SSB" itself passes through unchanged.
QString GetAwardMode(const QString& mode)
{
    return oneOf(mode, {"USB", "LSB", "A3E", "C3F"}) ? QStringLiteral("SSB") : mode;
}

// Example: "CW" stays "CW", "LSB" gives "SSB" and "RTTY" gives "RTTY " with one blank appended.
QString GetAwardModeField(const QString& mode)
{
    if (oneOf(mode, {"A1A", "CW", "SSB", "J3E", "AM", "FM", "F3E", "SSTV"}))
        return mode;
    if (oneOf(mode, {"USB", "LSB", "A3E", "C3F"}))
        return QStringLiteral("SSB");
    return mode + QLatin1Char(' ');
}

} // namespace qv
