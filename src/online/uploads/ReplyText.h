#pragma once

#include <QString>

namespace qv {

// True when a reply is a web page (a proxy's or a portal's), not a service's
// answer: it opens with a tag and holds <html>, <body> or a doctype.
bool looksLikeWebPage(const QString& reply);

// A service's reply as the operator is shown it: plain text (a page's tags and
// scripts taken out, entities read), no control characters, long lines broken,
// and cut to a few lines that fit on the screen, with "..." where it was cut.
QString replyForOperator(const QString& reply, int maxLines = 12, int maxChars = 800);

} // namespace qv
