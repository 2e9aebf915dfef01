#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The member lists of the Data folder: the FISTS list (FISTS.LST) and up to two
// further text lists (M1, M2), searched for a callsign on every Enter.
struct MemberListFiles {
    QString list1, list2;   // file names without folder; empty when none
};

// The member lists among a folder's file names: every "*.txt" but the program's
// own lists; M1 is the first by name, M2 the last (names sorted without regard
// to case, so the choice does not depend on the file system's order).
MemberListFiles memberListFiles(const QStringList& fileNames);

// The menu caption of a list: its file name with every ".txt" removed.
QString memberListCaption(const QString& fileName);

// Searches Data/<list> of the program folder line by line (Windows-1252, the
// byte-order mark's characters dropped) for the first line holding text (any
// case): "<list name up to its first '.'>\r\n<line trimmed>", or empty when the
// file is missing, unreadable or has no such line.
QString SearchList(const QString& list, const QString& text);

// Decodes Windows-1252 bytes (the code page the lists are written in).
QString fromWindows1252(const QByteArray& bytes);

} // namespace qv
