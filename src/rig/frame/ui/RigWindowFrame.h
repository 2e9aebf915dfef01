#pragma once

#include "rig/frame/MemoryBank.h"
#include "rig/frame/RigWindow.h"
#include "rig/frame/RigWindowTable.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QBoxLayout;
class QFrame;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QGroupBox;
class QKeyEvent;
class QMenu;

namespace qv::rig {

class EntryHandOver;
class PortDeviceBox;
class RigContext;
struct RigMemoryTraits;
struct TransverterStep;
class UpDown;

// The frame every rig window is built on: frequency and mode displays, mode
// buttons, port choice, settings tab, model-choice frame and menus, with the
// hand-over to the log entry, the activation rule, start-up from the settings
// and closing. A family's link fills the hooks (port, frames, decoding).
class RigWindowFrame : public QWidget, public RigWindow {
    Q_OBJECT
public:
    struct Services {
        EntryHandOver* entry = nullptr;
        // The main window's rig menu entry of this window gets a new caption.
        std::function<void(int index, const QString& caption)> setMenuCaption;
        // Where the log entry's fields are on the screen: a window opens
        // beside them, never over them. Empty when there is no entry window.
        std::function<QRect()> entryArea;
    };

    RigWindowFrame(int index, RigContext& context, Services services, QWidget* parent = nullptr);
    ~RigWindowFrame() override;

    const RigWindowTraits& traits() const { return traits_; }

    // The window's load: restores every key, opens the port through the port
    // box, asks for the first frequency and mode.
    void Form_Load();

    // RigWindow
    int windowIndex() const override { return traits_.index; }
    double Freq() const override { return freq_; }
    void setFreq(double mhz) override { freq_ = mhz; }
    QString vfoText() const override;
    void setVfoText(const QString& text) override;
    QString offsetText() const override;
    bool transverterOn() const override;
    void paintDisplays(bool active) override;
    void handOverFrequency() override;
    QString rigDataText() const override;

    // 0 full, 1 small; any other value is laid out as medium.
    int Windowtype = 0;
    void resizewindow();
    // Double-click on a display: full, medium, small, full again.
    void cycleWindowSize();
    // Moves the window beside the entry fields when it would cover them.
    void placeBesideEntry();
    // Where the settings put the window's frame when it was loaded.
    QPoint storedPlace() const { return storedPlace_; }
    // Moved up or left where it runs off the screen or over the frame's
    // status bar (a window grown by its settings tab).
    void keepInSight();
    // The display no longer tells the rig's state (line lost, no answer).
    bool displayStale() const { return stale_; }
    bool answering() const override { return !stale_; }
    // The memory buttons: show a bank of the rig database, write it back.
    void movememorybank(int bank);
    // Stores the shown bank's changes; false (and the info line says why) when it could not.
    bool savesettings();
    // At close: a store that fails is told in a message, the window being gone.
    void saveMemoriesOnClose();
    void askOverwrite();
    int currentBank() const { return CurrentBank; }
    // The tuning step of the arrows and Ctrl+Up/Down, in 100 Hz.
    long TuneStep = 1;
    bool linkUp() const override { return portOpen(); }

protected:
    // The link's hooks.
    virtual void setCommport(int port) = 0;
    virtual void loadRigSettings() = 0;
    virtual void EnquireFreq() = 0;
    virtual void EnquireMode() = 0;
    virtual void releasePort() = 0;
    virtual bool portOpen() const = 0;
    virtual void vfoAB() = 0;
    virtual void initialize() = 0;
    virtual void applyModel() = 0;
    virtual void modelChosen(const QString& id) = 0;
    // The load's last step: the link's first contact with the radio.
    virtual void loadFinished() {}
    // Link-specific keys read and written with the others.
    virtual void restoreLinkKeys() {}
    virtual void storeLinkKeys() {}
    // The port frame's device box: the serial devices the system lists, the
    // device of a port number, and a device chosen for it (false and the
    // reason when the path cannot be a serial line).
    virtual QStringList serialDevices() const { return {}; }
    virtual QString portDevice(int port) const { (void)port; return {}; }
    virtual bool setPortDevice(int port, const QString& path, QString* why)
    {
        (void)port; (void)path; (void)why;
        return false;
    }
    // "Debug On": the link writes its traffic into the debug box.
    virtual void traceTraffic(bool on) { (void)on; }

    // For the link: the decoded reports, the caption, the debug box.
    void showFrequency(double mhz);
    void showMode(const QString& mode);
    void appendDebug(const QString& text);
    void showPortError();
    // Why the port did not open, on the info line with the port settings in
    // view; once a port opens, that reason no longer stands and goes.
    void showPortFailure(const QString& why);
    void portOpenedClearsFailure();
    // The line went away while open: said in the caption (set by the link),
    // what to log cleared, the display marked stale, the port settings shown.
    void lineLost(const QString& why);
    // The rig let an enquiry go unanswered / spoke again.
    void rigSilent();
    void rigAnswered();
    void setStale(bool stale);
    // A family's own button or lamp at the end of the mode buttons' row.
    void addToModeRow(QWidget* w);

    QString ini(const QString& stem, const QString& fallback = QString()) const;
    void setIni(const QString& stem, const QString& value);
    void setMenuCaption(const QString& caption);
    double delayCycles() const;
    QString comPortText() const;

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    RigContext& context_;
    Services services_;
    const RigWindowTraits& traits_;
    double freq_ = 0;
    double transverterOffset_ = 0;
    QString rigModelName_;
    QString rigModelId_;
    bool loading_ = false;

