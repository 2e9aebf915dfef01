/*
 * Holds the island programme table, a shared last-chosen programme, a reference formatter and the
 * grid logic of the island register. The rows live in one function-local static vector built on
 * first use, so the pointers that findIslandProgramme returns and that IslandRegisterLogic keeps
 * stay valid for the rest of the run. IslandRegisterLogic turns its filter, region and sort
 * strings into one bound query over the programme's own table. Sort fields must pass through the
 * columns list, which setProgramme empties, so the window has to refill columns after a programme
 * change before a header click can sort anything.
 */
#include "awards/registers/IslandRegister.h"

#include "awards/AwardUpdate.h"
#include "platform/db/Database.h"

namespace qv {

namespace {
// Splits on single spaces; runs of blanks give no empty entries.
QStringList wordList(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Gives RR01 to RR24, each number padded to two digits with a leading zero.
QStringList rrcRegions()
{
    QStringList out;
    for (int i = 1; i <= 24; ++i)
        out << QStringLiteral("RR%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}
} // namespace

const QVector<IslandProgrammeRow>& islandProgrammes()
{
    // Only DIE and DIB set the last field, and theirs are the only formats that begin with "!", so
    // they are the only ones filled from the left.
    static const QVector<IslandProgrammeRow> rows = {
        {"CISA", " - Canadian Islands Database", wordList("AB BC MB NB NF NS NT NW ON PE QC SK YT"), "@@-@@", false},
        {"DDI", " - German Islands Database", wordList("N O"), "@-@@", false},
        {"IOCA", " - Croatian Islands Database", {}, "@@-@@@", false},
        {"DIFO", " - French Overseas Islands Database", wordList("FG FH FJ FK FM FO FP FR FS FT FW FY"), "@@-@@@", false},
        {"DIFM", " - French Islands Database", wordList("AT MA ME TK"), "@@-@@@", false},
        {"IIA", " - Italian Islands Database",
         wordList("AG AN BA BR CA CS CT CZ FE FG GE GO GR IM KR LE LI LT ME NA NC OR PA PD PZ RC RG RM RO SA SC SD SP "
               "SR SS SV TA TP UD VE VV"),
         "@@-@@@", false},
        {"ILIA", " - Italian Lagoon Islands Database", wordList("LAZ LOM PIE SAR UMB VEN"), "@@@-@@", false},
        {"DIEI", " - Spanish Islands Database",
         wordList("BA BI BU CA CS CU GI GU H J L LE M MU NA OV P PO SA SE SO SS ST T TO V VA VI Z ZA"), "@@-@@@", false},
        {"DIE", " - Spanish Islands Database", {}, "!&-@@@", true},
        {"DIB", " - Brazilian Islands Database", {}, "!DIB-@@", true},
        {"DIP", " - Portuguese Islands Database", wordList("AL AZ BA BB BL ES MA MC MI RI"), "@@-@@@", false},
        {"RRC", " - Russian Islands Database", rrcRegions(), "@@-@@-@@", false},
        {"IOSA", " - Scotish Islands Database", wordList("CL FL NH OH OL OR SC SF SH"), "@@-@@", false},
        {"OZI", " - Danish Islands Database", wordList("BO FY JY NJ NK NS SJ"), "@@-@@@", false},
        {"USI", " - U.S.A. Islands Database",
         wordList("AK AL AR AZ CA CO CT DC DE FL GA HI IA ID IL IN KS KY LA MA MD ME MI MN MO MS MT NC ND NE NH NJ NM "
               "NV NY OH OK OR PA RI SC SD TN TX UT VA VT WA WI WV WY"),
         "@@-@@@", false},
        {"SPIA", nullptr, {}, "@@-@@@", false},
    };
    return rows;
}

// The code is trimmed and compared without case, so " cisa" finds CISA; the pointer points into
// the static table.
const IslandProgrammeRow* findIslandProgramme(const QString& code)
{
    for (const IslandProgrammeRow& r : islandProgrammes())
        if (code.trimmed().compare(QLatin1String(r.code), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

// One object for the whole program, empty until someone writes it; every caller gets a reference
// to the same string, so a write is seen by every later reader.
QString& IslandProgramme()
{
    static QString value;
    return value;
}

QString formatWithPlaceholders(const QString& format, const QString& text)
{
    // An empty reference stays empty rather than becoming a row of blanks and dashes.
    if (text.isEmpty())
        return text;
    const bool fromLeft = format.startsWith(QLatin1Char('!'));
    const QString f = fromLeft ? format.mid(1) : format;
    QString out;
    if (fromLeft) {
        // Left fill: "!DIB-@@" with "12" copies "DIB-", the two @ take 1 and 2, giving "DIB-12";
        // any text left over is appended.
        int next = 0;
        for (QChar c : f) {
            if (c == QLatin1Char('@'))
                out += next < text.size() ? text.at(next++) : QLatin1Char(' ');
            else if (c == QLatin1Char('&')) {
                // An & with no text left adds nothing, where an @ would add a blank.
                if (next < text.size())
                    out += text.at(next++);
            } else
                out += c;
        }
        return out + text.mid(next);
    }
    // Right fill walks the format and the text from their ends: "@@-@@" with "AB12" gives "AB-12",
    // with "1" gives "  - 1".
    int next = int(text.size()) - 1;
    for (int i = int(f.size()) - 1; i >= 0; --i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('@'))
            out.prepend(next >= 0 ? text.at(next--) : QLatin1Char(' '));
        else if (c == QLatin1Char('&')) {
            if (next >= 0)
                out.prepend(text.at(next--));
        } else
            out.prepend(c);
    }
    // next + 1 is the count of leading characters the format had no room for: "@@-@@" with "ABC12"
    // gives "A" + "BC-12" = "ABC-12".
    return text.left(next + 1) + out;
}

// Only the address is kept, so the row must outlive this object; rows from islandProgrammes do.
IslandRegisterLogic::IslandRegisterLogic(const IslandProgrammeRow& programme) : programme_(&programme) {}

void IslandRegisterLogic::setProgramme(const IslandProgrammeRow& programme)
{
    programme_ = &programme;
    filter = QStringLiteral("ALL");
    region = QStringLiteral("*");
    primarySort = QStringLiteral("REF");
    secondarySort = QStringLiteral(", Callsign");
    // The old table's columns no longer apply: until the window refills them, sortBy finds nothing
    // and orderBy gets no fields.
    columns.clear();
}

QString IslandRegisterLogic::caption() const
{
    const QString code = QString::fromLatin1(programme_->code);
    if (programme_->suffix)
        return code + QString::fromLatin1(programme_->suffix);
    return QStringLiteral("Islands ") + code + QStringLiteral(" Database");
}

bool IslandRegisterLogic::pickRegion(const QString& text)
{
    if (text.isEmpty())
        return false;
    // "all" in any case means every region; any other text is kept as given, case included.
    region = text.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0 ? QStringLiteral("*") : text;
    return true;
}

void IslandRegisterLogic::showAll()
{
    filter = QStringLiteral("ALL");
    region = QStringLiteral("*");
    // secondarySort is left as it was, so ties still break by the field that was primary before
    // the last header click.
    primarySort = QStringLiteral("REF");
}

QString IslandRegisterLogic::mainTable() const
{
    return QString::fromLatin1(programme_->code);
}

GridSql IslandRegisterLogic::mainSql() const
{
    GridSql s;
    // The region is a prefix of the reference: "RR01" lists RR01 and every
    // reference that begins with it.
    QString where = QStringLiteral(" WHERE jet_like(REF, ?)");
    // Region "*" binds "*" alone, which matches every REF; region RR01 binds RR01 followed by the
    // * wildcard.
    s.binds << QString(likeLiteral(region == QLatin1String("*") ? QString() : region) + QLatin1Char('*'));
    const QString f = filter.toUpper();
    // The filter is compared upper-cased; any text not listed here, ALL included, adds no
    // condition.
    if (f == QLatin1String("WORKED"))
        where += QStringLiteral(" AND Island <> '' AND Callsign <> ''");
    else if (f == QLatin1String("CONFIRMED"))
        where += QStringLiteral(" AND Island <> '' AND Callsign <> '' AND Confirmed <> 0");
    else if (f == QLatin1String("WORKED/NOT CONFIRMED"))
        where += QStringLiteral(" AND Island <> '' AND Callsign <> '' AND (Confirmed = 0 OR Confirmed IS NULL)");
    else if (f == QLatin1String("WANTED"))
        where += QStringLiteral(" AND Island <> '' AND Callsign IS NULL");
    // ORDER BY joins primary and secondary, e.g. "Island, REF" after a click on Island, and
    // orderBy keeps only names found in columns.
    s.text = QStringLiteral("SELECT rowid, * FROM ") + Database::quoteIdentifier(mainTable()) + where
        + QStringLiteral(" ORDER BY ") + orderBy(primarySort + secondarySort);
    return s;
}

QString islandListNote(const QString& code, const QString& registerPath)
{
    // %1 appears twice and both are filled with the code; %2 is the register path.
    return QStringLiteral("Only sample rows of the %1 list are shipped. Load the programme's list into table %1 of %2"
                          " (columns REF, the reference without dashes, and Island), for example with sqlite3 from a"
                          " CSV file: see \"Island lists\" in docs/remote-log-and-islands.md, beside the README of"
                          " Quorvane's source folder. Until then a reference that is not in the list is told at each"
                          " check.")
        .arg(code, registerPath);
}

QString IslandRegisterLogic::countLine(int count) const
{
    // An empty region counts as ALL too, e.g. "CISA Islands FROM ALL: 12".
    const QString r = region.isEmpty() || region == QLatin1String("*") ? QStringLiteral("ALL") : region;
    return mainTable() + QStringLiteral(" Islands FROM ") + r + QStringLiteral(": ") + QString::number(count);
}

QVariant IslandRegisterLogic::cell(const QString& field, const QString& text, const QVariant& old) const
{
    Q_UNUSED(old);
    const auto is = [&](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Date")) {
        const QDate d = typedRegisterDate(text);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (is("Band")) {
        // A blank band is stored as 0.0, not Null; a comma is read as the decimal point, so "14,2"
        // becomes 14.2; text that does not parse returns old, so the edit is refused.
        if (text.trimmed().isEmpty())
            return 0.0;
        bool ok = false;
        const double v = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? QVariant(v) : old;
    }
    // Stored as a bool: only "yes" in some case is true.
    if (is("Confirmed"))
        return registerYes(text);
    // Any other field: empty text is stored as Null, anything else exactly as typed, untrimmed.
    if (text.isEmpty())
        return QVariant();
    return text;
}

bool IslandRegisterLogic::sortBy(const QString& field)
{
    for (const QString& c : columns)
        if (c.compare(field, Qt::CaseInsensitive) == 0) {
            // The old primary becomes the only tie-breaker: primary REF and secondary ",
            // Callsign", then a click on Island, give Island and ", REF". The stored name is the
            // column's own spelling, not the clicked text.
            secondarySort = QStringLiteral(", ") + primarySort;
            primarySort = c;
            return true;
        }
    return false;
}

QVector<GridSql> IslandRegisterLogic::findCriteria(const QMap<QString, QString>& row) const
{
    const QString call = row.value(QStringLiteral("Callsign")).trimmed();
    const QDate date = typedRegisterDate(row.value(QStringLiteral("Date")));
    // Without both a callsign and a readable date, the window does not search the log.
    if (call.isEmpty() || !date.isValid())
        return {};
    // One criterion: the callsign pattern and the day of Date, compared through date() with the
    // ISO text.
    return {GridSql{QStringLiteral("jet_like(Callsign, ?) AND date(Date) = ?"),
                    {likeLiteral(call), date.toString(QStringLiteral("yyyy-MM-dd"))}}};
}

} // namespace qv
