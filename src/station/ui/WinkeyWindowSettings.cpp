/*
 * Builds the tabbed settings panel and moves values between KeyerSettings and its widgets:
 * applySettings fills the widgets on load and gatherSettings copies them back. From the widgets it
 * also derives the WinkeySetup and the mode byte that openPort hands to the link with the port
 * number. Form_Load sets the order: the stored values are applied while applying_ is set, then the
 * pot range, the speed timers, the port and the key output button, and the window ends stopped.
 * Single changes reach the keyer through writeChange and SetPotRange.
 */
#include "station/ui/WinkeyWindow.h"
#include "station/ui/WinkeyWindowParts.h"

#include "platform/Named.h"
#include "platform/Twips.h"
#include "rig/frame/ui/PortDeviceBox.h"
#include "rig/links/serial/ComPortMap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

using namespace winkey;
using namespace winkeyui;

QWidget* WinkeyWindow::buildPanel()
{
    // Keyer
    auto* keyer = new QWidget;
    auto* kg = new QGridLayout(keyer);
    const char* const captions[4] = {"Weight", "Dit/Dah Ratio", "Paddle Sw/Pt", "Farnsworth"};
    for (int i = 0; i < 4; ++i) {
        // Farnsworth starts at 0 and the other three at 50. Reset All restores exactly these
        // values.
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
    // This slider sets the lowest speed. SetPotRange spans 32 above it, so 12 gives 12 to 44.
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
            // Page p, row r holds memory 4p+r: page 2, row 1 is M9.
            const int i = page * 4 + r;
            txtTag_[size_t(i)] = named(new QLineEdit, n("txtTag_") + QString::number(i));
            txtTag_[size_t(i)]->setMaximumWidth(50);
            txtMemory_[size_t(i)] = named(new QLineEdit, n("txtMemory_") + QString::number(i));
            mg->addWidget(new QLabel(n("M") + QString::number(i)), r, 0);
            mg->addWidget(txtTag_[size_t(i)], r, 1);
            mg->addWidget(txtMemory_[size_t(i)], r, 2);
            // A tag becomes its memory button's caption and the memory text its tooltip.
            // memoryButtons_ must therefore exist before any of these edits change, as they do in
            // applySettings.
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
    // The ports are listed as text; openPort turns the current one back into a number with toInt.
    for (int i = 1; i <= 30; ++i)
        cmbCommPort_->addItem(QString::number(i));
    cf->addRow(n("Winkey Com Port"), cmbCommPort_);
    // The device behind the port number, as the rig windows choose it.
    cmbComDevice_ = new rig::PortDeviceBox;
    cf->addRow(n("Device"), cmbComDevice_);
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
    // Only the low eight bits of this value reach the keyer in SetPotRange, so 257 goes as 1.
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
    // A fourth contest box is made but hidden and unlabelled. The settings copy only the first
    // three.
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
    // SSTab1_ must already exist; buildPanel only adds tabs to it.
    return SSTab1_;
}

void WinkeyWindow::Form_Load()
{
    // Both flags hold their loading values while the stored settings are put into the widgets, and
    // are cleared only afterwards.
    windowLoaded_ = false;
    applying_ = true;
    settings_ = KeyerSettings::read();
    applySettings();
    applying_ = false;
    // Runs after the values are applied so the speed range follows the loaded low end. speedChange
    // then sets the timer intervals from the loaded speed.
    SetPotRange();
    speedChange(txtCWSpeed_->text());
    openPort();
    // The stored key output picks button 9 or button 8.
    buttons_[settings_.keyOut2 ? 9 : 8]->setChecked(true);
    windowLoaded_ = true;
    // The window always starts stopped: timers off, queue emptied, send box plain.
    allSTOP(true, false);
}

void WinkeyWindow::applySettings()
{
    const KeyerSettings& s = settings_;
    // The position is stored in twips.
    move(Twips::toPixels(s.left), Twips::toPixels(s.top));
    // The slider is held to 5..99, but the text shows the stored speed unchanged.
    CWSpeed_->setValue(qBound(5, s.speed, 99));
    txtCWSpeed_->setText(QString::number(s.speed));
    OptWinkeyType_[s.wk2 ? 1 : 0]->setChecked(true);
    // Winkey 1 shows the pin group. Winkey 2 shows the WK2 group and buttons 8 and 9 instead.
    findChild<QWidget*>(n("fraMapPins"))->setVisible(!s.wk2);
    findChild<QWidget*>(n("fraMapPinsWK2"))->setVisible(s.wk2);
    buttons_[8]->setVisible(s.wk2);
    buttons_[9]->setVisible(s.wk2);
    cmbCommPort_->setCurrentText(s.comport);
    for (int i = 0; i < 4; ++i)
        txtSettings_[size_t(i)]->setText(s.settings[size_t(i)]);
    optPaddles_[s.paddleReverse ? 1 : 0]->setChecked(true);
    // Bug wins over iambic B, and with neither set iambic A is chosen; the stored iambicA flag is
    // not read.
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
    // The pin options share one group box, so if several stored entries are true the last one ends
    // checked. If none is true the current choice stays.
    for (int i = 0; i < 4; ++i)
        if (s.pinMap[size_t(i)])
            optPinAssign_[size_t(i)]->setChecked(true);
    for (int i = 0; i < 12; ++i) {
        txtTag_[size_t(i)]->setText(s.tags[size_t(i)]);
        txtMemory_[size_t(i)]->setText(s.memories[size_t(i)]);
    }
    // By default this is the operator callsign. When keyCallsignPresent is set, it is the station
    // callsign instead, or the stored keyCallsign when that is empty. Either way it is
    // upper-cased.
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
    // These items are appended on every call.
    cmbRST_->addItems({n("599"), n("589"), n("579"), n("569"), n("559"), n("449"), n("339")});
}

void WinkeyWindow::gatherSettings()
{
    KeyerSettings& s = settings_;
    // This reverses applySettings' conversion, rounded to whole twips.
    s.left = qRound(Twips::fromPixels(x()));
    s.top = qRound(Twips::fromPixels(y()));
    // The speed comes from the slider, not from txtCWSpeed_.
    s.speed = CWSpeed_->value();
    s.comport = cmbCommPort_->currentText();
    for (int i = 0; i < 4; ++i)
        s.settings[size_t(i)] = txtSettings_[size_t(i)]->text();
    s.paddleReverse = optPaddles_[1]->isChecked();
    // All three mode flags are written from the radios, so at most one is true.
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
    // The box is saved whichever source filled it on load.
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
    // Iambic B, then bug, is tested; anything else counts as iambic A. setModeByte packs the boxes
    // into one value.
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
    // Each text is read with toInt, so a box that is not a number gives 0.
    s.speed = txtCWSpeed_->text().toInt();
    s.weight = txtSettings_[0]->text().toInt();
    s.ratio = txtSettings_[1]->text().toInt();
    s.switchpoint = txtSettings_[2]->text().toInt();
    s.farnsworth = txtSettings_[3]->text().toInt();
    s.sidetone = sldSidetone_->value();
    s.mode = modeByte();
    // The value stays -1 when no pin option is checked. Otherwise it is the checked option's
    // index.
    s.pinOption = -1;
    for (int i = 0; i < 4; ++i)
        if (optPinAssign_[size_t(i)]->isChecked())
            s.pinOption = i;
    return s;
}

void WinkeyWindow::openPort()
{
    const int port = cmbCommPort_->currentText().toInt();
    // The device list shows which device is mapped to this port number; the link then gets the
    // number together with the current setup.
    cmbComDevice_->showDevices(rig::serialDevices(), rig::comPortDevice(QString::number(port)));
    link_.setCommport(port, setup());
}

void WinkeyWindow::deviceChosen(const QString& path)
{
    QString why;
    // If the device cannot be taken, the reason is shown and the port is left alone. On success
    // the port is reopened on it.
    if (!rig::takePortDevice(cmbCommPort_->currentText().toInt(), path, &why)) {
        showPortError(why);
        return;
    }
    openPort();
}

void WinkeyWindow::showPortError(const QString& why)
{
    // In the window and whole, wrapped: the title bar cuts a long reason.
    lblPortError_->setText(why);
    // The tooltip carries the same text.
    lblPortError_->setToolTip(why);
    lblPortError_->setVisible(!why.isEmpty());
}

void WinkeyWindow::writeChange(Setting s, int value)
{
    // changeBytes may give nothing for a setting and value, and then nothing is written.
    if (const std::optional<QByteArray> b = changeBytes(s, value))
        link_.write(*b);
}

void WinkeyWindow::SetPotRange()
{
    // A zero low end becomes 5, the slider's minimum.
    if (sldRange_->value() == 0)
        sldRange_->setValue(5);
    const int least = sldRange_->value();
    txtPotMin_->setText(QString::number(least));
    txtPotMax_->setText(QString::number(least + 32));
    // setRange can clamp the slider's value, which is why it is read back into the text
    // afterwards.
    CWSpeed_->setRange(least, least + 32);
    txtCWSpeed_->setText(QString::number(CWSpeed_->value()));
    // Writes the low end, the span 32 and the pot align's low byte after a fixed first byte. A low
    // end of 12 with align 127 writes 12, 32, 127.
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
    // Timer5_ runs at twice Timer4_'s interval, both taken from characterInterval for the speed
    // text.
    Timer5_.setInterval(2 * ms);
}

} // namespace qv
