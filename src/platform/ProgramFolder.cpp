/*
 * Finds the program's data folder and paths below it, fills that folder from a shipped seed
 * folder, and turns data into usable file names. root() and seedDir() each take, in order, a value
 * set in this process, an environment variable, then a default. path(), shown() and prepare() all
 * go through findCaseInsensitive, so a folder that already exists with other letter case is reused
 * instead of being made twice. Only prepare() creates anything on disk; the other calls just
 * compute paths.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "quorvane_config.h"

namespace qv {

namespace {

// Function-local statics are built on first use, so an override is ready before anything reads it;
// an empty value means no override is set.
QString& rootOverride()
{
    static QString value;
    return value;
}

QString& seedOverride()
{
    static QString value;
    return value;
}

} // namespace

QString ProgramFolder::root()
{
    if (!rootOverride().isEmpty())
        return rootOverride();
    const QString env = qEnvironmentVariable("QUORVANE_HOME");
    // A relative QUORVANE_HOME is resolved against the working directory at each call: running in
    // /tmp with QUORVANE_HOME=data gives /tmp/data.
    if (!env.isEmpty())
        return QDir::cleanPath(QDir(env).absolutePath());
    return QDir::homePath() + QStringLiteral("/.local/share/Quorvane");
}

void ProgramFolder::setRoot(const QString& path)
{
    // An empty path clears the override, so root() reads the environment again. Any other path is
    // stored absolute, so a later change of working directory does not move the folder.
    rootOverride() = path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

QString ProgramFolder::findCaseInsensitive(const QString& base, const QString& rel)
{
    QString current = base;
    // Backslashes become slashes, and empty parts from doubled or trailing separators are dropped.
    const QStringList parts = QDir::fromNativeSeparators(rel).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString exact = current + QLatin1Char('/') + part;
        // The exact spelling is tried first, so the folder is listed only when that spelling is
        // absent.
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        QString found;
        // Hidden entries are included; when two spellings exist, the first one in the listing
        // wins.
        const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        // A part with no match keeps the caller's spelling. Every part after it is kept as given
        // too, since a folder that does not exist lists nothing. Example: "OUTPUT/x.adi", with
        // only "Output" on disk, gives base/Output/x.adi.
        current += QLatin1Char('/') + (found.isEmpty() ? part : found);
    }
    return current;
}

QString ProgramFolder::path(const QString& rel)
{
    return findCaseInsensitive(root(), rel);
}

QString ProgramFolder::shown(const QString& rel)
{
    return QDir::toNativeSeparators(path(rel));
}

QString ProgramFolder::seedDir()
{
    if (!seedOverride().isEmpty())
        return seedOverride();
    const QString env = qEnvironmentVariable("QUORVANE_SEED");
    if (!env.isEmpty())
        return env;
    // Installed layout: <prefix>/bin/quorvane and <prefix>/share/quorvane.
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!appDir.isEmpty()) {
        const QString installed = QDir::cleanPath(appDir + QStringLiteral("/../share/quorvane"));
        if (QFileInfo::exists(installed))
            return installed;
        const QString built = QDir::cleanPath(appDir + QStringLiteral("/../seed"));
        if (QFileInfo::exists(built))
            return built;
    }
#ifdef QUORVANE_SEED_BUILD_DIR
    // A folder fixed when the program was built; it is the last choice, after the installed and
    // build-tree layouts.
    return QStringLiteral(QUORVANE_SEED_BUILD_DIR);
#else
    return QString();
#endif
}

void ProgramFolder::setSeedDir(const QString& path)
{
    // Stored as given, not made absolute as setRoot does; an empty path clears it.
    seedOverride() = path;
}

bool ProgramFolder::prepare(QString* error)
{
    const QString base = root();
    QDir dir;
    if (!dir.mkpath(base)) {
        if (error)
            *error = QStringLiteral("The program folder %1 cannot be made.").arg(base);
        return false;
    }
    const QString seed = seedDir();
    // A missing seed folder is not an error: prepare() goes straight on to the fixed sub-folders.
    if (!seed.isEmpty() && QFileInfo(seed).isDir()) {
        QDirIterator it(seed, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString src = it.next();
            const QString rel = QDir(seed).relativeFilePath(src);
            // A seed file already present under another letter case counts as present and is
            // skipped.
            const QString target = findCaseInsensitive(base, rel);
            if (QFileInfo::exists(target))
                continue; // never over what the user has
            dir.mkpath(QFileInfo(target).absolutePath());
            if (!QFile::copy(src, target)) {
                if (error)
                    *error = QStringLiteral("%1 cannot be copied into the program folder.").arg(rel);
                return false;
            }
            // A copy keeps the seed's permissions, which may be read-only; owner write is added so
            // the user can change their copy. A failure here is ignored.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        }
    }
    // mkpath succeeds on a folder that exists, and the case-insensitive lookup reuses an existing
    // "logs" instead of making "Logs" beside it.
    for (const char* sub : {"Logs", "Data", "TPL", "Output", "Plugins"}) {
        const QString p = findCaseInsensitive(base, QString::fromLatin1(sub));
        if (!dir.mkpath(p)) {
            if (error)
                *error = QStringLiteral("The folder %1 cannot be made.").arg(p);
            return false;
        }
    }
    return true;
}

QString ProgramFolder::safeFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Only ASCII letters and digits are kept, so accented letters also become "_". Example:
        // "DL1ABC/P" gives "DL1ABC_P", and "a.b c" gives "a_b_c".
        const bool kept = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-'
            || u == u'_';
        out += kept ? c : QLatin1Char('_');
    }
    // An empty name becomes "_", so the caller never gets an empty file name.
    if (out.isEmpty())
        out = QStringLiteral("_");
    return out;
}

} // namespace qv
