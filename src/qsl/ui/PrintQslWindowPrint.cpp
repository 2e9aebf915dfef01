/*
 * Prints the queued QSL labels onto a sheet, records the QSOs that went onto labels as sent in the
 * log, can record them without printing, exports the queue as ADIF, and lends the queue's current
 * row to the card designer. printRun and updateWithoutPrinting both fill printed_ from a sheet
 * walk, and updateDatabase then writes the sent marks and empties it. Afterwards the multi-QSO
 * list, the queue and the sheet preview are read again through getMultiQSO, getQSLLabels and
 * AddtoGrid. The start cell (startRow_, startCol_) goes back to 1,1 after each print or update, so
 * the next sheet begins at its first label.
 */
#include "qsl/ui/PrintQslWindow.h"
#include "qsl/ui/RunAside.h"

#include "platform/Say.h"
#include "qsl/cards/CardDesignFiles.h"
#include "qsl/cards/CardRemote.h"
#include "qsl/databases/QslSentMarks.h"
#include "qsl/exports/QslAdifExport.h"
#include "qsl/ui/CardDesignWindow.h"
#include "qsl/labels/LabelRun.h"
#include "platform/print/PrintTarget.h"
#include "qsl/ui/LabelDesignEditor.h"

#include "entry/EntryContext.h"
#include "entry/QsoFields.h"
#include "mainwindow/StartupTexts.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QFileInfo>

