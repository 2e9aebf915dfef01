/*
 * Implements the LoTW Manager window: one panel at a time for exporting, signing with TQSL,
 * uploading, and requesting and importing reports, plus settings and an automated cycle. The
 * constructor builds the widgets, and load() fills them from stored settings, lists the Output
 * folder's files and wires buttons, a TqslRun and a LoTWWeb to their handlers. Toolbar buttons
 * pick the panel. TQSL's status goes to the cycle or to the Sign button's handler by
 * automatedMode_, and web failures go to download or upload by downloadRunning_. Closing saves
 * settings and stops TQSL and any request.
 */
#include "online/lotw/ui/LoTWManager.h"

#include "convert/SystemHelp.h"
#include "convert/SystemLaunch.h"
#include "convert/TextViewer.h"
#include "entry/EntryContext.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "online/lotw/LoTWAddresses.h"
#include "online/lotw/LoTWWeb.h"
#include "online/lotw/TqslRun.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>

namespace qv {

namespace {
// Shared by every instance and read through LoTWManagerOpen and LoTWManagerLoaded. g_open is set
// at the start of load() and g_loaded at its end; both are cleared on close and in the destructor.
bool g_open = false;
bool g_loaded = false;
const QString kManagerTitle = QStringLiteral("LoTW Manager");
} // namespace

bool LoTWManager::LoTWManagerOpen() { return g_open; }
bool LoTWManager::LoTWManagerLoaded() { return g_loaded; }

LoTWManager::LoTWManager(LogMdi& frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    // The LoTW Manager command finds an open window by this object name.
    setObjectName(QStringLiteral("frmLoTWManager"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Both helpers are children of the window and go with it; load() connects their signals.
    tqsl_ = new TqslRun(this);
    web_ = new LoTWWeb(this);
    build();
    // load() fills and wires the widgets that build() creates, so it must come second.
    load();
}

LoTWManager::~LoTWManager()
{
    g_open = false;
    g_loaded = false;
}

void LoTWManager::load()
{
    g_open = true;
    setWindowTitle(kManagerTitle);
    logContext().HelpPage = QStringLiteral("hlp_lotw_overview.aspx");
    askBeforeAwardUpdate_ = true;
    showOnly(FrameManagerInfo);
    // A start value only: Getsettings() replaces it with the stored last exported QSO number plus
    // one.
    LowNumber->setText(QStringLiteral("1"));
    LogEntryLink* entry = frame_.logEntry();
    lblFile->setText(entry ? entry->logDatabasePath() : QString());
    lblTable->setText(entry ? entry->logTableName() : QString());
    // The suggested export file name is derived from the station call and today's date.
    ToFile->setText(decideFileName(logContext().StationCallsign, QDate::currentDate()));
    Getsettings();
    // ReportURL keeps the download address as it was loaded from the settings.
    ReportURL = txtDownloadURL->text();
    // Automation is offered only after a first export (a start number above 1) and with both a
    // LoTW user name and password filled in.
    if (LowNumber->text().toLongLong() > 1 && !txtUserName->text().isEmpty() && !txtPassword->text().isEmpty())
        cmdLoTWAutomate->show();
    else
        cmdLoTWAutomate->hide();
    TQSLFileLocation->setText(tqslProgramFor(TQSLFileLocation->text()));
    GetcheckList();
    txtStationLocation->setText(stationLocation());
    // The automate button needs a station location. stationLocation() falls back to a call, so it
    // is empty only when every source is empty.
    cmdLoTWAutomate->setEnabled(!txtStationLocation->text().isEmpty());
    refreshList(File1, QStringLiteral("*.tq8"));
    refreshList(File2, QStringLiteral("LOTW_*.adi"));
    refreshList(File3, QStringLiteral("lotwreport*.adi"));
    // Right clicks on the lists' viewports are caught in eventFilter, which offers to delete the
    // file.
    for (QListWidget* list : {File1, File2, File3})
        list->viewport()->installEventFilter(this);
    connect(File2, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Report files are never offered for signing.
        if (item->text().contains(QLatin1String("lotwreport"), Qt::CaseInsensitive))
            return;
        // Choosing a file enables Sign and the view button; the textChanged handler below keeps
        // them in step when the name is edited by hand.
        SignFilename->setText(outputPath(item->text()));
        Command3->setEnabled(true);
        cmdViewADIFFile->show();
        lblSignMessage->clear();
    });
    connect(SignFilename, &QLineEdit::textChanged, this, [this](const QString& t) {
        Command3->setEnabled(!t.isEmpty());
        cmdViewADIFFile->setVisible(!t.isEmpty());
    });
    connect(cmdViewADIFFile, &QPushButton::clicked, this, [this] {
        cmdViewADIFFile->hide();
        Prompter::instance().message(QStringLiteral("You can not make changes to this file in the viewer\r\n"
                                                    "The entire file contents may not be shown"));
        // The warning is shown either way; the viewer opens only if the file still exists.
        if (QFileInfo::exists(SignFilename->text()))
            showTextViewer(SignFilename->text(), this, true);
    });
    connect(Command5, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("TQSL"), QFileInfo(TQSLFileLocation->text()).absolutePath());
        if (!chosen.isEmpty())
            TQSLFileLocation->setText(chosen);
    });
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QString path = outputPath(item->text());
        // A file removed since the list was read disables Upload and shows 0 bytes instead of
        // naming a file that is gone.
        if (!QFileInfo::exists(path)) {
            Command8->setEnabled(false);
            txtBytesSent->setText(QStringLiteral("0"));
            return;
        }
        txtUploadTQ8->setText(path);
        txtBytesSent->setText(QString::number(QFileInfo(path).size()));
        txtMessage->setText(QStringLiteral("Upload: ") + item->text());
        Command8->setEnabled(true);
    });
    connect(txtUploadTQ8, &QLineEdit::textChanged, this, [this](const QString& t) { Command8->setEnabled(!t.isEmpty()); });
    connect(File3, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { UpdateFile->setText(outputPath(item->text())); });
    // Both view buttons show the same TQSL report from the Output folder.
    auto viewReport = [this] { showTextViewer(outputPath(QStringLiteral("TQSLreport.txt")), this, true); };
    connect(cmdviewfile1, &QPushButton::clicked, this, viewReport);
    connect(cmdViewFile2, &QPushButton::clicked, this, viewReport);
    // CLOSE closes the whole window: its frame in the frame's window area
    // goes with it, so File > LoTW Manager opens it afresh.
    const auto closeWindow = [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    };
    connect(cmdClose1, &QPushButton::clicked, this, closeWindow);
    connect(cmdClose2, &QPushButton::clicked, this, closeWindow);
    connect(chkLoTWAutoUpdate, &QCheckBox::toggled, this, [](bool) {});
    // A TQSL end belongs to the automated cycle only while the mode is on and a cycle file is set;
    // any other end came from the Sign button.
    connect(tqsl_, &TqslRun::finished, this, [this](int status) {
        if (automatedMode_ && !cycleFile_.isEmpty())
            signedInCycle(status);
        else
            signedByButton(status);
    });
    connect(web_, &LoTWWeb::uploaded, this, &LoTWManager::uploaded);
    connect(web_, &LoTWWeb::downloaded, this, &LoTWManager::downloaded);
    // LoTWWeb has one failed signal for both kinds of request; downloadRunning_ tells which of
    // them failed.
    connect(web_, &LoTWWeb::failed, this, [this](const QString& why) {
        if (downloadRunning_)
            downloadFailed(why);
        else
            uploadFailed(why);
    });
    // Set last, so LoTWManagerLoaded() is true only once every connection is made.
    g_loaded = true;
}

