/*
 * Builds the File Maintenance window as two columns of group boxes and wires each button to its
 * action: Transfers for copying files to and from a path, the repair and award-set commands, the
 * DXCC and IOTA list updates, the error-log switch and the page-view reset. The transfer path
 * field is filled from the LOGOPTIONS settings at construction and written back on close, along
 * with the Debug box's state. A hidden folder picker lists mounted volumes and their subfolders;
 * double-clicking the path field opens it, and clicking its rows writes folder paths into that
 * field. Each link in links_ is optional, and its step is skipped when unset.
 */
#include "logdb/ui/FileMaintenanceWindow.h"

#include "convert/SystemHelp.h"
#include "logdb/DxccCodeCheck.h"
#include "logdb/Transfers.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "settings/Cp1252.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "platform/Named.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <sqlite3.h>

namespace qv {

namespace {

// Makes a label whose text wraps to the frame's width, for the long hints and titles.
QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

// The frames are built before the settings are read, because txtTransferPath_ only exists once
// buildTransferFrame has run.
FileMaintenanceWindow::FileMaintenanceWindow(Links links, QWidget* parent) : QWidget(parent), links_(std::move(links))
{
    setObjectName(QStringLiteral("frmRestoreBackup"));
    // The title carries the SQLite library version reported at run time.
    setWindowTitle(QStringLiteral("Quorvane File Maintenance - Database utility DBEngine : ")
                   + QString::fromLatin1(sqlite3_libversion()));

    auto* left = new QVBoxLayout;
    left->addWidget(buildTransferFrame());
    left->addWidget(buildFolderPicker());
    left->addWidget(buildDebugFrame());
    left->addWidget(buildRestoreFrame());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildRepairFrame());
    right->addWidget(buildAwardSetFrame());
    // The button object names also choose the action: buildListUpdateFrame maps Command7 to the
    // DXCC update and any other name to IOTA.
    right->addWidget(buildListUpdateFrame("FrameDXCCUpdate", QStringLiteral("Manual Update DXCC Database"), "Command7"));
    right->addWidget(buildListUpdateFrame("FrameIOTAUpdate", QStringLiteral("Manual Update IOTA Database"), "Command5"));
    right->addWidget(buildDxccFrame());
    right->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    // The left column gets three parts of the width and the right column two.
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    // The stored path is trimmed; an empty value leaves the field blank.
    const QString path = GetINIValue(QStringLiteral("TransferPath"), QStringLiteral("LOGOPTIONS")).trimmed();
    if (!path.isEmpty())
        txtTransferPath_->setText(path);
}

FileMaintenanceWindow::~FileMaintenanceWindow() = default;

QGroupBox* FileMaintenanceWindow::buildTransferFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Transfer files to a different installation or get files from a different location."), this);
    frame->setObjectName(QStringLiteral("FrameTransfer"));
    txtTransferPath_ = new QLineEdit(frame);
    txtTransferPath_->setObjectName(QStringLiteral("txtTransferPath"));
    // eventFilter watches this field so that mouse clicks on it open or close the folder picker.
    txtTransferPath_->installEventFilter(this);
    // This box shows the configured log name as it was when the window was built. It is read-only
    // and is not refreshed afterwards.
    DBaseNametext_ = new QLineEdit(userConfig().LogDatabaseName, frame);
    DBaseNametext_->setObjectName(QStringLiteral("DBaseNametext"));
    DBaseNametext_->setReadOnly(true);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Transfer to (destination) Path"), frame), 0, 0, 1, 2);
    grid->addWidget(txtTransferPath_, 1, 0, 1, 2);
    grid->addWidget(wrapped(QStringLiteral("Enter destination folder to transfer files to, e.g. /media/usb/Quorvane or "
                                           "//computername/sharedfolder"),
                            frame),
                    2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Current Log Name"), frame), 3, 0);
    grid->addWidget(DBaseNametext_, 3, 1);
    auto* toLog = namedButton("Command6", QStringLiteral("Transfer LOG Database"), frame);
    auto* toAwards = namedButton("Command1", QStringLiteral("Transfer Ancillary Database"), frame);
    auto* toEssential = namedButton("Command9", QStringLiteral("Transfer Essential Files"), frame);
    auto* getLog = namedButton("Command12", QStringLiteral("Get LOG Database"), frame);
    auto* getAwards = namedButton("Command14", QStringLiteral("Get Ancillary Database"), frame);
    auto* getSettings = namedButton("Command13", QStringLiteral("Get User Settings File"), frame);
    grid->addWidget(toLog, 4, 0);
    grid->addWidget(getLog, 4, 1);
    grid->addWidget(toAwards, 5, 0);
    grid->addWidget(getAwards, 5, 1);
    grid->addWidget(toEssential, 6, 0);
    grid->addWidget(getSettings, 6, 1);

    // The picker is hidden first, and the field's untrimmed text is passed as it stands.
    connect(toLog, &QPushButton::clicked, this, [this] {
        showFolderPicker(false);
        Transfers(transferLinks()).backuplogDB(txtTransferPath_->text());
    });
    // A blank or space-only path skips the transfer silently; otherwise the untrimmed text is
    // passed.
    connect(toAwards, &QPushButton::clicked, this, [this] {
        if (!txtTransferPath_->text().trimmed().isEmpty())
            Transfers(transferLinks()).backupAncillaries(txtTransferPath_->text());
    });
    connect(toEssential, &QPushButton::clicked, this, [this] {
        if (!txtTransferPath_->text().trimmed().isEmpty())
            Transfers(transferLinks()).backupOtherFiles(txtTransferPath_->text());
    });
    // The Get commands take no path from the field; Transfers receives the window's file chooser
    // through transferLinks.
    connect(getLog, &QPushButton::clicked, this, [this] { Transfers(transferLinks()).getLogDatabase(); });
    connect(getAwards, &QPushButton::clicked, this, [this] { Transfers(transferLinks()).getAncillaryDatabases(); });
    connect(getSettings, &QPushButton::clicked, this, [this] { Transfers(transferLinks()).getUserSettingsFile(); });
    return frame;
}

QGroupBox* FileMaintenanceWindow::buildFolderPicker()
{
    // The picker frame starts hidden (see the end of this method) and appears only through
    // showFolderPicker(true).
    framePickFolder_ = new QGroupBox(QStringLiteral("Choose destination"), this);
    framePickFolder_->setObjectName(QStringLiteral("framePickFolder"));
    Drive1_ = new QComboBox(framePickFolder_);
    Drive1_->setObjectName(QStringLiteral("Drive1"));
    Dir1_ = new QListWidget(framePickFolder_);
    Dir1_->setObjectName(QStringLiteral("Dir1"));
    auto* close = namedButton("Command3", QStringLiteral("X"), framePickFolder_);
    auto* grid = new QGridLayout(framePickFolder_);
    grid->addWidget(Drive1_, 0, 0);
    grid->addWidget(close, 0, 1);
    grid->addWidget(Dir1_, 1, 0, 1, 2);
    connect(close, &QPushButton::clicked, this, [this] { showFolderPicker(false); });
    // activated fires only on the user's choice, not on setCurrentIndex, so the index changes made
    // in showFolderPicker and pickDrive do not call pickDrive again.
    connect(Drive1_, &QComboBox::activated, this, &FileMaintenanceWindow::pickDrive);
    // A click chooses a folder; a double click opens it.
    connect(Dir1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // UserRole holds the full target path set by listFolders. cleanPath turns the ".." row's
        // /home/a/.. into /home.
        txtTransferPath_->setText(QDir::cleanPath(item->data(Qt::UserRole).toString()));
    });
    connect(Dir1_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        listFolders(item->data(Qt::UserRole).toString());
        // After listing, the field takes the cleaned path of the folder now shown, not the raw
        // target.
        txtTransferPath_->setText(Dir1Path_);
    });
    framePickFolder_->hide();
    return framePickFolder_;
}

