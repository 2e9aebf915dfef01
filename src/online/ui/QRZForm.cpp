/*
 * Implements the callbook window: a toolbar, an Options panel choosing the callbook source and
 * disc folder, three log-on panels sharing one grid cell, a search row, a read-only listing and
 * picture, biography and hide buttons. The constructor wires everything in build(), then restores
 * state in Form_Load(), which sets loaded_ last so CDROMDrive_Click does nothing until loading is
 * done. Results arrive from the shared CallbookLookup through its text and buttons signals.
 * Choices are written straight back through the callbook source and drive setters, the online
 * settings and secrets, and INI values. On close, the window position is saved in twips and the
 * QRZ disc library is shut down.
 */
#include "online/ui/QRZForm.h"

#include "convert/SystemHelp.h"
#include "mainwindow/FloatingWindows.h"
#include "online/callbooks/CallbookChoice.h"
#include "online/callbooks/CallbookLookup.h"
#include "online/callbooks/CdCallbooks.h"
#include "online/uploads/OnlineSettings.h"
#include "platform/Named.h"
#include "platform/PlaceBeside.h"
#include "platform/Twips.h"
#include "settings/SettingsStore.h"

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
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

// INI section that holds the window's left and top position, written on close and read in
// Form_Load.
const QString kPositions = QStringLiteral("WINDOWPOSITION");

// The log-on keys of the three online callbooks, by panel.
struct LogonKeys {
    const char* source;
    const OnlineKey* call;
    const char* secret;
};
// Index 0 is QRZ, 1 HamQTH and 2 QRZCQ. That order must match the panel, callsign and password
// arrays in openLogonPanel and applyLogon, and the applyLogon(0/1/2) connections in build().
const LogonKeys kLogons[] = {
    {"QRZ Callbook Online", &onlinekeys::QrzLogonCall, onlinesecrets::QrzPassword},
    {"HamQTH Callbook Online", &onlinekeys::HamQthLogonCall, onlinesecrets::HamQthCallbookPassword},
    {"QRZCQ Callbook Online", &onlinekeys::QrzCqLogonCall, onlinesecrets::QrzCqPassword},
};

} // namespace

