#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace qv {
class CommanderConversation;
}

namespace qv::rig {

// Icom #3's bridge to the outside program CI-V Commander: hot links on its
// frequency and mode items, and frequency-and-mode commands executed on its
// command topic. While it is up, the window's mode, memories and the
// clusters' tuning go through it.
class CommanderBridge : public QObject {
    Q_OBJECT
public:
    explicit CommanderBridge(QObject* parent = nullptr);
    ~CommanderBridge() override;

    // `CommanderLinkUp`.
    bool up() const { return up_; }
    // " Commander DDE" while the bridge is up, else empty.
    QString captionSuffix() const { return suffix_; }

    // Starts (true) or stops the bridge. `freqMHz` and `windowMode` are the
    // window's, pushed to the program when it reports no frequency yet.
    void InitialiseDDE(bool start, double freqMHz, const QString& windowMode);
    // With the bridge up: the command for the frequency (MHz) and mode.
    void sendDDE(double mhz, const QString& modeText);
    // "000xcvrfreqmode<xcverfreq:5>14074<xcvrMode:3>USB<preservesplitanddual:1>Y"
    static QString command(const QString& kHz, const QString& modeText);
    // The kHz text of a frequency in MHz, the shortest that says it.
    static QString kHzText(double mhz);

    // The caption the window shows without the suffix (`PortCaption`).
    void setPortCaption(const QString& caption) { portCaption_ = caption; }

Q_SIGNALS:
    // A frequency (MHz) or mode the program reported.
    void frequency(double mhz);
    void mode(const QString& text);
    // The label's colour follows: up green, down red.
    void stateChanged(bool up);
    // The caption to show: `PortCaption` and the suffix.
    void caption(const QString& text);

private:
    void UpdateXCVRFreqMode(const QString& kHz, const QString& modeText);
    void down(const QString& what, int number, const QString& description);
    void onChanged(const QString& item, const QString& value);

    std::unique_ptr<CommanderConversation> conversation_;
    bool up_ = false;
    QString suffix_;
    QString portCaption_;
};

} // namespace qv::rig
