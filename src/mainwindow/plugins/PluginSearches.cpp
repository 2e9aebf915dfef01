/*
 * Loads the plug-in searches from the .qvp files in the Plugins folder and turns them into
 * PluginSearch records, one for each named section of the plug-in store. Also groups the searches
 * by category, maps a search's ExclusiveDB name to a database file, and fills a search's SQL from
 * the typed values. The callers use these in that order: load, list categories, list one category,
 * fill the SQL, find the file.
 */
#include "mainwindow/plugins/PluginSearches.h"

#include "mainwindow/notes/NotePadStore.h"
#include "platform/ProgramFolder.h"
#include "settings/PluginStore.h"

#include <QDate>
#include <QDir>

namespace qv {

namespace {
// The category of every search without one, and always the first entry of the category list.
const QString kGeneral = QStringLiteral("(General)");

// Accepts "True" in any case, or "-1", with spaces trimmed.
bool isTrue(const QString& v) { return v.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v.trimmed() == QLatin1String("-1"); }

// The quote character the position of the text stands inside, or none.
QChar quoteAt(const QString& sql, qsizetype at)
{
    // Scans from the start of the text up to the position and tracks which quote is open. For
    // a:=':BOX1:', position at the marker gives '. A doubled quote closes and reopens, so it ends
    // in the same state.
    QChar open;
    for (qsizetype i = 0; i < at; ++i) {
        const QChar c = sql.at(i);
        if (open.isNull()) {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                open = c;
        } else if (c == open) {
            open = QChar();   // a doubled quote closes and opens again: same state
        }
    }
    return open;
}
} // namespace

QList<PluginSearch> InitialiseSearchPlugins()
{
    // The store is initialised, then each file is loaded in name order ignoring case. Sections are
    // counted from 1. The unnamed section and the PluginInfo and SubHeadingInit sections hold no
    // search.
    InitPlugINI();
    QDir dir(ProgramFolder::path(QStringLiteral("Plugins")));
    const QStringList files = dir.entryList({QStringLiteral("*.qvp")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& f : files)
        LoadPlugFile(dir.filePath(f));
    QList<PluginSearch> out;
    const IniStore& model = pluginStore().model();
    for (int i = 1; i <= model.sectionCount(); ++i) {
        const QString name = model.section(i).Name;
        if (name.isEmpty() || name.compare(QLatin1String("PluginInfo"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("SubHeadingInit"), Qt::CaseInsensitive) == 0)
            continue;
        PluginSearch s;
        s.section = name;
        s.title = GetPlugValue(QStringLiteral("PlugInTitle"), name);
        s.category = GetPlugValue(QStringLiteral("Category"), name).trimmed();
        s.help = GetPlugValue(QStringLiteral("HelpString"), name);
        for (int b = 0; b < 4; ++b)
            s.boxTitles[size_t(b)] = GetPlugValue(QStringLiteral("Box%1Title").arg(b + 1), name);
        s.sql = GetPlugValue(QStringLiteral("SQL"), name);
        s.database = GetPlugValue(QStringLiteral("ExclusiveDB"), name).trimmed();
        s.noQuery = isTrue(GetPlugValue(QStringLiteral("NoQuery"), name));
        out << s;
    }
    return out;
}

std::optional<BandRange> pluginBandRange(const QString& typed)
{
    // The range {0, 250000} is what the lookups return when nothing matched. A band name is tried
    // first. Otherwise the text is read as MHz with a comma taken as a decimal point, so "14,025"
    // becomes 14.025 and goes to GetBandRangeWide. Unparsable, zero or negative text gives
    // nullopt.
    const BandRange everything{0, 250000};
    const BandRange named = GetBandRangeFromText(typed.trimmed());
    if (named != everything)
        return named;
    QString number = typed.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double mhz = number.toDouble(&ok);
    if (!ok || mhz <= 0)
        return std::nullopt;
    const BandRange wide = GetBandRangeWide(mhz);
    if (wide == everything)
        return std::nullopt;
    return wide;
}

QStringList pluginCategories(const QList<PluginSearch>& searches)
{
    // Categories keep the order of first appearance. A repeat in another case is skipped.
    QStringList out{kGeneral};
    for (const PluginSearch& s : searches)
        if (!s.category.isEmpty() && !out.mid(1).contains(s.category, Qt::CaseInsensitive))
            out << s.category;
    return out;
}

QList<PluginSearch> pluginsOf(const QList<PluginSearch>& searches, const QString& category)
{
    QList<PluginSearch> out;
    for (const PluginSearch& s : searches)
        if (s.category.compare(category, Qt::CaseInsensitive) == 0 || (s.category.isEmpty() && category == kGeneral))
            out << s;
    return out;
}

QString getdatabasename(const QString& exclusiveDb, const QString& logDatabase, const QString& logFolder)
{
    const QString db = exclusiveDb.trimmed().toUpper();
    if (db == QLatin1String("PREFIX"))
        return ProgramFolder::path(QStringLiteral("Data/Prefix.MDB"));
    if (db == QLatin1String("BEACON"))
        return ProgramFolder::path(QStringLiteral("Data/Beacon.MDB"));
    if (db == QLatin1String("CLUSTER"))
        return ProgramFolder::path(QStringLiteral("Data/Cluster.MDB"));
    if (db == QLatin1String("NOTEPAD"))
        return NotePadStore::filePath();
    // Award databases sit under Logs/, in the log's folder name made safe, as <AWARD>.MDB. With no
    // log folder the result is empty.
    for (const char* award : {"WAB", "WAZ", "VHF", "DXCC", "USA", "QSL", "IOTA", "ISLANDS"})
        if (db == QLatin1String(award))
            return logFolder.isEmpty() ? QString()
                                       : ProgramFolder::path(QStringLiteral("Logs/") + ProgramFolder::safeFileName(logFolder)
                                                             + QLatin1Char('/') + QLatin1String(award) + QStringLiteral(".MDB"));
    if (db == QLatin1String("LOG"))
        return logDatabase;
    // An unknown name gives an empty path, which SetDatabase then reports as a file it could not
    // find.
    return {};
}

QString fillPluginSql(const QString& sql, const std::array<QString, 4>& values, const std::array<bool, 4>& shown,
                      const QString& logTable, QString* error)
{
    QString out = sql;
    // :BOXnLOW: and :BOXnHIGH: are the edges of the band typed in a box, as
    // the log keeps a QSO's frequency (14.025) in its Band field.
    for (int b = 0; b < 4; ++b) {
        const QString low = QStringLiteral(":BOX%1LOW:").arg(b + 1);
        const QString high = QStringLiteral(":BOX%1HIGH:").arg(b + 1);
        // Band markers of a hidden box, or a box whose markers are absent, are skipped without
        // checking the typed text.
        if (!shown[size_t(b)]
            || (!out.contains(low, Qt::CaseInsensitive) && !out.contains(high, Qt::CaseInsensitive)))
            continue;
        const std::optional<BandRange> band = pluginBandRange(values[size_t(b)]);
        if (!band) {
            *error = QStringLiteral("\"") + values[size_t(b)] + QStringLiteral("\" is not a band");
            return {};
        }
        // 'g' with 15 significant digits writes 14.025 as 14.025, not in exponent form.
        out.replace(low, QString::number(band->Low, 'g', 15), Qt::CaseInsensitive);
        out.replace(high, QString::number(band->High, 'g', 15), Qt::CaseInsensitive);
    }
    for (int b = 0; b < 4; ++b) {
        if (!shown[size_t(b)])
            continue;
        const QString mark = QStringLiteral(":BOX%1:").arg(b + 1);
        // The search resumes after the inserted text, so a typed value that itself contains the
        // marker is not replaced again.
        for (qsizetype at = out.indexOf(mark, 0, Qt::CaseInsensitive); at >= 0;
             at = out.indexOf(mark, at, Qt::CaseInsensitive)) {
            const QString typed = values[size_t(b)];
            QString put;
            const QChar quote = quoteAt(out, at);
            const QString before = out.left(at).trimmed();
            // Inside a quoted literal, the text goes in with that quote doubled; for example
            // O'Brien inside single quotes becomes O''Brien.
            if (!quote.isNull()) {
                put = QString(typed).replace(quote, QString(2, quote));
            } else if (before.endsWith(QLatin1Char('#'))) {
                const QDate d = parseNoteDay(typed);
                if (!d.isValid()) {
                    *error = QStringLiteral("\"") + typed + QStringLiteral("\" is not a date");
                    return {};
                }
                put = d.toString(Qt::ISODate);
            } else {
                // Anywhere else the value must be a number, with a comma read as a decimal point;
                // for example "7,05" goes in as 7.05.
                QString number = typed.trimmed();
                number.replace(QLatin1Char(','), QLatin1Char('.'));
                bool ok = false;
                const double v = number.toDouble(&ok);
                if (!ok) {
                    *error = QStringLiteral("\"") + typed + QStringLiteral("\" is not a number");
                    return {};
                }
                put = QString::number(v, 'g', 15);
            }
            out.replace(at, mark.size(), put);
            at += put.size();
        }
    }
    if (out.contains(QLatin1String(":TABLENAME:"), Qt::CaseInsensitive)) {
        // The table name goes in brackets. An empty name, or one holding ']', is refused with an
        // error and an empty result.
        if (logTable.isEmpty() || logTable.contains(QLatin1Char(']'))) {
            *error = QStringLiteral("No log is loaded");
            return {};
        }
        out.replace(QStringLiteral(":TABLENAME:"), QLatin1Char('[') + logTable + QLatin1Char(']'), Qt::CaseInsensitive);
    }
    return out;
}

} // namespace qv
