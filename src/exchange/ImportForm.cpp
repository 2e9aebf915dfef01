/*
 * Drives the ADIF import window. Choosing a file runs a check pass, which fills the header view,
 * the first record's field list and the counts. IMPORT then runs a second pass that writes into
 * the log through the services given at construction. Both passes go through readFile, which gives
 * an ImportPass hooks that reach back into the window through a QPointer, so a window closed
 * mid-pass is left untouched. The window and a running pass share a PassControl by shared_ptr. A
 * close during a pass sets its cancel flag, and the real close waits until the pass returns.
 */
#include "exchange/ImportForm.h"

#include "convert/SystemHelp.h"
#include "entry/EntryContext.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/LineEnds.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace qv {

namespace {

// Shown in FileInput and infoLabel while no file is chosen; chosenPath treats this exact text as
// no choice at all.
const QString kSelectFile = QStringLiteral("SELECT FILE");
// Used as the window title and as the title of every prompt this window raises.
const QString kTitle = QStringLiteral("IMPORT ADIF FILE");

// Returns a check box already parented and given its object name, ready for a layout to place.
QCheckBox* box(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The folder tree keeps the operator's place while folders come and go under
// it (a busy /tmp): the row at its top stays at its top, so nothing moves
// under the pointer. The current folder is a persistent index and stays.
// The tree is given its model here: the top row is noted ahead of the tree's
// own handling of a change (which drops the rows it has laid out), and put
// back after it.
void showKeepingTopRow(QTreeView* tree, QAbstractItemModel* model)
{
    // Shared by the note and restore lambdas, so the index noted before a change is the one
    // scrolled back to after it. A persistent index follows its row when rows above it come or go,
    // so the same folder returns to the top.
    auto top = std::make_shared<QPersistentModelIndex>();
    // The point (1,1) in the viewport lies in the topmost visible row; an empty tree gives an
    // invalid index here.
    auto note = [tree, top] { *top = QPersistentModelIndex(tree->indexAt(QPoint(1, 1))); };
    // Qt runs slots in the order they were connected, so connecting before setModel is what puts
    // the note ahead of the tree's own slots.
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, tree, note);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, tree, note);
    QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, tree, note);
    tree->setModel(model);
    // scrollTo lays the rows out first: the place is known only then.
    auto restore = [tree, top] {
        // An invalid index leaves the scroll where the tree put it: nothing was noted, or the
        // noted row itself was removed.
        if (top->isValid())
            tree->scrollTo(*top, QAbstractItemView::PositionAtTop);
    };
    // Connected after setModel, so these run once the tree has handled the change.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, tree, restore);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, tree, restore);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, tree, restore);
}

} // namespace

// Order matters: build creates every widget that showFolder and lblImportFile use. The start
// folder is the program's OUTPUT folder when it exists as a directory, else the program root. The
// label shows the log database's file name and the table name, each empty when its service is
// unset.
ImportForm::ImportForm(ImportFormServices services, QWidget* parent) : QWidget(parent), s_(std::move(services))
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    // Raised here and lowered only in the destructor, so it covers the window's whole life,
    // whether a pass runs or not.
    logContext().ImportRunning = true;
    const QString output = ProgramFolder::path(QStringLiteral("OUTPUT"));
    showFolder(QFileInfo(output).isDir() ? output : ProgramFolder::root());
    const QString db = s_.logDatabasePath ? s_.logDatabasePath() : QString();
    lblImportFile->setText(QLatin1Char(' ') + QFileInfo(db).fileName() + QStringLiteral("       LOG: ") +
                           (s_.logTableName ? s_.logTableName() : QString()));
    // The import reads ADIF dates (YYYYMMDD) and both decimal separators itself,
    // so no system date or number format can spoil it: no format warning.
}

// readFile keeps its own copy of control_, so these flags are still read after the window is gone.
// cancel ends the pass, and windowGone makes readFile only report what was kept.
ImportForm::~ImportForm()
{
    if (control_) {
        control_->cancel = true;
        control_->windowGone = true;
    }
    logContext().ImportRunning = false;
}

