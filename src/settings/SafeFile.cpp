/*
 * Writes files for the settings code and reports failures as a FileFailure rather than throwing.
 * writeFileReplacing puts the bytes in a temporary file beside the resolved target, forces them to
 * disk, gives the file the old permissions, renames it over the target and syncs the folder.
 * writeExportReplacing adds wording for the operator and error 61 on top of that, and appendToFile
 * extends a file in place. failureOf and diskRefusalWords build the number, description and plain
 * words from errno, the QFile error and the disk's state.
 */
#include "settings/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace qv {

namespace {

// What the disk itself says about a refused write: full, mounted read-only,
// or a folder this process may not write; read at the moment of the failure,
// before the temporary file is removed again.
QString diskRefusalWords(const QString& folder, int err)
{
    struct statvfs st {};
    // When statvfs fails, known is false and only errno decides.
    const bool known = ::statvfs(QFile::encodeName(folder).constData(), &st) == 0;
    // Read-only is tested first, so ENOSPC on a disk mounted read-only still gives "Read-only
    // disk".
    if (err == EROFS || (known && (st.f_flag & ST_RDONLY)))
        return QStringLiteral("Read-only disk");
    if (err == ENOSPC || err == EDQUOT || (known && (st.f_bavail == 0 || st.f_favail == 0)))
        return QStringLiteral("Disk full");
    if (err == EACCES || err == EPERM)
        return QStringLiteral("Read-only folder");
    return {};
}

FileFailure failureOf(const QFile& file, const QString& what)
{
    // errno is taken before any other call can overwrite it.
    const int err = errno;
    FileFailure f;
    f.plain = diskRefusalWords(QFileInfo(file.fileName()).absolutePath(), err);
    const QFileInfo info(file.fileName());
    // Permission error gives 70, a missing folder gives 76, and anything else gives 75.
    if (file.error() == QFileDevice::PermissionsError) {
        f.number = 70;
        f.description = QStringLiteral("Permission denied");
    } else if (!info.absoluteDir().exists()) {
        f.number = 76;
        f.description = QStringLiteral("Path not found");
    } else {
        f.number = 75;
        f.description = QStringLiteral("Path/File access error");
    }
    f.description += QStringLiteral(": ") + what + QStringLiteral(" ") + QDir::toNativeSeparators(file.fileName());
    if (!file.errorString().isEmpty())
        f.description += QStringLiteral(" (") + file.errorString() + QLatin1Char(')');
    return f;
}

void setFailure(FileFailure* out, const FileFailure& f)
{
    if (out)
        *out = f;
}

QString resolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    // Following the link keeps the temporary file beside the real file, so the rename stays within
    // one folder.
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            return target;
    }
    return path;
}

// Makes a finished rename durable; a folder that cannot be synced is no failure
// of the save itself.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString replacementTempPath(const QString& path)
{
    return resolvedTarget(path) + QStringLiteral(".tmp");
}

bool writeFileReplacing(const QString& path, const QByteArray& bytes, FileFailure* failure)
{
    const QString target = resolvedTarget(path);
    const QString tempPath = target + QStringLiteral(".tmp");
    const QFileInfo targetInfo(target);
    // The number is forced to 75 whatever failureOf picked for the folder.
    if (targetInfo.isDir()) {
        QFile t(target);
        FileFailure f = failureOf(t, QStringLiteral("a folder stands at"));
        f.number = 75;
        setFailure(failure, f);
        return false;
    }
    // A file made read-only on purpose is not replaced behind the operator's back:
    // the rename below would do it whatever the file's own permissions say.
    if (targetInfo.exists() && (!targetInfo.isWritable() || !(targetInfo.permissions() & QFile::WriteOwner))) {
        FileFailure f;
        f.number = 70;
        f.description = QStringLiteral("Permission denied: ") + QDir::toNativeSeparators(target)
            + QStringLiteral(" is read-only and is not replaced");
        setFailure(failure, f);
        return false;
    }

    QFile temp(tempPath);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setFailure(failure, failureOf(temp, QStringLiteral("cannot create")));
        return false;
    }
    // The calls run in order and stop at the first one that fails; all three must succeed before
    // the rename, so the bytes are on disk first.
    const bool written = temp.write(bytes) == bytes.size() && temp.flush() && ::fsync(temp.handle()) == 0;
    if (!written) {
        const FileFailure f = failureOf(temp, QStringLiteral("cannot write"));
        temp.close();
        temp.remove();
        setFailure(failure, f);
        return false;
    }
    temp.close();
    // The replacement keeps the old file's permissions; a new file keeps those it was created
    // with.
    if (targetInfo.exists())
        QFile::setPermissions(tempPath, QFile::permissions(target));

    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData()) != 0) {
        // Building the QFile may change errno, so it is saved and restored for failureOf, which
        // reads it.
        const int err = errno;
        QFile t(target);
        errno = err;
        FileFailure f = failureOf(t, QStringLiteral("cannot replace"));
        f.description += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
        if (err == EACCES || err == EPERM) {
            f.number = 70;
        }
        QFile::remove(tempPath);
        setFailure(failure, f);
        return false;
    }
    // The folder is synced only after a successful rename.
    syncFolder(targetInfo.absolutePath());
    return true;
}

bool writeExportReplacing(const QString& path, const QByteArray& bytes, FileFailure* failure)
{
    // The result of mkpath is ignored; a folder that cannot be made shows up as the write's own
    // failure.
    QDir().mkpath(QFileInfo(path).absolutePath());
    FileFailure f;
    if (writeFileReplacing(path, bytes, &f))
        return true;
    // No disk wording with a permission refusal gives "Read-only file".
    if (f.plain.isEmpty() && f.number == 70)
        f.plain = QStringLiteral("Read-only file");
    // For example, plain "Disk full" with number 75 becomes 61, and the description becomes "Disk
    // full - Path/File access error: cannot write …".
    if (f.plain == QLatin1String("Disk full"))
        f.number = 61;
    if (!f.plain.isEmpty())
        f.description = f.plain + QStringLiteral(" - ") + f.description;
    // The path exists here only as the old file, because a failed write never replaces it.
    if (QFileInfo::exists(path))
        f.description += QStringLiteral(" (the old file is kept)");
    setFailure(failure, f);
    return false;
}

bool appendToFile(const QString& path, const QByteArray& bytes, FileFailure* failure)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        setFailure(failure, failureOf(f, QStringLiteral("cannot open")));
        return false;
    }
    // A short write returns false, but any bytes already written stay appended.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        setFailure(failure, failureOf(f, QStringLiteral("cannot write")));
        return false;
    }
    f.close();
    return true;
}

} // namespace qv
