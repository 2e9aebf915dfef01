/*
 * Opens and runs the manager that compares the log's user award register with the program's
 * template. openUserDatabaseManager checks that the template exists and that the log has a
 * register; if the register is missing, it can rebuild it from the template. Otherwise it hands
 * back a window that lists both files' award tables side by side. Clicks on that window are turned
 * into calls on the UserAwardTables functions: a click on the left list drops a table, and a click
 * on the right list adds or refreshes one. Each call is wrapped in an ErrorTrap, and the lists are
 * re-read after any change to the file.
 */
#include "awards/user/UpdateUserDatabaseWindow.h"

#include "awards/AwardRegister.h"
#include "awards/user/UserAwardTables.h"
#include "entry/EntryContext.h"
#include "logdb/LogLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Say.h"
#include "settings/ErrorTrap.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

namespace qv {

UpdateUserDatabaseWindow* openUserDatabaseManager()
{
    // The file name is matched without regard to case, so a template stored as "user.tpl" is still
    // found.
    const QString tpl = ProgramFolder::findCaseInsensitive(ProgramFolder::path(QStringLiteral("Data")), QStringLiteral("User.TPL"));
    if (!QFileInfo(tpl).isFile()) {
        say(QStringLiteral("Missing file 'User.TPL' from ") + ProgramFolder::shown(QStringLiteral("Data"))
            + QStringLiteral(" folder - Can Not Proceed"));
        return nullptr;
    }
    const QString folder = LogFolderPath(logContext().LogFolderName);
    // An empty path means the log has no register, and that is the case the replacement branch
    // handles.
    QString user = awardRegisterPath(QStringLiteral("USER.MDB"));
    if (user.isEmpty()) {
        if (!saidYes(QStringLiteral("'User.MDB' File is missing, do you wish to replace?"))) {
            say(QStringLiteral("CAN NOT PROCEED - 'User.MDB' File is missing"));
            return nullptr;
        }
        // Copied under its template name first, so a copy cut short never stands as the register.
        const QString staged = folder + QStringLiteral("/User.TPL");
        // Any leftover staged file is removed first, because QFile::copy will not overwrite an
        // existing file.
        QFile::remove(staged);
        // QFile::rename also refuses an existing target. So the rename only succeeds when User.MDB
        // is truly absent, and on any failure the partial staged copy is removed.
        if (!QFile::copy(tpl, staged) || !QFile::rename(staged, folder + QStringLiteral("/User.MDB"))) {
            QFile::remove(staged);
            say(QStringLiteral("Not able to perform task at this time"));
            return nullptr;
        }
        // The owner's write bit is added to whatever permissions the copy ended up with, so the
        // new register can be written.
        QFile::setPermissions(folder + QStringLiteral("/User.MDB"),
                              QFile::permissions(folder + QStringLiteral("/User.MDB")) | QFile::WriteOwner);
        // Creates the Configure table in the new register, with one row for each template table.
        AddUserTables(folder + QStringLiteral("/User.MDB"));
        say(QStringLiteral("Replaced missing User.MDB File"));
        // Nothing opens after a replacement, even a successful one; the user has to choose the
        // menu again to manage the new register.
        return nullptr;
    }
    // The window has no parent, so the caller owns it and shows it.
    return new UpdateUserDatabaseWindow(user, tpl);
}

UpdateUserDatabaseWindow::UpdateUserDatabaseWindow(QString userDbPath, QString templatePath, QWidget* parent)
    : QWidget(parent), userDb_(std::move(userDbPath)), template_(std::move(templatePath))
{
    setObjectName(QStringLiteral("frmUpdateUserDatabase"));
    setWindowTitle(QStringLiteral("Update User Database"));
    auto* grid = new QGridLayout(this);
    auto* l1 = new QLabel(QStringLiteral("Existing"), this);
    l1->setObjectName(QStringLiteral("LabelExisting"));
    auto* l2 = new QLabel(QStringLiteral("New"), this);
    l2->setObjectName(QStringLiteral("LabelNew"));
    existing_ = new QListWidget(this);
    existing_->setObjectName(QStringLiteral("ListTablesExisting"));
    new_ = new QListWidget(this);
    new_->setObjectName(QStringLiteral("ListTablesNew"));
    grid->addWidget(l1, 0, 0);
    grid->addWidget(l2, 0, 1);
    grid->addWidget(existing_, 1, 0);
    grid->addWidget(new_, 1, 1);
    progress_ = new QLabel(QStringLiteral("Click to Add or Edit existing "), this);
    progress_->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(progress_, 2, 0, 1, 2);
    auto* counters = new QGridLayout;
    const char* captions[4] = {"Checking", "Updated", "Added New", "No Change"};
    // Index i of counts_ matches the argument order of setCounts: checked, updated, added,
    // unchanged.
    for (int i = 0; i < 4; ++i) {
        auto* c = new QLabel(QString::fromLatin1(captions[i]), this);
        c->setObjectName(QStringLiteral("LabelCount%1").arg(i));
        counts_[i] = new QLabel(QStringLiteral("0"), this);
        counts_[i]->setObjectName(QStringLiteral("Count%1").arg(i));
        counters->addWidget(c, 0, i);
        counters->addWidget(counts_[i], 1, i);
    }
    grid->addLayout(counters, 3, 0, 1, 2);
    connect(existing_, &QListWidget::itemClicked, this, &UpdateUserDatabaseWindow::existingClicked);
    connect(new_, &QListWidget::itemClicked, this, &UpdateUserDatabaseWindow::newClicked);
    // Runs last, after both lists exist, because fill writes into them.
    fill();
    resize(480, 360);
}

void UpdateUserDatabaseWindow::fill()
{
    ErrorTrap trap(QStringLiteral("frmUpdateUserDatabase_Load"));
    trap.run([&] {
        // Both lists are cleared first so that a reload after a change does not append duplicate
        // entries.
        existing_->clear();
        new_->clear();
        existing_->addItems(userAwardTables(userDb_));
        new_->addItems(userAwardTables(template_));
    });
}

void UpdateUserDatabaseWindow::setCounts(int checked, int updated, int added, int unchanged)
{
    const int v[4] = {checked, updated, added, unchanged};
    for (int i = 0; i < 4; ++i)
        counts_[i]->setText(QString::number(v[i]));
}

void UpdateUserDatabaseWindow::existingClicked(QListWidgetItem* item)
{
    // The counters are zeroed on every click, so figures from an earlier refresh never sit beside
    // a different table's action.
    setCounts(0, 0, 0, 0);
    if (!item || !saidYes(QStringLiteral("Do You Wish To DELETE This TABLE and ALL DATA Contined in it?")))
        return;
    ErrorTrap trap(QStringLiteral("frmUpdateUserDatabase_Load"));
    // The lists are reloaded whether or not the drop worked, so they always show what the file
    // holds.
    if (!trap.run([&] { dropUserTable(userDb_, item->text()); }))
        say(QStringLiteral("Not able to perform task at this time"));
    fill();
}

void UpdateUserDatabaseWindow::newClicked(QListWidgetItem* item)
{
    setCounts(0, 0, 0, 0);
    if (!item)
        return;
    const QString table = item->text();
    bool have = false;
    // The check ignores case: a template table "WAB" counts as present when the log has "wab". A
    // present table is refreshed; an absent one is offered for adding.
    for (int i = 0; i < existing_->count(); ++i)
        have = have || existing_->item(i)->text().compare(table, Qt::CaseInsensitive) == 0;
    ErrorTrap trap(QStringLiteral("frmUpdateUserDatabase_Load"));
    if (!have) {
        if (!saidYes(QStringLiteral("Do you wish to add this table?")))
            return;
        if (!trap.run([&] { addUserTableFromTemplate(userDb_, template_, table); }))
            say(QStringLiteral("Not able to perform task at this time"));
        fill();
        return;
    }
    if (!saidYes(QStringLiteral("Do You wish to Update this Table?")))
        return;
    progress_->setText(QStringLiteral("UPDATING: ") + table + QStringLiteral(" PLEASE WAIT"));
    UserTableRefresh r;
    // If the refresh raises, the progress caption goes back to its idle text and the counters stay
    // at zero.
    if (!trap.run([&] { r = refreshUserTable(userDb_, template_, table); })) {
        progress_->setText(QStringLiteral("Click to Add or Edit existing "));
        say(QStringLiteral("Not able to perform task at this time"));
        return;
    }
    setCounts(r.checked, r.updated, r.added, r.unchanged);
    // Reports "NO CHANGES" only when no row was updated and none was added. For example, r.updated
    // 0 and r.added 0 give "FINISHED CHECKING: WAB - NO CHANGES".
    progress_->setText(r.updated || r.added ? QString(QStringLiteral("FINISHED UPDATING: ") + table)
                                            : QString(QStringLiteral("FINISHED CHECKING: ") + table + QStringLiteral(" - NO CHANGES")));
}

void UpdateUserDatabaseWindow::closeEvent(QCloseEvent* event)
{
    // unloaded is emitted only when the close was accepted, so a refused close leaves listeners
    // untouched.
    QWidget::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv
