/*
 * Gives the paths of the prefix database's files in the program folder and moves those files. A
 * damaged file is renamed aside with a UTC time stamp, one file replaces another through the C
 * library's rename, and the template becomes the live database by way of a copy.
 * installPrefixTemplate only fills a gap: it refuses when the live file exists.
 */
#include "callsign/PrefixFiles.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qv {

QString livePrefixPath()
{
    return ProgramFolder::path(QStringLiteral("Data/Prefix.MDB"));
}

QString pendingReleasePath()
{
    return ProgramFolder::path(QStringLiteral("Data/PrefixData.tpl"));
}

QString prefixTemplatePath()
{
    return ProgramFolder::path(QStringLiteral("TPL/PFX.TPL"));
}

QString movePrefixFileAside(const QString& path, const QString& why)
{
    // The stamp runs to the second; a second move within the same second gets "-2" added, then
    // "-3", and so on.
    const QString stamp = Clock::nowUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString head = path + QLatin1Char('.') + why + QLatin1Char('-') + stamp;
    QString target = head;
    for (int i = 2; QFileInfo::exists(target); ++i)
        target = head + QLatin1Char('-') + QString::number(i);
    // Empty on failure, so callers test isEmpty() rather than the file system.
    return QFile::rename(path, target) ? target : QString();
}

bool renamePrefixFileOver(const QString& from, const QString& to, QString* error)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    // std::rename is used because QFile::rename will not replace an existing target; errno is read
    // before anything else can change it.
    if (std::rename(a.constData(), b.constData()) == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool installPrefixTemplate(QString* error)
{
    const QString tpl = prefixTemplatePath();
    if (!QFileInfo::exists(tpl)) {
        if (error)
            *error = QStringLiteral("The template %1 is missing.").arg(tpl);
        return false;
    }
    const QString live = livePrefixPath();
    if (QFileInfo::exists(live)) {
        if (error)
            *error = QStringLiteral("%1 is in the way.").arg(live);
        return false;
    }
    QDir().mkpath(QFileInfo(live).absolutePath());
    const QString copy = ProgramFolder::path(QStringLiteral("Data/PFX.TPL"));
    if (QFileInfo::exists(copy))
        QFile::remove(copy); // a transient copy left by an interrupted start
    // The copy takes a temporary name first, so a half-finished copy never carries the live name.
    if (!QFile::copy(tpl, copy)) {
        if (error)
            *error = QStringLiteral("The template cannot be copied to %1.").arg(copy);
        return false;
    }
    // QFile::copy keeps the template's permissions; owner write is added so a read-only template
    // still gives a writable database.
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    const QString target = QFileInfo(live).absolutePath() + QStringLiteral("/Prefix.MDB");
    if (!QFile::rename(copy, target)) {
        // The copy is removed so a failed install leaves nothing behind but the template.
        QFile::remove(copy);
        if (error)
            *error = QStringLiteral("%1 cannot be renamed to %2.").arg(copy, target);
        return false;
    }
    return true;
}

} // namespace qv
