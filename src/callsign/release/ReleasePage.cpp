/*
 * Publishes a numbered prefix release. publishRelease checks the release number and makes the
 * publish folder. It replaces any PrefixData.tpl there with a copy of the working copy, then has
 * updateHTMFile rewrite the release and date tags of update.htm in the page folder. updateHTMFile
 * reads the whole page, strips every line break, reads the old tag values and swaps each whole old
 * tag for one holding the new value. It then writes the text back through QSaveFile as one line
 * ended by CR LF. Failures come back as flags and failure text in the result.
 */
#include "callsign/release/ReleasePage.h"

#include "convert/XmlTag.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"
#include "platform/LineEnds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qv {

bool updateHTMFile(const QString& page, const QString& releaseNr, const QString& date, QString* fileLocation)
{
    QFile in(page);
    if (!in.open(QIODevice::ReadOnly)) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmUpdatePrefix_sub_UpdateHTMFile"), 53, in.errorString());
        return false;
    }
    // The lines joined with nothing between them.
    QString text = QString::fromUtf8(in.readAll());
    in.close();
    // Removing CR and LF joins the lines, so the whole-tag search text below still matches where
    // the page broke a tag across lines; the page is written back as this single line.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    const QString oldRelease = XMLParseTag(QStringLiteral("PREFIX_RELEASE"), text);
    const QString oldDate = XMLParseTag(QStringLiteral("PREFIX_UPDATED"), text);
    if (fileLocation)
        *fileLocation = XMLParseTag(QStringLiteral("PREFIX_FILE_LOCATION"), text);
    // The old value is matched inside its full tag, case-insensitively, so only that tag changes:
    // <PREFIX_RELEASE>57</PREFIX_RELEASE> becomes <PREFIX_RELEASE>58</PREFIX_RELEASE> for release
    // "58". Every identical copy of the old tag is replaced.
    text.replace(QStringLiteral("<PREFIX_RELEASE>") + oldRelease + QStringLiteral("</PREFIX_RELEASE>"),
                 QStringLiteral("<PREFIX_RELEASE>") + releaseNr + QStringLiteral("</PREFIX_RELEASE>"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("<PREFIX_UPDATED>") + oldDate + QStringLiteral("</PREFIX_UPDATED>"),
                 QStringLiteral("<PREFIX_UPDATED>") + date + QStringLiteral("</PREFIX_UPDATED>"), Qt::CaseInsensitive);
    // QSaveFile writes to a temporary file and replaces the page only on commit, so a failed write
    // leaves the old page in place.
    QSaveFile out(page);
    if (!out.open(QIODevice::WriteOnly) || out.write((text + kCrLf).toUtf8()) < 0 || !out.commit()) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmUpdatePrefix_sub_UpdateHTMFile"), 75, out.errorString());
        return false;
    }
    // Every published page is recorded.
    ErrorLog(QStringLiteral("frmUpdatePrefixUpdateHTMFile updated file= ") + page, 0, QString());
    return true;
}

PublishResult publishRelease(const QString& releaseNr, const QString& date, const QString& workingCopy,
                             const QString& publishFolder, const QString& pageFolder)
{
    PublishResult r;
    // toInt gives 0 for text that is not a number, so an empty box, "abc" and "0" are all refused,
    // while " 058 " trims and parses to 58.
    if (releaseNr.trimmed().toInt() < 1) {
        r.failure = kCrLf + QStringLiteral("Error in Release Number (<1)");
        return r;
    }
    if (!QDir().mkpath(publishFolder)) {
        r.failure = kCrLf + QStringLiteral("Unable to create folder ") + QDir::toNativeSeparators(publishFolder);
        return r;
    }
    const QString copy = QDir(publishFolder).filePath(QStringLiteral("PrefixData.tpl"));
    for (const QString& old : QDir(publishFolder).entryList({QStringLiteral("PrefixData.tpl")}, QDir::Files))
        QFile::remove(QDir(publishFolder).filePath(old));
    // A failed copy is only reported through copied; the page is still looked for and updated
    // below.
    r.copied = Database::copyFile(workingCopy, copy);
    const QString page = QDir(pageFolder).filePath(QStringLiteral("update.htm"));
    // A missing page is checked only after the copy, so the release file can be in place even when
    // this fails.
    if (!QFileInfo(page).isFile()) {
        r.failure = QStringLiteral("'update.htm' file missing from folder ") + QDir::toNativeSeparators(pageFolder);
        return r;
    }
    r.pageUpdated = updateHTMFile(page, releaseNr.trimmed(), date.trimmed(), &r.fileLocation);
    if (!r.pageUpdated)
        r.failure = kCrLf + QStringLiteral("Error updating 'update.htm' file");
    return r;
}

} // namespace qv
