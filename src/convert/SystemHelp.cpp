#include "convert/SystemHelp.h"

#include "convert/SystemLaunch.h"
#include "convert/WebViewer.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"

namespace qv {

namespace {

struct HelpState {
    QString page;
};

HelpState& state()
{
    static HelpState s;
    return s;
}

bool usableBase(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

QString baseAddress()
{
    QString base = GetINIValue(QString::fromLatin1(HelpBaseAddressKey), QString::fromLatin1(HelpBaseAddressSection)).trimmed();
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    if (base.isEmpty() || !usableBase(QUrl(base, QUrl::StrictMode)))
        base = QString::fromLatin1(DefaultHelpBaseAddress);
    return base;
}

} // namespace

QString HelpPage() { return state().page; }
void setHelpPage(const QString& page) { state().page = page; }

QUrl helpAddress(const QString& page)
{
    const QUrl base(baseAddress(), QUrl::StrictMode);
    // The page name is one path segment of the help site: it cannot leave it.
    QString name = page.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name.clear();
    const QByteArray encoded = QUrl::toPercentEncoding(name, "._-~");
    return base.resolved(QUrl(QString::fromLatin1(encoded), QUrl::StrictMode));
}

void getHelp(const QString& page)
{
    ErrorTrap trap(QStringLiteral("Sub_getHelp"));
    trap.run([&] {
        const QString name = page.isEmpty() ? HelpPage() : page;
        const QUrl url = helpAddress(name);
        if (!url.isValid())
            throw QvError(5, QStringLiteral("Invalid procedure call or argument"));
        // The program's own help window when it has one; else the desktop's
        // browser, and the operator is told when none could show it.
        if (showHelpPage(url))
            return;
        if (!OpenWebPage(url))
            throw QvError(5, QStringLiteral("Invalid procedure call or argument"));
    });
}

} // namespace qv
