#include "callsign/PrefixUpdater.h"

#include "callsign/PrefixDatabaseFile.h"
#include "callsign/PrefixFiles.h"
#include "callsign/PrefixState.h"
#include "platform/Prompter.h"
#include "platform/db/JetErrors.h"
#include "settings/ErrorLog.h"

#include <QFileInfo>

namespace qv {

namespace {

std::function<bool(const QString&, const QString&, QString*)>& swapRename()
{
    static std::function<bool(const QString&, const QString&, QString*)> fn;
    return fn;
}

void enablePrefixAuto(bool on)
{
    CountryDisplay& d = prefixState().display;
    if (d.setPrefixAutoEnabled)
        d.setPrefixAutoEnabled(on);
}

void logStep(int step, int number, const QString& description)
{
    if (number > 0 && ErrorLoggingOn())
        ErrorLog(QStringLiteral("Sub_PrefixUpdater3 %1/0").arg(step), number, description);
}

QString errorText(int number, const QString& description)
{
    return QString::number(number) + QLatin1Char(' ') + description;
}

void show(const QString& text)
{
    Prompter::instance().message(text);
}

} // namespace

void setPrefixSwapRename(std::function<bool(const QString&, const QString&, QString*)> rename)
{
    swapRename() = std::move(rename);
}

void PrefixStartupIntake()
{
    if (QFileInfo::exists(pendingReleasePath()))
        PrefixUpdater3();
    else
        prefixState().PrefixDatabaseReady = true;
}

void PrefixUpdater3()
{
    PrefixState& st = prefixState();
    st.PrefixDatabaseReady = false;

    // Phase 1: a missing live database is first made from the template.
    QString live = livePrefixPath();
    if (!QFileInfo::exists(live)) {
        const QString prepared = QStringLiteral("prefix.mdb file not found ") + QStringLiteral("\r\n")
            + QStringLiteral("REPLACING PREFIX DATABASE");
        if (!QFileInfo::exists(prefixTemplatePath())) {
            enablePrefixAuto(false);
            show(QStringLiteral("PFX.TPL file Missing, Re-Install Quorvane"));
            return;
        }
        QString error;
        if (!installPrefixTemplate(&error)) {
            show(prepared + errorText(75, error));
            logStep(36, 75, error);
            return;
        }
        live = livePrefixPath();
    }

    // Phase 2: the live database must be readable before anything is swapped.
    int number = 0;
    QString description;
    if (!checkPrefixDatabaseFile(live, &number, &description, false)) {
        // Kept for inspection, never deleted; the release stays for the next start.
        const QString aside = movePrefixFileAside(live);
        if (aside.isEmpty()) {
            show(QStringLiteral("Prefix Database error - Attempting repair ") + QString::number(number)
                 + QStringLiteral("  ") + description + errorText(number, description));
            logStep(45, number, description);
            return;
        }
        if (QFileInfo::exists(prefixTemplatePath())) {
            const QString prepared = QStringLiteral("Prefix Database error - Attempting repair ")
                + QString::number(number) + QStringLiteral("  ") + description;
            installPrefixTemplate();
            show(prepared + errorText(number, description));
            logStep(45, number, description);
        } else {
            show(QStringLiteral("Unable to update Prefix database") + QStringLiteral("\r\n")
                 + QStringLiteral("PFX.TPL FILE IS MISSING - RE-INSTALL QUORVANE"));
            enablePrefixAuto(false);
            logStep(46, number, description);
        }
        return;
    }

    const QString release = pendingReleasePath();
    if (!QFileInfo::exists(release)) {
        logStep(10, JetError::VbFileNotFound, QStringLiteral("PrefixData.tpl file not found"));
        return;
    }

    // The release is untrusted until it passed the same check.
    if (!checkPrefixDatabaseFile(release, &number, &description)) {
        show(QStringLiteral("The prefix update PrefixData.tpl is damaged and was not taken in: ")
             + errorText(number, description));
        ErrorLog(QStringLiteral("Sub_PrefixUpdater3 check"), number, description);
        return;
    }
    QString error;
    const bool swapped = swapRename() ? swapRename()(release, live, &error)
                                      : renamePrefixFileOver(release, live, &error);
    if (!swapped) {
        show(QStringLiteral("The prefix update could not replace the prefix database: ") + error);
        ErrorLog(QStringLiteral("Sub_PrefixUpdater3 swap"), 75, error);
        return;
    }
    st.PrefixDatabaseReady = true;
    if (st.display.setSplashInfo)
        st.display.setSplashInfo(QStringLiteral("UPDATED PREFIX DATABASE"));
}

} // namespace qv
