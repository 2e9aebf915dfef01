#pragma once

#include "awards/RegisterConnections.h"

#include <QMessageBox>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace qv {

// One QSO as its row in the log holds it, by the entry window's field order.
struct StoredQso {
    qint64 rowid = 0;
    QVariantList values;   // QsoField::Count values, null where the log has none
    QVariant value(int field) const { return values.value(field); }
};

// What the award checks of one QSO would write, kept until the QSO is stored.
//
// The checks run before the save (Enter in Remarks, in User, a card marked in
// the QSL-received box, a QSO from another program before its save): they ask
// their questions then and show what they find, but every row they write is
// rolled back at their end. What stays is the plan: which checks ran and the
// operator's answer to each question. When the QSO is stored, the checks run
// again over its stored row, answered from the plan, and write for real. So
// the registers follow the log: a value corrected after the questions is the
// one counted, a QSO dropped before its save writes nothing, and a crash
// before the save leaves nothing in any register.
//
// When the stored row asks what the operator was never asked (the band or
// the call was changed since), the answer is Yes: the checks whose automatic
// check is on record the stored QSO as the intakes do, without a question.
// A question answered No stays No for the same question.
//
// A plan belongs to one QSO: a new one being typed (owner 0) or a stored one
// being edited (owner its rowid). Checks run for another QSO start a new plan.
class AwardPlan {
public:
    static constexpr qint64 NewQso = 0;
    using Step = std::function<void(const StoredQso& stored)>;

    // While one stands the checks of the owner's QSO run as rehearsal: asked,
    // answers kept, nothing written.
    class Rehearsal {
    public:
        explicit Rehearsal(qint64 owner);
        ~Rehearsal();
        Rehearsal(const Rehearsal&) = delete;
        Rehearsal& operator=(const Rehearsal&) = delete;

    private:
        RegisterRehearsal registers_;
    };

    // A check that ran for the owner's QSO, to run again over its stored row.
    // One per name: the same check run again keeps its first place.
    static void addStep(qint64 owner, const QString& name, Step step);
    // The checks of a QSO not stored yet are running: nothing they write stays.
    static bool rehearsing();
    // Whether a plan waits for the QSO of this owner.
    static bool pendingFor(qint64 owner);
    static bool isEmpty();
    // A stored QSO's checks are running over its row now (store()).
    static bool storing();
    // The owner's QSO is stored: its checks run over the stored row and write.
    // A plan of another owner is left alone.
    static void store(qint64 owner, const StoredQso& stored);
    // The QSO is gone unsaved: nothing of its plan is written.
    static void drop();
    // A stored QSO changed where the operator was never asked (a bulk edit):
    // the step runs over its row as a stored row's checks do, every question
    // answered Yes and no notice shown. A plan waiting for another QSO (the
    // one being typed) is left as it is.
    static void storeUnasked(const StoredQso& stored, const Step& step);

    // The one question of the award updates. Outside a plan the prompter asks.
    // In a rehearsal a question answered Yes before for this QSO is not asked
    // again (its register already counts the QSO, as far as the operator can
    // tell); one answered otherwise is asked again. While the stored row is recorded nothing is shown: the plan's
    // answer, else Yes.
    static QMessageBox::StandardButton ask(const QString& text, const QString& title,
                                           QMessageBox::StandardButtons buttons);
    // A notice of an update about the QSO (a reference no list knows): told
    // once, when the checks run; not again when the stored row repeats it.
    static void tell(const QString& text, const QString& title = {},
                     QMessageBox::Icon icon = QMessageBox::Information);
};

} // namespace qv