namespace qv {

// Collects the sheet walk's settings; printing is true for a real print and false for the dry walk
// that updateWithoutPrinting uses to learn which QSOs would have gone onto labels.
WalkOptions PrintQslWindow::walkOptions(bool printing) const
{
    WalkOptions o;
    o.mode = mode();
    o.startRow = startRow_;
    o.startCol = startCol_;
    o.printing = printing;
    o.chooseByFrequency = settings_.checkAllFreq;
    o.fiveQsoPerLabel = settings_.fiveQsoPerLabel;
    o.low = settings_.freqLow;
    o.high = settings_.freqHigh;
    return o;
}

void PrintQslWindow::printRun()
{
    // The service may be unset; when set, it empties the manager that the entry window's award
    // checks took from the remarks.
    if (s_.clearManagerFromRemarks)
        s_.clearManagerFromRemarks();
    if (queue_.rows.empty()) {
        tell(QStringLiteral("NO LABELS TO PRINT"));
        return;
    }
    // The eight sizes come from the settings; an empty result means they could not be read as
    // numbers, and nothing is printed.
    const auto g = readSheetGeometry(settings_.sheetHeight, settings_.sheetWidth, settings_.labelsDown,
                                     settings_.labelsAcross, settings_.labelHeight, settings_.labelWidth,
                                     settings_.labelTop, settings_.labelLeft);
    if (!g) {
        tell(QStringLiteral(" ERROR IN PRINT QSL LABELS 13 : the sheet's sizes are not numbers"));
        return;
    }
    // Kept from the start because getQSLLabels, called after the update, sets multiMode_ back to
    // false.
    const bool multi = multiMode_;
    PrintTarget job(QStringLiteral("QSL Labels"),
                    {QSizeF(g->sheetWidth, g->sheetHeight), QPageLayout::Portrait, true, false, true});
    // The printer dialog is offered only for a single-QSO print before any has succeeded; in multi
    // mode, or once printerChosen_ is set, the job starts without it. A failed begin with no error
    // text returns without a message.
    if (!job.begin(this, !printerChosen_ && !multi)) {
        if (!job.error().isEmpty()) {
            labelsPrinted_ = false;
            tell(QStringLiteral(" ERROR IN PRINT QSL LABELS 75 : ") + job.error());
        }
        return;
    }
    labelsPrinted_ = false;
    LabelStation st = currentLabelStation();
    // Empty when the service is unset.
    st.managerFromRemarks = s_.managerFromRemarks ? s_.managerFromRemarks() : QString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The sheet is drawn and written on a thread of its own; the screen goes on.
    LabelRunResult r;
    // r, job and the queue members are taken by reference into the aside work and read again as
    // soon as runAside returns.
    const WalkOptions walk = walkOptions(true);
    runAside([&] { r = printLabelSheet(job, queue_, multi_, layout_, walk, settings_, st); });
    QApplication::restoreOverrideCursor();
    // printed_ takes the walk's list even when r.ok is false, before the error is shown.
    printed_ = r.walk.printed;
    startRow_ = startCol_ = 1;
    if (!r.ok) {
        tell(QStringLiteral(" ERROR IN PRINT QSL LABELS 75 : ") + r.error);
        return;
    }
    QString done = multi ? QStringLiteral("IF LABELS HAVE PRINTED OK THEN UPDATE DATABASE")
                         : QStringLiteral("ONLY IF LABELS HAVE PRINTED OK - UPDATE DATABASE");
    if (job.toPdf())
        done += QStringLiteral("\r\nPrinted to ") + job.pdfPath();
    tell(done);
    labelsPrinted_ = true;
    // Only after a good single-QSO print is the printer dialog skipped next time.
    if (!multi)
        printerChosen_ = true;
    // Both questions must be answered Yes; either No returns with printed_ kept and the database
    // untouched.
    if (askYesNo(QStringLiteral("DO YOU WANT TO UPDATE THE LOG DATABASE\r\nIf you update the Log Database QSO will no longer "
                           "be available\r\nDo you still wish to update?"))
            != QMessageBox::Yes
        || askYesNo(QStringLiteral("IF YOU UPDATE THE LOG DATABASE NOW WITHOUT PRINTING LABELS\r\nThe selected QSL Labels will "
                              "no longer be available for printing\r\nARE YOU SURE you want to update?"))
            != QMessageBox::Yes)
        return;
    updateDatabase();
    startRow_ = startCol_ = 1;
    // The multi list is read first; in multi mode the flag is set again before a second read so
    // the queue grid is refilled from the multi queue, while single mode rebuilds the single queue
    // through getQSLLabels.
    getMultiQSO();
    if (multi) {
        multiMode_ = true;
        getMultiQSO();
    } else {
        getQSLLabels();
    }
    AddtoGrid();
}

void PrintQslWindow::updateDatabase()
{
    // printed_ is cleared only after markLabelsSent returns, so a failed write keeps the list for
    // another try; the date stamped is today's local date.
    if (printed_.empty()) {
        tell(QStringLiteral("NO LABELS PRINTED?"));
        return;
    }
    try {
        markLabelsSent(*s_.logDatabase(), s_.logTable(), printed_, Clock::nowLocal().date());
        printed_.clear();
    } catch (const QvError& e) {
        tell(QStringLiteral("Error: ") + QString::number(e.number()) + QStringLiteral(" : ") + e.description());
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmPrintQSL_Sub_UpdateDatabase"), e.number(), e.description());
    }
}

void PrintQslWindow::updateWithoutPrinting()
{
    if (queue_.rows.empty()) {
        tell(QStringLiteral("NOTHING TO DO"));
        return;
    }
    // The question is asked only when the last print did not succeed.
    if (!labelsPrinted_
        && askYesNo(QStringLiteral("Labels NOT Printed or Error in Print\r\nIf you update the Log Database QSO will no longer "
                              "be available\r\nDo you still wish to update?"))
            != QMessageBox::Yes)
        return;
    if (multiMode_) {
        // One multi-QSO label from the queue's current row, added to what the last print left.
        WalkOptions o = walkOptions(false);
        // Example: with 10 queued rows and row 3 current, rows 0 to 2 are dropped and the 7 left
        // are walked over a one-label layout, so printed_ gains just the QSOs that fit that label.
        // No current row (-1) counts as row 0, and a row past the end leaves an empty copy.
        LabelQueue rest = queue_;
        const int row = std::max(0, queueGrid_->currentIndex().row());
        rest.rows.erase(rest.rows.begin(), rest.rows.begin() + std::min<size_t>(size_t(row), rest.rows.size()));
        SheetLayout one = layout_;
        o.startRow = o.startCol = 1;
        one.rows = one.cols = 1;
        const SheetWalk w = walkSheet(rest, multi_, one, o);
        printed_.insert(printed_.end(), w.printed.begin(), w.printed.end());
    } else {
        // In single mode printed_ is replaced by the whole queue as it would have been laid over
        // the sheet from the chosen start cell.
        printed_ = walkSheet(queue_, multi_, layout_, walkOptions(false)).printed;
        tell(QStringLiteral("LABELS NOT PRINTED"));
    }
    updateDatabase();
    startRow_ = startCol_ = 1;
    getMultiQSO();
    // The window always returns to single-QSO mode after an update without printing.
    multiMode_ = false;
    getQSLLabels();
    AddtoGrid();
}

void PrintQslWindow::exportList()
{
    if (queue_.rows.empty()) {
        status_->setText(QStringLiteral("NOTHING TO EXPORT"));
        return;
    }
    // Held true for the export's whole run and set back to false on every return.
    exportRunning_ = true;
    QslExportHeader h;
    // The log's station callsign, or the operator's callsign when the log has none.
    h.stationCallsign = logContext().StationCallsign.isEmpty() ? userConfig().identity.OperatorCallsign : logContext().StationCallsign;
    h.shortVersion = startup::programVersion(false);
    h.fullVersion = startup::programVersion(true);
    h.logPath = s_.logDatabase()->path();
    h.logTable = s_.logTable();
    h.today = Clock::nowLocal().date();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int n = 0;
    // Called once per QSO written; every 200th call lets the event loop run, so 1000 QSOs give
    // five pauses.
    const QslExportOutcome out = writeQslAdif(queue_, h, [&n] {
        if (++n % 200 == 0)
            QApplication::processEvents();
    });
    QApplication::restoreOverrideCursor();
    // A file-level error is logged as error 75 and stops the export with the log unchanged.
    if (!out.error.isEmpty()) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmPrintQSL_Sub_WriteFile"), 75, out.error);
        tell(out.error);
        exportRunning_ = false;
        return;
    }
    // QSOs with field errors leave the log unmarked; the message names the folder of the error
    // file.
    if (out.errors > 0) {
        tell(QStringLiteral("The ADIF for QSL contained : %1 QSO errors - these MUST be corrected before updating the Log\r\n"
                            "See 'QSL_ADIF_ErrorLog.txt' file in ")
                 .arg(out.errors)
             + QFileInfo(out.errorFile).absolutePath() + QStringLiteral("' folder for description of error QSO\r\n")
             + QStringLiteral("Error field data is marked with '***'"));
        exportRunning_ = false;
        return;
    }
    tell(QStringLiteral("Done - Exported: %1  To File:  ").arg(queue_.rows.size()) + out.file);
    // Two Yes answers are needed before the exported QSOs are marked sent by bureau or direct.
    if (askYesNo(QStringLiteral("Do you wish to Update the Log? \r\nthe QSO/S LIST will no longer be selected for Printing"))
            == QMessageBox::Yes
        && askYesNo(QStringLiteral("You Are about to Update the Log \r\nThe QSO will no longer be selected for Printing -  ARE "
                              "YOU SURE?"))
            == QMessageBox::Yes) {
        try {
            markBureauDirectSent(*s_.logDatabase(), s_.logTable(), out.exported, Clock::nowLocal().date());
        } catch (const QvError& e) {
            // A failed write is reported, but the queue and preview are still read again.
            tell(QStringLiteral("Error: ") + QString::number(e.number()) + QStringLiteral(" : ") + e.description());
        }
        getMultiQSO();
        getQSLLabels();
        AddtoGrid();
    }
    exportRunning_ = false;
}

