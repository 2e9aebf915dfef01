#pragma once

#include <QString>

namespace qv {

// The LoTW manager's settings: section LOTWOPTIONS of Quorvane.ini for the
// names, addresses and options; the secret store for the two passwords.
struct LoTWSettings {
    QString user;            // LoTWuser (or LoTWuser_<call>)
    QString password;        // secret LoTWPW (or LoTWPW_<call>)
    QString tqslPassword;    // secret LoTWTQSLPW (or LoTWTQSLPW_<call>)
    QString tqslPath;        // TQSLFileloc
    QString logOnUrl;        // addresses as the operator sees them ("/" not "\")
    QString downloadUrl;
    QString uploadUrl;
    bool importIOTA = false;
    bool importGrid = false;
    bool importUSCH = false;
    bool excludeUpdate = false;
    bool includeExactFreq = false;
};

// Reads the settings for a station callsign: the per-call user and password
// when both are set for it, else the plain ones (an empty user is the
// operator's callsign). Passwords still held in the settings file (an older
// file, one edited by hand) are moved into the secret store first.
LoTWSettings readLoTWSettings(const QString& stationCallsign, const QString& operatorCallsign);

// Writes them back: the plain keys always, the per-call ones too when the
// station callsign, user and password are all set. Passwords go only to the
// secret store. False when the secret store refused a password.
bool writeLoTWSettings(const LoTWSettings& s, const QString& stationCallsign);

// The key under which a per-log value is kept: stem + "_" + call + "_" + log
// table, or stem + "_" + database name (less ".LOG") + "_" + log table when
// there is no station callsign. Empty when it cannot be made.
QString lotwLogKey(const QString& stem, const QString& stationCallsign, const QString& logDatabaseName,
                   const QString& logTable);

// The stored value of such a key, and storing one.
QString lotwOption(const QString& key);
void setLotwOption(const QString& key, const QString& value);

// The TQSL program: the setting when it names one, else tqsl on the PATH.
QString tqslProgramFor(const QString& setting);

} // namespace qv
