#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

// Windows-1252, the 8-bit code page of the settings file, the text logs and the
// exchange files. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so every byte
// sequence survives a decode and encode unchanged. A character outside the code
// page is written as "?".
QString fromCp1252(const QByteArray& bytes);
QByteArray toCp1252(const QString& text);

// bytes without a leading UTF-8 byte-order mark, which some editors add to a
// file they save; left in place it would spoil the first line of the file.
QByteArray withoutByteOrderMark(const QByteArray& bytes);

} // namespace qv
