// The DXCC code check of the File Maintenance window: QSOs of the log's DXCC
// award database whose entity code is no entity, corrected by hand.
#include "logdb/ui/FileMaintenanceWindow.h"

#include "logdb/DxccCodeCheck.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "settings/BusyCursor.h"
#include "settings/UserConfig.h"
#include "platform/LineEnds.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace qv {

namespace {

// Returns the configured log name without a final '.LOG' of any case. 'Home.LOG' gives 'Home', the
// folder name passed to DxccCodeCheck::open.
QString logFolderName()
{
    QString folder = userConfig().LogDatabaseName;
    if (folder.endsWith(QLatin1String(".LOG"), Qt::CaseInsensitive))
        folder.chop(4);
    return folder;
}
} // namespace

// Builds the check and close buttons, the problem list List1_ and the entity list List2_ with its
// prompt Label3_. The last two stay hidden until a problem is clicked, and the frame is returned
// for the caller to place.
QGroupBox* FileMaintenanceWindow::buildDxccFrame()
{
    dxccFrame_ = new QGroupBox(QStringLiteral("DXCC Database Maintenance"), this);
    dxccFrame_->setObjectName(QStringLiteral("FrameDXCCMaintenance"));
    auto* check = new QPushButton(QStringLiteral("Check DXCC Database for Country Validity"), dxccFrame_);
    check->setObjectName(QStringLiteral("Command10"));
    auto* close = new QPushButton(QStringLiteral("X"), dxccFrame_);
    close->setObjectName(QStringLiteral("Command8"));
    List1_ = new QListWidget(dxccFrame_);
    List1_->setObjectName(QStringLiteral("List1"));
    List2_ = new QListWidget(dxccFrame_);
    List2_->setObjectName(QStringLiteral("List2"));
    Label3_ = new QLabel(QStringLiteral("Select Correct DXCC entity name from list >>>>"), dxccFrame_);
    Label3_->setObjectName(QStringLiteral("Label3"));
    Label3_->setWordWrap(true);
    auto* grid = new QGridLayout(dxccFrame_);
    grid->addWidget(check, 0, 0);
    grid->addWidget(close, 0, 1);
    grid->addWidget(List1_, 1, 0, 1, 2);
    grid->addWidget(Label3_, 2, 0, 1, 2);
    grid->addWidget(List2_, 3, 0, 1, 2);
    List1_->setMinimumHeight(60);
    List2_->hide();
    Label3_->hide();
    connect(check, &QPushButton::clicked, this, &FileMaintenanceWindow::checkDxccCodes);
    // The check is closed before the frame hides, and the next check opens it again.
    connect(close, &QPushButton::clicked, this, [this] {
        closeDxccCheck();
        dxccFrame_->hide();
    });
    connect(List1_, &QListWidget::itemClicked, this, &FileMaintenanceWindow::chooseProblem);
    connect(List2_, &QListWidget::itemClicked, this, &FileMaintenanceWindow::chooseEntity);
    return dxccFrame_;
}

// Does nothing when no check object has been made yet.
void FileMaintenanceWindow::closeDxccCheck()
{
    if (dxcc_)
        dxcc_->close();
}

// Makes the check object on first use and opens it again on every click for the open log's folder.
// Only an Ok open goes on to the search, and List1_ is cleared first, so a refused or empty check
// leaves it empty.
void FileMaintenanceWindow::checkDxccCodes()
{
    Prompter& prompt = Prompter::instance();
    if (!dxcc_)
        dxcc_ = std::make_unique<DxccCodeCheck>();
    List1_->clear();
    try {
        switch (dxcc_->open(logFolderName())) {
        case DxccCodeCheck::Opened::NoDatabase:
            prompt.message(QStringLiteral("Can not complete task - DXCC database not available"));
            return;
        case DxccCodeCheck::Opened::NeedsUpdate:
            prompt.message(QStringLiteral("DXCC Database needs updating before using this function"));
            dxccFrame_->hide();
            return;
        case DxccCodeCheck::Opened::Ok:
            break;
        }
        // The busy cursor covers only the search and is gone before any message box appears.
        QList<DxccCodeCheck::Problem> found;
        {
            BusyCursor busy;
            found = dxcc_->problems(true);
        }
        if (found.isEmpty()) {
            prompt.message(QStringLiteral("No problems encountered with DXCC Country Codes"));
            return;
        }
        // Problems are listed only after a Yes; a No leaves List1_ empty.
        if (prompt.message(QStringLiteral("Found ") + QString::number(found.size()) + QStringLiteral(" Problem(s)") + kCrLf
                               + QStringLiteral("Do you wish to Correct problem(s)?"),
                           QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes)
            return;
        for (const auto& p : found)
            List1_->addItem(p.entry());
    } catch (const QvError& e) {
        prompt.message(QStringLiteral("Can not complete task - DXCC database not available") + kCrLf
                           + QString::number(int(e.number())) + QStringLiteral(" ") + e.description(),
                       QString(), QMessageBox::Ok, QMessageBox::Warning);
        closeDxccCheck();
    }
}

// Fills List2_ with every entity and keeps each code under Qt::UserRole for chooseEntity, then
// shows the list and its label. With no open check the list stays cleared.
void FileMaintenanceWindow::chooseProblem()
{
    List2_->clear();
    if (!dxcc_ || !dxcc_->isOpen())
        return;
    try {
        BusyCursor busy;
        for (const auto& e : dxcc_->entities()) {
            auto* item = new QListWidgetItem(e.country, List2_);
            item->setData(Qt::UserRole, e.code);
        }
    } catch (const QvError& e) {
        Prompter::instance().message(QString::number(int(e.number())) + QStringLiteral(" ") + e.description());
        return;
    }
    Label3_->show();
    List2_->show();
}

// Needs a selected problem, a selected entity and an open check. The correction targets the
// country read back from the problem's text, then the problems are searched again and List1_ is
// refilled.
void FileMaintenanceWindow::chooseEntity()
{
    QListWidgetItem* problem = List1_->currentItem();
    QListWidgetItem* entity = List2_->currentItem();
    if (!problem || !entity || !dxcc_ || !dxcc_->isOpen())
        return;
    Prompter& prompt = Prompter::instance();
    if (prompt.message(QStringLiteral("Apply Correct DXCC name ") + entity->text() + kCrLf
                           + QStringLiteral(" and/or Entity Code To entry ") + problem->text(),
                       QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    try {
        BusyCursor busy;
        const DxccCodeCheck::Entity chosen{entity->text(), entity->data(Qt::UserRole).toDouble()};
        // A correction that finds no matching entry is reported, and the list is still rebuilt
        // from a fresh search.
        if (!dxcc_->correct(DxccCodeCheck::countryOf(problem->text()), chosen))
            prompt.message(QStringLiteral("The entry can not be found again: nothing was changed"));
        List1_->clear();
        const auto left = dxcc_->problems(false);
        if (left.isEmpty())
            prompt.message(QStringLiteral("Problem corrected"));
        for (const auto& p : left)
            List1_->addItem(p.entry());
    } catch (const QvError& e) {
        prompt.message(QString::number(int(e.number())) + QStringLiteral(" ") + e.description(), QString(), QMessageBox::Ok,
                       QMessageBox::Warning);
    }
    // The entity list and label are hidden after a No-free pass, whether the correction succeeded
    // or raised an error.
    List2_->hide();
    Label3_->hide();
}

} // namespace qv
