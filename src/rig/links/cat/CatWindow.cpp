/*
 * Builds the shared window for radios that speak ";"-terminated text: a Polling tab with an enable
 * box and a period list, a poll lamp in the mode row, and the wiring that hands the link's replies
 * and the poll timer's ticks to the family's hooks (processdata, pollTick, pollingClicked). The
 * family's InitRig runs once the port is open and the load has finished, whichever comes last.
 * setCommport arms initOnOpen_, linkOpened fires it only when FormLoaded is set, and loadFinished
 * fires it if the port is already open. A failed or lost port disarms it.
 */
#include "rig/links/cat/CatWindow.h"

#include "rig/frame/HandOver.h"
#include "rig/frame/RigDatabase.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace qv::rig {

CatWindow::CatWindow(int index, RigContext& context, Services services, QWidget* parent)
    : PolledLinkWindow(index, context, std::move(services), parent)
{
    pollPage_ = new QWidget;
    auto* grid = new QGridLayout(pollPage_);
    chkEnablePolling_ = new QCheckBox(QStringLiteral("Enable Polling ms"), pollPage_);
    chkEnablePolling_->setObjectName(QStringLiteral("chkEnablePolling"));
    cmbPollingPeriod_ = new QComboBox(pollPage_);
    cmbPollingPeriod_->setObjectName(QStringLiteral("cmbPollingPeriod"));
    // The list runs from pollFirst to pollLast in steps of 100. With 200 and 1000 it holds 200,
    // 300, …, 1000, and it is empty when pollLast is below pollFirst.
    for (int ms = traits_.serial.pollFirst; ms <= traits_.serial.pollLast; ms += 100)
        cmbPollingPeriod_->addItem(QString::number(ms));
    // The combo box is not editable, so this selects the matching entry and leaves the selection
    // unchanged when pollShown is not in the list.
    cmbPollingPeriod_->setCurrentText(QString::fromLatin1(traits_.serial.pollShown));
    grid->addWidget(chkEnablePolling_, 0, 0);
    grid->addWidget(cmbPollingPeriod_, 0, 1);
    grid->setRowStretch(3, 1);
    SettingsTab_->addTab(pollPage_, QStringLiteral("Polling"));

    // The poll lamp sits at the end of the mode buttons.
    lamp_ = std::make_unique<PollLamp>(frameRig1_);
    // The lamp stays hidden until startPolling shows it.
    lamp_->label()->hide();
    addToModeRow(lamp_->label());

    watchLink(link_);
    // Replies reach the family's processdata in the order the splitter cut them.
    connect(&link_, &TextCatLink::reply, this, [this](const QString& r) { processdata(r); });

    connect(&pollTimer_, &QTimer::timeout, this, [this] {
        // With the port closed, each tick only turns the lamp red; the timer keeps running, so
        // polling resumes by itself once the port reopens.
        if (!link_.portOpen()) {
            lamp_->set(PollLamp::Red);
            return;
        }
        // An interval below 200 ms ticks without polling and without blinking the lamp.
        if (pollTimer_.interval() < 200)
            return;
        lamp_->blink();
        pollTick();
    });
    // Only the operator's click acts; the load's restore never does.
    connect(chkEnablePolling_, &QCheckBox::clicked, this, [this](bool on) {
        if (FormLoaded)
            pollingClicked(on);
    });
    connect(cmbPollingPeriod_, &QComboBox::textActivated, this, [this](const QString& t) {
        bool ok = false;
        // Text that is no number leaves the interval as it was. Numeric text goes through
        // pollPeriod, and setInterval on a running QTimer restarts it with the new period.
        t.trimmed().toInt(&ok);
        if (ok)
            pollTimer_.setInterval(pollPeriod(t));
    });
}

int CatWindow::pollPeriod(const QString& text) { return pollPeriodMs(text); }

