/*
 * Turns a target text into a desktop address and hands it to a replaceable launcher, reporting
 * outcomes as shell-style result codes. desktopTarget is the one gate for all targets: it trims
 * the text, keeps only http/https addresses with a host and local file: addresses, refuses
 * drive-letter text, and resolves any other text as a path under the program folder. ShellOpen,
 * OpenWebPage and shellExecuteCode all reach the desktop through DesktopLauncher::instance().
 * ShellExecuteFile wraps shellExecuteCode and shows a message box for any code of 32 or less.
 */
#include "convert/SystemLaunch.h"

#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace qv {

namespace {

// Holds the launcher in a function-local static, so it exists before first use. instance() and
// install() share it, and it stays empty until one of them fills it.
std::shared_ptr<DesktopLauncher>& installed()
{
    static std::shared_ptr<DesktopLauncher> launcher;
    return launcher;
}

// The shell's answers that the program reports.
constexpr int ShellOk = 33;
// Failure codes are all 32 or less, because ShellExecuteFile counts any code above 32 as success;
// ShellOk must stay above that bound.
constexpr int ShellFileNotFound = 2;
constexpr int ShellPathNotFound = 3;
constexpr int ShellAccessDenied = 5;
constexpr int ShellNoAssociation = 31;

bool hasScheme(const QString& target)
{
    // Two letters or more before ":" so that "E:\x" stays a (drive) path.
    static const QRegularExpression rx(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return rx.match(target).hasMatch();
}

bool isWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Backslashes become slashes first, so "sub\file.txt" is seen as relative and joined to the
// program folder. An absolute path is only normalised, e.g. "/a/b/../c" gives "/a/c".
QString localPath(const QString& target)
{
    QString p = target.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(p))
        return QDir::cleanPath(p);
    return ProgramFolder::path(p);
}

} // namespace

// Creates the system launcher on the first call with nothing installed, and again after
// install(nullptr). The reference stays valid only until the next install() replaces the shared
// pointer.
DesktopLauncher& DesktopLauncher::instance()
{
    auto& l = installed();
    if (!l)
        l = std::make_shared<SystemDesktopLauncher>();
    return *l;
}

void DesktopLauncher::install(std::shared_ptr<DesktopLauncher> launcher)
{
    installed() = std::move(launcher);
}

bool SystemDesktopLauncher::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool SystemDesktopLauncher::startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

std::optional<QUrl> desktopTarget(const QString& target)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (hasScheme(t)) {
        // StrictMode makes a malformed address invalid rather than repaired, and an invalid one is
        // refused.
        const QUrl url(t, QUrl::StrictMode);
        if (!url.isValid())
            return std::nullopt;
        const QString scheme = url.scheme().toLower();
        // A web address with no host, such as "http:foo", falls through to the refusal below.
        if (isWebScheme(scheme) && !url.host().isEmpty())
            return url;
        if (scheme == QLatin1String("file") && url.isLocalFile())
            return url;
        return std::nullopt;
    }
    // Past the scheme check, a ':' as second character can only follow a one-letter drive, as in
    // "E:\x"; it is refused rather than read as a relative path.
    if (t.size() >= 2 && t.at(1) == QLatin1Char(':'))
        return std::nullopt; // a Windows drive: nothing to open here
    // Any other text becomes a file address, e.g. "docs\a.txt" gives the file docs/a.txt in the
    // program folder.
    return QUrl::fromLocalFile(localPath(t));
}

// A local file goes straight to the launcher and a failure is not reported. Web addresses go
// through OpenWebPage, so a browser that cannot start is shown to the operator.
void ShellOpen(QWidget* owner, const QString& target)
{
    Q_UNUSED(owner);
    const auto url = desktopTarget(target);
    if (!url)
        return;
    if (url->isLocalFile())
        DesktopLauncher::instance().openUrl(*url);
    else
        OpenWebPage(*url);
}

bool OpenWebPage(const QUrl& url)
{
    if (DesktopLauncher::instance().openUrl(url))
        return true;
    // The lines are joined with CR. The shown address also drops its fragment and user info, not
    // just its query.
    Prompter::instance().message(QStringLiteral("NO WEB BROWSER") + QChar(13)
                                     + QStringLiteral("No web browser could be started to show") + QChar(13)
                                     + url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                                           .toDisplayString(),
                                 QString(), QMessageBox::Ok, QMessageBox::Warning);
    return false;
}

// Only "open", "explore" or an empty verb are carried out, ignoring case and outer blanks. Any
// other verb gives 31 before the file is looked at.
int shellExecuteCode(const QString& file, const QString& parameters, const QString& verb)
{
    const QString v = verb.trimmed().toLower();
    const bool explore = v == QLatin1String("explore");
    if (!v.isEmpty() && v != QLatin1String("open") && !explore)
        return ShellNoAssociation;

    const auto target = desktopTarget(file);
    if (!target)
        return file.trimmed().isEmpty() ? ShellFileNotFound : ShellNoAssociation;
    if (!target->isLocalFile())
        return DesktopLauncher::instance().openUrl(*target) ? ShellOk : ShellNoAssociation;

    const QString path = target->toLocalFile();
    const QFileInfo info(path);
    if (!info.exists())
        return QFileInfo(info.absolutePath()).isDir() ? ShellFileNotFound : ShellPathNotFound;
    if (explore && !info.isDir())
        return ShellNoAssociation;
    // An executable regular file is started with the parameters split like a command line, e.g. -a
    // "b c" gives the two arguments -a and b c. A failed start is reported as 5.
    if (info.isFile() && info.isExecutable()) {
        return DesktopLauncher::instance().startProgram(info.absoluteFilePath(), QProcess::splitCommand(parameters))
            ? ShellOk : ShellAccessDenied;
    }
    // A file that is neither readable nor executable gives 5 without reaching the launcher.
    if (!info.isReadable())
        return ShellAccessDenied;
    return DesktopLauncher::instance().openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? ShellOk : ShellNoAssociation;
}

bool ShellExecuteFile(const QString& file, const QString& parameters, const QString& verb, int showState)
{
    Q_UNUSED(showState);
    const int code = shellExecuteCode(file, parameters, verb);
    // showState is ignored. Only codes above 32 count as success, which here means ShellOk alone.
    if (code > 32)
        return true;
    Prompter::instance().message(QStringLiteral("ShellExecute failed with error code: ") + QString::number(code),
        QStringLiteral("Error"), QMessageBox::Ok, QMessageBox::Warning);
    return false;
}

} // namespace qv