// Falls back from the TQSL location name to the station call, then to the operator call. Example:
// with no location name and no station call, the operator call is returned.
QString LoTWManager::stationLocation() const
{
    const LogContext& c = logContext();
    if (!c.TqslLocationName.isEmpty())
        return c.TqslLocationName;
    if (!c.StationCallsign.isEmpty())
        return c.StationCallsign;
    return userConfig().identity.OperatorCallsign;
}

// Loads the LoTW settings for the station call into the widgets. It then sets the start number
// from the last exported QSO number stored for this call, database and table.
void LoTWManager::Getsettings()
{
    const QString call = logContext().StationCallsign;
    settings_ = readLoTWSettings(call, userConfig().identity.OperatorCallsign);
    txtUserName->setText(settings_.user);
    txtPassword->setText(settings_.password);
    txtTQSLPassword->setText(settings_.tqslPassword);
    TQSLFileLocation->setText(settings_.tqslPath);
    txtlogonURL->setText(settings_.logOnUrl);
    txtDownloadURL->setText(settings_.downloadUrl);
    txtUploadURL->setText(settings_.uploadUrl);
    chkImportIOTA->setChecked(settings_.importIOTA);
    chkImportGrid->setChecked(settings_.importGrid);
    chkImportUSCH->setChecked(settings_.importUSCH);
    chkLoTWAutoExcludeUpdate->setChecked(settings_.excludeUpdate);
    chkIncludeExactFrequency->setChecked(settings_.includeExactFreq);
    const QString key = lotwLogKey(QStringLiteral("QSONo"), call, userConfig().LogDatabaseName, lblTable->text());
    const QString last = lotwOption(key);
    bool ok = false;
    const qint64 n = last.trimmed().toLongLong(&ok);
    // Example: a stored " 1234 " gives 1235; a missing or non-numeric value gives 1.
    LowNumber->setText(ok ? QString::number(n + 1) : QStringLiteral("1"));
}

