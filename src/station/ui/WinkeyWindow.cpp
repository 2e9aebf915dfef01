#include "station/ui/WinkeyWindow.h"

#include "platform/Named.h"
#include "platform/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

using namespace winkey;

namespace {
QString n(const char* s) { return QString::fromLatin1(s); }

const char* const kSend = "&S E N D";
const char* const kStop = "&S T O P";
const QColor kPink(255, 234, 232);

// A lamp already in its colour is left alone: the keyer reports every
// character, and a palette change (with the repaint it brings) for each would
// be the user-interface thread's main work while sending.
void paintLamp(QLabel* l, const QColor& c)
{
    if (l->palette().color(QPalette::Window) == c)
        return;
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
}

QSlider* slider(const QString& name, int lo, int hi, int value)
{
    auto* s = named(new QSlider(Qt::Horizontal), name);
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}
} // namespace

WinkeyWindow::WinkeyWindow(Entry entry, QWidget* parent) : QWidget(parent, Qt::Window), entry_(std::move(entry))
{
    setObjectName(n("frmWinkey"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(n("WinKey interface"));
    build();
    wire();
}

WinkeyWindow::~WinkeyWindow() = default;

void WinkeyWindow::build()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->setSpacing(4);
    Toolbar1_ = named(new QToolBar, n("Toolbar1"));
    const struct {
        const char* tip;
        bool toggle;
    } tools[11] = {{"Options/Settings", false}, {"Tune (Key Down)", true}, {"Clear Send Text", false},
                   {"Clear All Text", false},  {"Send Immediate", true},  {"Loop (Beacon Mode)", true},
                   {"Save current Winkey settings", false}, {"Send text file", false}, {"Key Output #1 ", true},
                   {"Key Output #2", true}, {"Contest Mode", true}};
    const char* const shortText[11] = {"Set", "Tune", "ClrS", "ClrA", "Imm", "Loop", "Save", "File", "K1", "K2", "Cont"};
    for (int i = 0; i < 11; ++i) {
        QAction* a = Toolbar1_->addAction(n(shortText[i]));
        a->setObjectName(n("Toolbar1_Button") + QString::number(i + 1));
        a->setToolTip(n(tools[i].tip));
        a->setCheckable(tools[i].toggle);
        buttons_[size_t(i)] = a;
    }
    buttons_[7]->setVisible(false);
    top->addWidget(Toolbar1_);
    Toolbar2_ = named(new QToolBar, n("Toolbar2"));
    for (int i = 0; i < 12; ++i) {
        QAction* a = Toolbar2_->addAction(QString());
        a->setObjectName(n("Toolbar2_Button") + QString::number(i + 1));
        memoryButtons_[size_t(i)] = a;
        connect(a, &QAction::triggered, this, [this, i] { sendMem(i + 1); });
    }
    top->addWidget(Toolbar2_);

    auto* speedRow = new QHBoxLayout;
    txtCWSpeed_ = named(new QLineEdit(n("15")), n("txtCWSpeed"));
    txtCWSpeed_->setMaximumWidth(50);
    CWSpeed_ = slider(n("CWSpeed"), 5, 99, 15);
    speedRow->addWidget(txtCWSpeed_);
    speedRow->addWidget(CWSpeed_, 1);
    speedRow->addWidget(new QLabel(n("WPM")));
    top->addLayout(speedRow);

    txtSend_ = named(new QLineEdit, n("txtSend"));
    txtSend_->installEventFilter(this);
    top->addWidget(txtSend_);
    txtReceive_ = named(new QPlainTextEdit, n("txtReceive"));
    txtReceive_->setReadOnly(true);
    txtReceive_->setMaximumBlockCount(500);
    top->addWidget(txtReceive_, 1);

    auto* buttons = new QHBoxLayout;
    Command1_ = named(new QPushButton(n(kSend)), n("Command1"));
    Command3_ = named(new QPushButton(n("&PAUSE")), n("Command3"));
    buttons->addWidget(Command1_);
    buttons->addWidget(Command3_);
    auto* lampRow = new QGridLayout;
    const char* const lampNames[4] = {"txD", "rxD", "bzy", "bk"};
    const int lampIndex[4] = {0, 1, 2, 4};
    for (int i = 0; i < 4; ++i) {
        lamps_[size_t(i)] = named(new QLabel, n("shpRXTXData_") + QString::number(lampIndex[i]));
        lamps_[size_t(i)]->setFixedSize(12, 12);
        lamps_[size_t(i)]->setAutoFillBackground(true);
        paintLamp(lamps_[size_t(i)], Qt::white);
        lampRow->addWidget(new QLabel(n(lampNames[i])), 0, i, Qt::AlignCenter);
        lampRow->addWidget(lamps_[size_t(i)], 1, i, Qt::AlignCenter);
    }
    buttons->addLayout(lampRow);
    top->addLayout(buttons);
    lblStatus_ = named(new QLabel(n("Winkey Status: Not Active")), n("lblStatus"));
    top->addWidget(lblStatus_);

    auto* macros = new QFormLayout;
    txtDXCallsign_ = named(new QLineEdit, n("txtDXCallsign"));
    txtDXName_ = named(new QLineEdit, n("txtDXName"));
    cmbRST_ = named(new QComboBox, n("cmbRST"));
    cmbRST_->setEditable(true);
    macros->addRow(n("DX Call  ($1)"), txtDXCallsign_);
    macros->addRow(n("DX Op ($N) "), txtDXName_);
    macros->addRow(n("RST ($2)"), cmbRST_);
    top->addLayout(macros);

    SSTab1_ = named(new QTabWidget, n("SSTab1"));
    buildPanel();
    SSTab1_->hide();
    top->addWidget(SSTab1_, 2);
    // Wide enough for both toolbars whole.
    const int toolbars = qMax(Toolbar1_->sizeHint().width(), Toolbar2_->sizeHint().width()) + 16;
    resize(qMax(Twips::toPixels(4420 + 1600), toolbars), Twips::toPixels(7480));
}

QWidget* WinkeyWindow::buildPanel()
{
    // Keyer
    auto* keyer = new QWidget;
    auto* kg = new QGridLayout(keyer);
    const char* const captions[4] = {"Weight", "Dit/Dah Ratio", "Paddle Sw/Pt", "Farnsworth"};
    for (int i = 0; i < 4; ++i) {
        txtSettings_[size_t(i)] = named(new QLineEdit(i == 3 ? n("0") : n("50")), n("txtSettings_") + QString::number(i));
        kg->addWidget(new QLabel(n(captions[i])), i, 0);
        kg->addWidget(txtSettings_[size_t(i)], i, 1);
    }
    auto* resetAll = named(new QPushButton(n("Reset All")), n("Command2"));
    kg->addWidget(resetAll, 4, 1);
    connect(resetAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 3; ++i)
            txtSettings_[size_t(i)]->setText(n("50"));
        txtSettings_[3]->setText(n("0"));
    });
    kg->setRowStretch(5, 1);
    SSTab1_->addTab(keyer, n("Keyer"));

    // Settings
    auto* set = new QWidget;
    auto* sg = new QVBoxLayout(set);
    chkContestSpacing_ = named(new QCheckBox(n("Reduced Word Spacing")), n("chkContestSpacing"));
    sg->addWidget(chkContestSpacing_);
    auto* pins = named(new QGroupBox(n("Map Output Pins")), n("fraMapPins"));
    auto* pg = new QVBoxLayout(pins);
    const char* const pinCaptions[4] = {"Pin 5 PTT", "Pin 5 Sidetone", "Pin 5 Deasserted - Pin 3 Key Output",
                                        "Pin 5 Key Output - Pin 3 Deasserted"};
    for (int i = 0; i < 4; ++i) {
        optPinAssign_[size_t(i)] = named(new QRadioButton(n(pinCaptions[i])), n("optPinAssign_") + QString::number(i));
        pg->addWidget(optPinAssign_[size_t(i)]);
        connect(optPinAssign_[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { link_.write(QByteArray(1, '\x09') + char(pinByte(i))); });
    }
    optPinAssign_[0]->setChecked(true);
    sg->addWidget(pins);
    auto* wk2 = named(new QGroupBox(n("Map Output WK2")), n("fraMapPinsWK2"));
    auto* wg = new QHBoxLayout(wk2);
    chkMapPinsWK2_[0] = named(new QCheckBox(n("PTT")), n("chkMapPinsWK2_0"));
    chkMapPinsWK2_[1] = named(new QCheckBox(n("Sidetone")), n("chkMapPinsWK2_1"));
    wg->addWidget(chkMapPinsWK2_[0]);
    wg->addWidget(chkMapPinsWK2_[1]);
    sg->addWidget(wk2);
    txtUserCallsign_ = named(new QLineEdit, n("txtUserCallsign"));
    auto* own = new QFormLayout;
    own->addRow(n("My Callsign ($0)"), txtUserCallsign_);
    sg->addLayout(own);
    chkTakecallsign_ = named(new QCheckBox(n("Take DX Callsign from log ($1)")), n("chkTakecallsign"));
    chkTakecallsign_->setChecked(true);
    chkAbreviateReports_ = named(new QCheckBox(n("Abbreviate report #9 = N, #0 = T")), n("chkAbreviateReports"));
    sg->addWidget(chkTakecallsign_);
    sg->addWidget(chkAbreviateReports_);
    sg->addStretch(1);
    SSTab1_->addTab(set, n("Settings"));

    // Options
    auto* opts = new QWidget;
    auto* og = new QGridLayout(opts);
    sldRange_ = slider(n("sldRange"), 5, 67, 12);
    txtPotMin_ = named(new QLineEdit, n("txtPotrange_0"));
    txtPotMax_ = named(new QLineEdit, n("txtPotrange_1"));
    txtPotMin_->setReadOnly(true);
    txtPotMax_->setReadOnly(true);
    og->addWidget(new QLabel(n("Speed Pot Range")), 0, 0);
    og->addWidget(sldRange_, 0, 1, 1, 2);
    og->addWidget(txtPotMin_, 1, 1);
    og->addWidget(txtPotMax_, 1, 2);
    sldSidetone_ = slider(n("sldSidetone"), 1, 10, 5);
    og->addWidget(new QLabel(n("Sidetone")), 2, 0);
    og->addWidget(sldSidetone_, 2, 1, 1, 2);
    const char* const modes[3] = {"Iambic 'A'", "Iambic 'B'", "Bug Key"};
    for (int i = 0; i < 3; ++i) {
        optIambicMode_[size_t(i)] = named(new QRadioButton(n(modes[i])), n("optIambicMode_") + QString::number(i));
        og->addWidget(optIambicMode_[size_t(i)], 3 + i, 0);
    }
    optIambicMode_[0]->setChecked(true);
    chkAutoSpace_ = named(new QCheckBox(n("Auto space")), n("chkAutoSpace"));
    chkDitDah_ = named(new QCheckBox(n("Dit/Dah store")), n("chkDitDah"));
    chkDitDah_->setChecked(true);
    og->addWidget(chkAutoSpace_, 3, 1);
    og->addWidget(chkDitDah_, 4, 1);
    auto* paddles = new QWidget;
    auto* pl = new QHBoxLayout(paddles);
    pl->setContentsMargins(0, 0, 0, 0);
    optPaddles_[0] = named(new QRadioButton(n("Normal")), n("optPaddles_0"));
    optPaddles_[1] = named(new QRadioButton(n("Reverse")), n("optPaddles_1"));
    optPaddles_[0]->setChecked(true);
    pl->addWidget(optPaddles_[0]);
    pl->addWidget(optPaddles_[1]);
    og->addWidget(paddles, 6, 0, 1, 3);
    og->setRowStretch(7, 1);
    SSTab1_->addTab(opts, n("Options"));

    // Memories
    for (int page = 0; page < 3; ++page) {
        auto* mem = new QWidget;
        auto* mg = new QGridLayout(mem);
        for (int r = 0; r < 4; ++r) {
            const int i = page * 4 + r;
            txtTag_[size_t(i)] = named(new QLineEdit, n("txtTag_") + QString::number(i));
            txtTag_[size_t(i)]->setMaximumWidth(50);
            txtMemory_[size_t(i)] = named(new QLineEdit, n("txtMemory_") + QString::number(i));
            mg->addWidget(new QLabel(n("M") + QString::number(i)), r, 0);
            mg->addWidget(txtTag_[size_t(i)], r, 1);
            mg->addWidget(txtMemory_[size_t(i)], r, 2);
            connect(txtTag_[size_t(i)], &QLineEdit::textChanged, this,
                    [this, i](const QString& t) { memoryButtons_[size_t(i)]->setText(t); });
            connect(txtMemory_[size_t(i)], &QLineEdit::textChanged, this,
                    [this, i](const QString& t) { memoryButtons_[size_t(i)]->setToolTip(t); });
        }
        auto* legend = named(new QLabel(n("$0 my call  $1 his call  $2 his rpt\nBT '='  SK/VA '>'  AR '<'  AS '['  KN ':'")), n("lblProsigns_") + QString::number(page));
        mg->addWidget(legend, 4, 0, 1, 3);
        mg->setRowStretch(5, 1);
        const char* const titles[3] = {"Mem 0-3", "Mem. 4-7", "Mem 8-11"};
        SSTab1_->addTab(mem, n(titles[page]));
    }

    // Com Port
    auto* com = new QWidget;
    auto* cf = new QFormLayout(com);
    cmbCommPort_ = named(new QComboBox, n("cmbCommPort"));
    for (int i = 1; i <= 30; ++i)
        cmbCommPort_->addItem(QString::number(i));
    cf->addRow(n("Winkey Com Port"), cmbCommPort_);
    SSTab1_->addTab(com, n("Com Port"));

    // PTT
    auto* ptt = new QWidget;
    auto* tf = new QFormLayout(ptt);
    sldPTTLead_ = slider(n("sldPTTLead"), 0, 250, 0);
    sldPTTTail_ = slider(n("sldPTTTail"), 0, 250, 0);
    tf->addRow(n("Lead"), sldPTTLead_);
    tf->addRow(n("Tail"), sldPTTTail_);
    SSTab1_->addTab(ptt, n("PTT"));

    // Advanced
    auto* adv = new QWidget;
    auto* af = new QFormLayout(adv);
    chkPauseBeforeLoop_ = named(new QCheckBox(n("Pause Before Loop")), n("chkPauseBeforeLoop"));
    txtPausePeriod_ = named(new QLineEdit(n("5")), n("txtPausePeriod"));
    af->addRow(chkPauseBeforeLoop_, txtPausePeriod_);
    chkPaddleEcho_ = named(new QCheckBox(n("Paddle Echo ON")), n("chkPaddleEcho"));
    chkPaddleEcho_->setChecked(true);
    af->addRow(chkPaddleEcho_);
    sldPotAdjust_ = slider(n("sldPotAdjust"), 100, 257, 127);
    af->addRow(n("Speed Pot Align"), sldPotAdjust_);
    ChkEchoBack_ = named(new QCheckBox(n("Character Echo ON")), n("ChkEchoBack"));
    ChkEchoBack_->setChecked(true);
    af->addRow(ChkEchoBack_);
    SSTab1_->addTab(adv, n("Advanced"));

    // Hardware
    auto* hw = new QWidget;
    auto* hl = new QVBoxLayout(hw);
    OptWinkeyType_[0] = named(new QRadioButton(n("Winkey 1")), n("OptWinkeyType_0"));
    OptWinkeyType_[1] = named(new QRadioButton(n("Winkey 2")), n("OptWinkeyType_1"));
    OptWinkeyType_[0]->setChecked(true);
    hl->addWidget(OptWinkeyType_[0]);
    hl->addWidget(OptWinkeyType_[1]);
    hl->addStretch(1);
    SSTab1_->addTab(hw, n("Hardware"));

    // Contest
    auto* contest = new QWidget;
    auto* cg = new QFormLayout(contest);
    const char* const contestCaptions[4] = {"Send after Log Callsign + ENTER", "Send after log END button",
                                            "Send for Duplicate", ""};
    for (int i = 0; i < 4; ++i) {
        txtContest_[size_t(i)] = named(new QLineEdit, n("txtContest_") + QString::number(i));
        if (i < 3)
            cg->addRow(n(contestCaptions[i]), txtContest_[size_t(i)]);
        else
            txtContest_[3]->hide();
    }
    chkContest_ = named(new QCheckBox(n("Enable Contest Parameters")), n("chkContest"));
    chkContest_->setToolTip(n("Sends 5NN not 599 Etc"));
    chkSpeedSend_ = named(new QCheckBox(n("Enable Speed Send @")), n("chkSpeedSend"));
    txtSpeedSend_ = named(new QLineEdit(n("40")), n("txtSpeedSend"));
    chkAllowDuplicate_ = named(new QCheckBox(n("Allow Duplicate QSO")), n("chkAllowDuplicate"));
    cg->addRow(chkContest_);
    cg->addRow(chkSpeedSend_, txtSpeedSend_);
    cg->addRow(chkAllowDuplicate_);
    SSTab1_->addTab(contest, n("Contest"));

    auto* autostart = new QWidget;
    auto* asl = new QVBoxLayout(autostart);
    chkAutostart_ = named(new QCheckBox(n("Auto Start Winkey on start-up")), n("chkAutostart"));
    asl->addWidget(chkAutostart_);
    asl->addStretch(1);
    SSTab1_->addTab(autostart, n("Auto Start"));
    return SSTab1_;
}

