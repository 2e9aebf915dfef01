/*
 * Runs a top-level window for an amplifier link. build creates three display boxes, a START
 * button, a hidden tabbed settings panel and a hidden debug pane, and wire connects the widgets to
 * the AmpControl link_ and to the stored amp values. Form_Load fills the lists and applies stored
 * settings and the starting frequency inside an ErrorTrap. loading_ is set during the load so the
 * model list's first setting does not send the VFO before Form_Load does. Each change in link_
 * comes back through refresh, and closeEvent saves the options and, only from the normal window
 * state, the window's place.
 */
#include "station/ui/AmpControlWindow.h"

#include "convert/BandPlans.h"
#include "convert/SystemHelp.h"
#include "platform/Named.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "station/amp/AmpSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv {

using amp::AmpControl;
using amp::kAmpRed;

namespace {

// An invalid colour restores the default palette's Base and Window colours and turns autofill off.
// A valid colour fills both roles.
void paint(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour.isValid() ? colour : QPalette().color(QPalette::Base));
    p.setColor(QPalette::Window, colour.isValid() ? colour : QPalette().color(QPalette::Window));
    w->setPalette(p);
    w->setAutoFillBackground(colour.isValid());
}

// The three boxes are shown, never typed into: no caret on a click or focus.
QLineEdit* displayBox(const char* name, const QString& text)
{
    auto* e = named(new QLineEdit(text), name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

// Box colour used when the link's look is Green.
const QColor kGreen(128, 255, 128);

} // namespace

AmpControlWindow::AmpControlWindow(Entry entry, QWidget* parent)
    : QWidget(parent, Qt::Window), entry_(std::move(entry))
{
    setObjectName(QStringLiteral("frmAmpControl"));
    // The window deletes itself when closed, so closeEvent is the last point to save its values.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("AMP INTERFACE"));
    build();
    wire();
}

AmpControlWindow::~AmpControlWindow() = default;

void AmpControlWindow::build()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);

    frAmp_ = named(new QFrame(this), "frAmp");
    auto* main = new QHBoxLayout(frAmp_);
    main->setContentsMargins(0, 0, 0, 0);
    // The three display boxes share their row 2:1:1, giving VFO the widest share.
    VFO_ = displayBox("VFO", QStringLiteral("000"));
    Text1_ = displayBox("Text1", QStringLiteral("MHz"));
    txtBand_ = displayBox("txtBand", QStringLiteral("80m"));
    // The polling lamp stays hidden until refresh first sees a valid lamp colour. Nothing here
    // hides it again.
    pollingLED_ = named(new QLabel, "pollingLED");
    pollingLED_->setFixedSize(14, 14);
    pollingLED_->hide();
    Command2_ = named(new QPushButton(QStringLiteral("START")), "Command2");
    Command1_ = named(new QPushButton(QStringLiteral("Settings")), "Command1");
    main->addWidget(VFO_, 2);
    main->addWidget(Text1_, 1);
    main->addWidget(txtBand_, 1);
    main->addWidget(pollingLED_);
    main->addWidget(Command2_);
    main->addWidget(Command1_);
    top->addWidget(frAmp_);

    frAmpSettings_ = named(new QFrame(this), "frAmpSettings");
    auto* settings = new QVBoxLayout(frAmpSettings_);
    settings->setContentsMargins(0, 0, 0, 0);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    auto* x = named(new QPushButton(QStringLiteral("X")), "Command13");
    connect(x, &QPushButton::clicked, this, &AmpControlWindow::closeSettings);
    closeRow->addWidget(x);
    settings->addLayout(closeRow);
    tabs_ = named(new QTabWidget, "SSTab1");
    settings->addWidget(tabs_);

    // "Com Port"
    auto* comTab = new QWidget;
    auto* com = new QGridLayout(comTab);
    // Ports 1–6 fill a three-row grid: i / 3 picks the column and i % 3 the row. For example, i =
    // 4 (Com Port 5) sits at row 1, column 1.
    for (int i = 0; i < 6; ++i) {
        comPorts_[size_t(i)] = new QRadioButton(QStringLiteral("Com Port %1").arg(i + 1));
        comPorts_[size_t(i)]->setObjectName(QStringLiteral("optComPort_%1").arg(i + 1));
        com->addWidget(comPorts_[size_t(i)], i % 3, i / 3);
    }
    // Custom sits in row 0, column 2, with its port list under it. The list is hidden until Custom
    // is chosen.
    custom_ = named(new QRadioButton(QStringLiteral("Custom")), "optCustom");
    com->addWidget(custom_, 0, 2);
    Combo1_ = named(new QComboBox, "Combo1");
    Combo1_->hide();
    com->addWidget(Combo1_, 1, 2);
    txtComport_ = named(new QLineEdit, "txtComport");
    com->addWidget(new QLabel(QStringLiteral("Port")), 2, 2);
    com->addWidget(txtComport_, 2, 3);
    tabs_->addTab(comTab, QStringLiteral("Com Port"));

    // "Amp"
    auto* ampTab = new QWidget;
    auto* ampForm = new QFormLayout(ampTab);
    AmpSelect_ = named(new QComboBox, "AmpSelect");
    ampForm->addRow(QStringLiteral("Model"), AmpSelect_);
    txtAmpAddress_ = named(new QLineEdit(QStringLiteral("00")), "txtAmpAddress");
    // Two characters at most. refresh marks the box red when link_ reports an address problem.
    txtAmpAddress_->setMaxLength(2);
    ampForm->addRow(QStringLiteral("Amp Address (hex)"), txtAmpAddress_);
    cmbUDPInstance_ = named(new QComboBox, "cmbUDPInstance");
    ampForm->addRow(new QLabel(QStringLiteral("Select JT UDP instance which controls Amp (blank=ALL)")));
    ampForm->addRow(cmbUDPInstance_);
    tabs_->addTab(ampTab, QStringLiteral("Amp"));

    // "Settings"
    auto* lineTab = new QWidget;
    auto* lineForm = new QFormLayout(lineTab);
    Baud_ = named(new QComboBox, "Baud");
    lineForm->addRow(QStringLiteral("Baud Rate"), Baud_);
    DelayCycles_ = named(new QComboBox, "DelayCycles");
    lineForm->addRow(QStringLiteral("Delay value"), DelayCycles_);
    cmbStopBit_ = named(new QComboBox, "cmbStopBit");
    lineForm->addRow(QStringLiteral("Stop Bit"), cmbStopBit_);
    chkEnableRTS_ = named(new QCheckBox(QStringLiteral("Enable RTS ")), "chkEnableRTS");
    chkEnableDTR_ = named(new QCheckBox(QStringLiteral("Enable DTR")), "chkEnableDTR");
    lineForm->addRow(chkEnableRTS_);
    lineForm->addRow(chkEnableDTR_);
    tabs_->addTab(lineTab, QStringLiteral("Settings"));

    // "Options"
    auto* optionsTab = named(new QWidget, "tabOptions");
    auto* options = new QVBoxLayout(optionsTab);
    chkStartAmp_ = named(new QCheckBox(QStringLiteral("Start Amp Interface on Startup")), "chkStartAmp");
    chkStartMinimised_ = named(new QCheckBox(QStringLiteral("Start with window minimised")), "chkStartMinimised");
    chkDebug_ = named(new QCheckBox(QStringLiteral("Debug On")), "chkDebug");
    options->addWidget(chkStartAmp_);
    options->addWidget(chkStartMinimised_);
    options->addWidget(chkDebug_);
    auto* buttons = new QHBoxLayout;
    Command3_ = named(new QPushButton(QStringLiteral("Enable")), "Command3");
    Command4_ = named(new QPushButton(QStringLiteral("STBY")), "Command4");
    buttons->addWidget(Command3_);
    buttons->addWidget(Command4_);
    options->addLayout(buttons);
    tabs_->addTab(optionsTab, QStringLiteral("Options"));
    top->addWidget(frAmpSettings_);
    // The settings panel starts hidden; showSettings swaps it with the main row.
    frAmpSettings_->hide();

    Text2_ = named(new QPlainTextEdit, "Text2");
    Text2_->setReadOnly(true);
    // The filter sits on the viewport, where the mouse double-click arrives. eventFilter clears
    // the debug log on a double-click.
    Text2_->viewport()->installEventFilter(this);
    Text2_->hide();
    top->addWidget(Text2_, 1);
}

