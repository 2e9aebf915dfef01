#pragma once

#include <QString>

#include <array>
#include <functional>

namespace qv {

class IntakeEntry;
struct IntakeJob;

// The QSO a digital-mode program (MixW or HamScope) publishes as linked DDE
// items, held item by item; when the program's command item says "log it", the
// held QSO goes through the entry window and is saved.
class MixwIntake {
public:
    // What the intake keeps of the partner's QSO.
    enum class Holder { Call, Date, Time, Freq, Mode, ReportIn, ReportOut, Name, Qth, Loc, Saved, Command, Comment, Manager };

    explicit MixwIntake(std::function<IntakeEntry*()> entry);

    std::function<QString()> computerName;
    // Pokes a text back into the partner's item (HamScope's emptied command).
    std::function<bool(const QString& topic, const QString& item, const QString& text)> poke;
    // The rig frequency to log (MHz), 0 when no rig window is set to be logged.
    std::function<double()> rigLogFreq;
    // "ADD ... <EOR>" records are taken only while the UDP intake is on.
    std::function<bool()> udpIntakeOn;
    // The intakes' one road to the entry window; without it the QSO is logged
    // at once.
    std::function<void(IntakeJob job)> offer;

    // A linked item changed at the partner: its holder takes the value and
    // runs its change (the call and time empty the command; the command logs).
    // False for a topic or item this intake does not hold.
    bool itemChanged(const QString& topic, const QString& item, const QString& value);
    // A one-line ADIF record ("ADD ... <EOR>") into the holders, then logged.
    void ADIFSingleLine(const QString& text);

    QString held(Holder h) const { return holders_[size_t(h)]; }

    // One partner program's row: topic, items, kHz or MHz, the poked-back item.
    struct Partner;

private:
    void set(Holder h, const QString& value, const Partner* from);
    void logIt(const Partner* from);

    std::function<IntakeEntry*()> entry_;
    std::array<QString, 14> holders_;
};

} // namespace qv
