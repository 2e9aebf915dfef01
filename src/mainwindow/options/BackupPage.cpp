/*
 * Provides the "Backup Settings" options page. It holds a backup folder box checked by
 * backupFolderFault, a Backup Now button and the read-only name of the open log database. fill
 * reads the folder from the settings' FILENAME section, and refused blocks any folder the check
 * rejects. apply stores the trimmed text before the base page applies its own rows.
 */
#include "mainwindow/options/BackupPage.h"

#include "mainwindow/LogMdi.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {
const QString kBackupKey = QStringLiteral("BackupPath");
const QString kBackupSection = QStringLiteral("FILENAME");

// Refuses the Logs folder, any folder beneath it and the program folder itself, comparing cleaned
// paths without regard to case. A folder such as Logs2 next to Logs passes, because only Logs
// followed by a slash counts as beneath it.
bool insideLogs(const QString& path)
{
    const QString logs = QDir::cleanPath(ProgramFolder::path(QStringLiteral("Logs")));
    const QString p = QDir::cleanPath(path);
    const QString root = QDir::cleanPath(ProgramFolder::root());
    return p.compare(logs, Qt::CaseInsensitive) == 0 || p.startsWith(logs + QLatin1Char('/'), Qt::CaseInsensitive)
        || p.compare(root, Qt::CaseInsensitive) == 0;
}
} // namespace

QString BackupPage::defaultBackupFolder() { return ProgramFolder::path(QStringLiteral("Backup")); }

QString BackupPage::backupFolderFault(const QString& text)
{
    const QString path = text.trimmed();
    if (path.isEmpty())
        return QStringLiteral("Enter the folder the log backups go to");
    // QDir::isAbsolutePath decides, so a path relative to the current folder is refused.
    if (!QDir::isAbsolutePath(path))
        return QStringLiteral("The Back up Path must be a whole folder path, beginning with \"/\"");
    if (insideLogs(path))
        return QStringLiteral(" You are not allowed to backup to ") + path + QStringLiteral(" Folder");
    // The nearest folder that exists must take new files.
    QFileInfo at(path);
    // The loop climbs to the nearest folder that exists; at the root a path equals its parent, so
    // the loop stops there. For /a/b/c with only /a present, /a is the folder checked.
    while (!at.exists() && at.absoluteFilePath() != at.absolutePath())
        at = QFileInfo(at.absolutePath());
    if (at.exists() && !at.isDir())
        return QStringLiteral("The Back up Path ") + path + QStringLiteral(" is a file, not a folder");
    // Whether the path itself exists or not, the folder found above is the one that must be
    // writable.
    if (!at.isWritable())
        return QStringLiteral("The Back up Path ") + path + QStringLiteral(" can not be written (read-only)");
    return {};
}

BackupPage::BackupPage(LogMdi* frame, QWidget* parent)
    : OptionsPage(QStringLiteral("Backup Settings"), frame, parent)
{
    QFormLayout* form = groupForm(QStringLiteral("Back up Path"));
    path_ = new QLineEdit(form->parentWidget());
    path_->setObjectName(QStringLiteral("BACKUPPATHTEXT"));
    form->addRow(path_);
    auto* now = new QPushButton(QStringLiteral("Backup Now"), form->parentWidget());
    now->setObjectName(QStringLiteral("Command10"));
    form->addRow(now);
    connect(now, &QPushButton::clicked, this, &BackupPage::backupNow);
    addRows();
    QFormLayout* db = groupForm(QStringLiteral("Log Database Selected"));
    auto* name = new QLineEdit(db->parentWidget());
    name->setObjectName(QStringLiteral("DBaseNameText"));
    name->setReadOnly(true);
    db->addRow(name);
    body_->addStretch();
}

void BackupPage::fill()
{
    OptionsPage::fill();
    QString path = GetINIValue(kBackupKey, kBackupSection).trimmed();
    // An old drive-letter default, or a folder backups may not go to, shows the program's own.
    if (path.isEmpty() || path.contains(QLatin1Char('\\')) || insideLogs(path))
        path = defaultBackupFolder();
    path_->setText(path);
    // The open database's name comes from the user config; its box is read-only.
    control<QLineEdit>("DBaseNameText")->setText(userConfig().LogDatabaseName);
}

QWidget* BackupPage::refused(QString* why)
{
    const QString fault = backupFolderFault(path_->text());
    if (fault.isEmpty())
        return nullptr;
    *why = fault;
    // Returning the box lets the caller put the focus on it while showing the reason.
    return path_;
}

bool BackupPage::apply(QStringList* failed)
{
    // The folder is stored trimmed, which is the same text backupFolderFault checks.
    SetINIValue(path_->text().trimmed(), kBackupKey, kBackupSection);
    return OptionsPage::apply(failed);
}

void BackupPage::backupNow()
{
    // The backup goes to the folder the box shows, once it is one backups may use.
    QString why;
    if (QWidget* w = refused(&why)) {
        Prompter::instance().message(why, QStringLiteral("BACK UP LOG"), QMessageBox::Ok, QMessageBox::Warning);
        w->setFocus();
        return;
    }
    // The folder is stored before button 9 runs, so the setting matches the folder just checked.
    SetINIValue(path_->text().trimmed(), kBackupKey, kBackupSection);
    // Without a frame the folder is still stored, but no backup is started.
    if (frame_)
        frame_->Toolbar1_ButtonClick(9);
}

} // namespace qv
