#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qv::rig {

// One model row of table Rig.
struct RigModel {
    QString id;        // Rig_ID
    QString name;      // Rig_Name
    QString baud;      // Baud as text
    QString address;   // Address ("$58" for Icom)
};

// The rig database of the program folder (Data/rig.MDB).
QString rigDatabasePath();

// The models of one family's list, ordered by Rig_ID, chosen by a bound
// Jet-style pattern on a fixed column (never SQL text from a combo).
enum class ModelColumn { Name, Id };
QStringList modelIds(ModelColumn column, const QString& pattern, bool supportedOnly = false);
// The first row whose Rig_ID matches the chosen text.
std::optional<RigModel> findModel(const QString& id);

// Start-up intake: when Data/RIGdata.tpl and the rig database both exist,
// table Rig is replaced by the template's in one transaction (a failure keeps
// the old table and the template), then the template is removed. True when
// the table was replaced.
bool RigUpdater();

} // namespace qv::rig
