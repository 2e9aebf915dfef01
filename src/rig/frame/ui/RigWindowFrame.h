#pragma once

#include "rig/frame/MemoryBank.h"
#include "rig/frame/RigWindow.h"
#include "rig/frame/RigWindowTable.h"

#include <QWidget>

#include <functional>

class QAction;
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

namespace qv::rig {

class EntryHandOver;
class RigContext;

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

    int Windowtype = 0;
    void resizewindow();
    // The memory buttons: show a bank of the rig database, write it back.
    void movememorybank(int bank);
    void savesettings();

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
    // Link-specific keys read and written with the others.
    virtual void restoreLinkKeys() {}
    virtual void storeLinkKeys() {}

    // For the link: the decoded reports, the caption, the debug box.
    void showFrequency(double mhz);
    void showMode(const QString& mode);
    void appendDebug(const QString& text);
    void showPortError();

    QString ini(const QString& stem, const QString& fallback = QString()) const;
    void setIni(const QString& stem, const QString& value);
    void setMenuCaption(const QString& caption);
    double delayCycles() const;
    QString comPortText() const;

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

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

private:
    void buildControls();
    void connectHandlers();
    void onComportChanged(const QString& text);
    void onModeButton(const QString& caption);
    void switchTransverter();
    void storeKeysOnClose();
    QString modeText_;
    int CurrentBank = 0;
    bool bankShown_ = false;
};

} // namespace qv::rig
