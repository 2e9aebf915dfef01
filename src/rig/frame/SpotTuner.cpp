#include "rig/frame/SpotTuner.h"

#include "convert/BandPlans.h"
#include "convert/SpotFrequency.h"
#include "rig/frame/HandOver.h"
#include "rig/frame/RigContext.h"
#include "rig/frame/RigWindow.h"
#include "rig/frame/RigWindowTable.h"

#include <QRegularExpression>

#include <cmath>

namespace qv::rig {

namespace {

// The number at the start of an offset text ("116 MHz" -> 116), whole MHz.
double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]*)?)"));
    const auto m = number.match(text);
    if (!m.hasMatch())
        return 0;
    QString t = m.captured(1);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return std::round(t.toDouble());
}

// Which windows a run visits: the first ticked range that holds the
// frequency, or, with no range ticked, every open and active window in table
// order. A ticked range naming no window is passed over, yet the run still
// counts as ranged.
std::vector<int> targets(const RigContext& ctx, double mhz, const std::vector<DirectTuneRange>& ranges,
                         bool& ranged)
{
    ranged = false;
    for (const DirectTuneRange& r : ranges) {
        if (!r.ticked)
            continue;
        ranged = true;
        if (r.rigWindow < 0 || r.rigWindow >= kRigWindowCount)
            continue;
        if (r.lowMHz <= mhz && mhz <= r.highMHz)
            return {r.rigWindow};
    }
    if (ranged)
        return {};
    std::vector<int> out;
    for (const auto& w : rigWindows())
        if (ctx.RigWindowOpen(w.index) && ctx.RigWindowActive(w.index))
            out.push_back(w.index);
    return out;
}

// The rig-type table of the older Yaesu windows: which set-frequency calls and
// whether the mode goes first. nullopt: that type sends nothing.
std::optional<bool> yaesuModeFirst(int index, int rigType, bool returning)
{
    switch (rigType) {
    case 1: case 2: case 3: case 4: case 5: return !returning;
    case 8: return returning ? false : index == 9;
    case 9: case 99: case 10: case 1000: return false;
    case 100: return !returning;   // the return serves it too, frequency first
    default: return std::nullopt;
    }
}

// Which tune a sequence serves: they differ in the older Yaesu windows' order
// and in the pause of the beacon tune.
enum class SequenceKind { Spot, Return, BandView, Beacon };

// The beacon tune's fixed pause between frequency and mode (Icom, Kenwood and
// the older Yaesu windows); the others keep their own.
constexpr double kBeaconPauseCycles = 10000000;

// Sends the frames of one tune or return as one queued unit, in the order the
// window's family wants them. mhz is the frequency the combined frame carries;
// the separate frequency frame and the Ten-Tec file take the window's own.
void sendTuneSequence(RigWindow& w, const RigWindowTraits& t, int index, double mhz, const QString& mode,
                      SequenceKind kind)
{
    const bool fixedPause = kind == SequenceKind::Beacon
        && (t.family == Family::Icom || t.family == Family::Kenwood || t.family == Family::YaesuOld);
    const auto pause = [&] {
        if (fixedPause)
            w.pauseFor(kBeaconPauseCycles);
        else
            w.delay();
    };
    w.beginSequence();
    switch (t.order) {
    case TuneOrder::FreqDelayMode:
        if (t.family == Family::TenTec && w.fileTransport()) {
            w.SendFile(QString::number(w.Freq()), mode);
            break;
        }
        w.sendFrequency();
        pause();
        w.SendMode(mode);
        break;
    case TuneOrder::FreqWithMode:
        w.sendFrequencyWithMode(std::round(mhz * 1000000.0), mode);
        break;
    case TuneOrder::ModeThenFreq:
        w.SendMode(mode);
        w.sendFrequency();
        break;
    case TuneOrder::ByRigType: {
        const auto modeFirst = yaesuModeFirst(index, w.rigType(), kind == SequenceKind::Return);
        if (!modeFirst)
            break;
        // The band view and the beacon list send the frequency first to every
        // older Yaesu; only the spot tune keeps the rig-type table's order.
        if (*modeFirst && kind == SequenceKind::Spot) {
            w.SendMode(mode);
            pause();
            w.sendFrequency();
        } else {
            w.sendFrequency();
            pause();
            w.SendMode(mode);
        }
        break;
    }
    }
    w.endSequence();
}

} // namespace

