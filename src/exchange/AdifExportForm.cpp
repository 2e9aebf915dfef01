#include "exchange/AdifExportForm.h"

#include "callsign/LocatorStation.h"
#include "convert/SystemHelp.h"
#include "entry/EntryContext.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

namespace qv {

namespace {

const QString kSection = QStringLiteral("LOGOPTIONS");
const QString kCrLf = QStringLiteral("\r\n");
const char* const kDefaults[3] = {"Output/ADIFLOG.ADI", "Output/CUSTOM.ADI", "Output/CUSTOM_2.ADI"};

// A remembered path stands when its folder exists and holds a file; else the default.
QString checkedPath(const QString& stored, int index)
{
    const QFileInfo fi(stored);
    if (stored.contains(QLatin1Char('/')) && fi.absoluteDir().exists() &&
        !fi.absoluteDir().entryList(QDir::Files).isEmpty())
        return stored;
    return ProgramFolder::path(QLatin1String(kDefaults[index]));
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

int ExportFileErrorNumber(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.absoluteDir().exists())
        return 76; // path not found
    if (fi.exists() ? !fi.isWritable() : !QFileInfo(fi.absolutePath()).isWritable())
        return 70; // permission denied
    return 75;     // path/file access error
}

QString ExportFileErrorText(int number, const QString& path)
{
    return QStringLiteral("ERROR ") + QString::number(number) + QLatin1Char(' ') + path;
}

AdifExportForm::AdifExportForm(ExportServices services, bool fromSearch, QWidget* parent)
    : QWidget(parent), s_(std::move(services)), fromSearch_(fromSearch)
{
    setObjectName(QStringLiteral("frmADIFExport"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    readPaths();
    lblFile->setText(s_.databasePath ? s_.databasePath() : QString());
    getDataset();
    logContext().HelpPage = QStringLiteral("hlp_export_adif_full.aspx");
}

void AdifExportForm::build()
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    Label3 = label(this, "Label3", QStringLiteral("Double-click the range boxes while the wanted QSO is current in the Log"));
    grid->addWidget(Label3, row++, 0, 1, 6);
    Label10 = label(this, "Label10");
    grid->addWidget(Label10, row++, 0, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Table:"), this), row, 0);
    lblTable = label(this, "lblTable");
    grid->addWidget(lblTable, row, 1);
    lblFile = label(this, "lblFile");
    grid->addWidget(lblFile, row++, 2, 1, 4);

    LowNumber = new QLineEdit(this);
    LowNumber->setObjectName(QStringLiteral("LowNumber"));
    HighNumber = new QLineEdit(this);
    HighNumber->setObjectName(QStringLiteral("HighNumber"));
    grid->addWidget(new QLabel(QStringLiteral("First"), this), row, 0);
    grid->addWidget(LowNumber, row, 1);
    for (int i = 0; i < 4; ++i) {
        txtFirstQSO[size_t(i)] = new QLineEdit(this);
        txtFirstQSO[size_t(i)]->setObjectName(QStringLiteral("txtFirstQSO_%1").arg(i));
        txtFirstQSO[size_t(i)]->setReadOnly(true);
        grid->addWidget(txtFirstQSO[size_t(i)], row, 2 + i);
    }
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Last"), this), row, 0);
    grid->addWidget(HighNumber, row, 1);
    for (int i = 0; i < 4; ++i) {
        txtLastQSO[size_t(i)] = new QLineEdit(this);
        txtLastQSO[size_t(i)]->setObjectName(QStringLiteral("txtLastQSO_%1").arg(i));
        txtLastQSO[size_t(i)]->setReadOnly(true);
        grid->addWidget(txtLastQSO[size_t(i)], row, 2 + i);
    }
    ++row;
    for (QLineEdit* box : {LowNumber, HighNumber}) {
        // The range changes only by double-click and reset: typing is refused.
        box->setReadOnly(true);
        box->installEventFilter(this);
    }

    tofile_0 = new QLineEdit(this);
    tofile_0->setObjectName(QStringLiteral("tofile_0"));
    Command5 = button(this, "Command5", QStringLiteral("v"));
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
    chkincludeEmptyReports->setChecked(true);
    grid->addWidget(chkExpeditedADIF, row, 0, 1, 3);
    grid->addWidget(chkincludeEmptyReports, row++, 3, 1, 3);

    lblExport = label(this, "lblExport");
    DoneLabel = label(this, "DoneLabel");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    grid->addWidget(lblExport, row, 0, 1, 3);
    grid->addWidget(DoneLabel, row++, 3, 1, 3);
    grid->addWidget(ProgressBar1, row++, 0, 1, 6);

    skippedFrame = new QGroupBox(QStringLiteral("Skipped Invalid QSOs, click to find in Log"), this);
    skippedFrame->setObjectName(QStringLiteral("fraSkipped"));
    auto* sl = new QGridLayout(skippedFrame);
    lstSkipped = new QListWidget(skippedFrame);
    lstSkipped->setObjectName(QStringLiteral("lstSkipped"));
    Command3 = button(skippedFrame, "Command3", QStringLiteral("X"));
    sl->addWidget(lstSkipped, 0, 0);
    sl->addWidget(Command3, 0, 1, Qt::AlignTop);
    skippedFrame->hide();
    grid->addWidget(skippedFrame, row++, 0, 1, 6);

    Command2 = button(this, "Command2", QStringLiteral("&EXPORT"));
    Command6 = button(this, "Command6", QStringLiteral("VIEW"));
    Command6->hide();
    cmdRESET = button(this, "cmdRESET", QStringLiteral("RESET ALL"));
    Command1 = button(this, "Command1", QStringLiteral("&CLOSE"));
    grid->addWidget(Command2, row, 0);
    grid->addWidget(Command6, row, 1);
    grid->addWidget(cmdRESET, row, 2);
    grid->addWidget(Command1, row, 5);

    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
            sub->close();
        else
            close();
    });
    connect(cmdRESET, &QPushButton::clicked, this, [this] { getDataset(); });
    connect(Command3, &QPushButton::clicked, skippedFrame, &QWidget::hide);
    connect(Command6, &QPushButton::clicked, this, [this] {
        const QString path = tofile_0->text();
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            lblExport->setText(QStringLiteral("File does not exist"));
            return;
        }
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        lblExport->setText(QStringLiteral("Export"));
    });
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
        slot_ = lstPaths->row(item) + 1;
        tofile_0->setText(item->text());
        lstPaths->hide();
    });
    connect(tofile_0, &QLineEdit::textChanged, this, [this](const QString& t) {
        tofile_[size_t(slot_)] = t;
        lstPaths->hide();
    });
    connect(lstSkipped, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (s_.showQso)
            s_.showQso(item->data(Qt::UserRole));
    });
    resize(760, 520);
}

