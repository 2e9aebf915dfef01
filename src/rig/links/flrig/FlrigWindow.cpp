/*
 * Presents FLRig as a rig window. The serial port page is swapped for an address, port and polling
 * page, and FlrigLink is driven from Timer1. While connected, each tick polls frequency and mode.
 * While not connected, ticks are counted, and every fourth one re-runs INIT, which asks for the
 * version and then the transceiver before setting the caption and the poll period. Setting calls
 * report refusals or silence in lblInfo_. initOut_ and pollOut_ keep at most one set-up and one
 * poll in flight.
 */
#include "rig/links/flrig/FlrigWindow.h"

#include "settings/SettingsStore.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace qv::rig {

namespace {

// Timer period used while FLRig has not answered.
constexpr int kRetryMs = 3000;
// After this many failed set-ups in a row, INIT stops the timer and whitens the lamp.
constexpr int kFailedSetUps = 4;
// The start of what the window says when FLRig did not take a tune or mode.
const QString kFlrigNotTaken = QStringLiteral("FLRig did not take ");

// 14074000 Hz gives "14.074000 MHz".
QString mhzSaid(double hz) { return QString::number(hz / 1000000.0, 'f', 6) + QStringLiteral(" MHz"); }

// The value is written even when the text is no number, as 0.
bool numeric(const QString& text, double* value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

FlrigWindow::FlrigWindow(int index, RigContext& context, Services services, QWidget* parent)
    : RigWindowFrame(index, context, std::move(services), parent)
{
    // No serial port and no model list: FLRig knows its radio.
    // The frame's port page stays (its controls hold the window's keys), out of view.
    if (QWidget* port = SettingsTab_->widget(0)) {
        // Removing the tab does not delete its page. Reparenting it keeps the page and its
        // controls alive.
        SettingsTab_->removeTab(0);
        port->setParent(this);
        port->hide();
    }
    mnuRigList_->setVisible(false);

    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    txtURL_ = new QLineEdit(QStringLiteral("http://127.0.0.1"), page);
    txtURL_->setObjectName(QStringLiteral("txtURL"));
    // traits_.index 6 defaults to port 12346 (and number() gives "#2"); any other index defaults
    // to 12345.
    txtPort_ = new QLineEdit(traits_.index == 6 ? QStringLiteral("12346") : QStringLiteral("12345"), page);
    txtPort_->setObjectName(QStringLiteral("txtPort"));
    cmbPollPeriod_ = new QComboBox(page);
    cmbPollPeriod_->setObjectName(QStringLiteral("cmbPollPeriod"));
    // The box is editable, so a period outside the list can be typed; periodChosen still applies
    // the 100 to 10000 ms range.
    cmbPollPeriod_->setEditable(true);
    for (int ms = 100; ms <= 1000; ms += 100)
        cmbPollPeriod_->addItem(QString::number(ms));
    cmbPollPeriod_->setCurrentText(QStringLiteral("1000"));
    chkEnablePolling_ = new QCheckBox(QStringLiteral("Enable Polling ms"), page);
    chkEnablePolling_->setObjectName(QStringLiteral("chkEnablePolling"));
    grid->addWidget(new QLabel(QStringLiteral("FLRig address"), page), 0, 0);
    grid->addWidget(txtURL_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Port"), page), 1, 0);
    grid->addWidget(txtPort_, 1, 1);
    grid->addWidget(chkEnablePolling_, 2, 0);
    grid->addWidget(cmbPollPeriod_, 2, 1);
    grid->setRowStretch(3, 1);
    SettingsTab_->insertTab(0, page, QStringLiteral("FLRig"));
    SettingsTab_->setCurrentIndex(0);

    PollingLED_ = new QLabel(frameRig1_);
    PollingLED_->setObjectName(QStringLiteral("PollingLED"));
    PollingLED_->setFixedSize(12, 12);
    // The LED joins the second item of the frame's layout only when both that layout and the item
    // are box layouts. Otherwise it stays a child of the frame but is not laid out.
    if (auto* panel = qobject_cast<QBoxLayout*>(frameRig1_->layout()))
        if (panel->count() > 1)
            if (auto* row = qobject_cast<QBoxLayout*>(panel->itemAt(1)->layout()))
                row->addWidget(PollingLED_);
    // Paints the LED with whatever lamp_ already holds.
    setLamp(lamp_);

    connect(&Timer1, &QTimer::timeout, this, &FlrigWindow::tick);
    connect(&link_, &FlrigLink::traffic, this, [this](const QString& t) {
        if (traffic_)
            appendDebug(t);
    });
    connect(&link_, &FlrigLink::connectedChanged, this, [this](bool on) {
        if (on) {
            // A fresh connection restarts the count of failed ticks.
            PollFailCount = 0;
            rigAnswered();
        } else {
            // FLRig went away: what the display shows is no longer the rig.
            rigSilent();
        }
    });
    // An address typed and Entered is used from the next call on.
    connect(txtURL_, &QLineEdit::editingFinished, this, [this] {
        applyAddress();
        setIni(QStringLiteral("URL"), QString(txtURL_->text()).replace(QStringLiteral("//"), QStringLiteral("\\\\")));
    });
    connect(txtPort_, &QLineEdit::editingFinished, this, [this] {
        applyAddress();
        setIni(QStringLiteral("Port"), txtPort_->text());
    });
    connect(chkEnablePolling_, &QCheckBox::clicked, this, [this](bool on) {
        setIni(QStringLiteral("StartPolling"), on ? QStringLiteral("1") : QStringLiteral("0"));
        // Once checked, the window polls at the chosen period if FLRig is connected, and retries
        // every 3000 ms if not.
        if (on)
            restartTimer(link_.FlrigConnected() ? pollPeriod() : kRetryMs);
        else
            Timer1.stop();
    });
    auto periodChosen = [this](const QString& t) {
        double ms = 0;
        // Typed "50" is ignored; "2500" restarts the timer at 2500 ms. The period is written to
        // the settings only by storeLinkKeys.
        if (numeric(t, &ms) && ms >= 100 && ms <= 10000)
            restartTimer(int(ms));
    };
    connect(cmbPollPeriod_, &QComboBox::textActivated, this, periodChosen);
    connect(cmbPollPeriod_->lineEdit(), &QLineEdit::editingFinished, this,
            [this, periodChosen] { periodChosen(cmbPollPeriod_->currentText()); });
}

QString FlrigWindow::number() const { return traits_.index == 6 ? QStringLiteral("#2") : QStringLiteral("#1"); }

int FlrigWindow::pollPeriod() const
{
    double ms = 0;
    // Anything outside 100 to 10000, or no number, gives 1000.
    if (numeric(cmbPollPeriod_->currentText(), &ms) && ms >= 100 && ms <= 10000)
        return int(ms);
    return 1000;
}

void FlrigWindow::applyAddress()
{
    // The link takes the address even when it is invalid; its posts then finish as refused.
    link_.setAddress(txtURL_->text(), txtPort_->text());
    QString why;
    if (!FlrigLink::validAddress(txtURL_->text(), txtPort_->text(), &why))
        lblInfo_->setText(why);
    else if (lblInfo_->text().startsWith(QLatin1String("FLRig address")))
        lblInfo_->clear();
}

void FlrigWindow::restartTimer(int ms)
{
    // Stopping first makes the new period count from now.
    Timer1.stop();
    Timer1.setInterval(ms);
    Timer1.start();
}

void FlrigWindow::setLamp(const QString& colour)
{
    lamp_ = colour;
    PollingLED_->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black; border-radius: 6px;").arg(colour));
}

void FlrigWindow::INIT()
{
    // A set-up already out makes a second INIT do nothing.
    if (initOut_)
        return;
    initOut_ = true;
    applyAddress();
    link_.call(QStringLiteral("main.get_version"), QString(), [this](bool answered, const std::optional<QString>& version) {
        if (!answered) {
            initOut_ = false;
            setWindowTitle(QStringLiteral("FLRIG%1 NOT Connected").arg(number()));
            restartTimer(kRetryMs);
            Command2_->setEnabled(true);
            // The fourth failed set-up in a row stops the timer and resets both counts. After
            // that, only initialize, which clears InitFailCount, starts again.
            if (++InitFailCount >= kFailedSetUps) {
                Timer1.stop();
                InitFailCount = 0;
                PollFailCount = 0;
                setLamp(QStringLiteral("white"));
            }
            return;
        }
        // A fault is no version: the caption shows none.
        const QString v = version.value_or(QString());
        // The caption is set whether or not this second call was answered; an unanswered call
        // leaves the transceiver part empty.
        link_.call(QStringLiteral("rig.get_xcvr"), QString(), [this, v](bool, const std::optional<QString>& xcvr) {
            initOut_ = false;
            setWindowTitle(QStringLiteral("Connected to FLRIG%1 v").arg(number()) + v + QStringLiteral("  ")
                           + xcvr.value_or(QString()));
            restartTimer(pollPeriod());
            Command2_->setEnabled(false);
            InitFailCount = 0;
        });
    });
}

void FlrigWindow::tick()
{
    if (link_.FlrigConnected()) {
        // A tick while the last poll is out is skipped: no calls pile up.
        if (!pollOut_ && !initOut_)
            PollALL();
    } else if (++PollFailCount > 3) {
        setLamp(QStringLiteral("blue"));
        INIT();
        PollFailCount = 0;
    }
    // The lamp alternates between white and green on each tick, and any other colour becomes
    // green.
    setLamp(lamp_ == QLatin1String("white") ? QStringLiteral("green") : QStringLiteral("white"));
}

void FlrigWindow::PollALL()
{
    if (pollOut_)
        return;
    // pollOut_ is cleared in the callback of the second call. The link posts in order, so the mode
    // answers after the frequency.
    pollOut_ = true;
    link_.call(QStringLiteral("rig.get_vfo"), QString(), [this](bool, const std::optional<QString>& hz) {
        double value = 0;
        // FLRig reports Hz: 14074000 is shown as 14.074.
        if (hz && numeric(*hz, &value))
            showFrequency(value / 1000000.0);
    });
    link_.call(QStringLiteral("rig.get_mode"), QString(), [this](bool, const std::optional<QString>& mode) {
        pollOut_ = false;
        if (mode && !mode->trimmed().isEmpty())
            showMode(mode->trimmed());
    });
}

void FlrigWindow::sendfreq(double hz, const QString& mode)
{
    // Sent even while the last call went unanswered: a poll that FLRig, busy
    // with its radio, did not take in time left the window unconnected for a
    // few seconds, and a spot clicked then was dropped without a word.
    newSettings();
    // Both calls are settings, so a later tune replaces either one still waiting.
    sendSetting(QStringLiteral("rig.set_vfo"), QVariant(double(hz)), mhzSaid(hz));
    sendSetting(QStringLiteral("rig.set_mode"), mode, QStringLiteral("mode ") + mode);
}

void FlrigWindow::sendFrequency()
{
    // Also sent when the window puts its stored offset in effect: never to an
    // FLRig that has not answered yet.
    if (!link_.FlrigConnected())
        return;
    // freq_ in MHz is rounded to whole Hz: 14.0745 becomes 14074500.
    const double hz = double(qRound64(freq_ * 1000000.0));
    newSettings();
    sendSetting(QStringLiteral("rig.set_vfo"), QVariant(hz), mhzSaid(hz));
}

void FlrigWindow::newSettings()
{
    // Each new setting starts a fresh list of settings FLRig did not take.
    notTaken_.clear();
    if (lblInfo_->text().startsWith(kFlrigNotTaken))
        lblInfo_->clear();
}

void FlrigWindow::sendSetting(const QString& method, const QVariant& value, const QString& what)
{
    // Whether FLRig took it is said: a tune that went nowhere never looks done.
    link_.call(method, value, [this, what](bool answered, const std::optional<QString>& reply) {
        // A post counts as taken only when it was answered with a value. An answer with no value
        // reads "(refused)" and a lost post reads "(no answer)", for example "FLRig did not take
        // 14.074000 MHz (no answer), mode USB (no answer)".
        if (answered && reply)
            return;
        notTaken_ << what + (answered ? QStringLiteral(" (refused)") : QStringLiteral(" (no answer)"));
        lblInfo_->setText(kFlrigNotTaken + notTaken_.join(QStringLiteral(", ")));
    });
}

void FlrigWindow::SendMode(const QString& mode)
{
    if (!link_.FlrigConnected())
        return;
    newSettings();
    sendSetting(QStringLiteral("rig.set_mode"), mode, QStringLiteral("mode ") + mode);
    // The SSB button sends LSB or USB and shows whatever FLRig reports; the
    // others show FLRig's mode only when it took theirs.
    const bool sideband = mode == QLatin1String("LSB") || mode == QLatin1String("USB");
    // The read is queued after the set, so it reports the mode as it stands after FLRig handled
    // the set.
    link_.call(QStringLiteral("rig.get_mode"), QString(), [this, mode, sideband](bool, const std::optional<QString>& now) {
        if (!now || now->trimmed().isEmpty())
            return;
        // The comparison ignores case: asking "cw" and reading back "CW" shows "CW".
        if (sideband || now->trimmed().compare(mode, Qt::CaseInsensitive) == 0)
            showMode(now->trimmed());
    });
}

void FlrigWindow::vfoAB()
{
    if (!link_.FlrigConnected())
        return;
    // rig.swap is not a setting call, so it is never replaced. PollALL does nothing if a poll is
    // already out.
    link_.call(QStringLiteral("rig.swap"), QString());
    PollALL();
}

void FlrigWindow::initialize()
{
    // Initialising also turns polling on and records that in the settings.
    if (!chkEnablePolling_->isChecked()) {
        chkEnablePolling_->setChecked(true);
        setIni(QStringLiteral("StartPolling"), QStringLiteral("1"));
    }
    InitFailCount = 0;
    INIT();
}

void FlrigWindow::releasePort()
{
    // Waiting calls are dropped; a post already out still completes.
    Timer1.stop();
    link_.clear();
}

void FlrigWindow::restoreLinkKeys()
{
    // The settings file takes "//" for a remark: the address is kept with "\\".
    QString url = ini(QStringLiteral("URL"));
    // Reverses the "\\" that storeLinkKeys wrote back to "//".
    url.replace(QStringLiteral("\\\\"), QStringLiteral("//"));
    txtURL_->setText(url.isEmpty() ? QStringLiteral("http://127.0.0.1") : url);
    const QString port = ini(QStringLiteral("Port"));
    if (!port.isEmpty())
        txtPort_->setText(port);
    const QString period = ini(QStringLiteral("PollingPeriod"), QStringLiteral("1000"));
    cmbPollPeriod_->setCurrentText(period);
    double ms = 0;
    // With a valid stored period, restartTimer starts Timer1 before the enable box is restored.
    if (numeric(period, &ms) && ms >= 100 && ms <= 10000)
        restartTimer(int(ms));
    // setChecked does not emit clicked, so StartPolling is not written back here.
    chkEnablePolling_->setChecked(TextToBoolean(ini(QStringLiteral("StartPolling"))));
    // Gives the link the restored address and checks it.
    applyAddress();
}

void FlrigWindow::storeLinkKeys()
{
    // Every "//" is stored as "\\", for the reason given in restoreLinkKeys.
    setIni(QStringLiteral("URL"), QString(txtURL_->text()).replace(QStringLiteral("//"), QStringLiteral("\\\\")));
    setIni(QStringLiteral("Port"), txtPort_->text());
    setIni(QStringLiteral("PollingPeriod"), cmbPollPeriod_->currentText());
    setIni(QStringLiteral("StartPolling"), chkEnablePolling_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace qv::rig
