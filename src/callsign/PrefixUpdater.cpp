#include "callsign/PrefixUpdater.h"

#include "callsign/PrefixDatabaseFile.h"
#include "callsign/PrefixFiles.h"
#include "callsign/PrefixState.h"
#include "platform/Prompter.h"
#include "platform/db/JetErrors.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"

#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

void logUpdateStep(int step, int number, const QString& description)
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

// A start cut off in the middle of a swap left the live database set aside
// and none in its place: it comes back before anything else looks.
void restoreInterruptedSwap()
{
    const QString live = livePrefixPath();
    const QString previous = live + QStringLiteral(".previous");
    if (!QFileInfo::exists(live) && QFileInfo::exists(previous))
        renamePrefixFileOver(previous, live);
}

} // namespace

void PrefixStartupIntake()
{
    restoreInterruptedSwap();
    if (QFileInfo::exists(pendingReleasePath()))
        PrefixUpdater3();
    else
        prefixState().PrefixDatabaseReady = true;
}

void PrefixUpdater3()
{
    PrefixState& st = prefixState();
    st.PrefixDatabaseReady = false;

    // Phase 1: a missing live database is first made from the template. A start
    // cut off in the middle of a swap left the old one set aside: it comes back.
    restoreInterruptedSwap();
    QString live = livePrefixPath();
    if (!QFileInfo::exists(live)) {
        const QString prepared = QStringLiteral("prefix.mdb file not found ") + QStringLiteral("\r\n")
            + QStringLiteral("REPLACING PREFIX DATABASE");
        if (!QFileInfo::exists(prefixTemplatePath())) {
            prefixState().display.enablePrefixAuto(false);
            show(QStringLiteral("PFX.TPL file Missing, Re-Install Quorvane"));
            return;
        }
        QString error;
        if (!installPrefixTemplate(&error)) {
            show(prepared + errorText(75, error));
            logUpdateStep(36, 75, error);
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
            logUpdateStep(45, number, description);
            return;
        }
        if (QFileInfo::exists(prefixTemplatePath())) {
            const QString prepared = QStringLiteral("Prefix Database error - Attempting repair ")
                + QString::number(number) + QStringLiteral("  ") + description;
            installPrefixTemplate();
            show(prepared + errorText(number, description));
            logUpdateStep(45, number, description);
        } else {
            show(QStringLiteral("Unable to update Prefix database") + QStringLiteral("\r\n")
                 + QStringLiteral("PFX.TPL FILE IS MISSING - RE-INSTALL QUORVANE"));
            prefixState().display.enablePrefixAuto(false);
            logUpdateStep(46, number, description);
        }
        return;
    }

    const QString release = pendingReleasePath();
    if (!QFileInfo::exists(release)) {
        logUpdateStep(10, JetError::VbFileNotFound, QStringLiteral("PrefixData.tpl file not found"));
        return;
    }

    // From here on the live database is good: whatever becomes of the release,
    // the program may open it without waiting out the ready flag's time limit.
    auto reject = [&](const QString& why, int errorNumber, const QString& errorDescription) {
        // Set aside once, so the same bad file is neither tried nor reported at
        // every start; it stays next to the database for a look.
        const QString aside = movePrefixFileAside(release, QStringLiteral("rejected"));
        show(QStringLiteral("The prefix update PrefixData.tpl ") + why + QStringLiteral(" and was not taken in: ")
             + errorText(errorNumber, errorDescription)
             + (aside.isEmpty() ? QString() : QStringLiteral("\r\nIt was set aside as ") + QFileInfo(aside).fileName()));
        ErrorLog(QStringLiteral("Sub_PrefixUpdater3 check"), errorNumber, errorDescription);
        st.PrefixDatabaseReady = true;
    };

    // The release is untrusted until it passed the same check, and it must hold
    // prefixes, calls and its release number: a well-formed but empty file
    // would otherwise wipe the live database.
    if (!checkPrefixDatabaseFile(release, &number, &description)
        || !checkPrefixReleaseContent(release, &number, &description)) {
        reject(QStringLiteral("is damaged"), number, description);
        return;
    }

    // The live file is renamed out of the way, not deleted, until the release
    // has opened in its place; any failure puts it back.
    const QString previous = live + QStringLiteral(".previous");
    QFile::remove(previous); // left by a start that was cut off after its swap
    QString error;
    if (!renamePrefixFileOver(live, previous, &error)) {
        show(QStringLiteral("The prefix update could not replace the prefix database: ") + error);
        ErrorLog(QStringLiteral("Sub_PrefixUpdater3 swap"), 75, error);
        st.PrefixDatabaseReady = true;
        return;
    }
    if (!renamePrefixFileOver(release, live, &error)) {
        renamePrefixFileOver(previous, live);
        show(QStringLiteral("The prefix update could not replace the prefix database: ") + error);
        ErrorLog(QStringLiteral("Sub_PrefixUpdater3 swap"), 75, error);
        st.PrefixDatabaseReady = true;
        return;
    }
    const bool opens = ErrorTrap(QStringLiteral("Sub_PrefixUpdater3 open")).run([&] {
        const PrefixDatabaseContent content = readPrefixDatabase(live);
        if (content.records.empty())
            throw QvError(JetError::UnrecognizedFormat, QStringLiteral("The new prefix database holds no records."));
    });
    if (!opens) {
        // Back to the old file; the release goes aside like any rejected one.
        renamePrefixFileOver(live, release);
        renamePrefixFileOver(previous, live);
        reject(QStringLiteral("does not open"), JetError::UnrecognizedFormat,
               QStringLiteral("The new prefix database could not be read."));
        return;
    }
    QFile::remove(previous);
    st.PrefixDatabaseReady = true;
    if (st.display.setSplashInfo)
        st.display.setSplashInfo(QStringLiteral("UPDATED PREFIX DATABASE"));
}

} // namespace qv