QGroupBox* FileMaintenanceWindow::buildRepairFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Repair Log or other database"), this);
    frame->setObjectName(QStringLiteral("FrameRepair"));
    auto* b = namedButton("cmdRepair", QStringLiteral("REPAIR"), frame);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(b);
    connect(b, &QPushButton::clicked, this, &FileMaintenanceWindow::repair);
    return frame;
}

QGroupBox* FileMaintenanceWindow::buildAwardSetFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Create or or replace missing the Ancillary Database Set (DXCC/IOTA/WAZ etc)"), this);
    frame->setObjectName(QStringLiteral("FrameAncillary"));
    // The long title moves into a wrapping label and the frame's own title is cleared, so the text
    // is not shown twice.
    auto* title = wrapped(frame->title(), frame);
    frame->setTitle(QString());
    auto* b = namedButton("Command4", QStringLiteral("Create New Ancillary Set"), frame);
    auto* col = new QVBoxLayout(frame);
    col->addWidget(title);
    col->addWidget(b);
    connect(b, &QPushButton::clicked, this, &FileMaintenanceWindow::createAncillarySet);
    return frame;
}

QGroupBox* FileMaintenanceWindow::buildListUpdateFrame(const char* name, const QString& title, const char* buttonName)
{
    auto* frame = new QGroupBox(title, this);
    frame->setObjectName(QString::fromLatin1(name));
    auto* b = namedButton(buttonName, QStringLiteral("UPDATE"), frame);
    // Only the name Command7 selects the DXCC update; every other button name runs the IOTA
    // update.
    const bool dxcc = QLatin1String(buttonName) == QLatin1String("Command7");
    connect(b, &QPushButton::clicked, this, [this, dxcc] { dxcc ? updateDxccList() : updateIotaList(); });
    auto* row = new QHBoxLayout(frame);
    row->addWidget(b);
    return frame;
}

