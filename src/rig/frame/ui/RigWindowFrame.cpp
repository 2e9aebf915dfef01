/*
 * Builds and runs one rig control window: a frequency panel with display and mode buttons, memory
 * buttons, a hidden model-choice box, a Port/Log/Start settings tab and a debug trace. The
 * constructor only builds the controls and connects them; Form_Load then reads the window's stored
 * keys, opens the port through the com-port box's own handler, opens the memory database and tells
 * the shared RigContext the window is loaded. Frequencies the rig reports come in through
 * showFrequency, pass the IF check with the transverter offset, and are handed to the log entry
 * through VFOChange. closeEvent stores the keys, releases the port and database and tells the
 * context the window is gone; the destructor tells it only if it still holds this window.
 */
#include "rig/frame/ui/RigWindowFrame.h"

#include "convert/ModeConversions.h"

#include "rig/frame/Transverter.h"
#include "platform/PlaceBeside.h"
#include "platform/Twips.h"
#include "rig/frame/HandOver.h"
#include "rig/frame/MemoryTraits.h"
#include "rig/frame/RigContext.h"
#include "rig/frame/RigDatabase.h"
#include "rig/frame/ui/PortDeviceBox.h"
#include "rig/frame/ui/UpDown.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv::rig {

namespace {

// The choices of the Baud box; Form_Load may still show a stored rate that is not among them.
const QStringList kBauds{"300", "1200", "4800", "9600", "19200", "38400", "57600", "115200"};
// The choices of the editable DelayCycles box; delayCycles falls back to 5000000 when the text
// does not parse.
const QStringList kDelays{"1000000", "5000000", "10000000", "50000000", "100000000"};
const QStringList kOffsets{"0", "22", "42", "116", "288", "404", "864", "1152"};
// The display colours paintDisplays picks from: green for the active window, cyan for the others,
// with kStale winning over both.
const QColor kActive(0, 255, 0);
const QColor kOther(0, 255, 255);
// A display the rig no longer confirms (line lost, no answer).
const QColor kStale(128, 128, 128);

// Returns its argument, so a control can be created, named and stored in one expression.
template <class W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// A stored value that cannot be what its control holds takes the default;
// the start-up goes on and the error log says which key it was.
QString checkedNumber(const QString& text, const QString& fallback, const QString& key, bool integer = true)
{
    // An empty value is no error: it gives the fallback without a log entry.
    if (text.trimmed().isEmpty())
        return fallback;
    bool ok = false;
    // Only ok is used; the trimmed text, not the parsed number, is returned, so " 19200 " comes
    // back as "19200".
    if (integer)
        text.trimmed().toLongLong(&ok);
    else
        text.trimmed().toDouble(&ok);
    if (ok)
        return text.trimmed();
    // A bad value is logged only when error logging is on; the fallback is returned either way.
    if (ErrorLoggingOn())
        ErrorLog(QStringLiteral("RigWindow_Form_Load"), 13, key + QStringLiteral(" holds \"") + text
                                                                + QStringLiteral("\"; using ") + fallback);
    return fallback;
}

} // namespace

// buildControls and connectHandlers read traits_ (family, index, section), so traits_ is set in
// the initializer list before they run.
RigWindowFrame::RigWindowFrame(int index, RigContext& context, Services services, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), services_(std::move(services)), traits_(rigWindow(index))
{
    setObjectName(QString::fromLatin1(traits_.form));
    setWindowTitle(QString::fromLatin1(traits_.caption));
    // Closing deletes the window, so the destructor runs after closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    connectHandlers();
}

RigWindowFrame::~RigWindowFrame()
{
    // The context is told only while it still names this window, so a window it has already let go
    // of does not report its index again.
    if (context_.window(traits_.index) == this)
        context_.windowClosed(traits_.index);
}