void WinkeyWindow::wire()
{
    Timer4_.setTimerType(Qt::PreciseTimer);
    connect(&Timer4_, &QTimer::timeout, this, &WinkeyWindow::characterStep);
    connect(&Timer5_, &QTimer::timeout, this, &WinkeyWindow::feedStep);
    Timer1_.setSingleShot(true);
    connect(&Timer1_, &QTimer::timeout, this, [this] { feed_.restartLoop(); });
    flash_.setSingleShot(true);
    connect(&flash_, &QTimer::timeout, this, [this] {
        if (flashLamp_ >= 0)
            paintLamp(lamps_[size_t(flashLamp_)], Qt::white);
    });
    connect(&link_, &WinkeyLink::changed, this, [this] {
        setWindowTitle(link_.caption());
        lblStatus_->setText(link_.statusText());
        // A line that went away ends the sending: the send box is the operator's again.
        if (!link_.portOpen() && sending()) {
            allSTOP(true, false);
            Command1_->setText(n(kSend));
        }
    });
    connect(&link_, &WinkeyLink::portFailed, this, [this] {
        SSTab1_->show();
        SSTab1_->setCurrentIndex(6);
    });
    connect(&link_, &WinkeyLink::status, this, &WinkeyWindow::status);
    connect(Command1_, &QPushButton::clicked, this, &WinkeyWindow::sendClicked);
    connect(Command3_, &QPushButton::clicked, this, &WinkeyWindow::pauseClicked);

    connect(txtCWSpeed_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!link_.portOpen())
            return;
        const int v = t.toInt();
        if (v >= 5) {
            const QSignalBlocker block(CWSpeed_);
            CWSpeed_->setValue(v);
            writeChange(Setting::Speed, v);
        }
        speedChange(t);
    });
    connect(CWSpeed_, &QSlider::valueChanged, this, [this](int v) { txtCWSpeed_->setText(QString::number(v)); });
    const Setting boxes[4] = {Setting::Weight, Setting::DitDahRatio, Setting::Switchpoint, Setting::Farnsworth};
    for (int i = 0; i < 4; ++i)
        connect(txtSettings_[size_t(i)], &QLineEdit::textChanged, this, [this, s = boxes[i]](const QString& t) {
            if (t.trimmed() != QLatin1String("0"))
                writeChange(s, t.toInt());
        });
    connect(sldSidetone_, &QSlider::valueChanged, this, [this](int v) { writeChange(Setting::Sidetone, v); });
    auto ptt = [this] {
        link_.write(QByteArray(1, '\x04') + char(sldPTTLead_->value()) + char(sldPTTTail_->value()));
    };
    connect(sldPTTLead_, &QSlider::valueChanged, this, ptt);
    connect(sldPTTTail_, &QSlider::valueChanged, this, ptt);
    connect(sldRange_, &QSlider::valueChanged, this, &WinkeyWindow::SetPotRange);
    connect(sldPotAdjust_, &QSlider::valueChanged, this, &WinkeyWindow::SetPotRange);
    auto mode = [this] { writeChange(Setting::Mode, modeByte()); };
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{chkContestSpacing_, chkAutoSpace_, ChkEchoBack_,
                                                                      chkPaddleEcho_, optIambicMode_[0], optIambicMode_[1],
                                                                      optIambicMode_[2], optPaddles_[0], optPaddles_[1]})
        connect(b, &QAbstractButton::clicked, this, mode);
    auto wk2Pins = [this] {
        if (OptWinkeyType_[1]->isChecked())
            link_.write(QByteArray(1, '\x09') +
                        char(pinByteWK2(chkMapPinsWK2_[0]->isChecked(), chkMapPinsWK2_[1]->isChecked(),
                                        buttons_[8]->isChecked(), buttons_[9]->isChecked())));
    };
    connect(chkMapPinsWK2_[0], &QCheckBox::clicked, this, wk2Pins);
    connect(chkMapPinsWK2_[1], &QCheckBox::clicked, this, wk2Pins);
    connect(buttons_[8], &QAction::triggered, this, [this, wk2Pins] {
        buttons_[8]->setChecked(true);
        buttons_[9]->setChecked(false);
        wk2Pins();
    });
    connect(buttons_[9], &QAction::triggered, this, [this, wk2Pins] {
        buttons_[9]->setChecked(true);
        buttons_[8]->setChecked(false);
        wk2Pins();
    });
    for (int i = 0; i < 2; ++i)
        connect(OptWinkeyType_[size_t(i)], &QRadioButton::clicked, this, [this] {
            const bool wk2 = OptWinkeyType_[1]->isChecked();
            findChild<QWidget*>(n("fraMapPins"))->setVisible(!wk2);
            findChild<QWidget*>(n("fraMapPinsWK2"))->setVisible(wk2);
            buttons_[8]->setVisible(wk2);
            buttons_[9]->setVisible(wk2);
            if (windowLoaded_)
                openPort();
        });
    connect(cmbCommPort_, &QComboBox::activated, this, [this] {
        cmbCommPort_->setCurrentText(keyerPortText(cmbCommPort_->currentText()));
        if (!applying_)
            openPort();
    });
    connect(chkContest_, &QCheckBox::clicked, this, [this](bool on) {
        chkContestSpacing_->setChecked(on);
        chkAbreviateReports_->setChecked(on);
        chkTakecallsign_->setChecked(true);
        writeChange(Setting::Mode, modeByte());
    });

    // The toolbar.
    connect(buttons_[0], &QAction::triggered, this, [this] { SSTab1_->setVisible(!SSTab1_->isVisible()); });
    connect(buttons_[1], &QAction::toggled, this, [this](bool down) {
        link_.write(QByteArray(1, '\x0B') + char(down ? 1 : 0));
        if (down)
            QTimer::singleShot(5000, this, [this] {
                if (buttons_[1]->isChecked())
                    buttons_[1]->setChecked(false);
            });
    });
    connect(buttons_[2], &QAction::triggered, this, [this] {
        txtSend_->clear();
        allSTOP(true, false);
    });
    connect(buttons_[3], &QAction::triggered, this, [this] {
        allSTOP(true, false);
        clearSendAndReceive();
    });
    connect(buttons_[4], &QAction::toggled, this, [this](bool down) {
        if (!link_.portOpen())
            return;
        if (down) {
            feed_.putBack(QString::fromLatin1(link_.takeBack()));
            allSTOP(false, false);
            Command1_->setText(n(kStop));
            buttons_[5]->setChecked(false);
        } else {
            txtSend_->setText(txtSend_->text() + QLatin1Char(' '));
            feed_.continueAfter(int(txtSend_->text().size()));
        }
        txtSend_->setFocus();
        txtSend_->end(false);
    });
    connect(buttons_[5], &QAction::triggered, this, [this] { buttons_[4]->setChecked(false); });
    connect(buttons_[6], &QAction::triggered, this, [this] {
        gatherSettings();
        settings_.write(!isMinimized() && !isMaximized());
    });
    connect(buttons_[10], &QAction::toggled, this, [this](bool down) {
        if (down)
            clearSendAndReceive();
        chkContest_->setChecked(down);
        chkContest_->clicked(down);
        sendClicked();
    });
    connect(txtSend_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (buttons_[4]->isChecked()) {
            Command1_->setText(n(kStop));
            return;
        }
        if (t.size() > 1 && sending())
            allSTOP(false, false);
        else if (t.isEmpty())
            allSTOP(true, false);
    });
    for (QLineEdit* e : {txtDXCallsign_, txtUserCallsign_})
        connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
            if (t != t.toUpper()) {
                const int at = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(at);
            }
        });
    // The window sees every key before its controls do.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool WinkeyWindow::sending() const { return Command1_->text() == QLatin1String(kStop); }

