#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace qv {

// Percent-encoding by the program's fixed table: "%" first, then blank, "<", ">",
// "#", "{", "}", "|", "\", "^", "~", "[", "]", "'", ";", "/", "?", ":", "@", "=",
// "&" and "$". Every other character, "+" among them, passes unchanged, so this
// is for texts handed to outside programs, never for a form body.
QString URLEncode(const QString& text);

// Standard Base64 (RFC 4648 alphabet, "=" padding), on one line.
QString EncodeBase64(const QByteArray& bytes);
// The Base64 text of a whole file read in binary; empty when it cannot be read.
QString FileToBase64(const QString& path);

// One application/x-www-form-urlencoded body: every byte of key and value outside
// the unreserved set (letters, digits, "-", ".", "_", "~") is percent-encoded, a
// blank as "%20" and "+" as "%2B", so an "&", "=", "+" or "%" in a password or
// remark reaches the service unchanged. Texts go as UTF-8.
QByteArray formBody(const QList<QPair<QString, QString>>& pairs);

} // namespace qv
