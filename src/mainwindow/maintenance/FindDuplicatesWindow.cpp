/*
 * Leads the user through finding and deleting duplicate QSOs, enabling each button only once the
 * step before it has run. OK on the notice enables Check Duplicates, which counts the groups and
 * enables Select Duplicates. Select lists every duplicated QSO in the grid and enables Remove All,
 * and a click on a listed row enables Remove Selected. Remove All deletes the surplus QSOs in
 * batches; the ABORT button's caption doubles as the stop flag, and busy_ makes closing the window
 * stop the run instead. The window opens its own database connection from the given path.
 */
#include "mainwindow/maintenance/FindDuplicatesWindow.h"

#include "convert/SystemHelp.h"
#include "mainwindow/maintenance/DuplicateFinder.h"
#include "mainwindow/maintenance/RowsModel.h"
#include "platform/QvError.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

namespace {
const char* kNotice =
    "DUPLICATES ARE DESIGNATED IF CALLSIGN, DATE, STIME and MODE ARE EXACTLY MATCHING, other Log fields are ignored, so "
    "it is important that you verify that duplicates listed are unwanted before committing to a DELETE process.  The "
    "CHECK DUPLICATES function allows a quick search of the log and lists and counts duplicates found, the 'SELECT "
    "DUPLICATES' function takes considerable time to process and depends on size of Log and computer speed, allow 3-5 "
    "minutes on a 5000 QSO Log - much more on larger logs. All QSO duplicates are listed, REMOVE ALL only deletes the "
    "duplicated QSO, but at the same time the remaining QSO is removed from the list as it is no longer a duplicate.";

QLabel* noticeLabel(const QString& name, const char* text, QWidget* parent, bool bold = false)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

// Every button starts disabled; the click handlers enable them step by step.
QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setEnabled(false);
    return b;
}
} // namespace

FindDuplicatesWindow::FindDuplicatesWindow(const QString& logPath, const QString& logTable, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmFindDuplicates"));
    setWindowTitle(QStringLiteral("Find Duplicates"));

    notice_ = new QFrame(this);
    notice_->setObjectName(QStringLiteral("Frame1"));
    notice_->setFrameShape(QFrame::Box);
    auto* noticeLayout = new QVBoxLayout(notice_);
    auto* title = noticeLabel(QStringLiteral("NoticeTitle"), "IMPORTANT - PLEASE READ", notice_, true);
    noticeLayout->addWidget(title);
    noticeLayout->addWidget(noticeLabel(QStringLiteral("Label1"), kNotice, notice_));
    noticeLayout->addWidget(
        noticeLabel(QStringLiteral("Label2"), "IT IS ESSENTIAL TO BACK-UP YOUR LOG BEFORE USING THIS UTILITY", notice_, true));
    noticeLayout->addWidget(
        noticeLabel(QStringLiteral("Label3"), "RE-LOAD YOUR LOG AFTER DELETING ANY DUPLICATE QSO TO EFFECT CHANGES", notice_, true));
    auto* ok = new QPushButton(QStringLiteral("OK"), notice_);
    ok->setObjectName(QStringLiteral("Command6"));
    noticeLayout->addWidget(ok, 0, Qt::AlignHCenter);

    Command5_ = button(QStringLiteral("Command5"), QStringLiteral("Check Duplicates"), this);
    Command1_ = button(QStringLiteral("Command1"), QStringLiteral("Select Duplicates"), this);
    Command2_ = button(QStringLiteral("Command2"), QStringLiteral("Remove Selected"), this);
    Command3_ = button(QStringLiteral("Command3"), QStringLiteral("Remove All"), this);
    Command4_ = button(QStringLiteral("Command4"), QStringLiteral("ABORT"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command5_, Command1_, Command2_, Command3_, Command4_})
        buttons->addWidget(b);

    model_ = new RowsModel(this);
    DBGrid1_ = new QTableView(this);
    DBGrid1_->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1_->setModel(model_);
    DBGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Empty until a check has counted something; its line is kept so the grid
    // does not jump when the count appears.
    lblRecordCount_ = new QLabel(this);
    lblRecordCount_->setObjectName(QStringLiteral("lblRecordCount"));
    // The label keeps one line of height while empty, so the grid does not move when text appears.
    lblRecordCount_->setMinimumHeight(lblRecordCount_->fontMetrics().height());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice_);
    layout->addLayout(buttons);
    layout->addWidget(DBGrid1_, 1);
    layout->addWidget(lblRecordCount_);
    // The size is given in twips and converted to pixels.
    resize(Twips::toPixels(9615), Twips::toPixels(7800));

    connect(ok, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command5_, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4_, &QPushButton::clicked, this, [this] { Command4_Click(); });
    // Remove Selected is enabled only after Select Duplicates has listed rows.
    connect(DBGrid1_, &QTableView::clicked, this, [this] {
        if (selection_ && model_->rowCount() > 0)
            Command2_->setEnabled(true);
    });

    // On failure finder_ stays null, so OK leaves Check Duplicates disabled and no other button
    // can become enabled.
    try {
        db_ = Database::open(logPath);
        finder_ = std::make_unique<DuplicateFinder>(db_, logTable);
    } catch (const QvError& e) {
        ErrorLog(QStringLiteral("frmFindDuplicates_Load"), e.number(), e.description());
        setStatus(QStringLiteral("ERROR ") + QString::number(e.number()) + QStringLiteral(" ") + e.description());
    }
}

