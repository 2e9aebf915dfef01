// Signing by TQSL and the upload of signed files.
#include "online/lotw/ui/LoTWManager.h"

#include "convert/TextViewer.h"
#include "entry/EntryContext.h"
#include "online/lotw/LoTWAddresses.h"
#include "online/lotw/LoTWWeb.h"
#include "online/lotw/TqslRun.h"
#include "platform/LineEnds.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qv {

namespace {


// The signed file TQSL makes beside an export file.
QString signedFileOf(const QString& adif)
{
    // TQSL's output path is formed from the export path: "C:/x/LOTW_1.adi" gives
    // "C:/x/LOTW_1.tq8". Only the last suffix is replaced, so "a.b.adi" gives "a.b.tq8".
    const QFileInfo info(adif);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".tq8");
}

} // namespace

// Shows the signing panel and offers the last export file if it exists. Signing is enabled only
// when a file is named and TQSL is not already running. A manual call stops after the panel is set
// up. An automated call signs and uploads in one TQSL run.
void LoTWManager::sign(bool automated)
{
    showOnly(frameSign);
    if (automated)
        frAutomated->show();
    cmdviewfile1->hide();
    cmdClose1->hide();
    setWindowTitle(QStringLiteral("Signing LoTW File"));
    if (QFileInfo::exists(ToFile->text()))
        SignFilename->setText(ToFile->text());
    Command3->setEnabled(!SignFilename->text().isEmpty() && !tqsl_->running());
    cmdViewADIFFile->setVisible(!SignFilename->text().isEmpty());
    refreshList(File2, QStringLiteral("LOTW_*.adi"));
    if (!automated)
        return;

    // Signed and uploaded by TQSL in one run.
    const QString location = logContext().TqslLocationName.isEmpty()
        ? (logContext().StationCallsign.isEmpty() ? userConfig().identity.OperatorCallsign : logContext().StationCallsign)
        : logContext().TqslLocationName;
    txtStationLocation->setText(location);
    const QString file = ToFile->text();
    log(QStringLiteral("Signing file: ") + file + kCrLf + QStringLiteral("Station Location: ") + location + kCrLf);
    setWindowTitle(QStringLiteral("Signing and uploading LoTW File"));
    const QString report = outputPath(QStringLiteral("TQSLreport.txt"));
    // The old report is removed so that signedInCycle's existence check reflects this run only.
    QFile::remove(report);
    QString failure;
    // The checks run in order and only the first failure is logged.
    if (file.isEmpty())
        failure = QStringLiteral("Error: No ADIF file supplied to function") + kCrLf;
    else if (!QFileInfo::exists(file))
        failure = QStringLiteral("Error: ADIF file not found");
    else if (!QFileInfo(tqslPath()).isFile())
        failure = QStringLiteral("Error: TQSL file not found");
    else if (location.isEmpty())
        failure = QStringLiteral("Error: No station location");
    // A failed check drops automation and moves the start point back, without starting TQSL.
    if (!failure.isEmpty()) {
        setStartPointBack();
        automatedMode_ = false;
        log(failure + kCrLf);
        cmdClose1->show();
        return;
    }
    TqslSignJob job;
    job.adifFile = file;
    job.location = location;
    job.password = txtTQSLPassword->text();
    job.upload = true;
    cycleFile_ = file;
    // -1 means no outcome yet, so afterCycleSigning will not delete the export before TQSL has
    // answered.
    cycleStatus_ = -1;
    // TQSL writes its report to the same path that signedInCycle checks.
    tqsl_->start(tqslPath(), tqslSignArguments(job), report);
}