// Writes every widget back into settings_ and stores it. The last exported number and the last QSL
// value are stored only when their boxes are not empty, so an empty box never overwrites what was
// stored.
void LoTWManager::savesettings()
{
    settings_.user = txtUserName->text();
    settings_.password = txtPassword->text();
    settings_.tqslPassword = txtTQSLPassword->text();
    settings_.tqslPath = TQSLFileLocation->text();
    settings_.logOnUrl = txtlogonURL->text();
    settings_.downloadUrl = txtDownloadURL->text();
    settings_.uploadUrl = txtUploadURL->text();
    settings_.importIOTA = chkImportIOTA->isChecked();
    settings_.importGrid = chkImportGrid->isChecked();
    settings_.importUSCH = chkImportUSCH->isChecked();
    settings_.excludeUpdate = chkLoTWAutoExcludeUpdate->isChecked();
    settings_.includeExactFreq = chkIncludeExactFrequency->isChecked();
    const QString call = logContext().StationCallsign;
    writeLoTWSettings(settings_, call);
    const QString db = userConfig().LogDatabaseName;
    if (!txtLastQSONoExported->text().isEmpty())
        setLotwOption(lotwLogKey(QStringLiteral("QSONo"), call, db, lblTable->text()), txtLastQSONoExported->text());
    if (!txtLastQSL->text().isEmpty())
        setLotwOption(lotwLogKey(QStringLiteral("LastQSL"), call, db, lblTable->text()), txtLastQSL->text());
}

void LoTWManager::GetcheckList() { CheckListText.clear(); }

// Every file the manager lists, signs, uploads or views lives in the program's Output folder.
QString LoTWManager::outputPath(const QString& name) const
{
    return ProgramFolder::path(QStringLiteral("Output")) + QLatin1Char('/') + name;
}

QString LoTWManager::tqslPath() const { return TQSLFileLocation->text().trimmed(); }

bool LoTWManager::tqslThere()
{
    const QString path = tqslPath();
    const QFileInfo info(path);
    // The path must name an existing executable file; otherwise the user is told and false lets
    // the caller stop.
    if (!path.isEmpty() && info.isFile() && info.isExecutable())
        return true;
    Prompter::instance().message(QStringLiteral("File missing ") + path + QStringLiteral("\r\nCAN NOT CONTINUE"));
    return false;
}

void LoTWManager::showOnly(QGroupBox* shown)
{
    // frAutomated stays visible beside any panel while automatedMode_ is on.
    for (QGroupBox* g : {FrameManagerInfo, frameExport, frameSign, frameUpload, frameRequestReport, FrameImport,
                         frameSettings, frAutomated})
        g->setVisible(g == shown || (g == frAutomated && automatedMode_));
    // The window is sized for every panel it shows, the automation's report
    // included, so no panel is squeezed under another.
    fitToPanels();
}