void AmpControlWindow::wire()
{
    connect(&link_, &AmpControl::changed, this, &AmpControlWindow::refresh);
    // A reopen request goes to setCommport, which reads every line option afresh from the widgets.
    connect(&link_, &AmpControl::reopenRequested, this, &AmpControlWindow::setCommport);
    // Every VFO text change reaches the link, including those made by Form_Load and setVFO.
    connect(VFO_, &QLineEdit::textChanged, this, [this](const QString& t) { link_.VFOChange(t); });
    connect(txtComport_, &QLineEdit::textChanged, this, &AmpControlWindow::txtComportChange);
    for (int i = 0; i < 6; ++i)
        connect(comPorts_[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            txtComport_->setText(QString::number(i + 1));
            Combo1_->hide();
        });
    connect(custom_, &QRadioButton::clicked, this, &AmpControlWindow::chooseCustom);
    // Choosing the port already in the box fires no textChanged, so here the port is reopened and
    // stored directly.
    connect(Combo1_, &QComboBox::activated, this, [this](int index) {
        const QString port = Combo1_->itemText(index);
        if (txtComport_->text() != port) {
            txtComport_->setText(port);   // its change opens the port and stores it
            return;
        }
        setCommport();
        amp::writeAmpValue("ComPort", port);
    });
    connect(AmpSelect_, &QComboBox::currentTextChanged, this, [this](const QString& model) {
        link_.setModel(model);
        // The band rule depends on the model (4 m on the 500S only).
        if (!loading_)
            link_.VFOChange(VFO_->text());
    });
    connect(txtAmpAddress_, &QLineEdit::textChanged, this, [this](const QString& t) { link_.setAddress(t); });
    // Baud and the check boxes are stored only on user action. activated and clicked do not fire
    // from the setCurrentText and setChecked calls in Form_Load, so loading writes nothing back.
    connect(Baud_, &QComboBox::activated, this,
            [this](int) { amp::writeAmpValue("Baud", Baud_->currentText()); });
    connect(chkEnableRTS_, &QCheckBox::clicked, this, [](bool on) { amp::writeAmpFlag("EnableRTS", on); });
    connect(chkEnableDTR_, &QCheckBox::clicked, this, [](bool on) { amp::writeAmpFlag("EnableDTR", on); });
    connect(chkStartAmp_, &QCheckBox::clicked, this, [](bool on) { amp::writeAmpFlag("StartAmp", on); });
    connect(chkStartMinimised_, &QCheckBox::clicked, this,
            [](bool on) { amp::writeAmpFlag("StartWindowMinimised", on); });
    connect(chkDebug_, &QCheckBox::clicked, this, &AmpControlWindow::debugClick);
    connect(Command1_, &QPushButton::clicked, this, &AmpControlWindow::showSettings);
    connect(Command2_, &QPushButton::clicked, this, [this] { link_.startStop(); });
    connect(Command3_, &QPushButton::clicked, this, [this] { link_.enable(); });
    connect(Command4_, &QPushButton::clicked, this, [this] { link_.standby(); });
}

