#pragma once

#include "station/winkey/KeyerFeed.h"
#include "station/winkey/KeyerMacros.h"
#include "station/winkey/KeyerSettings.h"
#include "station/winkey/WinkeyLink.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolBar;

namespace qv::rig {
class PortDeviceBox;
}

namespace qv {

// frmWinkey ("WinKey interface"): keys CW through a WinKey keyer. The send
// box, the twelve memories, the contest messages and the settings panel; the
// link to the keyer is winkey::WinkeyLink, the feed winkey::KeyerFeed.
class WinkeyWindow : public QWidget {
    Q_OBJECT
public:
    // What the keyer reads of the log-entry window.
    struct Entry {
        std::function<winkey::MacroSources()> sources;   // the log's callsign, report, serial, record state
        std::function<void()> focusLog;
        std::function<QString()> stationCallsign;
        std::function<QString()> operatorCallsign;
    };
    explicit WinkeyWindow(Entry entry, QWidget* parent = nullptr);
    ~WinkeyWindow() override;

    void Form_Load();

    // The operations the log-entry window and the grids call.
    void allSTOP(bool stop, bool pause);
    void sendMem(int n);
    void sendtext(const QString& text, int option);
    void setDXCallsign(const QString& call);
    void setReport(const QString& report);
    void clearSendAndReceive();
    void stopAndClear();   // Ctrl+Shift: stop, 0A, empty the send box and the DX call
    bool contestMode() const;
    QString contestText(int i) const;
    bool allowDuplicate() const;
    winkey::WinkeyLink& link() { return link_; }

Q_SIGNALS:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildPanel();
    void wire();
    void applySettings();
    void gatherSettings();
    void openPort();
    // A device chosen in the Com Port tab for the port: kept, and the port opened on it.
    void deviceChosen(const QString& path);
    // Why the port is not open, shown whole in the window; empty hides it.
    void showPortError(const QString& why);
    winkey::WinkeySetup setup() const;
    int modeByte() const;
    void writeChange(winkey::Setting s, int value);
    void status(const winkey::Status& s);
    void feedStep();
    // One character leaves now; false when there was none.
    bool characterStep();
    void keyAhead();
    void sendClicked();
    void pauseClicked();
    void speedChange(const QString& speed);
    void SetPotRange();
    void blink(int lamp, const QColor& colour);
    winkey::MacroSources sources();
    bool sending() const;

    Entry entry_;
    winkey::WinkeyLink link_;
    winkey::KeyerFeed feed_;
    winkey::KeyerSettings settings_;
    QTimer Timer1_, Timer4_, Timer5_, flash_;
    int flashLamp_ = -1;
    static constexpr int kLeastAhead = 2;
    static constexpr int kMostAhead = 32;
    int aheadDepth_ = kLeastAhead;   // characters handed ahead to the line
    QToolBar* Toolbar1_;
    QToolBar* Toolbar2_;
    std::array<QAction*, 11> buttons_{};
    std::array<QAction*, 12> memoryButtons_{};
    QLineEdit* txtCWSpeed_;
    QSlider* CWSpeed_;
    QLineEdit* txtSend_;
    QPlainTextEdit* txtReceive_;
    QPushButton* Command1_;
    QPushButton* Command3_;
    std::array<QLabel*, 4> lamps_{};
    QLabel* lblStatus_;
    QLineEdit* txtDXCallsign_;
    QLineEdit* txtDXName_;
    QComboBox* cmbRST_;
    QTabWidget* SSTab1_;
    std::array<QLineEdit*, 4> txtSettings_{};
    QSlider* sldRange_;
    QLineEdit* txtPotMin_;
    QLineEdit* txtPotMax_;
    QSlider* sldSidetone_;
    QSlider* sldPotAdjust_;
    QSlider* sldPTTLead_;
    QSlider* sldPTTTail_;
    QCheckBox* chkContestSpacing_;
    QCheckBox* chkAutoSpace_;
    QCheckBox* ChkEchoBack_;
    QCheckBox* chkPaddleEcho_;
    QCheckBox* chkDitDah_;
    std::array<QRadioButton*, 3> optIambicMode_{};
    std::array<QRadioButton*, 2> optPaddles_{};
    std::array<QRadioButton*, 4> optPinAssign_{};
    std::array<QCheckBox*, 2> chkMapPinsWK2_{};
    std::array<QRadioButton*, 2> OptWinkeyType_{};
    QLineEdit* txtUserCallsign_;
    QCheckBox* chkTakecallsign_;
    QCheckBox* chkAbreviateReports_;
    std::array<QLineEdit*, 12> txtTag_{};
    std::array<QLineEdit*, 12> txtMemory_{};
    QComboBox* cmbCommPort_;
    rig::PortDeviceBox* cmbComDevice_;
    QLabel* lblPortError_;
    QCheckBox* chkPauseBeforeLoop_;
    QLineEdit* txtPausePeriod_;
    std::array<QLineEdit*, 4> txtContest_{};
    QCheckBox* chkContest_;
    QCheckBox* chkSpeedSend_;
    QLineEdit* txtSpeedSend_;
    QCheckBox* chkAllowDuplicate_;
    QCheckBox* chkAutostart_;
    bool windowLoaded_ = false;
    bool applying_ = false;
};

} // namespace qv
