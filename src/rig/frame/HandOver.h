#pragma once

#include <QString>
#include <QStringList>

namespace qv::rig {

class RigContext;

// What a rig window hands to the log entry and the band view. The program's
// implementation reaches LOGFORM's lists through the frame; without a frame
// nothing is handed over.
class EntryHandOver {
public:
    virtual ~EntryHandOver() = default;
    // The frame's auto-date button (Toolbar1 button 2) is down.
    virtual bool autoDateDown() const { return false; }
    virtual QString bandListText() const { return {}; }
    virtual void setBandListText(const QString& band) { (void)band; }
    // False when the log's mode list has no such entry (it keeps its mode).
    virtual bool setModeListText(const QString& mode) { (void)mode; return true; }
    // The rig's own mode put into the log's mode list and chosen, when the list
    // holds neither it nor its emission designator. False when it could not be.
    virtual bool addModeListText(const QString& mode) { (void)mode; return false; }
    virtual QStringList modeListItems() const { return {}; }
};

// The band value as the log's band list writes it ("14", "1.8", "10.1").
QString bandText(double band);

// The display format "#.000 00" (MHz, three decimals, a blank, two more).
QString vfoDisplayText(double mhz);

// What VFOChange leaves behind, for the window to show.
struct HandOverResult {
    bool number = false;   // the text was a frequency
    QString bandText;      // for intTextBAND ("" when not a number)
    double freq = 0;       // `Freq` after the hand-over
};

// VFOChange: the displayed text's frequency becomes RigFreq; its band goes to
// BandList while the auto-date button is down; RigLogFreq is what to log when
// "Add Full Frequency to Log" is ticked. A transverter offset whose IF band does
// not hold `Freq` moves `Freq` to the start of that band first.
HandOverResult VFOChange(const QString& vfoText, double freq, double transverterOffset, bool addFrequency,
                         RigContext& context, EntryHandOver& entry);

// What a rig window may take as the rig's mode: empty, or at most 16
// printable ASCII characters. A damaged reply or exchange file gives bytes
// that are none of these, and they reach neither the display nor the log.
bool isRigModeText(const QString& mode);
// The text with every character outside printable ASCII as <XX> (its code in
// hexadecimal), for telling the operator what arrived.
QString shownRigText(const QString& text);
// True when the rig's mode may enter the log's mode list: a mode the modes
// table knows.
bool rigModeMayJoinTheList(const QString& mode);

// The mode as it goes to the log: "mode" is nothing, USB/LSB are SSB, the
// digital modes the RTTY-change text when that box is ticked, or the emission
// designator while "Mode Change SSB to J3E(etc.)" is ticked.
QString ChangeMode(const QString& mode, bool changeMode, bool changeRttyFsk, const QString& rttyMode);

} // namespace qv::rig