QGroupBox* FileMaintenanceWindow::buildDebugFrame()
{
    auto* debug = new QGroupBox(QStringLiteral("Debug"), this);
    debug->setObjectName(QStringLiteral("FrameDebug"));
    chkDebug_ = new QCheckBox(QStringLiteral("Debug"), debug);
    chkDebug_->setObjectName(QStringLiteral("chkDebug"));
    // The box starts from the current logging state; its new state takes effect only when the
    // window closes.
    chkDebug_->setChecked(ErrorLoggingOn());
    auto* file = new QLabel(QStringLiteral("( errorlog.txt )"), debug);
    auto* view = namedButton("Command11", QStringLiteral("VIEW"), debug);
    auto* row = new QHBoxLayout(debug);
    row->addWidget(chkDebug_);
    row->addWidget(file);
    row->addStretch(1);
    row->addWidget(view);
    connect(view, &QPushButton::clicked, this, &FileMaintenanceWindow::viewErrorLog);
    return debug;
}

QGroupBox* FileMaintenanceWindow::buildRestoreFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Restore defauts"), this);
    frame->setObjectName(QStringLiteral("FrameRestore"));
    auto* b = namedButton("Command2", QStringLiteral("Restore Page View"), frame);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this] {
        if (links_.restoreDefaults)
            links_.restoreDefaults();
    });
    // Without a restoreDefaults link the button is greyed out, not just inert.
    b->setEnabled(bool(links_.restoreDefaults));
    return frame;
}

// A fresh set is built on each click, so the log name and loaded table are read at that moment.
TransferLinks FileMaintenanceWindow::transferLinks()
{
    TransferLinks t;
    t.logDatabaseName = userConfig().LogDatabaseName;
    t.logTableName = links_.loadedLog ? links_.loadedLog() : QString();
    t.chooseFile = [this](const QString& title, const QString& filter) {
        // File dialogs opened for Transfers start in the user's home folder.
        return chooseFile(title, QDir::homePath(), filter);
    };
    t.showFolderPicker = [this] { showFolderPicker(true); };
    t.closeOpenLog = [this] {
        if (links_.closeOpenLog)
            links_.closeOpenLog();
    };
    // quitProgram is handed on as it is; when unset it stays unset.
    t.quitProgram = links_.quitProgram;
    return t;
}

QString FileMaintenanceWindow::chooseFile(const QString& title, const QString& folder, const QString& filter)
{
    // A given link replaces the Qt dialog entirely.
    if (links_.chooseFile)
        return links_.chooseFile(this, title, folder, filter);
    // The program's own dialog, the same on every desktop.
    return QFileDialog::getOpenFileName(this, title, folder, filter, nullptr, QFileDialog::DontUseNativeDialog);
}

bool FileMaintenanceWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A double click arrives after its own press, so the press hides the picker and the double
    // click then reopens it.
    if (watched == txtTransferPath_) {
        if (event->type() == QEvent::MouseButtonDblClick)
            showFolderPicker(true);
        else if (event->type() == QEvent::MouseButtonPress)
            showFolderPicker(false);
    }
    // The event is never consumed, so the field still takes its clicks and keys normally.
    return QWidget::eventFilter(watched, event);
}

void FileMaintenanceWindow::mousePressEvent(QMouseEvent* event)
{
    // A click on the window itself, outside any control, puts the picker away.
    showFolderPicker(false);
    // Only presses that no child widget took reach the window itself.
    QWidget::mousePressEvent(event);
}