void WinkeyWindow::Form_Load()
{
    windowLoaded_ = false;
    applying_ = true;
    settings_ = KeyerSettings::read();
    applySettings();
    applying_ = false;
    SetPotRange();
    speedChange(txtCWSpeed_->text());
    openPort();
    buttons_[settings_.keyOut2 ? 9 : 8]->setChecked(true);
    windowLoaded_ = true;
    allSTOP(true, false);
}

void WinkeyWindow::applySettings()
{
    const KeyerSettings& s = settings_;
    move(Twips::toPixels(s.left), Twips::toPixels(s.top));
    CWSpeed_->setValue(qBound(5, s.speed, 99));
    txtCWSpeed_->setText(QString::number(s.speed));
    OptWinkeyType_[s.wk2 ? 1 : 0]->setChecked(true);
    findChild<QWidget*>(n("fraMapPins"))->setVisible(!s.wk2);
    findChild<QWidget*>(n("fraMapPinsWK2"))->setVisible(s.wk2);
    buttons_[8]->setVisible(s.wk2);
    buttons_[9]->setVisible(s.wk2);
    cmbCommPort_->setCurrentText(s.comport);
    for (int i = 0; i < 4; ++i)
        txtSettings_[size_t(i)]->setText(s.settings[size_t(i)]);
    optPaddles_[s.paddleReverse ? 1 : 0]->setChecked(true);
    if (s.bug)
        optIambicMode_[2]->setChecked(true);
    else if (s.iambicB)
        optIambicMode_[1]->setChecked(true);
    else
        optIambicMode_[0]->setChecked(true);
    chkDitDah_->setChecked(s.ditdah);
    chkAutoSpace_->setChecked(s.autospace);
    chkContestSpacing_->setChecked(s.contestSpacing);
    ChkEchoBack_->setChecked(s.echoBack);
    chkPaddleEcho_->setChecked(s.paddleEcho);
    sldPTTLead_->setValue(s.pttLead);
    sldPTTTail_->setValue(s.pttTail);
    sldPotAdjust_->setValue(s.potAdjust);
    sldRange_->setValue(s.potMin);
    sldSidetone_->setValue(s.sidetone);
    for (int i = 0; i < 4; ++i)
        if (s.pinMap[size_t(i)])
            optPinAssign_[size_t(i)]->setChecked(true);
    for (int i = 0; i < 12; ++i) {
        txtTag_[size_t(i)]->setText(s.tags[size_t(i)]);
        txtMemory_[size_t(i)]->setText(s.memories[size_t(i)]);
    }
    QString own = entry_.operatorCallsign ? entry_.operatorCallsign() : QString();
    if (s.keyCallsignPresent) {
        const QString station = entry_.stationCallsign ? entry_.stationCallsign() : QString();
        own = station.isEmpty() ? s.keyCallsign : station;
    }
    txtUserCallsign_->setText(own.toUpper());
    chkTakecallsign_->setChecked(s.takeCallsign);
    chkAbreviateReports_->setChecked(s.abbreviate);
    chkPauseBeforeLoop_->setChecked(s.loopPause);
    txtPausePeriod_->setText(s.loopPausePeriod);
    chkAutostart_->setChecked(s.autostart);
    chkMapPinsWK2_[0]->setChecked(s.wk2Ptt);
    chkMapPinsWK2_[1]->setChecked(s.wk2Sidetone);
    for (int i = 0; i < 3; ++i)
        txtContest_[size_t(i)]->setText(s.contest[size_t(i)]);
    chkSpeedSend_->setChecked(s.speedSend);
    chkAllowDuplicate_->setChecked(s.allowDuplicate);
    txtSpeedSend_->setText(s.speedSendSpeed);
    buttons_[4]->setChecked(s.sendImmediate);
    cmbRST_->addItems({n("599"), n("589"), n("579"), n("569"), n("559"), n("449"), n("339")});
}