QRZForm::QRZForm(CallbookLookup& lookup, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , lookup_(lookup)
{
    setObjectName(QStringLiteral("QRZForm"));
    setWindowTitle(QStringLiteral("CALLBOOK"));
    build();
    Form_Load();
}

QRZForm::~QRZForm() = default;

QGroupBox* QRZForm::buildLogonPanel(const char* name, const QString& title, QLineEdit*& call, QLineEdit*& password,
                                    QPushButton*& apply, const char* applyName, QPushButton*& cancel,
                                    const char* cancelName)
{
    auto* panel = named(new QGroupBox(title, this), name);
    auto* form = new QFormLayout(panel);
    // The prefix is chosen from the panel name, with "QRZ" as the fallback. For example,
    // "FrameHamQTHLogonParam" names its boxes "HamQTHCallsign" and "HamQTHPassword", and
    // "FrameQRZCQLogonParam" gives "QRZCQCallsign".
    const QByteArray prefix = QByteArray(name).contains("QRZCQ") ? "QRZCQ" : QByteArray(name).contains("HamQTH") ? "HamQTH" : "QRZ";
    // call, password, apply and cancel are reference parameters, so these assignments fill the
    // caller's member pointers.
    call = new QLineEdit(panel);
    call->setObjectName(QString::fromLatin1(prefix + "Callsign"));
    password = new QLineEdit(panel);
    password->setObjectName(QString::fromLatin1(prefix + "Password"));
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Log-On Callsign"), call);
    form->addRow(QStringLiteral("Password"), password);
    auto* buttons = new QHBoxLayout;
    apply = named(new QPushButton(QStringLiteral("APPLY"), panel), applyName);
    cancel = named(new QPushButton(QStringLiteral("CANCEL"), panel), cancelName);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    buttons->addStretch();
    form->addRow(buttons);
    // Each log-on panel starts hidden; openLogonPanel shows the one matching the chosen source.
    panel->hide();
    return panel;
}

void QRZForm::build()
{
    auto* layout = new QVBoxLayout(this);
    Toolbar1 = named(new QToolBar(this), "Toolbar1");
    toolOptions = Toolbar1->addAction(QStringLiteral("Options"));
    toolOptions->setObjectName(QStringLiteral("Toolbar1_Button1"));
    toolPrint = Toolbar1->addAction(QStringLiteral("Print"));
    toolPrint->setObjectName(QStringLiteral("Toolbar1_Button2"));
    Toolbar1->addSeparator();
    toolMap = Toolbar1->addAction(QStringLiteral("Map"));
    toolMap->setObjectName(QStringLiteral("Toolbar1_Button4"));
    toolMap->setToolTip(QStringLiteral("Show the station's grid square on the map"));
    toolMap->setEnabled(false);
    layout->addWidget(Toolbar1);

    // The Options panel and the three log-on panels share one place.
    auto* panels = new QGridLayout;
    FrameOptions = named(new QGroupBox(QStringLiteral("Options"), this), "FrameOptions");
    auto* options = new QGridLayout(FrameOptions);
    options->addWidget(new QLabel(QStringLiteral("Select Callbook option from list"), FrameOptions), 0, 0);
    Combocallbook = named(new QComboBox(FrameOptions), "Combocallbook");
    options->addWidget(Combocallbook, 0, 1);
    options->addWidget(new QLabel(QStringLiteral("Select Source"), FrameOptions), 1, 0);
    CDROMDrive = named(new QComboBox(FrameOptions), "CDROMDrive");
    // Editable so a folder path can be typed. NoInsert keeps typed text out of the drop-down list.
    CDROMDrive->setEditable(true);
    CDROMDrive->setInsertPolicy(QComboBox::NoInsert);
    CDROMDrive->setToolTip(QStringLiteral("\"Online\", or the folder the callbook disc is mounted on"));
    options->addWidget(CDROMDrive, 1, 1);
    chkAlwaysShowCallbook = named(new QCheckBox(QStringLiteral("Show Callbook When Nothing Found"), FrameOptions),
                                  "chkAlwaysShowCallbook");
    options->addWidget(chkAlwaysShowCallbook, 2, 0, 1, 2);
    auto* optionButtons = new QHBoxLayout;
    Command2 = named(new QPushButton(QStringLiteral("SETTINGS"), FrameOptions), "Command2");
    Command8 = named(new QPushButton(QStringLiteral("CANCEL"), FrameOptions), "Command8");
    optionButtons->addWidget(Command2);
    optionButtons->addWidget(Command8);
    optionButtons->addStretch();
    options->addLayout(optionButtons, 3, 0, 1, 2);
    FrameOptions->hide();
    // All four panels sit in grid cell 0,0 on top of one another. The handlers keep at most one
    // visible by hiding the others whenever one opens.
    panels->addWidget(FrameOptions, 0, 0);

    FrameQRZLogonParam = buildLogonPanel("FrameQRZLogonParam", QStringLiteral("QRZ online Log-On "), QRZCallsign,
                                         QRZPassword, Command3, "Command3", Command5, "Command5");
    // The cast holds because buildLogonPanel installs a QFormLayout on every panel it builds.
    auto* qrzForm = static_cast<QFormLayout*>(FrameQRZLogonParam->layout());
    cmbQRZAPIVersion = named(new QComboBox(FrameQRZLogonParam), "cmbQRZAPIVersion");
    // Rows 0 and 1 are the callsign and password, so the API version goes in row 2 and the check
    // box in row 3, pushing the APPLY/CANCEL row to the end.
    qrzForm->insertRow(2, QStringLiteral("Use API Version"), cmbQRZAPIVersion);
    chkQRZuseExternalbrowser = named(new QCheckBox(QStringLiteral("Use External Browser for Bio"), FrameQRZLogonParam),
                                     "chkQRZuseExternalbrowser");
    qrzForm->insertRow(3, chkQRZuseExternalbrowser);
    panels->addWidget(FrameQRZLogonParam, 0, 0);
    FrameHamQTHLogonParam = buildLogonPanel("FrameHamQTHLogonParam", QStringLiteral("HamQTH online Log-On "),
                                            HamQTHCallsign, HamQTHPassword, Command7, "Command7", Command6, "Command6");
    panels->addWidget(FrameHamQTHLogonParam, 0, 0);
    FrameQRZCQLogonParam = buildLogonPanel("FrameQRZCQLogonParam", QStringLiteral("QRZCQ online Log-On "),
                                           QRZCQCallsign, QRZCQPassword, Command9, "Command9", Command10, "Command10");
    panels->addWidget(FrameQRZCQLogonParam, 0, 0);
    layout->addLayout(panels);

    auto* searchRow = new QHBoxLayout;
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setToolTip(QStringLiteral("Callsign to look up (double-click: the Log entry's callsign)"));
    // The filter catches double-clicks, which fill the box from the entry window's callsign.
    Text1->installEventFilter(this);
    Command1 = named(new QPushButton(QStringLiteral("&SEARCH"), this), "Command1");
    searchRow->addWidget(Text1);
    searchRow->addWidget(Command1);
    layout->addLayout(searchRow);
    AddressList = named(new QPlainTextEdit(this), "AddressList");
    AddressList->setReadOnly(true);
    // Stretch factor 1 gives the listing all spare height when the window grows.
    layout->addWidget(AddressList, 1);
    auto* buttons = new QHBoxLayout;
    cmdShowImage = named(new QPushButton(QStringLiteral("&Img"), this), "cmdShowImage");
    cmdShowBio = named(new QPushButton(QStringLiteral("&Bio"), this), "cmdShowBio");
    Command4 = named(new QPushButton(QStringLiteral("&HIDE"), this), "Command4");
    buttons->addWidget(cmdShowImage);
    buttons->addWidget(cmdShowBio);
    buttons->addStretch();
    buttons->addWidget(Command4);
    layout->addLayout(buttons);
    // The filter swallows printable keys so the source list cannot be typed into.
    Combocallbook->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, &QRZForm::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &QRZForm::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &QRZForm::Command2_Click);
    connect(Command8, &QPushButton::clicked, FrameOptions, &QWidget::hide);
    // The index passed selects the kLogons entry and the matching panel's boxes.
    connect(Command3, &QPushButton::clicked, this, [this] { applyLogon(0); });
    connect(Command7, &QPushButton::clicked, this, [this] { applyLogon(1); });
    connect(Command9, &QPushButton::clicked, this, [this] { applyLogon(2); });
    connect(Command5, &QPushButton::clicked, FrameQRZLogonParam, &QWidget::hide);
    connect(Command6, &QPushButton::clicked, FrameHamQTHLogonParam, &QWidget::hide);
    connect(Command10, &QPushButton::clicked, FrameQRZCQLogonParam, &QWidget::hide);
    // activated fires only on a user's choice, so the setCurrentIndex calls in Form_Load do not
    // run Combocallbook_Click.
    connect(Combocallbook, &QComboBox::activated, this, [this] { Combocallbook_Click(); });
    connect(CDROMDrive, &QComboBox::activated, this, [this](int i) { CDROMDrive_Click(CDROMDrive->itemText(i)); });
    // Typed text is acted on only when callbookDriveFolder yields a folder for it; anything else
    // is left in the box and ignored.
    connect(CDROMDrive->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (!callbookDriveFolder(CDROMDrive->currentText()).isEmpty())
            CDROMDrive_Click(CDROMDrive->currentText());
    });
    // A click writes the INI value at once, as "1" or "0" under USER. APPLY on the QRZ panel
    // writes it again from the box's state.
    connect(chkQRZuseExternalbrowser, &QCheckBox::clicked, this, [](bool on) {
        SetINIValue(on ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("QRZuseExternalbrowser"),
                    QStringLiteral("USER"));
    });
    connect(chkAlwaysShowCallbook, &QCheckBox::clicked, this,
            [](bool on) { setOnlineSwitch(onlinekeys::AlwaysShowCallbook, on); });
    connect(cmdShowBio, &QPushButton::clicked, this, &QRZForm::cmdShowBio_Click);
    connect(cmdShowImage, &QPushButton::clicked, this, &QRZForm::cmdShowImage_Click);
    // Toggles the Options panel and always closes any log-on panel, since they share one place.
    connect(toolOptions, &QAction::triggered, this, [this] {
        FrameOptions->setVisible(!FrameOptions->isVisible());
        hideLogonPanels();
    });
    connect(toolPrint, &QAction::triggered, this, &QRZForm::printListing);
    connect(toolMap, &QAction::triggered, this, &QRZForm::showMap);
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Callsigns are looked up in capitals, however they are typed.
        if (t != t.toUpper()) {
            // setText moves the cursor to the end, so its place is restored. setText does not emit
            // textEdited, so this does not recurse.
            const int at = Text1->cursorPosition();
            Text1->setText(t.toUpper());
            Text1->setCursorPosition(at);
        }
    });
    connect(Text1, &QLineEdit::returnPressed, this, &QRZForm::Command1_Click);
    connect(&lookup_, &CallbookLookup::text, this, [this](const QString& t, bool show) {
        setListing(t);
        // The result comes to the front; the keyboard stays where it was.
        if (show) {
            this->show();
            this->raise();
        }
    });
    connect(&lookup_, &CallbookLookup::buttons, this, &QRZForm::setButtons);
}

