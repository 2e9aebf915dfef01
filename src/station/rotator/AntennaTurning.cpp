/*
 * Turns the antenna from the log by one of two routes. The first is the rotator window (type 1),
 * reached only through the std::function members. The second is an outside rotator program (types
 * 2..5), driven by DDE pokes and links described in kPrograms. rotate is the command's entry
 * point, RotateAntenna and startTurn handle the PstRotator types, and values arriving on the
 * linked topic come back through labelChanged. That method passes them to rotatorLabelChanged and
 * updates the shared rotatorState (picture, pending flag, mixed look). A non-empty tag_ marks an
 * ARSWIN or LP-Rotor turn that still awaits its reply.
 */
#include "station/rotator/AntennaTurning.h"

#include "entry/RotatorLabel.h"
#include "entry/popups/PopMenu.h"
#include "station/DdeLinks.h"
#include "station/rotator/Compass.h"
#include "station/rotator/RotatorState.h"

#include <cmath>

namespace qv::rotator {

namespace {
// rotatorProgram searches this table by its first field. PstRotatorAZ differs from PstRotator only
// in its topic and in having a frequency item.
const RotatorProgram kPrograms[] = {
    {2, "ARSWIN", "ARSWIN|RCI", "AZIMUTH", "AZIMUTH", "AZIMUTH", "", ""},
    {3, "LP-Rotor", "LPROTOR|RCI", "AZIMUTH", "AZIMUTH", "AZIMUTH", "AR:", ""},
    {4, "PstRotator", "PstRotator|PST", "pst_qv", "text4", "pst_stop", "STOP", ""},
    {5, "PstRotatorAZ", "PstRotatorAZ|PST", "pst_qv", "text4", "pst_stop", "STOP", "pst_freq"},
};

// True for text that parses as a number once trimmed, such as " 45 "; false for "45°" or for empty
// text.
bool isNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}
} // namespace

const RotatorProgram* rotatorProgram(int type)
{
    for (const RotatorProgram& p : kPrograms)
        if (p.type == type)
            return &p;
    return nullptr;
}

AntennaTurning::AntennaTurning(DdeClientLinks& dde) : dde_(dde)
{
    // The constructor takes over the link's itemChanged callback. Only values from the topic of
    // the last started turn reach labelChanged, and the item name is ignored.
    dde_.itemChanged = [this](const QString& topic, const QString&, const QString& value) {
        if (topic == linkedTopic_)
            labelChanged(value);
    };
}

// On failure it reports through failed with the link's last error; callers stop their sequence
// when it returns false.
bool AntennaTurning::poke(const QString& topic, const char* item, const QString& text)
{
    if (dde_.poke(topic, QString::fromLatin1(item), text))
        return true;
    if (failed)
        failed(topic, dde_.lastError());
    return false;
}

void AntennaTurning::setCaption(const QString& caption)
{
    caption_ = caption;
    if (showLabel)
        showLabel(caption_);
}

void AntennaTurning::rotate()
{
    // The rig's MHz becomes whole kHz, so 14.025 gives "14025". Without a rig (0), freq_ keeps its
    // previous value.
    const double mhz = rigFreq ? rigFreq() : 0;
    if (mhz != 0)
        freq_ = QString::number(qRound64(mhz * 1000));
    const int type = rotatorType ? rotatorType() : 0;
    const QString bearing = bearingLabel ? bearingLabel() : QString();
    if (type == 1) {
        if (showWindow)
            showWindow();
        // When the window's picture is still, a press turns the antenna; while the window shows a
        // turn, the press stops it instead.
        if (rotatorState().picture == kPictureStill) {
            // The press that opened the window turns too: its line is still
            // opening, and the turn leaves once the port is up.
            const bool reaches = (windowPolling && windowPolling()) || (windowLineUp && windowLineUp());
            if (!bearing.isEmpty() && reaches) {
                RotateAntenna(1, bearing, bearing);
                // The target is the label's number up to the degree sign, rounded, so "123.6°"
                // gives 124; without a degree sign indexOf is -1 and left takes the whole text.
                RotatorTargetBearing() = int(std::lround(bearing.left(bearing.indexOf(QChar(0xB0))).toDouble()));
            }
        } else if (windowStop) {
            windowStop();
        }
        return;
    }
    const RotatorProgram* program = rotatorProgram(type);
    if (!program)
        return;
    const QString topic = QString::fromLatin1(program->topic);
    // For ARSWIN the stop is "G" plus the caption without its first letter, so "RA:180" becomes
    // "GA:180"; LP-Rotor sends its stop text. The mixed look goes on and tag_ is cleared only if
    // the poke succeeds.
    if (!tag_.isEmpty() && (type == 2 || type == 3)) {
        // A second press while a reply is awaited stops the rotor.
        setCaption(type == 2 ? QStringLiteral("G") + caption_.mid(1) : QString::fromLatin1(program->stopText));
        if (!poke(topic, program->turnItem, caption_))
            return;
        rotatorState().setMixedLook(true);
        tag_.clear();
        return;
    }
    // Outside programs ignore an empty or non-numeric bearing.
    if (bearing.isEmpty() || !isNumber(bearing))
        return;
    // Order of the turn: remember "RA:<b>" as tag_, poke "GA:<b>", link the report item, then poke
    // "RA:" on the same item. The program's reply comes back through the link to labelChanged,
    // which compares it against tag_.
    if (type == 2 || type == 3) {
        const QString b = bearing.trimmed();
        tag_ = QStringLiteral("RA:") + b;
        linkedTopic_ = topic;
        setCaption(QStringLiteral("GA:") + b);
        if (!poke(topic, program->turnItem, caption_))
            return;
        if (!dde_.linkItems(topic, {QString::fromLatin1(program->reportItem)})) {
            if (failed)
                failed(topic, dde_.lastError());
            return;
        }
        setCaption(QStringLiteral("RA:"));
        poke(topic, program->turnItem, caption_);
        return;
    }
    // Types 4 and 5 go through RotateAntenna with the bearing only.
    RotateAntenna(type, bearing.trimmed(), QString());
}

