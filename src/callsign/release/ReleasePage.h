#pragma once

#include <QString>

namespace qv {

// Publishing a numbered prefix release: the working copy goes into the
// Publish folder, and the page update.htm there gets the new release number
// and date in its tags (the other tags unchanged).
struct PublishResult {
    bool copied = false;      // Publish/PrefixData.tpl made
    bool pageUpdated = false; // update.htm rewritten
    QString fileLocation;     // the page's PREFIX_FILE_LOCATION
    QString failure;          // the failure text, lines starting CR LF; empty on success
};

// releaseNr and date as the manager's boxes hold them ("058", "01/12/2026");
// workingCopy is Data/PrefixData.tpl; pageFolder the folder of update.htm.
PublishResult publishRelease(const QString& releaseNr, const QString& date, const QString& workingCopy,
                             const QString& publishFolder, const QString& pageFolder);

// Rewrites the page's PREFIX_RELEASE and PREFIX_UPDATED tags as one line ended
// by CR LF; false when the page cannot be read or written.
bool updateHTMFile(const QString& page, const QString& releaseNr, const QString& date, QString* fileLocation);

} // namespace qv
