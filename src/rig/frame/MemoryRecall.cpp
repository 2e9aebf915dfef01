/*
 * Turns a clicked memory into rig commands. recallFrequency maps the memory's caption frequency to
 * the frequency the rig itself tunes. sendMemory then sends the window's Freq and the memory's
 * mode, in the order and with the pauses that the window's family needs. The caller must set Freq
 * on the window before calling sendMemory, which reads it from there.
 */
#include "rig/frame/MemoryRecall.h"

#include "convert/BandPlans.h"
#include "rig/frame/RigWindow.h"
#include "rig/frame/RigWindowTable.h"
#include "rig/frame/Tuning.h"

#include <cmath>

namespace qv::rig {

std::optional<double> recallFrequency(double captionMHz, double transverterOffset)
{
    // Written as a negated comparison so that NaN, zero and negative captions all give nullopt.
    if (!(captionMHz > 0))
        return std::nullopt;
    if (transverterOffset > 0) {
        // Example: a 144.2 MHz caption with a 116 MHz offset gives 28.2, kept only when that
        // frequency's band is the transverter's IF band.
        const double rig = captionMHz - transverterOffset;
        if (GetBandFromFreq(rig) != GetTransverterIF(transverterOffset))
            return std::nullopt;
        return rig;
    }
    return captionMHz;
}

namespace {

enum class YaesuOrder { None, ModeFirst, FreqFirst };

// Rig type 100 depends on the window: mode first on index 9 (Yaesu #1), frequency first elsewhere.
// Any code not listed sends nothing.
YaesuOrder yaesuRecallOrder(int windowIndex, int rigType)
{
    switch (rigType) {
    case 1: case 2: case 3: case 4: case 5: return YaesuOrder::ModeFirst;
    case 7: case 8: case 9: case 10: case 99: case 1000: return YaesuOrder::FreqFirst;
    case 100: return windowIndex == 9 ? YaesuOrder::ModeFirst : YaesuOrder::FreqFirst;
    default: return YaesuOrder::None;
    }
}

} // namespace

void sendMemory(RigWindow& w, const RigWindowTraits& t, const QString& tag, bool exactCase)
{
    const QString mode = sidebandFor(tag, w.Freq(), exactCase);
    // The sequence is opened and closed on every path, including those that send nothing (FLRig
    // with its link down, Ten-Tec rig type 2, Yaesu None).
    w.beginSequence();
    switch (t.family) {
    case Family::Icom:
        if (w.commanderLinkUp()) {
            w.sendDDE(w.Freq(), mode);
            break;
        }
        // Without the CI-V Commander link an Icom window sends the way Kenwood does.
        [[fallthrough]];
    case Family::Kenwood:
    case Family::YaesuNew:
        w.sendFrequency();
        w.delay();
        w.SendMode(mode);
        break;
    case Family::OmniRig:
        w.sendFrequency();
        w.SendMode(mode);
        break;
    case Family::FLRig:
        if (w.linkUp())
            w.sendFrequencyWithMode(std::round(w.Freq() * 1000000.0), mode);
        break;
    case Family::TenTec:
        if (w.fileTransport()) {
            w.SendFile(QString::number(w.Freq()), USBLSB(tag, w.Freq()));
        } else if (w.rigType() != 2) {
            w.sendFrequency();
            w.delay();
            w.SendMode(mode);
        }
        break;
    case Family::YaesuOld:
        switch (yaesuRecallOrder(t.index, w.rigType())) {
        case YaesuOrder::ModeFirst:
            w.SendMode(mode);
            w.delay();
            w.sendFrequency();
            break;
        case YaesuOrder::FreqFirst:
            w.sendFrequency();
            w.delay();
            w.SendMode(mode);
            break;
        case YaesuOrder::None: break;
        }
        break;
    }
    w.endSequence();
}

} // namespace qv::rig
