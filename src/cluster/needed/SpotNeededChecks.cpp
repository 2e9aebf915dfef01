/*
 * Tells whether a spotted station would be new for the log's award registers: DXCC entity, WAZ
 * zone, IOTA reference and VHF square, each held in its own database file in the log's folder.
 * Impl::open finds a register and opens it read-only, reads its worked rows once into a
 * RegisterSummary, and reads them again only when SQLite's data_version changes. Each check then
 * looks up the spot's entity, zone, reference or square in memory, comparing bands against a band
 * row's bounds and, for DXCC and WAZ, modes. Database errors are written to the error log; the
 * bool checks then answer false, and SpotDXCCStatus answers true with an empty status.
 */
#include "cluster/needed/SpotNeededChecks.h"

#include "callsign/Locator.h"
#include "cluster/spots/SpotRules.h"
#include "entry/EntryContext.h"
#include "platform/ProgramFolder.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteStatement.h"
#include "settings/ErrorLog.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <QElapsedTimer>
#include <QHash>

#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qv {

namespace {

// Indexes kFiles and every per-register array of Impl; RegisterCount is the number of registers.
enum Register { Dxcc, Waz, Iota, Vhf, RegisterCount };
// File names in enum order, looked up without regard to case in the log folder.
const char* const kFiles[RegisterCount] = {"DXCC.MDB", "WAZ.MDB", "IOTA.MDB", "VHF.MDB"};

} // namespace

// What a register says, kept in memory: every spot asks up to six questions,
// and a log's registers hold a row per QSO. The summary is read once and again
// only when the file has changed (another connection wrote to it).
struct Slot {
    // The band as stored in the register, compared with a band row's low and high bounds.
    double band = 0;
    QString mode;            // as stored, upper case
    // Set for DXCC when Confirmed or eConfirmed is non-zero; WAZ slots always carry false.
    bool confirmed = false;
};

bool modeMatches(const QString& stored, const QString& mode)
{
    // The stored mode begins with the spot's mode (any case); no mode: any.
    return stored.startsWith(mode, Qt::CaseInsensitive);
}

struct RegisterSummary {
    bool loaded = false;
    // The data_version read at the last load; a different value read later means the file has
    // changed.
    qint64 version = -1;
    bool listTable = false;      // DXCC: table DXCC; others unused
    bool workedTable = false;    // the table of worked slots
    std::unordered_set<int> listed;                    // DXCC codes of the list
    std::unordered_map<int, std::vector<Slot>> byNumber;  // DXCC code or WAZ zone
    QHash<QString, std::vector<double>> byText;        // IOTA reference or VHF square
};

struct SpotNeededChecks::Impl {
    QString folder;
    // The folder whose registers are open and the log name it was built from; an empty folder
    // field means the checks follow the current log.
    QString openedFolder;
    QString openedName;
    DatabasePtr db[RegisterCount];
    RegisterSummary summary[RegisterCount];
    std::unique_ptr<SqliteStatement> versionQuery[RegisterCount];
    // Whether a register has changed is asked at most every quarter second:
    // the question costs file locks, and a QSO logged shows soon enough.
    QElapsedTimer versionAsked[RegisterCount];
    // A register found missing is looked for again after a while, not per spot.
    QElapsedTimer missingSince[RegisterCount];

    // Each statement is released before its database, since it runs on that database's handle;
    // summaries and timers are cleared too, so the next open starts afresh.
    void closeAll()
    {
        for (int r = 0; r < RegisterCount; ++r) {
            versionQuery[r].reset();
            summary[r] = RegisterSummary{};
            db[r].reset();
            missingSince[r].invalidate();
            versionAsked[r].invalidate();
        }
    }

    // A fixed award folder wins; otherwise the current log's folder is used, rebuilt when the log
    // name changes. openedFolder is set by open, so the cached path is used only once open has
    // adopted it.
    QString currentFolder()
    {
        if (!folder.isEmpty())
            return folder;
        const QString name = logContext().LogFolderName;
        if (name.isEmpty())
            return {};
        if (name != openedName || openedFolder.isEmpty()) {
            openedName = name;
            return ProgramFolder::path(QStringLiteral("Logs/") + name);
        }
        return openedFolder;
    }

