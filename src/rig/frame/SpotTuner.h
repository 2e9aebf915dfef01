#pragma once

#include "cluster/SpotTuning.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace qv::rig {

class RigContext;
class RigWindow;

// A spot's kHz text ("7005.0", "7005.00", "14074.123", "1825,5") as MHz; a
// text that is no decimal number gives nullopt.
std::optional<double> spotTextMHz(const QString& freqText);

// The one dispatcher of tunes to the fourteen rig windows: a spot click of
// either cluster window, the return to the previous frequency, a click in the
// band view and a double-click in the beacon list. Which windows
// are tuned, in which order, with which calls and when a run ends is the row
// data of the rig window table; this class holds only the walk.
class SpotTuner : public SpotTuning {
public:
    explicit SpotTuner(RigContext& context);

    void SendFreqToRig(int clusterWindow, const QString& freqText, const QString& spotComment,
                       const std::vector<DirectTuneRange>& ranges) override;
    void ReturnToFreq(int clusterWindow, const std::vector<DirectTuneRange>& ranges) override;
    double PreviousRigFreq(int clusterWindow) const override;
    RigTuneReport MoveRigFrequency(double mhz, const QString& comment,
                                   const std::vector<DirectTuneRange>& ranges) override;
    RigTuneReport tuneBeacon(double mhz, const std::vector<DirectTuneRange>& ranges) override;

    // The band view's move after a run that no window ended (kHz).
    void setBandViewMove(std::function<void(double kHz)> move) { bandViewMove_ = std::move(move); }
    // Failures of a run (logged by the program's error log).
    void setErrorLog(std::function<void(const QString& label, const QString& text)> log)
    {
        errorLog_ = std::move(log);
    }

private:
    enum class Outcome { Tuned, EndsRun, Skipped };
    Outcome tuneOne(int clusterWindow, int index, double spotMHz, const QString& comment);
    Outcome returnOne(int index, double mhz);
    // The offset in effect for a tune: the start of txtOffset when the
    // transverter is on; nullopt when the frequency lies outside its IF band.
    std::optional<double> offsetFor(RigWindow& w, double bandMHz, bool returning) const;

    RigContext& context_;
    std::array<double, 3> previous_{};
    std::function<void(double)> bandViewMove_;
    std::function<void(const QString&, const QString&)> errorLog_;
};

} // namespace qv::rig
