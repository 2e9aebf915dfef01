#pragma once

#include "awards/AwardPlan.h"
#include "entry/AwardChecks.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

class BoundRecord;
class EntryCore;
struct RobotState;

// The award checks before saving, over the entry window's boxes and country
// panel. The order and the conditions are fixed. They ask and show while the
// QSO is typed; what they write is written once the QSO is stored, from its
// stored row (AwardPlan).
class EntryAwardChecks : public AwardChecks {
public:
    void CheckAll(EntryCore& core) override;
    bool IgnoreZeroReport(const QString& reportIn, bool ignore, const QString& callsign) override;
    void userEnter(EntryCore& core) override;
    void qslReceived(EntryCore& core, bool cardRecord) override;
    void qsoStored(EntryCore& core, const QVariant& rowid, bool added) override;
    void qsoDropped() override;
    // Stored QSOs of the log's table edited outside the entry window (a bulk
    // edit), their old slots taken back already: each is counted as it stands
    // now, as a stored QSO's edit is, without a question. core: the program's
    // entry window, whose automatic checks and look-ups the count uses.
    void storedEdited(EntryCore& core, Database& log, const QString& table, const QList<qint64>& rowids);

    // The worked-before pop-up after the checks (CheckDXCCEachQSO); the program
    // shows frmPopDXCC, tests may read the call.
    std::function<void(int code, const QString& country, const QString& caller)> dxccSummary;

    // What the checks found in Remarks for other windows.
    QString QSLManagerFromRemarks;

private:
    struct CheckedQso;
    static CheckedQso onScreen(EntryCore& core);
    static CheckedQso fromStored(EntryCore& core, const StoredQso& stored, const CheckedQso& checked);
    static void setText(CheckedQso& q, int field, const QString& value);
    static void setLabel(CheckedQso& q, int index, const QString& value);
    // Each check runs in a rehearsal while the QSO is on screen (asked, shown,
    // nothing written) and again over the stored row once it is stored.
    void plan(EntryCore& core, const QString& name, const CheckedQso& checked,
              std::function<void(EntryCore&, CheckedQso&)> check);
    void checkAll(EntryCore& core, CheckedQso& q);
    void run(EntryCore& core, CheckedQso& q);
    void user(EntryCore& core, CheckedQso& q);
    void card(EntryCore& core, CheckedQso& q, bool cardRecord);
};

// The row the entry window's log holds at rowid, by the window's fields; none
// when the row is gone or the log cannot be read.
std::optional<StoredQso> readStoredQso(const BoundRecord& rec, qint64 rowid);

// The WAE region a Remarks text names for an entity (the tags "WAE Sicily",
// ...); empty when none. The second form is for every entity ("WAE Kosovo").
QString waeRegionFromRemarks(const QString& entityCode, const QString& remarks);

} // namespace qv
