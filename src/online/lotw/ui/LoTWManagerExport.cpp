// The export panel: the QSO range and the LoTW ADIF file.
#include "online/lotw/ui/LoTWManager.h"

#include "convert/TextViewer.h"
#include "entry/EntryContext.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QCheckBox>

namespace qv {

// Returns the read-only log database at the path in lblFile, opening it only when nothing is
// cached or the cached handle points at another path. An empty path throws QvError 3024, which
// getDataset turns into its error code and Command2_Click into its error text.
std::shared_ptr<Database> LoTWManager::exportDatabase()
{
    const QString path = lblFile->text();
    if (path.isEmpty())
        throw QvError(3024, QStringLiteral("No log is open"));
    if (!exportDb_ || exportDb_->path() != path)
        exportDb_ = Database::open(path, Database::Mode::ReadOnly);
    return exportDb_;
}

// An empty or non-numeric LowNumber gives low 0, since toLongLong returns 0 on failure. An empty
// HighNumber leaves high at whatever LoTWRange sets by default.
LoTWRange LoTWManager::range() const
{
    LoTWRange r;
    r.low = LowNumber->text().toLongLong();
    if (!HighNumber->text().isEmpty())
        r.high = HighNumber->text().toLongLong();
    r.includeEmptyReports = chkExportEmptyReports->isChecked();
    return r;
}

// Switches to the export panel and proposes a file name from the station callsign and today's
// date. It then queries the range so the counts and the EXPORT button match the log.
void LoTWManager::exportPanel()
{
    showOnly(frameExport);
    setWindowTitle(QStringLiteral("Export LOG ADIF for LoTW"));
    ToFile->setText(decideFileName(logContext().StationCallsign, QDate::currentDate()));
    getDataset();
}

// Queries the current range and sets the labels, HighNumber, the count and the EXPORT button from
// the result; errors are shown as a number instead of thrown.
void LoTWManager::getDataset()
{
    lblLastQSO->clear();
    lblNextQSO->clear();
    LoTWSelection s;
    try {
        s = selectLoTWRange(*exportDatabase(), lblTable->text(), range());
    } catch (const QvError& e) {
        // Only the error number is kept for the label; the description goes to the error log when
        // logging is on.
        s.error = QString::number(e.number());
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmLoTWManager_GetDataset"), e.number(), e.description());
    }
    if (s.count > 0) {
        lblLastQSO->setText(s.firstText);
        lblNextQSO->setText(s.lastText);
        // Zero or below means the high end was not grabbed from the log, so HighNumber follows the
        // last selected QSONo. After a grab, the user's value stays.
        if (previousHighNumber_ <= 0)
            HighNumber->setText(QString::number(s.lastNo));
        QSOHIGHNO->setText(QString::number(s.count));
        if (HighNumber->text().isEmpty())
            HighNumber->setText(LowNumber->text());
        Command2->setEnabled(true);
        DoneLabel->setText(QStringLiteral("Export "));
        return;
    }
    // With nothing selected, HighNumber mirrors LowNumber and an empty error shows as 0, e.g. "NO
    // RECORDS Error: 0". Command2_Click checks this prefix before exporting.
    HighNumber->setText(LowNumber->text());
    DoneLabel->setText(QStringLiteral("NO RECORDS Error: ") + (s.error.isEmpty() ? QStringLiteral("0") : s.error));
    QSOHIGHNO->setText(QStringLiteral("0"));
    Command2->setEnabled(false);
    // In a cycle, an empty selection ends it here: the report says so, CLOSE appears and
    // automatedMode_ is cleared, which the Automate handler checks before starting the export.
    if (automatedMode_) {
        log(QStringLiteral("NO QSO RECORDS TO EXPORT OR SIGN\r\nAUTOMATION ABORTED\r\n"));
        cmdClose1->show();
        automatedMode_ = false;
    }
}

void LoTWManager::lowNumberReleased()
{
    // EXPORT stays disabled until a successful getDataset enables it again, so an empty or
    // reversed range cannot be exported.
    Command2->setEnabled(false);
    lblLastQSO->clear();
    lblNextQSO->clear();
    if (LowNumber->text().isEmpty())
        return;
    // Values below 1 are clamped, e.g. "0" becomes "1", and the selection is queried again.
    if (LowNumber->text().toLongLong() < 1) {
        LowNumber->setText(QStringLiteral("1"));
        getDataset();
        return;
    }
    // A low end above a non-empty high end only shows the message; no query runs and the selection
    // labels stay cleared.
    if (!HighNumber->text().isEmpty() && HighNumber->text().toLongLong() < LowNumber->text().toLongLong()) {
        DoneLabel->setText(QStringLiteral("error in range"));
        return;
    }
    getDataset();
}

void LoTWManager::highNumberReleased()
{
    Command2->setEnabled(false);
    // Both ends must be present; with one empty the handler returns, leaving EXPORT disabled.
    if (LowNumber->text().isEmpty() || HighNumber->text().isEmpty())
        return;
    if (LowNumber->text().toLongLong() > HighNumber->text().toLongLong()) {
        DoneLabel->setText(QStringLiteral("Incorrect range"));
        lblLastQSO->clear();
        lblNextQSO->clear();
        return;
    }
    getDataset();
}

// After a Yes/No question, takes the QSONo of the log row currently selected in the entry window
// and uses it as one end of the range.
void LoTWManager::grabFromLog(bool low)
{
    if (Prompter::instance().message(QStringLiteral("Grab QSONO from Current log Position?"), QString(),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    LogEntryLink* entry = frame_.logEntry();
    QAbstractItemModel* model = entry ? entry->logModel() : nullptr;
    const int row = entry ? entry->currentRow() : -1;
    if (!model || row < 0)
        return;
    // The QSONo column is found by its header text in the edit role or the display role, ignoring
    // case. If several match the last one wins; with none the range is left alone.
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal, Qt::EditRole).toString().compare(QLatin1String("QSONo"), Qt::CaseInsensitive) == 0
            || model->headerData(c, Qt::Horizontal).toString().compare(QLatin1String("QSONo"), Qt::CaseInsensitive) == 0)
            column = c;
    if (column < 0)
        return;
    const qint64 no = model->index(row, column).data(Qt::EditRole).toLongLong();
    // The low end starts after the current QSO, e.g. row QSONo 250 gives 251. The high end takes
    // the number itself, first saving the old HighNumber in previousHighNumber_ for getDataset and
    // the post-export question.
    if (low) {
        LowNumber->setText(QString::number(no + 1));
    } else {
        previousHighNumber_ = HighNumber->text().toLongLong();
        HighNumber->setText(QString::number(no));
    }
    getDataset();
}

// Exports the current selection to the file in ToFile. In a cycle it goes on to signing only when
// the file has no QSO errors.
void LoTWManager::Command2_Click()
{
    // Data/modes.txt in the program folder must exist; without it the export and any cycle stop
    // before anything is written.
    if (!QFileInfo::exists(ProgramFolder::path(QStringLiteral("Data/modes.txt")))) {
        DoneLabel->setText(QStringLiteral("ER: Modes.txt file mising"));
        automatedMode_ = false;
        return;
    }
    ProgressBar1->setValue(0);
    if (DoneLabel->text().startsWith(QLatin1String("NO RECORDS"))) {
        automatedMode_ = false;
        return;
    }
    // Saved before writing so setStartPointBack can return to this range's first QSO if errors
    // stop the cycle.
    exportLowNumber_ = LowNumber->text().toLongLong();
    if (automatedMode_)
        log(QStringLiteral("Exporting File: ") + ToFile->text() + QStringLiteral("\r\n"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    exportRunning_ = true;
    stopExport_ = false;
    // The count from the last getDataset sizes the bar, e.g. 40 selected QSOs give a range of 0 to
    // 41.
    const int selected = QSOHIGHNO->text().toInt();
    ProgressBar1->setRange(0, selected + 1);
    ProgressBar1->show();
    DoneLabel->hide();
    Command2->setText(QStringLiteral("EXPORTING"));
    LoTWExportHeader h;
    h.stationCallsign = logContext().StationCallsign;
    h.operatorCallsign = userConfig().identity.OperatorCallsign;
    h.tqslLocation = logContext().TqslLocationName;
    h.logPath = lblFile->text();
    h.logTable = lblTable->text();
    h.now = QDateTime::currentDateTime();
    LoTWExportOutcome out;
    // The progress callback updates the widgets and processes pending events at most once per 50
    // ms, keeping the window responsive without repainting for every QSO.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    try {
        out = writefile2(*exportDatabase(), lblTable->text(), range(), h, chkIncludeExactFrequency->isChecked(),
                         ToFile->text(), [&](int handled) {
                             if (sinceEvents.elapsed() > 50) {
                                 ProgressBar1->setValue(handled);
                                 QSOHIGHNO->setText(QString::number(handled));
                                 QApplication::processEvents();
                                 sinceEvents.restart();
                             }
                             return !stopExport_;
                         });
    } catch (const QvError& e) {
        out.error = QString::number(e.number()) + QLatin1Char(' ') + e.description();
    }
    // The cursor, bar and button are restored on both success and failure before the result is
    // examined.
    exportRunning_ = false;
    ProgressBar1->hide();
    Command2->setText(QStringLiteral("&EXPORT"));
    DoneLabel->show();
    QApplication::restoreOverrideCursor();
    // A file that was not written ends any cycle; the error is added to the automation report only
    // when that panel is visible.
    if (!out.written) {
        automatedMode_ = false;
        DoneLabel->setText(QStringLiteral("ERROR ") + out.error);
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmLoTWManager_Sub_WriteFile"), 0, out.error);
        if (frAutomated->isVisible())
            log(QStringLiteral("ERROR ") + out.error + QStringLiteral("\r\n"));
        return;
    }
    QSOHIGHNO->setText(QString::number(out.records));
    // A negative last QSONo leaves the recorded export start point unchanged.
    if (out.lastQsoNo >= 0)
        txtLastQSONoExported->setText(QString::number(out.lastQsoNo));
    DoneLabel->setText(QStringLiteral("DONE - Exported:  ") + QString::number(out.records));
    refreshList(File2, QStringLiteral("LOTW_*.adi"));
    // After a user-chosen high end, Yes writes the saved old HighNumber back as the last exported
    // QSONo and clears it; No keeps the value from this export.
    if (previousHighNumber_ > 0) {
        if (Prompter::instance().message(
                QStringLiteral("IMPORTANT: you have exported a User Selected QSO Range\r\n"
                               "Do you wish to retain the original export start point?\r\n"
                               "'YES' will retain the original log export start point\r\n"
                               "'NO' will reset the start point from the last QSO exported\r\n"
                               "N.B. 'NO' option may export/upload duplicates"),
                QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            == QMessageBox::Yes) {
            txtLastQSONoExported->setText(QString::number(previousHighNumber_));
            previousHighNumber_ = 0;
        }
    }
    Command2->setEnabled(false);
    // Any QSO errors stop here, before signing. A cycle halts and resets the start point; a manual
    // run offers to show the error file.
    if (out.errors > 0) {
        if (automatedMode_) {
            log(QStringLiteral("Automation halted: QSO errors - see LoTW_ADIF_ErrorLog\r\n"));
            // Nothing of this range was signed: the next export starts at its
            // first QSO again, so a same-day file cannot drop the good ones.
            setStartPointBack();
            log(QStringLiteral("Export start point set back to QSO %1\r\n").arg(exportLowNumber_));
            automatedMode_ = false;
            cmdClose1->show();
            return;
        }
        if (Prompter::instance().message(
                QStringLiteral("The ADIF for LoTW contained : %1 QSO errors - these have been removed from file\r\n"
                               "See 'LoTW_ADIF_ErrorLog.txt' file in '%2' folder for description of error QSO\r\n"
                               "Error field data is marked with '***'\r\n"
                               "Would you like to view these errors now?")
                    .arg(out.errors)
                    .arg(QDir::toNativeSeparators(QFileInfo(out.errorFile).absolutePath())),
                QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            == QMessageBox::Yes) {
            if (QFileInfo::exists(out.errorFile))
                showTextViewer(out.errorFile, this, true);
            else
                Prompter::instance().message(QStringLiteral("Sorry - File unavailable"));
        }
        return;
    }
    // Only a clean export in automated mode continues the cycle.
    if (automatedMode_) {
        log(QStringLiteral("Exported %1 Records:\r\nSUCCESS\r\n\r\n").arg(out.records));
        sign(true);
    }
}

// With exportLowNumber_ 120 the field becomes 119, the QSO just before the range that was
// exported.
void LoTWManager::setStartPointBack()
{
    txtLastQSONoExported->setText(QString::number(exportLowNumber_ - 1));
}

} // namespace qv