FindDuplicatesWindow::~FindDuplicatesWindow() = default;

void FindDuplicatesWindow::setStatus(const QString& text)
{
    lblRecordCount_->setText(text);
    // Repainting at once shows the status during long work that does not return to the event loop.
    lblRecordCount_->repaint();
}

void FindDuplicatesWindow::tellFailure(const QString& what, double number, const QString& description)
{
    ErrorLog(QStringLiteral("frmFindDuplicates_") + what, number, description);
    setStatus(QStringLiteral("ERROR ") + QString::number(number));
    Prompter::instance().message(what + QStringLiteral(" FAILED, NO QSO WAS DELETED") + QStringLiteral("\r\n") + description,
                                 QStringLiteral("Find Duplicates"), QMessageBox::Ok, QMessageBox::Warning);
}

void FindDuplicatesWindow::Command6_Click()
{
    notice_->hide();
    // Check Duplicates is enabled only when the finder was created.
    Command5_->setEnabled(finder_ != nullptr);
}

void FindDuplicatesWindow::Command5_Click()
{
    // Clears any earlier listing and disables every later step before counting again.
    for (QPushButton* b : {Command3_, Command2_, Command4_, Command1_})
        b->setEnabled(false);
    selection_ = false;
    model_->setRows({}, {});
    try {
        const int groups = finder_->countGroups();
        if (groups == 0) {
            setStatus(QStringLiteral("NO DUPLICATES FOUND IN LOG"));
            return;
        }
        Command1_->setEnabled(true);
        // The number shown is the group count from countGroups.
        setStatus(QStringLiteral("ALL DUPLICATED QSO's IN LOG: ") + QString::number(groups));
    } catch (const QvError& e) {
        ErrorLog(QStringLiteral("frmFindDuplicates_Check"), e.number(), e.description());
        setStatus(QStringLiteral("ERROR ") + QString::number(e.number()));
    }
}

void FindDuplicatesWindow::rebind()
{
    const DuplicateFinder::Listing listing = finder_->listDuplicates();
    qsoNoColumn_ = listing.qsoNoColumn;
    model_->setRows(listing.columns, listing.rows);
    DBGrid1_->resizeColumnsToContents();
}

void FindDuplicatesWindow::Command1_Click()
{
    const auto answer = Prompter::instance().message(
        QStringLiteral("SELECT Duplicates to DELETE\r\nThis Operation can take SEVERAL Minutes to Perform\r\n"
                       "Do You Wish To Continue?"),
        QStringLiteral("Confirm Search For Duplicates"), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question);
    if (answer != QMessageBox::Ok)
        return;
    for (QPushButton* b : {Command2_, Command3_, Command4_})
        b->setEnabled(false);
    // The wait cursor is restored on both the success and the error path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        rebind();
        QApplication::restoreOverrideCursor();
    } catch (const QvError& e) {
        QApplication::restoreOverrideCursor();
        ErrorLog(QStringLiteral("frmFindDuplicates_Select"), e.number(), e.description());
        setStatus(QStringLiteral("ERROR ") + QString::number(e.number()));
        return;
    }
    if (model_->rowCount() == 0) {
        setStatus(QStringLiteral("NO DUPLICATES FOUND IN LOG"));
        return;
    }
    Command3_->setEnabled(true);
    // Here the count is of listed rows, which includes the QSO each group keeps.
    setStatus(QStringLiteral("ALL DUPLICATED QSO's IN LOG: ") + QString::number(model_->rowCount()));
    selection_ = true;
}

