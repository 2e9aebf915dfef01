/*
 * Asks whether an award update may write, and runs the update under an error trap. agreeToWrite
 * agrees at once when the robot works alone; otherwise it asks the question, stops a running robot
 * on a refusal and reports through asked whether Yes was given. runUpdate hands that flag to the
 * body, so a failure is reported unless the update is quiet and nobody was asked, or a plan is
 * only rehearsing.
 */
#include "awards/updates/UpdatePrompt.h"

#include "awards/AwardPlan.h"
#include "convert/SystemSound.h"
#include "platform/Prompter.h"
#include "settings/ErrorTrap.h"

namespace qv {

bool agreeToWrite(RobotState& robot, bool automatic, const QColor& lamp, const UpdateQuestion& q, bool* asked)
{
    if (automatic) {
        FlashRobotLamp(robot, lamp);
        return true;
    }
    if (!q.sound.isEmpty())
        PlaySoundFile(q.sound);
    const auto answer = AwardPlan::ask(q.text, q.title, q.buttons);
    // With a Cancel button only Cancel stops the robot and No just skips this write; without one,
    // any answer but Yes stops it.
    const bool stops = q.buttons.testFlag(QMessageBox::Cancel) ? answer == QMessageBox::Cancel : answer != QMessageBox::Yes;
    if (stops)
        StopRobot(robot);
    if (asked)
        *asked = answer == QMessageBox::Yes;
    return answer == QMessageBox::Yes;
}

void runUpdate(const QString& label, const QString& title, const QString& what, bool quiet,
               const std::function<void(bool& asked)>& body)
{
    ErrorTrap trap(label);
    bool asked = false;
    // A rehearsal's failure is told when the QSO is stored and written for real.
    if (trap.run([&] { body(asked); }) || (quiet && !asked) || AwardPlan::rehearsing())
        return;
    Prompter::instance().message((title.isEmpty() ? QStringLiteral("AWARD DATABASE") : title)
                                     + QStringLiteral(" NOT UPDATED: ") + what + QStringLiteral("\r\n")
                                     + trap.errorDescription(),
                                 title, QMessageBox::Ok, QMessageBox::Warning);
}

} // namespace qv