// Puts the whole window into one vertical layout. VFOWindow_, txtVFOAB_, txtRigAddress_ and
// RigAddress_ exist only for some families and are tested before use.
void RigWindowFrame::buildControls()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    menuBar_ = named(new QMenuBar(this), "MenuBar");
    root->setMenuBar(menuBar_);
    mnuRigList_ = menuBar_->addAction(tr("&Rig"));
    mnuRigList_->setObjectName("MnuRigList");
    mnuRigSettings_ = menuBar_->addAction(tr("&Settings"));
    mnuRigSettings_->setObjectName("mnuRigSettings");
    mnuTransvert_ = menuBar_->addAction(tr("Transvert OFF"));
    mnuTransvert_->setObjectName("mnuTransvert");
    // Hidden until Form_Load or applyTransverter finds a nonzero offset.
    mnuTransvert_->setVisible(false);
    mnuAntControl_ = menuBar_->addAction(tr("Ant Ctrl"));
    mnuAntControl_->setObjectName("mnuAntControl");

    // The frequency panel: displays and mode buttons.
    frameRig1_ = named(new QFrame(this), "frameRig1");
    auto* panel = new QVBoxLayout(frameRig1_);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* display = new QGridLayout;
    // The display and txtMode_ begin cyan; paintDisplays replaces their style later.
    VFO_ = named(new QLineEdit("00.0000", this), "VFO");
    QFont big = VFO_->font();
    big.setPointSize(18);
    big.setBold(true);
    VFO_->setFont(big);
    VFO_->setStyleSheet("background: black; color: rgb(0,255,255);");
    txtMode_ = named(new QLabel("mode", this), "txtMode");
    txtMode_->setStyleSheet("background: black; color: rgb(0,255,255);");
    OtherVFO_ = named(new QLabel("00.000", this), "OtherVFO");
    intTextBAND_ = named(new QLineEdit("14", this), "intTextBAND");
    intTextBAND_->setReadOnly(true);
    intTextBAND_->setMaximumWidth(50);
    lblInfo_ = named(new QLabel(this), "lblInfo");
    // A long message wraps under the display instead of pushing the tuning
    // arrows aside.
    lblInfo_->setWordWrap(true);
    lblInfo_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblInfo_->setMinimumWidth(0);
    // The first layout family sets the display and its "Main" indicator in
    // a frame of their own.
    const bool familyA = traits_.family == Family::Icom || traits_.family == Family::YaesuNew
                         || traits_.family == Family::FLRig;
    if (familyA) {
        VFOWindow_ = named(new QFrame(this), "VFOWindow");
        auto* inner = new QHBoxLayout(VFOWindow_);
        inner->setContentsMargins(4, 2, 0, 2);
        inner->setSpacing(4);
        txtVFOAB_ = named(new QLabel(tr("Main"), VFOWindow_), "txtVFOAB");
        inner->addWidget(txtVFOAB_);
        inner->addWidget(VFO_, 1);
        display->addWidget(VFOWindow_, 0, 0, 1, 3);
    } else {
        display->addWidget(VFO_, 0, 0, 1, 3);
    }
    // Where the window shows a caret in its display, the operator may type
    // into it; elsewhere the display is a read-out without a caret.
    VFO_->setReadOnly(!memoryTraits().vfoCaret);
    display->addWidget(txtMode_, 0, 3);
    display->addWidget(OtherVFO_, 1, 0);
    display->addWidget(intTextBAND_, 1, 1);
    display->addWidget(lblInfo_, 1, 2, 1, 2);
    display->addWidget(buildArrows(), 0, 4, 2, 1);
    panel->addLayout(display);

    auto* buttons = new QHBoxLayout;
    // Names and captions pair by index; onModeButton sends the caption as the mode, apart from
    // SSB, which it turns into LSB or USB.
    const char* modeNames[5] = {"Command6", "Command7", "Command8", "Command3", "Command9"};
    const char* modeCaptions[5] = {"SSB", "CW", "FM", "RTTY", "AM"};
    for (int i = 0; i < 5; ++i) {
        modeButtons_[i] = named(new QPushButton(modeCaptions[i], this), modeNames[i]);
        buttons->addWidget(modeButtons_[i]);
    }
    Command1_ = named(new QPushButton("VFO A/B", this), "Command1");
    Command2_ = named(new QPushButton("&Initialize", this), "Command2");
    buttons->addWidget(Command1_);
    buttons->addWidget(Command2_);
    panel->addLayout(buttons);
    // Full and medium stack the panel over the memory buttons; the small
    // window sets them side by side.
    panels_ = new QBoxLayout(QBoxLayout::TopToBottom);
    panels_->addWidget(frameRig1_);
    root->addLayout(panels_);

    panels_->addWidget(buildMemories());

    // Model choice (hidden until "&Rig").
    multiRigSettings_ = named(new QGroupBox(this), "multiRigSettings_0");
    auto* model = new QGridLayout(multiRigSettings_);
    Rigselect1_ = named(new QComboBox(multiRigSettings_), "Rigselect1");
    lblRigName_ = named(new QLabel("Rig 1", multiRigSettings_), "lblRigName_0");
    txtBaud_ = named(new QLineEdit(multiRigSettings_), "txtBaud_0");
    if (traits_.family == Family::Icom)
        txtRigAddress_ = named(new QLineEdit(multiRigSettings_), "txtRigAddress_0");
    Command4_ = named(new QPushButton("Apply", multiRigSettings_), "Command4");
    model->addWidget(lblRigName_, 0, 0, 1, 2);
    model->addWidget(Rigselect1_, 1, 0, 1, 2);
    model->addWidget(new QLabel("Baud", multiRigSettings_), 2, 0);
    model->addWidget(txtBaud_, 2, 1);
    if (txtRigAddress_) {
        model->addWidget(new QLabel("Address", multiRigSettings_), 3, 0);
        model->addWidget(txtRigAddress_, 3, 1);
    }
    model->addWidget(Command4_, 4, 1);
    multiRigSettings_->hide();
    root->addWidget(multiRigSettings_);

    // Settings tab.
    SettingsTab_ = named(new QTabWidget(this), "SettingsTab");
    auto* port = new QWidget;
    auto* portGrid = new QGridLayout(port);
    auto* frame17 = named(new QGroupBox("Select Com Port", port), "Frame17");
    auto* portBox = new QGridLayout(frame17);
    // Nine buttons in a 3x3 grid: indexes 0–7 are Com Port 1–8, and index 8 is Custom, which shows
    // Combo1_ for the higher ports.
    for (int i = 0; i < 9; ++i) {
        optComPort_[i] = named(new QRadioButton(i < 8 ? QStringLiteral("Com Port %1").arg(i + 1) : QStringLiteral("Custom"),
                                                frame17),
                               QStringLiteral("optComPort_%1").arg(i));
        portBox->addWidget(optComPort_[i], i / 3, i % 3);
    }
    Combo1_ = named(new QComboBox(frame17), "Combo1");
    // Ports 9 to 30.
    for (int p = 9; p <= 30; ++p)
        Combo1_->addItem(QString::number(p));
    Combo1_->hide();
    // The port number itself; every change to its text runs onComportChanged.
    txtComport_ = named(new QLineEdit("0", frame17), "txtComport");
    portBox->addWidget(Combo1_, 3, 0);
    portBox->addWidget(txtComport_, 3, 1);
    // The device behind the chosen number: a port the system lists, or a
    // path typed in (a pty, a /dev/serial/by-id link), kept in [COMPORTS].
    portBox->addWidget(new QLabel("Device", frame17), 4, 0);
    cmbComDevice_ = new PortDeviceBox(frame17);
    portBox->addWidget(cmbComDevice_, 4, 1, 1, 2);
    portGrid->addWidget(frame17, 0, 0, 5, 1);
    Baud_ = named(new QComboBox(port), "Baud");
    Baud_->addItems(kBauds);
    Baud_->setCurrentText("9600");
    cmbStopBit_ = named(new QComboBox(port), "cmbStopBit");
    cmbStopBit_->addItems({"1", "2"});
    DelayCycles_ = named(new QComboBox(port), "DelayCycles");
    DelayCycles_->setEditable(true);
    DelayCycles_->addItems(kDelays);
    // The CI-V address belongs to the Icom windows alone.
    const bool icom = traits_.family == Family::Icom;
    if (icom)
        RigAddress_ = named(new QLineEdit("58", port), "RigAddress");
    chkEnableRTS_ = named(new QCheckBox("Enable RTS", port), "chkEnableRTS");
    chkEnableDTR_ = named(new QCheckBox("Enable DTR", port), "chkEnableDTR");
    chkDebug_ = named(new QCheckBox("Debug On", port), "chkDebug");
    portGrid->addWidget(new QLabel("Baud Rate"), 0, 1);
    portGrid->addWidget(Baud_, 0, 2);
    portGrid->addWidget(new QLabel("Stop Bit"), 1, 1);
    portGrid->addWidget(cmbStopBit_, 1, 2);
    portGrid->addWidget(new QLabel("Delay value"), 2, 1);
    portGrid->addWidget(DelayCycles_, 2, 2);
    if (icom) {
        portGrid->addWidget(new QLabel("Rig Address"), 3, 1);
        portGrid->addWidget(RigAddress_, 3, 2);
    }
    portGrid->addWidget(chkEnableRTS_, 0, 3);
    portGrid->addWidget(chkEnableDTR_, 1, 3);
    portGrid->addWidget(chkDebug_, 2, 3);
    SettingsTab_->addTab(port, "Port");

    auto* log = new QWidget;
    auto* logGrid = new QGridLayout(log);
    chkAddFrequency_ = named(new QCheckBox("Add Full Frequency to Log", log), "chkAddFrequency");
    chkChangeMode_ = named(new QCheckBox("Mode Change SSB to J3E(etc.) for Log", log), "chkChangeMode");
    chkChangeModeRTTYFSK_ = named(new QCheckBox("Change RTTY to", log), "chkChangeModeRTTYFSK");
    cmbModeList_ = named(new QComboBox(log), "cmbModeList");
    TextRigAddData_ = named(new QLineEdit(log), "TextRigAddData");
    chkRigAddDataUser_ = named(new QCheckBox("Text to 'User' field when this rig is in use", log), "chkRigAddDataUser");
    chkRigAddDataRemarks_ =
        named(new QCheckBox("Text to 'Remarks' when this rig is in use", log), "chkRigAddDataRemarks");
    logGrid->addWidget(chkAddFrequency_, 0, 0);
    logGrid->addWidget(chkChangeMode_, 1, 0);
    logGrid->addWidget(chkChangeModeRTTYFSK_, 2, 0);
    logGrid->addWidget(cmbModeList_, 2, 1);
    logGrid->addWidget(new QLabel("Applies Globally to all RCW."), 3, 0);
    logGrid->addWidget(TextRigAddData_, 0, 2);
    logGrid->addWidget(chkRigAddDataUser_, 1, 2);
    logGrid->addWidget(chkRigAddDataRemarks_, 2, 2);
    logGrid->addWidget(new QLabel("DELETE text to disable this option for THIS RCW"), 3, 2);
    SettingsTab_->addTab(log, "Log");

    auto* start = new QWidget;
    auto* startGrid = new QGridLayout(start);
    chkStartRig_ = named(new QCheckBox("Start Rig Interface on Startup", start), "chkStartRig");
    chkStartMinimised_ = named(new QCheckBox("Start with window minimised", start), "chkStartMinimised");
    cmbMemoryBank_ = named(new QComboBox(start), "cmbMemoryBank");
    // Banks 0 to 18, the same range Form_Load accepts for the stored start bank.
    for (int b = 0; b <= 18; ++b)
        cmbMemoryBank_->addItem(QString::number(b));
    txtOffset_ = named(new QComboBox(start), "txtOffset");
    txtOffset_->addItems(kOffsets);
    startGrid->addWidget(chkStartRig_, 0, 0);
    startGrid->addWidget(chkStartMinimised_, 1, 0);
    auto* startBankLabel = named(new QLabel("Start at Memory Bank #"), "lblStartBank");
    startGrid->addWidget(startBankLabel, 0, 1);
    // The FLRig windows always start at bank 0.
    if (!memoryTraits().startBank) {
        startBankLabel->hide();
        cmbMemoryBank_->hide();
    }
    startGrid->addWidget(cmbMemoryBank_, 0, 2);
    startGrid->addWidget(new QLabel("Transverter Offset (MHz)"), 1, 1);
    startGrid->addWidget(txtOffset_, 1, 2);
    SettingsTab_->addTab(start, "Start");
    root->addWidget(SettingsTab_);

    Text2_ = named(new QPlainTextEdit(this), "Text2");
    Text2_->setReadOnly(true);
    Text2_->hide();
    root->addWidget(Text2_);
    Text3_ = named(new QLineEdit(this), "Text3");
    Text3_->setReadOnly(true);
    // Only the first window shows this line.
    Text3_->setVisible(traits_.index == 0);
    root->addWidget(Text3_);
}

