#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

// A line a cluster node sent: nodes of today send UTF-8 ("café" in a comment),
// older ones a Latin-1 or Windows code page. Bytes that are valid UTF-8 read
// as UTF-8, any other line as Latin-1, so no byte is lost and a comment keeps
// the width the node gave it.
QString nodeLineText(const QByteArray& bytes);
inline QString nodeLineText(const char* data, qsizetype size) { return nodeLineText(QByteArray(data, size)); }

} // namespace qv
