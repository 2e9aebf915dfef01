#include "convert/TextViewer.h"

namespace qv {

namespace {
struct ViewerState {
    QString fileName;
    TextViewerOpener opener;
};

ViewerState& viewerState()
{
    static ViewerState s;
    return s;
}
} // namespace

QString ViewerFileName() { return viewerState().fileName; }

bool showTextViewer(const QString& path, QWidget* owner, bool modal, double widthTwips, double heightTwips)
{
    viewerState().fileName = path;
    if (!viewerState().opener)
        return false;
    // A copy: the viewer may run a nested loop while a new opener is installed.
    const TextViewerOpener open = viewerState().opener;
    open(path, owner, modal, widthTwips, heightTwips);
    return true;
}

void setTextViewerOpener(TextViewerOpener opener) { viewerState().opener = std::move(opener); }

} // namespace qv