void RigWindowFrame::connectHandlers()
{
    // A second "&Rig" hides both boxes; showing the model box hides the settings tab and loads the
    // rig list.
    connect(mnuRigList_, &QAction::triggered, this, [this] {
        if (multiRigSettings_->isVisible()) {
            multiRigSettings_->hide();
            SettingsTab_->hide();
            resizewindow();
            return;
        }
        multiRigSettings_->raise();
        multiRigSettings_->show();
        SettingsTab_->hide();
        loadRigSettings();
        resizewindow();
    });
    connect(mnuRigSettings_, &QAction::triggered, this, [this] {
        // The settings tab and the model box are never shown together: opening the tab hides the
        // model box.
        SettingsTab_->setVisible(!SettingsTab_->isVisible());
        if (SettingsTab_->isVisible())
            multiRigSettings_->hide();
        resizewindow();
    });
    connect(mnuTransvert_, &QAction::triggered, this, [this] { switchTransverter(); });
    connect(Rigselect1_, &QComboBox::textActivated, this, [this](const QString& id) { modelChosen(id); });
    connect(Command4_, &QPushButton::clicked, this, [this] { applyModel(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { vfoAB(); });
    connect(Command2_, &QPushButton::clicked, this, [this] { initialize(); });
    for (auto* b : modeButtons_)
        connect(b, &QPushButton::clicked, this, [this, b] { onModeButton(b->text()); });

    for (int i = 0; i < 8; ++i)
        connect(optComPort_[i], &QRadioButton::clicked, this, [this, i] {
            Combo1_->hide();
            const QString port = QString::number(i + 1);
            // A click on the port already chosen opens it again (after a
            // lost line or a device plugged in late).
            if (txtComport_->text().trimmed() == port)
                onComportChanged(port);
            else
                txtComport_->setText(port);
        });
    // Custom only shows the combo; the port changes once a number is activated in Combo1_.
    connect(optComPort_[8], &QRadioButton::clicked, this, [this] { Combo1_->show(); });
    connect(Combo1_, &QComboBox::textActivated, this, [this](const QString& t) { txtComport_->setText(t); });
    // Fires on every change, typed or set by code, so typing 12 passes through port 1 before port
    // 12.
    connect(txtComport_, &QLineEdit::textChanged, this, [this](const QString& t) { onComportChanged(t); });
    connect(cmbComDevice_, &PortDeviceBox::deviceChosen, this, &RigWindowFrame::onDeviceChosen);

    // The key is worked out at each toggle. ChangeMode, ChangeModeRTTYFSK and AddFrequency are
    // written bare, the others through windowKey or startMinimisedKey. The handlers also run when
    // Form_Load's setChecked changes a box, writing back the value just read.
    auto storeBox = [this](QCheckBox* box, std::function<QString()> key) {
        connect(box, &QCheckBox::toggled, this, [this, box, key](bool on) {
            SetINIValue(on ? "1" : "0", key(), QString::fromLatin1(traits_.section));
            (void)box;
        });
    };
    storeBox(chkStartMinimised_, [this] { return startMinimisedKey(traits_); });
    storeBox(chkEnableRTS_, [this] { return windowKey(traits_, "EnableRTS"); });
    storeBox(chkEnableDTR_, [this] { return windowKey(traits_, "EnableDTR"); });
    storeBox(chkChangeMode_, [] { return QStringLiteral("ChangeMode"); });
    storeBox(chkChangeModeRTTYFSK_, [] { return QStringLiteral("ChangeModeRTTYFSK"); });
    storeBox(chkStartRig_, [this] { return windowKey(traits_, "StartRig"); });
    storeBox(chkAddFrequency_, [] { return QStringLiteral("AddFrequency"); });
    connect(chkAddFrequency_, &QCheckBox::toggled, this, [this](bool on) {
        // The log frequency includes the transverter offset; switching off clears it to 0.
        context_.RigLogFreq = on ? freq_ + transverterOffset_ : 0;
    });
    // User and Remarks exclude each other. Checking Remarks unchecks User, whose handler then
    // stores "0", so the key records the choice either way.
    connect(chkRigAddDataUser_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            context_.RigAddDataToUser = true;
            chkRigAddDataRemarks_->setChecked(false);
        }
        setIni("RigAddDataUser", on ? "1" : "0");
    });
    connect(chkRigAddDataRemarks_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            context_.RigAddDataToUser = false;
            chkRigAddDataUser_->setChecked(false);
        }
    });
    // Icom #2's box hands its text over on activation only.
    if (traits_.index != 1)
        connect(TextRigAddData_, &QLineEdit::textChanged, this,
                [this](const QString& t) { context_.RigAddDataText = t; });
    connect(Baud_, &QComboBox::textActivated, this, [this](const QString& t) { setIni("Baud", t); });
    connect(cmbMemoryBank_, &QComboBox::textActivated, this,
            [this](const QString& t) { SetINIValue(t, memoryBankKey(traits_), traits_.section); });
    connect(txtOffset_, &QComboBox::textActivated, this, [this](const QString& t) { chooseTransverterOffset(t); });
    connect(chkDebug_, &QCheckBox::toggled, this, [this](bool on) {
        Text2_->clear();
        Text2_->setVisible(on);
        // Hiding the trace also shrinks the window; showing it leaves the size to the layout.
        traceTraffic(on);
        if (!on)
            resizewindow();
    });
    for (QWidget* display : std::initializer_list<QWidget*>{VFO_, txtMode_, OtherVFO_})
        display->installEventFilter(this);
    // A frequency the operator types into the display is handed on as the
    // rig's would be.
    connect(VFO_, &QLineEdit::textEdited, this, [this] { handOverFrequency(); });
    // Only the families with a VFOWindow_ have these, so each is tested for null.
    for (QWidget* display : std::initializer_list<QWidget*>{VFOWindow_, txtVFOAB_})
        if (display)
            display->installEventFilter(this);
}

