/*
 * Holds the arithmetic of stepping the rig frequency and the sending of one step to the radio.
 * incrementFreq, arrowTuneStep, widerStep and finerStep only compute values. sendTuningStep runs
 * after the caller has set Freq: inside one begin/end sequence it sends the frequency by the
 * family's path, then, for some arrows, a sideband change across 14 MHz, then the Commander copy.
 */
#include "rig/frame/Tuning.h"

#include "convert/BandPlans.h"
#include "rig/frame/MemoryTraits.h"
#include "rig/frame/RigWindow.h"
#include "rig/frame/RigWindowTable.h"

#include <cmath>

namespace qv::rig {

double incrementFreq(double mhz, long step, bool up)
{
    // mhz * 100000 counts 10 Hz units, so step*10 makes one step unit 100 Hz. For example, 14.000
    // MHz with step 10 going up gives (1400000+100)/100000 = 14.001 MHz.
    const double a = double(step) * 10.0;
    const double r = up ? (mhz * 100000.0 + a) / 100000.0 : (mhz * 100000.0 - a) / 100000.0;
    return r < 0 ? 0.0 : r;
}

long arrowTuneStep(int updown)
{
    switch (updown) {
    case 1: return 10;
    case 2: return 100;
    case 3: return 1000;
    case 4: return 10000;
    case 5: return 1;
    default: return 0;
    }
}

// Growth stops once 10000 (10 MHz) becomes 100000; larger steps stay as they are.
long widerStep(long step) { return step <= 10000 ? step * 10 : step; }

// Steps of 9 or less stay unchanged; lround rounds halves up, so 15 gives 2.
long finerStep(long step) { return step > 9 ? std::lround(double(step) / 10.0) : step; }

bool yaesuTypeTunes(int rigType)
{
    switch (rigType) {
    case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 9: case 10: case 100: case 1000: return true;
    default: return false;
    }
}

QString sidebandFor(const QString& mode, double mhz, bool exactCase)
{
    const bool ssb = exactCase ? mode == QLatin1String("SSB")
                               : mode.compare(QLatin1String("SSB"), Qt::CaseInsensitive) == 0;
    if (!ssb)
        return mode;
    // The split is strict: exactly 14 MHz gives USB.
    return mhz < 14 ? QStringLiteral("LSB") : QStringLiteral("USB");
}

bool ifGuardPasses(const RigMemoryTraits& m, double freq, double offset)
{
    if (!m.ifGuard || !(offset > 0))
        return true;
    // With the guard on and an offset set, a step is sent only when the frequency's band equals
    // the offset's IF band.
    return GetBandFromFreq(freq) == GetTransverterIF(offset);
}

QString USBLSB(const QString& mode, double mhz)
{
    // Unlike sidebandFor, this also turns USB and LSB of any case to the side that fits the
    // frequency.
    const QString u = mode.toUpper();
    if (u == QLatin1String("USB") || u == QLatin1String("SSB") || u == QLatin1String("LSB"))
        return mhz < 14 ? QStringLiteral("LSB") : QStringLiteral("USB");
    return mode;
}

namespace {

// The set-frequency of the window's path; false when nothing was sent (and so
// no sideband follows).
bool sendFrequencyByPath(RigWindow& w, const RigWindowTraits& t)
{
    switch (t.family) {
    case Family::FLRig:
        // An FLRig window whose link is down sends nothing, so no sideband follows it.
        if (!w.linkUp())
            return false;
        w.sendFrequency();
        return true;
    case Family::TenTec:
        // The OMNI-VII goes through the same set-frequency as the Orion.
        w.sendFrequency();
        return true;
    case Family::YaesuOld:
        if (!yaesuTypeTunes(w.rigType()))
            return false;
        w.sendFrequency();
        return true;
    default:
        w.sendFrequency();
        return true;
    }
}

} // namespace

void sendTuningStep(RigWindow& w, const RigWindowTraits& t, const RigMemoryTraits& m, int updown, bool up,
                    const QString& modeText, double offset)
{
    // Key steps (updown 0) skip the IF guard, the sideband change and the Commander copy.
    const bool arrow = updown >= 1 && updown <= 5;
    if (arrow && !ifGuardPasses(m, w.Freq(), offset))
        return;
    w.beginSequence();
    bool sent = false;
    // The file carries frequency and mode together, so the step counts as sent.
    if (t.family == Family::TenTec && w.fileTransport()) {
        w.SendFile(QString::number(w.Freq()), USBLSB(modeText, w.Freq()));
        sent = true;
    } else {
        sent = sendFrequencyByPath(w, t);
    }
    // Each arrow has its own bit in sidebandArrows and sidebandNoPause.
    if (sent && arrow && (m.sidebandArrows & Arrow::bit(updown))) {
        const double f = w.Freq();
        QString mode;
        // The mode changes only when the step crosses 14 MHz against the current side: for
        // example, going down from 14.0 to 13.9 MHz with USB sends LSB.
        if (!up && f < 14 && modeText.compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0)
            mode = QStringLiteral("LSB");
        else if (up && f >= 14 && modeText.compare(QLatin1String("LSB"), Qt::CaseInsensitive) == 0)
            mode = QStringLiteral("USB");
        if (!mode.isEmpty()) {
            // The pause between frequency and mode is left out only for arrows whose no-pause bit
            // is set.
            if (!(m.sidebandNoPause & Arrow::bit(updown)))
                w.delay();
            w.SendMode(mode);
        }
    }
    // Icom #3's bridge hears the arrows last; the keys never reach it.
    if (arrow && w.commanderLinkUp())
        w.sendDDE(w.Freq(), modeText);
    w.endSequence();
}

} // namespace qv::rig
