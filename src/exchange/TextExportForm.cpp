/*
 * The window that exports a range of the log's rows as delimited text or as an HTML callsign page.
 * The constructor builds the widgets, sets the title, target file and delimiters for the mode, and
 * then getDataset takes the data and fills the range boxes. EXPORT runs ExportAsText or
 * exportHTML; both walk the range through walkRange and write through a QSaveFile that is
 * committed only at the end. ExportInProgress and stop_ link the walk to closeEvent: closing
 * during an export asks for confirmation and sets stop_, and the walk then ends after the current
 * row without putting a file in place.
 */
#include "exchange/TextExportForm.h"

#include "exchange/StoredRowRule.h"

#include "exchange/ExportFile.h"
#include "exchange/ExportRangeForm.h"

#include "convert/SystemHelp.h"
#include "entry/EntryContext.h"
#include "exchange/TextExport.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "settings/Cp1252.h"
#include "settings/Cp1252Fits.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"
#include "platform/LineEnds.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace qv {

TextExportForm::TextExportForm(ExportServices services, QString logName, bool htmlMode, QWidget* parent)
    : QWidget(parent), s_(std::move(services)), logName_(std::move(logName)), html_(htmlMode)
{
    setObjectName(QStringLiteral("ExportForm"));
    // Closing frees the window; walkRange notices this through its QPointer to the progress bar.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    lblFile->setText(s_.databasePath ? s_.databasePath() : QString());
    lblTable->setText(logName_);
    if (html_) {
        logContext().HelpPage = QStringLiteral("hlp_export_html.aspx");
        setWindowTitle(QStringLiteral("EXPORT LOG AS HTML"));
        TOFILE->setText(ProgramFolder::path(QStringLiteral("Output/logfile.html")));
        // HTML starts with a comma and the script on; the delimiter box's handler keeps the two in
        // step from then on.
        cmbHTMLDelimiter->setCurrentText(QStringLiteral(","));
        chkIncludeJS->setChecked(true);
        chkIncludeJS->setEnabled(true);
    } else {
        logContext().HelpPage = QStringLiteral("hlp_export_text.aspx");
        setWindowTitle(QStringLiteral("EXPORT LOG AS DELIMITED TEXT"));
        TOFILE->setText(ProgramFolder::path(QStringLiteral("Output/LOGFILE.TXT")));
        cmbDelimiter->setCurrentText(QStringLiteral(";"));
        cmbHTMLDelimiter->hide();
        chkIncludeJS->hide();
    }
    getDataset();
}