void RigWindowFrame::Form_Load()
{
    // loading_ stays true until every stored value is in place and the context is told; it is
    // cleared before minimising and loadFinished.
    loading_ = true;
    const QString section = QString::fromLatin1(traits_.section);
    chkStartMinimised_->setChecked(TextToBoolean(GetINIValue(startMinimisedKey(traits_), section)));
    const int left = checkedNumber(ini("Rig_Left"), "5000", "Rig_Left").toInt();
    const int top = checkedNumber(ini("Rig_Top"), "1000", "Rig_Top").toInt();
    // The stored place is the frame's corner, title bar included.
    storedPlace_ = QPoint(Twips::toPixels(left), Twips::toPixels(top));
    moveFrameTo(this, storedPlace_);
    rigModelName_ = ini("RigType");
    rigModelId_ = ini("RigID");
    // 0 full, 1 small, anything else medium.
    Windowtype = checkedNumber(ini("SmallWindow"), "0", "SmallWindow").toInt();
    resizewindow();

    // The RTTY-change list from the log's modes, less the ones it never means.
    cmbModeList_->clear();
    // Modes are compared upper-cased, so a listed "cw" is skipped as well.
    static const QStringList skip{"A1A", "CW", "FM", "AM", "J3E", "SSB", "F3E"};
    if (services_.entry)
        for (const QString& m : services_.entry->modeListItems())
            if (!skip.contains(m.toUpper()))
                cmbModeList_->addItem(m);
    // The stored RTTY mode, "FSK" when none, stays chosen even when the log's
    // list lacks it; the hand-over tells when the log cannot take it.
    const QString chMode = ini("ChMode", "FSK").trimmed();
    // MatchFixedString without a case flag ignores case, so a stored "fsk" matches a listed "FSK"
    // and is not added twice.
    if (!chMode.isEmpty() && cmbModeList_->findText(chMode, Qt::MatchFixedString) < 0)
        cmbModeList_->addItem(chMode);
    cmbModeList_->setCurrentIndex(cmbModeList_->findText(chMode, Qt::MatchFixedString));

    // A start bank outside 0-18 is taken as 0, so no bank is shown empty.
    QString bank = GetINIValue(memoryBankKey(traits_), section).trimmed();
    bool bankOk = false;
    const int bankNr = bank.toInt(&bankOk);
    // For example, "19" or "x" shows bank 0.
    cmbMemoryBank_->setCurrentText(bankOk && bankNr >= 0 && bankNr <= 18 ? bank : QStringLiteral("0"));

    const QString baud = checkedNumber(ini("Baud"), "9600", "Baud");
    Baud_->setCurrentText(baud);
    // The transverter starts off whatever was stored; its menu is offered
    // when the stored offset is not 0.
    const QString offset = ini("IFOffset");
    txtOffset_->setCurrentText(offset.isEmpty() ? QStringLiteral("0") : offset);
    transverterOffset_ = 0;
    mnuTransvert_->setText("Transvert OFF");
    mnuTransvert_->setData(QString());
    transverterMenuWanted_ = offset.toDouble() != 0;
    mnuTransvert_->setVisible(transverterMenuWanted_);
    const QString rts = ini("EnableRTS");
    // RTS is checked when nothing is stored; DTR follows whatever TextToBoolean makes of the
    // stored text.
    chkEnableRTS_->setChecked(rts.isEmpty() ? true : TextToBoolean(rts));
    chkEnableDTR_->setChecked(TextToBoolean(ini("EnableDTR")));
    const QString stop = ini("StopBit", "1");
    // Any stored stop value other than "2" shows 1.
    cmbStopBit_->setCurrentText(stop == "2" ? "2" : "1");
    restoreLinkKeys();
    // The delay is checked as a real number, not an integer.
    DelayCycles_->setCurrentText(checkedNumber(ini("DelayValue"), "5000000", "DelayValue", false));
    // The port box's handler opens the port, as when the operator types it.
    txtComport_->setText(checkedNumber(ini("ComPort"), "1", "ComPort"));

    chkAddFrequency_->setChecked(TextToBoolean(GetINIValue("AddFrequency", section)));
    chkChangeMode_->setChecked(TextToBoolean(GetINIValue("ChangeMode", section)));
    chkChangeModeRTTYFSK_->setChecked(TextToBoolean(GetINIValue("ChangeModeRTTYFSK", section)));
    chkStartRig_->setChecked(TextToBoolean(ini("StartRig")));
    // Exactly one of User and Remarks is checked after loading, and the context matches it.
    if (TextToBoolean(ini("RigAddDataUser"))) {
        chkRigAddDataUser_->setChecked(true);
        context_.RigAddDataToUser = true;
        chkRigAddDataRemarks_->setChecked(false);
    } else {
        chkRigAddDataUser_->setChecked(false);
        chkRigAddDataRemarks_->setChecked(true);
        context_.RigAddDataToUser = false;
    }
    const QString data = ini("RigAddData");
    // An empty stored text leaves the box's current text in place.
    if (!data.isEmpty())
        TextRigAddData_->setText(data);
    context_.RigLogFreq = 0;
    // The rig database stays open with the window.
    memoryDb_ = std::make_unique<MemoryBank>(rigDatabasePath());
    askOverwrite();
    CurrentBank = 0;
    // Windows without a start bank go to bank 0 whatever the box shows.
    movememorybank(memoryTraits().startBank ? cmbMemoryBank_->currentText().toInt() : 0);
    watchKeys();
    resizewindow();
    context_.windowLoaded(this);
    loading_ = false;
    if (chkStartMinimised_->isChecked())
        setWindowState(Qt::WindowMinimized);
    loadFinished();
}

