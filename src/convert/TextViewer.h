#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qv {

// The shared text viewer (frmViewText) as every subsystem reaches it. The
// window itself belongs to the main-window subsystem, which installs the
// opener at start; lower layers call showTextViewer.

// The file the viewer showed last (ViewerFileName).
QString ViewerFileName();

// Shows a text file in the viewer: modal (returns when it is closed) or
// modeless with owner as its owner. A width and height both below 500 twips
// give the viewer's own size. False when no viewer is installed.
bool showTextViewer(const QString& path, QWidget* owner, bool modal, double widthTwips = 0, double heightTwips = 0);

using TextViewerOpener =
    std::function<void(const QString& path, QWidget* owner, bool modal, double widthTwips, double heightTwips)>;
void setTextViewerOpener(TextViewerOpener opener);

} // namespace qv