void TextExportForm::build()
{
    auto* g = new QGridLayout(this);
    // named sets an object name and hands back the widget with its own type, so each member keeps
    // its class.
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    int row = 0;
    lblFile = named(new QLabel(this), "lblFile");
    lblTable = named(new QLabel(this), "lblTable");
    g->addWidget(lblFile, row, 0, 1, 3);
    g->addWidget(lblTable, row++, 3);
    TOFILE = named(new QLineEdit(this), "TOFILE");
    g->addWidget(TOFILE, row++, 0, 1, 4);
    cmbDelimiter = named(new QComboBox(this), "cmbDelimiter");
    cmbDelimiter->setEditable(true);
    cmbDelimiter->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral(":")});
    cmbHTMLDelimiter = named(new QComboBox(this), "cmbHTMLDelimiter");
    cmbHTMLDelimiter->setEditable(true);
    cmbHTMLDelimiter->addItems({QStringLiteral(","), QStringLiteral(":"), QStringLiteral("<BR>")});
    chkIncludeJS = named(new QCheckBox(QStringLiteral("Include Java Script"), this), "chkIncludeJS");
    g->addWidget(cmbDelimiter, row, 0);
    g->addWidget(cmbHTMLDelimiter, row, 1);
    g->addWidget(chkIncludeJS, row++, 2, 1, 2);
    QSOHIGHNO = named(new QLineEdit(this), "QSOHIGHNO");
    QSOHIGHNO->setReadOnly(true);
    LowNumber = named(new QLineEdit(this), "LowNumber");
    HighNumber = named(new QLineEdit(this), "HighNumber");
    g->addWidget(new QLabel(QStringLiteral("Records in this LOG:"), this), row, 0);
    g->addWidget(QSOHIGHNO, row++, 1);
    g->addWidget(new QLabel(QStringLiteral("Export from Record No.:"), this), row, 0);
    g->addWidget(LowNumber, row, 1);
    g->addWidget(new QLabel(QStringLiteral("to"), this), row, 2);
    g->addWidget(HighNumber, row++, 3);
    lblExport = named(new QLabel(this), "lblExport");
    DoneLabel = named(new QLabel(this), "DoneLabel");
    // The range's count and the done line each have a row across the window:
    // a long done line wraps there and never takes width from the boxes above.
    g->addWidget(lblExport, row++, 0, 1, 4);
    DoneLabel->setWordWrap(true);
    g->addWidget(DoneLabel, row++, 0, 1, 4);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    g->addWidget(ProgressBar1, row++, 0, 1, 4);
    cmdExport = named(new QPushButton(QStringLiteral("&EXPORT"), this), "cmdExport");
    cmdClose = named(new QPushButton(QStringLiteral("&CLOSE"), this), "cmdClose");
    g->addWidget(cmdExport, row, 0);
    g->addWidget(cmdClose, row, 3);

    connect(cmdExport, &QPushButton::clicked, this, [this] { exportClicked(); });
    // When the window sits in a QMdiSubWindow, that frame is closed rather than only this widget.
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
            sub->close();
        else
            close();
    });
    // Changing the target file or the record count clears the last done line.
    connect(TOFILE, &QLineEdit::textChanged, DoneLabel, &QLabel::clear);
    connect(QSOHIGHNO, &QLineEdit::textChanged, DoneLabel, &QLabel::clear);
    // A number below 1 is put back to 1, which fires this handler again with valid text; empty or
    // non-numeric text is left as typed.
    connect(LowNumber, &QLineEdit::textChanged, this, [this](const QString& t) {
        bool ok = false;
        const int n = t.toInt(&ok);
        if (t.isEmpty() || !ok)
            return;
        if (n < 1) {
            LowNumber->setText(QStringLiteral("1"));
            return;
        }
        rangeText();
    });
    // The count is shown only when LowNumber ≤ HighNumber ≤ the log's count. For example, 5 to 3
    // shows Incorrect range, yet EXPORT still runs and walkRange then goes on to the end of the
    // data.
    connect(HighNumber, &QLineEdit::textChanged, this, [this] {
        const int low = LowNumber->text().toInt(), high = HighNumber->text().toInt(), all = QSOHIGHNO->text().toInt();
        if (low <= high && high <= all)
            rangeText();
        else
            lblExport->setText(QStringLiteral("Incorrect range"));
    });
    // Only a comma allows the script list, so any other delimiter unchecks and disables the box;
    // checking the box puts the comma back.
    connect(cmbHTMLDelimiter, &QComboBox::editTextChanged, this, [this](const QString& t) {
        const bool comma = t == QLatin1String(",");
        chkIncludeJS->setChecked(comma);
        chkIncludeJS->setEnabled(comma);
    });
    connect(chkIncludeJS, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            cmbHTMLDelimiter->setCurrentText(QStringLiteral(","));
    });
    resize(620, 320);
}

void TextExportForm::rangeText()
{
    // The count is High + 1 - Low: 3 to 10 gives 8.
    lblExport->setText(QStringLiteral("Exporting:  ") +
                       QString::number(HighNumber->text().toInt() + 1 - LowNumber->text().toInt()) +
                       QStringLiteral("  Records"));
}

void TextExportForm::getDataset()
{
    DoneLabel->clear();
    // When take fails, EXPORT is disabled and NO RECORDS is left in the done line, which
    // exportClicked also checks.
    if (!data_.take(s_.source ? s_.source() : nullptr)) {
        DoneLabel->setText(QStringLiteral("NO RECORDS"));
        cmdExport->setEnabled(false);
        return;
    }
    QSOHIGHNO->setText(QString::number(data_.count()));
    HighNumber->setText(QString::number(data_.count()));
    // The export starts at the log's current QSO, or at the first when that is the last.
    const int current = s_.currentPosition ? s_.currentPosition() : -1;
    // currentPosition is 0-based and LowNumber 1-based: position 9 of 100 gives 10, while position
    // 99 (the last) or -1 (none) gives 1.
    LowNumber->setText(current < 0 || current == data_.count() - 1 ? QStringLiteral("1") : QString::number(current + 1));
    rangeText();
}

void TextExportForm::exportClicked()
{
    // The check for modes.txt comes before everything else, even the NO RECORDS check.
    if (!QFileInfo::exists(ProgramFolder::path(QStringLiteral("DATA/modes.txt")))) {
        DoneLabel->setText(QStringLiteral("ER: Modes.txt file mising"));
        return;
    }
    ProgressBar1->setValue(0);
    if (DoneLabel->text().startsWith(QLatin1String("NO RECORDS")))
        return;
    DoneLabel->setText(QStringLiteral("EXPORTING"));
    // repaint draws EXPORTING at once, before the export runs.
    DoneLabel->repaint();
    const int low = LowNumber->text().toInt();
    const int high = HighNumber->text().toInt();
    if (html_)
        exportHTML(low, high);
    else
        ExportAsText(low, high);
}

