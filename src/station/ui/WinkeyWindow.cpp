/*
 * Builds and wires the keyer window: eleven toolbar actions, twelve memory buttons, the speed box
 * and slider, send line, receive pane, lamps, macro fields and a hidden settings tab panel. Most
 * controls send their setting to the link as soon as they change, either as raw bytes through
 * link_.write or through writeChange. The link's changed signal drives the title, status line and
 * port error, and ends sending when the port closes. One event filter on the window and its
 * children handles function keys, Escape, Alt shortcuts and typing in the send line, where text
 * the feed has taken is protected. build must run before wire, which connects widgets that build
 * and buildPanel create.
 */
#include "station/ui/WinkeyWindow.h"
#include "station/ui/WinkeyWindowParts.h"

#include "platform/Named.h"
#include "platform/Twips.h"
#include "rig/frame/ui/PortDeviceBox.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

using namespace winkey;

using namespace winkeyui;

// Qt::Window keeps it a top-level window even with a parent; WA_DeleteOnClose deletes it once a
// close is accepted.
WinkeyWindow::WinkeyWindow(Entry entry, QWidget* parent) : QWidget(parent, Qt::Window), entry_(std::move(entry))
{
    setObjectName(n("frmWinkey"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(n("WinKey interface"));
    build();
    wire();
    // Opened to send: what the operator types goes to the line the keyer sends.
    txtSend_->setFocus();
}

WinkeyWindow::~WinkeyWindow() = default;

void WinkeyWindow::build()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->setSpacing(4);
    Toolbar1_ = named(new QToolBar, n("Toolbar1"));
    // Tooltip and checkable flag per action. The index is the meaning wire relies on: 0 options, 1
    // tune, 2 and 3 clearing, 4 immediate, 5 loop, 6 save, 7 file, 8 and 9 key outputs, 10
    // contest.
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
    // The "Send text file" action is kept but never shown.
    buttons_[7]->setVisible(false);
    top->addWidget(Toolbar1_);
    Toolbar2_ = named(new QToolBar, n("Toolbar2"));
    // Memory button i sends memory i + 1, the same numbering F1 to F12 use in eventFilter.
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
    // A speed is two digits: a letter typed here would read as 0 WPM.
    txtCWSpeed_->setValidator(new QRegularExpressionValidator(QRegularExpression(n("\\d{0,2}")), txtCWSpeed_));
    // Slider range 5 to 99, starting at 15 like the box.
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
    // The receive pane keeps at most 500 blocks and drops the oldest.
    txtReceive_->setMaximumBlockCount(500);
    top->addWidget(txtReceive_, 1);

    auto* buttons = new QHBoxLayout;
    Command1_ = named(new QPushButton(n(kSend)), n("Command1"));
    Command3_ = named(new QPushButton(n("&PAUSE")), n("Command3"));
    buttons->addWidget(Command1_);
    buttons->addWidget(Command3_);
    auto* lampRow = new QGridLayout;
    const char* const lampNames[4] = {"txD", "rxD", "bzy", "bk"};
    // Lamp object names carry suffixes 0, 1, 2 and 4; there is no lamp 3.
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

    // Red and wrapped, hidden until showPortError has text for it.
    lblPortError_ = named(new QLabel, n("lblPortError"));
    lblPortError_->setWordWrap(true);
    {
        QPalette p = lblPortError_->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        lblPortError_->setPalette(p);
    }
    lblPortError_->hide();
    top->addWidget(lblPortError_);

    SSTab1_ = named(new QTabWidget, n("SSTab1"));
    // Every tab in view, whole (the Com Port tab the window opens on a port
    // error first): the window widens to its tab row while the panel shows.
    SSTab1_->setUsesScrollButtons(false);
    SSTab1_->setElideMode(Qt::ElideNone);
    buildPanel();
    // The minimum width is the tab bar's natural width plus 8, so no tab is cut short.
    SSTab1_->setMinimumWidth(SSTab1_->tabBar()->sizeHint().width() + 8);
    SSTab1_->hide();
    top->addWidget(SSTab1_, 2);
    // Wide enough for both toolbars whole.
    const int toolbars = qMax(Toolbar1_->sizeHint().width(), Toolbar2_->sizeHint().width()) + 16;
    // The width is the larger of 6020 twips in pixels and the wider toolbar plus 16; the height is
    // 7480 twips.
    resize(qMax(Twips::toPixels(4420 + 1600), toolbars), Twips::toPixels(7480));
}

void WinkeyWindow::wire()
{
    // Timer4 runs characterStep on a precise timer, Timer5 runs feedStep, the single-shot Timer1
    // restarts the loop, and flash_ turns the flashed lamp back to white.
    Timer4_.setTimerType(Qt::PreciseTimer);
    connect(&Timer4_, &QTimer::timeout, this, &WinkeyWindow::characterStep);
    connect(&Timer5_, &QTimer::timeout, this, &WinkeyWindow::feedStep);
    Timer1_.setSingleShot(true);
    connect(&Timer1_, &QTimer::timeout, this, [this] { feed_.restartLoop(); });
    flash_.setSingleShot(true);
    connect(&flash_, &QTimer::timeout, this, [this] {
        // A negative flashLamp_ means no lamp is lit.
        if (flashLamp_ >= 0)
            paintLamp(lamps_[size_t(flashLamp_)], Qt::white);
    });
    connect(&link_, &WinkeyLink::changed, this, [this] {
        setWindowTitle(link_.caption());
        lblStatus_->setText(link_.statusText());
        showPortError(link_.portError());
        // A line that went away ends the sending: the send box is the operator's again.
        if (!link_.portOpen() && sending()) {
            allSTOP(true, false);
            Command1_->setText(n(kSend));
        }
    });
    // Shows the settings panel on tab 6, the Com Port tab.
    connect(&link_, &WinkeyLink::portFailed, this, [this] {
        SSTab1_->show();
        SSTab1_->setCurrentIndex(6);
    });
    connect(&link_, &WinkeyLink::status, this, &WinkeyWindow::status);
    connect(Command1_, &QPushButton::clicked, this, &WinkeyWindow::sendClicked);
    connect(Command3_, &QPushButton::clicked, this, &WinkeyWindow::pauseClicked);

    // Nothing happens while the port is closed. Typing "1" then "2" skips "1" (under 5) and writes
    // 12. The slider is blocked so it does not write its value back into the box.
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
    // The slider sets the box text, and the box's handler above writes the speed.
    connect(CWSpeed_, &QSlider::valueChanged, this, [this](int v) { txtCWSpeed_->setText(QString::number(v)); });
    // The four boxes in txtSettings_ map in this order to Weight, DitDahRatio, Switchpoint and
    // Farnsworth; text that reads exactly "0" is not written.
    const Setting boxes[4] = {Setting::Weight, Setting::DitDahRatio, Setting::Switchpoint, Setting::Farnsworth};
    for (int i = 0; i < 4; ++i)
        connect(txtSettings_[size_t(i)], &QLineEdit::textChanged, this, [this, s = boxes[i]](const QString& t) {
            if (t.trimmed() != QLatin1String("0"))
                writeChange(s, t.toInt());
        });
    connect(sldSidetone_, &QSlider::valueChanged, this, [this](int v) { writeChange(Setting::Sidetone, v); });
    auto ptt = [this] {
        // Byte 0x04, then the lead and tail slider values one byte each, sent when either slider
        // moves.
        link_.write(QByteArray(1, '\x04') + char(sldPTTLead_->value()) + char(sldPTTTail_->value()));
    };
    connect(sldPTTLead_, &QSlider::valueChanged, this, ptt);
    connect(sldPTTTail_, &QSlider::valueChanged, this, ptt);
    connect(sldRange_, &QSlider::valueChanged, this, &WinkeyWindow::SetPotRange);
    connect(sldPotAdjust_, &QSlider::valueChanged, this, &WinkeyWindow::SetPotRange);
    // Any mode control's click rebuilds the whole mode byte and writes it.
    auto mode = [this] { writeChange(Setting::Mode, modeByte()); };
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{chkContestSpacing_, chkAutoSpace_, ChkEchoBack_,
                                                                      chkPaddleEcho_, optIambicMode_[0], optIambicMode_[1],
                                                                      optIambicMode_[2], optPaddles_[0], optPaddles_[1]})
        connect(b, &QAbstractButton::clicked, this, mode);
    // Byte 0x09 and a pin byte from the two pin boxes and the K1/K2 actions, sent only while the
    // WK2 type is chosen.
    auto wk2Pins = [this] {
        if (OptWinkeyType_[1]->isChecked())
            link_.write(QByteArray(1, '\x09') +
                        char(pinByteWK2(chkMapPinsWK2_[0]->isChecked(), chkMapPinsWK2_[1]->isChecked(),
                                        buttons_[8]->isChecked(), buttons_[9]->isChecked())));
    };
    connect(chkMapPinsWK2_[0], &QCheckBox::clicked, this, wk2Pins);
    connect(chkMapPinsWK2_[1], &QCheckBox::clicked, this, wk2Pins);
    // K1 and K2 act as an exclusive pair: triggering one checks it and unchecks the other, so
    // clicking a checked one leaves it checked.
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
    // Shows the pin frame that fits the type, shows K1/K2 only for WK2, and reopens the port only
    // after windowLoaded_ is set, so the first load does not reopen it.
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
    connect(cmbComDevice_, &rig::PortDeviceBox::deviceChosen, this, &WinkeyWindow::deviceChosen);
    // The chosen text is normalised by keyerPortText; applying_ keeps the port from opening while
    // settings are being applied.
    connect(cmbCommPort_, &QComboBox::activated, this, [this] {
        cmbCommPort_->setCurrentText(keyerPortText(cmbCommPort_->currentText()));
        if (!applying_)
            openPort();
    });
    // Spacing and abbreviated reports follow the box; taking the callsign is always turned on.
    // Then the mode byte is written.
    connect(chkContest_, &QCheckBox::clicked, this, [this](bool on) {
        chkContestSpacing_->setChecked(on);
        chkAbreviateReports_->setChecked(on);
        chkTakecallsign_->setChecked(true);
        writeChange(Setting::Mode, modeByte());
    });

    // The toolbar.
    connect(buttons_[0], &QAction::triggered, this, [this] { SSTab1_->setVisible(!SSTab1_->isVisible()); });
    // Byte 0x0B then 1 or 0. Five seconds after key down the action unchecks itself if it is still
    // down, which sends the 0 through this same handler.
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
    // On: text the link had not yet sent is put back into the feed, the feed stops, the button
    // reads stop, and loop is turned off. Off: a space is added and the feed continues after the
    // line's current end.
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
    // Loop and immediate are not both on: starting loop turns immediate off.
    connect(buttons_[5], &QAction::triggered, this, [this] { buttons_[4]->setChecked(false); });
    connect(buttons_[6], &QAction::triggered, this, [this] {
        gatherSettings();
        settings_.write(!isMinimized() && !isMaximized());
    });
    // setChecked does not emit clicked, so the box's clicked handler is called directly to apply
    // contest mode; sendClicked then runs in both directions.
    connect(buttons_[10], &QAction::toggled, this, [this](bool down) {
        if (down)
            clearSendAndReceive();
        chkContest_->setChecked(down);
        chkContest_->clicked(down);
        sendClicked();
    });
    // In immediate mode only the button label changes. Otherwise more than one character while
    // sending calls allSTOP(false, false), and an empty line calls allSTOP(true, false).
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
    // Call boxes are uppercased as typed, keeping the cursor; textEdited fires only on user edits,
    // so setText here does not loop.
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

// Only key presses on the window or its descendants are handled. F1 to F12 send memories 1 to 12
// (F3 sends 3). Escape is always swallowed, and hands focus to the log when focusLog is set.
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
            // Alt+Delete stops the feed, writes the clear-buffer command and relabels the button
            // to Send.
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
        // Enter adds a space instead of its usual action.
        if (watched == txtSend_) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                txtSend_->insert(n(" "));
                return true;
            }
            // With taken = 5, Backspace is blocked at caret 5 and below; any other key is blocked
            // below 5, so typing at 5 works but arrows at 3 do nothing.
            if (!buttons_[4]->isChecked()) {
                // What the feed has taken cannot be changed.
                const int caret = txtSend_->cursorPosition();
                const int taken = feed_.sentCount();
                if ((key == Qt::Key_Backspace && caret <= taken) || (key != Qt::Key_Backspace && caret < taken))
                    return true;
            } else if (!k->text().isEmpty() && link_.portOpen()) {
                link_.write(k->text().toUpper().toLatin1());
            }
            // Lowercase is inserted as uppercase and the original key swallowed, in both modes.
            if (!k->text().isEmpty() && k->text() != k->text().toUpper()) {
                txtSend_->insert(k->text().toUpper());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The timers stop first so no step runs during shutdown. Settings are saved, with the flag true
// only in the normal state, then the feed stops and the link closes before closing is emitted.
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
