#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

// The system's 8-bit code page (Windows-1252), in which the settings file, the
// text logs and ADIF files are written. A character the code page lacks becomes
// "?", so every character is exactly one byte.
QByteArray EncodeCp1252(const QString& text);
QString DecodeCp1252(const QByteArray& bytes);
// The number of bytes the text takes in Windows-1252 (ADIF field lengths).
qsizetype Cp1252Length(const QString& text);

} // namespace qv
