/*
 * Writes the taken log or search dataset, or the chosen range of it, to an ADIF file whose path is
 * one of three remembered slots. The constructor builds the widgets, loads the slots, then
 * getDataset takes the data and rangeChanged shows the first and last QSO of the range. slot_
 * names which entry of tofile_ (1 to 3) the path box mirrors, and each edit of the box is stored
 * there. Export goes Command2_Click, then writefile, which writes a header and the range through
 * AdifFileWriter and writeRange and then reports counts. saveOnClose stores all three slots back
 * to settings.
 */
#include "exchange/AdifExportForm.h"

#include "callsign/LocatorStation.h"
#include "entry/EntryContext.h"
#include "exchange/ExportFile.h"
#include "exchange/LogRowFields.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "platform/LineEnds.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QSaveFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>

namespace qv {

namespace {

const QString kOutputFilesSection = QStringLiteral("LOGOPTIONS");
// Entries 0 to 2 are the fallbacks for the ADIFOutputFile1 to ADIFOutputFile3 settings, in that
// order.
const char* const kDefaults[3] = {"Output/ADIFLOG.ADI", "Output/CUSTOM.ADI", "Output/CUSTOM_2.ADI"};

// A remembered path stands when its folder exists and holds a file; else the default.
QString checkedPath(const QString& stored, int index)
{
    const QFileInfo fi(stored);
    // A stored value with no '/' (a bare file name) fails this test, and so does a folder that
    // exists but holds no files.
    if (stored.contains(QLatin1Char('/')) && fi.absoluteDir().exists() &&
        !fi.absoluteDir().entryList(QDir::Files).isEmpty())
        return stored;
    // index picks the slot's default, resolved under the program folder.
    return ProgramFolder::path(QLatin1String(kDefaults[index]));
}

} // namespace

AdifExportForm::AdifExportForm(ExportServices services, bool fromSearch, QWidget* parent)
    : ExportRangeForm(std::move(services), fromSearch, parent)
{
    setObjectName(QStringLiteral("frmADIFExport"));
    // build must run first: readPaths writes into tofile_0, which build creates.
    build();
    readPaths();
    // lblFile's text later becomes the header's database path; it stays empty when the services
    // give no databasePath callback.
    lblFile->setText(s_.databasePath ? s_.databasePath() : QString());
    getDataset();
    logContext().HelpPage = QStringLiteral("hlp_export_adif_full.aspx");
}

void AdifExportForm::build()
{
    // Runs before the grid is laid out, so the shared widgets placed further down are in hand by
    // then.
    makeSharedWidgets("Command6");
    auto label = [this](const char* name, const QString& text = {}) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto* grid = new QGridLayout(this);
    int row = 0;
    Label3 = label("Label3", QStringLiteral("Double-click the range boxes while the wanted QSO is current in the Log"));
    grid->addWidget(Label3, row++, 0, 1, 6);
    Label10 = label("Label10");
    grid->addWidget(Label10, row++, 0, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Table:"), this), row, 0);
    lblTable = label("lblTable");
    grid->addWidget(lblTable, row, 1);
    lblFile = label("lblFile");
    grid->addWidget(lblFile, row++, 2, 1, 4);

    // The inherited LowNumber and HighNumber edits go in column 1. Columns 2 to 5 get four
    // read-only boxes that rangeChanged fills with callsign, date, time and QSO number.
    const std::pair<const char*, QLineEdit*> ends[2] = {{"First", LowNumber}, {"Last", HighNumber}};
    for (int e = 0; e < 2; ++e) {
        // shown is a reference to the member array, so the loop fills txtFirstQSO or txtLastQSO
        // itself.
        auto& shown = e == 0 ? txtFirstQSO : txtLastQSO;
        grid->addWidget(new QLabel(QLatin1String(ends[e].first), this), row, 0);
        grid->addWidget(ends[e].second, row, 1);
        for (int i = 0; i < 4; ++i) {
            shown[size_t(i)] = new QLineEdit(this);
            shown[size_t(i)]->setObjectName((e == 0 ? QStringLiteral("txtFirstQSO_%1") : QStringLiteral("txtLastQSO_%1")).arg(i));
            shown[size_t(i)]->setReadOnly(true);
            grid->addWidget(shown[size_t(i)], row, 2 + i);
        }
        ++row;
    }

    tofile_0 = new QLineEdit(this);
    tofile_0->setObjectName(QStringLiteral("tofile_0"));
    Command5 = new QPushButton(QStringLiteral("v"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    grid->addWidget(tofile_0, row, 0, 1, 5);
    grid->addWidget(Command5, row++, 5);
    lstPaths = new QListWidget(this);
    lstPaths->setObjectName(QStringLiteral("lstPaths"));
    lstPaths->hide();
    grid->addWidget(lstPaths, row++, 0, 1, 6);

    chkExpeditedADIF = new QCheckBox(QStringLiteral("Unformatted ADIF"), this);
    chkExpeditedADIF->setObjectName(QStringLiteral("chkExpeditedADIF"));
    chkincludeEmptyReports = new QCheckBox(QStringLiteral("Include QSOs with empty \"ReportOut\" field"), this);
    chkincludeEmptyReports->setObjectName(QStringLiteral("chkincludeEmptyReports"));
    // QSOs with an empty ReportOut are written unless the operator clears this.
    chkincludeEmptyReports->setChecked(true);
    grid->addWidget(chkExpeditedADIF, row, 0, 1, 3);
    grid->addWidget(chkincludeEmptyReports, row++, 3, 1, 3);

    grid->addWidget(lblExport, row, 0, 1, 3);
    grid->addWidget(DoneLabel, row++, 3, 1, 3);
    grid->addWidget(ProgressBar1, row++, 0, 1, 6);
    placeSkippedList(grid, row++, 6);

    cmdRESET = new QPushButton(QStringLiteral("RESET ALL"), this);
    cmdRESET->setObjectName(QStringLiteral("cmdRESET"));
    grid->addWidget(Command2, row, 0);
    grid->addWidget(viewButton, row, 1);
    grid->addWidget(cmdRESET, row, 2);
    grid->addWidget(Command1, row, 5);

    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // RESET ALL takes the dataset again, which resets the range to the whole of it.
    connect(cmdRESET, &QPushButton::clicked, this, [this] { getDataset(); });
    connect(viewButton, &QPushButton::clicked, this, [this] { viewFile(tofile_0->text()); });
    // The "v" button toggles the list: a second click only hides it. The list shows tofile_[1] to
    // tofile_[3] in order, so list row r is slot r + 1.
    connect(Command5, &QPushButton::clicked, this, [this] {
        if (lstPaths->isVisible()) {
            lstPaths->hide();
            return;
        }
        lstPaths->clear();
        for (int i = 1; i <= 3; ++i)
            lstPaths->addItem(tofile_[size_t(i)]);
        lstPaths->show();
    });
    connect(lstPaths, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // slot_ must change before setText, because setText fires the textChanged handler below.
        // Done the other way round, the new path would overwrite the old slot.
        slot_ = lstPaths->row(item) + 1;
        tofile_0->setText(item->text());
        lstPaths->hide();
    });
    connect(tofile_0, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Every change to the box, typed or set from code, is stored into the current slot, so
        // saveOnClose saves it.
        tofile_[size_t(slot_)] = t;
        lstPaths->hide();
    });
    resize(760, 520);
}

void AdifExportForm::readPaths()
{
    tofile_[1] = checkedPath(GetINIValue(QStringLiteral("ADIFOutputFile1"), kOutputFilesSection), 0);
    tofile_[2] = checkedPath(GetINIValue(QStringLiteral("ADIFOutputFile2"), kOutputFilesSection), 1);
    tofile_[3] = checkedPath(GetINIValue(QStringLiteral("ADIFOutputFile3"), kOutputFilesSection), 2);
    // slot_ is set before setText for the same reason as in the list handler: the text lands in
    // slot 1.
    slot_ = 1;
    tofile_0->setText(tofile_[1]);
}

void AdifExportForm::rangeChanged()
{
    ExportRangeForm::rangeChanged();
    // data_.low() and data_.high() are the ends of the current range. The four boxes of each row
    // come from the same four columns.
    const LogRow first = data_.row(data_.low());
    const LogRow last = data_.row(data_.high());
    const int cols[4] = {logrow::Callsign, logrow::Date, logrow::STime, logrow::QSONo};
    for (int i = 0; i < 4; ++i) {
        txtFirstQSO[size_t(i)]->setText(logrow::text(first, cols[i]));
        txtLastQSO[size_t(i)]->setText(logrow::text(last, cols[i]));
    }
}

void AdifExportForm::getDataset()
{
    if (!fromSearch_) {
        setWindowTitle(QStringLiteral("Export FULL OR PART LOG AS ADIF"));
        // Swapping the word in the existing text lets the label flip either way each time
        // getDataset runs. Label10 is only set for a search.
        Label3->setText(Label3->text().replace(QLatin1String("Search"), QLatin1String("Log")));
    } else {
        setWindowTitle(QStringLiteral("Export FULL OR PART SEARCH AS ADIF"));
        Label3->setText(Label3->text().replace(QLatin1String("Log"), QLatin1String("Search")));
        Label10->setText(QStringLiteral("Double-click QSO(s) in Search Result to select first and last record for partial export"));
    }
    // When no dataset can be taken, the table label, help page and range boxes keep their earlier
    // state.
    if (!takeDataset())
        return;
    lblTable->setText(QStringLiteral("LOG"));
    logContext().HelpPage = helpPage();
    rangeChanged();
}

QString AdifExportForm::helpPage() const
{
    return QStringLiteral("hlp_export_adif_full.aspx");
}

void AdifExportForm::Command2_Click()
{
    // The export refuses to start without DATA/modes.txt under the program folder.
    if (!QFileInfo::exists(ProgramFolder::path(QStringLiteral("DATA/modes.txt")))) {
        DoneLabel->setText(QStringLiteral("ERROR: Modes.txt file mising"));
        return;
    }
    const QString path = tofile_0->text();
    const QFileInfo fi(path);
    // A missing folder only warns. The export still goes ahead, and a failure to open the file is
    // then shown by writefile.
    if (path.contains(QLatin1Char('/')) && !fi.absoluteDir().exists())
        Prompter::instance().message(QStringLiteral("File Path") + kCrLf + fi.absolutePath() + kCrLf +
                                         QStringLiteral("Does not exist or is unavailable"),
                                     windowTitle());
    skippedFrame->hide();
    lstSkipped->clear();
    ProgressBar1->setValue(0);
    viewButton->hide();
    // The skipped list, progress bar and view button are cleared before this check, so an earlier
    // result is gone even when nothing is written.
    if (DoneLabel->text().startsWith(QLatin1String("NO RECORDS")))
        return;
    DoneLabel->setText(QStringLiteral("EXPORTING"));
    // The write runs on this thread. The wait cursor is always restored, because writefile returns
    // normally on every path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    writefile(data_.low(), data_.high());
    QApplication::restoreOverrideCursor();
}

void AdifExportForm::writefile(int first, int last)
{
    const QString path = tofile_0->text();
    lblExport->setText(QStringLiteral("Exporting:  ") + QString::number(last + 1) + QStringLiteral(" QSO"));
    // Disabled while writing so a second click cannot start another pass. Every return below
    // re-enables it, except the one taken after the form is gone.
    Command2->setEnabled(false);
    // Through QSaveFile, the target file is only replaced when the save is committed. One dropped
    // without a commit leaves the old file as it was.
    QSaveFile file(path);
    const QString failed = OpenExportFile(file, objectName() + QStringLiteral("_Sub_WriteFile"));
    if (!failed.isEmpty()) {
        showExportFailure(DoneLabel, failed);
        Command2->setEnabled(true);
        return;
    }
    AdifFileWriter writer(file, chkExpeditedADIF->isChecked(), chkincludeEmptyReports->isChecked());
    AdifHeaderInfo h;
    h.fromSearch = fromSearch_;
    h.dateText = QLocale::system().toString(Clock::nowLocal().date(), QLocale::ShortFormat);
    h.currentYear = QString::number(Clock::nowLocal().date().year());
    h.databasePath = lblFile->text();
    h.tableLabel = lblTable->text();
    // The range is inclusive: first 0 and last 9 give 10 records.
    h.records = last - first + 1;
    // The log's station callsign wins. The operator callsign from the user settings fills in when
    // it is empty.
    h.stationCallsign = logContext().StationCallsign.isEmpty() ? userConfig().identity.OperatorCallsign
                                                                : logContext().StationCallsign;
    h.stationLocator = stationPosition().StationLocator;
    h.operatorName = userConfig().identity.OperatorName;
    writer.header(h);
    // The QPointer becomes null if the form is deleted while writeRange runs. The check below then
    // avoids touching any member.
    QPointer<ExportRangeForm> self(this);
    const bool written = writeRange(writer, file, first, last);
    if (!self)
        return; // the window went during the pass; the file was not put in place
    Command2->setEnabled(true);
    if (!written) {
        lblExport->setText(QStringLiteral("Exported:  0 from ") + QString::number(last + 1) + QStringLiteral(" QSO"));
        return;
    }
    const int skipped = int(writer.skipped().size());
    lblExport->setText(QStringLiteral("Exported:  ") + QString::number(writer.exported()) + QStringLiteral(" from ") +
                       QString::number(last + 1) + QStringLiteral(", skipped ") + QString::number(skipped) +
                       QStringLiteral(" QSO"));
    viewButton->show();
    DoneLabel->setText(doneText(writer, QStringLiteral("DONE but ") + QString::number(skipped) +
                                            QStringLiteral(" error QSO excluded")));
    // The skipped list opens when any QSO was excluded or any value was replaced.
    if (skipped > 0 || !writer.replaced().empty())
        showSkipped(writer);
}

void AdifExportForm::saveOnClose()
{
    // All three slots are saved, not just the current one, because edits to any slot were kept in
    // tofile_.
    SetINIValue(tofile_[1], QStringLiteral("ADIFOutputFile1"), kOutputFilesSection);
    SetINIValue(tofile_[2], QStringLiteral("ADIFOutputFile2"), kOutputFilesSection);
    SetINIValue(tofile_[3], QStringLiteral("ADIFOutputFile3"), kOutputFilesSection);
}

} // namespace qv
