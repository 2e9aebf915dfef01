#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

namespace qv {

class LogMdi;
namespace recorder {
class Recorder;
}

// The recorder window "Recorder": records the station's audio into a new WAV
// file in the Output folder, plays it back, stops both at the maximum time.
// Enter plays or stops, Alt+Enter records or stops, wherever the focus is.
class RecorderWindow : public QWidget {
    Q_OBJECT
public:
    explicit RecorderWindow(QWidget* parent = nullptr);
    ~RecorderWindow() override;

    // The open dialog of "Open": (title, folder, filter, proposed name) to the
    // path chosen, empty when cancelled.
    std::function<QString(const QString&, const QString&, const QString&, const QString&)> chooseFile;

    recorder::Recorder& recorder() const { return *recorder_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void openNew();
    void showOpened();
    void refreshMode();
    int maxSeconds() const;
    void enterKey(bool alt);
    void onStatusUpdate();
    void onPlayStarted();
    void onRecordStarted();
    void onStopButton();
    void Command1_Click();
    void Command2_Click();
    void tell(const QString& text);

    recorder::Recorder* recorder_ = nullptr;
    QToolButton* prevButton_ = nullptr;
    QToolButton* playButton_ = nullptr;
    QToolButton* recordButton_ = nullptr;
    QToolButton* stopButton_ = nullptr;
    QLabel* ModeLabel_ = nullptr;
    QLabel* FileLabel_ = nullptr;
    QLabel* noSound_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* txtRecordTime_ = nullptr;
    QProgressBar* ProgressBar1_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QTimer* Timer1_ = nullptr;
    bool inStatus_ = false;
};

// Tools > "&Recorder": shows the recorder window, owned by the frame.
void installRecorder(LogMdi& frame);

} // namespace qv