CardRemote PrintQslWindow::queueRemote()
{
    // Each closure holds a QPointer, so once the window is gone qso gives nothing, mark fails with
    // "no log is open" and printed does nothing.
    CardRemote r;
    const QPointer<PrintQslWindow> self(this);
    // The queue's current row, while this window lasts.
    auto currentRow = [self]() -> std::optional<size_t> {
        if (!self)
            return std::nullopt;
        const int row = self->queueGrid_->currentIndex().row();
        if (row < 0 || size_t(row) >= self->queue_.rows.size())
            return std::nullopt;
        return size_t(row);
    };
    r.qso = [self, currentRow]() -> std::optional<CardQso> {
        const std::optional<size_t> row = currentRow();
        if (!row)
            return std::nullopt;
        // Each card field is looked up by its log field name in the queued row; the QSO's number
        // is the row's rowId.
        CardQso q = cardQsoFrom([&](int field) { return self->queue_.value(*row, qsoFieldName(field).toLatin1().constData()); });
        q.qsoNo = self->queue_.rows[*row].rowId;
        return q;
    };
    r.mark = [self](const QVariant& qsoNo, const QString& mark, QString* error) {
        const DatabasePtr db = self ? self->s_.logDatabase() : nullptr;
        if (!db) {
            *error = QStringLiteral("no log is open");
            return false;
        }
        try {
            writeCardQslOut(*db, self->s_.logTable(), qsoNo, mark);
        } catch (const QvError& e) {
            *error = QString::number(e.number()) + QLatin1Char(' ') + e.description();
            return false;
        }
        return true;
    };
    // The queue read again; its first row fills the card.
    r.printed = [self] {
        if (!self)
            return;
        self->getQSLLabels();
        self->AddtoGrid();
    };
    return r;
}

void PrintQslWindow::cardButtonToggled(bool pressed)
{
    if (!pressed) {
        if (s_.hideCardDesigner)
            s_.hideCardDesigner();
        card_ = nullptr;
        return;
    }
    // With the flag false, openCardDesigner shows an open card window again rather than closing it
    // as an instant card.
    cardDesigner().CardDesignOpen = false;
    card_ = s_.showCardDesigner ? s_.showCardDesigner(queueRemote()) : nullptr;
    if (!card_) {
        // The blocker keeps setChecked from calling this slot again while the button is let up.
        const QSignalBlocker still(cardButton_);
        cardButton_->setChecked(false);
        return;
    }
    // A designer closed by the operator lets the button up.
    disconnect(card_, nullptr, this, nullptr);
    // The disconnect above drops the links of an earlier press, so letUp is never connected twice
    // to the same designer.
    auto letUp = [this] {
        const QSignalBlocker still(cardButton_);
        cardButton_->setChecked(false);
    };
    connect(card_, &CardDesignWindow::closing, this, letUp);
    connect(card_, &QObject::destroyed, this, letUp);
    // The designer is filled from the queue's current row through the remote it was given.
    card_->GetItems();
}

} // namespace qv
