/*
 * The prefix database manager window. Widgets are made through box, label and button, which
 * register each under its object name so later code finds it in boxes_, labels_ or buttons_.
 * loadFile reads the exception file, makes a fresh working copy and opens a PrefixMerge on it.
 * start merges each element while keeping events flowing so CANCEL works, then endOfRun asks about
 * the version table. publish copies the release and updates update.htm. The manual editor works on
 * the same working copy and keeps START disabled while it is loaded. idle_ is false only while
 * start's loop runs, and then the window refuses to close.
 */
#include "callsign/ui/PrefixManagerWindow.h"

#include "callsign/PrefixFiles.h"
#include "callsign/PrefixInformation.h"
#include "callsign/release/PrefixMerge.h"
#include "callsign/release/ReleasePage.h"
#include "callsign/release/WorkingCopy.h"
#include "callsign/ui/ExceptionEditorModel.h"
#include "convert/TextViewer.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsSecrets.h"
#include "platform/LineEnds.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {
const QString kUserSection = QStringLiteral("USER");

// Column widths given in twips, by position, widened where the heading or a
// value of the rows would not show whole.
void setColumnWidths(QTableView* grid, std::initializer_list<int> twips)
{
    int column = 0;
    for (int w : twips) {
        // Each column gets the larger of its given width in pixels and what its header or its
        // cells need, so the given width is a minimum, never a cap.
        const int need = std::max(grid->horizontalHeader()->sectionSizeHint(column), static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(column));
        grid->setColumnWidth(column, std::max(Twips::toPixels(w), need));
        ++column;
    }
}
} // namespace

// Each box is registered under its object name; a second box of the same name would replace the
// first in boxes_.
QLineEdit* PrefixManagerWindow::box(const char* name, QWidget* parent, const QString& text)
{
    auto* b = new QLineEdit(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    boxes_.insert(b->objectName(), b);
    return b;
}

QLabel* PrefixManagerWindow::label(const char* name, QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    labels_.insert(l->objectName(), l);
    return l;
}

QPushButton* PrefixManagerWindow::button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    buttons_.insert(b->objectName(), b);
    return b;
}

