#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

// One "Direct Cluster QRG" range of a cluster window: while ticked, a spot whose
// frequency lies between the edges tunes only the rig window it names.
struct DirectTuneRange {
    bool ticked = false;
    double lowMHz = 0;
    double highMHz = 0;
    int rigWindow = 0;   // row of the rig window table (DirectTuneRig)
};

// What a tune from the band view or the beacon list did, for the operator.
struct RigTuneReport {
    int tuned = 0;              // rig windows sent the frequency
    bool ranged = false;        // a "Direct Cluster QRG" range was ticked
    bool tuneEnded = false;     // a window ended the run (beacon list)
    QStringList notAnswering;   // tuned windows whose rig does not answer (line lost, silent)
};

// How a cluster window (and the band view and beacon list) reaches the rig
// windows. The rig frame implements it and installs it when the program is
// wired; until then nothing is tuned. The cluster windows keep their ranges and
// pass them in; the tuner keeps each cluster window's PreviousRigFreq.
class SpotTuning {
public:
    virtual ~SpotTuning() = default;
    // A click on a spot's FREQ cell: freqText is the cell's text (kHz as the
    // cluster sent it, "7005.0"), spotComment the INFO column of that row.
    virtual void SendFreqToRig(int clusterWindow, const QString& freqText, const QString& spotComment,
                               const std::vector<DirectTuneRange>& ranges) = 0;
    // "Return Rig to Previous Freq.": back to what the last tune replaced.
    virtual void ReturnToFreq(int clusterWindow, const std::vector<DirectTuneRange>& ranges) = 0;
    virtual double PreviousRigFreq(int clusterWindow) const = 0;
    // A click in the band view: tunes every open and active rig window (or the
    // window of the ticked range holding mhz) with the mode for the row's
    // remarks, remembering nothing and leaving the band view where it is.
    virtual RigTuneReport MoveRigFrequency(double mhz, const QString& comment,
                                           const std::vector<DirectTuneRange>& ranges) = 0;
    // A double-click in the beacon list: tunes to mhz in CW, remembering nothing
    // and leaving the band view where it is. tuneEnded is true when a rig
    // window took the tune and ended the run; false tells the caller to show
    // the beacon's details instead (nothing tuned, a range that does not hold
    // mhz, or only the older Yaesu windows, which let the run go on).
    virtual RigTuneReport tuneBeacon(double mhz, const std::vector<DirectTuneRange>& ranges) = 0;
};

// The program's tuner (set by the rig wiring; nullptr while no rig frame is built).
inline SpotTuning*& installedSpotTuning()
{
    static SpotTuning* tuner = nullptr;
    return tuner;
}

} // namespace qv