bool QRZForm::event(QEvent* event)
{
    // The base class handles the event first. On a layout request while the window is visible and
    // not minimized, the layout is applied at once so the new height is in effect before
    // keepOnScreen checks the window against the screen.
    const bool done = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible() && !isMinimized()) {
        if (layout())
            layout()->activate();
        keepOnScreen(this);
    }
    return done;
}

void QRZForm::Form_Load()
{
    // Sizes and positions are kept in twips and converted to pixels here.
    resize(Twips::toPixels(6050), Twips::toPixels(4100));
    bool okLeft = false, okTop = false;
    const double left = GetINIValue(QStringLiteral("CBWindowPosLeft"), kPositions).toDouble(&okLeft);
    const double top = GetINIValue(QStringLiteral("CBWindowPosTop"), kPositions).toDouble(&okTop);
    // A missing or non-numeric INI value falls back to 4460 twips from the left and 1000 from the
    // top.
    move(Twips::toPixels(okLeft ? left : 4460), Twips::toPixels(okTop ? top : 1000));
    setWindowTitle(QStringLiteral("Callbook"));
    Combocallbook->addItems(callbookSources());
    CDROMDrive->addItems(callbookDriveList());
    cmbQRZAPIVersion->addItems({QStringLiteral("current"), QStringLiteral("1.31")});
    // Only a stored "1.31", in any case, selects index 1; every other value, empty included,
    // selects "current".
    cmbQRZAPIVersion->setCurrentIndex(
        onlineSetting(onlinekeys::QrzApiVersion).compare(QLatin1String("1.31"), Qt::CaseInsensitive) == 0 ? 1 : 0);
    chkQRZuseExternalbrowser->setChecked(GetINIValue(QStringLiteral("QRZuseExternalbrowser"), QStringLiteral("USER")).trimmed()
                                         == QLatin1String("1"));
    const QString source = callbookSource();
    // MatchFixedString matches regardless of case. When the stored source is not in the list, a
    // "Select Callbook" placeholder is appended and selected, and Combocallbook_Click ignores that
    // entry.
    const int at = Combocallbook->findText(source, Qt::MatchFixedString);
    if (at >= 0) {
        Combocallbook->setCurrentIndex(at);
    } else {
        Combocallbook->addItem(QStringLiteral("Select Callbook"));
        Combocallbook->setCurrentIndex(Combocallbook->count() - 1);
    }
    CDROMDrive->setCurrentText(callbookDrive());
    // The title becomes the source name, replacing "Callbook" set above; initQRZCallbook may
    // replace it again.
    setWindowTitle(source);
    const bool online = isOnlineCallbook(source);
    cmdShowImage->setVisible(online);
    cmdShowBio->setVisible(online);
    // Both buttons start disabled whatever the source, since no result is shown yet.
    cmdShowImage->setEnabled(false);
    cmdShowBio->setEnabled(false);
    // An online source forces the drive box to "Online" and locks it, then loads the lookup's
    // table for that source.
    if (online) {
        CDROMDrive->setCurrentText(QStringLiteral("Online"));
        CDROMDrive->setEnabled(false);
        lookup_.loadTable(CallbookLookup::sourceOf(source));
    } else {
        CDROMDrive->setEnabled(true);
    }
    chkAlwaysShowCallbook->setChecked(onlineSwitch(onlinekeys::AlwaysShowCallbook));
    // Exact, case-sensitive match: only the disc source "QRZ Callbook" starts its library here,
    // with the stored drive.
    if (source == QLatin1String("QRZ Callbook"))
        initQRZCallbook(callbookDrive());
    // Set last so drive activations during loading are ignored by CDROMDrive_Click.
    loaded_ = true;
}

