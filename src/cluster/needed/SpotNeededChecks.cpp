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

#include <map>
#include <optional>

namespace qv {

namespace {

enum Register { Dxcc, Waz, Iota, Vhf, RegisterCount };
const char* const kFiles[RegisterCount] = {"DXCC.MDB", "WAZ.MDB", "IOTA.MDB", "VHF.MDB"};

} // namespace

struct SpotNeededChecks::Impl {
    QString folder;
    QString openedFolder;
    DatabasePtr db[RegisterCount];
    QString columnCache[RegisterCount];
    // Per register: its table names (read once) and its prepared queries. The
    // statements go before the connection they were prepared on.
    std::optional<QStringList> tables[RegisterCount];
    std::map<QString, std::unique_ptr<SqliteStatement>> statements[RegisterCount];

    void closeAll()
    {
        for (int r = 0; r < RegisterCount; ++r) {
            statements[r].clear();
            tables[r].reset();
            columnCache[r].clear();
            db[r].reset();
        }
    }

    bool hasTable(Register r, const QString& table)
    {
        if (!db[r])
            return false;
        if (!tables[r])
            tables[r] = db[r]->tableNames();
        return tables[r]->contains(table, Qt::CaseInsensitive);
    }

    // True when the query of the register finds a row.
    bool found(Register r, const QString& sql, const QVariantList& binds)
    {
        std::unique_ptr<SqliteStatement>& st = statements[r][sql];
        if (!st)
            st = std::make_unique<SqliteStatement>(db[r]->handle(), sql);
        st->reset();
        st->bind(binds);
        const bool row = st->step();
        st->reset();
        return row;
    }

    QString currentFolder() const
    {
        if (!folder.isEmpty())
            return folder;
        const QString name = logContext().LogFolderName;
        if (name.isEmpty())
            return {};
        return ProgramFolder::path(QStringLiteral("Logs/") + name);
    }

    // The register, opened read-only; nullptr when its file is missing.
    Database* open(Register r)
    {
        const QString f = currentFolder();
        if (f != openedFolder) {
            closeAll();
            openedFolder = f;
        }
        if (db[r])
            return db[r].get();
        if (f.isEmpty())
            return nullptr;
        const QString path = ProgramFolder::findCaseInsensitive(f, QLatin1String(kFiles[r]));
        if (!QFileInfo::exists(path))
            return nullptr;
        db[r] = Database::open(path, Database::Mode::ReadOnly);
        return db[r].get();
    }

    static void log(const QString& label, const QvError& e)
    {
        if (ErrorLoggingOn())
            ErrorLog(label, e.number(), e.description());
    }
};

SpotNeededChecks::SpotNeededChecks(QString awardFolder) : d(std::make_unique<Impl>())
{
    d->folder = std::move(awardFolder);
}

SpotNeededChecks::~SpotNeededChecks() = default;

void SpotNeededChecks::reset()
{
    d->closeAll();
    d->openedFolder.clear();
}

bool SpotNeededChecks::SpotDXCCStatus(qint32 entityCode, double kHz, const QString& mode, const ClusterOptions& o,
                                      SpotStatus& st)
{
    st = SpotStatus{};
    if (entityCode == 0) {
        st.noEntity = true;
        return true;
    }
    const auto row = neededBandRow(kHz, false);
    if (!row || !o.alarmBand[row->box])
        return true;
    try {
        if (!d->open(Dxcc) || !d->hasTable(Dxcc, QStringLiteral("DXCC")) || !d->hasTable(Dxcc, QStringLiteral("Worked")))
            return true;
        if (!d->found(Dxcc, QStringLiteral("SELECT 1 FROM DXCC WHERE Code = ? LIMIT 1"), {entityCode}))
            return false;
        if (!d->found(Dxcc, QStringLiteral("SELECT 1 FROM Worked WHERE Code = ? LIMIT 1"), {entityCode})) {
            st.newEntity = true;
            return true;
        }
        const QString base = QStringLiteral("SELECT 1 FROM Worked WHERE Code = ? AND jet_like(Mode, ?) "
                                            "AND Band BETWEEN ? AND ?");
        const QVariantList binds{entityCode, QString(mode + u'*'), row->low, row->high};
        st.worked = d->found(Dxcc, base + QStringLiteral(" LIMIT 1"), binds);
        st.confirmed = d->found(Dxcc, base + QStringLiteral(" AND (Confirmed <> 0 OR eConfirmed <> 0) LIMIT 1"), binds);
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
    const int z = zone.trimmed().toInt(&numeric);
    if (!numeric)
        return false;   // a zone list is not one zone
    const auto row = neededBandRow(kHz, true);
    if (!row || !o.alarmBand[row->box])
        return false;
    try {
        if (!d->open(Waz) || !d->hasTable(Waz, QStringLiteral("WAZWorked")))
            return false;
        return !d->found(Waz,
                         QStringLiteral("SELECT 1 FROM WAZWorked WHERE Zone = ? AND jet_like(Mode, ?) "
                                        "AND Band BETWEEN ? AND ? LIMIT 1"),
                         {z, QString(mode + u'*'), row->low, row->high});
    } catch (const QvError& e) {
        Impl::log(QStringLiteral("frmDXCluster_Func_CheckForWAZ"), e);
        return false;
    }
}

QString findIotaReference(const QString& text)
{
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
        if (!d->open(Iota) || !d->hasTable(Iota, QStringLiteral("Worked")))
            return false;
        return !d->found(Iota,
                         QStringLiteral("SELECT 1 FROM Worked WHERE REF = ? COLLATE NOCASE "
                                        "AND Band BETWEEN ? AND ? LIMIT 1"),
                         {ref, row->low, row->high});
    } catch (const QvError& e) {
        Impl::log(QStringLiteral("frmDXCluster_Func_CheckForIOTA"), e);
        return false;
    }
}

bool SpotNeededChecks::CheckMultiLocator(const QString& comment, double kHz, const ClusterOptions& o)
{
    if (kHz <= 50000)
        return false;
    for (const QString& word : locatorWords(comment)) {
        const QString loc = CheckValidLocator(word);
        if (loc.isEmpty())
            continue;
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
    QString loc = !pair.Second.isEmpty() ? pair.Second : pair.First;
    if (loc.isEmpty())
        return false;
    const auto row = vhfBandRow(kHz);
    if (!row || !o.alarmBand[row->box])
        return false;
    if (loc.compare(QLatin1String("AO10"), Qt::CaseInsensitive) == 0)
        return false;
    try {
        Database* db = d->open(Vhf);
        if (!db || !d->hasTable(Vhf, QStringLiteral("Worked")))
            return false;
        // Older registers name the square column LOCATOR, newer ones Square.
        QString& column = d->columnCache[Vhf];
        if (column.isEmpty())
            for (const QString& c : db->columnNames(QStringLiteral("Worked")))
                if (c.compare(QLatin1String("LOCATOR"), Qt::CaseInsensitive) == 0
                    || (column.isEmpty() && c.compare(QLatin1String("Square"), Qt::CaseInsensitive) == 0))
                    column = c;
        if (column.isEmpty())
            return false;
        return !d->found(Vhf,
                         QStringLiteral("SELECT 1 FROM Worked WHERE jet_like(") + Database::quoteIdentifier(column)
                             + QStringLiteral(", ?) AND Band BETWEEN ? AND ? LIMIT 1"),
                         {QString(loc.left(4) + u'*'), row->low, row->high});
    } catch (const QvError& e) {
        Impl::log(QStringLiteral("frmDXCluster_Func_CheckForVHF_5"), e);
        return false;
    }
}

} // namespace qv