void WinkeyWindow::gatherSettings()
{
    KeyerSettings& s = settings_;
    s.left = qRound(Twips::fromPixels(x()));
    s.top = qRound(Twips::fromPixels(y()));
    s.speed = CWSpeed_->value();
    s.comport = cmbCommPort_->currentText();
    for (int i = 0; i < 4; ++i)
        s.settings[size_t(i)] = txtSettings_[size_t(i)]->text();
    s.paddleReverse = optPaddles_[1]->isChecked();
    s.iambicA = optIambicMode_[0]->isChecked();
    s.iambicB = optIambicMode_[1]->isChecked();
    s.bug = optIambicMode_[2]->isChecked();
    s.ditdah = chkDitDah_->isChecked();
    s.autospace = chkAutoSpace_->isChecked();
    s.contestSpacing = chkContestSpacing_->isChecked();
    s.echoBack = ChkEchoBack_->isChecked();
    s.paddleEcho = chkPaddleEcho_->isChecked();
    s.potAdjust = sldPotAdjust_->value();
    s.potMin = sldRange_->value();
    s.sidetone = sldSidetone_->value();
    for (int i = 0; i < 4; ++i)
        s.pinMap[size_t(i)] = optPinAssign_[size_t(i)]->isChecked();
    s.pttLead = sldPTTLead_->value();
    s.pttTail = sldPTTTail_->value();
    for (int i = 0; i < 12; ++i) {
        s.tags[size_t(i)] = txtTag_[size_t(i)]->text();
        s.memories[size_t(i)] = txtMemory_[size_t(i)]->text();
    }
    s.keyCallsign = txtUserCallsign_->text();
    s.takeCallsign = chkTakecallsign_->isChecked();
    s.abbreviate = chkAbreviateReports_->isChecked();
    s.loopPause = chkPauseBeforeLoop_->isChecked();
    s.loopPausePeriod = txtPausePeriod_->text();
    s.autostart = chkAutostart_->isChecked();
    s.wk2 = OptWinkeyType_[1]->isChecked();
    s.wk2Ptt = chkMapPinsWK2_[0]->isChecked();
    s.wk2Sidetone = chkMapPinsWK2_[1]->isChecked();
    s.keyOut2 = buttons_[9]->isChecked();
    s.sendImmediate = buttons_[4]->isChecked();
    for (int i = 0; i < 3; ++i)
        s.contest[size_t(i)] = txtContest_[size_t(i)]->text();
    s.speedSend = chkSpeedSend_->isChecked();
    s.speedSendSpeed = txtSpeedSend_->text();
    s.allowDuplicate = chkAllowDuplicate_->isChecked();
}