void AdifExportForm::readPaths()
{
    tofile_[1] = checkedPath(GetINIValue(QStringLiteral("ADIFOutputFile1"), kSection), 0);
    tofile_[2] = checkedPath(GetINIValue(QStringLiteral("ADIFOutputFile2"), kSection), 1);
    tofile_[3] = checkedPath(GetINIValue(QStringLiteral("ADIFOutputFile3"), kSection), 2);
    slot_ = 1;
    tofile_0->setText(tofile_[1]);
}

void AdifExportForm::showRange()
{
    LowNumber->setText(QString::number(data_.low() + 1));
    HighNumber->setText(QString::number(data_.high() + 1));
    const LogRow first = data_.row(data_.low());
    const LogRow last = data_.row(data_.high());
    const int cols[4] = {0, 1, 2, 15};
    for (int i = 0; i < 4; ++i) {
        txtFirstQSO[size_t(i)]->setText(cols[i] < int(first.size()) ? first[size_t(cols[i])].toString() : QString());
        txtLastQSO[size_t(i)]->setText(cols[i] < int(last.size()) ? last[size_t(cols[i])].toString() : QString());
    }
    lblExport->setText(data_.countText());
}

void AdifExportForm::getDataset()
{
    Command2->setEnabled(true);
    DoneLabel->clear();
    if (!fromSearch_) {
        setWindowTitle(QStringLiteral("Export FULL OR PART LOG AS ADIF"));
        Label3->setText(Label3->text().replace(QLatin1String("Search"), QLatin1String("Log")));
    } else {
        setWindowTitle(QStringLiteral("Export FULL OR PART SEARCH AS ADIF"));
        Label3->setText(Label3->text().replace(QLatin1String("Log"), QLatin1String("Search")));
        Label10->setText(QStringLiteral("Double-click QSO(s) in Search Result to select first and last record for partial export"));
    }
    if (!data_.take(s_.source ? s_.source() : nullptr)) {
        DoneLabel->setText(QStringLiteral("NO RECORDS"));
        Command2->setEnabled(false);
        return;
    }
    lblTable->setText(QStringLiteral("LOG"));
    logContext().HelpPage = QStringLiteral("hlp_export_adif_full.aspx");
    showRange();
}

void AdifExportForm::GetFirstRecord(int position)
{
    const QString refused = data_.setFirst(position);
    if (!refused.isEmpty()) {
        lblExport->setText(refused);
        return;
    }
    showRange();
}

void AdifExportForm::GetLastRecord(int position)
{
    const QString refused = data_.setLast(position);
    if (!refused.isEmpty()) {
        lblExport->setText(refused);
        return;
    }
    showRange();
}

