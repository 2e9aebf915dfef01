#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace qv {

// The fixed boundary of the eQSL and Club Log multipart bodies.
inline constexpr const char kMultipartBoundary[] = "9876543210123";

// "multipart/form-data; boundary=" and the boundary.
inline QByteArray multipartContentType() { return QByteArray("multipart/form-data; boundary=").append(kMultipartBoundary); }

// A multipart body of plain form parts: per part a boundary line, the
// Content-Disposition line, an empty line and the value; then CR LF, the closing
// line and an empty line.
QString multipartParts(const QList<QPair<QString, QString>>& parts);

} // namespace qv