    // Controls, named as the operator's documentation names them.
    QMenuBar* menuBar_ = nullptr;
    QAction* mnuRigList_ = nullptr;
    QAction* mnuRigSettings_ = nullptr;
    QAction* mnuTransvert_ = nullptr;
    QAction* mnuAntControl_ = nullptr;
    QLineEdit* VFO_ = nullptr;
    QLabel* OtherVFO_ = nullptr;
    QLabel* txtMode_ = nullptr;
    QLineEdit* intTextBAND_ = nullptr;
    QLabel* lblInfo_ = nullptr;
    QPushButton* modeButtons_[5] = {};
    QPushButton* Command1_ = nullptr;   // "VFO A/B"
    QPushButton* Command2_ = nullptr;   // "&Initialize"
    QTabWidget* SettingsTab_ = nullptr;
    QRadioButton* optComPort_[9] = {};
    QComboBox* Combo1_ = nullptr;
    QLineEdit* txtComport_ = nullptr;
    PortDeviceBox* cmbComDevice_ = nullptr;
    QComboBox* Baud_ = nullptr;
    QComboBox* cmbStopBit_ = nullptr;
    QComboBox* DelayCycles_ = nullptr;
    QCheckBox* chkEnableRTS_ = nullptr;
    QCheckBox* chkEnableDTR_ = nullptr;
    QCheckBox* chkDebug_ = nullptr;
    QCheckBox* chkStartRig_ = nullptr;
    QCheckBox* chkStartMinimised_ = nullptr;
    QComboBox* cmbMemoryBank_ = nullptr;
    QComboBox* txtOffset_ = nullptr;
    QCheckBox* chkAddFrequency_ = nullptr;
    QCheckBox* chkChangeMode_ = nullptr;
    QCheckBox* chkChangeModeRTTYFSK_ = nullptr;
    QComboBox* cmbModeList_ = nullptr;
    QLineEdit* TextRigAddData_ = nullptr;
    QCheckBox* chkRigAddDataUser_ = nullptr;
    QCheckBox* chkRigAddDataRemarks_ = nullptr;
    QLineEdit* RigAddress_ = nullptr;
    QPlainTextEdit* Text2_ = nullptr;
    QLineEdit* Text3_ = nullptr;
    QGroupBox* multiRigSettings_ = nullptr;
    QComboBox* Rigselect1_ = nullptr;
    QLabel* lblRigName_ = nullptr;
    QLineEdit* txtBaud_ = nullptr;
    QLineEdit* txtRigAddress_ = nullptr;
    QPushButton* Command4_ = nullptr;   // "Apply"
    QLabel* lblMemoryBank_ = nullptr;
    QPushButton* CustomFreq_[12] = {};
    UpDown* UpDown_[7] = {};   // 1..5 tune, 6 steps the bank
    QMenu* mnupopup_ = nullptr;
    QGroupBox* Propertiesframe_ = nullptr;
    QLabel* Datalabel_[6] = {};
    QFrame* frameRig1_ = nullptr;
    QFrame* VFOWindow_ = nullptr;   // around the display (first layout family)
    QLabel* txtVFOAB_ = nullptr;    // "Main" beside the display
    QGroupBox* memories_ = nullptr;
    QBoxLayout* panels_ = nullptr;

private:
    void buildControls();
    void connectHandlers();
    void onComportChanged(const QString& text);
    void onModeButton(const QString& caption);
    void switchTransverter();
    void chooseTransverterOffset(const QString& text);
    void applyTransverter(const TransverterStep& step, bool retune);
    void showPortDevices(int port);
    void onDeviceChosen(const QString& path);
    void storeKeysOnClose();
    // Memory buttons, banks and their pop-up menu.
    const RigMemoryTraits& memoryTraits() const;
    QWidget* buildMemories();
    void buildMemoryPopup();
    void buildProperties();
    void showBank(const BankContents& bank);
    BankContents shownBank() const;
    void stepBank(bool up);
    void CustomFreq_Click(int index);
    void CustomFreq_MouseUp(int index, const QPoint& globalPos);
    void showMemoryInfo(int index);
    int popupIndex() const;
    void addFrequency(bool edit);
    void pasteFrequency();
    void deleteFrequency();
    void editMode();
    void clearAll();
    void resetAll();
    void addComment(bool edit);
    void deleteComment();
    void renameBank();
    void renameBankByLabel();
    void showProperties();
    void hideProperties();
    bool memoryEvent(QObject* watched, QEvent* e);
    void startVfoDrag();
    // Tuning arrows and keys.
    QWidget* buildArrows();
    void arrowClicked(int updown, bool up);
    bool Form_KeyDown(QKeyEvent* e);
    void keyStep(bool up);
    void watchKeys();
    std::unique_ptr<MemoryBank> memoryDb_;
    std::optional<QString> shownRemarks_;
    QString popupTag_;
    double DragFreq = 0;
    QString DragMode;
    QPoint dragFrom_;
    QPoint storedPlace_;
    bool dragArmed_ = false;
    QString modeText_;
    int CurrentBank = 0;
    bool bankShown_ = false;
    bool stale_ = false;
    QString portFailureShown_;
    bool displaysActive_ = false;
    bool transverterMenuWanted_ = false;
};

} // namespace qv::rig