void AntennaTurning::RotateAntenna(int rotorType, const QString& bearing, const QString& bearing2)
{
    // For the window the second bearing wins when given, and it is sent as three digits ("45°" ->
    // "045").
    if ((rotatorType ? rotatorType() : 0) == 1) {
        if (windowTarget)
            windowTarget(bearingDigits(bearing2.isEmpty() ? bearing : bearing2));
        if (hideLabel)
            hideLabel();
        return;
    }
    RotatorState& state = rotatorState();
    // While a turn runs, the stop is poked first. A new turn follows only for a bearing2 that
    // differs, case-insensitively, from the current target; a call with an empty bearing2 just
    // stops.
    if (state.RotatorTurnPending) {
        // A request while a turn runs stops it first.
        const RotatorProgram* program = rotatorProgram(rotorType == 4 ? 4 : 5);
        state.setPicture(kPictureStill);
        if (!poke(QString::fromLatin1(program->topic), program->stopItem, QString::fromLatin1(program->stopText)))
            return;
        state.RotatorTurnPending = false;
        if (!bearing2.isEmpty() && bearing2.compare(rotateTo_, Qt::CaseInsensitive) != 0)
            startTurn(rotorType, bearing2);
        return;
    }
    const QString target = bearing2.isEmpty() ? bearing : bearing2;
    if (target.isEmpty())
        return;
    // Clearing tag_ ends any ARSWIN/LP-Rotor reply still being waited for.
    tag_.clear();
    startTurn(rotorType, target);
}

// Each step depends on the previous one succeeding: the frequency is poked (type 5 only) before
// the bearing, rotateTo_ is set only after the bearing poke succeeds, and the pending flag and
// turning picture are set only once the report item is linked. linkedTopic_ is set first so that
// values from the new topic are routed.
bool AntennaTurning::startTurn(int rotorType, const QString& target)
{
    const RotatorProgram* program = rotatorProgram(rotorType == 4 ? 4 : 5);
    const QString topic = QString::fromLatin1(program->topic);
    linkedTopic_ = topic;
    if (rotorType == 5 && !poke(topic, program->freqItem, freq_))
        return false;
    setCaption(target);
    if (!poke(topic, program->turnItem, target))
        return false;
    rotateTo_ = target;
    if (!dde_.linkItems(topic, {QString::fromLatin1(program->reportItem)})) {
        if (failed)
            failed(topic, dde_.lastError());
        return false;
    }
    rotatorState().setPicture(kPictureTurning);
    rotatorState().RotatorTurnPending = true;
    return true;
}

// The caption is stored and shown first; rotatorLabelChanged then decides from the type, caption,
// target and tag. Any indication other than Off or Toggle leaves the mixed look unchanged.
void AntennaTurning::labelChanged(const QString& caption)
{
    caption_ = caption;
    if (showLabel)
        showLabel(caption_);
    const int type = rotatorType ? rotatorType() : 0;
    const RotatorReport r = rotatorLabelChanged(type, caption, rotateTo_, tag_);
    RotatorState& state = rotatorState();
    if (r.turnEnded)
        tag_.clear();
    if (r.showIdleImage) {
        state.RotatorTurnPending = false;
        state.setPicture(kPictureStill);
    }
    if (r.indication == RotatorReport::Indication::Off)
        state.setMixedLook(false);
    else if (r.indication == RotatorReport::Indication::Toggle)
        state.setMixedLook(!state.mixedLook);
}

} // namespace qv::rotator