// Handles the end of the automated signing run. Without a report, the cycle stops and the export
// is kept, because cycleFile_ is cleared. Status 0 keeps automation on; any other status stops it.
void LoTWManager::signedInCycle(int status)
{
    log(QStringLiteral("Task Complete") + kCrLf + kCrLf);
    const QString report = outputPath(QStringLiteral("TQSLreport.txt"));
    if (!QFileInfo::exists(report)) {
        log(QStringLiteral("Unexpected - No Report from LoTW created by TQSL")
            + QStringLiteral("Check LoTW account for upload status of this file") + kCrLf);
        automatedMode_ = false;
        cycleFile_.clear();
        cmdClose1->show();
        return;
    }
    cmdviewfile1->show();
    QString text = tqslStatusText(status, true);
    cycleStatus_ = status;
    // After a failure, the export is deleted unless the outcome is unknown, as the comment below
    // explains.
    if (status != 0) {
        setStartPointBack();
        automatedMode_ = false;
        text = QStringLiteral("Automation aborted, manual export/signing required") + kCrLf + text + kCrLf;
        // An unknown outcome keeps the export: it may not have reached LoTW.
        if (status != kTqslUnknownStatus && QFileInfo::exists(cycleFile_))
            QFile::remove(cycleFile_);
    } else {
        cmdClose1->show();
    }
    log(text + kCrLf);
    setWindowTitle(QStringLiteral("LoTW Manager"));
    log(kCrLf);
    // Automation is already off after a failure; the pending clean-up runs now.
    if (!automatedMode_) {
        afterCycleSigning();
        return;
    }
    if (chkLoTWAutoExcludeUpdate->isChecked()) {
        log(QStringLiteral("Download report & update log excluded (option enabled)") + kCrLf);
        automatedMode_ = false;
        afterCycleSigning();
        return;
    }
    // request() fills the download boxes that startDownload reads. The clean-up waits for endCycle
    // at the end of the download and update.
    request();
    startDownload(true);
}

void LoTWManager::afterCycleSigning()
{
    // The export is deleted only after a status-0 run, and only if its name is set and the file
    // exists. The state is then reset, so a second call deletes nothing.
    if (cycleStatus_ == 0 && !cycleFile_.isEmpty() && QFileInfo::exists(cycleFile_)) {
        QFile::remove(cycleFile_);
        SignFilename->clear();
        log(QStringLiteral("Deleted old file: ") + cycleFile_ + kCrLf);
    }
    cycleFile_.clear();
    cycleStatus_ = -1;
    refreshList(File2, QStringLiteral("LOTW_*.adi"));
}

// Signs the chosen file by hand, with the location name from the log context and the date-range
// option. A missing file or a missing TQSL stops here and also drops automation.
void LoTWManager::Command3_Click()
{
    cmdViewADIFFile->hide();
    const QString file = SignFilename->text();
    if (!QFileInfo::exists(file)) {
        automatedMode_ = false;
        return;
    }
    if (!tqslThere()) {
        automatedMode_ = false;
        return;
    }
    Command3->setEnabled(false);
    TqslSignJob job;
    job.adifFile = file;
    job.location = logContext().TqslLocationName;
    job.suppressDateRange = chkSuppressDateRange->isChecked();
    // Clearing cycleFile_ keeps a later afterCycleSigning from deleting this hand-signed file.
    cycleFile_.clear();
    lblSignMessage->setText(QStringLiteral("Signing..."));
    // signedByButton reads and then deletes this temporary report.
    tqsl_->start(tqslPath(), tqslSignArguments(job), outputPath(QStringLiteral("tQSLtemp.txt")));
}

// Decides between success and error from both TQSL's status and the signed file. A .tq8 under 12
// bytes does not count, and such a file is removed in the error branch.
void LoTWManager::signedByButton(int status)
{
    const QString file = SignFilename->text();
    const QString tq8 = signedFileOf(file);
    const QString text = tqslStatusText(status, false);
    const QString report = outputPath(QStringLiteral("tQSLtemp.txt"));
    // The export goes only when its signed file is there to take its place.
    const bool signedFileThere = QFileInfo::exists(tq8) && QFileInfo(tq8).size() >= 12;
    // A signed status, or status 11 (shown as "could not upload"), succeeds only when a usable
    // .tq8 exists. On success the .tq8 is handed to the upload panel.
    if ((tqslSigned(status) || status == 11) && signedFileThere) {
        if (QFileInfo::exists(file))
            QFile::remove(file);
        refreshList(File2, QStringLiteral("LOTW_*.adi"));
        Command3->setEnabled(false);
        txtUploadTQ8->setText(tq8);
        lblSignMessage->setText((status == 11 ? QStringLiteral("Could not upload the '.TQ8' file")
                                              : QStringLiteral("File was signed and .TQ8 file ready to upload"))
                                + kCrLf + text);
        SignFilename->clear();
        refreshList(File1, QStringLiteral("*.tq8"));
    } else {
        // If TQSL reported signing but no usable .tq8 exists, the unknown-outcome text is shown
        // instead of the success text.
        const QString shown = tqslSigned(status) ? tqslStatusText(kTqslUnknownStatus, false) : text;
        lblSignMessage->setText(QStringLiteral("An Error Occurred During Signing") + kCrLf + shown);
        Command3->setEnabled(true);
        if (QFileInfo::exists(report))
            showTextViewer(report, this, false, 7000, 4500);
        if (QFileInfo::exists(tq8) && QFileInfo(tq8).size() < 12) {
            QFile::remove(tq8);
            refreshList(File1, QStringLiteral("*.tq8"));
            txtUploadTQ8->clear();
        }
    }
    // The temporary report is removed in every case, after it has been shown on error.
    QFile::remove(report);
}

