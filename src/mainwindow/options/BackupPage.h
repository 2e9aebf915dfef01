#pragma once

#include "mainwindow/options/OptionsPage.h"

namespace qv {

// "Backup Settings": where the log backups go, the backups at shut-down, the
// open log database, auto load and the quit prompt.
class BackupPage : public OptionsPage {
    Q_OBJECT
public:
    explicit BackupPage(LogMdi* frame, QWidget* parent = nullptr);
    void fill() override;
    QWidget* refused(QString* why) override;
    bool apply(QStringList* failed) override;

    // The folder backups go to when none is set, or a refused one was.
    static QString defaultBackupFolder();
    // Why a backup folder cannot be taken (empty when it can).
    static QString backupFolderFault(const QString& path);

private:
    void backupNow();
    QLineEdit* path_;
};

} // namespace qv