    // The register's summary, current with its file; nullptr when the file is missing.
    const RegisterSummary* open(Register r)
    {
        const QString f = currentFolder();
        // A different folder closes all four registers, because their files belonged to the old
        // folder.
        if (f != openedFolder) {
            closeAll();
            openedFolder = f;
        }
        if (!db[r]) {
            if (f.isEmpty())
                return nullptr;
            // A missing file is looked for again only after 5 s; a spot arriving 2 s after the
            // miss gets nullptr without touching the disk.
            if (missingSince[r].isValid() && missingSince[r].elapsed() < 5000)
                return nullptr;
            const QString path = ProgramFolder::findCaseInsensitive(f, QLatin1String(kFiles[r]));
            if (!QFileInfo::exists(path)) {
                missingSince[r].start();
                return nullptr;
            }
            missingSince[r].invalidate();
            // The version statement is prepared once for each open database and reused for every
            // question.
            db[r] = Database::open(path, Database::Mode::ReadOnly);
            versionQuery[r] = std::make_unique<SqliteStatement>(db[r]->handle(), QStringLiteral("PRAGMA data_version"));
        }
        RegisterSummary& s = summary[r];
        // Within 250 ms of the last question a loaded summary is returned as it is.
        if (s.loaded && versionAsked[r].isValid() && versionAsked[r].elapsed() < 250)
            return &s;
        versionAsked[r].start();
        // The statement is reset before and after stepping, so each question is a fresh run and
        // the statement is left finished between spots.
        versionQuery[r]->reset();
        // A query that returns no row reads as version 0.
        const qint64 version = versionQuery[r]->step() ? versionQuery[r]->int64(0) : 0;
        versionQuery[r]->reset();
        // data_version changes when another connection commits to the file, so a QSO logged
        // elsewhere leads to a full reload of this register.
        if (!s.loaded || version != s.version) {
            // The summary is cleared before loading, so a table that is missing now leaves no rows
            // from the previous load.
            s = RegisterSummary{};
            load(r, s);
            s.loaded = true;
            s.version = version;
        }
        return &s;
    }

    void load(Register r, RegisterSummary& s)
    {
        Database& d = *db[r];
        const QStringList tables = d.tableNames();
        // Table names are compared without regard to case.
        auto has = [&tables](const char* t) { return tables.contains(QLatin1String(t), Qt::CaseInsensitive); };
        auto rows = [&d](const QString& sql, const std::function<void(SqliteStatement&)>& each) {
            SqliteStatement st(d.handle(), sql);
            while (st.step())
                each(st);
        };
        switch (r) {
        case Dxcc:
            s.listTable = has("DXCC");
            s.workedTable = has("Worked");
            // DXCC needs both the entity list and the worked table; without either, the summary
            // stays empty and SpotDXCCStatus gives no finding.
            if (!s.listTable || !s.workedTable)
                return;
            rows(QStringLiteral("SELECT DISTINCT Code FROM DXCC"),
                 [&s](SqliteStatement& st) { s.listed.insert(int(st.int64(0))); });
            // DISTINCT stores one slot per code, band, mode and confirmation, however many QSOs
            // share it.
            rows(QStringLiteral("SELECT DISTINCT Code, Band, upper(Mode), (Confirmed <> 0 OR eConfirmed <> 0) "
                                "FROM Worked"),
                 [&s](SqliteStatement& st) {
                     s.byNumber[int(st.int64(0))].push_back(
                         {st.value(1).toDouble(), st.value(2).toString(), st.int64(3) != 0});
                 });
            return;
        case Waz:
            s.workedTable = has("WAZWorked");
            if (s.workedTable)
                rows(QStringLiteral("SELECT DISTINCT Zone, Band, upper(Mode) FROM WAZWorked"), [&s](SqliteStatement& st) {
                    s.byNumber[int(st.int64(0))].push_back({st.value(1).toDouble(), st.value(2).toString(), false});
                });
            return;
        case Iota:
            s.workedTable = has("Worked");
            if (s.workedTable)
                rows(QStringLiteral("SELECT DISTINCT upper(REF), Band FROM Worked"), [&s](SqliteStatement& st) {
                    s.byText[st.value(0).toString()].push_back(st.value(1).toDouble());
                });
            return;
        case Vhf: {
            s.workedTable = has("Worked");
            if (!s.workedTable)
                return;
            // Older registers name the square column LOCATOR, newer ones Square.
            QString column;
            // LOCATOR wins over Square when both exist: Square is taken only while nothing has
            // been chosen, LOCATOR always.
            for (const QString& c : d.columnNames(QStringLiteral("Worked")))
                if (c.compare(QLatin1String("LOCATOR"), Qt::CaseInsensitive) == 0
                    || (column.isEmpty() && c.compare(QLatin1String("Square"), Qt::CaseInsensitive) == 0))
                    column = c;
            if (column.isEmpty()) {
                s.workedTable = false;
                return;
            }
            const QString q = Database::quoteIdentifier(column);
            // Only the first four characters of a square are kept, so "JO01AB" counts as "JO01";
            // shorter entries are skipped.
            rows(QStringLiteral("SELECT DISTINCT upper(substr(") + q + QStringLiteral(", 1, 4)), Band FROM Worked WHERE length(")
                     + q + QStringLiteral(") >= 4"),
                 [&s](SqliteStatement& st) { s.byText[st.value(0).toString()].push_back(st.value(1).toDouble()); });
            return;
        }
        case RegisterCount:
            return;
        }
    }