int WinkeyWindow::modeByte() const
{
    ModeBoxes b;
    b.contestSpacing = chkContestSpacing_->isChecked();
    b.autoSpace = chkAutoSpace_->isChecked();
    b.echoBack = ChkEchoBack_->isChecked();
    b.paddlesReverse = optPaddles_[1]->isChecked();
    b.keyer = optIambicMode_[1]->isChecked()   ? ModeBoxes::Keyer::IambicB
              : optIambicMode_[2]->isChecked() ? ModeBoxes::Keyer::Bug
                                               : ModeBoxes::Keyer::IambicA;
    b.paddleEcho = chkPaddleEcho_->isChecked();
    return setModeByte(b);
}

WinkeySetup WinkeyWindow::setup() const
{
    WinkeySetup s;
    s.wk2 = OptWinkeyType_[1]->isChecked();
    s.speed = txtCWSpeed_->text().toInt();
    s.weight = txtSettings_[0]->text().toInt();
    s.ratio = txtSettings_[1]->text().toInt();
    s.switchpoint = txtSettings_[2]->text().toInt();
    s.farnsworth = txtSettings_[3]->text().toInt();
    s.sidetone = sldSidetone_->value();
    s.mode = modeByte();
    s.pinOption = -1;
    for (int i = 0; i < 4; ++i)
        if (optPinAssign_[size_t(i)]->isChecked())
            s.pinOption = i;
    return s;
}