void FileMaintenanceWindow::showFolderPicker(bool show)
{
    // Hiding keeps the lists as they were; showing rebuilds them.
    if (!show) {
        framePickFolder_->hide();
        return;
    }
    // Volumes are reread every time the picker opens, and only valid, ready ones are listed.
    Drive1_->clear();
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            Drive1_->addItem(v.rootPath());
    // The picker starts in the typed path when it is an existing folder, otherwise in the home
    // folder.
    const QString start = QFileInfo(txtTransferPath_->text().trimmed()).isDir() ? txtTransferPath_->text().trimmed()
                                                                                 : QDir::homePath();
    // The start folder's volume is selected when it is listed, otherwise the first entry.
    // lastDrive_ keeps that index so an unavailable drive can be undone.
    const int drive = Drive1_->findText(QStorageInfo(start).rootPath());
    Drive1_->setCurrentIndex(drive >= 0 ? drive : 0);
    lastDrive_ = Drive1_->currentIndex();
    listFolders(start);
    framePickFolder_->show();
}

void FileMaintenanceWindow::pickDrive(int index)
{
    const QString root = Drive1_->itemText(index);
    // An unreadable root shows a notice and puts the combo back on the last good drive, leaving
    // the listing as it was.
    if (!QFileInfo(root).isDir() || !QFileInfo(root).isReadable()) {
        Prompter::instance().message(root + QStringLiteral(" Drive Unavailable"));
        Drive1_->setCurrentIndex(lastDrive_);
        return;
    }
    lastDrive_ = index;
    listFolders(root);
}

void FileMaintenanceWindow::listFolders(const QString& path)
{
    // Dir1Path_ keeps the cleaned folder now listed, which double-click handling writes to the
    // path field.
    Dir1Path_ = QDir::cleanPath(path);
    Dir1_->clear();
    const QDir dir(Dir1Path_);
    auto add = [this](const QString& text, const QString& target) {
        auto* item = new QListWidgetItem(text, Dir1_);
        item->setData(Qt::UserRole, target);
    };
    // A ".." row leads one level up unless the folder is a root: /home/a gives /home.
    if (!dir.isRoot())
        add(QStringLiteral(".."), QDir::cleanPath(Dir1Path_ + QStringLiteral("/..")));
    // Only subfolders are listed, excluding hidden ones, sorted by name ignoring case; each row's
    // target is its full path.
    for (const QString& f : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        add(f, dir.filePath(f));
}

void FileMaintenanceWindow::closeEvent(QCloseEvent* event)
{
    // The path is saved only when non-empty, so clearing the field keeps the previously saved
    // path.
    const QString path = txtTransferPath_->text().trimmed();
    if (!path.isEmpty())
        SetINIValue(path, QStringLiteral("TransferPath"), QStringLiteral("LOGOPTIONS"));
    // The box switches the error log for the whole program, from now on; the
    // shut-down stores it as [LOGOPTIONS] Error_Logger.
    setErrorLoggingOn(chkDebug_->isChecked());
    // The DXCC check is closed before the base class handles the close event.
    closeDxccCheck();
    QWidget::closeEvent(event);
}

void FileMaintenanceWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens this window's help page and is not passed on.
    if (event->key() == Qt::Key_F1) {
        getHelp(helpPage());
        return;
    }
    QWidget::keyPressEvent(event);
}

void FileMaintenanceWindow::viewErrorLog()
{
    const QString path = ProgramFolder::path(QStringLiteral("Errorlog.txt"));
    QFile f(path);
    // A missing file, or one that cannot be opened, gives the notice instead of an empty viewer.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        Prompter::instance().message(ProgramFolder::shown(QStringLiteral("Errorlog.txt"))
                                     + QStringLiteral(" file not available (no errors reported)"));
        return;
    }
    // The text viewer, modal, at its own size.
    QDialog viewer(this);
    viewer.setObjectName(QStringLiteral("frmViewText"));
    viewer.setWindowTitle(QStringLiteral("Errorlog.txt"));
    auto* text = new QPlainTextEdit(&viewer);
    text->setObjectName(QStringLiteral("Text1"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The log's bytes are decoded as Windows-1252, not UTF-8.
    text->setPlainText(fromCp1252(f.readAll()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &viewer);
    // The box's Close button emits rejected, which closes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, &viewer, &QDialog::reject);
    auto* layout = new QVBoxLayout(&viewer);
    layout->addWidget(text);
    layout->addWidget(buttons);
    viewer.resize(640, 400);
    viewer.exec();
}

} // namespace qv
