#pragma once

#include <QString>
#include <QVariant>

namespace qv {

// The program's JSON reader for Club Log's answers, which are standard JSON.
// An object comes back as a QVariantMap (keys with case), an array as a
// QVariantList, other values as text, Boolean, null or a number. A text that
// is not JSON gives an invalid QVariant and the reason in JSONErrorText: an
// empty text or one that does not start with "{" or "[" is "Invalid JSON",
// anything else the parser's reason and where it stopped; an object that holds
// a key twice is refused too ("duplicate key: " and the key), at any depth.
// Comments and single-quoted texts are not JSON and are refused. Nothing is guessed
// from a broken text: what Club Log sent is either read whole or refused.
QVariant JSONParse(const QString& text);

// The reason the last JSONParse refused its text; empty when it read it.
QString JSONErrorText();

// A value as a cell shows it: whole numbers without decimals ("3", not "3.0"),
// other numbers as written, texts as they are, null as empty.
QString JSONValueText(const QVariant& v);

} // namespace qv