std::optional<double> spotTextMHz(const QString& freqText)
{
    QString t = freqText.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+(\\.[0-9]*)?$"));
    if (!decimal.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double khz = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return khz / 1000.0;
}

SpotTuner::SpotTuner(RigContext& context) : context_(context) {}

double SpotTuner::PreviousRigFreq(int clusterWindow) const
{
    if (clusterWindow < 1 || clusterWindow > 2)
        return 0;
    return previous_[std::size_t(clusterWindow)];
}

std::optional<double> SpotTuner::offsetFor(RigWindow& w, double bandMHz, bool returning) const
{
    double o = leadingNumber(w.offsetText());
    if (o <= 0)
        return 0.0;
    if (!w.transverterOn())
        return 0.0;
    const double ifBand = GetTransverterIF(o);
    // An offset whose IF band is not known cannot be right for any spot.
    if (ifBand <= 0)
        return std::nullopt;
    const double band = returning ? GetBandFromFreq(bandMHz + o) : GetBandFromFreq(bandMHz);
    if (o + ifBand != std::round(band))
        return std::nullopt;
    return o;
}

SpotTuner::Outcome SpotTuner::tuneOne(int clusterWindow, int index, double f, const QString& comment)
{
    const RigWindowTraits& t = rigWindow(index);
    RigWindow* w = context_.windowForTune(index);
    if (!w)
        return Outcome::Skipped;
    const bool yaesu = t.family == Family::YaesuOld;
    if (yaesu)
        w->setPolling(false);
    struct PollingBack {
        RigWindow* w;
        bool on;
        ~PollingBack() { if (on) w->setPolling(true); }
    } pollingBack{w, yaesu};

    double o = 0;
    if (t.transverter) {
        const auto offset = offsetFor(*w, f, false);
        if (!offset)
            return Outcome::Skipped;
        o = *offset;
    }
    previous_[std::size_t(clusterWindow)] = w->Freq();
    if (t.transverter && !(f > 0)) {
        w->setFreq(0);
        return Outcome::EndsRun;
    }
    w->setFreq(f - o);
    if (t.family == Family::Icom && w->commanderLinkUp()) {
        w->sendDDE(f, GetRigModeForFreq(f, comment));
        return Outcome::EndsRun;
    }
    w->setVfoText(vfoDisplayText(w->Freq() + o));
    const QString mode = GetRigModeForFreq(w->Freq(), comment);

    sendTuneSequence(*w, t, index, f, mode, SequenceKind::Spot);
    const bool ends = clusterWindow == 1 ? t.endsRunCluster1 : t.endsRunCluster2;
    return ends ? Outcome::EndsRun : Outcome::Tuned;
}

void SpotTuner::SendFreqToRig(int clusterWindow, const QString& freqText, const QString& spotComment,
                              const std::vector<DirectTuneRange>& ranges)
{
    if (clusterWindow < 1 || clusterWindow > 2)
        return;
    const auto f = spotTextMHz(freqText);
    if (!f) {
        if (errorLog_)
            errorLog_(QStringLiteral("_sub_SendfreToRig") + (clusterWindow == 1 ? "frmDXCluster" : "frmDXClusterD"),
                      QStringLiteral("not a frequency: ") + freqText);
        return;
    }
    bool ranged = false;
    bool ended = false;
    for (int index : targets(context_, *f, ranges, ranged)) {
        if (tuneOne(clusterWindow, index, *f, spotComment) == Outcome::EndsRun) {
            ended = true;
            break;
        }
    }
    if (!ended && bandViewMove_)
        bandViewMove_(*f * 1000.0);
}

SpotTuner::Outcome SpotTuner::returnOne(int index, double r)
{
    const RigWindowTraits& t = rigWindow(index);
    RigWindow* w = context_.windowForTune(index);
    if (!w)
        return Outcome::Skipped;
    double o = 0;
    if (t.transverter) {
        const auto offset = offsetFor(*w, r, true);
        if (!offset)
            return Outcome::EndsRun;   // outside the transverter's band: the return ends unsent
        o = *offset;
    }
    w->setFreq(r);
    const QString mode = GetRigModeForFreq(r, QString());
    // The return goes the way the spot tune went: Commander for Icom #3 on
    // its bridge, the file for a Ten-Tec on "Pegasus F/T".
    if (t.family == Family::Icom && w->commanderLinkUp()) {
        w->sendDDE(r + o, GetRigModeForFreq(r + o, QString()));
        return Outcome::EndsRun;
    }
    w->setVfoText(vfoDisplayText(r + o));
    sendTuneSequence(*w, t, index, r, mode, SequenceKind::Return);
    return t.endsReturn ? Outcome::EndsRun : Outcome::Tuned;
}

void SpotTuner::ReturnToFreq(int clusterWindow, const std::vector<DirectTuneRange>& ranges)
{
    const double r = PreviousRigFreq(clusterWindow);
    if (r < 1)
        return;
    bool ranged = false;
    for (int index : targets(context_, r, ranges, ranged))
        if (returnOne(index, r) == Outcome::EndsRun)
            break;
}

RigTuneReport SpotTuner::MoveRigFrequency(double mhz, const QString& comment,
                                          const std::vector<DirectTuneRange>& ranges)
{
    RigTuneReport report;
    // No window ends the run: every target is tuned. Nothing is remembered
    // for a return and the band view stays where the operator clicked.
    for (int index : targets(context_, mhz, ranges, report.ranged)) {
        const RigWindowTraits& t = rigWindow(index);
        RigWindow* w = context_.windowForTune(index);
        if (!w)
            continue;
        double o = 0;
        if (t.transverter) {
            const auto offset = offsetFor(*w, mhz, false);
            if (!offset)
                continue;
            o = *offset;
        }
        if (t.transverter && !(mhz > 0)) {
            w->setFreq(0);
            break;
        }
        w->setFreq(mhz - o);
        ++report.tuned;
        if (!w->answering())
            report.notAnswering << QLatin1String(t.window);
        // Icom #3 on its Commander bridge and a Ten-Tec on its exchange files
        // are tuned the way they are reached, as a spot click tunes them.
        if (t.family == Family::Icom && w->commanderLinkUp()) {
            w->sendDDE(mhz, GetRigModeForFreq(mhz, comment));
            continue;
        }
        w->setVfoText(vfoDisplayText(w->Freq() + o));
        sendTuneSequence(*w, t, index, mhz, GetRigModeForFreq(w->Freq(), comment), SequenceKind::BandView);
    }
    return report;
}

RigTuneReport SpotTuner::tuneBeacon(double mhz, const std::vector<DirectTuneRange>& ranges)
{
    RigTuneReport report;
    const QString cw = QStringLiteral("CW");
    for (int index : targets(context_, mhz, ranges, report.ranged)) {
        const RigWindowTraits& t = rigWindow(index);
        RigWindow* w = context_.windowForTune(index);
        if (!w)
            continue;
        // A beacon is tuned as listed: no transverter offset for any window.
        w->setFreq(mhz);
        w->setVfoText(vfoDisplayText(mhz));
        ++report.tuned;
        if (!w->answering())
            report.notAnswering << QLatin1String(t.window);
        // FLRig gets the frequency and CW in one call, as a spot tune sends it.
        sendTuneSequence(*w, t, index, mhz, cw, SequenceKind::Beacon);
        // The older Yaesu windows let the visit go on to the next window.
        if (t.family != Family::YaesuOld) {
            report.tuneEnded = true;
            break;
        }
    }
    return report;
}

} // namespace qv::rig
