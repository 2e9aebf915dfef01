#include "awards/AwardPlan.h"

#include "platform/Prompter.h"
#include "settings/ErrorTrap.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <memory>
#include <utility>

namespace qv {

namespace {

struct Plan {
    qint64 owner = AwardPlan::NewQso;
    QList<std::pair<QString, AwardPlan::Step>> steps;
    QHash<QString, QMessageBox::StandardButton> answers;
    QSet<QString> told;
    // Nothing to tell: the operator did not ask for these checks.
    bool quiet = false;
};

struct PlanState {
    std::optional<Plan> plan;
    int rehearsing = 0;
    // The plan being stored, while its checks run again.
    const Plan* storing = nullptr;
};

PlanState& state()
{
    static PlanState s;
    return s;
}

QString questionKey(const QString& text, const QString& title)
{
    return title + QChar(0x1f) + text;
}

// The plan of this owner, made when there is none or another's stands.
Plan& planFor(qint64 owner)
{
    PlanState& s = state();
    if (!s.plan || s.plan->owner != owner) {
        s.plan.emplace();
        s.plan->owner = owner;
    }
    return *s.plan;
}

} // namespace

AwardPlan::Rehearsal::Rehearsal(qint64 owner)
{
    planFor(owner);
    ++state().rehearsing;
}

AwardPlan::Rehearsal::~Rehearsal() { --state().rehearsing; }

void AwardPlan::addStep(qint64 owner, const QString& name, Step step)
{
    Plan& plan = planFor(owner);
    for (auto& s : plan.steps)
        if (s.first == name) {
            s.second = std::move(step);
            return;
        }
    plan.steps.push_back({name, std::move(step)});
}

bool AwardPlan::rehearsing() { return state().rehearsing > 0 && !state().storing; }

bool AwardPlan::pendingFor(qint64 owner)
{
    const PlanState& s = state();
    return s.plan && s.plan->owner == owner && !s.plan->steps.isEmpty();
}

bool AwardPlan::isEmpty()
{
    const PlanState& s = state();
    return !s.plan || s.plan->steps.isEmpty();
}

bool AwardPlan::storing() { return state().storing != nullptr; }

void AwardPlan::store(qint64 owner, const StoredQso& stored)
{
    PlanState& s = state();
    if (!s.plan || s.plan->owner != owner)
        return;
    // Taken out first: what the checks do now is no part of a plan.
    Plan plan = std::move(*s.plan);
    s.plan.reset();
    const auto* before = s.storing;
    s.storing = &plan;
    for (const auto& [name, step] : plan.steps) {
        // Each check on its own: one that fails leaves the others to write.
        ErrorTrap trap(QStringLiteral("Sub_AwardPlanStore_") + name);
        trap.alwaysLog();
        trap.run([&] { step(stored); });
    }
    s.storing = before;
}

void AwardPlan::drop() { state().plan.reset(); }

void AwardPlan::storeUnasked(const StoredQso& stored, const Step& step)
{
    PlanState& s = state();
    Plan plan;
    plan.owner = stored.rowid;
    plan.quiet = true;
    const auto* before = s.storing;
    s.storing = &plan;
    ErrorTrap trap(QStringLiteral("Sub_AwardPlanStoreUnasked"));
    trap.alwaysLog();
    trap.run([&] { step(stored); });
    s.storing = before;
}

QMessageBox::StandardButton AwardPlan::ask(const QString& text, const QString& title,
                                           QMessageBox::StandardButtons buttons)
{
    PlanState& s = state();
    const QString key = questionKey(text, title);
    if (s.storing) {
        const auto it = s.storing->answers.constFind(key);
        if (it != s.storing->answers.constEnd())
            return it.value();
        return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
    // Agreed once for this QSO: its register counts it already, as it did
    // when the checks wrote at once. Any other answer may be given again.
    if (s.rehearsing > 0 && s.plan && s.plan->answers.value(key, QMessageBox::NoButton) == QMessageBox::Yes)
        return QMessageBox::Yes;
    const auto answer = Prompter::instance().message(text, title, buttons, QMessageBox::Question);
    if (s.rehearsing > 0 && s.plan)
        s.plan->answers.insert(key, answer);
    return answer;
}

void AwardPlan::tell(const QString& text, const QString& title, QMessageBox::Icon icon)
{
    PlanState& s = state();
    const QString key = questionKey(text, title);
    if (s.storing && (s.storing->quiet || s.storing->told.contains(key)))
        return;
    if (s.rehearsing > 0 && !s.storing && s.plan)
        s.plan->told.insert(key);
    Prompter::instance().message(text, title, QMessageBox::Ok, icon);
}

} // namespace qv