bool AdifExportForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == LowNumber || watched == HighNumber)) {
        auto* box = static_cast<QLineEdit*>(watched);
        const int p = s_.currentPosition ? s_.currentPosition() : -1;
        if (!box->text().isEmpty() && p >= 0 && data_.ready()) {
            if (box == LowNumber)
                GetFirstRecord(p);
            else
                GetLastRecord(p);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AdifExportForm::Command2_Click()
{
    if (!QFileInfo::exists(ProgramFolder::path(QStringLiteral("DATA/modes.txt")))) {
        DoneLabel->setText(QStringLiteral("ERROR: Modes.txt file mising"));
        return;
    }
    const QString path = tofile_0->text();
    const QFileInfo fi(path);
    if (path.contains(QLatin1Char('/')) && !fi.absoluteDir().exists())
        Prompter::instance().message(QStringLiteral("File Path") + kCrLf + fi.absolutePath() + kCrLf +
                                         QStringLiteral("Does not exist or is unavailable"),
                                     windowTitle());
    skippedFrame->hide();
    lstSkipped->clear();
    ProgressBar1->setValue(0);
    Command6->hide();
    if (DoneLabel->text().startsWith(QLatin1String("NO RECORDS")))
        return;
    DoneLabel->setText(QStringLiteral("EXPORTING"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    writefile(data_.low(), data_.high());
    QApplication::restoreOverrideCursor();
}

void AdifExportForm::writefile(int first, int last)
{
    const QString path = tofile_0->text();
    lblExport->setText(QStringLiteral("Exporting:  ") + QString::number(last + 1) + QStringLiteral(" QSO"));
    Command2->setEnabled(false);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const int number = ExportFileErrorNumber(path);
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Sub_WriteFile"), number, file.errorString());
        DoneLabel->setText(ExportFileErrorText(number, path));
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
    h.records = last - first + 1;
    h.stationCallsign = logContext().StationCallsign.isEmpty() ? userConfig().identity.OperatorCallsign
                                                                : logContext().StationCallsign;
    h.stationLocator = stationPosition().StationLocator;
    h.operatorName = userConfig().identity.OperatorName;
    writer.header(h);
    ProgressBar1->setRange(0, std::max(1, last - first + 1));
    exporting_ = true;
    stop_ = false;
    QElapsedTimer tick;
    tick.start();
    for (int p = first; p <= last && p < data_.count() && !stop_; ++p) {
        if (writer.add(data_.row(p)))
            ProgressBar1->setValue(std::min(writer.exported(), ProgressBar1->maximum()));
        if (!writer.error().isEmpty())
            break;
        if (tick.elapsed() >= 50) {
            tick.restart();
            QCoreApplication::processEvents();
        }
    }
    exporting_ = false;
    file.close();
    if (!writer.error().isEmpty()) {
        const int number = 61; // the disk refused the rest
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Sub_WriteFile"), number, writer.error());
        DoneLabel->setText(ExportFileErrorText(number, path));
        Command2->setEnabled(true);
        return;
    }
    const int skipped = int(writer.skipped().size());
    for (const SkippedQso& s : writer.skipped()) {
        auto* item = new QListWidgetItem(s.line, lstSkipped);
        item->setData(Qt::UserRole, s.qsoNo);
    }
    lblExport->setText(QStringLiteral("Exported:  ") + QString::number(writer.exported()) + QStringLiteral(" from ") +
                       QString::number(last + 1) + QStringLiteral(", skipped ") + QString::number(skipped) +
                       QStringLiteral(" QSO"));
    Command6->show();
    if (skipped == 0) {
        DoneLabel->setText(QStringLiteral("DONE !"));
    } else {
        skippedFrame->show();
        skippedFrame->raise();
        DoneLabel->setText(QStringLiteral("DONE but ") + QString::number(skipped) + QStringLiteral(" error QSO excluded"));
        Prompter::instance().message(
            QStringLiteral("The QSO records contained : ") + QString::number(skipped) +
                QStringLiteral(" QSO errors - these have been removed from the export file") + kCrLf +
                QStringLiteral("The error QSO(s) are shown in the list") + kCrLf +
                QStringLiteral("Click on the error QSO in the list to correct in the log"),
            windowTitle());
    }
    Command2->setEnabled(true);
}

void AdifExportForm::closeEvent(QCloseEvent* event)
{
    if (exporting_) {
        const auto answer = Prompter::instance().message(
            QStringLiteral("Still Exporting - do you wish to force quit this process?"), windowTitle(),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
        stop_ = true; // the writer ends after the QSO in hand; what was written stays
    }
    SetINIValue(tofile_[1], QStringLiteral("ADIFOutputFile1"), kSection);
    SetINIValue(tofile_[2], QStringLiteral("ADIFOutputFile2"), kSection);
    SetINIValue(tofile_[3], QStringLiteral("ADIFOutputFile3"), kSection);
    event->accept();
}

void AdifExportForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(logContext().HelpPage);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