// "3" checks Com Port 3 and "13" checks Custom; both are stored, the device list is refreshed and
// the port opened. "abc" is only reported in lblInfo_.
void RigWindowFrame::onComportChanged(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (text.trimmed().isEmpty())
        return;
    if (ok && port >= 1 && port <= 8)
        optComPort_[port - 1]->setChecked(true);
    else if (ok && port > 8)
        optComPort_[8]->setChecked(true);
    if (!ok) {
        lblInfo_->setText(tr("Com port \"%1\" is no number").arg(text));
        return;
    }
    setIni("ComPort", text.trimmed());
    showPortDevices(port);
    setCommport(port);
}

void RigWindowFrame::onModeButton(const QString& caption)
{
    // The mode buttons do nothing while the port is closed.
    if (!portOpen())
        return;
    if (caption == QLatin1String("SSB"))
        SendMode(freq_ < 14 ? QStringLiteral("LSB") : QStringLiteral("USB"));
    else
        SendMode(caption);
}

// The step comes from chooseOffset or toggleTransverter and already carries the frequency, caption
// and menu state to show.
void RigWindowFrame::applyTransverter(const TransverterStep& step, bool retune)
{
    transverterOffset_ = step.offset;
    mnuTransvert_->setText(step.caption);
    mnuTransvert_->setData(step.on ? QStringLiteral("ON") : QString());
    mnuTransvert_->setVisible(step.menuVisible);
    transverterMenuWanted_ = step.menuVisible;
    if (!step.refused.isEmpty())
        lblInfo_->setText(step.refused);
    // The IF check first, then the display of rig frequency plus offset.
    const bool moved = step.freq != freq_;
    freq_ = step.freq;
    setVfoText(vfoDisplayText(freq_ + transverterOffset_));
    // The rig is always tuned with its own frequency, never with the sum.
    if (retune || moved) {
        beginSequence();
        sendFrequency();
        endSequence();
    }
}

