/*
 * Copies files by writing each copy under target + ".part" through Database::copyFile and then
 * renaming it over the target. Unless silent, the operator is asked before an existing target is
 * replaced. Every failure passes through fail, which keeps the message and errno in error_ and
 * systemError_ (both cleared at the start of each copyFile) and writes them to the error log.
 * copyAllInto runs copyInto once per source while showing a progress dialog held in progress_;
 * aborted polls that dialog between files, and the dialog exists only while copyAllInto runs.
 */
#include "logdb/FileCopier.h"

#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"
#include "platform/LineEnds.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTemporaryFile>

#include <cerrno>

namespace qv {

FileCopier::FileCopier(QString title, QString errorLabel, bool silent, QWidget* owner)
    : title_(std::move(title)), label_(std::move(errorLabel)), silent_(silent), owner_(owner)
{
}

FileCopier::~FileCopier() = default;

FileCopier::Result FileCopier::copyInto(const QString& source, const QString& folder)
{
    return copyFile(source, QDir(folder).filePath(QFileInfo(source).fileName()));
}

FileCopier::Result FileCopier::copyFile(const QString& source, const QString& target)
{
    error_.clear();
    systemError_ = 0;
    // A silent copier replaces an existing target without asking.
    if (QFileInfo::exists(target) && !silent_
        && Prompter::instance().message(QDir::toNativeSeparators(target) + kCr + QStringLiteral("already exists. Replace it?"),
                                        title_, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes)
        return Result::Declined;
    const QString staged = target + QStringLiteral(".part");
    // A ".part" file left by an earlier copy that did not finish is removed before the new copy is
    // written.
    QFile::remove(staged);
    // errno is cleared so that the number reported is whatever the failed file check set, or 0 if
    // it set nothing.
    errno = 0;
    if (!QFileInfo(source).isFile()) {
        const int number = errno;
        const QString shown = QDir::toNativeSeparators(source);
        fail(shown + QStringLiteral(": ") + QStringLiteral("%1 not found").arg(shown), number);
        return Result::Failed;
    }
    // A folder that takes no file is named with the system's reason, not
    // with whatever the copy of the first file makes of it.
    int refusedWith = 0;
    // The folder is probed before any data is copied, so its own refusal is what gets reported.
    if (const QString refused = refusal(QFileInfo(target).absolutePath(), &refusedWith); !refused.isEmpty()) {
        fail(refused, refusedWith);
        return Result::Failed;
    }
    QString why;
    bool ok = Database::copyFile(source, staged, &why);
    if (ok) {
        // A log left beside an earlier copy would be replayed into this one.
        Database::removeSideFiles(target);
        ok = QFile::rename(staged, target);
        if (!ok) {
            // rename() does not replace on every file system: take the old one away first.
            const QString old = target + QStringLiteral(".old");
            QFile::remove(old);
            ok = QFile::rename(target, old) && QFile::rename(staged, target);
            if (ok)
                QFile::remove(old);
            else if (QFileInfo::exists(old) && !QFileInfo::exists(target))
                QFile::rename(old, target);
        }
        if (!ok)
            why = QStringLiteral("%1 cannot be replaced").arg(QDir::toNativeSeparators(target));
    }
    if (!ok) {
        // errno is read before QFile::remove, which could change it.
        const int number = errno;
        QFile::remove(staged);
        fail(QDir::toNativeSeparators(source) + QStringLiteral(": ") + why, number);
        return Result::Failed;
    }
    return Result::Copied;
}

void FileCopier::fail(const QString& error, int number)
{
    systemError_ = number;
    error_ = error;
    ErrorLog(label_, 75, error_);
}

QString FileCopier::folderRefusal(const QString& folder)
{
    int number = 0;
    return refusal(folder, &number);
}

QString FileCopier::refusal(const QString& folder, int* number)
{
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QFileInfo(folder).isDir()) {
        *number = ENOTDIR;
        return QStringLiteral("%1 is no folder").arg(shown);
    }
    // A file made and dropped at once: what the folder says to a new file.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".copy-XXXXXX")));
    errno = 0;
    if (probe.open())
        return {};
    *number = errno;
    // When errno was not set, Qt's own error text is used instead.
    return QStringLiteral("%1 cannot be written: %2").arg(shown, *number ? qt_error_string(*number) : probe.errorString());
}

bool FileCopier::aborted()
{
    // With no dialog (a silent copier, or a single file) the copy is never aborted.
    if (!progress_)
        return false;
    // Processing events lets a click on Cancel reach the dialog before it is checked.
    QApplication::processEvents();
    return progress_->wasCanceled();
}

FileCopier::Result FileCopier::copyAllInto(const QStringList& sources, const QString& folder)
{
    Result worst = Result::Copied;
    // With a 500 ms minimum duration, the dialog shows only when the copy runs longer than that.
    if (!silent_ && sources.size() > 1) {
        progress_ = std::make_unique<QProgressDialog>(title_, QStringLiteral("Cancel"), 0, int(sources.size()), owner_);
        progress_->setWindowTitle(title_);
        progress_->setMinimumDuration(500);
        progress_->setValue(0);
    }
    QString firstError;
    for (int i = 0; i < sources.size(); ++i) {
        // The check comes before each file, so a Cancel during a copy stops the run only after
        // that file is done.
        if (aborted()) {
            worst = Result::Aborted;
            break;
        }
        if (progress_)
            progress_->setLabelText(QFileInfo(sources.at(i)).fileName());
        const Result r = copyInto(sources.at(i), folder);
        if (r == Result::Failed) {
            worst = Result::Failed;
            // Each copy overwrites error_; firstError keeps the first failure and is put back at
            // the end.
            if (firstError.isEmpty())
                firstError = error_;
        } else if (r == Result::Declined && worst == Result::Copied) {
            worst = Result::Declined;
        }
        if (progress_)
            progress_->setValue(i + 1);
    }
    progress_.reset();
    if (!firstError.isEmpty())
        error_ = firstError;
    return worst;
}

} // namespace qv
