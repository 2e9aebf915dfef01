// The report download and the log update from a report.
#include "online/lotw/ui/LoTWManager.h"

#include "awards/RobotState.h"
#include "entry/EntryContext.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "online/lotw/LoTWAddresses.h"
#include "online/lotw/LoTWWeb.h"
#include "platform/LineEnds.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

namespace qv {

namespace {
}

// Hides the other panels and fills the report-request boxes. The station call, the operator call
// and the stored last-QSL date each replace a box's text only when they are non-empty. The
// operator call goes into the user name only when that box is blank, and it is lowercased.
void LoTWManager::request()
{
    for (QGroupBox* g : {frameSign, FrameManagerInfo, frameExport, FrameImport, frameUpload, frameSettings})
        g->hide();
    // In automated mode the panel stays hidden but is still filled, because startDownload reads
    // these boxes either way.
    frameRequestReport->setVisible(!automatedMode_);
    fitToPanels();
    const LogContext& c = logContext();
    if (!c.StationCallsign.isEmpty())
        txtRetrieveCall->setText(c.StationCallsign);
    const QString op = userConfig().identity.OperatorCallsign;
    if (!op.isEmpty() && txtUserName->text().isEmpty())
        txtUserName->setText(op.toLower());
    // The key combines the station call, the log database name and the table label, so each log
    // keeps its own last-QSL date. Command1_Click writes under the same key.
    const QString last = lotwOption(lotwLogKey(QStringLiteral("LastQSL"), c.StationCallsign, userConfig().LogDatabaseName,
                                               lblTable->text()));
    if (!last.isEmpty())
        txtLastQSL->setText(last);
}

void LoTWManager::Command4_Click() { startDownload(false); }

void LoTWManager::startDownload(bool automated)
{
    // The slash in the call box is changed to a dash and written back, so "W1AW/4" becomes
    // "W1AW-4". Both the manual own call and the report file name then use the dashed form.
    QString call = txtRetrieveCall->text();
    call.replace(QLatin1Char('/'), QLatin1Char('-'));
    txtRetrieveCall->setText(call);
    LoTWReportQuery q;
    q.address = txtDownloadURL->text();
    q.user = txtUserName->text();
    q.password = txtPassword->text();
    // The date is only set when the box is checked; otherwise the query's lastQsl keeps its
    // default.
    if (chkLastQSL->isChecked())
        q.lastQsl = lotwDateTime(txtLastQSL->text());
    if (automated) {
        const LogContext& c = logContext();
        // Automation ignores the box and takes the log's station call, falling back to the
        // operator call when that is empty.
        q.ownCall = c.StationCallsign.isEmpty() ? userConfig().identity.OperatorCallsign : c.StationCallsign;
        log(QStringLiteral("Starting LoTW report download for ") + q.ownCall + kCrLf);
    } else {
        q.ownCall = txtRetrieveCall->text();
    }
    // The own call with its "/" as the box shows it; the file name is reduced further.
    const QString file = lotwReportFileName(txtRetrieveCall->text());
    const QUrl url = lotwReportUrl(q);
    // The button, the flags and the cursor are set before the address check. This lets
    // downloadFailed undo them on either failure path. downloadInCycle_ tells the completion
    // handlers whether to continue or end an automated cycle.
    Command4->setEnabled(false);
    downloadRunning_ = true;
    downloadInCycle_ = automated;
    lblDownload->setText(QStringLiteral("Downloading"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Automated runs wait 5000 ms; a manual download waits 30000 ms.
    web_->setTimeout(automated ? 5000 : 30000);
    // An empty URL from lotwReportUrl is reported as a non-https address, and nothing is
    // requested.
    if (url.isEmpty()) {
        QApplication::restoreOverrideCursor();
        downloadFailed(QStringLiteral("The report address is not a secure (https) address"));
        return;
    }
    // UpdateFile is set only when a request is actually made, so Update and Command1_Click then
    // process this file.
    UpdateFile->setText(file);
    web_->download(url, file);
}

// This is the completion handler for a download. The cycle continues only if the download was
// started as automated and automation is still on at the time of the reply.
void LoTWManager::downloaded(ReportCheck check, const QString& detail)
{
    QApplication::restoreOverrideCursor();
    downloadRunning_ = false;
    Command4->setEnabled(true);
    refreshList(File3, QStringLiteral("lotwreport*.adi"));
    const bool cycle = downloadInCycle_ && automatedMode_;
    switch (check) {
    case ReportCheck::Complete:
        lblDownload->setText(QStringLiteral("Complete"));
        if (cycle) {
            log(QStringLiteral("DOWNLOAD COMPLETE") + kCrLf + kCrLf);
            Update();
            Command1_Click();
        }
        // A complete download in a cycle goes straight into the log update, and Command1_Click
        // ends the cycle, so it must not be ended here.
        return;
    case ReportCheck::Empty:
        lblDownload->setText(QStringLiteral("The file is empty"));
        if (cycle)
            log(QStringLiteral("Download report file is empty") + kCrLf + QStringLiteral("Automation aborted") + kCrLf);
        break;
    case ReportCheck::NotAReport:
        lblDownload->setText(QStringLiteral("Download unsuccessful") + kCrLf + QStringLiteral("Username or Password not set?"));
        if (cycle)
            log(QStringLiteral("Download unsuccessful") + kCrLf + QStringLiteral("Username or Password not set?") + kCrLf
                + QStringLiteral("Automation aborted") + kCrLf);
        break;
    case ReportCheck::Failed:
        // downloadFailed resets the state and ends any cycle itself, hence the early return.
        downloadFailed(detail);
        return;
    }
    // This line is reached only for an empty file or a reply that is not a report; either one ends
    // the cycle.
    if (cycle)
        endCycle();
}

void LoTWManager::downloadFailed(const QString& why)
{
    QApplication::restoreOverrideCursor();
    downloadRunning_ = false;
    Command4->setEnabled(true);
    // Clearing the file name makes a later Update look for a report file by its default names
    // instead of the failed one.
    UpdateFile->clear();
    lblDownload->setText(why);
    refreshList(File3, QStringLiteral("lotwreport*.adi"));
    // The reason only: the address holds the password and is never written anywhere.
    if (ErrorLoggingOn())
        ErrorLog(QStringLiteral("frmLoTWManager_sub_downloadfile "), 0, why);
    if (downloadInCycle_ && automatedMode_) {
        log(QStringLiteral("Unexpected error in download function ") + kCrLf + why + kCrLf + QStringLiteral("Download aborted") + kCrLf);
        endCycle();
    }
}

// The flags are cleared before afterCycleSigning runs. That call deletes the signed export only
// when the signing status was 0.
void LoTWManager::endCycle()
{
    automatedMode_ = false;
    downloadInCycle_ = false;
    cmdClose1->show();
    afterCycleSigning();
}

void LoTWManager::Update()
{
    setWindowTitle(QStringLiteral("Update LOG from LoTW"));
    // This runs only when no file is chosen. The report named from the station call wins if it
    // exists; otherwise the name built without a call is used if that file exists.
    if (UpdateFile->text().isEmpty()) {
        const QString call = logContext().StationCallsign;
        const QString own = lotwReportFileName(call);
        const QString all = lotwReportFileName(QString());
        if (!call.isEmpty() && QFileInfo::exists(own))
            UpdateFile->setText(own);
        else if (QFileInfo::exists(all))
            UpdateFile->setText(all);
    }
    refreshList(File3, QStringLiteral("lotwreport*.adi"));
    File3->show();
    FrameImport->setTitle(QStringLiteral("Database: ") + lblFile->text() + QStringLiteral("   LOG: ") + lblTable->text());
    showOnly(FrameImport);
}

// Runs the log update from the chosen report file. The automated flag is captured first, and every
// early exit in a cycle calls endCycle so the cycle cannot be left half open.
void LoTWManager::Command1_Click()
{
    const bool cycle = automatedMode_;
    if (cycle) {
        log(QStringLiteral("Update sequence started") + kCrLf);
        frAutomated->hide();
    }
    if (UpdateFile->text().isEmpty()) {
        if (cycle)
            endCycle();
        return;
    }
    // In manual mode, a press while the result is showing only switches back to the file list; the
    // next press runs the update. Automation always processes the file.
    if (txtHeader->isVisible() && !cycle) {
        txtHeader->hide();
        File3->show();
        fitToPanels();
        return;
    }
    txtHeader->clear();
    File3->hide();
    const QString path = UpdateFile->text();
    // The extension test ignores case, so "lotwreport.ADI" passes and "report.adif" does not.
    if (!path.endsWith(QLatin1String(".ADI"), Qt::CaseInsensitive) || !QFileInfo::exists(path)) {
        Prompter::instance().message(QStringLiteral("File not selected or file path incomplete"));
        File3->show();
        if (cycle)
            endCycle();
        return;
    }
    LogEntryLink* entry = frame_.logEntry();
    // Without an open log database the same message is shown and nothing is changed.
    std::shared_ptr<Database> db = entry ? entry->logDatabase() : nullptr;
    if (!db) {
        Prompter::instance().message(QStringLiteral("File not selected or file path incomplete"));
        File3->show();
        if (cycle)
            endCycle();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    logContext().LoTWUpdateRunning = true;
    Label11->setText(QStringLiteral("Processing file: ") + path);
    LoTWUpdateOptions o;
    o.importIOTA = chkImportIOTA->isChecked();
    o.importGrid = chkImportGrid->isChecked();
    o.importUSCH = chkImportUSCH->isChecked();
    o.autoUpdate = chkLoTWAutoUpdate->isChecked();
    o.forceUpdate = chkForceUpdate->isChecked();
    o.automated = cycle;
    o.today = QDate::currentDate();
    o.oldLastQsl = txtLastQSL->text();
    // If the record's QSL-in was empty, the mnuWAZAuto menu action must exist and be both checked
    // and enabled. Otherwise the robot state's chkWAZ box must be checked and enabled.
    o.wazAllowed = [this](bool qslInWasEmpty) {
        if (qslInWasEmpty) {
            QAction* a = frame_.menuEntry(QStringLiteral("mnuWAZAuto"));
            return a && a->isChecked() && a->isEnabled();
        }
        const RobotState::CheckBox box = robotState().checkBoxes.value(QStringLiteral("chkWAZ"));
        return box.checked && box.enabled;
    };
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    o.between = [&](int checked, int total) {
        if (sinceEvents.elapsed() > 50) {
            ProgressBar2->setMaximum(qMax(total, checked) + 1);
            ProgressBar2->setValue(checked);
            QApplication::processEvents();
            sinceEvents.restart();
        }
    };
    LoTWUpdateOutcome out;
    // A second press while the walk lets events run does nothing.
    Command1->setEnabled(false);
    try {
        out = Processfile2(*db, lblTable->text(), path, o);
    } catch (const QvError& e) {
        // A QvError becomes the state text shown in Label11, so the flags below are still reset.
        out.state = QStringLiteral("Error: ") + e.description();
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmLoTWManager_Sub _Processfile2"), e.number(), e.description());
    }
    Command1->setEnabled(true);
    logContext().LoTWUpdateRunning = false;
    // The entry link is told the rows changed so its views reload the updated log.
    logContext().LogFormLoaded = true;
    if (entry)
        entry->logRowsChanged();
    Label11->setText(out.state);
    QString header = out.header;
    // In a cycle, the earlier signing output is kept above a dashed separator. The new last-QSL
    // date is stored only when non-empty, so an empty result keeps the old date.
    if (out.ran) {
        if (cycle) {
            header = txtResult->toPlainText() + QStringLiteral("- - - - - - - - - - - - - - - - -") + kCrLf + header;
            cmdViewFile2->show();
            cmdClose2->show();
        }
        header += lotwUpdateSummary(out, o);
        if (cycle)
            header += QStringLiteral("'TQSL Report' button to show TQSL report") + kCrLf + QStringLiteral("AUTOMATION COMPLETE") + kCrLf;
        txtLastQSL->setText(out.lastQsl);
        const QString key = lotwLogKey(QStringLiteral("LastQSL"), logContext().StationCallsign,
                                       userConfig().LogDatabaseName, lblTable->text());
        if (!out.lastQsl.isEmpty())
            setLotwOption(key, out.lastQsl);
    }
    txtHeader->setPlainText(header);
    txtHeader->show();
    // Scrolls to the end so the summary lines are visible.
    txtHeader->verticalScrollBar()->setValue(txtHeader->verticalScrollBar()->maximum());
    ProgressBar2->setValue(ProgressBar2->maximum());
    fitToPanels();
    QApplication::restoreOverrideCursor();
    if (cycle) {
        log(QStringLiteral("FINISHED LOG AND DATABASE CHECK ROUTINES") + QStringLiteral("AUTOMATION COMPLETED"));
        endCycle();
    }
}

} // namespace qv