void LoTWManager::fitToPanels()
{
    // The window takes the room its panels need, as far as the frame allows.
    layout()->activate();
    // The layout is activated first so that sizeHint reflects the panels just shown or hidden. The
    // width is never below 560 pixels.
    QSize want = sizeHint().expandedTo(QSize(560, 0));
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || !sub->mdiArea()) {
        resize(want);
        return;
    }
    // extra is the subwindow's frame and title around this widget, and the wish is capped to the
    // viewport minus that frame. Example: a 700×900 wish in a 1000×600 viewport with 10×30 of
    // frame becomes 700×570, so the subwindow becomes 710×600.
    const QSize frameRoom = sub->mdiArea()->viewport()->size();
    const QSize extra = sub->size() - size();
    want = want.boundedTo(frameRoom - extra);
    sub->resize(want + extra);
    // The subwindow is then moved back inside the viewport, to 0 at worst when it is still larger
    // than the viewport.
    QPoint at = sub->pos();
    if (at.x() + sub->width() > frameRoom.width())
        at.setX(qMax(0, frameRoom.width() - sub->width()));
    if (at.y() + sub->height() > frameRoom.height())
        at.setY(qMax(0, frameRoom.height() - sub->height()));
    sub->move(at);
}

void LoTWManager::refreshList(QListWidget* list, const QString& pattern)
{
    // The selection is kept by name across the refresh and restored when that file is still there.
    const QString selected = list->currentItem() ? list->currentItem()->text() : QString();
    list->clear();
    QDir dir(ProgramFolder::path(QStringLiteral("Output")));
    // File names are matched without regard to case: "LOTW_*.adi" finds "LoTW_...".
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    dir.setNameFilters({pattern});
    const QStringList names = dir.entryList();
    for (const QString& n : names) {
        list->addItem(n);
        if (n == selected)
            list->setCurrentRow(list->count() - 1);
    }
}