void RigWindowFrame::chooseTransverterOffset(const QString& text)
{
    // No forced retune: the rig is sent a frequency only when the new offset moves freq_.
    applyTransverter(chooseOffset(text, freq_), false);
}

void RigWindowFrame::switchTransverter()
{
    // Every window retunes on the toggle, Icom #2 as well.
    applyTransverter(toggleTransverter(transverterOn(), txtOffset_->currentText(), freq_), true);
}

QString RigWindowFrame::vfoText() const { return VFO_->text(); }

void RigWindowFrame::setVfoText(const QString& text)
{
    VFO_->setText(text);
    handOverFrequency();
}

// A local EntryHandOver stands in when the window has no entry service, so VFOChange always has a
// target; handedOverBy records this window as the source.
void RigWindowFrame::handOverFrequency()
{
    if (stale_) {
        // A dead or silent rig's frequency is never the one to log.
        context_.RigFreq = 0;
        context_.RigLogFreq = 0;
        return;
    }
    EntryHandOver none;
    EntryHandOver& entry = services_.entry ? *services_.entry : none;
    const HandOverResult r =
        VFOChange(VFO_->text(), freq_, transverterOffset_, chkAddFrequency_->isChecked(), context_, entry);
    freq_ = r.freq;
    intTextBAND_->setText(r.bandText);
    context_.handedOverBy = traits_.index;
}