void WinkeyWindow::openPort() { link_.setCommport(cmbCommPort_->currentText().toInt(), setup()); }

void WinkeyWindow::writeChange(Setting s, int value)
{
    if (const std::optional<QByteArray> b = changeBytes(s, value))
        link_.write(*b);
}

void WinkeyWindow::SetPotRange()
{
    if (sldRange_->value() == 0)
        sldRange_->setValue(5);
    const int least = sldRange_->value();
    txtPotMin_->setText(QString::number(least));
    txtPotMax_->setText(QString::number(least + 32));
    CWSpeed_->setRange(least, least + 32);
    txtCWSpeed_->setText(QString::number(CWSpeed_->value()));
    QByteArray b(1, '\x05');
    b.append(char(least));
    b.append(char(32));
    b.append(char(sldPotAdjust_->value() & 0xFF));
    link_.write(b);
}

void WinkeyWindow::speedChange(const QString& speed)
{
    const int ms = characterInterval(speed);
    Timer4_.setInterval(ms);
    Timer5_.setInterval(2 * ms);
}

void WinkeyWindow::blink(int lamp, const QColor& colour)
{
    if (flashLamp_ >= 0 && flashLamp_ != lamp && flash_.isActive())
        paintLamp(lamps_[size_t(flashLamp_)], Qt::white);
    flashLamp_ = lamp;
    paintLamp(lamps_[size_t(lamp)], colour);
    flash_.start(300);
}

