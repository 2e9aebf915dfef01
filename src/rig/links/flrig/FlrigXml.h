#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace qv::rig::flrig {

// "&", "<", ">", the double quote and "'" as XML entities, in that order.
QString escapeXML(const QString& text);

// One parameter line: a double (the Hz of a frequency) or a string.
QString buildXMLRPCParams(const QVariant& value);

// The methodCall document of one method with one parameter (none when the
// parameter text is empty).
QByteArray buildXMLRPCCall(const QString& method, const QString& params);

// The text of the first //methodResponse/params/param/value. No value for a
// body that is not XML, or a fault or other answer without a value.
std::optional<QString> parseXMLRPCValue(const QByteArray& body);

// The most of an answer read: no method of FLRig answers more.
inline constexpr qint64 kMaxAnswerBytes = 64 * 1024;

} // namespace qv::rig::flrig