// The range walk both exports share: records LowNumber to HighNumber (1-based),
// to the end of the data set when HighNumber lies before LowNumber. A row that
// is not a whole QSO by the log's rule is not handed on but set aside in
// skipped. Events run inside the walk, so the window (the progress bar's
// parent) may be taken down in one of them: then -1, and the window's members
// are not touched again. Else the number of rows handed on.
template <typename Handle>
static int walkRange(const ExportDataSet& data, int low, int high, QProgressBar* bar, const bool& stop,
                     std::vector<SkippedQso>& skipped, Handle handle)
{
    // The bar's maximum is the count asked for, at least 1 so that an empty or reversed range
    // still gives a valid bar; the value is capped at that maximum because a reversed range walks
    // on to the end.
    bar->setRange(0, std::max(1, high - (low - 1)));
    int walked = 0;
    int handed = 0;
    ExportPulse pulse;
    const QPointer<QProgressBar> alive(bar);
    // p is 0-based: a low of 3 starts at index 2, and a low of 0 or below starts at the first row.
    for (int p = low > 0 ? low - 1 : 0; p < data.count() && !stop; ++p) {
        // Stopping at p == high ends after record high; with high below low, p never meets it and
        // the walk runs to the end of the data.
        if (p == high)
            break;
        ++walked;
        bar->setValue(std::min(walked, bar->maximum()));
        const LogRow row = data.row(p);
        if (const QsoRuleVerdict v = CheckStoredRow(row); !v.whole()) {
            skipped.push_back(SkippedRow(row, v.words));
        } else {
            handle(row);
            ++handed;
        }
        // pulse lets events run; closing the window there deletes it and turns the QPointer null.
        pulse();
        if (!alive)
            return -1;
    }
    return handed;
}

void TextExportForm::tellSkipped(const std::vector<SkippedQso>& skipped)
{
    if (skipped.empty())
        return;
    // The done line gets the skipped count, and the full list then goes into a message.
    showDoneLine(DoneLabel, DoneLabel->text() + QStringLiteral(" - ") + QString::number(skipped.size()) +
                                QStringLiteral(" QSO(s) not whole, not exported"));
    Prompter::instance().message(SkippedRowsText(skipped), windowTitle());
}

void TextExportForm::ExportAsText(int low, int high)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ExportInProgress = true;
    stop_ = false;
    const QString path = TOFILE->text();
    const QString where = objectName() + QStringLiteral("_Sub_ExportAsText");
    // QSaveFile writes to a temporary file, so the target is replaced only by a commit.
    QSaveFile f(path);
    if (const QString failed = OpenExportFile(f, where); !failed.isEmpty()) {
        showExportFailure(DoneLabel, failed);
        ExportInProgress = false;
        QApplication::restoreOverrideCursor();
        return;
    }
    const QString delimiter = cmbDelimiter->currentText();
    int replaced = 0;
    std::vector<SkippedQso> skipped;
    const int count = walkRange(data_, low, high, ProgressBar1, stop_, skipped, [&](const LogRow& row) {
        const QString line = DelimitedTextLine(row, delimiter);
        // A line counts as replaced when any character does not fit Windows-1252; toCp1252 still
        // writes it.
        if (!fitsCp1252(line))
            ++replaced;
        f.write(toCp1252(line));
    });
    // Only the global override cursor is restored; no member is touched because the window is
    // gone.
    if (count < 0) {
        QApplication::restoreOverrideCursor();
        return; // the window went; the unfinished file is dropped
    }
    ExportInProgress = false;
    QApplication::restoreOverrideCursor();
    if (const QString failed = finishFile(f, where); !failed.isEmpty()) {
        showExportFailure(DoneLabel, failed);
        return;
    }
    DoneLabel->setText(doneText(replaced));
    lblExport->setText(QStringLiteral("Exported:  ") + QString::number(count) + QStringLiteral("  Records"));
    tellSkipped(skipped);
}

QString TextExportForm::finishFile(QSaveFile& f, const QString& where)
{
    // After a stop the temporary file is discarded: cancelWriting makes the commit drop it rather
    // than replace the target.
    if (stop_) {
        // A pass cut short leaves no half file under the target's name.
        f.cancelWriting();
        f.commit();
        return QStringLiteral("PROCESS CANCELLED - NOTHING WRITTEN");
    }
    return CommitExportFile(f, where);
}

QString TextExportForm::doneText(int replaced)
{
    if (replaced == 0)
        return QStringLiteral("DONE !");
    return QStringLiteral("DONE but ") + QString::number(replaced) +
           QStringLiteral(" record(s) with characters Windows-1252 cannot hold, written as ?");
}