void WinkeyWindow::status(const Status& s)
{
    if (!flash_.isActive())
        blink(1, QColor(0, 255, 0));
    switch (s.kind) {
    case Status::Kind::Echo:
        txtReceive_->moveCursor(QTextCursor::End);
        txtReceive_->insertPlainText(s.echo);
        txtReceive_->verticalScrollBar()->setValue(txtReceive_->verticalScrollBar()->maximum());
        paintLamp(lamps_[0], Qt::white);
        break;
    case Status::Kind::Pot:
        txtCWSpeed_->setText(QString::number(s.pot + txtPotMin_->text().toInt()));
        break;
    case Status::Kind::Idle: {
        paintLamp(lamps_[2], Qt::white);
        // The send lamp goes white unless the next character is on its way
        // (then it stays red rather than flicker white and red again).
        bool keying = false;
        if (sending()) {
            feedStep();
            if (s.keyedAhead) {
                keying = true;
                blink(0, QColor(255, 0, 0));
                keyAhead();
            } else if (characterStep()) {
                keying = true;
                // The keyer asked before the next character was there: it takes
                // them faster than this window hands them over, so more wait.
                aheadDepth_ = std::min(2 * aheadDepth_, kMostAhead);
                keyAhead();
            }
        }
        if (!keying)
            paintLamp(lamps_[0], Qt::white);
        break;
    }
    case Status::Kind::BreakIn:
        paintLamp(lamps_[3], QColor(0, 255, 0));
        break;
    case Status::Kind::Busy:
        paintLamp(lamps_[2], QColor(0, 255, 0));
        break;
    case Status::Kind::BusyBreakIn:
        paintLamp(lamps_[3], QColor(0, 255, 0));
        Command1_->setText(n(kSend));
        allSTOP(true, false);
        break;
    case Status::Kind::Nothing:
        break;
    }
}

MacroSources WinkeyWindow::sources()
{
    MacroSources s = entry_.sources ? entry_.sources() : MacroSources();
    s.userCallsign = txtUserCallsign_->text();
    s.dxCallsign = txtDXCallsign_->text();
    s.dxName = txtDXName_->text();
    s.rst = cmbRST_->currentText();
    s.takeCallsign = chkTakecallsign_->isChecked();
    s.speedSend = chkSpeedSend_->isChecked();
    s.speedSendSpeed = txtSpeedSend_->text().toInt();
    s.contestParameters = chkContest_->isChecked();
    s.abbreviate = chkAbreviateReports_->isChecked();
    return s;
}

void WinkeyWindow::feedStep()
{
    KeyerFeed::Context c;
    c.sendBox = txtSend_->text();
    c.loop = buttons_[5]->isChecked();
    c.pauseBeforeLoop = chkPauseBeforeLoop_->isChecked();
    c.expand = [this](const QString& word) {
        MacroSources s = sources();
        const QString out = ProcessSendString(word, s);
        if (txtDXCallsign_->text() != s.dxCallsign)
            txtDXCallsign_->setText(s.dxCallsign);
        return out;
    };
    if (feed_.feedStep(c) == KeyerFeed::LoopStart::AfterPause && !Timer1_.isActive())
        Timer1_.start(txtPausePeriod_->text().toInt() * 1000);
}

bool WinkeyWindow::characterStep()
{
    if (!link_.portOpen() || buttons_[4]->isChecked())
        return false;
    // The next character leaves now: the first one handed ahead, else the feed's.
    QByteArray ahead = link_.takeBack();
    QByteArray now = ahead.left(1);
    ahead.remove(0, 1);
    if (now.isEmpty())
        if (const std::optional<QChar> c = feed_.characterStep())
            now = QByteArray(1, char(c->unicode() & 0xFF));
    if (!now.isEmpty()) {
        link_.write(now);
        blink(0, QColor(255, 0, 0));
    }
    link_.keyAhead(ahead);
    keyAhead();
    return !now.isEmpty();
}

void WinkeyWindow::keyAhead()
{
    // Characters wait on the line for the keyer's next idle reports, so that
    // each report is answered at once from the line's own thread: two, more
    // for a keyer that asks faster than the window hands them over.
    if (!link_.portOpen() || buttons_[4]->isChecked() || !sending())
        return;
    while (link_.ahead() < aheadDepth_) {
        if (feed_.buffer().isEmpty())
            feedStep();
        const std::optional<QChar> c = feed_.characterStep();
        if (!c)
            break;
        link_.keyAhead(QByteArray(1, char(c->unicode() & 0xFF)));
    }
}

