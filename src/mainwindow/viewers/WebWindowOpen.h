#pragma once

namespace qv {

class LogMdi;

// Makes showWebPage, showPicture and showHelpPage (convert/WebViewer.h) open
// their windows as children of the frame: one of each, reused, brought back from
// a minimised state and to the front.
void installWebViewers(LogMdi& frame);

} // namespace qv