void LoTWManager::upload()
{
    Command8->setEnabled(false);
    showOnly(frameUpload);
    setWindowTitle(QStringLiteral("Upload TQ8 File to LoTW"));
    refreshList(File1, QStringLiteral("*.tq8"));
    const QString file = txtUploadTQ8->text();
    // Upload is enabled only for a named file that exists; the box shows its size in bytes.
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        Command8->setEnabled(true);
        txtBytesSent->setText(QString::number(QFileInfo(file).size()));
    } else {
        txtUploadTQ8->clear();
        txtBytesSent->setText(QStringLiteral("0"));
    }
}

void LoTWManager::Command8_Click()
{
    const QString file = txtUploadTQ8->text();
    if (file.isEmpty())
        return;
    if (!QFileInfo::exists(file)) {
        Prompter::instance().message(QStringLiteral("No such File ") + file);
        return;
    }
    const QString name = QFileInfo(file).fileName();
    if (Prompter::instance().message(QStringLiteral("Upload - ") + name + QStringLiteral(" - To LoTW?"),
                                     QStringLiteral("UPLOAD .tq8 FILE TO LOTW"), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    txtMessage->setText(QStringLiteral("Uploading"));
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        txtBytesSent->setText(QString::number(lotwUploadBody(name, f.readAll()).size()));
    // The button stays disabled until uploaded or uploadFailed re-enables it.
    Command8->setEnabled(false);
    web_->setTimeout(30000);
    web_->upload(lotwUploadUrl(txtUploadURL->text()), file);
}

void LoTWManager::uploaded(const QString& verdict)
{
    txtMessage->setText(verdict);
    const QString file = txtUploadTQ8->text();
    // Any reply containing "accepted", in any case, counts as success. Success deletes the .tq8
    // and the .adi with the same base name beside it.
    if (verdict.contains(QLatin1String("accepted"), Qt::CaseInsensitive)) {
        QFile::remove(file);
        const QFileInfo info(file);
        const QString adif = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".adi");
        if (QFileInfo::exists(adif))
            QFile::remove(adif);
        txtUploadTQ8->clear();
        refreshList(File1, QStringLiteral("*.tq8"));
        refreshList(File2, QStringLiteral("LOTW_*.adi"));
        Command8->setEnabled(false);
    } else {
        Command8->setEnabled(!file.isEmpty());
        // Only the exact text "Unknown Response" is written to the error log, and this does not
        // check ErrorLoggingOn.
        if (verdict == QLatin1String("Unknown Response"))
            ErrorLog(QStringLiteral("frmLoTWManagerLoTW func parsestring Connection or Log-on Error:-"), 0, QString());
    }
    lblSignMessage->clear();
}

void LoTWManager::uploadFailed(const QString& why)
{
    // The upload can be retried whenever a file name is still in the box. The prompt is always
    // shown, while logging depends on the option.
    Command8->setEnabled(!txtUploadTQ8->text().isEmpty());
    txtMessage->setText(QStringLiteral("Error: File NOT uploaded"));
    if (ErrorLoggingOn())
        ErrorLog(QStringLiteral("frmLoTWManager_proc_upload 10"), 0, why);
    Prompter::instance().message(QStringLiteral("Error: File NOT uploaded ") + why + QStringLiteral(" Possible LoTW offline"));
}

} // namespace qv
