/*
 * Gathers facts about the running system: the version text, host and user names, screen count,
 * installed fonts, and one registry value answered from the PATH. The functions share no state and
 * may be called in any order. GetMachineName throws on failure.
 */
#include "convert/SystemInfo.h"

#include "convert/LikePattern.h"
#include "settings/ErrorTrap.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>

#include "quorvane_config.h"

#include <array>
#include <cerrno>
#include <pwd.h>
#include <unistd.h>

namespace qv {


// Example: (2, 5, 0, true) gives "2.5", since the revision is added only when it is above 0.
QString formatProgramVersion(int major, int minor, int revision, bool withRevision)
{
    QString v = QString::number(major) + QLatin1Char('.') + QString::number(minor);
    if (withRevision && revision > 0)
        v += QLatin1Char('.') + QString::number(revision);
    return v;
}

QString GetProgramVersion(bool withRevision)
{
    return formatProgramVersion(QUORVANE_VERSION_MAJOR, QUORVANE_VERSION_MINOR, QUORVANE_VERSION_PATCH, withRevision);
}

QString GetMachineName()
{
    // Zero-filled, and one byte less than its size is passed, so the last byte stays NUL even if
    // the name is cut short.
    std::array<char, 256> buf{};
    if (::gethostname(buf.data(), buf.size() - 1) != 0) {
        // errno is read at once, before building the message could change it.
        const int code = errno;
        throw QvError(code, QStringLiteral("A system call returned an error code of ") + QString::number(code));
    }
    return QString::fromLocal8Bit(buf.data()); // up to the first NUL
}

QString GetUserName()
{
    // The effective user's password entry; the USER environment variable is used when there is
    // none.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

int CountMonitors()
{
    return static_cast<int>(QGuiApplication::screens().size());
}

bool PrinterHasFont(const QString& pattern)
{
    if (pattern.isEmpty())
        return false;
    const QStringList families = QFontDatabase::families();
    // Matches a trailing " [Foundry]" suffix; being static, it is built only once.
    static const QRegularExpression foundry(QStringLiteral(" \\[[^\\]]*\\]$"));
    for (const QString& family : families) {
        // A family offered by several foundries is listed as "Name [Foundry]".
        QString plain = family;
        plain.remove(foundry);
        // Both forms are tested, so "Sans [X]" matches the pattern "Sans" as well as "*[X]*".
        if (MatchesLikePattern(family, pattern) || MatchesLikePattern(plain, pattern))
            return true;
    }
    return false;
}

QVariant ReadRegistryValue(qint64 rootKey, const QString& subKey, const QString& valueName)
{
    QString key = subKey;
    key.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Answers one root, key and value name only, ignoring case after "/" becomes "\". Anything
    // else gives an invalid QVariant.
    if (rootKey != HKEY_LOCAL_MACHINE_ROOT || key.compare(QLatin1String("SOFTWARE\\TrustedQSL"), Qt::CaseInsensitive) != 0
        || valueName.compare(QLatin1String("InstallPath"), Qt::CaseInsensitive) != 0)
        return QVariant();
    const QString tqsl = QStandardPaths::findExecutable(QStringLiteral("tqsl"));
    if (tqsl.isEmpty())
        return QVariant();
    // The executable's folder with "/" appended.
    return QVariant(QFileInfo(tqsl).absolutePath() + QLatin1Char('/'));
}

} // namespace qv