void CatWindow::setCommport(int port)
{
    // Start-up is armed for the next open. It stays armed even when portSettings gives nothing and
    // the port is not changed.
    initOnOpen_ = true;
    if (const auto s = portSettings(port))
        link_.setCommport(*s);
}

void CatWindow::linkOpened()
{
    putSettingsAway();
    if (initOnOpen_ && FormLoaded) {
        // Cleared before InitRig so that one setCommport leads to at most one start-up from this
        // path.
        initOnOpen_ = false;
        InitRig();
    }
}

void CatWindow::portFailed(const QString& why)
{
    initOnOpen_ = false;
    setWindowTitle(errorCaption());
    showPortFailure(why);
}

void CatWindow::portLost(const QString& why)
{
    initOnOpen_ = false;
    // The title keeps the part of the open caption before " on Com ". "X on Com 3" becomes "X -
    // Line lost on Com 3"; a caption without that separator is kept whole.
    setWindowTitle(QStringLiteral("%1 - Line lost on Com %2").arg(openCaption().section(QStringLiteral(" on Com "), 0, 0)).arg(port()));
    lineLost(why);
}

void CatWindow::loadFinished()
{
    FormLoaded = true;
    if (link_.portOpen()) {
        // Cleared so a later linkOpened does not start the radio a second time.
        initOnOpen_ = false;
        InitRig();
    }
}

void CatWindow::releasePort()
{
    // The timer is stopped first, so no tick runs against a port that is closing.
    pollTimer_.stop();
    link_.closePort();
}

void CatWindow::loadRigSettings()
{
    PolledLinkWindow::loadRigSettings();
    if (!rigModelId_.isEmpty()) {
        // The newer Yaesu ids carry a leading blank the window trims.
        const QString models = QString::fromLatin1(traits_.serial.models);
        // The search pattern is "*" plus the trimmed id when the family's model table starts with
        // a blank, and the id as stored otherwise.
        const QString pattern = models.startsWith(QLatin1Char(' ')) ? QStringLiteral("*") + rigModelId_.trimmed()
                                                                     : rigModelId_;
        if (auto m = findModel(pattern))
            lblRigName_->setText(m->name);
    }
}

void CatWindow::modelChosen(const QString& id)
{
    PolledLinkWindow::modelChosen(id);
    // The id the base class recorded is stored without surrounding blanks, which loadRigSettings
    // relies on when it builds its pattern.
    rigModelId_ = rigModelId_.trimmed();
}

void CatWindow::restoreLinkKeys()
{
    loadRigSettings();
    // The stored period, defaulting to the current entry, is passed through pollPeriod and turned
    // back into text. A value missing from the list is added first, because the non-editable box
    // can only select an existing entry.
    const QString period = QString::number(pollPeriod(ini(QStringLiteral("PollingPeriod"), cmbPollingPeriod_->currentText())));
    if (cmbPollingPeriod_->findText(period) < 0)
        cmbPollingPeriod_->addItem(period);
    cmbPollingPeriod_->setCurrentText(period);
    // setChecked does not emit clicked, so restoring the box never calls pollingClicked.
    chkEnablePolling_->setChecked(TextToBoolean(ini(QStringLiteral("PollingON"))));
}

void CatWindow::storeLinkKeys()
{
    setIni(QStringLiteral("PollingON"), chkEnablePolling_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    setIni(QStringLiteral("PollingPeriod"), cmbPollingPeriod_->currentText());
}

void CatWindow::startPolling(int ms)
{
    // start(ms) sets the interval and (re)starts the timer in one step.
    pollTimer_.start(ms);
    lamp_->label()->show();
}

void CatWindow::stopPolling()
{
    pollTimer_.stop();
    lamp_->label()->hide();
}

// The transverter offset is added before display. A report of 28.150 with an offset of 116.0 shows
// as 144.150.
void CatWindow::reportOtherVfo(double mhz) { OtherVFO_->setText(vfoDisplayText(mhz + transverterOffset_)); }

QString CatWindow::rigNameCaption() const { return lblRigName_->text(); }

} // namespace qv::rig
