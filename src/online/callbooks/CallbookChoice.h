#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The callbook chosen for the whole program and the folder of the CD-ROM
// callbooks, as [LOGOPTIONS] defaultCallbook and CallbookDrive keep them.

// The six sources in the order the callbook window lists them.
QStringList callbookSources();
bool isOnlineCallbook(const QString& source);
bool isCdCallbook(const QString& source);

// defaultCallbook (HamQTH's online callbook when never chosen; a choice kept
// by an older version under [USER] CallbookSource is taken over).
QString callbookSource();
void setCallbookSource(const QString& source);

// CallbookDrive: the folder the disc is read from, ending in "/".
QString callbookDrive();
void setCallbookDrive(const QString& folder);

// The drive list: "Online", then the folders a disc is mounted on (each
// folder under /media and /mnt, and under /media/<user>), each ending in "/".
// mediaRoots: where to look (tests); empty for /media and /mnt.
QStringList callbookDriveList(const QStringList& mediaRoots = {});
// A typed or chosen folder as the drive text (with "/" at its end), or empty
// when it names no folder that exists.
QString callbookDriveFolder(const QString& text);

// The grid locator a callbook listing names (a line holding "grid" followed by
// a 4- or 6-character locator); empty when none.
QString listingLocator(const QString& listing);

} // namespace qv
