/*
 * Answers whether files exist for paths written in a Windows style, on a system without drive
 * letters. FileExists splits the path at its last separator and picks the folder, either absolute
 * or under the program folder. It then matches the name part as a case-insensitive wildcard
 * against that folder's list of plain files. DriveHasFiles checks a mount-point folder directly.
 */
#include "convert/SystemFiles.h"

#include "platform/ProgramFolder.h"
#include "settings/ErrorTrap.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace qv {

namespace {

// A letter followed by a colon, as in "E:\log.adi" or "c:"; FileExists treats such a path as
// naming nothing.
bool isDrivePath(const QString& path)
{
    return path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter();
}

// "*" and "?" as the file system's wildcards, every other character literal,
// without regard to case.
QRegularExpression wildcardName(const QString& name)
{
    // Example: "LOG?.*" becomes escaped "LOG", ".", an escaped ".", then ".*". Anchoring makes the
    // whole file name match.
    QString rx;
    for (const QChar c : name) {
        if (c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx), QRegularExpression::CaseInsensitiveOption);
}

// QDir::Files without QDir::Hidden lists only non-hidden plain files, so folders never match.
bool folderHoldsMatchingFile(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    const QRegularExpression rx = wildcardName(name);
    const QStringList files = dir.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& f : files) {
        if (rx.match(f).hasMatch())
            return true;
    }
    return false;
}

} // namespace

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    bool found = false;
    ErrorTrap trap(QStringLiteral("Func_FileExists"));
    // On any early return inside the trap, found stays false.
    trap.run([&] {
        if (isDrivePath(path))
            return;
        QString p = path;
        // Both separators now split the same way. The leading "/" test below still uses the
        // original path, so "\x" is not absolute.
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QString folder;
        QString name;
        const int slash = p.lastIndexOf(QLatin1Char('/'));
        name = slash < 0 ? p : p.mid(slash + 1);
        if (name.isEmpty())
            return;
        // Only "/" starts an absolute path: "\x" and "\\server\x" stay relative.
        if (path.startsWith(QLatin1Char('/'))) {
            // For "/log.adi" the slash is at index 0, so the folder is "/".
            folder = slash <= 0 ? QStringLiteral("/") : p.left(slash);
        } else {
            // "\\server\x" and "\x" also count as relative to the program folder.
            QString rel = slash < 0 ? QString() : p.left(slash);
            // For "\\server\x": p is "//server/x", rel "//server" becomes "server", which is
            // looked up under the program folder.
            while (rel.startsWith(QLatin1Char('/')))
                rel.remove(0, 1);
            folder = rel.isEmpty() ? ProgramFolder::root() : ProgramFolder::path(rel);
        }
        found = folderHoldsMatchingFile(folder, name);
    });
    return found;
}

bool DriveHasFiles(const QString& drive)
{
    // Only absolute paths starting with "/" are listed; any other text ends in false.
    if (QDir::isAbsolutePath(drive) && drive.startsWith(QLatin1Char('/'))) {
        const QDir dir(drive);
        return dir.exists() && !dir.entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
    }
    QString root = drive;
    if (!root.endsWith(QLatin1Char('\\')))
        root += QLatin1Char('\\');
    if (root.size() != 3)
        return false;
    // A drive letter: no such drives on this system.
    return false;
}

} // namespace qv