PrefixManagerWindow::PrefixManagerWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUpdatePrefix"));
    setWindowTitle(QStringLiteral("Prefix Database Manager"));

    frame1_ = new QGroupBox(QStringLiteral("Prefix Database Information"), this);
    QGroupBox* frame1 = frame1_;
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g1 = new QGridLayout(frame1);
    const struct {
        const char* name;
        const char* caption;
    } info[] = {{"lblVersion", "Version:"},         {"lblDateUpdated", "Updated:"},     {"lblUpdateNumber", "Release:"},
                {"lblEntries", "Entries:"},         {"lblUserEntries", "User entries:"}, {"lblMasterEntries", "Master entries:"}};
    int row = 0;
    // Six fields, three to a row, each as a caption then its value: field n goes to row n/3,
    // columns (n%3)*2 and the next. The fifth field (n=4) lands in row 1, columns 2 and 3.
    for (const auto& i : info) {
        g1->addWidget(new QLabel(QString::fromLatin1(i.caption), frame1), row / 3, (row % 3) * 2);
        g1->addWidget(label(i.name, frame1), row / 3, (row % 3) * 2 + 1);
        ++row;
    }

    auto* frame2 = new QGroupBox(QStringLiteral("Location of Club Log XML File"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g2 = new QGridLayout(frame2);
    g2->addWidget(box("txtClubLogXMLFileName", frame2), 0, 0, 1, 3);
    g2->addWidget(button("cmdGetfile", QStringLiteral("Change"), frame2), 1, 0);
    g2->addWidget(button("cmdDownloadXML", QStringLiteral("Download XML from Club Log"), frame2), 1, 1);
    g2->addWidget(button("Command1", QStringLiteral("LOAD FILE"), frame2), 1, 2);
    g2->addWidget(button("ClubLogURL", QStringLiteral("ClubLog URL"), frame2), 2, 0);

    // The download address and key, shown in Frame1's place by "ClubLog URL".
    frame9_ = new QGroupBox(QStringLiteral("Club Log XML URL and ID (do NOT change unless needed)"), this);
    frame9_->setObjectName(QStringLiteral("Frame9"));
    auto* g9 = new QGridLayout(frame9_);
    g9->addWidget(new QLabel(QStringLiteral("URL"), frame9_), 0, 0);
    g9->addWidget(box("txtClubLogXMLURL", frame9_), 0, 1);
    g9->addWidget(button("Command2", QStringLiteral("X"), frame9_), 0, 2);
    g9->addWidget(new QLabel(QStringLiteral("ID"), frame9_), 1, 0);
    g9->addWidget(box("txtClubLogAPIuserID", frame9_), 1, 1);
    // The application key is a secret: never shown in clear.
    boxes_.value(QStringLiteral("txtClubLogAPIuserID"))->setEchoMode(QLineEdit::Password);
    frame9_->hide();

    auto* frame3 = new QGroupBox(QStringLiteral("Club Log XML Data File"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto* g3 = new QGridLayout(frame3);
    const struct {
        const char* name;
        const char* caption;
    } xml[] = {{"txtCall", "Call"}, {"txtEntity", "Entity"}, {"txtADIF", "ADIF"},
               {"txtStart", "Start"}, {"txtEnd", "End"},     {"txtRecordNr", "XML Ref. #"}};
    row = 0;
    for (const auto& x : xml) {
        g3->addWidget(new QLabel(QString::fromLatin1(x.caption), frame3), row, 0);
        g3->addWidget(box(x.name, frame3), row, 1);
        // These boxes show the element being merged and are filled only by start.
        boxes_.value(QString::fromLatin1(x.name))->setReadOnly(true);
        ++row;
    }

    // The manual editor of the working copy's exceptions.
    frame7_ = new QGroupBox(QStringLiteral("Prefix Database Manual Editor"), this);
    frame7_->setObjectName(QStringLiteral("Frame7"));
    auto* g7 = new QHBoxLayout(frame7_);
    g7->addWidget(box("txtFind", frame7_), 1);
    g7->addWidget(button("Command4", QStringLiteral("FIND"), frame7_));
    g7->addWidget(button("Command3", QStringLiteral("Load Exceptions"), frame7_));
    g7->addWidget(button("Command5", QStringLiteral("CLOSE"), frame7_));
    frame7_->hide();
    editor_ = new ExceptionEditorModel(this);
    dbGrid1_ = new QTableView(this);
    dbGrid1_->setObjectName(QStringLiteral("DBGrid1"));
    dbGrid1_->setModel(editor_);
    dbGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbGrid1_->verticalHeader()->setDefaultSectionSize(dbGrid1_->fontMetrics().height() + 6);
    dbGrid1_->installEventFilter(this);
    dbGrid1_->hide();
    // The records of one callsign while a run asks which to update.
    msFlexGrid1_ = new QTableWidget(0, 5, this);
    msFlexGrid1_->setObjectName(QStringLiteral("MSFlexGrid1"));
    msFlexGrid1_->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("PX"), QStringLiteral("Country"),
                                             QStringLiteral("Date"), QStringLiteral("DelDate")});
    msFlexGrid1_->verticalHeader()->hide();
    msFlexGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setColumnWidths(msFlexGrid1_, {300, 1500, 1700, 2300, 2300});
    msFlexGrid1_->hide();

    frame5_ = new QGroupBox(QStringLiteral("New 'PrefixData.tpl' file"), this);
    frame5_->setObjectName(QStringLiteral("Frame5"));
    auto* g5 = new QGridLayout(frame5_);
    const struct {
        const char* name;
        const char* caption;
        const char* text;
    } px[] = {{"txtPXCall", "Call", ""},         {"txtPXStart", "Start", ""},       {"txtPXEnd", "End", ""},
              {"txtPXCode", "Code", ""},         {"txtRecordNo", "Processing:", "0"}, {"txtExceptionCount", "of", "0"},
              {"txtAdded", "Added", "0"},        {"txtUpdated", "Updated", "0"},    {"txtSkipped", "Skipped", "0"}};
    // Three to a row: the record's call and dates, then the run's counters.
    row = 0;
    for (const auto& p : px) {
        g5->addWidget(new QLabel(QString::fromLatin1(p.caption), frame5_), row / 3, (row % 3) * 2);
        // The counters start at "0"; loadFile sets txtExceptionCount, and showCounts sets the
        // others after each element.
        g5->addWidget(box(p.name, frame5_, QString::fromLatin1(p.text)), row / 3, (row % 3) * 2 + 1);
        boxes_.value(QString::fromLatin1(p.name))->setReadOnly(true);
        ++row;
    }

    auto* frame4 = new QGroupBox(QStringLiteral("Prerfix Database Update"), this);
    frame4->setObjectName(QStringLiteral("Frame4"));
    auto* g4 = new QVBoxLayout(frame4);
    g4->addWidget(box("txtPrefixdbFilePath", frame4, QStringLiteral("Prefix Update File Location (PrefixData.tpl)")));
    boxes_.value(QStringLiteral("txtPrefixdbFilePath"))->setReadOnly(true);
    g4->addWidget(label("Label12", frame4, QStringLiteral("Prefix File Not Ready")));
    g4->addWidget(button("cmdViewReport", QStringLiteral("View Report"), frame4));
    // Shown again by endOfRun only after a run that skipped elements.
    buttons_.value(QStringLiteral("cmdViewReport"))->hide();

    auto* run = new QHBoxLayout;
    run->addWidget(button("cmdStart", QStringLiteral("START"), this));
    run->addWidget(button("cmdCancel", QStringLiteral("CANCEL"), this));
    chkPrompt_ = new QCheckBox(QStringLiteral("Prompt"), this);
    chkPrompt_->setObjectName(QStringLiteral("chkPrompt"));
    chkPrompt_->setChecked(true);
    run->addWidget(chkPrompt_);
    run->addStretch(1);

    frame6_ = new QGroupBox(QStringLiteral("Location of 'update.htm' web file and PrefixData.tpl "), this);
    frame6_->setObjectName(QStringLiteral("Frame6"));
    auto* g6 = new QGridLayout(frame6_);
    g6->addWidget(box("txtHTMFileName", frame6_), 0, 0, 1, 4);
    g6->addWidget(new QLabel(QStringLiteral("Release Nr:"), frame6_), 1, 0);
    g6->addWidget(box("txtReleaseNr", frame6_, QStringLiteral("0")), 1, 1);
    g6->addWidget(new QLabel(QStringLiteral("on"), frame6_), 1, 2);
    g6->addWidget(box("txtVersionDate", frame6_), 1, 3);
    g6->addWidget(button("cmdUpdateHTM", QStringLiteral("PUBLISH"), frame6_), 2, 0, 1, 2);
    chkPublish_ = new QCheckBox(QStringLiteral("Publish"), frame6_);
    chkPublish_->setObjectName(QStringLiteral("chkPublish"));
    g6->addWidget(chkPublish_, 2, 2, 1, 2);
    auto* frame8 = new QGroupBox(QStringLiteral("Destination of update files"), this);
    frame8->setObjectName(QStringLiteral("Frame8"));
    auto* g8 = new QVBoxLayout(frame8);
    g8->addWidget(box("txtFileDestination", frame8));
    boxes_.value(QStringLiteral("txtFileDestination"))->setReadOnly(true);

    auto* left = new QVBoxLayout;
    left->addWidget(frame9_);
    left->addWidget(frame1);
    left->addWidget(frame2);
    left->addWidget(frame3);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(frame5_);
    right->addWidget(frame4);
    right->addLayout(run);
    right->addWidget(frame6_);
    right->addWidget(frame8);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    // The editor and the same-call list take the whole width below, each
    // with room for a few rows. Where the frame is too short for all of it the
    // window scrolls, the panels at the top first.
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("PrefixManagerContent"));
    auto* layout = new QVBoxLayout(content_);
    layout->addLayout(columns);
    layout->addWidget(frame7_);
    layout->addWidget(dbGrid1_, 1);
    layout->addWidget(msFlexGrid1_, 1);
    // The minimum heights keep rows of both grids visible; when the window is shorter than the
    // content, the scroll area scrolls.
    dbGrid1_->setMinimumHeight(Twips::toPixels(3000));
    msFlexGrid1_->setMinimumHeight(Twips::toPixels(1500));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PrefixManagerScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // setWidgetResizable lets content_ follow the viewport's size while its minimum height still
    // forces scrolling.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // These start disabled. LOAD FILE waits for a file name, START for loaded elements and a
    // working copy, PUBLISH for the end of a run or the Publish box, and the download for the
    // checks at the end of the constructor.
    for (const char* b : {"Command1", "cmdStart", "cmdUpdateHTM", "cmdDownloadXML"})
        buttons_.value(QString::fromLatin1(b))->setEnabled(false);

    // Any non-empty file name enables LOAD FILE, whether typed, chosen in the dialog or found at
    // load.
    connect(boxes_.value(QStringLiteral("txtClubLogXMLFileName")), &QLineEdit::textChanged, this,
            [this](const QString& t) { buttons_.value(QStringLiteral("Command1"))->setEnabled(!t.isEmpty()); });
    connect(buttons_.value(QStringLiteral("cmdGetfile")), &QPushButton::clicked, this, [this] {
        QString current = boxes_.value(QStringLiteral("txtClubLogXMLFileName"))->text();
        // When the box does not hold an existing file, the dialog starts at Data/cty.xml in the
        // program folder.
        if (!QFileInfo(current).isFile())
            current = ProgramFolder::path(QStringLiteral("Data/cty.xml"));
        const QString chosen = QFileDialog::getOpenFileName(this, QString(), current, QStringLiteral("XML (*.xml)"));
        if (!chosen.isEmpty())
            boxes_.value(QStringLiteral("txtClubLogXMLFileName"))->setText(chosen);
    });
    connect(buttons_.value(QStringLiteral("cmdDownloadXML")), &QPushButton::clicked, this, [this] {
        PrefixInformation& info = prefixInformation();
        // The typed address and key are handed to the shared information object, and its
        // downloadXML does the work.
        info.txtClubLogXMLURL = boxes_.value(QStringLiteral("txtClubLogXMLURL"))->text().trimmed();
        info.txtClubLogAPIuserID = boxes_.value(QStringLiteral("txtClubLogAPIuserID"))->text().trimmed();
        info.downloadXML();
    });
    connect(buttons_.value(QStringLiteral("ClubLogURL")), &QPushButton::clicked, this, &PrefixManagerWindow::toggleClubLogUrl);
    connect(buttons_.value(QStringLiteral("Command2")), &QPushButton::clicked, this, [this] {
        frame9_->hide();
        frame1_->show();
    });
    connect(buttons_.value(QStringLiteral("Command3")), &QPushButton::clicked, this, &PrefixManagerWindow::loadExceptions);
    connect(buttons_.value(QStringLiteral("Command4")), &QPushButton::clicked, this, [this] {
        loadManualPrefix(boxes_.value(QStringLiteral("txtFind"))->text());
    });
    connect(boxes_.value(QStringLiteral("txtFind")), &QLineEdit::returnPressed, this, [this] {
        loadManualPrefix(boxes_.value(QStringLiteral("txtFind"))->text());
    });
    connect(buttons_.value(QStringLiteral("Command5")), &QPushButton::clicked, this, &PrefixManagerWindow::closeEditor);
    connect(editor_, &ExceptionEditorModel::storeFailed, this, [this](const QString& why) {
        Prompter::instance().message(QStringLiteral("The change was not saved to ")
                                         + QDir::toNativeSeparators(boxes_.value(QStringLiteral("txtPrefixdbFilePath"))->text())
                                         + kCrLf + why,
                                     QStringLiteral("Prefix Database Manual Editor"), QMessageBox::Ok, QMessageBox::Warning);
    });
    connect(buttons_.value(QStringLiteral("Command1")), &QPushButton::clicked, this, &PrefixManagerWindow::loadFile);
    connect(buttons_.value(QStringLiteral("cmdStart")), &QPushButton::clicked, this, &PrefixManagerWindow::start);
    connect(buttons_.value(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, [this] {
        // CANCEL only sets flags; start's loop reads them after its next processEvents and ends
        // after the element in hand.
        idle_ = true;
        if (merge_)
            merge_->stop = true;
    });
    connect(buttons_.value(QStringLiteral("cmdViewReport")), &QPushButton::clicked, this, [this] {
        if (QFileInfo(prefixUpdateReportPath()).isFile())
            showTextViewer(prefixUpdateReportPath(), this, false);
    });
    connect(chkPublish_, &QCheckBox::toggled, this, [this](bool on) {
        // Publish can enable PUBLISH only while a working copy is open; unchecking it disables the
        // button.
        if (workingCopyOpen_)
            buttons_.value(QStringLiteral("cmdUpdateHTM"))->setEnabled(on);
    });
    connect(buttons_.value(QStringLiteral("cmdUpdateHTM")), &QPushButton::clicked, this, &PrefixManagerWindow::publish);

    // The load.
    GetInfo();
    {
        const QString key = clubLogApiKey();
        // A stored key fills the ID box; without one the box stays empty.
        if (!key.isEmpty())
            boxes_.value(QStringLiteral("txtClubLogAPIuserID"))->setText(key);
        QString url = prefixInformation().readSetting ? prefixInformation().readSetting(kUserSection, QStringLiteral("ClublogXMLURL"))
                                                      : QString();
        // The address is stored with backslashes (see closeEvent) and turned back to slashes here;
        // an empty or missing setting gives the default address.
        url.replace(QLatin1Char('\\'), QLatin1Char('/'));
        boxes_.value(QStringLiteral("txtClubLogXMLURL"))->setText(url.isEmpty() ? PrefixInformation::defaultClublogXMLURL() : url);
    }
    // A user-entry count below 16000, or label text that is not a number (toLongLong gives 0),
    // ends the load here. Change and the download then stay disabled, and no file name is filled
    // in.
    if (labels_.value(QStringLiteral("lblUserEntries"))->text().toLongLong() < 16000) {
        Prompter::instance().message(QStringLiteral("Existing Prefix Database is NOT compatible") + kCrLf
                                     + QStringLiteral("Install Latest Version of Quorvane"));
        buttons_.value(QStringLiteral("cmdGetfile"))->setEnabled(false);
        return;
    }
    // The country file is looked for without regard to case, so Data/CTY.XML also matches.
    const QString cty = ProgramFolder::findCaseInsensitive(ProgramFolder::root(), QStringLiteral("Data/cty.xml"));
    if (QFileInfo(cty).isFile())
        boxes_.value(QStringLiteral("txtClubLogXMLFileName"))->setText(cty);
    const QString publishFolder = ProgramFolder::path(QStringLiteral("Publish"));
    // The page-folder box is filled only when Publish/update.htm exists, and then ends in a
    // separator.
    if (QFileInfo(QDir(publishFolder).filePath(QStringLiteral("update.htm"))).isFile())
        boxes_.value(QStringLiteral("txtHTMFileName"))->setText(QDir::toNativeSeparators(publishFolder) + QDir::separator());
    buttons_.value(QStringLiteral("cmdDownloadXML"))->setEnabled(true);
}

PrefixManagerWindow::~PrefixManagerWindow() = default;

void PrefixManagerWindow::GetInfo()
{
    const PrefixInformation& info = prefixInformation();
    labels_.value(QStringLiteral("lblVersion"))->setText(info.lblVersion);
    labels_.value(QStringLiteral("lblDateUpdated"))->setText(info.lblDateUpdated);
    labels_.value(QStringLiteral("lblUpdateNumber"))->setText(info.lblUpdateNumber);
    labels_.value(QStringLiteral("lblMasterEntries"))->setText(info.lblMasterEntries);
    labels_.value(QStringLiteral("lblUserEntries"))->setText(info.lblUserEntries);
    labels_.value(QStringLiteral("lblEntries"))->setText(info.lblEntries);
}

void PrefixManagerWindow::loadFile()
{
    idle_ = true;
    buttons_.value(QStringLiteral("cmdViewReport"))->hide();
    ClubLogExceptionFile file = readClubLogExceptions(boxes_.value(QStringLiteral("txtClubLogXMLFileName"))->text());
    // On a parse error the earlier elements, working copy and merge are kept as they were.
    if (!file.parseError.isEmpty()) {
        Prompter::instance().message(file.parseError, file.parseTitle, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    exceptions_ = std::move(file.exceptions);
    boxes_.value(QStringLiteral("txtExceptionCount"))->setText(QString::number(exceptions_.size()));
    // START needs elements; it is disabled again below when the working copy is not ready.
    buttons_.value(QStringLiteral("cmdStart"))->setEnabled(!exceptions_.empty());
    // The previous merge is destroyed before the working copy is remade, and workingCopyOpen_
    // stays false until a new merge has opened it.
    merge_.reset();
    workingCopyOpen_ = false;
    const QString status = createPrefixTPL();
    labels_.value(QStringLiteral("Label12"))->setText(status);
    if (status == QLatin1String("File Ready")) {
        boxes_.value(QStringLiteral("txtPrefixdbFilePath"))->setText(pendingReleasePath());
        try {
            // PrefixMerge opens the new working copy for writing; if it throws, the reason
            // replaces the status text and START stays disabled.
            merge_ = std::make_unique<PrefixMerge>(pendingReleasePath(), prefixUpdateReportPath());
            workingCopyOpen_ = true;
            buttons_.value(QStringLiteral("Command1"))->setEnabled(false);
        } catch (const QvError& e) {
            labels_.value(QStringLiteral("Label12"))->setText(QStringLiteral("ERROR: ") + e.description());
            buttons_.value(QStringLiteral("cmdStart"))->setEnabled(false);
        }
    } else {
        buttons_.value(QStringLiteral("cmdStart"))->setEnabled(false);
    }
    // The previous report is deleted, so the next run's report holds only its own lines.
    QFile::remove(prefixUpdateReportPath());
    // The editor frame is shown over the new copy; its rows load only through FIND or Load
    // Exceptions.
    showEditor(true);
    // The release number and date boxes start from the information labels.
    boxes_.value(QStringLiteral("txtReleaseNr"))->setText(labels_.value(QStringLiteral("lblUpdateNumber"))->text());
    boxes_.value(QStringLiteral("txtVersionDate"))->setText(labels_.value(QStringLiteral("lblDateUpdated"))->text());
}

void PrefixManagerWindow::showCounts()
{
    // Called only while merge_ is set; start ensures it.
    const PrefixMerge::Counts& c = merge_->counts();
    boxes_.value(QStringLiteral("txtRecordNo"))->setText(QString::number(c.processed));
    boxes_.value(QStringLiteral("txtAdded"))->setText(QString::number(c.added));
    boxes_.value(QStringLiteral("txtUpdated"))->setText(QString::number(c.updated));
    boxes_.value(QStringLiteral("txtSkipped"))->setText(QString::number(c.skipped));
    const PrefixMerge::Found& f = merge_->found();
    boxes_.value(QStringLiteral("txtPXCall"))->setText(f.px);
    boxes_.value(QStringLiteral("txtPXStart"))->setText(f.start);
    boxes_.value(QStringLiteral("txtPXEnd"))->setText(f.end);
    boxes_.value(QStringLiteral("txtPXCode"))->setText(f.code);
}

void PrefixManagerWindow::start()
{
    // START does nothing without an open merge and loaded elements.
    if (!merge_ || exceptions_.empty())
        return;
    idle_ = false;
    merge_->stop = false;
    // The Prompt box is read once per run; changing it during a run takes effect at the next
    // START.
    merge_->prompt = chkPrompt_->isChecked();
    buttons_.value(QStringLiteral("cmdCancel"))->setFocus();
    buttons_.value(QStringLiteral("cmdViewReport"))->hide();
    buttons_.value(QStringLiteral("cmdStart"))->setEnabled(false);
    showEditor(false);
    // The callback fills MSFlexGrid1 with the merge's records for one callsign, numbered from 0,
    // and hides the grid when there are none; the loop clears it after each element.
    merge_->showSameCalls = [this](const std::vector<PrefixMerge::SameCallRecord>& records) {
        msFlexGrid1_->setRowCount(0);
        if (records.empty()) {
            msFlexGrid1_->hide();
            return;
        }
        msFlexGrid1_->setRowCount(int(records.size()));
        for (int i = 0; i < int(records.size()); ++i) {
            const PrefixMerge::SameCallRecord& r = records[size_t(i)];
            const QString cells[] = {QString::number(i), r.px, r.country, r.start, r.end};
            for (int c = 0; c < 5; ++c)
                msFlexGrid1_->setItem(i, c, new QTableWidgetItem(cells[c]));
        }
        msFlexGrid1_->show();
        // The window grows so the list is in sight.
        makeRoomBelow();
    };
    frame5_->setTitle(QStringLiteral("New 'PrefixData.tpl' file"));
    frame6_->setTitle(QStringLiteral("location of 'update.htm' web file"));
    const PrefixMerge::Counts before = merge_->counts();
    Q_UNUSED(before);
    try {
        for (const ClubLogException& e : exceptions_) {
            boxes_.value(QStringLiteral("txtRecordNr"))->setText(e.record);
            boxes_.value(QStringLiteral("txtCall"))->setText(e.call);
            boxes_.value(QStringLiteral("txtEntity"))->setText(e.entity);
            boxes_.value(QStringLiteral("txtADIF"))->setText(QString::number(e.adif));
            // Dates show day first, with a 24-hour time.
            boxes_.value(QStringLiteral("txtStart"))->setText(e.start.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
            boxes_.value(QStringLiteral("txtEnd"))->setText(e.end.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
            merge_->mergeOne(e);
            showCounts();
            msFlexGrid1_->setRowCount(0);
            msFlexGrid1_->hide();
            // CANCEL and the other buttons answer between two elements.
            QApplication::processEvents();
            // A stop takes effect only after the current element has been merged and counted.
            if (idle_ || merge_->stop)
                break;
        }
        // The last batch is committed whether the loop ran to the end or was stopped.
        merge_->commit();
    } catch (const QvError& e) {
        // What was saved before stays; the run ends here.
        try {
            merge_->commit();
        } catch (const QvError&) {
            // The batch that failed is rolled back with the connection.
        }
        Prompter::instance().message(QStringLiteral("The merge stopped: Error ") + QString::number(e.number()) + QStringLiteral("  ")
                                         + e.description(),
                                     QString(), QMessageBox::Ok, QMessageBox::Warning);
        ErrorLog(QStringLiteral("frmUpdatePrefix_cmdStart"), e.number(), e.description());
    }
    // endOfRun follows every run, whether finished, cancelled or stopped by an error.
    endOfRun();
}

void PrefixManagerWindow::endOfRun()
{
    idle_ = true;
    buttons_.value(QStringLiteral("cmdStart"))->setEnabled(true);
    Prompter& ask = Prompter::instance();
    // Any answer but Yes leaves the version table unchanged and the files pending.
    if (ask.message(QStringLiteral("UPDATE THE VERSION RELEASE TABLE?"), QString(), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Question)
        != QMessageBox::Yes) {
        frame6_->setTitle(QStringLiteral("Files Pending -Update Cancelled (re-enable 'Publish')"));
        ask.message(QStringLiteral("UPDATE NOT COMPLETED -CANCELLED BY USER"));
    } else {
        // UPDATE numbers the working copy's release from the box: "58" gives 59. A box of 0 or
        // text that is not a number uses the stored number plus one, and 0 comes back on failure.
        const int n = UpdateVersionTable(QStringLiteral("UPDATE"), boxes_.value(QStringLiteral("txtPrefixdbFilePath"))->text(),
                                         boxes_.value(QStringLiteral("txtReleaseNr"))->text().toInt());
        // PUBLISH is enabled after a Yes even when the update returned 0.
        buttons_.value(QStringLiteral("cmdUpdateHTM"))->setEnabled(true);
        if (n == 0) {
            frame6_->setTitle(QStringLiteral("Files Pending -Update Cancelled (re-enable 'Publish'"));
            ask.message(QStringLiteral("UPDATE NOT COMPLETED"));
        } else {
            ask.message(QStringLiteral("UPDATE COMPLETED, release nr.: ") + QString::number(n) + QStringLiteral(" on ")
                        + Clock::nowLocal().date().toString(QStringLiteral("dd/MM/yyyy")));
            frame6_->setTitle(QStringLiteral("Files ready to publish"));
        }
    }
    // View Report appears only when the run skipped something.
    buttons_.value(QStringLiteral("cmdViewReport"))->setVisible(merge_ && merge_->counts().skipped > 0);
    // The release box then shows the number now stored in the working copy, or 0 when it cannot be
    // read.
    boxes_.value(QStringLiteral("txtReleaseNr"))->setText(QString::number(UpdateVersionTable(QStringLiteral("Info"), pendingReleasePath(), 0)));
    boxes_.value(QStringLiteral("txtVersionDate"))->setText(Clock::nowLocal().date().toString(QStringLiteral("dd/MM/yyyy")));
}

void PrefixManagerWindow::publish()
{
    QPushButton* b = buttons_.value(QStringLiteral("cmdUpdateHTM"));
    QString folder = boxes_.value(QStringLiteral("txtHTMFileName"))->text().trimmed();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty page-folder box means the Publish folder in the program folder.
    if (folder.isEmpty())
        folder = ProgramFolder::path(QStringLiteral("Publish"));
    // After a successful publish the button reads VIEW and from then on only shows the page, never
    // publishing again.
    if (b->text().compare(QLatin1String("VIEW"), Qt::CaseInsensitive) == 0) {
        const QString page = QDir(folder).filePath(QStringLiteral("update.htm"));
        if (QFileInfo(page).isFile())
            showTextViewer(page, this, false);
        return;
    }
    // The release file always goes to the Publish folder; only update.htm is taken from the chosen
    // folder.
    const PublishResult r = publishRelease(boxes_.value(QStringLiteral("txtReleaseNr"))->text(),
                                           boxes_.value(QStringLiteral("txtVersionDate"))->text(), pendingReleasePath(),
                                           ProgramFolder::path(QStringLiteral("Publish")), folder);
    QString ready;
    if (r.copied) {
        frame5_->setTitle(QStringLiteral("New 'PrefixData.tpl' file READY in ") + ProgramFolder::shown(QStringLiteral("Publish")));
        frame5_->setStyleSheet(QStringLiteral("QGroupBox { color: red; }"));
        ready = QStringLiteral("New 'PrefixData.tpl' file READY");
    }
    if (r.pageUpdated) {
        b->setText(QStringLiteral("VIEW"));
        frame6_->setTitle(QStringLiteral("location of Publish files"));
        boxes_.value(QStringLiteral("txtFileDestination"))->setText(r.fileLocation);
        ready += kCrLf + QStringLiteral("New 'update.htm' file READY");
        Prompter::instance().message(QStringLiteral("'Updated with new release Date & Issue Nr#") + kCrLf + kCrLf + ready + kCrLf + kCrLf
                                     + QStringLiteral("FILES LOCATED IN folder ") + QDir::toNativeSeparators(folder));
        return;
    }
    // The failure text is matched to pick the frame title; other failures, such as a bad release
    // number, leave the title as it was.
    if (r.failure.contains(QStringLiteral("'update.htm' file missing")))
        frame6_->setTitle(QStringLiteral("No 'update.htm' in ") + QDir::toNativeSeparators(folder));
    else if (r.failure.contains(QStringLiteral("Error updating")))
        frame6_->setTitle(QStringLiteral("Unable to update 'update.htm' in ") + QDir::toNativeSeparators(folder));
    Prompter::instance().message(QStringLiteral("0 ") + kCrLf + r.failure.trimmed(), QString(), QMessageBox::Ok, QMessageBox::Warning);
}

void PrefixManagerWindow::closeEvent(QCloseEvent* event)
{
    // The address is kept (with "\\" for "/"); the key never is.
    QString url = boxes_.value(QStringLiteral("txtClubLogXMLURL"))->text();
    // The address is written even when the close is then refused below.
    url.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (prefixInformation().writeSetting)
        prefixInformation().writeSetting(kUserSection, QStringLiteral("ClublogXMLURL"), url);
    // During a run the close is refused; CANCEL sets idle_ first.
    if (!idle_) {
        Prompter::instance().message(QStringLiteral("Cancel Update Before Quiting!"));
        event->ignore();
        return;
    }
    // Closing lets the editor and the merge both go of the working copy.
    editor_->release();
    merge_.reset();
    QWidget::closeEvent(event);
}

bool PrefixManagerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Delete in DBGrid1 is consumed here and asks before deleting, so the grid's own key handling
    // never sees it.
    if (watched == dbGrid1_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteCurrentException();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PrefixManagerWindow::toggleClubLogUrl()
{
    // Shown in Frame1's place, hidden again by a second click or its "X".
    if (frame9_->isVisible()) {
        frame9_->hide();
        frame1_->show();
        return;
    }
    frame1_->hide();
    frame9_->show();
}

void PrefixManagerWindow::showEditor(bool shown)
{
    frame7_->setVisible(shown);
    dbGrid1_->setVisible(shown);
    if (shown)
        makeRoomBelow();
}

void PrefixManagerWindow::makeRoomBelow()
{
    // The window grows (within the frame's work area) so the grid shows rows.
    QWidget* outer = parentWidget() ? parentWidget() : this;
    // wanted is the content's full height plus the part of outer not taken by this widget: content
    // 700, outer 520 and this widget 500 give 720.
    const int wanted = sizeHint().height() + (outer->height() - height());
    QWidget* area = outer->parentWidget();
    if (outer->height() >= wanted)
        return;
    // Moved up first when the area below is too short.
    if (area && outer->y() + wanted > area->height())
        outer->move(outer->x(), std::max(0, area->height() - wanted));
    // room is the height from the window's top to the bottom of the area, or wanted when there is
    // no area. The window never shrinks: wanted 720 with room 650 gives 650.
    const int room = area ? area->height() - outer->y() : wanted;
    outer->resize(outer->width(), std::max(outer->height(), std::min(wanted, room)));
}

QSize PrefixManagerWindow::sizeHint() const
{
    // All of its content, not the scroll area's own bounded guess.
    return content_ ? content_->sizeHint() : QWidget::sizeHint();
}

void PrefixManagerWindow::loadExceptions()
{
    // "*" loads every exception of the working copy.
    loadManualPrefix(QStringLiteral("*"));
}

void PrefixManagerWindow::loadManualPrefix(const QString& pattern)
{
    const QString path = boxes_.value(QStringLiteral("txtPrefixdbFilePath"))->text();
    // Nothing happens until loadFile has put the path of an existing working copy in the box; the
    // box's starting text is not a file.
    if (!QFileInfo(path).isFile())
        return;
    // START stays disabled while the editor holds the working copy; closeEditor enables it again.
    buttons_.value(QStringLiteral("cmdStart"))->setEnabled(false);
    try {
        editor_->load(path, pattern.trimmed().isEmpty() ? QStringLiteral("*") : pattern);
    } catch (const QvError& e) {
        Prompter::instance().message(QStringLiteral("The exceptions of ") + QDir::toNativeSeparators(path)
                                         + QStringLiteral(" could not be read") + kCrLf + QStringLiteral("Error ")
                                         + QString::number(e.number()) + QStringLiteral("  ") + e.description(),
                                     QStringLiteral("Prefix Database Manual Editor"), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // Widths are set after each load, so they can widen to fit the new rows.
    setColumnWidths(dbGrid1_, {1200, 1800, 1800, 2000, 500, 1000, 500, 500, 2000, 1000, 1200, 500, 500, 500, 500});
}

void PrefixManagerWindow::deleteCurrentException()
{
    const QModelIndex current = dbGrid1_->currentIndex();
    if (!current.isValid())
        return;
    // Column 1 of the row is quoted in the question; the delete itself goes by the row's rowid.
    const QString date = editor_->index(current.row(), 1).data().toString();
    if (Prompter::instance().message(QStringLiteral("You are about to delete exception:  ") + date
                                         + QStringLiteral("  from the prerfix database"),
                                     QString(), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question)
        != QMessageBox::Ok)
        return;
    // A failed delete is told through the model's storeFailed signal, which the constructor shows
    // as a warning.
    editor_->deleteRecord(current.row());
}

void PrefixManagerWindow::closeEditor()
{
    showEditor(false);
    buttons_.value(QStringLiteral("cmdStart"))->setEnabled(true);
    // The editor lets go of the working copy before the next run can start.
    editor_->release();
    Prompter::instance().message(QStringLiteral("If you have made manual changes to the Prefix (tpl) database") + kCrLf
                                 + QStringLiteral("Click START button (+Cancel) and update") + kCrLf + QStringLiteral("OR")
                                 + kCrLf + QStringLiteral("Close Quorvane and restart"));
}

} // namespace qv