void QRZForm::initQRZCallbook(const QString& drive)
{
    CdCallbookLibraries& lib = CdCallbookLibraries::instance();
    // Without the library installed, the title says so and no initialisation is tried.
    if (!lib.installed(QStringLiteral("QRZ Callbook"))) {
        setWindowTitle(cdCallbookNotInstalledText(QStringLiteral("QRZ Callbook")));
        return;
    }
    // A positive result from QRZInit counts as ready; zero or below puts the drive in an error
    // title.
    setWindowTitle(lib.QRZInit(drive) > 0 ? QStringLiteral("QRZ Callbook Ready")
                                          : QStringLiteral("QRZ Callbook error: ") + drive);
}

void QRZForm::hideLogonPanels()
{
    FrameQRZLogonParam->hide();
    FrameHamQTHLogonParam->hide();
    FrameQRZCQLogonParam->hide();
}

void QRZForm::openLogonPanel(const QString& source)
{
    QGroupBox* panels[] = {FrameQRZLogonParam, FrameHamQTHLogonParam, FrameQRZCQLogonParam};
    QLineEdit* calls[] = {QRZCallsign, HamQTHCallsign, QRZCQCallsign};
    QLineEdit* passwords[] = {QRZPassword, HamQTHPassword, QRZCQPassword};
    for (int i = 0; i < 3; ++i) {
        // The match ignores case. Only the matching panel is refilled from the stored callsign and
        // secret and shown; the other two are hidden, and a source matching none hides all three.
        const bool it = source.compare(QLatin1String(kLogons[i].source), Qt::CaseInsensitive) == 0;
        if (it) {
            calls[i]->setText(onlineSetting(*kLogons[i].call));
            passwords[i]->setText(onlineSecret(kLogons[i].secret));
        }
        panels[i]->setVisible(it);
    }
}