void TextExportForm::exportHTML(int low, int high)
{
    ExportInProgress = true;
    stop_ = false;
    const bool script = chkIncludeJS->isChecked();
    // The owner is the station callsign, else the operator's callsign from the user configuration;
    // the template's search text names this owner.
    const QString owner =
        logContext().StationCallsign.isEmpty() ? userConfig().identity.OperatorCallsign : logContext().StationCallsign;
    HtmlTemplateParts parts;
    bool marked = true;
    // Only the script page reads the template; a missing template unchecks the script box and ends
    // the export before any file is opened.
    if (script) {
        QFile tpl(ProgramFolder::path(QStringLiteral("TPL/htmlheader.html")));
        if (!tpl.open(QIODevice::ReadOnly)) {
            Prompter::instance().message(QStringLiteral("NOT ABLE TO COMPLETE TASK") + kCrLf +
                                             QStringLiteral("Javascript file missing") + kCrLf +
                                             QStringLiteral("Reinstall or replace file '")
                                                 + ProgramFolder::shown(QStringLiteral("TPL/htmlheader.html"))
                                                 + QLatin1Char('\''),
                                         windowTitle());
            chkIncludeJS->setChecked(false);
            ExportInProgress = false;
            DoneLabel->clear();
            return;
        }
        QString text;
        // Each template line is read as Windows-1252 with its CR removed and placed after a CR LF,
        // so the text begins with a line break and every line is joined by CR LF.
        for (const QByteArray& line : tpl.readAll().split('\n'))
            text += kCrLf + fromCp1252(QByteArray(line).replace('\r', QByteArray()));
        marked = SplitHtmlTemplate(text, owner, parts);
        if (!marked)
            parts.head = text; // nothing to split: the list follows the whole template, then the error
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString path = TOFILE->text();
    const QString where = objectName() + QStringLiteral("_Sub_ExportHTML");
    QSaveFile f(path);
    if (const QString failed = OpenExportFile(f, where); !failed.isEmpty()) {
        showExportFailure(DoneLabel, failed);
        ExportInProgress = false;
        QApplication::restoreOverrideCursor();
        return;
    }
    // The head is written only for a split template; an unsplit one is never written because that
    // pass is thrown away after the walk.
    if (script && marked)
        f.write(toCp1252(parts.head + kCrLf));
    // The script list always uses a comma, whatever the box holds.
    const QString delimiter = script ? QStringLiteral(",") : cmbHTMLDelimiter->currentText();
    std::vector<SkippedQso> skipped;
    const int count = walkRange(data_, low, high, ProgressBar1, stop_, skipped, [&](const LogRow& row) {
        // Only column 0, the callsign, is written; an empty row gives no callsign, leaving only a
        // leading delimiter where HtmlListEntry adds one.
        f.write(toCp1252(HtmlListEntry(row.empty() ? QVariant() : row[0], script, delimiter)));
    });
    if (count < 0) {
        QApplication::restoreOverrideCursor();
        return; // the window went; the unfinished file is dropped
    }
    // ERROR 5 is always shown but goes to the error log only with error logging on.
    if (script && !marked) {
        // The page as far as it goes is not put in place.
        f.cancelWriting();
        f.commit();
        ExportInProgress = false;
        QApplication::restoreOverrideCursor();
        if (ErrorLoggingOn())
            ErrorLog(where, 5, QStringLiteral("The page template has no split mark"));
        DoneLabel->setText(QStringLiteral("ERROR 5"));
        return;
    }
    if (script)
        f.write(toCp1252(parts.tail + kCrLf));
    ExportInProgress = false;
    QApplication::restoreOverrideCursor();
    if (const QString failed = finishFile(f, where); !failed.isEmpty()) {
        showExportFailure(DoneLabel, failed);
        return;
    }
    DoneLabel->setText(QStringLiteral("DONE !"));
    lblExport->setText(QStringLiteral("Exported:  ") + QString::number(count) + QStringLiteral("  Records as HTML"));
    tellSkipped(skipped);
}

void TextExportForm::closeEvent(QCloseEvent* event)
{
    // Only a running export asks, and declining keeps the window open. Accepting sets stop_, which
    // walkRange reads by reference, so the walk ends after the current row.
    if (ExportInProgress) {
        if (!ConfirmForcedStop(windowTitle())) {
            event->ignore();
            return;
        }
        stop_ = true;
    }
    event->accept();
}

void TextExportForm::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the help page held in logContext().HelpPage, which the constructor set for this
    // mode.
    if (event->key() == Qt::Key_F1) {
        getHelp(logContext().HelpPage);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