// Called once, from the constructor. The left column (all three grid rows) holds the folder tree,
// file list and file box. The right top holds the scrolled header, field list and options, and the
// right bottom the QRZ frame and status with IMPORT. The signals are wired last.
void ImportForm::build()
{
    auto* grid = new QGridLayout(this);

    auto* files = new QVBoxLayout;
    dirModel_ = new QFileSystemModel(this);
    // Folders only, without . and ..; showFolder lists the files from QDir, not from this model.
    dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // Rooted at the file system root, so showFolder can find any folder's index by its path.
    dirModel_->setRootPath(QDir::rootPath());
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    showKeepingTopRow(Dir1, dirModel_);
    // Column 0 holds the name; the model's other columns are hidden, leaving a plain folder tree.
    for (int c = 1; c < dirModel_->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->header()->hide();
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    FileInput = new QLineEdit(kSelectFile, this);
    FileInput->setObjectName(QStringLiteral("FileInput"));
    // Read-only: its text comes only from a File1 click or the reset to kSelectFile, and each
    // change runs FileInput_Change.
    FileInput->setReadOnly(true);
    // The file list takes twice the tree's share of spare height.
    files->addWidget(Dir1, 1);
    files->addWidget(File1, 2);
    files->addWidget(FileInput);
    grid->addLayout(files, 0, 0, 3, 1);

    txtHeader = new QPlainTextEdit;
    txtHeader->setObjectName(QStringLiteral("txtHeader"));
    txtHeader->setReadOnly(true);
    List1 = new QListWidget;
    List1->setObjectName(QStringLiteral("List1"));
    auto* top = new QHBoxLayout;
    top->addWidget(txtHeader, 2);
    top->addWidget(List1, 1);

    // The header, the first record and the options scroll where the frame's
    // area is short of their height: the file lists shrink beside them, and
    // the file box, the counts and IMPORT below stay in sight at any height.
    auto* upper = new QWidget(this);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addLayout(top, 1);
    auto* upperScroll = new QScrollArea(this);
    upperScroll->setObjectName(QStringLiteral("OptionsScroll"));
    upperScroll->setFrameShape(QFrame::NoFrame);
    upperScroll->setWidgetResizable(true);
    upperScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    upperScroll->setWidget(upper);
    // Spans rows 0 and 1 of column 1. Row 0 is the only row that stretches, so the status block in
    // row 2 keeps its natural height.
    grid->addWidget(upperScroll, 0, 1, 2, 1);
    grid->setRowStretch(0, 1);

    auto* options = new QGroupBox(QStringLiteral("Import options"), upper);
    auto* ol = new QGridLayout(options);
    int row = 0;
    chkIncludeStateCounty = box(options, "chkIncludeStateCounty", QStringLiteral("Include US State and County (if available)"));
    chkEntityCode = box(options, "chkEntityCode", QStringLiteral("Add DXCC Entity code when zero or missing"));
    chkNormaltoIARU = box(options, "chkNormaltoIARU", QStringLiteral("Convert normal Mode to IARU (SSB > J3E)"));
    chkIARUConvert = box(options, "chkIARUConvert", QStringLiteral("Convert IARU Mode to normal (J3E > SSB)"));
    // Starts disabled. Only the header hook enables it, when the pass reports r.ownFile, and
    // options() ignores it while it is disabled.
    chkIARUConvert->setEnabled(false);
    chkIncludeVHF = box(options, "chkIncludeVHF", QStringLiteral("Include Grid for HF Bands"));
    chkImportAddNameQTH = box(options, "chkImportAddNameQTH", QStringLiteral("Add Name and QTH to User Field"));
    chkLogDuplicates = box(options, "chkLogDuplicates", QStringLiteral("Check Log for duplicates"));
    chkExcludeSerialNumbers = box(options, "chkExcludeSerialNumbers", QStringLiteral("Exclude Contest Serial Numbers from Log"));
    // Each box takes a whole row across the three columns; row ends one past the last of them.
    for (QCheckBox* b : {chkIncludeStateCounty, chkEntityCode, chkNormaltoIARU, chkIARUConvert, chkIncludeVHF,
                         chkImportAddNameQTH, chkLogDuplicates, chkExcludeSerialNumbers})
        ol->addWidget(b, row++, 0, 1, 3);
    chkAddComment = box(options, "chkAddComment", QStringLiteral("Add Comment to 'User' field = = = = = = = = = = = "));
    txtAddComment = new QLineEdit(options);
    txtAddComment->setObjectName(QStringLiteral("txtAddComment"));
    // Enabled only while chkAddComment is checked, through the toggled connection in the wiring
    // below.
    txtAddComment->setEnabled(false);
    ol->addWidget(chkAddComment, row, 0, 1, 2);
    ol->addWidget(txtAddComment, row++, 2);
    chkAddpower = box(options, "chkAddpower", QStringLiteral("Add Power value to PWR Field during import = ="));
    txtAddPower = new QLineEdit(options);
    txtAddPower->setObjectName(QStringLiteral("txtAddPower"));
    ol->addWidget(chkAddpower, row, 0, 1, 2);
    ol->addWidget(txtAddPower, row++, 2);
    chkAddDistance = box(options, "chkAddDistance", QStringLiteral("Add Distance to Grid Locator"));
    optaddRemarksUse_0 = new QRadioButton(QStringLiteral("to Remarks Field"), options);
    optaddRemarksUse_0->setObjectName(QStringLiteral("optaddRemarksUse_0"));
    optaddRemarksUse_0->setChecked(true);
    optaddRemarksUse_1 = new QRadioButton(QStringLiteral("to User Field"), options);
    optaddRemarksUse_1->setObjectName(QStringLiteral("optaddRemarksUse_1"));
    // A button whose caption cycles Km, Mls and empty through NextDistanceUnit; options() passes
    // the caption on as the distance unit.
    OptKmMiles = new QPushButton(QStringLiteral("Km"), options);
    OptKmMiles->setObjectName(QStringLiteral("OptKmMiles"));
    ol->addWidget(chkAddDistance, row++, 0, 1, 3);
    ol->addWidget(optaddRemarksUse_0, row, 0);
    ol->addWidget(optaddRemarksUse_1, row, 1);
    ol->addWidget(OptKmMiles, row++, 2);
    upperLayout->addWidget(options);
    // As wide as the options need beside a scroll bar: nothing is cut at the side.
    upperScroll->setMinimumWidth(upper->minimumSizeHint().width() + upperScroll->verticalScrollBar()->sizeHint().width());

    QRZFrame = new QGroupBox(QStringLiteral("QRZ- Include download fields (not recommended)"), this);
    QRZFrame->setObjectName(QStringLiteral("QRZFrame"));
    auto* ql = new QHBoxLayout(QRZFrame);
    chkIncludeName = box(QRZFrame, "chkIncludeName", QStringLiteral("Include  op. Name"));
    chkIncludeQTH = box(QRZFrame, "chkIncludeQTH", QStringLiteral("Include QTH (Address)"));
    ql->addWidget(chkIncludeName);
    ql->addWidget(chkIncludeQTH);
    // Stays hidden until the header hook reports r.qrzDownload; options() reads its visibility as
    // qrzDownload.
    QRZFrame->hide();

    auto* status = new QGridLayout;
    lblImportFile = new QLabel(this);
    lblImportFile->setObjectName(QStringLiteral("lblImportFile"));
    lblFileSize = new QLabel(QStringLiteral("File size"), this);
    lblFileSize->setObjectName(QStringLiteral("lblFileSize"));
    infoLabel = new QLabel(kSelectFile, this);
    infoLabel->setObjectName(QStringLiteral("infoLabel"));
    lblProblems = new QLabel(this);
    lblProblems->setObjectName(QStringLiteral("lblProblems"));
    lblProblems->setWordWrap(true);
    lblQSOCount = new QLabel(QStringLiteral("0"), this);
    lblQSOCount->setObjectName(QStringLiteral("lblQSOCount"));
    lblRejected = new QLabel(QStringLiteral("0"), this);
    lblRejected->setObjectName(QStringLiteral("lblRejected"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    Command1 = new QPushButton(QStringLiteral("IMPORT"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Enabled only at the end of a check pass that found the file valid.
    Command1->setEnabled(false);
    status->addWidget(lblImportFile, 0, 0, 1, 4);
    status->addWidget(new QLabel(QStringLiteral("Imported:"), this), 1, 0);
    status->addWidget(lblQSOCount, 1, 1);
    status->addWidget(new QLabel(QStringLiteral("Rejected:"), this), 1, 2);
    status->addWidget(lblRejected, 1, 3);
    status->addWidget(lblFileSize, 2, 0, 1, 4);
    status->addWidget(infoLabel, 3, 0, 1, 4);
    status->addWidget(lblProblems, 4, 0, 1, 4);
    status->addWidget(ProgressBar1, 5, 0, 1, 3);
    status->addWidget(Command1, 5, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(QRZFrame);
    right->addLayout(status);
    grid->addLayout(right, 2, 1);

    connect(Dir1, &QTreeView::clicked, this, [this](const QModelIndex& i) { showFolder(dirModel_->filePath(i)); });
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // While a pass runs the click is ignored, so the chosen file cannot change under the pass.
        if (!passRunning_)
            FileInput->setText(item->text());
    });
    // Every text change goes through FileInput_Change, including the reset to kSelectFile after
    // IMPORT. The reset gives an empty chosenPath and stops there, after clearing the header and
    // field list.
    connect(FileInput, &QLineEdit::textChanged, this, [this] { FileInput_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // The comment text can be edited only while its box is checked.
    connect(chkAddComment, &QCheckBox::toggled, txtAddComment, &QLineEdit::setEnabled);
    connect(OptKmMiles, &QPushButton::clicked, this, [this] { OptKmMiles->setText(NextDistanceUnit(OptKmMiles->text())); });
    // The two mode conversions exclude each other: checking one unchecks the other and explains
    // the conversion. clicked fires only on a user action, so the setChecked here does not start
    // the other box's prompt.
    connect(chkNormaltoIARU, &QCheckBox::clicked, this, [this](bool on) {
        if (!on)
            return;
        chkIARUConvert->setChecked(false);
        Prompter::instance().message(
            QStringLiteral("Only use this option if you wish to change imported Modes to IARU Modes") + kCrLf +
                QStringLiteral("SSB, CW, FM, AM will be converted to J3E, A1A, F3E, A3E") + kCrLf +
                QStringLiteral("Other 'Data' modes may have to be converted manually after import if required using Log Search/Replace"),
            kTitle);
    });
    connect(chkIARUConvert, &QCheckBox::clicked, this, [this](bool on) {
        if (!on)
            return;
        chkNormaltoIARU->setChecked(false);
        Prompter::instance().message(
            QStringLiteral("Only use this option if you wish to change imported IARU Modes to normal Modes") + kCrLf +
                QStringLiteral("J3E, A1A, F3E, A3E, will be converted to SSB, CW, FM, AM") + kCrLf +
                QStringLiteral("Other IARU 'data' modes may have to be converted manually if required using Log Search/Replace"),
            kTitle);
    });
    // Only a Yes keeps the box checked; any other answer unchecks it again.
    connect(chkImportAddNameQTH, &QCheckBox::clicked, this, [this](bool on) {
        if (!on)
            return;
        const auto answer = Prompter::instance().message(
            QStringLiteral("The content of the ADIF Comment field plus Name and QTH may be too large for the user field") +
                kCrLf + QStringLiteral("The 'User' field is limited to 30 chr, any excess will be truncated") + kCrLf +
                QStringLiteral("Are you sure you wish to enable this option?"),
            kTitle, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
        if (answer != QMessageBox::Yes)
            chkImportAddNameQTH->setChecked(false);
    });
    resize(900, 640);
}

// Selects the folder in the tree and refills File1 with its plain files, sorted by name with case
// ignored. folder_ is what chosenPath joins the file name to. A folder that does not exist gives
// an invalid index and an empty list.
void ImportForm::showFolder(const QString& folder)
{
    folder_ = folder;
    const QModelIndex index = dirModel_->index(folder);
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
    File1->clear();
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : entries)
        File1->addItem(fi.fileName());
}

// Returns empty for no text or the kSelectFile text. Otherwise it joins the name to the current
// folder, e.g. "/data/adif" and "log.adi" give "/data/adif/log.adi". Whether the file exists is
// not checked here.
QString ImportForm::chosenPath() const
{
    const QString name = FileInput->text();
    if (name.isEmpty() || name == kSelectFile)
        return {};
    return QDir(folder_).filePath(name);
}

// Snapshot of the option widgets, read through the options hook. iaruToNormal needs the box both
// checked and enabled, so a box left checked from an earlier file counts for nothing once
// disabled. distanceToRemarks is the Remarks radio; the User radio is its other state.
ImportOptions ImportForm::options() const
{
    ImportOptions o;
    o.includeStateCounty = chkIncludeStateCounty->isChecked();
    o.addEntityCode = chkEntityCode->isChecked();
    o.normalToIaru = chkNormaltoIARU->isChecked();
    o.iaruToNormal = chkIARUConvert->isChecked() && chkIARUConvert->isEnabled();
    o.includeGridHf = chkIncludeVHF->isChecked();
    o.addNameQthToUser = chkImportAddNameQTH->isChecked();
    o.addNameQthEnabled = chkImportAddNameQTH->isEnabled();
    o.checkDuplicates = chkLogDuplicates->isChecked();
    o.addComment = chkAddComment->isChecked();
    o.commentText = txtAddComment->text();
    o.addPower = chkAddpower->isChecked();
    o.powerText = txtAddPower->text();
    o.excludeSerials = chkExcludeSerialNumbers->isChecked();
    o.addDistance = chkAddDistance->isChecked();
    o.distanceToRemarks = optaddRemarksUse_0->isChecked();
    o.unit = OptKmMiles->text();
    o.qrzDownload = !QRZFrame->isHidden();
    o.includeName = chkIncludeName->isChecked();
    o.includeQth = chkIncludeQTH->isChecked();
    return o;
}

// Runs a check pass on each new choice. A missing DATA/modes.txt stops everything first and keeps
// IMPORT disabled. When a log table is loaded, duplicate checking is preset to on only if the log
// holds records. With no table loaded, the box stays as the operator left it.
void ImportForm::FileInput_Change()
{
    if (!QFileInfo::exists(ProgramFolder::path(QStringLiteral("DATA/modes.txt")))) {
        infoLabel->setText(QStringLiteral("ERROR: 'Modes.txt' file mising"));
        Command1->setEnabled(false);
        return;
    }
    txtHeader->clear();
    List1->clear();
    // The warnings of the pass that just ended stay until another file is chosen.
    const QString path = chosenPath();
    if (path.isEmpty())
        return;
    lblProblems->clear();
    // readFile re-enables it when the pass ends or is refused before starting.
    File1->setEnabled(false);
    ProgressBar1->setValue(0);
    if (s_.logTableName && !s_.logTableName().isEmpty())
        chkLogDuplicates->setChecked(s_.logRecordCount && s_.logRecordCount() > 0);
    readFile(path, true);
}

// readFile can lead to the window's deletion, since events run during the pass and a forced quit
// closes it at the end. The QPointer is therefore checked before any widget is touched. Resetting
// the box to kSelectFile clears the header and field list, and IMPORT stays disabled until another
// check.
void ImportForm::Command1_Click()
{
    const QString path = chosenPath();
    if (path.isEmpty()) {
        Prompter::instance().message(QStringLiteral("NO FILE SELECTED"), kTitle);
        return;
    }
    QPointer<ImportForm> self(this);
    readFile(path, false);
    if (!self)
        return;
    FileInput->setText(kSelectFile);
    Command1->setEnabled(false);
}

// Only skipped records count as rejected in a check pass. After an import with 95 imported, 3
// skipped and 2 refused, the labels read 95 and 5.
void ImportForm::showCounts(const ImportPassResult& r, bool checkOnly)
{
    lblQSOCount->setText(QString::number(r.imported));
    // Records the log refused are rejected too, beside the duplicates skipped:
    // the two counts add up to what the file held.
    lblRejected->setText(QString::number(r.skipped + (checkOnly ? 0 : r.refused)));
}

// Runs one pass over the file: a check when checkOnly, else an import into the loaded log. An
// import first asks again about a file already imported (compared without case), then opens the
// log database. A No or a failure ends here with File1 enabled again and no pass run. The pass
// runs inline and calls the hooks to fill the header, read options, move the bar and ask whether
// to stop.
void ImportForm::readFile(const QString& path, bool checkOnly)
{
    // Disabled for every pass; only the header hook enables it again, for a file that reports
    // ownFile.
    chkIARUConvert->setEnabled(false);
    if (path.isEmpty())
        return;
    DatabasePtr db;
    QString table;
    if (!checkOnly) {
        // lastImportPath_ is set only after the database opens, so a failed open does not count as
        // an import.
        if (path.compare(lastImportPath_, Qt::CaseInsensitive) == 0) {
            const auto answer = Prompter::instance().message(
                QStringLiteral("You have already imported file: ") + path + QLatin1Char('\r') +
                    QStringLiteral("Do you wish to import this file again?") + kCrLf +
                    QStringLiteral("If you import the same file again you may duplicate entries in the Log!"),
                kTitle, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
            if (answer != QMessageBox::Yes) {
                infoLabel->setText(QStringLiteral("CANCELLED PROCESSING"));
                File1->setEnabled(true);
                return;
            }
        }
        table = s_.logTableName ? s_.logTableName() : QString();
        const QString dbPath = s_.logDatabasePath ? s_.logDatabasePath() : QString();
        try {
            if (table.isEmpty() || dbPath.isEmpty())
                throw QvError(3078, QStringLiteral("No log is loaded"));
            db = Database::open(dbPath);
        } catch (const QvError& e) {
            // Shown as ERROR, the number and the description, e.g. "ERROR 3078 No log is loaded"
            // for the case thrown above.
            infoLabel->setText(QStringLiteral("ERROR ") + QString::number(e.number()) + QLatin1Char(' ') + e.description());
            File1->setEnabled(true);
            return;
        }
        lastImportPath_ = path;
    }

    passRunning_ = true;
    File1->setEnabled(false);
    lblQSOCount->setText(QStringLiteral("0"));
    lblRejected->setText(QStringLiteral("0"));
    // Each pass gets a fresh control, so a cancel from an earlier pass never carries over.
    control_ = std::make_shared<PassControl>();
    Command1->setEnabled(false);
    infoLabel->setText(checkOnly ? QStringLiteral("CHECKING FILE INTEGRITY - PLEASE WAIT")
                                 : QStringLiteral("IMPORTING - PLEASE WAIT"));
    lblFileSize->clear();
    lblProblems->clear();
    // The bar counts in thousandths of the file, matching the progress hook's arithmetic.
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    // Restored right after run returns, ahead of every later return, so each set has its restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // The hooks reach the window only while it is there.
    const std::shared_ptr<PassControl> control = control_;
    // The local control copy keeps the flags alive to the end of this method even if the window
    // and its control_ are destroyed during the pass. self turns null at that point, which every
    // hook checks before touching the window.
    QPointer<ImportForm> self(this);
    ImportPass pass;
    // Only an import has a target; a check pass runs without one.
    if (db)
        pass.setTarget(db, table);
    pass.setEntityCode(s_.entityCode);
    pass.setDistance(s_.distance);
    ImportPass::Hooks hooks;
    hooks.header = [self](const ImportPassResult& r) {
        if (!self)
            return;
        self->ownFile_ = r.ownFile;
        self->QRZFrame->setVisible(r.qrzDownload);
        self->chkImportAddNameQTH->setEnabled(!r.qrzDownload);
        self->chkIARUConvert->setEnabled(r.ownFile);
        QString shown = r.header;
        self->txtHeader->setPlainText(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    };
    // The options are read when the pass asks for them, not when it starts; a gone window gives
    // default options.
    hooks.options = [self] { return self ? self->options() : ImportOptions{}; };
    hooks.progress = [self, checkOnly](qint64 at, qint64 size, const ImportPassResult& r) {
        if (!self)
            return;
        // Scales the position to 0..1000, clamped at the size: 250000 of 1000000 bytes gives 250.
        // A zero size shows the bar full.
        self->ProgressBar1->setValue(size > 0 ? int(std::min(at, size) * 1000 / size) : 1000);
        self->showCounts(r, checkOnly);
        // Lets the window repaint and take input during the pass. This is how a close or a program
        // quit reaches closeEvent or the destructor mid-pass.
        QCoreApplication::processEvents();
    };
    // Reads the shared copy only, never the window, so it stays valid after the window is gone.
    hooks.cancelRequested = [control] { return control->cancel; };
    const ImportPassResult r = pass.run(path, checkOnly, hooks);
    QApplication::restoreOverrideCursor();

    if (control->windowGone || !self) {
        // The window went while the pass ran: what was kept is told all the same.
        if (!checkOnly)
            Prompter::instance().message(ImportKeptText(r), kTitle);
        return;
    }
    // last_ keeps this result for lastResult(); control_ is dropped now that the pass is over.
    last_ = r;
    control_.reset();

    if (!r.headerFound) {
        txtHeader->setPlainText(QStringLiteral("NO HEADER FOUND "));
        ownFile_ = false;
        chkIARUConvert->setChecked(false);
        chkIARUConvert->setEnabled(false);
    }
    if (checkOnly)
        for (const QString& n : r.firstFields)
            List1->addItem(n);
    // IMPORT is enabled only after a check pass that found the file valid, did not see it shrink
    // and had no read error. After an import it stays disabled.
    Command1->setEnabled(r.valid && checkOnly && !r.fileShrank && r.readError.isEmpty());
    ProgressBar1->setValue(ProgressBar1->maximum());
    File1->setEnabled(true);
    passRunning_ = false;
    showCounts(r, checkOnly);
    lblProblems->setText(ImportProblemLines(r, checkOnly).join(QLatin1Char('\n')));
    // The size line appears for a valid file, or for an import that added at least one record.
    if (r.valid || (!checkOnly && r.imported > 0))
        lblFileSize->setText(ImportSizeText(r));
    infoLabel->setText(ImportInfoText(r, checkOnly));
    // The rows are in the log: the entry window and the log page show them.
    if (!checkOnly && r.imported > 0 && s_.reloadLog)
        s_.reloadLog();
    if (!self)
        return;
    // Set by closeEvent when the operator forced a quit during this pass; the close happens now
    // that the pass has returned. Inside an MDI frame the subwindow is closed rather than the form
    // alone.
    if (closeAfterPass_) {
        if (!checkOnly)
            Prompter::instance().message(ImportKeptText(r), kTitle);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    }
}

// While a pass runs, a close is refused every time. The first attempt asks whether to force a
// quit; a Yes marks the pass to stop and the window to close after it. Later attempts are ignored
// without asking. With no pass running the window closes, and WA_DeleteOnClose deletes it.
void ImportForm::closeEvent(QCloseEvent* event)
{
    if (passRunning_) {
        if (!closeAfterPass_) {
            const auto answer = Prompter::instance().message(
                QStringLiteral("Still Importing - do you wish to force quit this process?"), kTitle,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
            if (answer != QMessageBox::Yes) {
                event->ignore();
                return;
            }
            // The pass stops after the record in hand, commits what it wrote,
            // tells what was kept and then closes the window.
            if (control_)
                control_->cancel = true;
            closeAfterPass_ = true;
            Command1->setEnabled(false);
            infoLabel->setText(QStringLiteral("PROCESS CANCELLED"));
        }
        event->ignore();
        return;
    }
    event->accept();
}

void ImportForm::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the import help page; every other key goes on to QWidget.
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_import_overview.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