    static void log(const QString& label, const QvError& e)
    {
        // Errors are written to the log only while error logging is on.
        if (ErrorLoggingOn())
            ErrorLog(label, e.number(), e.description());
    }
};

// An empty award folder makes the checks follow the current log's folder.
SpotNeededChecks::SpotNeededChecks(QString awardFolder) : d(std::make_unique<Impl>())
{
    d->folder = std::move(awardFolder);
}

SpotNeededChecks::~SpotNeededChecks() = default;

void SpotNeededChecks::warmUp()
{
    // Opens and loads every register before the first spot arrives; if one throws, the registers
    // after it are opened at their first check instead.
    try {
        for (int r = 0; r < RegisterCount; ++r)
            d->open(Register(r));
    } catch (const QvError& e) {
        Impl::log(QStringLiteral("_Func_DXCCCheck"), e);
    }
}

void SpotNeededChecks::reset()
{
    // openedFolder is cleared as well, so currentFolder rebuilds the path even for the same log
    // name.
    d->closeAll();
    d->openedFolder.clear();
}

bool SpotNeededChecks::SpotDXCCStatus(qint32 entityCode, double kHz, const QString& mode, const ClusterOptions& o,
                                      SpotStatus& st)
{
    // st starts empty and gets at most one finding: noEntity for code 0, newEntity when the entity
    // was never worked, or else worked and confirmed for the spot's band row and mode.
    st = SpotStatus{};
    if (entityCode == 0) {
        st.noEntity = true;
        return true;
    }
    const auto row = neededBandRow(kHz, false);
    // A frequency outside the band table, or a band the operator has not ticked, gives no finding.
    if (!row || !o.alarmBand[row->box])
        return true;
    try {
        const RegisterSummary* reg = d->open(Dxcc);
        if (!reg || !reg->listTable || !reg->workedTable)
            return true;
        // False only when the entity is absent from the register's DXCC list.
        if (!reg->listed.count(entityCode))
            return false;
        const auto slots = reg->byNumber.find(entityCode);
        if (slots == reg->byNumber.end()) {
            st.newEntity = true;
            return true;
        }
        st.worked = false;
        st.confirmed = false;
        // Example: two slots in the spot's band row with a matching mode, one of them confirmed,
        // give worked and confirmed; a slot on another band counts for nothing.
        for (const Slot& slot : slots->second)
            if (slot.band >= row->low && slot.band <= row->high && modeMatches(slot.mode, mode)) {
                st.worked = true;
                st.confirmed = st.confirmed || slot.confirmed;
            }
        return true;
    } catch (const QvError& e) {
        Impl::log(QStringLiteral("_Func_DXCCCheck"), e);
        return true;
    }
}