// which must be 0, 1 or 2, since it indexes kLogons and the three arrays with no check.
void QRZForm::applyLogon(int which)
{
    QGroupBox* panels[] = {FrameQRZLogonParam, FrameHamQTHLogonParam, FrameQRZCQLogonParam};
    QLineEdit* calls[] = {QRZCallsign, HamQTHCallsign, QRZCQCallsign};
    QLineEdit* passwords[] = {QRZPassword, HamQTHPassword, QRZCQPassword};
    // The drive is kept only when it is a folder: "Online" is no place to read a disc from.
    if (const QString folder = callbookDriveFolder(CDROMDrive->currentText()); !folder.isEmpty())
        setCallbookDrive(folder);
    // The callsign is trimmed before it is stored; the password is stored as typed.
    setOnlineSetting(*kLogons[which].call, calls[which]->text().trimmed());
    setOnlineSecret(kLogons[which].secret, passwords[which]->text());
    // The API version and browser choice exist only on the QRZ panel, so only index 0 stores them.
    if (which == 0) {
        SetINIValue(chkQRZuseExternalbrowser->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                    QStringLiteral("QRZuseExternalbrowser"), QStringLiteral("USER"));
        setOnlineSetting(onlinekeys::QrzApiVersion, cmbQRZAPIVersion->currentText());
    }
    // A password box holds a secret only while its panel is open.
    passwords[which]->clear();
    // The listing is cleared once the log-on has changed.
    AddressList->clear();
    panels[which]->hide();
}

void QRZForm::Combocallbook_Click()
{
    // SETTINGS is re-enabled first, even when the choice is the placeholder and nothing else
    // happens.
    Command2->setEnabled(true);
    const QString source = Combocallbook->currentText();
    if (source.isEmpty() || source == QLatin1String("Select Callbook"))
        return;
    setCallbookSource(source);
    setWindowTitle(source);
    // With the Options panel closed, only the stored source and the title change; the panels and
    // the drive box stay as they were.
    if (!FrameOptions->isVisible())
        return;
    if (isOnlineCallbook(source)) {
        openLogonPanel(source);
        cmdShowImage->setVisible(true);
        cmdShowBio->setVisible(true);
        FrameOptions->hide();
        CDROMDrive->setCurrentText(QStringLiteral("Online"));
        CDROMDrive->setEnabled(false);
        lookup_.loadTable(CallbookLookup::sourceOf(source));
    } else {
        cmdShowImage->hide();
        cmdShowBio->hide();
        hideLogonPanels();
        // A disc source keeps the panel up until a folder is chosen.
        FrameOptions->setVisible(CDROMDrive->currentText() == QLatin1String("Online"));
        // SETTINGS is disabled for a disc source, and the drive box is unlocked so a folder can be
        // chosen.
        Command2->setEnabled(false);
        CDROMDrive->setEnabled(true);
    }
}

