#pragma once

#include <QLabel>
#include <QWidget>

#include <functional>

namespace qv {

class LogMdi;

// The start-up splash: loads or creates the settings file, sets the program-wide
// texts, shows the progress of the reference-data intake, and loads the frame.
class StartForm : public QWidget {
    Q_OBJECT
public:
    struct Services {
        // Reference-data intake; each returns true when it took a shipped file in.
        // (The prefix database's intake is the resolvers' PrefixStartupIntake.)
        std::function<bool()> beaconupdater;    // only called when Data/BEACONData.tpl exists
        std::function<bool()> RigUpdater;       // always called
        // Makes the frame; Form_Load then runs its load.
        std::function<LogMdi*()> createFrame;
    };

    explicit StartForm(Services services, QWidget* parent = nullptr);

    // The whole start-up up to the shown frame. False when a step failed: the
    // failure is logged and shown, and the program should end.
    bool Form_Load();

    // Progress line written by the start-up steps; repainted at once.
    void setInfo(const QString& text);
    QString info() const { return lblInfo_->text(); }
    LogMdi* frame() const { return frame_; }

    QLabel* anniversarylabel() const { return anniversary_; }
    QLabel* NameLabel() const { return name_; }
    QLabel* LabelVersion() const { return version_; }

    // The splash in use while the start-up runs (nullptr after it), so that
    // the intake steps can write their progress.
    static StartForm* current();

protected:
    // While the splash stands, a question shown over it (the first start's
    // callsign box, a missing file's question) is moved clear of its text.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Services services_;
    QLabel* anniversary_;
    QLabel* lblInfo_;
    QLabel* label1_;
    QLabel* name_;
    QLabel* version_;
    QLabel* logo_ = nullptr;
    LogMdi* frame_ = nullptr;
};

} // namespace qv