void AmpControlWindow::setHeight(int twips)
{
    // The least size follows the panels just shown or hidden before the
    // resize: else a window that hides its settings keeps their height.
    if (layout())
        layout()->activate();
    // Width is fixed at 6250 twips; only the height changes with the panels shown.
    resize(Twips::toPixels(6250), Twips::toPixels(twips));
}

void AmpControlWindow::Form_Load()
{
    ErrorTrap trap(QStringLiteral("frmAmpControl_LOAD"));
    loading_ = true;
    trap.run([&] {
        const amp::AmpSettings s = amp::AmpSettings::read();
        // The warning appears only while it is unanswered. Yes stores "OK" under msg; No stores
        // nothing.
        if (!s.warningAnswered) {
            const auto answer = Prompter::instance().message(
                QStringLiteral("Amp Control for Acom S Series with WSJT/JTDX via Quorvane\n"
                               "Uses the Acom CAT Port to Control Band Changing\n"
                               "Use this at your own risk, OK?"),
                QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
            if (answer == QMessageBox::Yes)
                amp::writeAmpValue("msg", QStringLiteral("OK"));
        }
        trap.step(2);
        // The window starts at the compact height, with only the main row shown.
        setHeight(1170);
        if (s.startMinimised)
            setWindowState(Qt::WindowMinimized);
        move(Twips::toPixels(s.left), Twips::toPixels(s.top));
        trap.step(3);
        // The dial frequency of WSJT-X when it has told one, else the band box.
        const std::optional<double> wsjt =
            entry_.wsjtFrequency ? amp::vfoMHz(entry_.wsjtFrequency()) : std::nullopt;
        // A missing or non-positive WSJT-X frequency falls back to the band list. If neither gives
        // a value, VFO keeps "000".
        if (wsjt && *wsjt > 0) {
            VFO_->setText(amp::vfoText(*wsjt));
        } else if (entry_.bandList) {
            if (const std::optional<double> band = amp::vfoMHz(entry_.bandList()))
                VFO_->setText(amp::vfoText(*band));
        }
        trap.step(4);
        Baud_->addItems({QStringLiteral("300"), QStringLiteral("1200"), QStringLiteral("4800"), QStringLiteral("9600"),
                         QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"),
                         QStringLiteral("115200")});
        cmbStopBit_->addItems({QStringLiteral("1"), QStringLiteral("2")});
        DelayCycles_->addItems({QStringLiteral("1000000"), QStringLiteral("5000000"), QStringLiteral("10000000"),
                                QStringLiteral("50000000"), QStringLiteral("100000000")});
        // The blank first entry lets an empty stored instance select it.
        cmbUDPInstance_->addItem(QString());
        if (entry_.udpPorts)
            for (const QString& p : entry_.udpPorts())
                cmbUDPInstance_->addItem(p);
        AmpSelect_->addItems(amp::ampModels());
        // loading_ is still set, so the model change only sets link_'s model. The VFO is sent
        // once, two lines below.
        AmpSelect_->setCurrentText(amp::defaultAmpModel());
        link_.setModel(AmpSelect_->currentText());
        link_.VFOChange(VFO_->text());
        // A stored value missing from the list is appended so setCurrentText can select it. Baud
        // and delay are handled the same way.
        if (!s.udpInstance.isEmpty() && cmbUDPInstance_->findText(s.udpInstance) < 0)
            cmbUDPInstance_->addItem(s.udpInstance);
        cmbUDPInstance_->setCurrentText(s.udpInstance);
        if (Baud_->findText(s.baud) < 0)
            Baud_->addItem(s.baud);
        Baud_->setCurrentText(s.baud);
        chkEnableRTS_->setChecked(s.rts);
        chkEnableDTR_->setChecked(s.dtr);
        // Stop bits are not appended. A stored value other than "1" or "2" leaves the current
        // selection unchanged.
        cmbStopBit_->setCurrentText(s.stopBits);
        link_.setAddress(txtAmpAddress_->text());
        // Setting the port text calls txtComportChange, which opens the port with the baud, stop
        // bits, RTS and DTR set above, then stores the port again.
        txtComport_->setText(QString::number(s.comPort));
        if (DelayCycles_->findText(s.delayValue) < 0)
            DelayCycles_->addItem(s.delayValue);
        DelayCycles_->setCurrentText(s.delayValue);
        chkStartAmp_->setChecked(s.startAmp);
        chkStartMinimised_->setChecked(s.startMinimised);
    });
    // A failure is logged only when error logging is on. Either way loading_ is cleared, refresh
    // runs and loaded is emitted.
    if (trap.failed() && ErrorLoggingOn())
        ErrorLog(trap.fullLabel(), trap.errorNumber(), trap.errorDescription());
    loading_ = false;
    refresh();
    Q_EMIT loaded();
}

void AmpControlWindow::setVFO(const QString& text) { VFO_->setText(text); }

QString AmpControlWindow::VFO() const { return VFO_->text(); }

QString AmpControlWindow::cmbUDPInstance() const { return cmbUDPInstance_->currentText(); }

void AmpControlWindow::txtComportChange(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // A port of 1–6 checks its button. Anything else, including text that is not a number, selects
    // Custom and shows the port list.
    if (ok && port >= 1 && port <= 6) {
        comPorts_[size_t(port - 1)]->setChecked(true);
        Combo1_->hide();
    } else {
        custom_->setChecked(true);
        chooseCustom();
    }
    setCommport();
    // The port text is stored trimmed even when it is not a number.
    amp::writeAmpValue("ComPort", text.trimmed());
}

void AmpControlWindow::chooseCustom()
{
    // One entry per port: the list is filled afresh rather than grown at each choice.
    Combo1_->clear();
    for (int p = 7; p <= 30; ++p)
        Combo1_->addItem(QString::number(p));
    bool ok = false;
    const int current = txtComport_->text().trimmed().toInt(&ok);
    // Port 12 preselects "12". Text that is not a number preselects "7", the first entry.
    Combo1_->setCurrentText(ok && current > 5 ? QString::number(current) : QStringLiteral("7"));
    Combo1_->show();
}

void AmpControlWindow::setCommport()
{
    amp::AmpPortOptions o;
    o.baud = Baud_->currentText();
    o.stopBits = cmbStopBit_->currentText();
    o.rts = chkEnableRTS_->isChecked();
    o.dtr = chkEnableDTR_->isChecked();
    bool ok = false;
    const int port = txtComport_->text().trimmed().toInt(&ok);
    // A port that is not a number reaches the link as 0.
    link_.setCommport(ok ? port : 0, o);
    refresh();
}

void AmpControlWindow::showSettings()
{
    // Toggles between the settings panel at 2170 twips and the main row at 1900 twips.
    if (!frAmp_->isHidden()) {
        setHeight(2170);
        frAmp_->hide();
        frAmpSettings_->show();
        tabs_->raise();
    } else {
        setHeight(1900);
        frAmpSettings_->hide();
        frAmp_->show();
    }
}

void AmpControlWindow::closeSettings()
{
    // Turning debug off shows the settings panel and hides the main row and log, so the main row
    // is shown again here before the panel is hidden.
    if (chkDebug_->isChecked()) {
        chkDebug_->setChecked(false);
        debugClick(false);
        frAmp_->show();
    }
    frAmp_->show();
    frAmpSettings_->hide();
    setHeight(1170);
}

void AmpControlWindow::debugClick(bool on)
{
    link_.setDebugOn(on);
    // Debug on clears the old log and shows both panels and the log at the tallest height. Debug
    // off returns to the settings panel alone.
    if (on) {
        link_.clearDebug();
        frAmpSettings_->show();
        frAmp_->show();
        Text2_->show();
        setHeight(6720);
    } else {
        frAmpSettings_->show();
        frAmp_->hide();
        Text2_->hide();
        setHeight(2170);
    }
}

void AmpControlWindow::refresh()
{
    setWindowTitle(link_.caption());
    txtBand_->setText(link_.bandText());
    Command2_->setText(link_.buttonText());
    // The three display boxes always share one colour: red, green, or the default, according to
    // link_.look().
    const QColor box = link_.look() == AmpControl::Look::Red     ? kAmpRed
                       : link_.look() == AmpControl::Look::Green ? kGreen
                                                                 : QColor();
    for (QWidget* w : {static_cast<QWidget*>(VFO_), static_cast<QWidget*>(Text1_), static_cast<QWidget*>(txtBand_)})
        paint(w, box);
    if (link_.lampColour().isValid()) {
        paint(pollingLED_, link_.lampColour());
        pollingLED_->show();
    }
    // The address box turns red, with an explanatory tooltip, when link_ reports an address
    // problem.
    paint(txtAmpAddress_, link_.addressProblem() ? kAmpRed : QColor());
    txtAmpAddress_->setToolTip(link_.addressProblem() ? QStringLiteral("Not a hexadecimal address: nothing is sent")
                                                      : QString());
    // The text is replaced only when it differs, then scrolled to the end so the newest line
    // shows.
    if (Text2_->toPlainText() != link_.debugText()) {
        Text2_->setPlainText(link_.debugText());
        Text2_->verticalScrollBar()->setValue(Text2_->verticalScrollBar()->maximum());
    }
}

bool AmpControlWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text2_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        link_.clearDebug();
        // The double-click is consumed and never reaches the text view.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AmpControlWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // F1 opens the amp help page; any other key goes to the base class.
        getHelp(QStringLiteral("hlp_rcw_amp.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void AmpControlWindow::closeEvent(QCloseEvent* event)
{
    amp::writeAmpValue("DelayValue", DelayCycles_->currentText());
    amp::writeAmpValue("Baud", Baud_->currentText());
    amp::writeAmpValue("AmpType", AmpSelect_->currentText());
    amp::writeAmpValue("UDPInstance", cmbUDPInstance_->currentText());
    // The place is saved in twips, rounded, and only from the normal state, so a minimised or
    // maximised position is never stored.
    if (windowState() == Qt::WindowNoState) {
        amp::writeAmpValue("Amp_Left", QString::number(qRound(Twips::fromPixels(x()))));
        amp::writeAmpValue("Amp_Top", QString::number(qRound(Twips::fromPixels(y()))));
    }
    amp::writeAmpValue("StopBit", cmbStopBit_->currentText());
    // closing is emitted after every value has been written.
    Q_EMIT closing();
    QWidget::closeEvent(event);
}

} // namespace qv