QString RigWindowFrame::offsetText() const { return txtOffset_->currentText(); }

bool RigWindowFrame::transverterOn() const
{
    // applyTransverter writes "ON" or an empty string; the match ignores case.
    return mnuTransvert_->data().toString().compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
}

void RigWindowFrame::paintDisplays(bool active)
{
    displaysActive_ = active;
    // Stale grey wins over both the active and the other colour.
    const QColor c = stale_ ? kStale : active ? kActive : kOther;
    const QString style = QStringLiteral("background: black; color: rgb(%1,%2,%3);").arg(c.red()).arg(c.green()).arg(c.blue());
    VFO_->setStyleSheet(style);
    txtMode_->setStyleSheet(style);
}

QString RigWindowFrame::rigDataText() const { return TextRigAddData_->text(); }

void RigWindowFrame::showFrequency(double mhz)
{
    // A report is the rig speaking: the display is current again.
    setStale(false);
    freq_ = ifCheckedFreq(mhz, transverterOffset_);
    setVfoText(vfoDisplayText(freq_ + transverterOffset_));
}

void RigWindowFrame::showMode(const QString& mode)
{
    // Every rig family's mode comes through here: junk from a damaged reply
    // or exchange file is told and goes no further.
    if (!isRigModeText(mode)) {
        lblInfo_->setText(tr("The rig's mode \"%1\" is no mode text: the mode stays \"%2\"")
                              .arg(shownRigText(mode), txtMode_->text()));
        return;
    }
    // An unchanged mode returns early, so repeated reports do not set the log's mode again.
    if (txtMode_->text() == mode)
        return;
    txtMode_->setText(mode);
    // The log's mode is set only while the entry's auto-date button is down.
    if (services_.entry && services_.entry->autoDateDown()) {
        const QString logged = ChangeMode(mode, chkChangeMode_->isChecked(), chkChangeModeRTTYFSK_->isChecked(),
                                          cmbModeList_->currentText());
        if (!logged.isEmpty() && !services_.entry->setModeListText(logged)) {
            // A list without the rig's mode name (a G station's A1A, J3E, FT8)
            // takes its emission designator, as "Mode Change" would; a list
            // with neither gets the rig's own mode. The QSO never goes without.
            const QString emission = ModeToEmission(logged);
            if (emission != logged && services_.entry->setModeListText(emission))
                lblInfo_->setText(tr("Mode \"%1\" logged as \"%2\" (the log's mode list has no \"%1\")")
                                      .arg(logged, emission));
            else if (rigModeMayJoinTheList(mode) && services_.entry->addModeListText(logged))
                lblInfo_->setText(tr("Mode \"%1\" added to the log's mode list").arg(logged));
            else
                lblInfo_->setText(tr("Mode \"%1\" is not in the log's mode list").arg(logged));
        }
    }
}