void QRZForm::CDROMDrive_Click(const QString& text)
{
    // Ignored while Form_Load is still running and for empty text.
    if (!loaded_ || text.isEmpty())
        return;
    const QString source = Combocallbook->currentText();
    // Choosing "Online" for a disc source only disables SETTINGS and keeps the drive box open; for
    // an online source it opens the log-on panel and loads that source's table.
    if (text == QLatin1String("Online")) {
        if (isOnlineCallbook(source)) {
            openLogonPanel(source);
            Command2->setEnabled(true);
            CDROMDrive->setEnabled(false);
            lookup_.loadTable(CallbookLookup::sourceOf(source));
        } else {
            Command2->setEnabled(false);
            CDROMDrive->setEnabled(true);
        }
        return;
    }
    const QString folder = callbookDriveFolder(text);
    if (folder.isEmpty())
        return; // not a folder: the drive stays as it was
    // The QRZ disc library is restarted on the new folder before the folder is stored.
    if (source == QLatin1String("QRZ Callbook"))
        initQRZCallbook(folder);
    setCallbookDrive(folder);
    // The box is rewritten only when the folder form differs from what is shown, for example a
    // typed path that callbookDriveFolder normalised.
    if (CDROMDrive->currentText() != folder)
        CDROMDrive->setCurrentText(folder);
}

// SETTINGS: opens the log-on panel for an online source, or closes all of them for a disc source,
// and closes Options either way.
void QRZForm::Command2_Click()
{
    const QString source = Combocallbook->currentText();
    if (isOnlineCallbook(source)) {
        openLogonPanel(source);
        cmdShowImage->setVisible(true);
        cmdShowBio->setVisible(true);
    } else {
        cmdShowImage->hide();
        cmdShowBio->hide();
        hideLogonPanels();
    }
    FrameOptions->hide();
}

// HIDE closes every panel and the window, then gives the keyboard back to the entry window when
// focusEntry is set.
void QRZForm::Command4_Click()
{
    FrameOptions->hide();
    hideLogonPanels();
    hide();
    if (focusEntry)
        focusEntry();
}

bool QRZForm::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click is always consumed, even with no callsign to take. With one, it is
    // capitalised and the focus moves to SEARCH, but no search starts.
    if (watched == Text1 && event->type() == QEvent::MouseButtonDblClick) {
        const QString call = entryCallsign ? entryCallsign() : QString();
        if (!call.isEmpty()) {
            Text1->setText(call.toUpper());
            Command1->setFocus(Qt::MouseFocusReason);
        }
        return true;
    }
    if (watched == Combocallbook && event->type() == QEvent::KeyPress) {
        // The list is chosen from, never typed into.
        const auto* k = static_cast<QKeyEvent*>(event);
        // Keys without printable text, such as arrows, Enter and Tab, still reach the list.
        if (!k->text().isEmpty() && k->text().at(0).isPrint())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void QRZForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // With keepClearOf unset, the rect is invalid and no move is made.
    const QRect clear = keepClearOf ? keepClearOf() : QRect();
    if (clear.isValid() && covers(this, clear))
        placeBeside(this, clear);
    if (keepClearOf)
        placeBesideWhenFramed(this, keepClearOf);
}

void QRZForm::closeEvent(QCloseEvent* event)
{
    // The position is saved in twips, the form Form_Load reads back.
    SetINIValue(QString::number(Twips::fromPixels(x())), QStringLiteral("CBWindowPosLeft"), kPositions);
    SetINIValue(QString::number(Twips::fromPixels(y())), QStringLiteral("CBWindowPosTop"), kPositions);
    // As in applyLogon, the drive is kept only when the box holds a folder.
    if (const QString folder = callbookDriveFolder(CDROMDrive->currentText()); !folder.isEmpty())
        setCallbookDrive(folder);
    CdCallbookLibraries& lib = CdCallbookLibraries::instance();
    // QRZExit runs on every close while the library is installed, whichever source is chosen.
    if (lib.installed(QStringLiteral("QRZ Callbook")))
        lib.QRZExit();
    QWidget::closeEvent(event);
}

} // namespace qv
