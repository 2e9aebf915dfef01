/*
 * Reads and writes the LoTW manager's settings: plain values go through the LOTWOPTIONS section of
 * the settings file, and passwords go through the secret store. Every password read first passes
 * through moveOutOfSettings, so a password still found in the file is moved into the store and
 * then blanked in the file. Per-call keys are the plain key followed by "_" and the station
 * callsign. Per-log keys come from lotwLogKey and are read and written by lotwOption and
 * setLotwOption. tqslProgramFor picks the TQSL program from the setting or from the registry's
 * install path.
 */
#include "online/lotw/LoTWSettings.h"

#include "convert/SystemInfo.h"
#include "online/lotw/LoTWAddresses.h"
#include "platform/SecretStore.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"

#include <QFileInfo>

namespace qv {

namespace {

const QString kLotwSection = QStringLiteral("LOTWOPTIONS");

QString ini(const QString& key) { return GetINIValue(key, kLotwSection); }

void setIni(const QString& key, const QString& value)
{
    // A failed write is only logged, and only when error logging is on; the caller is never told.
    if (!SetINIValue(value, key, kLotwSection) && ErrorLoggingOn())
        ErrorLog(QStringLiteral("frmLoTWManager_SaveSettings_") + key, 0, QStringLiteral("not stored"));
}

// Flags are stored as "1" or "0" by setFlag and read back through TextToBoolean.
bool flag(const QString& key) { return TextToBoolean(ini(key)); }
void setFlag(const QString& key, bool on) { setIni(key, on ? QStringLiteral("1") : QStringLiteral("0")); }

// A password the settings file still holds goes to the secret store (where one
// already kept wins), and the file's copy is emptied.
void moveOutOfSettings(const QString& key)
{
    const QString inFile = ini(key);
    if (inFile.isEmpty())
        return;
    SecretStore& store = SecretStore::instance();
    // If the store already holds a value for the key, that value is kept and the file copy is just
    // dropped. The file copy is stored only when the store has none, and if that fails the file
    // copy stays so the password is not lost.
    if (!store.get(key).has_value() && !store.set(key, inFile)) {
        ErrorLog(QStringLiteral("frmLoTWManager_GetSettings_") + key, 70,
                 QStringLiteral("The secret store did not take the password; it stays in the settings file"));
        return;
    }
    // Reached both after a successful move and when the store already had a value.
    setIni(key, QString());
}

QString secret(const QString& key)
{
    moveOutOfSettings(key);
    return SecretStore::instance().value(key);
}

bool setSecret(const QString& key, const QString& value)
{
    SecretStore& store = SecretStore::instance();
    return value.isEmpty() ? store.remove(key) : store.set(key, value);
}

// perCall("LoTWPW", "K1ABC") gives "LoTWPW_K1ABC".
QString perCall(const char* stem, const QString& call) { return QLatin1String(stem) + QLatin1Char('_') + call; }

} // namespace

LoTWSettings readLoTWSettings(const QString& stationCallsign, const QString& operatorCallsign)
{
    LoTWSettings s;
    const QString call = stationCallsign.trimmed();
    bool perCallPair = false;
    if (!call.isEmpty()) {
        const QString user = ini(perCall("LoTWuser", call));
        const QString password = secret(perCall("LoTWPW", call));
        // The per-call set is used only when both its user and its password are non-empty, and its
        // TQSL password is then taken even if it is empty. Otherwise everything comes from the
        // plain keys, and an empty plain user becomes the operator callsign.
        if (!user.isEmpty() && !password.isEmpty()) {
            perCallPair = true;
            s.user = user;
            s.password = password;
            s.tqslPassword = secret(perCall("LoTWTQSLPW", call));
        }
    }
    if (!perCallPair) {
        s.user = ini(QStringLiteral("LoTWuser"));
        if (s.user.isEmpty())
            s.user = operatorCallsign;
        s.password = secret(QStringLiteral("LoTWPW"));
        s.tqslPassword = secret(QStringLiteral("LoTWTQSLPW"));
    }
    s.tqslPath = ini(QStringLiteral("TQSLFileloc"));
    s.logOnUrl = lotwAddressFromStore(ini(QStringLiteral("LogOnURL")), defaultLoTWLogOnAddress());
    s.downloadUrl = lotwAddressFromStore(ini(QStringLiteral("DownloadURL")), defaultLoTWReportAddress());
    s.uploadUrl = lotwAddressFromStore(ini(QStringLiteral("UploadURL")), defaultLoTWUploadAddress());
    s.importIOTA = flag(QStringLiteral("ImportIOTA"));
    s.importGrid = flag(QStringLiteral("ImportGrid"));
    s.importUSCH = flag(QStringLiteral("ImportUSCH"));
    s.excludeUpdate = flag(QStringLiteral("ExcludeUpdate"));
    s.includeExactFreq = flag(QStringLiteral("IncludeExactFreq"));
    return s;
}

bool writeLoTWSettings(const LoTWSettings& s, const QString& stationCallsign)
{
    bool kept = true;
    // The plain keys are written every time. An empty password removes that secret from the store
    // instead of storing an empty one.
    setIni(QStringLiteral("LoTWuser"), s.user);
    kept &= setSecret(QStringLiteral("LoTWPW"), s.password);
    kept &= setSecret(QStringLiteral("LoTWTQSLPW"), s.tqslPassword);
    const QString call = stationCallsign.trimmed();
    // Without a callsign, user and password, the existing per-call entries are left as they were.
    if (!call.isEmpty() && !s.user.isEmpty() && !s.password.isEmpty()) {
        setIni(perCall("LoTWuser", call), s.user);
        kept &= setSecret(perCall("LoTWPW", call), s.password);
        kept &= setSecret(perCall("LoTWTQSLPW", call), s.tqslPassword);
    }
    setIni(QStringLiteral("TQSLFileloc"), s.tqslPath);
    setIni(QStringLiteral("LogOnURL"), lotwAddressForStore(s.logOnUrl));
    setIni(QStringLiteral("DownloadURL"), lotwAddressForStore(s.downloadUrl));
    setIni(QStringLiteral("UploadURL"), lotwAddressForStore(s.uploadUrl));
    setFlag(QStringLiteral("ImportIOTA"), s.importIOTA);
    setFlag(QStringLiteral("ImportGrid"), s.importGrid);
    setFlag(QStringLiteral("ImportUSCH"), s.importUSCH);
    setFlag(QStringLiteral("ExcludeUpdate"), s.excludeUpdate);
    setFlag(QStringLiteral("IncludeExactFreq"), s.includeExactFreq);
    // Only the secret-store results feed kept; settings-file writes report failures through
    // setIni's own logging.
    if (!kept)
        ErrorLog(QStringLiteral("frmLoTWManager_SaveSettings_secrets"), 70, QStringLiteral("The secret store did not take a LoTW password"));
    return kept;
}

QString lotwLogKey(const QString& stem, const QString& stationCallsign, const QString& logDatabaseName,
                   const QString& logTable)
{
    // With stem "S" and table "Log1", call "K1ABC" gives "S_K1ABC_Log1". With no call, database
    // "Main.log" gives "S_Main_Log1". An empty table gives an empty key, and so does no call
    // together with a database name that is empty or is only ".LOG".
    if (logTable.isEmpty())
        return QString();
    const QString call = stationCallsign.trimmed();
    if (!call.isEmpty())
        return stem + QLatin1Char('_') + call + QLatin1Char('_') + logTable;
    QString db = logDatabaseName;
    if (db.endsWith(QLatin1String(".LOG"), Qt::CaseInsensitive))
        db.chop(4);
    if (db.isEmpty())
        return QString();
    return stem + QLatin1Char('_') + db + QLatin1Char('_') + logTable;
}

// An empty key, as lotwLogKey returns when it cannot make one, reads as empty and is never
// written.
QString lotwOption(const QString& key) { return key.isEmpty() ? QString() : ini(key); }

void setLotwOption(const QString& key, const QString& value)
{
    if (!key.isEmpty())
        setIni(key, value);
}

QString tqslProgramFor(const QString& setting)
{
    const QString t = setting.trimmed();
    // A blank setting, or a bare "tqsl" or "tqsl.exe" in any case, counts as naming no program, so
    // the registry's install folder is tried.
    const bool unnamed = t.isEmpty() || t.compare(QLatin1String("tqsl.exe"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("tqsl"), Qt::CaseInsensitive) == 0;
    if (!unnamed)
        return t;
    const QVariant folder = ReadRegistryValue(HKEY_LOCAL_MACHINE_ROOT, QStringLiteral("SOFTWARE\\TrustedQSL"),
                                              QStringLiteral("InstallPath"));
    // When the registry gives no folder, a blank setting becomes "tqsl" and a bare name is
    // returned unchanged, so the program is looked up on the PATH.
    if (!folder.isValid() || folder.toString().isEmpty())
        return t.isEmpty() ? QStringLiteral("tqsl") : t;
    return folder.toString() + QStringLiteral("tqsl");
}

} // namespace qv