// Deletes the chosen list's file after two confirmations, clears the matching path box when it
// names that file, and rereads the list.
void LoTWManager::listRightClick(QListWidget* list)
{
    QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    Prompter& p = Prompter::instance();
    if (p.message(QStringLiteral("Do you want to remove/delete ") + name + QStringLiteral(" ADIF file?"),
                  QStringLiteral("DELETE FILE"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    const QString path = outputPath(name);
    if (p.message(QStringLiteral("Confirm permanent delete file: ") + path, QStringLiteral("DELETE FILE"),
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    // Each list has its own path box: File1 feeds the upload, File2 the signing and File3 the
    // report update.
    QLineEdit* box = list == File1 ? txtUploadTQ8 : list == File2 ? SignFilename : UpdateFile;
    if (QFileInfo(box->text()).fileName().compare(name, Qt::CaseInsensitive) == 0)
        box->clear();
    QFile f(path);
    // A failed delete of a .tq8 file is not reported. The list is refreshed either way.
    if (!f.remove() && list != File1)
        p.message(QStringLiteral("Delete Error: 75 - ") + f.errorString());
    if (list == File1)
        refreshList(File1, QStringLiteral("*.tq8"));
    else if (list == File2) {
        refreshList(File2, QStringLiteral("LOTW_*.adi"));
        // The deleted file can no longer be selected, so Sign is disabled when nothing else is.
        if (!File2->currentItem())
            Command3->setEnabled(false);
    } else {
        refreshList(File3, QStringLiteral("lotwreport*.adi"));
    }
}

void LoTWManager::log(const QString& text)
{
    // Appends at the end wherever the cursor was, then leaves the view at the end.
    txtResult->moveCursor(QTextCursor::End);
    txtResult->insertPlainText(text);
    txtResult->moveCursor(QTextCursor::End);
}

void LoTWManager::Toolbar1_ButtonClick(int button)
{
    // Any button hides the automated report and restores the plain title.
    frAutomated->hide();
    setWindowTitle(kManagerTitle);
    // Buttons 1 to 5 leave the automated mode. Buttons 1 to 5, 7, 9, 11 and 12 hide the automate
    // button; 8 and 10 leave it as it is.
    if (button >= 1 && button <= 5)
        automatedMode_ = false;
    if ((button >= 1 && button <= 5) || button == 7 || button == 9 || button == 11 || button == 12)
        cmdLoTWAutomate->hide();
    switch (button) {
    case 1:
        exportPanel();
        break;
    case 2:
        sign(false);
        break;
    case 3:
        upload();
        break;
    case 4:
        request();
        break;
    case 5:
        Update();
        break;
    case 7:
    case 8:
    case 9:
        runTqslTool(button);
        break;
    case 10:
        DesktopLauncher::instance().openUrl(lotwCertificatePage(txtlogonURL->text()));
        break;
    case 11:
        // The log-on page, without the user's name or password in its address.
        DesktopLauncher::instance().openUrl(lotwLogOnPage(txtlogonURL->text()));
        break;
    case 12:
        // Button 12 toggles the settings panel, which is shown together with the import panel.
        if (frameSettings->isVisible()) {
            frameSettings->hide();
        } else {
            showOnly(FrameImport);
            frameSettings->show();
        }
        fitToPanels();
        break;
    default:
        break;
    }
}

// Button 7 starts TQSL with "-s" after showing the info panel, and 9 starts it with no arguments,
// both through the launcher. Any other button (8 from the toolbar) runs "tqsl -v" here and shows
// its version.
void LoTWManager::runTqslTool(int button)
{
    if (!tqslThere())
        return;
    const QString tqsl = tqslPath();
    if (button == 7) {
        showOnly(FrameManagerInfo);
        DesktopLauncher::instance().startProgram(tqsl, {QStringLiteral("-s")});
    } else if (button == 9) {
        DesktopLauncher::instance().startProgram(tqsl, {});
    } else {
        // The version goes to standard error.
        const QString info = outputPath(QStringLiteral("tQSLinfo.txt"));
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(info, QIODevice::Truncate);
        p.start(tqsl, {QStringLiteral("-v")});
        // Runs on the interface thread: up to 10 s to start and 30 s to finish; past either, the
        // process is killed and the error shown.
        if (!p.waitForStarted(10000) || !p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished(5000);
            Prompter::instance().message(QStringLiteral("Error: 0  ") + p.errorString());
            if (ErrorLoggingOn())
                ErrorLog(QStringLiteral("frmLoTWManager_CL_Toolbar 8"), 0, p.errorString());
        } else {
            showTextViewer(info, this, true, 3500, 1500);
        }
        // The info file is removed whatever the outcome.
        QFile::remove(info);
    }
}

bool LoTWManager::eventFilter(QObject* watched, QEvent* event)
{
    // A right press first selects the item under the pointer, so the delete prompt names the file
    // clicked. On empty space the current item, if any, is used.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        for (QListWidget* list : {File1, File2, File3})
            if (watched == list->viewport()) {
                if (QListWidgetItem* item = list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
                    list->setCurrentItem(item);
                listRightClick(list);
                return true;
            }
    }
    // A double click on either number box asks grabFromLog for the low (true) or high (false)
    // number.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == LowNumber || watched == HighNumber)) {
        grabFromLog(watched == LowNumber);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LoTWManager::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Fitting waits for the first show, when the subwindow and its frame exist. Later shows keep
    // whatever size the window has.
    if (!fitted_) {
        fitted_ = true;
        fitToPanels();
    }
}

void LoTWManager::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_lotw_overview.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

// Asks before abandoning an export or a download. When the programUnload property marks a program
// shutdown, the user is only told and the close goes on.
void LoTWManager::closeEvent(QCloseEvent* event)
{
    const bool byProgram = property("programUnload").toBool();
    Prompter& p = Prompter::instance();
    auto mayClose = [&](bool running, const char* told, const char* asked) {
        if (!running)
            return true;
        if (byProgram) {
            p.message(QLatin1String(told));
            return true;
        }
        return p.message(QLatin1String(asked), QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            == QMessageBox::Yes;
    };
    if (!mayClose(exportRunning_, "Not finished Exporting - quitting process",
                  "Still Exporting - do you wish to force quit this process?")
        || !mayClose(downloadRunning_, "Not finished downloading - quitting process",
                     "Still Downloading - do you wish to force quit this process?")) {
        // A refused close also clears programUnload, so the next close asks again.
        setProperty("programUnload", false);
        event->ignore();
        return;
    }
    g_loaded = false;
    // Closed while TQSL still signs the cycle's file: those QSOs were never
    // confirmed as signed, so the next export starts at them again.
    if (tqsl_->running() && !cycleFile_.isEmpty())
        setStartPointBack();
    // Settings are saved while the widgets still hold the user's values.
    savesettings();
    g_open = false;
    // stopExport_ is left set for a running export to see.
    stopExport_ = true;
    automatedMode_ = false;
    // TQSL does not outlive the window.
    tqsl_->stop();
    // cancel() sends no signal, so no failure handler runs on the closing window.
    web_->cancel();
    event->accept();
}

} // namespace qv
