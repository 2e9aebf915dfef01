#include "exchange/ExportRangeForm.h"

#include "convert/SystemHelp.h"
#include "convert/SystemLaunch.h"
#include "exchange/ExportFile.h"
#include "mainwindow/FloatingWindows.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "settings/ErrorLog.h"
#include "platform/LineEnds.h"
#include "platform/Named.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QSaveFile>
#include <QPushButton>
#include <QUrl>

namespace qv {

ExportRangeForm::ExportRangeForm(ExportServices services, bool fromSearch, QWidget* parent)
    : QWidget(parent), s_(std::move(services)), fromSearch_(fromSearch)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void ExportRangeForm::makeSharedWidgets(const char* viewButtonName)
{
    LowNumber = named(new QLineEdit(this), "LowNumber");
    HighNumber = named(new QLineEdit(this), "HighNumber");
    for (QLineEdit* box : {LowNumber, HighNumber}) {
        // The range changes only by double-click and reset: typing is refused.
        box->setReadOnly(true);
        box->installEventFilter(this);
    }
    lblExport = named(new QLabel(this), "lblExport");
    DoneLabel = named(new QLabel(this), "DoneLabel");
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");

    skippedFrame = named(new QGroupBox(QStringLiteral("Skipped Invalid QSOs, click to find in Log"), this), "fraSkipped");
    auto* sl = new QGridLayout(skippedFrame);
    lstSkipped = named(new QListWidget(skippedFrame), "lstSkipped");
    auto* Command3 = named(new QPushButton(QStringLiteral("X"), skippedFrame), "Command3");
    sl->addWidget(lstSkipped, 0, 0);
    sl->addWidget(Command3, 0, 1, Qt::AlignTop);
    // The skipped list shows a few lines at least when it comes up.
    lstSkipped->setMinimumHeight(lstSkipped->fontMetrics().height() * 5);
    // A QSO's line ends in the rule's words on what is wrong with it: a line
    // wider than the list goes on over lines, never cut.
    lstSkipped->setWordWrap(true);
    lstSkipped->setTextElideMode(Qt::ElideNone);
    lstSkipped->setResizeMode(QListView::Adjust);
    lstSkipped->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    skippedFrame->hide();

    Command2 = named(new QPushButton(QStringLiteral("&EXPORT"), this), "Command2");
    viewButton = named(new QPushButton(QStringLiteral("VIEW"), this), viewButtonName);
    viewButton->hide();
    Command1 = named(new QPushButton(QStringLiteral("&CLOSE"), this), "Command1");

    connect(Command3, &QPushButton::clicked, skippedFrame, &QWidget::hide);
    connect(Command1, &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(lstSkipped, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (s_.showQso)
            s_.showQso(item->data(Qt::UserRole));
    });
}

void ExportRangeForm::placeSkippedList(QGridLayout* grid, int row, int columns)
{
    grid->addWidget(skippedFrame, row, 0, 1, columns);
    // The list takes the height the window gains.
    grid->setRowStretch(row, 1);
}

bool ExportRangeForm::takeDataset()
{
    Command2->setEnabled(true);
    DoneLabel->clear();
    try {
        if (data_.take(s_.source ? s_.source() : nullptr))
            return true;
        DoneLabel->setText(QStringLiteral("NO RECORDS"));
    } catch (const QvError& e) {
        data_.take(std::unique_ptr<ExportTable>());
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Sub_GetDataSet"), e.number(), e.description());
        DoneLabel->setText(QStringLiteral("NO RECORDS ") + QString::number(e.number()));
    }
    Command2->setEnabled(false);
    return false;
}

void ExportRangeForm::rangeChanged()
{
    LowNumber->setText(QString::number(data_.low() + 1));
    HighNumber->setText(QString::number(data_.high() + 1));
    lblExport->setText(data_.countText());
}

void ExportRangeForm::rangeRefused(const QString& text)
{
    lblExport->setText(text);
}

void ExportRangeForm::GetFirstRecord(int position)
{
    const QString refused = data_.setFirst(position);
    if (refused.isEmpty())
        rangeChanged();
    else
        rangeRefused(refused);
}

void ExportRangeForm::GetLastRecord(int position)
{
    const QString refused = data_.setLast(position);
    if (refused.isEmpty())
        rangeChanged();
    else
        rangeRefused(refused);
}

bool ExportRangeForm::eventFilter(QObject* watched, QEvent* event)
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

bool ExportRangeForm::writeRange(AdifRecordWriter& writer, QSaveFile& file, int first, int last)
{
    ProgressBar1->setRange(0, std::max(1, last - first + 1));
    exporting_ = true;
    stop_ = false;
    ExportPulse pulse;
    // Events run inside the pass: the window may be closed and taken down in
    // one of them. Then the file is dropped with the pass and nothing here is touched.
    QPointer<ExportRangeForm> self(this);
    for (int p = first; p <= last && p < data_.count() && !stop_ && writer.error().isEmpty(); ++p) {
        writer.add(data_.row(p));
        ProgressBar1->setValue(std::min(p - first + 1, ProgressBar1->maximum()));
        pulse();
        if (!self)
            return false;
    }
    exporting_ = false;
    const QString where = objectName() + QStringLiteral("_Sub_WriteFile");
    if (!writer.error().isEmpty()) {
        const QString refusal = ExportWriteRefusal(file);
        file.cancelWriting();
        file.commit(); // drops the temporary file
        showExportFailure(DoneLabel, ExportWriteFailed(file.fileName(), where, refusal));
        return false;
    }
    if (stop_) {
        // A pass cut short leaves no half file under the target's name.
        file.cancelWriting();
        file.commit();
        DoneLabel->setText(QStringLiteral("PROCESS CANCELLED - NOTHING WRITTEN"));
        return false;
    }
    if (const QString failed = CommitExportFile(file, where); !failed.isEmpty()) {
        showExportFailure(DoneLabel, failed);
        return false;
    }
    return true;
}

void showDoneLine(QLabel* done, const QString& text)
{
    // Longer than the label's cell, the text goes on over lines rather
    // than past the window's edge, and the window grows to show them.
    done->setWordWrap(true);
    done->setText(text);
    growChildInsideArea(done->parentWidget());
}

void showExportFailure(QLabel* done, const QString& reason) { showDoneLine(done, reason); }

QString ExportRangeForm::doneText(const AdifRecordWriter& writer, const QString& skippedText)
{
    const int replaced = int(writer.replaced().size());
    if (writer.skipped().empty() && replaced == 0)
        return QStringLiteral("DONE !");
    QString text = writer.skipped().empty() ? QStringLiteral("DONE") : skippedText;
    if (replaced > 0)
        text += (writer.skipped().empty() ? QStringLiteral(" but ") : QStringLiteral(", ")) + QString::number(replaced) +
                QStringLiteral(" QSO with characters written as ?");
    return text;
}

void ExportRangeForm::showSkipped(const AdifRecordWriter& writer)
{
    for (const auto* list : {&writer.skipped(), &writer.replaced()}) {
        for (const SkippedQso& s : *list) {
            auto* item = new QListWidgetItem(s.line, lstSkipped);
            item->setData(Qt::UserRole, s.qsoNo);
        }
    }
    skippedFrame->show();
    skippedFrame->raise();
    // The window grows to show the list it has just filled, within the
    // frame's area: its buttons stay in reach.
    growChildInsideArea(this);
    QString text;
    if (!writer.skipped().empty())
        text = QStringLiteral("The QSO records contained : ") + QString::number(writer.skipped().size()) +
               QStringLiteral(" QSO errors - these have been removed from the export file") + kCrLf;
    if (!writer.replaced().empty())
        text += QString::number(writer.replaced().size()) +
                QStringLiteral(" QSO(s) hold characters that Windows-1252 cannot hold - they were written as ?") + kCrLf;
    Prompter::instance().message(text + QStringLiteral("The error QSO(s) are shown in the list") + kCrLf +
                                     QStringLiteral("Click on the error QSO in the list to correct in the log"),
                                 windowTitle());
}

void ExportRangeForm::viewFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        lblExport->setText(QStringLiteral("File does not exist"));
        return;
    }
    // A desktop with no program for the file opens nothing: the operator is
    // told where the file is, not left waiting for a window.
    if (!DesktopLauncher::instance().openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()))) {
        Prompter::instance().message(QStringLiteral("No program on this computer opens the file") + kCrLf +
                                         QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + kCrLf +
                                         QStringLiteral("Open it with a text editor."),
                                     windowTitle(), QMessageBox::Ok, QMessageBox::Information);
        return;
    }
    lblExport->setText(QStringLiteral("Export"));
}

void ExportRangeForm::closeWindow()
{
    if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
        sub->close();
    else
        close();
}

void ExportRangeForm::closeEvent(QCloseEvent* event)
{
    if (exporting_) {
        if (!ConfirmForcedStop(windowTitle())) {
            event->ignore();
            return;
        }
        stop_ = true; // the writer ends after the QSO in hand; what was written stays
    }
    saveOnClose();
    event->accept();
}

void ExportRangeForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(helpPage());
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
