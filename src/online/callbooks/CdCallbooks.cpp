/*
 * Looks up stations in three CD-ROM callbooks through a replaceable set of library calls and turns
 * each answer into the callbook window's text, show flag and image tag. The set in use is held in
 * g_installed. instance() creates the not-installed set on first use, and install() swaps in
 * another. Each Find function first asks installed(), then calls the library. RAC records are cut
 * at control-byte markers by racField, and HamCall text is split at high-byte markers into a
 * 33-field record. The RAC_Get functions repeat the whole disc look-up for each field they return.
 */
#include "online/callbooks/CdCallbooks.h"

#include "platform/LineEnds.h"
#include "settings/Cp1252.h"

namespace qv {

namespace {

// A shared pointer, so install() can hand over ownership and drop the previous set.
std::shared_ptr<CdCallbookLibraries> g_installed;

// Any source other than the two named here, "Ham Call" included, maps to the HamCall library.
const char* libraryOf(const QString& source)
{
    if (source == QLatin1String("QRZ Callbook"))
        return "qrz32.dll";
    if (source == QLatin1String("Radio Amateurs Callbook"))
        return "RACCD32a.dll";
    return "HAMCAL32.DLL";
}

// The RAC record found for the callsign, or why there is none.
struct RacRecord {
    QByteArray record;
    int error = 0;  // the disc's error code
    int status = 0; // the look-up's status
    bool found() const { return error == 0 && status == 0; }
};

RacRecord racLookUp(const QString& callsign, const QString& drive, CdCallbookLibraries& lib)
{
    RacRecord r;
    // The call look-up runs only when the disc check returned 0. Otherwise status stays 0 and
    // error carries the disc's code.
    r.error = lib.sCheckDatabaseFormat(drive);
    if (r.error == 0)
        r.status = lib.sGetCallInfo(drive, callsign.toLower(), r.record);
    return r;
}

} // namespace

CdCallbookLibraries& CdCallbookLibraries::instance()
{
    // Also runs after install(nullptr), so the next call gets a fresh not-installed set.
    if (!g_installed)
        g_installed = std::make_shared<NotInstalledCdCallbooks>();
    return *g_installed;
}

void CdCallbookLibraries::install(std::shared_ptr<CdCallbookLibraries> libraries)
{
    g_installed = std::move(libraries);
}

QString cdCallbookNotInstalledText(const QString& source)
{
    return source + QStringLiteral(" is not installed on this computer (") + QLatin1String(libraryOf(source))
        + QStringLiteral(" is missing)");
}

CdLookup QRZFind(const QString& callsign, bool alwaysShow, CdCallbookLibraries& lib)
{
    CdLookup out;
    if (!lib.installed(QStringLiteral("QRZ Callbook"))) {
        out.text = cdCallbookNotInstalledText(QStringLiteral("QRZ Callbook"));
        out.show = true;
        return out;
    }
    // A missing library is always shown, while "not found" is shown only when alwaysShow is set.
    if (lib.QRZSearch(callsign) <= 0) {
        out.text = callsign + QStringLiteral(" NOT FOUND IN QRZ CALLBOOK");
        out.show = alwaysShow;
        return out;
    }
    out.show = true;
    // These fields each get their own line when they are non-empty. Field 11 follows with no line
    // break after it.
    for (int n : {0, 100, 8, 9, 10}) {
        const QString f = lib.QRZField(n);
        if (!f.isEmpty())
            out.text += f + kCrLf;
    }
    out.text += lib.QRZField(11);
    // The e-mail address is asked for only when field 2 starts with a dot.
    if (lib.QRZField(2).startsWith(QLatin1Char('.'))) {
        const QString mail = lib.QRZGetEmail(callsign);
        if (!mail.isEmpty())
            out.text += kCrLf + QStringLiteral("email: ") + mail;
    }
    if (lib.QRZField(4).startsWith(QLatin1Char('.')) && !callsign.isEmpty()) {
        out.imageVisible = true;
        // For a call ending in 7, the tag is "QRZ\7\" followed by the call and ".jpg".
        out.imageTag = QStringLiteral("QRZ\\") + callsign.right(1) + QLatin1Char('\\') + callsign + QStringLiteral(".jpg");
    }
    return out;
}

QString racField(const QByteArray& record, int a, int b)
{
    // Only the first byte of each code counts. If b comes before a, the result is empty.
    const qsizetype from = record.indexOf(char(a));
    const qsizetype to = record.indexOf(char(b));
    if (from < 0 || to < 0 || to <= from)
        return {};
    return fromCp1252(record.mid(from + 1, to - from - 1));
}

bool racFullKind(const QByteArray& record)
{
    return record.contains(char(6));
}

QString racAddressText(const QByteArray& record)
{
    const bool full = racFullKind(record);
    // Full records end the address at code 3, and short records end it at code 7.
    QString address = racField(record, 2, full ? 3 : 7);
    // A comma and the character after it make a line break.
    for (qsizetype at = address.indexOf(QLatin1Char(',')); at >= 0; at = address.indexOf(QLatin1Char(','), at)) {
        // A comma at the very end is replaced alone. Stepping past the inserted break keeps the
        // search from finding the same spot again. For example, "12 Main St, Springfield" becomes
        // two lines.
        address.replace(at, at + 1 < address.size() ? 2 : 1, kCrLf);
        at += kCrLf.size();
    }
    QString block = address;
    // Only full records carry the two fields between codes 5, 6 and 7.
    if (full)
        block += kCrLf + racField(record, 5, 6) + kCrLf + racField(record, 6, 7);
    block += kCrLf + racField(record, 17, 18);
    return racField(record, 1, 2) + kCrLf + block;
}

CdLookup RACFind(const QString& callsign, const QString& drive, bool alwaysShow, CdCallbookLibraries& lib)
{
    CdLookup out;
    // The window is shown for a missing library and for a disc error, and only "not found" depends
    // on alwaysShow.
    out.show = true;
    if (!lib.installed(QStringLiteral("Radio Amateurs Callbook"))) {
        out.text = cdCallbookNotInstalledText(QStringLiteral("Radio Amateurs Callbook"));
        return out;
    }
    const RacRecord r = racLookUp(callsign, drive, lib);
    if (r.error != 0) {
        out.text = QStringLiteral("Unexpected error: ") + QString::number(r.error);
        return out;
    }
    if (r.status != 0) {
        out.text = callsign + QStringLiteral(" NOT FOUND IN RAC CALLBOOK");
        out.show = alwaysShow;
        return out;
    }
    out.text = racAddressText(r.record);
    return out;
}

QString RAC_GetRACName(const QString& callsign, const QString& drive, CdCallbookLibraries& lib)
{
    if (!lib.installed(QStringLiteral("Radio Amateurs Callbook")))
        return {};
    const RacRecord r = racLookUp(callsign, drive, lib);
    if (!r.found())
        return {};
    QString name;
    if (racFullKind(r.record)) {
        // In full records the name is the first word after the first code-25 byte, read up to the
        // record's end.
        const qsizetype from = r.record.indexOf(char(25));
        if (from < 0)
            return {};
        const QString rest = fromCp1252(r.record.mid(from + 1));
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        name = (blank < 0 ? rest : rest.left(blank)).trimmed();
    } else {
        // The short kind's name runs from code 2 to the first comma (or the next field).
        const qsizetype from = r.record.indexOf(char(2));
        if (from < 0)
            return {};
        qsizetype to = from + 1;
        // The field stops at the first control byte (below 32), or at the record's end.
        while (to < r.record.size() && quint8(r.record.at(to)) >= 32)
            ++to;
        QString f = fromCp1252(r.record.mid(from + 1, to - from - 1));
        const qsizetype comma = f.indexOf(QLatin1Char(','));
        f = (comma < 0 ? f : f.left(comma)).trimmed();
        const qsizetype blank = f.indexOf(QLatin1Char(' '));
        // For example, "Jones John, 12 Main St" cuts to "Jones John" at the comma and then to
        // "Jones". A one-character result is dropped.
        name = blank < 0 ? f : f.left(blank);
        if (name.size() < 2)
            name.clear();
    }
    return name.remove(QLatin1Char('"'));
}

QString RAC_GetRACQTH(const QString& callsign, const QString& drive, CdCallbookLibraries& lib)
{
    if (!lib.installed(QStringLiteral("Radio Amateurs Callbook")))
        return {};
    const RacRecord r = racLookUp(callsign, drive, lib);
    // Short records have no field here, so they always give an empty result.
    return r.found() && racFullKind(r.record) ? racField(r.record, 4, 5) : QString();
}

QString RAC_GetRACCounty(const QString& callsign, const QString& drive, CdCallbookLibraries& lib)
{
    if (!lib.installed(QStringLiteral("Radio Amateurs Callbook")))
        return {};
    const RacRecord r = racLookUp(callsign, drive, lib);
    return r.found() && racFullKind(r.record) ? racField(r.record, 13, 14) : QString();
}

QString RAC_GetRACState(const QString& callsign, const QString& drive, CdCallbookLibraries& lib)
{
    const QChar first = callsign.isEmpty() ? QChar() : callsign.at(0);
    // The test is case-sensitive, so a lower-case callsign returns empty without a look-up.
    if (first != QLatin1Char('A') && first != QLatin1Char('K') && first != QLatin1Char('W') && first != QLatin1Char('N'))
        return {};
    // AM to AZ are not US prefixes: no look-up at all.
    if (first == QLatin1Char('A') && callsign.size() > 1 && callsign.at(1) >= QLatin1Char('M') && callsign.at(1) <= QLatin1Char('Z'))
        return {};
    if (!lib.installed(QStringLiteral("Radio Amateurs Callbook")))
        return {};
    const RacRecord r = racLookUp(callsign, drive, lib);
    return r.found() && racFullKind(r.record) ? racField(r.record, 6, 7) : QString();
}

CDCallbookRecord hamCallRecord(const QByteArray& marked)
{
    CDCallbookRecord r;
    // The library's text ends at its first NUL; the rest of its buffer is empty.
    const qsizetype end = marked.indexOf('\0');
    const QByteArray text = end < 0 ? marked : marked.left(end);
    int field = 0; // -1: the text is dropped
    qsizetype start = 0;
    auto store = [&](qsizetype to) {
        if (field >= 0)
            r[size_t(field)] = fromCp1252(text.mid(start, to - start));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = quint8(text.at(i));
        // Bytes outside 182 to 215 are text and stay in the current field.
        if (code < 182 || code > 215)
            continue;
        store(i);
        // For example, "AB", then byte 183, then "C" stores "AB" in field 0 and "C" in field 2. A
        // repeated marker overwrites that field's earlier text.
        field = code <= 188 ? code - 181 : code <= 190 ? -1 : code - 183;
        start = i + 1;
    }
    // Stores the text after the last marker. Empty input leaves field 0 empty, which the listing
    // treats as not found.
    store(text.size());
    return r;
}

CDCallbookRecord HamcallGetData(const QString& callsign, const QString& drive, CdCallbookLibraries& lib)
{
    if (!lib.installed(QStringLiteral("Ham Call")))
        return {};
    // The library is given the drive followed by "HAM0\" and the call in upper case.
    return hamCallRecord(lib.LookupCallSign(drive + QStringLiteral("HAM0\\"), callsign.toUpper()));
}

CdLookup hamCallListing(const QString& callsign, const CDCallbookRecord& r, bool alwaysShow)
{
    CdLookup out;
    // A blank field 0 means no record was found.
    if (r[0].trimmed().isEmpty()) {
        out.text = callsign + QStringLiteral(" NOT FOUND IN HAMCALL CALLBOOK");
        out.show = alwaysShow;
        return out;
    }
    out.show = true;
    // Fields 3 and 5 share a line with one space between them, and the trimming removes that space
    // when either is blank.
    QString t = r[0] + kCrLf + QString(r[3] + QLatin1Char(' ') + r[5]).trimmed() + kCrLf + r[7] + kCrLf;
    if (!r[8].trimmed().isEmpty())
        t += r[8] + kCrLf;
    if (!r[9].trimmed().isEmpty())
        t += r[9] + QLatin1Char(' ');
    if (!r[20].trimmed().isEmpty())
        t += r[20];
    if (!r[10].trimmed().isEmpty())
        t += r[10];
    // Fields 9, 20 and 10 run together on one line before field 26, with a space only after field
    // 9.
    t += kCrLf + r[26] + kCrLf + kCrLf;
    const std::pair<const char*, int> extras[] = {
        {"QSL Manager: ", 25}, {"Grid Locator: ", 19}, {"County: ", 15}, {"", 24}, {"", 27}};
    for (const auto& [label, n] : extras)
        if (!r[size_t(n)].isEmpty())
            t += QLatin1String(label) + r[size_t(n)] + kCrLf;
    out.text = t;
    return out;
}

CdLookup HamCallFind(const QString& callsign, const QString& drive, bool alwaysShow, CdCallbookLibraries& lib)
{
    // A missing library is always shown, whatever alwaysShow says.
    if (!lib.installed(QStringLiteral("Ham Call"))) {
        CdLookup out;
        out.text = cdCallbookNotInstalledText(QStringLiteral("Ham Call"));
        out.show = true;
        return out;
    }
    return hamCallListing(callsign, HamcallGetData(callsign, drive, lib), alwaysShow);
}

} // namespace qv
