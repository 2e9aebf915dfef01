/*
 * Window over the shared prefixInformation() object. The constructor builds three group boxes of
 * labels, the download fields and buttons, and wires each control to a field or action of that
 * object. Whenever the object signals changed, refresh copies every caption, count, flag and field
 * from it back into the widgets. The object's first load runs once through load, from showEvent or
 * earlier from the frame. The window registers callbacks in the object for showing itself and
 * closing the call tester only where none is set, each holding a QPointer so a destroyed window is
 * skipped.
 */
#include "callsign/ui/PrefixInformationWindow.h"

#include "callsign/PrefixInformation.h"
#include "callsign/ui/PrefixSearchWindow.h"
#include "platform/ProgramFolder.h"
#include "platform/TextRoom.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

// Creates a label carrying the object name of the field it shows.
QLabel* namedLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

PrefixInformationWindow::PrefixInformationWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , model_(prefixInformation())
{
    setObjectName(QStringLiteral("frmPrefixInformation"));
    setWindowTitle(QStringLiteral("Prefix Database Information"));

    frame2_ = new QGroupBox(QStringLiteral("Quorvane Prefix Database"), this);
    frame2_->setObjectName(QStringLiteral("Frame2"));
    lblVersion_ = namedLabel("lblVersion", {}, frame2_);
    lblDateUpdated_ = namedLabel("lblDateUpdated", {}, frame2_);
    lblUpdateNumber_ = namedLabel("lblUpdateNumber", {}, frame2_);
    lblMasterEntries_ = namedLabel("lblMasterEntries", {}, frame2_);
    lblUserEntries_ = namedLabel("lblUserEntries", {}, frame2_);
    lblEntries_ = namedLabel("lblEntries", {}, frame2_);
    auto* f2 = new QFormLayout(frame2_);
    f2->addRow(QStringLiteral("Version:"), lblVersion_);
    f2->addRow(QStringLiteral("Release:"), lblUpdateNumber_);
    f2->addRow(QStringLiteral("Updated:"), lblDateUpdated_);
    f2->addRow(QStringLiteral("Master prefix entries:"), lblMasterEntries_);
    f2->addRow(QStringLiteral("Callsign exceptions:"), lblUserEntries_);
    f2->addRow(QStringLiteral("Total number of entries:"), lblEntries_);

    frame3_ = new QGroupBox(this);
    frame3_->setObjectName(QStringLiteral("Frame3"));
    auto* label7 = namedLabel("Label7",
        QStringLiteral("Option to use the CTY.XML file provided by Club Log, if unchecked the callsign look-up will be "
                       "made by the Quorvane prefix database, the CTY.XML file may be more accurate and up-to-date "
                       "than that of Quorvane.  You will need to download the CTY.GZ or CTY.zip file from Club Log "
                       "and unzip the CTY.XML file into the ")
            + ProgramFolder::shown(QStringLiteral("Data")) + QStringLiteral(" folder."),
        frame3_);
    label7->setWordWrap(true);
    (new QVBoxLayout(frame3_))->addWidget(label7);

    frame1_ = new QGroupBox(QStringLiteral("Club Log Prefix XML"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    zip_ = new QRadioButton(QStringLiteral(".ZIP"), frame1_);
    zip_->setObjectName(QStringLiteral("optFileType_0"));
    gz_ = new QRadioButton(QStringLiteral(".GZ"), frame1_);
    gz_->setObjectName(QStringLiteral("optFileType_1"));
    // ZIP is only the first choice; refresh later sets both radios from zipSelected.
    zip_->setChecked(true);
    txtFileDate_ = new QLineEdit(frame1_);
    txtFileDate_->setObjectName(QStringLiteral("txtFileDate"));
    txtFileDate_->setReadOnly(true);
    txtKey_ = new QLineEdit(frame1_);
    txtKey_->setObjectName(QStringLiteral("txtClubLogAPIuserID"));
    txtKey_->setEchoMode(QLineEdit::Password); // an application key is not shown in clear
    txtUrl_ = new QLineEdit(frame1_);
    txtUrl_->setObjectName(QStringLiteral("txtClubLogXMLURL"));
    // The box has room for the address from the first showing on, so the
    // window does not grow under the operator's pointer once it is shown.
    txtUrl_->setText(PrefixInformation::defaultClublogXMLURL());
    widenForText(txtUrl_);
    command3_ = new QPushButton(QStringLiteral("Download XML"), frame1_);
    command3_->setObjectName(QStringLiteral("Command3"));
    command2_ = new QPushButton(QStringLiteral("CALL TESTER"), frame1_);
    command2_->setObjectName(QStringLiteral("Command2"));
    chk_ = new QCheckBox(QStringLiteral("Use Callsign XML lookup"), frame1_);
    chk_->setObjectName(QStringLiteral("chkUsePrefixXML"));
    lblPrefixCount_ = namedLabel("lblPrefixCount", {}, frame1_);
    lblExceptionCount_ = namedLabel("lblExceptionCount", {}, frame1_);
    lblZoneExceptionCount_ = namedLabel("lblZoneExceptionCount", {}, frame1_);
    auto* f1 = new QFormLayout(frame1_);
    auto* types = new QHBoxLayout;
    types->addWidget(zip_);
    types->addWidget(gz_);
    f1->addRow(chk_);
    f1->addRow(QStringLiteral("File date:"), txtFileDate_);
    f1->addRow(QStringLiteral("Prefixes:"), lblPrefixCount_);
    f1->addRow(QStringLiteral("Exceptions:"), lblExceptionCount_);
    f1->addRow(QStringLiteral("Zone exceptions:"), lblZoneExceptionCount_);
    f1->addRow(QStringLiteral("Address:"), txtUrl_);
    f1->addRow(QStringLiteral("Key:"), txtKey_);
    f1->addRow(types);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command3_);
    buttons->addWidget(command2_);
    f1->addRow(buttons);

    lblInfo_ = namedLabel("lblInfo", QStringLiteral("Info"), this);
    auto* close = new QPushButton(QStringLiteral("X"), this);
    close->setObjectName(QStringLiteral("Command1"));
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    // Timer1 is created stopped; refresh starts and stops it by Timer1Enabled, and while running
    // it calls pollTick every 2000 ms.
    timer1_->setInterval(2000);

    auto* left = new QVBoxLayout;
    left->addWidget(frame2_);
    left->addWidget(frame3_);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(frame1_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblInfo_, 1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    connect(&model_, &PrefixInformation::changed, this, &PrefixInformationWindow::refresh);
    // clicked, not toggled, so only the operator's click reaches setUsePrefixXML, and refresh's
    // setChecked does not call it back.
    connect(chk_, &QCheckBox::clicked, this, [this](bool on) { model_.setUsePrefixXML(on); });
    connect(command3_, &QPushButton::clicked, this, [this] {
        // The typed address, the trimmed key and the file type are copied into the object just
        // before downloadXML, so the download uses what is in the boxes now.
        model_.txtClubLogXMLURL = txtUrl_->text();
        model_.txtClubLogAPIuserID = txtKey_->text().trimmed();
        model_.zipSelected = zip_->isChecked();
        model_.downloadXML();
    });
    connect(command2_, &QPushButton::clicked, this, [this] {
        // A tester already open is brought forward instead of a second being opened; callTester_
        // is a QPointer and reads null once that window is destroyed.
        if (callTester_) {
            callTester_->show();
            callTester_->raise();
            return;
        }
        // The tester gets this window's parent as its parent; callTesterOpened lets the owner
        // place it and link it to the log-entry fields.
        callTester_ = PrefixSearchWindow::open(parentWidget());
        if (callTester_ && callTesterOpened)
            callTesterOpened(*callTester_);
    });
    // Set only when no callback is registered, so a window created later does not replace the
    // first one's hook.
    if (!model_.unloadCallTester) {
        model_.unloadCallTester = [w = QPointer<PrefixInformationWindow>(this)] {
            if (w && w->callTester_)
                w->callTester_->close();
        };
    }
    // The X button only hides the window, so callTester_ and loaded_ keep their values for the
    // next showing.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(timer1_, &QTimer::timeout, this, [this] { model_.pollTick(); });
    // The radios in one frame are mutually exclusive, so the ZIP button's state alone gives the
    // choice, whichever button was clicked.
    connect(zip_, &QRadioButton::toggled, this, [this](bool on) { model_.zipSelected = on; });
    if (!model_.showWindow) {
        model_.showWindow = [w = QPointer<PrefixInformationWindow>(this)] {
            if (w) {
                w->show();
                w->raise();
                w->activateWindow();
            }
        };
    }
    // The first refresh shows whatever the object holds before its load has run.
    refresh();
}

void PrefixInformationWindow::load()
{
    // loaded_ makes formLoad run at most once, whether the frame calls load at start-up or the
    // first showEvent does.
    if (loaded_)
        return;
    loaded_ = true;
    model_.formLoad();
}

void PrefixInformationWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    load();
}

void PrefixInformationWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 is consumed even when no help callback is set, so it never reaches the base class.
    if (event->key() == Qt::Key_F1) {
        if (openHelp)
            openHelp();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PrefixInformationWindow::refresh()
{
    // A changed signal raised while the widgets below are being set is ignored, so refresh never
    // nests.
    if (refreshing_)
        return;
    refreshing_ = true;
    frame2_->setTitle(model_.Frame2Caption);
    frame1_->setTitle(model_.Frame1Caption);
    frame3_->setVisible(model_.Frame3Visible);
    lblVersion_->setText(model_.lblVersion);
    lblDateUpdated_->setText(model_.lblDateUpdated);
    lblUpdateNumber_->setText(model_.lblUpdateNumber);
    lblMasterEntries_->setText(model_.lblMasterEntries);
    lblUserEntries_->setText(model_.lblUserEntries);
    lblEntries_->setText(model_.lblEntries);
    lblPrefixCount_->setText(model_.lblPrefixCount);
    lblExceptionCount_->setText(model_.lblExceptionCount);
    lblZoneExceptionCount_->setText(model_.lblZoneExceptionCount);
    lblPrefixCount_->setVisible(model_.countsVisible);
    lblExceptionCount_->setVisible(model_.countsVisible);
    lblZoneExceptionCount_->setVisible(model_.countsVisible);
    lblInfo_->setText(model_.lblInfo);
    txtFileDate_->setText(model_.txtFileDate);
    txtFileDate_->setVisible(model_.txtFileDateVisible);
    // The key and address are overwritten from the object on every refresh, so text typed but not
    // yet sent by Download XML is replaced.
    txtKey_->setText(model_.txtClubLogAPIuserID);
    txtUrl_->setText(model_.txtClubLogXMLURL);
    // Another address stored: more room, while the window is not shown.
    if (!isVisible())
        widenForText(txtUrl_);
    command3_->setEnabled(model_.Command3Enabled);
    command2_->setEnabled(model_.Command2Enabled);
    chk_->setChecked(model_.chkUsePrefixXML);
    chk_->setEnabled(model_.chkUsePrefixXMLEnabled);
    // Both radios are set from the one flag so the pair always agrees; zip_'s toggled slot writes
    // the same value back to the object.
    zip_->setChecked(model_.zipSelected);
    gz_->setChecked(!model_.zipSelected);
    // Disabling the window disables every control in it while the object asks for it.
    setEnabled(model_.windowEnabled);
    // The timer is started or stopped only on a change of state, so a refresh does not restart a
    // running timer's interval.
    if (model_.Timer1Enabled && !timer1_->isActive())
        timer1_->start();
    else if (!model_.Timer1Enabled && timer1_->isActive())
        timer1_->stop();
    // The note comes and goes with the switch: the window keeps room for all
    // of its word-wrapped lines.
    if (layout()) {
        layout()->activate();
        // With word wrap, the needed height depends on the width. If the note needs 400 pixels at
        // the current width and the window is 350 high, it grows to 400; this step never shrinks
        // it.
        const int need = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                       : layout()->totalSizeHint().height();
        if (height() < need)
            resize(width(), need);
    }
    refreshing_ = false;
}

} // namespace qv