void WinkeyWindow::allSTOP(bool stop, bool pause)
{
    if (!stop) {
        feedStep();
        Timer4_.start();
        Timer5_.start();
        QPalette p = txtSend_->palette();
        p.setColor(QPalette::Base, kPink);
        txtSend_->setPalette(p);
        return;
    }
    Timer4_.stop();
    Timer5_.stop();
    Timer1_.stop();
    // Characters handed ahead that did not leave: back to the feed for a pause.
    const QByteArray ahead = link_.takeBack();
    if (pause)
        feed_.putBack(QString::fromLatin1(ahead));
    aheadDepth_ = kLeastAhead;
    feed_.stop(pause);
    txtSend_->setPalette(QPalette());
}

void WinkeyWindow::sendClicked()
{
    if (!link_.portOpen())
        return;
    if (!sending()) {
        allSTOP(false, false);
        Command1_->setText(n(kStop));
    } else {
        allSTOP(true, false);
        link_.write(clearBuffer());
        Command1_->setText(n(kSend));
        Command3_->setText(n("&PAUSE"));
    }
    if (buttons_[4]->isChecked()) {
        txtSend_->setFocus();
        txtSend_->end(false);
    }
}

void WinkeyWindow::pauseClicked()
{
    if (!link_.portOpen())
        return;
    if (Command3_->text() == QLatin1String("&PAUSE")) {
        allSTOP(true, true);
        link_.write(QByteArray("\x06\x01", 2));
        Command3_->setText(n("&CONT."));
    } else {
        allSTOP(false, false);
        Command3_->setText(n("&PAUSE"));
        link_.write(QByteArray("\x06\x00", 2));
    }
}

void WinkeyWindow::sendMem(int number)
{
    if (number < 1 || number > 12)
        return;
    const QString memory = txtMemory_[size_t(number - 1)]->text();
    QString box = txtSend_->text();
    if (!box.isEmpty() && !box.endsWith(QLatin1Char(' ')))
        box += QLatin1Char(' ');
    txtSend_->setText(box + memory + QLatin1Char(' '));
    txtSend_->end(false);
    if (buttons_[4]->isChecked() && link_.portOpen()) {
        MacroSources s = sources();
        link_.write((ProcessSendString(memory, s) + QLatin1Char(' ')).toLatin1());
    }
}

void WinkeyWindow::sendtext(const QString& text, int option)
{
    if (!link_.portOpen())
        return;
    Command1_->setText(n(kStop));
    allSTOP(false, false);
    MacroSources s = sources();
    link_.write(winkey::sendtext(text, option, s));
    if (txtDXCallsign_->text() != s.dxCallsign)
        txtDXCallsign_->setText(s.dxCallsign);
}

void WinkeyWindow::setDXCallsign(const QString& call) { txtDXCallsign_->setText(call.toUpper()); }
void WinkeyWindow::setReport(const QString& report) { cmbRST_->setCurrentText(QString(report).remove(QLatin1Char(' '))); }

void WinkeyWindow::clearSendAndReceive()
{
    txtSend_->clear();
    txtReceive_->clear();
}

void WinkeyWindow::stopAndClear()
{
    allSTOP(true, false);
    link_.write(clearBuffer());
    txtSend_->clear();
    txtDXCallsign_->clear();
    Command1_->setText(n(kSend));
}

bool WinkeyWindow::contestMode() const { return buttons_[10]->isChecked(); }
QString WinkeyWindow::contestText(int i) const { return i >= 0 && i < 3 ? txtContest_[size_t(i)]->text() : QString(); }
bool WinkeyWindow::allowDuplicate() const { return chkAllowDuplicate_->isChecked(); }

bool WinkeyWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == this || isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        auto* k = static_cast<QKeyEvent*>(event);
        const int key = k->key();
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
            sendMem(key - Qt::Key_F1 + 1);
            return true;
        }
        if (key == Qt::Key_Escape) {
            if (entry_.focusLog)
                entry_.focusLog();
            return true;
        }
        if (k->modifiers() & Qt::AltModifier) {
            if (key == Qt::Key_P) {
                pauseClicked();
                return true;
            }
            if (key == Qt::Key_C) {
                clearSendAndReceive();
                return true;
            }
            if (key == Qt::Key_Delete) {
                allSTOP(true, false);
                link_.write(clearBuffer());
                Command1_->setText(n(kSend));
                return true;
            }
        }
        if (key == Qt::Key_Shift && (k->modifiers() & Qt::ControlModifier)) {
            stopAndClear();
            return true;
        }
        if (watched == txtSend_) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                txtSend_->insert(n(" "));
                return true;
            }
            if (!buttons_[4]->isChecked()) {
                // What the feed has taken cannot be changed.
                const int caret = txtSend_->cursorPosition();
                const int taken = feed_.sentCount();
                if ((key == Qt::Key_Backspace && caret <= taken) || (key != Qt::Key_Backspace && caret < taken))
                    return true;
            } else if (!k->text().isEmpty() && link_.portOpen()) {
                link_.write(k->text().toUpper().toLatin1());
            }
            if (!k->text().isEmpty() && k->text() != k->text().toUpper()) {
                txtSend_->insert(k->text().toUpper());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WinkeyWindow::closeEvent(QCloseEvent* event)
{
    Timer1_.stop();
    Timer4_.stop();
    Timer5_.stop();
    flash_.stop();
    gatherSettings();
    settings_.write(!isMinimized() && !isMaximized());
    feed_.stop(false);
    link_.close();
    Q_EMIT closing();
    event->accept();
}

} // namespace qv