bool SpotNeededChecks::CheckForWAZ(const QString& zone, qint32 kHz, const QString& mode, const ClusterOptions& o)
{
    if (zone.trimmed().isEmpty())
        return false;
    bool numeric = false;
    // Example: " 14 " gives zone 14, while "14,15" fails toInt and is refused.
    const int z = zone.trimmed().toInt(&numeric);
    if (!numeric)
        return false;   // a zone list is not one zone
    const auto row = neededBandRow(kHz, true);
    if (!row || !o.alarmBand[row->box])
        return false;
    try {
        const RegisterSummary* reg = d->open(Waz);
        if (!reg || !reg->workedTable)
            return false;
        const auto slots = reg->byNumber.find(z);
        // A zone with no worked row at all is needed.
        if (slots == reg->byNumber.end())
            return true;
        // Any slot in the band row with a matching mode makes the zone not needed.
        for (const Slot& slot : slots->second)
            if (slot.band >= row->low && slot.band <= row->high && modeMatches(slot.mode, mode))
                return false;
        return true;
    } catch (const QvError& e) {
        Impl::log(QStringLiteral("frmDXCluster_Func_CheckForWAZ"), e);
        return false;
    }
}

QString findIotaReference(const QString& text)
{
    // Finds the first continent code followed by three digits, joined by a dash, a blank or
    // nothing; "eu-005" and "EU 005" both become "EU005".
    static const QRegularExpression re(QStringLiteral("\\b(AF|AN|AS|EU|NA|OC|SA)[- ]?(\\d{3})\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    return m.captured(1).toUpper() + m.captured(2);
}

bool SpotNeededChecks::CheckforIOTA(const QString& comment, qint32 kHz, const ClusterOptions& o)
{
    const QString ref = findIotaReference(comment);
    if (ref.isEmpty())
        return false;
    // Cluster-2 also looks at the 40 MHz row; cluster-1 never did.
    const auto row = neededBandRow(kHz, o.window == ClusterWindowId::Two);
    if (!row || !o.alarmBand[row->box])
        return false;
    try {
        const RegisterSummary* reg = d->open(Iota);
        if (!reg || !reg->workedTable)
            return false;
        // A reference worked on any band inside the row is not needed; the mode plays no part
        // here.
        for (double band : reg->byText.value(ref.toUpper()))
            if (band >= row->low && band <= row->high)
                return false;
        return true;
    } catch (const QvError& e) {
        Impl::log(QStringLiteral("frmDXCluster_Func_CheckForIOTA"), e);
        return false;
    }
}

bool SpotNeededChecks::CheckMultiLocator(const QString& comment, double kHz, const ClusterOptions& o)
{
    // Only frequencies above 50000 kHz are looked at; each valid locator in the comment is tried,
    // and the first needed one answers true.
    if (kHz <= 50000)
        return false;
    for (const QString& word : locatorWords(comment)) {
        const QString loc = CheckValidLocator(word);
        if (loc.isEmpty())
            continue;
        // kHz is rounded to a whole number for CheckforVHF.
        if (CheckforVHF(loc, qint32(qRound64(kHz)), o))
            return true;
    }
    return false;
}

bool SpotNeededChecks::CheckforVHF(const QString& text, qint32 kHz, const ClusterOptions& o)
{
    if (kHz <= 49999)
        return false;
    const LocatorPair pair = FindTwoLocators(text);
    // When the text holds two locators, the second one is checked; otherwise the first.
    QString loc = !pair.Second.isEmpty() ? pair.Second : pair.First;
    if (loc.isEmpty())
        return false;
    const auto row = vhfBandRow(kHz);
    if (!row || !o.alarmBand[row->box])
        return false;
    if (loc.compare(QLatin1String("AO10"), Qt::CaseInsensitive) == 0)
        return false;
    try {
        const RegisterSummary* reg = d->open(Vhf);
        if (!reg || !reg->workedTable)
            return false;
        // Only the four-character square is compared, matching the keys load stores.
        for (double band : reg->byText.value(loc.left(4).toUpper()))
            if (band >= row->low && band <= row->high)
                return false;
        return true;
    } catch (const QvError& e) {
        Impl::log(QStringLiteral("frmDXCluster_Func_CheckForVHF_5"), e);
        return false;
    }
}

} // namespace qv
