/*
 * A dialog that writes a range of log records as ADIF: a full export, an eQSL export of all or
 * only tagged QSOs, or a Club Log export, the kind being read from the program-wide
 * ExportADIFMode. getDataset loads the rows for that kind into data_, fills the record count and
 * range boxes, and shows or enables the check boxes that kind uses; the range boxes' handlers keep
 * the count label current. Command2_Click checks the range and calls writeKind, which opens a
 * QSaveFile, picks the online or plain ADIF writer, writes its header and passes the range to
 * writeRange. After a tagged pass, markTagged can mark the written QSOs as sent and reload the
 * selection. After a kind-3 pass, the last record number is saved as the place the next pass
 * starts.
 */
#include "exchange/ExpAdifForm.h"

#include "exchange/EqslSelection.h"
#include "exchange/ExportFile.h"
#include "exchange/LogRowFields.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "platform/LineEnds.h"
#include "platform/Named.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>

namespace qv {

namespace {

// Settings section and key holding the last record number written by an eQSL (kind 3) pass;
// getDataset reads it and Command2_Click writes it.
const QString kLastExportSection = QStringLiteral("LOGOPTIONS");
const QString kLastExport = QStringLiteral("LasteQSLExport");

// One row per export kind: its caption, help page and proposed file.
struct KindRow {
    int kind;
    const char* caption;
    const char* help;
    const char* file; // below the program folder; "CL_%1" takes the file call
};
// Kinds 3 and 4 propose the same file. Kind 1 proposes none, so ToFile keeps the path the
// constructor put there.
const KindRow kKinds[] = {
    {3, "Export LOG AS ADIF FOR eQSL", "hlp_export_adif_eqsl.aspx", "Output/eQSL.ADI"},
    {4, "Export LOG AS ADIF FOR eQSL - TAGGED", "hlp_export_adif_eqsltagged.aspx", "Output/eQSL.ADI"},
    {7, "Export LOG AS ADIF FOR 'Club Log'", "hlp_export_adif_clublog.aspx", "Output/CL_%1.ADI"},
    {1, "Export LOG AS ADIF", "hlp_export_adif_full.aspx", nullptr},
};

// Linear search over the table; an unknown kind gives nullptr, which getDataset reports as "Error:
// 0".
const KindRow* kindRow(int kind)
{
    for (const KindRow& r : kKinds)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

// A box's whole number; 0 for an empty or non-numeric text, as the range rules read it.
int boxNumber(const QLineEdit* box, bool* ok = nullptr)
{
    bool good = false;
    // trimmed, so " 12 " reads as 12, while "" or "12a" fail toInt and give 0 with *ok false.
    const int v = box->text().trimmed().toInt(&good);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

QString countWords(int low, int high)
{
    // low 3, high 7 gives "Exporting:  5  Records"; equal bounds give the singular. Callers reject
    // high < low before calling this.
    if (low == high)
        return QStringLiteral("Exporting:  1  Record");
    return QStringLiteral("Exporting:  ") + QString::number(high - low + 1) + QStringLiteral("  Records");
}

} // namespace

// One function-local static shared by the whole program; it is set before the form selects its
// data. Its starting 0 matches no KindRow.
int& ExportADIFMode()
{
    static int mode = 0;
    return mode;
}

QString ExpAdifForm::fileCall(const QString& station, const QString& operatorCall)
{
    // The station call comes first, then the operator call, then "LOG" when both are empty.
    QString call = !station.isEmpty() ? station : !operatorCall.isEmpty() ? operatorCall : QStringLiteral("LOG");
    // A callsign becomes part of a file name: only letters, digits, "_" and "-" stay.
    for (QChar& c : call)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    // Every character other than an ASCII letter, an ASCII digit or "-" is turned into "_": "X/P"
    // becomes "X_P".
    return call;
}

ExpAdifForm::ExpAdifForm(OnlineExportServices services, QWidget* parent)
    : ExportRangeForm(services.base, false, parent)
    , o_(std::move(services))
{
    setObjectName(QStringLiteral("EXP_ADIF"));
    // Widgets are built before getDataset, which writes into them.
    build();
    setWindowTitle(QStringLiteral("Export LOG AS ADIF"));
    DoneLabel->clear();
    ToFile->setText(ProgramFolder::path(QStringLiteral("Output/ADIFLOG.ADI")));
    // The database path shown here is copied later into the ADIF header.
    lblFile->setText(s_.databasePath ? s_.databasePath() : QString());
    // Fills the count and range boxes for the current ExportADIFMode.
    getDataset();
    // A selection without a QSO offers no count to export.
    if (boxNumber(QSOHIGHNO) > 0)
        lblExport->setText(LowNumber->text() != HighNumber->text()
                           ? QStringLiteral("Export:  ") + QString::number(boxNumber(HighNumber) - boxNumber(LowNumber) + 1)
                               + QStringLiteral("  Records")
                           : QStringLiteral("Exporting:  1  Record"));
}

void ExpAdifForm::build()
{
    makeSharedWidgets("Command6");
    skippedFrame->setObjectName(QStringLiteral("Frame1"));
    skippedFrame->setTitle(QStringLiteral("Skipped Invalid QSOs, click item to find bad QSO"));
    lstSkipped->setObjectName(QStringLiteral("lstBadQSO"));
    viewButton->setText(QStringLiteral("&VIEW"));
    // The range boxes are editable in this form; their text drives the count label through the
    // handlers connected below.
    for (QLineEdit* box : {LowNumber, HighNumber})
        box->setReadOnly(false);

    auto* grid = new QGridLayout(this);
    int row = 0;
    Label2 = named(new QLabel(QStringLiteral("Export File Name"), this), "Label2");
    grid->addWidget(Label2, row++, 0, 1, 4);
    ToFile = named(new QLineEdit(this), "ToFile");
    grid->addWidget(ToFile, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Export from Record No.:"), this), row, 0);
    grid->addWidget(LowNumber, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("To:"), this), row, 2, Qt::AlignRight);
    grid->addWidget(HighNumber, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Records in this LOG:"), this), row, 0);
    QSOHIGHNO = named(new QLineEdit(this), "QSOHIGHNO");
    QSOHIGHNO->setReadOnly(true);
    grid->addWidget(QSOHIGHNO, row, 1);
    lblTable = named(new QLabel(this), "lblTable");
    grid->addWidget(lblTable, row++, 3);
    lblFile = named(new QLabel(this), "lblFile");
    lblFile->setWordWrap(true);
    grid->addWidget(lblFile, row++, 0, 1, 4);

    chkExportALL = named(new QCheckBox(QStringLiteral("Export ALL QSO"), this), "chkExportALL");
    // Export ALL starts checked, and both range options stay disabled until getDataset enables
    // them for kind 3.
    chkExportALL->setChecked(true);
    chkExportALL->setEnabled(false);
    chkExportChunks = named(new QCheckBox(QStringLiteral("Export file in 1000 QSO chunks"), this), "chkExportChunks");
    chkExportChunks->setEnabled(false);
    chkincludeEmptyReports = named(new QCheckBox(QStringLiteral("Include QSOs with empty \"ReportOut\" field"), this),
                                   "chkincludeEmptyReports");
    chkIncludeEntitycodes = named(new QCheckBox(QStringLiteral("Include DXCC Entity Codes"), this), "chkIncludeEntitycodes");
    chkIncludeEntitycodes->setChecked(true);
    chkIncludeEntitycodes->setToolTip(QStringLiteral("Disabled = ClubLog to determins your entity codes otherwise "
                                                     "Quorvane will determin and export these"));
    chkExpeditedADIF = named(new QCheckBox(QStringLiteral("Unformatted ADIF"), this), "chkExpeditedADIF");
    chkExpeditedADIF->setToolTip(QStringLiteral("Unformatted file & no header, use only if formatting is a problem."));
    grid->addWidget(chkExportALL, row, 0, 1, 2);
    grid->addWidget(chkExportChunks, row++, 2, 1, 2);
    grid->addWidget(chkincludeEmptyReports, row, 0, 1, 2);
    grid->addWidget(chkIncludeEntitycodes, row++, 2, 1, 2);
    grid->addWidget(chkExpeditedADIF, row++, 0, 1, 2);

    grid->addWidget(lblExport, row, 0, 1, 2);
    grid->addWidget(DoneLabel, row++, 2, 1, 2);
    grid->addWidget(ProgressBar1, row++, 0, 1, 4);
    placeSkippedList(grid, row++, 4);

    // Hidden until a Club Log file has been written.
    Command5 = named(new QPushButton(QStringLiteral("UPLOAD"), this), "Command5");
    Command5->setToolTip(QStringLiteral("Upload ADIF To Club Log"));
    Command5->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(Command5);
    buttons->addWidget(viewButton);
    buttons->addStretch();
    buttons->addWidget(Command1);
    grid->addLayout(buttons, row++, 0, 1, 4);

    connect(LowNumber, &QLineEdit::textChanged, this, [this] { lowChanged(); });
    // textEdited fires only for typing, not for setText. With chunks on, typing a start of 2001
    // while the end reads 5000 moves the end to 3000.
    connect(LowNumber, &QLineEdit::textEdited, this, [this] {
        // The chunk box keeps a typed start within one chunk.
        if (selectedKind_ == 3 && chkExportChunks->isChecked() && boxNumber(HighNumber) > boxNumber(LowNumber) + 999)
            HighNumber->setText(QString::number(boxNumber(LowNumber) + 999));
    });
    connect(HighNumber, &QLineEdit::textChanged, this, [this] { highChanged(); });
    // A changed count or file path clears the result of the previous pass.
    connect(QSOHIGHNO, &QLineEdit::textChanged, DoneLabel, &QLabel::clear);
    connect(ToFile, &QLineEdit::textChanged, DoneLabel, &QLabel::clear);
    // The two boxes work as a pair: ALL on sets the start to 1 and turns chunks off, and ALL off
    // turns chunks on.
    connect(chkExportALL, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            LowNumber->setText(QStringLiteral("1"));
            chkExportChunks->setChecked(false);
        } else {
            chkExportChunks->setChecked(true);
        }
    });
    // Every chunk toggle reloads the selection; the selecting_ guard in getDataset stops the
    // handlers it triggers from reloading again.
    connect(chkExportChunks, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkExportALL->setChecked(false);
        getDataset();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(viewButton, &QPushButton::clicked, this, [this] { viewFile(ToFile->text()); });
    connect(Command5, &QPushButton::clicked, this, [this] {
        Label2->setText(QStringLiteral("UPLOADING"));
        // QPointer detects the form being deleted while the upload call runs, before any of its
        // widgets are touched.
        QPointer<ExpAdifForm> self(this);
        const QString shown = o_.clubLogUpload ? o_.clubLogUpload(ToFile->text()) : QStringLiteral("Upload Not Sucessful");
        if (!self)
            return;
        Label2->setText(shown);
        Command5->hide();
    });
    resize(620, 520);
}

QString ExpAdifForm::helpPage() const { return helpPage_; }

// data_ positions count from 0 and the boxes from 1.
void ExpAdifForm::rangeChanged()
{
    // A double-click on a range box took the log's current QSO.
    LowNumber->setText(QString::number(data_.low() + 1));
    HighNumber->setText(QString::number(data_.high() + 1));
}

void ExpAdifForm::countText()
{
    const int low = boxNumber(LowNumber);
    const int high = boxNumber(HighNumber);
    // A reversed range shows an error in place of a count.
    if (high < low)
        lblExport->setText(QStringLiteral("error in range"));
    else
        lblExport->setText(countWords(low, high));
}

void ExpAdifForm::lowChanged()
{
    // A start below 1, or one that is not a number, is replaced by "1"; that setText runs this
    // handler again, which then updates the count.
    if (boxNumber(LowNumber) < 1) {
        LowNumber->setText(QStringLiteral("1"));
        return;
    }
    countText();
}

void ExpAdifForm::highChanged()
{
    const int low = boxNumber(LowNumber);
    const int high = boxNumber(HighNumber);
    // Unlike countText, the end is also checked against the record count.
    if (boxNumber(QSOHIGHNO) < high || low > high)
        lblExport->setText(QStringLiteral("Incorrect range"));
    else
        lblExport->setText(countWords(low, high));
}

void ExpAdifForm::getDataset()
{
    // The check boxes set from here run their handlers, which select again.
    if (selecting_)
        return;
    selecting_ = true;
    // The destructor clears selecting_ on every way out, returned or thrown.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{selecting_};

    // The boxes start at "1"; each setText runs the range handlers.
    QSOHIGHNO->setText(QStringLiteral("1"));
    LowNumber->setText(QStringLiteral("1"));
    HighNumber->setText(QStringLiteral("1"));
    DoneLabel->clear();
    Command2->setEnabled(true);
    const int kind = ExportADIFMode();
    selectedKind_ = kind;
    const KindRow* row = kindRow(kind);
    // Shows the error number and disables EXPORT.
    auto failed = [this](int number) {
        DoneLabel->setText(QStringLiteral("Error: ") + QString::number(number));
        Command2->setEnabled(false);
    };
    // An unknown kind gets the overview help page and no data.
    if (!row) {
        helpPage_ = QStringLiteral("hlp_export_overview.aspx");
        failed(0);
        return;
    }
    setWindowTitle(QLatin1String(row->caption));
    helpPage_ = QLatin1String(row->help);
    // Only kinds with a file entry propose a path; "Output/CL_%1.ADI" with call X_P gives
    // Output/CL_X_P.ADI under the program folder.
    if (row->file) {
        const QString call = fileCall(o_.stationCallsign ? o_.stationCallsign() : QString(),
                                      o_.operatorCallsign ? o_.operatorCallsign() : QString());
        QString file = QString::fromLatin1(row->file);
        file.replace(QLatin1String("%1"), call);
        ToFile->setText(ProgramFolder::path(file));
    }
    lblTable->setText(QStringLiteral("LOG"));
    try {
        // The eQSL kinds select straight from the log database, kind 4 keeping only tagged QSOs;
        // with no database or table, data_ is emptied and the count below becomes 0.
        if (kind == 3 || kind == 4) {
            const std::shared_ptr<Database> db = o_.logDatabase ? o_.logDatabase() : nullptr;
            const QString table = o_.logTableName ? o_.logTableName() : QString();
            if (db && !table.isEmpty())
                data_.take(eqslSelection(*db, table, kind == 4));
            else
                data_.take(std::unique_ptr<ExportTable>());
        } else {
            // Other kinds take their rows from the shared source.
            data_.take(s_.source ? s_.source() : nullptr);
        }
    } catch (const QvError& e) {
        // A failed selection leaves data_ empty, so no export can run on stale rows.
        data_.take(std::unique_ptr<ExportTable>());
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Sub_GetDataSet"), e.number(), e.description());
        failed(e.number());
        return;
    }
    // data_ that is not ready counts as empty.
    const int count = data_.ready() ? data_.count() : 0;
    if (count == 0) {
        // Nothing to export: the window shows no record and no range, rather
        // than the "1" it starts a selection with.
        QSOHIGHNO->setText(QStringLiteral("0"));
        for (QLineEdit* box : {LowNumber, HighNumber}) {
            // Blocked so clearing does not run lowChanged, which would put "1" back.
            const QSignalBlocker quiet(box);
            box->clear();
        }
        lblExport->clear();
        DoneLabel->setText(QStringLiteral("NO RECORDS"));
        Command2->setEnabled(false);
        return;
    }
    QSOHIGHNO->setText(QString::number(count));
    HighNumber->setText(QSOHIGHNO->text());
    // A missing or non-numeric setting reads as 0, so the next pass starts at record 1.
    const int last = GetINIValue(kLastExport, kLastExportSection).trimmed().toInt();
    auto logPosition = [this, count] {
        const int p = s_.currentPosition ? s_.currentPosition() : -1;
        // The log's current position counts from 0; none, the last row or beyond gives 1. With 50
        // records, position 10 gives 11 and position 49 gives 1.
        return p < 0 || p >= count - 1 ? 1 : p + 1;
    };
    switch (kind) {
    case 3:
        for (QCheckBox* b : {chkExportALL, chkExportChunks, chkincludeEmptyReports})
            b->setEnabled(true);
        for (QCheckBox* b : {chkExportALL, chkExportChunks, chkIncludeEntitycodes})
            b->show();
        // The start resumes after the saved record. With 2000 saved, 5000 records and chunks on,
        // the range becomes 2001 to 3000; with ALL on, it goes back to 1.
        LowNumber->setText(QString::number(1 + last));
        if (chkExportChunks->isChecked()) {
            if (boxNumber(HighNumber) > boxNumber(LowNumber) + 999)
                HighNumber->setText(QString::number(boxNumber(LowNumber) + 999));
        } else if (chkExportALL->isChecked()) {
            LowNumber->setText(QStringLiteral("1"));
        } else {
            HighNumber->setText(QSOHIGHNO->text());
            LowNumber->setText(QString::number(1 + last));
        }
        break;
    // The tagged export offers its whole selection, 1 to count, set above; the range options are
    // disabled.
    case 4:
        for (QCheckBox* b : {chkExportALL, chkExportChunks, chkincludeEmptyReports})
            b->setEnabled(false);
        for (QCheckBox* b : {chkExportALL, chkExportChunks, chkIncludeEntitycodes})
            b->show();
        break;
    case 7: {
        chkExportChunks->setEnabled(false);
        chkExportChunks->setChecked(false);
        chkExportALL->hide();
        chkExportChunks->hide();
        chkIncludeEntitycodes->show();
        // Club Log starts from the log's current QSO.
        LowNumber->setText(QString::number(logPosition()));
        if (count >= 11) {
            // Two QSOs without an entity among the five before the last: the
            // log has not been through the Log Check Robot.
            int missing = 0;
            // Rows count-6 to count-2 are checked, five rows ending one before the last: with 20
            // records, rows 14 to 18.
            for (int p = count - 6; p <= count - 2; ++p) {
                const QVariant code = logrow::at(data_.row(p), logrow::Code);
                // A NULL code or one that reads as zero counts as missing.
                if (code.isNull() || code.toDouble() == 0)
                    ++missing;
            }
            if (missing >= 2) {
                Prompter::instance().message(
                    QStringLiteral("Your log contains QSOs with missing entity codes") + kCrLf
                        + QStringLiteral("The Export - 'Include DXCC Entity codes' option will be disabled") + kCrLf
                        + QStringLiteral("Re-enable this options if you still wish to include entity codes in the export file")
                        + kCrLf
                        + QStringLiteral("Tip:-before exporting - use the Log Check Robot to scan your log with all options "
                                         "disabledThe Log Check Robot will validate and populate the 'code' field"),
                    QStringLiteral("Export for ClubLog"));
                chkIncludeEntitycodes->setChecked(false);
            }
        }
        break;
    }
    // Kind 1, the full export, starts from the log's current QSO.
    default: // 1
        for (QCheckBox* b : {chkExportALL, chkExportChunks, chkincludeEmptyReports})
            b->setEnabled(false);
        chkExportALL->hide();
        chkExportChunks->hide();
        chkIncludeEntitycodes->show();
        LowNumber->setText(QString::number(logPosition()));
        break;
    }
}

void ExpAdifForm::Command2_Click()
{
    ProgressBar1->setValue(0);
    // The mode list file must exist, or nothing is exported.
    if (!QFileInfo::exists(ProgramFolder::path(QStringLiteral("DATA/modes.txt")))) {
        setWindowTitle(QStringLiteral("Modes.txt file mising"));
        return;
    }
    Command5->hide();
    lstSkipped->clear();
    skippedFrame->hide();
    // An empty selection has nothing to write.
    if (DoneLabel->text().startsWith(QLatin1String("NO RECORDS")))
        return;
    DoneLabel->setText(QStringLiteral("EXPORTING"));
    bool lowOk = false, highOk = false;
    const int low = boxNumber(LowNumber, &lowOk);
    const int high = boxNumber(HighNumber, &highOk);
    const int count = data_.ready() ? data_.count() : 0;
    // Both boxes must be numbers with 1 <= low <= high <= count; with 100 records, 0 to 50 and 1
    // to 101 are both refused.
    if (!lowOk || !highOk || low < 1 || low > count || high > count || high < low) {
        Prompter::instance().message(QStringLiteral("incorrect QSO Range"), windowTitle());
        DoneLabel->setText(QStringLiteral("ERROR"));
        return;
    }
    const int kind = ExportADIFMode();
    QPointer<ExpAdifForm> self(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The one-based box values become zero-based row numbers. The wait cursor is restored before
    // the deletion check, so it is never left on.
    const bool written = writeKind(kind, low - 1, high - 1);
    QApplication::restoreOverrideCursor();
    if (!self)
        return;
    // The next chunk starts after what was really written: a failed file keeps
    // the old resume point.
    if (written && kind == 3)
        SetINIValue(HighNumber->text(), kLastExport, kLastExportSection);
}

bool ExpAdifForm::writeKind(int kind, int first, int last)
{
    const QString path = ToFile->text();
    const bool eqsl = kind == 3 || kind == 4;
    // The routine name written to the error log differs for eQSL, Club Log and plain exports.
    const QString where = objectName()
        + (eqsl ? QStringLiteral("_Sub_WriteFile_eQSL")
                : kind == 7 ? QStringLiteral("_Sub_WriteFileClubLog") : QStringLiteral("_Sub_WriteFile"));
    // An eQSL pass removes the previous error log file first; other kinds hide VIEW until a new
    // file exists.
    if (eqsl)
        QFile::remove(ProgramFolder::path(QStringLiteral("Output/eQSL_ADIF_ErrorLog.txt")));
    else
        viewButton->hide();
    // QSaveFile leaves an existing file untouched until its contents are committed.
    QSaveFile file(path);
    // An empty string means the file opened.
    if (const QString failed = OpenExportFile(file, where); !failed.isEmpty()) {
        showExportFailure(DoneLabel, failed);
        return false;
    }
    const QDate today = Clock::nowLocal().date();
    const QString station = o_.stationCallsign ? o_.stationCallsign() : QString();
    const QString operatorCall = o_.operatorCallsign ? o_.operatorCallsign() : QString();
    std::unique_ptr<AdifRecordWriter> writer;
    OnlineAdifWriter* online = nullptr;
    // eQSL and Club Log use the online writer and its options; kinds 3 and 4 convert directly to
    // OnlineExportKind.
    if (eqsl || kind == 7) {
        OnlineAdifOptions opt;
        opt.unformatted = chkExpeditedADIF->isChecked();
        opt.includeEmptyReports = chkincludeEmptyReports->isChecked();
        opt.includeEntityCodes = chkIncludeEntitycodes->isChecked();
        opt.eqslStationAccounts = o_.eqslStationAccounts && o_.eqslStationAccounts();
        opt.stationCallsign = station;
        auto w = std::make_unique<OnlineAdifWriter>(file, kind == 7 ? OnlineExportKind::ClubLog
                                                             : OnlineExportKind(kind), opt);
        OnlineAdifHeader h;
        h.kind = kind == 7 ? OnlineExportKind::ClubLog : OnlineExportKind(kind);
        h.dateText = QLocale::system().toString(today, QLocale::ShortFormat);
        h.currentYear = QString::number(today.year());
        h.databasePath = lblFile->text();
        h.tableLabel = lblTable->text();
        h.stationCallsign = station.isEmpty() ? operatorCall : station;
        h.stationLocator = o_.stationLocator ? o_.stationLocator() : QString();
        h.operatorName = o_.operatorName ? o_.operatorName() : QString();
        w->header(h);
        // A raw pointer is kept so the tagged pass can read writtenQsoNumbers after ownership
        // moves into writer.
        online = w.get();
        writer = std::move(w);
    } else {
        auto w = std::make_unique<AdifFileWriter>(file, chkExpeditedADIF->isChecked(), chkincludeEmptyReports->isChecked());
        AdifHeaderInfo h;
        h.dateText = QLocale::system().toString(today, QLocale::ShortFormat);
        h.currentYear = QString::number(today.year());
        h.databasePath = lblFile->text();
        h.tableLabel = lblTable->text();
        // Only the plain header records how many rows the range holds.
        h.records = last - first + 1;
        h.stationCallsign = station.isEmpty() ? operatorCall : station;
        h.stationLocator = o_.stationLocator ? o_.stationLocator() : QString();
        h.operatorName = o_.operatorName ? o_.operatorName() : QString();
        w->header(h);
        writer = std::move(w);
    }
    // Disabled while writing, so a second click cannot start another pass.
    Command2->setEnabled(false);
    QPointer<ExpAdifForm> self(this);
    const bool written = writeRange(*writer, file, first, last);
    if (!self)
        return false;
    Command2->setEnabled(true);
    // A failed write reports nothing written, and the caller keeps the old resume point.
    if (!written) {
        lblExport->setText(QStringLiteral("Exported:  0  - nothing written"));
        return false;
    }
    const int skipped = int(writer->skipped().size());
    lblExport->setText(QStringLiteral("Exported:  ") + QString::number(writer->exported()) + QStringLiteral("  and skipped ")
                       + QString::number(skipped) + QStringLiteral(" Records"));
    DoneLabel->setText(doneText(*writer, QStringLiteral("DONE !")));
    // The list is shown when QSOs were skipped or had values replaced.
    if (skipped > 0 || !writer->replaced().empty()) {
        showSkipped(*writer);
    } else {
        skippedFrame->hide();
    }
    viewButton->show();
    if (kind == 7)
        Command5->show();
    // Only a tagged eQSL pass offers to mark what it wrote.
    if (kind == 4 && online)
        markTagged(online->writtenQsoNumbers());
    return true;
}

void ExpAdifForm::markTagged(const QVariantList& written)
{
    // Any answer but Yes leaves the QSOs tagged for the next export.
    if (Prompter::instance().message(QStringLiteral("UPDATE TAGGED QSO'S") + kCrLf
                                         + QStringLiteral(" QSO's will no longer be selected for tagged export"),
                                     QStringLiteral("Exported ADIF Tagged QSO's for eQSL"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    const std::shared_ptr<Database> db = o_.logDatabase ? o_.logDatabase() : nullptr;
    const QString table = o_.logTableName ? o_.logTableName() : QString();
    if (!db || table.isEmpty())
        return;
    // exporting_ is true only while the update runs, and is cleared on both paths.
    exporting_ = true;
    try {
        // Only what went into the file is marked: a QSO left out, or outside
        // the range, is still waiting for eQSL.
        markEqslSent(*db, table, written, Clock::nowLocal().date());
    } catch (const QvError& e) {
        exporting_ = false;
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Sub_WriteFile_eQSL"), e.number(), e.description());
        Prompter::instance().message(QStringLiteral("The tagged QSOs could not be marked as sent:") + kCrLf
                                         + e.description(),
                                     windowTitle(), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    exporting_ = false;
    // Runs only after a successful update, before the tagged selection is read again.
    if (o_.refreshLog)
        o_.refreshLog();
    selectAgainAfterMarking();
}

void ExpAdifForm::selectAgainAfterMarking()
{
    // The marked QSOs have left the tagged selection: it is read from the log
    // again, so a second EXPORT in this window sends only what still waits.
    // What the pass did stays on show above the new range.
    const QString exported = lblExport->text();
    // The results of this pass are saved, because getDataset clears or replaces them.
    const QString done = DoneLabel->text();
    getDataset();
    lblExport->setText(exported);
    // After getDataset the label is empty when QSOs remain, "NO RECORDS" when none are left, or an
    // error.
    const QString selected = DoneLabel->text();
    if (selected.isEmpty())
        DoneLabel->setText(done);
    else if (selected == QLatin1String("NO RECORDS"))
        DoneLabel->setText(done + QStringLiteral("  -  NO TAGGED QSOs LEFT"));
    // Otherwise the selection failed and its error stays.
}

} // namespace qv