void RigWindowFrame::appendDebug(const QString& text)
{
    if (!chkDebug_->isChecked())
        return;
    // Past 2500 characters the trace is cleared outright rather than trimmed.
    if (Text2_->toPlainText().size() > 2500)
        Text2_->clear();
    Text2_->moveCursor(QTextCursor::End);
    Text2_->insertPlainText(text);
}

void RigWindowFrame::showPortError()
{
    // The full window with the port settings in view.
    Windowtype = 0;
    // The settings tab is shown only when the model box is hidden, so the two stay exclusive.
    if (!multiRigSettings_->isVisible())
        SettingsTab_->show();
    resizewindow();
}

QString RigWindowFrame::ini(const QString& stem, const QString& fallback) const
{
    const QString v = GetINIValue(windowKey(traits_, stem), QString::fromLatin1(traits_.section));
    // An empty stored value is treated like a missing one and gives the fallback.
    return v.isEmpty() ? fallback : v;
}

void RigWindowFrame::setIni(const QString& stem, const QString& value)
{
    SetINIValue(value, windowKey(traits_, stem), QString::fromLatin1(traits_.section));
}

void RigWindowFrame::setMenuCaption(const QString& caption)
{
    if (services_.setMenuCaption)
        services_.setMenuCaption(traits_.index, caption);
}

double RigWindowFrame::delayCycles() const
{
    bool ok = false;
    const double d = DelayCycles_->currentText().trimmed().toDouble(&ok);
    // The same 5000000 that Form_Load uses when the stored delay is bad.
    return ok ? d : 5000000;
}

QString RigWindowFrame::comPortText() const { return txtComport_->text(); }

bool RigWindowFrame::event(QEvent* e)
{
    // Activation is passed to the context only while it holds this window.
    if (e->type() == QEvent::WindowActivate && context_.window(traits_.index) == this)
        context_.activate(traits_.index);
    return QWidget::event(e);
}

void RigWindowFrame::storeKeysOnClose()
{
    // A minimised or maximised window keeps the position already stored.
    if (windowState() == Qt::WindowNoState) {
        // The frame's corner as the window manager put it, whatever Qt
        // knows yet of the frame: read back by Form_Load as that corner.
        const QPoint at = framePlace(this);
        setIni("Rig_Left", QString::number(qRound(Twips::fromPixels(at.x()))));
        setIni("Rig_Top", QString::number(qRound(Twips::fromPixels(at.y()))));
    }
    setIni("RigType", rigModelName_);
    setIni("RigID", rigModelId_);
    setIni("SmallWindow", QString::number(Windowtype));
    setIni("ChMode", cmbModeList_->currentText());
    setIni("Baud", Baud_->currentText());
    setIni("IFOffset", txtOffset_->currentText());
    setIni("StopBit", cmbStopBit_->currentText());
    setIni("DelayValue", DelayCycles_->currentText());
    setIni("RigAddData", TextRigAddData_->text());
    storeLinkKeys();
}

void RigWindowFrame::closeEvent(QCloseEvent* e)
{
    // The keys and memories are saved before the port is released and memoryDb_ is reset.
    storeKeysOnClose();
    saveMemoriesOnClose();
    context_.RigLogFreq = 0;
    context_.RigFreq = 0;
    context_.RigAddDataText.clear();
    releasePort();
    memoryDb_.reset();
    // Told here as well as in the destructor; the destructor tells it only if it still names this
    // window.
    context_.windowClosed(traits_.index);
    e->accept();
}

} // namespace qv::rig
