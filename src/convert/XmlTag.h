#pragma once

#include <QString>

namespace qv {

// The program's small XML reader: the text between the first "<tag>" and the
// closing "</tag>", found without regard to case. When the closing tag occurs a
// second time the text runs to that one, so an element holding a child of the
// same name ("<Bio>..<bio>x</bio>..</Bio>") comes out whole. Empty when either
// tag is missing or the closing tag comes first. Callbook answers, upload
// replies and the maker's update page are read with it.
QString XMLParseTag(const QString& tag, const QString& text);

} // namespace qv