void FindDuplicatesWindow::Command2_Click()
{
    const int row = DBGrid1_->currentIndex().row();
    if (row < 0)
        return;
    const int qsoNoColumn = qsoNoColumn_;
    Command2_->setEnabled(false);
    Command4_->setEnabled(false);
    // Without a QSONo column nothing is deleted, and the two buttons stay disabled.
    if (qsoNoColumn < 0)
        return;
    try {
        finder_->removeQso(model_->row(row).value(qsoNoColumn).toLongLong());
        // The grid is listed again from the database, so a group reduced to one QSO drops out of
        // it.
        rebind();
    } catch (const QvError& e) {
        tellFailure(QStringLiteral("REMOVE SELECTED"), e.number(), e.description());
        return;
    }
    if (model_->rowCount() == 0) {
        Command3_->setEnabled(false);
        setStatus(QStringLiteral("DUPLICATE DELETED FROM LOG"));
    } else {
        setStatus(QStringLiteral("REMOVED 1 DUPLICATE IN LOG FROM: ") + QString::number(model_->rowCount()));
    }
}

void FindDuplicatesWindow::Command3_Click()
{
    Command2_->setEnabled(false);
    // The caption is reset so that a STOPPED left over from an earlier run does not end this one
    // at once.
    Command4_->setText(QStringLiteral("ABORT"));
    Command4_->setEnabled(true);
    const auto answer = Prompter::instance().message(
        QStringLiteral("YOU ARE ABOUT TO DELETE ALL DUPLICATES FROM THE CURRENT LOG\r\nThis process CAN NOT BE REVERSED\r\n"
                       "This Operation can take Several Minutes to Perform\r\nDo You Wish To Continue?"),
        QStringLiteral("Confirm DELETE ALL"), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question);
    if (answer != QMessageBox::Ok) {
        Command4_->setEnabled(false);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // While busy_ is set, closeEvent stops the run instead of closing.
    busy_ = true;
    bool failed = false;
    try {
        // The first QSO of each group stays; the others go, in one transaction.
        const QList<qint64> surplus = finder_->surplusQsos();
        const int listed = model_->rowCount();
        finder_->removeSurplus(surplus, [&](int deleted) {
            // Shows the listed rows minus those deleted: 300 listed and 100 deleted shows 200.
            // processEvents lets an ABORT click or a close be handled, and the run ends once the
            // caption reads STOPPED.
            setStatus(QStringLiteral("DUPLICATED IN LOG: ") + QString::number(listed - deleted));
            QApplication::processEvents();
            return Command4_->text() != QLatin1String("STOPPED");
        });
    } catch (const QvError& e) {
        failed = true;
        QApplication::restoreOverrideCursor();
        tellFailure(QStringLiteral("REMOVE ALL"), e.number(), e.description());
        // The cursor is dropped for the message box and set again, so the common exit below
        // restores it exactly once.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    try {
        // The grid is listed again after a failure too, so it shows what the database now holds.
        rebind();
    } catch (const QvError& e) {
        ErrorLog(QStringLiteral("frmFindDuplicates_RemoveAll"), e.number(), e.description());
    }
    if (!failed) {
        if (Command4_->text() == QLatin1String("STOPPED"))
            setStatus(QStringLiteral("DELETING ABORTED"));
        else if (model_->rowCount() == 0)
            setStatus(QStringLiteral("ALL DUPLICATES DELETED, RE-LOAD LOG TO EFFECT CHANGES"));
        else
            setStatus(QStringLiteral("DUPLICATED IN LOG: ") + QString::number(model_->rowCount()));
    }
    // Every step but Check Duplicates ends disabled, so a new pass starts with a fresh check.
    for (QPushButton* b : {Command2_, Command4_, Command3_, Command1_})
        b->setEnabled(false);
    busy_ = false;
    QApplication::restoreOverrideCursor();
}

void FindDuplicatesWindow::Command4_Click()
{
    // The caption is the stop flag that Remove All's callback reads between batches.
    Command4_->setText(Command4_->text() == QLatin1String("ABORT") ? QStringLiteral("STOPPED") : QStringLiteral("ABORT"));
}

void FindDuplicatesWindow::closeEvent(QCloseEvent* event)
{
    // Closed while Remove All runs: it stops after its batch, then the window
    // may close.
    if (busy_) {
        Command4_->setText(QStringLiteral("STOPPED"));
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void FindDuplicatesWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens this window's help page.
    if (event->key() == Qt::Key_F1) {
        getHelp(helpPage());
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
