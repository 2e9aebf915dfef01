#include "convert/TextViewer.h"

namespace qv {

namespace {
struct ViewerState {
    QString fileName;
    TextViewerOpener opener;
};

ViewerState& state()
{
    static ViewerState s;
    return s;
}
} // namespace

QString ViewerFileName() { return state().fileName; }

bool showTextViewer(const QString& path, QWidget* owner, bool modal, double widthTwips, double heightTwips)
{
    state().fileName = path;
    if (!state().opener)
        return false;
    // A copy: the viewer may run a nested loop while a new opener is installed.
    const TextViewerOpener open = state().opener;
    open(path, owner, modal, widthTwips, heightTwips);
    return true;
}

void setTextViewerOpener(TextViewerOpener opener) { state().opener = std::move(opener); }

} // namespace qv
