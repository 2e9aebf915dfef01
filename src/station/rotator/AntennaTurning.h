#pragma once

#include <QString>

#include <functional>

namespace qv {
class DdeClientLinks;
}

namespace qv::rotator {

// An outside rotator program as data: its DDE topic and the items the
// turning pokes and watches.
struct RotatorProgram {
    int type;              // RotatorType
    const char* name;
    const char* topic;
    const char* turnItem;  // poked with the bearing (PstRotator) or "GA:"/"RA:" (ARSWIN, LP-Rotor)
    const char* reportItem;// linked: the position arrives here
    const char* stopItem;  // poked to stop ("" : the turn item)
    const char* stopText;  // "" : the last position with "G" first (ARSWIN)
    const char* freqItem;  // poked with the rig's kHz before each turn ("" : none)
};
// ARSWIN, LP-Rotor, PstRotator, PstRotatorAZ; nullptr for any other type.
const RotatorProgram* rotatorProgram(int type);

// The antenna turned from the log: the main window's rotate command and
// RotateAntenna, over the rotator window (type 1) or an outside rotator program
// (types 2..5). The entry window's rotator label (txtRotator) is this class's
// caption and tag; txtRotateTo and txtFreq are its texts.
class AntennaTurning {
public:
    explicit AntennaTurning(DdeClientLinks& dde);

    // What the turning reaches of the program.
    std::function<int()> rotatorType;
    std::function<QString()> bearingLabel;       // VHFLabel(2)
    std::function<double()> rigFreq;             // MHz, 0 without an active rig
    // The rotator window (type 1): shown (loaded when needed), its target box, stop.
    std::function<void()> showWindow;
    std::function<void(const QString& bearing)> windowTarget;
    std::function<void()> windowStop;
    std::function<bool()> windowPolling;
    // The window's line is open or being opened: a turn asked now reaches the
    // controller (the link holds it until the port is up).
    std::function<bool()> windowLineUp;
    // The entry window's rotator label: its caption shown, hidden (type 1).
    std::function<void(const QString& caption)> showLabel;
    std::function<void()> hideLabel;
    // An outside program did not answer: the error, for the error log.
    std::function<void(const QString& where, const QString& error)> failed;

    void rotate();
    void RotateAntenna(int rotorType, const QString& bearing, const QString& bearing2);
    // The label's caption changed (a linked item's new value).
    void labelChanged(const QString& caption);

    QString caption() const { return caption_; }
    QString tag() const { return tag_; }
    QString txtRotateTo() const { return rotateTo_; }
    QString txtFreq() const { return freq_; }

private:
    bool startTurn(int rotorType, const QString& target);
    bool poke(const QString& topic, const char* item, const QString& text);
    void setCaption(const QString& caption);

    DdeClientLinks& dde_;
    QString caption_;
    QString tag_;
    QString rotateTo_;
    QString freq_;
    QString linkedTopic_;
};

} // namespace qv::rotator
